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

}  // namespace tw::app
