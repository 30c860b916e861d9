// The house rule for 8-bit text files, as the profiler uses it: written in Windows-1252
// when every character fits, else UTF-8; read as UTF-8 when valid, else Windows-1252.
#pragma once

#include <string>

namespace tempra::ansi {

std::string encode(const std::string& utf8);
std::string decode(const std::string& bytes);

}  // namespace tempra::ansi
