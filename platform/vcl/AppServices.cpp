// Application services on Qt, the recording stand-in for tests, and the exception sink.
#include "platform/vcl/AppServices.h"

#include "platform/rtl/Exceptions.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <map>

namespace vcl {
namespace {

// Routes message boxes, prompts, beeps, cursors, links and exception reports through one
// replaceable service object. The free functions ask Services() at each call, which gives the
// object installed here or else a Qt implementation, so a scoped replacement takes effect at once.
// The recording implementation logs each request and answers from queues instead of opening
// dialogs. Exceptions are turned into text and end at the same object, and the wait cursor and the
// guarded application build on these parts.
AppServices* installed = nullptr;

QString applicationTitle() { return QGuiApplication::applicationDisplayName(); }

// Maps a cursor constant to the nearest Qt shape, with the arrow for values not listed. The
// diagonals are easy to swap: Qt's SizeBDiag runs from bottom left to top right, which is NESW.
// SetScreenCursor handles crDefault itself and does not pass it here.
Qt::CursorShape cursorShape(TCursor cursor)
{
    switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

TModalResult ModalResultOf(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbHelp: return mrNone;
    }
    return mrNone;
}

// A custom box has no caption of its own and gets an empty string, for which the Qt message box
// puts the application's title.
QString MsgDlgCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return {};
}

QString MsgDlgButtonCaption(TMsgDlgBtn button)
{
    // Indexed by the button's enum value, so the order must follow TMsgDlgBtn. The roles table in
    // QtAppServices::MessageDlg depends on the same order.
    static const char* const captions[] = {"&Yes",   "&No",     "OK",   "Cancel", "&Abort",
                                           "&Retry", "&Ignore", "&All", "&Help"};
    return QString::fromLatin1(captions[button]);
}

QString ExceptionText(const QString& message)
{
    // Compares character codes: letters and digits lie above the full stop, so "Disk full" becomes
    // "Disk full.", while a text ending in "." or ")" stays as it is.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

// The default button of a box: OK, else Yes, else the first; the escape button: Cancel, else No, else OK.
static TMsgDlgBtn defaultButton(TMsgDlgButtons buttons)
{
    if (buttons.Contains(mbOK))
        return mbOK;
    if (buttons.Contains(mbYes))
        return mbYes;
    // Takes the lowest enum value present: Abort, Retry and Ignore together give Abort.
    for (int b = mbYes; b <= mbHelp; ++b)
        if (buttons.Contains(TMsgDlgBtn(b)))
            return TMsgDlgBtn(b);
    // Reached only for an empty set.
    return mbOK;
}

AppServices& Services()
{
    if (installed)
        return *installed;
    // Built on the first call that finds nothing installed, so a test that installs its own
    // services beforehand does not create it.
    static QtAppServices qt;
    return qt;
}

// Keeps only the address, so the services must outlive this object. Scopes may nest, but they must
// end in reverse order, because each one puts back the pointer it found.
ScopedAppServices::ScopedAppServices(AppServices& services) : previous_(installed) { installed = &services; }

ScopedAppServices::~ScopedAppServices() { installed = previous_; }

// ---- Qt

namespace {

// A window manager cuts a title wider than its window ("Add N... Folder", or only "..."): the
// width a box needs for its title in a bold face beside the title bar's icon and buttons.
int titleWidth(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + 140;
}

}  // namespace

int QtAppServices::MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    // Indexed by TMsgDlgType: warning, error, information, confirmation, custom.
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                              QMessageBox::Question, QMessageBox::NoIcon};
    static const QMessageBox::ButtonRole roles[] = {
        QMessageBox::YesRole,    QMessageBox::NoRole,     QMessageBox::AcceptRole,
        QMessageBox::RejectRole, QMessageBox::RejectRole, QMessageBox::AcceptRole,
        QMessageBox::AcceptRole, QMessageBox::YesRole,    QMessageBox::HelpRole};
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(icons[type]);
    box.setWindowTitle(type == mtCustom ? applicationTitle() : MsgDlgCaption(type));
    box.setText(text);
    if (buttons.Bits() == 0)
        buttons = {mbOK};
    // Remembers which kind each added button stands for, so that the clicked button can be
    // translated back after exec().
    std::map<QAbstractButton*, TMsgDlgBtn> kinds;
    const TMsgDlgBtn preferred = defaultButton(buttons);
    for (int b = mbYes; b <= mbHelp; ++b) {
        if (!buttons.Contains(TMsgDlgBtn(b)))
            continue;
        QPushButton* button = box.addButton(MsgDlgButtonCaption(TMsgDlgBtn(b)), roles[b]);
        kinds[button] = TMsgDlgBtn(b);
        if (b == preferred)
            box.setDefaultButton(button);
    }
    // The first of these present answers the Escape key. A Yes/No box has no Cancel, so Escape
    // means No there.
    for (TMsgDlgBtn escape : {mbCancel, mbNo, mbOK})
        if (buttons.Contains(escape)) {
            for (auto& [button, kind] : kinds)
                if (kind == escape)
                    box.setEscapeButton(button);
            break;
        }
    // The box's layout decides its size, so the width is forced from inside: a spacer of no height
    // in a new last row, across all columns, as wide as the title needs.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    // A box closed without a known button counts as cancelled.
    const auto found = kinds.find(box.clickedButton());
    return found == kinds.end() ? mrCancel : ModalResultOf(found->second);
}

