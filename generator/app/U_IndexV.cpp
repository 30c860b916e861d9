// The code viewer.
#include "generator/app/U_IndexV.h"

#include "platform/rtl/TextCodec.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace tavirexo {

TCodeText::TCodeText(std::string bytes) : bytes_(std::move(bytes))
{
    // One pass, each line end found by memchr. Generated lines are some 30 bytes long, so the
    // guess rarely has to grow; the entry after the last line lets a line's length be taken
    // without searching for its end again.
    const char* const begin = bytes_.data();
    const char* const end = begin + bytes_.size();
    starts_.reserve(bytes_.size() / 24 + 2);
    const char* at = begin;
    while (at < end) {
        starts_.push_back(static_cast<std::size_t>(at - begin));
        const auto* cr = static_cast<const char*>(std::memchr(at, '\r', static_cast<std::size_t>(end - at)));
        if (!cr) {
            lastOpen_ = true;
            at = end;
            break;
        }
        at = cr + 1;
        if (at < end && *at == '\n')
            ++at;
    }
    starts_.push_back(static_cast<std::size_t>(at - begin));
}

std::size_t TCodeText::LineLength(std::size_t i) const
{
    // Up to where the next line starts, less the CR or CR LF between them.
    const std::size_t next = starts_[i + 1];
    if (lastOpen_ && i + 1 == Count())
        return next - starts_[i];
    return next - starts_[i] - (bytes_[next - 1] == '\n' ? 2 : 1);
}

std::string_view TCodeText::Line(std::size_t i) const
{
    return std::string_view(bytes_).substr(starts_[i], LineLength(i));
}

namespace {

// The character of each Windows-1252 byte.
QChar windows1252Char(unsigned char byte)
{
    static const std::array<QChar, 256> chars = [] {
        std::array<QChar, 256> all;
        for (int b = 0; b < 256; ++b)
            all[b] = QString::fromStdString(rtl::Windows1252ToUtf8(std::string(1, static_cast<char>(b)))).at(0);
        return all;
    }();
    return chars[byte];
}

QString decoded(std::string_view line)
{
    QString text(static_cast<qsizetype>(line.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : line)
        *out++ = windows1252Char(static_cast<unsigned char>(c));
    return text;
}

}  // namespace

void TCodeLines::SetText(TCodeText text, QSize itemSize)
{
    beginResetModel();
    text_ = std::move(text);
    itemSize_ = itemSize;
    endResetModel();
}

QModelIndex TCodeLines::index(int row, int column, const QModelIndex& parent) const
{
    const bool inside = row >= 0 && static_cast<std::size_t>(row) < text_.Count() && column == 0 && !parent.isValid();
    return inside ? createIndex(row, column) : QModelIndex();
}

int TCodeLines::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(text_.Count());
}

QVariant TCodeLines::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return decoded(text_.Line(static_cast<std::size_t>(index.row())));
    if (role == Qt::SizeHintRole && itemSize_.isValid())
        return itemSize_;
    return {};
}

TViewerListBox::TViewerListBox(TFrm_Visualizar* form)
    : TTextListBox(form, new TCodeLines(form)), form_(form), code_(static_cast<TCodeLines*>(model()))
{}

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
            TTextListBox::keyPressEvent(event);
            // Qt selects nothing when the key leaves the current line where it is (End in a
            // list of one line); the class library's list box selects that line.
            if (!selectionModel()->hasSelection())
                setCurrentRow(currentRow());
            return;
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

int WidestLine(const QFont& font, const TCodeText& text)
{
    // Fractional advances, as a whole line adds them up before it is rounded. No line's sum
    // exceeds its length times the largest advance, so a line too short to beat the widest so
    // far is not added up: most lines of a unit are, and it has 8 MB of them.
    const QFontMetrics metrics(font);
    const QFontMetricsF fractional(font);
    std::array<double, 256> advance;
    double largest = 0;
    for (int b = 0; b < 256; ++b) {
        advance[b] = fractional.horizontalAdvance(windows1252Char(static_cast<unsigned char>(b)));
        largest = std::max(largest, advance[b]);
    }
    int widest = 0;
    std::size_t widestLine = text.Count();
    for (std::size_t i = 0; i < text.Count(); ++i) {
        // Rounded, a sum below widest + 0.5 cannot be wider; a quarter is left for the sum's
        // rounding errors.
        if (widestLine < text.Count() && static_cast<double>(text.LineLength(i)) * largest < widest + 0.25)
            continue;
        double sum = 0;
        for (char c : text.Line(i))
            sum += advance[static_cast<unsigned char>(c)];
        const int width = static_cast<int>(std::min<double>(std::round(sum), INT_MAX));
        if (widestLine == text.Count() || width > widest) {
            widest = width;
            widestLine = i;
        }
    }
    if (widestLine < text.Count())
        widest = std::max(widest, metrics.horizontalAdvance(decoded(text.Line(widestLine))));
    return widest;
}

void TFrm_Visualizar::ShowLines(const QString& baseCaption, std::string fileBytes)
{
    // Every item is as wide as the widest line and of the designed height of 16.
    TCodeText text(std::move(fileBytes));
    const QSize size(WidestLine(ListBox1->font(), text) + 2 * QFontMetrics(ListBox1->font()).averageCharWidth(), 16);
    ListBox1->Code()->SetText(std::move(text), size);
    BaseCaption = baseCaption;
    showMaximized();
    // A second generation finds the viewer open, perhaps behind the main window: bring it up.
    raise();
    activateWindow();
    // The rows laid out now, at the window's size: left to the list's own timer, the layout
    // would come after the paint and have the whole list painted a second time.
    ListBox1->doItemsLayout();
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
