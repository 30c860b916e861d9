// The current engine, the engine calls by name, Check, result texts and engine dates.
#include "platform/dbengine/Engine.h"

#include "platform/dbengine/AliasNames.h"
#include "platform/dbengine/ParadoxEngine.h"
#include "platform/rtl/Exceptions.h"

#include <mutex>
#include <utility>

namespace dbengine {

// Keeps one process-wide engine slot behind a mutex and forwards the free engine calls to whatever
// it holds. CurrentEngine fills an empty slot with a ParadoxEngine, and a ScopedEngine swaps
// another in for its lifetime. Check turns a result code into an exception, and the date functions
// convert between day numbers and civil dates by counting in years that start in March.
Engine::~Engine() = default;

DBIResult Engine::GetAliasNameList(std::shared_ptr<const AliasNames>& names, std::uint64_t& version)
{
    // The version first: a change while the names are read shows as a newer version later.
    const std::uint64_t current = AliasesVersion();
    std::vector<std::string> all;
    if (DBIResult result = GetAliasNames(all); result != DBIERR_NONE)
        return result;
    auto list = std::make_shared<AliasNames>();
    for (const std::string& name : all)
        list->Add(name);
    // Both outputs are written only on success; a failed read leaves the caller's list and version
    // alone.
    names = std::move(list);
    version = current;
    return DBIERR_NONE;
}

namespace {

std::mutex engineMutex;

std::shared_ptr<Engine>& currentSlot()
{
    // Being local, the slot is built on first use, whatever order other files' statics are
    // initialised in.
    static std::shared_ptr<Engine> engine;
    return engine;
}

}  // namespace

Engine& CurrentEngine()
{
    // The lock covers choosing the engine, not using it: the returned reference holds no
    // ownership, so the engine must not be swapped out during a call.
    std::lock_guard lock(engineMutex);
    auto& slot = currentSlot();
    if (!slot)
        slot = std::make_shared<ParadoxEngine>();
    return *slot;
}

ScopedEngine::ScopedEngine(std::shared_ptr<Engine> engine)
{
    std::lock_guard lock(engineMutex);
    // Each scope restores what it found, so nested scopes must end in reverse order.
    previous_ = std::exchange(currentSlot(), std::move(engine));
}

ScopedEngine::~ScopedEngine()
{
    std::lock_guard lock(engineMutex);
    // If this drops the last owner, the engine is destroyed under the lock, so its destructor must
    // not call CurrentEngine.
    currentSlot() = std::move(previous_);
}

std::string DbiErrorText(DBIResult code)
{
    switch (code) {
    case DBIERR_NONE: return "Operation succeeded.";
    case DBIERR_NOTINITIALIZED: return "Engine not initialized.";
    case DBIERR_INVALIDHNDL: return "Invalid handle to the function.";
    case DBIERR_INVALIDPARAM: return "Invalid parameter.";
    case DBIERR_INVALIDCONFIG: return "Invalid configuration file.";
    case DBIERR_NOSUCHTABLE: return "Table does not exist.";
    case DBIERR_UNKNOWNDB: return "Unknown database.";
    case DBIERR_OUTOFRANGE: return "Number is out of range.";
    case DBIERR_NOLINKEDTABLE: return "A table named by a rule or lookup does not exist.";
    case DBIERR_HEADERCORRUPT: return "Corrupt table/index header.";
    case DBIERR_FILECORRUPT: return "Corrupt file - other than header.";
    case DBIERR_OLDVERSION: return "Validity check file is out of date.";
    case DBIERR_NOTSUPPORTED: return "File version not supported.";
    case DBIERR_INDEXOUTOFDATE: return "Index is out of date.";
    case DBIERR_INVALIDFIELDNAME: return "Invalid field name.";
    case DBIERR_OSACCESS: return "Operating system access denied.";
    case DBIERR_READERR: return "Read failure.";
    case DBIERR_FILEBUSY: return "Table is busy.";
    case DBIERR_NOTSUFFTABLERIGHTS: return "Insufficient table rights for operation. Password is required.";
    default: return "General database engine error.";
    }
}

DBIResult DbiInit(const void*) { return CurrentEngine().Init(); }
DBIResult DbiExit() { return CurrentEngine().Exit(); }
// Cursors go to the engine current now, so a table's handle is meaningful here only while that
// table's engine is the current one.
DBIResult DbiGetCursorProps(hDBICur cursor, CURProps& props) { return CurrentEngine().GetCursorProps(cursor, props); }
DBIResult ReadRIntDesc(hDBICur cursor, std::uint16_t seqNo, RINTDesc& desc)
{
    return CurrentEngine().ReadRIntDesc(cursor, seqNo, desc);
}
DBIResult ReadVChkDesc(hDBICur cursor, std::uint16_t seqNo, VCHKDesc& desc)
{
    return CurrentEngine().ReadVChkDesc(cursor, seqNo, desc);
}
DBIResult DbiGetObjFromObj(hDBIObj object, DBIOBJType type, hDBIObj& result)
{
    return CurrentEngine().GetObjFromObj(object, type, result);
}
DBIResult ReadSysVersion(EngineVersionInfo& info) { return CurrentEngine().ReadSysVersion(info); }
DBIResult DecodeEngineDate(DBIDATE date, std::uint16_t& month, std::uint16_t& day, std::int16_t& year)
{
    return CurrentEngine().DecodeEngineDate(date, month, day, year);
}

void Check(DBIResult result)
{
    if (result != DBIERR_NONE)
        throw rtl::EDatabaseError(CurrentEngine().ErrorMessage(result), result);
}

namespace {

// Days from 0001-01-01 (day 0 here) to the given civil date; the usual era-based algorithm.
long daysFromCivil(long y, unsigned m, unsigned d)
{
    // January and February count with the year before, which puts the leap day last in the year.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years; eras are 400 years, or
    // 146097 days.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February 11. For 0001-01-01, y is 0 and doy is (153 * 10 + 2) / 5
    // = 306, so the result is 306 - 306 = 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 306;  // 0 = 0001-01-01 (0000-03-01 is -306)
}

}  // namespace

DBIDATE EncodeEngineDate(int year, int month, int day)
{
    return static_cast<DBIDATE>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 1);
}

bool SplitEngineDate(DBIDATE date, int& year, int& month, int& day)
{
    if (date == 0 || date > 3652059)  // 9999-12-31
        return false;
    // Undoes the + 1 and the - 306 of encoding; z is positive here, so plain division finds the
    // era.
    long z = static_cast<long>(date) - 1 + 306;
    const long era = z / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On an era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day number 1 arrives with doy 306: mp is 1532 / 153 = 10, day 306 - 306 + 1 = 1, month 1,
    // and the year goes from 0 to 1 below because January belongs to the next civil year.
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<long>(yoe) + era * 400 + (month <= 2));
    return true;
}

}  // namespace dbengine
