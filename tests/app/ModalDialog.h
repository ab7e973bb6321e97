#pragma once
// Drives a modal dialog from inside its own event loop: `drive` runs once the dialog is up and
// gets the dialog as the user sees it.

#include <functional>

#include <QApplication>
#include <QTimer>

namespace tw::app {

template <typename Dialog>
void WhenModalDialogOpens(std::function<void(Dialog&)> drive) {
    QTimer::singleShot(0, [drive = std::move(drive)] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) drive(*dialog);
    });
}

// Drives the first modal dialog of type `Dialog` that opens while the object lives, however many
// event loop turns later that is; `opened` says whether one came.
template <typename Dialog>
class NextModalDialog {
public:
    explicit NextModalDialog(std::function<void(Dialog&)> drive) : drive_(std::move(drive)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            timer_.stop();
            opened = true;
            drive_(*dialog);
        });
        timer_.start();
    }

    // No dialog is driven from now on.
    void Stop() { timer_.stop(); }

    bool opened = false;

private:
    std::function<void(Dialog&)> drive_;
    QTimer timer_;
};

}  // namespace tw::app
