// Widget box entries from palette registrations.
#include "platform/ide/DesignerWidgets.h"

#include "platform/ide/Design.h"

#include <QIcon>
#include <QPixmap>
#include <QWidget>

namespace ide {

TDesignerWidget::TDesignerWidget(TPaletteEntry entry, QString includeFolder)
    : entry_(std::move(entry)), includeFolder_(std::move(includeFolder))
{
}

QString TDesignerWidget::includeFile() const
{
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
    if (!widget) {
        delete component;
        return nullptr;
    }
    SetDesigning(widget, initialized_);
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
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\"/></ui>")
        .arg(entry_.Class.ClassName, objectName);
}

QList<QDesignerCustomWidgetInterface*> DesignerWidgets(const std::function<void()>& registerUnits,
                                                       const QString& includeFolder)
{
    QList<QDesignerCustomWidgetInterface*> widgets;
    for (TPaletteEntry& entry : CollectRegistrations(registerUnits))
        if (entry.Class.Visual)
            widgets.append(new TDesignerWidget(std::move(entry), includeFolder));
    return widgets;
}

}  // namespace ide
