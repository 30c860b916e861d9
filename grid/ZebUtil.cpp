// ZebUtil: text routines, condition matching and the date step.
#include "grid/ZebUtil.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/TextCodec.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Graphics.h"

#include <QImage>

#include <algorithm>
#include <optional>
#include <string>

namespace zebgrid {

namespace zebutil {

// Reads cell texts as numbers, matches them against search conditions, converts line breaks and
// quotes, and steps dates. The number readers narrow a text to ASCII, hand it to the run-time
// library's Val and accept the value when Val reports 0. MatchCondition tries a ">" side and a "<"
// side through CompareSide, which compares as reals when both texts read as reals, and otherwise
// walks the pattern character by character in MatchLiteral; a "*" there calls MatchCondition again
// on the rest of the pattern. Converters that take a non-const QString change the caller's text in
// place.
NumberSeparators CurrentNumberSeparators()
{
    const rtl::TFormatSettings& settings = rtl::FormatSettings();
    NumberSeparators separators;
    const QString thousands = QString::fromStdString(settings.ThousandSeparator);
    const QString decimal = QString::fromStdString(settings.DecimalSeparator);
    // An empty setting has no first character to take, so the default from NumberSeparators stays.
    if (!thousands.isEmpty())
        separators.thousands = thousands[0];
    if (!decimal.isEmpty())
        separators.decimal = decimal[0];
    return separators;
}

}  // namespace zebutil

namespace {

// The text as ASCII bytes into out; false when a character lies beyond ASCII.
bool NarrowToAscii(QStringView text, std::string& out)
{
    // One byte per UTF-16 unit, sized up front. After a false return the tail of out holds zeros,
    // so callers drop it.
    out.resize(std::size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u > 0x7F)
            return false;
        out[std::size_t(i)] = char(u);
    }
    return true;
}

// Val takes a sign before a hexadecimal prefix ("-$1" is -1); a cell's number does not.
bool SignedHex(std::string_view bytes)
{
    // Leading blanks are skipped because Val skips them too; otherwise " -$1" would slip past this
    // test.
    std::size_t i = 0;
    while (i < bytes.size() && bytes[i] == ' ')
        ++i;
    if (i >= bytes.size() || (bytes[i] != '-' && bytes[i] != '+'))
        return false;
    const std::string_view rest = bytes.substr(i + 1);
    // A plain "-12" has rest "12", matches none of the prefixes and goes on to Val. substr(0, 2)
    // is fine on a one-character rest, since it clamps to the length.
    return !rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X' || rest.substr(0, 2) == "0x" ||
                             rest.substr(0, 2) == "0X");
}

template <class T>
std::optional<T> CellWhole(QStringView text)
{
    // The empty text is answered here, before Val sees it, which is what makes an empty cell 0 for
    // whole numbers while CellReal gives no number.
    if (text.isEmpty())
        return T(0);
    std::string bytes;
    // Narrowing must come first: SignedHex reads the bytes it fills.
    if (!NarrowToAscii(text, bytes) || SignedHex(bytes))
        return std::nullopt;
    T value = 0;
    if (rtl::Val(bytes, value) != 0)
        return std::nullopt;
    return value;
}

}  // namespace

// The type sets the range: "3000000000" is no number here, but CellInteger64 reads it.
std::optional<std::int32_t> CellInteger(QStringView text) { return CellWhole<std::int32_t>(text); }
std::optional<std::int64_t> CellInteger64(QStringView text) { return CellWhole<std::int64_t>(text); }

std::optional<double> CellReal(std::string_view ascii)
{
    double value = 0;
    if (rtl::Val(ascii, value) != 0)
        return std::nullopt;
    return value;
}

std::optional<double> CellReal(QStringView text)
{
    std::string bytes;
    if (!NarrowToAscii(text, bytes))
        return std::nullopt;
    return CellReal(std::string_view(bytes));
}

