// The index files of one table, checked against it.
//
// An index file carries its own copy of what it indexes: a .PX the key fields' types and sizes,
// an .Xnn/.XGn the indexed fields (names, types, sizes, table positions), then the table's key
// fields (or the record locators of an unkeyed table) and a block number. Any of them that
// disagrees with the table means the file belongs to another table or to an older shape of this
// one, and the definitions it would give are wrong: the engine calls that "Index is out of date".
#include "platform/dbengine/ParadoxIndexes.h"

#include "platform/rtl/SysCalls.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace dbengine::paradox {

namespace fs = std::filesystem;

std::string UpperAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

namespace {

// A file open for reading, closed on every way out.
rtl::UniqueFd openForReading(const fs::path& file)
{
    rtl::UniqueFd fd(rtl::Sys().open(file.c_str(), O_RDONLY, 0));
    if (!fd.Valid())
        throw FormatError(DBIERR_OSACCESS, "cannot read " + file.string() + ": " + std::strerror(errno));
    return fd;
}

// The bytes from `from` up to `limit` (fewer at the end of the file) appended to `bytes`. Plain
// reads: a folder of thousands of tables opens several files per table, and stream set-up cost
// more than the reading. The buffer grows with what arrives: a limit far above the usual size
// would otherwise be cleared in full at every open.
void readUpTo(const rtl::UniqueFd& in, const fs::path& file, std::string& bytes, std::size_t limit)
{
    std::size_t got = bytes.size();
    std::size_t piece = 0x1000;
    while (got < limit) {
        bytes.resize(std::min(limit, got + piece));
        const std::size_t wanted = bytes.size() - got;
        const long n = rtl::PreadAll(in.Get(), bytes.data() + got, wanted, static_cast<off_t>(got));
        if (n < 0)
            throw FormatError(DBIERR_READERR, "cannot read " + file.string() + ": " + std::strerror(errno));
        got += static_cast<std::size_t>(n);
        if (static_cast<std::size_t>(n) < wanted)
            break;  // the end of the file
        piece = std::min<std::size_t>(piece * 2, 0x100000);
    }
    bytes.resize(got);
}

}  // namespace

std::string ReadHead(const fs::path& file, std::size_t limit)
{
    const rtl::UniqueFd in = openForReading(file);
    std::string bytes;
    readUpTo(in, file, bytes, limit);
    return bytes;
}

std::string ReadHeader(const fs::path& file)
{
    const rtl::UniqueFd in = openForReading(file);
    std::string head;
    readUpTo(in, file, head, 0x800);
    if (head.size() == 0x800 && static_cast<std::uint8_t>(head[2]) + (static_cast<std::uint8_t>(head[3]) << 8) > 0x800)
        readUpTo(in, file, head, 0x10000);
    return head;
}

void RethrowWithFile(const fs::path& file, const FormatError& error)
{
    throw FormatError(error.Code(), file.filename().string() + ": " + error.what());
}

