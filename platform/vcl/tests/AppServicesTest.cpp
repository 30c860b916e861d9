// Application services: what the boxes show and answer, the sink, the wait cursor and guarded slots.
#include "platform/vcl/AppServices.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using namespace vcl;
using Event = RecordingAppServices::Event;

namespace {
// The dialog on screen (found among the top-level widgets: the offscreen platform may not
// make it the active modal widget).
template <class Dialog>
Dialog* shown()
{
    // The cast skips widgets of other classes, and the visibility test skips dialogs that exist
    // but are not on screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// Acts on the dialog once it shows; a dialog that never comes fails the test instead of hanging it.
template <class Dialog>
void whenShown(std::function<void(Dialog*)> act, int attempts = 50)
{
    // Must be called before the code that opens the dialog, since that call blocks in its own
    // event loop, where this timer fires. The first look comes after 0 ms and the 50 retries 20 ms
    // apart, so it gives up after about a second. act is captured by value because the timer
    // outlives this call.
    QTimer::singleShot(attempts == 50 ? 0 : 20, [act, attempts] {
        if (Dialog* d = shown<Dialog>())
            return act(d);
        if (attempts > 0)
            return whenShown<Dialog>(act, attempts - 1);
        // Rejecting whatever dialog is visible ends its event loop, so the blocked call returns
        // and the test can finish as failed.
        ADD_FAILURE() << "no dialog shown";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                d->reject();
    });
}
}  // namespace

TEST(AppServices, RecordedBoxesAnswerFromTheQueueOrTheDefaultButton)
{
    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    // One answer for the first box only; the boxes after it find the queue empty.
    rec.dialogAnswers.push_back(mrNo);
    EXPECT_FALSE(Confirm("Do you want to rename the selected folder"));
    EXPECT_TRUE(Confirm("again"));  // no answer queued: the default button, Yes
    EXPECT_EQ(MessageDlg("x", mtError, {mbOK}), mrOk);
    // With neither Yes nor OK among the buttons, the default is Abort.
    EXPECT_EQ(MessageDlg("x", mtWarning, {mbAbort, mbRetry, mbIgnore}), mrAbort);
    EXPECT_EQ(MessageDlg("x", mtWarning, mbYesNoCancel), mrYes);
    ShowMessage("plain");
    // Two Confirm calls, three MessageDlg calls and one ShowMessage. ASSERT stops the test here,
    // as the lines below index into the list.
    ASSERT_EQ(rec.events.size(), 6u);
    EXPECT_EQ(rec.events[0].type, mtConfirmation);
    EXPECT_EQ(rec.events[0].buttons, (TMsgDlgButtons{mbYes, mbNo}));
    EXPECT_EQ(rec.events[5].kind, Event::ShowMessage);
    EXPECT_EQ(rec.Messages().back(), "plain");
}

TEST(AppServices, ButtonSetsAreTheBitsInOrder)
{
    // Each button's bit is its place in the enum: Yes and No are bits 0 and 1, giving 0x3; OK is
    // bit 2 and Help bit 8, giving 0x104. 0x1FF sets all nine.
    EXPECT_EQ((TMsgDlgButtons{mbYes, mbNo}).Bits(), 0x3);
    EXPECT_EQ((TMsgDlgButtons{mbOK, mbHelp}).Bits(), 0x104);
    EXPECT_EQ(TMsgDlgButtons::FromBits(0x1FF),
              (TMsgDlgButtons{mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbHelp}));
    struct Case {
        TMsgDlgBtn button;
        int result;
    } cases[] = {{mbYes, mrYes},     {mbNo, mrNo},         {mbOK, mrOk},   {mbCancel, mrCancel}, {mbAbort, mrAbort},
                 {mbRetry, mrRetry}, {mbIgnore, mrIgnore}, {mbAll, mrAll}, {mbHelp, mrNone}};
    // Help maps to mrNone, so it stands for no modal result.
    for (const auto& c : cases)
        EXPECT_EQ(ModalResultOf(c.button), c.result) << c.button;
}

TEST(AppServices, InputBoxAndInputQuery)
{
    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    // The answers are used in order. The second is a cancel that still carries a text, to show
    // that the text is dropped.
    rec.inputAnswers.push_back({true, "Novo \u00E3"});
    rec.inputAnswers.push_back({false, "ignored"});
    QString value = "start";
    EXPECT_TRUE(InputQuery("Edit (1:2)", "Cell value", value));
    EXPECT_EQ(value, "Novo \u00E3");
    // InputBox has no flag to report a cancel, so the caller gets the default back.
    EXPECT_EQ(InputBox("Add New Folder", "Enter new folder name", "dflt"), "dflt");  // cancelled
    EXPECT_EQ(InputBox("c", "p", "dflt"), "dflt");                                   // nothing queued: cancel
    // Cancelled queries are recorded like accepted ones, hence three.
    const auto queries = rec.Of(Event::InputQuery);
    ASSERT_EQ(queries.size(), 3u);
    EXPECT_EQ(queries[0].caption, "Edit (1:2)");
    EXPECT_EQ(queries[1].text, "Enter new folder name");
}

TEST(AppServices, ExceptionSinkShowsTheMessageWithAFullStop)
{
    // A stop is added after a letter, accented ones included. Text that already ends in a stop, an
    // exclamation mark or a bracket stays as it is, and an empty message stays empty.
    struct Case {
        QString message;
        QString shown;
    } cases[] = {
        {"File test.txt not found", "File test.txt not found."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Seu idioma j\u00E1 \u00E9 o portugu\u00EAs !!!", "Seu idioma j\u00E1 \u00E9 o portugu\u00EAs !!!"},
        {"(closed)", "(closed)"},
        {"Unable to write to a\u00E7\u00E3o", "Unable to write to a\u00E7\u00E3o."},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExceptionText(c.message), c.shown) << c.message.toStdString();

    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    GuardEvent([] { throw rtl::EInOutError("Cannot open file: x"); });
    GuardEvent([] { throw std::runtime_error("plain"); });
    // Not derived from std::exception, so there is no message to read and a fixed text is shown.
    GuardEvent([] { throw 42; });
    GuardEvent([] { rtl::Abort(); });  // silent
    GuardEvent([] {});
    // Five calls leave three messages: Abort is swallowed silently, and the last handler throws
    // nothing.
    EXPECT_EQ(rec.Messages(), (QStringList{"Cannot open file: x.", "plain.", "Unknown exception."}));
    for (const auto& e : rec.events)
        EXPECT_EQ(e.kind, Event::Exception);
}

TEST(AppServices, GuardedSlotKeepsExceptionsInsideTheEventBoundary)
{
    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    QPushButton button;
    int seen = 0;
    // The button is not checkable, so clicked passes false and each click adds 1. A wrongly passed
    // argument would add 10 and show up in the sum.
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&](bool checked) {
        seen += checked ? 10 : 1;
        throw rtl::EConvertError("'abc' is not a valid integer value");
    }));
    button.click();
    button.click();
    // The second click still reaches the slot, so the first exception did not break the
    // connection.
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(rec.Messages(),
              (QStringList{"'abc' is not a valid integer value.", "'abc' is not a valid integer value."}));
}

