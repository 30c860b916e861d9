// The grid against a plain reference model: random sequences of column and row operations
// (hiding, parking, nodes, insertion, deletion, moves, count changes, cell writes) are applied
// to both, and after every step every real cell, graphic, height, width and mark must agree.
//
// The model keeps one list of real rows and one of real columns with a flag each (hidden or
// parked) and nothing else: no index mapping to get wrong.
#include "grid/testsupport/ZebGridTestSupport.h"

#include <algorithm>
#include <map>
#include <random>
#include <sstream>
#include <string>

using namespace zebgrid;

namespace {

using namespace zebtest;

// New model rows start at 21, and the harness sets no default row height on its grid, so this
// number has to equal the height the grid gives a new row. Otherwise the comparison before the
// first step fails.
constexpr int kDefaultRowHeight = 21;
// The harness passes this value to the grid, so the two sides stay equal whatever the number is.
constexpr int kDefaultColWidth = 64;

struct MCell {
    QString text;
    // Key into Model::graphics. An id belongs to one cell, so a cell that is moved takes its
    // graphic along by carrying the number.
    int graphic = 0;  // id of the cell's graphic; 0 none
};
struct MRow {
    std::vector<MCell> cells;  // one per real column
    int height = kDefaultRowHeight;
    bool mark = false;
    bool parked = false;
};
struct MCol {
    bool hidden = false;
    int width = kDefaultColWidth;
};
struct MGraphic {
    bool node = false;
    // Number of real rows the node covers, its own row included: span 3 on row 4 covers rows 4 to
    // 6. With 0 the node reaches up to the next shown node row.
    int span = 0;
    // Compared with the State of the grid's graphic. It records that the node was folded, even
    // when there was no row to park.
    bool contracted = false;
};

class Model {
public:
    std::vector<MRow> rows;
    std::vector<MCol> cols;
    std::map<int, MGraphic> graphics;
    // Starts at 1 and is lowered by fixCols when too few columns are left; no operation here
    // raises it again.
    int fixedCols = 1;
    // Starts at 1 because id 0 means no graphic. Ids are not reused, so an old id can't match a
    // newer graphic.
    int nextGraphic = 1;

    // Gives each row as many cells as there are columns. Every later column operation must change
    // both the rows and cols to keep this true.
    Model(int colCount, int rowCount)
    {
        cols.resize(std::size_t(colCount));
        rows.resize(std::size_t(rowCount));
        for (MRow& row : rows)
            row.cells.resize(cols.size());
    }

    int realRows() const { return int(rows.size()); }
    int realCols() const { return int(cols.size()); }
    int shownRows() const
    {
        return int(std::count_if(rows.begin(), rows.end(), [](const MRow& r) { return !r.parked; }));
    }
    int shownCols() const
    {
        return int(std::count_if(cols.begin(), cols.end(), [](const MCol& c) { return !c.hidden; }));
    }
    // The real index of a display index; past the end gives the number of real lines.
    int rowReal(int display) const
    {
        // The count goes down on shown rows alone, because the decrement stands behind the parked
        // test. With row 1 parked, display 2 passes rows 0 and 2 and gives real row 3.
        for (int r = 0; r < realRows(); ++r)
            if (!rows[std::size_t(r)].parked && display-- == 0)
                return r;
        // insertRowsAt relies on this: an insertion at the display end lands behind the last real
        // row, after parked rows that stand there.
        return realRows();
    }
    int colReal(int display) const
    {
        for (int c = 0; c < realCols(); ++c)
            if (!cols[std::size_t(c)].hidden && display-- == 0)
                return c;
        return realCols();
    }
    MCell& cell(int realCol, int realRow) { return rows[std::size_t(realRow)].cells[std::size_t(realCol)]; }

