// ZebGrid: the editor controls, their leave keys, and the grid's showing, filling and final
// write of a control.
#include "grid/ZebGridEditors.h"

#include "grid/ZebGrid.h"
#include "grid/ZebGridEditState.h"
#include "grid/ZebUtil.h"

#include "platform/rtl/DateTime.h"
#include "platform/vcl/EventGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zebgrid {

namespace {

bool IsOneOf(vcl::Word key, std::initializer_list<vcl::Word> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// The leave sequence the controls share; its steps run in this order, each control choosing
// the ones its table names:
//   1. commit-and-validate: a changed value goes into the cell and the grid validates it; a
//      refused one reloads the control, which stays open;
//   2. Esc: the control leaves without writing;
//   3. spin and combo: the grid's editor switching is on until the end;
//   4. HideEditorControl and the grid's HideEditor;
//   5. the keys the control hands on go to the grid's KeyDown;
//   6. AlwaysEdit is off while the grid takes the focus back;
//   7. Enter: AdvanceCell;
//   8. AlwaysEdit and the editor switching are restored.
class GridEditorLeave {
public:
    // Step 1. changed: the control's value differs from the one it opened with.
    static bool CommitAndValidate(TZebStringGrid* grid, bool changed, const QString& text)
    {
        if (changed && grid->edit_->editorCellRow < grid->RowCount())
            grid->setCellText(grid->edit_->editorCellCol, grid->edit_->editorCellRow, text);
        return grid->ValidateEditedCell(text);
    }

    static bool Changed(TZebStringGrid* grid) { return grid->editorControlValue() != grid->edit_->editorShownValue; }

    // Steps 2 to 8.
    static void Leave(TZebStringGrid* grid, vcl::Word key, vcl::TShiftState shift, bool switching, bool handOn)
    {
        struct Restore {
            TZebStringGrid* grid;
            bool switching;
            bool alwaysEdit;
            ~Restore()
            {
                grid->Navigation().SetAlwaysEdit(alwaysEdit);
                grid->edit_->editorSwitching = switching;
            }
        } restore{grid, grid->edit_->editorSwitching, grid->Navigation().AlwaysEdit()};
        if (key == vcl::VK_ESCAPE)
            grid->edit_->editorDiscard = true;
        if (switching)
            grid->edit_->editorSwitching = true;
        grid->HideEditorControl(grid->Col(), grid->Row());
        grid->HideEditor();
        if (handOn) {
            vcl::Word k = key;
            grid->KeyDown(k, shift);
        }
        grid->Navigation().SetAlwaysEdit(false);
        grid->setFocus(Qt::OtherFocusReason);
        if (key == vcl::VK_RETURN)
            grid->AdvanceCell(grid->Col(), grid->Row(), false, true, true);
    }

    // The control of the current editor kind (null for the text kinds).
    static QWidget* ControlOf(const TZebStringGrid* grid)
    {
        switch (grid->edit_->editorKind) {
        case etSpin: return grid->edit_->spinEditor;
        case etDropDown:
        case etDropDownList: return grid->edit_->comboEditor;
        case etEllipsis: return grid->edit_->ellipsisEditor;
        case etCheckBox: return grid->edit_->checkBoxEditor;
        case etDate:
        case etDateUpDown:
        case etTime: return grid->edit_->dateEditor;
        case etButton: return grid->edit_->buttonEditor;
        case etUnitEdit: return grid->edit_->unitEditor;
        default: return nullptr;
        }
    }

    // Focus loss: the control's value goes into the cell and the editor closes.
    static void Exit(TZebStringGrid* grid, QWidget* control)
    {
        if (!grid->edit_->editorShown || ControlOf(grid) != control)
            return;
        grid->HideEditorControl(grid->Col(), grid->Row());
        grid->HideEditor();
    }

    static void HandKeyToGrid(TZebStringGrid* grid, vcl::Word key, vcl::TShiftState shift, bool up)
    {
        vcl::Word k = key;
        if (up)
            grid->KeyUp(k, shift);
        else
            grid->KeyDown(k, shift);
    }

    // The button and check box leave directly: hidden, the grid focused.
    static void Drop(TZebStringGrid* grid, QWidget* control)
    {
        grid->edit_->editorShown = false;
        grid->edit_->editorHiding = true;
        grid->setFocus(Qt::OtherFocusReason);
        control->hide();
        control->setEnabled(false);
        grid->edit_->editorHiding = false;
        grid->HideEditor();
    }

    static void ComboChanged(TZebStringGrid* grid, int index, const QString& text)
    {
        if (grid->edit_->editorShown && grid->OnComboChange)
            grid->OnComboChange(grid, grid->Col(), grid->Row(), index, text);
    }

    // A refused value: the edit shows the cell's (restored) text, the caret at its end.
    static void Reload(TZebStringGrid* grid, QLineEdit* edit)
    {
        edit->setText(grid->Cells(grid->RealCol(), grid->Row()));
        edit->end(false);
        edit->update();
    }

    // The edit-with-button editors' leave keys: Enter commits and validates (refused: the
    // editor stays after refused() ran), Esc, the pages and the vertical arrows leave.
    static void EditKey(TZebStringGrid* grid, vcl::Word& Key, vcl::TShiftState Shift, const QString& committed,
                        const std::function<void()>& refused)
    {
        if (!IsOneOf(Key, {vcl::VK_RETURN, vcl::VK_ESCAPE, vcl::VK_PRIOR, vcl::VK_NEXT, vcl::VK_UP, vcl::VK_DOWN}))
            return;
        const vcl::Word key = Key;
        Key = 0;
        if (key == vcl::VK_RETURN && !CommitAndValidate(grid, Changed(grid), committed)) {
            refused();
            return;
        }
        Leave(grid, key, Shift, false, key == vcl::VK_UP || key == vcl::VK_DOWN);
    }
};

namespace {

// The class library's date and time formats as Qt's display formats.
QString QtFormat(const std::string& format, bool time)
{
    QString f = QString::fromStdString(format);
    if (time) {
        f.replace(QLatin1Char('n'), QLatin1Char('m')).replace(QLatin1Char('N'), QLatin1Char('m'));
    } else {
        f.replace(QLatin1Char('m'), QLatin1Char('M'));
    }
    return f;
}

const QDate kDateBase(1899, 12, 30);

QDateTime ToQDateTime(rtl::TDateTime value)
{
    const double days = std::floor(value);
    const auto ms = std::llround((value - days) * 86400000.0);
    return QDateTime(kDateBase.addDays(qint64(days)), QTime(0, 0).addMSecs(int(std::min<long long>(ms, 86399999))));
}

rtl::TDateTime FromQDateTime(const QDateTime& value)
{
    return double(kDateBase.daysTo(value.date())) + value.time().msecsSinceStartOfDay() / 86400000.0;
}

// The date editor's width that shows its whole text: the text with the line edit's margins
// and caret, and what the style puts around the edit field (frame, buttons, drop-down arrow).
int DateEditorWidth(QDateTimeEdit* editor, int height)
{
    constexpr int kProbe = 400;
    QRect field;
    if (editor->calendarPopup()) {
        QStyleOptionComboBox option;
        option.initFrom(editor);
        option.rect = QRect(0, 0, kProbe, height);
        option.editable = true;
        field = editor->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, editor);
    } else {
        QStyleOptionSpinBox option;
        option.initFrom(editor);
        option.rect = QRect(0, 0, kProbe, height);
        option.frame = editor->hasFrame();
        option.buttonSymbols = editor->buttonSymbols();
        option.subControls = QStyle::SC_All;
        field = editor->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, editor);
    }
    return editor->fontMetrics().horizontalAdvance(editor->text()) + 6 + kProbe - field.width();
}

}  // namespace

