// Widget box entries from palette registrations.
#include "platform/ide/DesignerWidgets.h"

#include "platform/ide/Design.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace ide {

// Turns the visual classes a package registers into widget box entries for Qt Designer.
// DesignerWidgets collects the registrations without adding them to the palette, drops the
// non-visual ones and pairs the rest with their defaults. Designer then asks an entry for its XML
// and has it create widgets, which are marked as designing only after initialize has been given a
// form editor and only inside a form window.
QString DesignerSize(int width, int height)
{
    return QStringLiteral("<property name=\"geometry\"><rect><x>0</x><y>0</y><width>%1</width>"
                          "<height>%2</height></rect></property>")
        .arg(width)
        .arg(height);
}

QString DesignerString(const QString& property, const QString& value, bool translatable)
{
    // Both texts are escaped, so a caption such as A & B stays valid XML. The arg call with three
    // texts fills the places in one pass, so a %1 inside the value is kept as text.
    return QStringLiteral("<property name=\"%1\"><string%2>%3</string></property>")
        .arg(property.toHtmlEscaped(), translatable ? QString() : QStringLiteral(" notr=\"true\""),
             value.toHtmlEscaped());
}

QString DesignerPages(const QStringList& names)
{
    QString pages;
    for (const QString& name : names)
        pages += QStringLiteral("<widget class=\"QWidget\" name=\"%1\"/>").arg(name.toHtmlEscaped());
    return pages;
}

namespace {

// Designer's form editor creates the widgets of a form it edits inside its form window; its
// preview builds the form outside one, as a program does.
bool OnAFormBeingEdited(const QObject* parent)
{
    // The walk starts at parent itself, and a null parent gives false. inherits compares class
    // names at run time and also accepts subclasses.
    for (const QObject* o = parent; o; o = o->parent())
        if (o->inherits("QDesignerFormWindowInterface"))
            return true;
    return false;
}

}  // namespace

TDesignerWidget::TDesignerWidget(TPaletteEntry entry, QString includeFolder, TDesignerDefaults defaults)
    : entry_(std::move(entry)), includeFolder_(std::move(includeFolder)), defaults_(std::move(defaults))
{}

QString TDesignerWidget::includeFile() const
{
    // TLumoButton in packages/glivkit gives packages/glivkit/LumoButton.h.
    return includeFolder_ + QLatin1Char('/') + entry_.Class.ClassName.mid(1) + QStringLiteral(".h");
}

QIcon TDesignerWidget::icon() const
{
    const QImage bitmap = entry_.Bitmap();
    return bitmap.isNull() ? QIcon() : QIcon(QPixmap::fromImage(bitmap));
}

QWidget* TDesignerWidget::createWidget(QWidget* parent)
{
    QObject* component = entry_.Class.Create ? entry_.Class.Create(parent) : nullptr;
    auto* widget = qobject_cast<QWidget*>(component);
    // A class without a factory, or one that makes no QWidget, gives null; an object of the wrong
    // kind is deleted here because the caller never sees it.
    if (!widget) {
        delete component;
        return nullptr;
    }
    // The mark is set after the constructor has run, so a widget can't see it there.
    SetDesigning(widget, initialized_ && OnAFormBeingEdited(parent));
    return widget;
}

void TDesignerWidget::initialize(QDesignerFormEditorInterface* core)
{
    if (core)
        initialized_ = true;
}

QString TDesignerWidget::domXml() const
{
    // The object name Designer proposes: the class name without T, first letter small.
    QString objectName = entry_.Class.ClassName.mid(1);
    if (!objectName.isEmpty())
        objectName[0] = objectName[0].toLower();
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\">%3</widget></ui>")
        .arg(entry_.Class.ClassName, objectName, defaults_.WidgetXml);
}

QList<QDesignerCustomWidgetInterface*> DesignerWidgets(const std::function<void()>& registerUnits,
                                                       const QString& includeFolder,
                                                       const QList<TDesignerDefaults>& defaults)
{
    QList<QDesignerCustomWidgetInterface*> widgets;
    for (TPaletteEntry& entry : CollectRegistrations(registerUnits)) {
        if (!entry.Class.Visual)
            continue;
        TDesignerDefaults start;
        // Must run before entry is moved from below, since it reads the class name. If two
        // defaults name one class the later wins; with none, start stays empty.
        for (const TDesignerDefaults& d : defaults)
            if (d.ClassName == entry.Class.ClassName)
                start = d;
        widgets.append(new TDesignerWidget(std::move(entry), includeFolder, start));
    }
    return widgets;
}

}  // namespace ide
