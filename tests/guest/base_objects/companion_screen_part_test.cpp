// The screen part with a companion element over fake screen-part operations and a fake companion.
#include "tests/guest/base_objects/slot_fixture.h"

namespace {

using namespace guest;
using namespace slot_test;

// Takes a screen part through its life: constructor, companion chosen by id, data block handed
// over, opacity, busy and idle answers, release. Most fakes write one line of text per call into
// g_calls, with the arguments in upper-case hex, so one comparison checks callee, arguments and
// order together. The composite fake builds the companion and gives it class tables whose slots
// lead back to the companion and root fakes. Three global answers steer the busy and idle results,
// and the tests change them between runs.
std::string hx(u32 v) {
    char b[16];
    snprintf(b, sizeof b, "%X", v);
    return b;
}
// Takes the low word of the first n argument registers whether or not the callee uses them, so a
// line can end in a leftover value; the tests then compare only its beginning.
void noted(const char* what, GuestContext* ctx, int n) {
    std::string line = what;
    for (int i = 0; i < n; ++i) line += " " + hx((u32)ctx->gpr[k_arg_regs[i]].lo);
    g_calls.push_back(line);
}
// Answers of the fakes: g_busy_answer comes from 0x0015A400, g_root_state from the readiness call,
// and g_idle from whichever companion slot is called.
u32 g_busy_answer, g_root_state, g_idle;
void part_op(GuestContext* ctx, u32 entry) {
    char name[16];
    snprintf(name, sizeof name, "part%X", entry);
    noted(name, ctx, 2);
    ret(ctx, entry == 0x0015A400 ? g_busy_answer : 0);
}
void comp_slot(GuestContext* ctx, u32 entry) {
    char name[16];
    snprintf(name, sizeof name, "comp+%u", entry - 0x00F00000);
    noted(name, ctx, 3);
    ret(ctx, g_idle);
}
void root_slot(GuestContext* ctx, u32 entry) {
    char name[16];
    snprintf(name, sizeof name, "root+%u", entry - 0x00F10000);
    noted(name, ctx, 2);
    ret(ctx, 0);
}
void readiness(GuestContext* ctx, u32) { ret(ctx, g_root_state); }
void light(GuestContext* ctx, u32) { ret(ctx, 0x53AD30 + 64 * (arg<0>(ctx) & 0xFFFF)); }
// Plays the companion's constructor: the class table goes to 276, and the pointer at 256 leads to
// a root part at 900 whose own class table sits at 916. All of it lies within the 960 bytes
// allocated for a companion.
void composite(GuestContext* ctx, u32) {
    u32 c = arg<0>(ctx);
    st<u32>(ctx, c + 276, 0x00E00000);
    st<u32>(ctx, c + 256, c + 900);
    st<u32>(ctx, c + 900 + 16, 0x00E10000);
    g_calls.push_back("composite " + std::to_string(arg<1>(ctx)));
}

class CompanionTest : public SlotTest {
protected:
    void SetUp() override {
        SlotTest::SetUp();
        for (u32 a : {0x001583F0u, 0x00158400u, 0x00158A80u, 0x00159430u, 0x00159560u, 0x00159540u, 0x001598A0u, 0x0015A5D0u,
                      0x0015A400u, 0x0015AB10u, 0x0015B530u, 0x0015B040u, 0x0013FED0u, 0x0013FE60u, 0x00152760u,
                      0x001CA9B0u, 0x001CA990u, 0x0015BB30u, 0x002A1E20u, 0x002AC130u, 0x00141AA0u, 0x0013A040u,
                      0x001E6EF0u, 0x001E6A70u})
            h.add(a, part_op, "part");
        for (u32 s : {8u, 20u, 24u, 28u, 32u, 124u, 128u, 136u}) {
            st<u32>(ctx(), 0x00E00000 + s, 0x00F00000 + s);
            h.add(0x00F00000 + s, comp_slot, "comp");
        }
        for (u32 s : {28u, 32u}) {
            st<u32>(ctx(), 0x00E10000 + s, 0x00F10000 + s);
            h.add(0x00F10000 + s, root_slot, "root");
        }
        h.add(0x001419B0, readiness, "readiness");
        h.add(0x00308550, light, "light");
        h.add(0x00152580, composite, "composite");
        g_busy_answer = 0;
        g_root_state = 0;
        g_idle = 1;
        memset(g_ram + k_obj, 0, 2600);
        run(func_00323CE0, k_obj, 1u);
        st<u32>(ctx(), k_obj + 2432 + 16, 0x00E10000);  // the root's class table, for the tests
        // Eight loader records of 88 bytes, and one more with its table pointer at 2344, share a
        // class table whose slot 24 answers 0x100. The low byte of that is 0, so they count as not
        // busy.
        for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), k_obj + 1116 + 88 * i, 0x00E20000);
        st<u32>(ctx(), k_obj + 2344, 0x00E20000);
        st<u32>(ctx(), 0x00E20000 + 24, 0x00F20018);
        h.add(0x00F20018, [](GuestContext* c, u32) { ret(c, 0x100); }, "file_busy");  // only the low byte answers
        g_calls.clear();
    }
    u32 companion() { return CompanionScreenPart::companion.get(ctx(), k_obj); }
    static constexpr u32 k_obj = 0x00300000;
};

