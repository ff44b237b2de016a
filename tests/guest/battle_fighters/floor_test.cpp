// Floor contact: nothing without a stage, the floor's top with the motions' clearance and easing,
// the ground mode's vertical motion, the low-body flag; the stage elements' reaction; the
// offset move with and without a battle.
#include "tests/guest/battle_fighters/fighter_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002E88C0);
GUEST_DECLARE_EU(func_002E7950);
GUEST_DECLARE_EU(func_002E8EC0);
}  // namespace guest

namespace {

using namespace fighter_test;
using engine_test::calls_to;

constexpr u32 STAGE = 0x007F4000, M = 0x007F1000, JOINT = 0x007F5000, OFFSET = 0x007F6000;
// Rows are 12 bytes, picked by the halfword at the stage's +464, and the signed 16-bit word at +6
// is the floor's height.
constexpr u32 RECORDS = 0x004B45F0;
u32 g_collision, g_element_answer;
std::vector<u32> g_elements;

void fake_collision(GuestContext* ctx, u32) { ret(ctx, g_collision); }
// Logs the element number of each query before answering, so a test can check both the order of
// the queries and where they stop. Only the number in g_element_answer gets a 1.
void fake_element(GuestContext* ctx, u32) {
    g_elements.push_back(arg<1>(ctx));
    ret(ctx, arg<1>(ctx) == g_element_answer ? 1 : 0);
}
void fake_half(GuestContext* ctx, u32) { ret_f(ctx, 0.5f); }

// Joins both fighters to a battle on stage 2 with its floor at 100. Heights grow downwards here: a
// y above 100 is below the floor, and a smaller y is higher up.
class FloorTest : public FighterTest {
protected:
    void SetUp() override {
        FighterTest::SetUp();
        g_collision = 0;
        g_element_answer = 99;
        g_elements.clear();
        build(F0);
        build(F1);
        sides();
        GuestContext* c = ctx();
        // The base fixture has already put a plain recorder at this address, so this one must come
        // after its SetUp to make the joint lookup answer JOINT.
        recorder(0x00158A30, JOINT);
        recorder(0x00151560, JOINT);
        fake(0x0023CC20, fake_collision, "collision");
        fake(0x0023E970, fake_element, "element");
        for (u32 a : {0x00156620u, 0x00156610u, 0x00156630u, 0x00156640u}) fake(a, fake_half, "colour accessor");
        for (u32 a : {0x00156670u, 0x00156650u, 0x0023DCD0u}) recorder(a);
        Fighter::transform.set(c, F0, M);
        // M lies beyond the range that the base fixture zeroes, so the transform is cleared here.
        for (u32 i = 0; i < 64; i += 4) st<u32>(c, M + i, 0);
        BattleState::stage.set(c, B, STAGE);
        st<u16>(c, STAGE + 464, 2);
        st<s16>(c, RECORDS + 24 + 6, 100);  // stage 2's floor at 100
        st_f(c, F0 + 35272, 1.0f);
    }
    f32 y() { return ld_f(ctx(), F0 + 34516); }
    void floor() { call(ctx(), func_002E88C0, 0, F0); }
};

TEST_F(FloorTest, WithoutAStageNothingChanges) {
    BattleState::stage.set(ctx(), B, 0);
    // The 7 is a marker. With a stage, the floor handling leaves 255 in this byte, so a surviving
    // 7 shows that it returned early.
    st<u8>(ctx(), F0 + 35029, 7);
    st_f(ctx(), F0 + 34516, 200.0f);
    floor();
    EXPECT_EQ(ld<u8>(ctx(), F0 + 35029), 7);
    EXPECT_EQ(y(), 200.0f);
}

TEST_F(FloorTest, TheFloorsTopWithTheMotionsClearanceAndEasing) {
    // For motion 1100, joint 1 at 96.5 is 3.5 above the floor, so the clearance is -12 + 3.5 =
    // -8.5 and the top is 100 + 8.5 = 108.5. A position exactly there counts as contact. Motion
    // 1190 starts 4.0 too low and rises only 1.4 in one call, to 102.6, yet already reports
    // contact.
    struct Case {
        u16 motion;
        f32 joint, y;   // joint 1's height and the position's
        u8 ground;
        f32 speed;
        f32 after;
        u8 contact;
    } cases[] = {
        {0, 0.0f, 120.0f, 0, 0.0f, 100.0f, 1},     // below the floor: onto it
        {0, 0.0f, 90.0f, 0, 0.0f, 90.0f, 0},       // above it: free
        {1100, 96.5f, 108.5f, 0, 0.0f, 108.5f, 1}, // cl = -12 + 3.5: top at 108.5
        {1190, 0.0f, 104.0f, 0, 0.0f, 102.6f, 1},  // eased: up by 0.35 x 4.0
        {0, 0.0f, 90.0f, 1, 2.0f, 92.0f, 0},       // ground mode above the floor: falls by its speed
    };
    for (const Case& k : cases) {
        // Each case starts from freshly built fighters, so no contact flag, speed or position
        // carries over from the case before.
        SetUp();
        GuestContext* c = ctx();
        st<u16>(c, F0 + Fighter::entry_key.offset, k.motion);
        st_f(c, JOINT + 116, k.joint);
        st_f(c, F0 + 34516, k.y);
        st<u8>(c, F0 + 35088, k.ground);
        st_f(c, F0 + 35092, k.speed);
        floor();
        EXPECT_FLOAT_EQ(y(), k.after) << k.motion << " " << k.y;
        EXPECT_EQ(ld<u8>(c, F0 + 34992), k.contact) << k.motion << " " << k.y;
        EXPECT_EQ(ld<u8>(c, F0 + 35029), 255);
    }
}

TEST_F(FloorTest, TheCollisionCorrectsTheMoveAndTheLowBodyFlagFollowsJointOne) {
    GuestContext* c = ctx();
    g_collision = 1;
    st_f(c, M + 52, 50.0f);
    st_f(c, JOINT + 116, 85.0f);  // 15.0 from the floor exactly: not low
    floor();
    EXPECT_EQ(ld<u8>(c, F0 + 34994), 1);
    EXPECT_EQ(ld<u8>(c, F0 + 34993), 0);
    // Now 14.0 from the floor. The limit of 15.0 is exclusive, so the flag turns on here and not
    // at 85.
    st_f(c, JOINT + 116, 86.0f);
    floor();
    EXPECT_EQ(ld<u8>(c, F0 + 34993), 1);
}

TEST_F(FloorTest, TheStageElementsReaction) {
    // An element of 255 means none and is not queried. The first element that reacts ends the
    // search, so {2, 255} asks once and {2, 5} goes on to 5 only because 2 declined. The second
    // element counts only if the first is set: {255, 3} asks about 3, gets a yes and still returns
    // 0.
    struct Case {
        u8 e1, e2;
        u32 reacts;
        u32 result;
        std::vector<u32> tested;
    } cases[] = {{255, 3, 3, 0, {3}}, {2, 255, 2, 1, {2}}, {2, 5, 5, 1, {2, 5}}, {255, 255, 3, 0, {}}, {4, 255, 9, 0, {4}}};
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        st<u8>(c, F0 + 35008, 1);
        st<u8>(c, F0 + 35029, k.e1);
        st<u8>(c, F0 + 35030, k.e2);
        st<u8>(c, F0 + 35168, 1);
        // 0xFFFF stands for no request. A reaction replaces it with state 48 and clears the byte
        // at +35168, and without one both keep their values.
        Fighter::requested_state.set(c, F0, 0xFFFF);
        g_element_answer = k.reacts;
        EXPECT_EQ(call(c, func_002E7950, 0, F0), k.result) << (int)k.e1 << " " << (int)k.e2;
        EXPECT_EQ(g_elements, k.tested);
        EXPECT_EQ(Fighter::requested_state.get(c, F0), k.result ? 48 : 0xFFFF);
        EXPECT_EQ(ld<u8>(c, F0 + 35168), k.result ? 0 : 1);
    }
}

