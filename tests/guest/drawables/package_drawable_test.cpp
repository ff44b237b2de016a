// The package drawable object over a fake sprite drawable and fake owner elements.
#include <cstring>

#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

// The answer root_ready gives; the test sets it before each query.
u32 g_ready;

// Builds one log line from a name, the low 32 bits of the first integer argument registers in hex
// and, if asked, the float in register 12. The expected strings in the tests depend on this exact
// format.
void note_args(const char* what, GuestContext* ctx, int ints, bool f) {
    std::string line = what;
    char b[24];
    for (int i = 0; i < ints; ++i) {
        snprintf(b, sizeof b, " %X", (u32)ctx->gpr[k_arg_regs[i]].lo);
        line += b;
    }
    if (f) {
        snprintf(b, sizeof b, " %g", ctx->fpr[12]);
        line += b;
    }
    note(line);
}
void d_delete(GuestContext* ctx, u32) { note_args("delete", ctx, 2, false); }
void d_texture(GuestContext* ctx, u32) { note_args("texture", ctx, 2, false); }
void d_attach(GuestContext* ctx, u32) { note_args("attach", ctx, 3, false); }
void d_detach(GuestContext* ctx, u32) { note_args("detach", ctx, 1, false); }
void d_step(GuestContext* ctx, u32) { note_args("step", ctx, 1, true); }
void root_ready(GuestContext* ctx, u32) {
    note_args("ready", ctx, 1, false);
    ret(ctx, g_ready);
}
void elem_slot24(GuestContext* ctx, u32) { note_args("elem24", ctx, 2, false); }
void placement(GuestContext* ctx, u32) { note_args("place", ctx, 5, true); }
void hand_value(GuestContext* ctx, u32) { note_args("value", ctx, 2, false); }
void motion_step(GuestContext* ctx, u32) { note_args("motion", ctx, 1, true); }

class PackageDrawableTest : public DrawablesTest {
protected:
    // Builds the smallest set of guest objects the code can walk: a drawable, its embedded root,
    // and an owner with five records and five elements, each with a table of fake functions. The
    // package object itself is made by the real constructor.
    void SetUp() override {
        DrawablesTest::SetUp();
        install({{0x00F00008, 4, d_delete, "delete"}, {0x00F00054, 4, d_texture, "texture"},
                 {0x00F00058, 4, d_attach, "attach"}, {0x00F0005C, 4, d_detach, "detach"},
                 {0x00F00060, 4, d_step, "step"}, {0x00F10018, 4, root_ready, "ready"},
                 {0x00F20018, 4, elem_slot24, "elem24"}, {0x002BC780, 4, placement, "place"},
                 {0x0019D570, 4, hand_value, "value"}, {0x002BC460, 4, motion_step, "motion"},
                 recorder(0x002AC130, "identity")});
        const u32 vt = 0x00E00000, root_vt = 0x00E00100, elem_vt = 0x00E00200;
        // Each fake's address ends in its slot offset, so slot 84 holds 0x00F00054 and slot 96
        // holds 0x00F00060. They must agree with the addresses installed above.
        for (u32 s : {8u, 84u, 88u, 92u, 96u}) st<u32>(ctx(), vt + s, 0x00F00000 + s);
        st<u32>(ctx(), root_vt + 24, 0x00F10018);
        st<u32>(ctx(), elem_vt + 24, 0x00F20018);
        o = mem(64);
        run(0x003049B0, o);
        drawable = mem(656);
        st<u32>(ctx(), drawable + 8, vt);
        // The root starts at drawable + 144, as the "ready" lines show, so +160 is its table
        // pointer at +16.
        st<u32>(ctx(), drawable + 160, root_vt);
        owner = mem(420);
        u32 textures = mem(16);
        st<u32>(ctx(), textures + 8, 0x7E7E0000);
        LayoutOwner::textures.set(ctx(), owner, textures);
        // The names sit on the edges of the two prefixes "glow" and "sparkle_base": one longer
        // than the short prefix, one equal to it, one longer than the long prefix, one a letter
        // short of it, and one unrelated.
        const char* names[] = {"glowing", "glow", "sparkle_base_x", "sparkle_bas", "other"};
        u32 recs = mem(112 * 5), elems = mem(20);
        for (u32 i = 0; i < 5; ++i) {
            memcpy(g_ram + recs + 112 * i + 64, names[i], strlen(names[i]) + 1);
            u32 e = mem(280);
            st<u32>(ctx(), e + 276, elem_vt);
            // Records and elements are parallel arrays: the name in record i decides what happens
            // to the element whose pointer is entry i of the list at owner + 348.
            st<u32>(ctx(), elems + 4 * i, e);
            elem[i] = e;
        }
        LayoutOwner::second_records.set(ctx(), owner, recs);
        st<u32>(ctx(), owner + 348, elems);
        // The lengths 5 and 13 include the terminating zero, which marks the end of each prefix.
        memcpy(g_ram + 0x004B76A8, "glow", 5);
        memcpy(g_ram + 0x004B76B0, "sparkle_base", 13);
        recs_ = recs;
    }
    std::string hex(u32 v) {
        char b[16];
        snprintf(b, sizeof b, "%X", v);
        return b;
    }
    u32 o = 0, drawable = 0, owner = 0, elem[5] = {}, recs_ = 0;
};

