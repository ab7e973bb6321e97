#pragma once
// The program's start-up: one running copy per user, the splash switch from the command line, and
// the one main window. A copy that finds another running tells the user once and ends; any further
// copy started while that notice is open ends without a word.

#include <QStringList>
#include <memory>
#include <optional>

#include "app/MainFrame.h"
#include "app/TerminationRequest.h"
#include "platform/InstanceGuard.h"

namespace tw::app {

class CTailwrightApp {
public:
    CTailwrightApp();
    ~CTailwrightApp();
    CTailwrightApp(const CTailwrightApp&) = delete;
    CTailwrightApp& operator=(const CTailwrightApp&) = delete;

    // Runs the start-up with the application's `arguments` (Qt's own options already taken out).
    // False when this copy is to end at once, with no window. The guard's markers stay held for
    // the life of this object.
    bool InitInstance(const QStringList& arguments, CTailwrightView::Services services);

    CMainFrame* mainFrame() { return frame_.get(); }

private:
    std::optional<TerminationRequest> terminationRequest_;
    std::optional<InstanceGuard> guard_;
    std::unique_ptr<CMainFrame> frame_;
};

// The main window as the program opens it: the frame, the form's first update, shown.
std::unique_ptr<CMainFrame> OpenMainWindow(CTailwrightView::Services services);

// False when the command line asks for embedding or automation ("/Embedding", "-Automation",
// in any letter case): such a start shows no splash picture.
bool SplashWanted(const QStringList& arguments);

}  // namespace tw::app
