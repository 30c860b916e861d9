// The demos' shared statistics, Go To and About form.
#include "explorer/vorndemo/VornDemoCommon.h"

#include "explorer/VornFileExplorer26ListView.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/AppServices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vorndemo {

using namespace vorn;

namespace {

QString format(const char* pattern, double value) { return QString::fromStdString(rtl::FormatFloat(pattern, value)); }

// Free space in KB of the volume the list shows (drives view: the first selected volume's, else "/").
qint64 freeKB(const TVornFileListView26& list)
{
    if (!list.IsDriveView())
        return list.DriveFreeSpace();
    int row = list.Selected();
    // The row's SubItems hold its root at index 4; value() gives an empty string instead of
    // failing when a row has fewer entries.
    QString root = row >= 0 ? list.Item(row).SubItems.value(4) : QStringLiteral("/");
    return GetDiskFreeKB(root);
}

}  // namespace

// With 12 rows and nothing selected this gives "12 object(s)"; with three of them selected, the
// count 3 and the word "selected" follow after a dash.
QString ObjectsText(const TVornFileListView26& list)
{
    if (list.Selected() < 0)
        return QString::number(list.ItemCount()) + " object(s)";
    return QString::number(list.ItemCount()) + " object(s)  --  " + QString::number(list.SelectedNumber()) +
           "  selected ";
}

QString SizeText(const TVornFileListView26& list)
{
    // The division is done in whole numbers before the conversion to double, so a part of a
    // megabyte is dropped: 2047 KB counts as 1 MB.
    QString free = format("###,### MB", double(freeKB(list) / 1024));
    if (list.Selected() < 0)
        return " Selected Size = 0 KB  ( Disk free space: " + free + " )";
    // Dividing by 1024.0 keeps the fraction here, unlike the free space above: a size of 1536
    // becomes 1.5 and is shown with two decimals.
    return " Selected Size = " + format("###,##0.00 KB", double(list.SelectedSize()) / 1024.0) +
           "( Disk free space: " + free + " )";
}

// Asks for a folder and shows it in the list, then in the tree. Cancelling or a too short answer
// ends it silently; an answer that names no folder gets an error box and leaves the list where it
// was.
void GoToFolder(TVornFileListView26& list, const std::function<void(const QString&)>& openInTree)
{
    QString answer;
    if (!vcl::InputQuery("Go to Folder", "Enter the name and path of the folder to open", answer))
        return;
    // Of the one-character answers only "/" and "~" can name a folder here; the others, and an
    // empty one, are dropped without a message.
    if (answer.size() < 2 && answer != "/" && answer != "~")
        return;
    QString path = answer;
    // mid(1) drops just the tilde: "~/docs" becomes the home path plus "/docs", and "~" the home
    // path alone. A form such as "~name" is not expanded, so it fails the absolute path test
    // below.
    if (path == "~" || path.startsWith("~/"))
        path = QDir::homePath() + path.mid(1);
    if (!path.endsWith(u'/'))
        path += u'/';
    // isDir() alone would resolve a relative path against the program's current folder, so such
    // answers are refused first.
    if (QFileInfo(path).isAbsolute() && QFileInfo(path).isDir()) {
        list.SetDirectory(path);
        // Calling an empty std::function throws, so a caller without a tree may pass none. The
        // tree gets the folder as the list reports it, not as it was typed.
        if (openInTree)
            openInTree(list.Directory());
        return;
    }
    // Shows the answer as typed, before the home folder was filled in, with one slash added if it
    // had none.
    vcl::MessageDlg(answer + (answer.endsWith(u'/') ? "" : "/") + "  not found", vcl::mtError, {vcl::mbOK});
}

// Draws four small entries in two rows and two columns, each a blue square with a short line as
// its caption. The line takes the palette's text colour at the time of the call, so an icon
// already made does not follow a later palette change.
QIcon SmallIconsGlyph()
{
    QPixmap glyph(16, 16);
    // A new pixmap's contents are undefined until it is filled.
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    QColor text = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            // x is 1 or 9 and y is 2 or 9. The caption line covers x + 4 to x + 6, so in the right
            // column it ends at 15, the last pixel of the 16.
            int x = 1 + column * 8, y = 2 + row * 7;
            painter.fillRect(x, y, 3, 3, QColor(60, 110, 190));
            painter.fillRect(x + 4, y + 1, 3, 1, text);
        }
    }
    // Painting ends before the icon takes the pixmap, so the painter no longer holds it.
    painter.end();
    return QIcon(glyph);
}

QIcon LevelUpGlyph()
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen the shape is the fill alone; an outline would widen the arrow.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 130, 40));
    // The corners run clockwise from the tip at (8, 1): the head spreads at y = 8 and the shaft
    // goes down to y = 15 between x = 5 and 11. drawPolygon joins the last corner to the first,
    // and its count must match this array.
    const QPointF arrow[] = {{8, 1}, {15, 8}, {11, 8}, {11, 15}, {5, 15}, {5, 8}, {1, 8}};
    painter.drawPolygon(arrow, 7);
    painter.end();
    return QIcon(glyph);
}

