// Package entry of Glivkit: each unit's Register.
#include "packages/glivkit/GlivkitUnits.h"
#include "packages/glivkit/LumoButton.h"
#include "packages/glivkit/LumoEdit.h"
#include "packages/glivkit/LumoLabel.h"
#include "packages/glivkit/LumoMemo.h"
#include "packages/glivkit/LumoRichEdit.h"
#include "platform/ide/Package.h"

// Registers the button first and the memo last; the package entry below and the Designer
// collection are both given this function, so they offer the same controls.
void Glivkit::RegisterUnits()
{
    LumoButton::Register();
    LumoRichEdit::Register();
    LumoLabel::Register();
    LumoEdit::Register();
    LumoMemo::Register();
}

IDE_PACKAGE_ENTRY { Glivkit::RegisterUnits(); }
