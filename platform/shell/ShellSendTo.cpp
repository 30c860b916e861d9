// Send To targets from .desktop files and symbolic links.
#include "platform/shell/ShellSendTo.h"

#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellNames.h"
#include "platform/vcl/FileNames.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"

#include <QDir>
#include <QMap>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shell {

namespace {

// The general unescaping of a string value: \s \n \t \r \\.
QString unescapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default:
            // An unknown escape keeps its backslash, which ExpandExec relies on: \" in an Exec
            // line passes through here unchanged and is resolved there by the quoting rules.
            out += c;
            out += next;
            break;
        }
    }
    return out;
}

// A .desktop file is a few lines; a larger one is no entry of ours.
constexpr std::size_t kMaxDesktopEntry = std::size_t(1) << 20;

// The keys of the [Desktop Entry] group (unlocalized ones only).
QMap<QString, QString> readDesktopEntry(const QString& path)
{
    QMap<QString, QString> keys;
    std::string bytes;
    try {
        bytes = rtl::ReadFileBytes(vcl::EncodeName(path).toStdString(), kMaxDesktopEntry);
    } catch (const rtl::EInOutError&) {
        // A file that can't be read gives no keys, hence an empty Type, which both callers treat
        // as no target.
        return keys;
    }
    bool inGroup = false;
    const QStringList lines = QString::fromStdString(bytes).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Keys of other groups are skipped, so a Name or Exec further down can't stand in for
            // the main one.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        qsizetype equals = line.indexOf(u'=');
        // Drops lines without "=" as well as those with nothing before it.
        if (!inGroup || equals <= 0)
            continue;
        QString key = line.left(equals).trimmed();
        // The first of duplicate keys wins. A localized key such as Name[de] is stored under its
        // full text, so it never replaces Name. The value runs from the first "=", so later ones
        // stay part of it.
        if (!keys.contains(key))
            keys.insert(key, unescapeValue(line.mid(equals + 1).trimmed()));
    }
    return keys;
}

bool isProgram(const QString& path)
{
    // The regular-file test is needed because execute permission on a folder means it may be
    // entered, so access alone would accept folders.
    struct stat st {};
    return rtl::Sys().stat(vcl::EncodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           rtl::Sys().access(vcl::EncodeName(path).constData(), X_OK) == 0;
}

// The encoded form is pure ASCII, so Latin-1 loses nothing.
QString fileUrl(const QString& file) { return QString::fromLatin1(FileUrl(file).toEncoded()); }

}  // namespace

