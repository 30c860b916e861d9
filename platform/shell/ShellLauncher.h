// Starting documents and programs, and the folder browser: the stand-in for ShellExecute and
// SHBrowseForFolder.
//
// Documents open with the desktop's application for their type (QDesktopServices); programs start
// with an argument list, never through a command shell, so a file name is always one argument.
// Linux has no shell "Find" verb: FindIn opens the folder in the desktop's file manager, where the
// user can search (capability query: HasFindDialog is false); it fails when the desktop names no
// application for folders (xdg-mime). Tests install recording stand-ins.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace shell {

class Launcher {
public:
    virtual ~Launcher();
    // Opens a file with the desktop's application for it.
    virtual bool OpenDocument(const QString& path);
    // Starts a program with these arguments in this folder (empty: the program's own choice).
    virtual bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder);
    // Lets the user search in a folder.
    virtual bool FindIn(const QString& folder);
    // Whether FindIn offers a search dialog of its own (it does not: it opens the folder).
    virtual bool HasFindDialog() const { return false; }
};

class FolderBrowser {
public:
    virtual ~FolderBrowser();
    // Asks for a folder, starting at `start`; the chosen absolute folder, or empty when cancelled.
    virtual QString Browse(QWidget* owner, const QString& title, const QString& start);
};

Launcher& launcher();
FolderBrowser& folderBrowser();

// Install a stand-in for their lifetime (tests).
class ScopedLauncher {
public:
    explicit ScopedLauncher(std::shared_ptr<Launcher> replacement);
    ~ScopedLauncher();
    ScopedLauncher(const ScopedLauncher&) = delete;
    ScopedLauncher& operator=(const ScopedLauncher&) = delete;

private:
    std::shared_ptr<Launcher> saved_;
};

class ScopedFolderBrowser {
public:
    explicit ScopedFolderBrowser(std::shared_ptr<FolderBrowser> replacement);
    ~ScopedFolderBrowser();
    ScopedFolderBrowser(const ScopedFolderBrowser&) = delete;
    ScopedFolderBrowser& operator=(const ScopedFolderBrowser&) = delete;

private:
    std::shared_ptr<FolderBrowser> saved_;
};

}  // namespace shell