namespace {

[[noreturn]] void outOfDate(const std::string& what) { throw FormatError(DBIERR_INDEXOUTOFDATE, what); }
[[noreturn]] void corrupt(const std::string& what) { throw FormatError(DBIERR_HEADERCORRUPT, what); }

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

bool sameShape(const Field& a, const Field& b) { return a.type == b.type && a.size == b.size; }

// Names stored in a table and its index files are the same bytes, compared as the engine does:
// without regard to case.
bool sameName(const Field& a, const Field& b) { return UpperAscii(a.name) == UpperAscii(b.name); }

std::string describe(const Field& field)
{
    return "'" + field.name + "' (type " + std::to_string(field.type) + ", size " + std::to_string(field.size) + ")";
}

struct IndexFile {
    std::string extension;  // upper case, without the dot
    fs::path path;
};

// .Xnn (two hex digits) and .XG0 to .XGF files of the table, sorted by extension; duplicates in
// another case skipped. Those are the slots the generated program deletes and re-creates: an
// .XGn of another letter or digit is refused by name, since it would outlive its deleted table
// companions with an index the program knows nothing of.
std::vector<IndexFile> secondaryIndexFiles(const Folder& folder, const fs::path& dbFile)
{
    std::map<std::string, fs::path> found;
    for (const auto& name : folder.WithStem(dbFile.stem().string())) {
        const std::string ext = UpperAscii(fs::path(name).extension().string());
        const bool numbered = ext.size() == 4 && ext[1] == 'X' && std::isxdigit(static_cast<unsigned char>(ext[2])) &&
                              std::isxdigit(static_cast<unsigned char>(ext[3]));
        const bool grouped =
            ext.size() == 4 && ext[1] == 'X' && ext[2] == 'G' && std::isalnum(static_cast<unsigned char>(ext[3]));
        if (grouped && !std::isxdigit(static_cast<unsigned char>(ext[3])))
            RethrowWithFile(
                folder.Path() / name,
                FormatError(DBIERR_NOTSUPPORTED, std::string("composite index slot ") + ext[3] + " is outside 0 to F"));
        if (numbered || grouped)
            found.emplace(ext.substr(1), folder.Path() / name);  // names come sorted: the first spelling wins
    }
    std::vector<IndexFile> files;
    for (auto& [ext, path] : found)
        files.push_back({ext, path});
    return files;
}

// A .PX holds the key fields' types and sizes (no names).
void checkPrimaryIndex(const fs::path& px, const Header& table)
{
    const Header primary = ParseHeader(ReadHeader(px), FileKind::PrimaryIndex);
    if (primary.fields.size() != table.keyCount)
        outOfDate("the primary index has " + std::to_string(primary.fields.size()) + " fields, the table's key " +
                  std::to_string(table.keyCount));
    for (std::size_t i = 0; i < primary.fields.size(); ++i) {
        if (!sameShape(primary.fields[i], table.fields[i]))
            outOfDate("field " + std::to_string(i + 1) + " of the primary index has type " +
                      std::to_string(primary.fields[i].type) + " and size " + std::to_string(primary.fields[i].size) +
                      ", the table's key field " + describe(table.fields[i]));
    }
}

// The table positions of the index fields (bit 0x8000 of an id: descending).
std::vector<std::uint16_t> indexPositions(const Header& x, const Header& table, std::size_t count, bool& descending)
{
    std::vector<std::uint16_t> positions;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t position = 0;
        if (!x.fieldIds.empty()) {
            position = x.fieldIds[i] & 0x7FFF;
            descending |= (x.fieldIds[i] & 0x8000) != 0;
        } else if (i == 0 && x.firstIndexField != 0) {
            position = x.firstIndexField;
        } else {
            // Old files list no positions: find the field by its name.
            auto it = std::find_if(table.fields.begin(), table.fields.end(),
                                   [&](const Field& f) { return sameName(f, x.fields[i]); });
            if (it == table.fields.end())
                outOfDate("the index's field " + describe(x.fields[i]) + " is not in the table");
            position = static_cast<std::uint16_t>(it - table.fields.begin() + 1);
        }
        if (position < 1 || position > table.fields.size())
            outOfDate("index field position " + std::to_string(position) + " outside the table's " +
                      std::to_string(table.fields.size()) + " fields");
        if (std::find(positions.begin(), positions.end(), position) != positions.end())
            corrupt("the index lists field " + std::to_string(position) + " twice");
        positions.push_back(position);
    }
    return positions;
}

// Every field the index file copies from the table must have the shape of the table's: the
// indexed fields at their positions, then the key fields; the record locators that follow have
// fixed shapes. Names are not compared: renaming a field leaves its old name in the index files,
// and the engine opens such tables (the table's name is the one that counts).
void checkCopiedFields(const Header& x, const Header& table, const std::vector<std::uint16_t>& positions)
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Field& own = x.fields[i];
        const Field& field = table.fields[positions[i] - 1u];
        if (!sameShape(own, field))
            outOfDate("field " + std::to_string(i + 1) + " of the index is " + describe(own) + ", the table's field " +
                      std::to_string(positions[i]) + " is " + describe(field));
        if (IsBlobField(field.type))
            corrupt("the index holds the memo or binary field '" + field.name + "'");
    }
    std::size_t at = positions.size();
    for (std::size_t k = 0; k < table.keyCount; ++k, ++at) {
        if (!sameShape(x.fields[at], table.fields[k]))
            outOfDate("the index's copy of key field " + std::to_string(k + 1) + " is " + describe(x.fields[at]) +
                      ", the table's is " + describe(table.fields[k]));
    }
    // Keyed: a block number (short); unkeyed: record number (long), block number, offset (shorts).
    const std::vector<std::uint8_t> locators = table.keyCount > 0
                                                   ? std::vector<std::uint8_t>{fldShort}
                                                   : std::vector<std::uint8_t>{fldLong, fldShort, fldShort};
    for (std::uint8_t type : locators) {
        if (x.fields[at].type != type)
            outOfDate("the index's record locator " + describe(x.fields[at]) + " does not fit a " +
                      (table.keyCount > 0 ? "keyed" : "unkeyed") + " table");
        ++at;
    }
}

