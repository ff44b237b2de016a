// A second-side panel with forty prompt records laid out in test memory: every sprite, frame and
// marker has a table whose slots, like every callee, are recording fakes.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "guest/option_classes/clash_panels.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace prompt_fixture {

using namespace guest;

// One call to a fake, with its arguments copied at the moment of the call, so later changes to
// registers or guest memory do not alter it. Tests find calls by fn, which for a class slot is the
// slots base plus the table offset. The end point stays 0, 0 for every callee except 0x002DD510.
struct Call {
    u32 fn, a0, a1, a2;
    f32 f0, f1, f2;
    f32 to_x, to_y;  // a vector effect's end point ($a3)
};

inline std::vector<Call> g_calls;
inline std::map<u32, u32> g_answer;          // callee -> $v0
// An entry here wins over g_answer and applies to whichever recorded callee gets that object as
// its first argument.
inline std::map<u32, u32> g_answer_by_a0;    // object -> $v0 of a let-go query on it
// Next free guest address for alloc. It only moves up, and SetUp puts it back to 0x00600000.
inline u32 g_heap;

inline void recorder(GuestContext* ctx, u32 entry) {
    Call c{entry, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx), 0, 0};
    // The fourth argument is an address, so the point is read now, while the caller's vector still
    // holds it.
    if (entry == 0x002DD510) c.to_x = ld_f(ctx, arg<3>(ctx)), c.to_y = ld_f(ctx, arg<3>(ctx) + 4);
    g_calls.push_back(c);
    // The count test keeps operator[] from inserting a 0 answer. An inserted key would make alloc
    // take its scripted path on the next call.
    u32 v = g_answer.count(entry) ? g_answer[entry] : 0;
    if (g_answer_by_a0.count(c.a0)) v = g_answer_by_a0[c.a0];
    ret(ctx, v);
}
// A scripted answer for the allocator stands as recorder returned it, so a test can script a
// result of 0. Otherwise the fake hands out the next zeroed block.
inline void alloc(GuestContext* ctx, u32 entry) {
    recorder(ctx, entry);
    if (g_answer.count(entry)) return;
    u32 at = g_heap;
    // Sizes round up to 16 so each block stays aligned: a request for 20 bytes advances the heap
    // by 32.
    g_heap += (arg<0>(ctx) + 15) & ~15u;
    std::memset(g_ram + at, 0, arg<0>(ctx));
    ret(ctx, at);
}
// Returns the address 16 bytes into the block, whatever answer is scripted, and constructs no
// elements.
inline void array_build(GuestContext* ctx, u32 entry) {
    recorder(ctx, entry);
    ret(ctx, arg<0>(ctx) + 16);
}
inline std::vector<Call> calls_to(u32 fn) {
    std::vector<Call> a;
    for (const Call& c : g_calls)
        if (c.fn == fn) a.push_back(c);
    return a;
}
inline std::vector<u32> objects_of(u32 fn) {
    std::vector<u32> a;
    for (const Call& c : g_calls)
        if (c.fn == fn) a.push_back(c.a0);
    return a;
}

