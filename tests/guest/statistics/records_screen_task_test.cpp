// The Japanese records screen's destructor: the companion task, the board's sprite owners, loader
// and (only when the board made it) view, the board's own second clean-up, the Task part and the
// memory by the flags; the entries from the secondary bases; the class's small methods.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guest/statistics/statistics.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
// These are the entry points under test. func_00367510, with entries 4 and 24 bytes into the
// object, destroys the records screen; func_00363FC0, func_00364700, func_003645C0,
// func_00364030_japanese and func_00363940 construct it, set it, give it a view, fill its rows and
// step it. func_003638D0, func_00362D30 and func_00367910 construct, step and destroy the records
// show, and func_00366000 steps the result screen. The fakes write to one text log, and the tests
// compare that log and the guest fields after each stretch of steps.
GUEST_DECLARE_JP(func_00367510);
GUEST_DECLARE_JP(func_00367680);
GUEST_DECLARE_JP(func_003678E0);
GUEST_DECLARE_JP(func_003678F0);
GUEST_DECLARE_JP(func_00363940);
GUEST_DECLARE_JP(func_00363FC0);
GUEST_DECLARE_JP(func_00364030_japanese);
GUEST_DECLARE_JP(func_003645C0);
GUEST_DECLARE_JP(func_00364700);
GUEST_DECLARE_JP(func_003638D0);
GUEST_DECLARE_JP(func_00362D30);
GUEST_DECLARE_JP(func_00362A90);
GUEST_DECLARE_JP(func_00367910);
GUEST_DECLARE_JP(func_00366000);
}  // namespace guest

namespace {

using namespace guest;

// The board lies inside the Task from +60 on: loader at +60, sprite owners at +64, view at +68,
// the byte that says the board made its view at +72, then kind, highlighted place and picture at
// +76, +80 and +84. The companion at +88 is outside the board.
constexpr u32 TASK = 0x00400000, COMPANION = 0x00400100, LOADER = 0x00400200, VIEW = 0x00400300, OWNERS = 0x00400400;
// One table serves companion, loader and view, so their deletions differ in the log by address
// alone.
constexpr u32 VT = 0x00401000, F_DELETE = 0x00030010;

// A single list of texts keeps the order of calls across different fakes, which the release tests
// depend on.
std::vector<std::string> g_calls;
// Upper case without a prefix, as the expected texts are written: TASK prints as 400000. Sixteen
// bytes are enough for the eight digits of a u32 and the terminator.
std::string hex(u32 v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
}
void del(GuestContext* ctx, u32) { g_calls.push_back("delete " + hex(arg<0>(ctx)) + " " + std::to_string(arg<1>(ctx))); }
// The second argument is logged because it has to be the same 0x001787D0 that construct_owners
// expects when the array is built.
void array_destroy(GuestContext* ctx, u32) { g_calls.push_back("owners " + hex(arg<0>(ctx)) + " " + hex(arg<1>(ctx))); }
void task_destructor(GuestContext* ctx, u32) { g_calls.push_back("task " + hex(arg<0>(ctx)) + " " + std::to_string(arg<1>(ctx))); }
void release(GuestContext* ctx, u32) { g_calls.push_back("free " + hex(arg<0>(ctx))); }

class RecordsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 1;
        g_calls.clear();
        gap = h.install_where_present({{F_DELETE, 4, del, "delete"},
                   {0x001022C0, 4, array_destroy, "array destruction"},
                   {0x00139F30, 4, task_destructor, "task destructor"},
                   {0x001004B0, 4, release, "free"}});
        std::memset(g_ram + TASK, 0, 100);
        st<u32>(ctx(), VT + 8, F_DELETE);
        st<u32>(ctx(), VT + 44, F_DELETE);
        // The three classes keep their table pointer at different offsets, 56, 8 and 176. The
        // companion is deleted through slot 44, the loader and the view through slot 8, which is
        // why both slots lead to the one fake.
        st<u32>(ctx(), COMPANION + 56, VT);
        st<u32>(ctx(), LOADER + 8, VT);
        st<u32>(ctx(), VIEW + 176, VT);
        st<u32>(ctx(), TASK + 60, LOADER);
        st<u32>(ctx(), TASK + 64, OWNERS);
        st<u32>(ctx(), TASK + 68, VIEW);
        // With 1 here the board owns the view and must delete it; the next test but one step away
        // sets 0 and expects it to stay.
        st<u8>(ctx(), TASK + 72, 1);
        st<u32>(ctx(), TASK + 88, COMPANION);
    }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
    std::string gap;  // the calls into nothing of the Japanese services the program lacks
};

// The companion goes first, then the board's owners, loader and view. The board's own clean-up
// runs after that over members already cleared, which is why the owners' destruction appears again
// with address 0. The Task part is called with 0, so the free at the end is the single one.
TEST_F(RecordsScreenTest, TheDestructorReleasesTheBoardAndTheCompanion) {
    KV_RUN_OR_STOP(gap, {
        EXPECT_EQ(call(ctx(), func_00367510, 0, TASK, 1u), TASK);
        const std::vector<std::string> want = {"delete 400100 1", "owners 400400 1787D0", "delete 400200 1", "delete 400300 1",
                                               "owners 0 1787D0", "task 400000 0",        "free 400000"};
        EXPECT_EQ(g_calls, want);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 56), 0x004E6AB0u);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 20), 0x004E6AB8u);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 36), 0x004E6AC4u);
        for (u32 at : {60u, 64u, 68u, 88u}) EXPECT_EQ(ld<u32>(ctx(), TASK + at), 0u) << at;
    });
}

// The free depends on the low 16 bits of the flags: 0x10000 leaves 0 there and the memory stays. A
// borrowed view is neither deleted nor cleared, so +68 still holds it. A null object returns 0 and
// makes no call.
TEST_F(RecordsScreenTest, ABorrowedViewStaysAndTheFlagsDecideTheMemory) {
    KV_RUN_OR_STOP(gap, {
        st<u8>(ctx(), TASK + 72, 0);
        call(ctx(), func_00367510, 0, TASK, 0x10000u);  // the low half is 0: the memory stays
        const std::vector<std::string> want = {"delete 400100 1", "owners 400400 1787D0", "delete 400200 1",
                                               "owners 0 1787D0", "task 400000 0"};
        EXPECT_EQ(g_calls, want);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 68), VIEW);
        g_calls.clear();
        EXPECT_EQ(call(ctx(), func_00367510, 0, 0u, 1u), 0u);
        EXPECT_TRUE(g_calls.empty());
    });
}

TEST_F(RecordsScreenTest, TheSecondaryBasesReachTheSameTask) {
    KV_RUN_OR_STOP(gap, {
        for (auto [fn, by] : {std::pair<GuestFunction, u32>{func_003678E0, 4u}, {func_003678F0, 24u}}) {
            // The destructor clears the members it releases, so the object has to be built again
            // for the second entry; otherwise its companion would be missing from the log.
            SetUp();
            call(ctx(), fn, 0, TASK + by, 1u);
            EXPECT_EQ(g_calls.back(), "free 400000") << by;
            EXPECT_EQ(g_calls.front(), "delete 400100 1") << by;
        }
        EXPECT_EQ(call(ctx(), func_00367680, 0), 0x004C26D0u);
    });
}


