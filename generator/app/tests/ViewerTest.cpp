// The code viewer's caption follows the selected line.
#include "generator/app/U_IndexV.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavirexo;

namespace {

// A file of these lines as the generator writes it: Windows-1252, CR LF after each.
std::string fileOf(const std::vector<std::string>& lines)
{
    // The last line gets its CR LF too, and an empty list gives no bytes at all.
    std::string bytes;
    for (const auto& line : lines)
        bytes += rtl::Utf8ToWindows1252(line) + "\r\n";
    return bytes;
}

// Rows count from 0 but the caption from 1, so row 2 shows as L 3. The rectangle is in viewport
// coordinates, which is why the click goes to the viewport and not to the list; the row must be
// scrolled into view.
void clickRow(TFrm_Visualizar& viewer, int row)
{
    TViewerListBox* list = viewer.ListBox1;
    const QRect r = list->visualItemRect(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

TEST(Viewer, CaptionFollowsTheSelectedLine)
{
    TFrm_Visualizar viewer;
    EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8("Visualizando o código gerado"));
    // ShowLines takes the caption's prefix and the file's bytes; the viewer appends three spaces,
    // L and the line number to the prefix.
    viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas",
                     fileOf({"Unit Indexar;", "", "{$T-}", "interface"}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.ListBox1->count(), 4);

    // Nothing selected: line 0 (showing the form may already have entered the list).
    viewer.UpdateLineCaption();
    EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8("Visualizando o código gerado - /x/Indexar.Pas   L 0"));

    clickRow(viewer, 2);
    EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8("Visualizando o código gerado - /x/Indexar.Pas   L 3"));

    // Arrow keys: the number follows each key release.
    viewer.ListBox1->setFocus();
    // Starts from the row clicked above: L 3 goes to L 2, then L 1, and End jumps to L 4, the last
    // of the four lines.
    QTest::keyClick(viewer.ListBox1, Qt::Key_Up);
    EXPECT_TRUE(viewer.windowTitle().endsWith("   L 2"));
    QTest::keyClick(viewer.ListBox1, Qt::Key_Up);
    EXPECT_TRUE(viewer.windowTitle().endsWith("   L 1"));
    QTest::keyClick(viewer.ListBox1, Qt::Key_End);
    EXPECT_TRUE(viewer.windowTitle().endsWith("   L 4"));

    // A second generation replaces the lines and the prefix; the number waits for the next click.
    viewer.ShowLines("View the genereted code - /y/Indexar.Pas", fileOf({"Unit Indexar;", "end."}));
    EXPECT_EQ(viewer.ListBox1->count(), 2);
    EXPECT_TRUE(viewer.windowTitle().startsWith(QString::fromUtf8("Visualizando o código gerado - /x/")));
    // The click is what brings in the new prefix, together with the number of the row: row 1 is L
    // 2.
    clickRow(viewer, 1);
    EXPECT_EQ(viewer.windowTitle(), "View the genereted code - /y/Indexar.Pas   L 2");
}

TEST(Viewer, FirstArrowKeyGoesToTheFirstLine)
{
    TFrm_Visualizar viewer;
    viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas", fileOf({"Unit Indexar;", "", "{$T-}"}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    viewer.activateWindow();
    viewer.ListBox1->setFocus();
    QTest::keyClick(viewer.ListBox1, Qt::Key_Down);
    EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8("Visualizando o código gerado - /x/Indexar.Pas   L 1"));
    QTest::keyClick(viewer.ListBox1, Qt::Key_Down);
    EXPECT_TRUE(viewer.windowTitle().endsWith("   L 2"));
}

TEST(Viewer, TheFirstKeyActsFromLineOne)
{
    std::vector<std::string> lines;
    // 200 lines are meant to be more than one screen, so that End and Page Down land on different
    // lines.
    for (int i = 1; i <= 200; ++i)
        lines.push_back("// linha " + std::to_string(i));
    struct Case {
        Qt::Key key;
        int line;  // the line selected after the key; 0: any line past one screen
    };
    const Case cases[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Up, 1}, {Qt::Key_Home, 1}, {Qt::Key_End, 200}, {Qt::Key_PageDown, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // A new viewer for each key, because the key before would leave a line selected and this
        // test is about starting with none.
        TFrm_Visualizar viewer;
        viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas", fileOf(lines));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
        viewer.ListBox1->setFocus();
        QTest::keyClick(viewer.ListBox1, c.key);
        const QString title = viewer.windowTitle();
        // The number is what follows the last "L " of the title. toInt gives 0 if it cannot be
        // read, and 0 fails both checks below.
        const int line = title.mid(title.lastIndexOf("L ") + 2).toInt();
        if (c.line)
            EXPECT_EQ(line, c.line) << title.toStdString();
        else
            EXPECT_GT(line, 10) << title.toStdString();
    }
}

