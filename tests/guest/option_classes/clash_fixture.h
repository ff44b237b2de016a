// Recording fakes for the clash display's tests: every callee of another area answers from a
// table, every class slot of the objects the tests build goes through one fake class table, and
// the heap hands out zeroed blocks.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace clash_test {

using namespace guest;

// Slot n of the fake class table VT is the recorder at SLOTS + n.
constexpr u32 SLOTS = 0x00030000, VT = 0x00D10000, HEAP = 0x00600000;
constexpr u32 FT = 0x00523A10;  // the frame time

struct Call {
    u32 fn, a[6];
    f32 f[3];
};

struct Fakes {
    std::vector<Call> calls;
    std::map<u32, u32> answer;                          // by callee
    std::map<std::pair<u32, u32>, u32> answer_for;      // by callee and $a0
    std::map<u32, f32> fanswer;                         // $f0 by callee
    std::map<std::pair<u32, u32>, f32> fanswer_for;     // $f0 by callee and $a0
    std::map<u32, std::vector<u32>> answers;            // answered in turn, by callee
    u32 heap = HEAP;
    bool fail_alloc = false;
    u32 records_per_owner = 10;
};
inline Fakes g;

inline void record(GuestContext* ctx, u32 entry) {
    Call c{entry, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx)},
           {arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx)}};
    g.calls.push_back(c);
    u32 v = 0;
    f32 f = 0.0f;
    if (g.answer.count(entry)) v = g.answer[entry];
    if (g.answer_for.count({entry, c.a[0]})) v = g.answer_for[{entry, c.a[0]}];
    if (g.answers.count(entry) && !g.answers[entry].empty()) {
        v = g.answers[entry].front();
        g.answers[entry].erase(g.answers[entry].begin());
    }
    if (g.fanswer.count(entry)) f = g.fanswer[entry];
    if (g.fanswer_for.count({entry, c.a[0]})) f = g.fanswer_for[{entry, c.a[0]}];
    ret(ctx, v);
    ctx->fpr[0] = f;
}

inline u32 take(u32 bytes) {
    u32 at = g.heap;
    g.heap += (bytes + 31) & ~15u;
    std::memset(g_ram + at, 0, bytes);
    return at;
}

inline void alloc(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, g.fail_alloc ? 0 : take(arg<0>(ctx)));
}

// Every element gets the fake class table at +0 and +8 and a RootObject (its table at +16) at
// +12; a SpriteOwner (160 bytes) also gets its records at +144. Prompt records stay zeroed.
inline void array_build(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 block = arg<0>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    st<u32>(ctx, block, size);
    st<u32>(ctx, block + 4, n);
    for (u32 i = 0; size != 36 && i < n; ++i) {
        u32 e = block + 16 + size * i;
        st<u32>(ctx, e, VT);
        st<u32>(ctx, e + 8, VT);
        u32 root = take(32);
        st<u32>(ctx, root + 16, VT);
        st<u32>(ctx, e + 12, root);
        if (size == 160) {
            u32 recs = take(320 * g.records_per_owner);
            for (u32 k = 0; k < g.records_per_owner; ++k) st<u32>(ctx, recs + 320 * k + 8, VT);
            st<u32>(ctx, e + 144, recs);
        }
    }
    ret(ctx, block + 16);
}

// The element depth routine keeps the depth in the element's position, as the real one does.
inline void element_depth(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    st_f(ctx, arg<0>(ctx) + 40, arg_f<0>(ctx));
}

inline std::vector<Call> calls_to(u32 fn) {
    std::vector<Call> r;
    for (const Call& c : g.calls)
        if (c.fn == fn) r.push_back(c);
    return r;
}
inline std::vector<u32> a0_of(u32 fn) {
    std::vector<u32> r;
    for (const Call& c : calls_to(fn)) r.push_back(c.a[0]);
    return r;
}
// The a1 of every call of a fake, in order.
inline std::vector<u32> a1_of(u32 fn) {
    std::vector<u32> r;
    for (const Call& c : calls_to(fn)) r.push_back(c.a[1]);
    return r;
}

class ClashFixture : public ::testing::Test {
protected:
    // Callees of other areas, faked at their addresses.
    static constexpr u32 k_fakes[] = {
        0x00100430, 0x001004B0, 0x001002F0, 0x00100300, 0x001022C0, 0x00138DE0, 0x00139590, 0x00139AB0, 0x00139F30,
        0x0013A040, 0x0013A470, 0x0013E020, 0x00141AA0, 0x0014E7A0, 0x0014E900, 0x00157630, 0x001569F0, 0x00162CD0,
        0x00194460, 0x001B5C20, 0x001B5CF0, 0x001B5E20, 0x001B5F90, 0x001B5FF0, 0x001B7530, 0x001B76E0, 0x001B8110,
        0x001B8290, 0x001B8300, 0x001B84F0, 0x001BE200, 0x001C0F20, 0x0022B9A0, 0x0022BA40, 0x0022BAC0, 0x002DC180,
        0x002DC380, 0x002DC560, 0x002DC670, 0x002DC6A0, 0x002DC7B0, 0x002DC7D0, 0x002DC8B0, 0x002DC950, 0x002DCAB0,
        0x002DCC30, 0x002DD4C0, 0x002DD510, 0x002DD720, 0x002DD740, 0x002DDB00, 0x002DDF90, 0x002EC550, 0x0030CC00,
        0x0030CC50, 0x0030E810, 0x0030E910, 0x0030F550, 0x0030FCB0, 0x0030FF60, 0x00310300, 0x0031A010, 0x0031A2A0,
        0x00321210, 0x00321440, 0x00321630, 0x003217E0, 0x00321A60, 0x0011F6F0, 0x0011F8C8, 0x003529A0, 0x003537C0,
        0x003538E0, 0x00354DE0, 0x00354FC0, 0x00355470, 0x003555A0, 0x00355730, 0x00355970, 0x00355B00,
        0x0014C3D0, 0x0014E930, 0x0014E770};
    void SetUp() override {
        g_release_index = 0;
        g = Fakes{};
        std::vector<GuestFunctionRecord> r;
        for (u32 a : k_fakes) r.push_back({a, 4, record, "fake"});
        r.push_back({0x00100670, 4, alloc, "alloc"});
        r.push_back({0x00100530, 4, alloc, "array alloc"});
        r.push_back({0x00102580, 4, array_build, "array build"});
        for (auto& rec : r)
            if (rec.address == 0x0014E7A0) rec.function = element_depth;
        for (u32 off = 0; off < 0x200; off += 4) r.push_back({SLOTS + off, 4, record, "slot"});
        extra(r);
        h.install(std::move(r));
        for (u32 off = 0; off < 0x200; off += 4) st<u32>(ctx(), VT + off, SLOTS + off);
        st_f(ctx(), FT, 1.0f);
        st<u32>(ctx(), 0x0050023C, 0);  // no battle
    }
    // Real functions of the area that a test wants to run instead of faking (none by default).
    virtual void extra(std::vector<GuestFunctionRecord>&) {}
    GuestContext* ctx() { return &h.ctx; }
    // A zeroed object with the fake class table at the given offsets.
    u32 object(u32 bytes, std::initializer_list<u32> tables) {
        u32 o = take(bytes);
        for (u32 t : tables) st<u32>(ctx(), o + t, VT);
        return o;
    }
    testing_support::GuestHarness h;
};

}  // namespace clash_test
