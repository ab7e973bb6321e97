#include "platform/Messages.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>

#include "platform/Strings.h"
#include "platform/SystemError.h"

namespace tw {
namespace {

// The system's own code for a full disk: errno's value on POSIX, GetLastError's on Windows (where
// ENOSPC's 28 would be "The printer is out of paper").
#ifdef _WIN32
constexpr int kDiskFull = ERROR_DISK_FULL;
#else
constexpr int kDiskFull = ENOSPC;
#endif

TEST(Strings, LookupByNumber) {
    EXPECT_EQ(Text(kTextConfirmWrite), "Custom data will be written to the Flashpod.\nContinue with write?");
    EXPECT_EQ(Text(61263),
              "There are extra, unused files on the KAVO SOUL Flashpod.  Please delete files other than "
              "FLASHPOD.IND and those outside the /ZEPH-Q directory.");
    EXPECT_EQ(Text(61205), "");
    EXPECT_EQ(Text(0), "");
}

TEST(Strings, MessagesAreTheTextsShownInMessageBoxes) {
    const struct {
        int id;
        bool message;
    } cases[] = {
        {kTextAlreadyRunning, true},      {kTextIncompatibleFormat, true},   {kTextConfirmWrite, true},
        {kTextFileReadOnly, true},        {kTextExtraRootFiles, true},       {kTextSelectDrive, false},
        {kTextChooseFolder, false},       {kTextUnused, false},              {kTextColumnUnits, false},
        {kTextSelectPackageHint, false},  {kTextProfileKey, false},          {kTextVersionFormatNumber, false},
        {kTextBuildLanguage, false},      {kTextSpaceRemaining, false},      {kTextTipTrash, false},
        {kTextMediaLabelOther, false},
    };
    const std::vector<int> messages = MessageTextIds();
    EXPECT_TRUE(std::ranges::is_sorted(messages));
    for (const auto& c : cases) EXPECT_EQ(std::ranges::count(messages, c.id), c.message ? 1 : 0) << c.id;
    for (const int id : messages) EXPECT_FALSE(Text(id).empty()) << id;
}

TEST(Messages, RecorderKeepsOrderAndAnswersInTurn) {
    RecordingMessages recorder;
    recorder.answers = {true, false};
    Messages& messages = recorder;
    messages.Show(kTextEjected);
    EXPECT_TRUE(messages.AskOkCancel(kTextConfirmWrite));
    EXPECT_FALSE(messages.AskYesNo(kTextAskEject));
    EXPECT_FALSE(messages.AskYesNo(kTextAskEject));  // answers used up: the default
    messages.ShowText(texts::kLoad2Error);
    messages.ShowSystemError(kDiskFull);
    EXPECT_EQ(recorder.Ids(), (std::vector<int>{kTextEjected, kTextConfirmWrite, kTextAskEject, kTextAskEject}));
    ASSERT_EQ(recorder.entries.size(), 6u);
    EXPECT_EQ(recorder.entries[4].text, "Load2 Error");
    EXPECT_EQ(recorder.entries[5].kind, RecordingMessages::Kind::SystemError);
    EXPECT_EQ(recorder.entries[5].id, kDiskFull);
    EXPECT_EQ(recorder.entries[5].text, SystemErrorText(kDiskFull));
#ifdef _WIN32
    EXPECT_FALSE(recorder.entries[5].text.empty());  // its wording differs between Windows versions
#else
    EXPECT_NE(recorder.entries[5].text.find("space"), std::string::npos);
#endif
}

// Work off the window's thread keeps what it has to say; the window's thread shows it afterwards,
// in the same order and with the same texts as if it had been shown at once.
TEST(Messages, NoticesAreShownLaterInTheirOrder) {
    NoticeList notices;
    Messages& worker = notices;
    worker.Show(kTextInvalidCustomData);
    worker.ShowText(texts::kLoad2Error);
    worker.ShowSystemError(kDiskFull);
    EXPECT_FALSE(worker.AskOkCancel(kTextConfirmWrite));  // nothing is asked off the window's thread
    worker.ShowProgress();

    RecordingMessages shown;
    ShowNotices(notices.notices(), shown);
    ASSERT_EQ(shown.entries.size(), 3u);
    EXPECT_EQ(shown.entries[0], (RecordingMessages::Entry{RecordingMessages::Kind::Text, kTextInvalidCustomData,
                                                           std::string(Text(kTextInvalidCustomData))}));
    EXPECT_EQ(shown.entries[1].text, "Load2 Error");
    EXPECT_EQ(shown.entries[2].id, kDiskFull);
    EXPECT_EQ(shown.entries[2].text, SystemErrorText(kDiskFull));
}

}  // namespace
}  // namespace tw
