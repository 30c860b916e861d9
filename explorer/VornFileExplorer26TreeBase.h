// TVornDirTreeBase: the folder nodes the folder tree and the drop-down folder picker share.
//
// One root node (the computer), one node per volume below it ("/" always among them) and one for
// the home folder, and the folders below those, read when a node is first expanded. A node's
// path is built from the names along it, so a renamed node needs no rewrite of its subtree.
// Folders are read on a worker thread while this thread paints and runs timers; a folder that
// cannot be read shows no children, and a link that leads back to a folder above it is shown
// but never expanded.
#pragma once

#include <QTreeWidget>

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
    // Reads a node's sub-folders when it has none yet; true when it has been read.
    bool NodeExpanding(QTreeWidgetItem* node);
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
    // "/"), from the volume whose root is its longest prefix. True when every part matched;
    // the nodes matched so far stay selected otherwise. A path that is not an existing folder
    // changes nothing.
    bool WalkPath(const QString& path);
    // Gives a folder node another name (after a rename on disk).
    static void SetNodeName(QTreeWidgetItem* node, const QString& name);
    // Removes a node whose folder has gone; its parent becomes the current node.
    void RemoveNode(QTreeWidgetItem* node);
    // A node whose folder could not be read when the user opened it: reports it once; a folder
    // that has gone loses its node.
    virtual void ReportUnreadable(QTreeWidgetItem* node, int error);
    // "ERROR - <path>" and "not found" on the next line, with the error beep.
    static void ReportNotFound(const QString& path);
    // True while WalkPath expands nodes (no reports then: the caller has its own).
    bool Walking() const { return walking_ > 0; }

private:
    void SetNodeIcons(QTreeWidgetItem* node, int icon, int openIcon);
    void CurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    QTreeWidgetItem* NewDriveNode(const QString& root, const QString& text, int icon);

    int walking_ = 0;
    // Counts the changes that may delete nodes, so a read finished meanwhile is dropped.
    quint64 generation_ = 0;
};

}  // namespace vorn
