// Forms and the hint window of the class library.
//
// Replaces TForm's size and OnResize and THintWindow. The class library let a control
// chain itself into its form's OnResize by saving and replacing the handler; freeing such
// controls in the wrong order left a handler pointing at a freed control. Here a form keeps
// an ordered list of resize listeners instead: the latest listener runs first, then the
// earlier ones, then the form's own OnResize, which is the order the chained handlers gave;
// removing a listener never disturbs the others.
#pragma once

#include "platform/vcl/Colors.h"
#include "platform/vcl/Types.h"

#include <QFocusFrame>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

namespace vcl {

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetWidth(int w) { SetBounds(x(), y(), w, height()); }
    void SetHeight(int h) { SetBounds(x(), y(), width(), h); }
    // Moves and sizes the form; a size change fires the resize listeners at once.
    void SetBounds(int left, int top, int width, int height);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }

    // The form's own handler; runs after every listener.
    std::function<void(QObject* Sender)> OnResize;

    using ListenerId = int;
    // Adds a listener that runs before the ones added earlier; returns its id.
    ListenerId AddResizeListener(std::function<void(QObject* Sender)> listener);
    // Removes a listener; unknown ids are ignored.
    void RemoveResizeListener(ListenerId id);
    int ResizeListenerCount() const { return int(listeners_.size()); }
    // Runs the listeners and OnResize (what a size change does).
    void Resize();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Listener {
        ListenerId id;
        std::function<void(QObject*)> call;
    };
    std::vector<Listener> listeners_;  // latest first
    ListenerId nextId_ = 1;
    bool inSetBounds_ = false;
};

// The form a widget sits on: its nearest TForm ancestor (null when there is none).
TForm* OwnerForm(QWidget* widget);

// Makes a top-level widget a hint window: shown without activation, never focused, and
// transparent for the mouse, so a hint that opens under the pointer takes nothing from the
// control it explains (a hint that took the mouse made its control see the pointer leave and
// close the hint at once).
void MakeHintWindow(QWidget* window);

// A frame drawn around whichever control of a window has the keyboard focus. The class
// library's controls always show their focus; Qt's styles leave it out on some (a list with
// no current item, a tab bar, a drop-down list), so a keyboard user could lose their place.
class TFocusFrame : public QFocusFrame {
    Q_OBJECT
public:
    explicit TFocusFrame(QWidget* window);
    ~TFocusFrame() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* window_;
    QMetaObject::Connection connection_;
};

// A small window of text placed and coloured by its caller.
class THintWindow : public QLabel {
    Q_OBJECT
public:
    explicit THintWindow(QWidget* owner = nullptr);
    ~THintWindow() override;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // The rectangle (at 0, 0) the hint needs for the text, lines broken at maxWidth.
    TRect CalcHintRect(int maxWidth, const QString& hint) const;
    // Shows the hint at rect (screen coordinates).
    void ActivateHint(const TRect& rect, const QString& hint);
    // Hides the window.
    void ReleaseHandle();
    bool IsHintVisible() const { return isVisible(); }
    QString HintText() const { return text(); }
    TRect BoundsRect() const;

private:
    TColor color_ = clInfoBk;
};

}  // namespace vcl
