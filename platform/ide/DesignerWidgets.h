// Qt Designer's widget box entries for the controls a package registers.
//
// A package with controls is also a Designer plugin: its plugin collection lists the visual
// classes its units register (ide::CollectRegistrations), under the palette page as Designer's
// group, with the palette bitmap as icon. Widgets Designer creates for a form it edits are in
// design state (Designer initializes its plugins with its form editor, and the widgets sit in
// its form window); widgets of its form preview (Ctrl+R) and those a QUiLoader creates at run
// time are not, and behave as in the built program.
//
// What a class starts with when dropped on a form (a text, a size, pages) is the plugin's
// TDesignerDefaults for it; without them the widget comes with its own size hint.
#pragma once

#include "platform/ide/Palette.h"

#include <QStringList>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <functional>

namespace ide {

// A class's start on a form: WidgetXml is the inside of its <widget> element in Designer's
// form format (properties, child pages); a container holds other widgets (a multi-page one
// derives from a Qt container, such as QStackedWidget, whose pages Designer and uic know).
struct TDesignerDefaults {
    QString ClassName;
    QString WidgetXml;
    bool Container = false;
};
// Pieces of WidgetXml: the size of the dropped widget, a string property, empty pages. A string
// that is not translatable (a widget's name, which a translation would break) is marked so, and
// uic then sets it as it is.
QString DesignerSize(int width, int height);
QString DesignerString(const QString& property, const QString& value, bool translatable = true);
QString DesignerPages(const QStringList& names);

class TDesignerWidget : public QDesignerCustomWidgetInterface {
public:
    // includeFolder: where the class's header lives, as a form's code includes it
    // ("packages/glivkit"); the header is the class name without its T.
    TDesignerWidget(TPaletteEntry entry, QString includeFolder, TDesignerDefaults defaults = {});

    QString name() const override { return entry_.Class.ClassName; }
    QString group() const override { return entry_.Page; }
    QString toolTip() const override { return entry_.Class.ClassName; }
    QString whatsThis() const override { return {}; }
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override { return defaults_.Container; }
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override { return initialized_; }
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    TPaletteEntry entry_;
    QString includeFolder_;
    TDesignerDefaults defaults_;
    bool initialized_ = false;
};

// One widget box entry per visual class that registerUnits registers.
QList<QDesignerCustomWidgetInterface*> DesignerWidgets(const std::function<void()>& registerUnits,
                                                       const QString& includeFolder,
                                                       const QList<TDesignerDefaults>& defaults = {});

// The collection a package's Designer plugin offers; the plugin class adds QObject and the
// plugin metadata.
class TDesignerCollection : public QDesignerCustomWidgetCollectionInterface {
public:
    TDesignerCollection(const std::function<void()>& registerUnits, const QString& includeFolder,
                        const QList<TDesignerDefaults>& defaults = {})
        : widgets_(DesignerWidgets(registerUnits, includeFolder, defaults))
    {}
    ~TDesignerCollection() override { qDeleteAll(widgets_); }
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

private:
    QList<QDesignerCustomWidgetInterface*> widgets_;
};

}  // namespace ide
