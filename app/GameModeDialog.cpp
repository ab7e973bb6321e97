/*
 * Builds a modal dialog of three radio buttons whose group ids are 1, 2 and 3. The checked id is
 * kept as the chosen Game Mode only when OK is accepted with a button checked, and
 * AskGameModeChoice turns every other ending into 0.
 */
#include "app/GameModeDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/UiText.h"

namespace tw::app {

CGameModeDlg::CGameModeDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(UiText(texts::kGameModeChoiceTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(UiText(texts::kGameModeChoiceQuestion), this));

    auto* group = new QGroupBox(UiText(texts::kGameModeNumber), this);
    auto* groupLayout = new QVBoxLayout(group);
    int gameMode = 1;
    for (const std::string_view label : {texts::kGameMode1, texts::kGameMode2, texts::kGameMode3}) {
        auto* radio = new QRadioButton(UiText(label), group);
        groupLayout->addWidget(radio);
        // Ids start at 1, so the checked id is the Game Mode number itself and 0 stays free to
        // mean no choice.
        modes_.addButton(radio, gameMode++);
    }
    layout->addWidget(group);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(UiText(texts::kOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(UiText(texts::kCancel), QDialogButtonBox::RejectRole);
    ok_->setDefault(true);
    // Nothing is picked at first: the user has to choose a number before OK.
    ok_->setEnabled(false);
    layout->addWidget(buttons);

    // In an exclusive group a clicked button stays checked, so OK never has to be disabled again.
    connect(&modes_, &QButtonGroup::idClicked, this, [this] { ok_->setEnabled(true); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CGameModeDlg::accept() {
    // checkedId is -1 while nothing is checked; refusing then keeps the dialog open and the choice
    // at 0.
    if (modes_.checkedId() < 1) return;
    chosenGameMode_ = modes_.checkedId();
    QDialog::accept();
}

int AskGameModeChoice(QWidget* parent) {
    CGameModeDlg dialog(parent);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenGameMode() : 0;
}

}  // namespace tw::app
