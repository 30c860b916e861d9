// The freeware and class-library control stand-ins: banner, meter, file controls, notebook,
// balloon hints, animation, system information.
#include "platform/vcl/AppServices.h"
#include "platform/vcl/BalloonHint.h"
#include "platform/vcl/Banner.h"
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/GifAnimator.h"
#include "platform/vcl/LabelEffect.h"
#include "platform/vcl/NeatoMeter.h"
#include "platform/vcl/OfficeCaption.h"
#include "platform/vcl/SysInfo.h"
#include "platform/vcl/TabbedNotebook.h"
#include "platform/rtl/Exceptions.h"
#include "platform/testsupport/CurrentFolder.h"
#include "platform/testsupport/TempDir.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace vcl;

// Drives the controls directly: state is set and read back, the banner is stepped by hand, and
// hints are raised by sent events or simulated mouse moves. In the file tests the directory list
// is the hub: SetDirectory or OpenItem moves it, and it passes the folder on to the attached file
// list and label. A control attached later is given the folder already current. A folder that
// cannot be entered raises before anything has moved.
TEST(Banner, ScrollsFivePixelsPerTickAndComesBackFromTheRight)
{
    TBanner banner;
    banner.resize(100, 18);
    EXPECT_EQ(banner.Interval(), 130);
    EXPECT_EQ(banner.Step(), 5);
    EXPECT_TRUE(banner.Active());
    banner.SetCaption("Made in Brazil");
    // A new caption starts just outside the right edge, so the offset equals the width of 100; two
    // steps of 5 then bring it to 90.
    EXPECT_EQ(banner.Offset(), 100);
    banner.Scroll();
    banner.Scroll();
    EXPECT_EQ(banner.Offset(), 90);
    const int textWidth = banner.fontMetrics().horizontalAdvance("Made in Brazil");
    // Once the text has left on the left, it comes in again at the right edge.
    int ticks = 0;
    // The offset falls with each step, so a rise means the text has wrapped. The limit of 1000
    // ends the loop if it never does.
    for (int previous = banner.Offset(); ticks < 1000; ++ticks) {
        banner.Scroll();
        if (banner.Offset() > previous)
            break;
        previous = banner.Offset();
    }
    EXPECT_EQ(banner.Offset(), 100);
    // The wrapping step itself is not counted, because break skips the increment. A text 112
    // pixels wide would take (90 + 112) / 5 = 40 steps to reach -110; the next one would pass
    // -112, so it wraps instead.
    EXPECT_EQ(ticks, (90 + textWidth) / 5);
}

TEST(NeatoMeter, CountsAndPercentage)
{
    struct Case {
        int total, completed, percentage;
    };
    // Percentages are cut, not rounded (2 of 3 is 66), and kept within 0 to 100. A total of 0
    // counts as at least 1, which avoids a division by zero: 0 of 0 is then 0 and 5 of 0 is 100.
    const Case cases[] = {{4, 1, 25}, {0, 0, 0}, {0, 5, 100}, {3, 2, 66}, {3, 9, 100}, {10, -2, 0}};
    for (const auto& c : cases) {
        TNeatoMeter meter;
        meter.SetTotal(c.total);
        meter.SetCompleted(c.completed);
        EXPECT_EQ(meter.Percentage(), c.percentage) << c.total << "/" << c.completed;
        EXPECT_GE(meter.Total(), 1);
    }
}

