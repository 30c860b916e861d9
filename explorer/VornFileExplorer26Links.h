// What the file list asks of the folder tree and the drop-down folder picker it is linked to.
//
// The list's DirTree and DirTreeCombo properties take these interfaces; TVornDirTree10 and
// TVornDirTreeCombo26 implement them. Linking is two-way: the list calls SetFileList on the linked
// control, which then sets the list's Directory. A link is cleared when the linked control's
// object is destroyed (LinkObject's destroyed signal), so no dangling link remains.
#pragma once

#include <QString>

class QObject;

namespace vorn {

class TVornFileListView26;

class TVornDirTreeLink {
public:
    virtual ~TVornDirTreeLink() = default;
    // The object whose destruction ends the link.
    virtual QObject* LinkObject() = 0;
    // The list links itself (or nullptr to unlink).
    virtual void SetFileList(TVornFileListView26* list) = 0;
    // Selects the node of a folder path ("/"-terminated) or of the root node's text.
    virtual void OpenPath(const QString& path) = 0;
    // Reads the folders again.
    virtual void ReloadTree() = 0;
    // The text of the first (root) node.
    virtual QString RootNodeText() const = 0;
};

class TVornDirTreeComboLink : public TVornDirTreeLink {
public:
    // Whether the drop-down tree is enabled and whether it is shown.
    virtual bool DropDownEnabled() const = 0;
    virtual bool DropDownVisible() const = 0;
    // Esc: disables and hides the drop-down tree and puts the picker behind its siblings.
    virtual void CloseDropDown() = 0;
    // F4: opens or closes the drop-down tree.
    virtual void ToggleDropDown() = 0;
    // Gives the shown drop-down tree the focus.
    virtual void FocusDropDown() = 0;
};

}  // namespace vorn
