// Loading one table's metadata from its .DB header and companion files.
//
// Steps of LoadTableMeta:
//   1. parse the .DB header; refuse an encrypted table (no password is ever supplied);
//   2. decode the field names from the table's code page;
//   3. the primary index from the key field count, checked against the .PX when there is one;
//   4. the secondary indexes from the .Xnn and .XGn files, in extension order;
//   5. validity checks and referential integrity from the .VAL, refused when it is stale.
#include "platform/dbengine/ParadoxTable.h"

#include "platform/dbengine/ParadoxFormat.h"
#include "platform/dbengine/ParadoxValues.h"
#include "platform/rtl/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <map>
#include <optional>
#include <tuple>

namespace dbengine::paradox {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Reads at most `limit` bytes from the start of a file.
std::string readHead(const fs::path& file, std::size_t limit)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        throw FormatError(DBIERR_OSACCESS, "cannot read " + file.string() + ": " + std::strerror(errno));
    const std::streamoff size = in.tellg();
    in.seekg(0);
    std::string bytes(static_cast<std::size_t>(std::clamp<std::streamoff>(size, 0, static_cast<std::streamoff>(limit))),
                      '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        throw FormatError(DBIERR_READERR, "cannot read " + file.string());
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The header of a table or index file: its size is the 16-bit number at offset 2.
std::string readHeader(const fs::path& file)
{
    std::string head = readHead(file, 0x800);
    if (head.size() == 0x800 && static_cast<std::uint8_t>(head[2]) + (static_cast<std::uint8_t>(head[3]) << 8) > 0x800)
        head = readHead(file, 0x10000);
    return head;
}

// .VAL files are small; anything huge is not one.
constexpr std::size_t kValLimit = 1 << 20;

// Wraps a parse error of a companion with its file name.
template <typename F>
auto withFile(const fs::path& file, F&& parse)
{
    try {
        return parse();
    } catch (const FormatError& e) {
        throw FormatError(e.Code(), file.filename().string() + ": " + e.what());
    }
}

std::string join(const std::vector<std::string>& names, const std::vector<std::uint16_t>& positions)
{
    std::string fields;
    for (std::uint16_t position : positions) {
        if (!fields.empty())
            fields += ';';
        fields += names[position - 1u];
    }
    return fields;
}

struct IndexFile {
    std::string extension;  // upper case, without the dot
    fs::path path;
};

// .Xnn (two hex digits) and .XGn files of the table, sorted by extension; duplicates in another case skipped.
std::vector<IndexFile> secondaryIndexFiles(const Folder& folder, const fs::path& dbFile)
{
    std::map<std::string, fs::path> found;
    for (const auto& name : folder.WithStem(dbFile.stem().string())) {
        const std::string ext = upper(fs::path(name).extension().string());
        const bool numbered = ext.size() == 4 && ext[1] == 'X' && std::isxdigit(static_cast<unsigned char>(ext[2])) &&
                              std::isxdigit(static_cast<unsigned char>(ext[3]));
        const bool grouped = ext.size() == 4 && ext[1] == 'X' && ext[2] == 'G' &&
                             std::isalnum(static_cast<unsigned char>(ext[3]));
        if (numbered || grouped)
            found.emplace(ext.substr(1), folder.Path() / name);  // names come sorted: the first spelling wins
    }
    std::vector<IndexFile> files;
    for (auto& [ext, path] : found)
        files.push_back({ext, path});
    return files;
}

IndexDesc secondaryIndex(const IndexFile& file, const Header& table, const std::vector<std::string>& names)
{
    const std::string head = readHeader(file.path);
    Header x = ParseHeader(head, FileKind::SecondaryIndex);
    if (x.encrypted)
        throw FormatError(DBIERR_NOTSUFFTABLERIGHTS, "the index is encrypted");
    const bool grouped = file.extension[1] == 'G';
    if ((x.fileType == ftComposite || x.fileType == ftCompositeStale) != grouped)
        throw FormatError(DBIERR_HEADERCORRUPT, "file type " + std::to_string(x.fileType) + " does not fit the name");

    // The index file's fields: the index fields, then the key fields (or record locators), then Blk Num.
    const int tail = table.keyCount > 0 ? table.keyCount + 1 : 3;
    const int count = static_cast<int>(x.fields.size()) - tail;
    if (count < 1 || count > 16)
        throw FormatError(DBIERR_HEADERCORRUPT, "index field count " + std::to_string(count));

    std::vector<std::uint16_t> positions;
    bool descendingField = false;
    for (int i = 0; i < count; ++i) {
        std::uint16_t position = 0;
        if (!x.fieldIds.empty()) {
            position = x.fieldIds[static_cast<std::size_t>(i)] & 0x7FFF;
            descendingField |= (x.fieldIds[static_cast<std::size_t>(i)] & 0x8000) != 0;
        } else if (i == 0) {
            position = x.firstIndexField;
        } else {
            // Old files list no positions: find the field by its name.
            auto it = std::find_if(table.fields.begin(), table.fields.end(),
                                   [&](const Field& f) { return f.name == x.fields[static_cast<std::size_t>(i)].name; });
            position = it == table.fields.end() ? 0 : static_cast<std::uint16_t>(it - table.fields.begin() + 1);
        }
        if (position < 1 || position > table.fields.size())
            throw FormatError(DBIERR_HEADERCORRUPT, "index field position " + std::to_string(position));
        positions.push_back(position);
    }
    if (!grouped && (count != 1 || (x.firstIndexField != 0 && x.firstIndexField != positions[0])))
        throw FormatError(DBIERR_HEADERCORRUPT, "single-field index does not name one table field");

    IndexDesc desc;
    desc.Fields = join(names, positions);
    desc.Name = grouped ? DecodeName(x.indexName, table.codePage) : names[positions[0] - 1u];
    if (x.indexFlags & 0x01)
        desc.Options |= ixCaseInsensitive;
    if ((x.indexFlags & 0x10) || descendingField)
        desc.Options |= ixDescending;
    if (x.indexFlags & 0x20)
        desc.Options |= ixUnique;
    return desc;
}

// Copies UTF-8 text into a zero-terminated engine field, cut at a character boundary when too long.
template <std::size_t N>
void copyText(char (&target)[N], const std::string& text)
{
    std::size_t length = std::min(text.size(), N - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memset(target, 0, N);
    std::memcpy(target, text.data(), length);
}

// The file-name part of a name stored by Windows programs (after the last \, / or :).
std::string baseName(const std::string& name)
{
    std::size_t cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string lowerName(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The child's own record of a rule that names this table as its parent, when the child's .VAL is readable.
const ValRule* childSide(const ValFile& child, const std::string& ruleName, const fs::path& parentFile)
{
    for (const auto& rule : child.rules) {
        if (rule.dependent && rule.name == ruleName &&
            lowerName(baseName(rule.otherTable)) == lowerName(parentFile.filename().string()))
            return &rule;
    }
    return nullptr;
}

std::optional<ValFile> readChildVal(const Folder& folder, const std::string& childTable)
{
    try {
        // The child names its table file as stored; look for it and its .VAL ignoring case.
        const std::string file = baseName(childTable);
        if (file.empty() || file == "." || file == "..")
            return std::nullopt;
        fs::path valPath = folder.Find(fs::path(file).stem().string() + ".VAL");
        if (valPath.empty())
            return std::nullopt;
        return ParseVal(readHead(valPath, kValLimit));
    } catch (const FormatError&) {
        return std::nullopt;  // the parent's own record is used then
    }
}

void buildDescriptors(const ValFile& val, const Header& table, const Folder& folder, const fs::path& dbFile,
                      TableMeta& meta)
{
    // Checks name fields by the footer's list; its persistent ids lead to today's positions.
    for (const auto& check : val.checks) {
        const Field& field = val.fields[check.fieldIndex];
        std::size_t position = 0;
        if (!table.fieldIds.empty()) {
            auto it = std::find(table.fieldIds.begin(), table.fieldIds.end(), val.fieldIds[check.fieldIndex]);
            position = it == table.fieldIds.end() ? 0 : static_cast<std::size_t>(it - table.fieldIds.begin()) + 1;
        } else {
            position = check.fieldIndex + 1u;
        }
        if (position < 1 || position > table.fields.size() || table.fields[position - 1].type != field.type ||
            table.fields[position - 1].size != field.size)
            throw FormatError(DBIERR_OLDVERSION, "a validity check names a field the table no longer has");

        VCHKDesc desc{};
        desc.iFldNum = static_cast<std::uint16_t>(position);
        desc.bRequired = check.required;
        desc.bHasMinVal = check.hasMin;
        desc.bHasMaxVal = check.hasMax;
        desc.bHasDefVal = check.hasDefault;
        for (auto [present, stored, target] : {std::tuple{check.hasMin, &check.minValue, &desc.aMinVal},
                                               std::tuple{check.hasMax, &check.maxValue, &desc.aMaxVal},
                                               std::tuple{check.hasDefault, &check.defaultValue, &desc.aDefVal}}) {
            if (!present)
                continue;
            std::vector<std::uint8_t> logical = LogicalValue(field, *stored);
            std::memcpy(*target, logical.data(), std::min(logical.size(), sizeof(DBIVCHK)));
        }
        copyText(desc.szPict, DecodeName(check.picture, table.codePage));
        if (!check.lookupTable.empty()) {
            desc.eLookupType = check.lookupFlags;
            copyText(desc.szLookupTblName, DecodeName(check.lookupTable, table.codePage));
        }
        meta.valChecks.push_back(desc);
    }

    // Rules: this table's foreign keys, then the tables that depend on it (as the child records them).
    std::uint16_t number = 0;
    for (const auto& stored : val.rules) {
        const ValRule* rule = &stored;
        std::optional<ValFile> child;
        if (!stored.dependent) {
            child = readChildVal(folder, stored.otherTable);
            if (child)
                if (const ValRule* own = childSide(*child, stored.name, dbFile))
                    rule = own;
        }
        // A child's record lists the child's fields first; seen from the parent they swap.
        const bool swap = !stored.dependent && rule->dependent;
        const auto& thisFields = swap ? rule->otherFields : rule->thisFields;
        const auto& otherFields = swap ? rule->thisFields : rule->otherFields;
        if (thisFields.size() != otherFields.size())
            throw FormatError(DBIERR_FILECORRUPT, "rule " + stored.name + " has key lists of different lengths");
        RINTDesc desc{};
        desc.iRintNum = ++number;
        copyText(desc.szRintName, DecodeName(stored.name, table.codePage));
        desc.eType = stored.dependent ? rintDEPENDENT : rintMASTER;
        copyText(desc.szTblName, DecodeName(stored.otherTable, table.codePage));
        desc.eModOp = rule->cascade ? rintCASCADE : rintRESTRICT;
        desc.eDelOp = rintRESTRICT;
        desc.iFldCount = static_cast<std::uint16_t>(thisFields.size());
        for (std::size_t i = 0; i < thisFields.size(); ++i) {
            if (thisFields[i] < 1 || thisFields[i] > table.fields.size() || otherFields[i] < 1 || otherFields[i] > 255)
                throw FormatError(DBIERR_FILECORRUPT, "rule " + stored.name + " names field " +
                                                          std::to_string(thisFields[i]) + " of " +
                                                          std::to_string(table.fields.size()));
            desc.aiThisTabFld[i] = thisFields[i];
            desc.aiOthTabFld[i] = otherFields[i];
        }
        meta.refInts.push_back(desc);
    }
}

}  // namespace

std::string DecodeName(std::string_view bytes, std::uint16_t codePage)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    // The usual pages go through the suite's own tables; version 3 tables name none and are DOS 437.
    switch (codePage) {
    case 0:
    case 437: return rtl::OemToChar(bytes, rtl::OemCodePage::CP437);
    case 850: return rtl::OemToChar(bytes, rtl::OemCodePage::CP850);
    case 1252: return rtl::Windows1252ToUtf8(bytes);
    default: break;
    }
    const std::string from = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw FormatError(DBIERR_NOTSUPPORTED, "code page " + std::to_string(codePage) + " is not supported");
    std::string in(bytes);
    std::string out(in.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        throw FormatError(DBIERR_HEADERCORRUPT, "a name is not valid in code page " + std::to_string(codePage));
    out.resize(out.size() - outLeft);
    return out;
}

Folder::Folder(fs::path path) : path_(std::move(path))
{
    std::error_code ec;
    for (fs::directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names_.push_back(it->path().filename().string());
    }
    std::sort(names_.begin(), names_.end());
}

fs::path Folder::Find(const std::string& fileName) const
{
    if (std::binary_search(names_.begin(), names_.end(), fileName))
        return path_ / fileName;
    const std::string wanted = upper(fileName);
    for (const auto& name : names_) {
        if (upper(name) == wanted)
            return path_ / name;
    }
    return {};
}

std::vector<std::string> Folder::WithStem(const std::string& stem) const
{
    const std::string wanted = upper(stem);
    std::vector<std::string> names;
    for (const auto& name : names_) {
        if (upper(fs::path(name).stem().string()) == wanted)
            names.push_back(name);
    }
    return names;
}

TableMeta LoadTableMeta(const Folder& folder, const fs::path& dbFile, std::string_view dbBytes)
{
    const Header table = ParseHeader(dbBytes, FileKind::Table);
    if (table.encrypted)
        throw FormatError(DBIERR_NOTSUFFTABLERIGHTS, "the table is encrypted");
    if ((table.fileType == ftKeyedTable) != (table.keyCount > 0))
        throw FormatError(DBIERR_HEADERCORRUPT, "key field count does not fit the table type");

    TableMeta meta;
    for (const auto& field : table.fields) {
        if (field.name.empty())
            throw FormatError(DBIERR_HEADERCORRUPT, "a field has no name");
        meta.fieldNames.push_back(DecodeName(field.name, table.codePage));
    }

    if (table.keyCount > 0) {
        std::vector<std::uint16_t> key;
        for (std::uint16_t i = 1; i <= table.keyCount; ++i)
            key.push_back(i);
        // Without a .PX the key is still known from the header.
        if (fs::path px = folder.Find(dbFile.stem().string() + ".PX"); !px.empty()) {
            withFile(px, [&] {
                Header primary = ParseHeader(readHeader(px), FileKind::PrimaryIndex);
                if (primary.fields.size() != table.keyCount)
                    throw FormatError(DBIERR_HEADERCORRUPT, "the primary index does not fit the table's key");
                return 0;
            });
        }
        meta.indexes.push_back({"", join(meta.fieldNames, key), ixPrimary | ixUnique});
    }

    for (const auto& file : secondaryIndexFiles(folder, dbFile))
        meta.indexes.push_back(withFile(file.path, [&] { return secondaryIndex(file, table, meta.fieldNames); }));

    if (fs::path valPath = folder.Find(dbFile.stem().string() + ".VAL"); !valPath.empty()) {
        withFile(valPath, [&] {
            const std::string bytes = readHead(valPath, kValLimit);
            if (bytes.empty() || static_cast<std::uint8_t>(bytes[0]) != table.changeCount)
                throw FormatError(DBIERR_OLDVERSION, "the validity checks are older than the table");
            ValFile val = ParseVal(bytes);
            buildDescriptors(val, table, folder, dbFile, meta);
            return 0;
        });
    }
    return meta;
}

}  // namespace dbengine::paradox
