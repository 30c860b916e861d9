// The project around Indexar.Pas: the form unit u_index.Pas and the project file IndexAll.DPR.
#pragma once

#include "generator/core/GeneratedText.h"

#include <string>

namespace tavirexo {

// u_index.Pas, whose header line carries `dateText`.
TGeneratedText FormUnitText(const std::string& dateText);

// IndexAll.DPR, whose header line carries `dateText`.
TGeneratedText ProjectFileText(const std::string& dateText);

}  // namespace tavirexo
