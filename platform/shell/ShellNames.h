// Paths by bytes in the shell: shortened names, file URLs, parents and canonical paths.
//
// Names that are not UTF-8 are held as vcl::DecodeName gives them (platform/vcl/FileNames.h);
// these helpers keep their bytes.
#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

namespace shell {

// The name's bytes cut to at most `maxBytes`, at the start of a UTF-8 character where there is
// one: for names made from another name plus a suffix, which must still fit in NAME_MAX.
QByteArray ShortenedName(const QByteArray& name, qsizetype maxBytes);

// The file: URL of an absolute path, built from its bytes (each byte outside the unreserved
// characters and "/" percent-encoded), so a name that is not UTF-8 keeps its bytes.
QUrl FileUrl(const QString& path);

// The folder holding an absolute path ("/" for a name at the root).
QString ParentFolder(const QString& path);

// The canonical path (links and "..") of an existing path; empty when it cannot be resolved.
QString CanonicalPath(const QString& path);

}  // namespace shell
