// The engine over Paradox files: cursors with advisory locks, metadata loaded at open, aliases.
#include "platform/dbengine/ParadoxEngine.h"

#include "platform/dbengine/ParadoxFormat.h"
#include "platform/dbengine/ParadoxTable.h"
#include "platform/dbengine/AliasFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <mutex>
#include <utility>
#include <ctime>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbengine {

namespace fs = std::filesystem;

namespace {

// What tells a file or folder changed: a cached reading of it is used while these stay the same.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

Stamp stampOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim}; }

// Each reading of an alias file, by any engine, gets a number of its own.
std::uint64_t nextAliasesVersion()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

long long nowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// A reading started within a clock tick of the last change may have missed a change in the same
// tick, which leaves the file's times as they were (they come from a coarse clock): only a reading
// started well after the last change is kept.
bool settled(const Stamp& stamp, long long startedNs)
{
    const auto ns = [](const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec; };
    const long long margin = 100'000'000LL;
    return startedNs - ns(stamp.modified) > margin && startedNs - ns(stamp.changed) > margin;
}

// Up to `want` bytes of the file from `offset` on (fewer at its end); false with errno set on failure.
bool readAt(int fd, std::string& out, std::size_t want, off_t offset)
{
    out.assign(want, '\0');
    const long got = rtl::PreadAll(fd, out.data(), want, offset);
    if (got < 0)
        return false;
    out.resize(static_cast<std::size_t>(got));
    return true;
}

bool hasNul(const std::string& s) { return s.find('\0') != std::string::npos; }

}  // namespace

struct ParadoxEngine::State {
    struct Cursor {
        rtl::UniqueFd file;  // an open .DB file: its advisory lock lasts as long as the cursor
        fs::path path;
        std::shared_ptr<const paradox::Folder> listing;  // as it was at the opening
        paradox::TableMeta meta;
    };
    fs::path aliasFile;
    std::mutex mutex;
    // The alias file as last read, and the folders of the tables opened, kept while unchanged:
    // listing aliases or opening every table of a folder reads each once, not once per item.
    std::optional<Stamp> aliasStamp;
    bool aliasesKept = false;  // the reading started well after the file's last change
    std::shared_ptr<const AliasFile> aliases = std::make_shared<AliasFile>();
    std::uint64_t aliasesVersion = nextAliasesVersion();
    struct Listing {
        Stamp stamp;
        bool kept = false;  // made well after the folder's last change
        std::shared_ptr<const paradox::Folder> folder;
    };
    std::map<fs::path, Listing> folders;
    std::map<std::uintptr_t, Cursor> cursors;
    std::uintptr_t nextHandle = 1;
    DBIResult lastCode = DBIERR_NONE;
    std::string lastMessage;

    DBIResult fail(DBIResult code, const std::string& context)
    {
        lastCode = code;
        lastMessage = DbiErrorText(code) + (context.empty() ? "" : "\n" + context);
        return code;
    }
    Cursor* cursor(hDBICur handle)
    {
        auto it = cursors.find(static_cast<std::uintptr_t>(handle));
        return it == cursors.end() ? nullptr : &it->second;
    }
};

ParadoxEngine::ParadoxEngine() : ParadoxEngine(DefaultAliasFile()) {}

ParadoxEngine::ParadoxEngine(fs::path aliasFile) : state_(std::make_unique<State>())
{
    state_->aliasFile = std::move(aliasFile);
}

ParadoxEngine::~ParadoxEngine() = default;

fs::path ParadoxEngine::DefaultAliasFile()
{
    if (const char* file = std::getenv("TAVIREXO_ALIASES"); file && *file)
        return file;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".config" / "tavirexo" / "aliases.ini";
}

DBIResult ParadoxEngine::Init() { return DBIERR_NONE; }
DBIResult ParadoxEngine::Exit() { return DBIERR_NONE; }

