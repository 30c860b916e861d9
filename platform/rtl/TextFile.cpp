// ANSI text files and the atomic replace every checked write uses.
#include "platform/rtl/TextFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <dirent.h>
#include <functional>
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

// The name's start, cut at a whole UTF-8 character where the temporary name would not fit in
// NAME_MAX bytes, then ".tmp"; eight random characters follow.
std::string tempPrefix(const std::string& name)
{
    constexpr std::size_t kRoom = NAME_MAX - 4 - kTempDigitCount;
    std::size_t cut = name.size();
    if (cut > kRoom) {
        cut = kRoom;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        if (cut == 0)
            cut = kRoom;
    }
    return name.substr(0, cut) + ".tmp";
}

bool isTempOf(const std::string& entry, const std::string& name)
{
    const std::string prefix = tempPrefix(name);
    return entry.size() == prefix.size() + kTempDigitCount && entry.compare(0, prefix.size(), prefix) == 0 &&
           entry.find_first_not_of(kTempDigits, prefix.size()) == std::string::npos;
}

}  // namespace

fs::path TemporaryNameBeside(const fs::path& target)
{
    return target.parent_path() / (tempPrefix(target.filename().string()) + randomSuffix());
}

namespace {

// A writer holds a lock on its temporary file until it is renamed or removed, so a temporary
// file whose lock can be taken was left by a writer that died (killed, power cut): remove it.
void removeStaleTemps(const fs::path& file)
{
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    const SysCalls& sys = Sys();
    DIR* d = OpenFolder(dir.c_str());
    if (!d)
        return;
    while (const dirent* e = sys.readdir(d)) {
        if (!isTempOf(e->d_name, name))
            continue;
        const fs::path temp = dir / e->d_name;
        struct stat st {};
        if (sys.lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const UniqueFd fd(sys.open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0));
        if (fd.Valid() && sys.flock(fd.Get(), LOCK_EX | LOCK_NB) == 0)
            sys.unlink(temp.c_str());
    }
    sys.closedir(d);
}

}  // namespace

namespace {

constexpr std::size_t kNoLimit = std::size_t(-1);

// Reads `file` in pieces of up to 64 KiB, handed to `piece` until it answers false. With a limit,
// only a regular file is read (a FIFO or a device may block or never end), and one that has or
// grows to more than `limit` bytes is refused with EFBIG. `opened` gets the file's status when
// it is known (else its st_mode is 0). With `keepOpen` the descriptor is returned open.
UniqueFd readPieces(const fs::path& file, std::size_t limit, struct stat& opened,
                    const std::function<bool(std::string_view)>& piece, bool keepOpen)
{
    const bool limited = limit != kNoLimit;
    const SysCalls& sys = Sys();
    // O_NONBLOCK: opening a FIFO would wait for a writer before it could be refused.
    UniqueFd fd(sys.open(file.c_str(), O_RDONLY | (limited ? O_NONBLOCK : 0), 0));
    if (!fd.Valid())
        raise("Cannot open file", file, errno);
    opened = {};
    if (sys.fstat(fd.Get(), &opened) != 0) {
        opened.st_mode = 0;
        if (limited)
            raise("Cannot read file", file, errno);
    }
    if (limited) {
        if (!S_ISREG(opened.st_mode))
            raise("Cannot read file", file, S_ISDIR(opened.st_mode) ? EISDIR : EINVAL);
        if (std::uintmax_t(opened.st_size) > limit)
            raise("Cannot read file", file, EFBIG);
    }
    char buffer[65536];
    std::size_t total = 0;
    for (;;) {
        const long n = ReadAll(fd.Get(), buffer, sizeof buffer);
        if (n < 0)
            raise("Cannot read file", file, errno);
        if (n == 0)
            break;
        if (std::size_t(n) > limit - total)
            raise("Cannot read file", file, EFBIG);
        total += std::size_t(n);
        if (!piece(std::string_view(buffer, std::size_t(n))))
            break;
    }
    if (!keepOpen)
        fd.Reset();
    return fd;
}

std::string readBytes(const fs::path& file, std::size_t limit)
{
    std::string bytes;
    struct stat st {};
    bool sized = false;
    readPieces(
        file, limit, st,
        [&](std::string_view piece) {
            // One allocation of the whole size: growing a large buffer step by step touches twice the pages.
            if (!sized && S_ISREG(st.st_mode) && st.st_size > 0)
                bytes.reserve(std::size_t(st.st_size));
            sized = true;
            bytes.append(piece);
            return true;
        },
        false);
    return bytes;
}

}  // namespace