namespace {

constexpr QChar CR = QLatin1Char('\r');
constexpr QChar LF = QLatin1Char('\n');
constexpr QChar TAB = QLatin1Char('\t');
constexpr QChar BS = QLatin1Char('\b');

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// One side of a condition: the operator at its first occurrence, its operand, and the result
// of comparing the text with it. compare(a, b) < 0 means a < b.
struct Side {
    bool present = false;
    // True is neutral for "&": a side whose operator is missing leaves the decision to the other
    // one.
    bool result = true;
};

// Reads one operator out of the pattern and compares the text with its operand. For ">=3&<8" and
// op ">", inclusive is set, the operand is "3" and the "&" ends it; a second call with op "<"
// reads "8". Spaces between operator and operand are skipped. When op is missing, the side comes
// back not present.
Side CompareSide(const QString& pattern, const QString& text, QChar op, bool greater)
{
    Side side;
    qsizetype p = pattern.indexOf(op);
    if (p < 0)
        return side;
    side.present = true;
    ++p;
    bool inclusive = false;
    if (p < pattern.size() && pattern[p] == QLatin1Char('=')) {
        inclusive = true;
        ++p;
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char(' '))
        ++p;
    QString operand;
    while (p < pattern.size() && pattern[p] != QLatin1Char(' ') && pattern[p] != QLatin1Char('&') &&
           pattern[p] != QLatin1Char('|')) {
        operand += pattern[p];
        ++p;
    }
    operand.truncate(20);

    int order;
    const auto textValue = CellReal(text);
    const auto operandValue = CellReal(operand);
    // Numbers compare by value, so "10" is greater than "9"; as texts "10" would come first. One
    // side that is no number, an empty text included, makes the whole comparison ordinal.
    if (textValue && operandValue) {
        order = *textValue < *operandValue ? -1 : (*textValue > *operandValue ? 1 : 0);
    } else {
        order = QStringView(text).left(255).compare(QStringView(operand).left(255), Qt::CaseSensitive);
    }
    if (greater)
        side.result = inclusive ? order >= 0 : order > 0;
    else
        side.result = inclusive ? order <= 0 : order < 0;
    return side;
}

// The literal walk with wildcards; operators met after a "*" are interpreted again.
bool MatchLiteral(const QString& pattern, const QString& text)
{
    qsizetype p = 0, t = 0;
    const qsizetype pn = pattern.size(), tn = text.size();
    bool matched = true;
    // Set when the walk reaches a "!", and applied once at the end: "!abc" walks "abc" against the
    // text and turns the outcome round. A mismatch before the "!" ends the loop with this still
    // false.
    bool negated = false;
    while (matched && !(p >= pn && t >= tn)) {
        if (p >= pn) {  // pattern used up, text left over
            matched = false;
            break;
        }
        const QChar pc = pattern[p];
        if (pc == QLatin1Char('!')) {
            negated = true;
            ++p;
        } else if (pc == QLatin1Char('*')) {
            // A run of stars means the same as one; skipping it here saves a nested search for
            // each star.
            while (p < pn && pattern[p] == QLatin1Char('*'))
                ++p;
            const QString rest = pattern.mid(p);
            matched = false;
            // Tries every tail of what is left of the text, the empty one first, so a trailing "*"
            // succeeds at once. For "a*c" and "abc" the tail "" fails and "c" matches. The
            // recursion ends because rest is at least one star shorter than the pattern.
            for (qsizetype tail = tn; tail >= t; --tail) {
                if (MatchCondition(rest, text.mid(tail))) {
                    matched = true;
                    break;
                }
            }
            // The nested call has judged the rest of both strings, so both positions go to the end
            // to stop the loop.
            p = pn;
            t = tn;
        } else if (pc == QLatin1Char('?')) {
            // Needs a character to stand for: "a?" does not match "a". When t passes the end,
            // matched is already false and the loop stops.
            matched = t < tn;
            ++p;
            ++t;
        } else {
            matched = t < tn && text[t] == pc;
            ++p;
            ++t;
        }
    }
    return negated ? !matched : matched;
}

}  // namespace

int TextNumberKind(const QString& text) { return TextNumberKind(text, zebutil::CurrentNumberSeparators()); }

