#pragma once
// Stand-in until the splash window arrives: the switch and the call the start-up makes.

#include <QWidget>

namespace tw::app {

class CSplashWnd {
public:
    static void EnableSplashScreen(bool enable) { enabled_ = enable; }
    static void ShowSplashScreen(QWidget*) {}

private:
    static inline bool enabled_ = false;
};

}  // namespace tw::app