    // Removes the entry as well as the cell's id, so that graphics.size() stays the number of
    // living graphics that compare() expects.
    void freeGraphic(MCell& c)
    {
        if (c.graphic)
            graphics.erase(c.graphic);
        c.graphic = 0;
    }
    void clearCell(MCell& c)
    {
        c.text.clear();
        freeGraphic(c);
    }
    int attach(int realCol, int realRow, MGraphic g)
    {
        MCell& c = cell(realCol, realRow);
        // The old graphic goes first; otherwise its entry would stay in the map with no cell
        // pointing to it, and the count of living graphics would be too high.
        freeGraphic(c);
        // An empty cell that gets a graphic holds one space afterwards. The text comparison
        // expects the same of the grid.
        if (c.text.isEmpty())
            c.text = QStringLiteral(" ");
        c.graphic = nextGraphic++;
        graphics[c.graphic] = g;
        return c.graphic;
    }
    // A row is a node row by the graphic in its real column 0, wherever that column is hidden or
    // shown.
    bool isNode(int realRow) const
    {
        const int id = rows[std::size_t(realRow)].cells[0].graphic;
        return id && graphics.at(id).node;
    }
    template <class T>
    static void moveTo(std::vector<T>& lines, int from, int to)
    {
        // The line is copied before the erase, and the target counts in the list without it:
        // moving 0 to 2 in a, b, c, d gives b, c, a, d.
        T moved = lines[std::size_t(from)];
        lines.erase(lines.begin() + from);
        lines.insert(lines.begin() + to, moved);
    }
    // A count written by the application: the real lines it cuts (the last display ones), or
    // how many it adds at the end.
    std::pair<std::vector<int>, int> countChange(int value, int shown, int (Model::*real)(int) const) const
    {
        value = std::max(1, value);
        std::vector<int> cut;
        // The display indices are turned into real ones before anything is erased, since an erase
        // would shift the mapping. They come out in rising order, as eraseCols and eraseRows need.
        for (int d = value; d < shown; ++d)
            cut.push_back((this->*real)(d));
        return {cut, std::max(0, value - shown)};
    }
    void fixCols()
    {
        // Keeps at least one shown column that is not fixed: with 1 column left, fixedCols drops
        // from 1 to 0.
        if (shownCols() <= fixedCols)
            fixedCols = shownCols() - 1;
    }

    // ---- columns
    void hideColumn(int c)
    {
        if (c < 0 || c >= realCols() || cols[std::size_t(c)].hidden)
            return;
        // Refuses to hide the last shown column, or the last one beyond the fixed ones. With
        // fixedCols at 1 and two columns shown, 2 - 1 <= 1 holds and nothing is hidden.
        if (shownCols() <= 1 || shownCols() - 1 <= fixedCols)
            return;
        cols[std::size_t(c)].hidden = true;
    }
    void showColumn(int c)
    {
        if (c >= 0 && c < realCols())
            cols[std::size_t(c)].hidden = false;
    }
    void eraseCols(std::vector<int> reals)  // sorted
    {
        // Works from the highest index down, so the indices still to come stay valid: for 1 and 3,
        // column 3 goes first and 1 still means the same column.
        for (auto it = reals.rbegin(); it != reals.rend(); ++it) {
            for (MRow& row : rows) {
                // The id is lost with the cell, so its graphic has to be released before the
                // erase.
                freeGraphic(row.cells[std::size_t(*it)]);
                row.cells.erase(row.cells.begin() + *it);
            }
            cols.erase(cols.begin() + *it);
        }
    }
    void insertCols(int at, int count)
    {
        for (MRow& row : rows)
            row.cells.insert(row.cells.begin() + at, std::size_t(count), MCell{});
        cols.insert(cols.begin() + at, std::size_t(count), MCol{});
    }
    void insertColsAt(int index, int count)
    {
        // An index equal to the shown count is allowed and appends behind the last real column,
        // hidden ones included.
        if (index >= 0 && index <= shownCols() && count > 0)
            insertCols(colReal(index), count);
    }
    // A deletion of display lines cut to the lines there are; false when there is none.
    static bool clip(int index, int& count, int shown)
    {
        if (index < 0 || index >= shown || count <= 0)
            return false;
        // Index 4 and count 3 with 5 shown lines leave a count of 1.
        count = std::min(count, shown - index);
        return true;
    }
    void deleteCols(int index, int count)
    {
        const int shown = shownCols();
        if (!clip(index, count, shown))
            return;
        // After the clipping, count can equal shown only for index 0, a request to delete all
        // shown columns. The last of them is then emptied instead of removed and keeps its width;
        // hidden columns are not touched.
        const bool keepLast = count == shown;
        if (keepLast) {
            --count;
            // Done before the erase, while index + count still names the column that stays. With 3
            // shown columns count is now 2, so display column 2 is emptied and 0 and 1 are
            // deleted.
            for (MRow& row : rows)
                clearCell(row.cells[std::size_t(colReal(index + count))]);
        }
        std::vector<int> reals;
        for (int d = index; d < index + count; ++d)
            reals.push_back(colReal(d));
        eraseCols(reals);
        fixCols();
    }
    void moveColumn(int from, int to)
    {
        // Both real indices are read before any move, because moving cols also moves the hidden
        // flags that colReal counts by.
        const int rf = colReal(from), rt = colReal(to);
        for (MRow& row : rows)
            moveTo(row.cells, rf, rt);
        moveTo(cols, rf, rt);
    }
    void setColCount(int value)
    {
        const auto [cut, added] = countChange(value, shownCols(), &Model::colReal);
        eraseCols(cut);
        // New columns go behind the last real one, even when hidden columns stand at the end.
        if (added > 0)
            insertCols(realCols(), added);
        fixCols();
    }

