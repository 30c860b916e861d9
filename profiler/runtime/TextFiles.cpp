// Text files of the profiler (see TextFiles.h), on the suite's text codec, INI files and
// system-call seam.
#include "profiler/runtime/TextFiles.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <fcntl.h>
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

std::string fileBytes(const std::string& text) { return rtl::EncodeAnsiText(text).bytes; }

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

// What our last append left in a file, so the next one need not read it: valid while the
// file is the same one at the same size.
struct Known {
    dev_t device;
    ino_t inode;
    off_t size;
    Form form;
};
std::vector<Known> known;

Known* knownOf(const struct stat& st)
{
    for (Known& k : known)
        if (k.device == st.st_dev && k.inode == st.st_ino)
            return &k;
    return nullptr;
}

void remember(const struct stat& st, off_t size, Form form)
{
    if (Known* k = knownOf(st)) {
        k->size = size;
        k->form = form;
    } else {
        known.push_back({st.st_dev, st.st_ino, size, form});
    }
}

void forget(const struct stat& st)
{
    if (Known* k = knownOf(st))
        k->size = -1;
}

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long n = rtl::Sys().write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// After a failed close the handle is gone: the file is opened once more to cut it back.
void cutBack(const std::string& path, off_t size)
{
    const rtl::SysCalls& sys = rtl::Sys();
    const int fd = sys.open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK, 0);
    if (fd < 0)
        return;
    sys.ftruncate(fd, size);
    sys.close(fd);
}

}  // namespace

AppendFile::~AppendFile()
{
    if (fd_ >= 0)
        rtl::Sys().close(fd_);
}

bool AppendFile::open(const std::string& path)
{
    // Appending needs the file (the start-up creates it), as the run-time library's Append did;
    // a file we may not write is refused here, never replaced.
    const rtl::SysCalls& sys = rtl::Sys();
    if (fd_ >= 0)
        sys.close(fd_);
    fd_ = sys.open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK, 0);
    if (fd_ < 0)
        return false;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        sys.close(fd_);
        fd_ = -1;
        return false;
    }
    path_ = path;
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
    if (fd_ < 0)
        return false;
    const std::string text = std::move(text_);
    text_.clear();
    return add(text);
}

// Adding the collected text:
//   1. the file's size and form: remembered from our last append while the file is the same
//      one at the same size, else read once (an empty file is ASCII);
//   2. the text in the file's form: Windows-1252 where every character fits and the file is not
//      UTF-8 already; a misfit character in a Windows-1252 file turns the whole file into UTF-8,
//      the one case that rewrites it (through the atomic replace);
//   3. one write at the end; on failure the file is cut back to its old size;
//   4. the close is checked too, and a failure there cuts the file back as well.
bool AppendFile::add(const std::string& text)
{
    const rtl::SysCalls& sys = rtl::Sys();
    const int fd = fd_;
    fd_ = -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        sys.close(fd);
        return false;
    }
    const off_t oldSize = st.st_size;
    Form form = Form::Ascii;
    std::string old;
    const Known* k = knownOf(st);
    const bool readOld = oldSize > 0 && (!k || k->size != oldSize);
    try {
        if (readOld)
            old = rtl::ReadFileBytes(path_);
    } catch (const rtl::Exception&) {
        sys.close(fd);
        return false;
    }
    if (readOld)
        form = formOf(old);
    else if (oldSize > 0)
        form = k->form;

    std::string bytes;
    if (form == Form::Utf8) {
        bytes = text;
    } else if (form == Form::Ascii || rtl::FitsWindows1252(text)) {
        bytes = rtl::EncodeAnsiText(text).bytes;
    } else {
        // A Windows-1252 file that must take a character it cannot hold becomes UTF-8 as a whole.
        sys.close(fd);
        try {
            if (!readOld)
                old = rtl::ReadFileBytes(path_);
            const std::string whole = rtl::Windows1252ToUtf8(old) + text;
            rtl::WriteFileAtomic(path_, whole);
            if (::stat(path_.c_str(), &st) == 0)
                remember(st, st.st_size, formOf(whole));
            return true;
        } catch (const rtl::Exception&) {
            return false;
        }
    }

    if (!writeAll(fd, bytes)) {
        if (sys.ftruncate(fd, oldSize) != 0)
            forget(st);
        sys.close(fd);
        return false;
    }
    if (sys.close(fd) != 0) {
        forget(st);
        cutBack(path_, oldSize);
        return false;
    }
    remember(st, oldSize + static_cast<off_t>(bytes.size()), joined(form, formOf(bytes)));
    return true;
}

bool createEmpty(const std::string& path)
{
    const rtl::SysCalls& sys = rtl::Sys();
    const int fd = sys.open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0)
        return false;
    return sys.close(fd) == 0;
}

}  // namespace tempra