QWidget* EditorParent(TZebStringGrid* grid) { return grid->viewport(); }

void ExitEditorControl(TZebStringGrid* grid, QWidget* control) { GridEditorLeave::Exit(grid, control); }

// ---- TGridCheckBox

TGridCheckBox::TGridCheckBox(TZebStringGrid* grid) : QCheckBox(grid->viewport()), grid_(grid) {}

void TGridCheckBox::keyPressEvent(QKeyEvent* e)
{
    vcl::GuardEvent([&] {
        const vcl::Word key = vcl::KeyToVirtualKey(e->key());
        const vcl::TShiftState shift = vcl::ShiftStateOf(e->modifiers());
        if (key == vcl::VK_SPACE) {
            toggle();
            return;
        }
        if (IsOneOf(key, {vcl::VK_RETURN, vcl::VK_ESCAPE, vcl::VK_PRIOR, vcl::VK_NEXT, vcl::VK_END, vcl::VK_HOME,
                          vcl::VK_LEFT, vcl::VK_UP, vcl::VK_RIGHT, vcl::VK_DOWN})) {
            GridEditorLeave::Exit(grid_, this);
            grid_->setFocus(Qt::OtherFocusReason);
            if (key == vcl::VK_RETURN)
                grid_->AdvanceCell(grid_->Col(), grid_->Row(), false, true, true);
            if (key == vcl::VK_UP || key == vcl::VK_DOWN)
                GridEditorLeave::HandKeyToGrid(grid_, key, shift, false);
            return;
        }
        QCheckBox::keyPressEvent(e);
    });
    e->accept();
}