int TextNumberKind(const QString& text, zebutil::NumberSeparators separators)
{
    bool wholeChars = true;    // only "-" and digits
    bool decimalChars = true;  // only "," "-" "." and digits, separators well placed
    int minus = 0;
    int decimals = 0;
    // Starting at -1 lets the first separator stand at position 2, as in "1,234": 2 - (-1) is 3,
    // which passes the test below.
    qsizetype previousThousands = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const qsizetype pos = i + 1;
        if (c == QLatin1Char('-'))
            ++minus;
        if (c == separators.decimal)
            ++decimals;
        if (!(c == QLatin1Char('-') || IsDigit(c)))
            wholeChars = false;
        if (!(c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.') || IsDigit(c)))
            decimalChars = false;
        if (c == separators.thousands) {
            if (pos == 1 || pos - previousThousands < 3)
                decimalChars = false;
            previousThousands = pos;
        }
    }
    // Comes before the character tests, because "1-2-3" holds nothing but digits and "-" and would
    // otherwise count as whole.
    if (minus > 1 || decimals > 1)
        return 2;
    if (wholeChars)
        return 0;
    if (decimalChars)
        return 1;
    return 2;
}

QString DecodeBackslashN(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end, or before another character, is copied as it is.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size() && text[i + 1] == QLatin1Char('n')) {
            out += CR;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void MaskText(QString& text, QChar ch) { text.fill(ch); }

void AnsiToOemText(QString& text)
{
    // The OEM bytes are read back as Windows-1252 so that they fit in a QString; OemToAnsiText
    // undoes the two steps in reverse order.
    text = QString::fromStdString(rtl::Windows1252ToUtf8(rtl::CharToOem(text.toStdString())));
}

void OemToAnsiText(QString& text)
{
    const std::string utf8 = text.toStdString();
    // Text that did not come from OEM bytes (a character no byte stands for) stays as it is.
    if (!rtl::FitsWindows1252(utf8))
        return;
    text = QString::fromStdString(rtl::OemToChar(rtl::Utf8ToWindows1252(utf8)));
}

QString CollapseDoubled(QChar ch, const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && text[i] == ch && text[i - 1] == ch)
            continue;
        out += text[i];
    }
    return out;
}

void QuoteText(QString& text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Inner quotes are doubled so that the CSV reader (which shrinks doubled quotes) reads the
    // cell back as it was.
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // Wrapping comes last, or the outer quotes would be doubled too. The text a"b becomes "a""b".
    text = QLatin1Char('"') + text + QLatin1Char('"');
}

void LFToCRLF(QString& text) { text.replace(LF, QLatin1String("\r\n")); }

void CRToTilde(QString& text)
{
    // With the LFs gone, a CR LF pair gives a single "~", which TildeToCRLF turns back into CR LF.
    text.remove(LF);
    text.replace(CR, QLatin1Char('~'));
}

void TildeToCRLF(QString& text) { text.replace(QLatin1Char('~'), QLatin1String("\r\n")); }

QString UpCaseText(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return out;
}

bool MatchCondition(const QString& pattern, const QString& text)
{
    Side greater = CompareSide(pattern, text, QLatin1Char('>'), true);
    Side less = CompareSide(pattern, text, QLatin1Char('<'), false);
    bool greaterDone = greater.present;
    bool lessDone = less.present;
    // With a "!" in the pattern a missing operator counts as done, so "&" can decide with a single
    // comparison.
    if (pattern.contains(QLatin1Char('!'))) {
        if (!greater.present)
            greaterDone = true;
        if (!less.present)
            lessDone = true;
    }
    if (pattern.contains(QLatin1Char('^')) && (greaterDone || lessDone))
        return greater.result || less.result;
    // For ">3&<8" the text "5" passes both sides, while "9" passes the first and fails the second.
    // This must stand before the next test, which is content with one side.
    if (pattern.contains(QLatin1Char('&')) && greaterDone && lessDone)
        return greater.result && less.result;
    // The present flags matter: a missing side has result true and would otherwise match every
    // text. A comparison that fails here still goes on to the literal walk.
    if ((greater.present && greater.result) || (less.present && less.result))
        return true;
    return MatchLiteral(pattern, text);
}

QString EncodeLineBreaks(const QString& text)
{
    // One character replaces one, so the length stays. The round trip through DecodeLineBreaks
    // holds for texts without a TAB or BS of their own.
    QString out = text;
    for (QChar& c : out) {
        if (c == CR)
            c = TAB;
        else if (c == LF)
            c = BS;
    }
    return out;
}

