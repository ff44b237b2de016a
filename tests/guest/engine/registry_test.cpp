// The frame registries, the vertical-blank clock and the delayed posts.
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002AA340);
GUEST_DECLARE_EU(func_002AA3D0);
GUEST_DECLARE_EU(func_002AA270);
GUEST_DECLARE_EU(func_002AA490);
GUEST_DECLARE_EU(func_002AA600);
GUEST_DECLARE_EU(func_002AB580);
GUEST_DECLARE_EU(func_002AB4C0);
GUEST_DECLARE_EU(func_002AB650);
GUEST_DECLARE_EU(func_002AB670);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

// Only the low byte of an answer counts: non-zero means that the client has finished and its
// registration goes.
std::vector<u32> g_answers;  // what each client's callback answers, by client index
void client_step(GuestContext* ctx, u32) {
    record(ctx, 0x0072000C);
    u32 i = ld<u32>(ctx, arg<0>(ctx) + 4);
    ret(ctx, g_answers[i]);
}
// Only records the call. The client's memory stays readable, so its address can still be compared
// afterwards.
void client_delete(GuestContext* ctx, u32) { record(ctx, 0x00720008); }
// Slot +8 of a registration leads to the real destructor, so removal also runs the code that
// deletes an owned client.
void registration_delete(GuestContext* ctx, u32) { call(ctx, func_002AA490, 0, arg<0>(ctx), arg<1>(ctx)); }

// Builds registrations and clients by hand in guest memory and links them into
// application_registry, whose list head is at +4. Clients use the vtable at cvt, registrations the
// one at gvt.
class RegistryTest : public EngineTest {
protected:
    const u32 r = application_registry, cvt = 0x00720000, gvt = 0x00721000;
    void SetUp() override {
        EngineTest::SetUp();
        fake(0x0072000C, client_step, "step");
        fake(0x00720008, client_delete, "delete");
        fake(0x00721008, registration_delete, "func_002AA490");
        st<u32>(ctx(), cvt + 12, 0x0072000C);
        st<u32>(ctx(), cvt + 8, 0x00720008);
        st<u32>(ctx(), gvt + 8, 0x00721008);
        // Each test starts from an empty list.
        st<u32>(ctx(), r + 4, 0);
    }
    // Writes the same words for the same i each time, so calling it again inside an expectation
    // just yields the client's address.
    u32 client(u32 i) {
        u32 c = 0x00680000 + 16 * i;
        st<u32>(ctx(), c, cvt);
        st<u32>(ctx(), c + 4, i);
        return c;
    }
    // Layout: next at +4, client at +8, level at +12, and at +16 a byte that makes the
    // registration own its client. They are 32 bytes apart, so number 2 sits at 0x00690040.
    u32 registration(u32 i, s32 level) {
        u32 g = 0x00690000 + 32 * i;
        st<u32>(ctx(), g, gvt);
        st<u32>(ctx(), g + 4, 0);
        st<u32>(ctx(), g + 8, client(i));
        st<s32>(ctx(), g + 12, level);
        st<u8>(ctx(), g + 16, 1);
        call(ctx(), func_002AA3D0, 0, r, g);
        return g;
    }
    // Follows the links from the head and returns client indices, first to run first.
    std::vector<u32> order() {
        std::vector<u32> v;
        for (u32 g = ld<u32>(ctx(), r + 4); g != 0; g = ld<u32>(ctx(), g + 4)) v.push_back(ld<u32>(ctx(), ld<u32>(ctx(), g + 8) + 4));
        return v;
    }
};

TEST_F(RegistryTest, RegistrationsRunByLevelAndFinishedOnesAreDeleted) {
    registration(0, 64);
    registration(1, 128);
    registration(2, 64);
    // Higher levels come first, and among equals the newest: 2 was added after 0 at level 64, so
    // it precedes it.
    EXPECT_EQ(order(), (std::vector<u32>{1, 2, 0}));
    g_answers = {0x100, 1, 0};  // 0x100 has a zero low byte: stays
    call(ctx(), func_002AA270, 0, r);
    auto steps = calls_to(0x0072000C);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].a[0], client(1));
    EXPECT_EQ(order(), (std::vector<u32>{2, 0}));
    ASSERT_EQ(calls_to(0x00720008).size(), 1u);  // the owned client deleted with its registration
    EXPECT_EQ(calls_to(0x00720008)[0].a[0], client(1));
    // Each lock taken during the run must have been released, also on the path that deletes a
    // registration.
    EXPECT_EQ(ld<s32>(ctx(), engine_lock_count), 0);
    EXPECT_EQ(call(ctx(), func_002AA340, 0, r, client(2)), 0x00690040u);
    EXPECT_EQ(call(ctx(), func_002AA340, 0, r, client(7)), 0u);
}