QString SendToFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is ignored like an unset one, since it would depend on the current folder.
    if (data.isEmpty() || !data.startsWith(u'/'))
        data = QDir::homePath() + "/.local/share";
    QString folder = data + "/vornfileexplorer/sendto";
    QStringList missing;
    // Climbs to the nearest existing folder and puts each missing one in front, so that parents
    // are made before their children. If only "/home/u" exists, the list runs from
    // "/home/u/.local" down to the full path.
    for (QString up = folder; up.size() > 1 && !IsFolder(up); up = up.left(up.lastIndexOf(u'/')))
        missing.prepend(up);
    for (const QString& path : missing) {
        // EEXIST is accepted because another process may have made the folder since the check
        // above.
        if (rtl::Sys().mkdir(vcl::EncodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return {};
    }
    return folder;
}

std::vector<SendToEntry> SendToEntries(const QString& folder)
{
    std::vector<SendToEntry> result;
    std::vector<FolderEntry> entries;
    int error = 0;
    // A read error gives an empty list, even when some entries were read before it.
    if (folder.isEmpty() || !ReadFolder(folder, entries, error))
        return result;
    for (const FolderEntry& entry : entries) {
        QString path = folder + u'/' + entry.name;
        struct stat st {};
        // ReadFolder reports what a link points to; here the entry itself matters, so it is looked
        // at again without following.
        if (rtl::Sys().lstat(vcl::EncodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISLNK(st.st_mode)) {
            // The target is not checked here: a dangling link is listed too, and ResolveSendTo
            // then gives None for it.
            result.push_back({path, entry.name, QString()});
        } else if (S_ISREG(st.st_mode) && entry.name.endsWith(".desktop")) {
            QMap<QString, QString> keys = readDesktopEntry(path);
            QString type = keys.value("Type");
            if ((type != "Link" && type != "Application") || keys.value("Hidden") == "true")
                continue;
            // The fallback cuts the 8 characters of ".desktop": "Mail.desktop" becomes "Mail".
            QString caption = keys.value("Name", entry.name.chopped(8));
            result.push_back({path, caption, keys.value("Icon")});
        }
    }
    // Captions that differ only in case keep the order in which the folder gave them.
    std::stable_sort(result.begin(), result.end(), [](const SendToEntry& a, const SendToEntry& b) {
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    return result;
}

SendToTarget ResolveSendTo(const QString& entryPath, const QString& file)
{
    // Starts as None, and each early return below leaves it so unless a target was found.
    SendToTarget target;
    struct stat st {};
    if (rtl::Sys().lstat(vcl::EncodeName(entryPath).constData(), &st) != 0)
        return target;
    if (S_ISLNK(st.st_mode)) {
        if (IsFolder(entryPath)) {
            target.kind = SendToTarget::Folder;
            target.folder = CanonicalPath(entryPath);
            // The root already ends in "/" and must not get a second one.
            if (!target.folder.endsWith(u'/'))
                target.folder += u'/';
        } else if (isProgram(entryPath)) {
            target.kind = SendToTarget::Program;
            target.program = CanonicalPath(entryPath);
            target.arguments = {file};
        }
        return target;
    }
    QMap<QString, QString> keys = readDesktopEntry(entryPath);
    QString type = keys.value("Type");
    if (type == "Link") {
        QUrl url(keys.value("URL"));
        // A URL that is not a local file gives an empty folder and so kind None.
        QString folder = url.isLocalFile() ? QDir::cleanPath(url.toLocalFile()) : QString();
        if (!folder.isEmpty() && IsFolder(folder)) {
            target.kind = SendToTarget::Folder;
            // cleanPath has removed any trailing slash except the root's, so "/mnt/usb" gets one
            // and "/" stays.
            target.folder = folder.endsWith(u'/') ? folder : folder + u'/';
        }
    } else if (type == "Application") {
        QStringList argv;
        if (!ExpandExec(keys.value("Exec"), file, keys.value("Name"), keys.value("Icon"), entryPath, argv))
            return target;
        target.kind = SendToTarget::Program;
        // ExpandExec succeeds only with a non-empty first argument, so there is one to take. It
        // must be removed before the rest is copied as the arguments.
        target.program = argv.takeFirst();
        target.arguments = argv;
        target.workingFolder = keys.value("Path");
    }
    return target;
}

// Steps: 1. split at unquoted blanks; inside double quotes a backslash escapes " ` $ and \;
// 2. a field code standing alone may become several arguments or none, one inside an argument
// becomes text; 3. without a file code, the file goes last.
bool ExpandExec(const QString& exec, const QString& file, const QString& name, const QString& icon,
                const QString& desktopFile, QStringList& argv)
{
    argv.clear();
    bool fileUsed = false;
    QString current;
    // Tells an empty argument from none: a quoted "" sets it while `current` stays empty, so
    // finish still adds an argument.
    bool inArgument = false;
    bool quoted = false;
    auto expand = [&](QChar code, QStringList& into) -> bool {
        switch (code.unicode()) {
        case 'f':
        case 'F':
            into << file;
            fileUsed = true;
            return true;
        case 'u':
        case 'U':
            into << fileUrl(file);
            fileUsed = true;
            return true;
        case 'i':
            if (!icon.isEmpty())
                into << "--icon" << icon;
            return true;
        case 'c': into << name; return true;
        case 'k': into << desktopFile; return true;
        case 'd':
        case 'D':
        case 'n':
        case 'N':
        case 'v':
        // Deprecated codes are accepted but add no value; any other letter makes the whole line
        // invalid.
        case 'm': return true;
        default: return false;
        }
    };
    auto finish = [&] {
        if (inArgument)
            argv << current;
        current.clear();
        inArgument = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                // The closing quote does not end the argument: "a b"c becomes the single argument
                // a bc.
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%') {
                // Inside quotes only %% is replaced; a field code such as %f stays as plain text
                // there.
                current += u'%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            // With no argument begun this adds nothing, so runs of blanks act as one.
            finish();
            continue;
        }
        if (c == u'"') {
            quoted = true;
            inArgument = true;
            continue;
        }
        if (c == u'%') {
            if (i + 1 == exec.size())
                return false;
            QChar code = exec[++i];
            if (code == u'%') {
                current += u'%';
                inArgument = true;
                continue;
            }
            QStringList values;
            if (!expand(code, values))
                return false;
            // `i` is already on the code letter, so the next character decides. Standing alone, %i
            // with icon "x" gives two arguments, and with no icon none, not an empty one.
            bool alone = !inArgument && (i + 1 == exec.size() || exec[i + 1] == u' ' || exec[i + 1] == u'\t');
            if (alone) {
                argv << values;
                continue;
            }
            // Within an argument the values become text: --open=%f with "/a b" stays one argument,
            // --open=/a b, because inserted values are not split again.
            current += values.join(u' ');
            inArgument = true;
            continue;
        }
        current += c;
        inArgument = true;
    }
    if (quoted)
        return false;
    finish();
    // Rejects a blank line, a line of codes that expand to nothing, and one whose program is a
    // quoted empty string.
    if (argv.isEmpty() || argv.first().isEmpty())
        return false;
    // Done last so that the file follows all the line's own arguments: "gimp -n" becomes gimp, -n,
    // file.
    if (!fileUsed)
        argv << file;
    return true;
}

}  // namespace shell
