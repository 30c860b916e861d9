// Tempracore's internal state: the fixed tables the hooks work on and the helpers the
// start-up, result, post-mortem and clock units share.
//
// Everything lives in one static object of trivially destructible types, so a host that
// exits while other threads still run hooks never meets a destroyed table; the procedure
// names are the only owned memory and are freed by ProfUnInitTimer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <string>
#include <string_view>

namespace tempra {

constexpr int kProcedureCount = 10002;  // 0..10000 from the list, 10001 the counting pause
constexpr int kPauseProcedure = 10001;
constexpr int kSlotCount = 32;
constexpr int kFrameCount = 1202;
constexpr int kMaxDepth = 1199;
constexpr int kCpuCount = 1024;  // processors told apart; beyond, numbers share an entry

// A frame of a slot's call stack. The group of the top frame and the clock copy the pause
// restores are read from the frame itself, so entering writes one clock and no top group.
struct ProfFrame {
    int64_t start;
    int64_t own;
    int64_t clockAtEntry;
    int16_t group;
    int16_t number;
    void* object;
};

struct ProcedureRecord {
    int64_t own;
    int64_t children;
    int64_t calls;
    int16_t number;
    int16_t group;
    bool deactivated;
};

// A slot's stack is reached through its top frame, frames[depth]: the hooks find the frame
// they work on with one load instead of an index computation.
struct ThreadSlot {
    ProfFrame* top;
    int64_t clock;
    // THREADS mode, kept by the slot's own thread: the processor its current own-time slice
    // began on, the hook work done on that processor by then, and its voluntary context
    // switches when last asked.
    int32_t sliceCpu;
    int64_t sliceWork;
    int64_t voluntarySwitches;
    ProfFrame frames[kFrameCount];
};

struct Options {
    bool inherited, autostart, pmr, summary, details, threads, deactivate, asciiExport, cycles;
};

// A name of the procedure list: its UTF-8 text and the bytes it has in the result files,
// kept ready so the post-mortem writer needs no conversion inside a signal handler.
struct ProcedureName {
    char* text;          // null: the procedure has no name
    std::size_t length;  // a name may hold any byte, NUL too
    char* fileBytes;
    std::size_t fileLength;
    std::string_view view() const { return {text, length}; }
};

struct alignas(64) Runtime {
    // Measurement core. What every hook reads shares the first cache line.
    bool active;
    bool threads;
    bool mergeInherited;  // the INHERITED option, where the hooks read it
    int64_t stopTime;
    int64_t startKorrEnter, startKorrExit, stopKorrExit;
    int64_t assKorrStop, assKorrStartEnter, assKorrStartExit;
    int64_t threadKorrEnter, threadKorrExit;
    uint32_t threadIds[kSlotCount + 1];  // the entry after the last slot stays 0
    uint32_t slotGeneration;             // changes whenever ids are set other than by registration
    // THREADS mode: hook work (ThreadKorr) done on each processor so far, under the lock.
    int64_t hookWork[kCpuCount];
    ProcedureRecord records[kProcedureCount];
    ThreadSlot slots[kSlotCount];
    int16_t recursion[kSlotCount][kProcedureCount];

    // Start-up and procedure list.
    Options options;
    ProcedureName names[kProcedureCount];
    int16_t highest;
    int32_t moduleCounter;

    // Results.
    uint32_t runCounter;
    char comment[1024];        // 255 characters of UTF-8
    bool toldKeptWindows1252;  // a result file could not become UTF-8: said once per start

    // Post-mortem.
    bool postMortemWritten;

    // Clock.
    double displayClock;
    double divisor;
    bool savedThreads;
};

extern Runtime g;
// The hooks' lock (the critical section of THREADS mode). Held only for a few instructions at a
// time, so it spins briefly and then gives the processor away instead of sleeping in the
// kernel; unlocking is a plain store, which keeps the THREADS-mode hooks cheap.
class alignas(64) HookLock {
public:
    bool tryLock() noexcept { return !locked_.exchange(true, std::memory_order_acquire); }
    void lock() noexcept
    {
        if (!tryLock())
            lockSlowly();
    }
    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

private:
    void lockSlowly() noexcept;
    std::atomic<bool> locked_{false};
};
extern HookLock g_lock;

// Frame template: start, own and clock 0, group 0, number -1, no object.
constexpr ProfFrame kFrameTemplate{0, 0, 0, 0, -1, nullptr};

// The calling thread's identifier, cached per thread (never 0).
uint32_t currentThreadId();

// Lock of the THREADS mode; a thread records whether it holds it, so a ProfStop whose
// ProfEnter never comes (measuring switched off in between) cannot leave it held.
void lockHooks();
void unlockHooks();

// Depth of a slot's stack: the number of open calls.
inline int depthOf(int slot)
{
    const ThreadSlot& s = g.slots[slot];
    return s.top ? static_cast<int>(s.top - s.frames) : 0;
}
inline void setDepth(int slot, int depth) { g.slots[slot].top = &g.slots[slot].frames[depth]; }

// Gives the slot to the calling thread, whose id is given.
void assignSlot(int slot, uint32_t id);

// Register the calling thread in a slot; stops the host when all 32 slots have open calls.
int registerThread(uint32_t id);

// Empties a slot's stack together with the recursion counts of its open frames.
void abandonStack(int slot);
// Empties every stack and clears every recursion count.
void abandonAllStacks();

// Sorts records lo..hi by procedure number, calls or own time (Shell's method).
enum class SortKey { Number, Calls, OwnTime };
void sortRecords(int lo, int hi, SortKey key);

// Result writing: the time text of the report, and the .TX2/.TXT/.BEN/.SWO writer that
// returns the number of called procedures.
std::string formatTime(double cycles);
int writeResults();

// Clock: the table snap of a measured clock, and the measurement itself.
double snapClock(double clock);
void measureClock();

// Start-up pieces used across units.
void resetStatistics(int highest);
void truncateResultFiles();
void installPostMortemHandlers();
void removePostMortemHandlers();
void freeNames();

// Host path helpers (beside the executable).
const char* resultFilePath(const char* extension);  // path with extension replaced, e.g. "TXT"
const char* programFolderFile(const char* name);    // folder of the host + name

}  // namespace tempra
