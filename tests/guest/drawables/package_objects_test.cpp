// The inert package object classes: construction, empty operations, and the deleting
// destructor's two release levels and its free.
#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

class InertTest : public DrawablesTest {
protected:
    void SetUp() override {
        DrawablesTest::SetUp();
        install({recorder(0x00F00010, "class_release"), recorder(0x00F00020, "object_release")});
        // Gives the release slot at +16 of all twelve class tables the same recorder, and the base
        // table another, so the log tells the two levels apart.
        for (u32 k = 0; k < 12; ++k) st<u32>(ctx(), 0x004DD760 + 0x30 * k + 16, 0x00F00010);
        st<u32>(ctx(), PackageObject::vt + 16, 0x00F00020);
    }
};

TEST_F(InertTest, EveryClassBuildsDoesNothingAndDeletesInTwoLevels) {
    const u32 o = mem(16);
    for (u32 k = 0; k < 12; ++k) {
        // The classes are laid out at fixed strides. For k = 1 the table is at 0x004DD790, the
        // three operations start at 0x003050E0, and the constructor, 0x30 further on, is at
        // 0x00305110.
        const u32 vt = 0x004DD760 + 0x30 * k, ops = 0x00305080 + 0x60 * k, ctor = 0x003050B0 + 0x60 * k,
                  dtor = 0x00305690 + 0x90 * k;
        st<u32>(ctx(), o, 0x12345678);
        st<u32>(ctx(), o + 8, 0x9ABCDEF0);
        EXPECT_EQ(run(ctor, o), o);
        EXPECT_EQ(ld<u32>(ctx(), o), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 4), vt);
        EXPECT_EQ(ld<u32>(ctx(), o + 8), 0x9ABCDEF0u);  // nothing past the 8 bytes
        GuestContext before = *ctx();
        for (u32 j = 0; j < 3; ++j) {
            call_ptr(ctx(), ops + 0x10 * j, 0x00100008u, o);
            // The call itself sets these two registers, so they are taken over before the
            // comparison. Every other general register must be unchanged.
            before.gpr[A0] = ctx()->gpr[A0];
            before.gpr[RA] = ctx()->gpr[RA];
            EXPECT_EQ(memcmp(&before.gpr, &ctx()->gpr, sizeof before.gpr), 0) << k << " " << j;
        }
        // The free depends on the low 16 bits read as a signed number being positive. 0x8000 is
        // negative and 0x10000 has a zero low half, so neither frees; 0xFFFF0002 gives 2 and does.
        struct Case {
            u32 flags;
            bool frees;
        } cases[] = {{0, false}, {1, true}, {0x8000, false}, {0x10000, false}, {0xFFFF0002, true}};
        for (const Case& c : cases) {
            g_calls.clear();
            g_freed.clear();
            EXPECT_EQ(run(dtor, o, c.flags), o);
            char a[40], b[40];
            snprintf(a, sizeof a, "class_release %X", o);
            snprintf(b, sizeof b, "object_release %X", o);
            EXPECT_EQ(g_calls, (std::vector<std::string>{a, b})) << k;
            // The object is left with the base table, yet the next round logs class_release again.
            // The destructor must therefore put its own class's table back before the first
            // release.
            EXPECT_EQ(ld<u32>(ctx(), o + 4), PackageObject::vt);
            EXPECT_EQ(g_freed.size(), c.frees ? 1u : 0u) << std::hex << c.flags;
        }
        g_calls.clear();
        EXPECT_EQ(run(dtor, 0u, 1u), 0u);
        EXPECT_TRUE(g_calls.empty());
    }
}

}  // namespace
