// ANSI text files: CR LF lines through the text codec, checked writes, atomic replace.
//
// Replaces Pascal's AssignFile/Reset/Rewrite/Append/ReadLn/WriteLn/CloseFile on text files and
// TStringList.LoadFromFile/SaveToFile. Text in memory is UTF-8; the bytes on disk follow
// TextCodec.h (Windows-1252 when every character fits, else UTF-8). How it
// writes: a writer collects the whole text and writes it at Close(), to a temporary file
// beside the target that is then renamed over it, so a failed write never leaves a half file
// nor destroys the old one. Every failure raises EInOutError naming the file, ErrorCode = errno.
//
// API:
//   ReadFileBytes(path)                       whole file; EInOutError (ENOENT when missing)
//   ReadFileBytes(path, limit)                whole regular file of at most `limit` bytes; EFBIG
//                                             when larger (or grown larger while read), EISDIR
//                                             for a folder, EINVAL for other kinds (FIFO, device)
//   ReadFilePieces(path, limit, opened, piece [, keepOpen])
//                                             the same file handed to piece() in pieces of up to
//                                             64 KiB as they are read, until it answers false;
//                                             `opened` gets the status of the file read; with
//                                             keepOpen its descriptor is returned open (its
//                                             owner closes it), else an empty owner
//   WriteFileAtomic(path, bytes)              temp beside + fsync + rename; follows symbolic links
//                                             (a dangling one: creates its target), keeps the old
//                                             file's mode (and owner where allowed), a new file
//                                             follows the umask; refuses a file the user could not
//                                             open for writing (EInOutError, the file unchanged);
//                                             removes temporary files a killed writer left
//   CopyFileAtomic(source, target)            the same for a copy: source's bytes, mode and times;
//                                             replaces the entry `target` (a link is not followed)
//   AtomicFileWriter w(path); w.Write(bytes)...; w.Commit();
//                                             WriteFileAtomic in pieces (bytes go to the temporary
//                                             file as they come); Restart() drops what was written;
//                                             destroyed without Commit(): the target stays as it was;
//                                             TemporaryPath() lets a library that writes by name
//                                             write the temporary file, which Commit() then places
//   TemporaryNameBeside(target)               a fresh name beside target for an entry that will be
//                                             renamed over it: the one scheme of every replace
//                                             (the name, cut to fit, ".tmp", eight random characters)
//   SplitLines(text, breaks)                  lines of a text (no empty last line after a final break)
//   AnsiTextReader r(path [, breaks]);  while (r.ReadLn(line)) ...;  r.Eof(); r.Encoding()
//   AnsiTextWriter w(path [, mode, policy]);  w.Write(s); w.WriteLn(s); w.Close();
//       mode Append keeps an existing file's text in front (a missing file starts empty);
//       policy Windows1252Only makes a misfit character an EConvertError at Close()
//       (for files whose reader knows nothing but Windows-1252). Destroyed without Close():
//       nothing is written.
//   ReadAnsiLines(path [, breaks]), WriteAnsiLines(path, lines [, policy])  the whole file at once
//
// LineBreaks::CrLf is Pascal's ReadLn: a line runs up to its CR (an LF right after the CR is
// part of the break, a lone LF stays in the line). LineBreaks::Any also ends lines at a lone LF
// (TStringList). Writers always end lines with CR LF.
#pragma once

#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextCodec.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <sys/stat.h>

namespace rtl {

enum class LineBreaks { CrLf, Any };
enum class WriteMode { Rewrite, Append };
enum class AnsiPolicy { Auto, Windows1252Only };

std::string ReadFileBytes(const std::filesystem::path& file);
std::string ReadFileBytes(const std::filesystem::path& file, std::size_t limit);
UniqueFd ReadFilePieces(const std::filesystem::path& file, std::size_t limit, struct stat& opened,
                        const std::function<bool(std::string_view)>& piece, bool keepOpen = false);
void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
void CopyFileAtomic(const std::filesystem::path& source, const std::filesystem::path& target);
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target);

class AtomicFileWriter {
public:
    // Opens the temporary file beside the target; EInOutError when it cannot be created.
    explicit AtomicFileWriter(const std::filesystem::path& file);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Restart();
    // The temporary file's name, for a library that writes a file by name: it writes there
    // (replacing the file is allowed), then Commit() puts what the name holds in place.
    const std::filesystem::path& TemporaryPath();
    // Syncs the temporary file and renames it over the target; the writer is done afterwards.
    void Commit();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

std::vector<std::string> SplitLines(std::string_view text, LineBreaks breaks = LineBreaks::CrLf);

class AnsiTextReader {
public:
    explicit AnsiTextReader(const std::filesystem::path& file, LineBreaks breaks = LineBreaks::CrLf);

    // Next line without its break; false at the end of the file.
    bool ReadLn(std::string& line);
    bool Eof() const { return next_ >= lines_.size(); }
    TextEncoding Encoding() const { return encoding_; }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    TextEncoding encoding_ = TextEncoding::Windows1252;
};

class AnsiTextWriter {
public:
    explicit AnsiTextWriter(std::filesystem::path file, WriteMode mode = WriteMode::Rewrite,
                            AnsiPolicy policy = AnsiPolicy::Auto);
    ~AnsiTextWriter() = default;
    AnsiTextWriter(const AnsiTextWriter&) = delete;
    AnsiTextWriter& operator=(const AnsiTextWriter&) = delete;

    void Write(std::string_view text) { text_ += text; }
    void WriteLn(std::string_view text = {})
    {
        text_ += text;
        text_ += "\r\n";
    }
    // Encodes and writes the file; the writer is done afterwards (further calls are errors).
    void Close();
    const std::filesystem::path& FileName() const { return file_; }

private:
    std::filesystem::path file_;
    AnsiPolicy policy_;
    std::string text_;
    bool closed_ = false;
};

std::vector<std::string> ReadAnsiLines(const std::filesystem::path& file, LineBreaks breaks = LineBreaks::CrLf);
void WriteAnsiLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    AnsiPolicy policy = AnsiPolicy::Auto);

}  // namespace rtl
