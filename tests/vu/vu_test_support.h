// Shared set-up of the VU tests: a clean VU side, microcode loading, and the capture of what
// XGKICK sends to the GIF.
#pragma once
#include <cstdint>
#include <vector>

#include "vu/vu_internal.h"

namespace vutest {

// Zeroes both units, their memories and decoded pairs, both VIFs, and forgets native lookups
// (the built-in table becomes `table`, or none).
void reset_vu(const Vu1BuiltinTable* table = nullptr);

// Writes pairs (lower in the low word) into a unit's micro memory from pair `at`.
void load_pairs(int unit, uint32_t at, const std::vector<uint64_t>& pairs);
// A whole 16 KiB VU1 micro-memory image.
void load_micro1(const uint8_t* image);

// Runs unit v from v->pc in the interpreter as the run driver does (VF0, flush-to-zero,
// pending Q and P committed at the end); returns the pairs run.
uint64_t interpret(Vu* v);

// Every XGKICK while alive: the quadword address and a digest of VU1 data memory then.
struct KickCapture {
    struct Kick {
        uint32_t address;
        uint64_t memory;
        bool operator==(const Kick&) const = default;
    };
    KickCapture();
    ~KickCapture();
    std::vector<Kick> kicks;
};

uint64_t digest(const void* data, size_t size);
inline float f(u32 bits) { return u2f(bits); }
inline u32 bits(float x) { return f2u(x); }

}  // namespace vutest
