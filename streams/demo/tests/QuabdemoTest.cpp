// Quabdemo walked as a person would: clicks on the buttons and boxes, text typed into the
// memos, the file name and the key prompt, and the awkward cases (wrong key, prompt closed
// without OK, truncated, missing and vanished files, odd names, a folder that refuses the save).
#include "streams/demo/Unit1.h"
#include "streams/demo/Unit2.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysCalls.h"
#include "platform/testsupport/Fifo.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/AppServices.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace quabdemo;
using testsupport::readFile;
using Event = vcl::RecordingAppServices::Event;

namespace {

const QString kCorrupt = "Too bad! wrong password or file corrupt";

// How a person ends the key prompt.
enum class Close { OkButton, Enter, Escape, WindowClose };

struct Demo {
    testsupport::TempDir dir{"quabdemo"};
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scope{services};
    std::unique_ptr<TForm1> form;
    int prompts = 0;

    Demo()
    {
        form = std::make_unique<TForm1>(QString::fromStdString(dir.path().string()));
        form->Form2 = new TForm2(DemoKey(), form.get());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::string file(const std::string& name = "Test.dat") const { return (dir / name).string(); }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Key presses with their text; characters without a key of their own (ä, €) come as the
    // text of a key press, as an input method sends them.
    static void typeText(QWidget* edit, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Replaces the text of an edit or a memo by typing.
    void type(QWidget* edit, const QString& text, bool enterBetweenLines = true)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0 && enterBetweenLines)
                QTest::keyClick(edit, Qt::Key_Return);
            typeText(edit, lines[i]);
        }
    }

    // Answers the next key prompt: types key and closes the prompt the given way.
    void answerPrompt(const QString& key, Close how)
    {
        QTimer::singleShot(10, form.get(), [this, key, how] {
            TForm2* prompt = form->Form2;
            if (!prompt->isVisible()) {
                answerPrompt(key, how);
                return;
            }
            ++prompts;
            type(prompt->Edit1, key);
            switch (how) {
            case Close::OkButton: QTest::mouseClick(prompt->Button1, Qt::LeftButton); break;
            case Close::Enter: QTest::keyClick(prompt->Edit1, Qt::Key_Return); break;
            case Close::Escape: QTest::keyClick(prompt->Edit1, Qt::Key_Escape); break;
            case Close::WindowClose: prompt->close(); break;
            }
        });
    }

    // Clicks Load and answers the key prompt it opens.
    void loadWithKey(const QString& key, Close how)
    {
        answerPrompt(key, how);
        click(form->btnLoad);
    }

    QStringList memos() const
    {
        return {form->Memo1->toPlainText(), form->Memo2->toPlainText(), form->Memo3->toPlainText()};
    }
    QStringList shown() const { return services.Messages(); }
};

std::string entry(const std::string& name, const std::string& data)
{
    std::string e = {char(name.size()), 0};
    e += name;
    const auto n = static_cast<std::uint32_t>(data.size());
    e += {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    return e + data;
}

}  // namespace

TEST(Quabdemo, FormsKeepTheirDesign)
{
    Demo d;
    EXPECT_EQ(d.form->windowTitle(), "QuabStreams Demo");
    EXPECT_EQ(d.form->width(), 490);
    EXPECT_GE(d.form->height(), 311);
    EXPECT_EQ(d.form->Memo2->geometry(), QRect(176, 48, 129, 137));
    EXPECT_EQ(d.form->btnLoad->geometry(), QRect(272, 208, 75, 25));
    EXPECT_EQ(d.form->edFilename->size(), QSize(121, 21));
    EXPECT_EQ(d.form->edFilename->y(), 261);
    // Whatever the font: the file name's label and the long hint are whole on the form.
    EXPECT_GE(d.form->edFilename->x(), std::max(80, d.form->Label1->geometry().right()));
    EXPECT_TRUE(d.form->rect().contains(d.form->Label5->geometry()));
    EXPECT_GE(d.form->Label5->height(), d.form->Label5->heightForWidth(d.form->Label5->width()));
    EXPECT_EQ(d.form->cbEncrypt->pos(), QPoint(256, 264));
    EXPECT_EQ(d.form->cbEncrypt->text(), "Blowfish Encyption");
    EXPECT_EQ(d.form->Memo1->toPlainText(), "Test 1\n111 ABCDEFG 111");
    EXPECT_TRUE(d.form->cbCompress->isChecked());
    EXPECT_FALSE(d.form->cbEncrypt->isChecked());
    EXPECT_FALSE(d.form->btnLoad->isEnabled());
    EXPECT_EQ(d.form->edFilename->text(), "Test.dat");
    EXPECT_EQ(d.form->QuabS.Key(), "KLOT");
    TForm2* prompt = d.form->Form2;
    EXPECT_EQ(prompt->windowTitle(), "Form2");
    EXPECT_EQ(prompt->size(), QSize(292, 123));
    EXPECT_EQ(prompt->Label2->text(), "(...It's \"KLOT\")");
    EXPECT_TRUE(prompt->Button1->isDefault());
}

