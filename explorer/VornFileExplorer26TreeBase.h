// TVornDirTreeBase: the folder nodes the folder tree and the drop-down folder picker share.
//
// One root node (the computer), one node per volume below it ("/" always among them) and one for
// the home folder, and the folders below those, read when a node is first expanded. A node's
// path is built from the names along it, so a renamed node needs no rewrite of its subtree.
// Folders are read on a pool thread and nothing here waits for one: the node's children come
// in when the read's watcher says finished, and what needs them (the path walk) goes on from
// there. A folder that cannot be read shows no children, and a link that leads back to a folder
// above it is shown but never expanded.
#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

namespace vorn {

class TVornDirTreeBase : public QTreeWidget {
    Q_OBJECT

public:
    // Node levels: the root, a volume (or the home folder), a folder.
    enum TNodeKind { nkRoot = 0, nkDrive = 1, nkFolder = 2 };

    explicit TVornDirTreeBase(QWidget* parent = nullptr);
    ~TVornDirTreeBase() override;

    // Clears all nodes and adds the root.
    void LoadRoot();
    // Adds one node per volume and one for the home folder under the root.
    void LoadDrives();
    // The root node, or nullptr.
    QTreeWidgetItem* RootNode() const;
    // The node's kind and path: "" for the root, the volume's root with a trailing "/" for a
    // volume, a folder's path without one.
    static TNodeKind NodeKind(const QTreeWidgetItem* node);
    QString GetNodePath(const QTreeWidgetItem* node) const;
    // The name of a folder node as the file system holds it (by its bytes).
    static QString NodeName(const QTreeWidgetItem* node);
    // Starts reading a node's sub-folders when it has none yet and returns at once; `then` runs
    // when they are in (at once when there is nothing to read), with true when the folder was
    // read, and with false when it could not be or the node went meanwhile.
    void NodeExpanding(QTreeWidgetItem* node, std::function<void(bool read)> then = {});
    // True while a folder is read or a path walked.
    bool Loading() const { return !reads_.empty() || walk_ != nullptr; }
    // The node of a path among the loaded ones, or nullptr.
    QTreeWidgetItem* FindNode(const QString& path) const;
    // Whether a node's folder is a link back to a folder above it.
    static bool IsLoopNode(const QTreeWidgetItem* node);
    // The node shown above and below a node (the expanded nodes' children among them), or
    // nullptr; whether the tree is on screen or not.
    static QTreeWidgetItem* NodeAbove(QTreeWidgetItem* node);
    static QTreeWidgetItem* NodeBelow(QTreeWidgetItem* node);
    // The index of a node's icon (its open icon shows while it is the current node).
    static int NodeIcon(const QTreeWidgetItem* node);
    // True for an existing folder (or a link to one).
    static bool IsFolder(const QString& path);

protected:
    // Selects and expands the nodes along an existing folder path (completed with a trailing
    // "/"), from the volume whose root is its longest prefix, each level once it has been read.
    // `done` runs at the end, with true when every part matched (the nodes matched so far stay
    // selected otherwise). One walk at a time: a new one ends the one under way, whose `done`
    // gets false. A path that is not an existing folder changes nothing: false, and no `done`.
    bool WalkPath(const QString& path, std::function<void(bool walked)> done = {});
    // Ends the walk under way (its `done` gets false): the user's choice of a node goes before it.
    void StopWalk();
    // Gives a folder node another name (after a rename on disk).
    static void SetNodeName(QTreeWidgetItem* node, const QString& name);
    // Removes a node whose folder has gone; its parent becomes the current node.
    void RemoveNode(QTreeWidgetItem* node);
    // A node whose folder could not be read when the user opened it: reports it once; a folder
    // that has gone loses its node (the selection moves to its parent only if it was on it).
    virtual void ReportUnreadable(QTreeWidgetItem* node, int error);
    // "ERROR - <path>" and "not found" on the next line, with the error beep.
    static void ReportNotFound(const QString& path);

private:
    struct Read;
    struct Walk;
    using Then = std::function<void(bool)>;

    // `report`: an unreadable folder is reported (not for the walk: its caller has its own).
    void ExpandNode(QTreeWidgetItem* node, Then then, bool report);
    void StartRead(QTreeWidgetItem* node, std::unique_ptr<Read> read);
    void ReadDone(quint64 id);
    void AddSubFolderNodes(QTreeWidgetItem* node, const Read& read);
    void WalkOn(quint64 id);
    void EndWalk(bool walked);
    // Deletes a folder node, leaving the current node alone.
    void DropNode(QTreeWidgetItem* node);
    void SetNodeIcons(QTreeWidgetItem* node, int icon, int openIcon);
    void CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    QTreeWidgetItem* NewDriveNode(const QString& root, const QString& text, int icon);

    // The reads under way by their ids; a node being read holds its read's id. A read whose node
    // was deleted meanwhile (a reload, a removal) is dropped when it ends.
    std::map<quint64, std::unique_ptr<Read>> reads_;
    quint64 lastRead_ = 0;
    std::unique_ptr<Walk> walk_;
    quint64 lastWalk_ = 0;
};

}  // namespace vorn
