// The event-script interpreter over hand-built fighters and commands: the program's jump tables
// are filled by the test, the areas its commands call are recorders at their addresses.
#include <functional>
#include <vector>

#include "guest/battle_commands/battle_commands.h"
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE2(func_002FB800, 0x002FB800, 0x003005C0);
}  // namespace guest

namespace {

using namespace guest;
using engine_test::calls_to;

constexpr u32 F = 0x00700000, E = 0x00690000, OUT = 0x00690100, CTRL = 0x00691000, CVT = 0x00691100;
constexpr u32 G = F + 34736;

// A test places one command at E with command(), executes it with run(), then reads the result
// bytes at OUT and the fields changed in the fighter at F. The jump tables must be filled before
// the first run, since the opcode and test numbers are looked up there.
class InterpreterTest : public engine_test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (u32 a : {0x0031EA70u, 0x0031EB60u, 0x002E9E10u, 0x002E9DD0u, 0x002E9710u, 0x002E9980u, 0x002EA0A0u,
                      0x002EA060u, 0x00154C60u, 0x002E3F10u, 0x002E3E20u, 0x002EAF00u, 0x002EB8C0u, 0x00319CC0u,
                      0x00319CA0u, 0x0031EBB0u, 0x002F7580u, 0x002F7570u, 0x002E8D70u})
            recorder(a);
        tables(0x004B7370, 0x004B7350, 0x004B7330, 0x002FB800);
        FighterScript::controller.set(ctx(), F, 0);
    }
    // Opcode k leads to the case entry of the k-th offset below; the test families in order.
    void tables(u32 ops, u32 ifs, u32 unlesses, u32 base) {
        // Every opcode first gets the exit entry, which lies at a different offset in the Japanese
        // body, and then the listed offsets overwrite the front of the table. A test that changes
        // `offsets` must call this again, and the vector must not grow past 90 entries.
        GuestContext* c = ctx();
        for (u32 k = 0; k < 90; ++k) st<u32>(c, ops + 4 * k, base + (is_jp() ? 0x1424 : 0x13E0));
        for (u32 k = 0; k < offsets.size(); ++k) st<u32>(c, ops + 4 * k, base + offsets[k]);
        // Each unless entry lies 0x13C after the if entry of the same test, for example 0x1E0 and
        // 0x31C. Both tables hold exactly eight words and end where the next table begins, so a
        // ninth entry would overwrite a neighbour.
        const u32 if_tests[] = {0x1E0, 0x1E8, 0x1F8, 0x23C, 0x250, 0x27C, 0x29C, 0x2B8};
        const u32 unless_tests[] = {0x31C, 0x324, 0x334, 0x378, 0x38C, 0x3B8, 0x3D8, 0x3F4};
        for (u32 k = 0; k < 8; ++k) {
            st<u32>(c, ifs + 4 * k, base + if_tests[k]);
            st<u32>(c, unlesses + 4 * k, base + unless_tests[k]);
        }
    }
    // Gives the first opcode that leads to the offset, so 0x1B4 is opcode 2 and 0x2F0 is opcode 3.
    // An offset that is not listed gives 88, which the default table sends to the exit.
    u16 opcode_of(u32 offset) const {
        for (u16 k = 0; k < offsets.size(); ++k)
            if (offsets[k] == offset) return k;
        return 88;
    }
    // Writes only the halfwords it is given, starting at E + 4. Later ones keep what an earlier
    // command left there, so a test that runs many commands has to clear them itself.
    void command(u32 offset, std::vector<u16> halves = {}) {
        st<u16>(ctx(), E + 2, opcode_of(offset));
        for (u32 k = 0; k < halves.size(); ++k) st<u16>(ctx(), E + 4 + 2 * k, halves[k]);
    }
    void run() {
        // The result is filled with 0xEE first, so a flag the interpreter fails to write reads as
        // 0xEE and cannot pass for a 0 or a 1.
        for (u32 k = 0; k < 10; ++k) st<u8>(ctx(), OUT + k, 0xEE);
        call(ctx(), func_002FB800, 0, OUT, F, E);
    }
    u8 flag(u32 at) { return ld<u8>(ctx(), OUT + at); }
    // The opcodes used here: 0 end, 1 state mark, ...; the others exit.
    std::vector<u32> offsets = {0x13E0, 0x13E0, 0x1B4,  0x2F0,  0x13E0, 0xE8,   0x160, 0x430, 0x488, 0x608,
                                0xE68,  0xE08,  0x8C8,  0xAC4,  0xC28,  0x1020, 0x184, 0xF10, 0x5E4, 0x1210,
                                0x590,  0xD70,  0x12F4, 0xDD8,  0xF8C};
};