// The key prompt shows its whole hint beside OK, never under it nor past its edge, whatever the
// configured key: the designed size for the demo key, wider for a long one, and wrapped lines
// for one wider than the screen.
TEST(Quabdemo, KeyPromptFitsItsHint)
{
    const QString forty = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜß";
    QString words;
    for (int i = 0; i < 40; ++i)
        words += "Schlüssel ";
    for (const QString& key :
         {QString("KLOT"), forty, QString("ein Schlüssel mit vier Worten, 40 Zeichen"), words.trimmed()}) {
        SCOPED_TRACE(key.toStdString());
        TForm2 prompt(key);
        prompt.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt));
        EXPECT_EQ(prompt.Label2->text(), "(...It's \"" + key + "\")");
        for (QWidget* w : std::initializer_list<QWidget*>{prompt.Label1, prompt.Label2, prompt.Edit1, prompt.Button1})
            EXPECT_TRUE(prompt.rect().contains(w->geometry())) << w->objectName().toStdString();
        EXPECT_FALSE(prompt.Label2->geometry().intersects(prompt.Button1->geometry()));
        if (prompt.Label2->wordWrap()) {
            EXPECT_GE(prompt.Label2->height(), prompt.Label2->heightForWidth(prompt.Label2->width()));
        } else {
            EXPECT_GE(prompt.Label2->width(), prompt.Label2->sizeHint().width());
        }
        EXPECT_LE(prompt.width(), prompt.screen()->availableGeometry().width());
        if (key == "KLOT") {
            EXPECT_EQ(prompt.size(), QSize(292, 123));
        }
    }
}

