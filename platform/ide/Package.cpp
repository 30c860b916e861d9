// The package loader on dlopen.
#include "platform/ide/Package.h"

#include "platform/vcl/FileNames.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <link.h>
#include <utility>

namespace ide {

namespace {

// Restores the palette's loading package however the registration ends.
class LoadingScope {
public:
    explicit LoadingScope(const QString& package) : previous_(TPalette::Instance().LoadingPackage())
    {
        TPalette::Instance().SetLoadingPackage(package);
    }
    ~LoadingScope() { TPalette::Instance().SetLoadingPackage(previous_); }

private:
    QString previous_;
};

}  // namespace

TPackage TPackage::Load(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Packages are told apart by file name alone, so libx.so from two folders counts as the same
    // one; unregistering by name would otherwise remove the classes of both.
    for (const TPaletteEntry& e : TPalette::Instance().Entries())
        if (e.Package == name)
            throw EPackageError("Package " + name.toStdString() + " is already loaded");

    // RTLD_NOW makes an unresolved function fail here rather than at a later call; RTLD_LOCAL
    // keeps this library's symbols from resolving those of libraries loaded later.
    void* handle = dlopen(vcl::EncodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw EPackageError("Can't load package " + path.toStdString() + ".\n" + (reason ? reason : ""));
    }
    dlerror();
    auto entry = reinterpret_cast<void (*)()>(dlsym(handle, kPackageEntryPoint));
    // dlsym also searches the libraries this one needs: a library that merely links a package
    // (its Designer plugin) is no package itself.
    Dl_info where{};
    link_map* self = nullptr;
    // The entry point counts only if the object holding its address has the same load base as the
    // opened library; a lookup that fails is treated as no entry point.
    if (entry && (!dladdr(reinterpret_cast<void*>(entry), &where) || dlinfo(handle, RTLD_DI_LINKMAP, &self) != 0 ||
                  !self || where.dli_fbase != reinterpret_cast<void*>(self->l_addr)))
        entry = nullptr;
    if (!entry) {
        dlclose(handle);
        throw EPackageError("Package " + name.toStdString() + " has no registration procedure");
    }
    try {
        // The scope ends before the handler below runs, so the previous loading name is back by
        // then.
        LoadingScope scope(name);
        entry();
    } catch (const rtl::Exception& e) {
        // The entries go first, while the library is still open: their factories are code inside
        // it.
        TPalette::Instance().UnregisterPackage(name);
        dlclose(handle);
        throw EPackageError("Package " + name.toStdString() + " could not be registered.\n" + e.Message());
    }
    return TPackage(handle, name);
}

// The source is left with a null handle, so its destructor unloads nothing.
TPackage::TPackage(TPackage&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), name_(std::move(other.name_))
{}

TPackage& TPackage::operator=(TPackage&& other) noexcept
{
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
        name_ = std::move(other.name_);
    }
    return *this;
}

TPackage::~TPackage() { Unload(); }

std::vector<TPaletteEntry> TPackage::Entries() const
{
    std::vector<TPaletteEntry> result;
    // Unload keeps name_, so the handle decides: after an unload or a move away the result is
    // empty.
    for (const TPaletteEntry& e : TPalette::Instance().Entries())
        if (handle_ && e.Package == name_)
            result.push_back(e);
    return result;
}

void TPackage::Unload() noexcept
{
    // A null handle makes a second call do nothing, such as the destructor's after an explicit
    // Unload.
    if (!handle_)
        return;
    TPalette::Instance().UnregisterPackage(name_);
    dlclose(handle_);
    handle_ = nullptr;
}

}  // namespace ide
