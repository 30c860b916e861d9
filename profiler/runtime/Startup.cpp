// Start-up, options, the procedure list and the management exports.
//
// PROFILE.INI and PROFLST.ASC lie beside the host executable; the result files are named
// after it (Results.cpp). The host calls these exports from one thread while no
// instrumented code runs elsewhere, so none of them takes the hooks' lock.
#include "profiler/runtime/tempracore.h"

#include "profiler/runtime/Runtime.h"
#include "profiler/runtime/System.h"
#include "profiler/runtime/TextFiles.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace tempra {

namespace {
// Shared by resultFilePath and programFolderFile: each call overwrites the path the last one
// returned, so a caller that needs it longer copies it into a string first. Paths beyond 4095
// bytes are cut.
char pathBuffer[4096];

void setPath(const std::string& path)
{
    std::size_t n = path.copy(pathBuffer, sizeof pathBuffer - 1);
    pathBuffer[n] = 0;
}

// The copy comes from malloc because freeNames gives it back with std::free. The closing NUL is
// not counted in the length kept beside the text.
char* duplicate(const std::string& s)
{
    char* p = static_cast<char*>(std::malloc(s.size() + 1));
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = 0;
    return p;
}

[[noreturn]] void fatal(const char* caption, const std::string& text) { stopHost(caption, text); }

// Integer as the class library's Val reads it: leading blanks, a sign, "$" or "0x" for
// hexadecimal; nothing may follow. False when the text is no number or out of range.
bool parseNumber(const std::string& text, long long& value)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    }
    // Catches an empty text as well as a lone sign or a lone prefix such as "$" or "0x".
    if (i == text.size())
        return false;
    long long n = 0;
    for (; i < text.size(); ++i) {
        int digit = std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
                    : base == 16 && std::isxdigit(static_cast<unsigned char>(text[i]))
                        ? std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 10
                        : -1;
        if (digit < 0 || digit >= base)
            return false;
        // For "$1F" n becomes 1, then 1 * 16 + 15 = 31. Testing the limit after each digit keeps n
        // from overflowing however long the text is. The sign is applied later, so -2147483648 is
        // refused too.
        n = n * base + digit;
        if (n > 0x7FFFFFFFLL)
            return false;
    }
    value = negative ? -n : n;
    return true;
}

void registerName(int n, const std::string& name)
{
    if (n >= kPauseProcedure)
        fatal("Tempra - ERROR", "Too many Procedures");
    if (g.names[n].text)
        return;  // the first line wins
    std::string bytes = fileBytes(name);
    g.names[n] = {duplicate(name), name.size(), duplicate(bytes), bytes.size()};
    g.records[n] = ProcedureRecord{0, 0, 0, static_cast<int16_t>(n), 0, false};
    for (auto& counts : g.recursion)
        counts[n] = 0;
}

// Gives procedures that share the text after the first dot one positive group number. With 0
// "TA.Run", 1 "Main" and 2 "TB.Run", procedures 0 and 2 get group 1, while procedure 1 has no dot
// and stays at 0. Names are compared pairwise, so the cost can grow with the square of the list's
// length.
void buildInheritedGroups()
{
    const int h = g.highest;
    std::string* methods = new std::string[h + 1];
    bool* hasMethod = new bool[h + 1];
    for (int k = 0; k <= h; ++k) {
        g.records[k].group = 0;
        const std::string_view name = g.names[k].view();
        const std::size_t dot = name.find('.');
        hasMethod[k] = dot != std::string_view::npos;
        if (hasMethod[k])
            methods[k] = name.substr(dot + 1);
    }
    // Groups count up from 1 and 0 means none, so -2 matches neither.
    g.records[kPauseProcedure].group = -2;
    int16_t group = 0;
    for (int k = 0; k < h; ++k) {
        // A positive group was handed out by an earlier k, whose inner loop has already reached
        // all later namesakes.
        if (g.records[k].group > 0 || !hasMethod[k])
            continue;
        ++group;
        g.records[k].group = group;
        for (int j = k + 1; j <= h; ++j)
            if (g.records[j].group <= 0 && hasMethod[j] && methods[j] == methods[k])
                g.records[j].group = group;
    }
    delete[] methods;
    delete[] hasMethod;
}

