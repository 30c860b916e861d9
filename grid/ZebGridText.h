// Helpers the grid's text file writers and readers share (not part of the grid's interface).
//
// Files are written in Windows-1252 when every character fits and as UTF-8 otherwise (rtl's one
// text codec): most are built in memory as UTF-8 and written once through rtl::WriteFileAtomic;
// the CSV, whose files are the large ones, goes out in pieces through TextFileWriter.
#pragma once

#include "platform/rtl/TextFile.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/FileNames.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zebgrid {

inline std::filesystem::path FilePath(const QString& fileName)
{
    return std::filesystem::path(vcl::EncodeName(fileName).toStdString());
}

// Appends text as UTF-8 (an unpaired surrogate becomes U+FFFD).
void AppendUtf8(std::string& out, QStringView text);

// UTF-8 text of a cell, a U+FEFF at its start kept (only a file's first character is a mark).
inline QString FromUtf8(std::string_view text) { return vcl::TextFromUtf8(text); }

// The file's text, decoded by the codec's rule. A file that cannot be read raises
// EZebGridError "File <name> not found", before anything else happens.
std::string ReadGridTextFile(const QString& fileName);

// Encodes and replaces the file atomically; failures raise rtl::EInOutError.
void WriteGridTextFile(const QString& fileName, std::string_view utf8);

// Writes a text file in pieces through one reused buffer: in Windows-1252 while every character
// fits; the first one that does not, or Windows-1252 bytes that would read back as UTF-8, start
// the file over in UTF-8, which is the codec's rule without holding the whole text in memory. Failures raise
// rtl::EInOutError; the old file stays as it was.
class TextFileWriter {
public:
    // Ansi: the codec's rule. Oem: the text holds OEM bytes as the Windows-1252 characters of
    // those bytes (AnsiToOemText), which go out as those very bytes, since the reader takes them
    // as OEM bytes whatever they look like.
    enum class TBytes { Ansi, Oem };
    // Calls produce(writer) once, or twice when a character does not fit Windows-1252.
    static void Write(const QString& fileName, const std::function<void(TextFileWriter&)>& produce,
                      TBytes bytes = TBytes::Ansi);

    void Append(QLatin1String text);
    void Append(QStringView text);
    void AppendAscii(std::string_view text);
    void AppendUtf8(std::string_view text);

private:
    struct Misfit {};
    TextFileWriter(rtl::AtomicFileWriter& file, bool utf8);
    char* room(std::size_t bytes);
    void flush();
    rtl::AtomicFileWriter& file_;
    bool utf8_;
    bool started_ = false;
    rtl::Utf8Lookalike lookalike_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

// Rich text as bytes for the clipboard and drags, by the codec's rule (RTF is 7-bit text but
// for stray characters), and back: valid UTF-8 as UTF-8, anything else as Windows-1252.
QByteArray RtfToBytes(const QString& rtf);
QString RtfFromBytes(const QByteArray& bytes);

// Characters as a reader counts them: a surrogate pair is one.
int CharCount(QStringView text);

// Splits text into records and fields. The delimiter is UTF-8 (empty: every record is one
// field). A quoted field runs to its closing quote, across line breaks, "" standing for one
// quote; text after the closing quote up to the delimiter still belongs to the field, and an
// unclosed quote runs to the end of the text.
class CsvScanner {
public:
    struct Field {
        std::string_view text;
        bool quoted = false;
        bool lineBreak = false;  // a quoted field holding CR or LF
    };

    // quotes false: a double quote is a character like any other.
    CsvScanner(std::string_view text, std::string_view delimiter, bool quotes = true)
        : text_(text), delimiter_(delimiter), quotes_(quotes)
    {}

    bool AtEnd() const { return pos_ >= text_.size(); }

    // Calls onField for every field of the next record; false when no record is left.
    template <class OnField>
    bool ReadRecord(OnField onField)
    {
        if (pos_ >= text_.size())
            return false;
        for (;;) {
            Field field = NextField();
            onField(field);
            if (AtDelimiter()) {
                pos_ += delimiter_.size();
                continue;
            }
            if (pos_ < text_.size()) {  // at a line break
                if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
                    ++pos_;
                ++pos_;
            }
            return true;
        }
    }

private:
    bool AtDelimiter() const { return !delimiter_.empty() && text_.compare(pos_, delimiter_.size(), delimiter_) == 0; }
    bool AtLineEnd() const { return text_[pos_] == '\r' || text_[pos_] == '\n'; }

    Field NextField()
    {
        Field field;
        const std::size_t n = text_.size();
        if (pos_ >= n || !quotes_ || text_[pos_] != '"') {
            const std::size_t start = pos_;
            while (pos_ < n && !AtLineEnd() && !AtDelimiter())
                ++pos_;
            field.text = text_.substr(start, pos_ - start);
            return field;
        }
        field.quoted = true;
        ++pos_;
        const std::size_t start = pos_;
        bool plain = true;  // a view of the file will do: no doubled quote, nothing after it
        scratch_.clear();
        for (;;) {
            const std::size_t q = text_.find('"', pos_);
            const std::size_t stop = q == std::string_view::npos ? n : q;
            scratch_.append(text_.substr(pos_, stop - pos_));
            pos_ = stop;
            if (q == std::string_view::npos)
                break;
            ++pos_;
            if (pos_ < n && text_[pos_] == '"') {
                scratch_ += '"';
                ++pos_;
                plain = false;
                continue;
            }
            break;
        }
        const std::size_t closed = pos_;
        while (pos_ < n && !AtLineEnd() && !AtDelimiter())
            ++pos_;
        if (pos_ > closed) {
            scratch_.append(text_.substr(closed, pos_ - closed));
            plain = false;
        }
        field.text = plain ? text_.substr(start, scratch_.size()) : std::string_view(scratch_);
        field.lineBreak = field.text.find_first_of("\r\n") != std::string_view::npos;
        return field;
    }

    std::string_view text_;
    std::string_view delimiter_;
    bool quotes_;
    std::size_t pos_ = 0;
    std::string scratch_;
};

}  // namespace zebgrid
