// The entry and exit hooks, the per-thread call stacks and the correction setters.
//
// The hooks never read the clock: the instrumented code passes the counter in and adds it
// to the address a hook returns. They touch only the static tables; in THREADS mode they
// also take the one lock and read the thread's cached identifier.
#include "profiler/runtime/tempracore.h"

#include "profiler/runtime/Runtime.h"
#include "profiler/runtime/System.h"

#include <cstddef>
#include <cstring>
#include <sched.h>
#include <unistd.h>
#include <sys/syscall.h>

namespace tempra {

Runtime g;
HookLock g_lock;

namespace {
// initial-exec: reached with one offset from the GOT, no call into the loader; one record, so
// a hook loads that offset once.
#define TEMPRA_TLS thread_local __attribute__((tls_model("initial-exec")))
struct PerThread {
    uint32_t id;  // cached gettid(), 0 until the first use
    bool holds;   // this thread holds the hooks' lock
    int slot;     // the slot found last, valid while slotGeneration is unchanged
    uint32_t slotGeneration;
    // THREADS mode: the processor of the hook under way and the hook work done there when its
    // counter reading ended the caller's slice (see takeTally).
    int tallyCpu;
    int64_t tallyWork;
    // What a hook returns when it records nothing; per thread so the caller's addition is no race.
    int64_t dummy;
};
TEMPRA_TLS PerThread self{};
#define dummySlot (self.dummy)

inline bool validNumber(int n) { return n >= 0 && n < kProcedureCount; }

// Slot of the calling thread: the scan stops at its own id, a free slot, or the last slot.
// -1 when the thread owns none.
inline int findSlot(uint32_t id)
{
    int i = 0;
    while (i < kSlotCount - 1 && g.threadIds[i] != id && g.threadIds[i] != 0)
        ++i;
    return g.threadIds[i] == id ? i : -1;
}

// The same, remembered per thread. Between changes of the generation the ids only change by
// registration, which never puts a thread's id before its first place nor a free slot before
// it; a slot taken over by another thread no longer holds the id.
__attribute__((noinline)) int findAndRememberSlot(uint32_t id)
{
    const int slot = findSlot(id);
    if (slot >= 0) {
        self.slot = slot;
        self.slotGeneration = g.slotGeneration;
    }
    return slot;
}

inline int slotOf(uint32_t id)
{
    const int slot = self.slot;
    if (__builtin_expect(g.threadIds[slot] == id && self.slotGeneration == g.slotGeneration, 1))
        return slot;
    return findAndRememberSlot(id);
}

inline void releaseIfHeld()
{
    if (self.holds) {
        self.holds = false;
        g_lock.unlock();
    }
}

[[noreturn]] void fatal(const char* caption, const char* text)
{
    releaseIfHeld();  // the exit handlers may still run hooks
    stopHost(caption, text);
}

__attribute__((noinline)) uint32_t fetchThreadId()
{
    self.id = static_cast<uint32_t>(::syscall(SYS_gettid));
    return self.id;
}

inline uint32_t threadId()
{
    const uint32_t id = self.id;
    return __builtin_expect(id != 0, 1) ? id : fetchThreadId();
}

inline void takeLock()
{
    if (!self.holds) {
        g_lock.lock();
        self.holds = true;
    }
}

inline void leaveLock() { releaseIfHeld(); }
}  // namespace

void HookLock::lockSlowly() noexcept
{
    do {
        for (int spins = 0; locked_.load(std::memory_order_relaxed); ++spins) {
            if (spins < 64)
                __builtin_ia32_pause();
            else
                sched_yield();
        }
    } while (!tryLock());
}

uint32_t currentThreadId() { return threadId(); }

void lockHooks() { takeLock(); }

void unlockHooks() { leaveLock(); }

void assignSlot(int slot, uint32_t id)
{
    ThreadSlot& s = g.slots[slot];
    g.threadIds[slot] = id;
    s.sliceCpu = -1;
    s.voluntarySwitches = voluntarySwitches();
}

int registerThread(uint32_t id)
{
    for (int i = 0; i < kSlotCount; ++i) {
        if (g.threadIds[i] == id || g.threadIds[i] == 0) {
            assignSlot(i, id);
            return i;
        }
    }
    for (int i = 0; i < kSlotCount; ++i) {
        if (depthOf(i) == 0) {
            assignSlot(i, id);
            return i;
        }
    }
    fatal("Tempra - ERROR", "Too many threads (Max. is 32)");
}

void abandonStack(int slot)
{
    ThreadSlot& s = g.slots[slot];
    for (int d = depthOf(slot); d >= 1; --d) {
        int n = s.frames[d].number;
        if (validNumber(n) && g.recursion[slot][n] > 0)
            --g.recursion[slot][n];
    }
    setDepth(slot, 0);
    s.frames[0].number = -1;  // an exit on the empty stack matches no procedure
}

void abandonAllStacks()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        setDepth(slot, 0);
        g.slots[slot].frames[0].number = -1;
    }
    std::memset(g.recursion, 0, sizeof g.recursion);
}

