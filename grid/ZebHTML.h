// ZebHTML: the Tessmark renderer (a small subset of HTML in grid cells) and its helpers.
//
// One routine, RenderHTMLCell, lays out, draws, measures, hit-tests anchors and extracts the
// plain text of a cell's markup on any canvas: the screen, the printer and the recording canvas
// of the tests all go through it. It knows the grid only through its arguments.
//
// Tags: <B> <I> <U> <S> <SUB> <SUP> and their closing tags, <A href>, <FONT face color bgcolor
// size>, <BODY bgcolor>, <P align>, <BR>, <HR>, <IND x>, <IMG src align> with the sources
// "idx:n" (the image list), "ssys:"/"lsys:" (the desktop's icon for a file type, small or large)
// and "file://" (a picture file). Anything else is skipped. Malformed markup never throws: what
// cannot be used (a size or index that is no number, a colour too short, a picture that does not
// load, an index out of range) is left out and described in `Problems` when the caller asks.
// The work is linear in the text: the text is read once per pass, never copied per word.
#pragma once

#include "platform/vcl/Colors.h"
#include "platform/vcl/Types.h"

#include <QString>
#include <QStringList>

namespace vcl {
class TBitmap;
class TCanvas;
class TImageList;
}  // namespace vcl

namespace zebgrid {

// Lays out Text in Rect (its width is the wrapping width) starting from the canvas's font and
// brush colour, and
// - draws it (CheckAnchor and CalcOnly off; lines that do not fit below Rect are not drawn),
// - or tests whether (XPos, YPos) lies on an anchor (CheckAnchor): true, and Anchor is its href,
// - or only measures (CalcOnly): every line is laid out, nothing is drawn.
// XSize is the widest line without trailing blanks, YSize the height of all lines (the height of
// "gh" when there are none); PlainText the words without tags, a CR for each <BR>. The canvas's
// font, brush and pen are as they were on return.
bool RenderHTMLCell(vcl::TCanvas& Canvas, const QString& Text, const vcl::TRect& Rect, vcl::TImageList* Images,
                    int XPos, int YPos, bool CheckAnchor, bool CalcOnly, bool StretchImages, double Scale,
                    vcl::TColor URLColor, QString& Anchor, QString& PlainText, int& XSize, int& YSize,
                    QStringList* Problems = nullptr);

// "clred", "clbtnface", ... (lower case) as a colour; any other text is black.
vcl::TColor ParseColorName(const QString& name);
// "#RRGGBB" (the first character is skipped) as a colour; each pair read by HexPairToByte.
// A value with fewer than six characters after the first sets ok to false and gives black.
vcl::TColor ParseHexColor(const QString& value, bool* ok = nullptr);
// 16 * value(first) + value(second): a character below ';' counts as a digit, any other as an
// upper-case letter. Not validated: "GG" gives 272.
int HexPairToByte(QChar first, QChar second);
// 1-based position of part in text, case-insensitive; 0 when absent.
int PosNoCase(const QString& part, const QString& text);

// The icon of a file type (source is a file name or path; a number is an index of the shell's
// icon list, empty is index 0), small (16) or large (32). size gets the icon's size (scaled
// when stretch is on); draws it at (x, y) when draw is on.
void DrawShellIcon(vcl::TCanvas& canvas, int x, int y, vcl::TPoint& size, double scale, bool stretch, bool draw,
                   bool large, const QString& source);
// The whole bitmap copied into the rectangle, scaled.
void StretchBitmap(vcl::TCanvas& canvas, const vcl::TRect& rect, const vcl::TBitmap& bitmap);

// Major * 65536 + minor of a file's version resource, -1 when it has none. Linux libraries
// carry no version resource: always -1.
int GetFileVersion(const QString& fileName);
// The common-controls version the grid's date and time editors ask for (at least 4.70,
// 0x40046). The toolkit's controls have what those editors need: a modern version, 6.0.
int CommonControlsVersion();

}  // namespace zebgrid
