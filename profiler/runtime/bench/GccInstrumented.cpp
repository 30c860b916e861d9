// The comparison of the hook benchmark: an empty function under -finstrument-functions,
// whose entry and exit handlers each read the counter once.
#include <cstdint>
#include <x86intrin.h>

namespace {
volatile uint64_t enteredAt;
volatile uint64_t leftAt;
}  // namespace

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_enter(void*, void*)
{
    enteredAt = __rdtsc();
}

extern "C" __attribute__((no_instrument_function)) void __cyg_profile_func_exit(void*, void*) { leftAt = __rdtsc(); }

__attribute__((noinline)) void gccInstrumentedEmpty() { asm volatile(""); }
