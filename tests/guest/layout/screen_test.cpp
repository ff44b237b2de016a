// The screen layout base: transform reset, chain hiding, destructor; the position tween.
#include "guest/layout/layout.h"
#include "tests/guest/element2d/e2d_test.h"

namespace guest {
// Runs the screen layout's base functions and the position tween on hand-built guest memory, with
// the engine calls they make replaced by fakes. Some fakes only log; the matrix builder and the
// tween's getter and setter also move data, so results can be read back from memory. Virtual calls
// land on logged methods, where vtable(i) leads to k_methods + 4 * i, so the address in a log
// entry tells which object or table was used. The fakes are listed before the base SetUp runs.
GUEST_DECLARE2(func_00162F60, 0x00162F60, 0x00163B60);
GUEST_DECLARE2(func_00162E80, 0x00162E80, 0x00163A80);
GUEST_DECLARE2(func_00162D70, 0x00162D70, 0x00163970);
GUEST_DECLARE2(func_00160A10, 0x00160A10, 0x00161610);
GUEST_DECLARE2(func_00160B10, 0x00160B10, 0x00161710);
}  // namespace guest

namespace {

using namespace guest;
using namespace e2d_test;

const u32 k_layout = 0x00600000, k_records = 0x00610000, k_elements = 0x00620000, k_tween = 0x00630000;

// The matrix builder: sixteen floats, eight in $f12.. and eight in the caller's 8-byte stack slots.
void fake_matrix(GuestContext* ctx, u32) {
    // The matrix address is in the first argument. The ninth value comes from sp + 0 and goes to m
    // + 32, the sixteenth from sp + 56 to m + 60; only the low word of each 8-byte slot is used.
    record(ctx, 0x002AC180);
    u32 m = arg<0>(ctx), sp = reg(ctx, SP);
    for (u32 i = 0; i < 8; ++i) st_f(ctx, m + 4 * i, ctx->fpr[12 + i]);    // no poll: eight registers
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx, m + 32 + 4 * i, ld<u32>(ctx, sp + 8 * i));  // no poll: eight slots
}
// The tween's position: a getter (result, tween) and a setter (tween, vector) over one record.
const u32 k_position = 0x00640000;
// Copies all 16 bytes, so the fourth component travels with the position and the test can see
// whether the tween keeps it.
void fake_get(GuestContext* ctx, u32) {
    record(ctx, 0x00720F00);
    st128(ctx, arg<0>(ctx), ld128(ctx, k_position));
}
void fake_set(GuestContext* ctx, u32) {
    record(ctx, 0x00720F04);
    st128(ctx, k_position, ld128(ctx, arg<1>(ctx)));
}

class ScreenTest : public ElementTest {
protected:
    void SetUp() override {
        extra = {{0x002AC180, 4, fake_matrix, "func_002AC180"},
                 {0x002A1E20, 4, fake<0x002A1E20>, "func_002A1E20"},
                 {0x002409D0, 4, fake<0x002409D0>, "func_002409D0"},
                 {0x00139F30, 4, fake<0x00139F30>, "func_00139F30"},
                 {0x00720F00, 4, fake_get, "get"},
                 {0x00720F04, 4, fake_set, "set"}};
        ElementTest::SetUp();
    }
};

TEST_F(ScreenTest, ResetTransformBuildsTheIdentityOnce) {
    // Clearing the built flag forces the first call to build the matrix; the second must find the
    // flag set and only copy.
    st<u8>(ctx(), 0x00500088, 0);
    clear(k_layout, 0x200);
    for (int i = 0; i < 2; ++i) call(ctx(), func_00162E80, 0, k_layout);
    EXPECT_EQ(calls_to(0x002AC180).size(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 1);
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c) EXPECT_EQ(ld_f(ctx(), k_layout + 64 + 16 * r + 4 * c), r == c ? 1.0f : 0.0f) << r << c;
    }
    // Unlike the builder, this call is made on each reset, with the layout's own matrix at +64 as
    // its first argument.
    EXPECT_EQ(calls_to(0x002A1E20).size(), 2u);
    EXPECT_EQ(calls_to(0x002A1E20)[0].a[0], k_layout + 64);
}

