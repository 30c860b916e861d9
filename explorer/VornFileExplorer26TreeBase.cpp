// The folder nodes of the tree and the picker: loading, lazy reading, paths and the path walk.
#include "explorer/VornFileExplorer26TreeBase.h"

#include "explorer/VornFileExplorer26.h"
#include "explorer/VornFileExplorer26Failure.h"
#include "explorer/VornFileExplorer26Responsive.h"
#include "platform/shell/ShellAttributes.h"
#include "platform/shell/ShellFileInfo.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellNames.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/FileNames.h"

#include <QCollator>
#include <QDir>
#include <QPointer>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <thread>

namespace vorn {

namespace {

constexpr int kKindRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;  // a folder's name; a volume's root with its "/"
constexpr int kLoadedRole = Qt::UserRole + 2;
constexpr int kIconRole = Qt::UserRole + 3;
constexpr int kOpenIconRole = Qt::UserRole + 4;
constexpr int kLoopRole = Qt::UserRole + 5;
constexpr int kReadRole = Qt::UserRole + 6;  // the id of the read under way

struct SubFolder {
    QString name;
    QString shown;  // the readable name, the sort order's key
    bool hasSubFolders = false;
    bool loop = false;
};

struct FolderRead {
    std::vector<SubFolder> folders;
    int error = 0;
    bool read = false;
};

// `folder` is `path` or lies below it.
bool isSelfOrBelow(const QString& folder, const QString& path)
{
    return folder == path || path == "/" || folder.startsWith(path + u'/');
}

// True when the folder holds a sub-folder. A folder that cannot be opened says yes, so the user
// can open it and be told why it shows nothing.
bool hasSubFolders(const QString& path)
{
    int error = 0;
    return shell::HasSubFolder(path, error) || error != 0;
}

// The sub-folders of a folder, sorted by their readable names (locale order, letter case
// aside), each with whether it holds a sub-folder and whether it is a link back to a folder
// at or above this one.
FolderRead readSubFolders(const QString& folder)
{
    FolderRead result;
    std::vector<shell::FolderEntry> entries;
    result.read = shell::ReadFolder(folder, entries, result.error);
    QString real = shell::CanonicalPath(folder);
    for (const shell::FolderEntry& entry : entries) {
        if (!(entry.attributes & faDirectory))
            continue;
        SubFolder sub;
        sub.name = entry.name;
        sub.shown = vcl::DisplayName(entry.name);
        QString path = JoinPath(folder, entry.name);
        if (shell::IsLink(path)) {
            QString target = shell::CanonicalPath(path);
            sub.loop = target.isEmpty() || real.isEmpty() || isSelfOrBelow(real, target);
        }
        result.folders.push_back(std::move(sub));
    }
    // Whether each sub-folder holds a folder costs one open and read of it: a few threads share
    // the work when there are many.
    size_t count = result.folders.size();
    size_t threads = count < 512 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    auto check = [&](size_t part) {
        for (size_t i = part; i < count; i += threads) {
            SubFolder& sub = result.folders[i];
            sub.hasSubFolders = !sub.loop && hasSubFolders(JoinPath(folder, sub.name));
        }
    };
    // Every helper is waited for before an exception leaves: they use this frame's data.
    std::vector<QFuture<void>> helpers;
    for (size_t part = 1; part < threads; ++part)
        helpers.push_back(QtConcurrent::run(check, part));
    std::exception_ptr failed;
    try {
        check(0);
    } catch (...) {
        failed = std::current_exception();
    }
    for (QFuture<void>& helper : helpers) {
        try {
            WaitForWork(helper);
        } catch (...) {
            if (!failed)
                failed = std::current_exception();
        }
    }
    if (failed)
        std::rethrow_exception(failed);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(result.folders.size());
    for (size_t i = 0; i < result.folders.size(); ++i)
        keys.emplace_back(collator.sortKey(result.folders[i].shown), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<SubFolder> sorted;
    sorted.reserve(keys.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(result.folders[key.second]));
    result.folders = std::move(sorted);
    return result;
}

}  // namespace

// One read of a node's folder: what it reads, who waits for it, and its result.
struct TVornDirTreeBase::Read {
    QPersistentModelIndex node;
    QString path;
    bool report = false;
    std::vector<Then> then;
    std::shared_ptr<FolderRead> result = std::make_shared<FolderRead>();
    QFutureWatcher<void>* watcher = nullptr;
};

// The path walk under way: the names left to match, and the node whose read it waits for.
struct TVornDirTreeBase::Walk {
    quint64 id = 0;
    QStringList names;
    int part = 0;
    QPersistentModelIndex at;
    Then done;
};

TVornDirTreeBase::TVornDirTreeBase(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    connect(this, &QTreeWidget::itemExpanded, this,
            vcl::Guarded([this](QTreeWidgetItem* node) { NodeExpanding(node); }));
    connect(this, &QTreeWidget::currentItemChanged, this,
            vcl::Guarded(
                [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { CurrentChanged(current, previous); }));
}

TVornDirTreeBase::~TVornDirTreeBase() = default;

void TVornDirTreeBase::LoadRoot()
{
    setUpdatesEnabled(false);
    clear();
    auto* root = new QTreeWidgetItem(this);
    root->setText(0, QStringLiteral("Computer"));
    root->setData(0, kKindRole, int(nkRoot));
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    int icon = shell::ComputerIconIndex();
    SetNodeIcons(root, icon, icon);
    setUpdatesEnabled(true);
}

// "/" is always among the volumes, and the home folder follows them unless it is a volume's root.
void TVornDirTreeBase::LoadDrives()
{
    QTreeWidgetItem* root = RootNode();
    if (!root) {
        LoadRoot();
        root = RootNode();
    }
    setUpdatesEnabled(false);
    qDeleteAll(root->takeChildren());
    QList<shell::Volume> volumes = shell::volumeSource().volumes();
    if (std::none_of(volumes.begin(), volumes.end(), [](const shell::Volume& v) { return v.root == "/"; })) {
        shell::Volume slash;
        slash.root = QStringLiteral("/");
        slash.driveType = shell::dtFixed;
        volumes.prepend(slash);
    }
    for (const shell::Volume& volume : volumes)
        NewDriveNode(AddBackslash(volume.root), DriveCaption(volume), shell::VolumeIconIndex(volume.driveType));
    QString home = QDir::homePath();
    if (home.startsWith(u'/') &&
        std::none_of(volumes.begin(), volumes.end(), [&](const shell::Volume& v) { return v.root == home; }))
        NewDriveNode(AddBackslash(home), QStringLiteral(" (~)  Home"), shell::IconIndex(QString(), true));
    root->setData(0, kLoadedRole, true);
    root->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    setRootIsDecorated(true);
    setUpdatesEnabled(true);
}

QTreeWidgetItem* TVornDirTreeBase::NewDriveNode(const QString& root, const QString& text, int icon)
{
    auto* node = new QTreeWidgetItem(RootNode());
    node->setText(0, text);
    node->setData(0, kKindRole, int(nkDrive));
    node->setData(0, kNameRole, root);
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    SetNodeIcons(node, icon, icon);
    return node;
}

QTreeWidgetItem* TVornDirTreeBase::RootNode() const { return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr; }

TVornDirTreeBase::TNodeKind TVornDirTreeBase::NodeKind(const QTreeWidgetItem* node)
{
    return node ? TNodeKind(node->data(0, kKindRole).toInt()) : nkRoot;
}

QString TVornDirTreeBase::NodeName(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kNameRole).toString() : QString();
}

bool TVornDirTreeBase::IsLoopNode(const QTreeWidgetItem* node) { return node && node->data(0, kLoopRole).toBool(); }

QTreeWidgetItem* TVornDirTreeBase::NodeAbove(QTreeWidgetItem* node)
{
    if (!node)
        return nullptr;
    QTreeWidgetItem* parent = node->parent();
    QTreeWidget* tree = node->treeWidget();
    int at = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
    if (at == 0)
        return parent;
    QTreeWidgetItem* above = parent ? parent->child(at - 1) : tree->topLevelItem(at - 1);
    while (above->isExpanded() && above->childCount() > 0)
        above = above->child(above->childCount() - 1);
    return above;
}

QTreeWidgetItem* TVornDirTreeBase::NodeBelow(QTreeWidgetItem* node)
{
    if (!node)
        return nullptr;
    if (node->isExpanded() && node->childCount() > 0)
        return node->child(0);
    for (; node; node = node->parent()) {
        QTreeWidgetItem* parent = node->parent();
        QTreeWidget* tree = node->treeWidget();
        int at = parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node);
        int count = parent ? parent->childCount() : tree->topLevelItemCount();
        if (at + 1 < count)
            return parent ? parent->child(at + 1) : tree->topLevelItem(at + 1);
    }
    return nullptr;
}

int TVornDirTreeBase::NodeIcon(const QTreeWidgetItem* node) { return node ? node->data(0, kIconRole).toInt() : -1; }

bool TVornDirTreeBase::IsFolder(const QString& path) { return shell::IsFolder(path); }

void TVornDirTreeBase::SetNodeName(QTreeWidgetItem* node, const QString& name)
{
    node->setData(0, kNameRole, name);
    node->setText(0, vcl::DisplayName(name));
}

// Walks from the node up to its volume: each folder contributes its name.
QString TVornDirTreeBase::GetNodePath(const QTreeWidgetItem* node) const
{
    QStringList names;
    for (; node; node = node->parent()) {
        switch (NodeKind(node)) {
        case nkRoot: return {};
        case nkDrive: {
            QString path = NodeName(node);
            return names.isEmpty() ? path : path + names.join(u'/');
        }
        case nkFolder: names.prepend(NodeName(node)); break;
        }
    }
    return {};
}

void TVornDirTreeBase::NodeExpanding(QTreeWidgetItem* node, std::function<void(bool)> then)
{
    ExpandNode(node, std::move(then), true);
}

void TVornDirTreeBase::ExpandNode(QTreeWidgetItem* node, Then then, bool report)
{
    auto finish = [&then](bool read) {
        if (then)
            then(read);
    };
    if (node) {
        if (quint64 id = node->data(0, kReadRole).toULongLong(); reads_.count(id)) {
            Read& pending = *reads_[id];
            pending.report = pending.report || report;
            if (then)
                pending.then.push_back(std::move(then));
            return;
        }
    }
    if (!node || node->childCount() > 0 || node->data(0, kLoadedRole).toBool())
        return finish(true);
    if (NodeKind(node) == nkRoot) {
        LoadDrives();
        return finish(true);
    }
    node->setData(0, kLoadedRole, true);
    QString path = GetNodePath(node);
    // A folder reached again through a link is not read again below itself.
    bool loop = IsLoopNode(node);
    QString real = shell::CanonicalPath(path);
    for (QTreeWidgetItem* above = node->parent(); !loop && above && NodeKind(above) != nkRoot; above = above->parent())
        loop = !real.isEmpty() && shell::CanonicalPath(GetNodePath(above)) == real;
    if (loop) {
        node->setData(0, kLoopRole, true);
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        return finish(false);
    }
    auto read = std::make_unique<Read>();
    read->report = report;
    if (then)
        read->then.push_back(std::move(then));
    StartRead(node, std::move(read));
}

void TVornDirTreeBase::StartRead(QTreeWidgetItem* node, std::unique_ptr<Read> read)
{
    quint64 id = ++lastRead_;
    node->setData(0, kReadRole, id);
    read->node = QPersistentModelIndex(indexFromItem(node));
    read->path = GetNodePath(node);
    read->watcher = new QFutureWatcher<void>(this);
    connect(read->watcher, &QFutureWatcherBase::finished, this, vcl::Guarded([this, id] { ReadDone(id); }));
    auto result = read->result;
    QString path = read->path;
    QFutureWatcher<void>* watcher = read->watcher;
    reads_[id] = std::move(read);
    watcher->setFuture(QtConcurrent::run([result, path] { *result = readSubFolders(path); }));
}

// Steps: 1. the read leaves the reads under way; 2. a node deleted meanwhile drops it, one
// renamed meanwhile reads again under its new path; 3. an exception that escaped the worker
// leaves the node without children and is shown; 4. the children come in, an unreadable folder
// is reported when the user opened it; 5. those waiting for it go on.
void TVornDirTreeBase::ReadDone(quint64 id)
{
    auto found = reads_.find(id);
    if (found == reads_.end())
        return;
    std::unique_ptr<Read> read = std::move(found->second);
    reads_.erase(found);
    read->watcher->deleteLater();
    QTreeWidgetItem* node = read->node.isValid() ? itemFromIndex(read->node) : nullptr;
    if (node)
        node->setData(0, kReadRole, QVariant());
    bool ok = false;
    std::exception_ptr failed;
    try {
        QFuture<void> done = read->watcher->future();
        WaitForWork(done);
        ok = true;
    } catch (...) {
        failed = std::current_exception();
    }
    if (node && ok && GetNodePath(node) != read->path) {
        read->result = std::make_shared<FolderRead>();
        StartRead(node, std::move(read));
        return;
    }
    bool folderRead = false;
    if (node && ok) {
        AddSubFolderNodes(node, *read);
        folderRead = read->result->read;
        if (!folderRead && read->report)
            ReportUnreadable(node, read->result->error);
    } else if (node) {
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    if (failed)
        vcl::HandleException(failed);
    QPointer<TVornDirTreeBase> alive(this);
    for (Then& then : read->then) {
        if (!alive)
            return;
        then(folderRead);
    }
}

void TVornDirTreeBase::AddSubFolderNodes(QTreeWidgetItem* node, const Read& read)
{
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(read.result->folders.size()));
    int icon = shell::IconIndex(QString(), true), openIcon = shell::IconIndex(QString(), true, true);
    for (const SubFolder& sub : read.result->folders) {
        auto* child = new QTreeWidgetItem;
        child->setText(0, sub.shown);
        child->setData(0, kKindRole, int(nkFolder));
        child->setFlags(child->flags() | Qt::ItemIsEditable);
        child->setData(0, kNameRole, sub.name);
        if (sub.loop)
            child->setData(0, kLoopRole, true);
        child->setChildIndicatorPolicy(sub.hasSubFolders ? QTreeWidgetItem::ShowIndicator
                                                         : QTreeWidgetItem::DontShowIndicator);
        SetNodeIcons(child, icon, openIcon);
        children.append(child);
    }
    node->setChildIndicatorPolicy(children.isEmpty() ? QTreeWidgetItem::DontShowIndicator
                                                     : QTreeWidgetItem::ShowIndicator);
    node->addChildren(children);
}

void TVornDirTreeBase::ReportUnreadable(QTreeWidgetItem* node, int error)
{
    if (error == ENOENT || error == ENOTDIR) {
        // The user may have moved on while the folder was read, and the message box serves
        // events: the node is found again afterwards, and the selection stays unless it was there.
        QPersistentModelIndex gone(indexFromItem(node));
        ReportNotFound(GetNodePath(node));
        node = gone.isValid() ? itemFromIndex(gone) : nullptr;
        if (!node || NodeKind(node) != nkFolder)
            return;
        if (currentItem() == node)
            RemoveNode(node);
        else
            DropNode(node);
        return;
    }
    ReportFailure(TFailure::CantReadFolder, AddBackslash(GetNodePath(node)), error);
}

void TVornDirTreeBase::ReportNotFound(const QString& path) { ReportFailure(TFailure::NotFound, path); }

QTreeWidgetItem* TVornDirTreeBase::FindNode(const QString& path) const
{
    QString wanted = AddBackslash(path);
    QTreeWidgetItem* root = RootNode();
    if (!root)
        return nullptr;
    QList<QTreeWidgetItem*> pending;
    for (int i = 0; i < root->childCount(); ++i)
        pending.append(root->child(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem* node = pending.takeLast();
        QString nodePath = AddBackslash(GetNodePath(node));
        if (nodePath == wanted)
            return node;
        if (wanted.startsWith(nodePath)) {
            for (int i = 0; i < node->childCount(); ++i)
                pending.append(node->child(i));
        }
    }
    return nullptr;
}

// Steps: 1. only an existing folder is walked ("/" included); 2. a walk under way ends; 3. the
// drives are loaded and the tree collapsed; 4. the volume (or home) node with the longest root
// that starts the path is selected and expanded; 5. once a node's folder is read, the following
// name selects and expands the child of that exact name (names are case-sensitive here); the
// walk stops at the first name not found, or when the node it waits for goes.
bool TVornDirTreeBase::WalkPath(const QString& path, std::function<void(bool)> done)
{
    if (path.isEmpty() || !path.startsWith(u'/') || path.contains(QChar(0)) || !IsFolder(path))
        return false;
    QString wanted = AddBackslash(QDir::cleanPath(path));
    if (walk_)
        EndWalk(false);
    QTreeWidgetItem* root = RootNode();
    if (!root || root->childCount() == 0)
        LoadDrives();
    root = RootNode();
    setUpdatesEnabled(false);
    collapseAll();
    setUpdatesEnabled(true);
    QTreeWidgetItem* current = nullptr;
    int longest = -1;
    for (int i = 0; i < root->childCount(); ++i) {
        QString top = NodeName(root->child(i));
        if (wanted.startsWith(top) && top.size() > longest) {
            current = root->child(i);
            longest = int(top.size());
        }
    }
    if (!current)
        return false;
    root->setExpanded(true);
    walk_ = std::make_unique<Walk>();
    walk_->id = ++lastWalk_;
    walk_->names = wanted.mid(longest).split(u'/', Qt::SkipEmptyParts);
    walk_->at = QPersistentModelIndex(indexFromItem(current));
    walk_->done = std::move(done);
    setCurrentItem(current);
    ExpandNode(
        current, [this, id = walk_->id](bool) { WalkOn(id); }, false);
    return true;
}

// The node the walk waited for has been read: on to the next name.
void TVornDirTreeBase::WalkOn(quint64 id)
{
    if (!walk_ || walk_->id != id)
        return;
    QTreeWidgetItem* current = walk_->at.isValid() ? itemFromIndex(walk_->at) : nullptr;
    if (!current)
        return EndWalk(false);
    current->setExpanded(current->childCount() > 0);
    if (walk_->part == walk_->names.size()) {
        // A key may have moved the selection while this node was read.
        setCurrentItem(current);
        scrollToItem(current);
        return EndWalk(true);
    }
    const QString& name = walk_->names[walk_->part];
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < current->childCount() && !next; ++i) {
        if (NodeName(current->child(i)) == name)
            next = current->child(i);
    }
    if (!next)
        return EndWalk(false);
    ++walk_->part;
    walk_->at = QPersistentModelIndex(indexFromItem(next));
    setCurrentItem(next);
    ExpandNode(
        next, [this, id](bool) { WalkOn(id); }, false);
}

void TVornDirTreeBase::StopWalk()
{
    if (walk_)
        EndWalk(false);
}

void TVornDirTreeBase::EndWalk(bool walked)
{
    Then done = std::move(walk_->done);
    walk_.reset();
    if (done)
        done(walked);
}

void TVornDirTreeBase::RemoveNode(QTreeWidgetItem* node)
{
    if (!node || NodeKind(node) != nkFolder)
        return;
    setCurrentItem(node->parent());
    DropNode(node);
}

void TVornDirTreeBase::DropNode(QTreeWidgetItem* node)
{
    QTreeWidgetItem* parent = node->parent();
    delete node;
    if (parent->childCount() == 0)
        parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

void TVornDirTreeBase::SetNodeIcons(QTreeWidgetItem* node, int icon, int openIcon)
{
    node->setData(0, kIconRole, icon);
    node->setData(0, kOpenIconRole, openIcon);
    node->setIcon(0, shell::IconAt(icon));
}

// The current node shows its open icon.
void TVornDirTreeBase::CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (previous)
        previous->setIcon(0, shell::IconAt(previous->data(0, kIconRole).toInt()));
    if (current)
        current->setIcon(0, shell::IconAt(current->data(0, kOpenIconRole).toInt()));
}

}  // namespace vorn
