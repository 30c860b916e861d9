// The code viewer's caption follows the selected line.
#include "generator/app/U_IndexV.h"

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
