// Property editor base and registry.
#include "platform/ide/PropertyEditors.h"

#include "platform/ide/Palette.h"

#include <vector>

namespace ide {

namespace {

// Holds the registered property editors in one list and picks one for a given property.
// RegisterPropertyEditor stamps each registration with the palette's current loading package, by
// which UnregisterPropertyEditors later removes it. CreatePropertyEditor scores the matching
// registrations, runs the best one's factory and gives the new editor its target before returning
// it.
struct Registration {
    QString Package;
    QString Type;
    QString ComponentClass;
    QString PropertyName;
    TPropertyEditorFactory Create;
};

// Built on first use, so the list exists even when a static initializer registers an editor.
std::vector<Registration>& registrations()
{
    static std::vector<Registration> list;
    return list;
}

}  // namespace

TPropertyEditor::~TPropertyEditor() = default;

void TPropertyEditor::Edit() {}

TPropertyAttributes TPropertyEditor::GetAttributes() const { return paMultiSelect | paRevertable; }

QString TPropertyEditor::GetValue() const { return QStringLiteral("(unknown)"); }

void TPropertyEditor::SetTarget(QObject* component, const QString& propertyName)
{
    component_ = component;
    propertyName_ = propertyName;
}

void RegisterPropertyEditor(const QString& propertyType, const QString& componentClass, const QString& propertyName,
                            TPropertyEditorFactory factory)
{
    registrations().push_back(
        {TPalette::Instance().LoadingPackage(), propertyType, componentClass, propertyName, std::move(factory)});
}

std::unique_ptr<TPropertyEditor> CreatePropertyEditor(QObject* component, const QString& componentClass,
                                                      const QString& propertyName, const QString& propertyType)
{
    const Registration* best = nullptr;
    int bestScore = -1;
    for (const Registration& r : registrations()) {
        if (r.Type != propertyType)
            continue;
        if (!r.ComponentClass.isEmpty() && r.ComponentClass != componentClass)
            continue;
        if (!r.PropertyName.isEmpty() && r.PropertyName != propertyName)
            continue;
        // A name counts 2 and a class 1, so both together give 3, a name alone 2, a class alone 1
        // and the type only 0.
        const int score = (r.PropertyName.isEmpty() ? 0 : 2) + (r.ComponentClass.isEmpty() ? 0 : 1);
        // Using >= rather than > lets the later of two equal matches win.
        if (score >= bestScore) {
            best = &r;
            bestScore = score;
        }
    }
    // A best match with an empty factory gives null; the next best is not tried.
    if (!best || !best->Create)
        return nullptr;
    std::unique_ptr<TPropertyEditor> editor = best->Create();
    if (editor)
        editor->SetTarget(component, propertyName);
    return editor;
}

void UnregisterPropertyEditors(const QString& package)
{
    std::erase_if(registrations(), [&](const Registration& r) { return r.Package == package; });
}

}  // namespace ide