TEST_F(FloorTest, TheOffsetMove) {
    GuestContext* c = ctx();
    // The w of 7.0 is there to show that the move writes 1.0 into it instead of keeping it or
    // adding to it.
    put_vec(M + 48, 1.0f, 2.0f, 3.0f, 7.0f);
    put_vec(OFFSET, 10.0f, 20.0f, 30.0f, 0.0f);
    st<u32>(c, battle_state_ptr, 0);
    call(c, func_002E8EC0, 0, F0, OFFSET);
    EXPECT_EQ(vec(M + 48), std::vector<f32>({11.0f, 22.0f, 33.0f, 1.0f}));
    EXPECT_TRUE(calls_to(0x0023DCD0).empty());
    // In a battle the stage's test corrects the raised position; the colour words are 0x7F7F7F7F.
    st<u32>(c, battle_state_ptr, B);
    recorder(0x0023DCD0, 1);
    call(c, func_002E8EC0, 0, F0, OFFSET);
    // The move starts from the first call's result: x is 11 + 10 and z is 33 + 30. With the
    // stage's test answering 1, y is 22 + 20 + 50 = 92.
    EXPECT_EQ(vec(M + 48), std::vector<f32>({21.0f, 92.0f, 63.0f, 1.0f}));
    auto q = calls_to(0x0023DCD0);
    ASSERT_EQ(q.size(), 1u);
    // These reads follow the recorded pointers after the call has returned, so they see what the
    // routine left in its buffers. The start point's y is 22 - 50 = -28.
    EXPECT_EQ(ld<f32>(c, q[0].a[1] + 4), -28.0f);  // the old position raised by 50
    EXPECT_EQ(ld<u32>(c, q[0].a[3] + 72), 0x7F7F7F7Fu);
}

}  // namespace