    // ---- rows
    void eraseRows(std::vector<int> reals)  // sorted
    {
        for (auto it = reals.rbegin(); it != reals.rend(); ++it) {
            for (MCell& c : rows[std::size_t(*it)].cells)
                freeGraphic(c);
            rows.erase(rows.begin() + *it);
        }
    }
    void insertRows(int at, int count)
    {
        // New rows are shown, unmarked and of default height; their cells must match the present
        // number of columns.
        MRow fresh;
        fresh.cells.resize(cols.size());
        rows.insert(rows.begin() + at, std::size_t(count), fresh);
    }
    void insertRowsAt(int index, int count)
    {
        if (index >= 0 && index <= shownRows() && count > 0)
            insertRows(rowReal(index), count);
    }
    void deleteRows(int index, int count)
    {
        const int shown = shownRows();
        if (!clip(index, count, shown))
            return;
        // As with columns, one row survives a deletion of all shown rows. Here it is emptied after
        // the erase, when it has moved up to display row index, which is 0 in this case. Its
        // height and mark stay.
        const bool emptyLast = count == shown;
        if (emptyLast)
            --count;
        std::vector<int> reals;
        for (int d = index; d < index + count; ++d)
            reals.push_back(rowReal(d));
        eraseRows(reals);
        if (emptyLast)
            for (MCell& c : rows[std::size_t(rowReal(index))].cells)
                clearCell(c);
    }
    void moveRow(int from, int to) { moveTo(rows, rowReal(from), rowReal(to)); }
    void setRowCount(int value)
    {
        const auto [cut, added] = countChange(value, shownRows(), &Model::rowReal);
        eraseRows(cut);
        if (added > 0)
            insertRows(realRows(), added);
    }
    // Parks the shown rows of from..to; the grid keeps one row.
    void park(int from, int to)
    {
        // Rows parked already are left out, so the limit below counts just the rows that would
        // disappear.
        std::vector<int> reals;
        for (int r = from; r <= std::min(to, realRows() - 1); ++r)
            if (!rows[std::size_t(r)].parked)
                reals.push_back(r);
        // When the range holds all shown rows, the last one collected is dropped and stays
        // visible: of three shown rows, the first two are parked.
        if (int(reals.size()) >= shownRows())
            reals.resize(std::size_t(shownRows() - 1));
        for (int r : reals)
            rows[std::size_t(r)].parked = true;
    }
    void hideRowRange(int from, int to)
    {
        // The range must begin on a shown row; a parked first row makes the call do nothing, even
        // if later rows are shown.
        if (from < 0 || from >= realRows() || rows[std::size_t(from)].parked)
            return;
        park(from, to);
    }
    void showRowRange(int from, int to)
    {
        // The reverse of hideRowRange: the first row must be parked. Shown rows further on in the
        // range are unaffected.
        if (from < 0 || from >= realRows() || !rows[std::size_t(from)].parked)
            return;
        for (int r = from; r <= std::min(to, realRows() - 1); ++r)
            rows[std::size_t(r)].parked = false;
    }
    void showAllRows()
    {
        for (MRow& row : rows)
            row.parked = false;
    }

