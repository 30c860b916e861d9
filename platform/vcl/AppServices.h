// Application services: message boxes, confirmation, input box, beep, wait cursor, URL opener
// and the exception sink, behind one replaceable interface so tests answer them without a person.
//
// Replaces the class library's MessageDlg, ShowMessage, InputBox/InputQuery, Screen.Cursor,
// Application.HandleException/ShowException and Win32 MessageBeep/ShellExecute for URLs.
// On Linux the boxes are QMessageBox/QInputDialog with the class library's captions and
// button texts; MessageBeep plays the desktop bell whatever its sound type.
//
// API (free functions forward to the services in force):
//   MessageDlg(text, mtError, {mbOK}, 0)          -> modal result (mrOk, mrYes, ...; mrNone for Help)
//   Confirm(text)                                 -> true for Yes (confirmation box, Yes and No)
//   ShowMessage(text)                             plain box, the application's title as caption
//   InputQuery(caption, prompt, value)            -> false on Cancel (value then unchanged)
//   InputBox(caption, prompt, default)            -> the text, or default on Cancel
//   MessageBeep(MB_OK | MB_ICONERROR ...)
//   ScreenCursor() / SetScreenCursor(crHourGlass) the screen cursor (crDefault = 0)
//   TWaitCursor wait;                             hourglass until `wait` dies, also on exceptions;
//                                                 restores crDefault (the class library idiom) or,
//                                                 with TWaitCursor::Restore::Previous, what was there
//   OpenURL(url)                                  -> false for schemes other than http, https, ftp,
//                                                 mailto (those are never handed to the desktop)
//   HandleException()                             inside a catch: hands the exception in flight to
//                                                 the sink (EAbort is silent)
//   GuardEvent(fn) / Guarded(fn)                  run fn / wrap a slot so no exception leaves it
//                                                 (EventGuard.h: the one event boundary)
//   TGuardedApplication                           QApplication whose notify() catches anything a
//                                                 handler let through and hands it to the sink
//   ScopedAppServices scope(recorder);            install other services (tests: RecordingAppServices)
//
// The application's title (caption of ShowMessage, of mtCustom boxes and of the sink's box) is
// QGuiApplication::applicationDisplayName(); a program sets it once at start.
//
// The sink shows what the class library's ShowException shows: the message with a full stop
// added unless it ends in one (or in another character at or below '.'), the application's title
// as caption, an error icon.
#pragma once

#include "platform/rtl/UITypes.h"
#include "platform/vcl/EventGuard.h"

#include <QApplication>
#include <QString>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vcl {

using namespace rtl::uitypes;

// The modal result a button gives (mrNone for Help).
TModalResult ModalResultOf(TMsgDlgBtn button);
// The class library's texts: captions by type ("Warning", "Error", "Information", "Confirm"; empty
// for mtCustom, which takes the application's title) and button captions ("&Yes", "OK", ...).
QString MsgDlgCaption(TMsgDlgType type);
QString MsgDlgButtonCaption(TMsgDlgBtn button);
// The text ShowException shows for a message.
QString ExceptionText(const QString& message);

// MessageBeep sound types.
enum : unsigned {
    MB_OK = 0x00,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = 0x40
};

// The services. Every call comes from the GUI thread.
class AppServices {
public:
    virtual ~AppServices() = default;
    virtual int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    virtual void MessageBeep(unsigned type) = 0;
    virtual TCursor ScreenCursor() const = 0;
    virtual void SetScreenCursor(TCursor cursor) = 0;
    // Called with an http, https, ftp or mailto URL only.
    virtual bool OpenURL(const QString& url) = 0;
    // The exception sink: shows the text of ShowException (already with its full stop).
    virtual void ShowException(const QString& text) = 0;
};

// The services in force: the installed ones, else the Qt ones.
AppServices& Services();

class ScopedAppServices {
public:
    explicit ScopedAppServices(AppServices& services);
    ~ScopedAppServices();
    ScopedAppServices(const ScopedAppServices&) = delete;
    ScopedAppServices& operator=(const ScopedAppServices&) = delete;

private:
    AppServices* previous_;
};

// The real boxes on Qt widgets.
class QtAppServices : public AppServices {
public:
    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) override;
    void ShowMessage(const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void MessageBeep(unsigned type) override;
    TCursor ScreenCursor() const override { return cursor_; }
    void SetScreenCursor(TCursor cursor) override;
    bool OpenURL(const QString& url) override;
    void ShowException(const QString& text) override;

private:
    TCursor cursor_ = crDefault;
};

// Records every call and answers from queues, for tests.
//   RecordingAppServices rec; ScopedAppServices scope(rec);
//   rec.dialogAnswers.push_back(mrYes); rec.inputAnswers.push_back(QString("name")); // nullopt-like: Cancel
//   ... rec.events[0].kind == Event::MessageDlg, .text, .type, .buttons
// Without a queued answer MessageDlg gives the default button's result (OK, else Yes, else the
// first button) and InputQuery gives Cancel.
class RecordingAppServices : public AppServices {
public:
    struct Event {
        enum Kind { MessageDlg, ShowMessage, InputQuery, Beep, Cursor, OpenURL, Exception } kind;
        QString text;     // message, prompt, URL or exception text
        QString caption;  // InputQuery's caption
        TMsgDlgType type = mtCustom;
        TMsgDlgButtons buttons;
        int helpContext = 0;
        unsigned beep = 0;
        TCursor cursor = crDefault;
    };
    // An input answer: Accepted false means Cancel.
    struct InputAnswer {
        bool accepted = true;
        QString text;
    };

    std::vector<Event> events;
    std::deque<int> dialogAnswers;
    std::deque<InputAnswer> inputAnswers;
    bool openUrlResult = true;

    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext) override;
    void ShowMessage(const QString& text) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void MessageBeep(unsigned type) override;
    TCursor ScreenCursor() const override { return cursor_; }
    void SetScreenCursor(TCursor cursor) override;
    bool OpenURL(const QString& url) override;
    void ShowException(const QString& text) override;

    // Events of one kind, in order.
    std::vector<Event> Of(Event::Kind kind) const;
    // The texts of the boxes shown (MessageDlg, ShowMessage, Exception), in order.
    QStringList Messages() const;

private:
    TCursor cursor_ = crDefault;
};

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
bool Confirm(const QString& text);
void ShowMessage(const QString& text);
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);
void MessageBeep(unsigned type = MB_OK);
TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);
bool OpenURL(const QString& url);
// The schemes OpenURL hands on (http, https, ftp, mailto; compared without regard to case).
bool IsOpenableURL(const QString& url);

// Inside a catch block (or with an exception_ptr): shows the exception through the sink.
void HandleException();
void HandleException(std::exception_ptr error);

class TWaitCursor {
public:
    enum class Restore { Default, Previous };
    explicit TWaitCursor(Restore restore = Restore::Default);
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    TCursor restoreTo_;
};

// The last line of defence: events whose handlers throw end in the sink, not in std::terminate.
class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vcl
