// The code viewer.
#include "generator/app/U_IndexV.h"

#include <QKeyEvent>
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
    // Entering the list makes its first line current without selecting it; with nothing selected
    // the first arrow key must select line 1, not move past it.
    if (!selectionModel()->hasSelection())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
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
    ListBox1->setUniformItemSizes(true);
    ListBox1->setStyleSheet("QListWidget::item { height: 16px; }");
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
    ListBox1->addItems(lines);
    BaseCaption = baseCaption;
    showMaximized();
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