void TGridCheckBox::mousePressEvent(QMouseEvent* e)
{
    vcl::GuardEvent([&] { QCheckBox::mousePressEvent(e); });
}

void TGridCheckBox::focusOutEvent(QFocusEvent* e)
{
    QCheckBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && !QApplication::activePopupWidget())
        vcl::GuardEvent([&] { GridEditorLeave::Exit(grid_, this); });
}

// ---- TGridSpin

TGridSpin::TGridSpin(TZebStringGrid* grid) : TGridEditControl(grid)
{
    SetMinValue(0);
    SetMaxValue(100);
    SetIncrement(1);
}

void TGridSpin::SpinUpClick(QObject* Sender)
{
    TZebSpinEdit::SpinUpClick(Sender);
    if (grid_->OnSpinClick)
        grid_->OnSpinClick(grid_, grid_->Col(), grid_->Row(), Value(), true);
}

void TGridSpin::SpinDownClick(QObject* Sender)
{
    TZebSpinEdit::SpinDownClick(Sender);
    if (grid_->OnSpinClick)
        grid_->OnSpinClick(grid_, grid_->Col(), grid_->Row(), Value(), false);
}

void TGridSpin::KeyDown(vcl::Word& Key, vcl::TShiftState Shift)
{
    // The step keys: a step beyond a limit is refused but still reported.
    const int value = Value();
    bool report = true, up = false;
    switch (Key) {
    case vcl::VK_NEXT:
        if (value - Increment() >= MinValue())
            SetValue(value - Increment());
        break;
    case vcl::VK_PRIOR:
        if (value + Increment() <= MaxValue())
            SetValue(value + Increment());
        up = true;
        break;
    case vcl::VK_END: SetValue(MinValue()); break;
    case vcl::VK_HOME:
        SetValue(MaxValue());
        up = true;
        break;
    default: report = false; break;
    }
    if (report) {
        if (grid_->OnSpinClick)
            grid_->OnSpinClick(grid_, grid_->Col(), grid_->Row(), Value(), up);
        Key = 0;
        return;
    }
    if (!IsOneOf(Key, {vcl::VK_RETURN, vcl::VK_ESCAPE, vcl::VK_UP, vcl::VK_DOWN})) {
        TZebSpinEdit::KeyDown(Key, Shift);
        return;
    }
    const vcl::Word key = Key;
    Key = 0;
    if (key != vcl::VK_ESCAPE) {
        const QString committed = QString::number(CheckValue(Value()));
        if (!GridEditorLeave::CommitAndValidate(grid_, GridEditorLeave::Changed(grid_), committed)) {
            GridEditorLeave::Reload(grid_, this);
            return;
        }
    }
    GridEditorLeave::Leave(grid_, key, Shift, true, key == vcl::VK_UP || key == vcl::VK_DOWN);
}

// ---- TGridCombo

TGridCombo::TGridCombo(TZebStringGrid* grid) : TZebComboBox(grid->viewport()), grid_(grid)
{
    SetButtonWidth(16);
    setInsertPolicy(QComboBox::NoInsert);
    view()->installEventFilter(this);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        vcl::GuardEvent([&] { GridEditorLeave::ComboChanged(grid_, index, itemText(index)); });
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (lineEdit() && lineEdit()->isModified())
            vcl::GuardEvent([&] { GridEditorLeave::ComboChanged(grid_, -1, text); });
    });
}

