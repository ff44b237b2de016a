// The battle's components: the readiness test over each of them and the sound streams, the
// hand-over to their draw owners, and the small accessors.
#include "tests/guest/battle_main/battle_test.h"

namespace guest {
// Builds a battle whose components are zeroed blocks of guest memory, then runs the readiness
// test, the draw hand-over and two accessors on it. Each block answers from its own byte at READY,
// through one shared fake reached by virtual table or by direct call. A test changes a byte or a
// pointer and checks the combined answer and the number of calls. SetUp leaves everything ready,
// so each case has a single cause of failure.
GUEST_DECLARE_EU(func_002F9860);
GUEST_DECLARE_EU(func_002F9A80);
GUEST_DECLARE_EU(func_002F95E0);
GUEST_DECLARE_EU(func_002F8280);
}  // namespace guest

namespace {

using namespace battle_test;
using engine_test::calls_to;

constexpr u32 READY_VT = 0x00629000;
constexpr u32 READY = 0x300;  // every component's fake answer byte, at this offset of the object
constexpr u32 FADE = 0x00660000, HOLDER = 0x00661000, HELD = 0x00662000, STAGE = 0x00663000,
              ATTACHMENT = 0x00665000, EVENT = 0x00666000, LIST = 0x00667000, MODELS = 0x00668000,
              PARTS = 0x0066C000, SECOND = 0x00670000;
bool g_streams_idle;
u32 g_ready_calls;

void fake_ready(GuestContext* c, u32) {
    ++g_ready_calls;
    engine_test::record(c, 0x00689000);
    // Not ready is 0x100, which is non-zero as a whole word, so a caller testing the full register
    // would wrongly see ready.
    ret(c, ld<u8>(c, arg<0>(c) + READY) ? 0x101 : 0x100);  // only the low byte counts
}
void fake_streams(GuestContext* c, u32) { ret(c, g_streams_idle ? 1 : 0x100); }
void fake_system(GuestContext* c, u32) { ret(c, 0x00630000); }

class ComponentsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        GuestContext* c = ctx();
        // Tests call SetUp again between cases, so pointers and answer bytes from the previous
        // case are wiped here. This must come before the stores below, which fill the same range.
        for (u32 a = FADE; a < SECOND + 0x1000; a += 4) st<u32>(c, a, 0);
        g_streams_idle = true;
        g_ready_calls = 0;
        // All 64 slots lead to the same fake, so the tests don't depend on which slot each
        // component is asked through.
        for (u32 slot = 0; slot < 256; slot += 4) st<u32>(c, READY_VT + slot, 0x00689000);
        fake(0x00689000, fake_ready, "ready");
        fake(0x0031C300, fake_ready, "display ready");
        fake(0x003B78A0, fake_ready, "list ready");
        fake(0x001B72D0, fake_streams, "streams idle");
        fake(0x00139590, fake_system, "system object");
        st<u32>(c, 0x00630000 + 20, 0x00631000);
        BattleState::fade_holder.set(c, B, FADE);
        st<u32>(c, FADE + 12, READY_VT);
        BattleState::camera_holder.set(c, B, HOLDER);
        // The holder is only a link: the readiness table sits at +276 of the held object, so the
        // answer byte belongs to HELD and not to HOLDER.
        st<u32>(c, HOLDER, HELD);
        ScreenEffect::vtable.set(c, HOLDER, OBJECT_VT);
        st<u32>(c, HELD + 276, READY_VT);
        BattleState::stage.set(c, B, STAGE);
        st<u32>(c, STAGE + StageObject::vtable, READY_VT);
        BattleState::attachment.set(c, B, ATTACHMENT);
        st<u32>(c, ATTACHMENT + 12, READY_VT);
        BattleState::clash_event.set(c, B, EVENT);
        st<u32>(c, EVENT + NovaburstEvent::vtable, READY_VT);
        BattleState::object_list.set(c, B, LIST);
        for (u32 k = 0; k < 3; ++k) {
            // Models and parts are 0x1000 apart, so no block reaches the next one's answer byte.
            // For k = 2 the model is 0x0066A000 and its part 0x0066E000, still below SECOND.
            u32 model = MODELS + 0x1000 * k, part = PARTS + 0x1000 * k;
            st<u32>(c, BattleState::effect_model.addr(B) + 4 * k, model);
            st<u32>(c, model, part);
            st<u32>(c, model + 12, OBJECT_VT);
            st<u32>(c, part + 276, READY_VT);
            st<u32>(c, part + EffectPart::draw, 0x00690000 + k);
        }
        for (u32 i = 0; i < 2; ++i) st<u32>(c, side(i) + 12, READY_VT);
        for (u32 o : components()) st<u8>(c, o + READY, 1);
    }
    // Twelve objects, the ones whose answer byte is consulted. The call counts in the readiness
    // test rest on this number.
    std::vector<u32> components() {
        return {FADE, HELD, STAGE, side(0), side(1), 0x00640000, ATTACHMENT, EVENT, LIST, PARTS, PARTS + 0x1000, PARTS + 0x2000};
    }
    u32 ready() { return call(ctx(), func_002F9860, 0, B); }
};

