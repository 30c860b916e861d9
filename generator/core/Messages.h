// Every message text of the generator, in one place.
#pragma once

#include <string>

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

}  // namespace tavirexo
