// Paths by bytes: shortened names, file URLs, parent folders, canonical paths.
#include "platform/shell/ShellNames.h"

#include "platform/vcl/FileNames.h"

#include <QUrl>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace shell {

// Converts between paths and their byte form, so that cutting, URL encoding and resolving work on
// the bytes the file system holds; the helpers share no state.
QByteArray ShortenedName(const QByteArray& name, qsizetype maxBytes)
{
    if (name.size() <= maxBytes)
        return name;
    qsizetype cut = maxBytes;
    // Steps back over continuation bytes: "aé" is 61 C3 A9, so a limit of 2 lands on A9, moves to
    // C3 and keeps "a".
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return name.left(cut > 0 ? cut : maxBytes);
}

QUrl FileUrl(const QString& path)
{
    return QUrl::fromEncoded("file://" + vcl::EncodeName(path).toPercentEncoding("/"), QUrl::StrictMode);
}

QString ParentFolder(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/usr/bin" gives "/usr"; "/usr" has its slash at 0 and gives "/".
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString CanonicalPath(const QString& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(vcl::EncodeName(path).constData(), resolved))
        return {};
    return vcl::DecodeName(resolved, qsizetype(std::strlen(resolved)));
}

}  // namespace shell