TEST(FileCtrls, MaskIgnoresCase)
{
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // A mask may hold several patterns parted by semicolons. "*.*" also matches a name without a
    // dot, as on DOS, whereas "*.db" needs the dot and so refuses "db".
    const Case cases[] = {{"ORDERS.DB", "*.db", true}, {"notas.db", "*.db", true}, {"x.Db", "*.db", true},
                          {"a.dbf", "*.db", false},   {"db", "*.db", false},       {"a.px", "*.db;*.px", true},
                          {"README", "*.*", true}};
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(FileCtrls, DirectoryListMovesItsFileListAndLabel)
{
    testsupport::TempDir dir;
    dir.write("Tabelas/B.DB", "");
    dir.write("Tabelas/a.db", "");
    dir.write("Tabelas/c.txt", "");
    dir.write("Tabelas/Sub/x.db", "");
    TDirectoryListBox dirs;
    TFileListBox files;
    QLabel label;
    files.SetMask("*.db");
    dirs.SetFileList(&files);
    dirs.SetDirLabel(&label);
    int changes = 0;
    dirs.OnChange = [&](QObject*) { ++changes; };

    const QString tables = QString::fromStdString((dir / "Tabelas").string());
    dirs.SetDirectory(tables);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(label.text(), tables);
    EXPECT_EQ(files.Directory(), tables);
    // Sorted without regard to case; by character code "B.DB" would come first. c.txt is kept out
    // by the mask.
    EXPECT_EQ(files.Items(), QStringList({"a.db", "B.DB"}));
    // The chain down to the folder, then its sub-folder.
    EXPECT_EQ(dirs.ItemDirectory(dirs.count() - 1), tables + "/Sub");
    EXPECT_EQ(dirs.ItemDirectory(0), "/");
    // Opening a row works like SetDirectory, so this is the second change counted at the end.
    dirs.OpenItem(dirs.count() - 1);
    EXPECT_EQ(files.Items(), QStringList({"x.db"}));

    // A missing folder raises and changes nothing.
    EXPECT_THROW(dirs.SetDirectory(tables + "/none"), rtl::EInOutError);
    EXPECT_EQ(dirs.Directory(), tables + "/Sub");
    EXPECT_EQ(files.Items(), QStringList({"x.db"}));
    EXPECT_EQ(changes, 2);
}

TEST(FileCtrls, ErrorsSayWhyAFolderCannotBeEntered)
{
    testsupport::TempDir dir;
    dir.write("Tabelas/A.DB", "");
    const QString tables = QString::fromStdString((dir / "Tabelas").string());
    struct Case {
        QString folder;
        const char* reason;
    };
    // The two long paths break different limits: a single name of 300 characters exceeds the 255
    // allowed for one name, while 25 names of 200 are each short enough but add up to over 5000,
    // beyond the limit for a whole path. A.DB exists but is a file.
    const Case cases[] = {
        {tables + "/sumiu", "No such file or directory"},
        {tables + "/" + QString(300, 'x'), "File name too long"},
        {tables + QString("/" + QString(200, 'y')).repeated(25), "File name too long"},
        {tables + "/A.DB", "Not a directory"},
    };
    TDirectoryListBox dirs;
    TFileListBox files;
    dirs.SetFileList(&files);
    dirs.SetDirectory(tables);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            dirs.SetDirectory(c.folder);
            // Reached only if SetDirectory did not throw, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const rtl::EInOutError& e) {
            EXPECT_EQ(QString::fromStdString(e.Message()), "Cannot change directory: " + c.folder + ": " + c.reason);
        }
        // The error must come before any change, so list and files still show the folder entered
        // before the loop.
        EXPECT_EQ(dirs.Directory(), tables);
        EXPECT_EQ(files.Items(), QStringList{"A.DB"});
    }
}

TEST(FileCtrls, StartInTheHomeFolderWhenTheCurrentOneCannotBeUsed)
{
    using Kind = testsupport::ScopedCurrentFolder::Kind;
    const QString home = QDir::homePath();
    struct Case {
        Kind kind;
        QString why;
    };
    const Case cases[] = {
        {Kind::Removed, "The current folder no longer exists; starting in " + home + "."},
        {Kind::TooLong, "The path of the current folder is longer than the system allows; starting in " + home + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why.toStdString());
        testsupport::TempDir dir;
        // Declared after dir and therefore destroyed before it, so the process is not left in a
        // folder whose owner is already gone.
        testsupport::ScopedCurrentFolder current(c.kind, dir.path());
        QString why;
        EXPECT_EQ(StartDirectory(&why), home);
        EXPECT_EQ(why, c.why);
        TDirectoryListBox dirs;
        TFileListBox files;
        QLabel label;
        dirs.SetFileList(&files);
        dirs.SetDirLabel(&label);
        // No SetDirectory was called: a new list picks its folder by itself, and SetFileList hands
        // that folder on.
        EXPECT_EQ(dirs.Directory(), home);
        EXPECT_EQ(files.Directory(), home);
    }
    // A usable current folder is taken as it is, with nothing to say.
    QString why = "stale";
    EXPECT_EQ(StartDirectory(&why), QDir::currentPath());
    // The text was filled beforehand to show that StartDirectory clears it when there is nothing
    // to report.
    EXPECT_TRUE(why.isEmpty());
}

