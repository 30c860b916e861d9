// What a generated Indexar.Pas says about each table, read back from its lines: the index,
// rule and check entries of each table's blocks, the tables Del_IDX_RI deletes and the tables
// each block names.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tavirexo::testing {

using Lines = std::vector<std::string>;

struct TUnitContents {
    std::map<std::string, Lines> indexes;  // AddIndex lines without their indent
    std::map<std::string, Lines> rules;    // "1 dependent reference -> primary.db cascade 2>1"
    std::map<std::string, Lines> checks;   // "1 required min[1 0] picture ### lookup lkupHELP joina.db"
    std::vector<std::string> deleted;      // Del_IDX_RI's table base names ("ORDERS")
    std::set<std::string> named;           // every table a block of the unit names
};

TUnitContents ParseUnit(const Lines& unit);

}  // namespace tavirexo::testing