TEST_F(ComponentsTest, EveryComponentAndTheStreamsMustBeReady) {
    EXPECT_EQ(ready(), 1u);
    for (u32 o : components()) {
        SetUp();
        st<u8>(ctx(), o + READY, 0);
        EXPECT_EQ(ready(), 0u) << std::hex << o;
    }
    SetUp();
    g_streams_idle = false;
    EXPECT_EQ(ready(), 0u);
    // Absent stage, attachment and clash event are not asked.
    SetUp();
    // The bytes are cleared before the pointers, so asking any of these three would give 0. An
    // answer of 1 therefore proves they were skipped.
    for (u32 o : {STAGE, ATTACHMENT, EVENT}) st<u8>(ctx(), o + READY, 0);
    BattleState::stage.set(ctx(), B, 0);
    BattleState::attachment.set(ctx(), B, 0);
    BattleState::clash_event.set(ctx(), B, 0);
    EXPECT_EQ(ready(), 1u);
    // The other tests all run; the first effect model not ready stops the models' loop.
    SetUp();
    st<u8>(ctx(), FADE + READY, 0);
    EXPECT_EQ(ready(), 0u);
    // The fade holder fails, yet all twelve are asked: a failure there does not end the test
    // early.
    EXPECT_EQ(g_ready_calls, 12u);
    SetUp();
    st<u8>(ctx(), PARTS + READY, 0);
    EXPECT_EQ(ready(), 0u);
    // Nine components outside the models plus the first model make 10; the other two models are
    // not reached.
    EXPECT_EQ(g_ready_calls, 10u);
}

TEST_F(ComponentsTest, AttachmentHandsComponentsToTheirOwners) {
    GuestContext* c = ctx();
    BattleState::opaque_owner.set(c, B, 0x0A);
    BattleState::faded_owner.set(c, B, 0x0F);
    recorder(0x001419B0, 1);
    // Set to 1 beforehand so that the hand-over's clearing of this byte can be seen.
    st<u8>(c, CAMERA + 228, 1);
    call(c, func_002F9A80, 0, B);
    EXPECT_EQ(calls_to(0x0031C3D0)[0].a[1], 0u) << "no second camera";
    EXPECT_EQ(ld<u8>(c, CAMERA + 228), 0u);
    EXPECT_EQ(ld<u8>(c, 228), 0u) << "nothing written for the absent second camera";
    auto models = calls_to(slot_fn(OBJECT_VT, 28));
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0].a[1], 0x0Au);
    auto stage = calls_to(0x00689000);  // the stage's +176 and the sides' +28 share the ready fake
    ASSERT_EQ(stage.size(), 1u + 2u + 1u);  // fade holder +24, stage, two sides
    // Entry 0 is the fade holder's call, so the stage is entry 1. It receives both owners, opaque
    // then faded, while a side gets the faded one as its first argument.
    EXPECT_EQ(stage[1].a[0], STAGE);
    EXPECT_EQ(stage[1].a[1], 0x0Au);
    EXPECT_EQ(stage[1].a[2], 0x0Fu);
    EXPECT_EQ(stage[2].a[0], side(0));
    EXPECT_EQ(stage[2].a[1], 0x0Fu);
    EXPECT_EQ(calls_to(0x0023C4B0)[0].a[0], ATTACHMENT);
    EXPECT_EQ(calls_to(0x003B7900)[0].a[0], LIST);
    BattleState::second_camera.set(c, B, SECOND);
    st<u8>(c, SECOND + 228, 1);
    call(c, func_002F9A80, 0, B);
    // Recorded calls accumulate over both hand-overs, so index 1 is the second one. It passes an
    // address inside the second camera, at +672, where the first passed 0.
    EXPECT_EQ(calls_to(0x0031C3D0)[1].a[1], SECOND + 672);
    EXPECT_EQ(ld<u8>(c, SECOND + 228), 0u);
}

TEST_F(ComponentsTest, SmallAccessors) {
    GuestContext* c = ctx();
    EXPECT_EQ(call(c, func_002F95E0, 0, B), 0x00640000u);
    struct Case {
        u8 flag0, flag1;
        u32 free;
    } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // No SetUp is needed between rows, since each writes both flags. The answer is 1 only when
    // both are 0.
    for (const Case& k : cases) {
        Fighter::line_flag.set(c, F0, k.flag0);
        Fighter::line_flag.set(c, F1, k.flag1);
        EXPECT_EQ(call(c, func_002F8280, 0, B), k.free) << (int)k.flag0 << (int)k.flag1;
    }
}

}  // namespace