// The records screen itself: the board's view, rows and timeline, and the task's steps, over
// fakes for the heap, the sprite owners and records, the pads and the companion and loader.
constexpr u32 HEAP = 0x00500000, OWNER_TABLE = 0x00402000, REC_TABLE = 0x00403000, RECORDS = 0x00600000;
// FRAMES is the end of the pointer chain that starts in the loader's +24. The owner set-up fake
// compares its argument with it.
constexpr u32 LOADER_TABLE = 0x00404000, FRAMES = 0x00405000;
constexpr u32 F_OWNER = 0x00030100, F_REC = 0x00030200, F_LOADER = 0x00030300;
// g_fail and g_fail2 name request sizes that the heap refuses, 0 meaning none in these tests. The
// others are the answers given for the pad, a moving owner, a gone owner and a loading loader.
u32 g_heap, g_fail, g_fail2, g_pressed, g_busy, g_gone, g_loading;
f32 g_measure;

void heap(GuestContext* ctx, u32) {
    // A refused request is not logged, so a test that counts "alloc" entries sees successful ones.
    if (arg<0>(ctx) == g_fail || arg<0>(ctx) == g_fail2) {
        ret(ctx, 0);
        return;
    }
    // Blocks are 0x1000 apart whatever the size asked for, and are not reused. The tests count on
    // this to foretell addresses: the fifth block after SetUp is at HEAP + 0x4000.
    u32 at = g_heap;
    g_heap += 0x1000;
    std::memset(g_ram + at, 0, 0x1000);
    g_calls.push_back("alloc " + std::to_string(arg<0>(ctx)));
    ret(ctx, at);
}
// Six owners after a 16-byte header, each with three records of its own.
void construct_owners(GuestContext* ctx, u32) {
    // What the caller gets is the address behind the header, and the later destruction is passed
    // that same address, as the log of the step test shows.
    u32 a = arg<0>(ctx) + 16;
    EXPECT_EQ(arg<1>(ctx), 0x00314D20u);
    EXPECT_EQ(arg<2>(ctx), 0x001787D0u);
    for (u32 i = 0; i < arg<4>(ctx); ++i) {
        u32 o = a + 160 * i, recs = RECORDS + 0x1000 * i;
        st<u32>(ctx, o, OWNER_TABLE);
        st<u32>(ctx, o + 144, recs);
        for (u32 r = 0; r < 3; ++r) st<u32>(ctx, recs + 320 * r + 8, REC_TABLE);
    }
    ret(ctx, a);
}
// The owner fakes turn an address into a name by its distance from this base. A test has to set it
// before the array is built, to the next free block plus 16, or the names in the log come out
// wrong.
u32 g_owners;
std::string owner_name(u32 o) { return "o" + std::to_string((o - g_owners) / 160); }
// Owners have 0x1000 bytes of records each and a record takes 320, so RECORDS + 0x1280 becomes
// o1r2. No base has to be set for these names.
std::string record_name(u32 r) { return "o" + std::to_string((r - RECORDS) / 0x1000) + "r" + std::to_string(((r - RECORDS) % 0x1000) / 320); }
void o_arg(GuestContext* ctx, u32) { g_calls.push_back(owner_name(arg<0>(ctx)) + " arg " + std::to_string(arg<1>(ctx))); }
// Float arguments arrive in registers 12 to 14. Cutting them to whole numbers keeps the texts
// short and hides any fraction from the comparison.
void o_move(GuestContext* ctx, u32) {
    g_calls.push_back(owner_name(arg<0>(ctx)) + " move " + std::to_string((int)ctx->fpr[12]) + "," +
                      std::to_string((int)ctx->fpr[13]) + "," + std::to_string((int)ctx->fpr[14]));
}
// A fixed 16 makes the slides easy to work out: one step of 512 / 60 leads to 24 or 7 once the
// fraction is cut.
void o_x(GuestContext* ctx, u32) { ret_f(ctx, 16.0f); }
void o_set(GuestContext* ctx, u32) { g_calls.push_back(owner_name(arg<0>(ctx)) + " set " + std::to_string((int)ctx->fpr[12])); }
void o_busy(GuestContext* ctx, u32) { ret(ctx, g_busy); }
void o_attach(GuestContext* ctx, u32) { g_calls.push_back(owner_name(arg<0>(ctx)) + " attach " + hex(arg<1>(ctx))); }
void o_leave(GuestContext* ctx, u32) { g_calls.push_back(owner_name(arg<0>(ctx)) + " leave"); }
void o_gone(GuestContext* ctx, u32) { ret(ctx, g_gone); }
void o_show(GuestContext* ctx, u32) { g_calls.push_back(owner_name(arg<0>(ctx)) + " show " + std::to_string(arg<2>(ctx))); }
void o_step(GuestContext*, u32) {}
void r_width(GuestContext* ctx, u32) { g_calls.push_back(record_name(arg<0>(ctx)) + " width " + std::to_string(ctx->fpr[12])); }
void r_height(GuestContext* ctx, u32) { g_calls.push_back(record_name(arg<0>(ctx)) + " height " + std::to_string(ctx->fpr[12])); }
void r_measure(GuestContext* ctx, u32) { ret_f(ctx, g_measure); }
void r_x(GuestContext* ctx, u32) { g_calls.push_back(record_name(arg<0>(ctx)) + " x " + std::to_string((int)ctx->fpr[12])); }
void number(GuestContext* ctx, u32) {
    g_calls.push_back(owner_name(arg<0>(ctx)) + " number " + std::to_string(arg<1>(ctx)) + " " + std::to_string(arg<2>(ctx)) +
                      " " + std::to_string(arg<3>(ctx)));
}
void frame_of(GuestContext* ctx, u32) {
    g_calls.push_back(owner_name(arg<0>(ctx)) + " frame " + std::to_string(arg<1>(ctx)) + " " + std::to_string(arg<2>(ctx)));
}
void setup(GuestContext* ctx, u32) {
    // With a refused allocation the object that supplies the frames may be missing, so the check
    // is left out when g_fail is set.
    if (g_fail == 0) { EXPECT_EQ(arg<1>(ctx), FRAMES); }  // the frames the loader or source has loaded
    g_calls.push_back(owner_name(arg<0>(ctx)) + " setup " + hex(arg<3>(ctx)) + " " + std::to_string((int)ctx->fpr[12]));
}
void position(GuestContext* ctx, u32) {
    g_calls.push_back(owner_name(arg<0>(ctx)) + " at " + std::to_string((int)ld_f(ctx, arg<1>(ctx))));
}
void step_time(GuestContext* ctx, u32) {
    // The value is kept at +124 as well as logged, so code that reads the owner's time afterwards
    // finds what it has just set.
    st_f(ctx, arg<0>(ctx) + 124, ctx->fpr[12]);
    g_calls.push_back(owner_name(arg<0>(ctx)) + " time " + std::to_string(ctx->fpr[12]));
}
// Adding 100 instead of folding makes it plain in the log that an id went through this call: tag
// 10 appears as 110.
void character(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) + 100); }
void nothing(GuestContext*, u32) {}
void height(GuestContext* ctx, u32) { ret_f(ctx, 448.0f); }
void width(GuestContext* ctx, u32) { ret_f(ctx, 512.0f); }
void viewport(GuestContext* ctx, u32) {
    // The rectangle is passed by address, with width at +8 and height at +12.
    u32 r = arg<1>(ctx);
    g_calls.push_back("viewport " + std::to_string(ld<s32>(ctx, r + 8)) + "x" + std::to_string(ld<s32>(ctx, r + 12)));
}
void view_ctor(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 0x00700000u);
    // The pointer at +236 leads to a spot in the view's own 0x1000-byte block, which the heap has
    // cleared.
    st<u32>(ctx, arg<0>(ctx) + 236, arg<0>(ctx) + 0x300);
}
void fov(GuestContext* ctx, u32) { g_calls.push_back("fov " + std::to_string(ctx->fpr[12])); }
// The child's table address is logged at the moment it is added, so the test also proves that its
// class was set by then.
void add_child(GuestContext* ctx, u32) { g_calls.push_back("child " + hex(ld<u32>(ctx, arg<1>(ctx) + 56))); }
void pads(GuestContext* ctx, u32) { ret(ctx, 0x00406000); }
void pressed(GuestContext* ctx, u32) {
    EXPECT_EQ(arg<1>(ctx), 0xFFFFFFFFu);
    ret(ctx, g_pressed);
}
void end(GuestContext* ctx, u32) {
    g_calls.push_back("end");
    // State 4 at +48 is what the tests take as the end of a task, and the same value is written
    // into a companion to say that it has ended.
    st<s32>(ctx, arg<0>(ctx) + 48, 4);
}
void loader_busy(GuestContext* ctx, u32) { ret(ctx, g_loading); }
void loader_start(GuestContext* ctx, u32) {
    g_calls.push_back("loader start");
    // This is what makes the frames available: before the start, +24 of a loader from the cleared
    // heap is 0.
    st<u32>(ctx, arg<0>(ctx) + 24, 0x00405100);
    st<u32>(ctx, 0x00405100, FRAMES);
}

class RecordsBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 1;
        g_calls.clear();
        g_heap = HEAP;
        g_fail = 0;
        g_fail2 = 0;
        g_pressed = 0;
        g_busy = 0;
        g_gone = 1;
        g_loading = 0;
        g_measure = 100.0f;
        // Right for a test whose first allocation is the owner array. Tests that make the view or
        // other members first set it again.
        g_owners = HEAP + 16;
        // Services missing from the program are gathered in gap, and tests that reach them are
        // wrapped in KV_RUN_OR_STOP with it. The tests without the wrapper need none of those
        // services.
        gap = h.install_where_present({{0x00100670, 4, heap, "alloc"},
                   {0x00100530, 4, heap, "array alloc"},
                   {0x00102580, 4, construct_owners, "array construction"},
                   {0x001022C0, 4, array_destroy, "array destruction"},
                   {0x001004B0, 4, release, "free"},
                   {0x00139F30, 4, task_destructor, "task destructor"},
                   {0x0013A040, 4, nothing, "task ctor"},
                   {0x0013A470, 4, add_child, "add child"},
                   {0x00139AB0, 4, end, "end"},
                   {0x00138DE0, 4, pads, "pads"},
                   {0x0013E200, 4, pressed, "pressed"},
                   {0x0014E610, 4, nothing, "element"},
                   {0x001509B0, 4, nothing, "packets ctor"},
                   {0x00150830, 4, nothing, "packets"},
                   {0x00162D00, 4, fov, "fov"},
                   {0x00162E90, 4, viewport, "viewport"},
                   {0x001630B0, 4, nothing, "layer"},
                   {0x001632E0, 4, view_ctor, "view ctor"},
                   {0x0017CEE0, 4, character, "character"},
                   {0x002C29D0, 4, height, "height"},
                   {0x002C2A00, 4, width, "width"},
                   {0x00313470, 4, number, "number"},
                   {0x00313700, 4, step_time, "step time"},
                   {0x00313800, 4, position, "position"},
                   {0x00314200, 4, nothing, "size"},
                   {0x00314440, 4, frame_of, "frame"},
                   {0x00314BA0, 4, setup, "owner setup"},
                   {0x00325FE0, 4, nothing, "base object"},
                   {F_DELETE, 4, del, "delete"},
                   {F_LOADER, 4, loader_busy, "loader busy"},
                   {F_LOADER + 0x10, 4, loader_start, "loader start"},
                   {F_LOADER + 0x20, 4, o_move, "dummy"}});
        const std::pair<u32, GuestFunction> owner_slots[] = {{28, o_arg},    {40, o_move},   {100, o_x},   {116, o_set},
                                                             {120, o_set},   {136, o_busy},  {156, o_attach}, {160, o_leave},
                                                             {164, o_gone},  {168, o_show},  {176, o_step}};
        u32 k = 0;
        // The fakes lie 16 bytes apart from F_OWNER, and k moves on in the store after the same
        // address was registered. Eleven of them end below F_REC, so the two groups do not
        // collide.
        for (auto [slot, fn] : owner_slots) {
            h.add(F_OWNER + 16 * k, fn, "owner slot");
            st<u32>(ctx(), OWNER_TABLE + slot, F_OWNER + 16 * k++);
        }
        const std::pair<u32, GuestFunction> rec_slots[] = {{64, r_width}, {68, r_height}, {100, r_measure}, {124, r_x}};
        k = 0;
        for (auto [slot, fn] : rec_slots) {
            h.add(F_REC + 16 * k, fn, "record slot");
            st<u32>(ctx(), REC_TABLE + slot, F_REC + 16 * k++);
        }
        // These tables are at the addresses that the guest code itself stores into the loader, the
        // view and the companion it makes, so filling them here is enough to catch their virtual
        // calls.
        st<u32>(ctx(), 0x004E6B00 + 8, F_DELETE);
        st<u32>(ctx(), 0x004E6B00 + 16, F_LOADER);
        st<u32>(ctx(), 0x004E6B00 + 20, F_LOADER + 0x20);
        st<u32>(ctx(), 0x004E6B00 + 24, F_LOADER + 0x10);
        st<u32>(ctx(), 0x004E6A70 + 8, F_DELETE);
        st<u32>(ctx(), 0x004E6C20 + 44, F_DELETE);
        st<u32>(ctx(), 0x00507084, 0x00700000);
        st_f(ctx(), 0x0052A890, 1.0f);
        // Positions x = 10 i, the time set-up rows, a timeline of two records.
        for (u32 i = 0; i < 6; ++i) {
            // Rows are 16 bytes: a word, x, y and a scale. The count rows begin at 0xA0 with scale
            // 1 and the time rows at 0xB0 with scale 2, so the owner set-up's log tells which
            // table was taken.
            st<u32>(ctx(), 0x0041BB80 + 16 * i, 0xA0 + i);
            st_f(ctx(), 0x0041BB84 + 16 * i, 10.0f * (f32)i);
            st_f(ctx(), 0x0041BB88 + 16 * i, 5.0f);
            st_f(ctx(), 0x0041BB8C + 16 * i, 1.0f);
            st<u32>(ctx(), 0x0041BBF0 + 16 * i, 0xB0 + i);
            st_f(ctx(), 0x0041BBFC + 16 * i, 2.0f);
        }
        timeline({{0, 1}, {3, 2}});
        // The 420 bytes take in both rankings, the counts at +336 and the times at +376, with five
        // pairs of 8 bytes in each.
        std::memset(g_ram + 0x00540AB0, 0, 420);
        std::memset(g_ram + TASK, 0, 100);
    }
    void timeline(std::vector<std::pair<s32, u32>> rows) {
        // A row is 24 bytes: start frame, owner, start x, start y, a word and the length of the
        // move. The -1 written after the last row ends the table, so a shorter timeline also cuts
        // off rows left from a longer one.
        u32 n = 0;
        for (auto [start, owner] : rows) {
            u32 t = 0x0041BC60 + 24 * n++;
            st<s32>(ctx(), t, start);
            st<u32>(ctx(), t + 4, owner);
            st_f(ctx(), t + 8, -100.0f);
            st_f(ctx(), t + 12, -50.0f);
            st<u32>(ctx(), t + 16, 7);
            st_f(ctx(), t + 20, 20.0f);
        }
        st<s32>(ctx(), 0x0041BC60 + 24 * n, -1);
    }
    // Parts are matched anywhere in an entry, so blanks matter: " set " leaves out " setup ", and
    // "o1 arg" does not match "o11 arg".
    std::vector<std::string> matching(const std::string& part) {
        std::vector<std::string> out;
        for (const auto& c : g_calls)
            if (c.find(part) != std::string::npos) out.push_back(c);
        return out;
    }
    GuestContext* ctx() { return &h.ctx; }
    testing_support::GuestHarness h;
    std::string gap;  // the calls into nothing of the Japanese services the program lacks
};