    // ---- nodes
    void addNodeRow(int real, int span)
    {
        if (real < 0 || real >= realRows() || rows[std::size_t(real)].parked)
            return;
        attach(0, real, MGraphic{true, span, false});
    }
    // The last real row a node covers: its span, or up to the next shown node row.
    int nodeEnd(int real) const
    {
        // The row must be a node row, because at() throws for an id that is not in the map.
        const int span = graphics.at(rows[std::size_t(real)].cells[0].graphic).span;
        if (span > 0)
            return std::min(real + span - 1, realRows() - 1);
        int k = real + 1;
        // A parked node row does not end the node, a shown one does. For a node on row 2 without a
        // span, a parked node on row 4 and a shown one on row 6, the last row covered is 5.
        while (k < realRows() && !(!rows[std::size_t(k)].parked && isNode(k)))
            ++k;
        return k - 1;
    }
    void contractNodeRow(int real)
    {
        if (real < 0 || real >= realRows() || rows[std::size_t(real)].parked || !isNode(real))
            return;
        graphics[rows[std::size_t(real)].cells[0].graphic].contracted = true;
        // Begins behind the node's own row, which therefore stays shown and can be expanded later.
        // A node that covers nothing else gives an empty range.
        park(real + 1, nodeEnd(real));
    }
    void expandNodeRow(int real)
    {
        if (real < 0 || real >= realRows() || rows[std::size_t(real)].parked || !isNode(real))
            return;
        graphics[rows[std::size_t(real)].cells[0].graphic].contracted = false;
        // Read before rows are unparked: a node row shown again inside the range would end a node
        // without a span too early.
        const int last = nodeEnd(real);
        int k = real + 1;
        while (k <= last) {
            rows[std::size_t(k)].parked = false;
            // The inner node's own row is already shown by the line above; what follows skips the
            // rows it covers.
            if (isNode(k) && graphics.at(rows[std::size_t(k)].cells[0].graphic).contracted) {
                // A folded node inside keeps its rows folded.
                const int span = graphics.at(rows[std::size_t(k)].cells[0].graphic).span;
                // A folded node on row 5 with span 3 gives end 8, so rows 6 and 7 stay as they
                // are. Without a span the skip runs to the next node row, parked or not, unlike in
                // nodeEnd, because rows ahead may still be parked.
                int end = k + 1;
                if (span > 0)
                    end = k + span;
                else
                    while (end < realRows() && !isNode(end))
                        ++end;
                k = std::max(end, k + 1);
            } else {
                ++k;
            }
        }
    }
    void expandAll()
    {
        // Goes downwards because a parked node can't be expanded: the outer node must first bring
        // its inner nodes back, and the loop then reaches them. Row 0 is left out here and in
        // contractAll.
        const int last = realRows() - 1;
        for (int r = 1; r <= last; ++r)
            expandNodeRow(r);
    }
    void contractAll()
    {
        // Goes upwards so that inner nodes are folded while still shown. Folding the outer node
        // first would park them, and contractNodeRow would then skip them.
        const int last = realRows() - 1;
        for (int r = last; r >= 1; --r)
            contractNodeRow(r);
    }
};

// Applies the same random operations to a grid and a model and compares them.
class Harness {
public:
    explicit Harness(unsigned seed) : random_(seed), model_(6, 9)
    {
        // Grid and model must start with the same size and texts. A text such as r3c2 names its
        // cell's first place, so a failure message shows where a misplaced cell came from.
        grid_.SetEnableGraphics(true);
        grid_.SetDefaultColWidth(kDefaultColWidth);
        grid_.SetColCount(6);
        grid_.SetRowCount(9);
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 6; ++c)
                write(c, r, QStringLiteral("r%1c%2").arg(r).arg(c));
    }

    TestGrid& grid() { return grid_; }

