// What the generator reads of each table before it writes a line: the index definitions, the
// referential-integrity rules and the validity checks, or why they could not all be read.
//
// The generated unit deletes every companion file of the tables it names (.PX, .Xnn, .Ynn,
// .VAL) and re-creates what it wrote. A table read only in part would lose what was not read,
// so such a table is left out of the unit altogether, and so is every table joined to it by a
// rule: deleting one side of a rule whose other side stays would break it.
#pragma once

#include "platform/dbengine/DbiTypes.h"

#include <string>
#include <vector>

namespace tavirexo {

struct TTableDefinitions {
    std::string Table;             // the trimmed name, as the unit writes it
    bool Complete = false;         // everything below was read
    std::string Failure;           // why not: the engine's message
    bool IndexReadFailed = false;  // the table opened, its index definitions did not read
    std::vector<dbengine::IndexDesc> Indexes;
    int RefIntCount = 0;                     // rules of both roles
    std::vector<dbengine::RINTDesc> Rules;   // in sequence order
    std::vector<dbengine::VCHKDesc> Checks;  // in sequence order
};

// Opens the table once (exclusively) and reads all of it. Database errors are caught and kept in
// Failure, and so is a name the unit cannot hold (it is Windows-1252 only); other errors
// propagate.
TTableDefinitions ReadTableDefinitions(const std::string& directory, const std::string& table, bool portuguese);

// Leaves out every complete table that shares a rule with one that is left out, until none is
// left to leave out. The rule's other table is matched by file name, ignoring case.
void LeaveOutLinkedTables(std::vector<TTableDefinitions>& tables, bool portuguese);

}  // namespace tavirexo
