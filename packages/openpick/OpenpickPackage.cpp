// Package entry of Openpick5 and Openpick4: the same unit, built twice.
#include "packages/openpick/ExtComDlg.h"
#include "platform/ide/Package.h"

IDE_PACKAGE_ENTRY { ExtComDlg::Register(); }
