// TPagePreview: the print preview form. One page of a grid's print-out, drawn by the grid's own
// preview routine (PrintPreview) on the printer's paper scaled into the window, with "Prev" and
// "Next" buttons (also PageUp and PageDown) and the page number.
//
// The caller sets the first page (SetPreviewPage(1)), shows the form modally and frees it. The
// form keeps the grid it previews, not owning it. A long print-out is laid out as the form is
// shown, under a busy cursor, before its window appears.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vcl {
class TCanvas;
struct TRect;
}  // namespace vcl

namespace zebgrid {

class TZebStringGrid;

class TPagePreview : public QDialog {
    Q_OBJECT
public:
    // Creates the form for a grid (CreateForGrid).
    TPagePreview(QWidget* owner, TZebStringGrid* grid);
    ~TPagePreview() override;

    QWidget* Panel1;
    QPushButton* Button1;  // "Prev"
    QPushButton* Button2;  // "Next"
    QLabel* Label1;        // "Page : n"
    QWidget* Panel2;
    QWidget* PaintBox1;

    // Draws the current page into the paint box (its paint event).
    void PaintBox1Paint();
    // One page back (not before 1) and one forward (not past the last page).
    void Button1Click();
    void Button2Click();
    TZebStringGrid* Grid() const { return grid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void pageChanged();
    // The grid's preview of the current page into the sheet (the paint box's header size first).
    void preview(vcl::TCanvas& canvas, const vcl::TRect& sheet);
    TZebStringGrid* grid_;
    int reportedPage_ = 0;  // a page whose drawing failed is reported once
};

}  // namespace zebgrid
