// A grid holding one cell of every kind it can draw, for the painting session test and for the
// window that shows it to a person.
#pragma once

#include "grid/ZebGrid.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <memory>

using namespace zebgrid;

namespace zebtest {

// The pictures, captions and image list the cells show; kept alive as long as the grid.
struct Showcase {
    vcl::TImageList images{16, 16};
    vcl::TBitmap bitmap;
    vcl::TIcon icon;
    vcl::TPicture picture;
    QStringList captions{QStringLiteral("yes"), QStringLiteral("no"), QStringLiteral("maybe")};

    // Fills the list in a fixed order that the cells rely on by number: 0 red, 1 dark green, 2
    // blue, 3 dark yellow. Add new colours at the end, or the indices used in FillShowcase pick
    // other pictures.
    Showcase()
    {
        const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::darkYellow};
        for (const QColor& colour : colours)
            images.AddImage(Square(16, colour));
        bitmap = vcl::TBitmap(Square(20, Qt::magenta));
        // QPixmap needs a running QGuiApplication, so a Showcase cannot be built before the
        // application object exists.
        icon = vcl::TIcon(QIcon(QPixmap::fromImage(Square(16, Qt::darkCyan))), 16);
        vcl::TBitmap framed(Square(24, Qt::darkRed));
        picture.Assign(&framed);
    }

    static QImage Square(int side, const QColor& colour)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so the fill must come before any painting; it also
        // leaves the white rim.
        image.fill(Qt::white);
        QPainter painter(&image);
        // The rim is 2 pixels wide on each side: side 16 gives a 12 by 12 block starting at (2,
        // 2).
        painter.fillRect(2, 2, side - 4, side - 4, colour);
        return image;
    }
};

