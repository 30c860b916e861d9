// The design-time About property the explorer controls carry in Vorndemo2's build.
//
// That build compiles the controls with VORNFILEEXPLORER_ABOUT defined: each control then has
// one more property, About, of type TAboutProperty* (a class reference that stays empty: the
// controls never set it and nothing reads it). Only the development environment's inspector
// uses it, through the editor registered for that type (VornFileExplorer26AboutProperty.h).
#pragma once

#include <QMetaType>

namespace vorn {
class TAboutProperty;
}
Q_DECLARE_OPAQUE_POINTER(vorn::TAboutProperty*)
