// The design state as a dynamic property of the component.
#include "platform/ide/Design.h"

#include <QObject>
#include <QVariant>

namespace ide {

namespace {
constexpr char kDesigningProperty[] = "_ide_designing";
}

bool IsDesigning(const QObject* component) { return component && component->property(kDesigningProperty).toBool(); }

void SetDesigning(QObject* component, bool designing)
{
    if (component)
        component->setProperty(kDesigningProperty, designing ? QVariant(true) : QVariant());
}

}  // namespace ide
