// ANSI text files and the atomic replace every checked write uses.
#include "platform/rtl/TextFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void raise(const char* what, const fs::path& file, int error)
{
    throw EInOutError(IoErrorText(what, file.string(), error), error);
}

constexpr char kTempDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempDigitCount = 8;

std::string randomSuffix()
{
    static std::mt19937_64 generator{std::random_device{}()};
    std::string s;
    for (std::size_t k = 0; k < kTempDigitCount; ++k)
        s += kTempDigits[generator() % 36];
    return s;
}

bool isTempOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = name + ".tmp";
    return entry.size() == prefix.size() + kTempDigitCount && entry.compare(0, prefix.size(), prefix) == 0 &&
           entry.find_first_not_of(kTempDigits, prefix.size()) == std::string::npos;
}

// A writer holds a lock on its temporary file until it is renamed or removed, so a temporary
// file whose lock can be taken was left by a writer that died (killed, power cut): remove it.
void removeStaleTemps(const fs::path& file)
{
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* e = ::readdir(d)) {
        if (!isTempOf(e->d_name, name))
            continue;
        const fs::path temp = dir / e->d_name;
        struct stat st {};
        if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(temp.c_str());
        ::close(fd);
    }
    ::closedir(d);
}

}  // namespace

std::string ReadFileBytes(const fs::path& file)
{
    const SysCalls& sys = Sys();
    const int fd = sys.open(file.c_str(), O_RDONLY, 0);
    if (fd < 0)
        raise("Cannot open file", file, errno);
    std::string bytes;
    // One allocation of the whole size: growing a large buffer step by step touches twice the pages.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(std::size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        const long n = sys.read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            sys.close(fd);
            raise("Cannot read file", file, error);
        }
        if (n == 0)
            break;
        bytes.append(buffer, std::size_t(n));
    }
    sys.close(fd);
    return bytes;
}

void WriteFileAtomic(const fs::path& target, std::string_view bytes)
{
    const SysCalls& sys = Sys();
    // Replace what a symbolic link points to, not the link.
    fs::path file = target;
    std::error_code ec;
    if (fs::is_symlink(file, ec))
        file = fs::weakly_canonical(file, ec);
    if (ec)
        file = target;
    struct stat old {};
    const bool hadOld = ::stat(file.c_str(), &old) == 0;
    removeStaleTemps(file);

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = file;
        temp += ".tmp" + randomSuffix();
        fd = sys.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        raise("Cannot create file", target, errno);
    // The lock lives on a second descriptor until the rename is done, so a writer of the same
    // file starting meanwhile never takes this temporary file for a dead one.
    struct LockHolder {
        int fd;
        ~LockHolder()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } lock{::dup(fd)};
    if (lock.fd >= 0)
        ::flock(lock.fd, LOCK_EX);

    auto fail = [&](int error) {
        sys.close(fd);
        sys.unlink(temp.c_str());
        raise("Cannot write file", target, error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long n = sys.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : EIO);
        done += std::size_t(n);
    }
    if (hadOld) {
        // Keep the owner where we may (root saving a user's file); else at least the group.
        // Ownership first: changing it clears the set-id bits that the mode then restores.
        struct stat now {};
        if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            ::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        if (sys.fchmod(fd, old.st_mode & 07777) != 0)
            fail(errno);
    }
    if (sys.fsync(fd) != 0)
        fail(errno);
    if (sys.close(fd) != 0) {
        const int error = errno;
        sys.unlink(temp.c_str());
        raise("Cannot write file", target, error);
    }
    if (sys.rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        sys.unlink(temp.c_str());
        raise("Cannot replace file", target, error);
    }
}

std::vector<std::string> SplitLines(std::string_view text, LineBreaks breaks)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    const char* ends = breaks == LineBreaks::CrLf ? "\r" : "\r\n";
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(ends, start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

AnsiTextReader::AnsiTextReader(const fs::path& file, LineBreaks breaks)
{
    lines_ = SplitLines(DecodeAnsiText(ReadFileBytes(file), &encoding_), breaks);
}

bool AnsiTextReader::ReadLn(std::string& line)
{
    if (Eof())
        return false;
    line = std::move(lines_[next_++]);
    return true;
}

AnsiTextWriter::AnsiTextWriter(fs::path file, WriteMode mode, AnsiPolicy policy)
    : file_(std::move(file)), policy_(policy)
{
    if (mode == WriteMode::Append) {
        std::error_code ec;
        if (fs::exists(file_, ec))
            text_ = DecodeAnsiText(ReadFileBytes(file_));
    }
}

void AnsiTextWriter::Close()
{
    if (closed_)
        throw EInOutError(IoErrorText("File already closed", file_.string(), 0));
    closed_ = true;
    if (policy_ == AnsiPolicy::Windows1252Only) {
        std::string bytes;
        try {
            bytes = Utf8ToWindows1252(text_);
        } catch (const EConvertError& e) {
            throw EConvertError(e.Message() + ": " + file_.string());
        }
        WriteFileAtomic(file_, bytes);
    } else {
        WriteFileAtomic(file_, EncodeAnsiText(text_).bytes);
    }
}

std::vector<std::string> ReadAnsiLines(const fs::path& file, LineBreaks breaks)
{
    return SplitLines(DecodeAnsiText(ReadFileBytes(file)), breaks);
}

void WriteAnsiLines(const fs::path& file, const std::vector<std::string>& lines, AnsiPolicy policy)
{
    AnsiTextWriter writer(file, WriteMode::Rewrite, policy);
    for (const auto& line : lines)
        writer.WriteLn(line);
    writer.Close();
}

}  // namespace rtl
