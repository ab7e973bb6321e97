// Measures how the window keeps painting while a write runs in it: the write of WriteScenario.h
// onto a media whose AUDIO.ODA holds 32 MiB, started with Write in the real main window (Qt's
// offscreen platform unless another is set), the questions answered as a user would. A timer asks
// the progress window and the form to repaint every 10 ms; the figure is the longest time between
// two paints that reached each of them from the showing of the progress window to its end
// (target: at most 100 ms), beside the clip's own frame time.
//
// Usage: window_bench [runs] (default 3)

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "WriteScenario.h"
#include "app/AviClip.h"
#include "app/MainFrame.h"
#include "app/TailwrightApp.h"
#include "app/UiText.h"
#include "library/PackageFile.h"
#include "platform/ProgramData.h"
#include "platform/Strings.h"
#include "support/ModelHarness.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "window_bench: %s\n", what.c_str());
    std::exit(1);
}

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The progress window while one is up.
QDialog* ProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog && dialog->isVisible() && dialog->windowTitle() == tw::app::UiText(tw::texts::kProgressWindow))
            return dialog;
    return nullptr;
}

// The times of the paints of each watched window, kept while the progress window is up.
class PaintClock : public QObject {
public:
    explicit PaintClock(QWidget& form) : form_(form) { qApp->installEventFilter(this); }
    ~PaintClock() override { qApp->removeEventFilter(this); }

    void Tick() {
        QDialog* progress = ProgressWindow();
        const auto now = Clock::now();
        if (progress && !shown_) shown_ = now;
        if (!progress && shown_ && !ended_) ended_ = now;
        if (!progress) return;
        progress->update();
        form_.update();
    }
    bool ended() const { return ended_.has_value(); }
    double WorstGapMs(bool progressWindow) const {
        std::vector<Clock::time_point> times = progressWindow ? progressPaints_ : formPaints_;
        times.insert(times.begin(), *shown_);
        times.push_back(*ended_);
        double worst = 0;
        for (size_t i = 1; i < times.size(); ++i) worst = std::max(worst, Ms(times[i] - times[i - 1]));
        return worst;
    }
    double ShownMs() const { return Ms(*ended_ - *shown_); }
    size_t Paints() const { return progressPaints_.size(); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Paint || !shown_ || ended_) return false;
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget) return false;
        if (widget->window() == ProgressWindow()) progressPaints_.push_back(Clock::now());
        if (widget == &form_) formPaints_.push_back(Clock::now());
        return false;
    }

private:
    QWidget& form_;
    std::optional<Clock::time_point> shown_, ended_;
    std::vector<Clock::time_point> progressPaints_, formPaints_;
};

// Answers every message box as the user of the benchmark: OK to the confirmation, No to the eject.
void AnswerBoxes() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    QAbstractButton* button = box->button(QMessageBox::Ok);
    if (!button) button = box->button(QMessageBox::No);
    if (button) button->click();
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    const fs::path bin = tw::ExecutableFolder();
    if (!fs::exists(bin / "COMMON") || !fs::exists(bin / tw::app::kClipFileName))
        Fail("the program data must be built beside this program");
    tw::SetProgramDataFolder(bin);
    const auto clip = tw::app::LoadAviClip(bin / tw::app::kClipFileName);
    if (!clip) Fail("the clip does not read");

    tw::test::TempDir dir;
    const fs::path pristine = dir / "pristine";
    if (!tw::bench::WriteMedia(pristine, true)) Fail("cannot write the media");
    const std::vector<fs::path> packages = tw::bench::WritePackages(dir / "packages");

    double worstProgress = 0, worstForm = 0;
    for (int run = 0; run < runs; ++run) {
        const fs::path media = dir / "media";
        std::error_code error;
        fs::remove_all(media, error);
        fs::copy(pristine, media, fs::copy_options::recursive, error);
        if (error) Fail("cannot copy the media");

        tw::test::MemorySettings settings;
        tw::app::CTailwrightView::Services services;
        services.media.settings = &settings;
        // A Flashpod-sized volume, as the write benchmark's model write has.
        services.media.queryVolume = [](const fs::path&) { return tw::VolumeInfo{4u << 20, 3u << 20, 4096}; };
        services.temporaryRoot = dir / "tmp";
        fs::create_directories(services.temporaryRoot);
        auto frame = tw::app::OpenMainWindow(std::move(services));
        tw::CMediaModel& model = frame->view().model();
        while (model.busy() != tw::BusyState::Idle) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (model.OpenDrive(media / "") != 0) Fail("the window cannot open the media");
        for (const fs::path& package : packages) {
            tw::PackageFileRead read = tw::ReadPackageFile(package, 3, 3, model.Versions());
            if (!model.AssignSelectedPackage(&read.row, 0, nullptr)) Fail("the window refused a package");
        }

        PaintClock paints(frame->view());
        QTimer ticks;
        ticks.setInterval(10);
        QObject::connect(&ticks, &QTimer::timeout, [&paints] {
            AnswerBoxes();
            paints.Tick();
        });
        ticks.start();
        QTimer::singleShot(0, &frame->view(), [&frame] { frame->view().OnWrite(); });
        while (!paints.ended() || model.busy() != tw::BusyState::Idle || QApplication::activeModalWidget())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ticks.stop();
        if (model.editCommandsEnabled()) Fail("the write did not reach the media");

        std::printf("run %d: progress window up %8.1f ms, %zu paints; longest gap: progress window %6.1f ms, form %6.1f ms\n",
                    run + 1, paints.ShownMs(), paints.Paints(), paints.WorstGapMs(true), paints.WorstGapMs(false));
        worstProgress = std::max(worstProgress, paints.WorstGapMs(true));
        worstForm = std::max(worstForm, paints.WorstGapMs(false));
    }
    std::printf("%-44s %9.1f ms (target: at most 100 ms; the clip's frame time is %d ms)\n",
                "repaint gap, progress window, 32 MiB write", worstProgress, clip->frameMilliseconds);
    std::printf("%-44s %9.1f ms (target: at most 100 ms)\n", "repaint gap, form, 32 MiB write", worstForm);
    return 0;
}
