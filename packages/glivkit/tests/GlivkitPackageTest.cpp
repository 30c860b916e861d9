// Glivkit loaded as a package and as a Designer plugin.
#include "packages/testsupport/PackageTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QStringList kClasses{"TLumoButton", "TLumoRichEdit", "TLumoLabel", "TLumoEdit", "TLumoMemo"};

TEST(GlivkitPackageTest, PutsTheFiveControlsOnLumoAndTakesThemOffWhenUnloaded)
{
    {
        ide::TPackage package = ide::TPackage::Load(GLIVKIT_LIBRARY);
        EXPECT_EQ(package.Name(), "libglivkit.so");
        EXPECT_EQ(ide::TPalette::Instance().Pages(), QStringList({"Lumo"}));
        packagetest::expectPaletteClasses(package, "Lumo", kClasses, true);

        // Loading it a second time is refused and changes nothing.
        EXPECT_THROW(ide::TPackage::Load(GLIVKIT_LIBRARY), ide::EPackageError);
        EXPECT_EQ(ide::TPalette::Instance().Entries().size(), 5u);
    }
    EXPECT_TRUE(ide::TPalette::Instance().Entries().empty());
    EXPECT_EQ(ide::TPalette::Instance().Find("TLumoButton"), nullptr);
}

TEST(GlivkitPackageTest, RefusesLibrariesThatAreNoPackages)
{
    try {
        ide::TPackage::Load("/nonexistent/libnothing.so");
        FAIL() << "a missing library loaded";
    } catch (const ide::EPackageError& e) {
        EXPECT_NE(std::string(e.what()).find("Can't load package /nonexistent/libnothing.so"), std::string::npos);
    }
    // The Designer plugin is a library without the registration entry point.
    try {
        ide::TPackage::Load(GLIVKIT_DESIGNER);
        FAIL() << "a library without an entry point loaded";
    } catch (const ide::EPackageError& e) {
        EXPECT_NE(std::string(e.what()).find("has no registration procedure"), std::string::npos);
    }
    EXPECT_TRUE(ide::TPalette::Instance().Entries().empty());
}

TEST(GlivkitPackageTest, DesignerPluginListsTheFiveControlsUnderLumo)
{
    packagetest::expectDesignerPlugin(GLIVKIT_DESIGNER, "Lumo", kClasses, "packages/glivkit");
}

// Dropped on a form, every control can be seen and picked: the button and the label show a
// text, and none is smaller than its base control needs to show itself.
TEST(GlivkitPackageTest, DroppedOnAFormEachControlShows)
{
    const QStringList texts{"LumoButton", "", "LumoLabel", "", ""};
    for (qsizetype i = 0; i < kClasses.size(); ++i) {
        SCOPED_TRACE(kClasses[i].toStdString());
        QDesignerCustomWidgetInterface* plugin = nullptr;
        std::unique_ptr<QWidget> form = packagetest::droppedOnAForm(GLIVKIT_DESIGNER, kClasses[i], &plugin);
        ASSERT_NE(form, nullptr);
        auto* control = form->findChild<QWidget*>();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(QString(control->metaObject()->className()), kClasses[i]);
        EXPECT_FALSE(plugin->isContainer());
        if (!texts[i].isEmpty()) {
            EXPECT_EQ(control->property("text").toString(), texts[i]);
        }
        EXPECT_GE(control->width(), control->minimumSizeHint().width());
        EXPECT_GE(control->height(), control->minimumSizeHint().height());
        EXPECT_GE(control->height(), 20);
    }
}

}  // namespace
