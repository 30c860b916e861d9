// Text files of the profiler (see TextFiles.h), on the suite's text codec, INI files and
// system-call seam.
#include "profiler/runtime/TextFiles.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"
#include "profiler/runtime/Runtime.h"
#include "profiler/runtime/System.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tempra {

std::size_t textLength(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string cutText(const std::string& text, std::size_t n)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == n)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

std::string fileBytes(const std::string& text)
{
    // A piece of a file, not a whole one: Windows-1252 where it fits, whatever the bytes look like.
    return rtl::FitsWindows1252(text) ? rtl::Utf8ToWindows1252(text) : text;
}

std::optional<std::vector<std::string>> readTextLines(const std::string& path)
{
    try {
        std::vector<std::string> lines = rtl::ReadAnsiLines(path, rtl::LineBreaks::Any);
        for (auto& line : lines)
            line = cutText(line, 255);
        return lines;
    } catch (const rtl::Exception&) {
        return std::nullopt;
    }
}

int readIniInt(const std::string& path, const std::string& section, const std::string& key, int def)
{
    const std::string missing = "\x01";
    std::string value = rtl::TIniFile(path).ReadString(section, key, missing);
    if (value == missing)
        return def;
    // Like GetPrivateProfileInt: the leading decimal digits, with an optional sign; else 0.
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    // A value beyond the int range is held at its end, so no large number reads as 0.
    long long n = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i)
        n = std::min(n * 10 + (value[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        return static_cast<int>(std::max(-n, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(n, static_cast<long long>(INT_MAX)));
}

namespace {

// The form of a file's bytes, as a reader decides it: pure ASCII reads the same either way,
// valid UTF-8 is UTF-8, anything else Windows-1252.
enum class Form { Ascii, Windows1252, Utf8 };

Form formOf(std::string_view bytes)
{
    bool ascii = true;
    for (unsigned char c : bytes)
        ascii = ascii && c < 0x80;
    if (ascii)
        return Form::Ascii;
    return rtl::IsValidUtf8(bytes) ? Form::Utf8 : Form::Windows1252;
}

// Bytes not valid UTF-8 stay so whatever follows; valid UTF-8 followed by valid UTF-8 stays valid.
Form joined(Form before, Form added)
{
    if (before == Form::Windows1252 || added == Form::Windows1252)
        return Form::Windows1252;
    if (before == Form::Utf8 || added == Form::Utf8)
        return Form::Utf8;
    return Form::Ascii;
}

// What we last saw of a file, so the next append need not read what it read before: the size,
// the form up to that size and the bytes just before it (a file emptied and written again by
// another start of the program is told apart by them).
struct Known {
    dev_t device;
    ino_t inode;
    off_t size;
    Form form;
    std::string end;
};
std::vector<Known> known;
constexpr std::size_t kEndLength = 32;

Known* knownOf(const struct stat& st)
{
    for (Known& k : known)
        if (k.device == st.st_dev && k.inode == st.st_ino)
            return &k;
    return nullptr;
}

void remember(const struct stat& st, off_t size, Form form, std::string_view lastBytes)
{
    Known* k = knownOf(st);
    if (!k) {
        known.push_back({st.st_dev, st.st_ino, 0, Form::Ascii, {}});
        k = &known.back();
    }
    k->size = size;
    k->form = form;
    k->end.assign(lastBytes.substr(lastBytes.size() > kEndLength ? lastBytes.size() - kEndLength : 0));
}

void forget(const struct stat& st)
{
    if (Known* k = knownOf(st))
        k->size = -1;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Windows-1252 bytes of a text, a character without one written as '?', as WideCharToMultiByte
// wrote it for the Windows program's run-time library.
std::string windows1252OrQuestionMark(const std::string& text)
{
    std::string bytes;
    for (char32_t c : rtl::Utf8ToUtf32(text)) {
        const int byte = rtl::Windows1252Byte(c);
        bytes += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return bytes;
}

// A Windows-1252 file that could not become UTF-8 keeps its form: said once per program start.
void tellKeptWindows1252(const std::string& path, const std::string& reason)
{
    if (g.toldKeptWindows1252)
        return;
    g.toldKeptWindows1252 = true;
    showMessage("Tempra - ERROR", "Cannot rewrite " + path + " as UTF-8 (" + reason +
                                      "): characters that Windows-1252 lacks are written as \"?\"");
}

// Takes the file's advisory lock and makes sure the path still names the locked file: a
// conversion replaces the file through a rename, and whoever waited for the lock of the old
// one must not write into it. On success fd is locked and st describes it; else fd is closed.
bool lockNamedFile(const std::string& path, rtl::UniqueFd& fd, struct stat& st, int reopenFlags)
{
    const rtl::SysCalls& sys = rtl::Sys();
    for (int attempt = 0;; ++attempt) {
        const int locked = rtl::LockFile(fd.Get(), LOCK_EX);
        struct stat named {};
        if (locked == 0 && sys.fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) &&
            sys.stat(path.c_str(), &named) == 0 && sameFile(st, named))
            return true;
        fd.Reset();
        if (locked != 0 || attempt == 100 || !S_ISREG(st.st_mode))
            return false;
        fd.Reset(sys.open(path.c_str(), reopenFlags, 0666));
        if (!fd.Valid())
            return false;
    }
}

// Bytes from..to of the locked file st, read through its path (the append handle is
// write-only); nullopt when they cannot all be read.
std::optional<std::string> readPart(const std::string& path, const struct stat& st, off_t from, off_t to)
{
    const rtl::SysCalls& sys = rtl::Sys();
    const rtl::UniqueFd fd(sys.open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK, 0));
    if (!fd.Valid())
        return std::nullopt;
    struct stat opened {};
    std::string bytes(static_cast<std::size_t>(to - from), '\0');
    if (sys.fstat(fd.Get(), &opened) != 0 || !sameFile(opened, st) ||
        rtl::PreadAll(fd.Get(), bytes.data(), bytes.size(), from) != static_cast<long>(bytes.size()))
        return std::nullopt;
    return bytes;
}

// The form of the locked file st, reading as little as it can: nothing when the file is as we
// left it, only what others added since when they appended to it, the whole file when it was
// replaced or emptied meanwhile. `whole` gets the file's bytes when they were all read.
std::optional<Form> formOfFile(const std::string& path, const struct stat& st, std::optional<std::string>& whole)
{
    const off_t size = st.st_size;
    if (size == 0)
        return Form::Ascii;
    if (const Known* k = knownOf(st); k && k->size >= 0 && k->size <= size) {
        if (k->size == size)
            return k->form;
        const off_t endFrom = k->size - static_cast<off_t>(k->end.size());
        if (auto part = readPart(path, st, endFrom, size); part && part->compare(0, k->end.size(), k->end) == 0)
            return joined(k->form, formOf(std::string_view(*part).substr(k->end.size())));
    }
    whole = readPart(path, st, 0, size);
    if (!whole)
        return std::nullopt;
    return formOf(*whole);
}

}  // namespace

namespace {
constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK;
}

bool AppendFile::open(const std::string& path, Misfits misfits)
{
    // Appending needs the file (the start-up creates it), as the run-time library's Append did;
    // a file we may not write is refused here, never replaced.
    const rtl::SysCalls& sys = rtl::Sys();
    fd_.Reset(sys.open(path.c_str(), kAppendFlags, 0));
    if (!fd_.Valid())
        return false;
    struct stat st {};
    if (sys.fstat(fd_.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fd_.Reset();
        return false;
    }
    path_ = path;
    misfits_ = misfits;
    text_.clear();
    return true;
}

void AppendFile::line(const std::string& text)
{
    text_ += cutText(text, 255);
    text_ += "\r\n";
}

bool AppendFile::close()
{
    if (!fd_.Valid())
        return false;
    const std::string text = std::move(text_);
    text_.clear();
    return add(text);
}

// Adding the collected text, all under the file's advisory lock, which other processes
// appending to it, converting it or emptying it take too:
//   1. lock the file the path names (again after a conversion by another process replaced it);
//   2. its size and form: remembered from what we saw last, completed by reading only what
//      others added since, or read whole when the file is new to us (an empty file is ASCII);
//   3. the text in the file's form: Windows-1252 where every character fits and the file is not
//      UTF-8 already; a misfit character in a Windows-1252 file turns the whole file into UTF-8,
//      the one case that rewrites it (through the atomic replace, still under the lock); when
//      that cannot be done, the text goes in as Windows-1252 with '?' for the misfits;
//   4. one write at the end; on failure the file is cut back to its old size;
//   5. the close is checked too, and a failure there cuts the file back as well, through a
//      second handle that keeps the lock.
bool AppendFile::add(const std::string& text)
{
    const rtl::SysCalls& sys = rtl::Sys();
    rtl::UniqueFd fd = std::move(fd_);
    struct stat st {};
    if (!lockNamedFile(path_, fd, st, kAppendFlags))
        return false;
    const off_t oldSize = st.st_size;
    std::optional<std::string> old;
    const std::optional<Form> found = formOfFile(path_, st, old);
    if (!found)
        return false;
    const Form form = *found;

    std::string bytes;
    if (form == Form::Utf8) {
        bytes = text;
    } else if (form == Form::Ascii) {
        bytes = rtl::EncodeAnsiText(text).bytes;
    } else if (rtl::FitsWindows1252(text)) {
        // The file's bytes are Windows-1252 already: the text joins them, whatever its own bytes look like.
        bytes = rtl::Utf8ToWindows1252(text);
    } else {
        // A Windows-1252 file that must take a character it cannot hold becomes UTF-8 as a whole.
        if (!old)
            old = readPart(path_, st, 0, oldSize);
        std::string reason = "cannot read it";
        if (old) {
            try {
                const std::string whole = rtl::Windows1252ToUtf8(*old) + text;
                rtl::WriteFileAtomic(path_, whole);
                struct stat now {};
                if (sys.stat(path_.c_str(), &now) == 0)
                    remember(now, now.st_size, formOf(whole), whole);
                fd.Reset();  // only now may the next writer go on, to the new file
                return true;
            } catch (const rtl::Exception& e) {
                reason = e.Message();
            }
        }
        // No conversion (a folder we may not write has no room for the new file): the run still
        // goes in, in the file's present form, unless the file was replaced after all.
        struct stat named {};
        if (misfits_ == Misfits::Refused || sys.stat(path_.c_str(), &named) != 0 || !sameFile(named, st))
            return false;
        tellKeptWindows1252(path_, reason);
        bytes = windows1252OrQuestionMark(text);
    }

    // The cut-back after a failed close needs the lock still: a second handle keeps it. It is
    // the way out of a failure, so it calls the system directly, not through the seam tests fail.
    const int keep = ::dup(fd.Get());
    bool added = rtl::WriteAll(fd.Get(), bytes.data(), bytes.size());
    if (!added && sys.ftruncate(fd.Get(), oldSize) != 0)
        forget(st);
    if (fd.Close() != 0 && added) {
        added = false;
        if (keep < 0 || ::ftruncate(keep, oldSize) != 0)
            forget(st);
    }
    if (keep >= 0)
        ::close(keep);
    if (added)
        remember(st, oldSize + static_cast<off_t>(bytes.size()), joined(form, formOf(bytes)), bytes);
    return added;
}

bool createEmpty(const std::string& path)
{
    // Emptied in place under the lock (a file we may not write stays as it is): no O_TRUNC at
    // the open, which would cut the file before the lock is ours.
    const rtl::SysCalls& sys = rtl::Sys();
    constexpr int kFlags = O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK;
    rtl::UniqueFd fd(sys.open(path.c_str(), kFlags, 0666));
    if (!fd.Valid())
        return false;
    struct stat st {};
    if (!lockNamedFile(path, fd, st, kFlags))
        return false;
    const bool emptied = sys.ftruncate(fd.Get(), 0) == 0;
    if (emptied)
        remember(st, 0, Form::Ascii, {});
    else
        forget(st);
    return fd.Close() == 0 && emptied;
}

}  // namespace tempra
