// Stepwise loaded as a package and as a Designer plugin.
#include "packages/PackageTestSupport.h"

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

}  // namespace