// The form's dialog border offers no maximize or minimize; Tab in a memo moves to the next
// control and types nothing.
TEST(Quabdemo, DialogBorderAndTabInMemos)
{
    Demo d;
    EXPECT_FALSE(d.form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(d.form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(d.form->windowFlags() & Qt::WindowCloseButtonHint);
    QTest::mouseClick(d.form->Memo1->viewport(), Qt::LeftButton);
    ASSERT_TRUE(d.form->Memo1->hasFocus());
    QTest::keyClick(d.form->Memo1, Qt::Key_Tab);
    EXPECT_EQ(d.form->Memo1->toPlainText(), "Test 1\n111 ABCDEFG 111");
    EXPECT_FALSE(d.form->Memo1->hasFocus());
    EXPECT_TRUE(d.form->Memo2->hasFocus());
    QTest::keyClick(d.form->Memo2, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(d.form->Memo1->hasFocus());
    EXPECT_EQ(d.form->Memo2->toPlainText(), "Test 2\n222 ABCDEFG 222");
}

// Both boxes unchecked: two blanks, the signature, the count 3 and the three entries, each
// memo's lines followed by CR LF in Windows-1252; the file lands in the start folder.
TEST(Quabdemo, PlainSaveWritesTheEntriesAndLoadsThemBack)
{
    Demo d;
    d.click(d.form->cbCompress);
    EXPECT_FALSE(d.form->QuabS.Compressed());
    d.type(d.form->Memo1, "Zeile ä€\nzwei");
    d.type(d.form->Memo3, "");
    d.click(d.form->btnSave);
    ASSERT_TRUE(d.shown().isEmpty()) << d.shown().join("; ").toStdString();
    EXPECT_TRUE(d.form->btnLoad->isEnabled());

    const std::string expected = std::string("  \x01\x02\x03\x04\x05\x06\x07\x08\x03\x00\x00\x00", 14) +
                                 entry("MEMO1", "Zeile \xE4\x80\r\nzwei\r\n") +
                                 entry("MEMO2", "Test 2\r\n222 ABCDEFG 222\r\n") + entry("MEMO3", "");
    EXPECT_EQ(readFile(d.file()), expected);

    d.type(d.form->Memo1, "changed");
    d.type(d.form->Memo2, "");
    d.type(d.form->Memo3, "also changed");
    d.click(d.form->btnLoad);
    EXPECT_EQ(d.memos(), QStringList({"Zeile ä€\nzwei", "Test 2\n222 ABCDEFG 222", ""}));
    EXPECT_FALSE(d.form->cbCompress->isChecked());
    EXPECT_FALSE(d.form->cbEncrypt->isChecked());
    EXPECT_EQ(d.prompts, 0);
    EXPECT_TRUE(d.shown().isEmpty());
}

// Every character of Windows-1252 (a line of all 254 bytes that are no line break, and the
// no-break space between other characters) goes through a memo and back to the file byte for
// byte: Load, then Save without editing.
TEST(Quabdemo, MemoTextIsSavedByteForByte)
{
    Demo d;
    std::string all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += char(b);
    const std::string image = std::string("  \x01\x02\x03\x04\x05\x06\x07\x08\x03\x00\x00\x00", 14) +
                              entry("MEMO1", all + "\r\n") + entry("MEMO2", "\x32\x30\xA0\xB0\x43\x20\x80\r\n") +
                              entry("MEMO3", "\xA0\r\n\xA0\xA0 x\xA0\r\n");
    std::ofstream(d.file(), std::ios::binary) << image;
    d.form->btnLoad->setEnabled(true);
    d.click(d.form->btnLoad);
    ASSERT_EQ(d.form->Memo2->toPlainText().size(), 7);
    d.click(d.form->btnSave);
    EXPECT_EQ(readFile(d.file()), image);

    // A no-break space typed into a memo is saved as one.
    d.type(d.form->Memo1, "x\u00A0 \n\u00A0");
    d.click(d.form->btnSave);
    EXPECT_EQ(readFile(d.file()).substr(14, 19), entry("MEMO1", "x\xA0 \r\n\xA0\r\n"));
    EXPECT_TRUE(d.shown().isEmpty()) << d.shown().join("; ").toStdString();
}

// A wrong key: the message once and the memos as they were; the demo key: the memos back and
// the cipher box checked. The prompt keeps its text from one time to the next.
TEST(Quabdemo, EncipheredFileNeedsTheRightKey)
{
    Demo d;
    d.click(d.form->cbEncrypt);
    d.type(d.form->Memo2, "geheim\nnoch geheimer");
    d.click(d.form->btnSave);
    const std::string image = readFile(d.file());
    ASSERT_GE(image.size(), 2u);
    EXPECT_EQ(image.substr(0, 2), "&*");
    EXPECT_EQ(image.find("geheim"), std::string::npos);

    d.click(d.form->cbEncrypt);
    d.type(d.form->Memo2, "edited");
    d.loadWithKey("falsch", Close::OkButton);
    EXPECT_EQ(d.prompts, 1);
    EXPECT_EQ(d.shown(), QStringList{kCorrupt});
    EXPECT_EQ(d.form->Memo2->toPlainText(), "edited");
    EXPECT_FALSE(d.form->cbEncrypt->isChecked());
    EXPECT_EQ(d.form->QuabS.Key(), "KLOT");

    // The prompt opens with the key typed last time.
    QTimer::singleShot(10, d.form.get(), [&d] { EXPECT_EQ(d.form->Form2->Edit1->text(), "falsch"); });
    d.loadWithKey("KLOT", Close::Enter);
    EXPECT_EQ(d.prompts, 2);
    EXPECT_EQ(d.shown(), QStringList{kCorrupt});
    EXPECT_EQ(d.memos(), QStringList({"Test 1\n111 ABCDEFG 111", "geheim\nnoch geheimer", "Test 3\n333 ABCDEFG 333"}));
    EXPECT_TRUE(d.form->cbEncrypt->isChecked());
    EXPECT_TRUE(d.form->cbCompress->isChecked());
}

// Escape or the window's close button still tries what the prompt holds.
TEST(Quabdemo, ClosingThePromptWithoutOkUsesItsText)
{
    Demo d;
    d.click(d.form->cbEncrypt);
    d.click(d.form->btnSave);
    d.type(d.form->Memo1, "edited");

    d.loadWithKey("KLOT", Close::Escape);
    EXPECT_EQ(d.form->Memo1->toPlainText(), "Test 1\n111 ABCDEFG 111");
    EXPECT_TRUE(d.shown().isEmpty());

    d.type(d.form->Memo1, "edited again");
    d.loadWithKey("", Close::WindowClose);
    EXPECT_EQ(d.prompts, 2);
    EXPECT_EQ(d.shown(), QStringList{kCorrupt});
    EXPECT_EQ(d.form->Memo1->toPlainText(), "edited again");
}

TEST(Quabdemo, LoadingACompressedFileChecksTheBoxAgain)
{
    Demo d;
    d.click(d.form->btnSave);
    EXPECT_EQ(readFile(d.file()).substr(0, 2), "& ");
    d.click(d.form->cbCompress);
    EXPECT_FALSE(d.form->cbCompress->isChecked());
    d.click(d.form->btnLoad);
    EXPECT_TRUE(d.form->cbCompress->isChecked());
    EXPECT_TRUE(d.form->QuabS.Compressed());
}

// No file of that name (never saved, deleted since, or a folder): Load does nothing at all.
TEST(Quabdemo, LoadWithoutAFileDoesNothing)
{
    Demo d;
    d.click(d.form->btnSave);
    std::filesystem::remove(d.file());
    d.type(d.form->Memo1, "kept");
    d.click(d.form->btnLoad);
    std::filesystem::create_directory(d.dir / "Ordner");
    d.type(d.form->edFilename, "Ordner");
    d.click(d.form->btnLoad);
    d.type(d.form->edFilename, "");
    d.click(d.form->btnLoad);
    EXPECT_EQ(d.form->Memo1->toPlainText(), "kept");
    EXPECT_TRUE(d.shown().isEmpty());
    EXPECT_EQ(d.prompts, 0);
}

// Load with the name of a FIFO: the window does not wait for a writer (an open of a FIFO
// without O_NONBLOCK does until one comes); the error names the file, once, and the memos stay.
TEST(Quabdemo, LoadOfAFifoIsRefusedAtOnce)
{
    Demo d;
    d.click(d.form->btnSave);
    const testsupport::Fifo fifo(d.dir / "Röhre");
    d.type(d.form->edFilename, "Röhre");
    d.type(d.form->Memo1, "kept");
    int waitingOpens = 0;
    rtl::SysCalls calls;
    calls.open = [&](const char* path, int flags, mode_t mode) {
        if (fifo.path() == path && !(flags & O_NONBLOCK))
            ++waitingOpens;
        return rtl::RealSysCalls().open(path, flags, mode);
    };
    {
        rtl::ScopedSysCalls inject(calls);
        d.click(d.form->btnLoad);
    }
    EXPECT_EQ(waitingOpens, 0);
    const auto errors = d.services.Of(Event::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.contains(QString::fromStdString(fifo.path().string()))) << errors[0].text.toStdString();
    EXPECT_EQ(d.shown().size(), 1);
    EXPECT_EQ(d.form->Memo1->toPlainText(), "kept");
    EXPECT_EQ(d.prompts, 0);
}

// Odd names work relative to the start folder and as absolute paths.
TEST(Quabdemo, OddFileNamesAndAbsolutePaths)
{
    Demo d;
    std::filesystem::create_directory(d.dir / "Unter ordner");
    for (const QString& name : {QString("Prüfung – 1 ü.dat"), QString("Unter ordner/.versteckt"),
                                QString::fromStdString(d.file("absolut €.dat"))}) {
        SCOPED_TRACE(name.toStdString());
        d.type(d.form->edFilename, name);
        d.type(d.form->Memo3, name);
        d.click(d.form->btnSave);
        const std::filesystem::path where =
            QDir::isAbsolutePath(name) ? std::filesystem::path(name.toStdString()) : d.dir / name.toStdString();
        EXPECT_TRUE(std::filesystem::is_regular_file(where));
        d.type(d.form->Memo3, "x");
        d.click(d.form->btnLoad);
        EXPECT_EQ(d.form->Memo3->toPlainText(), name);
    }
    EXPECT_TRUE(d.shown().isEmpty()) << d.shown().join("; ").toStdString();
}

// Truncated, empty and foreign files are reported once and leave everything as it was.
TEST(Quabdemo, DamagedFilesAreReportedOnce)
{
    Demo d;
    d.click(d.form->btnSave);
    const std::string image = readFile(d.file());
    d.type(d.form->Memo1, "mine");
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", image.substr(0, image.size() / 2)},
        {"empty", ""},
        {"two bytes", "& "},
        {"a text file", "Dear diary,\r\n"},
    };
    int expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(d.file(), std::ios::binary) << c.bytes;
        d.click(d.form->btnLoad);
        EXPECT_EQ(d.services.Of(Event::ShowMessage).size(), std::size_t(++expected));
        EXPECT_EQ(d.shown().back(), kCorrupt);
        EXPECT_EQ(d.form->Memo1->toPlainText(), "mine");
        EXPECT_TRUE(d.form->cbCompress->isChecked());
    }
    EXPECT_TRUE(d.services.Of(Event::Exception).empty());
}

// A folder that refuses the save: the error is shown once; the memos, the old file and the
// Load button stay as they were.
TEST(Quabdemo, FailedSaveShowsTheErrorOnceAndChangesNothing)
{
    Demo d;
    std::filesystem::create_directory(d.dir / "nur lesen");
    const auto old = d.dir / "nur lesen" / "Test.dat";
    std::ofstream(old, std::ios::binary) << "old bytes";
    ::chmod((d.dir / "nur lesen").c_str(), 0555);
    // Root writes anywhere: the folder's refusal is then made by the file system calls.
    rtl::SysCalls calls;
    if (::geteuid() == 0)
        calls.open = [](const char*, int, mode_t) {
            errno = EACCES;
            return -1;
        };
    d.type(d.form->edFilename, "nur lesen/Test.dat");
    d.type(d.form->Memo1, "new text");
    {
        rtl::ScopedSysCalls inject(calls);
        d.click(d.form->btnSave);
    }
    ::chmod((d.dir / "nur lesen").c_str(), 0755);
    const auto errors = d.services.Of(Event::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].text.contains("Test.dat")) << errors[0].text.toStdString();
    EXPECT_TRUE(errors[0].text.contains("Permission denied")) << errors[0].text.toStdString();
    EXPECT_EQ(d.shown().size(), 1);
    EXPECT_EQ(readFile(old), "old bytes");
    EXPECT_EQ(d.form->Memo1->toPlainText(), "new text");
    EXPECT_FALSE(d.form->btnLoad->isEnabled());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.dir / "nur lesen"), {}), 1);
}