// Runs whole in the Japanese program: none of its callees is among the fixture's missing ones.
TEST_F(RecordsBoardTest, TheConstructorTheSetterAndTheView) {
    // The 0x55 fill shows that the zeros come from the constructor and not from cleared memory.
    std::memset(g_ram + TASK, 0x55, 100);
    EXPECT_EQ(call(ctx(), func_00363FC0, 0, TASK), TASK);
    for (u32 at : {60u, 64u, 68u, 88u}) EXPECT_EQ(ld<u32>(ctx(), TASK + at), 0u) << at;
    EXPECT_EQ(ld<u8>(ctx(), TASK + 72), 0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 56), 0x004E6AB0u);
    // The setter takes the board, not the Task, hence the + 60. Its three values land at +76, +80
    // and +84 of the Task.
    call(ctx(), func_00364700, 0, TASK + 60, 4u, 2u, 9u);
    EXPECT_EQ(ld<s32>(ctx(), TASK + 76), 4);
    EXPECT_EQ(ld<s32>(ctx(), TASK + 80), 2);
    EXPECT_EQ(ld<s32>(ctx(), TASK + 84), 9);
    call(ctx(), func_003645C0, 0, TASK + 60);
    u32 v = ld<u32>(ctx(), TASK + 68);
    // The view is the first block and its 32-byte companion block the second, which gives HEAP and
    // HEAP + 0x1000.
    ASSERT_EQ(v, HEAP);
    EXPECT_EQ(ld<u32>(ctx(), v + 176), 0x004E6A70u);
    EXPECT_EQ(ld<u32>(ctx(), v + 932), HEAP + 0x1000);
    EXPECT_EQ(ld<u32>(ctx(), v + 928), 1u);
    EXPECT_EQ(ld<u8>(ctx(), v + 228), 1u);
    EXPECT_EQ(ld<u8>(ctx(), TASK + 72), 1u);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"alloc 944", "viewport 512x448", "fov " + std::to_string(0.34906587f),
                                                 "alloc 32"}));
    // A board with a view keeps it; a view the heap cannot give is left at 0 with nothing stored.
    g_calls.clear();
    call(ctx(), func_003645C0, 0, TASK + 60);
    EXPECT_TRUE(g_calls.empty());
    st<u32>(ctx(), TASK + 68, 0);
    // 944 is the size of the view. Its refusal has to leave the member at 0 before anything is
    // written through it.
    g_fail = 944;
    call(ctx(), func_003645C0, 0, TASK + 60);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 68), 0u);
}

// Runs whole in the Japanese program too: the rows reach none of the fixture's missing services.
TEST_F(RecordsBoardTest, TheRowsOfTimesAndCounts) {
    {
        // No loader is constructed here; the chain from +24 to a record and on to FRAMES is
        // written by hand, which is as much of it as the rows read.
        st<u32>(ctx(), TASK + 60, 0x00405200);  // the loader, its frame table ready
        st<u32>(ctx(), 0x00405200 + 24, 0x00405100);
        st<u32>(ctx(), 0x00405100, FRAMES);
        // 3599 frames are 59 seconds and 59 frames, and 59 / 60 of a second is cut to 98
        // hundredths. 3661 is 1 minute, 1 second and 1 frame, which gives 1 in all three fields.
        // 216000 is 60 whole minutes and is expected as 0 minutes.
        const struct {
            f32 frames;
            u32 c, s, m;
        } times[] = {{0.0f, 0, 0, 0}, {3599.0f, 98, 59, 0}, {216000.0f, 0, 0, 0}, {3661.0f, 1, 1, 1}, {60.0f, 0, 1, 0}};
        for (u32 r = 0; r < 5; ++r) {
            st_f(ctx(), 0x00540AB0 + 376 + 8 * r, times[r].frames);
            st<u32>(ctx(), 0x00540AB0 + 380 + 8 * r, 10 + r);
        }
        // Kind 4 takes the times, and place 2 is highlighted, which is owner 3 because owner 0 is
        // no row.
        call(ctx(), func_00364700, 0, TASK + 60, 4u, 2u, 0u);
        call(ctx(), func_00364030_japanese, 0, TASK + 60);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 64), g_owners);
        auto setups = matching(" setup ");
        ASSERT_EQ(setups.size(), 6u);
        EXPECT_EQ(setups[0], "o0 setup B0 2");  // the time rows' set-up table
        EXPECT_EQ(matching("o0r2 x"), std::vector<std::string>{"o0r2 x 372"});
        for (u32 r = 0; r < 5; ++r) {
            std::string o = "o" + std::to_string(r + 1);
            // The arguments are the record, the number of digits and the value: hundredths on
            // record 3, seconds on 5 and minutes on 7.
            std::vector<std::string> want = {o + " number 3 2 " + std::to_string(times[r].c),
                                             o + " number 5 2 " + std::to_string(times[r].s),
                                             o + " number 7 2 " + std::to_string(times[r].m)};
            EXPECT_EQ(matching(o + " number"), want) << r;
            EXPECT_EQ(matching(o + " show"), (std::vector<std::string>{o + " show 4", o + " show 6", o + " show 8"}));
            // Three frames per row: the place at 88 + r, the character's folded id, and its second
            // frame 44 further on. For row 0 that is 88, 110 and 154.
            std::vector<std::string> frames = {o + " frame " + std::to_string(88 + r) + " 0",
                                               o + " frame " + std::to_string(110 + r) + " 1",
                                               o + " frame " + std::to_string(154 + r) + " 2"};
            if (r == 2) frames.push_back(o + " frame 95 11");  // the highlight, on layer 11 for times
            EXPECT_EQ(matching(o + " frame"), frames) << r;
        }
        EXPECT_TRUE(matching("r2 width").empty());  // records narrower than 160 keep their width
        // Timeline start places: owners 1 and 2 at (-100, -50) with the word 7.
        EXPECT_EQ(matching("o1 arg"), std::vector<std::string>{"o1 arg 7"});
        // The minus sign in the pattern picks out the start place, since the positions these
        // owners are given elsewhere are not negative.
        EXPECT_EQ(matching("o2 set -"), (std::vector<std::string>{"o2 set -100", "o2 set -50"}));

        // Counts: three digits, layer 6 for the highlight; a wide record is held at 160.
        g_calls.clear();
        g_measure = 170.0f;
        // Place 2 holds 207, which is expected on owner 3 as one number of three digits.
        for (u32 r = 0; r < 5; ++r) st<u32>(ctx(), 0x00540AB0 + 336 + 8 * r, 100 * r + 7);
        call(ctx(), func_00364700, 0, TASK + 60, 3u, 0u, 0u);
        // The second build takes a new array from the heap, so the names must be based on the
        // block that comes next.
        g_owners = g_heap + 16;
        call(ctx(), func_00364030_japanese, 0, TASK + 60);
        EXPECT_EQ(matching("o3 number"), std::vector<std::string>{"o3 number 3 3 207"});
        EXPECT_TRUE(matching(" show").empty());
        // Place 0 is highlighted now, which is owner 1, and the mark uses record 6 rather than the
        // 11 of the times.
        EXPECT_EQ(matching("frame 95"), std::vector<std::string>{"o1 frame 95 6"});
        EXPECT_EQ(matching("o1r2 width"), std::vector<std::string>{"o1r2 width " + std::to_string(160.0f)});
        EXPECT_EQ(matching(" setup ")[0], "o0 setup A0 1");
    }
}