namespace {
// Every stack starts empty, also before the first start-up (the counts are zero already).
[[maybe_unused]] const bool kStacksReady = [] {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        setDepth(slot, 0);
        g.slots[slot].frames[0].number = -1;
    }
    return true;
}();
}  // namespace

namespace {

// The rare ends of the hooks, out of line so the common path keeps to the scratch
// registers.
__attribute__((noinline, cold)) int64_t* refused(bool locked)
{
    if (locked)
        releaseIfHeld();
    return &dummySlot;
}

[[noreturn]] __attribute__((noinline, cold)) void stackOverflow()
{
    fatal("Tempra 6.4", "Stack overflow (Max. stackdepth is 1200)");
}

// THREADS mode. Another thread's hook lengthens this thread's own-time slice only when it ran
// on the processor this thread was kept from: on the same processor, while this thread was
// ready to run. Each hook adds its cost (ThreadKorr) to its processor's hook work; a slice
// that ends takes out what others added to its processor meanwhile, unless the thread
// waited of its own accord (slept, joined, waited for a lock of the program: a voluntary
// context switch), or moved to another processor. Only the slot's own thread writes its
// frames, so no correction races the caller's addition to a start time.
__attribute__((noinline)) int64_t heldUpBy(ThreadSlot& s, int64_t others)
{
    const int64_t switches = voluntarySwitches();
    const bool waited = switches < 0 || switches != s.voluntarySwitches;
    s.voluntarySwitches = switches;
    return waited ? 0 : others;
}

inline int hookCpu()
{
    const int cpu = currentCpu();
    return cpu < 0 ? 0 : cpu % kCpuCount;  // not known: one processor for all
}

// The tallies are written under the lock and read without it.
inline int64_t hookWorkOn(int cpu) { return __atomic_load_n(&g.hookWork[cpu], __ATOMIC_RELAXED); }

// A slice is measured between two counter readings, so the hook work it loses is the tally's
// growth between those two instants: taken when a hook begins, before the lock (what other threads'
// hooks add while this one waits for it came after the counter reading that ended the slice), and
// again when a hook has let go of the lock, just before the caller's reading starts the next.
inline void takeTally()
{
    const int cpu = hookCpu();
    self.tallyCpu = cpu;
    self.tallyWork = hookWorkOn(cpu);
}

// The others' hook work to take out of the slice that ended at the tally's counter reading.
inline int64_t othersHookWork(ThreadSlot& s)
{
    const int64_t others = self.tallyWork - s.sliceWork;
    if (__builtin_expect(s.sliceCpu != self.tallyCpu || others <= 0, 1))
        return 0;
    return heldUpBy(s, others);
}

// This hook's own work, on the processor it began on; under the lock.
inline void countHook(ThreadSlot& s, int64_t cost)
{
    const int cpu = self.tallyCpu;
    __atomic_store_n(&g.hookWork[cpu], g.hookWork[cpu] + cost, __ATOMIC_RELAXED);
    s.sliceCpu = cpu;
}

// The start of the slot's next slice, once the lock is let go.
inline void startSlice(ThreadSlot& s) { s.sliceWork = hookWorkOn(s.sliceCpu); }

// Pushes a frame on the slot; the caller holds the lock in THREADS mode. Plain: a procedure
// number 0..10001 without the register-saving flag (the common case, inlined).
//
// Only what a later hook, a report or the post-mortem review reads is written: the root
// frame and the slot clock are not reset when a stack starts (the clock is only ever read
// as a difference), and a popped frame keeps its stale own time. The open-slot mask is kept
// in THREADS mode only.
template <bool Locked, bool Plain>
inline __attribute__((always_inline)) int64_t* enterOn(int slot, void* object, ProcedureNumber procedure)
{
    const int n = static_cast<int16_t>(procedure & 0xFFFF);
    const bool saved = !Plain && (procedure >> 16) != 0;
    if (!Plain && __builtin_expect(!validNumber(n), 0))
        return refused(Locked);
    ThreadSlot& s = g.slots[slot];
    ProfFrame* caller = s.top;
    int64_t clock = s.clock;
    if (__builtin_expect(caller != s.frames, 1)) {
        int64_t slice = g.stopTime - caller->start;
        if (saved)
            slice -= g.assKorrStop;
        if (Locked)
            slice -= othersHookWork(s);
        if (slice < 0)
            slice = 0;
        caller->own += slice;
        clock += slice;
        s.clock = clock;
    }
    if (__builtin_expect(caller >= &s.frames[kMaxDepth], 0))
        stackOverflow();
    ProfFrame* frame = caller + 1;
    s.top = frame;
    ++g.recursion[slot][n];
    ProcedureRecord& record = g.records[n];
    ++record.calls;
    frame->own = 0;
    frame->clockAtEntry = clock;
    frame->number = static_cast<int16_t>(n);
    frame->group = record.group;
    frame->object = object;
    if (Locked) {
        countHook(s, g.threadKorrEnter);
        releaseIfHeld();
        startSlice(s);
    }
    frame->start = saved ? g.assKorrStartEnter : g.startKorrEnter;
    return &frame->start;
}

// Pops a frame of the slot, in every case; the caller holds the lock in THREADS mode.
template <bool Locked>
__attribute__((noinline)) int64_t* exitGeneral(int slot, uint64_t time, ProcedureNumber procedure)
{
    const int n = static_cast<int16_t>(procedure & 0xFFFF);
    const bool saved = (procedure >> 16) != 0;
    const int d = depthOf(slot);
    ThreadSlot& s = g.slots[slot];
    ProfFrame* frame = s.top;
    if (!validNumber(n) || d == 0)
        return refused(Locked);
    if (frame->number != n) {
        abandonStack(slot);
        return refused(Locked);
    }
    ProfFrame* below = frame - 1;
    ProcedureRecord& record = g.records[n];
    int16_t& recursion = g.recursion[slot][n];
    const bool deactivated = record.deactivated;
    bool merged = deactivated;
    if (!deactivated && d > 1) {
        // The top group is the exiting frame's own (0, no group, never matches).
        const int16_t topGroup = frame->group == 0 ? int16_t(-1) : frame->group;
        merged =
            (g.mergeInherited && below->group == topGroup && below->number != n && below->object == frame->object) ||
            (recursion > 1 && n != kPauseProcedure);
    }
    const int64_t exitTime = static_cast<int64_t>(time) - (saved ? g.assKorrStop : g.stopKorrExit);
    g.stopTime = exitTime;
    int64_t slice = exitTime - frame->start;
    if (Locked)
        slice -= othersHookWork(s);
    if (slice < 0)
        slice = 0;
    s.clock += slice;
    const int64_t total = frame->own + slice;
    if (merged) {
        below->own += total;
        if (deactivated)
            record.calls = 0;
        // An inherited call was counted at its entry; it is counted once, not twice.
        --recursion;
    } else if (n == kPauseProcedure) {
        s.clock = frame->clockAtEntry;  // nothing inside the pause counts
    } else {
        record.own += total;
        record.children += s.clock - frame->clockAtEntry - total;
        --recursion;
    }
    s.top = below;
    if (Locked) {
        countHook(s, g.threadKorrExit);
        releaseIfHeld();
        startSlice(s);
    }
    below->start = saved ? g.assKorrStartExit : g.startKorrExit;
    return &below->start;
}

// Pops a frame of the slot; the caller holds the lock in THREADS mode. Inline only the
// common exit: a plain, active procedure that is neither the pause nor possibly merged into
// its caller (a recursion, or any exit when inherited calls are merged); the general exit
// gives the same result for everything else.
template <bool Locked>
inline __attribute__((always_inline)) int64_t* exitOn(int slot, uint64_t time, ProcedureNumber procedure)
{
    const int n = static_cast<int>(procedure);
    ThreadSlot& s = g.slots[slot];
    ProfFrame* frame = s.top;
    // The root frame's number is -1: an empty stack matches no valid number.
    if (__builtin_expect(procedure > static_cast<ProcedureNumber>(kPauseProcedure) || frame->number != n, 0))
        return exitGeneral<Locked>(slot, time, procedure);
    ProcedureRecord& record = g.records[n];
    int16_t& recursion = g.recursion[slot][n];
    if (__builtin_expect(record.deactivated | (n == kPauseProcedure) | (recursion > 1) | g.mergeInherited, 0))
        return exitGeneral<Locked>(slot, time, procedure);
    // The time arrives last (the counter read just before the call): everything that does
    // not need it is summed first, so little waits for it.
    const int64_t korr = g.stopKorrExit;
    const int64_t sliceStart = frame->start + korr + (Locked ? othersHookWork(s) : 0);
    const int64_t own = frame->own;
    const int64_t clock = s.clock;
    --recursion;
    // Children time is the clock's advance less the own time; the slice is in both.
    record.children += clock - frame->clockAtEntry - own;
    const int64_t recordOwn = record.own + own;
    asm volatile("" ::: "memory");
    g.stopTime = static_cast<int64_t>(time) - korr;
    int64_t slice = static_cast<int64_t>(time) - sliceStart;
    if (slice < 0)
        slice = 0;
    record.own = recordOwn + slice;
    s.clock = clock + slice;
    ProfFrame* below = frame - 1;
    s.top = below;
    if (Locked) {
        countHook(s, g.threadKorrExit);
        releaseIfHeld();
        startSlice(s);
    }
    below->start = g.startKorrExit;
    return &below->start;
}

// Any procedure number: the plain ones inline, the rest (refused numbers, register-saving
// procedures) out of line.
template <bool Locked>
__attribute__((noinline)) int64_t* enterGeneral(int slot, void* object, ProcedureNumber procedure)
{
    return enterOn<Locked, false>(slot, object, procedure);
}

template <bool Locked>
inline __attribute__((always_inline)) int64_t* enterAny(int slot, void* object, ProcedureNumber procedure)
{
    if (__builtin_expect(procedure <= static_cast<ProcedureNumber>(kPauseProcedure), 1))
        return enterOn<Locked, true>(slot, object, procedure);
    return enterGeneral<Locked>(slot, object, procedure);
}

// THREADS mode: the lock (normally taken by ProfStop), the thread's slot, and the other
// threads' open frames, which the hook's own cost is taken out of.
__attribute__((noinline)) int64_t* enterThreads(void* object, ProcedureNumber procedure)
{
    if (!validNumber(static_cast<int16_t>(procedure & 0xFFFF)))
        return refused(true);
    if (!self.holds)  // no ProfStop before: the slice ends here
        takeTally();
    takeLock();
    const uint32_t id = threadId();
    int slot = slotOf(id);
    if (slot < 0)
        slot = registerThread(id);
    return enterAny<true>(slot, object, procedure);
}

__attribute__((noinline)) int64_t* exitThreads(uint64_t time, ProcedureNumber procedure)
{
    if (!validNumber(static_cast<int16_t>(procedure & 0xFFFF)))
        return refused(true);
    if (!self.holds)
        takeTally();
    takeLock();
    const int slot = slotOf(threadId());
    if (slot < 0)  // a thread without a slot never touches another thread's stack
        return refused(true);
    return exitOn<true>(slot, time, procedure);
}

// The same for the common case, without a call: the lock held or free, the thread's slot
// remembered. Anything else takes the full path above.
inline __attribute__((always_inline)) bool threadsFastPath(ProcedureNumber procedure, int& slot)
{
    if (__builtin_expect(!validNumber(static_cast<int16_t>(procedure & 0xFFFF)), 0))
        return false;
    const uint32_t id = self.id;
    if (__builtin_expect(id == 0, 0))
        return false;
    if (!self.holds) {
        takeTally();
        if (__builtin_expect(!g_lock.tryLock(), 0))
            return false;
        self.holds = true;
    }
    slot = self.slot;
    return __builtin_expect(g.threadIds[slot] == id && self.slotGeneration == g.slotGeneration, 1);
}

inline __attribute__((always_inline)) int64_t* enterThreadsFast(void* object, ProcedureNumber procedure)
{
    int slot;
    if (__builtin_expect(!threadsFastPath(procedure, slot), 0))
        return enterThreads(object, procedure);
    return enterAny<true>(slot, object, procedure);
}

inline __attribute__((always_inline)) int64_t* exitThreadsFast(uint64_t time, ProcedureNumber procedure)
{
    int slot;
    if (__builtin_expect(!threadsFastPath(procedure, slot), 0))
        return exitThreads(time, procedure);
    return exitOn<true>(slot, time, procedure);
}

// Measuring on, with or without THREADS, read in one load.
enum : uint16_t { kActiveAlone = 0x0001, kActiveThreads = 0x0101 };
inline uint16_t hookMode()
{
    static_assert(offsetof(Runtime, threads) == offsetof(Runtime, active) + 1);
    uint16_t mode;
    std::memcpy(&mode, &g.active, sizeof mode);
    return mode;
}

// THREADS mode or measuring off (or the mode changing meanwhile): out of line, so the hooks
// without THREADS keep to the scratch registers.
__attribute__((noinline)) int64_t* enterOther(void* object, ProcedureNumber procedure)
{
    if (__builtin_expect(g.active && g.threads, 1))
        return enterThreadsFast(object, procedure);
    if (!g.active)
        return refused(true);
    takeTally();
    return enterAny<true>(0, object, procedure);
}

__attribute__((noinline)) int64_t* exitOther(uint64_t time, ProcedureNumber procedure)
{
    if (__builtin_expect(g.active && g.threads, 1))
        return exitThreadsFast(time, procedure);
    if (!g.active)
        return refused(true);
    takeTally();
    return exitOn<true>(0, time, procedure);
}

__attribute__((noinline)) void stopThreadsLocking(uint64_t time)
{
    takeLock();
    g.stopTime = static_cast<int64_t>(time);
}

// The caller's slice ends at this time: its tally is taken now, before the lock.
__attribute__((noinline)) void stopThreads(uint64_t time)
{
    takeTally();
    if (!self.holds) {
        if (__builtin_expect(!g_lock.tryLock(), 0))
            return stopThreadsLocking(time);
        self.holds = true;
    }
    g.stopTime = static_cast<int64_t>(time);
}

}  // namespace

}  // namespace tempra

