#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

TEST(Strings, LookupByNumber) {
    EXPECT_EQ(Text(kTextConfirmWrite), "Custom data will be written to the Flashpod.\nContinue with write?");
    EXPECT_EQ(Text(61263),
              "There are extra, unused files on the KAVO SOUL Flashpod.  Please delete files other than "
              "FLASHPOD.IND and those outside the /ZEPH-Q directory.");
    EXPECT_EQ(Text(61205), "");
    EXPECT_EQ(Text(0), "");
}

TEST(Messages, RecorderKeepsOrderAndAnswersInTurn) {
    RecordingMessages recorder;
    recorder.answers = {true, false};
    {
        ScopedMessages scope(recorder);
        CurrentMessages().Show(kTextEjected);
        EXPECT_TRUE(CurrentMessages().AskOkCancel(kTextConfirmWrite));
        EXPECT_FALSE(CurrentMessages().AskYesNo(kTextAskEject));
        EXPECT_FALSE(CurrentMessages().AskYesNo(kTextAskEject));  // answers used up: the default
        CurrentMessages().ShowText(texts::kLoad2Error);
        ShowSystemErrorCode(ENOSPC);
    }
    EXPECT_EQ(&CurrentMessages() == &recorder, false);
    EXPECT_EQ(recorder.Ids(), (std::vector<int>{kTextEjected, kTextConfirmWrite, kTextAskEject, kTextAskEject}));
    ASSERT_EQ(recorder.entries.size(), 6u);
    EXPECT_EQ(recorder.entries[4].text, "Load2 Error");
    EXPECT_EQ(recorder.entries[5].kind, RecordingMessages::Kind::SystemError);
    EXPECT_EQ(recorder.entries[5].id, ENOSPC);
    EXPECT_EQ(recorder.entries[5].text, SystemErrorText(ENOSPC));
    EXPECT_NE(recorder.entries[5].text.find("space"), std::string::npos);
}

TEST(Messages, ShowSystemErrorUsesTheLastError) {
    RecordingMessages recorder;
    ScopedMessages scope(recorder);
    errno = EACCES;
    ShowSystemError();
    ASSERT_EQ(recorder.entries.size(), 1u);
    EXPECT_EQ(recorder.entries[0].id, EACCES);
    EXPECT_EQ(recorder.entries[0].text, SystemErrorText(EACCES));
}

}  // namespace
}  // namespace tw
