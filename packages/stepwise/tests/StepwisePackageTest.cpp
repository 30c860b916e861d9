// Stepwise loaded as a package and as a Designer plugin.
#include "packages/PackageTestSupport.h"

#include <QStackedWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

TEST(StepwisePackageTest, PutsTheNotebookOnCustom)
{
    ide::TPackage package = ide::TPackage::Load(STEPWISE_LIBRARY);
    EXPECT_EQ(package.Name(), "libstepwise.so");
    EXPECT_EQ(ide::TPalette::Instance().Pages(), QStringList({"Custom"}));
    packagetest::expectPaletteClasses(package, "Custom", {"TStepwisebook"}, true);
}

TEST(StepwisePackageTest, DesignerPluginListsTheNotebookUnderCustom)
{
    packagetest::expectDesignerPlugin(STEPWISE_DESIGNER, "Custom", {"TStepwisebook"}, "packages/stepwise");
}

// Dropped on a form, the notebook is a container with two pages and room to put controls on
// them.
TEST(StepwisePackageTest, DroppedOnAFormTheNotebookHasTwoPages)
{
    QDesignerCustomWidgetInterface* plugin = nullptr;
    std::unique_ptr<QWidget> form = packagetest::droppedOnAForm(STEPWISE_DESIGNER, "TStepwisebook", &plugin);
    ASSERT_NE(form, nullptr);
    auto* book = form->findChild<QStackedWidget*>();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(QString(book->metaObject()->className()), "TStepwisebook");
    EXPECT_TRUE(plugin->isContainer());
    EXPECT_EQ(book->count(), 2);
    EXPECT_EQ(book->currentIndex(), 0);
    EXPECT_GE(book->width(), 100);
    EXPECT_GE(book->height(), 100);

    // Its links name widgets of the form: uic is told to set them untranslated.
    QXmlStreamReader xml(plugin->domXml());
    QStringList untranslated;
    QString property;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"property")
            property = xml.attributes().value("name").toString();
        else if (xml.name() == u"string" && xml.attributes().value("notr") == u"true")
            untranslated.append(property);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(untranslated, QStringList({"btnNext", "btnBack", "lblHeader", "lblInfo"}));
}

}  // namespace
