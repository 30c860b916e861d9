// The palette registry.
#include "platform/ide/Palette.h"

#include "platform/ide/Design.h"
#include "platform/ide/PropertyEditors.h"

#include <QObject>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace ide {

// Keeps one shared list of component classes, each stored with its page and package. Register
// appends to it under the current loading name, and pages, lookups and component creation read it
// from front to back, so classes appear in the order they were registered. While
// CollectRegistrations runs, Register writes to that call's own vector instead. UnregisterPackage
// removes entries by package name and drops the package's property editors too.
QImage TPaletteEntry::Bitmap() const { return Class.Bitmap.isEmpty() ? QImage() : QImage(Class.Bitmap); }

TPalette& TPalette::Instance()
{
    static TPalette palette;
    return palette;
}

QStringList TPalette::Pages() const
{
    QStringList pages;
    for (const TPaletteEntry& e : entries_)
        if (!pages.contains(e.Page))
            pages.append(e.Page);
    return pages;
}

std::vector<TPaletteEntry> TPalette::Entries(const QString& page) const
{
    std::vector<TPaletteEntry> result;
    for (const TPaletteEntry& e : entries_)
        if (page.isEmpty() || e.Page == page)
            result.push_back(e);
    return result;
}

// The pointer goes into the entry vector, so a later Register or UnregisterPackage can invalidate
// it; Entries returns copies.
const TPaletteEntry* TPalette::Find(const QString& className) const
{
    for (const TPaletteEntry& e : entries_)
        if (e.Class.ClassName == className)
            return &e;
    return nullptr;
}

QObject* TPalette::CreateComponent(const QString& className, QWidget* parent) const
{
    const TPaletteEntry* entry = Find(className);
    if (!entry || !entry->Class.Create)
        throw EComponentError("Class " + className.toStdString() + " not found");
    QObject* component = entry->Class.Create(parent);
    // Set once the constructor is done, so code in it still sees a component that is not being
    // designed.
    SetDesigning(component, true);
    return component;
}

void TPalette::Register(const QString& page, const std::vector<TComponentClass>& classes)
{
    // Collecting does no name check, so a class already on the palette is collected as well.
    if (collecting_) {
        for (const TComponentClass& c : classes)
            collecting_->push_back({loading_, page, c});
        return;
    }
    // Check the whole list first, so a refused registration leaves the palette as it was.
    for (size_t i = 0; i < classes.size(); ++i) {
        const QString& name = classes[i].ClassName;
        // Looks only at the classes before i: for the list TTwice, TTwice it finds nothing at 0
        // and the first one at 1.
        const bool repeated = std::any_of(classes.begin(), classes.begin() + i,
                                          [&](const TComponentClass& c) { return c.ClassName == name; });
        if (Find(name) || repeated)
            throw EComponentError("A class named " + name.toStdString() + " already exists");
    }
    for (const TComponentClass& c : classes)
        entries_.push_back({loading_, page, c});
}

void TPalette::UnregisterPackage(const QString& package)
{
    // An empty name matches the classes registered outside a package load.
    std::erase_if(entries_, [&](const TPaletteEntry& e) { return e.Package == package; });
    UnregisterPropertyEditors(package);
}

void RegisterComponents(const QString& page, const std::vector<TComponentClass>& classes)
{
    TPalette::Instance().Register(page, classes);
}

std::vector<TPaletteEntry> CollectRegistrations(const std::function<void()>& registerUnits)
{
    std::vector<TPaletteEntry> collected;
    TPalette& palette = TPalette::Instance();
    // The previous target is kept so that calls can nest.
    std::vector<TPaletteEntry>* previous = std::exchange(palette.collecting_, &collected);
    try {
        registerUnits();
    } catch (...) {
        // collected is a local, so the pointer to it must be put back on the failing path too.
        palette.collecting_ = previous;
        throw;
    }
    palette.collecting_ = previous;
    return collected;
}

}  // namespace ide