TEST_F(CompanionTest, ConstructorWithItsVirtualBases) {
    EXPECT_EQ(CompanionScreenPart::matrix.get(ctx(), k_obj), k_obj + 2368);
    EXPECT_EQ(CompanionScreenPart::root.get(ctx(), k_obj), k_obj + 2432);
    EXPECT_EQ(CompanionScreenPart::vtable.get(ctx(), k_obj), 0x4DE620u);
    EXPECT_EQ(ld<u32>(ctx(), k_obj + 432), 0x4DE668u);
    EXPECT_EQ(ld<u32>(ctx(), k_obj + 760), 0x4DE688u);
    EXPECT_EQ(ld<u32>(ctx(), k_obj + 2432 + 20), 0u);  // its own root: distance 0
    EXPECT_EQ(ld<u32>(ctx(), k_obj + 2320), 0x4C98F0u);
    EXPECT_EQ(ld<u32>(ctx(), k_obj + 2284), 0x4C98F8u);
    EXPECT_EQ(ld<u32>(ctx(), k_obj + 2300), 0x4C9904u);
    // A root-part thunk finds the object from its root.
    g_calls.clear();
    // Both thunks get a pointer into the object and must arrive with its start: the first comes
    // from the root at 2432, the second from 704.
    run(func_00323DE0, k_obj + 2432, 1u);
    EXPECT_EQ(g_calls, std::vector<std::string>{"part1E6EF0 " + hx(k_obj) + " 1"});
    EXPECT_EQ(reg(ctx(), T9), 0u);
    g_calls.clear();
    run(func_00323E50, k_obj + 704, 1u);
    EXPECT_EQ(g_calls, std::vector<std::string>{"part1E6A70 " + hx(k_obj) + " 1"});
}

TEST_F(CompanionTest, CompanionByIdAndTheDataBlockHandedOnce) {
    st<u32>(ctx(), 0x0048FAB0 + 4 * 3, 0x4400);
    // The id is cut to its low 16 bits: 0x10003 selects table word 3 and is stored as 3.
    run(func_00323C40, k_obj, 0x10003u);
    EXPECT_EQ(CompanionScreenPart::id.get(ctx(), k_obj), 3);
    ASSERT_NE(companion(), 0u);
    EXPECT_EQ(g_calls.back(), "part15BB30 " + hx(k_obj + 2264) + " 4400");
    u32 c = companion();
    CompanionScreenPart::block.set(ctx(), k_obj, 0x5000);
    CompanionScreenPart::entry_flags.set(ctx(), k_obj, 9);
    u32 display = 0x00310000;
    CompanionScreenPart::display.set(ctx(), k_obj, display);
    st<u32>(ctx(), display + 12, 0x6000);
    // The index 2 selects the third 64-byte entry after the base at display + 12: 0x6000 + 2 * 64
    // = 0x6080, the address expected in the call of slot 32.
    st<s32>(ctx(), 0x004FFF04, 2);
    g_calls.clear();
    run(func_00323A00, k_obj);
    ASSERT_EQ(g_calls.size(), 5u);
    EXPECT_EQ(g_calls[0].rfind("part1598A0 " + hx(k_obj), 0), 0u);
    EXPECT_EQ(g_calls[1].rfind("part13FED0 5000", 0), 0u);
    EXPECT_EQ(g_calls[2], "part13FE60 5000 9");
    EXPECT_EQ(g_calls[3], "comp+124 " + hx(c) + " 5000 1");
    EXPECT_EQ(g_calls[4], "comp+32 " + hx(c) + " 6080 0");
    EXPECT_EQ(g_freed.back(), 0x5000u);
    EXPECT_EQ(CompanionScreenPart::block.get(ctx(), k_obj), 0u);
    EXPECT_EQ(CompanionScreenPart::handed.get(ctx(), k_obj), 1);
    g_calls.clear();
    run(func_00323A00, k_obj);  // once only
    EXPECT_EQ(g_calls.size(), 1u);
    // An id without an entry: no companion.
    memset(g_ram + k_obj + 2256, 0, 8);
    run(func_00323C40, k_obj, 4u);
    EXPECT_EQ(companion(), 0u);
}