// A test's handler takes what the boundary catches while it lives; nested ones stack and the sink
// is back afterwards.
TEST(AppServices, ScopedHandlerTakesWhatTheBoundaryCatches)
{
    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    // Makes a handler that appends to the given list. It keeps a reference, so the list must
    // outlive the handler; both lists are declared before the scopes that use them.
    auto record = [](QStringList& into) {
        return [&into](std::exception_ptr e) {
            // An exception_ptr cannot be read directly; rethrowing it is how the message is
            // reached.
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                into << ex.what();
            }
        };
    };
    QStringList outer, inner;
    {
        ScopedEventExceptionHandler o(record(outer));
        // GuardEvent returns false when it caught something and true when the call ran through.
        EXPECT_FALSE(GuardEvent([] { throw std::runtime_error("one"); }));
        {
            ScopedEventExceptionHandler i(record(inner));
            GuardEvent([] { throw std::runtime_error("two"); });
        }
        // The inner handler is gone by now, so this one must land in the outer list again.
        GuardEvent([] { throw std::runtime_error("three"); });
        EXPECT_TRUE(GuardEvent([] {}));
    }
    GuardEvent([] { throw std::runtime_error("four"); });
    EXPECT_EQ(outer, (QStringList{"one", "three"}));
    EXPECT_EQ(inner, QStringList{"two"});
    // Only the fourth reaches the sink, which adds the full stop; the handlers above received the
    // bare text.
    EXPECT_EQ(rec.Messages(), QStringList{"four."});
}

TEST(AppServices, WaitCursorIsRestoredOnEveryPathOut)
{
    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    // Starting from a cursor other than the default lets the two restore modes be told apart.
    SetScreenCursor(crHandPoint);
    try {
        TWaitCursor wait(TWaitCursor::Restore::Previous);
        EXPECT_EQ(ScreenCursor(), crHourGlass);
        // Leaves the scope by exception, so only the destructor of wait can put the cursor back.
        throw rtl::EInOutError("disk full");
    } catch (const rtl::EInOutError&) {
    }
    EXPECT_EQ(ScreenCursor(), crHandPoint);
    {
        TWaitCursor wait;  // the class library idiom: back to the default cursor
    }
    EXPECT_EQ(ScreenCursor(), crDefault);
    std::vector<TCursor> history;
    for (const auto& e : rec.Of(Event::Cursor))
        history.push_back(e.cursor);
    // Every change in order: the hand, the hourglass and back to the hand, then the hourglass and
    // the default. The second wait ends on the default although the hand was set before it.
    EXPECT_EQ(history, (std::vector<TCursor>{crHandPoint, crHourGlass, crHandPoint, crHourGlass, crDefault}));
}