// The Japanese rankings come from the memory card too: an odd value or tag shows the Japanese
// default ranking's (0x418860, 0x418890) at its place.
TEST_F(RecordsBoardTest, OddRecordsShowTheDefaultRankingsAtTheirPlace) {
    st<u32>(ctx(), TASK + 60, 0x00405200);
    st<u32>(ctx(), 0x00405200 + 24, 0x00405100);
    st<u32>(ctx(), 0x00405100, FRAMES);
    for (u32 r = 0; r < 5; ++r) {
        st<u32>(ctx(), 0x00418860 + 8 * r, 50 + r);
        st<u32>(ctx(), 0x00418860 + 8 * r + 4, 30 + r);
        st_f(ctx(), 0x00418890 + 8 * r, 3600.0f * (f32)(r + 1));
        st<u32>(ctx(), 0x00418890 + 8 * r + 4, 40 + r);
        // One odd entry is put among good ones, so the test shows that a default replaces its own
        // place and leaves the neighbours as stored: place 1 shows 51 and place 2 keeps 102.
        st<u32>(ctx(), 0x00540AB0 + 336 + 8 * r, r == 1 ? 0xFFFFFFFFu : 100 + r);
        st<u32>(ctx(), 0x00540AB0 + 340 + 8 * r, r == 3 ? 0xDEADBEEFu : 1 + r);
        // 0x7FC00000 is a NaN, so place 0 takes the default of 3600 frames, one minute. The others
        // hold 60 frames, which is 0 minutes.
        st<u32>(ctx(), 0x00540AB0 + 376 + 8 * r, r == 0 ? 0x7FC00000u : f2u(60.0f));
        st<u32>(ctx(), 0x00540AB0 + 380 + 8 * r, r == 4 ? 88u : 1 + r);
    }
    call(ctx(), func_00364700, 0, TASK + 60, 3u, 5u, 0u);
    call(ctx(), func_00364030_japanese, 0, TASK + 60);
    EXPECT_EQ(matching("o2 number"), std::vector<std::string>{"o2 number 3 3 51"});
    EXPECT_EQ(matching("o3 number"), std::vector<std::string>{"o3 number 3 3 102"});
    // The default's character 33 (the fixture's fold adds 100), and its second frame.
    EXPECT_EQ(matching("o4 frame 133 1"), std::vector<std::string>{"o4 frame 133 1"});
    // Tag and second frame come from the same default: 33 + 100 + 44 = 177.
    EXPECT_EQ(matching("o4 frame 177 2"), std::vector<std::string>{"o4 frame 177 2"});

    g_calls.clear();
    g_owners = g_heap + 16;
    call(ctx(), func_00364700, 0, TASK + 60, 4u, 5u, 0u);
    call(ctx(), func_00364030_japanese, 0, TASK + 60);
    EXPECT_EQ(matching("o1 number 7"), std::vector<std::string>{"o1 number 7 2 1"}) << "a minute, the default's";
    EXPECT_EQ(matching("o2 number 7"), std::vector<std::string>{"o2 number 7 2 0"});
    // Tag 88 is out of range and place 4's default is 44, which the fake turns into 144.
    EXPECT_EQ(matching("o5 frame 144 1"), std::vector<std::string>{"o5 frame 144 1"}) << "the default's character 44";
    EXPECT_EQ(ld<u32>(ctx(), 0x00540AB0 + 380 + 8 * 4), 88u) << "the ranking keeps its tag";
}

// The steps run from 1, which waits for the companion, over 2, which waits for the loader, to 256
// for the rows and 257 for the timeline. 512 and 513 are rest, 768 begins the exit, and 0xFF00 and
// 0xFF01 let the companion and the owners go. The Task ends when the companion is in state 4 and
// the owners are gone, both at once.
TEST_F(RecordsBoardTest, TheStepsFromTheSetUpToTheEnd) {
    // The owners' address follows from the order of allocation: view, the view's packets,
    // companion and loader take four blocks, so the array starts at HEAP + 0x4000 + 16. A new
    // allocation in the set-up would shift it.
    KV_RUN_OR_STOP(gap, {
        call(ctx(), func_00363FC0, 0, TASK);
        call(ctx(), func_00364700, 0, TASK + 60, 3u, -1, 5u);
        auto frame = [&] { call(ctx(), func_00363940, 0, TASK); };
        auto step = [&] { return ld<u16>(ctx(), TASK); };
        frame();
        EXPECT_EQ(step(), 1u);
        u32 companion = ld<u32>(ctx(), TASK + 88);
        ASSERT_NE(companion, 0u);
        EXPECT_EQ(ld<u32>(ctx(), companion + 452), ld<u32>(ctx(), TASK + 68));
        EXPECT_EQ(ld<s32>(ctx(), companion + 456), 5);
        EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), TASK + 60) + 8), 0x004E6B00u);
        EXPECT_EQ(matching("child"), std::vector<std::string>{"child 4E6C20"});
        EXPECT_EQ(matching("loader start").size(), 1u);
        frame();
        EXPECT_EQ(step(), 1u);  // until the companion is ready
        st<u16>(ctx(), companion, 256);
        g_loading = 1;
        frame();
        EXPECT_EQ(step(), 2u);
        g_loading = 0;
        frame();
        EXPECT_EQ(step(), 256u);
        g_owners = HEAP + 0x4000 + 16;  // after the view, its packets, the companion and the loader
        g_calls.clear();
        frame();  // the rows, then the timeline's first frame: record 0 is due at once
        EXPECT_EQ(step(), 257u);
        EXPECT_EQ(matching("o0 attach").size(), 1u);
        EXPECT_EQ(matching("move"), std::vector<std::string>{"o1 move 0,5,20"});
        EXPECT_EQ(matching("o0 time"), std::vector<std::string>{"o0 time " + std::to_string(0.5f)});  // (32 - 16) / 32
        g_calls.clear();
        frame();
        EXPECT_TRUE(matching("move").empty());
        frame();  // at 3 frames the second record moves owner 2
        EXPECT_EQ(matching("move"), std::vector<std::string>{"o2 move 10,5,20"});
        // The table's end: the step waits while an owner is busy.
        g_busy = 1;
        frame();
        EXPECT_EQ(step(), 257u);
        g_busy = 0;
        frame();
        EXPECT_EQ(step(), 512u);
        g_calls.clear();
        frame();
        EXPECT_EQ(step(), 513u);
        EXPECT_EQ(matching(" at ").size(), 6u);
        g_pressed = 0x4000;  // cross does nothing in this release
        frame();
        EXPECT_EQ(step(), 513u);
        g_pressed = 0x2000;
        frame();
        EXPECT_EQ(step(), 768u);
        g_pressed = 0;
        for (int i = 0; i < 40 && step() != 0xFF00; ++i) frame();
        EXPECT_EQ(step(), 0xFF00u);
        g_gone = 0;
        g_calls.clear();
        frame();
        EXPECT_EQ(step(), 0xFF01u);
        EXPECT_EQ(ld<u8>(ctx(), companion + 448), 1u);
        EXPECT_EQ(matching("leave").size(), 6u);
        // Nothing goes until the companion has ended and every owner is gone.
        frame();
        st<s32>(ctx(), companion + 48, 4);
        frame();
        EXPECT_TRUE(matching("delete").empty());
        g_gone = 1;
        frame();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4);
        for (u32 at : {60u, 64u, 68u, 88u}) EXPECT_EQ(ld<u32>(ctx(), TASK + at), 0u) << at;
        EXPECT_EQ(matching("owners"), std::vector<std::string>{"owners " + hex(HEAP + 0x4000 + 16) + " 1787D0"});
    });
}

