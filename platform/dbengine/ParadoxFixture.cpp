// Writes Paradox 3.5 table, index and validity files carrying only metadata.
#include "platform/dbengine/ParadoxFixture.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace paradoxfixture {

namespace fs = std::filesystem;

namespace {

// Turns table definitions into byte images of a table and its companion files and writes them to a
// folder. The images are put together in a Bytes buffer that fills gaps with zeros, so only the
// parts with a value are set. The table and index files are a single header block with different
// field lists, while the validity file has a layout of its own, ending in a footer. WriteTable
// decides from the definition which files a table gets, building each image just before writing
// it. A definition that cannot be laid out raises std::runtime_error, and files already written
// for that table stay on disk.
constexpr std::uint8_t kVersion = 4;          // Paradox 3.5: no code page, no field ids
constexpr std::uint16_t kHeaderSize = 0x800;  // one 2 KiB header block
constexpr std::uint8_t kChangeCount = 1;      // the .VAL carries the same count
constexpr std::size_t kFieldInfo = 0x58;
constexpr std::size_t kTableNameWidth = 79;

// Little-endian writer into a growing buffer.
class Bytes {
public:
    // Offsets may be written in any order: growing to at + 1 zero-fills whatever lies between.
    // ValBytes relies on this to fill in its section offsets last.
    void u8(std::size_t at, std::uint8_t v) { grow(at + 1)[at] = static_cast<char>(v); }
    void u16(std::size_t at, std::uint16_t v) { u8(at, v & 0xFF), u8(at + 1, v >> 8); }
    void u32(std::size_t at, std::uint32_t v) { u16(at, v & 0xFFFF), u16(at + 2, v >> 16); }
    // Text and its zero; fixed fields must hold it.
    void text(std::size_t at, const std::string& s, std::size_t width = 0)
    {
        // Width 0 means variable-length text. With width 79 the longest text is 78 bytes. Only the
        // text and its zero are written, so the caller must advance by the whole width, and a
        // later write or grow supplies the padding.
        if (width != 0 && s.size() + 1 > width)
            throw std::runtime_error("name too long for its field: " + s);
        grow(at + s.size() + 1);
        s.copy(bytes_.data() + at, s.size());
        bytes_[at + s.size()] = '\0';
    }
    std::size_t size() const { return bytes_.size(); }
    // Only enlarges, never cuts, so a call with a smaller size leaves data already written alone.
    std::string& grow(std::size_t size)
    {
        if (bytes_.size() < size)
            bytes_.resize(size, '\0');
        return bytes_;
    }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Adds up the stored field sizes; the sample PEDIDOS gives 4 + 4 + 4 + 8 = 20.
std::uint16_t recordSize(const std::vector<FieldDef>& fields)
{
    std::uint16_t size = 0;
    for (const auto& f : fields)
        size = static_cast<std::uint16_t>(size + f.size);
    return size;
}

// Drops the last extension, so CLIENTES.DB gives CLIENTES, the base that the companion files and
// the stored table name share.
std::string stem(const std::string& fileName) { return fs::path(fileName).stem().string(); }

// The common header: sizes, type, counts, version; then field types and, with names, the names.
std::string header(std::uint8_t fileType, const std::vector<FieldDef>& fields, std::uint16_t keyCount,
                   std::uint16_t recordBytes, bool withNames, const std::string& tableName,
                   std::uint8_t firstIndexField = 0, std::uint8_t indexFlags = 0)
{
    if (fields.empty() || fields.size() > 255)
        throw std::runtime_error("a table has 1 to 255 fields");
    Bytes b;
    b.u16(0x00, recordBytes);
    // ParadoxEngine::OpenTable reads this number from offset 2 to learn whether its first 0x800
    // bytes hold the whole header. With 0x800 here one read is enough.
    b.u16(0x02, kHeaderSize);
    b.u8(0x04, fileType);
    b.u8(0x05, 2);   // block size in KiB
    b.u32(0x06, 0);  // no records
    b.u8(0x15, firstIndexField);
    b.u16(0x21, static_cast<std::uint16_t>(fields.size()));
    b.u16(0x23, keyCount);
    b.u32(0x25, 0);  // not encrypted
    b.u8(0x2E, kChangeCount);
    b.u8(0x39, kVersion);
    b.u8(0x55, indexFlags);
    // From here positions depend on the field count. With 4 named fields the type and size pairs
    // end at 0x58 + 8 = 0x60, the pointers at 0x60 + 4 + 16 = 0x74, and the table name at 0x74 +
    // 79 = 0xC3, where the field names start.
    std::size_t at = kFieldInfo;
    for (const auto& f : fields) {
        b.u8(at, f.type);
        b.u8(at + 1, f.size);
        at += 2;
    }
    at += 4;  // the table name's pointer in memory
    if (withNames)
        at += 4 * fields.size();  // the field names' pointers
    b.text(at, tableName, kTableNameWidth);
    at += kTableNameWidth;
    if (withNames)
        for (const auto& f : fields) {
            b.text(at, f.name);
            at += f.name.size() + 1;
        }
    // Checked after the layout because the names have varying lengths. The grow below does not
    // cut, so without this check the image would be longer than the size stored at offset 2.
    if (at > kHeaderSize)
        throw std::runtime_error("header of " + tableName + " does not fit in one block");
    b.grow(kHeaderSize);
    return b.take();
}

// Positions count from 1, so 0 is refused like one past the last field.
const FieldDef& fieldAt(const TableDef& table, std::uint16_t position)
{
    if (position < 1 || position > table.fields.size())
        throw std::runtime_error(table.fileName + ": no field " + std::to_string(position));
    return table.fields[position - 1u];
}

// A long, short or autoinc value as stored: big-endian with the top bit flipped.
std::string storedInteger(std::int64_t value, std::size_t width)
{
    // Flipping the sign bit makes byte order follow numeric order: in 4 bytes 1 becomes 80 00 00
    // 01, and in 2 bytes -1 becomes 7F FF, below 0 at 80 00. The loop stores the low byte last.
    std::uint64_t bits = static_cast<std::uint64_t>(value) ^ (std::uint64_t{1} << (width * 8 - 1));
    std::string out(width, '\0');
    for (std::size_t i = 0; i < width; ++i)
        out[width - 1 - i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return out;
}

void writeFile(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test so that a failure while flushing the buffer is noticed too.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

std::string hex2(unsigned n)
{
    char buffer[3];
    // The mask keeps the result at two digits, which with the zero fill the buffer: 10 gives 0A.
    std::snprintf(buffer, sizeof buffer, "%02X", n & 0xFF);
    return buffer;
}

}  // namespace

std::string TableBytes(const TableDef& table)
{
    // PrimaryIndexBytes and indexBytes copy the first keyCount fields without checking the range.
    // WriteTable builds this image first, so a wrong count stops there.
    if (table.keyCount > table.fields.size())
        throw std::runtime_error(table.fileName + ": more key fields than fields");
    // File type 0 is a keyed table, 2 one without a key.
    return header(table.keyCount > 0 ? 0 : 2, table.fields, table.keyCount, recordSize(table.fields), true,
                  stem(table.fileName));
}

std::string PrimaryIndexBytes(const TableDef& table)
{
    // The key is the leading fields of the table. CLIENTES has one of 4 bytes, so its entries take
    // 4 + 6 = 10. Without a key the list is empty and header() throws.
    std::vector<FieldDef> key(table.fields.begin(), table.fields.begin() + table.keyCount);
    // Each entry: the key, then a block number and two shorts.
    return header(1, key, table.keyCount, static_cast<std::uint16_t>(recordSize(key) + 6), false, stem(table.fileName));
}

namespace {

// An index file's own fields: the indexed ones, then the key (or the record locators), then the block number.
std::string indexBytes(const TableDef& table, std::uint8_t fileType, const std::vector<std::uint16_t>& positions,
                       std::uint8_t flags)
{
    std::vector<FieldDef> fields;
    for (std::uint16_t position : positions)
        fields.push_back(fieldAt(table, position));
    if (table.keyCount > 0) {
        fields.insert(fields.end(), table.fields.begin(), table.fields.begin() + table.keyCount);
        fields.push_back({"Blk Num", fldShort, 2});
    } else {
        fields.insert(fields.end(), {{"Tup No", fldLong, 4}, {"Blk Num", fldShort, 2}, {"Tup Offset", fldShort, 2}});
    }
    // The index's key is all its fields but the last. For ITENS indexed on PRODUTO the fields are
    // PRODUTO, PEDIDO, ITEM and Blk Num: 10 + 4 + 2 + 2 = 18 bytes with 3 key fields.
    return header(fileType, fields, static_cast<std::uint16_t>(fields.size() - 1), recordSize(fields), true,
                  stem(table.fileName), static_cast<std::uint8_t>(positions.empty() ? 0 : positions[0]), flags);
}

}  // namespace

std::string SecondaryIndexBytes(const TableDef& table, const SecondaryIndexDef& index)
{
    // The bits combine: a unique, case-insensitive index has 0x21.
    const std::uint8_t flags = static_cast<std::uint8_t>((index.caseInsensitive ? 0x01 : 0) |
                                                         (index.descending ? 0x10 : 0) | (index.unique ? 0x20 : 0));
    return indexBytes(table, 5, {index.field}, flags);
}

std::string CompositeIndexBytes(const TableDef& table, const CompositeIndexDef& index)
{
    // Must be refused here: indexBytes would still add the key or the locators, so header() would
    // see a field list that is not empty.
    if (index.fields.empty())
        throw std::runtime_error(table.fileName + ": a composite index without fields");
    const std::uint8_t flags =
        static_cast<std::uint8_t>((index.caseInsensitive ? 0x01 : 0) | (index.unique ? 0x20 : 0));
    return indexBytes(table, 8, index.fields, flags);
}

namespace {

// The has-dependents word, the key and one entry per dependent table; returns the offset after them.
std::size_t writeDependents(Bytes& b, std::size_t at, const TableDef& table)
{
    // A table without dependents still gets this word, as 0, and the block is then just 2 bytes.
    b.u16(at, table.dependents.empty() ? 0 : 1);
    if (table.dependents.empty())
        return at + 2;
    if (table.keyCount == 0)
        throw std::runtime_error(table.fileName + ": dependents of a table without a key");
    b.u16(at + 0x96, table.keyCount);
    for (std::uint16_t i = 0; i < table.keyCount; ++i)
        b.u16(at + 0x98 + 2u * i, static_cast<std::uint16_t>(i + 1));
    // The key positions before this count have room for 16 entries: 0x98 + 32 = 0xB8.
    b.u16(at + 0xB8, static_cast<std::uint16_t>(table.dependents.size()));
    at += 0xBA;
    for (const auto& dependent : table.dependents) {
        if (dependent.childFields.size() != table.keyCount)
            throw std::runtime_error(table.fileName + ": dependent " + dependent.name +
                                     " needs one field per key field");
        // Reserves the whole entry, so its unset parts are zero and the buffer reaches the next
        // offset even after the last entry. One dependent makes the block 0xBA + 0x12A = 0x1E4
        // bytes.
        b.grow(at + 0x12A);
        b.text(at, dependent.name, 64);
        b.text(at + 0x40, dependent.childTable, 82);
        b.u8(at + 0x106, dependent.cascade ? 1 : 0);
        for (std::size_t i = 0; i < dependent.childFields.size(); ++i)
            b.u16(at + 0x10A + 2 * i, dependent.childFields[i]);
        at += 0x12A;
    }
    return at;
}

}  // namespace

std::string ValBytes(const TableDef& table)
{
    Bytes b;
    b.u8(0, kChangeCount);
    b.u8(1, 0x09);
    b.u8(2, static_cast<std::uint8_t>(table.checks.size()));

    std::size_t at = 0x35;
    for (const auto& check : table.checks) {
        const FieldDef& field = fieldAt(table, check.field);
        // The fixed part keeps its own offset while at moves on over the optional values behind
        // it: minimum, default, picture, in that order. The PEDIDOS check starts at 0x35, its
        // 4-byte minimum at 0x51, and the next section at 0x55.
        const std::size_t fixed = at;
        at += 0x1C;
        b.u8(fixed, static_cast<std::uint8_t>(check.field - 1));
        b.u8(fixed + 2, check.required ? 1 : 0);
        if (check.hasMin) {
            if (field.type != fldLong && field.type != fldShort && field.type != fldAutoInc)
                throw std::runtime_error(table.fileName + ": minimum on a field that is not an integer");
            // The words at 0x0C, 0x14 and 0x18 say which optional values follow. An absent value
            // leaves its word 0 and takes no room.
            b.u32(fixed + 0x0C, 1);
            const std::string stored = storedInteger(check.minValue, field.size);
            b.grow(at + stored.size());
            for (std::size_t i = 0; i < stored.size(); ++i)
                b.u8(at + i, static_cast<std::uint8_t>(stored[i]));
            at += stored.size();
        }
        if (!check.defaultText.empty()) {
            if (field.type != fldAlpha || check.defaultText.size() > field.size)
                throw std::runtime_error(table.fileName + ": default text does not fit its field");
            b.u32(fixed + 0x14, 1);
            // The default takes the field's full size, with zeros after a shorter text.
            b.grow(at + field.size);
            for (std::size_t i = 0; i < check.defaultText.size(); ++i)
                b.u8(at + i, static_cast<std::uint8_t>(check.defaultText[i]));
            at += field.size;
        }
        if (!check.picture.empty()) {
            // The length byte counts the closing zero.
            if (check.picture.size() > 254)
                throw std::runtime_error(table.fileName + ": picture too long");
            // The limit of 254 leaves room for the zero, as 255 is the most this byte holds. A
            // picture of 2 characters stores 3, and 0 means none.
            b.u8(fixed + 1, static_cast<std::uint8_t>(check.picture.size() + 1));
            b.u32(fixed + 0x18, 1);
            b.text(at, check.picture);
            at += check.picture.size() + 1;
        }
    }

    // This table's foreign keys, then the tables that depend on it.
    std::size_t rules = 0;
    if (!table.rules.empty() || !table.dependents.empty()) {
        // A table with dependents but no rules also gets this section, with a rule count of 0.
        rules = at;
        b.u16(at, static_cast<std::uint16_t>(table.rules.size()));
        at += 2;
        for (const auto& rule : table.rules) {
            if (rule.thisFields.empty() || rule.thisFields.size() > 16 ||
                rule.thisFields.size() != rule.otherFields.size())
                throw std::runtime_error(table.fileName + ": rule " + rule.name + " needs 1 to 16 field pairs");
            b.text(at, rule.name, 64);
            b.text(at + 0x40, fieldAt(table, rule.thisFields[0]).name, 64);
            b.text(at + 0xD4, rule.parentTable, 114);
            b.u32(at + 0x19A, rule.cascade ? 1 : 0);
            b.u16(at + 0x19E, static_cast<std::uint16_t>(rule.thisFields.size()));
            for (std::size_t i = 0; i < rule.thisFields.size(); ++i) {
                // Called only for its check that the position exists. The parent's positions go
                // unchecked, since its definition is not at hand.
                fieldAt(table, rule.thisFields[i]);
                b.u16(at + 0x1A0 + 2 * i, rule.thisFields[i]);
                b.u16(at + 0x1C0 + 2 * i, rule.otherFields[i]);
            }
            // Both position lists hold 16 entries, the second ending at 0x1C0 + 32 = 0x1E0. No
            // grow is needed, because writeDependents writes at least a word after the last rule.
            at += 0x1E0;
        }
        at = writeDependents(b, at, table);
    }

    // Footer: the fields as the checks know them.
    const std::size_t footer = at;
    b.u16(at, static_cast<std::uint16_t>(table.fields.size()));
    b.u16(at + 2, table.keyCount);
    // Covers the padded table name and each field name with its zero: for CLIENTES 79 + 7 + 5 + 7
    // + 3 = 101.
    std::size_t nameArea = kTableNameWidth;
    for (const auto& f : table.fields)
        nameArea += f.name.size() + 1;
    b.u16(at + 4, static_cast<std::uint16_t>(nameArea));
    at += 6;
    for (std::size_t i = 0; i < table.fields.size(); ++i, at += 2)
        b.u16(at, static_cast<std::uint16_t>(i + 1));
    for (const auto& f : table.fields) {
        b.u8(at, f.type);
        b.u8(at + 1, f.size);
        at += 2;
    }
    b.text(at, stem(table.fileName), kTableNameWidth);
    at += kTableNameWidth;
    for (const auto& f : table.fields) {
        b.text(at, f.name);
        at += f.name.size() + 1;
    }
    // Both offsets are known only now and go into the zeros left near the start. A rules offset of
    // 0 means there is no such section.
    b.u32(0x09, static_cast<std::uint32_t>(footer));
    b.u32(0x0D, static_cast<std::uint32_t>(rules));
    return b.take();
}

void WriteTable(const fs::path& folder, const TableDef& table)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw std::runtime_error("cannot create " + folder.string() + ": " + ec.message());
    const std::string base = stem(table.fileName);
    writeFile(folder / table.fileName, TableBytes(table));
    if (table.keyCount > 0)
        writeFile(folder / (base + ".PX"), PrimaryIndexBytes(table));
    // The suffix is the field's position in hex, so field 3 gives .X03. Two indexes on one field
    // share a name, and the later replaces the earlier.
    for (const auto& index : table.secondaryIndexes)
        writeFile(folder / (base + ".X" + hex2(index.field)), SecondaryIndexBytes(table, index));
    for (std::size_t slot = 0; slot < table.compositeIndexes.size(); ++slot)
        writeFile(folder / (base + ".XG" + std::to_string(slot)),
                  CompositeIndexBytes(table, table.compositeIndexes[slot]));
    // Without checks, rules or dependents no .VAL is written, and one left from an earlier run is
    // not removed.
    if (!table.checks.empty() || !table.rules.empty() || !table.dependents.empty())
        writeFile(folder / (base + ".VAL"), ValBytes(table));
}

// The definitions refer to each other by file name and field position: PEDIDOS to CLIENTES, ITENS
// to PEDIDOS and PRODUTOS. Reordering fields means adjusting the indexes, checks and rules that
// use their positions.
std::vector<TableDef> SampleTables()
{
    TableDef clientes{"CLIENTES.DB",
                      {{"CODIGO", fldLong, 4}, {"NOME", fldAlpha, 40}, {"CIDADE", fldAlpha, 30}, {"UF", fldAlpha, 2}},
                      1};
    clientes.secondaryIndexes = {{2, true, false, false}, {3}};
    clientes.checks = {{2, true, false, 0, "", ""}, {4, false, false, 0, "SP", "&&"}};

    TableDef produtos{
        "PRODUTOS.DB", {{"CODIGO", fldAlpha, 10}, {"DESCRICAO", fldAlpha, 40}, {"PRECO", fldMoney, 8}}, 1};
    produtos.secondaryIndexes = {{2, true}};

    TableDef pedidos{"PEDIDOS.DB",
                     {{"NUMERO", fldLong, 4}, {"CLIENTE", fldLong, 4}, {"DATA", fldDate, 4}, {"TOTAL", fldMoney, 8}},
                     1};
    pedidos.secondaryIndexes = {{2}, {3, false, true, false}};
    pedidos.checks = {{2, true, true, 1, "", ""}};
    // Pairs field 2 here, CLIENTE, with field 1 of CLIENTES, CODIGO.
    pedidos.rules = {{"PedidoCliente", "CLIENTES.DB", true, {2}, {1}}};

    TableDef itens{
        "ITENS.DB",
        {{"PEDIDO", fldLong, 4}, {"ITEM", fldShort, 2}, {"PRODUTO", fldAlpha, 10}, {"QUANTIDADE", fldShort, 2}},
        2};
    itens.secondaryIndexes = {{3}};
    itens.checks = {{4, true, true, 1, "", ""}};
    itens.rules = {{"ItemPedido", "PEDIDOS.DB", true, {1}, {1}}, {"ItemProduto", "PRODUTOS.DB", false, {3}, {1}}};

    // Unkeyed, without indexes: its block has "open;" directly followed by "close;".
    TableDef notas{"notas.db", {{"DATA", fldDate, 4}, {"TEXTO", fldAlpha, 60}}, 0};

    return {clientes, produtos, pedidos, itens, notas};
}

void WriteNumberedTables(const fs::path& folder, int count)
{
    // A count of 3 gives T0, T1 and T2, each with .DB, .PX and .X02 files. With 0 or less nothing
    // is written and the folder is not created.
    for (int i = 0; i < count; ++i) {
        TableDef t{"T" + std::to_string(i) + ".DB", {{"CODE", fldLong, 4}, {"NAME", fldAlpha, 20}}, 1};
        t.secondaryIndexes = {{2}};
        WriteTable(folder, t);
    }
}

void WriteSamples(const fs::path& folder)
{
    for (const auto& table : SampleTables())
        WriteTable(folder, table);
}

}  // namespace paradoxfixture
