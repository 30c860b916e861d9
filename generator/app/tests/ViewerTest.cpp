// The code viewer's caption follows the selected line.
#include "generator/app/U_IndexV.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace tavirexo;

namespace {

void clickRow(TFrm_Visualizar& viewer, int row)
{
    QListWidget* list = viewer.ListBox1;
    const QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

TEST(Viewer, CaptionFollowsTheSelectedLine)
{
    TFrm_Visualizar viewer;
    EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8("Visualizando o código gerado"));
    viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas", {"Unit Indexar;", "", "{$T-}", "interface"});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    EXPECT_EQ(viewer.ListBox1->count(), 4);

    // Nothing selected: line 0 (showing the form may already have entered the list).
    viewer.UpdateLineCaption();
    EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8("Visualizando o código gerado - /x/Indexar.Pas   L 0"));

    clickRow(viewer, 2);
    EXPECT_EQ(viewer.windowTitle(), QString::fromUtf8("Visualizando o código gerado - /x/Indexar.Pas   L 3"));

    // Arrow keys: the number follows each key release.
    viewer.ListBox1->setFocus();
    QTest::keyClick(viewer.ListBox1, Qt::Key_Up);
    EXPECT_TRUE(viewer.windowTitle().endsWith("   L 2"));
    QTest::keyClick(viewer.ListBox1, Qt::Key_Up);
    EXPECT_TRUE(viewer.windowTitle().endsWith("   L 1"));
    QTest::keyClick(viewer.ListBox1, Qt::Key_End);
    EXPECT_TRUE(viewer.windowTitle().endsWith("   L 4"));

    // A second generation replaces the lines and the prefix; the number waits for the next click.
    viewer.ShowLines("View the genereted code - /y/Indexar.Pas", {"Unit Indexar;", "end."});
    EXPECT_EQ(viewer.ListBox1->count(), 2);
    EXPECT_TRUE(viewer.windowTitle().startsWith(QString::fromUtf8("Visualizando o código gerado - /x/")));
    clickRow(viewer, 1);
    EXPECT_EQ(viewer.windowTitle(), "View the genereted code - /y/Indexar.Pas   L 2");
}

TEST(Viewer, FirstArrowKeyGoesToTheFirstLine)
{
    TFrm_Visualizar viewer;
    viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas", {"Unit Indexar;", "", "{$T-}"});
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
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("// linha %1").arg(i);
    struct Case {
        Qt::Key key;
        int line;  // the line selected after the key; 0: any line past one screen
    };
    const Case cases[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, 1}, {Qt::Key_Home, 1}, {Qt::Key_End, 200}, {Qt::Key_PageDown, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        TFrm_Visualizar viewer;
        viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas", lines);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
        viewer.ListBox1->setFocus();
        QTest::keyClick(viewer.ListBox1, c.key);
        const QString title = viewer.windowTitle();
        const int line = title.mid(title.lastIndexOf("L ") + 2).toInt();
        if (c.line)
            EXPECT_EQ(line, c.line) << title.toStdString();
        else
            EXPECT_GT(line, 10) << title.toStdString();
    }
}

TEST(Viewer, LongLinesScrollSidewaysInsteadOfBeingCut)
{
    const QString longLine = "        AddIndex('" + QString(40, 'N') + "','" + QStringList(QVector<QString>(30, "CAMPO_LONGO")).join(';') +
                             "', [ixCaseInsensitive ]);";
    TFrm_Visualizar viewer;
    viewer.ShowLines("Visualizando o código gerado - /x/Indexar.Pas", {"Unit Indexar;", longLine, "end."});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QListWidget* list = viewer.ListBox1;
    const int needed = QFontMetrics(list->font()).horizontalAdvance(longLine);
    ASSERT_GT(needed, list->viewport()->width());
    // The long line's item is as wide as its text, and the list scrolls to its end.
    EXPECT_GE(list->visualItemRect(list->item(1)).width(), needed);
    EXPECT_EQ(list->visualItemRect(list->item(1)).height(), 16);
    QScrollBar* bar = list->horizontalScrollBar();
    EXPECT_GE(bar->maximum(), needed - list->viewport()->width());
    viewer.ListBox1->setFocus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // Pages to the right by clicks on the scroll bar's track.
    const QPoint track(bar->width() - bar->height() - 4, bar->height() / 2);
    for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, track);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GE(list->visualItemRect(list->item(1)).right(), list->viewport()->width() - 1);
}
