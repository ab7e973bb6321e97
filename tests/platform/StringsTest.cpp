/*
 * Checks that MessageTextIds lists exactly the texts meant for message boxes: sorted, each message
 * id once, every other id absent, and each listed id with a non-empty Text.
 */
#include "platform/Strings.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tw {
namespace {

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
    // Counting, rather than a plain find, makes a duplicated message id fail as surely as a
    // missing one, since a message must count exactly 1 and anything else exactly 0.
    for (const auto& c : cases) EXPECT_EQ(std::ranges::count(messages, c.id), c.message ? 1 : 0) << c.id;
    for (const int id : messages) EXPECT_FALSE(Text(id).empty()) << id;
}

}  // namespace
}  // namespace tw
