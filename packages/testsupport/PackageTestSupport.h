// What the package tests share: checking a loaded package's palette entries and its
// Designer plugin the way the development environment and Qt Designer use them.
#pragma once

#include "platform/ide/Design.h"
#include "platform/ide/Package.h"

#include <QBuffer>
#include <QDir>
#include <QDesignerFormEditorInterface>
#include <QDesignerFormWindowInterface>
#include <QFileInfo>
#include <QPluginLoader>
#include <QUiLoader>
#include <QWidget>
#include <memory>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <gtest/gtest.h>

namespace packagetest {

// Every class of the package is on page, in order, with a 24 x 24 bitmap, and the palette
// creates it in design state as the class it names.
inline void expectPaletteClasses(const ide::TPackage& package, const QString& page, const QStringList& classes,
                                 bool visual)
{
    const std::vector<ide::TPaletteEntry> entries = package.Entries();
    QStringList names;
    for (const ide::TPaletteEntry& e : entries)
        names.append(e.Class.ClassName);
    EXPECT_EQ(names, classes);
    QWidget form;
    for (const ide::TPaletteEntry& e : entries) {
        SCOPED_TRACE(e.Class.ClassName.toStdString());
        EXPECT_EQ(e.Page, page);
        EXPECT_EQ(e.Package, package.Name());
        EXPECT_EQ(e.Class.Visual, visual);
        const QImage bitmap = e.Bitmap();
        EXPECT_EQ(bitmap.size(), QSize(24, 24));
        QObject* component = ide::TPalette::Instance().CreateComponent(e.Class.ClassName, &form);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(QString(component->metaObject()->className()), e.Class.ClassName);
        EXPECT_EQ(component->isWidgetType(), visual);
        EXPECT_EQ(component->parent(), &form);
        EXPECT_TRUE(ide::IsDesigning(component));
    }
}

// What Designer's form editor puts a form it edits in: a form window (this one does nothing).
class FormWindow : public QDesignerFormWindowInterface {
public:
    QString fileName() const override { return {}; }
    QDir absoluteDir() const override { return {}; }
    QString contents() const override { return {}; }
    QStringList checkContents() const override { return {}; }
    bool setContents(QIODevice*, QString*) override { return {}; }
    Feature features() const override { return {}; }
    bool hasFeature(Feature) const override { return {}; }
    QString author() const override { return {}; }
    void setAuthor(const QString&) override {}
    QString comment() const override { return {}; }
    void setComment(const QString&) override {}
    void layoutDefault(int*, int*) override {}
    void setLayoutDefault(int, int) override {}
    void layoutFunction(QString*, QString*) override {}
    void setLayoutFunction(const QString&, const QString&) override {}
    QString pixmapFunction() const override { return {}; }
    void setPixmapFunction(const QString&) override {}
    QString exportMacro() const override { return {}; }
    void setExportMacro(const QString&) override {}
    QStringList includeHints() const override { return {}; }
    void setIncludeHints(const QStringList&) override {}
    ResourceFileSaveMode resourceFileSaveMode() const override { return {}; }
    void setResourceFileSaveMode(ResourceFileSaveMode) override {}
    QtResourceSet* resourceSet() const override { return {}; }
    void setResourceSet(QtResourceSet*) override {}
    QDesignerFormWindowCursorInterface* cursor() const override { return {}; }
    int toolCount() const override { return {}; }
    int currentTool() const override { return {}; }
    void setCurrentTool(int) override {}
    QDesignerFormWindowToolInterface* tool(int) const override { return {}; }
    void registerTool(QDesignerFormWindowToolInterface*) override {}
    QPoint grid() const override { return {}; }
    QWidget* mainContainer() const override { return {}; }
    void setMainContainer(QWidget*) override {}
    QWidget* formContainer() const override { return {}; }
    bool isManaged(QWidget*) const override { return {}; }
    bool isDirty() const override { return {}; }
    QUndoStack* commandHistory() const override { return {}; }
    void beginCommand(const QString&) override {}
    void endCommand() override {}
    void simplifySelection(QList<QWidget*>*) const override {}
    void emitSelectionChanged() override {}
    QStringList resourceFiles() const override { return {}; }
    void addResourceFile(const QString&) override {}
    void removeResourceFile(const QString&) override {}
    void ensureUniqueObjectName(QObject*) override {}
    void manageWidget(QWidget*) override {}
    void unmanageWidget(QWidget*) override {}
    void setFeatures(Feature) override {}
    void setDirty(bool) override {}
    void clearSelection(bool) override {}
    void selectWidget(QWidget*, bool) override {}
    void setGrid(const QPoint&) override {}
    void setFileName(const QString&) override {}
    bool setContents(const QString&) override { return {}; }
    void editWidgets() override {}
};

// The plugin lists exactly classes in group page; each creates its widget, in design state
// only once Designer has initialized the plugin and only on a form in its form window (not in
// its preview).
inline void expectDesignerPlugin(const QString& pluginFile, const QString& page, const QStringList& classes,
                                 const QString& includeFolder)
{
    QPluginLoader loader(pluginFile);
    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
    ASSERT_NE(collection, nullptr);
    QStringList names;
    QDesignerFormEditorInterface core;
    QWidget form;
    FormWindow formWindow;
    auto* edited = new QWidget(new QWidget(&formWindow));
    for (QDesignerCustomWidgetInterface* w : collection->customWidgets()) {
        names.append(w->name());
        SCOPED_TRACE(w->name().toStdString());
        EXPECT_EQ(w->group(), page);
        EXPECT_FALSE(w->icon().isNull());
        EXPECT_EQ(w->includeFile(), includeFolder + "/" + w->name().mid(1) + ".h");
        EXPECT_TRUE(w->domXml().contains("class=\"" + w->name() + "\""));
        QWidget* atRunTime = w->createWidget(&form);
        ASSERT_NE(atRunTime, nullptr);
        EXPECT_EQ(QString(atRunTime->metaObject()->className()), w->name());
        EXPECT_EQ(atRunTime->parentWidget(), &form);
        EXPECT_FALSE(ide::IsDesigning(atRunTime));
        w->initialize(&core);
        EXPECT_TRUE(w->isInitialized());
        QWidget* designed = w->createWidget(edited);
        ASSERT_NE(designed, nullptr);
        EXPECT_TRUE(ide::IsDesigning(designed));
        QWidget* previewed = w->createWidget(&form);
        ASSERT_NE(previewed, nullptr);
        EXPECT_FALSE(ide::IsDesigning(previewed));
    }
    EXPECT_EQ(names, classes);
}

// The widget of className as a form gets it when the class is dropped on it: the plugin's
// start XML inside a form, built by Qt's form loader with the Designer plugins beside
// pluginFile. Null when the plugin has no such class or the form does not build.
inline std::unique_ptr<QWidget> droppedOnAForm(const QString& pluginFile, const QString& className,
                                               QDesignerCustomWidgetInterface** plugin = nullptr)
{
    QPluginLoader loader(pluginFile);
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    if (!collection)
        return nullptr;
    for (QDesignerCustomWidgetInterface* w : collection->customWidgets()) {
        if (w->name() != className)
            continue;
        if (plugin)
            *plugin = w;
        QString xml = w->domXml();
        xml.insert(xml.indexOf("</ui>"), "</widget>");
        xml.replace("<ui language=\"c++\">", "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"form\">");
        QUiLoader formLoader;
        formLoader.clearPluginPaths();
        formLoader.addPluginPath(QFileInfo(pluginFile).absolutePath());
        QByteArray bytes = xml.toUtf8();
        QBuffer buffer(&bytes);
        return std::unique_ptr<QWidget>(formLoader.load(&buffer));
    }
    return nullptr;
}

}  // namespace packagetest