void TGridCombo::FitDropWidth()
{
    int widest = width();
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, grid_->Canvas().TextWidth(itemText(i)) + 6);
    // The text and 6 is what the class library's list needed; Qt's list draws its items with
    // margins of its own, so the list's own measure of its widest item counts too.
    QAbstractItemView* list = view();
    const int scrollBar = count() > maxVisibleItems() ? list->verticalScrollBar()->sizeHint().width() : 0;
    widest = std::max(widest, list->sizeHintForColumn(0) + 2 * list->frameWidth() + scrollBar);
    list->setMinimumWidth(widest);
}

bool TGridCombo::leaveKey(vcl::Word key, vcl::TShiftState shift, bool listShown)
{
    const bool listMode = listShown || Style() == csDropDownList;
    const bool leaves = listMode ? IsOneOf(key, {vcl::VK_TAB, vcl::VK_RETURN, vcl::VK_ESCAPE, vcl::VK_PRIOR,
                                                 vcl::VK_NEXT, vcl::VK_END, vcl::VK_HOME, vcl::VK_LEFT, vcl::VK_RIGHT})
                                 : IsOneOf(key, {vcl::VK_TAB, vcl::VK_RETURN, vcl::VK_ESCAPE, vcl::VK_PRIOR,
                                                 vcl::VK_NEXT, vcl::VK_END, vcl::VK_HOME, vcl::VK_UP, vcl::VK_DOWN});
    if (!leaves)
        return false;
    if (listShown)
        hidePopup();
    const bool validate = key == vcl::VK_RETURN || (!listMode && (key == vcl::VK_UP || key == vcl::VK_DOWN));
    if (validate && !GridEditorLeave::CommitAndValidate(grid_, GridEditorLeave::Changed(grid_), currentText())) {
        const QString cellText = grid_->Cells(grid_->RealCol(), grid_->Row());
        if (isEditable()) {
            setEditText(cellText);
            lineEdit()->end(false);
        } else {
            setCurrentIndex(findText(cellText, Qt::MatchFixedString));
        }
        update();
        return true;
    }
    const bool handOn =
        listMode ? key == vcl::VK_LEFT || key == vcl::VK_RIGHT : key == vcl::VK_UP || key == vcl::VK_DOWN;
    GridEditorLeave::Leave(grid_, key, shift, true, handOn);
    return true;
}

bool TGridCombo::event(QEvent* e)
{
    // Tab ends the editing instead of moving the focus on.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return TZebComboBox::event(e);
}

void TGridCombo::keyPressEvent(QKeyEvent* e)
{
    vcl::GuardEvent([&] {
        const vcl::Word key = vcl::KeyToVirtualKey(e->key());
        autoCompleteAllowed_ = key != vcl::VK_BACK && key != vcl::VK_DELETE;
        if (key != 0 && leaveKey(key, vcl::ShiftStateOf(e->modifiers()), false))
            return;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            return;
        TZebComboBox::keyPressEvent(e);
    });
    e->accept();  // the control's keys never reach the grid behind it
}

bool TGridCombo::eventFilter(QObject* watched, QEvent* e)
{
    // The open list's keys: Up and Down stay in it, the leave keys close it and the editor.
    if (watched == view() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        bool taken = false;
        vcl::GuardEvent([&] {
            const vcl::Word key = vcl::KeyToVirtualKey(k->key());
            // The item the list stands on is the combo's choice, as the list's moves select it.
            if (key != 0 && key != vcl::VK_ESCAPE && view()->currentIndex().isValid())
                setCurrentIndex(view()->currentIndex().row());
            taken = key != 0 && leaveKey(key, vcl::ShiftStateOf(k->modifiers()), true);
        });
        if (taken)
            return true;
    }
    return TZebComboBox::eventFilter(watched, e);
}

void TGridCombo::keyReleaseEvent(QKeyEvent* e)
{
    vcl::GuardEvent([&] {
        TZebComboBox::keyReleaseEvent(e);
        autoComplete();
    });
}

