// A grid on a form beside a line edit, shown offscreen and focused, with the application
// services recorded; helpers that drive it with real mouse and key events.
#pragma once

#include "grid/ZebGrid.h"

#include "platform/testsupport/QtPrinters.h"
#include "platform/testsupport/ShownForm.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/Forms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <ostream>
#include <vector>

using namespace zebgrid;

namespace inputtest {

// Opens the hooks a test drives by hand and records what the type-ahead asked for.
class InputGrid : public TZebStringGrid {
public:
    using TZebStringGrid::HoverTimer;
    std::vector<QString> lookups;
    int LookupRow(const QString& AText) override
    {
        lookups.push_back(AText);
        return -1;
    }
};

// 5 columns x 8 rows, one fixed of each, graphics on; cell (c, r) holds "c,r" unless a test
// writes it. Columns 64 pixels wide, rows 21 high (the grid's default).
struct InputTest : ::testing::Test {
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scopedServices{services};
    QWidget form;
    InputGrid* grid = new InputGrid;  // both go onto the form, which frees them
    QLineEdit* other = new QLineEdit;

    void SetUp() override
    {
        grid->SetColCount(5);
        grid->SetRowCount(8);
        grid->SetEnableGraphics(true);
        fill();
        testsupport::ShowStacked(form, {grid, other}, {520, 360});
        grid->setFocus();
        QApplication::processEvents();
    }

    void fill()
    {
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->RealColCount(); ++c)
                grid->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    }

    QWidget* view() const { return grid->viewport(); }
    // A point of a cell: dx, dy from its top-left, or its centre when negative.
    QPoint at(int col, int row, int dx = -1, int dy = -1) const
    {
        const vcl::TRect r = grid->CellRect(col, row);
        return {dx < 0 ? (r.Left + r.Right) / 2 : r.Left + dx, dy < 0 ? (r.Top + r.Bottom) / 2 : r.Top + dy};
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseClick(view(), Qt::LeftButton, mods, p);
    }
    void click(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier) { click(at(col, row), mods); }
    void press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(view(), Qt::LeftButton, mods, p);
    }
    void release(QPoint p) { QTest::mouseRelease(view(), Qt::LeftButton, {}, p); }
    // A move with the left button held (after press).
    void drag(QPoint p) { QTest::mouseMove(view(), p); }
    // A move with no button held, as the mouse passes over the grid.
    void hover(QPoint p)
    {
        QMouseEvent move(QEvent::MouseMove, p, view()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
    }
    static QWidget* focus() { return QApplication::focusWidget(); }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focus(), k, mods); }
    QString cell(int col, int row) const { return grid->Cells(col, row); }
    vcl::TGridCoord cursor() const { return {grid->Col(), grid->Row()}; }
    bool editorOpen() const { return grid->InplaceEditor() && grid->InplaceEditor()->isVisible(); }
    std::vector<QString> opened() const
    {
        std::vector<QString> urls;
        for (const auto& e : services.Of(vcl::RecordingAppServices::Event::OpenURL))
            urls.push_back(e.text);
        return urls;
    }
};

}  // namespace inputtest
