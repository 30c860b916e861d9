// TMSOfficeCaption: gradient bar with name, caption and company text (in its own font).
#include "platform/controls/OfficeCaption.h"

#include <QLinearGradient>
#include <QPainter>

namespace controls {

TMSOfficeCaption::TMSOfficeCaption(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kBarHeight);
    // The company text starts in the widget's own font made bold and italic; SetCompanyFont()
    // replaces that font whole, styles included.
    companyFont_ = font();
    companyFont_.setBold(true);
    companyFont_.setItalic(true);
}

void TMSOfficeCaption::SetAppName(const QString& text)
{
    appName_ = text;
    changed();
}
void TMSOfficeCaption::SetCaption(const QString& text)
{
    caption_ = text;
    changed();
}
void TMSOfficeCaption::SetCompanyText(const QString& text)
{
    companyText_ = text;
    changed();
}
void TMSOfficeCaption::SetCompanyFont(const QFont& font)
{
    companyFont_ = font;
    changed();
}

QString TMSOfficeCaption::TitleText() const
{
    QStringList parts;
    // Empty texts are left out before joining, so no double or trailing blank appears: "A", "" and
    // "C" give "A C".
    for (const QString& s : {appName_, caption_, companyText_})
        if (!s.isEmpty())
            parts << s;
    return parts.join(' ');
}

void TMSOfficeCaption::changed()
{
    // window() returns the bar itself when it has no parent, and then there is no form to name.
    // The title is written only when a text or the font is set.
    if (QWidget* w = window(); w && w != this)
        w->setWindowTitle(TitleText());
    update();
}

void TMSOfficeCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(0, 0, 128));
    gradient.setColorAt(1, QColor(16, 132, 208));
    p.fillRect(rect(), gradient);
    p.setPen(Qt::white);
    int x = 6;
    auto draw = [&](const QString& text, const QFont& font) {
        if (text.isEmpty())
            return;
        p.setFont(font);
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        // The next text starts after this one and one blank, measured in the font just used. An
        // empty text returns earlier and leaves x where it was.
        x += QFontMetrics(font).horizontalAdvance(text + ' ');
    };
    QFont bold = font();
    bold.setBold(true);
    draw(appName_, bold);
    draw(caption_, bold);
    draw(companyText_, companyFont_);
}

}  // namespace controls
