// Writing the generated files all or none.
//
// Steps of WriteAllOrNone:
//   1. write every file complete under its staging name (target + ".new");
//   2. keep every existing target under its backup name (target + ".old", a hard link: the
//      target itself never disappears);
//   3. rename the staged files over their targets, in order;
//   4. remove the backups.
// A failure in 1 or 2 removes what was staged; a failure in 3 also puts back the targets already
// replaced (from their backups, or by removing a file that did not exist before).
#include "generator/core/OutputFiles.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace tavirexo {

namespace fs = std::filesystem;

namespace {

fs::path withSuffix(const fs::path& file, const char* suffix)
{
    fs::path p = file;
    p += suffix;
    return p;
}

[[noreturn]] void raise(const std::string& what, const fs::path& file, int error)
{
    throw rtl::EInOutError(rtl::IoErrorText(what, file.string(), error), error);
}

}  // namespace

void WriteAllOrNone(const std::vector<TOutputFile>& files)
{
    const rtl::SysCalls& sys = rtl::Sys();
    std::vector<bool> staged(files.size()), backedUp(files.size()), placed(files.size());
    auto cleanUp = [&] {
        for (std::size_t i = files.size(); i-- > 0;) {
            const fs::path& target = files[i].path;
            if (placed[i]) {
                if (backedUp[i])
                    sys.rename(withSuffix(target, ".old").c_str(), target.c_str());
                else
                    sys.unlink(target.c_str());
            }
            if (staged[i] && !placed[i])
                sys.unlink(withSuffix(target, ".new").c_str());
            if (backedUp[i] && !placed[i])
                sys.unlink(withSuffix(target, ".old").c_str());
        }
    };

    try {
        for (std::size_t i = 0; i < files.size(); ++i) {
            staged[i] = true;  // WriteFileAtomic leaves nothing when it fails; removing is harmless
            const fs::path staging = withSuffix(files[i].path, ".new");
            try {
                rtl::WriteFileAtomic(staging, files[i].bytes);
            } catch (const rtl::EInOutError& e) {
                // The user knows the file by its own name, not by the staging one.
                std::string message = e.Message();
                for (std::size_t at; (at = message.find(staging.string())) != std::string::npos;)
                    message.replace(at, staging.string().size(), files[i].path.string());
                throw rtl::EInOutError(message, e.ErrorCode());
            }
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            const fs::path& target = files[i].path;
            const fs::path old = withSuffix(target, ".old");
            struct stat st {};
            if (sys.stat(target.c_str(), &st) != 0 && errno == ENOENT)
                continue;
            sys.unlink(old.c_str());  // left over from a run that was killed
            if (sys.link(target.c_str(), old.c_str()) != 0)
                raise("Cannot keep the previous file", target, errno);
            backedUp[i] = true;
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            const fs::path& target = files[i].path;
            if (sys.rename(withSuffix(target, ".new").c_str(), target.c_str()) != 0)
                raise("Cannot replace file", target, errno);
            placed[i] = true;
        }
    } catch (...) {
        cleanUp();
        throw;
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (backedUp[i])
            sys.unlink(withSuffix(files[i].path, ".old").c_str());
}

}  // namespace tavirexo
