// Reading a generated unit back, table by table.
#include "generator/core/tests/UnitContents.h"

#include <regex>

namespace tavirexo::testing {

namespace {

// Turns the lines of a generated unit back into short entries per table. ParseUnit walks the lines
// once as a state machine: a procedure header selects the section, a block's table line sets the
// current table, and the following lines add to an entry that is stored when the block's "end;" is
// reached. Literal undoes the doubled apostrophes, so names compare equal to the real table names:
// O''BRIEN.DB becomes O'BRIEN.DB.
std::string Literal(const std::string& quoted) { return std::regex_replace(quoted, std::regex("''"), "'"); }

}  // namespace

TUnitContents ParseUnit(const Lines& unit)
{
    // The patterns include the exact indent because it carries meaning: StrPCopy(szTblName, ...)
    // at six spaces names the block's own table, at eight the other table of a rule. A changed
    // indent in the generated unit needs the same change here.
    static const std::regex tableName("^      TableName := '(.*)';$");
    static const std::regex blockTable("^      StrPCopy\\(szTblName, '(.*)'\\);$");
    static const std::regex field("^        (\\w+)(?:\\[\\d+\\])? := (.*);$");
    static const std::regex ruleName("^        StrPCopy\\(szRIntName,'(.*)'\\);$");
    static const std::regex otherTable("^        StrPCopy\\(szTblName, '(.*)'\\);$");
    static const std::regex value("^        EnCodeValueCheck\\(\\[(.*)\\], a(Min|Max|Def)Val\\) ;$");
    static const std::regex picture("^        szPict  := '(.*)';$");
    static const std::regex lookupTable("^        StrPCopy\\(szLkupTblName, (?:sPath \\+ )?'(.*)'\\);$");
    static const std::regex deleted("^    '(.*)'[,)];?$");
    TUnitContents contents;
    enum { None, Idx, RI, VC, Del } section = None;
    std::string table, entry, flags;
    Lines thisFields, otherFields;
    std::smatch m;
    for (const auto& line : unit) {
        if (std::regex_match(line, m, tableName))
            contents.named.insert(Literal(m[1]));
        if (section == Del && std::regex_match(line, m, deleted))
            contents.deleted.push_back(Literal(m[1]));
        // The exact headers must be tested before the general "procedure " prefix, which would
        // otherwise end the section at once. A forward declaration selects a section too, until
        // the next header replaces it.
        if (line == "procedure Idx;")
            section = Idx;
        else if (line == "procedure CreateRI;")
            section = RI;
        else if (line == "procedure CreateVC;")
            section = VC;
        else if (line == "procedure Del_IDX_RI(sDir : String);")
            section = Del;
        else if (line.rfind("procedure ", 0) == 0 || line.rfind("function ", 0) == 0)
            section = None;
        else if (section == Idx && std::regex_match(line, m, tableName))
            table = Literal(m[1]);
        else if (section == Idx && line.rfind("        AddIndex(", 0) == 0)
            contents.indexes[table].push_back(line.substr(8));
        else if ((section == RI || section == VC) && std::regex_match(line, m, blockTable)) {
            table = Literal(m[1]);
            contents.named.insert(table);
        } else if (section == RI && std::regex_match(line, m, ruleName))
            entry += " " + Literal(m[1]);
        else if (section == RI && std::regex_match(line, m, otherTable))
            entry += " -> " + Literal(m[1]);
        else if (section == RI && std::regex_match(line, m, field)) {
            // The rule number assigns entry instead of appending, so it has to come before the
            // name and the other table. The action and field numbers are kept apart and joined at
            // the block's end, whatever their place among the lines.
            if (m[1] == "iRintNum")
                entry = m[2].str() + " dependent";
            else if (m[1] == "eModOp")
                flags = m[2] == "rintCASCADE" ? " cascade" : " restrict";
            else if (m[1] == "aiThisTabFld")
                thisFields.push_back(m[2]);
            else if (m[1] == "aiOthTabFld")
                otherFields.push_back(m[2]);
        } else if (section == VC && std::regex_match(line, m, lookupTable)) {
            entry += " " + Literal(m[1]);
        } else if (section == VC && std::regex_match(line, m, field)) {
            if (m[1] == "iFldNum")
                entry = m[2];
            else if (m[1] == "bRequired" && m[2] == "true")
                entry += " required";
            else if (m[1] == "elkupType")
                entry += " lookup " + m[2].str();
        } else if (section == VC && std::regex_match(line, m, value)) {
            std::string bytes = std::regex_replace(m[1].str(), std::regex(","), " ");
            const std::string name = m[2] == "Min" ? "min" : m[2] == "Max" ? "max" : "default";
            // A lone 0 is how an all-zero value is written, so it counts as no value. "1,0" is
            // kept and becomes "[1 0]".
            if (bytes != "0")
                entry += " " + name + "[" + bytes + "]";
        } else if (section == VC && std::regex_match(line, m, picture)) {
            if (!m[1].str().empty())
                entry += " picture " + Literal(m[1]);
        } else if (line == "      end;" && !entry.empty()) {
            // An "end;" with no entry collected is passed over. For a rule the two field lists are
            // paired by position: {2, 4} and {1, 2} give " 2>1 4>2".
            if (section == RI) {
                std::string fields;
                for (std::size_t i = 0; i < thisFields.size() && i < otherFields.size(); ++i)
                    fields += " " + thisFields[i] + ">" + otherFields[i];
                contents.rules[table].push_back(entry + flags + fields);
            } else if (section == VC) {
                contents.checks[table].push_back(entry);
            }
            entry.clear();
            flags.clear();
            thisFields.clear();
            otherFields.clear();
        }
    }
    return contents;
}

}  // namespace tavirexo::testing
