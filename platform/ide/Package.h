// Loading a component package: a shared library with one registration entry point.
//
// Replaces the development environment's package loader (LoadPackage, the package's
// Initialize and its units' Register calls). A package library exports
//     extern "C" void RegisterPackage();
// (declare it with IDE_PACKAGE_ENTRY), which calls each unit's Register. TPackage::Load opens
// the library, runs the entry point with the palette told which package is registering, and
// keeps the library open; destroying the TPackage takes the package's classes and editors off
// the palette and closes the library. Components a package created must be freed before
// that: their code lives in the library.
//
// Failures (no such file, no entry point, a registration refused) throw EPackageError with
// the reason; the palette is then left as it was before the load.
#pragma once

#include "platform/ide/Palette.h"
#include "platform/rtl/Exceptions.h"

#include <QString>

#define IDE_PACKAGE_ENTRY extern "C" __attribute__((visibility("default"))) void RegisterPackage()

namespace ide {

RTL_DECLARE_EXCEPTION(EPackageError, Exception);

inline constexpr char kPackageEntryPoint[] = "RegisterPackage";

class TPackage {
public:
    static TPackage Load(const QString& path);

    TPackage(TPackage&& other) noexcept;
    TPackage& operator=(TPackage&& other) noexcept;
    TPackage(const TPackage&) = delete;
    TPackage& operator=(const TPackage&) = delete;
    ~TPackage();

    // The library's file name (what the palette lists as the classes' package).
    const QString& Name() const { return name_; }
    // What the package put on the palette.
    std::vector<TPaletteEntry> Entries() const;
    // Takes the package off the palette and closes the library (also done by the destructor).
    void Unload() noexcept;

private:
    TPackage(void* handle, QString name) : handle_(handle), name_(std::move(name)) {}
    void* handle_ = nullptr;
    QString name_;
};

}  // namespace ide
