// The animated picture over fake effects: construction in both releases, the show delay, the
// per-frame step of its effects, adding effects with auto-run, the busy, finish, stop and ready
// answers, the release and the destructor reached through the root part.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace menu_objects_test {
namespace {

using namespace guest;

// Runs guest functions of an animated picture and its effects against fakes registered at guest
// addresses. The logging fakes append their address and arguments to g_log and answer from a queue
// or a default, so a test arranges guest memory and answers, makes a call, then reads the log and
// the changed fields. AnimatedElementTest drives the picture with fake effects; CurveEffectTest
// adds the real curve effects, and EchoEffectTest the real echo effects on top. A derived SetUp
// calls its parent's first, since that clears the shared globals and registers the fakes it builds
// on.
struct Call {
    u32 address, a0, a1;
};
std::vector<Call> g_log;
// Answers queued per address, one used up per call; once a queue is empty the answer comes from
// g_default.
std::map<u32, std::deque<u32>> g_answers;
std::map<u32, u32> g_default;
std::vector<u32> g_done_in_update;  // effects that set their done byte when updated

// Stands in for the guest function at Address, which is a template argument so that the log entry
// and the answers are keyed by the address it was registered under. The call is logged before it
// is answered.
template <u32 Address>
void logged(GuestContext* ctx, u32) {
    g_log.push_back({Address, arg<0>(ctx), arg<1>(ctx)});
    auto& q = g_answers[Address];
    if (!q.empty()) {
        ret(ctx, q.front());
        q.pop_front();
        return;
    }
    ret(ctx, g_default[Address]);
}

constexpr u32 kPicture = 0x00600000, kEffectVt = 0x00610000, kRootVt = 0x00611000, kFakes = 0x00620000;
constexpr u32 kEffects = 0x00630000;  // effect i at kEffects + 0x40 i

// Sets the done byte at +4 from inside the update, so a test can see the step act on an effect
// that ends during that very step.
void effect_update(GuestContext* ctx, u32) {
    g_log.push_back({kFakes + 32, arg<0>(ctx), 0});
    for (u32 e : g_done_in_update)
        if (e == arg<0>(ctx)) st<u8>(ctx, e + 4, 1);
}

class AnimatedElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The release index is global and one test sets it to 1, so it goes back to 0 here.
        g_release_index = 0;
        g_log.clear();
        g_answers.clear();
        g_default.clear();
        g_done_in_update.clear();
        std::memset(g_ram + kPicture, 0, 0x1000);
        // These callees need no answer and are logged under address 0. 0x0014DB90 is added again
        // below with a fake that logs its own address, which the tests count.
        for (u32 a : {0x0014E400u, 0x0014E280u, 0x0014E1C0u, 0x0014DDB0u, 0x0014DAD0u, 0x0014DB90u, 0x0014E7D0u,
                      0x0013A040u, 0x00139F30u})
            add(a);
        h.add(0x0013A4F0, logged<0x0013A4F0>, "start task");
        h.add(0x00100430, logged<0x00100430>, "array free");
        h.add(0x00139AB0, logged<0x00139AB0>, "end task");
        h.add(0x00141AA0, logged<0x00141AA0>, "root constructor");
        h.add(0x001004B0, logged<0x001004B0>, "free");
        h.add(0x0014DB90, logged<0x0014DB90>, "join draw list");
        h.add(kFakes + 0x130, logged<kFakes + 0x130>, "root release hook");
        st<u32>(ctx(), 0x004C8A90 + 12, kFakes + 0x130);
        h.add(0x001419B0, logged<0x001419B0>, "readiness");
        h.add(0x0013AA20, logged<0x0013AA20>, "scheduler");
        g_default[0x0013AA20] = 0x00640000;
        h.add(0x00100530, logged<0x00100530>, "array alloc");
        g_default[0x00100530] = 0x00650000;
        h.add(0x00139590, logged<0x00139590>, "system object");
        g_default[0x00139590] = 0x00660000;
        st<u32>(ctx(), 0x00660008, 0x00670000);  // the current scene
        // A table entry at offset s leads to the fake at kFakes + s, so calls_to(kFakes + 8) finds
        // the deletions, + 12 the starts and so on.
        for (u32 s : {8u, 12u, 20u, 24u, 28u}) st<u32>(ctx(), kEffectVt + s, kFakes + s);
        st<u32>(ctx(), kEffectVt + 32, kFakes + 32);
        h.add(kFakes + 8, logged<kFakes + 8>, "effect delete");
        h.add(kFakes + 12, logged<kFakes + 12>, "effect start");
        h.add(kFakes + 20, logged<kFakes + 20>, "effect stop");
        h.add(kFakes + 24, logged<kFakes + 24>, "effect finished");
        h.add(kFakes + 28, logged<kFakes + 28>, "effect finish");
        h.add(kFakes + 32, effect_update, "effect update");
        h.add(kFakes + 0x128, logged<kFakes + 0x128>, "root show");
        h.add(kFakes + 0x118, logged<kFakes + 0x118>, "picture slot 24");
        for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), effect(i) + 12, kEffectVt), st<u8>(ctx(), effect(i) + 4, 0);
        // The frame step in release 0's data: one step takes 1.0 off a delay and adds 1.0 to a
        // curve's elapsed time.
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    GuestContext* ctx() { return &h.ctx; }
    static u32 effect(u32 i) { return kEffects + 0x40 * i; }
    void add(u32 a) { h.add(a, fake_at, "fake"); }
    static void fake_at(GuestContext* ctx, u32) { g_log.push_back({0, arg<0>(ctx), arg<1>(ctx)}); }
    // A picture as the owners build it, its root part's table leading to the show fake.
    void build(u32 capacity, u8 auto_run) {
        call(ctx(), func_002DDF90, 0u, kPicture, 1u);
        call(ctx(), func_002DDE00, 0u, kPicture, capacity, (u32)auto_run);
        st<u32>(ctx(), kPicture + 436 + 16, kRootVt);
        st<u32>(ctx(), kRootVt + 28, kFakes + 0x128);
        g_log.clear();
    }
    std::vector<Call> calls_to(u32 a) {
        std::vector<Call> out;
        for (const auto& c : g_log)
            if (c.address == a) out.push_back(c);
        return out;
    }
    // Effect pointer i of the list; 0 marks a free slot.
    u32 slot(u32 i) { return ld<u32>(ctx(), 0x00650000 + 4 * i); }
    testing_support::GuestHarness h;
};

