// The tables of a folder as the main window's file list shows them.
#include "generator/core/TableFiles.h"

#include "platform/rtl/SysCalls.h"

#include <algorithm>
#include <cctype>

namespace tavirexo {

namespace {

std::string Upper(std::string text)
{
    // A char above 127 may be negative, which toupper must not be given, hence the unsigned cast.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<std::string> TableFiles(const std::filesystem::path& directory)
{
    std::vector<std::string> names;
    // The size test keeps substr in range and drops a bare ".db".
    for (std::string& name : rtl::RegularFilesIn(directory.c_str()))
        if (name.size() > 3 && Upper(name.substr(name.size() - 3)) == ".DB")
            names.push_back(std::move(name));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto ua = Upper(a), ub = Upper(b);
        // Names differing only in case compare by exact bytes, so "A.db" precedes "a.db" whatever
        // order the folder listed them.
        return ua != ub ? ua < ub : a < b;
    });
    return names;
}

}  // namespace tavirexo
