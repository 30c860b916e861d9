// Text files of the profiler (see TextFiles.h).
#include "profiler/runtime/TextFiles.h"

#include "profiler/runtime/Ansi.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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

std::string fileBytes(const std::string& text) { return ansi::encode(text); }

std::optional<std::vector<std::string>> readTextLines(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {  // also a folder in place of the file
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const std::string text = ansi::decode(bytes);
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(cutText(line, 255));
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    return lines;
}

namespace {
std::string trim(const std::string& s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool sameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

int readIniInt(const std::string& path, const std::string& section, const std::string& key, int def)
{
    auto lines = readTextLines(path);
    if (!lines)
        return def;
    bool inSection = false;
    for (const std::string& raw : *lines) {
        std::string line = trim(raw);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            std::size_t close = line.find(']');
            inSection = close != std::string::npos && sameText(trim(line.substr(1, close - 1)), section);
            continue;
        }
        std::size_t eq = line.find('=');
        if (!inSection || eq == std::string::npos || !sameText(trim(line.substr(0, eq)), key))
            continue;
        // Like GetPrivateProfileInt: the leading decimal digits, with an optional sign.
        std::string value = trim(line.substr(eq + 1));
        std::size_t i = 0;
        bool negative = false;
        if (i < value.size() && (value[i] == '-' || value[i] == '+'))
            negative = value[i++] == '-';
        long long n = 0;
        bool any = false;
        while (i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) && n < 1000000000000LL) {
            n = n * 10 + (value[i++] - '0');
            any = true;
        }
        if (!any)
            return 0;
        return static_cast<int>(negative ? -n : n);
    }
    return def;
}

bool AppendFile::open(const std::string& path)
{
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return fd_ >= 0;
}

void AppendFile::line(const std::string& text)
{
    text_ += cutText(text, 255);
    text_ += '\n';
}

bool AppendFile::close()
{
    if (fd_ < 0)
        return false;
    // One encoding decision for the whole block, then CR LF line ends.
    std::string bytes;
    for (char c : ansi::encode(text_)) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    bool ok = true;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd_) != 0)
        ok = false;
    fd_ = -1;
    text_.clear();
    return ok;
}

AppendFile::~AppendFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool createEmpty(const std::string& path)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

}  // namespace tempra
