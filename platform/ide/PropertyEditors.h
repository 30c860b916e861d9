// Property editors: what the object inspector shows and does for one property of a component.
//
// Replaces the development environment's TPropertyEditor base and RegisterPropertyEditor. An
// editor says how its row looks (GetAttributes), what text it shows (GetValue) and what its
// dialog button does (Edit). A design-time package registers an editor for a property type,
// optionally narrowed to one component class and one property name; the inspector asks
// CreatePropertyEditor for the editor of a property and frees it when done.
//
// Matching: the type must be equal; an editor registered for a class or a name only matches
// that class or name. The most specific match wins (class and name, then name, then class,
// then type only); among equals the later registration wins, as in the development environment.
#pragma once

#include <QFlags>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace ide {

enum TPropertyAttribute {
    paValueList = 0x01,      // a drop-down list of values
    paSubProperties = 0x02,  // expandable sub-properties
    paDialog = 0x04,         // a button that calls Edit
    paMultiSelect = 0x08,    // shown when several components are selected
    paAutoUpdate = 0x10,     // every change is applied at once
    paSortList = 0x20,       // the value list is sorted
    paReadOnly = 0x40,       // the value cannot be typed over
    paRevertable = 0x80,     // the value can be reverted to the inherited one
};
Q_DECLARE_FLAGS(TPropertyAttributes, TPropertyAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPropertyAttributes)

class TPropertyEditor {
public:
    TPropertyEditor() = default;
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;
    virtual ~TPropertyEditor();

    // The dialog of the property (the base does nothing).
    virtual void Edit();
    // The base: paMultiSelect and paRevertable.
    virtual TPropertyAttributes GetAttributes() const;
    // The base: "(unknown)".
    virtual QString GetValue() const;

    // The component and property being edited (set by CreatePropertyEditor).
    QObject* Component() const { return component_; }
    const QString& PropertyName() const { return propertyName_; }
    void SetTarget(QObject* component, const QString& propertyName);

private:
    QObject* component_ = nullptr;
    QString propertyName_;
};

using TPropertyEditorFactory = std::function<std::unique_ptr<TPropertyEditor>()>;

// componentClass or propertyName empty: any.
void RegisterPropertyEditor(const QString& propertyType, const QString& componentClass, const QString& propertyName,
                            TPropertyEditorFactory factory);

template <class Editor>
void RegisterPropertyEditor(const QString& propertyType, const QString& componentClass, const QString& propertyName)
{
    RegisterPropertyEditor(propertyType, componentClass, propertyName,
                           [] { return std::unique_ptr<TPropertyEditor>(new Editor()); });
}

// The editor for one property of a component of class componentClass; null when none is
// registered for the type.
std::unique_ptr<TPropertyEditor> CreatePropertyEditor(QObject* component, const QString& componentClass,
                                                      const QString& propertyName, const QString& propertyType);

// Drops the editors a package registered (when it is unloaded).
void UnregisterPropertyEditors(const QString& package);

}  // namespace ide