TEST_F(PackageDrawableTest, ConstructorLeavesTheClassVtablesAndRectangle) {
    u32 fresh = mem(64);
    // The fill shows which words the constructor leaves alone: +8 and +60 must still read
    // 0xEEEEEEEE afterwards.
    memset(g_ram + fresh, 0xEE, 64);
    EXPECT_EQ(run(0x003049B0, fresh), fresh);
    // The rectangle at +32 holds 0x3F410000 = 193/256 twice and 0x3F5F0000 = 223/256 twice.
    const u32 want[][2] = {{0, 0},          {4, 0x4DD6E0},     {16, 0},          {32, 0x3F410000}, {36, 0x3F410000},
                           {40, 0x3F5F0000}, {44, 0x3F5F0000}, {52, 0},          {56, 0x4DD708}};
    for (const auto& w : want) EXPECT_EQ(ld<u32>(ctx(), fresh + w[0]), w[1]) << w[0];
    EXPECT_EQ(ld<u16>(ctx(), fresh + 48), 0);
    EXPECT_EQ(ld<u32>(ctx(), fresh + 8), 0xEEEEEEEEu);
    EXPECT_EQ(ld<u32>(ctx(), fresh + 60), 0xEEEEEEEEu);
}

// The constructor's entry at the rectangle's last store, through the table: the object in $a0,
// the rest of the constructor, and the 16-byte frame closed.
TEST_F(PackageDrawableTest, TheConstructorEntryFinishesItOnTheCallersFrame) {
    u32 fresh = mem(64);
    memset(g_ram + fresh, 0xEE, 64);
    u32 sp = reg(ctx(), SP);
    // The entry closes a 16-byte frame that it did not open, so the test has to open it first.
    set_reg(ctx(), SP, sp - 16);
    EXPECT_EQ(call_ptr(ctx(), 0x00304A00, 0x00100008u, fresh), fresh);
    EXPECT_EQ(reg(ctx(), SP), sp);
    // Word 0 keeps its fill, because the full constructor clears it before the point where this
    // entry begins.
    const u32 want[][2] = {{0, 0xEEEEEEEE}, {4, 0x4DD6E0}, {32, 0x3F410000}, {44, 0x3F5F0000}, {52, 0}, {56, 0x4DD708}};
    for (const auto& w : want) EXPECT_EQ(ld<u32>(ctx(), fresh + w[0]), w[1]) << w[0];
    EXPECT_EQ(ld<u16>(ctx(), fresh + 48), 0);
}

