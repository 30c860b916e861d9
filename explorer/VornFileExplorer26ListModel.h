// The row model behind TVornFileListView26's views (private to the unit).
#pragma once

#include "explorer/VornFileExplorer26ListView.h"

#include "platform/vcl/AppServices.h"

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QVector>

#include <algorithm>
#include <functional>
#include <memory>

class QDialog;

namespace vorn {

// The OK and Cancel buttons (75 x 25) of the list's dialogs, accepting and rejecting; OK is the
// default button.
void AddDialogButtons(QDialog& dialog, const QPoint& okAt, const QPoint& cancelAt);
// Centres a dialog on the screen of `owner`'s window.
void CentreOnScreen(QDialog& dialog, QWidget* owner);

// The last component of a path, and the folder holding it (with its "/").
inline QString ListFileNameOf(const QString& path)
{
    QString clean = RemoveBackslash(path);
    return clean.mid(clean.lastIndexOf(u'/') + 1);
}

inline QString ListFolderOf(const QString& path)
{
    QString clean = RemoveBackslash(path);
    return AddBackslash(clean.left(std::max<qsizetype>(1, clean.lastIndexOf(u'/'))));
}

// The list's own compare handler; a form's handler of another type may read any text, so the
// rows are completed before a sort through it.
struct TVornFileListView26::OwnCompare {
    void operator()(TVornFileListView26& sender, const TVornListItem& a, const TVornListItem& b, int,
                    int& compare) const
    {
        compare = sender.CompareItems(a, b);
    }
};

class TVornFileListView26::Model : public QAbstractTableModel {
public:
    explicit Model(TVornFileListView26& owner) : owner_(owner) {}

    QVector<TVornListItem> rows;
    QStringList captions;
    QList<Qt::Alignment> alignments;
    bool driveView = false;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // A refill: every row goes, the columns may change; views keep nothing of the old rows.
    void beginRefill();
    void endRefill();
    bool refilling() const { return refilling_; }
    // Orders the rows by `less`, stable, keeping the selection and the focus mark on their rows.
    // Inside a refill the views hold no row yet, so nothing is carried over.
    void sortRows(const std::function<bool(const TVornListItem&, const TVornListItem&)>& less);
    // Every index a view keeps names an existing row and column (tests call it after each step).
    bool checkConsistency() const;
    // The row with its type name, icon and date text filled in.
    const TVornListItem& completed(int row) const;
    // Caption of a row changed in place.
    void setCaption(int row, const QString& caption);

private:
    TVornFileListView26& owner_;
    bool refilling_ = false;
};

// What a refill of a folder asks for, taken on the window's thread before the read.
struct TVornFileListView26::FillRequest {
    QString folder;
    int mask = 0;
    bool showFolders = true;
    QStringList pieces;
    bool sortByName = false;  // the list's own order (by name, folders first) may be made on the worker
};

// What the worker made: the rows, and whether the folder could be read.
struct TVornFileListView26::FolderRows {
    QVector<TVornListItem> rows;
    int error = 0;
    bool read = false;
    bool sortedByName = false;
};

// A folder read under way: the worker's watcher (a child of the list, so a list deleted meanwhile
// hears nothing of it), what it makes, the folder, and the hourglass until the rows are in.
struct TVornFileListView26::Reading {
    QFutureWatcher<void>* watcher = nullptr;
    std::shared_ptr<FolderRows> made;
    QString folder;
    vcl::TWaitCursor wait{vcl::TWaitCursor::Restore::Previous};
};

}  // namespace vorn
