// The locator sprite set: prefix matching over the owner's locators, one instance per match in
// order, the motion record, and the release.
#include <cstring>

#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

// Packs the low bytes of the second to fifth arguments into four bytes at the first. The guest is
// little-endian, so 0x50, 0x70, 0x80, 0x80 read back as the single word 80807050 seen in the setup
// line.
void fake_bytes(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx, arg<0>(ctx) + i, (u8)ctx->gpr[k_arg_regs[1 + i]].lo);  // no poll: host test
    ret(ctx, arg<0>(ctx));
}
// Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, the ones divisible by 5.
void fake_identity(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}
// The colour is passed by address, so it is read here, during the call, while the caller's copy
// still holds it. The float argument comes from floating point register 12.
void fake_sprite_setup(GuestContext* ctx, u32) {
    char line[128];
    snprintf(line, sizeof line, "setup n=%u rect=%X colour=%08X %u %u %g", arg<1>(ctx), arg<2>(ctx), ld<u32>(ctx, arg<3>(ctx)),
             arg<4>(ctx), arg<5>(ctx), ctx->fpr[12]);
    note(line);
}
// Only the first component of the position is logged. That is enough to tell the locators apart,
// since the fixture gives each a different one.
void fake_position(GuestContext* ctx, u32) {
    char line[64];
    snprintf(line, sizeof line, "instance %u at %g", arg<1>(ctx), ld_f(ctx, arg<2>(ctx)));
    note(line);
}

class LocatorSetTest : public DrawablesTest {
protected:
    // The constructors of the drawable's pieces are all recorded under the one name "part", which
    // lets built() drop them. The matrix and byte helpers do real work because the test reads
    // their results.
    void SetUp() override {
        DrawablesTest::SetUp();
        install({recorder(0x002B1080, "part"), recorder(0x002B1430, "part"), recorder(0x00141AA0, "part"),
                 recorder(0x002B7B40, "part"), recorder(0x002A2950, "part"), recorder(0x002B2810, "part"),
                 {0x002CF1B0, 4, fake_bytes, "bytes"}, {0x002AC130, 4, fake_identity, "identity"},
                 {0x002BCD20, 4, fake_sprite_setup, "sprite_setup"}, {0x002BCAB0, 4, fake_position, "position"},
                 recorder(0x00F00008, "delete")});
        // The release deletes the drawable through this table slot, so pointing it at the recorder
        // makes the delete visible in g_calls.
        st<u32>(ctx(), TwinkleField::vt[0] + 8, 0x00F00008);
        prefix("fx_");
        set = mem(48);
        owner = mem(420);
    }
    void prefix(const char* p) { memcpy(g_ram + LocatorSpriteSet::prefix, p, strlen(p) + 1); }
    // Lays out 112-byte records with the name at +64 and the position at +48. Record i has x = 10
    // * i, so a logged position names the record it came from. A second call gives the owner a new
    // array and count.
    void locators(std::initializer_list<const char*> names) {
        u32 records = mem(112 * (u32)names.size());
        u32 i = 0;
        for (const char* n : names) {
            memcpy(g_ram + records + 112 * i + 64, n, strlen(n) + 1);
            st_f(ctx(), records + 112 * i + 48, 10.0f * (f32)i);
            ++i;
        }
        LayoutOwner::second_count.set(ctx(), owner, (u16)i);
        LayoutOwner::second_records.set(ctx(), owner, records);
    }
    std::vector<std::string> built() {
        g_calls.clear();
        run(0x00304C10, set, owner);
        std::vector<std::string> out;
        // Keeps only the setup and instance lines, in call order. rfind with position 0 tests for
        // a prefix and does not search the whole string.
        for (const std::string& c : g_calls)
            if (c.rfind("part", 0) != 0) out.push_back(c);
        return out;
    }
    u32 set = 0, owner = 0;
};