void readProcedureList()
{
    if (g.options.pmr) {
        std::string pmr = resultFilePath("PMR");
        if (!createEmpty(pmr))
            fatal("Tempra - ERROR at file access", pmr);
    }
    g.highest = 0;
    std::string listPath = programFolderFile("PROFLST.ASC");
    auto lines = readTextLines(listPath);
    if (!lines)
        fatal("Tempra - ERROR at file access", listPath);
    for (const std::string& line : *lines) {
        // In "12,TA.Run" the name is everything after the first comma, further commas included.
        // Lines without a comma, or without a number before it, are passed over.
        std::size_t comma = line.find(',');
        long long number = 0;
        if (comma == std::string::npos || !parseNumber(line.substr(0, comma), number))
            continue;
        // 10001 passes here but is refused by registerName, since that entry belongs to the
        // counting pause.
        if (number > kPauseProcedure)
            fatal("Tempra - ERROR", "Too many procedures");
        if (number < 0)
            continue;  // would lie outside the tables
        registerName(static_cast<int>(number), line.substr(comma + 1));
        if (number > g.highest)
            g.highest = static_cast<int16_t>(number);
    }
    if (g.options.inherited) {
        buildInheritedGroups();
    } else {
        for (auto& record : g.records)
            record.group = 0;
    }
}

void readDeactivationList()
{
    if (!g.options.deactivate)
        return;
    std::string path = resultFilePath("SWO");
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // A missing list is created empty and switches nothing off.
        createEmpty(path);
        return;
    }
    auto lines = readTextLines(path);
    if (!lines)
        fatal("Tempra - ERROR at file access", path);
    for (const std::string& line : *lines) {
        if (textLength(line) < 2)
            continue;
        // Names must match exactly, and the search ends at the first hit: of two procedures with
        // the same name only the lower number is deactivated. Using k for both tables relies on
        // the records lying in number order.
        for (int k = 0; k <= g.highest; ++k) {
            if (g.names[k].text && line == g.names[k].view()) {
                g.records[k].deactivated = true;
                break;
            }
        }
    }
}

void readOptions()
{
    const std::string ini = programFolderFile("PROFILE.INI");
    // A missing key counts as 0, and readIniInt takes leading digits only: "1" or "2x" switches an
    // option on, "yes" reads as 0 and leaves it off.
    auto option = [&](const char* key) { return readIniInt(ini, "PROFILER", key, 0) != 0; };
    Options& o = g.options;
    o.inherited = option("INHERITED");
    o.autostart = option("AUTOSTART");
    o.pmr = option("PMR");
    o.summary = option("SUMMARY");
    o.details = option("DETAILS");
    o.threads = option("THREADS");
    o.deactivate = option("DEACTIVATE");
    o.asciiExport = option("ASCIIEXPORT");
    o.cycles = option("CYCLES");
    g.threads = o.threads;
    g.mergeInherited = o.inherited;
}
}  // namespace

namespace {
// The host's path as it was at start: a program file replaced while it runs (rebuilt,
// reinstalled) reads as ".../prog (deleted)" afterwards, and its results must still go beside
// the new one. A fixed buffer, so the post-mortem writer may still use it during exit.
char hostPath[4096];

void takeHostPath()
{
    std::size_t n = hostExecutable().copy(hostPath, sizeof hostPath - 1);
    hostPath[n] = 0;
}

std::filesystem::path host()
{
    // Covers path requests made before ProfGlobalInit1 has stored the path.
    if (!hostPath[0])
        takeHostPath();
    return hostPath;
}
}  // namespace

const char* resultFilePath(const char* extension)
{
    std::filesystem::path p = host();
    // Only the last extension of the file name is replaced: /opt/demo and /opt/demo.bin both give
    // /opt/demo.TXT for "TXT".
    p.replace_extension(std::string(".") + extension);
    setPath(p.string());
    return pathBuffer;
}

