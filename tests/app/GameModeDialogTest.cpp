/*
 * Tests CGameModeDlg, which asks for Game Mode 1, 2 or 3. One test checks its starting state:
 * title, three unchecked radio buttons, a Cancel button and a chosen mode of 0. A parameterized
 * test runs AskGameModeChoice while a WhenModalDialogOpens callback acts as the user. It checks
 * that a pick confirmed by OK or Enter returns that number, and that Cancel, Escape or the close
 * box returns 0.
 */
#include "app/GameModeDialog.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/UiText.h"
#include "tests/app/ModalDialog.h"

namespace tw::app {
namespace {

// Returns the first button whose text equals the shown text for `text`, or nullptr; used for radio
// and push buttons alike.
QAbstractButton* Button(QWidget& dialog, std::string_view text) {
    for (auto* button : dialog.findChildren<QAbstractButton*>())
        if (button->text() == UiText(text)) return button;
    return nullptr;
}

TEST(GameModeDialog, AsksWithTheThreeGameModes) {
    CGameModeDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), UiText(texts::kGameModeChoiceTitle));
    for (const auto text : {texts::kGameMode1, texts::kGameMode2, texts::kGameMode3}) {
        QAbstractButton* radio = Button(dialog, text);
        ASSERT_NE(radio, nullptr);
        EXPECT_FALSE(radio->isChecked());
    }
    EXPECT_NE(Button(dialog, texts::kCancel), nullptr);
    // Zero stands for no pick, the same value the cancelling cases expect.
    EXPECT_EQ(dialog.chosenGameMode(), 0);
}

// What the user does once the dialog is up, and the number the caller gets.
struct Case {
    const char* name;
    std::function<void(CGameModeDlg&)> act;
    int expected;

    // Lets gtest print a case by its name in failure messages.
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
};

class GameModeDialogChoice : public testing::TestWithParam<Case> {};

TEST_P(GameModeDialogChoice, GivesTheNumberPickedOrNothing) {
    bool drove = false;
    // Runs once the modal dialog is up, while AskGameModeChoice is still waiting; `drove` shows it
    // ran at all.
    WhenModalDialogOpens<CGameModeDlg>([&](CGameModeDlg& dialog) {
        drove = true;
        QAbstractButton* ok = Button(dialog, texts::kOk);
        ASSERT_NE(ok, nullptr);
        // OK is disabled until a number is picked, and pressing it then does nothing.
        EXPECT_FALSE(ok->isEnabled());
        // A click and an Enter while OK is disabled must both leave the dialog open.
        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        GetParam().act(dialog);
        // Rejecting a dialog the case left open lets AskGameModeChoice return, so the test does
        // not hang.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.reject();
        }
    });
    QWidget parent;
    parent.show();
    EXPECT_EQ(AskGameModeChoice(&parent), GetParam().expected);
    EXPECT_TRUE(drove);
}

// Clicks the button with `text` where the user would: a radio button on its round indicator at the left.
void Click(CGameModeDlg& dialog, std::string_view text) {
    QAbstractButton* button = Button(dialog, text);
    ASSERT_NE(button, nullptr) << text;
    // For a radio button the point is half its height in from its top-left corner, on the
    // indicator rather than the label.
    const QPoint at = button->inherits("QRadioButton") ? QPoint(button->height() / 2, button->height() / 2)
                                                       : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
}

// The second pick replaces the first: after 2 then 3, OK gives 3, as the case table expects.
void PickTwoThenThree(CGameModeDlg& dialog) {
    Click(dialog, texts::kGameMode2);
    EXPECT_TRUE(Button(dialog, texts::kOk)->isEnabled());
    Click(dialog, texts::kGameMode3);
}

// The last argument names each instantiated test after Case::name, e.g.
// "Cases/GameModeDialogChoice.PickOneThenOk/PickOneThenOk".
INSTANTIATE_TEST_SUITE_P(
    Cases, GameModeDialogChoice,
    testing::Values(
        Case{"PickOneThenOk", [](CGameModeDlg& d) { Click(d, texts::kGameMode1); Click(d, texts::kOk); }, 1},
        Case{"PickTwoThenThreeThenOk", [](CGameModeDlg& d) { PickTwoThenThree(d); Click(d, texts::kOk); }, 3},
        Case{"PickTwoThenEnter",
             [](CGameModeDlg& d) { Click(d, texts::kGameMode2); QTest::keyClick(&d, Qt::Key_Return); }, 2},
        Case{"PickThenCancel", [](CGameModeDlg& d) { PickTwoThenThree(d); Click(d, texts::kCancel); }, 0},
        Case{"PickThenEscape", [](CGameModeDlg& d) { PickTwoThenThree(d); QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        Case{"PickThenCloseBox", [](CGameModeDlg& d) { PickTwoThenThree(d); d.close(); }, 0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::app
