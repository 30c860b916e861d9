// TZebStringGrid: sorting rows on a column, node groups, the cell comparison and the date
// fields.
//
// The order is the one the grid's comparison and its quicksort (Hoare partition around a copy of
// the middle row) give, ties included; that order is what applications see and keep. Two ways
// lead to it:
//
// - An application's handler is assigned (OnGetFormat, OnCustomCompare, OnRawCompare): it is
//   asked at every comparison, with the rows where the data stands at that moment. Three scratch
//   rows sit behind the last row (the cursor may wait in the first, the second holds the pivot
//   copy) and rows are exchanged in the store as the partition goes. What a number or date
//   comparison reads of a cell (its value under the style, prefix and suffix the handler names)
//   is read once and moves with its row, so a comparison costs the handler's call and two
//   lookups; a handler that names another comparison or writes cells makes it read the texts.
// - No handler: the comparison depends on the cells alone, so each row's key (its resolved style,
//   number, date and text) is read once, the same quicksort runs over row numbers, and the rows,
//   heights and marks move once at the end. Ties fall through to the next columns' cells.
//
// Both partition loops are bounded by the range, so a handler that is not a strict weak order
// cannot walk past the rows; the scratch rows go again and the cursor returns to its data even
// when a handler throws.
#include "grid/ZebGrid.h"
#include "grid/ZebUtil.h"

#include "platform/rtl/Conversions.h"
#include "platform/rtl/DateTime.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zebgrid {

namespace {

int signOf(double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); }

