// The battle camera: the controller's view with the shake, handed to both camera objects, and
// the stage parts between the camera's points faded towards their targets and reset.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002F9030);
GUEST_DECLARE_EU(func_002F8E90);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

// STAGE hides the fixture's constant of the same name and value, and the addresses after it
// overlap the fixture's FADE, EVENT, EFFECT and OVERLAY_OBJECT. The two layouts must not be mixed:
// a test here that called step_objects() would have both claim the same memory.
constexpr u32 STAGE = 0x00650000, RECORDS = 0x00651000, PARTS = 0x00652000, ATTACHED = 0x00653000;
constexpr u32 DESC = 0x00654000, PART = 0x00655000, LINKED = 0x00656000, OTHER = 0x00657000;
constexpr u32 PART_VT = 0x00627000, ATTACHED_VT = 0x00628000;
constexpr u32 ALPHA = 500;  // where the fake parts keep their colour's alpha

// Nine floats: the eye in words 0 to 2, the target in words 4 to 6 and the view angle in word 8.
// The 9s in both fourth words are markers, as the cameras must end up with 1 there.
void fake_view(GuestContext* c, u32) {
    u32 v = arg<0>(c);
    const f32 words[9] = {1, 2, 3, 9, 4, 5, 6, 9, 0.7f};
    for (u32 i = 0; i < 9; ++i) st_f(c, v + 4 * i, words[i]);
}
std::vector<f32> g_angles;
// Logs the call for its object argument and keeps the float argument apart, so that both can be
// compared in call order.
void fake_view_angle(GuestContext* c, u32) {
    engine_test::record(c, 0x00162100);
    g_angles.push_back(arg_f<0>(c));
}
// Offsets y alone by 0.5, so an eye height of 2 must arrive as 2.5 and a target height of 5 as
// 5.5.
void fake_shake(GuestContext* c, u32) {
    engine_test::record(c, 0x0035C6F0);
    u32 v = arg<0>(c);
    st_f(c, v, 0);
    st_f(c, v + 4, 0.5f);
    st_f(c, v + 8, 0);
    st_f(c, v + 12, 1);
}
// Descriptions lie 208 bytes apart: part 0 gets DESC, part 1 DESC + 208, which SetUp leaves
// zeroed.
void fake_part_description(GuestContext* c, u32) { ret(c, DESC + 208 * arg<1>(c)); }
void fake_always_opaque(GuestContext* c, u32) { ret(c, (StagePartDesc::flags.get(c, arg<0>(c)) & 0x4) != 0); }
// The mask 0x6 includes the always-opaque bit, so flag 0x4 makes both fakes answer yes, while 0x2
// makes only this one do so.
void fake_partly_faded(GuestContext* c, u32) { ret(c, (StagePartDesc::flags.get(c, arg<0>(c)) & 0x6) != 0); }
// The result vector comes first and the part second, the reverse of the setter below. Only the
// alpha, the fourth float, is carried.
void fake_get_colour(GuestContext* c, u32) { st_f(c, arg<0>(c) + 12, ld_f(c, arg<1>(c) + ALPHA)); }
void fake_set_colour(GuestContext* c, u32) {
    engine_test::record(c, slot_fn(PART_VT, 64));
    st_f(c, arg<0>(c) + ALPHA, ld_f(c, arg<1>(c) + 12));
}
// Takes the colour as its third argument, after a selector that must be 3.
void fake_attached_colour(GuestContext* c, u32) {
    EXPECT_EQ(arg<1>(c), 3u);
    st_f(c, arg<0>(c) + ALPHA, ld_f(c, arg<2>(c) + 12));
}

class CameraTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        GuestContext* c = ctx();
        // Tests call SetUp again for each case, so alphas, flags and links from the case before
        // have to be wiped here.
        for (u32 a = STAGE; a < OTHER + 0x1000; a += 4) st<u32>(c, a, 0);
        fake(slot_fn(OBJECT_VT, 24), fake_view, "view");
        fake(0x0035C6F0, fake_shake, "shake");
        fake(0x00162100, fake_view_angle, "view angle");
        g_angles.clear();
        fake(0x0023EB20, fake_part_description, "description");
        fake(0x00305E20, fake_always_opaque, "always opaque");
        fake(0x00305E30, fake_partly_faded, "partly faded");
        for (u32 slot = 0; slot < 128; slot += 4) {
            st<u32>(c, PART_VT + slot, slot_fn(PART_VT, slot));
            recorder(slot_fn(PART_VT, slot));
        }
        // Must follow the loop, which has just put plain recorders on slots 64 and 68.
        fake(slot_fn(PART_VT, 68), fake_get_colour, "get colour");
        fake(slot_fn(PART_VT, 64), fake_set_colour, "set colour");
        st<u32>(c, ATTACHED_VT + 104, slot_fn(ATTACHED_VT, 104));
        fake(slot_fn(ATTACHED_VT, 104), fake_attached_colour, "attached colour");
        BattleState::stage.set(c, B, STAGE);
        // Two different values, so the owner passed to 0x0019D570 tells which of the two was
        // chosen.
        BattleState::opaque_owner.set(c, B, 0x0A);
        BattleState::faded_owner.set(c, B, 0x0F);
        StageObject::part_count.set(c, STAGE, 1);
        StageObject::part_records.set(c, STAGE, RECORDS);
        StageObject::part_objects.set(c, STAGE, PARTS);
        StageObject::attached_objects.set(c, STAGE, ATTACHED);
        st<u32>(c, PARTS, PART);
        st<u32>(c, PARTS + 4, LINKED);
        st<u32>(c, ATTACHED + 8, OTHER);
        for (u32 o : {PART, LINKED}) st<u32>(c, o + StageObject::part_object_vtable, PART_VT);
        st<u32>(c, OTHER + StageObject::attached_vtable, ATTACHED_VT);
        // 0xFFFF stands for no attached or linked object. The zero left by the clearing would be a
        // usable index, naming the first table entry.
        StagePartDesc::attached.set(c, DESC, 0xFFFF);
        StagePartDesc::linked.set(c, DESC, 0xFFFF);
        Vector4::x.set(c, B + BattleState::effect_target, 10.0f);  // P at 0, Q at 10: r2 = 100
        st_f(c, 0x004B76C0, 0.6f);  // a partly faded part's alpha
        st_f(c, 0x004B76C8, 0.5f);  // half the way per call
    }
};

TEST_F(CameraTest, ViewWithShakeGoesToTheCameraObjects) {
    GuestContext* c = ctx();
    BattleState::second_camera.set(c, B, 0x00646000);
    // A stale value that the update has to overwrite with 0.
    st_f(c, CAMERA + 832, 5.0f);
    call(c, func_002F9030, 0, B, 1.0f);
    EXPECT_EQ(engine_test::calls_to(0x0035C6F0)[0].a[1], B + BattleState::shake);
    for (u32 i = 0; i < 4; ++i) {
        const f32 eye[4] = {1, 2.5f, 3, 1}, target[4] = {4, 5.5f, 6, 1};
        EXPECT_EQ(ld_f(c, CAMERA + 800 + 4 * i), eye[i]) << i;
        EXPECT_EQ(ld_f(c, CAMERA + 816 + 4 * i), target[i]) << i;
    }
    EXPECT_EQ(ld_f(c, CAMERA + 832), 0.0f);
    EXPECT_EQ(calls_to(0x0015CEB0)[0].a[0], CAMERA + 784);
    EXPECT_EQ(g_angles, (std::vector<f32>{0.7f, 0.7f}));
    ASSERT_EQ(calls_to(0x00162100).size(), 2u);
    EXPECT_EQ(calls_to(0x00162100)[0].a[0], 0x00646000u);
    EXPECT_EQ(calls_to(0x00162100)[1].a[0], CAMERA);
}