TEST_F(AnimatedElementTest, TheConstructorStoresTheTablesAndTheRootAdjustment) {
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    // Junk in place of zeros, so the zero checks below prove that the constructor writes those
    // fields.
    std::memset(g_ram + kPicture, 0xEE, 0x400);
    // Low half 0: the root part is a derived class's, found through +12.
    st<u32>(ctx(), kPicture + 12, kPicture + 0x300);
    // 0x10000 has a low half of 0 though the word is not zero, so testing the whole word would
    // take the wrong path.
    EXPECT_EQ(call(ctx(), func_002DDF90, 0u, kPicture, 0x10000u), kPicture);
    EXPECT_EQ(ld<u32>(ctx(), kPicture + 12), kPicture + 0x300);
    // The distance from the root part to where it normally lies: 436 - 768 = -332. With the
    // picture's own root part it is 0, as checked at +456, which is 436 + 20.
    EXPECT_EQ(ld<s32>(ctx(), kPicture + 0x300 + 20), 436 - 0x300);
    EXPECT_EQ(ld<u32>(ctx(), kPicture + 0x300 + 16), 0x004DCC0Cu);
    EXPECT_TRUE(calls_to(0x00141AA0).empty());
    call(ctx(), func_002DDF90, 0u, kPicture, 1u);
    EXPECT_EQ(ld<u32>(ctx(), kPicture + 12), kPicture + 436);
    EXPECT_EQ(AnimatedElement::vptr.get(ctx(), kPicture), 0x004DCB30u);
    EXPECT_EQ(AnimatedElement::root_vptr.get(ctx(), kPicture), 0x004DCC0Cu);
    EXPECT_EQ(AnimatedElement::task_vptr.get(ctx(), kPicture), 0x004DCBA4u);
    EXPECT_EQ(ld<u32>(ctx(), kPicture + 220), 0x004DCB74u);
    EXPECT_EQ(ld<s32>(ctx(), kPicture + 456), 0);
    EXPECT_EQ(AnimatedElement::capacity.get(ctx(), kPicture), 0u);
    EXPECT_EQ(AnimatedElement::auto_run.get(ctx(), kPicture), 0u);
    EXPECT_EQ(AnimatedElement::delay.get(ctx(), kPicture), 0.0f);
    call(ctx(), func_002DDE00, 0u, kPicture, 4u, 0x101u);
    EXPECT_EQ(AnimatedElement::capacity.get(ctx(), kPicture), 4u);
    EXPECT_EQ(AnimatedElement::effects.get(ctx(), kPicture), 0x00650000u);
    EXPECT_EQ(AnimatedElement::auto_run.get(ctx(), kPicture), 1u);
}

// The Japanese bodies over the Japanese data (the element library's Japanese records are not
// built, so the functions that call it are not run here).
TEST_F(AnimatedElementTest, TheJapaneseBodiesReadTheJapaneseData) {
    g_release_index = 1;
    EXPECT_EQ(call(ctx(), func_002DD260, 0u, kPicture), 0x004B92F0u);
    EXPECT_EQ(call(ctx(), func_002DEDC0, 0u, kPicture + 356), 0x004B92F0u);
    AnimatedElement::delay_active.set(ctx(), kPicture, 1);
    EXPECT_EQ(call(ctx(), func_002E2040, 0u, kPicture), 1u);
    AnimatedElement::delay.set(ctx(), kPicture, 5.0f);
    st_f(ctx(), 0x0052A890, 2.0f);
    // The frame step comes from the Japanese address, so the delay goes from 5.0 to 3.0; with the
    // other release's 1.0 it would be 4.0.
    call(ctx(), func_002DDCC0, 0u, kPicture);
    EXPECT_EQ(AnimatedElement::delay.get(ctx(), kPicture), 3.0f);
}

