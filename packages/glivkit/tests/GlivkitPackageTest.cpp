// Glivkit loaded as a package and as a Designer plugin.
#include "packages/PackageTestSupport.h"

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

}  // namespace