// Four updates bring the screen to 257, by way of 1, 2 and 256. The timeline's second row is still
// waiting for frame 3 when the button is pressed, so reaching 512 in one update proves the skip.
TEST_F(RecordsBoardTest, CircleSkipsTheTimeline) {
    KV_RUN_OR_STOP(gap, {
        call(ctx(), func_00363FC0, 0, TASK);
        call(ctx(), func_00364700, 0, TASK + 60, 3u, 0u, 0u);
        for (int i = 0; i < 4; ++i) {
            // On the first pass there is no companion yet, and the check keeps the store from
            // going to guest address 0.
            if (u32 c = ld<u32>(ctx(), TASK + 88)) st<u16>(ctx(), c, 256);
            call(ctx(), func_00363940, 0, TASK);
        }
        ASSERT_EQ(ld<u16>(ctx(), TASK), 257u);
        g_pressed = 0x2000;
        call(ctx(), func_00363940, 0, TASK);
        EXPECT_EQ(ld<u16>(ctx(), TASK), 512u);
    });
}


// The records show: both passes, the hold, the abort, and the release of its sprite-control
// object, over the same fakes and a few for the fade object and the character-select table.
u32 g_fade_done, g_control_done;
// The fixed 42 must turn up as the picture number at +84, which shows that the show takes it from
// this lookup and not from a setter.
void table_lookup(GuestContext* ctx, u32) { ret(ctx, 42); }
void fade_done(GuestContext* ctx, u32) { ret(ctx, g_fade_done); }
void control_done(GuestContext* ctx, u32) { ret(ctx, g_control_done); }
void timed_mode(GuestContext* ctx, u32) { g_calls.push_back("timed mode " + std::to_string(arg<1>(ctx))); }
void control_finish(GuestContext*, u32) { g_calls.push_back("control finish"); }
void element_destructor(GuestContext* ctx, u32) { g_calls.push_back("element destructor " + hex(arg<1>(ctx))); }
void root_release(GuestContext*, u32) { g_calls.push_back("root release"); }
void fade_release(GuestContext*, u32) { g_calls.push_back("fade release"); }
// The fade's element table at its +72 and the element's virtual base 288 bytes on.
void fade_ctor(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 72, 0x00420500); }
// The pointer at +12 leads to a part inside the same element, so calls that go through it stay in
// memory the heap has handed out.
void element_ctor(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 12, arg<0>(ctx) + 288); }

class RecordsShowTest : public RecordsBoardTest {
protected:
    void SetUp() override {
        RecordsBoardTest::SetUp();
        // Both objects count as finished by default, so a test that does not care about them is
        // not held up at the end.
        g_fade_done = 1;
        g_control_done = 1;
        for (u32 a : {0x00312190u, 0x00175E40u, 0x00175E00u, 0x00175DD0u, 0x003120B0u}) h.add_where_present(a, nothing, "nothing", gap);
        h.add_where_present(0x001796D0, fade_ctor, "fade ctor", gap);
        h.add_where_present(0x00179630, element_ctor, "element ctor", gap);
        // The root's table is at the address that the guest code stores itself, while the fade's
        // is reached through the pointer its faked constructor leaves at +72.
        st<u32>(ctx(), 0x004CF390 + 12, 0x00030400);
        st<u32>(ctx(), 0x00420500 + 24, 0x00030410);
        h.add_where_present(0x00175B90, table_lookup, "table lookup", gap);
        h.add_where_present(0x00173A70, fade_done, "fade done", gap);
        h.add_where_present(0x00312020, control_done, "control done", gap);
        h.add_where_present(0x00311B90, timed_mode, "timed mode", gap);
        h.add_where_present(0x00312070, control_finish, "control finish", gap);
        h.add_where_present(0x0014D0B0, element_destructor, "element destructor", gap);
        h.add(0x00030400, root_release, "root release");
        h.add(0x00030410, fade_release, "fade release");
    }
    // The show's construction, each test's first step (it reaches the Japanese task constructor).
    void build() { call(ctx(), func_003638D0, 0, TASK); }
    void frame() {
        // The companion is made ready before every update, so the set-up does not wait for it.
        // This writes its step and not its state at +48, so the end still waits until a test sets
        // that.
        if (u32 c = ld<u32>(ctx(), TASK + 88)) st<u16>(ctx(), c, 256);
        call(ctx(), func_00362D30, 0, TASK);
    }
    u16 step() { return ld<u16>(ctx(), TASK); }
    int run_to(u16 want, int limit = 400) {
        int n = 0;
        // The count of frames is the result, so a test can measure how long a step lasts. When the
        // step is not reached the limit comes back, and the comparison after it fails instead of
        // the loop running on.
        while (step() != want && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

// The first pass shows the counts with kind 3 and no highlighted place, holds them at 513 and
// deletes its owners by 1024. The second pass builds new ones with kind 4, so g_owners has to be
// set again before it. The hold is set to 180 and has already lost a frame when first seen, which
// leaves 179 updates up to 768.
TEST_F(RecordsShowTest, CountsThenTimesThenTheEnd) {
    // Each condition of the end is held back in turn: first the companion, then the fade, both at
    // 0xFF01, and after them the sprite control at 0xFF02. The state at +48 must not become 4
    // before the last of them is done.
    KV_RUN_OR_STOP(gap, {
        build();
        EXPECT_EQ(ld<u32>(ctx(), TASK + 56), 0x004E6A20u);
        frame();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 84), 42);  // the companion's parameter, from the table
        u32 control = ld<u32>(ctx(), TASK + 104);
        ASSERT_NE(control, 0u);
        run_to(256);
        st<u8>(ctx(), TASK + 100, 0);
        g_owners = g_heap + 16;
        frame();
        EXPECT_EQ(step(), 257u);
        EXPECT_EQ(ld<s32>(ctx(), TASK + 76), 3);
        EXPECT_EQ(ld<s32>(ctx(), TASK + 80), -1);
        g_pressed = 0x2000;  // no button is read by the show
        run_to(513);
        EXPECT_EQ(ld_f(ctx(), TASK + 92), 179.0f);  // 180, less the frame that set it
        EXPECT_EQ(run_to(768), 179);
        run_to(770);
        run_to(1024);
        EXPECT_EQ(ld<u32>(ctx(), TASK + 64), 0u);  // the first pass's owners are deleted
        g_owners = g_heap + 16;
        frame();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 76), 4);
        EXPECT_EQ(step(), 1025u);
        run_to(0xFF01);
        u32 companion = ld<u32>(ctx(), TASK + 88);
        EXPECT_EQ(ld<u8>(ctx(), companion + 448), 1u);
        // The end waits for the companion, then the fade, then the sprite control.
        frame();
        EXPECT_EQ(step(), 0xFF01u);
        st<s32>(ctx(), companion + 48, 4);
        g_fade_done = 0;
        frame();
        EXPECT_EQ(step(), 0xFF01u);
        g_fade_done = 1;
        g_control_done = 0;
        g_calls.clear();
        frame();
        EXPECT_EQ(step(), 0xFF02u);
        EXPECT_EQ(matching("control finish").size(), 1u);
        frame();
        EXPECT_NE(ld<s32>(ctx(), TASK + 48), 4);
        g_control_done = 1;
        frame();
        EXPECT_EQ(ld<s32>(ctx(), TASK + 48), 4);
        for (u32 at : {60u, 64u, 68u, 88u, 104u}) EXPECT_EQ(ld<u32>(ctx(), TASK + at), 0u) << at;
    });
}