void TGridCombo::autoComplete()
{
    if (!autoCompleteAllowed_ || !grid_->Lookup() || !lineEdit() || lineEdit()->hasSelectedText())
        return;
    const QString typed = lineEdit()->text().left(lineEdit()->cursorPosition());
    if (typed.isEmpty())
        return;
    const QString key = UpCaseText(typed);
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (!UpCaseText(item).startsWith(key))
            continue;
        const QString completed = typed + item.mid(typed.size(), 255);
        lineEdit()->setText(completed);
        lineEdit()->setSelection(int(typed.size()), int(completed.size() - typed.size()));
        return;
    }
}

void TGridCombo::focusInEvent(QFocusEvent* e)
{
    TZebComboBox::focusInEvent(e);
    if (!grid_->CaretPositioningPending() || !lineEdit())
        return;
    const QPoint p = lineEdit()->mapFromGlobal(grid_->CaretPressPoint());
    if (rect().contains(mapFromGlobal(grid_->CaretPressPoint()))) {
        lineEdit()->deselect();
        lineEdit()->setCursorPosition(lineEdit()->cursorPositionAt(p));
        grid_->SetCaretPositioningPending(false);
    }
}

void TGridCombo::focusOutEvent(QFocusEvent* e)
{
    TZebComboBox::focusOutEvent(e);
    if (e->reason() == Qt::PopupFocusReason || QApplication::activePopupWidget())
        return;  // its own popup
    vcl::GuardEvent([&] {
        // A new text joins the items before the commit.
        const QString text = currentText();
        if (grid_->LookupHistory() && !text.isEmpty() && findText(text, Qt::MatchFixedString) < 0)
            addItem(text);
        GridEditorLeave::Exit(grid_, this);
    });
}

// ---- TGridDatePicker

TGridDatePicker::TGridDatePicker(TZebStringGrid* grid) : QDateTimeEdit(grid->viewport()), grid_(grid)
{
    // Flat: the window colour all round instead of a sunken border, opaque so that the
    // grid's focus frame does not show beside the fields and the button.
    setFrame(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, vcl::ColorToQColor(vcl::clWindow));
    pal.setColor(backgroundRole(), vcl::ColorToQColor(vcl::clWindow));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TGridDatePicker::ShowCellValue(const QString& text, bool time)
{
    time_ = time;
    rtl::TDateTime value = 0;
    const std::string s = text.toStdString();
    if (!(time ? rtl::TryStrToTime(s, value) : rtl::TryStrToDate(s, value)))
        value = rtl::Now();
    const rtl::TFormatSettings& fs = rtl::FormatSettings();
    setDisplayFormat(QtFormat(time ? fs.LongTimeFormat : fs.ShortDateFormat, time));
    setDateTime(ToQDateTime(value));
}

QString TGridDatePicker::ValueText() const
{
    const rtl::TDateTime value = FromQDateTime(dateTime());
    return QString::fromStdString(time_ ? rtl::TimeToStr(value) : rtl::DateToStr(value));
}

void TGridDatePicker::keyPressEvent(QKeyEvent* e)
{
    vcl::GuardEvent([&] {
        const vcl::Word key = vcl::KeyToVirtualKey(e->key());
        // Left and Right go from field to field, as the date picker's do.
        if ((key == vcl::VK_LEFT || key == vcl::VK_RIGHT) && e->modifiers() == Qt::NoModifier) {
            const int next = currentSectionIndex() + (key == vcl::VK_LEFT ? -1 : 1);
            if (next >= 0 && next < sectionCount())
                setCurrentSectionIndex(next);
            return;
        }
        if (!IsOneOf(key, {vcl::VK_RETURN, vcl::VK_ESCAPE, vcl::VK_PRIOR, vcl::VK_NEXT, vcl::VK_END, vcl::VK_HOME,
                           vcl::VK_UP, vcl::VK_DOWN})) {
            QDateTimeEdit::keyPressEvent(e);
            return;
        }
        GridEditorLeave::Leave(grid_, key, vcl::ShiftStateOf(e->modifiers()), false,
                               key == vcl::VK_UP || key == vcl::VK_DOWN);
    });
    e->accept();
}

void TGridDatePicker::focusOutEvent(QFocusEvent* e)
{
    QDateTimeEdit::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && !QApplication::activePopupWidget())
        vcl::GuardEvent([&] { GridEditorLeave::Exit(grid_, this); });
}

// ---- TGridEditBtn