int ordinal(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

// The locale's collation, made once per locale and case mode.
const QCollator& collator(bool ignoreCase)
{
    thread_local QCollator cases[2];
    thread_local QString names[2];
    const QString name = QLocale().name();
    const int k = ignoreCase ? 1 : 0;
    if (names[k] != name || name.isEmpty()) {
        cases[k] = QCollator(QLocale());
        cases[k].setCaseSensitivity(ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        names[k] = name;
    }
    return cases[k];
}

// A cell text as a number: the suffix, then the prefix taken out (first occurrence, when given),
// thousands separators dropped for grouped numbers, the locale's decimal separator made a point.
std::optional<double> numberOf(QString text, const QString& prefix, const QString& suffix, bool grouped,
                               zebutil::NumberSeparators separators)
{
    if (!suffix.isEmpty()) {
        const qsizetype at = text.indexOf(suffix);
        if (at >= 0)
            text.remove(at, suffix.size());
    }
    if (!prefix.isEmpty()) {
        const qsizetype at = text.indexOf(prefix);
        if (at >= 0)
            text.remove(at, prefix.size());
    }
    if (grouped)
        text.remove(separators.thousands);
    if (separators.decimal != QLatin1Char('.')) {
        const qsizetype at = text.indexOf(separators.decimal);
        if (at >= 0)
            text[at] = QLatin1Char('.');
    }
    return CellReal(text);
}

// An empty cell counts as 0; other texts that do not read stay unread.
std::optional<double> cellNumber(const QString& text, const QString& prefix, const QString& suffix, bool grouped,
                                 zebutil::NumberSeparators separators)
{
    std::optional<double> value = numberOf(text, prefix, suffix, grouped, separators);
    if (!value && text.isEmpty())
        value = 0.0;
    return value;
}

// What a comparison parses is short: up to this many characters it is read from a buffer on
// the stack, so a comparison allocates nothing; longer texts take the copying way.
constexpr qsizetype kInPlace = 64;

// numberOf read in place: the same removals (the suffix's and the prefix's first occurrences,
// the thousands separators) and the same decimal point, without copying the text.
std::optional<double> numberInPlace(QStringView text, QStringView prefix, QStringView suffix, bool grouped,
                                    zebutil::NumberSeparators separators)
{
    if (text.size() > kInPlace)
        return numberOf(text.toString(), prefix.toString(), suffix.toString(), grouped, separators);
    char16_t units[kInPlace];
    qsizetype n = text.size();
    std::copy(text.utf16(), text.utf16() + n, units);
    const auto removeFirst = [&](QStringView part) {
        if (part.isEmpty())
            return;
        const qsizetype at = QStringView(units, n).indexOf(part);
        if (at < 0)
            return;
        std::copy(units + at + part.size(), units + n, units + at);
        n -= part.size();
    };
    removeFirst(suffix);
    removeFirst(prefix);
    char bytes[kInPlace];
    std::size_t m = 0;
    bool pointDone = separators.decimal == QLatin1Char('.');
    for (qsizetype i = 0; i < n; ++i) {
        char16_t u = units[i];
        if (grouped && u == separators.thousands.unicode())
            continue;
        if (!pointDone && u == separators.decimal.unicode()) {
            u = u'.';
            pointDone = true;
        }
        if (u > 0x7F)
            return std::nullopt;
        bytes[m++] = char(u);
    }
    return CellReal(std::string_view(bytes, m));
}

std::optional<double> cellNumberInPlace(QStringView text, QStringView prefix, QStringView suffix, bool grouped,
                                        zebutil::NumberSeparators separators)
{
    std::optional<double> value = numberInPlace(text, prefix, suffix, grouped, separators);
    if (!value && text.isEmpty())
        value = 0.0;
    return value;
}

// Calls read(bytes) with the text as UTF-8, from the stack when it is short ASCII.
template <class Read>
auto withUtf8(QStringView text, Read read)
{
    if (text.size() <= kInPlace) {
        char bytes[kInPlace];
        bool ascii = true;
        for (qsizetype i = 0; i < text.size() && ascii; ++i) {
            ascii = text[i].unicode() < 0x80;
            bytes[i] = char(text[i].unicode());
        }
        if (ascii)
            return read(std::string_view(bytes, std::size_t(text.size())));
    }
    const std::string utf8 = text.toString().toStdString();
    return read(std::string_view(utf8));
}

// The locale's date and time; 0 when the text holds none.
double dateTimeOf(QStringView text)
{
    return withUtf8(text, [](std::string_view bytes) {
        rtl::TDateTime value = 0;
        return rtl::TryStrToDateTime(bytes, value) ? double(value) : 0.0;
    });
}

// UpCaseText(a) against UpCaseText(b), unit by unit, without the copies.
int ordinalUpper(QStringView a, QStringView b)
{
    const auto up = [](char16_t u) { return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = up(a[i].unicode()), y = up(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

double fieldDateOf(const QString& text, bool dayFirst)
{
    try {
        return dayFirst ? TZebStringGrid::ParseDateDMY(text) : TZebStringGrid::ParseDateMDY(text);
    } catch (const rtl::EConvertError&) {
        return 0;
    }
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// sfAuto on the text of the first row compared.
TSortStyle resolveAuto(const QString& text)
{
    if (TextNumberKind(text) < 2)
        return sfNumber;
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 1 && slash < text.size() - 1 && isAsciiDigit(text[slash - 1]) && isAsciiDigit(text[slash + 1]))
        return sfDate;
    return sfText;
}

// A date field from its start: blanks, a sign, digits up to the first other character (none
// gives 0). digits counts the digits read.
int fieldValue(QStringView field, int* digits = nullptr)
{
    char buffer[kInPlace];
    std::string longer;
    const std::size_t length = std::size_t(field.size());
    char* bytes = field.size() <= kInPlace ? buffer : (longer.resize(length), longer.data());
    for (qsizetype i = 0; i < field.size(); ++i)
        bytes[i] = field[i].unicode() < 0x80 ? char(field[i].unicode()) : '?';
    std::int32_t value = 0;
    rtl::Val(std::string_view(bytes, length), value);
    if (digits) {
        qsizetype i = 0;
        while (i < field.size() && field[i] == QLatin1Char(' '))
            ++i;
        if (i < field.size() && (field[i] == QLatin1Char('+') || field[i] == QLatin1Char('-')))
            ++i;
        *digits = 0;
        while (i < field.size() && isAsciiDigit(field[i]))
            ++i, ++*digits;
    }
    return value;
}

// The first "-", else "/", else "."; -1 when none.
qsizetype dateSeparator(QStringView text)
{
    for (QChar sep : {QLatin1Char('-'), QLatin1Char('/'), QLatin1Char('.')}) {
        const qsizetype at = text.indexOf(sep);
        if (at >= 0)
            return at;
    }
    return -1;
}

double parseFieldDate(QStringView text, bool dayFirst)
{
    qsizetype at = dateSeparator(text);
    if (at < 0)
        return 0;
    const QStringView first = text.left(at);
    const QStringView rest = text.mid(at + 1);
    at = dateSeparator(rest);
    if (at < 0)
        return 0;
    const QStringView second = rest.left(at);
    const QStringView yearField = rest.mid(at + 1);
    int digits = 0;
    int year = fieldValue(yearField, &digits);
    // A year written with four digits stands as written; shorter ones fall in the window.
    if (digits < 4)
        year += year <= 25 ? 2000 : 1900;
    const int a = fieldValue(first);
    const int b = fieldValue(second);
    return dayFirst ? rtl::EncodeDate(year, b, a) : rtl::EncodeDate(year, a, b);
}

// The quicksort both ways share. ops: setPivot(row), pivotAgainst(i) = CompareRows(pivot, i),
// againstPivot(j) = CompareRows(j, pivot), swap(i, j). The smaller side recurses and the larger
// one loops (the sides are disjoint, so the order they are sorted in changes nothing); the inner
// loops never leave lo..hi.
template <class Ops>
void hoareSort(Ops& ops, int lo, int hi, int sign)
{
    while (lo < hi) {
        ops.setPivot((lo + hi) / 2);
        int i = lo;
        int j = hi;
        do {
            while (i <= hi && ops.pivotAgainst(i) == sign)
                ++i;
            while (j >= lo && ops.againstPivot(j) == sign)
                --j;
            if (i <= j) {
                if (i != j)
                    ops.swap(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // A handler that calls a row unequal to itself can leave a side empty; the range then
        // loses the row that stopped the scan, or it would be partitioned again forever.
        if (j - lo < hi - i) {
            if (lo < j)
                hoareSort(ops, lo, j, sign);
            lo = i == lo ? lo + 1 : i;
        } else {
            if (i < hi)
                hoareSort(ops, i, hi, sign);
            hi = j == hi ? hi - 1 : j;
        }
    }
}

// What a sort asking the handler read of a cell once: the value its comparison needs.
struct CellKey {
    enum : std::uint8_t { kStyle = 1, kNumber = 2, kDate = 4 };
    double number = 0;
    double date = 0;
    std::uint8_t read = 0;  // which of the fields below are read
    bool numberOk = false;
    TSortStyle style = sfText;  // sfAuto resolved on the cell's text
};

// The keys of a handler sort: per column, the cells' keys under the comparison the handler first
// named for it (style, prefix, suffix), kept at the rows they were read from and moved with them.
// A comparison takes them while the handler names that comparison again and the store changed
// only by the sort's own moves; anything else (a handler writing cells, another format, texts)
// reads the texts as the comparison always did, so the answers are the same either way.
class SortKeys {
public:
    SortKeys(int rows, unsigned long long stamp, zebutil::NumberSeparators separators)
        : rows_(std::size_t(rows)), stamp_(stamp), separators_(separators)
    {}

    // The answer, or nothing when the comparison has to read the texts. text(row) reads a cell.
    template <class Text>
    std::optional<int> Compare(unsigned long long stamp, int col, int rowA, int rowB, TSortStyle style,
                               const QString& prefix, const QString& suffix, Text text)
    {
        if (!Live(stamp) || !keyed(style) || col < 0 || !holds(rowA) || !holds(rowB))
            return std::nullopt;
        if (columns_.size() <= std::size_t(col))
            columns_.resize(std::size_t(col) + 1);
        Column& column = columns_[std::size_t(col)];
        if (column.cells.empty()) {
            column.style = style;
            column.prefix = prefix;
            column.suffix = suffix;
            column.cells.resize(rows_);
        } else if (column.style != style || !same(column.prefix, prefix) || !same(column.suffix, suffix)) {
            return std::nullopt;
        }
        CellKey& a = column.cells[std::size_t(rowA)];
        CellKey& b = column.cells[std::size_t(rowB)];
        TSortStyle resolved = style;
        if (style == sfAuto) {
            if (!(a.read & CellKey::kStyle)) {
                a.style = resolveAuto(text(rowA));
                a.read |= CellKey::kStyle;
            }
            resolved = a.style;
        }
        switch (resolved) {
        case sfNumber:
        case sfNumberGrouped:
            number(column, a, [&] { return text(rowA); });
            number(column, b, [&] { return text(rowB); });
            return a.numberOk && b.numberOk ? signOf(a.number, b.number) : 0;
        case sfDate:
        case sfDateDMY:
        case sfDateMDY:
            date(resolved, a, [&] { return text(rowA); });
            date(resolved, b, [&] { return text(rowB); });
            return signOf(a.date, b.date);
        default: return std::nullopt;  // a text (sfAuto on a text)
        }
    }

    // False from the first change to the store the sort did not make.
    bool Live(unsigned long long stamp)
    {
        live_ = live_ && stamp == stamp_;
        return live_;
    }
    // The sort itself changed the store (rows exchanged, the pivot copied) while the keys were live.
    void Moved(unsigned long long stamp) { stamp_ = stamp; }
    void Swap(int rowA, int rowB)
    {
        if (holds(rowA) && holds(rowB))
            for (Column& column : columns_)
                if (!column.cells.empty())
                    std::swap(column.cells[std::size_t(rowA)], column.cells[std::size_t(rowB)]);
    }
    void Copy(int from, int to)
    {
        if (holds(from) && holds(to))
            for (Column& column : columns_)
                if (!column.cells.empty())
                    column.cells[std::size_t(to)] = column.cells[std::size_t(from)];
    }

private:
    struct Column {
        TSortStyle style = sfAuto;
        QString prefix;
        QString suffix;
        std::vector<CellKey> cells;  // empty until the column is first compared
    };

    // The styles whose comparison reads one value of each text.
    static bool keyed(TSortStyle style)
    {
        switch (style) {
        case sfAuto:
        case sfNumber:
        case sfNumberGrouped:
        case sfDate:
        case sfDateDMY:
        case sfDateMDY: return true;
        default: return false;
        }
    }
    bool holds(int row) const { return row >= 0 && std::size_t(row) < rows_; }
    // Equal texts, the usual empty prefix and suffix answered without a call.
    static bool same(const QString& a, const QString& b)
    {
        return a.size() == b.size() && (a.isEmpty() || QStringView(a) == QStringView(b));
    }

    template <class Text>
    void number(const Column& column, CellKey& key, Text text)
    {
        if (key.read & CellKey::kNumber)
            return;
        const std::optional<double> value =
            cellNumberInPlace(text(), column.prefix, column.suffix, column.style == sfNumberGrouped, separators_);
        key.numberOk = value.has_value();
        key.number = value.value_or(0);
        key.read |= CellKey::kNumber;
    }
    // A column has one date style: sfAuto resolves to sfDate only.
    template <class Text>
    static void date(TSortStyle style, CellKey& key, Text text)
    {
        if (key.read & CellKey::kDate)
            return;
        key.date = style == sfDate ? dateTimeOf(text()) : fieldDateOf(text(), style == sfDateDMY);
        key.read |= CellKey::kDate;
    }

    std::size_t rows_;
    unsigned long long stamp_;
    bool live_ = true;
    zebutil::NumberSeparators separators_;
    std::vector<Column> columns_;
};

}  // namespace

// One sort, from the first row moved to the last: the scratch rows (handler sorts only), the
// remembered cursor row and the sign.
struct TZebStringGrid::SortSession {
    SortSession(TZebStringGrid& grid, bool scratch) : grid_(grid), scratch_(scratch)
    {
        grid_.BeginUpdate();
        sign = grid_.sortDirection_ == sdDescending ? -1 : 1;
        cursorRow = grid_.Row();
        previous_ = grid_.sortSession_;
        grid_.sortSession_ = this;
        if (!scratch_)
            return;
        rowCount_ = grid_.RowCount();
        {
            OwnCounts own(grid_);
            grid_.SetRowCount(rowCount_ + 3);
        }
        pivotRow = rowCount_ + 1;
        if (grid_.navigation_->MoveRowOnSort())
            grid_.SetRow(rowCount_);
        keys = std::make_unique<SortKeys>(grid_.RowCount(), grid_.ContentStamp(), separators);
    }
    ~SortSession()
    {
        grid_.sortSession_ = previous_;
        try {
            // The pivot copy only points at objects that live on in the sorted rows.
            if (scratch_)
                grid_.StoredRows()[std::size_t(pivotRow)] = vcl::TStringGridRow();
            if (cursorRow != grid_.Row() && cursorRow < grid_.RowCount())
                grid_.SetRow(cursorRow);
            if (scratch_) {
                OwnCounts own(grid_);
                grid_.SetRowCount(rowCount_);
            }
            grid_.relinkImageLists();
        } catch (...) {
            // A handler refusing the cursor move must not take the grid's size with it.
        }
        grid_.EndUpdate();
    }
    SortSession(const SortSession&) = delete;
    SortSession& operator=(const SortSession&) = delete;

    int sign = 1;
    int cursorRow = 0;
    int pivotRow = -1;
    // Read once: a comparison must not build them from the format settings every time.
    zebutil::NumberSeparators separators = zebutil::CurrentNumberSeparators();
    // Handler sorts: what the comparisons read of the cells, moved with the rows.
    std::unique_ptr<SortKeys> keys;

private:
    TZebStringGrid& grid_;
    bool scratch_;
    int rowCount_ = 0;
    SortSession* previous_ = nullptr;
};

// ---- The comparison

double TZebStringGrid::ParseDateDMY(const QString& text) { return parseFieldDate(text, true); }
double TZebStringGrid::ParseDateMDY(const QString& text) { return parseFieldDate(text, false); }

int TZebStringGrid::CompareCells(int ACol, int RowA, int RowB)
{
    TSortStyle style = sortAutoFormat_ ? sfAuto : sfText;
    QString prefix;
    QString suffix;
    if (OnGetFormat)
        OnGetFormat(this, ACol, style, prefix, suffix);
    if (int(style) > int(sfHTMLText))
        return 1;
    if (style == sfRowCompareEvent) {
        int res = 0;
        if (OnRawCompare)
            OnRawCompare(this, ACol, RowA, RowB, res);
        return res;
    }
    if (sortSession_ && sortSession_->keys) {
        const std::optional<int> keyed = sortSession_->keys->Compare(
            ContentStamp(), ACol, RowA, RowB, style, prefix, suffix, [&](int row) { return cellText(ACol, row); });
        if (keyed)
            return *keyed;
    }
    const QString a = cellText(ACol, RowA);
    const QString b = cellText(ACol, RowB);
    if (style == sfAuto)
        style = resolveAuto(a);
    switch (style) {
    case sfText:
    case sfTextCase: return ordinal(a, b);
    case sfTextNoCase: return ordinalUpper(a, b);
    case sfHTMLText: return ordinal(CellPlainText(ACol, RowA), CellPlainText(ACol, RowB));
    case sfLocaleText:
    case sfLocaleTextNoCase: {
        const int c = collator(style == sfLocaleTextNoCase).compare(a, b);
        return c > 0 ? 1 : (c < 0 ? -1 : 0);
    }
    case sfNumber:
    case sfNumberGrouped: {
        const zebutil::NumberSeparators separators =
            sortSession_ ? sortSession_->separators : zebutil::CurrentNumberSeparators();
        const bool grouped = style == sfNumberGrouped;
        const std::optional<double> x = cellNumberInPlace(a, prefix, suffix, grouped, separators);
        const std::optional<double> y = cellNumberInPlace(b, prefix, suffix, grouped, separators);
        return x && y ? signOf(*x, *y) : 0;
    }
    case sfDate: return signOf(dateTimeOf(a), dateTimeOf(b));
    case sfDateDMY:
    case sfDateMDY: return signOf(fieldDateOf(a, style == sfDateDMY), fieldDateOf(b, style == sfDateDMY));
    case sfCompareEvent: {
        int res = 0;
        if (OnCustomCompare)
            OnCustomCompare(this, a, b, res);
        return res;
    }
    default: return 0;
    }
}

int TZebStringGrid::CompareRows(int ACol, int RowA, int RowB)
{
    // Ties fall to the columns on the right, the hidden ones included (they are store columns).
    const int last = RealColCount() - 1;
    for (;; ++ACol) {
        const int r = CompareCells(ACol, RowA, RowB);
        if (r != 0 || !sortFull_ || ACol > last - 1)
            return r;
    }
}

// ---- Moving rows

void TZebStringGrid::SwapRows(int RowA, int RowB)
{
    EditorChangeScope editorScope(*this);
    SortKeys* keys = sortSession_ ? sortSession_->keys.get() : nullptr;
    const bool keysLive = keys && keys->Live(ContentStamp());
    ExchangeRows(RowA, RowB);
    const int heightA = RowHeights(RowA);
    const int heightB = RowHeights(RowB);
    if (heightA != heightB) {
        SetRowHeights(RowA, heightB);
        SetRowHeights(RowB, heightA);
    }
    // Marks live at their rows, as everywhere else in the grid.
    if (!rowSelection_.empty()) {
        const std::size_t need = std::size_t(std::max(RowA, RowB)) + 1;
        if (rowSelection_.size() < need)
            rowSelection_.resize(need, false);
        const bool mark = rowSelection_[std::size_t(RowA)];
        rowSelection_[std::size_t(RowA)] = rowSelection_[std::size_t(RowB)];
        rowSelection_[std::size_t(RowB)] = mark;
    }
    if (sortSession_) {
        if (sortSession_->cursorRow == RowA)
            sortSession_->cursorRow = RowB;
        else if (sortSession_->cursorRow == RowB)
            sortSession_->cursorRow = RowA;
    }
    if (keys) {
        keys->Swap(RowA, RowB);
        if (keysLive)
            keys->Moved(ContentStamp());
    }
}

bool TZebStringGrid::sortAsksHandlers() const
{
    return bool(OnGetFormat) || bool(OnCustomCompare) || bool(OnRawCompare);
}

// ---- The quicksort

void TZebStringGrid::QuickSortRows(int ACol, int Lo, int Hi)
{
    EditorChangeScope editorScope(*this);
    if (Lo < 0 || Hi >= RowCount() || Lo >= Hi)
        return;
    if (!sortSession_) {
        SortSession session(*this, sortAsksHandlers());
        QuickSortRows(ACol, Lo, Hi);
        return;
    }
    if (sortAsksHandlers())
        sortRowsAsking(ACol, Lo, Hi);
    else
        sortRowsByKeys(ACol, Lo, Hi);
}

void TZebStringGrid::sortRowsAsking(int ACol, int Lo, int Hi)
{
    const int pivot = sortSession_->pivotRow;
    struct Ops {
        TZebStringGrid& g;
        int col;
        int pivot;
        void setPivot(int row)
        {
            // Texts and object slots; the objects are only pointed at.
            SortKeys& keys = *g.sortSession_->keys;
            const bool keysLive = keys.Live(g.ContentStamp());
            g.StoredRows()[std::size_t(pivot)].CopyPointingAt(g.StoredRow(row));
            keys.Copy(row, pivot);
            if (keysLive)
                keys.Moved(g.ContentStamp());
        }
        int pivotAgainst(int i) { return g.CompareRows(col, pivot, i); }
        int againstPivot(int j) { return g.CompareRows(col, j, pivot); }
        void swap(int i, int j) { g.SwapRows(i, j); }
    } ops{*this, ACol, pivot};
    if (pivot < 0)
        return;  // a session without scratch rows cannot ask
    hoareSort(ops, Lo, Hi, sortSession_->sign);
}

void TZebStringGrid::sortRowsByKeys(int ACol, int Lo, int Hi)
{
    // Each row's key, read once and moved with the partition, so the comparisons read memory
    // in order. Under sfAuto the first row's text picks the comparison, so every row keeps
    // what any style needs of it. A text's first four characters decide most comparisons
    // without reading the text.
    struct Key {
        double number = 0;
        double date = 0;
        std::uint64_t head = 0;  // the first four UTF-16 units, the first in the high bits
        int id = 0;              // the row, from Lo
        TSortStyle style = sfText;
        bool numberOk = false;
    };
    const int n = Hi - Lo + 1;
    const std::size_t count = std::size_t(n);
    std::vector<Key> keys(count);
    const zebutil::NumberSeparators separators = zebutil::CurrentNumberSeparators();
    bool anyDate = false;
    bool anyText = !sortAutoFormat_;
    for (int k = 0; k < n; ++k) {
        Key& key = keys[std::size_t(k)];
        key.id = k;
        const QString text = cellText(ACol, Lo + k);
        for (qsizetype c = 0; c < 4; ++c)
            key.head = key.head << 16 | (c < text.size() ? text[c].unicode() : 0);
        if (sortAutoFormat_) {
            key.style = resolveAuto(text);
            anyDate = anyDate || key.style == sfDate;
            anyText = anyText || key.style == sfText;
            const std::optional<double> number = cellNumber(text, QString(), QString(), false, separators);
            key.numberOk = number.has_value();
            key.number = number.value_or(0);
        }
    }
    // The texts only when a comparison reads them (a column of numbers needs none).
    std::vector<QString> texts;
    if (anyText || anyDate) {
        texts.resize(count);
        for (int k = 0; k < n; ++k)
            texts[std::size_t(k)] = cellText(ACol, Lo + k);
    }
    if (anyDate)
        for (Key& key : keys)
            key.date = dateTimeOf(texts[std::size_t(key.id)]);

    const bool tieBreak = sortFull_ && ACol <= RealColCount() - 2;
    const auto compare = [&](const Key& a, const Key& b) {
        int r = 0;
        switch (a.style) {
        case sfNumber: r = a.numberOk && b.numberOk ? signOf(a.number, b.number) : 0; break;
        case sfDate: r = signOf(a.date, b.date); break;
        default:
            r = a.head != b.head ? (a.head > b.head ? 1 : -1)
                                 : ordinal(texts[std::size_t(a.id)], texts[std::size_t(b.id)]);
            break;
        }
        // The rows have not moved yet: the cells on the right are read where they stand.
        if (r == 0 && tieBreak)
            r = CompareRows(ACol + 1, Lo + a.id, Lo + b.id);
        return r;
    };
    struct Ops {
        std::vector<Key>& keys;
        const decltype(compare)& cmp;
        int lo;
        Key pivot;
        void setPivot(int row) { pivot = keys[std::size_t(row - lo)]; }
        int pivotAgainst(int i) { return cmp(pivot, keys[std::size_t(i - lo)]); }
        int againstPivot(int j) { return cmp(keys[std::size_t(j - lo)], pivot); }
        void swap(int i, int j) { std::swap(keys[std::size_t(i - lo)], keys[std::size_t(j - lo)]); }
    } ops{keys, compare, Lo, Key()};
    hoareSort(ops, Lo, Hi, sortSession_->sign);
    texts = {};
    std::vector<int> order(count);
    for (std::size_t k = 0; k < count; ++k)
        order[k] = keys[k].id;
    keys = {};
    placeRows(Lo, order);
}

// Row Lo + k takes what row Lo + order[k] held: cells, height and mark, one cycle at a time;
// the cursor row follows its data.
void TZebStringGrid::placeRows(int Lo, const std::vector<int>& order)
{
    const int n = int(order.size());
    std::vector<vcl::TStringGridRow>& rows = StoredRows();
    const std::size_t count = order.size();
    std::vector<int> heights(count);
    for (int k = 0; k < n; ++k)
        heights[std::size_t(k)] = RowHeights(Lo + k);
    const bool marks = !rowSelection_.empty();
    if (marks && rowSelection_.size() < std::size_t(Lo + n))
        rowSelection_.resize(std::size_t(Lo + n), false);
    std::vector<bool> done(count, false);
    for (int start = 0; start < n; ++start) {
        if (done[std::size_t(start)] || order[std::size_t(start)] == start)
            continue;
        vcl::TStringGridRow held = std::move(rows[std::size_t(Lo + start)]);
        const bool heldMark = marks && rowSelection_[std::size_t(Lo + start)];
        int k = start;
        while (order[std::size_t(k)] != start) {
            const int from = order[std::size_t(k)];
            rows[std::size_t(Lo + k)] = std::move(rows[std::size_t(Lo + from)]);
            if (marks)
                rowSelection_[std::size_t(Lo + k)] = rowSelection_[std::size_t(Lo + from)];
            done[std::size_t(k)] = true;
            k = from;
        }
        rows[std::size_t(Lo + k)] = std::move(held);
        if (marks)
            rowSelection_[std::size_t(Lo + k)] = heldMark;
        done[std::size_t(k)] = true;
    }
    for (int k = 0; k < n; ++k) {
        const int height = heights[std::size_t(order[std::size_t(k)])];
        if (RowHeights(Lo + k) != height)
            SetRowHeights(Lo + k, height);
    }
    const int cursor = sortSession_ ? sortSession_->cursorRow : -1;
    if (cursor >= Lo && cursor < Lo + n)
        for (int k = 0; k < n; ++k)
            if (order[std::size_t(k)] == cursor - Lo) {
                sortSession_->cursorRow = Lo + k;
                break;
            }
    Invalidate();
}

// ---- Entry points

void TZebStringGrid::SortRows()
{
    EditorChangeScope editorScope(*this);
    const int last = RowCount() - fixedFooters_ - 1;  // before the scratch rows come
    SortSession session(*this, sortAsksHandlers());
    QuickSortRows(sortColumn_, FixedRows(), last);
}

void TZebStringGrid::SortNodeGroups()
{
    EditorChangeScope editorScope(*this);
    // A group runs from the row after a node row to the next node row, or to the footers.
    // Nothing is sorted unless row 1 is a node row.
    const int end = RowCount() - fixedFooters_;
    SortSession session(*this, sortAsksHandlers());
    int row = 1;
    for (int n = 0; n < nodeRowCount_ && row < end; ++n) {
        if (!IsNodeRow(row))
            break;
        ++row;
        const int groupStart = row;
        while (row < end && !IsNodeRow(row))
            ++row;
        if (row - groupStart > 1)
            QuickSortRows(sortColumn_, groupStart, row - 1);
    }
}

}  // namespace zebgrid
