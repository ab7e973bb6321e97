/*
 * Builds the fixed-size progress dialog: a label, the animation and a Cancel button, placed in
 * dialog units from a 9-point font. SetProgress only forwards to the animation. CentreOver is
 * meant to be called after show, when the frame geometry is known.
 */
#include "app/ProgressWindow.h"

#include <QLabel>
#include <QPushButton>

#include "app/AviClip.h"
#include "app/DialogUnits.h"
#include "app/ProgressAnimation.h"
#include "app/UiText.h"
#include "platform/ProgramData.h"

namespace tw::app {
namespace {

// The animation area's id, as the form's controls carry theirs.
constexpr int kIdAnimation = 1053;

}  // namespace

CProgressWindow::CProgressWindow(QWidget* owner, std::function<void()> cancel)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(UiText(texts::kProgressWindow));
    setModal(false);
    QFont font = this->font();
    font.setPointSize(9);
    setFont(font);
    // Every rectangle below is in dialog units, so the layout scales with this font.
    const DialogUnits units(font);

    auto* text = new QLabel(UiText(texts::kNowCustomizing), this);
    text->setGeometry(units.Rect(7, 7, 144, 8));
    // Read afresh for every write: a clip that is missing or cannot be read leaves its area empty.
    animation_ = new CProgressAnimation(this, LoadAviClip(ProgramDataFolder() / kClipFileName));
    animation_->setObjectName(QString::number(kIdAnimation));
    animation_->setGeometry(units.Rect(7, 23, 194, 112));
    cancel_ = new QPushButton(UiText(texts::kCancel), this);
    cancel_->setAutoDefault(false);
    cancel_->setGeometry(units.Rect(80, 140, 50, 14));
    // The lambda owns the callback. Turning the button off first makes a second click impossible,
    // so `cancel` runs at most once.
    connect(cancel_, &QPushButton::clicked, this, [this, cancel = std::move(cancel)] {
        cancel_->setEnabled(false);
        if (cancel) cancel();
    });
    setFixedSize(units.Rect(0, 0, 211, 160).size());
}

void CProgressWindow::SetProgress(const ProgressSnapshot& progress) { animation_->SetProgress(progress); }

void CProgressWindow::CentreOver(const QWidget& form) {
    QRect placed = frameGeometry();
    // The target is the centre of the form's rectangle in screen coordinates, so the window's
    // frame, not just its client area, is centred on it.
    placed.moveCenter(QRect(form.mapToGlobal(QPoint()), form.size()).center());
    move(placed.topLeft());
}

}  // namespace tw::app
