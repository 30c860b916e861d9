// Glivkit as a Qt Designer plugin: the five Lumo controls in the widget box's "Lumo" group.
#include "packages/glivkit/GlivkitUnits.h"
#include "platform/ide/DesignerWidgets.h"

#include <QObject>

namespace {

// Dropped on a form, each control shows at once: the button and the label with a text.
QList<ide::TDesignerDefaults> startOnAForm()
{
    using ide::DesignerSize;
    using ide::DesignerString;
    return {
        {"TLumoButton", DesignerSize(100, 30) + DesignerString("text", "LumoButton"), false},
        {"TLumoRichEdit", DesignerSize(200, 100), false},
        {"TLumoLabel", DesignerSize(80, 20) + DesignerString("text", "LumoLabel"), false},
        {"TLumoEdit", DesignerSize(120, 24), false},
        {"TLumoMemo", DesignerSize(200, 100), false},
    };
}

}  // namespace

class GlivkitDesigner : public QObject, public ide::TDesignerCollection {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit GlivkitDesigner(QObject* parent = nullptr)
        : QObject(parent), ide::TDesignerCollection(Glivkit::RegisterUnits, QStringLiteral("packages/glivkit"),
                                                    startOnAForm())
    {}
};

#include "GlivkitDesigner.moc"
