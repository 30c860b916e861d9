// What Vorndemo1 and Vorndemo2 share: the status bar's statistics texts, the Go To command, and
// the About form with the keyboard help of the controls.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QComboBox;
class QIcon;
class QMainWindow;
class QPushButton;
class QVBoxLayout;
class QTabWidget;

namespace vorn {
class TVornFileListView26;
}  // namespace vorn

namespace vorndemo {

// Panel 0: "<rows> object(s)", with a selection "<rows> object(s)  --  <selected>  selected ".
QString ObjectsText(const vorn::TVornFileListView26& list);
// Panel 1: " Selected Size = <KB>( Disk free space: <MB> MB )", without a selection
// " Selected Size = 0 KB  ( Disk free space: <MB> MB )". In the drives view the free space is
// that of the first selected volume, or of "/".
QString SizeText(const vorn::TVornFileListView26& list);

// The Go To command: asks for a folder ("~" is the home folder, "/" the root); an existing folder
// becomes the list's Directory and `openInTree` gets it; anything else is reported as
// "<answer>  not found". Cancel, an empty or a one-character answer other than "/" or "~" do
// nothing.
void GoToFolder(vorn::TVornFileListView26& list, const std::function<void(const QString&)>& openInTree);

// A main form's caption, 8-point font and size; its widgets go into the returned column.
QVBoxLayout* SetUpMainForm(QMainWindow& form, const QString& caption, const QSize& size);

// The Small Icons button's glyph: small icons beside short lines, drawn in the text colour (the
// icon theme has none, and the style's file icon looks like a disabled button).
QIcon SmallIconsGlyph();

// The One Level Up button's glyph: a bold up arrow (the theme's arrow and the style's parent-folder
// icon are both pale grey, like a disabled button).
QIcon LevelUpGlyph();

// The mask drop-down lists its entries whole, however narrow the box.
void FitDropDownToEntries(QComboBox& box);

// The statistics after a mouse button's release, and after Enter, Space or Backspace, in the list.
void BindStatistics(vorn::TVornFileListView26& list, const std::function<void()>& statistics);

// The keyboard help pages.
QStringList TreeShortCutLines();
QStringList ListShortCutLines();

// The About form: pages of a page control (tab height 25) above a bottom panel whose OK button
// closes the form. One instance lives as long as the program.
class TAboutPages : public QDialog {
    Q_OBJECT

public:
    struct Label {
        QString text;
        QString family;  // empty: the form's
        int points;
        bool bold;
    };
    TAboutPages(const QString& caption, QWidget* parent);
    void AddMemoPage(const QString& caption, const QString& memoName, const QStringList& lines);
    void AddLabelPage(const QString& caption, const QList<Label>& labels);
    QTabWidget* PageControl() const { return pages_; }
    QPushButton* BitBtn1 = nullptr;
    void BitBtn1Click();

private:
    QTabWidget* pages_;
};

}  // namespace vorndemo
