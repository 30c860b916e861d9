// ZebGrid: the seven editor controls the grid lays over a cell for the editor kinds that are
// not text. Each knows its grid and decides which keys end the editing and what they do to
// the cell and the cursor; losing the focus commits its value. Showing, filling and the final
// write into the cell are the grid's (ShowEditorControl, HideEditorControl).
//
// A control writes into the cell only when the user changed its value: opening and leaving
// an editor leaves the cell's text as it was.
#pragma once

#include "grid/QELEdit.h"
#include "grid/ZebCombo.h"
#include "grid/ZebSpin.h"

#include "platform/vcl/Types.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPushButton>

namespace zebgrid {

class TZebStringGrid;

// The viewport the editors lie on; the focus left an editor control: it commits and closes
// when it is the one shown.
QWidget* EditorParent(TZebStringGrid* grid);
void ExitEditorControl(TZebStringGrid* grid, QWidget* control);

// An editor built on an edit: it knows its grid, drops a typed Enter (the leave keys handle
// it) and commits when the focus leaves it.
template <class Edit>
class TGridEditControl : public Edit {
public:
    explicit TGridEditControl(TZebStringGrid* grid) : Edit(EditorParent(grid)), grid_(grid) {}

protected:
    void KeyPress(QChar& Key) override
    {
        if (Key == QLatin1Char('\r'))
            Key = QChar(0);
        else
            Edit::KeyPress(Key);
    }
    void DoExit() override { ExitEditorControl(grid_, this); }
    TZebStringGrid* grid_;
};

class TGridCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TGridCheckBox(TZebStringGrid* grid);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TZebStringGrid* grid_;
};

class TGridSpin : public TGridEditControl<TZebSpinEdit> {
public:
    explicit TGridSpin(TZebStringGrid* grid);
    void SpinUpClick(QObject* Sender) override;
    void SpinDownClick(QObject* Sender) override;

protected:
    void KeyDown(vcl::Word& Key, vcl::TShiftState Shift) override;
};

class TGridCombo : public TZebComboBox {
    Q_OBJECT
public:
    explicit TGridCombo(TZebStringGrid* grid);
    // The drop-down list is at least as wide as its widest item.
    void FitDropWidth();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A leave key; false when the control keeps it.
    bool leaveKey(vcl::Word key, vcl::TShiftState shift, bool listShown);
    void autoComplete();
    TZebStringGrid* grid_;
    bool autoCompleteAllowed_ = true;
};

class TGridDatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TGridDatePicker(TZebStringGrid* grid);
    // Date or time of the kind, from a cell text (the current date and time when it does not convert).
    void ShowCellValue(const QString& text, bool time);
    // The text DateToStr or TimeToStr gives for the value shown.
    QString ValueText() const;
    bool TimeKind() const { return time_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TZebStringGrid* grid_;
    bool time_ = false;
};

class TGridEditBtn : public TGridEditControl<TEditBtn> {
public:
    explicit TGridEditBtn(TZebStringGrid* grid);

protected:
    void KeyDown(vcl::Word& Key, vcl::TShiftState Shift) override;
};

class TGridUnitEditBtn : public TGridEditControl<TUnitEditBtn> {
public:
    explicit TGridUnitEditBtn(TZebStringGrid* grid) : TGridEditControl(grid) {}
    // The cell text split at the end of its number: value (digits, "," "-" ".") and unit.
    void ShowCellText(const QString& text);
    QString ValueText() const { return text() + UnitID(); }

protected:
    void KeyDown(vcl::Word& Key, vcl::TShiftState Shift) override;
};

class TGridButton : public QPushButton {
    Q_OBJECT
public:
    explicit TGridButton(TZebStringGrid* grid);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void ellipsisAction();
    TZebStringGrid* grid_;
};

}  // namespace zebgrid
