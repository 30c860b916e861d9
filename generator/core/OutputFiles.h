// The generated files, written together: all of them, or none and the previous ones as they were.
//
// The user compiles the four files as one project, so three new files beside an old fourth are
// worse than none. Each file is first written complete under a staging name beside its target
// (through rtl::WriteFileAtomic); the previous files are kept under a backup name; only then are
// the new ones renamed into place, and any failure renames the previous ones back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavirexo {

struct TOutputFile {
    std::filesystem::path path;
    std::string bytes;
};

// Raises rtl::EInOutError naming the file that failed; the targets are then as they were and no
// staging or backup file is left.
void WriteAllOrNone(const std::vector<TOutputFile>& files);

}  // namespace tavirexo