    // Both ends are included and lo must not exceed hi. All random choices come from the one
    // generator, so adding or removing a call changes the rest of a seed's sequence.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    // The column is a real index, the row a display index, as the grid's cell calls take them
    // here; the model has to translate the row.
    void write(int realCol, int displayRow, const QString& text)
    {
        grid_.SetCells(realCol, displayRow, text);
        model_.cell(realCol, model_.rowReal(displayRow)).text = text;
    }
    // Ties the grid's object to the model's id. Call it right after the graphic is made, while its
    // cell is still known; the pointer then identifies the graphic wherever it moves.
    void noteGraphic(int realCol, int displayRow, int id) { ids_[grid_.GetCellGraphic(realCol, displayRow)] = id; }

    // The same operation on both, named with its arguments for the failure message.
    template <class GridOp, class ModelOp, class... Args>
    std::string both(const char* name, GridOp gridOp, ModelOp modelOp, Args... args)
    {
        (grid_.*gridOp)(args...);
        (model_.*modelOp)(args...);
        std::ostringstream did;
        did << name;
        ((did << ' ' << args), ...);
        return did.str();
    }

    // One random step; answers what it did, for the failure message.
    std::string step()
    {
        using G = TZebStringGrid;
        using M = Model;
        // Taken before the operation. The preceding compare() found these counts equal to the
        // model's, so they fit both sides.
        const int cols = grid_.ColCount(), rows = grid_.RowCount();
        const int realCols = grid_.RealColCount(), realRows = grid_.RealRowCount();
        const int r = pick(0, realRows - 1);
        switch (pick(0, 22)) {
        // The upper end is one past the last column, so the refusal of a wrong index is tried too.
        case 0: return both("HideColumn", &G::HideColumn, &M::hideColumn, pick(0, realCols));
        case 1: return both("ShowColumn", &G::ShowColumn, &M::showColumn, pick(0, realCols));
        case 2: return both("HideRowRange", &G::HideRowRange, &M::hideRowRange, r, r + pick(0, 3));
        case 3: return both("ShowRowRange", &G::ShowRowRange, &M::showRowRange, r, r + pick(0, 4));
        case 4: {
            const std::string did = both("AddNodeRow", &G::AddNodeRow, &M::addNodeRow, r, pick(0, 5));
            // A parked row gets no node, and nextGraphic - 1 would then be the id of an older
            // graphic.
            if (!model_.rows[std::size_t(r)].parked)
                noteGraphic(0, grid_.RowToDisplay(r), model_.nextGraphic - 1);
            return did;
        }
        case 5: return both("ContractNodeRow", &G::ContractNodeRow, &M::contractNodeRow, r);
        case 6: return both("ExpandNodeRow", &G::ExpandNodeRow, &M::expandNodeRow, r);
        case 7:
            return pick(0, 1) ? both("ContractAll", &G::ContractAll, &M::contractAll)
                              : both("ExpandAll", &G::ExpandAll, &M::expandAll);
        case 8:
            // Holds down growth by drawing another step instead. At 16 real rows an insertion of 3
            // is still allowed, so 19 is the most.
            if (realRows > 16)
                return step();
            return both("InsertRows", &G::InsertRows, &M::insertRowsAt, pick(0, rows), pick(1, 3));
        case 9: return both("DeleteRows", &G::DeleteRows, &M::deleteRows, pick(0, rows), pick(1, 3));
        case 10:
            if (realCols > 10)
                return step();
            return both("InsertCols", &G::InsertCols, &M::insertColsAt, pick(0, cols), pick(1, 2));
        case 11: return both("DeleteCols", &G::DeleteCols, &M::deleteCols, pick(0, cols), pick(1, 2));
        case 12: return both("MoveColumn", &TestGrid::MoveColumn, &M::moveColumn, pick(0, cols - 1), pick(0, cols - 1));
        case 13: return both("MoveRow", &TestGrid::MoveRow, &M::moveRow, pick(0, rows - 1), pick(0, rows - 1));
        case 14: {
            // The real columns stay at ten at the most, the real rows at sixteen.
            const int value = std::min(pick(1, cols + 2), 10 - (realCols - cols));
            return both("SetColCount", &G::SetColCount, &M::setColCount, value);
        }
        case 15: {
            // With more than 15 parked rows the limit falls below 1; countChange then takes the
            // value as 1.
            const int value = std::min(pick(1, rows + 3), 16 - (realRows - rows));
            return both("SetRowCount", &G::SetRowCount, &M::setRowCount, value);
        }
        case 16:
        case 17: {
            const int c = pick(0, realCols - 1), d = pick(0, rows - 1);
            // The running number makes the text new, so a write that went to another cell can't
            // pass unnoticed.
            write(c, d, QStringLiteral("t%1").arg(texts_++));
            return "SetCells " + std::to_string(c) + ' ' + std::to_string(d);
        }
        case 18: {
            const int c = pick(0, realCols - 1), d = pick(0, rows - 1);
            grid_.AddCellCheckBox(c, d, true, false);
            // The grid's check box must exist by now, because noteGraphic looks it up in the cell.
            // The empty MGraphic marks it as no node.
            noteGraphic(c, d, model_.attach(c, model_.rowReal(d), MGraphic{}));
            return "AddCellCheckBox " + std::to_string(c) + ' ' + std::to_string(d);
        }
        case 19: {
            // The second corner is drawn from the first upwards, so the range is in order. Columns
            // are real and rows display indices: hidden columns inside are cleared, parked rows
            // are not.
            const int c1 = pick(0, realCols - 1), c2 = pick(c1, realCols - 1);
            const int r1 = pick(0, rows - 1), r2 = pick(r1, rows - 1);
            grid_.ClearCellRange(c1, r1, c2, r2);
            for (int d = r1; d <= r2; ++d)
                for (int c = c1; c <= c2; ++c)
                    model_.clearCell(model_.cell(c, model_.rowReal(d)));
            return "ClearCellRange " + std::to_string(c1) + ' ' + std::to_string(r1);
        }
        case 20: {
            const int d = pick(0, rows - 1), h = pick(10, 50);
            const bool mark = pick(0, 1);
            grid_.SetRowHeights(d, h);
            grid_.SetRowSelected(d, mark);
            model_.rows[std::size_t(model_.rowReal(d))].height = h;
            model_.rows[std::size_t(model_.rowReal(d))].mark = mark;
            return "SetRowHeights and SetRowSelected " + std::to_string(d);
        }
        case 21: {
            const int d = pick(0, cols - 1), w = pick(10, 90);
            grid_.SetColWidths(d, w);
            model_.cols[std::size_t(model_.colReal(d))].width = w;
            return "SetColWidths " + std::to_string(d);
        }
        default: return both("ShowAllRows", &G::ShowAllRows, &M::showAllRows);
        }
    }