IndexDesc secondaryIndex(const IndexFile& file, const Header& table, const std::vector<std::string>& names)
{
    const Header x = ParseHeader(ReadHeader(file.path), FileKind::SecondaryIndex);
    if (x.encrypted)
        throw FormatError(DBIERR_NOTSUFFTABLERIGHTS, "the index is encrypted");
    const bool grouped = file.extension[1] == 'G';
    if ((x.fileType == ftComposite || x.fileType == ftCompositeStale) != grouped)
        corrupt("file type " + std::to_string(x.fileType) + " does not fit the name");

    // The index file's fields: the index fields, then the key fields (or record locators), then Blk Num.
    const std::size_t tail = table.keyCount > 0 ? table.keyCount + 1u : 3u;
    if (x.fields.size() <= tail || x.fields.size() - tail > kMaxKeyFields)
        outOfDate("the index has " + std::to_string(x.fields.size()) + " fields, which cannot index a table keyed on " +
                  std::to_string(table.keyCount));
    if (x.keyCount + 1u != x.fields.size())
        corrupt("key count " + std::to_string(x.keyCount) + " of " + std::to_string(x.fields.size()) + " fields");
    const std::size_t count = x.fields.size() - tail;

    bool descendingField = false;
    const std::vector<std::uint16_t> positions = indexPositions(x, table, count, descendingField);
    checkCopiedFields(x, table, positions);
    if (x.firstIndexField != 0 && x.firstIndexField != positions[0])
        outOfDate("the index starts at field " + std::to_string(x.firstIndexField) + ", its field list at " +
                  std::to_string(positions[0]));
    if (!grouped && count != 1)
        corrupt("single-field index of " + std::to_string(count) + " fields");
    for (std::uint16_t position : positions) {
        if (names[position - 1u].find(';') != std::string::npos)
            throw FormatError(DBIERR_INVALIDFIELDNAME, "the indexed field '" + names[position - 1u] +
                                                           "' has a ';', which separates the fields of an index");
    }

    IndexDesc desc;
    desc.Fields = join(names, positions);
    if (!grouped) {
        desc.Name = names[positions[0] - 1u];
    } else if (x.version >= 5) {
        desc.Name = DecodeName(x.indexName, table.codePage);
        if (desc.Name.find_first_not_of(' ') == std::string::npos)
            corrupt("the index has no name");
    } else {
        // Files of version 3.x keep no index name: the file's extension stands in for it.
        desc.Name = file.extension;
    }
    if (x.indexFlags & ~0x31)
        corrupt("index flags " + std::to_string(x.indexFlags) + " hold bits that mean nothing");
    if (x.indexFlags & 0x01)
        desc.Options |= ixCaseInsensitive;
    if ((x.indexFlags & 0x10) || descendingField)
        desc.Options |= ixDescending;
    if (x.indexFlags & 0x20)
        desc.Options |= ixUnique;
    return desc;
}

}  // namespace

std::vector<IndexDesc> LoadIndexes(const Folder& folder, const fs::path& dbFile, const Header& table,
                                   const std::vector<std::string>& names)
{
    std::vector<IndexDesc> indexes;
    std::vector<fs::path> sources;
    if (table.keyCount > 0) {
        std::vector<std::uint16_t> key;
        for (std::uint16_t i = 1; i <= table.keyCount; ++i)
            key.push_back(i);
        // Without a .PX the key is still known from the header.
        const fs::path px = folder.Find(dbFile.stem().string() + ".PX");
        if (!px.empty()) {
            try {
                checkPrimaryIndex(px, table);
            } catch (const FormatError& e) {
                RethrowWithFile(px, e);
            }
        }
        indexes.push_back({"", join(names, key), ixPrimary | ixUnique});
        sources.push_back(px.empty() ? dbFile : px);
    }
    for (const auto& file : secondaryIndexFiles(folder, dbFile)) {
        try {
            indexes.push_back(secondaryIndex(file, table, names));
        } catch (const FormatError& e) {
            RethrowWithFile(file.path, e);
        }
        sources.push_back(file.path);
    }
    // Generated code re-creates indexes by name: two of one name would become one.
    for (std::size_t i = 0; i < indexes.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (!indexes[i].Name.empty() && UpperAscii(indexes[i].Name) == UpperAscii(indexes[j].Name))
                RethrowWithFile(sources[i], FormatError(DBIERR_HEADERCORRUPT, "the index name '" + indexes[i].Name +
                                                                                  "' is also the name of " +
                                                                                  sources[j].filename().string()));
        }
    }
    return indexes;
}

}  // namespace dbengine::paradox
