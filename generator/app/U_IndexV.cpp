// The code viewer.
#include "generator/app/U_IndexV.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tavirexo {

TViewerListBox::TViewerListBox(TFrm_Visualizar* form) : TTextListBox(form), form_(form) {}

void TViewerListBox::focusInEvent(QFocusEvent* event)
{
    TTextListBox::focusInEvent(event);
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
        default: break;
        }
    }
    TTextListBox::keyPressEvent(event);
}

void TViewerListBox::keyReleaseEvent(QKeyEvent* event)
{
    TTextListBox::keyReleaseEvent(event);
    form_->ListBox1KeyUp();
}

void TViewerListBox::mouseReleaseEvent(QMouseEvent* event)
{
    TTextListBox::mouseReleaseEvent(event);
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

QString TFrm_Visualizar::DesignedCaption() { return QStringLiteral("Visualizando o código gerado"); }

int WidestLine(const QFont& font, const std::vector<std::string>& lines)
{
    // Fractional advances, as a whole line adds them up before it is rounded.
    const QFontMetrics metrics(font);
    const QFontMetricsF fractional(font);
    std::vector<double> advance(0x10000, -1);  // by UTF-16 unit; filled as characters appear
    const auto advanceOf = [&](char16_t unit) {
        double& a = advance[unit];
        if (a < 0)
            a = fractional.horizontalAdvance(QChar(unit));
        return a;
    };
    int widest = 0;
    const std::string* widestLine = nullptr;
    for (const std::string& line : lines) {
        double sum = 0;
        bool whole = false;  // characters outside the basic plane: measured as a whole line
        for (std::size_t i = 0; i < line.size() && !whole;) {
            const auto b = static_cast<unsigned char>(line[i]);
            if (b < 0x80) {
                sum += advanceOf(b);
                ++i;
            } else if (b >= 0xC0 && b < 0xE0 && i + 1 < line.size()) {
                sum += advanceOf(static_cast<char16_t>(((b & 0x1F) << 6) | (line[i + 1] & 0x3F)));
                i += 2;
            } else if (b >= 0xE0 && b < 0xF0 && i + 2 < line.size()) {
                sum += advanceOf(
                    static_cast<char16_t>(((b & 0x0F) << 12) | ((line[i + 1] & 0x3F) << 6) | (line[i + 2] & 0x3F)));
                i += 3;
            } else {
                whole = true;
            }
        }
        const int width = whole ? metrics.horizontalAdvance(QString::fromStdString(line))
                                : static_cast<int>(std::min<double>(std::round(sum), INT_MAX));
        if (!widestLine || width > widest) {
            widest = width;
            widestLine = &line;
        }
    }
    if (widestLine)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(*widestLine)));
    return widest;
}

void TFrm_Visualizar::ShowLines(const QString& baseCaption, std::vector<std::string> lines)
{
    // Every item is as wide as the widest line and of the designed height of 16.
    const QSize size(WidestLine(ListBox1->font(), lines) + 2 * QFontMetrics(ListBox1->font()).averageCharWidth(), 16);
    ListBox1->Lines()->SetLines(std::move(lines), size);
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