TEST_F(LocatorSetTest, OneInstancePerMatchingLocatorInOrder) {
    // The prefix is "fx_". "fx" is too short and "fxa" differs in its third character; "fx_smoke"
    // and the exact "fx_" match. These are records 1 and 4, so instances 0 and 1 land at 10 and
    // 40: instances are numbered by match, not by record.
    locators({"bg", "fx_smoke", "fx", "fxa", "fx_"});
    std::vector<std::string> want = {"setup n=2 rect=" + [&] {
                                         char b[16];
                                         snprintf(b, sizeof b, "%X", set + 16);
                                         return std::string(b);
                                     }() + " colour=80807050 64 128 20",
                                     "instance 0 at 10", "instance 1 at 40"};
    EXPECT_EQ(built(), want);
    u32 d = LocatorSpriteSet::drawable.get(ctx(), set);
    ASSERT_NE(d, 0u);
    // The drawable has five table pointers at scattered offsets, and each must end up as the one
    // of the final class.
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u32>(ctx(), d + DrawableBase::vtable_offsets[i]), TwinkleField::vt[i]);
    EXPECT_EQ(ld<u32>(ctx(), d + 636), 0x80808080u);
    EXPECT_EQ(TwinkleField::stream.get(ctx(), d), 0u);
    EXPECT_EQ(TwinkleField::count.get(ctx(), d), 0);
    EXPECT_EQ(TwinkleField::lowest.get(ctx(), d), 0);
    u32 m = LocatorSpriteSet::motion.get(ctx(), set);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(ld<u32>(ctx(), m + 4), 0u);
    EXPECT_EQ(ld_f(ctx(), m + 16), 1.0f);
    // Byte 20 is element 5 of the matrix at +80 and byte 60 is element 15 of the one at +176. Both
    // are on the diagonal, so 1.0 shows that the matrices were set to identity.
    EXPECT_EQ(ld_f(ctx(), m + 80 + 20), 1.0f);
    EXPECT_EQ(ld_f(ctx(), m + 156), 1.0f);
    EXPECT_EQ(ld_f(ctx(), m + 160), 0.0f);
    EXPECT_EQ(ld_f(ctx(), m + 176 + 60), 1.0f);
    g_calls.clear();
    run(0x00304BC0, set);
    char line[32];
    snprintf(line, sizeof line, "delete %X", d);
    EXPECT_EQ(g_calls, std::vector<std::string>{line});
    // The motion record is released with a plain free, while the drawable goes through its
    // deleting slot. Both fields must then be null, or a second release would act on them again.
    EXPECT_EQ(g_freed, std::vector<u32>{m});
    EXPECT_EQ(LocatorSpriteSet::drawable.get(ctx(), set), 0u);
    EXPECT_EQ(LocatorSpriteSet::motion.get(ctx(), set), 0u);
}

TEST_F(LocatorSetTest, NoMatchOrNoMemoryMakesNoDrawableButAMotion) {
    locators({"bg", "fx"});
    EXPECT_TRUE(built().empty());
    EXPECT_EQ(LocatorSpriteSet::drawable.get(ctx(), set), 0u);
    EXPECT_NE(LocatorSpriteSet::motion.get(ctx(), set), 0u);
    prefix("");  // an empty prefix matches every record
    // The setup call plus one instance for each of the two records.
    EXPECT_EQ(built().size(), 3u);
    prefix("fx_");
    locators({"fx_1"});
    // The build with the empty prefix left a drawable here. Starting from null, the check after
    // the failing build sees only what that build stores.
    LocatorSpriteSet::drawable.set(ctx(), set, 0);
    // The sizes single out one allocation each: 656 bytes is the drawable and 256 the motion
    // record.
    g_fail_bytes = 656;
    EXPECT_TRUE(built().empty());
    EXPECT_EQ(LocatorSpriteSet::drawable.get(ctx(), set), 0u);
    g_fail_bytes = 256;
    built();
    // Earlier builds had stored a motion record, so null here means that the failed allocation
    // overwrote the old pointer.
    EXPECT_EQ(LocatorSpriteSet::motion.get(ctx(), set), 0u);
    // Only the motion allocation was made to fail, so the last build could still create a
    // drawable. It is dropped by hand to leave the set empty for the release below.
    LocatorSpriteSet::drawable.set(ctx(), set, 0);
    g_freed.clear();
    g_calls.clear();
    run(0x00304BC0, set);  // holds nothing: frees nothing
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(g_freed.empty());
}

}  // namespace
