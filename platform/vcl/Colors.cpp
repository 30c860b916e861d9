// System colour table and Qt conversions.
#include "platform/vcl/Colors.h"

#include <QColor>
#include <array>

namespace vcl {

namespace {
// The classic Windows scheme, index by index.
constexpr std::array<TColor, COLOR_ENDCOLORS> kClassicScheme = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(180, 180, 180), RGB(0, 0, 255),     RGB(16, 132, 208),  RGB(181, 181, 181), RGB(0, 0, 128),
    RGB(192, 192, 192),
};
}  // namespace

// Resolves system colours against a fixed table and converts between TColor and QColor.
// ColorToQColor passes its colour through ColorToRGB, which looks system colours up with
// GetSysColor. An index outside the table gives black.
TColor GetSysColor(int index)
{
    if (index < 0 || index >= COLOR_ENDCOLORS)
        return clBlack;
    return kClassicScheme[std::size_t(index)];
}

TColor ColorToRGB(TColor color)
{
    // A system colour carries its table index in the low byte: index 5 yields RGB(255, 255, 255).
    if (IsSystemColor(color))
        return GetSysColor(int(std::uint32_t(color) & 0xFF));
    return color;
}

QColor ColorToQColor(TColor color)
{
    if (color == clNone)
        return QColor(Qt::transparent);
    // clDefault stands for the window colour here, which the table then resolves.
    TColor rgb = ColorToRGB(color == clDefault ? clWindow : color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor QColorToColor(const QColor& color)
{
    // Full transparency maps back to clNone, matching ColorToQColor; partial transparency is lost,
    // so half-transparent red becomes plain red.
    if (!color.isValid() || color.alpha() == 0)
        return clNone;
    return RGB(color.red(), color.green(), color.blue());
}

}  // namespace vcl