TEST_F(AnimatedElementTest, TheShowDelayHidesThePictureAndEndsOnANegativeRemainder) {
    build(4, 0);
    call(ctx(), func_002DDA10, 0u, kPicture, 1u, 0.0f);  // no delay: not hidden
    EXPECT_TRUE(calls_to(kFakes + 0x128).empty());
    // 0.0 - 1.0 is already negative, so the delay ends in the first step and the picture is shown.
    call(ctx(), func_002DDCC0, 0u, kPicture);
    ASSERT_EQ(calls_to(kFakes + 0x128).size(), 1u);
    EXPECT_EQ(calls_to(kFakes + 0x128)[0].a1, 0u);  // shown
    g_log.clear();
    call(ctx(), func_002DDA10, 0u, kPicture, 1u, 1.0f);
    ASSERT_EQ(calls_to(kFakes + 0x128).size(), 1u);
    EXPECT_EQ(calls_to(kFakes + 0x128)[0].a1, 1u);  // hidden
    st<u32>(ctx(), 0x00650000, effect(0));
    call(ctx(), func_002DDCC0, 0u, kPicture);  // 1.0 - 1.0 = 0.0: still waiting
    EXPECT_EQ(AnimatedElement::delay_active.get(ctx(), kPicture), 1u);
    EXPECT_TRUE(calls_to(kFakes + 32).empty());
    EXPECT_TRUE(calls_to(0x0014DDB0).empty());
    call(ctx(), func_002DDCC0, 0u, kPicture);  // ends, and the effects run in the same frame
    EXPECT_EQ(AnimatedElement::delay_active.get(ctx(), kPicture), 0u);
    EXPECT_EQ(AnimatedElement::delay.get(ctx(), kPicture), 0.0f);
    EXPECT_EQ(calls_to(kFakes + 32).size(), 1u);
    // Finishing cuts the delay short.
    call(ctx(), func_002DDA10, 0u, kPicture, 0u, 50.0f);
    call(ctx(), func_002DD950, 0u, kPicture);
    EXPECT_EQ(AnimatedElement::delay.get(ctx(), kPicture), 0.0f);
}

TEST_F(AnimatedElementTest, TheStepDeletesEffectsThatAreDoneAndAnEmptyAutoRunTaskEndsItself) {
    build(4, 1);
    st<u32>(ctx(), 0x00650000 + 4, effect(1));
    st<u32>(ctx(), 0x00650000 + 8, effect(2));
    g_done_in_update = {effect(2)};
    call(ctx(), func_002DDCC0, 0u, kPicture);
    EXPECT_EQ(calls_to(kFakes + 32).size(), 2u);
    ASSERT_EQ(calls_to(kFakes + 8).size(), 1u);
    EXPECT_EQ(calls_to(kFakes + 8)[0].a0, effect(2));
    EXPECT_EQ(calls_to(kFakes + 8)[0].a1, 1u);
    // The slot is cleared with the deletion; a pointer left here would be stepped again next
    // frame.
    EXPECT_EQ(slot(2), 0u);
    EXPECT_EQ(slot(1), effect(1));
    EXPECT_TRUE(calls_to(0x00139AB0).empty());
    st<u32>(ctx(), 0x00650000 + 4, 0);
    call(ctx(), func_002DDCC0, 0u, kPicture);
    EXPECT_EQ(calls_to(0x00139AB0).size(), 1u);  // nothing left: the task ends
}

TEST_F(AnimatedElementTest, AddingEffectsStartsTheTaskOnceAndAFullListStartsNone) {
    build(2, 1);
    for (u32 i = 0; i < 2; ++i) EXPECT_TRUE(animated_element_add_effect(ctx(), kPicture, effect(i), 0));
    EXPECT_EQ(calls_to(0x0013A4F0).size(), 1u);
    EXPECT_EQ(calls_to(0x0013A4F0)[0].a1, kPicture + 356);
    EXPECT_EQ(calls_to(kFakes + 12).size(), 2u);
    EXPECT_EQ(ld<u32>(ctx(), effect(1)), kPicture);
    EXPECT_EQ(slot(0), effect(0));
    EXPECT_EQ(slot(1), effect(1));
    // Mended: the guest started a third effect it could not store, never to step or delete it.
    EXPECT_FALSE(animated_element_add_effect(ctx(), kPicture, effect(2), 0));
    // The count stays at 2: with both slots taken, effect 2 is refused before its start entry is
    // called.
    EXPECT_EQ(calls_to(kFakes + 12).size(), 2u);
    // A running task is not started again.
    st<u32>(ctx(), 0x00650000, 0);
    st<u32>(ctx(), 0x00650004, 0);
    AnimatedElement::task_state.set(ctx(), kPicture, 3);
    EXPECT_TRUE(animated_element_add_effect(ctx(), kPicture, effect(3), 0));
    EXPECT_EQ(calls_to(0x0013A4F0).size(), 1u);
}

