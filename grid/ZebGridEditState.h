// The grid's editing state: the editor controls, the one shown and the cell it was opened on,
// and the remembered cell that validation compares with. Only the editing code sees it.
#pragma once

#include "grid/ZebGrid.h"

#include <QString>

namespace zebgrid {

struct TZebStringGrid::EditState {
    TGridCombo* comboEditor = nullptr;  // the editor controls are children of the viewport
    TGridSpin* spinEditor = nullptr;
    TGridDatePicker* dateEditor = nullptr;
    TGridCheckBox* checkBoxEditor = nullptr;
    TGridEditBtn* ellipsisEditor = nullptr;
    TGridUnitEditBtn* unitEditor = nullptr;
    TGridButton* buttonEditor = nullptr;
    TEditorType editorKind = etText;
    bool editorShown = false;
    QString editorShownValue;    // what the control showed when it opened
    bool editorDiscard = false;  // Esc: the control leaves without writing
    bool editorHiding = false;   // the focus returns from a control: no editor opens
    int editorCellCol = -1;      // the cell (real column) the control was opened on
    int editorCellRow = -1;
    QString editStartText;
    QString rememberedText;
    int rememberedCol = 0;
    int rememberedRow = 0;
    bool entered = false;
    bool editorSwitching = false;
    bool caretPending = false;  // a left press asks the next editor to place its caret
    bool gridGoing = false;     // the grid is being destroyed: no editor commits or validates
};

}  // namespace zebgrid
