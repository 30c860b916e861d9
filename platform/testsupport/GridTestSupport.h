// A string grid with its hooks exposed and recorded, laid out at a known client size.
#pragma once

#include "platform/testsupport/QtPrinters.h"
#include "platform/vcl/Grids.h"

#include <QApplication>
#include <QStringList>

namespace gridtest {

// Turns a string grid into a probe: an overridden hook first logs its name, with arguments or the
// grid's position where it has them, then hands over to TStringGrid so the real behaviour still
// runs. Because the entry is written before the base call, hooks fired from inside that call
// appear later in the log. Selection alone can be cut short, through two switches that tests set.
// The counted object further down lets a test check that objects get freed.
class TestGrid : public vcl::TStringGrid {
public:
    explicit TestGrid(QWidget* parent = nullptr) : TStringGrid(parent)
    {
        // A border or scroll bars would take pixels from the client area. Without them the
        // widget's size is the client size, which SetClientSize relies on.
        SetBorderStyle(vcl::bsNone);
        SetScrollBars(vcl::ssNone);
    }
    // The client area becomes exactly w x h.
    void SetClientSize(int w, int h)
    {
        resize(w, h);
        show();
    }

    using TStringGrid::CancelMoving;
    using TStringGrid::DeleteColRuns;
    using TStringGrid::DeleteRow;
    using TStringGrid::DeleteRowRuns;
    using TStringGrid::InsertColRuns;
    using TStringGrid::InsertRowRuns;
    using TStringGrid::KeyDown;
    using TStringGrid::MouseDown;
    using TStringGrid::MouseMove;
    using TStringGrid::MouseUp;
    using TStringGrid::MoveColumn;
    using TStringGrid::MovePos;
    using TStringGrid::MoveRow;
    using TStringGrid::WMChar;
    using TStringGrid::WMHScroll;
    using TStringGrid::WMVScroll;

    QStringList calls;
    // The calls without scrolling noise.
    QStringList Calls() const
    {
        QStringList out;
        for (const QString& c : calls)
            if (!c.startsWith(QLatin1String("TopLeftChanged")))
                out << c;
        return out;
    }
    bool refuseSelect = false;
    // -1 matches no real column, so nothing is refused until a test sets it.
    int refuseCol = -1;

protected:
    bool SelectCell(int ACol, int ARow) override
    {
        // Logged before the switches are read, so refused attempts show too: with refuseCol = 2, a
        // request for 2,5 logs "SelectCell 2,5" and returns false without asking TStringGrid.
        calls << QStringLiteral("SelectCell %1,%2").arg(ACol).arg(ARow);
        if (refuseSelect || ACol == refuseCol)
            return false;
        return TStringGrid::SelectCell(ACol, ARow);
    }
    void Click() override
    {
        calls << QStringLiteral("Click %1,%2").arg(Col()).arg(Row());
        TStringGrid::Click();
    }
    void ColWidthsChanged() override
    {
        calls << QStringLiteral("ColWidthsChanged");
        TStringGrid::ColWidthsChanged();
    }
    void RowHeightsChanged() override
    {
        calls << QStringLiteral("RowHeightsChanged");
        TStringGrid::RowHeightsChanged();
    }
    void ColumnMoved(int from, int to) override
    {
        calls << QStringLiteral("ColumnMoved %1,%2").arg(from).arg(to);
        TStringGrid::ColumnMoved(from, to);
    }
    void RowMoved(int from, int to) override
    {
        calls << QStringLiteral("RowMoved %1,%2").arg(from).arg(to);
        TStringGrid::RowMoved(from, to);
    }
    void SetEditText(int c, int r, const QString& v) override
    {
        // The text is filled in last, so a "%1" typed into a cell is not taken for a placeholder.
        calls << QStringLiteral("SetEditText %1,%2 %3").arg(c).arg(r).arg(v);
        TStringGrid::SetEditText(c, r, v);
    }
    void DoEnter() override
    {
        calls << QStringLiteral("DoEnter");
        TStringGrid::DoEnter();
    }
    void DoExit() override
    {
        calls << QStringLiteral("DoExit");
        TStringGrid::DoExit();
    }
    void TopLeftChanged() override
    {
        calls << QStringLiteral("TopLeftChanged %1,%2").arg(LeftCol()).arg(TopRow());
        TStringGrid::TopLeftChanged();
    }
};

// An object that counts how many of its kind are alive.
struct Counted : vcl::TObject {
    // One count for the whole program: compare it with its value at the start of the test.
    static inline int alive = 0;
    int tag;
    explicit Counted(int t = 0) : tag(t) { ++alive; }
    ~Counted() override { --alive; }
};

}  // namespace gridtest