TEST_F(AnimatedElementTest, BusyFinishStopAndReadyAskEveryEffectInOrder) {
    build(4, 0);
    EXPECT_EQ(call(ctx(), func_002DDB00, 0u, kPicture), 0u);
    st<u32>(ctx(), 0x00650000, effect(0));
    st<u32>(ctx(), 0x00650008, effect(2));
    // The queue is answered in list order, so the first answer goes to slot 0 and the second to
    // slot 2. One unfinished effect is enough to make the picture busy.
    g_answers[kFakes + 24] = {1, 0};  // effect 0 finished, effect 2 not
    EXPECT_EQ(call(ctx(), func_002DDB00, 0u, kPicture), 1u);
    // Filled again because the busy query used both answers. Finishing asks the effects first and
    // reaches just the one that said no.
    g_answers[kFakes + 24] = {1, 0};
    g_log.clear();
    call(ctx(), func_002DD950, 0u, kPicture);
    ASSERT_EQ(calls_to(kFakes + 28).size(), 1u);
    EXPECT_EQ(calls_to(kFakes + 28)[0].a0, effect(2));
    call(ctx(), func_002DDB90, 0u, kPicture);
    EXPECT_EQ(calls_to(kFakes + 20).size(), 2u);
    // Readiness 1 gives not ready even with both effects finished, while 3 and 0 give ready then;
    // one unfinished effect also blocks it.
    const struct {
        u32 readiness;
        std::deque<u32> finished;
        u32 ready;
    } cases[] = {{1, {1, 1}, 0}, {3, {1, 1}, 1}, {0, {1, 0}, 0}, {0, {1, 1}, 1}};
    for (const auto& c : cases) {
        // Assigned, not appended, so answers a former case did not use up cannot leak into this
        // one.
        g_answers[0x001419B0] = {c.readiness};
        g_answers[kFakes + 24] = c.finished;
        EXPECT_EQ(call(ctx(), func_002DD760, 0u, kPicture), c.ready) << c.readiness;
    }
}

TEST_F(AnimatedElementTest, TheRootThunksReachThePictureAndTheReleaseFreesItsEffects) {
    build(4, 0);
    st<u32>(ctx(), 0x00650000, effect(0));
    // The release through the root part's entry.
    call(ctx(), func_002DED50, 0u, kPicture + 436);
    EXPECT_EQ(calls_to(kFakes + 8).size(), 1u);
    EXPECT_EQ(AnimatedElement::effects.get(ctx(), kPicture), 0u);
    EXPECT_EQ(AnimatedElement::capacity.get(ctx(), kPicture), 0u);
    ASSERT_EQ(calls_to(0x00100430).size(), 1u);
    EXPECT_EQ(calls_to(0x00100430)[0].a0, 0x00650000u);
    // Joining the current scene once, then a given one.
    call(ctx(), func_002DED40, 0u, kPicture + 436);
    EXPECT_EQ(AnimatedElement::draw_owner.get(ctx(), kPicture), 0x00670000u);
    ASSERT_EQ(calls_to(0x0014DB90).size(), 1u);
    // The draw list lies 672 bytes into the scene. Below, scene 0 has to give list 0, not 672.
    EXPECT_EQ(calls_to(0x0014DB90)[0].a1, 0x00670000u + 672);
    call(ctx(), func_002DD920, 0u, kPicture, 0u);
    EXPECT_EQ(AnimatedElement::draw_owner.get(ctx(), kPicture), 0u);
    ASSERT_EQ(calls_to(0x0014DB90).size(), 2u);
    EXPECT_EQ(calls_to(0x0014DB90)[1].a1, 0u);
    // The deleting destructor from the task's entry frees the object only for positive flags.
    st<u32>(ctx(), 0x004DCB30 + 24, kFakes + 0x118);
    // 0xFFFF is -1 as a signed 16-bit value, so it destroys without freeing. Running the
    // destructor twice on one object works here because the free fake leaves the memory alone.
    for (u32 flags : {1u, 0xFFFFu}) {
        g_log.clear();
        EXPECT_EQ(call(ctx(), func_002DEDD0, 0u, kPicture + 356, flags), kPicture);
        EXPECT_EQ(calls_to(kFakes + 0x118).size(), 1u);
        EXPECT_EQ(calls_to(0x001004B0).size(), flags == 1 ? 1u : 0u) << flags;
        ASSERT_EQ(calls_to(kFakes + 0x130).size(), 1u);  // the root part's release hook
        EXPECT_EQ(calls_to(kFakes + 0x130)[0].a0, kPicture + 436);
        EXPECT_EQ(AnimatedElement::root_vptr.get(ctx(), kPicture), 0x004C8A90u);
    }
}

