// Three hooks that do nothing, in a shared library like Tempracore: what the contract itself
// costs (three calls through the PLT and four counter reads) before any bookkeeping.
#include <cstdint>

namespace {
int64_t slot;
}

extern "C" __attribute__((visibility("default"))) void EmptyStop(uint64_t time) { asm volatile("" ::"r"(time)); }
extern "C" __attribute__((visibility("default"))) int64_t* EmptyEnter(void*, uint32_t) { return &slot; }
extern "C" __attribute__((visibility("default"))) int64_t* EmptyExit(uint64_t, uint32_t) { return &slot; }
