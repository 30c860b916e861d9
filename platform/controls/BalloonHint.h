// TBalloonHint: shows every hint of the application as a balloon: a rounded rectangle with a
// shadow and a pointer, above and to the right of the mouse.
//
// Stands in for the freeware TBalloonHint. It filters the application's tool-tip events: a widget
// whose hint (tool tip) is not empty gets the balloon instead of Qt's tool tip. The balloon hides
// on mouse-down anywhere, when the mouse leaves the widget, and after HideAfter() ms.
#pragma once

#include "platform/vcl/Colors.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace controls {

class TBalloonHintWindow;

class TBalloonHint : public QObject {
public:
    explicit TBalloonHint(QObject* parent = nullptr);
    ~TBalloonHint() override;

    vcl::TColor Color() const { return color_; }
    void SetColor(vcl::TColor color) { color_ = color; }
    int ShadowDepth() const { return shadowDepth_; }
    void SetShadowDepth(int pixels) { shadowDepth_ = pixels; }
    vcl::TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(vcl::TColor color) { borderColor_ = color; }
    int HideAfter() const { return hideAfter_; }
    void SetHideAfter(int ms) { hideAfter_ = ms; }

    // The application's hint pause: how long the mouse rests before a hint shows.
    static void SetHintPause(int ms);
    static int HintPause();

    // Shows the balloon with text for the point at (global coordinates); hides it.
    void ShowHint(const QString& text, const QPoint& at);
    void HideHint();
    // The balloon when shown, else nullptr.
    QWidget* Balloon() const;
    QString Text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    vcl::TColor color_ = vcl::clInfoBk;
    vcl::TColor borderColor_ = vcl::clBlack;
    int shadowDepth_ = 8;
    int hideAfter_ = 10000;
    QPointer<TBalloonHintWindow> window_;
    QPointer<QWidget> owner_;
    QTimer hideTimer_;
};

}  // namespace controls
