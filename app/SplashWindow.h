#pragma once
// The splash window: a borderless picture centred on the screen while the main window comes up.
// It closes after 750 ms, or at once when the user presses a key or a mouse button anywhere in
// the program; that press closes the splash and goes no further.

#include <functional>

#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace tw::app {

class CSplashWnd : public QWidget {
    Q_OBJECT

public:
    // The picture for a screen of the given scale; a null picture means no splash.
    using PictureSource = std::function<QPixmap(qreal devicePixelRatio)>;

    // Set once at start from the command line; off until then.
    static void EnableSplashScreen(bool enable);
    // Shows the splash over `frame`, if enabled, none is up and the picture can be had.
    static void ShowSplashScreen(QWidget* frame);
    // Where the picture comes from: the program's splash picture unless replaced.
    static void SetPictureSource(PictureSource source);

    ~CSplashWnd() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashWnd(const QPixmap& picture, QWidget* frame);
    void HideSplashScreen();

    QPixmap picture_;
    QTimer timer_{this};
};

}  // namespace tw::app