// Flag value 2 decides only whether a record's own element is told; the chain behind a record is
// followed either way. Element 3 is therefore told three times, through records 0, 1 and 2.
TEST_F(ScreenTest, HiddenFlagReachesTheChainsOfFlaggedHeads) {
    clear(k_layout, 0x200);
    CellLayout::count_a.set(ctx(), k_layout, 4);
    CellLayout::records_a.set(ctx(), k_layout, k_records);
    CellLayout::groups_a.set(ctx(), k_layout, k_elements);
    // 0 heads the chain 0 -> 2 -> 3; 1 heads nothing but points at 3; 2 and 3 are not heads.
    const u16 next[4] = {2, 3, 3, 0xFFFF}, flags[4] = {2, 0, 0, 0};
    // Records are 112 bytes apart, with the next index at +96 and the flags at +98; 0xFFFF ends a
    // chain. The element of record i gets vtable(i) at +276.
    for (u32 i = 0; i < 4; ++i) {
        st<u16>(ctx(), k_records + 112 * i + 96, next[i]);
        st<u16>(ctx(), k_records + 112 * i + 98, flags[i]);
        u32 e = 0x00650000 + 0x400 * i;
        st<u32>(ctx(), k_elements + 4 * i, e);
        st<u32>(ctx(), e + 276, vtable(i));
    }
    call(ctx(), func_00162D70, 0, k_layout, 1u);
    std::vector<u32> hidden;
    for (const Call& c : g_calls) {
        // Turns the method address back into the element index: k_methods + 8 gives 2.
        hidden.push_back((c.fn - k_methods) / 4);
        EXPECT_EQ(c.a[1], 1u);
    }
    // record 0: itself, 2, 3; record 1: 3; record 2: 3.
    EXPECT_EQ(hidden, (std::vector<u32>{0, 2, 3, 3, 3}));
    g_calls.clear();
    // The record and element pointers stay in place, so the count alone must stop the loop.
    CellLayout::count_a.set(ctx(), k_layout, 0);
    call(ctx(), func_00162D70, 0, k_layout, 1u);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ScreenTest, TweenMovesByItsProgressThenStops) {
    clear(k_tween, 0x60);
    u32 vt = vtable(3);
    st<u32>(ctx(), vt + 52, 0x00720F00);
    st<u32>(ctx(), vt + 48, 0x00720F04);
    PositionTween::vtable.set(ctx(), k_tween, vt);
    // The target is (10, 20, -10) and the position starts at the origin, so the expected position
    // is simply the target times the progress.
    e2d_put_words(ctx(), k_tween + 16, f2u(10.0f), f2u(20.0f), f2u(-10.0f), 0);
    e2d_put_words(ctx(), k_position, 0, 0, 0, f2u(1.0f));
    // With 1.0 here one call advances the progress by 0.04, from 0.98 to 1.02.
    st_f(ctx(), 0x00523A10, 1.0f);
    PositionTween::active.set(ctx(), k_tween, 1);
    PositionTween::progress.set(ctx(), k_tween, 0.98f);
    call(ctx(), func_00160A10, 0, k_tween);
    f32 t = 0.98f + 0.04f;
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_position), 10.0f * t);  // past the target: 1.02 of the distance
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_position + 8), -10.0f * t);
    EXPECT_EQ(ld_f(ctx(), k_position + 12), 1.0f);
    g_calls.clear();
    // The limit is applied one call late: this call finds 1.02, sets the progress to 1.0 and
    // clears active without calling the getter or setter. The position therefore stays at 10.2
    // rather than returning to 10.
    call(ctx(), func_00160A10, 0, k_tween);
    EXPECT_EQ(PositionTween::progress.get(ctx(), k_tween), 1.0f);
    EXPECT_EQ(PositionTween::active.get(ctx(), k_tween), 0);
    EXPECT_TRUE(g_calls.empty());  // the position is not touched
    PositionTween::progress.set(ctx(), k_tween, 0.5f);
    call(ctx(), func_00160A10, 0, k_tween);  // inactive: nothing
    EXPECT_EQ(PositionTween::progress.get(ctx(), k_tween), 0.5f);
    // Only the low byte of 0x1FF is stored, and the address passed is one past the tween's start.
    call(ctx(), func_00160B10, 0, k_tween + 1, 0x1FFu);
    EXPECT_EQ(PositionTween::active.get(ctx(), k_tween), 0xFF);
}

TEST_F(ScreenTest, DestructorRestoresItsVtablesAndReleasesItsBases) {
    clear(k_layout, 0x200);
    // The layout is all zero, so methods 5 and 6 can only be reached if the destructor first
    // writes its own vtables into the object.
    st<u32>(ctx(), 0x004C9E10 + 160, k_methods + 4 * 5);
    st<u32>(ctx(), 0x004C8A90 + 12, k_methods + 4 * 6);
    // 0xFFFFFFFF has bit 0 set and still must not free the block, so the flag cannot be treated as
    // a simple bit test; 1 does free it. The object's address is returned in both cases.
    for (u32 flags : {0xFFFFFFFFu, 1u}) {
        g_calls.clear();
        EXPECT_EQ(call(ctx(), func_00162F60, 0, k_layout, flags), k_layout);
        EXPECT_EQ(g_calls.at(0).fn, k_methods + 4 * 5);
        // The second call goes to the part at layout + 224, not to the layout itself.
        EXPECT_EQ(g_calls.at(1).fn, k_methods + 4 * 6);
        EXPECT_EQ(g_calls.at(1).a[0], k_layout + 224);
        EXPECT_EQ(ld<u32>(ctx(), k_layout + 208), 0x004C9E60u);
        EXPECT_EQ(calls_to(0x001004B0).size(), flags == 1 ? 1u : 0u);
    }
}

}  // namespace
