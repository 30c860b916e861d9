// A grid on a form with a second focusable control, shown offscreen and focused, with the
// application services recorded; helpers that type with real key events.
#pragma once

#include "grid/ZebGrid.h"
#include "grid/ZebGridInplaceEdit.h"

#include "platform/testsupport/QtPrinters.h"
#include "platform/vcl/AppServices.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <ostream>

using namespace zebgrid;

namespace edittest {

// 5 columns x 6 rows, one fixed of each; cell (c, r) holds "c,r" unless a test writes it.
struct EditGrid : ::testing::Test {
    vcl::RecordingAppServices services;
    vcl::ScopedAppServices scopedServices{services};
    QWidget form;
    TZebStringGrid* grid = nullptr;
    QLineEdit* other = nullptr;

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&form);
        grid = new TZebStringGrid;
        other = new QLineEdit;
        layout->addWidget(grid);
        layout->addWidget(other);
        grid->SetColCount(5);
        grid->SetRowCount(6);
        grid->SetOptions(grid->Options() + vcl::goEditing);
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                grid->SetCells(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        form.resize(520, 320);
        form.show();
        QApplication::setActiveWindow(&form);
        grid->setFocus();
        QApplication::processEvents();
    }

    TZebInplaceEdit* editor() const { return static_cast<TZebInplaceEdit*>(grid->InplaceEditor()); }
    bool editorOpen() const { return editor() && editor()->isVisible(); }
    // Puts the cursor on the cell and opens the text editor with F2 (caret at the end).
    void open(int col, int row)
    {
        grid->SetRow(row);
        grid->SetCol(col);
        QTest::keyClick(grid, Qt::Key_F2);
    }
    // The widget that has the focus gets the keys.
    static QWidget* focus() { return QApplication::focusWidget(); }
    // Each character as a key press and release (characters beyond ASCII carry only their text).
    static void type(const QString& text)
    {
        for (QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClick(focus(), char(ch.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focus(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(focus(), &release);
        }
    }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focus(), k, mods); }
    int beeps() const { return int(services.Of(vcl::RecordingAppServices::Event::Beep).size()); }
    QString cell(int col, int row) const { return grid->Cells(col, row); }
    vcl::TGridCoord cursor() const { return {grid->Col(), grid->Row()}; }
};

}  // namespace edittest