TGridEditBtn::TGridEditBtn(TZebStringGrid* grid) : TGridEditControl(grid)
{
    OnClickBtn = [this](QObject*) {
        grid_->EllipsisButtonClick();
        setText(grid_->Cells(grid_->RealCol(), grid_->Row()));
        update();
    };
}

void TGridEditBtn::KeyDown(vcl::Word& Key, vcl::TShiftState Shift)
{
    GridEditorLeave::EditKey(grid_, Key, Shift, text(), [this] { GridEditorLeave::Reload(grid_, this); });
}

// ---- TGridUnitEditBtn

void TGridUnitEditBtn::ShowCellText(const QString& text)
{
    // The value is the number the text starts with; everything after it is the unit, so
    // leaving writes the same text back.
    int end = 0;
    while (end < text.size() && (text[end].isDigit() || text[end] == QLatin1Char(',') ||
                                 text[end] == QLatin1Char('-') || text[end] == QLatin1Char('.')))
        ++end;
    setText(text.left(end));
    SetUnitID(text.mid(end));
}

void TGridUnitEditBtn::KeyDown(vcl::Word& Key, vcl::TShiftState Shift)
{
    // Validation sees the value alone (the unit joins it when the editor closes); a refused
    // value is emptied.
    GridEditorLeave::EditKey(grid_, Key, Shift, text(), [this] {
        setText(QString());
        update();
    });
}

// ---- TGridButton

TGridButton::TGridButton(TZebStringGrid* grid) : QPushButton(grid->viewport()), grid_(grid) {}

void TGridButton::ellipsisAction()
{
    grid_->EllipsisButtonClick();
    setText(grid_->Cells(grid_->RealCol(), grid_->Row()));
}

void TGridButton::keyPressEvent(QKeyEvent* e)
{
    vcl::GuardEvent([&] {
        const vcl::Word key = vcl::KeyToVirtualKey(e->key());
        if (key == vcl::VK_ESCAPE) {
            GridEditorLeave::Drop(grid_, this);
            grid_->RestoreEditCellText();
            GridEditorLeave::HandKeyToGrid(grid_, key, vcl::ShiftStateOf(e->modifiers()), false);
            return;
        }
        // Space and the arrows act when released.
        if (IsOneOf(key, {vcl::VK_SPACE, vcl::VK_LEFT, vcl::VK_UP, vcl::VK_RIGHT, vcl::VK_DOWN}))
            return;
        QPushButton::keyPressEvent(e);
    });
    e->accept();
}

void TGridButton::keyReleaseEvent(QKeyEvent* e)
{
    vcl::GuardEvent([&] {
        const vcl::Word key = vcl::KeyToVirtualKey(e->key());
        const vcl::TShiftState shift = vcl::ShiftStateOf(e->modifiers());
        if (key == vcl::VK_SPACE && !e->isAutoRepeat()) {
            ellipsisAction();
            setFocus(Qt::OtherFocusReason);
            update();
            return;
        }
        if (IsOneOf(key, {vcl::VK_LEFT, vcl::VK_UP, vcl::VK_RIGHT, vcl::VK_DOWN})) {
            GridEditorLeave::HandKeyToGrid(grid_, key, shift, false);
            GridEditorLeave::Drop(grid_, this);
            GridEditorLeave::HandKeyToGrid(grid_, key, shift, true);
            return;
        }
        QPushButton::keyReleaseEvent(e);
    });
}

void TGridButton::mouseReleaseEvent(QMouseEvent* e)
{
    vcl::GuardEvent([&] {
        const bool inside = rect().contains(e->position().toPoint());
        QPushButton::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && inside)
            ellipsisAction();
    });
}

void TGridButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && !QApplication::activePopupWidget())
        vcl::GuardEvent([&] { GridEditorLeave::Exit(grid_, this); });
}

// ---- The grid's side