using namespace tempra;

extern "C" {

void ProfStop(uint64_t time)
{
    if (!g.active)
        return;
    if (g.threads)
        return stopThreads(time);
    g.stopTime = static_cast<int64_t>(time);
}

int64_t* ProfEnter(void* object, ProcedureNumber procedure)
{
    // Without THREADS nothing but slot 0 is touched: no lock, no thread id. The lock is not
    // held then: THREADS mode ends only in ProfGlobalInit1, which releases it.
    if (__builtin_expect(hookMode() == kActiveAlone, 1))
        return enterAny<false>(0, object, procedure);
    return enterOther(object, procedure);
}

int64_t* ProfExit(uint64_t time, ProcedureNumber procedure)
{
    if (__builtin_expect(hookMode() == kActiveAlone, 1))
        return exitOn<false>(0, time, procedure);
    return exitOther(time, procedure);
}

int64_t ProfGetStopAct(void) { return g.stopTime; }

int64_t ProfGetSingleRuntime(int32_t index) { return validNumber(index) ? g.records[index].own : 0; }

void ProfResetSingleRuntime(int32_t index)
{
    if (validNumber(index))
        g.records[index].own = 0;
}

int64_t ProfGetEntryTime(int32_t depth)
{
    return depth >= 0 && depth < kFrameCount ? g.slots[0].frames[depth].start : 0;
}

// Corrections are cycles of hook cost: a negative one would be read as ~4 billion by the
// unsigned preloads, so every setter keeps them at 0 or above.
static int64_t correction(int32_t value) { return value < 0 ? 0 : value; }

void ProfSetStartKorrEnter(int32_t value) { g.startKorrEnter = correction(value); }
void ProfSetStartKorrExit(int32_t value) { g.startKorrExit = correction(value); }
void ProfSetStopKorrExit(int32_t value) { g.stopKorrExit = correction(value); }

void ProfSetAssKorr(int32_t stop, int32_t startOnEnter, int32_t startOnExit)
{
    g.assKorrStop = correction(stop);
    g.assKorrStartEnter = correction(startOnEnter);
    g.assKorrStartExit = correction(startOnExit);
}

void ProfSetThreadKorr(int32_t enter, int32_t exit)
{
    g.threadKorrEnter = correction(enter);
    g.threadKorrExit = correction(exit);
}

}  // extern "C"
