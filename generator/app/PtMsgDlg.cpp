// The Portuguese message box: string table, layout, construction and the modal call.
#include "generator/app/PtMsgDlg.h"

#include "platform/vcl/AppServices.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <memory>

namespace tavirexo {

namespace {

// Builds and runs a message box whose captions and button texts come from a Portuguese table.
// PtMessageDlg calls PtMessageDlgPos, which has CreatePtMessageDialog measure the text, obtain
// positions from PtMessageLayout and create the widgets, and then runs the box modally. The layout
// works in outer sizes, from which the frame is taken off when the real window is sized. A single
// hook, shared by the whole program and empty by default, can answer in place of the modal run;
// ScopedPtMessageDlgHook installs it and later puts the former one back.
TPtMessageDlgHook& hook()
{
    static TPtMessageDlgHook h;
    return h;
}

// The order is both the left-to-right order on the box and the key to the captions: position i
// takes string i + 1, so mbYes gets 1, "&Sim", and mbHelp gets 9, "&Ajuda". Moving an entry
// without its string would mislabel buttons.
constexpr TMsgDlgBtn kButtonOrder[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp};

// The class library counts a dialog's outer size: a 3-pixel frame on each side and a 19-pixel
// caption. Qt sizes the client area, so the box's client is the outer size less these.
constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 25;

QStyle::StandardPixmap iconOf(int id)
{
    switch (id) {
    case 500: return QStyle::SP_MessageBoxWarning;
    case 501: return QStyle::SP_MessageBoxCritical;
    case 502: return QStyle::SP_MessageBoxInformation;
    // Takes in 503, the confirmation icon. An id of 0 does not get here, as the caller then
    // creates no image.
    default: return QStyle::SP_MessageBoxQuestion;
    }
}

QStyle::StandardPixmap glyphOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return QStyle::SP_DialogYesButton;
    case mbNo: return QStyle::SP_DialogNoButton;
    case mbOK: return QStyle::SP_DialogOkButton;
    case mbCancel: return QStyle::SP_DialogCancelButton;
    case mbAbort: return QStyle::SP_BrowserStop;
    case mbRetry: return QStyle::SP_BrowserReload;
    case mbIgnore: return QStyle::SP_DialogDiscardButton;
    case mbAll: return QStyle::SP_DialogApplyButton;
    case mbHelp: return QStyle::SP_DialogHelpButton;
    }
    return QStyle::SP_DialogOkButton;
}

// Escape presses the box's cancel button (a Cancel or No button, the first of them); a box
// without one stays open, as the class library's bitmap buttons behave.
class TPtMessageForm : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            for (QPushButton* button : findChildren<QPushButton*>())
                if (button->property("Cancel").toBool()) {
                    // A click, rather than closing the box directly, so that Escape gives the same
                    // modal result as the button.
                    button->click();
                    return;
                }
            // Returns without the base class, which would reject the dialog on Escape and close a
            // box that has no cancel button.
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

QFont boxFont(bool bold)
{
    QFont font("MS Sans Serif");
    font.setPointSize(8);
    font.setBold(bold);
    return font;
}

}  // namespace

QString LoadStr(int id)
{
    static const char* const table[] = {
        "&Sim",   "&Não",   "&Ok",     "&Cancelar", "A&bortar",   "&Repetir",    "&Ignorar",
        "&Todos", "&Ajuda", "Cuidado", "Erro",      "Informação", "Confirmação",
    };
    // Ids count from 1 and the table from 0. The upper limit must follow the table's length; an id
    // outside it gives an empty string.
    if (id < 1 || id > 13)
        return QString();
    return QString::fromUtf8(table[id - 1]);
}