TEST_F(AnimatedElementTest, TheMirrorsSwapTheTextureRectangle) {
    st_f(ctx(), kPicture + 172, 1.0f);
    st_f(ctx(), kPicture + 176, 2.0f);
    st_f(ctx(), kPicture + 180, 3.0f);
    st_f(ctx(), kPicture + 184, 4.0f);
    // This one swaps +176 with +184 and the next swaps +172 with +180; no picture is built, since
    // the fields are set directly.
    call(ctx(), func_002DD720, 0u, kPicture);
    EXPECT_EQ(ld_f(ctx(), kPicture + 176), 4.0f);
    EXPECT_EQ(ld_f(ctx(), kPicture + 184), 2.0f);
    call(ctx(), func_002DD740, 0u, kPicture);
    EXPECT_EQ(ld_f(ctx(), kPicture + 172), 3.0f);
    EXPECT_EQ(ld_f(ctx(), kPicture + 180), 1.0f);
}

}  // namespace
}  // namespace menu_objects_test

namespace menu_objects_test {
namespace {

// The curve's target as the menu screens' helper sets it: target, distances, elapsed 0, moving.
void curve_towards(GuestContext* ctx, u32) {
    u32 c = arg<0>(ctx);
    const f32 t[3] = {arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx)};
    for (u32 i = 0; i < 3; ++i) {
        st_f(ctx, c + 32 + 4 * i, t[i]);
        // The distance is measured from the value at +16, which must be in place before this is
        // called: from 0.0 to a target of 1.0 it is 1.0.
        st_f(ctx, c + 56 + 4 * i, t[i] - ld_f(ctx, c + 16 + 4 * i));
    }
    st_f(ctx, c + 48, 0.0f);
    st_f(ctx, c + 52, arg_f<3>(ctx));
    // The moving bit, value 2, is added with OR, so the other bits of the byte stay.
    st<u8>(ctx, c, (u8)(ld<u8>(ctx, c) | 2));
}
void vector_x(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
void vector_y(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 4)); }
void vector_z(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 8)); }
std::vector<f32> g_alpha;
void set_alpha(GuestContext* ctx, u32) { g_alpha.push_back(arg_f<0>(ctx)); }

class CurveEffectTest : public AnimatedElementTest {
protected:
    void SetUp() override {
        AnimatedElementTest::SetUp();
        g_alpha.clear();
        h.add(0x002CD640, curve_towards, "curve towards");
        h.add(0x002CD730, vector_x, "x");
        h.add(0x002CD720, vector_y, "y");
        h.add(0x002CD710, vector_z, "z");
        h.add(0x00162CD0, set_alpha, "alpha");
        h.add(0x0014E770, logged<0x0014E770>, "position");
        for (u32 a : {0x00162D00u, 0x00162CF0u, 0x00162CE0u}) add(a);
        g_answers[0x00100670] = {};
        h.add(0x00100670, heap, "alloc");
        g_next = 0x00680000;
        // The curve effect's own table, as the guest data holds it.
        const struct {
            u32 slot, address;
            GuestFunction fn;
        } slots[] = {{8, 0x002DEC80, func_002DEC80}, {12, 0x002DD4A0, func_002DD4A0}, {16, 0x002DD4B0, func_002DD4B0},
                     {20, 0x002DE950, func_002DE950}, {24, 0x002DED10, func_002DED10}, {28, 0x002DE940, func_002DE940},
                     {32, 0x002DE960, func_002DE960}};
        // A virtual call reads an address from the table in guest memory, so an entry needs both
        // the word there and a function registered at that address.
        for (const auto& s : slots) {
            st<u32>(ctx(), 0x004DCC90 + s.slot, s.address);
            h.add(s.address, s.fn, "curve effect");
        }
        st<u32>(ctx(), 0x004DCC30 + 16, 0x002DD4B0);
    }
    // Static because the fakes are plain functions without access to the fixture; SetUp puts it
    // back so addresses repeat from test to test.
    static inline u32 g_next;
    // Hands out blocks 0x80 apart whatever size is asked, and never reuses one, so a deleted
    // effect's bytes can still be read.
    static void heap(GuestContext* ctx, u32) {
        g_log.push_back({0x00100670, arg<0>(ctx), 0});
        ret(ctx, g_next);
        g_next += 0x80;
    }
    u32 first_effect() { return slot(0); }
};

