// The component palette: which component classes the loaded packages offer, on which page.
//
// Replaces the development environment's palette and the class library's RegisterComponents.
// A package unit's Register calls RegisterComponents(page, classes) while the package loads
// (Package.h); the palette keeps, per class, the page, the package it came from, whether it
// is a control (a QWidget placed on a form) or a non-visual component, its factory and the
// resource path of its palette bitmap (24 x 24, kept inside the package library, so it reads
// only while the package is loaded).
//
// Class names are unique across the palette, as in the development environment: registering
// a name twice is refused with "A class named X already exists", and the package that tried
// is not loaded.
//
// API:
//   RegisterComponents("Lumo", {ComponentClass<TLumoButton>("TLumoButton", ":/glivkit/TLUMOBUTTON.xpm")});
//   TPalette::Instance().Pages()                 page names in the order they first appeared
//   TPalette::Instance().Entries("Lumo")         the classes of one page (all pages when empty)
//   TPalette::Instance().Find("TLumoButton")     one class, or null
//   TPalette::Instance().CreateComponent(name, parent)   a new component in design state
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <vector>

class QObject;
class QWidget;

namespace ide {

using rtl::Exception;
RTL_DECLARE_EXCEPTION(EComponentError, Exception);

// Makes a component owned by parent (a control's parent widget, a dialog's owner).
using TComponentFactory = std::function<QObject*(QWidget* parent)>;

struct TComponentClass {
    QString ClassName;
    bool Visual = false;
    TComponentFactory Create;
    QString Bitmap;  // Qt resource path of the palette bitmap
};

// The palette description of class T: controls are the QWidget classes.
template <class T>
TComponentClass ComponentClass(const QString& className, const QString& bitmap)
{
    TComponentClass c;
    c.ClassName = className;
    c.Visual = std::is_base_of_v<QWidget, T>;
    c.Create = [](QWidget* parent) -> QObject* { return new T(parent); };
    c.Bitmap = bitmap;
    return c;
}

struct TPaletteEntry {
    QString Package;  // file name of the package library; empty for classes a program registered
    QString Page;
    TComponentClass Class;
    // The palette bitmap (a null image when the package carries none).
    QImage Bitmap() const;
};

class TPalette {
public:
    static TPalette& Instance();

    QStringList Pages() const;
    std::vector<TPaletteEntry> Entries(const QString& page = {}) const;
    const TPaletteEntry* Find(const QString& className) const;
    // Creates a component as the form designer does: owned by parent and in design state.
    // Throws EComponentError for a class that is not on the palette.
    QObject* CreateComponent(const QString& className, QWidget* parent) const;

    // Adds classes to a page for the package being loaded; a taken class name throws
    // EComponentError and adds nothing.
    void Register(const QString& page, const std::vector<TComponentClass>& classes);
    // Removes everything a package registered (components and property editors).
    void UnregisterPackage(const QString& package);

    // The package whose registration is running (empty outside a package load).
    QString LoadingPackage() const { return loading_; }
    void SetLoadingPackage(const QString& package) { loading_ = package; }

private:
    friend std::vector<TPaletteEntry> CollectRegistrations(const std::function<void()>&);
    TPalette() = default;
    std::vector<TPaletteEntry> entries_;
    QString loading_;
    std::vector<TPaletteEntry>* collecting_ = nullptr;
};

// What a unit's Register calls.
void RegisterComponents(const QString& page, const std::vector<TComponentClass>& classes);

// Runs registerUnits with RegisterComponents collecting into the result instead of the
// palette: what a package registers, read without loading it as a package (Designer plugins).
std::vector<TPaletteEntry> CollectRegistrations(const std::function<void()>& registerUnits);

}  // namespace ide