const char* programFolderFile(const char* name)
{
    setPath((host().parent_path() / name).string());
    return pathBuffer;
}

void freeNames()
{
    for (auto& name : g.names) {
        std::free(name.text);
        std::free(name.fileBytes);
        // With the pointers back at null a second call frees nothing, and registerName sees the
        // entry as vacant.
        name = {nullptr, 0, nullptr, 0};
    }
}

void resetStatistics(int highest)
{
    // Start-up code finds a record by its procedure number, so record k has to be back at index k
    // before the counters are cleared for a new run.
    sortRecords(0, highest, SortKey::Number);
    for (auto& record : g.records) {
        record.own = 0;
        record.children = 0;
        record.calls = 0;
    }
    for (auto& slot : g.slots) {
        for (auto& frame : slot.frames)
            frame = kFrameTemplate;
        slot.clock = 0;
    }
    abandonAllStacks();
    for (auto& id : g.threadIds)
        id = 0;
    // All ids were cleared just before, so the calling thread starts as the owner of slot 0. The
    // generation changes because this id was not set by registration.
    assignSlot(0, currentThreadId());
    ++g.slotGeneration;
}

}  // namespace tempra

using namespace tempra;

extern "C" {

bool ProfGlobalInit1(void)
{
    g.active = false;
    g.threads = false;
    // The hooks without THREADS never look at the lock: a ProfStop of THREADS mode whose
    // ProfEnter comes after this restart must not keep it.
    unlockHooks();
    g.runCounter = 0;
    g.postMortemWritten = false;
    g.toldKeptWindows1252 = false;
    abandonAllStacks();
    g.highest = 0;
    // Must precede readOptions, which looks for PROFILE.INI in the folder of this path.
    takeHostPath();
    readOptions();
    for (int k = 0; k < kProcedureCount; ++k)
        g.records[k] = ProcedureRecord{0, 0, 0, static_cast<int16_t>(k), 0, false};
    resetStatistics(kProcedureCount - 1);
    // registerName keeps the first name it finds, so names left from an earlier start would win
    // over the new list.
    freeNames();
    return !g.options.pmr;
}

// Second half of the start, relying on the options ProfGlobalInit1 has read. The procedure list
// comes before the deactivation list, which is matched against its names up to g.highest;
// measuring is switched on only once both are in place.
void ProfGlobalInit2(void)
{
    if (!g.options.pmr)
        truncateResultFiles();
    readProcedureList();
    if (!g.options.pmr)
        readDeactivationList();
    if (g.options.autostart)
        g.active = true;
    if (g.options.pmr)
        installPostMortemHandlers();
}

// Returns the count including the caller, while ProfMustBeUnInitialised returns the count before
// its decrement. Three modules get 1, 2, 3 on the way in and 3, 2, 1 on the way out, so 1 marks
// the last one.
int32_t ProfIsInitialised(void) { return ++g.moduleCounter; }

int32_t ProfMustBeUnInitialised(void) { return g.moduleCounter--; }

void ProfActivate(void) { g.active = true; }

// Open calls are dropped with the stacks, so a later ProfActivate starts from empty stacks and not
// from frames entered before the break.
void ProfDeActivate(void)
{
    g.active = false;
    abandonAllStacks();
}

bool ProfIstAktiv(void) { return g.active; }

void ProfResultatLoeschen(void)
{
    for (int k = 0; k < kProcedureCount; ++k) {
        ProcedureRecord& record = g.records[k];
        record.own = record.children = record.calls = 0;
        record.number = static_cast<int16_t>(k);
    }
    std::memset(g.recursion, 0, sizeof g.recursion);
    for (auto& slot : g.slots)
        for (auto& frame : slot.frames)
            frame = kFrameTemplate;
}

// The list must be read again before names are available after this call.
void ProfUnInitTimer(void)
{
    g.active = false;
    g.options.pmr = false;
    freeNames();
}

}  // extern "C"
