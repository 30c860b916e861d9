// Vorndemo2's build of the explorer controls: each carries the design-time About property.
//
// These are the controls of the explorer library with one more published property, About, of
// type TAboutProperty* (a class reference that stays empty: the controls never set it and
// nothing reads it). Only the development environment's inspector uses it, through the editor
// registered for that type (VornFileExplorer26AboutProperty.h). The other programs use the
// controls without it.
#pragma once

#include "explorer/VornFileExplorer26AboutProperty.h"
#include "explorer/VornFileExplorer26Combo.h"
#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26Tree.h"

namespace vorn::about {

class TVornDirTree10 : public vorn::TVornDirTree10 {
    Q_OBJECT
    Q_PROPERTY(TAboutProperty* About READ About WRITE SetAbout)

public:
    using vorn::TVornDirTree10::TVornDirTree10;
    TAboutProperty* About() const { return about_; }
    void SetAbout(TAboutProperty* value) { about_ = value; }

private:
    TAboutProperty* about_ = nullptr;
};

class TVornDirTreeCombo26 : public vorn::TVornDirTreeCombo26 {
    Q_OBJECT
    Q_PROPERTY(TAboutProperty* About READ About WRITE SetAbout)

public:
    using vorn::TVornDirTreeCombo26::TVornDirTreeCombo26;
    TAboutProperty* About() const { return about_; }
    void SetAbout(TAboutProperty* value) { about_ = value; }

private:
    TAboutProperty* about_ = nullptr;
};

class TVornFileListView26 : public vorn::TVornFileListView26 {
    Q_OBJECT
    Q_PROPERTY(TAboutProperty* About READ About WRITE SetAbout)

public:
    using vorn::TVornFileListView26::TVornFileListView26;
    TAboutProperty* About() const { return about_; }
    void SetAbout(TAboutProperty* value) { about_ = value; }

private:
    TAboutProperty* about_ = nullptr;
};

}  // namespace vorn::about
