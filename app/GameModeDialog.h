#pragma once
// The Game Mode choice: asks which of the three Game Mode slots a game package goes into.

#include <QButtonGroup>
#include <QDialog>

class QPushButton;

namespace tw::app {

class CGameModeDlg : public QDialog {
    Q_OBJECT

public:
    explicit CGameModeDlg(QWidget* parent = nullptr);

    // 1, 2 or 3 after OK; 0 until then and after Cancel.
    int chosenGameMode() const { return chosenGameMode_; }

    void accept() override;

private:
    QButtonGroup modes_;
    QPushButton* ok_ = nullptr;
    int chosenGameMode_ = 0;
};

// Runs the choice modally over `parent`: the Game Mode picked, or 0 when the user cancelled
// (Cancel, Escape or the close box).
int AskGameModeChoice(QWidget* parent);

}  // namespace tw::app