TEST(Quabdemo, HugeMemoRoundTripsCompressedAndEnciphered)
{
    Demo d;
    QString huge;
    for (int i = 0; i < 20000; ++i)
        huge += QString("Zeile %1 mit Ärger und €\n").arg(i);
    huge.chop(1);
    d.form->Memo2->setPlainText(huge);
    d.click(d.form->cbEncrypt);
    d.click(d.form->btnSave);
    EXPECT_LT(readFile(d.file()).size(), std::size_t(huge.size()) / 4);
    d.type(d.form->Memo2, "");
    d.loadWithKey("KLOT", Close::OkButton);
    EXPECT_EQ(d.form->Memo2->toPlainText(), huge);
    EXPECT_TRUE(d.shown().isEmpty());
}

// The key is a setting; the prompt's hint shows it and saves encipher with it.
TEST(Quabdemo, KeyComesFromTheSetting)
{
    const auto folder = rtl::IniFolder() / "quabdemo";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "quabdemo.ini") << "[Quabdemo]\r\nKey=Sesam öffne dich\r\n";
    Demo d;
    std::filesystem::remove(folder / "quabdemo.ini");
    EXPECT_EQ(d.form->QuabS.Key(), "Sesam öffne dich");
    EXPECT_EQ(d.form->Form2->Label2->text(), "(...It's \"Sesam öffne dich\")");
    d.click(d.form->cbEncrypt);
    d.click(d.form->btnSave);
    quab::TQuabStreams check;
    check.SetKey("Sesam öffne dich");
    check.LoadFromFile(d.file());
    EXPECT_TRUE(check.Encrypted());
}