TEST_F(PackageDrawableTest, ApplyAttachesTheDrawableAndServesTheOwnersElements) {
    PackageObject::owner.set(ctx(), o, owner);
    PackageDrawableObject::drawable.set(ctx(), o, drawable);
    PackageDrawableObject::kind.set(ctx(), o, 2);
    // 0x5000 and 0x6000 are plain numbers with no object behind them. They are only handed on to
    // fakes, which log them.
    PackageDrawableObject::motion.set(ctx(), o, 0x5000);
    LayoutOwner::second_count.set(ctx(), owner, 5);
    run(0x003048B0, o, 0x6000u, 0x77u);
    // The order matters as well as the content: texture and attach come first, then the elements
    // by index. The texture is the word at +8 of the owner's list. recs_ + 224 is record 2, as 2 *
    // 112 = 224, and the angle is -pi/6. "sparkle_bas" and "other" cause no call.
    std::vector<std::string> want = {
        "texture " + hex(drawable) + " 7E7E0000",
        "attach " + hex(drawable) + " 6000 " + hex(owner + 64),
        "elem24 " + hex(elem[0]) + " 0",  // "glowing": the short prefix, never the long one
        "elem24 " + hex(elem[1]) + " 0",
        "place 5000 " + hex(elem[2]) + " " + hex(recs_ + 224) + " 4B7660 4B7670 -0.523599",
        "value " + hex(elem[2]) + " 6000",
    };
    EXPECT_EQ(g_calls, want);
    // No locators: only the drawable.
    g_calls.clear();
    LayoutOwner::second_count.set(ctx(), owner, 0);
    run(0x003048B0, o, 0x6000u, 0u);
    // Texture and attach do not depend on the locators, so these two calls remain.
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(PackageDrawableTest, UpdateReadyDetachAndRelease) {
    ctx()->fpr[12] = 0.5f;
    run(0x00304930, o);  // nothing held: nothing called
    // With no drawable there is nothing to wait for, so the answer is ready.
    EXPECT_EQ(run(0x00304830, o), 1u);
    run(0x00304880, o);
    EXPECT_TRUE(g_calls.empty());
    PackageDrawableObject::drawable.set(ctx(), o, drawable);
    PackageDrawableObject::motion.set(ctx(), o, 0x5000);
    PackageObject::owner.set(ctx(), o, owner);
    // The float argument is loaded again before the call, since register 12 need not survive the
    // guest code run in between.
    ctx()->fpr[12] = 0.5f;
    run(0x00304930, o);
    // Any nonzero answer must come back as exactly 1. 0x100 has a zero low byte, so code that
    // looked only at that byte would report 0.
    for (u32 r : {0u, 0x100u, 7u}) {
        g_ready = r;
        EXPECT_EQ(run(0x00304830, o), r != 0 ? 1u : 0u) << r;
    }
    run(0x00304880, o);
    std::vector<std::string> want = {"step " + hex(drawable) + " 0.5", "motion 5000 0.5", "ready " + hex(drawable + 144),
                                     "ready " + hex(drawable + 144), "ready " + hex(drawable + 144),
                                     "detach " + hex(drawable)};
    EXPECT_EQ(g_calls, want);
    g_calls.clear();
    run(0x003048E0, o);
    // Repeating the release checks that the first one cleared its pointers: there must still be
    // one delete and one free in total.
    run(0x003048E0, o);  // the second release only clears again
    EXPECT_EQ(g_calls, std::vector<std::string>{"delete " + hex(drawable) + " 1"});
    EXPECT_EQ(g_freed, std::vector<u32>{0x5000});
    EXPECT_EQ(PackageObject::owner.get(ctx(), o), 0u);
    EXPECT_EQ(PackageDrawableObject::drawable.get(ctx(), o), 0u);
}

TEST_F(PackageDrawableTest, AttachStoresTheOwnerAndBuildsTheSet) {
    // With no locators the set has nothing to draw, so the drawable stays null, yet the motion
    // record is allocated.
    LayoutOwner::second_count.set(ctx(), owner, 0);
    run(0x00304990, o, owner);
    EXPECT_EQ(PackageObject::owner.get(ctx(), o), owner);
    EXPECT_EQ(PackageDrawableObject::drawable.get(ctx(), o), 0u);
    EXPECT_NE(PackageDrawableObject::motion.get(ctx(), o), 0u);
}

}  // namespace