TEST_F(InterpreterTest, SignalCommandsSplitTheirValueAndFlag) {
    GuestContext* c = ctx();
    const struct {
        u32 entry;
        u16 test, u6;
        bool signals;
        u16 value;
        u8 flag;
    } cases[] = {
        {0x1B4, 0, 0x8005, true, 5, 1},  {0x1B4, 0, 0x0005, true, 5, 0},   {0x1B4, 0, 0xFFFF, true, 0x7FFF, 1},
        {0x1B4, 7, 0x0005, false, 0, 0}, {0x1B4, 8, 0x0005, false, 0, 0},  {0x2F0, 8, 0x0003, true, 3, 0},
        {0x2F0, 0, 0x0003, false, 0, 0}, {0x2F0, 7, 0x8003, true, 3, 1},
    };
    for (auto& k : cases) {
        command(k.entry, {k.test, k.u6});
        run();
        EXPECT_EQ(flag(6), k.signals ? 1 : 0) << std::hex << k.entry << " " << k.test;
        EXPECT_EQ(flag(0) | flag(4) | flag(5), 0);
        if (k.signals) {
            EXPECT_EQ(ld<u16>(c, OUT + 8), k.value);
            EXPECT_EQ(flag(7), k.flag);
        }
    }
}

TEST_F(InterpreterTest, TheTestsOfTheSignalFamilies) {
    GuestContext* c = ctx();
    st<u32>(c, CTRL + 8, CVT);
    st<u32>(c, CVT + 140, 0x00812000);
    const struct {
        u16 test;
        std::function<void()> make;
        bool value;
    } cases[] = {
        {1, [&] { st<u8>(c, F + 34800, 1); }, true},
        {1, [&] { st<u8>(c, F + 34800, 0); }, false},
        {2, [&] { FighterScript::controller.set(c, F, 0); }, false},
        {2, [&] { FighterScript::controller.set(c, F, CTRL); recorder(0x00812000, 0x100); }, false},
        {2, [&] { FighterScript::controller.set(c, F, CTRL); recorder(0x00812000, 1); }, true},
        {3, [&] { recorder(0x0031EB60, 1); }, true},
        {4, [&] { st_f(c, G, 0.0f); }, false},
        {4, [&] { st_f(c, G, 0.5f); }, true},
        {5, [&] { recorder(0x002EAF00, 0x00720000); st<u32>(c, 0x00720000 + 34704, 2); }, true},
        {5, [&] { st<u32>(c, 0x00720000 + 34704, 3); }, false},
        {6, [&] { recorder(0x002EB8C0, 1); }, true},
    };
    for (auto& k : cases) {
        k.make();
        // Cleared once for both runs of a row, so the check at the end sees the mark that a yes to
        // test 2 leaves, and sees that a no leaves none.
        st<u8>(c, F + 34716, 0);
        command(0x1B4, {k.test, 9});
        run();
        EXPECT_EQ(flag(6), k.value ? 1 : 0) << "if " << k.test;
        command(0x2F0, {k.test, 9});
        run();
        EXPECT_EQ(flag(6), k.value ? 0 : 1) << "unless " << k.test;
        if (k.test == 2) { EXPECT_EQ(ld<u8>(c, F + 34716), k.value ? 1 : 0); }
    }
}

