// ZebUtil: the plain text routines the grid and its editors share.
//
// Number classification of cell texts, the line-break encodings of the cell text file and
// the clipboard, CSV quoting helpers, the condition matcher behind searching and filtering,
// and the date step of the smart clipboard fill. None keeps state. Texts are Unicode; the
// characters the routines look for (CR, LF, TAB, BS, quotes, operators) are all ASCII.
#pragma once

#include "platform/vcl/Colors.h"
#include "platform/vcl/Types.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>

namespace vcl {
class TBitmap;
class TCanvas;
}  // namespace vcl

namespace zebgrid {

namespace zebutil {

// The two locale settings the number routines read.
struct NumberSeparators {
    QChar thousands = QLatin1Char(',');
    QChar decimal = QLatin1Char('.');
};

// The separators of the program's format settings (the locale's).
NumberSeparators CurrentNumberSeparators();

}  // namespace zebutil

// A cell's text read as a number: the one reading of typed access, data images, series fills,
// sorting and filtering. The run-time library's Val of the whole text: leading blanks, then an
// optional sign and decimal digits, or "$", "x" or "0x" and hexadecimal digits without a sign,
// within the type's range, and nothing after. The empty text is 0. Characters beyond ASCII
// make no number.
std::optional<std::int32_t> CellInteger(QStringView text);
std::optional<std::int64_t> CellInteger64(QStringView text);
// The same for reals: leading blanks, a sign, digits with "." as the point, an exponent, and
// nothing after; the empty text is no number. The second form takes text already narrowed to
// ASCII (the sort's in-place reading).
std::optional<double> CellReal(QStringView text);
std::optional<double> CellReal(std::string_view ascii);

// 0: a whole number, 1: a decimal number, 2: not a number. The empty text is 0; a "-" may
// stand anywhere (so "12-5" is 0), but two of them, or two decimal separators, give 2.
int TextNumberKind(const QString& text);
int TextNumberKind(const QString& text, zebutil::NumberSeparators separators);

// Backslash followed by n becomes one CR (header lists).
QString DecodeBackslashN(const QString& text);
// Every character becomes ch (password cells).
void MaskText(QString& text, QChar ch);
// The text in the OEM character set (code page 437), each OEM byte held as the character of
// that Windows-1252 byte, so that the ANSI file writer puts the OEM bytes on disk; and back.
void AnsiToOemText(QString& text);
void OemToAnsiText(QString& text);
// Each later ch is dropped when the character before it is also ch: runs of ch shrink to one.
QString CollapseDoubled(QChar ch, const QString& text);
// CR LF pairs become LF, then the text is wrapped in double quotes (inner quotes doubled).
void QuoteText(QString& text);
// Every LF becomes CR LF (a CR already in front stays).
void LFToCRLF(QString& text);
// Every CR becomes "~"; every LF is dropped.
void CRToTilde(QString& text);
// Every "~" becomes CR LF.
void TildeToCRLF(QString& text);
// Letters a to z upper-cased; everything else unchanged.
QString UpCaseText(const QString& text);

// Condition and wildcard matching of searching and filtering: comparisons > >= < <= with
// numeric or ordinal operands, "!" negation, "&" and "^" combiners, "*" and "?" wildcards.
// Case is not folded.
bool MatchCondition(const QString& pattern, const QString& text);

// CR becomes TAB and LF becomes BS (the cell text file's line encoding), and back; without
// multiLine the decoded text is only its first line.
QString EncodeLineBreaks(const QString& text);
QString DecodeLineBreaks(const QString& text, bool multiLine);
// The text up to its first CR; that part, the CR and an LF behind it leave text. Without
// keepRest text is emptied, so a loop until text is empty sees one line.
QString NextLine(QString& text, bool keepRest);
// 1 without multiLine, else 1 plus the number of CRs.
int LineCount(const QString& text, bool multiLine);

// Continues a date series by the difference of two dates: step is the raw difference of the
// date values, years/months/days the differences of their fields. A step of whole months or
// years keeps the day, or takes the new month's last day when it is shorter.
double IncDate(double date, double step, int years, int months, int days);

// Draws the bitmap in its own size at the rectangle's top-left corner, the colour of its first
// pixel replaced by the background colour.
void DrawTransparentBitmap(vcl::TCanvas& canvas, const vcl::TBitmap& bitmap, vcl::TColor background,
                           const vcl::TRect& rect);

// 1-based position of the first ch that does not stand next to another ch (a ch at the last
// position always counts, one at position 1 only in a one-character text); 0 when none.
int SinglePos(QChar ch, const QString& text);
// How many such ch there are, cutting the text after each find.
int SingleCount(QChar ch, const QString& text);
// Every CR removed.
QString RemoveCR(const QString& text);

}  // namespace zebgrid
