// The About property of Vorndemo2's build of the explorer controls: the inspector's "(About)"
// row and the message its button shows.
#include "explorer/VornFileExplorer26About.h"
#include "platform/vcl/AppServices.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

#include <memory>

using namespace vorn;

namespace {

// What the inspector does for a property of a component: the editor registered for the
// property's type and name.
std::unique_ptr<ide::TPropertyEditor> inspect(QObject& component, const char* property)
{
    const QMetaObject* meta = component.metaObject();
    int index = meta->indexOfProperty(property);
    // indexOfProperty gives -1 for a name the class does not have; the null result then stops the
    // caller at its ASSERT_NE.
    if (index < 0)
        return nullptr;
    return ide::CreatePropertyEditor(&component, QString::fromLatin1(meta->className()), QString::fromLatin1(property),
                                     QString::fromLatin1(meta->property(index).typeName()));
}

TEST(AboutProperty, EachControlShowsTheAboutRowAndItsMessage)
{
    vcl::RecordingAppServices boxes;
    vcl::ScopedAppServices scope(boxes);
    // Must precede the first inspect call, which finds the editor among the registered ones.
    TAboutProperty::Register();
    about::TVornFileListView26 list;
    about::TVornDirTree10 tree;
    about::TVornDirTreeCombo26 picker;
    for (QObject* control :
         {static_cast<QObject*>(&list), static_cast<QObject*>(&tree), static_cast<QObject*>(&picker)}) {
        SCOPED_TRACE(control->metaObject()->className());
        const QMetaObject* meta = control->metaObject();
        int index = meta->indexOfProperty("About");
        ASSERT_GE(index, 0);
        // Compared as spelled text, namespace and star included, because inspect passes this same
        // string to the editor lookup.
        EXPECT_STREQ(meta->property(index).typeName(), "vorn::TAboutProperty*");
        EXPECT_TRUE(meta->property(index).isStored());
        // A failed conversion would also give null, so this means something only after the index
        // and type checks above. With no object behind the property, the row's text and message
        // have to come from the editor.
        EXPECT_EQ(control->property("About").value<TAboutProperty*>(), nullptr);

        std::unique_ptr<ide::TPropertyEditor> editor = inspect(*control, "About");
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetValue(), "(About)");
        EXPECT_EQ(editor->GetAttributes(), ide::paMultiSelect | ide::paRevertable | ide::paDialog | ide::paReadOnly);
        // The three controls share one recorder; without clearing, the second control's Edit would
        // be counted together with the first one's box, giving 2 instead of 1.
        boxes.events.clear();
        editor->Edit();
        ASSERT_EQ(boxes.events.size(), 1u);
        EXPECT_EQ(boxes.events[0].kind, vcl::RecordingAppServices::Event::MessageDlg);
        EXPECT_EQ(boxes.events[0].type, vcl::mtInformation);
        EXPECT_TRUE(boxes.events[0].buttons == vcl::TMsgDlgButtons({vcl::mbOK}));
        // The same text is expected for each control, down to the leading blanks and the one after
        // 2.60.
        EXPECT_EQ(boxes.events[0].text, "TVornDirTree10, TVornDirTreeCombo26 and\n               TVornFileListView26\n"
                                        "                   Version 2.60 ");
    }
}

}  // namespace
