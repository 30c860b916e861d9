// Flat scroll bars as style sheets on a scroll area's QScrollBars (see FlatSB.h).
#include "platform/vcl/FlatSB.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariant>

namespace vcl {

namespace {

// The state lives in dynamic properties of the area and its bars, so it goes away with the widgets
// and needs no table of its own.
const char* const kInitialized = "vclFlatSB";

// Where each property lives: the bar it belongs to and the dynamic property holding it.
struct PropPlace {
    int index;
    bool vertical;
    const char* name;
};
// The horizontal and vertical codes can share a property name because each is stored on its own
// bar.
constexpr PropPlace kProps[] = {
    {WSB_PROP_CYHSCROLL, false, "vclFlatSBExtent"}, {WSB_PROP_CXVSCROLL, true, "vclFlatSBExtent"},
    {WSB_PROP_VBKGCOLOR, true, "vclFlatSBColor"},   {WSB_PROP_HBKGCOLOR, false, "vclFlatSBColor"},
    {WSB_PROP_VSTYLE, true, "vclFlatSBStyle"},      {WSB_PROP_HSTYLE, false, "vclFlatSBStyle"},
};

const PropPlace* findProp(int index)
{
    for (const PropPlace& p : kProps)
        if (p.index == index)
            return &p;
    return nullptr;
}

QScrollBar* barOf(const QAbstractScrollArea* area, bool vertical)
{
    return vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
}

// Rebuilds the bar's whole style sheet from the three stored properties, so they may be set in any
// order and setting one keeps the others.
void applyLook(QScrollBar* bar, bool vertical)
{
    const char* const sel = vertical ? "QScrollBar:vertical" : "QScrollBar:horizontal";
    QString bodyRules;
    const QVariant extent = bar->property("vclFlatSBExtent");
    // An extent of zero or less adds no rule, though it stays stored and FlatSB_GetScrollProp
    // still returns it. An extent of 12 on the horizontal bar gives "height: 12px;".
    if (extent.isValid() && extent.toInt() > 0)
        bodyRules += QStringLiteral("%1: %2px;").arg(vertical ? "width" : "height").arg(extent.toInt());
    const QVariant color = bar->property("vclFlatSBColor");
    if (color.isValid())
        bodyRules += QStringLiteral("background: %1;").arg(ColorToQColor(TColor(color.toInt())).name());
    QString sheet;
    if (!bodyRules.isEmpty())
        sheet = QStringLiteral("%1 { %2 }").arg(sel, bodyRules);
    // An unset property reads as 0, which is FSB_REGULAR_MODE. Values other than flat and encarta
    // add no look rules either.
    const int style = bar->property("vclFlatSBStyle").toInt();
    if (style == FSB_FLAT_MODE || style == FSB_ENCARTA_MODE) {
        // A style sheet that styles the thumb must place the arrows too, or the thumb is drawn
        // over the arrow that takes its presses: flat bars have no arrows.
        sheet += QStringLiteral(" %1 { border: none; margin: 0; }"
                                " QScrollBar::handle { background: palette(dark); border: none;"
                                " min-width: 16px; min-height: 16px; }"
                                " QScrollBar::add-line, QScrollBar::sub-line { border: none; background: none;"
                                " width: 0; height: 0; }"
                                " QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                     .arg(sel);
        if (style == FSB_ENCARTA_MODE)
            sheet += QStringLiteral(" QScrollBar::handle:hover { background: palette(highlight); }");
    }
    // With nothing set the sheet is empty, and the bar keeps the platform's drawing.
    bar->setStyleSheet(sheet);
}

}  // namespace

bool InitializeFlatSB(QAbstractScrollArea* area)
{
    if (!area)
        return false;
    area->setProperty(kInitialized, true);
    return true;
}

void UninitializeFlatSB(QAbstractScrollArea* area)
{
    // Leaving early on an area that was not initialised spares any style sheet its bars got from
    // elsewhere.
    if (!area || !FlatSB_IsInitialized(area))
        return;
    area->setProperty(kInitialized, QVariant());
    for (bool vertical : {true, false}) {
        QScrollBar* bar = barOf(area, vertical);
        // Setting an invalid QVariant removes a dynamic property, so a later InitializeFlatSB
        // starts with all three unset.
        for (const char* name : {"vclFlatSBExtent", "vclFlatSBColor", "vclFlatSBStyle"})
            bar->setProperty(name, QVariant());
        bar->setStyleSheet(QString());
    }
}

bool FlatSB_IsInitialized(const QAbstractScrollArea* area) { return area && area->property(kInitialized).toBool(); }

bool FlatSB_SetScrollProp(QAbstractScrollArea* area, int index, int value)
{
    // The code is looked up first, but nothing is stored until the area is known to be
    // initialised; a null area fails that test too.
    const PropPlace* place = findProp(index);
    if (!place || !FlatSB_IsInitialized(area))
        return false;
    QScrollBar* bar = barOf(area, place->vertical);
    bar->setProperty(place->name, value);
    applyLook(bar, place->vertical);
    return true;
}

bool FlatSB_GetScrollProp(const QAbstractScrollArea* area, int index, int& value)
{
    const PropPlace* place = findProp(index);
    if (!place || !FlatSB_IsInitialized(area))
        return false;
    const QVariant v = barOf(area, place->vertical)->property(place->name);
    // A known property that was never set also answers false, and value is left untouched. Callers
    // can put their default in value before the call.
    if (!v.isValid())
        return false;
    value = v.toInt();
    return true;
}

}  // namespace vcl
