// The palette registry: pages, classes, design state, refused names and unloading.
#include "platform/ide/Design.h"
#include "platform/ide/Palette.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ide::TPalette;

// Registers under a package name and takes it off again, so tests leave the palette empty.
class PackageScope {
public:
    explicit PackageScope(const QString& name) : name_(name) { TPalette::Instance().SetLoadingPackage(name); }
    ~PackageScope()
    {
        // Resets the name to empty, not to the one before, so after a nested scope ends further
        // registrations would carry no package name.
        TPalette::Instance().SetLoadingPackage({});
        TPalette::Instance().UnregisterPackage(name_);
    }

private:
    QString name_;
};

TEST(PaletteTest, KeepsPagesInOrderAndTellsControlsFromComponents)
{
    PackageScope scope("libsample.so");
    ide::RegisterComponents("Ünits", {ide::ComponentClass<QLabel>("TSampleLabel", {})});
    ide::RegisterComponents("Dialogs", {ide::ComponentClass<QTimer>("TSampleTimer", {})});
    // Going back to the first page shows that it is extended, not listed a second time.
    ide::RegisterComponents("Ünits", {ide::ComponentClass<QWidget>("TSamplePanel", {})});

    TPalette& palette = TPalette::Instance();
    EXPECT_EQ(palette.Pages(), QStringList({"Ünits", "Dialogs"}));
    const auto units = palette.Entries("Ünits");
    // An ASSERT stops the test here if the count is wrong, as the next lines index into units.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].Class.ClassName, "TSampleLabel");
    EXPECT_EQ(units[1].Class.ClassName, "TSamplePanel");
    EXPECT_TRUE(units[0].Class.Visual);
    EXPECT_EQ(units[0].Package, "libsample.so");
    ASSERT_NE(palette.Find("TSampleTimer"), nullptr);
    EXPECT_FALSE(palette.Find("TSampleTimer")->Class.Visual);
    EXPECT_EQ(palette.Find("TNothing"), nullptr);
    // The class was registered with an empty bitmap path, which gives a null image without any
    // resource being read.
    EXPECT_TRUE(palette.Find("TSampleTimer")->Bitmap().isNull());
}

TEST(PaletteTest, CreatesComponentsInDesignStateOwnedByTheParent)
{
    PackageScope scope("libsample.so");
    ide::RegisterComponents(
        "Ünits", {ide::ComponentClass<QLabel>("TSampleLabel", {}), ide::ComponentClass<QTimer>("TSampleTimer", {})});
    // Declared after scope, so the form is destroyed first and frees label and timer, its
    // children, while their classes are still registered.
    QWidget form;
    QObject* label = TPalette::Instance().CreateComponent("TSampleLabel", &form);
    QObject* timer = TPalette::Instance().CreateComponent("TSampleTimer", &form);
    EXPECT_EQ(label->parent(), &form);
    EXPECT_EQ(timer->parent(), &form);
    EXPECT_NE(qobject_cast<QLabel*>(label), nullptr);
    EXPECT_TRUE(ide::IsDesigning(label));
    EXPECT_TRUE(ide::IsDesigning(timer));
    EXPECT_THROW(TPalette::Instance().CreateComponent("TNothing", &form), ide::EComponentError);

    // A component made by a program is not being designed.
    QLabel plain;
    EXPECT_FALSE(ide::IsDesigning(&plain));
    EXPECT_FALSE(ide::IsDesigning(nullptr));
    // Clearing stores an invalid QVariant, which removes the dynamic property, so the state reads
    // as false again.
    ide::SetDesigning(label, false);
    EXPECT_FALSE(ide::IsDesigning(label));
}

TEST(PaletteTest, RefusesATakenClassNameWithoutAddingAnything)
{
    PackageScope scope("libfirst.so");
    ide::RegisterComponents("Lumo", {ide::ComponentClass<QLabel>("TSampleLabel", {})});
    // Only the loading name changes here. The scope's cleanup covers libfirst.so alone, so a clean
    // palette afterwards depends on the refused calls adding nothing.
    TPalette::Instance().SetLoadingPackage("libsecond.so");
    try {
        // The free name stands before the taken one: checking each class just before adding it
        // would leave TSamplePanel behind.
        ide::RegisterComponents("Other", {ide::ComponentClass<QWidget>("TSamplePanel", {}),
                                          ide::ComponentClass<QLabel>("TSampleLabel", {})});
        // Reached only if nothing was thrown; FAIL then ends the test.
        FAIL() << "a taken name was accepted";
    } catch (const ide::EComponentError& e) {
        EXPECT_EQ(e.Message(), "A class named TSampleLabel already exists");
    }
    // The same name twice in one call is refused too.
    EXPECT_THROW(ide::RegisterComponents(
                     "Other", {ide::ComponentClass<QWidget>("TTwice", {}), ide::ComponentClass<QWidget>("TTwice", {})}),
                 ide::EComponentError);
    // Covers both refused calls: neither the page Other nor TSamplePanel or TTwice may remain.
    EXPECT_EQ(TPalette::Instance().Pages(), QStringList({"Lumo"}));
    EXPECT_EQ(TPalette::Instance().Entries().size(), 1u);
}

TEST(PaletteTest, UnregisteringAPackageLeavesTheOthers)
{
    PackageScope first("libfirst.so");
    ide::RegisterComponents("Lumo", {ide::ComponentClass<QLabel>("TSampleLabel", {})});
    {
        PackageScope second("libsecond.so");
        ide::RegisterComponents("Custom", {ide::ComponentClass<QWidget>("TSamplePanel", {})});
        // Entries without a page returns the classes of all pages, here one from each package.
        EXPECT_EQ(TPalette::Instance().Entries().size(), 2u);
    }
    // The inner scope has ended and taken libsecond.so off. Its page goes too, since pages are
    // derived from the remaining entries.
    EXPECT_EQ(TPalette::Instance().Pages(), QStringList({"Lumo"}));
    EXPECT_NE(TPalette::Instance().Find("TSampleLabel"), nullptr);
    EXPECT_EQ(TPalette::Instance().Find("TSamplePanel"), nullptr);
}

}  // namespace