TEST(FileCtrls, ALongPathIsElidedInTheMiddleOfTheLabelWithTheWholePathAsItsHint)
{
    testsupport::TempDir dir;
    const std::string deep = "Clientes de São Paulo/Pedidos do primeiro semestre/Tabelas antigas/Última cópia";
    std::filesystem::create_directories(dir / deep);
    const QString path = QString::fromStdString((dir / deep).string());
    TDirectoryListBox dirs;
    QLabel label;
    label.resize(200, 16);
    // A visible widget gets its resize event at once, a hidden one only when shown. The later
    // resize needs this for the label to be worked out anew.
    label.show();
    dirs.SetDirLabel(&label);
    dirs.SetDirectory(path);
    EXPECT_NE(label.text(), path);
    // The path is cut by measured pixels in the label's own font, not by a number of characters,
    // and both its ends are kept.
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), 200);
    EXPECT_TRUE(label.text().contains(QChar(0x2026)));
    EXPECT_TRUE(label.text().startsWith(path.left(3)));
    EXPECT_TRUE(label.text().endsWith(QString::fromUtf8("cópia")));
    EXPECT_EQ(label.toolTip(), path);
    // Wide enough again: the whole path and no hint.
    label.resize(label.fontMetrics().horizontalAdvance(path) + 10, 16);
    EXPECT_EQ(label.text(), path);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

TEST(FileCtrls, DriveBoxListsTheRootFirstAndFollowsItsDirectoryList)
{
    TDriveComboBox drives;
    ASSERT_GE(drives.count(), 1);
    // The path is kept as item data, apart from the text shown.
    EXPECT_EQ(drives.itemData(0).toString(), "/");
    TDirectoryListBox dirs;
    dirs.SetDirectory("/");
    // Attached after the list has moved, so the box must take over the current folder and not wait
    // for the next change.
    drives.SetDirList(&dirs);
    EXPECT_EQ(drives.Drive(), "/");
}

TEST(TabbedNotebook, ChangeCanBeRefused)
{
    TTabbedNotebook book;
    book.AddPage("Directórios");
    book.AddPage("Aliases");
    std::vector<int> asked;
    bool allow = false;
    // The handler answers through allowChange, and the page turns only if it is left true. It is
    // asked again on the second try, hence two entries for the same tab.
    book.OnChange = [&](QObject*, int newTab, bool& allowChange) {
        asked.push_back(newTab);
        allowChange = allow;
    };
    book.SetPageIndex(1);
    EXPECT_EQ(book.PageIndex(), 0);
    allow = true;
    book.SetPageIndex(1);
    EXPECT_EQ(book.PageIndex(), 1);
    EXPECT_EQ(asked, std::vector<int>({1, 1}));
}

TEST(BalloonHint, ShowsHintsInItsColourAndHidesOnMouseDown)
{
    TBalloonHint balloon;
    // 16744448 is 0xFF8000, read as blue 255, green 128, red 0, which gives QColor(0, 128, 255).
    balloon.SetColor(TColor(16744448));
    EXPECT_EQ(ColorToQColor(balloon.Color()), QColor(0, 128, 255));
    QWidget widget;
    widget.setToolTip("Encerra o Tavirexo");
    widget.show();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget.mapToGlobal(QPoint(5, 5)));
    // Sent straight to the widget, so no pause has to pass. The balloon was never told of this
    // widget; it picks the event up through the application.
    QApplication::sendEvent(&widget, &help);
    ASSERT_NE(balloon.Balloon(), nullptr);
    EXPECT_EQ(balloon.Text(), "Encerra o Tavirexo");
    QTest::mousePress(&widget, Qt::LeftButton);
    EXPECT_EQ(balloon.Balloon(), nullptr);
    QTest::mouseRelease(&widget, Qt::LeftButton);  // no button left held for the next test
}

