// The harness of the factory-class tests: guest memory filled with 0xFF so that untouched bytes
// show, recording fakes at every callee address and at the class-table slots the tests name, and
// helpers that lay out the parts' virtual-base pointers.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/support/guest_harness.h"

namespace factory_test {

// What a fake saw: the function (its address), $a0 to $a3 ($a1 whole), and the vtable words of
// the object in $a0 at the call: +8 (a part's), +12 (the DrawPart's, its $a0 being object + 160),
// +144 and +172 (a factory object's).
struct Call {
    u32 fn;
    u32 a0;
    u64 a1;
    u32 a2, a3;
    u32 w8, w12, w144, w172;
    f32 f12, f13;
    u32 at_a1[4];  // the four words at $a1 when it addresses guest memory
    u32 ra;
};
// An argument an expected call leaves open (a virtual call sets $a0 alone).
inline constexpr u64 k_any = 0xA5A5A5A5A5A5A5A5ull;
inline constexpr u32 k_any32 = 0xA5A5A5A5u;
inline bool operator==(const Call& a, const Call& b) {
    auto same = [](u64 x, u64 y, u64 any) { return x == y || x == any || y == any; };
    return a.fn == b.fn && a.a0 == b.a0 && same(a.a1, b.a1, k_any) && same(a.a2, b.a2, k_any32) &&
           same(a.a3, b.a3, k_any32);
}
// An expected virtual call (object in $a0) and an expected direct call with its flags.
inline Call vc(u32 fn, u32 a0) { return {fn, a0, k_any, k_any32, k_any32, 0, 0, 0, 0, 0, 0, {}, 0}; }
inline Call dc(u32 fn, u32 a0, u64 a1) { return {fn, a0, a1, k_any32, k_any32, 0, 0, 0, 0, 0, 0, {}, 0}; }
inline void PrintTo(const Call& c, std::ostream* os) {
    *os << std::hex << "{fn " << c.fn << " a0 " << c.a0 << " a1 " << c.a1 << "}";
}

inline constexpr u32 k_objects = 0x00C00000;
inline constexpr u64 k_minus_one = ~0ull;

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    GuestContext* ctx() { return &h.ctx; }

    // The Japanese release: its table, with recording fakes at the Japanese callee addresses
    // instead (guest memory stays as it is).
    void japanese();
    // The European table with fakes only outside the constructors' own functions, so that a
    // constructor reaches their bodies as its Japanese copy reaches theirs.
    void european_bodies();
    // A recording fake at a guest address; `result` sets what a fake gives in $v0.
    void fake(u32 address);
    void result(u32 address, u32 value) { results_[address] = value; }
    // Slot `offset` of the class table at `table` leads to a fresh recording stub; its address.
    u32 slot(u32 table, u32 offset);
    // A fresh object of `bytes` bytes, all 0xFF.
    u32 object(u32 bytes);
    // The virtual-base pointers of the parts: a common-layout part at p whose RootObject lies at
    // p + root_at; an ElementPart-layout part with its bases at p + root_at, list_at, stream_at.
    void common_part(u32 p, u32 root_at);
    void element_part(u32 p, u32 root_at, u32 list_at, u32 stream_at);

    std::vector<Call> calls;
    std::vector<u32> fns() const;                 // the functions called, in order
    std::vector<Call> calls_to(u32 fn) const;

    testing_support::GuestHarness h;

private:
    static void recorder(GuestContext* ctx, u32 entry);
    void install_release(s32 release, const std::vector<u32>& fakes);
    std::map<u32, u32> results_;
    u32 next_object_ = k_objects;
    u32 next_stub_ = 0x00001000;
    static FactoryTest* current_;
};

// Every address the destructors call outside their folders, each given a recording fake.
extern const std::vector<u32> k_callees;
// The Japanese addresses of the callees the Japanese copies reach, each given a recording fake there.
extern const std::vector<u32> k_japanese_callees;

// A run through the guest function at its main entry or at an inner one.
u32 run(GuestContext* ctx, GuestFunction fn, u32 object, u64 flags);
u32 run_at(GuestContext* ctx, GuestFunction fn, u32 entry, u32 object, u64 flags);

}  // namespace factory_test
