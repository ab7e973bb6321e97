#include "app/TailwrightApp.h"

#include <QApplication>
#include <iostream>

#include "app/CommandLineInfo.h"
#include "app/SplashWindow.h"
#include "app/WindowMessages.h"
#include "platform/Strings.h"

namespace tw::app {
namespace {

// Tells the user that a copy already runs. On the offscreen platform nobody sees the box, so the
// text also goes to standard error, where whoever started the copy reads it.
void ShowAlreadyRunning() {
    if (QApplication::platformName() == QStringLiteral("offscreen"))
        std::cerr << Text(kTextAlreadyRunning) << std::endl;
    WindowMessages().Show(kTextAlreadyRunning);
}

}  // namespace

CTailwrightApp::CTailwrightApp() = default;
CTailwrightApp::~CTailwrightApp() = default;

bool CTailwrightApp::InitInstance(const QStringList& arguments, CTailwrightView::Services services) {
    // The notice of a second copy, too, closes on such a request.
    terminationRequest_.emplace([] { QApplication::closeAllWindows(); });
    guard_.emplace(InstanceGuard::Take());
    switch (guard_->decision()) {
        case StartDecision::EndSilently: return false;
        case StartDecision::ShowAlreadyRunning: ShowAlreadyRunning(); return false;
        case StartDecision::Run: break;
    }
    CSplashWnd::EnableSplashScreen(SplashWanted(arguments));
    if (const std::optional<int> language = LanguageAsked(arguments)) services.uiLanguage = language;
    frame_ = OpenMainWindow(std::move(services));
    return true;
}

std::unique_ptr<CMainFrame> OpenMainWindow(CTailwrightView::Services services) {
    auto frame = std::make_unique<CMainFrame>(std::move(services));
    frame->view().OnInitialUpdate();
    frame->show();
    return frame;
}

bool SplashWanted(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word.size() < 2 || (word[0] != u'/' && word[0] != u'-')) continue;
        const QString flag = word.mid(1);
        if (flag.compare(u"Embedding", Qt::CaseInsensitive) == 0 || flag.compare(u"Automation", Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

}  // namespace tw::app