TEST(AppServices, QtWaitCursorUsesTheOverrideCursor)
{
    QtAppServices qt;
    ScopedAppServices scope(qt);
    {
        TWaitCursor wait;
        // ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // Null means the override was taken off again, not replaced by an arrow cursor.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(AppServices, OnlyWebAndMailUrlsAreOpened)
{
    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"http://example.com/a b", false},  // not a valid URL as written
        {"https://example.com", true},     {"HTTP://EXAMPLE.COM", true},
        {"ftp://host/file", true},         {"mailto:someone@example.com", true},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},         {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenURL(c.url), c.opened) << c.url;
    // The four accepted addresses are https, the upper-case HTTP, ftp and mailto. The refused ones
    // must leave no event, so the count checks more than the return values do.
    EXPECT_EQ(rec.Of(Event::OpenURL).size(), 4u);
}

TEST(AppServices, BeepsAreRecordedWithTheirSound)
{
    RecordingAppServices rec;
    ScopedAppServices scope(rec);
    MessageBeep(MB_OK);
    MessageBeep(MB_ICONERROR);
    const auto beeps = rec.Of(Event::Beep);
    ASSERT_EQ(beeps.size(), 2u);
    // The sound's own value is recorded: MB_ICONERROR is 0x10.
    EXPECT_EQ(beeps[1].beep, 0x10u);
}

// The real box: captions, button texts and the result of the button pressed.
TEST(AppServices, QtMessageDlgShowsTheClassLibraryTexts)
{
    QtAppServices qt;
    QString title;
    QStringList buttons;
    // Set up before MessageDlg, which does not return until the box closes. Title and texts are
    // copied out while the box is still there.
    whenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        // Texts carry the mnemonic ampersand, so "No" alone would match nothing and the box would
        // stay open.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&No")
                b->click();
    });
    EXPECT_EQ(qt.MessageDlg("Delete?", mtConfirmation, mbYesNoCancel, 0), mrNo);
    EXPECT_EQ(title, "Confirm");
    // The order of the buttons depends on the platform's style, so the texts are compared sorted.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&No", "&Yes", "Cancel"}));

    whenShown<QMessageBox>([](QMessageBox* box) { box->reject(); });  // Esc
    EXPECT_EQ(qt.MessageDlg("x", mtError, {mbOK, mbCancel}, 0), mrCancel);
}

TEST(AppServices, QtInputQueryReturnsTheTypedText)
{
    QtAppServices qt;
    whenShown<QInputDialog>([](QInputDialog* dialog) {
        // Runs inside the dialog's event loop, while InputQuery below is still waiting. Accepting
        // is what lets the typed text reach value.
        EXPECT_EQ(dialog->windowTitle(), "Go to Folder");
        dialog->setTextValue("/tmp/\u00E3");
        dialog->accept();
    });
    QString value;
    EXPECT_TRUE(qt.InputQuery("Go to Folder", "Enter the name and path of the folder to open", value));
    EXPECT_EQ(value, "/tmp/\u00E3");
}

// A box is wide enough for its whole title beside the title bar's buttons, however short its
// text: an input box and message boxes of every kind.
TEST(AppServices, QtBoxesAreWideEnoughForTheirTitles)
{
    QtAppServices qt;
    QFont bold = QApplication::font();
    bold.setBold(true);
    // The least width allowed: the title measured in bold, plus 100 pixels for the title bar's
    // buttons.
    auto room = [&](const QString& title) { return QFontMetrics(bold).horizontalAdvance(title) + 100; };
    int width = 0;
    QString title;
    whenShown<QInputDialog>([&](QInputDialog* dialog) {
        // The width has to be read while the dialog is on screen; reject() then ends the query,
        // which returns false.
        width = dialog->width();
        title = dialog->windowTitle();
        dialog->reject();
    });
    QString value = "x";
    EXPECT_FALSE(qt.InputQuery("Add New Folder", "Name", value));
    EXPECT_EQ(title, "Add New Folder");
    EXPECT_GE(width, room(title));
    // Each type is tried because the title comes from it, and a longer title needs a wider box.
    // The result of MessageDlg does not matter here.
    for (TMsgDlgType type : {mtWarning, mtError, mtInformation, mtConfirmation, mtCustom}) {
        whenShown<QMessageBox>([&](QMessageBox* box) {
            width = box->width();
            title = box->windowTitle();
            box->reject();
        });
        qt.MessageDlg("x", type, {mbOK}, 0);
        EXPECT_GE(width, room(title)) << title.toStdString();
    }
}
