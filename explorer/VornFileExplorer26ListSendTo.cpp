// TVornFileListView26: Send To — copies to a folder or volume, a file's contents or the rows'
// paths on the clipboard, and the user's Send To targets.
//
// Only file and folder rows are sent (never volume rows); the copies go through the shell's
// file operation, which refuses a folder copied into itself or a file onto itself before it
// touches anything.
#include "explorer/VornFileExplorer26ListView.h"

#include "explorer/VornFileExplorer26Failure.h"
#include "explorer/VornFileExplorer26ListMenu.h"
#include "explorer/VornFileExplorer26ListModel.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"
#include "platform/shell/ShellFolder.h"
#include "platform/shell/ShellNames.h"
#include "platform/shell/ShellSendTo.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/Rtf.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

#include <cerrno>

namespace vorn {

namespace {

// The most "Clipboard as Contents" puts on the clipboard.
constexpr std::size_t kMaxClipboardFile = 16 * 1024 * 1024;

}  // namespace

QList<int> TVornFileListView26::CommandRows() const
{
    QList<int> rows;
    for (int row : SelectedRows()) {
        QString kind = RowKind(row);
        if (kind == "file" || kind == "dir")
            rows << row;
    }
    return rows;
}

TVornFileListViewPopUp26* TVornFileListView26::OwnPopupMenu() const { return ownPopupMenu_; }

void TVornFileListView26::SendToSpecial(int n)
{
    if (CommandRows().isEmpty())
        return;
    switch (n) {
    case 0: {
        QString folder = AskSendToPath(QString());
        if (!folder.isEmpty())
            CopySelectedTo(folder);
        break;
    }
    case 1: ClipboardAsContents(); break;
    case 2: ClipboardAsFileName(); break;
    default: break;
    }
}

// A folder target copies the rows into it (a removable volume's root after checking the volume
// answers); a program target opens the first row's file with that program.
void TVornFileListView26::SendToTarget(const QString& path)
{
    QList<int> rows = CommandRows();
    if (rows.isEmpty())
        return;
    QString file = RowPath(rows.first());
    shell::SendToTarget target = shell::ResolveSendTo(path, file);
    if (target.kind == shell::SendToTarget::Folder) {
        auto volume = shell::VolumeOf(target.folder);
        if (volume && AddBackslash(volume->root) == target.folder && volume->driveType == shell::dtRemovable)
            CopySelectedToDrive(target.folder);
        else
            CopySelectedTo(target.folder);
    } else if (target.kind == shell::SendToTarget::Program) {
        QString folder = target.workingFolder.isEmpty() ? ListFolderOf(file) : target.workingFolder;
        ExecuteFile("Open", target.program, target.arguments, folder, SW_SHOW);
    }
}

// Steps: 1. the listed folder and the target folder exist; 2. the file and folder rows'
// paths are remembered (a pending cut or copy is forgotten); 3. one copy per path into the
// folder; 4. the remembered paths are emptied. The list is not refilled.
void TVornFileListView26::CopySelectedTo(const QString& folder)
{
    if (!ListedFolderExists())
        return;
    if (!shell::IsFolder(folder)) {
        ReportFailure(TFailure::CantFindFolder, folder);
        return;
    }
    FPathList.clear();
    FPasteKind = -1;
    for (int row : CommandRows())
        FPathList << RowPath(row);
    QList<QPair<QString, QString>> jobs;
    for (const QString& path : std::as_const(FPathList))
        jobs.append({path, JoinPath(folder, ListFileNameOf(path))});
    FPathList.clear();
    // The operation holds the hourglass until it ends.
    DoFileOperations(this, FileOpCodes[0], jobs);
}

void TVornFileListView26::CopySelectedToDrive(const QString& drivePath)
{
    bool ready = false;
    {
        vcl::TWaitCursor wait(vcl::TWaitCursor::Restore::Previous);
        ready = DiskInDrive(drivePath, true);
    }
    if (ready)
        CopySelectedTo(drivePath);
}

// Steps: 1. the dialog, the start text selected; 2. OK answers the typed folder ("~" for the
// home folder), Cancel nothing; 3. Browse asks for a folder and opens the dialog again with it.
QString TVornFileListView26::AskSendToPath(const QString& startText)
{
    QDialog dialog(this);
    dialog.setObjectName("SendToDialog");
    dialog.setWindowTitle("Send to any folder");
    dialog.setFixedSize(333, 135);
    auto* label = new QLabel("Please enter the send to path", &dialog);
    label->move(20, 12);
    label->adjustSize();
    auto* edit = new QLineEdit(startText, &dialog);
    edit->setObjectName("SendToPath");
    edit->setGeometry(20, 32, 293, edit->sizeHint().height());
    edit->setMaxLength(285);
    edit->selectAll();
    AddDialogButtons(dialog, QPoint(37, 80), QPoint(129, 80));
    auto* browse = new QPushButton("Browse", &dialog);
    browse->setObjectName("Browse");
    browse->setGeometry(221, 80, 75, 25);
    browse->setAutoDefault(false);
    constexpr int kBrowse = 10;
    connect(browse, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(kBrowse); });
    CentreOnScreen(dialog, this);
    edit->setFocus();
    int answer = dialog.exec();
    if (answer == QDialog::Accepted) {
        QString text = edit->text();
        if (text == "~" || text.startsWith("~/"))
            text = QDir::homePath() + text.mid(1);
        else if (!text.isEmpty() && !text.startsWith(u'/'))
            text = QDir::cleanPath(JoinPath(directory_, text));  // the listed folder, not the process's
        return text;
    }
    if (answer != kBrowse)
        return {};
    QString chosen = startText;
    if (!BrowseForFolder(this, chosen))
        return {};
    return AskSendToPath(chosen);
}

