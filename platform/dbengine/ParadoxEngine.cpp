// The engine over Paradox files: cursors with advisory locks, metadata loaded at open, aliases.
#include "platform/dbengine/ParadoxEngine.h"

#include "platform/dbengine/ParadoxFormat.h"
#include "platform/dbengine/ParadoxTable.h"
#include "platform/rtl/IniFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dbengine {

namespace fs = std::filesystem;

namespace {

// An open .DB file holding an advisory lock for as long as the cursor lives.
class LockedFile {
public:
    LockedFile() = default;
    explicit LockedFile(int fd) : fd_(fd) {}
    LockedFile(LockedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    LockedFile& operator=(LockedFile&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~LockedFile() { reset(); }
    int fd() const { return fd_; }

private:
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);  // also releases the lock
        fd_ = -1;
    }
    int fd_ = -1;
};

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

struct ParadoxEngine::State {
    struct Cursor {
        LockedFile file;
        fs::path path;
        paradox::TableMeta meta;
    };
    fs::path aliasFile;
    std::mutex mutex;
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

DBIResult ParadoxEngine::GetAliasNames(std::vector<std::string>& names)
{
    // A missing or unreadable file has no aliases, like an engine with an empty configuration.
    names = rtl::TIniFile(state_->aliasFile.string()).ReadSections();
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::GetAliasParams(const std::string& alias, std::vector<std::string>& params)
{
    rtl::TIniFile ini(state_->aliasFile.string());
    if (!ini.SectionExists(alias)) {
        std::lock_guard lock(state_->mutex);
        return state_->fail(DBIERR_UNKNOWNDB, "Alias: " + alias);
    }
    // TYPE says what kind of alias it is and is no parameter. A standard alias (no TYPE, or
    // TYPE=STANDARD) lists its PATH first: callers take line one as the directory.
    const std::vector<std::string> keys = ini.ReadSection(alias);
    const std::string type = upper(ini.ReadString(alias, "TYPE", "STANDARD"));
    std::vector<std::string> lines;
    for (const auto& key : keys) {
        if (upper(key) == "TYPE")
            continue;
        std::string line = key + "=" + ini.ReadString(alias, key, "");
        if (type == "STANDARD" && upper(key) == "PATH")
            lines.insert(lines.begin(), std::move(line));
        else
            lines.push_back(std::move(line));
    }
    params = std::move(lines);
    return DBIERR_NONE;
}

DBIResult ParadoxEngine::OpenTable(const std::string& databaseName, const std::string& tableName, bool exclusive,
                                   hDBICur& cursor)
{
    std::lock_guard lock(state_->mutex);
    const fs::path folder = databaseName.empty() ? fs::path(".") : fs::path(databaseName);
    const paradox::Folder listing(folder);
    const fs::path path = listing.Find(tableName);
    const std::string shown = "Table: " + (folder / tableName).string();
    if (path.empty())
        return state_->fail(DBIERR_NOSUCHTABLE, shown);

    LockedFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd() < 0)
        return state_->fail(errno == ENOENT ? DBIERR_NOSUCHTABLE : DBIERR_OSACCESS,
                            shown + "\n" + std::strerror(errno));
    if (::flock(file.fd(), (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0)
        return state_->fail(errno == EWOULDBLOCK ? DBIERR_FILEBUSY : DBIERR_OSACCESS, shown);

    // The header, read through the locked descriptor: its size is the 16-bit number at offset 2.
    std::string head;
    for (std::size_t want : {std::size_t{0x800}, std::size_t{0x10000}}) {
        head.assign(want, '\0');
        std::size_t got = 0;
        while (got < want) {
            ssize_t n = ::pread(file.fd(), head.data() + got, want - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return state_->fail(DBIERR_READERR, shown + "\n" + std::strerror(errno));
            if (n == 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        head.resize(got);
        if (got < 0x800 || static_cast<std::uint8_t>(head[2]) + (static_cast<std::uint8_t>(head[3]) << 8) <= 0x800)
            break;
    }

    State::Cursor opened;
    try {
        opened.meta = paradox::LoadTableMeta(listing, path, head);
    } catch (const paradox::FormatError& e) {
        return state_->fail(e.Code(), shown + "\n" + e.what());
    } catch (const std::bad_alloc&) {
        return state_->fail(DBIERR_FILECORRUPT, shown);
    }
    opened.file = std::move(file);
    opened.path = path;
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
    const auto* open = state_->cursor(cursor);
    if (!open)
        return state_->fail(DBIERR_INVALIDHNDL, "");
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