TEST_F(InterpreterTest, TheGateLetsOnlyThreeOpcodesThrough) {
    GuestContext* c = ctx();
    // Resizing fills only the new places, so the opcodes the rows use are pointed at the signal
    // entry one by one. Opcode 89 keeps the exit and signals nothing even with the gate open.
    offsets.resize(90, 0x13E0);
    offsets[80] = offsets[4] = offsets[1] = 0x1B4;  // signal-if, always
    offsets[5] = 0x1B4;
    tables(0x004B7370, 0x004B7350, 0x004B7330, 0x002FB800);
    const struct {
        u8 gate;
        u32 state;
        u16 opcode;
        bool runs;
    } cases[] = {{1, 0, 5, false}, {1, 0, 1, true}, {1, 0, 4, true}, {1, 0, 80, true},
                 {1, 1, 5, true},  {0, 0, 5, true}, {0, 0, 89, false}};
    for (auto& k : cases) {
        st<u8>(c, F + 34717, k.gate);
        recorder(0x0031EB60, k.state);
        // Written directly because several opcodes share the entry 0x1B4 here, and opcode_of()
        // would return the first of them each time.
        st<u16>(c, E + 2, k.opcode);
        st<u16>(c, E + 4, 0);
        st<u16>(c, E + 6, 1);
        run();
        EXPECT_EQ(flag(6), k.runs ? 1 : 0) << (int)k.gate << " " << k.opcode;
    }
}

