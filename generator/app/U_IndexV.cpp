// The code viewer.
#include "generator/app/U_IndexV.h"

#include <QKeyEvent>
#include <QFontMetrics>
#include <algorithm>
#include <QVBoxLayout>

namespace tavirexo {

TViewerListBox::TViewerListBox(TFrm_Visualizar* form) : QListWidget(form), form_(form) {}

void TViewerListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    form_->ListBox1Enter();
}

void TViewerListBox::keyPressEvent(QKeyEvent* event)
{
    // Entering the list makes its first line current without selecting it. With nothing
    // selected, an arrow or Home selects line 1; End and the page keys move from line 1 as
    // they would from any line.
    if (!selectionModel()->hasSelection() && count() > 0) {
        switch (event->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Home:
            setCurrentRow(0);
            event->accept();
            return;
        case Qt::Key_End:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            selectionModel()->setCurrentIndex(model()->index(0, 0), QItemSelectionModel::NoUpdate);
            break;
        default:
            break;
        }
    }
    QListWidget::keyPressEvent(event);
}

void TViewerListBox::keyReleaseEvent(QKeyEvent* event)
{
    QListWidget::keyReleaseEvent(event);
    form_->ListBox1KeyUp();
}

void TViewerListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    form_->ListBox1Click();
}

TFrm_Visualizar::TFrm_Visualizar(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("Frm_Visualizar");
    setWindowTitle(DesignedCaption());
    ListBox1 = new TViewerListBox(this);
    ListBox1->setObjectName("ListBox1");
    QFont font("Courier New");
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    font.setBold(true);
    ListBox1->setFont(font);
    // Source lines are never cut: a long line scrolls sideways. All items share the widest
    // line's size (ShowLines), which keeps a long unit quick to lay out.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setWordWrap(false);
    ListBox1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ListBox1);
    resize(800, 600);
}

QString TFrm_Visualizar::DesignedCaption()
{
    return QStringLiteral("Visualizando o código gerado");
}

void TFrm_Visualizar::ShowLines(const QString& baseCaption, const QStringList& lines)
{
    ListBox1->clear();
    // Every item is as wide as the widest line and of the designed height of 16.
    const QFontMetrics metrics(ListBox1->font());
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QSize size(widest + 2 * metrics.averageCharWidth(), 16);
    for (const QString& line : lines) {
        auto* item = new QListWidgetItem(line);
        item->setSizeHint(size);
        ListBox1->addItem(item);
    }
    BaseCaption = baseCaption;
    showMaximized();
    // A second generation finds the viewer open, perhaps behind the main window: bring it up.
    raise();
    activateWindow();
    repaint();
}

void TFrm_Visualizar::UpdateLineCaption()
{
    // The selected item's index, -1 when none (the current item alone is not a selection).
    const QModelIndexList selected = ListBox1->selectionModel()->selectedIndexes();
    const int index = selected.isEmpty() ? -1 : selected.first().row();
    setWindowTitle(BaseCaption + "   L " + QString::number(index + 1));
}

void TFrm_Visualizar::ListBox1Click() { UpdateLineCaption(); }
void TFrm_Visualizar::ListBox1Enter() { UpdateLineCaption(); }
void TFrm_Visualizar::ListBox1KeyUp() { UpdateLineCaption(); }

}  // namespace tavirexo