void QtAppServices::ShowMessage(const QString& text) { MessageDlg(text, mtCustom, {mbOK}, 0); }

bool QtAppServices::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    // The dialog's layout sets its minimum size from its contents: the text box sets the width.
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setMinimumWidth(titleWidth(caption) - 24);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The caller's value changes only when the dialog is accepted.
    value = dialog.textValue();
    return true;
}

void QtAppServices::MessageBeep(unsigned) { QApplication::beep(); }

void QtAppServices::SetScreenCursor(TCursor cursor)
{
    // Qt keeps override cursors on a stack, and this class holds at most one entry there, present
    // while cursor_ is not crDefault. Going from crHourGlass to crSQLWait therefore pops one entry
    // and pushes another, and going on to crDefault only pops.
    if (cursor == cursor_)
        return;
    if (cursor_ != crDefault)
        QGuiApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QGuiApplication::setOverrideCursor(QCursor(cursorShape(cursor)));
    cursor_ = cursor;
}

bool QtAppServices::OpenURL(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

void QtAppServices::ShowException(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

// ---- recording

int RecordingAppServices::MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    Event e{Event::MessageDlg, text, {}, type, buttons, helpContext, 0, crDefault};
    events.push_back(e);
    // Scripted answers are used in order and are not checked against the buttons offered. With
    // none left, the default button answers: a Yes/No question gives mrYes, so Confirm returns
    // true.
    if (!dialogAnswers.empty()) {
        const int answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        return answer;
    }
    return ModalResultOf(defaultButton(buttons));
}

void RecordingAppServices::ShowMessage(const QString& text)
{
    events.push_back(Event{Event::ShowMessage, text, {}, mtCustom, {mbOK}, 0, 0, crDefault});
}

bool RecordingAppServices::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    // The prompt is stored as the event's text and the caption in the field after it.
    events.push_back(Event{Event::InputQuery, prompt, caption, mtCustom, {}, 0, 0, crDefault});
    // Unlike message boxes, a query without a scripted answer counts as cancelled.
    if (inputAnswers.empty())
        return false;
    const InputAnswer answer = inputAnswers.front();
    inputAnswers.pop_front();
    if (answer.accepted)
        value = answer.text;
    return answer.accepted;
}

void RecordingAppServices::MessageBeep(unsigned type)
{
    events.push_back(Event{Event::Beep, {}, {}, mtCustom, {}, 0, type, crDefault});
}

