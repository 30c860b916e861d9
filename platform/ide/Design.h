// The design state of a component: whether it sits on a form being designed.
//
// Replaces csDesigning in a component's ComponentState, which the development environment set
// on every component it created for a form. Here whatever creates a component for a form
// designer (our palette, the Qt Designer plugins) marks it; code that behaves differently at
// design time asks IsDesigning. The mark is a property of the QObject, so it needs no common
// base class and survives being handed around as a plain QObject*.
#pragma once

class QObject;

namespace ide {

bool IsDesigning(const QObject* component);
void SetDesigning(QObject* component, bool designing);

}  // namespace ide
