// Stepwise as a Qt Designer plugin: the step-by-step notebook in the widget box's "Custom" group.
#include "packages/stepwise/StepwiseUnits.h"
#include "platform/ide/DesignerWidgets.h"

#include <QObject>

namespace {

// Dropped on a form, the notebook comes with two pages, as Qt's stacked widget does, and
// takes controls onto them. Its links name widgets of the form: names are never translated.
QList<ide::TDesignerDefaults> startOnAForm()
{
    QString links;
    for (const char* property : {"btnNext", "btnBack", "lblHeader", "lblInfo"})
        links += ide::DesignerString(property, QString(), false);
    return {{"TStepwisebook", ide::DesignerSize(240, 160) + links + ide::DesignerPages({"page", "page_2"}), true}};
}

}  // namespace

class StepwiseDesigner : public QObject, public ide::TDesignerCollection {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit StepwiseDesigner(QObject* parent = nullptr)
        : QObject(parent), ide::TDesignerCollection(Stepwise::RegisterUnits, QStringLiteral("packages/stepwise"),
                                                    startOnAForm())
    {}
};

#include "StepwiseDesigner.moc"
