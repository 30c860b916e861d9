// The code viewer: the Indexar.Pas just written, one line per item, and the number of the line
// the user is on in the caption.
#pragma once

#include <QListWidget>
#include <QWidget>

namespace tavirexo {

class TFrm_Visualizar;

// The viewer's list: reports entry and key releases to the form.
class TViewerListBox : public QListWidget {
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
    void ShowLines(const QString& baseCaption, const QStringList& lines);
    void UpdateLineCaption();

    void ListBox1Click();
    void ListBox1Enter();
    void ListBox1KeyUp();
};

}  // namespace tavirexo