void TZebStringGrid::createEditorControls()
{
    edit_->comboEditor = new TGridCombo(this);
    edit_->spinEditor = new TGridSpin(this);
    edit_->spinEditor->setFrame(false);
    edit_->dateEditor = new TGridDatePicker(this);
    edit_->checkBoxEditor = new TGridCheckBox(this);
    edit_->ellipsisEditor = new TGridEditBtn(this);
    edit_->ellipsisEditor->SetButtonCaption(QStringLiteral("..."));
    edit_->ellipsisEditor->setFrame(false);
    edit_->unitEditor = new TGridUnitEditBtn(this);
    edit_->unitEditor->SetButtonCaption(QStringLiteral("..."));
    edit_->unitEditor->setFrame(false);
    edit_->buttonEditor = new TGridButton(this);
    const QWidget* controls[] = {edit_->comboEditor,    edit_->spinEditor, edit_->dateEditor,  edit_->checkBoxEditor,
                                 edit_->ellipsisEditor, edit_->unitEditor, edit_->buttonEditor};
    for (const QWidget* c : controls) {
        const_cast<QWidget*>(c)->hide();
        const_cast<QWidget*>(c)->setEnabled(false);
    }
}

TGridCombo* TZebStringGrid::ComboEditor() const { return edit_->comboEditor; }
TGridSpin* TZebStringGrid::SpinEditor() const { return edit_->spinEditor; }
TGridDatePicker* TZebStringGrid::GetDateEditor() const { return edit_->dateEditor; }
TGridCheckBox* TZebStringGrid::CheckBoxEditor() const { return edit_->checkBoxEditor; }
TGridEditBtn* TZebStringGrid::EllipsisEditor() const { return edit_->ellipsisEditor; }
TGridUnitEditBtn* TZebStringGrid::UnitEditor() const { return edit_->unitEditor; }
TGridButton* TZebStringGrid::ButtonEditor() const { return edit_->buttonEditor; }
TEditorType TZebStringGrid::EditorKind() const { return edit_->editorKind; }
bool TZebStringGrid::EditorControlShown() const { return edit_->editorShown; }
const QString& TZebStringGrid::EditStartText() const { return edit_->editStartText; }
bool TZebStringGrid::CaretPositioningPending() const { return edit_->caretPending; }
void TZebStringGrid::SetCaretPositioningPending(bool v) { edit_->caretPending = v; }

void TZebStringGrid::ClearEditorList()
{
    if (edit_->comboEditor)
        edit_->comboEditor->clear();
}

void TZebStringGrid::AddEditorListItem(const QString& S)
{
    if (edit_->comboEditor)
        edit_->comboEditor->addItem(S);
}

QString TZebStringGrid::editorControlValue() const
{
    switch (edit_->editorKind) {
    case etSpin: return QString::number(edit_->spinEditor->CheckValue(edit_->spinEditor->Value()));
    case etDropDown:
    case etDropDownList: return edit_->comboEditor->currentText();
    case etEllipsis: return edit_->ellipsisEditor->text();
    case etUnitEdit: return edit_->unitEditor->ValueText();
    case etDate:
    case etDateUpDown:
    case etTime: return edit_->dateEditor->ValueText();
    default: return {};
    }
}