TEST(BalloonHint, ShowsAfterThePauseOverEveryControlWithAHintAndNeverTakesTheMouse)
{
    // Shortens the pause for the test. The waits of 250 and 300 milliseconds further down are
    // longer than it on purpose, so that a wrongly shown or replaced balloon would have time to
    // appear.
    TBalloonHint::SetHintPause(100);
    TBalloonHint balloon;
    QWidget form;
    auto* layout = new QHBoxLayout(&form);
    auto* button = new QPushButton("&Gerar");
    auto* disabled = new QPushButton("&Cancelar");
    disabled->setEnabled(false);
    auto* list = new QListWidget;
    list->addItems({"CLIENTES.DB", "ITENS.DB"});
    auto* label = new QLabel("/home/ana/tabelas");
    auto* combo = new QComboBox;
    combo->addItem("/");
    auto* none = new QLabel("Path:");
    // The kinds of control differ in how they deal with the mouse: a disabled button and a list,
    // whose viewport receives the events, need their hints as well.
    const std::pair<QWidget*, QString> controls[] = {
        {button, "Click aqui para gerar o código "}, {disabled, "Encerra o Tavirexo"},
        {list, QString::fromUtf8("Todas as tabelas aqui listadas, terão seus códigos gerados.")},
        {label, "/home/ana/tabelas"}, {combo, "drive"}};
    for (auto& [control, hint] : controls) {
        control->setToolTip(hint);
        layout->addWidget(control);
    }
    layout->addWidget(none);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();

    for (auto& [control, hint] : controls) {
        SCOPED_TRACE(hint.toStdString());
        QTest::mouseMove(control, control->rect().center());
        // Compared with the hint of this control, because the balloon of the previous one may
        // still be up when the mouse arrives.
        ASSERT_TRUE(QTest::qWaitFor([&] { return balloon.Text() == hint; }, 3000));
        QWidget* window = balloon.Balloon();
        ASSERT_TRUE(window->windowHandle());
        // A hint must never take the mouse (nor the focus): else the control sees the pointer
        // leave and the hint closes at once.
        EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowTransparentForInput);
        EXPECT_TRUE(window->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
        EXPECT_TRUE(window->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Above and to the right of the pointer, without covering it.
        const QPoint pointer = control->mapToGlobal(control->rect().center());
        EXPECT_FALSE(window->geometry().contains(pointer));
        EXPECT_LT(window->geometry().bottom(), pointer.y());
        // The balloon spans the pointer from left to right, so it is only its bottom edge, above
        // the pointer, that keeps it from covering it.
        EXPECT_LT(window->geometry().left(), pointer.x());
        EXPECT_GT(window->geometry().right(), pointer.x());
        EXPECT_EQ(QApplication::activeWindow(), &form);
        // Resting there longer keeps the same balloon.
        QTest::mouseMove(control, control->rect().center() + QPoint(1, 0));
        QTest::qWait(250);
        // The same window, not just the same text: a balloon closed and opened again would
        // flicker.
        EXPECT_EQ(balloon.Balloon(), window);
    }
    // A control without a hint shows none.
    QTest::mouseMove(none, none->rect().center());
    QTest::qWait(300);
    QTest::mouseClick(none, Qt::LeftButton);
    EXPECT_EQ(balloon.Balloon(), nullptr);
}

TEST(GifAnimator, LoopsItsFrames)
{
    TRxGIFAnimator gif;
    gif.LoadFromFile(QString(SUITE_SOURCE_DIR) + "/generator/app/resources/tavirexo.gif");
    EXPECT_EQ(gif.FrameCount(), 8);
    EXPECT_TRUE(gif.Loop());
    EXPECT_GE(gif.FrameIndex(), 0);
}

TEST(SysInfo, ShowsThisMachinesFacts)
{
    const auto facts = TSysInfo::Facts();
    QStringList names;
    for (const auto& [name, value] : facts) {
        names << name;
        EXPECT_FALSE(value.isEmpty()) << name.toStdString();
    }
    EXPECT_TRUE(names.contains("Kernel"));
    EXPECT_TRUE(names.contains("Memory"));
    TSysInfo info;
    // Made without a parent, so nothing else deletes it; the pointer does.
    std::unique_ptr<QDialog> dialog(info.CreateDialog(nullptr));
    // Two labels a fact, one for the name and one for the value.
    EXPECT_EQ(dialog->findChildren<QLabel*>().size(), 2 * facts.size());
}

TEST(OfficeCaption, TitleCarriesTheThreeTexts)
{
    QWidget window;
    auto* bar = new TMSOfficeCaption(&window);
    bar->SetAppName("Gerador");
    bar->SetCaption("-");
    bar->SetCompanyText("Tavirexo v1.2");
    // The texts are joined by single blanks in the order application name, caption, company text;
    // the dash here is the caption itself.
    EXPECT_EQ(window.windowTitle(), "Gerador - Tavirexo v1.2");
    EXPECT_TRUE(bar->CompanyFont().bold());
    EXPECT_TRUE(bar->CompanyFont().italic());
    TLabelEffect label;
    label.setText("Produzido no Brasil");
    // The effect needs room beyond the plain text, two pixels each way.
    EXPECT_EQ(label.sizeHint(), QLabel("Produzido no Brasil").sizeHint() + QSize(2, 2));
}
