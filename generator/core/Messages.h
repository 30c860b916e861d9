// Every message text of the generator, in one place.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tavirexo {

// The box shown when the index definitions of one table cannot be read.
std::string IndexReadErrorText(bool portuguese, const std::string& engineMessage);

// Alias mode without a selected alias, or with an alias that names no directory.
std::string NoAliasSelectedText(bool portuguese);
std::string AliasWithoutPathText(bool portuguese, const std::string& alias);

// A descriptor read that failed, or that returned values outside their range.
std::string DescriptorReadFailedText(const std::string& table, const std::string& what,
                                     const std::string& engineMessage);
std::string DescriptorDamagedText(const std::string& table, const std::string& what, const std::string& fault);

// A table left out because a table it shares a rule with was left out.
std::string LinkedToLeftOutText(bool portuguese, const std::string& rule, const std::string& other);

// A name the generated unit cannot hold: `what` says what it names ("the name of index 2").
std::string UnwritableNameText(bool portuguese, const std::string& what, const std::string& name);

// The end of a run that left tables out: which ones and why ("TABLE: reason" each).
std::string TablesLeftOutText(bool portuguese, const std::vector<std::pair<std::string, std::string>>& tables);

}  // namespace tavirexo
