// Icons and type names through QMimeDatabase (by extension) and the icon theme.
#include "platform/shell/ShellFileInfo.h"

#include "platform/shell/ShellVolumes.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStyle>

#include <vector>

namespace shell {

namespace {

struct IconList {
    QHash<QString, int> byKey;
    std::vector<QIcon> icons;
};

IconList& iconList()
{
    static IconList list;
    return list;
}

// Without a desktop session no icon theme is chosen and only the bare "hicolor" theme is searched,
// which has no MIME-type icons; then the Adwaita theme (a package dependency) fills in. A platform
// without a desktop theme (offscreen) may not even search the data folders' icon themes.
void chooseFallbackTheme()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor")
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder))
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
    // Nor choose a theme at all, and then no theme is searched.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
}

QIcon standardIcon(QStyle::StandardPixmap which)
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return app->style()->standardIcon(which);
    return {};
}

// One entry per icon name: the theme's icon, or the style's standard icon when the theme has none.
int indexFor(const QString& themeName, const QString& genericName, QStyle::StandardPixmap fallback)
{
    IconList& list = iconList();
    auto found = list.byKey.constFind(themeName);
    if (found != list.byKey.constEnd())
        return *found;
    chooseFallbackTheme();
    QIcon icon = QIcon::fromTheme(themeName);
    if (icon.isNull() && !genericName.isEmpty())
        icon = QIcon::fromTheme(genericName);
    if (icon.isNull())
        icon = standardIcon(fallback);
    int index = int(list.icons.size());
    list.icons.push_back(icon);
    list.byKey.insert(themeName, index);
    return index;
}

QMimeType mimeByName(const QString& fileName)
{
    static QMimeDatabase database;
    return database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
}

// The last extension, without its dot; empty for none (a leading dot starts no extension).
QString suffixOf(const QString& fileName)
{
    qsizetype dot = fileName.lastIndexOf(u'.');
    return dot <= 0 ? QString() : fileName.mid(dot + 1);
}

}  // namespace

QString TypeName(const QString& fileName, bool folder)
{
    if (folder)
        return QStringLiteral("Folder");
    QMimeType mime = mimeByName(fileName);
    if (mime.isValid() && !mime.isDefault()) {
        // Descriptions are looked up once per type.
        static QHash<QString, QString> comments;
        auto found = comments.constFind(mime.name());
        if (found == comments.constEnd())
            found = comments.insert(mime.name(), mime.comment().left(80));
        if (!found->isEmpty())
            return *found;
    }
    QString suffix = suffixOf(fileName);
    if (suffix.isEmpty())
        return QStringLiteral("File");
    return (suffix.toUpper() + " File").left(80);
}

int IconIndex(const QString& fileName, bool folder, bool open)
{
    if (folder)
        return open ? indexFor(QStringLiteral("folder-open"), QStringLiteral("folder"), QStyle::SP_DirOpenIcon)
                    : indexFor(QStringLiteral("folder"), QString(), QStyle::SP_DirIcon);
    QMimeType mime = mimeByName(fileName);
    if (!mime.isValid() || mime.isDefault())
        return indexFor(QStringLiteral("text-x-generic"), QString(), QStyle::SP_FileIcon);
    return indexFor(mime.iconName(), mime.genericIconName(), QStyle::SP_FileIcon);
}

int VolumeIconIndex(int driveType)
{
    switch (driveType) {
    case dtRemovable:
        return indexFor(QStringLiteral("drive-removable-media"), QStringLiteral("drive-harddisk"),
                        QStyle::SP_DriveFDIcon);
    case dtCDRom:
        return indexFor(QStringLiteral("drive-optical"), QStringLiteral("media-optical"), QStyle::SP_DriveCDIcon);
    case dtRemote:
        return indexFor(QStringLiteral("folder-remote"), QStringLiteral("network-server"), QStyle::SP_DriveNetIcon);
    default: return indexFor(QStringLiteral("drive-harddisk"), QString(), QStyle::SP_DriveHDIcon);
    }
}

int ComputerIconIndex() { return indexFor(QStringLiteral("computer"), QString(), QStyle::SP_ComputerIcon); }

QIcon IconAt(int index)
{
    const IconList& list = iconList();
    if (index < 0 || size_t(index) >= list.icons.size())
        return {};
    return list.icons[size_t(index)];
}

QIcon ThemeIcon(const QStringList& names, QStyle::StandardPixmap fallback)
{
    chooseFallbackTheme();
    for (const QString& name : names) {
        QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull())
            return icon;
    }
    return standardIcon(fallback);
}

QIcon DesktopEntryIcon(const QString& icon)
{
    if (icon.isEmpty())
        return {};
    if (QFileInfo(icon).isAbsolute())
        return QFileInfo(icon).isFile() ? QIcon(icon) : QIcon();
    static const QStringList kExtensions{".png", ".svg", ".xpm"};
    QString name = icon;
    for (const QString& extension : kExtensions) {
        if (name.endsWith(extension, Qt::CaseInsensitive))
            name.chop(extension.size());
    }
    chooseFallbackTheme();
    QIcon themed = QIcon::fromTheme(name);
    if (!themed.isNull())
        return themed;
    // Where programs put their icons before there were themes.
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "pixmaps", QStandardPaths::LocateDirectory)) {
        for (const QString& extension : kExtensions) {
            QString path = folder + u'/' + name + extension;
            if (QFileInfo(path).isFile())
                return QIcon(path);
        }
    }
    return {};
}

}  // namespace shell