TEST_F(InterpreterTest, CommandBodies) {
    GuestContext* c = ctx();
    u32 pose = 0x00695000, entry = 0x00696000;
    const struct {
        const char* name;
        u32 entry;
        std::vector<u16> halves;
        std::function<void()> before, check;
    } cases[] = {
        {"mark 3", 0xE8, {3, 2}, [] {}, [&] {
             EXPECT_EQ(ld<u32>(c, F + 34700), 3u);
             EXPECT_EQ(ld<u16>(c, F + 34812), 2);
             EXPECT_EQ(calls_to(0x0031EA70).size(), 1u);
         }},
        {"mark 4", 0xE8, {4, 0}, [] {}, [&] { EXPECT_TRUE(calls_to(0x0031EA70).empty()); }},
        {"restart", 0x160, {9}, [] {}, [&] {
             EXPECT_EQ(flag(4), 1);
             EXPECT_EQ(calls_to(0x002E9710).at(0).a[1], 9u);
             EXPECT_EQ(calls_to(0x002E9980).size(), 1u);
         }},
        {"pending off", 0x430, {0, 0x8005}, [&] { st<u16>(c, F + 34822, 77); }, [&] {
             EXPECT_EQ(ld<u8>(c, F + 34821), 0);
             EXPECT_EQ(ld<u16>(c, F + 34822), 77);
         }},
        {"pending on", 0x430, {1, 0x8005}, [] {}, [&] {
             EXPECT_EQ(ld<u8>(c, F + 34824), 1);
             EXPECT_EQ(ld<u16>(c, F + 34822), 5);
         }},
        {"entry select", 0x488, {3, 1}, [&] { st<u8>(c, F + 34814, 1); st<u16>(c, F + 34816, 4); }, [&] {
             EXPECT_EQ(flag(0), 1);
             EXPECT_EQ(ld<u16>(c, OUT + 2), 0);
             EXPECT_EQ(ld<u8>(c, F + 1032), 1);
             EXPECT_EQ(ld<u8>(c, F + 34814), 0);
             EXPECT_EQ(ld<s16>(c, F + 34816), -1);
             EXPECT_EQ(calls_to(0x002EA0A0).at(0).a[2], 1u);
         }},
        {"entry select repeating", 0x488, {3, 1}, [&] { st<u8>(c, F + 34478, 1); }, [&] {
             EXPECT_EQ(flag(0), 0);
             EXPECT_TRUE(calls_to(0x002EA0A0).empty());
             st<u8>(c, F + 34478, 0);
         }},
        {"wait holds", 0x608, {10}, [&] { recorder(0x00154C60); c->fpr[0] = 0.0f; }, [&] { EXPECT_EQ(flag(5), 0); }},
        {"follow-ups off", 0xE68, {0}, [&] { st<u8>(c, F + 34814, 1); st<u8>(c, F + 34815, 1); }, [&] {
             EXPECT_EQ(ld<u8>(c, F + 34814), 0);
             EXPECT_EQ(ld<u8>(c, F + 34815), 0);
         }},
        {"follow-ups on", 0xE68, {7}, [&] { st<u8>(c, F + 34815, 1); }, [&] {
             EXPECT_EQ(ld<u8>(c, F + 34814), 1);
             EXPECT_EQ(ld<u8>(c, F + 34815), 1);
         }},
        {"slot float", 0x8C8, {2, 3}, [] {}, [&] {
             auto k = calls_to(0x00319CC0);
             ASSERT_EQ(k.size(), 1u);
             EXPECT_EQ(k[0].a[0], F + 12752 + 640);
             EXPECT_FLOAT_EQ(c->fpr[12], 3.0f);
         }},
        {"slot index outside", 0x8C8, {30, 3}, [] {}, [&] { EXPECT_TRUE(calls_to(0x00319CC0).empty()); }},
        {"slot pair", 0xAC4, {0xFFFF, 0, 0, 0x3F80, 0, 0x4000}, [] {}, [&] {
             auto k = calls_to(0x00319CA0);
             ASSERT_EQ(k.size(), 1u);
             EXPECT_EQ(k[0].a[0], F + 29648 + 640);
             EXPECT_EQ(reg64(c, A1), 0x3F80000040000000ull);
         }},
        {"pair index outside", 0xC28, {0, 10}, [] {}, [&] { EXPECT_EQ(ld<u32>(c, F + 11216 + 768), 0u); }},
        {"pair", 0xC28, {0, 1, 0, 0x4000, 0, 0x4040}, [] {}, [&] {
             EXPECT_FLOAT_EQ(ld_f(c, F + 11216 + 696), 2.0f);
             EXPECT_FLOAT_EQ(ld_f(c, F + 11216 + 700), 3.0f);
         }},
        {"battle without object", 0x1020, {}, [&] { st<u32>(c, 0x0050023C, 0); }, [&] {
             EXPECT_TRUE(calls_to(0x002F7580).empty());
         }},
        {"battle", 0x1020, {}, [&] { st<u32>(c, 0x0050023C, 0x00600000); }, [&] {
             EXPECT_EQ(calls_to(0x002F7580).at(0).a[0], 0x00600000u);
             EXPECT_EQ(calls_to(0x002F7570).size(), 1u);
         }},
        {"controller byte", 0x184, {}, [&] { FighterScript::controller.set(c, F, CTRL); st<u8>(c, CTRL + 20, 1); }, [&] {
             EXPECT_EQ(ld<u8>(c, CTRL + 20), 0);
             FighterScript::controller.set(c, F, 0);
         }},
        {"sound while repeating", 0xF10, {1, 2, 3, 4}, [&] { st<u8>(c, F + 34478, 1); }, [&] {
             EXPECT_TRUE(calls_to(0x002E3E20).empty());
             st<u8>(c, F + 34478, 0);
         }},
        {"sound 27", 0xF8C, {}, [] {}, [&] {
             auto k = calls_to(0x002E3F10);
             ASSERT_EQ(k.size(), 1u);
             EXPECT_EQ(k[0].a[1], 27u);
             EXPECT_EQ(k[0].a[2], 0xFFFFFFFEu);
         }},
        {"pose float", 0x5E4, {0x4000, 0}, [&] {
             st<u32>(c, F + 900, pose);
             st<u32>(c, F + 860, entry);
             st<u16>(c, entry + 16, 0);
         }, [&] { EXPECT_FLOAT_EQ(ld_f(c, pose + 28), 0.0f); }},
        {"gauge step when unlocked", 0x1210, {0, 0x4000}, [&] { recorder(0x0031EB60, 0); }, [&] {
             EXPECT_EQ(calls_to(0x0031EBB0).size(), 1u);
         }},
        {"flag", 0x590, {5}, [] {}, [&] { EXPECT_EQ(ld<u8>(c, F + 1032), 1); }},
        {"vector", 0xD70, {0, 0x3F80, 0, 0x4000, 0, 0x4040}, [] {}, [&] {
             EXPECT_FLOAT_EQ(ld_f(c, F + 35344 + 4), 2.0f);
             EXPECT_FLOAT_EQ(ld_f(c, F + 35344 + 12), 1.0f);
         }},
        {"gate flag", 0x12F4, {1}, [] {}, [&] { EXPECT_EQ(ld<u8>(c, F + 34717), 1); }},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        engine_test::g_calls.clear();
        // Clears the halfwords left by the row before, since command() overwrites only as many as
        // the new row has.
        for (u32 i = 0; i < 12; ++i) st<u16>(c, E + 4 + 2 * i, 0);
        k.before();
        command(k.entry, k.halves);
        run();
        k.check();
        // The gate flag row sets this byte, and a closed gate would stop most opcodes in any row
        // that came after it.
        st<u8>(c, F + 34717, 0);
    }
}