// Widens only the opened list, not the box itself. It measures the entries and font present at the
// call, so call it after filling the box and again when either changes. With a widest entry of 100
// pixels and a scroll bar of 14, the minimum is 100 + 24 + 14 = 138.
void FitDropDownToEntries(QComboBox& box)
{
    QAbstractItemView* view = box.view();
    view->setTextElideMode(Qt::ElideRight);
    int widest = 0;
    for (int i = 0; i < box.count(); ++i)
        widest = std::max(widest, view->fontMetrics().horizontalAdvance(box.itemText(i)));
    // Room for the item's margins and a scroll bar.
    view->setMinimumWidth(widest + 24 + view->verticalScrollBar()->sizeHint().width());
}

// Gives the form its title, font and size, and returns an empty column for the caller to fill from
// top to bottom. The column belongs to the central widget, which the form owns, so the caller must
// not delete it.
QVBoxLayout* SetUpMainForm(QMainWindow& form, const QString& caption, const QSize& size)
{
    form.setWindowTitle(caption);
    // An 8-point font in the desktop's family: the forms are laid out for it.
    QFont small = form.font();
    small.setPointSize(8);
    form.setFont(small);
    form.resize(size);
    auto* central = new QWidget(&form);
    auto* column = new QVBoxLayout(central);
    // Without margins and spacing the rows added later touch each other and the form's edges.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    form.setCentralWidget(central);
    return column;
}

// Replaces the list's OnKeyUp and OnMouseUp handlers, so one set earlier is lost. Each handler
// keeps its own copy of `statistics`; what that refers to must live as long as the handlers can
// run.
void BindStatistics(TVornFileListView26& list, const std::function<void()>& statistics)
{
    list.OnKeyUp = [statistics](TVornFileListView26&, int& key, Qt::KeyboardModifiers) {
        // Other keys, the arrows among them, do not refresh the statistics; releasing a mouse
        // button does, whichever it is.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Backspace)
            statistics();
    };
    list.OnMouseUp = [statistics](TVornFileListView26&, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        statistics();
    };
}

// Text for a memo page, one string per line; editing it changes no key's behaviour. The columns
// are lined up with spaces, so a changed line needs its padding adjusted.
QStringList TreeShortCutLines()
{
    return {" ShortCut Keys             Action",
            QString(110, u'-'),
            " RightArrow                -  Expand the current selected node,  if it is not ",
            "                                     expanded.",
            " LeftArrow                  -  Collapse the current selected node,  if it is ",
            "                                     expanded",
            " DownArrow               -  If the current node is expanded,  move to the ",
            "                                     next child, otherwise move to the next visible ",
            "                                     node.",
            " UpArrow                    -  Move to the prevChild if the current node is ",
            "                                     expanded, otherwise move to the prevVisible ",
            "                                     node.",
            " Enter                         -  Set the SelectedPath."};
}

QStringList ListShortCutLines()
{
    return {" ShortCut Keys       Action",
            QString(110, u'-'),
            " F2                       -  ReName file",
            " F3                       -  Find files",
            " F5                       -  Refresh VornFileListView25",
            " BackSpace         -  Go to parent folder",
            " Delete                 -  Send selected file(s) to recycle bin",
            " Enter                   -  Open",
            " Space                 -  Select",
            " DownArrow         -  Move down",
            " UpArrow              -  Move Up",
            " Ctrl + C                -  Copy",
            " Ctrl + X                -  Cut",
            " Ctrl + V                -  Paste",
            " Ctrl + F                 -  Programmer's Quick View",
            " Ctrl + N                -  Create new folder",
            " "};
}

// Builds the frame of the dialog, tabs above a fixed strip with the OK button. There are no pages
// yet: the caller adds them with AddMemoPage and AddLabelPage, and the tabs show them in that
// order.
TAboutPages::TAboutPages(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(caption);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    resize(362, 315);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    pages_->tabBar()->setMinimumHeight(25);
    layout->addWidget(pages_, 1);
    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFixedHeight(36);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(panel);
    BitBtn1 = new QPushButton("OK", panel);
    BitBtn1->setObjectName("BitBtn1");
    // The panel has no layout, so the button is placed by hand: 6 + 25 = 31 fits the panel's
    // height of 36, and x = 140 is near the middle of the initial width of 362.
    BitBtn1->setGeometry(140, 6, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, vcl::Guarded([this](bool) { BitBtn1Click(); }));
}

void TAboutPages::BitBtn1Click() { accept(); }

// The memo is made without a parent; addTab hands it to the tab widget, which then owns it.
void TAboutPages::AddMemoPage(const QString& caption, const QString& memoName, const QStringList& lines)
{
    auto* memo = new QPlainTextEdit(lines.join(u'\n'));
    memo->setObjectName(memoName);
    // Wrapping would break the columns that the lines form with spaces.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    pages_->addTab(memo, caption);
}

// Stacks the labels in list order; the stretches before and after them keep the group in the
// middle of the page's height.
void TAboutPages::AddLabelPage(const QString& caption, const QList<Label>& labels)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    for (const Label& text : labels) {
        auto* label = new QLabel(text.text, page);
        QFont font = label->font();
        // An empty family keeps the font the label already has; size and weight are set in either
        // case.
        if (!text.family.isEmpty())
            font.setFamily(text.family);
        font.setPointSize(text.points);
        font.setBold(text.bold);
        label->setFont(font);
        label->setAlignment(Qt::AlignHCenter);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(palette);
        column->addWidget(label);
    }
    column->addStretch();
    pages_->addTab(page, caption);
}

}  // namespace vorndemo