TEST_F(CurveEffectTest, AFadeReachesItsEndOnTheSixthFrameAndIsDeletedThere) {
    build(4, 0);
    // A fade is property 3, here from 0.0 to 1.0 over 6.0, which takes six steps of 1.0.
    call(ctx(), func_002DD4C0, 0u, kPicture, 3u, 0u, 0.0f, 1.0f, 6.0f);
    u32 e = first_effect();
    ASSERT_NE(e, 0u);
    EXPECT_EQ(ld<u32>(ctx(), e + 12), 0x004DCC90u);
    EXPECT_EQ(ld<u32>(ctx(), e), kPicture);
    EXPECT_EQ(CurveEffect::property.get(ctx(), e), 3u);
    EXPECT_EQ(ld_f(ctx(), e + 48 + 12), 1.0f);  // the target's w
    for (int frame = 1; frame <= 6; ++frame) {
        EXPECT_EQ(call(ctx(), func_002DDB00, 0u, kPicture), 1u) << frame;
        call(ctx(), func_002DDCC0, 0u, kPicture);
    }
    ASSERT_EQ(g_alpha.size(), 6u);
    // Third frame: elapsed 3.0 of 6.0.
    EXPECT_FLOAT_EQ(g_alpha[2], 0.5f);
    EXPECT_EQ(g_alpha.back(), 1.0f);
    EXPECT_EQ(slot(0), 0u);  // deleted in the step that ended it
    EXPECT_EQ(call(ctx(), func_002DDB00, 0u, kPicture), 0u);
}

TEST_F(CurveEffectTest, EachPropertyDrivesOnlyItsOwnFields) {
    const u32 from = 0x00690000, to = 0x00690010;
    const f32 a[4] = {10.0f, 20.0f, 30.0f, 7.0f}, b[4] = {50.0f, 60.0f, 70.0f, 9.0f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), from + 4 * i, a[i]), st_f(ctx(), to + 4 * i, b[i]);
    for (u32 property : {0u, 1u, 9u}) {
        build(4, 0);
        g_log.clear();
        // -1.0 does not lie between the start and end values, so a field still holding it was not
        // written.
        st_f(ctx(), kPicture + 164, -1.0f);
        st_f(ctx(), kPicture + 168, -1.0f);
        call(ctx(), func_002DD510, 0u, kPicture, property, from, to, 0u, 0.0f);  // over no time
        // Taken before the step, which clears the slot; the bytes stay readable after the deletion
        // because the free is a fake.
        u32 e = first_effect();
        call(ctx(), func_002DDCC0, 0u, kPicture);
        EXPECT_EQ(slot(0), 0u) << property;  // stopped in its first update
        EXPECT_EQ(calls_to(0x0014E770).size(), property == 0 ? 1u : 0u) << property;
        if (property == 0) {
            EXPECT_EQ(calls_to(0x0014E770)[0].a1, e + 32);
            EXPECT_EQ(ld_f(ctx(), e + 32 + 12), 1.0f);  // w stays 1.0
        }
        // Over no time the first update lands on the target, so property 1 gives 50.0 and 60.0,
        // not a value on the way from 10.0 and 20.0.
        EXPECT_EQ(ld_f(ctx(), kPicture + 164), property == 1 ? 50.0f : -1.0f) << property;
        EXPECT_EQ(ld_f(ctx(), kPicture + 168), property == 1 ? 60.0f : -1.0f) << property;
    }
}

TEST_F(CurveEffectTest, StopFinishAndTheDestructorsLeaveTheEffectSettled) {
    build(4, 0);
    call(ctx(), func_002DD4C0, 0u, kPicture, 3u, 0u, 0.0f, 1.0f, 6.0f);
    u32 e = first_effect();
    call(ctx(), func_002DE940, 0u, e);
    // Finishing moves the elapsed time to the full 6.0 but does not end the effect, which still
    // answers not finished.
    EXPECT_EQ(CurveEffect::elapsed.get(ctx(), e), 6.0f);
    EXPECT_EQ(call(ctx(), func_002DED10, 0u, e), 0u);
    // Stopping again must change nothing: the answers are the same after the second call.
    for (int i = 0; i < 2; ++i) {
        call(ctx(), func_002DE950, 0u, e);
        EXPECT_EQ(call(ctx(), func_002DED10, 0u, e), 1u);
        EXPECT_EQ(ElementEffect::done.get(ctx(), e), 1u);
    }
    g_log.clear();
    // Flag 0 destroys without freeing: the effect falls back to its base table and lets go of its
    // owner. The base destructor can then run on it, and its flag 1 frees the block.
    EXPECT_EQ(call(ctx(), func_002DEC80, 0u, e, 0u), e);
    EXPECT_EQ(ld<u32>(ctx(), e + 12), 0x004DCC30u);
    EXPECT_EQ(ld<u32>(ctx(), e), 0u);
    EXPECT_TRUE(calls_to(0x001004B0).empty());
    EXPECT_EQ(call(ctx(), func_002DD430, 0u, e, 1u), e);
    EXPECT_EQ(calls_to(0x001004B0).size(), 1u);
    EXPECT_EQ(call(ctx(), func_002DEC80, 0u, 0u, 1u), 0u);
}