TEST_F(CompanionTest, CompanionWithoutMemoryEndsThroughTheFatalDump) {
    st<u32>(ctx(), 0x0048FAB0 + 4 * 3, 0x4400);
    g_fail_bytes = 960;
    // EXPECT_DEATH runs the statement in a child process, so the abort ends that child and the
    // message is matched against its error output. 960 bytes is the size of the companion's
    // allocation.
    EXPECT_DEATH(run(func_00323C40, k_obj, 3u), "companion screen part.*960 bytes");
}

TEST_F(CompanionTest, OpacityScenesBusyIdleAndRelease) {
    st<u32>(ctx(), 0x0048FAB0 + 4 * 5, 0x4400);
    run(func_00323C40, k_obj, 5u);
    u32 c = companion();
    const u32 value = 0x00320000;
    struct Case {
        u32 bits;
        u32 hidden;
    } cases[] = {{0x3F800000, 0}, {0x3F7FBE77, 1}};
    // 0x3F800000 is 1.0 and 0x3F7FBE77 is about 0.999. At 1.0 the companion's root gets 0 through
    // slot 28, just below it gets 1. The value itself is passed on by address, first for the
    // companion and then for the part.
    for (const Case& k : cases) {
        st<u32>(ctx(), value, k.bits);
        g_calls.clear();
        run(func_003235F0, k_obj, value);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"root+28 " + hx(c + 900) + " " + std::to_string(k.hidden),
                                                     "part152760 " + hx(c) + " " + hx(value),
                                                     "part158400 " + hx(k_obj) + " " + hx(value)}));
    }
    g_calls.clear();
    run(func_00323930, k_obj, 0x7000u);
    EXPECT_EQ(g_calls.back(), "part1CA9B0 " + hx(c) + " " + hx(0x53AD30 + 64 * 5));
    run(func_003238D0, k_obj, 0x7000u);
    EXPECT_EQ(g_calls.back(), "part1CA990 " + hx(c) + " " + hx(0x53AD30 + 64 * 5));
    // Busy count: the screen part's answer and the companion's open loader.
    struct Busy {
        u32 part;
        u8 open;
        u32 want;
    } busy[] = {{1, 1, 2}, {0, 1, 1}, {1, 0, 1}};
    g_idle = 0;
    // The result is a sum, not a yes or no: 1 from the screen part and 1 for the open loader give
    // 2.
    for (const Busy& b : busy) {
        g_busy_answer = b.part;
        CompanionScreenPart::loader_open.set(ctx(), k_obj, b.open);
        EXPECT_EQ(run(func_00323BB0, k_obj), b.want);
    }
    CompanionScreenPart::loader_open.set(ctx(), k_obj, 0);
    // Idle: loaders idle, root state 3 or 0, the companion idle.
    struct Idle {
        u8 open;
        u32 state, companion_idle, want;
    } idle[] = {{1, 3, 1, 0}, {0, 1, 1, 0}, {0, 2, 1, 0}, {0, 3, 1, 1}, {0, 0, 0, 0}};
    // The first row differs from the accepted fourth one just by an open loader, index 4 of the
    // eight with its flag at 1100 + 352 = 1452, and that is enough for 0.
    for (const Idle& i : idle) {
        st<u8>(ctx(), k_obj + 1100 + 88 * 4, i.open);
        g_root_state = i.state;
        g_idle = i.companion_idle;
        EXPECT_EQ(run(func_003237C0, k_obj), i.want) << (int)i.open << i.state << i.companion_idle;
    }
    // Release with a shared block: the block stays allocated.
    CompanionScreenPart::block.set(ctx(), k_obj, 0x5000);
    CompanionScreenPart::block_shared.set(ctx(), k_obj, 1);
    g_freed.clear();
    g_calls.clear();
    run(func_00323AC0, k_obj);
    // The shared flag just keeps the block from being freed; the block pointer, the companion and
    // the flag itself are cleared all the same.
    EXPECT_TRUE(g_freed.empty());
    EXPECT_EQ(CompanionScreenPart::block.get(ctx(), k_obj), 0u);
    EXPECT_EQ(g_calls.front().rfind("comp+8 " + hx(c) + " 1 ", 0), 0u);
    EXPECT_EQ(companion(), 0u);
    EXPECT_EQ(CompanionScreenPart::block_shared.get(ctx(), k_obj), 0);
}

}  // namespace