void RecordingAppServices::SetScreenCursor(TCursor cursor)
{
    cursor_ = cursor;
    // Each call is recorded, even one that sets the same cursor again, which the Qt version skips.
    events.push_back(Event{Event::Cursor, {}, {}, mtCustom, {}, 0, 0, cursor});
}

bool RecordingAppServices::OpenURL(const QString& url)
{
    events.push_back(Event{Event::OpenURL, url, {}, mtCustom, {}, 0, 0, crDefault});
    return openUrlResult;
}

void RecordingAppServices::ShowException(const QString& text)
{
    events.push_back(Event{Event::Exception, text, {}, mtError, {mbOK}, 0, 0, crDefault});
}

std::vector<RecordingAppServices::Event> RecordingAppServices::Of(Event::Kind kind) const
{
    std::vector<Event> out;
    for (const auto& e : events)
        if (e.kind == kind)
            out.push_back(e);
    return out;
}

QStringList RecordingAppServices::Messages() const
{
    QStringList out;
    // Prompts of input queries are left out; Of(Event::InputQuery) finds those.
    for (const auto& e : events)
        if (e.kind == Event::MessageDlg || e.kind == Event::ShowMessage || e.kind == Event::Exception)
            out << e.text;
    return out;
}

// ---- free functions

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    return Services().MessageDlg(text, type, buttons, helpContext);
}

// Any result but mrYes is a no, and so is closing the box.
bool Confirm(const QString& text) { return MessageDlg(text, mtConfirmation, {mbYes, mbNo}) == mrYes; }

void ShowMessage(const QString& text) { Services().ShowMessage(text); }

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return Services().InputQuery(caption, prompt, value);
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText)
{
    QString value = defaultText;
    // The caller cannot tell a cancelled dialog from one accepted with the default text unchanged.
    return InputQuery(caption, prompt, value) ? value : defaultText;
}

void MessageBeep(unsigned type) { Services().MessageBeep(type); }

TCursor ScreenCursor() { return Services().ScreenCursor(); }

void SetScreenCursor(TCursor cursor) { Services().SetScreenCursor(cursor); }

bool IsOpenableURL(const QString& url)
{
    // Strict parsing rejects malformed text instead of repairing it. Text without a scheme can
    // still parse, but its empty scheme matches none of those below, and neither does "file".
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp") ||
           scheme == QLatin1String("mailto");
}

bool OpenURL(const QString& url)
{
    if (!IsOpenableURL(url))
        return false;
    // Trimmed again because the check above trimmed only its own copy.
    return Services().OpenURL(url.trimmed());
}

// Meant for a catch block: elsewhere there is no current exception and the call does nothing.
void HandleException() { HandleException(std::current_exception()); }

void HandleException(std::exception_ptr error)
{
    if (!error)
        return;
    QString message;
    try {
        // Rethrown only to sort it by type. Handlers are tried in order, so EAbort has its clause
        // ahead of the general one and ends without a message.
        std::rethrow_exception(error);
    } catch (const rtl::EAbort&) {
        return;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown exception");
    }
    try {
        Services().ShowException(ExceptionText(message));
    } catch (...) {
        // A sink that fails has nowhere left to report to.
    }
}

// The old cursor is read before the hourglass is set. With Restore::Previous, an inner object
// finds crHourGlass and puts it back, so the outer one's wait goes on; otherwise the end of the
// inner object already shows crDefault.
TWaitCursor::TWaitCursor(Restore restore) : restoreTo_(restore == Restore::Previous ? ScreenCursor() : crDefault)
{
    SetScreenCursor(crHourGlass);
}

TWaitCursor::~TWaitCursor()
{
    // An exception leaving a destructor would end the program, so a failing cursor change is
    // dropped.
    try {
        SetScreenCursor(restoreTo_);
    } catch (...) {
    }
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event)
{
    // Stays false when the handler throws before the assignment, so such an event is not reported
    // as handled.
    bool handled = false;
    GuardEvent([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

}  // namespace vcl
