// What Tempracore asks of the operating system, in one thin layer tests can redirect.
//
// Stands in for the Win32 calls: MessageBox (one line "caption: text" on
// standard error: a library loaded into another program has no window), Halt (exit with a
// non-zero code: a stop is a failure), GetTickCount, RDTSC outside the hooks,
// GetModuleFileName and the interrupt switch of the calibration window (here: pinning to
// one CPU, since user code cannot disable interrupts on Linux).
#pragma once

#include <cstdint>
#include <string>

namespace tempra {

// Exit code of every stop of the host program.
constexpr int kStopExitCode = 70;

// Message box with an OK button.
void showMessage(const char* caption, const std::string& text);
// Shows the message and ends the host program, once: a thread that meets a stop while
// another thread is stopping shows nothing and waits for the end (exit must run once), and a
// stop met again by the stopping thread, in an exit handler, ends the process at once.
[[noreturn]] void stopHost(const char* caption, const std::string& text);

// Milliseconds of a monotonic clock (GetTickCount) and the time-stamp counter.
uint64_t tickCount();
uint64_t readCounter();
// The counter a test put in place of the time-stamp counter, or null: for code that must read
// the counter before anything else and asks for the seam only afterwards.
using CounterSource = uint64_t (*)();
CounterSource counterSeam();

// The processor the calling thread runs on, without a system call: the restartable-sequence
// area the C library registers for each thread, else the vDSO's getcpu; -1 when not known.
int currentCpu();

// The calling thread's voluntary context switches so far (it slept, waited in a join or for a
// lock of its own); -1 when not known. A system call.
int64_t voluntarySwitches();

// Folder and full path of the host executable.
std::string hostExecutable();

// Keeps the calling thread on its current CPU at the highest priority it may take, until
// endUndisturbed(). Best effort: whatever the system refuses is left as it was.
void beginUndisturbed();
void endUndisturbed();

// Seams for tests: each null pointer restores the system's own behaviour.
namespace testing {
using MessageSink = void (*)(const char* caption, const char* text);
using Clock = uint64_t (*)();
void setMessageSink(MessageSink sink);
void setTickSource(Clock clock);
void setCounterSource(Clock clock);
void setHostExecutable(const std::string& path);  // empty: /proc/self/exe
using CpuSource = int (*)();
void setCpuSource(CpuSource source);
}  // namespace testing

}  // namespace tempra
