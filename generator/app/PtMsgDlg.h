// Tavirexo's own message box, with Portuguese captions and button texts whatever the desktop's
// language: PtMessageDlg and PtMessageDlgPos.
//
// The box is built at run time from a plain dialog, an icon, a label and buttons, laid out by
// PtMessageLayout (a pure function, so the geometry can be checked without a screen). A message
// too long for three lines at the widest box makes the box taller instead of cutting the text.
#pragma once

#include "generator/core/Services.h"

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace tavirexo {

// The program's string table: 1-9 button captions, 10-13 captions by dialog type.
QString LoadStr(int id);

// Layout constants.
constexpr int kPtButtonWidth = 87;
constexpr int kPtButtonHeight = 27;
constexpr int kPtButtonGap = 16;
constexpr int kPtSideMargin = 10;

struct TPtButtonPlace {
    TMsgDlgBtn Kind;
    QString Caption;
    QRect Bounds;  // in the form's coordinates
};

struct TPtMessageLayout {
    int FormWidth = 230;  // outer size, as the class library counts it
    int FormHeight = 125;
    QString Caption;
    int IconId = 0;    // bitmap 500-503, 0: none
    QRect IconBounds;  // empty without an icon
    int TextLeft = 10;
    bool WordWrap = false;
    QRect LabelBounds;
    std::vector<TPtButtonPlace> Buttons;
};

// Measures of the message in the box's font: its width on one line, the height of one line,
// and the height of the text wrapped to a given width.
struct TPtTextMetrics {
    int OneLineWidth = 0;
    int LineHeight = 13;
    std::function<int(int width)> WrappedHeight;  // unset: one line
};

TPtMessageLayout PtMessageLayout(const TPtTextMetrics& text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                 const QString& applicationTitle);

// Builds the box (not shown). X or Y negative: centred on the screen.
QDialog* CreatePtMessageDialog(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X,
                               int Y);

// Shows the box modally and returns the modal result of the button pressed (mrNone for Help).
int PtMessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
int PtMessageDlgPos(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y);

// Tests answer the box without a person: while a hook is installed, it gets the built box
// instead of the box being shown, and its answer is the modal result.
using TPtMessageDlgHook = std::function<int(QDialog& box)>;
class ScopedPtMessageDlgHook {
public:
    explicit ScopedPtMessageDlgHook(TPtMessageDlgHook hook);
    ~ScopedPtMessageDlgHook();
    ScopedPtMessageDlgHook(const ScopedPtMessageDlgHook&) = delete;
    ScopedPtMessageDlgHook& operator=(const ScopedPtMessageDlgHook&) = delete;

private:
    TPtMessageDlgHook previous_;
};

// Object names of the box's parts, for tests and screenshots: "Image", "Message", and the buttons
// "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "Help".
QString PtButtonName(TMsgDlgBtn button);

}  // namespace tavirexo
