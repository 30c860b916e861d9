// Property editors: the base's answers and which registration serves a property.
#include "platform/ide/Palette.h"
#include "platform/ide/PropertyEditors.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

using namespace ide;

// Tells the registrations apart by the value it shows.
class NamedEditor : public TPropertyEditor {
public:
    explicit NamedEditor(QString name) : name_(std::move(name)) {}
    QString GetValue() const override { return name_; }

private:
    QString name_;
};

// The lambda holds its own copy of the name, so the factory stays usable after the argument is
// gone, and each call makes a new editor.
TPropertyEditorFactory named(const QString& name)
{
    return [name] { return std::unique_ptr<TPropertyEditor>(new NamedEditor(name)); };
}

// Each test registers under its own package and drops it afterwards.
class PropertyEditorsTest : public testing::Test {
protected:
    // The registrations in a test body are filed under the package named here, which is what lets
    // one UnregisterPackage call remove them together.
    void SetUp() override { TPalette::Instance().SetLoadingPackage("libeditors.so"); }
    void TearDown() override
    {
        // The loading package is cleared first, so nothing registered after this test is filed
        // under it.
        TPalette::Instance().SetLoadingPackage({});
        // After the unloading test this is the second call for the same package, so unregistering
        // one that has no editors left must be harmless.
        TPalette::Instance().UnregisterPackage("libeditors.so");
    }
};

TEST_F(PropertyEditorsTest, BaseEditorAnswers)
{
    TPropertyEditor base;
    EXPECT_EQ(base.GetAttributes(), paMultiSelect | paRevertable);
    EXPECT_EQ(base.GetValue(), "(unknown)");
    base.Edit();  // does nothing
    // Only an editor made through CreatePropertyEditor is given a component; this one was
    // constructed directly.
    EXPECT_EQ(base.Component(), nullptr);
}

TEST_F(PropertyEditorsTest, TheMostSpecificRegistrationWins)
{
    // An empty class or property name matches any. The last registration repeats the filters of
    // the first, so it shows that the later of two equals wins; coming after the narrower ones, it
    // also shows that being later does not beat being more specific.
    RegisterPropertyEditor("TAboutProperty", "", "", named("type"));
    RegisterPropertyEditor("TAboutProperty", "TTree", "", named("class"));
    RegisterPropertyEditor("TAboutProperty", "", "About", named("name"));
    RegisterPropertyEditor("TAboutProperty", "TTree", "About", named("class and name"));
    RegisterPropertyEditor("TAboutProperty", "", "", named("later type"));

    struct Case {
        QString componentClass, propertyName, type, expected;
    };
    // TList.About fits both type-wide registrations and the one for the name, and the name wins.
    // An empty expected value means that no editor may be found: nothing is registered for TColor.
    const Case cases[] = {
        {"TTree", "About", "TAboutProperty", "class and name"},
        {"TList", "About", "TAboutProperty", "name"},
        {"TTree", "Info", "TAboutProperty", "class"},
        {"TList", "Info", "TAboutProperty", "later type"},
        {"TTree", "About", "TColor", ""},
    };
    // One plain QObject serves all cases, so the class is matched by the string passed in, not by
    // the object's real class.
    QObject component;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.componentClass + "." + c.propertyName + ": " + c.type).toStdString());
        auto editor = CreatePropertyEditor(&component, c.componentClass, c.propertyName, c.type);
        if (c.expected.isEmpty()) {
            EXPECT_EQ(editor, nullptr);
            continue;
        }
        // A null editor ends the whole test here, before the calls below would dereference it.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetValue(), c.expected);
        EXPECT_EQ(editor->Component(), &component);
        EXPECT_EQ(editor->PropertyName(), c.propertyName);
    }
}

TEST_F(PropertyEditorsTest, UnloadingThePackageDropsItsEditors)
{
    class ReadOnlyDialog : public TPropertyEditor {
    public:
        TPropertyAttributes GetAttributes() const override
        {
            // The flag is wrapped in TPropertyAttributes so that the complement is taken on the
            // flag set. The base's paMultiSelect and paRevertable stay set beside the two added
            // flags.
            return (TPropertyEditor::GetAttributes() | paDialog | paReadOnly) & ~TPropertyAttributes(paSubProperties);
        }
    };
    RegisterPropertyEditor<ReadOnlyDialog>("TAboutProperty", "", "About");
    // The lookup needs no component: null is accepted and the strings alone decide.
    auto editor = CreatePropertyEditor(nullptr, "TTree", "About", "TAboutProperty");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->GetAttributes().testFlag(paDialog));
    EXPECT_TRUE(editor->GetAttributes().testFlag(paReadOnly));

    // The editor created above is still owned by this test and outlives its registration; only new
    // lookups are affected.
    TPalette::Instance().UnregisterPackage("libeditors.so");
    EXPECT_EQ(CreatePropertyEditor(nullptr, "TTree", "About", "TAboutProperty"), nullptr);
}

}  // namespace