// The byte at +100 is the request to stop. One made during the set-up is dropped when the loader
// is ready, so the show goes on to 1281. One made there leads straight to 0xFF01 in a single
// update, with the timed mode started once and the six owners told to leave.
TEST_F(RecordsShowTest, StartCutsTheShowShortOnlyOnceTheBoardIsReady) {
    KV_RUN_OR_STOP(gap, {
        build();
        frame();
        st<u8>(ctx(), TASK + 100, 1);
        run_to(256);
        EXPECT_EQ(ld<u8>(ctx(), TASK + 100), 0u);  // cleared when the loader is ready
        run_to(1281);
        frame();
        EXPECT_EQ(step(), 1281u);
        st<u8>(ctx(), TASK + 100, 1);
        g_calls.clear();
        frame();
        EXPECT_EQ(step(), 0xFF01u);
        EXPECT_EQ(matching("timed mode"), std::vector<std::string>{"timed mode 257"});
        EXPECT_EQ(matching("leave").size(), 6u);
    });
}

// Runs whole in the Japanese program: none of its callees is among the fixture's missing ones.
TEST_F(RecordsShowTest, TheDestructorReleasesTheSpriteControlObject) {
    build();
    // The object is laid out by hand: +444 points to a root part at +720, inside its own 768
    // bytes, and +88 to the fade's table, which lies beyond them.
    u32 o = 0x00420000;
    std::memset(g_ram + o, 0, 768);
    st<u32>(ctx(), o + 444, o + 720);
    st<u32>(ctx(), o + 88, 0x00420500);
    st<u32>(ctx(), TASK + 104, o);
    st<u32>(ctx(), TASK + 88, COMPANION);
    st<u32>(ctx(), COMPANION + 56, VT);
    st<u32>(ctx(), VT + 44, F_DELETE);
    EXPECT_EQ(call(ctx(), func_00367910, 0, TASK + 4, 1u), TASK);
    // The control object is taken apart and freed between the companion and the board. The board
    // has no owners here, so both of its clean-ups log address 0, and no loader or view is deleted
    // because those members are null.
    const std::vector<std::string> want = {"delete 400100 1",  "element destructor 0", "root release",
                                           "fade release",     "element destructor FFFFFFFF",
                                           "free 420000",      "owners 0 1787D0",
                                           "owners 0 1787D0",  "task 400000 0",
                                           "free 400000"};
    EXPECT_EQ(g_calls, want);
    EXPECT_EQ(ld<u32>(ctx(), o + 440), 0x004D1870u);
    EXPECT_EQ(ld<u32>(ctx(), o + 720 + 16), 0x004CF390u);  // the root's own table, last
    EXPECT_EQ(ld<u32>(ctx(), o + 720 + 20), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 404), 0x004D12E0u);
    EXPECT_EQ(ld<u32>(ctx(), TASK + 104), 0u);
}


// The Japanese result screen's update over the same fakes: its members, the panel, the time or
// the count, circle to go on, the slide by the dispatch table, and the end.
constexpr u32 SCREEN = 0x00410000, ENTRIES = 0x00410200, BANK_TABLE = 0x00407000;
// Tables of the two frame sources. Both get the same fakes, since either source has to deliver
// frames before the owners are set up.
constexpr u32 SOURCE_TABLES[2] = {0x004E6C00, 0x004E6BE0};
void bank_ctor(GuestContext* ctx, u32) { st<u32>(ctx, arg<0>(ctx) + 72, BANK_TABLE); }
void bank_load(GuestContext* ctx, u32) { g_calls.push_back("bank file " + std::to_string(arg<1>(ctx))); }
void zero(GuestContext* ctx, u32) { ret(ctx, 0); }
void source_start(GuestContext* ctx, u32) {
    // Both sources lead to the same record and so to FRAMES, which lets the check in setup hold
    // whichever source an owner uses.
    st<u32>(ctx, arg<0>(ctx) + 24, 0x00405100);
    st<u32>(ctx, 0x00405100, FRAMES);
}
void heap_release(GuestContext* ctx, u32) { g_calls.push_back("heap release " + hex(arg<0>(ctx))); }
void r_measure_h(GuestContext* ctx, u32) { ret_f(ctx, 20.0f); }
void r_y(GuestContext* ctx, u32) { g_calls.push_back(record_name(arg<0>(ctx)) + " y " + std::to_string((int)ctx->fpr[12])); }

class ResultScreenTest : public RecordsBoardTest {
protected:
    void SetUp() override {
        RecordsBoardTest::SetUp();
        h.add_where_present(0x001B7A60, bank_ctor, "bank ctor", gap);
        h.add_where_present(0x001B7700, bank_load, "bank load", gap);
        h.add_where_present(0x001B74F0, zero, "bank step", gap);
        h.add_where_present(0x00100430, heap_release, "heap release", gap);  // the kernel heap is not linked here
        h.add(0x00030500, zero, "source ready");
        h.add(0x00030510, source_start, "source start");
        h.add(0x00030520, nothing, "bank slot");
        h.add(0x00030530, r_measure_h, "record height");
        h.add(0x00030540, r_y, "record y");
        st<u32>(ctx(), BANK_TABLE + 12, 0x00030520);
        // This reads the entry that the base SetUp has stored at slot 100, so it has to come after
        // that call; before it the slot would be empty.
        st<u32>(ctx(), OWNER_TABLE + 96, ld<u32>(ctx(), OWNER_TABLE + 100));  // x, as slot +100 answers
        st<u32>(ctx(), REC_TABLE + 104, 0x00030530);
        st<u32>(ctx(), REC_TABLE + 128, 0x00030540);
        for (u32 t : SOURCE_TABLES) {
            st<u32>(ctx(), t + 16, 0x00030500);
            st<u32>(ctx(), t + 24, 0x00030510);
            st<u32>(ctx(), t + 8, F_DELETE);  // the member release deletes the sources
        }
        std::memset(g_ram + SCREEN, 0, 128);
        // The inputs are written straight into the screen, as no constructor or setter is called:
        // mode 4 for a time, character 7, picture 33, the entries, a count of 3 and a time of 3661
        // frames.
        st<s32>(ctx(), SCREEN + 96, 4);
        st<s32>(ctx(), SCREEN + 100, 7);
        st<s32>(ctx(), SCREEN + 104, 33);
        st<u32>(ctx(), SCREEN + 108, ENTRIES);
        st<s32>(ctx(), SCREEN + 112, 3);
        st_f(ctx(), SCREEN + 116, 3661.0f);
        // Entries are 8 bytes with the picture in the halfword at +4. The numbers 60 to 70 name
        // their entry, so a wrong index shows in the log.
        for (u32 n = 0; n < 11; ++n) st<u16>(ctx(), ENTRIES + 8 * n + 4, (u16)(60 + n));
        // Sixteen rows for sixteen owners in each placement table. The second table's words start
        // at 0xC0, so owner 15 logs CF when the time placements are used.
        for (u32 n = 0; n < 16; ++n) {
            st<u32>(ctx(), 0x0041B1F0 + 16 * n, 0xA0 + n);
            st_f(ctx(), 0x0041B1F4 + 16 * n, 10.0f * (f32)n);
            st<u32>(ctx(), 0x0041B300 + 16 * n, 0xC0 + n);
            st_f(ctx(), 0x0041B304 + 16 * n, 20.0f * (f32)n);
            st<u32>(ctx(), 0x004C2680 + 4 * n, 0x00366B88);  // stays
        }
        // The slide picks its branch by code address from this table, one word per owner. Two
        // owners get a moving branch and the other fourteen the one that stays.
        st<u32>(ctx(), 0x004C2680, 0x00366B00);      // owner 0 slides right
        st<u32>(ctx(), 0x004C2680 + 4, 0x00366B48);  // owner 1 left
        st<s32>(ctx(), 0x0041B410, -1);              // no intro script
    }
    void frame() {
        // Writing 256 into the child's step makes its picture ready at once, as in the show's
        // fixture.
        if (u32 c = ld<u32>(ctx(), SCREEN + 60)) st<u16>(ctx(), c, 256);
        call(ctx(), func_00366000, 0, SCREEN);
    }
    u16 step() { return ld<u16>(ctx(), SCREEN); }
};

