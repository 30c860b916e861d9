// The tables of a folder as the main window's file list shows them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavirexo {

// File names matching *.db without regard to case, sorted by name without regard to case;
// empty when the folder cannot be read.
std::vector<std::string> TableFiles(const std::filesystem::path& directory);

}  // namespace tavirexo