// Memo texts a person types that the file's 8-bit text could change ("Ã¤ Â°C" is how "ä °C"
// looks in Windows-1252 bytes, "ï»¿" is a byte order mark's bytes, U+FEFF the mark itself),
// saved in all four modes under real keys (the setting's, one with letters Windows-1252 holds
// and one whose bytes look like UTF-8, one of 300 characters) and loaded back through the
// prompt: every memo comes back as it was typed.
TEST(Quabdemo, AwkwardMemoTextsSurviveEveryModeAndKey)
{
    QString longKey;
    for (int i = 0; i < 300; ++i)
        longKey += QChar('A' + i % 26);
    const QStringList keys = {"KLOT", "Schl\u00FCssel \u00E4\u20AC", "Schl\u00C3\u00BCssel", longKey};
    const QStringList texts = {"\u00C3\u00A4 \u00C2\u00B0C\nna\u00C3\u00AFve",
                               "\u00EF\u00BB\u00BFerste Zeile\n\n  Leerzeichen  ",
                               "\uFEFFMarke \u20AC\u00E4\n\u0141\u00F3d\u017A"};
    const auto folder = rtl::IniFolder() / "quabdemo";
    for (const QString& key : keys) {
        SCOPED_TRACE(key.left(20).toStdString());
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "quabdemo.ini") << "[Quabdemo]\r\nKey=" << key.toStdString() << "\r\n";
        Demo d;
        std::filesystem::remove(folder / "quabdemo.ini");
        ASSERT_EQ(d.form->QuabS.Key(), key.toStdString());
        for (const bool compress : {false, true}) {
            for (const bool encrypt : {false, true}) {
                SCOPED_TRACE(std::string(compress ? "compressed" : "plain") + (encrypt ? ", enciphered" : ""));
                if (d.form->cbCompress->isChecked() != compress)
                    d.click(d.form->cbCompress);
                if (d.form->cbEncrypt->isChecked() != encrypt)
                    d.click(d.form->cbEncrypt);
                d.type(d.form->Memo1, texts[0]);
                d.type(d.form->Memo2, texts[1]);
                d.type(d.form->Memo3, texts[2]);
                ASSERT_EQ(d.memos(), texts);
                d.click(d.form->btnSave);
                const std::string image = readFile(d.file());
                EXPECT_EQ(image.substr(0, 2), std::string(compress ? "&" : " ") + (encrypt ? "*" : " "));
                for (QPlainTextEdit* memo : {d.form->Memo1, d.form->Memo2, d.form->Memo3})
                    d.type(memo, "weg");
                d.click(d.form->cbCompress);
                const int prompts = d.prompts;
                if (encrypt)
                    d.loadWithKey(key, Close::OkButton);
                else
                    d.click(d.form->btnLoad);
                EXPECT_EQ(d.prompts, prompts + (encrypt ? 1 : 0));
                EXPECT_EQ(d.memos(), texts);
                EXPECT_EQ(d.form->cbCompress->isChecked(), compress);
                EXPECT_EQ(d.form->cbEncrypt->isChecked(), encrypt);
            }
        }
        EXPECT_TRUE(d.shown().isEmpty()) << d.shown().join("; ").toStdString();
    }
}