    // Every real cell, graphic, height, width and mark; an empty answer when all agree.
    std::string compare()
    {
        std::ostringstream out;
        try {
            // An exception becomes part of the answer, so the step history is still reported with
            // it.
            grid_.checkConsistency();
        } catch (const std::exception& e) {
            out << e.what() << "; ";
        }
        // Ends the comparison on different counts, because the loops below use the grid's and the
        // model's indices on each other.
        if (grid_.RealRowCount() != model_.realRows() || grid_.RealColCount() != model_.realCols() ||
            grid_.RowCount() != model_.shownRows() || grid_.ColCount() != model_.shownCols()) {
            out << "counts: grid " << grid_.ColCount() << '+' << grid_.HiddenColumnCount() << " x " << grid_.RowCount()
                << '+' << grid_.HiddenRowCount() << ", model " << model_.shownCols() << '/' << model_.realCols()
                << " x " << model_.shownRows() << '/' << model_.realRows();
            return out.str();
        }
        for (int c = 0; c < model_.realCols(); ++c)
            if (grid_.IsColumnHidden(c) != model_.cols[std::size_t(c)].hidden)
                out << "column " << c << " hidden; ";
        for (int d = 0; d < grid_.ColCount(); ++d)
            if (grid_.ColWidths(d) != model_.cols[std::size_t(model_.colReal(d))].width)
                out << "width of display column " << d << "; ";
        // The grid keeps parked rows as separate items, so they are looked up by the real row
        // number in Idx() rather than through a display row.
        std::map<int, const TGridItem*> parked;
        for (int i = 0; i < grid_.HiddenRowCount(); ++i)
            parked[grid_.HiddenRowItem(i).Idx()] = &grid_.HiddenRowItem(i);
        for (int r = 0; r < model_.realRows(); ++r) {
            const MRow& row = model_.rows[std::size_t(r)];
            if (grid_.IsRowHidden(r) != row.parked) {
                out << "row " << r << " parked " << row.parked << " in the model; ";
                continue;
            }
            // A missing entry gives a null pointer here, which is reported below. From here on
            // item decides the source: the parked item, or the grid's display row d.
            const TGridItem* item = row.parked ? parked[r] : nullptr;
            if (row.parked && !item) {
                out << "parked row " << r << " has no item; ";
                continue;
            }
            const int d = grid_.RowToDisplay(r);
            if (!row.parked && grid_.RowToReal(d) != r)
                out << "row " << r << " maps to itself badly; ";
            const int height = item ? item->Height() : grid_.RowHeights(d);
            const bool mark = item ? item->Selected() : grid_.RowSelected(d);
            if (height != row.height)
                out << "height of row " << r << ' ' << height << " not " << row.height << "; ";
            if (mark != row.mark)
                out << "mark of row " << r << "; ";
            const QStringList texts = item ? item->Items() : QStringList();
            for (int c = 0; c < model_.realCols(); ++c) {
                const MCell& want = row.cells[std::size_t(c)];
                // value() gives an empty string past the end of the list, so a parked item with
                // fewer texts than columns counts as having empty cells there.
                const QString text = item ? texts.value(c) : grid_.Cells(c, d);
                if (text != want.text)
                    out << "cell " << c << ',' << r << " '" << text.toStdString() << "' not '"
                        << want.text.toStdString() << "'; ";
                vcl::TObject* object = item ? item->Objects(c) : grid_.Objects(c, d);
                auto* graphic = dynamic_cast<TCellGraphic*>(object);
                // Gives -1 for a graphic that no step has noted, which matches no model id, and 0
                // for none.
                const int id = graphic && ids_.count(graphic) ? ids_[graphic] : (graphic ? -1 : 0);
                if (id != want.graphic)
                    out << "graphic of cell " << c << ',' << r << ' ' << id << " not " << want.graphic << "; ";
                if (graphic && want.graphic && model_.graphics[want.graphic].node) {
                    const MGraphic& g = model_.graphics[want.graphic];
                    if (graphic->State != g.contracted || graphic->Index != g.span)
                        out << "node state of row " << r << "; ";
                }
            }
        }
        // Finds graphics that no cell shows any more but that were not freed, which the cell loop
        // can't see.
        if (GraphicCounter::alive != int(model_.graphics.size()))
            out << GraphicCounter::alive << " graphics alive, the model has " << model_.graphics.size() << "; ";
        return out.str();
    }

private:
    std::mt19937 random_;
    TestGrid grid_;
    Model model_;
    // Entries of freed graphics stay. If a new graphic gets the same address, noteGraphic
    // overwrites the old id.
    std::map<const TCellGraphic*, int> ids_;
    int texts_ = 0;
};

// Several seeds, many steps each; a failure names the seed and the steps that led to it.
TEST_F(GridTest, RandomOperationsAgreeWithThePlainModel)
{
    constexpr int kSeeds = 8;
    constexpr int kSteps = 1500;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        Harness harness(seed);
        std::vector<std::string> history;
        // Checks the starting state, so that a difference in the set-up is not blamed on the first
        // step.
        ASSERT_EQ(harness.compare(), "");
        for (int i = 0; i < kSteps; ++i) {
            history.push_back(harness.step());
            const std::string difference = harness.compare();
            if (!difference.empty()) {
                std::string trail;
                // The size is tested first because the subtraction is unsigned and would wrap for
                // fewer than 12 steps. With 20 steps the trail starts at entry 8.
                for (std::size_t k = history.size() > 12 ? history.size() - 12 : 0; k < history.size(); ++k)
                    trail += "\n  " + history[k];
                // Leaves the test at the first difference, since later steps would work on two
                // states that no longer match.
                FAIL() << "seed " << seed << ", step " << i << ": " << difference << "\nlast steps:" << trail;
            }
        }
    }
}

}  // namespace
