// Stepwise loaded as a package and as a Designer plugin.
#include "packages/testsupport/PackageTestSupport.h"

#include <QLabel>
#include <QPushButton>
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

// Designer's form preview (Ctrl+R) builds the form with the plugins Designer initialized, but
// outside its form window, and sets each widget's properties right after creating it: the
// notebook links and steps there as in the built program.
TEST(StepwisePackageTest, InDesignersPreviewTheNotebookSteps)
{
    QPluginLoader loader(STEPWISE_DESIGNER);
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    ASSERT_NE(collection, nullptr);
    QDesignerCustomWidgetInterface* plugin = collection->customWidgets().value(0);
    ASSERT_NE(plugin, nullptr);
    QDesignerFormEditorInterface core;
    plugin->initialize(&core);

    QWidget preview;
    auto* book = qobject_cast<QStackedWidget*>(plugin->createWidget(&preview));
    ASSERT_NE(book, nullptr);
    book->addWidget(new QWidget);
    book->addWidget(new QWidget);
    book->setProperty("btnNext", "nextButton");
    book->setProperty("btnBack", "backButton");
    book->setProperty("lblHeader", "headerLabel");
    book->setProperty("HeaderCaption", QStringList({"Step one", "Step two"}));
    auto* header = new QLabel("LumoLabel", &preview);
    header->setObjectName("headerLabel");
    auto* back = new QPushButton("Back", &preview);
    back->setObjectName("backButton");
    auto* next = new QPushButton("Next", &preview);
    next->setObjectName("nextButton");
    preview.show();
    EXPECT_EQ(header->text(), "Step one");
    EXPECT_FALSE(back->isVisible());
    next->click();
    EXPECT_EQ(book->currentIndex(), 1);
    EXPECT_EQ(header->text(), "Step two");
    EXPECT_TRUE(back->isVisible());
    back->click();
    EXPECT_EQ(book->currentIndex(), 0);
    EXPECT_FALSE(back->isVisible());
}

}  // namespace