// Column 1 shows each kind, column 2 is hidden, column 3 names the kind; column 0 is the node
// column (with node rows its cells show only node boxes). Returns the node's row.
inline int FillShowcase(TZebStringGrid& grid, Showcase& show)
{
    grid.BeginUpdate();
    // The grid gets pointers into show, here and below. With both as locals, declare the Showcase
    // before the grid so that it is destroyed after it.
    grid.SetGridImages(&show.images);
    grid.SetEnableGraphics(true);
    grid.SetColCount(4);
    // Row 0 is the header and row 25 the footer. The add calls below fill rows 1 to 21, so three
    // more kinds fit before one would land on the footer row.
    grid.SetRowCount(26);
    grid.SetColWidths(0, 24);
    grid.SetColWidths(1, 260);
    grid.SetColWidths(3, 200);
    grid.SetFixedFooters(1);
    grid.SetURLShow(true);
    grid.SetURLColor(vcl::clBlue);
    grid.SetEnhTextSize(true);
    grid.SetMultilinecells(true);
    grid.SetSortShow(true);
    grid.SetSortColumn(1);
    grid.SetSortDirection(sdAscending);
    grid.SetAutoNumAlign(true);
    grid.SetCells(1, 0, QStringLiteral("Cell"));
    grid.SetCells(2, 0, QStringLiteral("Hidden"));
    grid.SetCells(3, 0, QStringLiteral("Kind"));
    int row = 1;
    // Writes one row and returns its number, then moves on, so a call can stand as the row
    // argument of the setter that decorates the same row.
    auto add = [&](const QString& kind, const QString& text, const QString& note = QString()) {
        grid.SetCells(1, row, text);
        // This text turns up in the painting only if hiding column 2 fails.
        grid.SetCells(2, row, QStringLiteral("never shown"));
        grid.SetCells(3, row, note.isEmpty() ? kind : kind + QStringLiteral(": ") + note);
        return row++;
    };
    add(QStringLiteral("plain"), QStringLiteral("Plain text, Grüße, 東京"));
    add(QStringLiteral("number"), QStringLiteral("12345"), QStringLiteral("right-aligned"));
    grid.SetRowHeights(add(QStringLiteral("multi-line"), QStringLiteral("first line\r\nsecond line")), 36);
    add(QStringLiteral("cut"), QStringLiteral("A long text that is cut with dots where the cell ends"));
    const int rotated = add(QStringLiteral("rotated"), QStringLiteral("up"));
    grid.AddRotatedText(1, rotated, 90, QStringLiteral("rotated"));
    grid.SetRowHeights(rotated, 64);
    // The colour table starts with an empty default entry, so \cf1 is the red (200, 0, 0) and \cf0
    // goes back to the default.
    add(QStringLiteral("rich"), QStringLiteral("{\\rtf1\\ansi{\\colortbl ;\\red200\\green0\\blue0;}{\\b bold} and "
                                               "{\\i italic} \\cf1 red\\cf0  rich text}"));
    grid.SetRowHeights(add(QStringLiteral("markup"),
                           QStringLiteral("<B>Tess</B>mark <A href=\"http://example.org\">link</A> <FONT "
                                          "color=\"clred\" bgcolor=\"clyellow\">red</FONT> x<SUP>2</SUP> "
                                          "H<SUB>2</SUB>O <IMG src=\"idx:2\"><BR><I>second</I> <U>line</U>")),
                       44);
    grid.AddCellBitmap(1, add(QStringLiteral("bitmap"), QStringLiteral("beside a bitmap")), &show.bitmap, false, 3, 0);
    grid.AddCellIcon(1, add(QStringLiteral("icon"), QStringLiteral("icon at the right")), &show.icon, 1, 0);
    grid.AddCellImageIndex(1, add(QStringLiteral("image index"), QStringLiteral("after the text")), 1, 4, 0);
    const int list = add(QStringLiteral("image list"), QStringLiteral("three images"));
    grid.AddCellImageList(1, list, 0, 1, 0);
    // The list must be attached first, as its pointer is used unchecked. Index 2 is left out,
    // giving red, dark green and dark yellow.
    for (int i : {0, 1, 3})
        grid.GetCellImageList(1, list)->Add(i);
    grid.AddCellCheckBox(1, add(QStringLiteral("check box"), QStringLiteral("checked")), true, false);
    grid.AddCellCheckBox(1, add(QStringLiteral("data check box"), QStringLiteral("Y")), false, true);
    // The cell's text equals the second of the captions.
    const int radio = add(QStringLiteral("radio group"), QStringLiteral("no"));
    TCellGraphic* group = grid.CreateCellGraphic(1, radio);
    group->Kind = cellgraphic::RadioGroup;
    group->Captions = &show.captions;
    group->Index = -1;
    group->State = true;
    const int data = add(QStringLiteral("data image"), QStringLiteral("2"));
    TCellGraphic* image = grid.CreateCellGraphic(1, data);
    image->Kind = cellgraphic::DataImage;
    image->Index = 1;
    const int pictureRow = add(QStringLiteral("picture"), QStringLiteral("a picture at the right"));
    TCellGraphic* picture = grid.CreateCellGraphic(1, pictureRow);
    picture->Kind = cellgraphic::Picture;
    picture->Picture = &show.picture;
    picture->HAlign = 1;
    // Leaves room for the 24-pixel picture.
    grid.SetRowHeights(pictureRow, 28);
    add(QStringLiteral("password"), QStringLiteral("secret"));
    add(QStringLiteral("link"), QStringLiteral("http://example.org/page"));
    const int node = add(QStringLiteral("node"), QStringLiteral("a node of two rows"));
    add(QStringLiteral("  child"), QStringLiteral("first child"));
    add(QStringLiteral("  child"), QStringLiteral("second child"));
    grid.SetCells(1, grid.RowCount() - 1, QStringLiteral("Total: 17 kinds"));
    grid.SetCells(3, grid.RowCount() - 1, QStringLiteral("footer"));
    // The 3 spans the node's own row and its two children, rows 19 to 21, which must stay
    // adjacent; another child row needs a larger span.
    grid.AddNodeRow(node, 3);
    // Captures nothing, so it stays valid after this function returns. It gets row before column,
    // while Cells takes column first. The label must be exactly "password": a note passed to add
    // would change it and unmask the cell.
    grid.OnIsPasswordCell = [](QObject* sender, int r, int c, bool& is) {
        is = c == 1 && static_cast<TZebStringGrid*>(sender)->Cells(3, r) == QLatin1String("password");
    };
    grid.HideColumn(2);
    grid.EndUpdate();
    return node;
}

}  // namespace zebtest
