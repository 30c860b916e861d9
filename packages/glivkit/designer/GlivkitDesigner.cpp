// Glivkit as a Qt Designer plugin: the five Lumo controls in the widget box's "Lumo" group.
#include "packages/glivkit/GlivkitUnits.h"
#include "platform/ide/DesignerWidgets.h"

#include <QObject>

class GlivkitDesigner : public QObject, public ide::TDesignerCollection {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit GlivkitDesigner(QObject* parent = nullptr)
        : QObject(parent), ide::TDesignerCollection(Glivkit::RegisterUnits, QStringLiteral("packages/glivkit"))
    {
    }
};

#include "GlivkitDesigner.moc"
