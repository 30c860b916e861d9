// The code viewer: the Indexar.Pas just written, one line per item, and the number of the line
// the user is on in the caption.
#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QWidget>
#include <string>
#include <vector>

namespace tavirexo {

class TFrm_Visualizar;

// The viewer's lines as read back, each turned into a QString only when the list shows it: a
// unit for 10 000 tables has 260 000 lines, and an item object per line cost more than writing it.
class TViewerLines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces every line; every item has the size `itemSize`.
    void SetLines(std::vector<std::string> lines, QSize itemSize);
    const std::vector<std::string>& Lines() const { return lines_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<std::string> lines_;
    QSize itemSize_;
};

// The viewer's list: reports entry and key releases to the form.
class TViewerListBox : public QListView {
public:
    explicit TViewerListBox(TFrm_Visualizar* form);

    int count() const;
    QString text(int row) const;  // the line of a row, "" beyond the last
    QRect visualItemRect(int row) const;
    void setCurrentRow(int row);  // current and the only one selected

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFrm_Visualizar* form_;
    TViewerLines* lines_;
    friend class TFrm_Visualizar;
};

class TFrm_Visualizar : public QWidget {
public:
    explicit TFrm_Visualizar(QWidget* parent = nullptr);

    // The designed caption, shown until the list is first entered, clicked or a key released.
    static QString DesignedCaption();

    TViewerListBox* ListBox1;
    QString BaseCaption;

    // The generator's part: clear, fill, set the prefix, show and repaint at once.
    void ShowLines(const QString& baseCaption, std::vector<std::string> lines);
    void UpdateLineCaption();

    void ListBox1Click();
    void ListBox1Enter();
    void ListBox1KeyUp();
};

// The width of the widest line in `font`, in pixels. Adds up the advance of each
// character (looked up once per character) instead of shaping every line; the widest of those
// sums is then measured whole, so kerning cannot make it come out narrower than its text.
int WidestLine(const QFont& font, const std::vector<std::string>& lines);

}  // namespace tavirexo
