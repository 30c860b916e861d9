// The find dialog's help window.
#include "grid/demo/qehlp.h"

#include "grid/demo/DialogLook.h"
#include "platform/vcl/Colors.h"

#include <QGridLayout>
#include <QLabel>

namespace qeldemo {

// Shows a fixed table of condition symbols and their meanings, closed by OK. The constructor does
// all the work: it sets the tooltip-like colours on the dialog, then fills a two-column grid from
// top to bottom, with one row counter placing both the entries and the button. The labels and the
// button are children of the dialog and go with it.
Tfindhlp::Tfindhlp(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("findhlp"));
    setWindowTitle(QStringLiteral("Find help"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vcl::ColorToQColor(vcl::clInfoBk));
    pal.setColor(QPalette::WindowText, vcl::ColorToQColor(vcl::clInfoText));
    setPalette(pal);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Regular expressions can consist of :"), this), 0, 0, 1, 2);
    // "&&" in the caption shows one ampersand.
    const std::pair<const char*, const char*> rows[] = {
        {"* or ?", "meaning any or single character can be substituted on position"},
        {"> or <", "meaning text must be alphabetically larger or less "},
        {"!", "negation of the condition"},
        {"& or ^", "and or or function of two conditions"},
    };
    // Row 0 holds the heading across both columns, so the entries start at 1.
    int row = 1;
    for (const auto& [symbol, meaning] : rows) {
        auto* symbolLabel = new QLabel(QString::fromLatin1(symbol), this);
        QFont bold = symbolLabel->font();
        bold.setBold(true);
        symbolLabel->setFont(bold);
        grid->addWidget(symbolLabel, row, 0);
        // The counter moves on only after both labels of an entry are placed. Four entries fill
        // rows 1 to 4 and leave it at 5, the button's row.
        grid->addWidget(new QLabel(QString::fromLatin1(meaning), this), row++, 1);
    }
    Button1 = DialogButton(QStringLiteral("OK"), "Button1", this);
    Button1->setDefault(true);
    grid->addWidget(Button1, row, 0, 1, 2, Qt::AlignHCenter);
    DialogBorder(*this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

Tfindhlp::~Tfindhlp() = default;

}  // namespace qeldemo
