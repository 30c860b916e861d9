// Helpers the grid's text file writers and readers share (not part of the grid's interface).
//
// Files are built in memory as UTF-8 and written once through rtl::WriteFileAtomic, in
// Windows-1252 when every character fits and as UTF-8 otherwise (rtl's one text codec).
#pragma once

#include <QFile>
#include <QString>
#include <QStringView>

#include <filesystem>
#include <string>
#include <string_view>

namespace zebgrid {

inline std::filesystem::path FilePath(const QString& fileName)
{
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

// Appends text as UTF-8 (an unpaired surrogate becomes U+FFFD).
void AppendUtf8(std::string& out, QStringView text);

inline QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The file's text, decoded by the codec's rule. A file that cannot be read raises
// EZebGridError "File <name> not found", before anything else happens.
std::string ReadGridTextFile(const QString& fileName);

// Encodes and replaces the file atomically; failures raise rtl::EInOutError.
void WriteGridTextFile(const QString& fileName, std::string_view utf8);

// Characters as a reader counts them: a surrogate pair is one.
int CharCount(QStringView text);

}  // namespace zebgrid
