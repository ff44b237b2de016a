// The glow filter's test fixture: host fakes for the heap, the element, texture and render-state
// classes, three frame buffers, a 640 x 448 screen and the four ring directions.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guest/parameter_sets/parameter_sets.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_003B7E60);
GUEST_DECLARE_EU(func_003B8000);
GUEST_DECLARE_EU(func_003B8440);
GUEST_DECLARE_EU(func_003B8960);
GUEST_DECLARE_EU(func_003B8AB0);
}  // namespace guest

namespace {

using namespace guest;

// Guest addresses picked so the objects do not overlap. The heap comes last, so blocks handed out
// by alloc grow upward without reaching the fixed objects.
constexpr u32 G = 0x00400000, ENGINE = 0x00401000, FBS = 0x00401200, DISPLAY = 0x00401300, CONTEXT = 0x00401400;
constexpr u32 HEAP = 0x00480000;
constexpr u32 PACKET_VT = 0x00402000, ELEMENT_VT = 0x00402100, MEMBER_VT = 0x00402200;
constexpr u32 ROOTS = 0x00440000, ROOT_VT = 0x00402300;
// Made-up code addresses. SetUp puts them in the fake method tables and installs a handler at
// each, so a virtual call made by guest code lands in a host function.
constexpr u32 SEND = 0x00030010, EL_SETUP = 0x00030020, EL_CHANGED = 0x00030030, MEMBER_DELETE = 0x00030040;

// Equality is member by member, so a test can compare a whole event vector and check both the
// order of the calls and the objects they were made on.
struct Event {
    std::string what;
    u32 at;
    bool operator==(const Event&) const = default;
};
std::vector<Event> g_events;
u32 g_heap_next, g_fail_size;
// Each recording replaces the one before, so a test sees only the last frame_set or blend_set.
// Index 0 is the object itself.
std::vector<u32> g_args;  // the last recorded call's integer arguments

void log_event(const char* what, u32 at) { g_events.push_back({what, at}); }
void record_args(GuestContext* ctx, u32 n) {
    g_args.clear();
    for (u32 i = 0; i < n; ++i) g_args.push_back((u32)ctx->gpr[k_arg_regs[i]].lo);
}

// A bump allocator: sizes round up to 64 bytes, so 304 advances the heap by 320. A request of
// exactly g_fail_size returns null, which lets a test fail one object by its size. Blocks are
// zeroed and never reused, so a second make() in one test gets new addresses.
void alloc(GuestContext* ctx, u32) {
    u32 size = arg<0>(ctx);
    if (size == g_fail_size) {
        ret(ctx, 0);
        return;
    }
    u32 at = g_heap_next;
    g_heap_next += (size + 63) & ~63u;
    std::memset(g_ram + at, 0, size);
    ret(ctx, at);
}
void release(GuestContext* ctx, u32) { log_event("free", arg<0>(ctx)); }
// Stands in for the array constructor without calling the element constructor, so it writes the
// needed fields itself, chosen by the constructor's address. Elements start 16 bytes into the
// block, and that address is returned; a null block gives null back.
void array_construct(GuestContext* ctx, u32) {
    u32 block = arg<0>(ctx);
    if (!block) {
        ret(ctx, 0);
        return;
    }
    u32 ctor = arg<1>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    for (u32 i = 0; i < n; ++i) {
        u32 e = block + 16 + size * i;
        if (ctor == 0x0014E400) {
            st<u32>(ctx, e + 8, ELEMENT_VT);
            st<u32>(ctx, e + 56, PACKET_VT);
            u32 root = ROOTS + 32 * i;  // its RootObject, in use until armed
            st<u32>(ctx, e + 12, root);
            st<u32>(ctx, root + 16, ROOT_VT);
            st<u8>(ctx, root + 8, 1);
        }
        // Gives each image its own packet address, so a test can tell which buffer was chosen:
        // image 1 gets 0x00500100, the value the draw test expects in the source sprite.
        if (ctor == 0x0014F940) st<u32>(ctx, e + 16, 0x00500000 + 0x100 * i);  // its texture packet
    }
    ret(ctx, block + 16);
}
// Logs the second argument rather than the array, so the destructor test tells the arrays apart by
// that value.
void array_destroy(GuestContext* ctx, u32) { log_event("array", arg<1>(ctx)); }
void packet_construct(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 8, PACKET_VT);
    ret(ctx, arg<0>(ctx));
}
void packet_destroy(GuestContext* ctx, u32) { log_event("packet destroyed", arg<0>(ctx)); }
void element_construct(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 8, ELEMENT_VT);
    st<u32>(ctx, arg<0>(ctx) + 56, PACKET_VT);  // its blend packet's table
    ret(ctx, arg<0>(ctx));
}
// Serves two classes that keep their table at different offsets, so it fills both places whichever
// one is being built.
void member_construct(GuestContext* ctx, u32) {
    st<u32>(ctx, arg<0>(ctx) + 60, MEMBER_VT);  // a TextureImage's table
    st<u32>(ctx, arg<0>(ctx) + 28, MEMBER_VT);  // a texture record's table
    ret(ctx, arg<0>(ctx));
}
void send(GuestContext* ctx, u32) { log_event("send", arg<0>(ctx)); }
void el_setup(GuestContext* ctx, u32) { log_event("setup", arg<0>(ctx)); }
// Logs nothing, because an extra event would break the tests that compare the exact event list.
void el_changed(GuestContext*, u32) {}
void member_delete(GuestContext* ctx, u32) { log_event("delete", arg<0>(ctx)); }
void sprite_draw(GuestContext* ctx, u32) { log_event("sprite", arg<0>(ctx)); }
void primitive_draw(GuestContext* ctx, u32) { log_event("primitive", arg<0>(ctx)); }
void frame_set(GuestContext* ctx, u32) {
    record_args(ctx, 5);
    log_event("frame", arg<0>(ctx));
}
// Logs the fifth argument, the memory block the buffer is given, not the buffer object, so the
// set-up test can check that the frame buffers' blocks are reused.
void image_buffer(GuestContext* ctx, u32) {
    log_event("buffer", arg<4>(ctx));
    ret(ctx, arg<0>(ctx));
}
void nothing(GuestContext*, u32) {}
void depth(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx) + 40, arg_f<0>(ctx)); }
void set_alpha(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx) + 12, arg_f<0>(ctx)); }
void blend_set(GuestContext* ctx, u32) {
    record_args(ctx, 6);
    log_event("blend", arg<0>(ctx));
}
void screen_height(GuestContext* ctx, u32) { ret_f(ctx, 448.0f); }

class GlowFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_events.clear();
        g_heap_next = HEAP;
        g_fail_size = 0;
        // Single and array allocation share alloc, so g_fail_size can fail either kind.
        h.install({{0x00100670, 4, alloc, "alloc"},
                   {0x00100530, 4, alloc, "array alloc"},
                   {0x001004B0, 4, release, "free"},
                   {0x00102580, 4, array_construct, "array construct"},
                   {0x001022C0, 4, array_destroy, "array destroy"},
                   {0x002AD4B0, 4, packet_construct, "state packet"},
                   {0x002B1080, 4, packet_construct, "blend packet"},
                   {0x002B1430, 4, packet_construct, "test packet"},
                   {0x002B0E70, 4, packet_construct, "frame packet"},
                   {0x002AD460, 4, packet_destroy, "state packet destructor"},
                   {0x002B1020, 4, packet_destroy, "blend destructor"},
                   {0x002B13D0, 4, packet_destroy, "test destructor"},
                   {0x002B0E10, 4, packet_destroy, "frame destructor"},
                   {0x002B0DD0, 4, frame_set, "frame set"},
                   {0x002B0FA0, 4, blend_set, "blend set"},
                   {0x002B1350, 4, nothing, "alpha test"},
                   {0x002B1310, 4, nothing, "destination alpha test"},
                   {0x002B12E0, 4, nothing, "depth test"},
                   {0x002AFE30, 4, image_buffer, "image buffer"},
                   {0x0014E400, 4, element_construct, "sprite"},
                   {0x0014CFE0, 4, element_construct, "rectangle"},
                   {0x0014F940, 4, member_construct, "texture image"},
                   {0x0014FE60, 4, member_construct, "texture record"},
                   {0x0014F0A0, 4, nothing, "image record"},
                   {0x0014F3A0, 4, nothing, "image size"},
                   {0x0014E7A0, 4, depth, "depth"},
                   {0x0014E930, 4, nothing, "additive"},
                   {0x00162CD0, 4, set_alpha, "alpha"},
                   {0x002A6F50, 4, sprite_draw, "sprite draw"},
                   {0x002A74B0, 4, primitive_draw, "primitive draw"},
                   {0x002BF970, 4, screen_height, "screen height"},
                   {SEND, 4, send, "send"},
                   {EL_SETUP, 4, el_setup, "element set-up"},
                   {EL_CHANGED, 4, el_changed, "element changed"},
                   {MEMBER_DELETE, 4, member_delete, "member delete"}});
        // The offsets are the table slots guest code calls through. Elements and members share one
        // delete handler, which only logs, so a deleted object stays readable afterwards.
        st<u32>(ctx(), PACKET_VT + 16, SEND);
        st<u32>(ctx(), ELEMENT_VT + 8, MEMBER_DELETE);
        st<u32>(ctx(), ELEMENT_VT + 20, EL_SETUP);
        st<u32>(ctx(), ELEMENT_VT + 36, EL_CHANGED);
        st<u32>(ctx(), MEMBER_VT + 8, MEMBER_DELETE);
        st<u32>(ctx(), 0x00500204, ENGINE);
        // Screen width and height. The layout test gets strips 80 wide from 640, and the set-up
        // test gets its far edges 639 and 447 from these two values.
        st<s32>(ctx(), ENGINE + 56, 640);
        st<s32>(ctx(), ENGINE + 60, 448);
        // Three frame-buffer descriptors: two colour buffers and the depth buffer.
        st<u32>(ctx(), 0x00500228, FBS);
        // Descriptors are 0x50 apart after the pointer list. The last field of the third sits at
        // 0x004012F8, just below DISPLAY, so a fourth would overlap it.
        for (u32 i = 0; i < 3; ++i) {
            u32 fb = FBS + 0x20 + 0x50 * i, block = 0x00401500 + 0x20 * i;
            st<u32>(ctx(), FBS + 4 * i, fb);
            st<u32>(ctx(), fb + 48, block);
            st<u32>(ctx(), fb + 52, i == 2 ? 0x31 : 0);
            st<s32>(ctx(), fb + 56, 640);
            // The page number sits above bit 11: buffer 1 stores 0x110 << 11, and the draw test
            // expects 0x110 back as its FBP.
            st<u32>(ctx(), block + 12, (0x100u + 0x10u * i) << 11);
        }
        st<u32>(ctx(), 0x00500218, DISPLAY);
        st<s8>(ctx(), 0x00500388, 0);
        // Four (x, y) pairs. Each ring has eight strips per direction, so strip 50 is ring 1,
        // direction 2, which is (0, 1), and strip 56 starts (0, -1).
        const s8 dirs[8] = {1, 0, -1, 0, 0, 1, 0, -1};
        for (u32 k = 0; k < 8; ++k) st<s8>(ctx(), 0x004BD778 + k, dirs[k]);
        st<u8>(ctx(), 0x00500058, 7);
    }
    GuestContext* ctx() { return &h.ctx; }
    // Writes two white colours of four floats, 16 bytes apart. The first alpha ends up in the
    // rectangle and the second in the strips, where ring 1 has 0.24 * 0.8 = 0.192.
    void colours(u32 at, f32 alpha_t, f32 alpha_g) {
        for (u32 k = 0; k < 3; ++k) {
            st_f(ctx(), at + 4 * k, 1.0f);
            st_f(ctx(), at + 16 + 4 * k, 1.0f);
        }
        st_f(ctx(), at + 12, alpha_t);
        st_f(ctx(), at + 28, alpha_g);
    }
    // Constructs, then sets up four rings, 128 strips in all. The events of both calls stay in
    // g_events, so tests clear it before the call they check.
    void make() {
        call(ctx(), func_003B8AB0, 0, G);
        colours(0x00403000, 0.18f, 0.24f);
        call(ctx(), func_003B8440, 0, G, 4u, 0x00403000u, 0x00403010u, 2.5f, 0.8f, 0.5f, 0.5f);
    }
    // Reads the array pointer from the filter each time, so it is valid only after set-up and
    // follows a repeated make().
    u32 strip(u32 i) { return ld<u32>(ctx(), G + 28) + 384 * i; }
    testing_support::GuestHarness h;
};

}  // namespace