// Layout: the panel, its records, and each record's parts.
constexpr u32 PANEL = 0x00400000, RECORDS = 0x00401000, MISS = 0x00402000, OWN = 0x00403000;
constexpr u32 SPRITE_VT = 0x00404000, ROOT_VT = 0x00405000, PANEL_VT = 0x00406000;
// Table offset off holds the base plus off, so a call through SPRITE_VT + 36 is recorded as
// 0x00D10024.
constexpr u32 SPRITE_SLOTS = 0x00D10000, ROOT_SLOTS = 0x00D20000, PANEL_SLOTS = 0x00D30000;
constexpr u32 PIECES = 0x00408000, QUADS = 0x0040C000;
constexpr u32 RING_FREE = 0x0040E000, RING_PENDING = 0x0040E100;
// Records sit 0x400 apart, and the second sprite starts 0x200 in, which leaves room for the 464
// bytes that make_sprite clears.
inline u32 icon(u32 k) { return 0x00410000 + 0x400 * k; }
inline u32 second(u32 k) { return icon(k) + 0x200; }
inline u32 burst(u32 k) { return 0x00430000 + 0x40 * k; }
inline u32 insert(u32 k) { return burst(k) + 0x20; }
inline u32 marker(u32 k) { return 0x00440000 + 0x80 * k; }
inline u32 record(u32 k) { return RECORDS + 36 * k; }
// Gives each sprite its own root address. Neighbouring sprites 464 bytes apart get roots 116 bytes
// apart, so the table pointer written at +16 never collides.
inline u32 root_of(u32 sprite) { return 0x00450000 + (((sprite - 0x00400000) / 4) & ~3u); }
// SetUp fills only these table offsets. A slot at another offset must be added here before calls
// through it are recorded.
constexpr u32 SPRITE_SLOT_LIST[] = {36, 44, 196, 200, 204, 208, 48};
constexpr u32 ROOT_SLOT_LIST[] = {20, 24, 28};

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_calls.clear();
        g_answer.clear();
        g_answer_by_a0.clear();
        g_heap = 0x00600000;
        std::vector<GuestFunctionRecord> r;
        for (u32 a : {0x001419B0u, 0x00139590u, 0x002DDB00u, 0x002DD4C0u, 0x002DD510u, 0x002DD720u, 0x002DD740u,
                      0x0014E7A0u, 0x0014E930u, 0x00162CD0u, 0x00194460u, 0x001B5FF0u})
            r.push_back({a, 4, recorder, "fake"});
        r.push_back({0x00100530, 4, alloc, "array alloc"});
        r.push_back({0x00102580, 4, array_build, "array build"});
        for (u32 off : SPRITE_SLOT_LIST) {
            r.push_back({SPRITE_SLOTS + off, 4, recorder, "sprite slot"});
            st<u32>(ctx(), SPRITE_VT + off, SPRITE_SLOTS + off);
        }
        for (u32 off : ROOT_SLOT_LIST) {
            r.push_back({ROOT_SLOTS + off, 4, recorder, "root slot"});
            st<u32>(ctx(), ROOT_VT + off, ROOT_SLOTS + off);
        }
        r.push_back({PANEL_SLOTS + 80, 4, recorder, "panel slot"});
        st<u32>(ctx(), PANEL_VT + 80, PANEL_SLOTS + 80);
        h.install(std::move(r));

        // The 500 bytes end just after the word at +496, the last panel field set below. Clearing
        // must come before the field writes.
        std::memset(g_ram + PANEL, 0, 500);
        st<u32>(ctx(), PANEL + 56, PANEL_VT);
        st<u32>(ctx(), PANEL + 84, OWN);
        st<u32>(ctx(), PANEL + 88, 0x00407000);  // sound bank
        st<u32>(ctx(), PANEL + 92, 2);
        st<u8>(ctx(), PANEL + 96, 1);
        st<u32>(ctx(), PANEL + 160, RECORDS);
        st<u32>(ctx(), PANEL + 496, MISS);
        st<s16>(ctx(), PANEL + 492, -1);
        make_sprite(MISS);
        make_sprite(OWN);
        make_sprite(OWN + 464);
        // All records' bursts and inserts point at these same eight pieces, so a call on a piece
        // does not tell which record caused it.
        for (u32 i = 0; i < 8; ++i) make_sprite(PIECES + 464 * i);
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), QUADS + 224 * i + 8, SPRITE_VT);
        std::memset(g_ram + RECORDS, 0, 40 * 36);
        for (u32 k = 0; k < 40; ++k) {
            u32 rec = record(k);
            // -1 ends the list, so a record is a valid tail until list links another one after it.
            st<s16>(ctx(), rec + 2, -1);
            st<u32>(ctx(), rec + 12, icon(k));
            st<u32>(ctx(), rec + 16, second(k));
            st<u32>(ctx(), rec + 20, burst(k));
            st<u32>(ctx(), rec + 24, insert(k));
            st<u32>(ctx(), rec + 28, marker(k));
            make_sprite(icon(k));
            make_sprite(second(k));
            for (u32 f : {burst(k), insert(k)}) {
                std::memset(g_ram + f, 0, 32);
                st<u32>(ctx(), f + 16, ROOT_VT);
                st<u32>(ctx(), f + 20, PIECES);
                st<s32>(ctx(), f + 24, f == burst(k) ? 1 : 0);
            }
            std::memset(g_ram + marker(k), 0, 112);
            st<u32>(ctx(), marker(k) + 16, ROOT_VT);
            st<u32>(ctx(), marker(k) + 64, 3);  // done: the marker step does nothing
        }
        // Ring buffers: the free ring holds every index, the pending ring is empty.
        set_ring(PANEL + 148, RING_FREE, 40);
        // The fortieth push wraps the write index back to 0 and leaves the count at 40, so only
        // the count tells this full ring from an empty one.
        for (u16 i = 0; i < 40; ++i) push(PANEL + 148, i);
        set_ring(PANEL + 136, RING_PENDING, 8);
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    GuestContext* ctx() { return &h.ctx; }

    void make_sprite(u32 s) {
        std::memset(g_ram + s, 0, 464);
        st<u32>(ctx(), s + 8, SPRITE_VT);
        st<u32>(ctx(), s + 12, root_of(s));
        st<u32>(ctx(), root_of(s) + 16, ROOT_VT);
        st_f(ctx(), s + 164, 32.0f);
        st_f(ctx(), s + 168, 32.0f);
    }
    // The header is 12 bytes: write index at +2, count at +4, capacity at +6 and the address of
    // the values at +8.
    void set_ring(u32 ring, u32 values, u16 capacity) {
        std::memset(g_ram + ring, 0, 12);
        st<u16>(ctx(), ring + 6, capacity);
        st<u32>(ctx(), ring + 8, values);
    }
    // The ring must have room. Nothing here compares the count with the capacity, so a push into a
    // full ring would overwrite a value and raise the count too far.
    void push(u32 ring, u16 v) {
        u16 w = ld<u16>(ctx(), ring + 2);
        st<u16>(ctx(), ld<u32>(ctx(), ring + 8) + 2 * w, v);
        w = (u16)(w + 1);
        if (w >= ld<u16>(ctx(), ring + 6)) w = 0;
        st<u16>(ctx(), ring + 2, w);
        st<u16>(ctx(), ring + 4, (u16)(ld<u16>(ctx(), ring + 4) + 1));
    }
    // Lists records in this order, each icon at its y.
    void list(std::initializer_list<std::pair<u32, f32>> items) {
        // -1 means no record has been linked yet, so the first one goes into the panel's head at
        // +492. Listing 4 then 7 gives head 4 and link 7 in record 4, while record 7 keeps the -1
        // from SetUp.
        s32 prev = -1;
        for (auto [k, y] : items) {
            st_f(ctx(), icon(k) + 36, y);
            st<u8>(ctx(), record(k), 3);
            if (prev < 0) st<s16>(ctx(), PANEL + 492, (s16)k);
            else st<s16>(ctx(), record((u32)prev) + 2, (s16)k);
            prev = (s32)k;
        }
    }
    std::vector<s32> listed() {
        std::vector<s32> a;
        // The limit of 50 ends the walk if the links form a loop. A proper list has at most 40
        // records and is never cut short.
        for (s32 at = ld<s16>(ctx(), PANEL + 492); at != -1 && a.size() < 50; at = ld<s16>(ctx(), record((u32)at) + 2))
            a.push_back(at);
        return a;
    }
    testing_support::GuestHarness h;
};

}  // namespace prompt_fixture