TEST_F(InterpreterTest, TheEntryListTakesTheFirstFreePlace) {
    GuestContext* c = ctx();
    const struct {
        s16 first, second;
        s16 want_first, want_second;
    } cases[] = {{-1, -1, 6, -1}, {3, -1, 3, 6}, {3, 4, 3, 4}};
    for (auto& k : cases) {
        st<s16>(c, F + 35100, k.first);
        st<s16>(c, F + 35108, k.second);
        command(0xE08, {6, 0, 0, 0x3F80});
        run();
        EXPECT_EQ(ld<s16>(c, F + 35100), k.want_first);
        EXPECT_EQ(ld<s16>(c, F + 35108), k.want_second);
    }
}

TEST_F(InterpreterTest, TheWaitHoldsWhileMoreRemains) {
    GuestContext* c = ctx();
    const struct {
        f32 remaining;
        u8 hold;
    } cases[] = {{10.5f, 1}, {10.0f, 0}, {0.0f, 0}};
    for (auto& k : cases) {
        f32 remaining = k.remaining;
        // The lambda captures nothing, so the row's value reaches it through guest memory, which
        // has to be written before the run.
        fake(0x00154C60, [](GuestContext* cx, u32) { ret_f(cx, ld_f(cx, 0x00697000)); }, "remaining");
        st_f(c, 0x00697000, remaining);
        command(0x608, {10});
        run();
        EXPECT_EQ(flag(5), k.hold) << remaining;
    }
}

TEST_F(InterpreterTest, TheJapaneseBodyHasOneOpcodeMore) {
    GuestContext* c = ctx();
    // Has to be set before tables() is called, because the exit offset for unlisted opcodes is
    // chosen by release there.
    g_release_index = 1;
    offsets.resize(90, 0x1424);
    offsets[89] = 0x1B4;
    tables(0x004BDBD0, 0x004BDBB0, 0x004BDB90, 0x003005C0);
    const struct {
        u16 opcode, test;
        u8 signals;
    } cases[] = {{89, 0, 1}, {89, 7, 0}, {2, 0, 1}, {3, 8, 1}, {90, 0, 0}};
    // Opcode 89 signals here and obeys its test like opcode 2, while 90 lies past the table and
    // must signal nothing. Opcode 3 with test 8 signals, as in the other body.
    for (auto& k : cases) {
        st<u16>(c, E + 2, k.opcode);
        st<u16>(c, E + 4, k.test);
        st<u16>(c, E + 6, 0x8002);
        run();
        EXPECT_EQ(flag(6), k.signals) << k.opcode;
    }
}

}  // namespace
