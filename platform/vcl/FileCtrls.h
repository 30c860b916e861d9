// The class library's file controls: directory list, drive box and file list.
//
// Stand-ins for TDirectoryListBox, TDriveComboBox and TFileListBox. Differences on Linux:
//   - drives are the mounted volumes ("/" first); the drive box lists their root folders;
//   - moving the directory list does not change the process's current folder (nothing here
//     calls chdir); callers ask the controls for their folder instead;
//   - the file list matches its mask without regard to case (*.db lists ORDERS.DB and notas.db)
//     and sorts the names without regard to case.
//   - the controls start in the process's current folder, or in the home folder when that one
//     cannot be used (StartDirectory);
//   - the directory list's label shows a path too long for it elided in the middle, with the
//     whole path as its hint.
// A directory that does not exist raises rtl::EInOutError and leaves the control as it was.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <functional>

namespace vcl {

class TFileListBox;
class TDirectoryListBox;

// The folder the file controls start in: the process's current folder, or the home folder
// when the current one cannot be used (it was removed, its path is longer than the system
// allows, or it cannot be read). `why`, when given, is then set to one sentence saying so,
// else emptied; `error`, when given, to the system's error number (0: the current folder).
QString StartDirectory(QString* why = nullptr, int* error = nullptr);

// The folders from the root to the current one (open folders), then the current one's
// sub-folders (closed folders); double-click or Enter on an entry moves there.
class TDirectoryListBox : public QListWidget {
public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    QString Directory() const { return directory_; }
    // Raises rtl::EInOutError when the folder does not exist or cannot be read.
    void SetDirectory(const QString& directory);
    // Re-reads the sub-folders.
    void Update();

    QLabel* DirLabel() const { return dirLabelAlive_ ? dirLabel_ : nullptr; }
    void SetDirLabel(QLabel* label);
    TFileListBox* FileList() const { return fileList_; }
    void SetFileList(TFileListBox* list);

    // The folder an entry stands for.
    QString ItemDirectory(int row) const;
    // Opens the entry's folder (as a double-click does).
    void OpenItem(int row);

    std::function<void(QObject* Sender)> OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void showInLabel();

    QString directory_;
    // The label, and whether it still lives (watched as a QObject: a label being destroyed
    // is no longer a QLabel).
    QLabel* dirLabel_ = nullptr;
    QPointer<QObject> dirLabelAlive_;
    TFileListBox* fileList_ = nullptr;
};

// The mounted volumes; choosing one moves the bound directory list to its root.
class TDriveComboBox : public QComboBox {
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The root folder of the volume chosen.
    QString Drive() const;
    // Chooses the volume holding the folder (the deepest mount point above it).
    void SetDriveOf(const QString& directory);
    TDirectoryListBox* DirList() const { return dirList_; }
    void SetDirList(TDirectoryListBox* list);
    // Re-reads the mounted volumes.
    void Update();

    std::function<void(QObject* Sender)> OnChange;

private:
    TDirectoryListBox* dirList_ = nullptr;
    bool filling_ = false;
};

class TFileListBox : public QListWidget {
public:
    explicit TFileListBox(QWidget* parent = nullptr);

    QString Directory() const { return directory_; }
    // Raises rtl::EInOutError when the folder does not exist.
    void SetDirectory(const QString& directory);
    QString Mask() const { return mask_; }
    void SetMask(const QString& mask);  // ";"-separated wildcards, e.g. "*.db"
    bool ShowGlyphs() const { return showGlyphs_; }
    void SetShowGlyphs(bool show);
    // Re-reads the folder. When it lists the same names the items stay; the current item and
    // the selection go either way.
    void Update();
    // Empties the list (the folder stays).
    void Clear();
    // The names listed, in order.
    QStringList Items() const;
    QString FileName() const;  // the selected file's full path, or empty

    std::function<void(QObject* Sender)> OnChange;

private:
    void fill(bool keepSameItems = false);

    QString directory_;
    QString mask_ = QStringLiteral("*.*");
    bool showGlyphs_ = false;
};

// Whether name matches one of the ";"-separated wildcards, without regard to case.
bool MatchesMask(const QString& name, const QString& mask);

}  // namespace vcl