TEST_F(RegistryTest, TheClockCountsVerticalBlanks) {
    st<u64>(ctx(), frame_clock + 16, 0);
    // The answer 0 is the one that keeps a registry client listed, so the clock goes on counting.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(call(ctx(), func_002AA600, 0, frame_clock), 0u);
    EXPECT_EQ(ld<u64>(ctx(), 0x005398E0), 3u);
}

// A target whose slot +8 names its engine thread and whose slot +12 records the call.
void target_thread(GuestContext* ctx, u32) { ret(ctx, 0x00630000); }
// Argument 0 is the target and argument 1 the value that the message carried.
void target_call(GuestContext* ctx, u32) { record(ctx, 0x0073000C); }

// A CallMessage calls slot +12 of its target with a stored value. A delayed post holds such a
// message for a number of steps, then queues it on the thread that the target's slot +8 names.
TEST_F(RegistryTest, DelayedPostsCountDownThenPostTheirCallMessage) {
    fake(0x00730008, target_thread, "thread");
    fake(0x0073000C, target_call, "call");
    fake(0x002AB650, func_002AB650, "func_002AB650");
    const u32 tvt = 0x00730000, target = 0x00731000, m = 0x00732000, m2 = 0x00732100, post = 0x00733000;
    st<u32>(ctx(), tvt + 8, 0x00730008);
    st<u32>(ctx(), tvt + 12, 0x0073000C);
    st<u32>(ctx(), target, tvt);
    st<u32>(ctx(), 0x004DAD90 + 12, 0x002AB650);  // the CallMessage vtable's execute slot
    call(ctx(), func_002AB670, 0, m, target, 55u);
    EXPECT_EQ(EngineMessage::level.get(ctx(), m), 32u);

    call(ctx(), func_002AB650, 0, m);
    ASSERT_EQ(calls_to(0x0073000C).size(), 1u);
    EXPECT_EQ(calls_to(0x0073000C)[0].a[0], target);
    EXPECT_EQ(calls_to(0x0073000C)[0].a[1], 55u);
    // Executing m2 calls slot +12 of m, which is execute again, so m calls the real target with
    // its own 55 and the 66 is not passed on.
    call(ctx(), func_002AB670, 0, m2, m, 66u);  // a CallMessage aimed at a CallMessage
    call(ctx(), func_002AB650, 0, m2);
    EXPECT_EQ(calls_to(0x0073000C)[1].a[0], target);
    EXPECT_EQ(calls_to(0x0073000C)[1].a[1], 55u);

    call(ctx(), func_002AB580, 0, post, m, 2);
    EXPECT_EQ(calls_to(0x00100670).size(), 1u);
    call(ctx(), func_002AB580, 0, post, m, 2);  // already a client: no second registration
    EXPECT_EQ(calls_to(0x00100670).size(), 1u);
    const u32 thread = 0x00630000;
    // With an empty queue the posted message has to become the head, which is checked below.
    EngineThread::first_message.set(ctx(), thread, 0);
    EngineThread::threshold.set(ctx(), thread, 16);
    recorder(0x0010F590);
    // The delay of 2 falls to 1 and the answer 0 keeps the post waiting. The next step reaches 0,
    // posts m and answers 1, meaning finished.
    EXPECT_EQ(call(ctx(), func_002AB4C0, 0, post), 0u);
    EXPECT_EQ(ld<s32>(ctx(), post + 8), 1);
    EXPECT_EQ(call(ctx(), func_002AB4C0, 0, post), 1u);
    EXPECT_EQ(EngineThread::first_message.get(ctx(), thread), m);
    // The message is at +4 and the remaining count at +8; a count of 1 makes the very next step
    // the expiring one.
    st<u32>(ctx(), post + 4, 0);
    st<s32>(ctx(), post + 8, 1);
    EXPECT_EQ(call(ctx(), func_002AB4C0, 0, post), 1u);  // no message: finishes without a post
}

}  // namespace