// Three updates go from the members at step 1 over the frame sources at step 2 to the finished
// panel at 0x100. The owner base is set between the second and the third, because the array is the
// next block to be allocated then.
TEST_F(ResultScreenTest, TheMembersAndThePanelWithTheTime) {
    // A count of 3 is taken inclusively for the pictures, which gives entries 0 to 3 and the
    // frames 60 to 63, but just the three below it are shown. The time of 3661 frames gives 1
    // hundredth, 1 second and 1 minute, on records 2, 4 and 6.
    KV_RUN_OR_STOP(gap, {
        frame();
        EXPECT_EQ(step(), 1u);
        EXPECT_EQ(ld<u8>(ctx(), SCREEN + 92), 1u);
        u32 child = ld<u32>(ctx(), SCREEN + 60);
        EXPECT_EQ(ld<s32>(ctx(), child + 456), 33);
        EXPECT_EQ(matching("bank file"), std::vector<std::string>{"bank file 5637"});
        frame();
        EXPECT_EQ(step(), 2u);
        EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), SCREEN + 68) + 28), 107u);  // the folded character
        g_owners = g_heap + 16;
        g_calls.clear();
        frame();
        EXPECT_EQ(step(), 0x100u);
        auto setups = matching(" setup ");
        ASSERT_EQ(setups.size(), 16u);
        EXPECT_EQ(setups[15], "o15 setup CF 0");  // mode 4 takes the time placements
        // The entry pictures up to the count, shown below it; the character as picture 11 is not.
        std::vector<std::string> want = {"o0 frame 60 1", "o1 frame 61 1", "o2 frame 62 1", "o3 frame 63 1"};
        std::vector<std::string> got;
        for (u32 n = 0; n < 12; ++n)
            for (const auto& c : matching("o" + std::to_string(n) + " frame")) got.push_back(c);
        EXPECT_EQ(got, want);
        EXPECT_EQ(matching(" show 0").size(), 3u + 0u);
        EXPECT_EQ(matching("o14 frame"), std::vector<std::string>{"o14 frame 52 2"});
        EXPECT_EQ(matching("o13 number"), (std::vector<std::string>{"o13 number 2 2 1", "o13 number 4 2 1", "o13 number 6 2 1"}));
        EXPECT_EQ(matching("o15 frame"), std::vector<std::string>{"o15 frame 1 0"});
        EXPECT_EQ(matching("o15r0 y"), std::vector<std::string>{"o15r0 y 0"});
    });
}

// Without a sound bank the screen needs none of the bank functions the Japanese program lacks.
TEST_F(ResultScreenTest, CircleGoesOnTheSlideAndTheEnd) {
    // Mode 2 shows the count in place of the time, so owner 13 gets a single number, the 3 stored
    // at +112.
    st<s32>(ctx(), SCREEN + 96, 2);
    g_fail = 76;  // no sound bank: the screen plays nothing
    for (int i = 0; i < 2; ++i) frame();
    g_owners = g_heap + 16;
    frame();
    ASSERT_EQ(step(), 0x100u);
    EXPECT_EQ(matching("o13 number"), std::vector<std::string>{"o13 number 2 2 3"});  // the count
    frame();  // the intro starts, and its script has ended with nobody busy
    EXPECT_EQ(step(), 0x200u);
    frame();
    EXPECT_EQ(step(), 0x201u);
    EXPECT_EQ(ld_f(ctx(), SCREEN + 72), 5.0f);
    g_pressed = 0x4000;
    // The step is tested again after this press to show that 0x4000 is not taken, and then 0x2000
    // moves it on in one update.
    frame();
    EXPECT_EQ(step(), 0x201u);  // cross does nothing
    g_pressed = 0x2000;
    frame();
    EXPECT_EQ(step(), 0x300u);
    g_pressed = 0;
    for (u32 n = 0; n < 16; ++n) st_f(ctx(), g_owners + 160 * n + 124, 1.0f);
    // Cleared so that the comparison sees the first frame of the slide and nothing before it.
    g_calls.clear();
    frame();
    EXPECT_EQ(step(), 0x301u);
    // Owner 0 goes to 24.53 and owner 1 to 7.47, both cut by the fake. No other owner appears, as
    // their entries in the dispatch table stay put.
    EXPECT_EQ(matching(" set "), (std::vector<std::string>{"o0 set 24", "o1 set 7"}));  // 16 +- 512 / 60
    for (int i = 0; i < 40 && step() != 0xFF00; ++i) frame();
    EXPECT_EQ(step(), 0xFF00u);
    frame();
    EXPECT_EQ(step(), 0xFF01u);
    u32 child = ld<u32>(ctx(), SCREEN + 60);
    EXPECT_EQ(ld<u8>(ctx(), child + 448), 1u);
    frame();
    EXPECT_EQ(ld<u32>(ctx(), SCREEN + 60), child);  // kept while the child runs
    EXPECT_TRUE(matching("delete").empty());
    g_calls.clear();
    st<s32>(ctx(), child + 48, 4);
    // The addresses must be read before the next update, because the release clears the very
    // members they come from.
    auto member = [&](u32 at) { return hex(ld<u32>(ctx(), SCREEN + at)); };
    // The character list screen's member release: the child, the owners and their flags, both
    // frame sources and the owned view, each let go and its member cleared.
    const std::vector<std::string> want = {"delete " + member(60) + " 1", "owners " + member(80) + " 1787D0",
                                           "heap release " + member(84),  "delete " + member(64) + " 1",
                                           "delete " + member(68) + " 1", "delete " + member(88) + " 1",
                                           "end"};
    frame();
    // The whole log is compared, so an extra call, a missing one or a changed order fails the
    // test.
    EXPECT_EQ(g_calls, want);
    for (u32 at : {60u, 64u, 68u, 80u, 84u, 88u}) EXPECT_EQ(ld<u32>(ctx(), SCREEN + at), 0u) << at;
    EXPECT_EQ(ld<s32>(ctx(), SCREEN + 48), 4);
}

TEST_F(ResultScreenTest, FailedAllocationsSkipTheMissingObjects) {
    // One size is refused per round. 944 is the view, 76 the sound bank, and 2576 is 16 + 16 *
    // 160, the owner array with its header.
    for (u32 size : {944u, 464u, 76u, 28u, 32u, 2576u}) {
        // A full SetUp gives every round a fresh screen and heap, and clears the refused sizes
        // before they are set again.
        SetUp();
        g_fail = size;
        g_fail2 = 76;  // no sound bank either: its effects have no Japanese address here
        // The button is held down for the whole run, so the screen leaves its rest step as soon as
        // it gets there.
        g_pressed = 0x2000;
        for (int i = 0; i < 60 && ld<s32>(ctx(), SCREEN + 48) != 4; ++i) {
            // The child is reported as running until the screen reaches its closing steps and as
            // ended from then on. Without a child the check skips the store, and the screen must
            // get to its end without waiting.
            if (u32 c = ld<u32>(ctx(), SCREEN + 60)) st<s32>(ctx(), c + 48, ld<u16>(ctx(), SCREEN) >= 0xFF00 ? 4 : 2);
            // The owner array is missing in the round that refuses it, so its address has to be
            // tested before the loop writes through it.
            if (u32 a = ld<u32>(ctx(), SCREEN + 80))
                for (u32 n = 0; n < 16; ++n) st_f(ctx(), a + 160 * n + 124, 0.0f);
            frame();
        }
        // Reaching state 4 within sixty updates is the whole demand; the refused size is printed
        // so that a failing round can be told from the others.
        EXPECT_EQ(ld<s32>(ctx(), SCREEN + 48), 4) << size;
    }
}

}  // namespace