// Mended: with every slot taken the guest started an effect it never stored; it is not started
// and goes back to the heap.
TEST_F(CurveEffectTest, AFullPictureTakesNoNewEffect) {
    build(1, 0);
    call(ctx(), func_002DD4C0, 0u, kPicture, 3u, 0u, 0.0f, 1.0f, 6.0f);
    g_log.clear();
    call(ctx(), func_002DD4C0, 0u, kPicture, 3u, 0u, 0.0f, 1.0f, 6.0f);
    EXPECT_EQ(calls_to(0x001004B0).size(), 1u);
    call(ctx(), func_002DDCC0, 0u, kPicture);
    EXPECT_EQ(g_alpha.size(), 1u);  // only the first effect runs
}

}  // namespace
}  // namespace menu_objects_test

namespace menu_objects_test {
namespace {

constexpr u32 kCopyVt = 0x00612000, kCopyRootVt = 0x00613000, kCopyRoots = 0x006A0000;

// The array construction: each copy gets a table and a root part whose table leads to fakes.
void construct_copies(GuestContext* ctx, u32) {
    g_log.push_back({0x00102580, arg<0>(ctx), arg<1>(ctx)});
    // The elements start 16 bytes into the block, as in copy(), and the answer is the first
    // element, not the block.
    u32 first = arg<0>(ctx) + 16, size = arg<3>(ctx), n = arg<4>(ctx);
    for (u32 i = 0; i < n; ++i) {
        st<u32>(ctx, first + size * i + 8, kCopyVt);
        // Root parts lie apart from the copies, 0x20 each, so a logged root address names its
        // copy: kCopyRoots + 0x40 is copy 2.
        st<u32>(ctx, first + size * i + 12, kCopyRoots + 0x20 * i);
        st<u32>(ctx, kCopyRoots + 0x20 * i + 16, kCopyRootVt);
    }
    ret(ctx, first);
}
std::vector<std::pair<u32, f32>> g_depths;
void set_depth(GuestContext* ctx, u32) { g_depths.push_back({arg<0>(ctx), arg_f<0>(ctx)}); }

class EchoEffectTest : public CurveEffectTest {
protected:
    void SetUp() override {
        CurveEffectTest::SetUp();
        g_depths.clear();
        h.add(0x00102580, construct_copies, "array construction");
        h.add(0x001022C0, logged<0x001022C0>, "array deletion");
        h.add(0x00194460, logged<0x00194460>, "random");
        h.add(0x0014E7A0, set_depth, "depth");
        h.add(0x0014E900, logged<0x0014E900>, "normal blend");
        h.add(0x0014E930, logged<0x0014E930>, "additive");
        h.add(0x0014E8D0, logged<0x0014E8D0>, "blend 2");
        h.add(0x0014E8A0, logged<0x0014E8A0>, "blend 3");
        // The fakes at + 0x200 and, for the root parts, + 0x300 keep the copies' calls apart from
        // those of the effect fakes at the same slot offsets.
        for (u32 s : {20u, 36u, 44u, 112u}) st<u32>(ctx(), kCopyVt + s, kFakes + 0x200 + s);
        h.add(kFakes + 0x200 + 20, logged<kFakes + 0x200 + 20>, "copy prepare");
        h.add(kFakes + 0x200 + 36, logged<kFakes + 0x200 + 36>, "copy changed");
        h.add(kFakes + 0x200 + 44, logged<kFakes + 0x200 + 44>, "copy stop");
        h.add(kFakes + 0x200 + 112, logged<kFakes + 0x200 + 112>, "copy join");
        st<u32>(ctx(), kCopyRootVt + 24, kFakes + 0x300 + 24);
        st<u32>(ctx(), kCopyRootVt + 28, kFakes + 0x300 + 28);
        h.add(kFakes + 0x300 + 24, logged<kFakes + 0x300 + 24>, "copy ready");
        h.add(kFakes + 0x300 + 28, logged<kFakes + 0x300 + 28>, "copy hide");
        const struct {
            u32 slot, address;
            GuestFunction fn;
        } slots[] = {{8, 0x002DEBF0, func_002DEBF0}, {12, 0x002DE6E0, func_002DE6E0}, {16, 0x002DE6A0, func_002DE6A0},
                     {20, 0x002DE110, func_002DE110}, {24, 0x002DE080, func_002DE080}, {28, 0x002DE070, func_002DE070},
                     {32, 0x002DE190, func_002DE190}};
        for (const auto& s : slots) {
            st<u32>(ctx(), 0x004DCC60 + s.slot, s.address);
            h.add(s.address, s.fn, "echo effect");
        }
        build(4, 0);
        // Changed after build, which needs the old default for the picture's list; sharing one
        // block would let the copies overwrite the slots.
        g_default[0x00100530] = 0x006B0000;  // the copies' block, past the picture's list
        st_f(ctx(), kPicture + 32, 100.0f);
        st_f(ctx(), kPicture + 36, 50.0f);
        st_f(ctx(), kPicture + 40, 5.0f);
        st_f(ctx(), kPicture + 164, 40.0f);
        st_f(ctx(), kPicture + 168, 20.0f);
    }
    // Must match construct_copies: a 16-byte header, then copies of 384 bytes, so copy 1 is at
    // 0x006B0190.
    u32 copy(u32 i) { return 0x006B0000 + 16 + 384 * i; }
};

TEST_F(EchoEffectTest, OneHaloCopyGrowsByTheWholeGrowthAndSitsOnItsCircle) {
    call(ctx(), func_002DD290, 0u, kPicture, 1u, 1u, 1u, 0.7f, 60.0f);
    u32 e = slot(0);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(calls_to(0x00102580)[0].a1, 0x0014E400u);  // each copy with its own root part
    EXPECT_EQ(calls_to(0x0014E930).size(), 1u);          // additive
    EXPECT_EQ(EchoEffect::duration.get(ctx(), e), 60.0f);
    g_alpha.clear();
    call(ctx(), func_002DDCC0, 0u, kPicture);
    u32 q = copy(0);
    // The scale is 1.7: 40 becomes 68 and 20 becomes 34. Half of the added 28 and 14 is taken off
    // x and y to keep the copy centred, and y also gets 0.8 from the circle.
    EXPECT_FLOAT_EQ(ld_f(ctx(), q + 164), 68.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), q + 168), 34.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), q + 32), 100.0f - 14.0f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), q + 36), 50.0f - 7.0f + 0.8f);
    ASSERT_EQ(g_alpha.size(), 1u);
    EXPECT_FLOAT_EQ(g_alpha[0], 0.2f);
    ASSERT_EQ(g_depths.size(), 1u);
    EXPECT_FLOAT_EQ(g_depths[0].second, 7.0f);
}

