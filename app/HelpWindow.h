#pragma once
// Stand-in until the help window arrives.

#include <QWidget>

namespace tw::app {

inline void ShowHelpTopics(QWidget*) {}

}  // namespace tw::app
