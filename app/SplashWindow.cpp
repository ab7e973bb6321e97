#include "app/SplashWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "app/Pictures.h"

namespace tw::app {
namespace {

constexpr int kSplashMilliseconds = 750;

bool splashEnabled = false;
QPointer<CSplashWnd> currentSplash;

CSplashWnd::PictureSource& PictureSourceSlot() {
    static CSplashWnd::PictureSource source = SplashPicture;
    return source;
}

QScreen* ScreenOf(const QWidget* frame) {
    QScreen* screen = frame != nullptr ? frame->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The presses that close the splash: any key, any mouse button, on any window of the program.
bool IsUserPress(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) { splashEnabled = enable; }

void CSplashWnd::SetPictureSource(PictureSource source) { PictureSourceSlot() = std::move(source); }

void CSplashWnd::ShowSplashScreen(QWidget* frame) {
    if (!splashEnabled || currentSplash != nullptr) return;
    QScreen* screen = ScreenOf(frame);
    const PictureSource& source = PictureSourceSlot();
    const QPixmap picture = source ? source(screen != nullptr ? screen->devicePixelRatio() : 1.0) : QPixmap();
    if (picture.isNull()) return;
    // Owned by the frame, which deletes it if it goes first; otherwise it deletes itself on hiding.
    currentSplash = new CSplashWnd(picture, frame);
    currentSplash->show();
    currentSplash->repaint();
}

CSplashWnd::CSplashWnd(const QPixmap& picture, QWidget* frame)
    : QWidget(frame, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), picture_(picture) {
    // The keyboard stays with the main window; the presses it gets are caught on their way there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    QRect area(QPoint(), picture_.deviceIndependentSize().toSize());
    if (QScreen* screen = ScreenOf(frame)) area.moveCenter(screen->geometry().center());
    setGeometry(area);
    timer_.setSingleShot(true);
    timer_.setInterval(kSplashMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &CSplashWnd::HideSplashScreen);
    timer_.start();
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    // A key press first asks the focused widget whether it wants the key before any shortcut:
    // taking it here keeps the press from triggering a shortcut as well.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (IsUserPress(event->type())) {
        HideSplashScreen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CSplashWnd::HideSplashScreen() {
    qApp->removeEventFilter(this);
    timer_.stop();
    hide();
    deleteLater();
    if (QWidget* frame = parentWidget()) frame->repaint();
}

}  // namespace tw::app