std::string ReadFileBytes(const fs::path& file) { return readBytes(file, kNoLimit); }

std::string ReadFileBytes(const fs::path& file, std::size_t limit) { return readBytes(file, limit); }

UniqueFd ReadFilePieces(const fs::path& file, std::size_t limit, struct stat& opened,
                        const std::function<bool(std::string_view)>& piece, bool keepOpen)
{
    return readPieces(file, limit, opened, piece, keepOpen);
}

namespace {

// A temporary file beside `final` that becomes `final` in one rename. Steps: 1. create the
// temporary file under a fresh name; 2. write the bytes; 3. the mode (and times) the caller
// asks for; 4. fsync and close; 5. rename over `final`. Any failure removes the temporary file
// and raises EInOutError naming `shown`, so the old file stays whole.
class TempBeside {
public:
    TempBeside(const fs::path& final, const fs::path& shown) : sys_(Sys()), final_(final), shown_(shown)
    {
        removeStaleTemps(final);
        for (int attempt = 0; attempt < 100 && !fd_.Valid(); ++attempt) {
            temp_ = TemporaryNameBeside(final);
            fd_.Reset(sys_.open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
            if (!fd_.Valid() && errno != EEXIST)
                break;
        }
        if (!fd_.Valid())
            raise("Cannot create file", shown_, errno);
        // The lock lives on a second descriptor until the rename is done, so a writer of the same
        // file starting meanwhile never takes this temporary file for a dead one.
        lockFd_.Reset(::dup(fd_.Get()));
        if (lockFd_.Valid())
            sys_.flock(lockFd_.Get(), LOCK_EX);
    }
    ~TempBeside()
    {
        fd_.Reset();
        if (!committed_)
            sys_.unlink(temp_.c_str());
    }
    TempBeside(const TempBeside&) = delete;
    TempBeside& operator=(const TempBeside&) = delete;

    void Write(const char* data, std::size_t size)
    {
        if (!fd_.Valid())
            raise("File already closed", shown_, 0);
        if (!WriteAll(fd_.Get(), data, size))
            raise("Cannot write file", shown_, errno);
        // Start putting a large piece on the disk while the caller makes the next one: the
        // sync before the rename then waits for less. Only a hint; Commit() checks.
        if (size >= 65536)
            ::sync_file_range(fd_.Get(), written_, off_t(size), SYNC_FILE_RANGE_WRITE);
        written_ += off_t(size);
    }
    // For a writer that opens the file by its name itself.
    const fs::path& Path() const { return temp_; }
    // Such a writer may have put a new file under the name: from now on, the file the name holds.
    void TakeNamed()
    {
        UniqueFd fd(sys_.open(temp_.c_str(), O_WRONLY | O_NOFOLLOW, 0));
        if (!fd.Valid())
            raise("Cannot write file", shown_, errno);
        fd_ = std::move(fd);
    }
    // Drops everything written so far.
    void Restart()
    {
        if (!fd_.Valid())
            raise("File already closed", shown_, 0);
        if (sys_.ftruncate(fd_.Get(), 0) != 0 || sys_.lseek(fd_.Get(), 0, SEEK_SET) != 0)
            raise("Cannot write file", shown_, errno);
        written_ = 0;
    }
    // Keeps the owner where we may (root saving a user's file); else at least the group.
    // Call before SetMode: changing the owner clears the set-id bits that the mode restores.
    void KeepOwner(const struct stat& old)
    {
        struct stat now {};
        if (sys_.fstat(fd_.Get(), &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            sys_.fchown(fd_.Get(), old.st_uid, old.st_gid) != 0)
            (void)sys_.fchown(fd_.Get(), static_cast<uid_t>(-1), old.st_gid);
    }
    void SetMode(mode_t mode)
    {
        if (sys_.fchmod(fd_.Get(), mode & 07777) != 0)
            raise("Cannot write file", shown_, errno);
    }
    void SetTimes(const struct stat& from)
    {
        const struct timespec times[2] = {from.st_atim, from.st_mtim};
        if (sys_.futimens(fd_.Get(), times) != 0)
            raise("Cannot write file", shown_, errno);
    }
    void Commit()
    {
        if (!fd_.Valid())
            raise("File already closed", shown_, 0);
        if (sys_.fsync(fd_.Get()) != 0)
            raise("Cannot write file", shown_, errno);
        if (fd_.Close() != 0)
            raise("Cannot write file", shown_, errno);
        if (sys_.rename(temp_.c_str(), final_.c_str()) != 0)
            raise("Cannot replace file", shown_, errno);
        committed_ = true;
    }

private:
    const SysCalls& sys_;
    fs::path final_, shown_, temp_;
    UniqueFd fd_;
    UniqueFd lockFd_;  // held until the destructor has removed or the rename placed the file
    off_t written_ = 0;
    bool committed_ = false;
};

// Replace what a symbolic link points to, not the link: the end of a chain of links, also
// where it does not exist yet (a dangling link, whose target the write creates).
fs::path linkTarget(const fs::path& target)
{
    constexpr int kMaxLinks = 40;  // as the kernel follows
    fs::path file = target;
    for (int links = 0; links < kMaxLinks; ++links) {
        struct stat st {};
        if (Sys().lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        std::string text;
        if (!ReadLink(file.c_str(), text))
            raise("Cannot open file", target, errno);
        const fs::path to = text;
        file = to.is_absolute() ? to : file.parent_path() / to;
    }
    raise("Cannot open file", target, ELOOP);
}

// Write protection is an answer, not an obstacle: a file the user could not open for writing
// is never replaced, although the folder would let a rename do it.
void refuseProtected(const fs::path& file, const fs::path& shown)
{
    const SysCalls& sys = Sys();
    struct stat st {};
    if (sys.stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const UniqueFd fd(sys.open(file.c_str(), O_WRONLY | O_NONBLOCK, 0));
    if (!fd.Valid())
        raise("Cannot open file for writing", shown, errno);
}

}  // namespace

struct AtomicFileWriter::Parts {
    Parts(const fs::path& file, const fs::path& target)
        : hadOld(Sys().stat(file.c_str(), &old) == 0), temp(file, target)
    {}
    struct stat old {};
    bool hadOld;
    bool byName = false;
    TempBeside temp;
};

AtomicFileWriter::AtomicFileWriter(const fs::path& target)
{
    const fs::path file = linkTarget(target);
    refuseProtected(file, target);
    parts_ = std::make_unique<Parts>(file, target);
}

AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::Write(std::string_view bytes) { parts_->temp.Write(bytes.data(), bytes.size()); }

void AtomicFileWriter::Restart() { parts_->temp.Restart(); }

const fs::path& AtomicFileWriter::TemporaryPath()
{
    parts_->byName = true;
    return parts_->temp.Path();
}

void AtomicFileWriter::Commit()
{
    if (parts_->byName)
        parts_->temp.TakeNamed();
    if (parts_->hadOld) {
        parts_->temp.KeepOwner(parts_->old);
        parts_->temp.SetMode(parts_->old.st_mode);
    }
    parts_->temp.Commit();
}

void WriteFileAtomic(const fs::path& target, std::string_view bytes)
{
    AtomicFileWriter writer(target);
    writer.Write(bytes);
    writer.Commit();
}

void CopyFileAtomic(const fs::path& source, const fs::path& target)
{
    const SysCalls& sys = Sys();
    struct stat st {};
    if (sys.stat(source.c_str(), &st) != 0)
        raise("Cannot open file", source, errno);
    const UniqueFd in(sys.open(source.c_str(), O_RDONLY, 0));
    if (!in.Valid())
        raise("Cannot open file", source, errno);

    TempBeside temp(target, target);
    char buffer[65536];
    for (;;) {
        const long n = ReadAll(in.Get(), buffer, sizeof buffer);
        if (n < 0)
            raise("Cannot read file", source, errno);
        if (n == 0)
            break;
        temp.Write(buffer, std::size_t(n));
    }
    temp.SetMode(st.st_mode);
    temp.SetTimes(st);
    temp.Commit();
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
        struct stat st {};
        if (Sys().stat(file_.c_str(), &st) == 0)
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
