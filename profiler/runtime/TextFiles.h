// The 8-bit text files of the profiler: reading PROFILE.INI, PROFLST.ASC and the
// deactivation list, and appending CR LF lines to the result files.
#pragma once

#include "platform/rtl/SysCalls.h"

#include <optional>
#include <string>
#include <vector>

namespace tempra {

// Lines of a text file as UTF-8, each cut to 255 characters; nullopt when it cannot be read.
std::optional<std::vector<std::string>> readTextLines(const std::string& path);

// GetPrivateProfileInt: the integer of key in section, or def when missing or not a number.
int readIniInt(const std::string& path, const std::string& section, const std::string& key, int def);

// A result file opened for appending (it must exist and be writable). Lines are collected and
// added by close() in one write, in the file's 8-bit form with CR LF ends, under the file's
// advisory lock (flock), which every change to a result file takes, in this process or another.
// The file is rewritten only to turn it into UTF-8; an append reads at most what others added
// since our last one, so it costs what it adds. A failed write cuts the file back to its old
// size: what earlier runs wrote stays. When a Windows-1252 file cannot be rewritten as UTF-8 (a
// folder we may not write), the lines go in as Windows-1252, a character it lacks as '?', and
// one message per program start says so; a list whose names must match exactly refuses them.
class AppendFile {
public:
    enum class Misfits { AsQuestionMarks, Refused };

    AppendFile() = default;
    // Destroyed without close(): nothing is added.
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // False when the file cannot be opened for writing (missing, not a file, not ours to write).
    bool open(const std::string& path, Misfits misfits = Misfits::AsQuestionMarks);
    void line(const std::string& text);  // cut to 255 characters
    bool close();                        // false when the lines could not all be added

private:
    bool add(const std::string& bytes);
    rtl::UniqueFd fd_;
    Misfits misfits_ = Misfits::AsQuestionMarks;
    std::string path_;
    std::string text_;
};

// Creates the file empty, or empties it in place under its lock (a file we may not write stays
// as it is); false on failure.
bool createEmpty(const std::string& path);

// Text cut to at most n characters (UTF-8 aware).
std::string cutText(const std::string& text, std::size_t n);
// Number of characters of a UTF-8 text.
std::size_t textLength(const std::string& text);

// The bytes a UTF-8 text has in an 8-bit result file.
std::string fileBytes(const std::string& text);

}  // namespace tempra
