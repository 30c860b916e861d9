// Qt Designer's widget box entries for the controls a package registers.
//
// A package with controls is also a Designer plugin: its plugin collection lists the visual
// classes its units register (ide::CollectRegistrations), under the palette page as Designer's
// group, with the palette bitmap as icon. Widgets Designer creates for a form are in design
// state; widgets a QUiLoader creates at run time are not (Designer initializes its plugins
// with its form editor, a loader does not).
#pragma once

#include "platform/ide/Palette.h"

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <functional>

namespace ide {

class TDesignerWidget : public QDesignerCustomWidgetInterface {
public:
    // includeFolder: where the class's header lives, as a form's code includes it
    // ("packages/glivkit"); the header is the class name without its T.
    TDesignerWidget(TPaletteEntry entry, QString includeFolder);

    QString name() const override { return entry_.Class.ClassName; }
    QString group() const override { return entry_.Page; }
    QString toolTip() const override { return entry_.Class.ClassName; }
    QString whatsThis() const override { return {}; }
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return initialized_; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    TPaletteEntry entry_;
    QString includeFolder_;
    bool initialized_ = false;
};

// One widget box entry per visual class that registerUnits registers.
QList<QDesignerCustomWidgetInterface*> DesignerWidgets(const std::function<void()>& registerUnits,
                                                       const QString& includeFolder);

// The collection a package's Designer plugin offers; the plugin class adds QObject and the
// plugin metadata.
class TDesignerCollection : public QDesignerCustomWidgetCollectionInterface {
public:
    TDesignerCollection(const std::function<void()>& registerUnits, const QString& includeFolder)
        : widgets_(DesignerWidgets(registerUnits, includeFolder))
    {
    }
    ~TDesignerCollection() override { qDeleteAll(widgets_); }
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

private:
    QList<QDesignerCustomWidgetInterface*> widgets_;
};

}  // namespace ide
