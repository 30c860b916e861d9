// Package entry of Stepwise.
#include "packages/stepwise/StepwiseUnits.h"
#include "packages/stepwise/Stepwisebook.h"
#include "platform/ide/Package.h"

// Loading the package runs RegisterUnits, which passes on to the notebook unit's Register.
void Stepwise::RegisterUnits() { Stepwisebook::Register(); }

IDE_PACKAGE_ENTRY { Stepwise::RegisterUnits(); }