TEST_F(EchoEffectTest, ShrinkingCopiesVanishTwoFramesApartFromTheHighestIndex) {
    call(ctx(), func_002DD290, 0u, kPicture, 0u, 3u, 0u, 1.0f, 4.0f);
    call(ctx(), func_002DDCC0, 0u, kPicture);  // elapsed 1: copy 0 r = 3, copy 1 r = 1, copy 2 hidden
    // The scale is 1 + growth * r / duration: 1 + 3/4 for copy 0 and 1 + 1/4 for copy 1. A higher
    // index is two frames further on, so copy 2 would be at -1 and is hidden instead.
    EXPECT_FLOAT_EQ(ld_f(ctx(), copy(0) + 164), 40.0f * 1.75f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), copy(1) + 164), 40.0f * 1.25f);
    ASSERT_EQ(calls_to(kFakes + 0x300 + 28).size(), 1u);
    EXPECT_EQ(calls_to(kFakes + 0x300 + 28)[0].a0, kCopyRoots + 0x40);
    EXPECT_EQ(calls_to(kFakes + 0x300 + 28)[0].a1, 1u);
    EXPECT_FLOAT_EQ(g_depths[1].second, 7.0f - 0.1f);
}

TEST_F(EchoEffectTest, AZeroDurationStopsAtOnceAndTheEffectEndsWhenItsCopiesMayGo) {
    call(ctx(), func_002DD290, 0u, kPicture, 0u, 2u, 1u, 1.0f, 0.0f);
    u32 e = slot(0);
    g_answers[kFakes + 0x300 + 24] = {1, 0};  // copy 1 not yet ready
    call(ctx(), func_002DDCC0, 0u, kPicture);
    // With no duration there is no fraction to place a copy by, so both are stopped instead.
    EXPECT_EQ(calls_to(kFakes + 0x200 + 44).size(), 2u);
    EXPECT_TRUE(g_depths.empty());  // no copy placed
    EXPECT_EQ(EchoEffect::stopping.get(ctx(), e), 1u);
    EXPECT_EQ(slot(0), e);
    g_log.clear();
    // The queued answers are used up, so from here on this default speaks for both copies.
    g_default[kFakes + 0x300 + 24] = 1;
    call(ctx(), func_002DDCC0, 0u, kPicture);  // every copy ready: done and deleted
    EXPECT_EQ(slot(0), 0u);
    ASSERT_EQ(calls_to(0x001022C0).size(), 1u);
    EXPECT_EQ(calls_to(0x001022C0)[0].a0, copy(0));
    EXPECT_EQ(calls_to(0x001022C0)[0].a1, 0x0014E280u);
}

TEST_F(EchoEffectTest, ARandomBlendIsDrawnPerCopy) {
    // One draw per copy: 0 gives the normal blend, 0xFFFFFFFF blend 3 and 0x80000000 additive. No
    // step is run, so the calls counted below come from creating the effect.
    g_answers[0x00194460] = {0x00000000, 0xFFFFFFFF, 0x80000000};
    call(ctx(), func_002DD290, 0u, kPicture, 4u, 3u, 0u, 1.0f, 10.0f);
    EXPECT_EQ(calls_to(0x0014E900).size(), 4u);  // three preparations and the first copy's draw
    EXPECT_EQ(calls_to(0x0014E8A0).size(), 1u);  // 3 only at the top of the range
    EXPECT_EQ(calls_to(0x0014E930).size(), 1u);
}

}  // namespace
}  // namespace menu_objects_test
