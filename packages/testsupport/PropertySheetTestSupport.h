// What a form designer's property sheet needs of a published property, checked through the
// meta-object: found by name, readable, writable, designable and stored, of the type of the
// value written, with its default, and reading back what was written.
#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QVariant>
#include <gtest/gtest.h>
#include <string>

namespace packagetest {

struct PublishedProperty {
    QObject* component;
    const char* property;
    QVariant defaultValue;
    QVariant written;
};

inline void expectPublished(const PublishedProperty& p)
{
    SCOPED_TRACE(std::string(p.component->metaObject()->className()) + "." + p.property);
    const QMetaObject* meta = p.component->metaObject();
    const int index = meta->indexOfProperty(p.property);
    ASSERT_GE(index, 0);
    const QMetaProperty property = meta->property(index);
    EXPECT_TRUE(property.isReadable());
    EXPECT_TRUE(property.isWritable());
    EXPECT_TRUE(property.isDesignable());
    EXPECT_TRUE(property.isStored());
    EXPECT_EQ(property.metaType(), p.written.metaType());
    EXPECT_EQ(property.read(p.component), p.defaultValue);
    EXPECT_TRUE(property.write(p.component, p.written));
    EXPECT_EQ(property.read(p.component), p.written);
}

}  // namespace packagetest