TEST(Viewer, LongLinesScrollSidewaysInsteadOfBeingCut)
{
    // The field names alone make 30 x 11 + 29 separators = 359 characters.
    const QString longLine = "        AddIndex('" + QString(40, 'N') + "','" +
                             QStringList(QVector<QString>(30, "CAMPO_LONGO")).join(';') + "', [ixCaseInsensitive ]);";
    TFrm_Visualizar viewer;
    viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas",
                     fileOf({"Unit Indexar;", longLine.toStdString(), "end."}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    TViewerListBox* list = viewer.ListBox1;
    const int needed = QFontMetrics(list->font()).horizontalAdvance(longLine);
    // The rest proves nothing unless the line really is wider than the view, so the test stops
    // here if it is not.
    ASSERT_GT(needed, list->viewport()->width());
    // The long line's item is as wide as its text, and the list scrolls to its end.
    EXPECT_GE(list->visualItemRect(1).width(), needed);
    // The long line must not wrap: its row keeps the height of 16 pixels.
    EXPECT_EQ(list->visualItemRect(1).height(), 16);
    QScrollBar* bar = list->horizontalScrollBar();
    // The bar's value is the distance scrolled, so reaching the end of the text takes at least its
    // width less the visible part.
    EXPECT_GE(bar->maximum(), needed - list->viewport()->width());
    viewer.ListBox1->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(1).center());
    // Pages to the right by clicks on the scroll bar's track.
    const QPoint track(bar->width() - bar->height() - 4, bar->height() / 2);
    // The limit of 100 clicks ends the loop even if the bar stops moving; the check after it then
    // fails.
    for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, track);
    EXPECT_EQ(bar->value(), bar->maximum());
    // QRect's right is the last column inside, so the view's own last column is width - 1.
    EXPECT_GE(list->visualItemRect(1).right(), list->viewport()->width() - 1);
}

TEST(Viewer, WidestLineIsTheWidestTextMeasured)
{
    // Letters repeated, so no kerning pair makes a whole line narrower than its letters; the
    // accented ones and the euro sign take two and three bytes each.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    // The line with the most characters need not be the widest: ten i's beat four W's in a
    // fixed-pitch font, but can lose to them in a proportional one. With no lines, or only empty
    // ones, the width is 0.
    const Case cases[] = {
        {"none", {}},
        {"empty lines around one letter", {"", "i", ""}},
        {"few wide letters against many narrow ones", {"iiiiiiiiii", "WWWW", "llll"}},
        {"accented letters against more plain ones",
         {"\xC3\x81\xC3\x81\xC3\x81\xC3\x81", "AAAAA", "\xC3\xA7\xC3\xA7\xC3\xA7"}},
        {"a three-byte character", {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "ee", ""}},
    };
    // The font is copied out, as the temporary viewer is gone at the end of this statement.
    QFont viewerFont = TFrm_Visualizar().ListBox1->font();
    QFont sans("DejaVu Sans");
    sans.setPixelSize(13);
    // Measuring with two fonts shows that WidestLine follows the font it is given.
    for (const QFont& font : {viewerFont, sans}) {
        const QFontMetrics metrics(font);
        for (const auto& c : cases) {
            int widest = 0;
            // The expected width is measured on whole Unicode strings, while WidestLine gets the
            // same lines as Windows-1252 bytes; both must agree to the pixel.
            for (const auto& line : c.lines)
                widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
            EXPECT_EQ(WidestLine(font, TCodeText(fileOf(c.lines))), widest)
                << c.what << " in " << font.family().toStdString();
        }
    }
}

TEST(Viewer, ShowsTheLinesOfTheFileAsItReadsBack)
{
    // The bytes as written, the lines as the file reads back; each list walked to its last line
    // and back with keys and a click.
    const std::string longLine(20000, 'x');
    // The cases differ mostly in their line ends: none, CR LF, CR alone, LF alone, and a last line
    // without one. The last case puts a 20000 character line between short ones.
    const std::string cases[] = {
        "",
        "\r\n",
        "sem fim de linha",
        "Unit Indexar;\r\nend.",
        "a\r\n\r\nb\r\n",
        "a\rb\r",
        "a\nb\r\n",
        "\x80 \xE1\xE7\x81\x9D\xFF\r\n",
        "Unit Indexar;\r\n" + longLine + "\r\nend.\r\n",
    };
    for (const std::string& bytes : cases) {
        // Only the first 40 bytes go into the trace, which keeps the very long line out of it;
        // PrintToString makes the control characters visible.
        SCOPED_TRACE(::testing::PrintToString(bytes.substr(0, 40)));
        // The expected lines come from the rtl functions for decoding and splitting, so the viewer
        // has to agree with them on what counts as a line.
        const std::vector<std::string> lines = rtl::SplitLines(rtl::Windows1252ToUtf8(bytes));
        TFrm_Visualizar viewer;
        viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas", bytes);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
        TViewerListBox* list = viewer.ListBox1;
        ASSERT_EQ(list->count(), static_cast<int>(lines.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(list->text(static_cast<int>(i)).toStdString(), lines[i]) << "line " << i + 1;
        // Asking for the row just past the end gives an empty text.
        EXPECT_EQ(list->text(list->count()), "");

        list->setFocus();
        // With no lines the size is 0, so End must leave the caption at L 0, and so must Home
        // below.
        QTest::keyClick(list, Qt::Key_End);
        EXPECT_TRUE(viewer.windowTitle().endsWith("   L " + QString::number(lines.size())))
            << viewer.windowTitle().toStdString();
        QTest::keyClick(list, Qt::Key_Home);
        EXPECT_TRUE(viewer.windowTitle().endsWith(lines.empty() ? "   L 0" : "   L 1"))
            << viewer.windowTitle().toStdString();
        if (!lines.empty()) {
            // The last row has to be in view before its rectangle can be clicked. An empty list is
            // left out, as its last row would be -1.
            list->scrollToBottom();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->count() - 1).center());
            EXPECT_TRUE(viewer.windowTitle().endsWith("   L " + QString::number(lines.size())))
                << viewer.windowTitle().toStdString();
        }
    }
}