DBIResult ParadoxEngine::ReadSysVersion(EngineVersionInfo& info)
{
    info = {};
    info.Version = kVersion;
    info.BuildDate = EncodeEngineDate(2026, 12, 17);
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::DecodeEngineDate(DBIDATE date, std::uint16_t& month, std::uint16_t& day, std::int16_t& year)
{
    int y, m, d;
    if (!SplitEngineDate(date, y, m, d)) {
        std::lock_guard lock(state_->mutex);
        return state_->fail(DBIERR_INVALIDPARAM, "Date: " + std::to_string(date));
    }
    month = static_cast<std::uint16_t>(m);
    day = static_cast<std::uint16_t>(d);
    year = static_cast<std::int16_t>(y);
    return DBIERR_NONE;
}

// The alias file, read again only when it changed. A missing file has no aliases, like an
// engine with an empty configuration; one too big to be an alias file is refused.
DBIResult ParadoxEngine::LoadAliases(std::shared_ptr<const AliasFile>& aliases)
{
    const std::string shown = "Alias file: " + state_->aliasFile.string();
    struct stat st {};
    if (rtl::Sys().stat(state_->aliasFile.c_str(), &st) != 0) {
        if (state_->aliasStamp) {
            state_->aliasStamp.reset();
            state_->aliases = std::make_shared<AliasFile>();
            state_->aliasesVersion = nextAliasesVersion();
        }
        aliases = state_->aliases;
        return DBIERR_NONE;
    }
    if (state_->aliasStamp && *state_->aliasStamp == stampOf(st) && state_->aliasesKept) {
        aliases = state_->aliases;
        return DBIERR_NONE;
    }
    if (!S_ISREG(st.st_mode))
        return state_->fail(DBIERR_INVALIDCONFIG, shown + "\nnot a regular file");
    if (static_cast<std::uintmax_t>(st.st_size) > AliasFile::kMaxBytes)
        return state_->fail(DBIERR_INVALIDCONFIG, shown + "\nthe file has " + std::to_string(st.st_size) +
                                                      " bytes; an alias file has at most " +
                                                      std::to_string(AliasFile::kMaxBytes));
    // Read up to the limit: the file may have grown since it was measured.
    std::unique_ptr<AliasFile> read;
    struct stat opened {};
    const long long started = nowNs();
    try {
        read = AliasFile::Read(state_->aliasFile, opened);
    } catch (const rtl::EInOutError& e) {
        switch (e.ErrorCode()) {
        case EFBIG:
            return state_->fail(DBIERR_INVALIDCONFIG,
                                shown + "\nthe file has more than " + std::to_string(AliasFile::kMaxBytes) + " bytes");
        case EISDIR:
        case EINVAL: return state_->fail(DBIERR_INVALIDCONFIG, shown + "\nnot a regular file");
        case EIO: return state_->fail(DBIERR_READERR, shown + "\n" + std::strerror(EIO));
        default: return state_->fail(DBIERR_OSACCESS, shown + "\n" + std::strerror(e.ErrorCode()));
        }
    }
    state_->aliases = std::move(read);
    state_->aliasStamp = stampOf(opened);
    state_->aliasesKept = settled(*state_->aliasStamp, started);
    state_->aliasesVersion = nextAliasesVersion();
    aliases = state_->aliases;
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::GetAliasNames(std::vector<std::string>& names)
{
    std::lock_guard lock(state_->mutex);
    std::shared_ptr<const AliasFile> aliases;
    if (DBIResult result = LoadAliases(aliases); result != DBIERR_NONE)
        return result;
    const AliasNames& all = aliases->Names();
    names.clear();
    names.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        names.emplace_back(all[i]);
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::GetAliasNameList(std::shared_ptr<const AliasNames>& names, std::uint64_t& version)
{
    std::lock_guard lock(state_->mutex);
    std::shared_ptr<const AliasFile> aliases;
    if (DBIResult result = LoadAliases(aliases); result != DBIERR_NONE)
        return result;
    names = std::shared_ptr<const AliasNames>(aliases, &aliases->Names());
    version = state_->aliasesVersion;
    return DBIERR_NONE;
}

std::uint64_t ParadoxEngine::AliasesVersion()
{
    std::lock_guard lock(state_->mutex);
    std::shared_ptr<const AliasFile> aliases;
    return LoadAliases(aliases) == DBIERR_NONE ? state_->aliasesVersion : 0;
}

DBIResult ParadoxEngine::GetAliasParams(const std::string& alias, std::vector<std::string>& params)
{
    std::lock_guard lock(state_->mutex);
    std::shared_ptr<const AliasFile> aliases;
    if (DBIResult result = LoadAliases(aliases); result != DBIERR_NONE)
        return result;
    const std::size_t found = aliases->Find(alias);
    if (found == AliasFile::kNone)
        return state_->fail(DBIERR_UNKNOWNDB, "Alias: " + alias);
    // A NUL byte would end the value where the file does not: no folder is taken from such a line.
    if (const std::size_t line = aliases->NulLine(found); line != 0)
        return state_->fail(DBIERR_INVALIDCONFIG, "Alias: " + alias + "\nAlias file: " + state_->aliasFile.string() +
                                                      "\nline " + std::to_string(line) + " has a NUL byte");
    std::string section;
    if (!aliases->Lines(found, section)) {
        const int error = errno;
        return state_->fail(error == EIO ? DBIERR_READERR : DBIERR_OSACCESS,
                            "Alias file: " + state_->aliasFile.string() + "\n" + std::strerror(error));
    }
    // TYPE says what kind of alias it is and is no parameter. A standard alias (no TYPE, or
    // TYPE=STANDARD) lists its PATH first: callers take line one as the directory.
    const std::vector<AliasFile::Param> given = AliasFile::Params(section);
    std::string type = "STANDARD";
    for (const auto& [key, value] : given)
        if (FoldName(key) == "TYPE")
            type = FoldName(value);
    std::vector<std::string> lines;
    for (const auto& [key, value] : given) {
        const std::string folded = FoldName(key);
        if (folded == "TYPE")
            continue;
        std::string line = std::string(key) + "=" + std::string(value);
        if (type == "STANDARD" && folded == "PATH")
            lines.insert(lines.begin(), std::move(line));
        else
            lines.push_back(std::move(line));
    }
    params = std::move(lines);
    return DBIERR_NONE;
}

// The folder's listing, made again only when the folder changed.
std::shared_ptr<const paradox::Folder> ParadoxEngine::ListFolder(const fs::path& folder)
{
    struct stat st {};
    if (rtl::Sys().stat(folder.c_str(), &st) != 0)
        return std::make_shared<paradox::Folder>(folder);
    auto& slot = state_->folders[folder];
    if (!slot.folder || !(slot.stamp == stampOf(st)) || !slot.kept) {
        const long long started = nowNs();
        slot.stamp = stampOf(st);
        slot.folder = std::make_shared<paradox::Folder>(folder);
        slot.kept = settled(slot.stamp, started);
    }
    return slot.folder;
}

DBIResult ParadoxEngine::OpenTable(const std::string& databaseName, const std::string& tableName, bool exclusive,
                                   hDBICur& cursor)
{
    std::lock_guard lock(state_->mutex);
    const fs::path folder = databaseName.empty() ? fs::path(".") : fs::path(databaseName);
    // The system takes a name only up to a NUL byte: "/data\0/T.DB" would open the folder itself.
    if (hasNul(databaseName) || hasNul(tableName))
        return state_->fail(DBIERR_INVALIDPARAM, "Table: a name with a NUL byte");
    const std::shared_ptr<const paradox::Folder> listing = ListFolder(folder);
    const fs::path path = listing->Find(tableName);
    const std::string shown = "Table: " + (folder / tableName).string();
    if (path.empty())
        return state_->fail(DBIERR_NOSUCHTABLE, shown);

    rtl::UniqueFd file(rtl::Sys().open(path.c_str(), O_RDONLY, 0));
    if (!file.Valid())
        return state_->fail(errno == ENOENT ? DBIERR_NOSUCHTABLE : DBIERR_OSACCESS,
                            shown + "\n" + std::strerror(errno));
    if (rtl::Sys().flock(file.Get(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
        return state_->fail(errno == EWOULDBLOCK ? DBIERR_FILEBUSY : DBIERR_OSACCESS, shown);

    // The header, read through the locked descriptor: its size is the 16-bit number at offset 2.
    std::string head;
    for (std::size_t want : {std::size_t{0x800}, std::size_t{0x10000}}) {
        if (!readAt(file.Get(), head, want, 0))
            return state_->fail(DBIERR_READERR, shown + "\n" + std::strerror(errno));
        if (head.size() < 0x800 ||
            static_cast<std::uint8_t>(head[2]) + (static_cast<std::uint8_t>(head[3]) << 8) <= 0x800)
            break;
    }

    struct stat st {};
    if (rtl::Sys().fstat(file.Get(), &st) != 0)
        return state_->fail(DBIERR_READERR, shown + "\n" + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return state_->fail(DBIERR_NOSUCHTABLE, shown + "\nnot a file");

    State::Cursor opened;
    try {
        opened.meta = paradox::LoadTableMeta(*listing, path, head, static_cast<std::uint64_t>(st.st_size));
    } catch (const paradox::FormatError& e) {
        return state_->fail(e.Code(), shown + "\n" + e.what());
    } catch (const std::bad_alloc&) {
        return state_->fail(DBIERR_FILECORRUPT, shown);
    }
    opened.file = std::move(file);
    opened.path = path;
    opened.listing = listing;
    const std::uintptr_t handle = state_->nextHandle++;
    state_->cursors.emplace(handle, std::move(opened));
    cursor = static_cast<hDBICur>(handle);
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::CloseCursor(hDBICur cursor)
{
    std::lock_guard lock(state_->mutex);
    if (!state_->cursors.erase(static_cast<std::uintptr_t>(cursor)))
        return state_->fail(DBIERR_INVALIDHNDL, "");
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::GetIndexDescs(hDBICur cursor, std::vector<IndexDesc>& indexes)
{
    std::lock_guard lock(state_->mutex);
    auto* open = state_->cursor(cursor);
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, "");
    paradox::LoadTableIndexes(*open->listing, open->path, open->meta);
    if (open->meta.indexError != DBIERR_NONE)
        return state_->fail(open->meta.indexError, "Table: " + open->path.string() + "\n" + open->meta.indexMessage);
    indexes = open->meta.indexes;
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::GetCursorProps(hDBICur cursor, CURProps& props)
{
    std::lock_guard lock(state_->mutex);
    const auto* open = state_->cursor(cursor);
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, "");
    props = {};
    props.ValCheckCount = static_cast<std::uint16_t>(open->meta.valChecks.size());
    props.RefIntCount = static_cast<std::uint16_t>(open->meta.refInts.size());
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::ReadRIntDesc(hDBICur cursor, std::uint16_t seqNo, RINTDesc& desc)
{
    std::lock_guard lock(state_->mutex);
    const auto* open = state_->cursor(cursor);
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, "");
    if (seqNo < 1 || seqNo > open->meta.refInts.size())
        return state_->fail(DBIERR_OUTOFRANGE, "Table: " + open->path.string());
    desc = open->meta.refInts[seqNo - 1u];
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::ReadVChkDesc(hDBICur cursor, std::uint16_t seqNo, VCHKDesc& desc)
{
    std::lock_guard lock(state_->mutex);
    const auto* open = state_->cursor(cursor);
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, "");
    if (seqNo < 1 || seqNo > open->meta.valChecks.size())
        return state_->fail(DBIERR_OUTOFRANGE, "Table: " + open->path.string());
    desc = open->meta.valChecks[seqNo - 1u];
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::GetObjFromObj(hDBIObj object, DBIOBJType type, hDBIObj& result)
{
    std::lock_guard lock(state_->mutex);
    if (!state_->cursor(object))
        return state_->fail(DBIERR_INVALIDHNDL, "");
    if (type == objCURSOR) {
        result = object;
        return DBIERR_NONE;
    }
    if (type != objDATABASE)
        return state_->fail(DBIERR_INVALIDPARAM, "");
    // Callers only test that a database stands behind the cursor; its handle is never dereferenced.
    result = static_cast<hDBIObj>(std::uintptr_t{1} << 40);
    return DBIERR_NONE;
}

std::string ParadoxEngine::ErrorMessage(DBIResult code) const
{
    std::lock_guard lock(state_->mutex);
    return code == state_->lastCode ? state_->lastMessage : DbiErrorText(code);
}

}  // namespace dbengine