QString PtButtonName(TMsgDlgBtn button)
{
    static const char* const names[] = {"Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "Help"};
    // The enumerator's value is the index, so the names must stand in the order of the
    // enumeration, which is not that of kButtonOrder.
    return QString::fromLatin1(names[button]);
}

TPtMessageLayout PtMessageLayout(const TPtTextMetrics& text, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                                 const QString& applicationTitle)
{
    TPtMessageLayout l;
    switch (DlgType) {
    case TMsgDlgType::mtWarning:
        l.Caption = LoadStr(10);
        l.IconId = 500;
        break;
    case TMsgDlgType::mtError:
        l.Caption = LoadStr(11);
        l.IconId = 501;
        break;
    case TMsgDlgType::mtInformation:
        l.Caption = LoadStr(12);
        l.IconId = 502;
        break;
    case TMsgDlgType::mtConfirmation:
        l.Caption = LoadStr(13);
        l.IconId = 503;
        break;
    case TMsgDlgType::mtCustom:
        l.Caption = applicationTitle;
        l.IconId = 0;
        break;
    }
    if (l.IconId != 0) {
        l.IconBounds = QRect(10, 8, 32, 32);
        l.TextLeft = 55;
    }

    // The label sized to its text; too wide for the box: wrap, widen the box up to 390.
    int labelWidth = text.OneLineWidth;
    int labelHeight = text.LineHeight;
    // The text's left edge, its width and a right margin of 15. With an icon and a text 250 wide
    // that is 55 + 250 + 15 = 320: more than 230, so the box becomes 335 wide and the label 265,
    // enough to keep the text on one line.
    const int needed = l.TextLeft + labelWidth + 15;
    if (needed > l.FormWidth) {
        l.WordWrap = true;
        if (needed <= 380) {
            l.FormWidth = needed + 15;
        } else {
            l.FormWidth = 390;
            labelHeight = 3 * text.LineHeight;
        }
    }
    labelWidth = l.FormWidth - l.TextLeft - 15;
    if (l.WordWrap && l.FormWidth == 390 && text.WrappedHeight) {
        // A longer text gets the lines it needs; the box grows by as much.
        const int wrapped = text.WrappedHeight(labelWidth);
        // The label and the box grow by the same amount, so the label's top and its distance to
        // the buttons stay the same. With a line height of 13, three lines take 39; a text that
        // wraps to 65 adds 26, and the box goes from 125 to 151.
        if (wrapped > labelHeight) {
            l.FormHeight += wrapped - labelHeight;
            labelHeight = wrapped;
        }
    }
    // Centred in the height above the button row, which begins at FormHeight - 60.
    l.LabelBounds = QRect(l.TextLeft, (l.FormHeight - 65 - labelHeight) / 2, labelWidth, labelHeight);

    int n = 0;
    for (TMsgDlgBtn b : kButtonOrder)
        if (Buttons.Contains(b))
            ++n;
    // Each button is counted 2 pixels wider than it is drawn. Three buttons give 89 * 3 + 2 * 16 =
    // 299, more than the 210 free in a box of 230, so the box widens to 319 and the row starts at
    // 10. The label is already placed and keeps its width.
    const int rowWidth = n == 0 ? 0 : (kPtButtonWidth + 2) * n + (n - 1) * kPtButtonGap;
    if (rowWidth > l.FormWidth - 2 * kPtSideMargin)
        l.FormWidth = rowWidth + 2 * kPtSideMargin;
    int left = (l.FormWidth - rowWidth) / 2;
    for (std::size_t i = 0; i < std::size(kButtonOrder); ++i) {
        const TMsgDlgBtn b = kButtonOrder[i];
        if (!(Buttons.Contains(b)))
            continue;
        l.Buttons.push_back(
            {b, LoadStr(static_cast<int>(i) + 1), QRect(left, l.FormHeight - 60, kPtButtonWidth, kPtButtonHeight)});
        left += kPtButtonWidth + kPtButtonGap;
    }
    return l;
}

// The caller owns the returned box, even though the active window, if there is one, is its parent.
QDialog* CreatePtMessageDialog(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X,
                               int Y)
{
    auto* box =
        new TPtMessageForm(QApplication::activeWindow(),
                           Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    box->setProperty("HelpContext", HelpCtx);

    const QFont labelFont = boxFont(true);
    // Measured in the same bold font the label gets below; another font would make the computed
    // sizes wrong for the text.
    const QFontMetrics fm(labelFont);
    TPtTextMetrics metrics;
    metrics.OneLineWidth = fm.boundingRect(QRect(0, 0, 100000, 1000), 0, Msg).width();
    metrics.LineHeight = fm.height();
    metrics.WrappedHeight = [&](int width) {
        return fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, Msg).height();
    };
    const TPtMessageLayout l = PtMessageLayout(metrics, DlgType, Buttons, QApplication::applicationDisplayName());

    box->setWindowTitle(l.Caption);
    box->setFixedSize(l.FormWidth - kFrameWidth, l.FormHeight - kFrameHeight);
    if (l.IconId != 0) {
        auto* image = new QLabel(box);
        image->setObjectName("Image");
        image->setProperty("BitmapId", l.IconId);
        image->setPixmap(box->style()->standardIcon(iconOf(l.IconId)).pixmap(l.IconBounds.size()));
        image->setGeometry(l.IconBounds);
    }
    auto* label = new QLabel(Msg, box);
    label->setObjectName("Message");
    label->setFont(labelFont);
    label->setWordWrap(l.WordWrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(l.LabelBounds);

    for (const auto& place : l.Buttons) {
        auto* button = new QPushButton(box->style()->standardIcon(glyphOf(place.Kind)), place.Caption, box);
        button->setObjectName(PtButtonName(place.Kind));
        button->setFont(boxFont(false));
        button->setGeometry(place.Bounds);
        const int result = vcl::ModalResultOf(place.Kind);
        button->setProperty("ModalResult", result);
        // Enter's button is OK, or Yes in a box without OK.
        if (place.Kind == mbOK || (place.Kind == mbYes && !Buttons.Contains(mbOK)))
            button->setDefault(true);
        const bool cancels = place.Kind == mbCancel || place.Kind == mbNo;
        bool cancelTaken = false;
        // The new button is among the children but has no Cancel property yet, so it counts as
        // false and only earlier buttons matter. In a box with both No and Cancel, No comes first
        // and is the one Escape presses.
        for (QPushButton* other : box->findChildren<QPushButton*>())
            cancelTaken = cancelTaken || other->property("Cancel").toBool();
        button->setProperty("Cancel", cancels && !cancelTaken);
        // Help is left unconnected, so clicking it keeps the box open.
        if (place.Kind != mbHelp)
            QObject::connect(button, &QPushButton::clicked, box, [box, result] { box->done(result); });
    }

    // One negative coordinate is enough to centre the box, and the other is then ignored.
    if (X < 0 || Y < 0) {
        if (QScreen* screen = QApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            box->move(area.center() - QPoint(l.FormWidth / 2, l.FormHeight / 2));
        }
    } else {
        box->move(X, Y);
    }
    return box;
}

int PtMessageDlgPos(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y)
{
    const std::unique_ptr<QDialog> box(CreatePtMessageDialog(Msg, DlgType, Buttons, HelpCtx, X, Y));
    // With a hook the box is built in full but not shown. Either way the unique_ptr deletes it
    // after the answer is known.
    return hook() ? hook()(*box) : box->exec();
}

int PtMessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)
{
    return PtMessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

// The former hook is kept in previous_ before the new one replaces it, so scopes can nest,
// provided they end in reverse order.
ScopedPtMessageDlgHook::ScopedPtMessageDlgHook(TPtMessageDlgHook h) : previous_(std::move(hook()))
{
    hook() = std::move(h);
}

ScopedPtMessageDlgHook::~ScopedPtMessageDlgHook() { hook() = std::move(previous_); }

}  // namespace tavirexo
