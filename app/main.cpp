// tailwright: the window. Qt's own command-line options are taken by QApplication first.

#include <QApplication>

#include "app/CommandLineInfo.h"
#include "app/TailwrightApp.h"

int main(int argc, char* argv[]) {
    if (tw::app::AsksForInformation(argc, argv)) return tw::app::ShowInformation(argc, argv);
    if (!tw::app::DisplayAvailable(argc, argv)) return 1;
    QApplication application(argc, argv);
    tw::app::CTailwrightApp program;
    if (!program.InitInstance(QApplication::arguments(), tw::app::CTailwrightView::PlatformServices())) return 0;
    return QApplication::exec();
}
