// Openpick5 and Openpick4 loaded as packages, and the palette tool's listing of all four packages.
#include "packages/testsupport/PackageTestSupport.h"
#include "platform/testsupport/RunProgram.h"

#include <optional>
#include <gtest/gtest.h>

namespace {

// Loads the built package libraries and checks what they put on the palette, first in this process
// through ide::TPackage, then in separate runs of the palette tool. The palette is one shared
// instance within the process, so the order in which packages are loaded and destroyed decides
// what each check on it sees.
const QStringList kDialogs{"TEOpenDialog", "TESaveDialog"};

TEST(OpenpickPackageTest, BothBuildsPutTheDialogsOnDialogsButNeverTogether)
{
    // Held in an optional so that reset() can destroy the package midway through the test, before
    // the other build is loaded.
    std::optional<ide::TPackage> five(ide::TPackage::Load(OPENPICK5_LIBRARY));
    EXPECT_EQ(five->Name(), "libopenpick5.so");
    EXPECT_EQ(ide::TPalette::Instance().Pages(), QStringList({"Dialogs"}));
    packagetest::expectPaletteClasses(*five, "Dialogs", kDialogs, false);

    // The two builds hold the same classes: the second is refused while the first is loaded.
    try {
        ide::TPackage::Load(OPENPICK4_LIBRARY);
        FAIL() << "Openpick4 loaded beside Openpick5";
    } catch (const ide::EPackageError& e) {
        EXPECT_NE(std::string(e.what()).find("A class named TEOpenDialog already exists"), std::string::npos);
    }
    // The refused load must leave nothing behind: still two entries, with TEOpenDialog still
    // belonging to the first build.
    EXPECT_EQ(ide::TPalette::Instance().Entries().size(), 2u);
    EXPECT_EQ(ide::TPalette::Instance().Find("TEOpenDialog")->Package, "libopenpick5.so");

    // Destroying the first package has to give its class names free; otherwise the next load would
    // throw like the one above.
    five.reset();
    ide::TPackage four = ide::TPackage::Load(OPENPICK4_LIBRARY);
    EXPECT_EQ(four.Name(), "libopenpick4.so");
    packagetest::expectPaletteClasses(four, "Dialogs", kDialogs, false);
}

TEST(OpenpickPackageTest, PaletteToolListsTheFourPackages)
{
    // Both Openpick builds go into one run and both are expected in the listing, although they
    // can't be loaded side by side.
    const testsupport::RunResult tool =
        testsupport::RunProgram({PALETTE_TOOL, GLIVKIT_LIBRARY, STEPWISE_LIBRARY, OPENPICK5_LIBRARY, OPENPICK4_LIBRARY},
                                {}, testsupport::ErrorStream::Apart);
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    const QString expected = "libglivkit.so\n"
                             "  Lumo      TLumoButton     visual      bitmap 24x24\n"
                             "  Lumo      TLumoRichEdit   visual      bitmap 24x24\n"
                             "  Lumo      TLumoLabel      visual      bitmap 24x24\n"
                             "  Lumo      TLumoEdit       visual      bitmap 24x24\n"
                             "  Lumo      TLumoMemo       visual      bitmap 24x24\n"
                             "libstepwise.so\n"
                             "  Custom    TStepwisebook   visual      bitmap 24x24\n"
                             "libopenpick5.so\n"
                             "  Dialogs   TEOpenDialog    non-visual  bitmap 24x24\n"
                             "  Dialogs   TESaveDialog    non-visual  bitmap 24x24\n"
                             "libopenpick4.so\n"
                             "  Dialogs   TEOpenDialog    non-visual  bitmap 24x24\n"
                             "  Dialogs   TESaveDialog    non-visual  bitmap 24x24\n";
    EXPECT_EQ(QString::fromStdString(tool.out), expected);
}

TEST(OpenpickPackageTest, PaletteToolReportsALibraryItCannotLoad)
{
    // The bad path comes first, to show that the tool goes on to the library after it and still
    // exits with 1.
    const testsupport::RunResult tool = testsupport::RunProgram(
        {PALETTE_TOOL, "/nonexistent/libnothing.so", STEPWISE_LIBRARY}, {}, testsupport::ErrorStream::Apart);
    EXPECT_EQ(tool.exitCode, 1);
    EXPECT_TRUE(tool.err.starts_with("palette: Can't load package"));
    EXPECT_TRUE(tool.out.starts_with("libstepwise.so\n"));
}

}  // namespace