void TZebStringGrid::ShowEditorControl(int ACol, int ARow)
{
    if (designing_)
        return;
    // Steps: read the cell; fill the control of the kind (the spin's read raises for a cell
    // that holds no integer, before anything is shown); remember what it shows; lay it over
    // the cell, show, enable and focus it.
    const int real = ColToReal(ACol);
    const QString text = cellText(real, ARow);
    QWidget* control = nullptr;
    switch (edit_->editorKind) {
    case etSpin:
        edit_->spinEditor->SetValue(Ints(real, ARow));
        control = edit_->spinEditor;
        break;
    case etDropDown:
    case etDropDownList: {
        edit_->comboEditor->SetStyle(edit_->editorKind == etDropDown ? csDropDown : csDropDownList);
        if (edit_->editorKind == etDropDown) {
            edit_->comboEditor->setCompleter(nullptr);  // completion is the grid's own
            edit_->comboEditor->setEditText(text);
        } else {
            const int index = edit_->comboEditor->findText(text, Qt::MatchFixedString);
            edit_->comboEditor->setCurrentIndex(index >= 0 ? index : (edit_->comboEditor->count() > 0 ? 0 : -1));
        }
        if (navigation_->AutoComboDropSize())
            edit_->comboEditor->FitDropWidth();
        control = edit_->comboEditor;
        break;
    }
    case etEllipsis:
        edit_->ellipsisEditor->setText(text);
        control = edit_->ellipsisEditor;
        break;
    case etCheckBox:
        edit_->checkBoxEditor->setText(text);
        edit_->checkBoxEditor->setChecked(false);
        control = edit_->checkBoxEditor;
        break;
    case etDate:
    case etDateUpDown:
        edit_->dateEditor->setCalendarPopup(edit_->editorKind == etDate);
        edit_->dateEditor->ShowCellValue(text, false);
        control = edit_->dateEditor;
        break;
    case etTime:
        edit_->dateEditor->setCalendarPopup(false);
        edit_->dateEditor->ShowCellValue(text, true);
        control = edit_->dateEditor;
        break;
    case etButton:
        edit_->buttonEditor->setText(text);
        control = edit_->buttonEditor;
        break;
    case etUnitEdit:
        edit_->unitEditor->ShowCellText(text);
        control = edit_->unitEditor;
        break;
    default: return;
    }
    edit_->editorCellCol = real;
    edit_->editorCellRow = ARow;
    edit_->editorShown = true;
    edit_->editorDiscard = false;
    edit_->editorShownValue = editorControlValue();
    // The controls take the grid's font, as child controls with ParentFont do; the check box
    // is opaque in the grid's colour so that the cell's own text does not show through it.
    control->setFont(Font().ToQFont(logicalDpiX()));
    control->setGeometry(editorControlPlace(control, CellRect(ACol, ARow)));
    if (control == edit_->checkBoxEditor) {
        QPalette pal = control->palette();
        pal.setColor(control->backgroundRole(), vcl::ColorToQColor(Color()));
        control->setPalette(pal);
        control->setAutoFillBackground(true);
    }
    control->setEnabled(true);
    control->show();
    control->raise();
    control->setFocus(Qt::OtherFocusReason);
}

QRect TZebStringGrid::editorControlPlace(QWidget* control, const vcl::TRect& cell) const
{
    QRect place(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top);
    if (control == edit_->buttonEditor)
        place.adjust(-1, -1, 1, 1);
    // A date or a list item is read whole: the control grows beyond a narrow cell to its text.
    if (control == edit_->dateEditor)
        place.setWidth(
            std::max({place.width(), control->sizeHint().width(), DateEditorWidth(edit_->dateEditor, place.height())}));
    if (control == edit_->comboEditor)
        place.setWidth(std::max(place.width(), edit_->comboEditor->WidthForText(edit_->comboEditor->currentText())));
    return place;
}

void TZebStringGrid::PlaceEditor()
{
    vcl::TStringGrid::PlaceEditor();
    QWidget* control = GridEditorLeave::ControlOf(this);
    if (!edit_ || !edit_->editorShown || !control)
        return;
    const int col = ColToDisplay(edit_->editorCellCol);
    const vcl::TRect cell =
        col < ColCount() && edit_->editorCellRow < RowCount() ? CellRect(col, edit_->editorCellRow) : vcl::TRect{};
    if (cell.IsEmpty())
        control->hide();
    else
        control->setGeometry(editorControlPlace(control, cell));
}

void TZebStringGrid::HideEditorControl(int, int)
{
    // The cell written is the one the control was opened on, even when the cursor has moved.
    QWidget* control = GridEditorLeave::ControlOf(this);
    if ((edit_->editorKind == etDropDown || edit_->editorKind == etDropDownList) && !edit_->editorShown)
        return;
    if (!control)
        return;
    if (edit_->editorShown && !edit_->editorDiscard && edit_->editorKind != etCheckBox &&
        edit_->editorKind != etButton) {
        const QString value = editorControlValue();
        if (value != edit_->editorShownValue && edit_->editorCellRow >= 0 && edit_->editorCellRow < RowCount())
            setCellText(edit_->editorCellCol, edit_->editorCellRow, value);
    }
    edit_->editorShown = false;
    edit_->editorDiscard = false;
    // The focus comes back to the grid before the control goes, so it never leaves the grid.
    const bool switching = edit_->editorSwitching;
    edit_->editorHiding = true;
    edit_->editorSwitching = true;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == control || control->isAncestorOf(focus)))
        setFocus(Qt::OtherFocusReason);
    control->hide();
    control->setEnabled(false);
    edit_->editorSwitching = switching;
    edit_->editorHiding = false;
}

}  // namespace zebgrid