// One file's contents: a picture in its own format (.BMP, .WMF), a rich-text file as rich text
// and text, any other file as text. Files holding NUL bytes (not text) and files over 16 MB are
// refused with a message; the clipboard keeps what it had.
void TVornFileListView26::ClipboardAsContents()
{
    QList<int> rows = CommandRows();
    if (rows.size() != 1 || SelCount() != 1 || RowKind(rows.first()) != "file")
        return;
    vcl::TWaitCursor wait(vcl::TWaitCursor::Restore::Previous);
    QString path = RowPath(rows.first());
    QString fileName = ListFileNameOf(path);
    QString name = vcl::DisplayName(fileName);
    QString ext = name.mid(name.lastIndexOf(u'.')).toUpper();
    QByteArray bytes;
    try {
        bytes = QByteArray::fromStdString(rtl::ReadFileBytes(vcl::EncodeName(path).toStdString(), kMaxClipboardFile));
    } catch (const rtl::EInOutError& e) {
        if (e.ErrorCode() == EFBIG)
            ReportFailure(TFailure::TooLargeForClipboard, fileName);
        else
            ReportFailure(TFailure::CantReadFile, fileName, e.ErrorCode());
        return;
    }
    vcl::TClipboard& clipboard = vcl::Clipboard();
    if (ext == ".BMP") {
        QImage picture;
        if (!picture.loadFromData(bytes, "BMP")) {
            ReportFailure(TFailure::NotAPicture, fileName);
            return;
        }
        clipboard.Assign(vcl::TBitmap(picture));
        return;
    }
    if (ext == ".WMF") {
        clipboard.SetAsBytes(vcl::RegisterClipboardFormat("image/x-wmf"), bytes);
        return;
    }
    if (bytes.contains('\0')) {
        ReportFailure(TFailure::NotATextFile, fileName);
        return;
    }
    if (vcl::IsRtf(bytes)) {
        QTextDocument document;
        vcl::RtfToDocument(bytes, document);
        clipboard.Open();
        clipboard.SetAsBytes(vcl::CF_RTF(), bytes);
        clipboard.SetAsText(document.toPlainText());
        clipboard.Close();
        return;
    }
    clipboard.SetAsText(
        QString::fromStdString(rtl::DecodeAnsiText(std::string_view(bytes.constData(), size_t(bytes.size())))));
}

// The rows' full paths: as text, one per line (CR LF between them), and as a list of file URLs.
void TVornFileListView26::ClipboardAsFileName()
{
    QStringList lines;
    QList<QUrl> files;
    for (int row : CommandRows()) {
        QString path = RemoveBackslash(RowPath(row));
        lines << vcl::DisplayName(path);
        files << shell::FileUrl(path);
    }
    if (lines.isEmpty())
        return;
    vcl::TClipboard& clipboard = vcl::Clipboard();
    clipboard.Open();
    clipboard.SetFileUrls(files);
    clipboard.SetAsText(lines.join("\r\n"));
    clipboard.Close();
}

}  // namespace vorn