// Each call moves alpha half the way to its target: 0 when near, 0.6 when near and partly faded,
// otherwise 1. So 1.0 goes to 0.5 or 0.8, and 0.5 to 0.75. From 0.85 the half step gives 0.925,
// which is above 0.9 and becomes 1.0, with the opaque owner and slot 60 in place of slot 56.
TEST_F(CameraTest, PartsBetweenTheCameraPointsFadeAndComeBack) {
    struct Case {
        const char* name;
        f32 x;  // the part's distance from P along x
        u16 kind, flags, record_flags;
        f32 alpha, expected;
        u32 owner;  // 0: the owner is not changed
        u32 slot;
    } cases[] = {
        {"near: towards 0", 5, 0, 0, 0, 1.0f, 0.5f, 0x0F, 56},
        {"as far as Q: not near", 10, 0, 0, 0, 0.5f, 0.75f, 0x0F, 56},
        {"near, kind 2: not near", 5, 2, 0, 0, 0.5f, 0.75f, 0x0F, 56},
        {"near, kind 3: not near", 5, 3, 0, 0, 0.5f, 0.75f, 0x0F, 56},
        {"near, partly faded", 5, 0, 0x2, 0, 1.0f, 0.8f, 0x0F, 56},
        {"above 0.9 snaps opaque", 20, 0, 0, 0, 0.85f, 1.0f, 0x0A, 60},
        {"keeps its owner", 5, 0, 0, 0x10, 1.0f, 0.5f, 0, 56},
    };
    for (const Case& k : cases) {
        SetUp();
        GuestContext* c = ctx();
        Vector4::x.set(c, PART + StageObject::part_object_position, k.x);
        StagePartDesc::kind.set(c, DESC, k.kind);
        StagePartDesc::flags.set(c, DESC, k.flags);
        st<u16>(c, RECORDS + StageObject::part_record_flags, k.record_flags);
        st_f(c, PART + ALPHA, k.alpha);
        call(c, func_002F8A80, 0, B);
        // The 0.6 target has no exact float form, so the comparison allows for rounding.
        EXPECT_FLOAT_EQ(ld_f(c, PART + ALPHA), k.expected) << k.name;
        auto owner = calls_to(0x0019D570);
        ASSERT_EQ(owner.size(), k.owner ? 1u : 0u) << k.name;
        if (k.owner) {
            EXPECT_EQ(owner[0].a[1], k.owner) << k.name;
        }
        EXPECT_EQ(calls_to(slot_fn(PART_VT, k.slot)).size(), 1u) << k.name;
        EXPECT_EQ(calls_to(slot_fn(PART_VT, k.slot == 56 ? 60 : 56)).size(), 0u) << k.name;
    }
    // An always-opaque part only joins the opaque owner.
    SetUp();
    StagePartDesc::flags.set(ctx(), DESC, 0x4);
    call(ctx(), func_002F8A80, 0, B);
    ASSERT_EQ(calls_to(0x0019D570).size(), 1u);
    EXPECT_EQ(calls_to(0x0019D570)[0].a[1], 0x0Au);
    // Slot 64 sets the colour, so the part's alpha is not written at all.
    EXPECT_TRUE(calls_to(slot_fn(PART_VT, 64)).empty());
}

TEST_F(CameraTest, ColourReachesAttachedAndLinkedPartsAndResetMakesAllOpaque) {
    GuestContext* c = ctx();
    // Indices into the pointer tables: 2 finds OTHER at ATTACHED + 8, and 1 finds LINKED at PARTS
    // + 4.
    StagePartDesc::attached.set(c, DESC, 2);
    StagePartDesc::linked.set(c, DESC, 1);
    Vector4::x.set(c, PART + StageObject::part_object_position, 5.0f);
    // Only PART starts at 1.0. LINKED and OTHER start at 0, so their 0.5 below can only be PART's
    // new colour handed on, not a fade of their own.
    st_f(c, PART + ALPHA, 1.0f);
    call(c, func_002F8A80, 0, B);
    for (u32 o : {PART, LINKED, OTHER}) EXPECT_EQ(ld_f(c, o + ALPHA), 0.5f) << std::hex << o;
    // The reset goes to 1.0 in one call, without the half steps.
    call(c, func_002F8E90, 0, B);
    for (u32 o : {PART, LINKED, OTHER}) EXPECT_EQ(ld_f(c, o + ALPHA), 1.0f) << std::hex << o;
    EXPECT_EQ(calls_to(slot_fn(PART_VT, 60)).size(), 1u);
    // Without a stage nothing is touched.
    BattleState::stage.set(c, B, 0);
    call(c, func_002F8A80, 0, B);
    call(c, func_002F8E90, 0, B);
    // The log still holds the one call from the reset above, so an unchanged count means neither
    // function added another.
    EXPECT_EQ(calls_to(slot_fn(PART_VT, 60)).size(), 1u);
}

}  // namespace
