// The code viewer: the Indexar.Pas just written, one line per item, and the number of the line
// the user is on in the caption.
#pragma once

#include "generator/app/TextLines.h"
#include "platform/rtl/LargeAllocator.h"

#include <QWidget>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavirexo {

class TFrm_Visualizar;

// A file's text in Windows-1252 and where its lines start. Lines end at CR or CR LF, as the
// generated files are read back; a break at the very end starts no line.
class TCodeText {
public:
    TCodeText() = default;
    explicit TCodeText(std::string bytes);

    std::size_t Count() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::string_view Line(std::size_t i) const;  // without its line end
    std::size_t LineLength(std::size_t i) const;

private:
    std::string bytes_;
    // Where each line starts, and where one after the last would: 2 MB for 260 000 lines,
    // filled once.
    rtl::LargeVector<std::size_t> starts_;
    bool lastOpen_ = false;  // the last line has no line end
};

// The viewer's rows: the lines of a TCodeText, each made a QString only when the list shows or
// asks for it. A unit of 10 000 tables has 260 000 lines.
class TCodeLines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every line; every item gets the size `itemSize` when it is valid.
    void SetText(TCodeText text, QSize itemSize = {});
    const TCodeText& Text() const { return text_; }

    // Laying out the list asks for every row's index: made without the base class's calls to
    // rowCount and columnCount.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    TCodeText text_;
    QSize itemSize_;
};

// The viewer's list: reports entry and key releases to the form.
class TViewerListBox : public TTextListBox {
public:
    explicit TViewerListBox(TFrm_Visualizar* form);

    TCodeLines* Code() const { return code_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFrm_Visualizar* form_;
    TCodeLines* code_;
};

class TFrm_Visualizar : public QWidget {
public:
    explicit TFrm_Visualizar(QWidget* parent = nullptr);

    // The designed caption, shown until the list is first entered, clicked or a key released.
    static QString DesignedCaption();

    TViewerListBox* ListBox1;
    QString BaseCaption;

    // The generator's part: clear, fill with the lines of a file's bytes (Windows-1252, as
    // written), set the prefix, show and repaint at once.
    void ShowLines(const QString& baseCaption, std::string fileBytes);
    void UpdateLineCaption();

    void ListBox1Click();
    void ListBox1Enter();
    void ListBox1KeyUp();
};

// The width of the widest line in `font`, in pixels. Adds up the advance of each
// character (looked up once per byte value) instead of shaping every line; the widest of those
// sums is then measured whole, so kerning cannot make it come out narrower than its text.
int WidestLine(const QFont& font, const TCodeText& text);

}  // namespace tavirexo
