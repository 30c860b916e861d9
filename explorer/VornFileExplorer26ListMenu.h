// TVornFileListViewPopUp26: the file list's context menu, with its Send To submenu.
//
// Every file list makes one for itself and shows it on a right click while PopUpMenuEnabled is
// set. Its items call the list's operations; the Send To submenu sends the selected rows to a
// folder typed or browsed, puts a file's contents or the rows' paths on the clipboard, or sends
// them to the user's Send To targets (platform/shell/ShellSendTo.h), read once when the list is
// made. Items are named ItemOpen, ..., "Send_To" + number; the enabling
// rules run each time the menu opens.
#pragma once

#include <QMenu>
#include <QStringList>

class QAction;

namespace vorn {

class TVornFileListView26;

class TVornFileListViewPopUp26 : public QMenu {
    Q_OBJECT

public:
    explicit TVornFileListViewPopUp26(TVornFileListView26* owner);
    ~TVornFileListViewPopUp26() override;

    // The items of both tables, then the Send To targets.
    void BuildMenu();
    // The enabling rules, then the menu 10 pixels right of and below `at` (screen coordinates).
    void Popup(const QPoint& at);
    // The enabling rules alone (also run whenever the menu is about to show).
    void UpdateEnabling();
    // What a click on an item does, by the item's Name.
    void ItemClick(QAction* item);

    // The item with this Name (its object name), or null.
    QAction* Item(const QString& name) const;
    QMenu* SubMenuSend() const { return subMenuSend_; }
    // Entry n - 4 is the Send To target behind item "Send_To" + n.
    const QStringList& SendToPaths() const { return FSendToPaths; }

private:
    QAction* AddItem(QMenu* menu, const QString& caption, const QString& name);
    void AddSendToItems();

    TVornFileListView26* FListView;
    QMenu* subMenuSend_ = nullptr;
    QStringList FSendToPaths;
};

}  // namespace vorn
