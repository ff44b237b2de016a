// The entry thunks: reached by address as the game's vtables reach them, in both releases; the
// load form follows the displacement of a part under construction, the constant form does not
// read one, the result-buffer thunks move $a1 alone.
#include "tests/guest/timeline/tl_fixture.h"

namespace {

using namespace guest;
using namespace tl_test;

class Thunks : public TimelineTest {
protected:
    // Calls the thunk at `address` with $a0, $a1 and $t9 set; returns $v0.
    u32 enter(u32 address, u32 a0, u32 a1 = 0, u32 t9 = 0xAAAA) {
        set_reg(ctx(), T9, t9);
        return call_ptr(ctx(), address, 0x00100008, a0, a1);
    }
};

TEST_F(Thunks, LoadFormFollowsTheDisplacementAndKeepsItInT9) {
    u32 x = mem(TimelineSpriteTrack::size);
    KeyframeCurve::x.set(ctx(), x, 12.5f);
    struct Case {
        const char* what;
        u32 base;  // where the call enters (the base whose vtable holds the thunk)
        s32 displacement;
    };
    const Case cases[] = {
        {"complete TimelineTrack", x + 628, 0},
        {"TimelineTrack part of a sprite track being built", x + 2344, -1716},
    };
    for (const Case& k : cases) {
        st<s32>(ctx(), k.base + 4, k.displacement);
        enter(0x00230B00, k.base);  // family 3: the position x getter
        EXPECT_EQ(ret_f_of(ctx()), 12.5f) << k.what;
        EXPECT_EQ(reg(ctx(), A0), x) << k.what;
        EXPECT_EQ(reg(ctx(), T9), (u32)k.displacement) << k.what;
    }
    // A runner in its own layout (family 1: target 32 bytes on) answers its bit-3 question.
    u32 w = mem(40);
    st<s32>(ctx(), w + 36, 0);
    TimelineRunner::flags.set(ctx(), w, 8);
    EXPECT_EQ(enter(0x00230950, w + 32), 1u);
    EXPECT_EQ(reg(ctx(), A0), w);
}

TEST_F(Thunks, ResultBufferThunkMovesA1AndConstantFormReadsNothing) {
    u32 x = mem(TimelineTrack::size), buffer = mem(16);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), buffer + 4 * i, 0xFFFFFFFF);
    st<s32>(ctx(), x + 632, 0);
    enter(0x00230AA0, buffer, x + 628);  // the plain track's source rectangle: zeros
    EXPECT_EQ(reg(ctx(), A0), buffer);
    EXPECT_EQ(reg(ctx(), A1), x);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ld<u32>(ctx(), buffer + 4 * i), 0u);
}

TEST_F(Thunks, JapaneseTableHasTheThunks0x1FD0Higher) {
    // The Japanese table lists the first family-3 thunk at 0x232A20 (0x230A50 in the European
    // one). Its target, the factor setter, has no Japanese copy in this build yet: the call ends in
    // the fatal dump naming it, after the thunk moved the register.
    use_japanese();
    u32 x = mem(TimelineTrack::size);
    st<s32>(ctx(), x + 632, 0);
    EXPECT_DEATH(call_ptr(ctx(), 0x00230A50 + 0x1FD0, 0x00100008, x + 628), "0022FC00");
}

}  // namespace