QString DecodeLineBreaks(const QString& text, bool multiLine)
{
    QString out = text;
    for (QChar& c : out) {
        if (c == TAB)
            c = CR;
        else if (c == BS)
            c = LF;
    }
    if (!multiLine)
        return NextLine(out, false);
    return out;
}

QString NextLine(QString& text, bool keepRest)
{
    const qsizetype cr = text.indexOf(CR);
    // Without a CR the whole text is the line, and clearing it ends a caller's loop. A lone LF
    // does not break a line.
    if (cr < 0) {
        QString line = text;
        text.clear();
        return line;
    }
    QString line = text.left(cr);
    qsizetype cut = cr + 1;
    // "a", CR, LF, "b" returns "a" and leaves "b"; without this step the next line would begin
    // with the LF.
    if (cut < text.size() && text[cut] == LF)
        ++cut;
    if (keepRest)
        text.remove(0, cut);
    else
        text.clear();
    return line;
}

int LineCount(const QString& text, bool multiLine)
{
    if (!multiLine)
        return 1;
    // Counting CRs makes a CR LF pair one break, in step with NextLine.
    return 1 + int(text.count(CR));
}

double IncDate(double date, double step, int years, int months, int days)
{
    // The three cases each need a difference in one field alone. Mixed differences, or none at
    // all, end in the raw step at the bottom, so two times within one day still continue by their
    // distance.
    if (days != 0 && years == 0 && months == 0)
        return date + days;
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(date, y, m, d);
    // A day the new month does not have becomes its last day (31 January + 1 month: 28 or 29 February).
    const auto clamped = [d](int year, int month) {
        return rtl::EncodeDate(year, month, std::min(d, rtl::DaysInMonth(year, month)));
    };
    // The clamp matters for leap days: 29 February 2024 plus one year is 28 February 2025.
    if (years != 0 && months == 0 && days == 0)
        return clamped(y + years, m);
    if (months != 0 && years == 0 && days == 0) {
        // Counts months from year 0 with January as 0. November 2023 plus 3 is 24276 + 10 + 3 =
        // 24289, which gives year 2024 and month 2. The other branch of the division rounds down
        // for negative totals: -1 becomes year -1, month 12.
        const int total = y * 12 + (m - 1) + months;
        const int year = total >= 0 ? total / 12 : (total - 11) / 12;
        return clamped(year, total - year * 12 + 1);
    }
    return date + step;
}

void DrawTransparentBitmap(vcl::TCanvas& canvas, const vcl::TBitmap& bitmap, vcl::TColor background,
                           const vcl::TRect& rect)
{
    // The transparent colour is read from pixel (0, 0), so there has to be one.
    if (bitmap.Empty())
        return;
    const vcl::TRect whole = vcl::Rect(0, 0, bitmap.Width(), bitmap.Height());
    QImage scratch(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    {
        vcl::TQtCanvas scratchCanvas(&scratch);
        scratchCanvas.Brush().SetColor(background);
        scratchCanvas.BrushCopy(whole, bitmap, whole, bitmap.Pixel(0, 0));
    }
    canvas.Draw(rect.Left, rect.Top, vcl::TBitmap(scratch));
}

int SinglePos(QChar ch, const QString& text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != ch)
            continue;
        // Tested before the neighbours, which also keeps text[i + 1] in range. In "a&&b&c" the
        // pair is passed over and the result is 5.
        if (i == n - 1)
            return int(i + 1);
        if (i > 0 && text[i - 1] != ch && text[i + 1] != ch)
            return int(i + 1);
    }
    return 0;
}

int SingleCount(QChar ch, const QString& text)
{
    QString rest = text;
    int count = 0;
    // Each find removes at least one character, so the loop ends. "a&b&c" finds 2, then 2 again in
    // "b&c", then 0 in "c": the count is 2.
    for (int p = SinglePos(ch, rest); p != 0; p = SinglePos(ch, rest)) {
        ++count;
        rest.remove(0, p);
    }
    return count;
}

QString RemoveCR(const QString& text)
{
    QString out = text;
    out.remove(CR);
    return out;
}

}  // namespace zebgrid
