// The code viewer: the Indexar.Pas just written, one line per item, and the number of the line
// the user is on in the caption.
#pragma once

#include "generator/app/TextLines.h"

#include <QWidget>
#include <string>
#include <vector>

namespace tavirexo {

class TFrm_Visualizar;

// The viewer's list: reports entry and key releases to the form.
class TViewerListBox : public TTextListBox {
public:
    explicit TViewerListBox(TFrm_Visualizar* form);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFrm_Visualizar* form_;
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
