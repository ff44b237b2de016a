// The Japanese roll finale over a fake sprite owner and records: the rings it places, its easing
// and spreading states and its stop. Its set-up, its start state and its destructor call the
// Japanese task, package and stream functions, which have no records yet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "guest/frame_core/frame_core.h"
#include "guest/menu_objects/menu_objects.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_JP(func_002DE2F0);
GUEST_DECLARE_JP(func_002DE3D0);
GUEST_DECLARE_JP(func_002DEA00);
GUEST_DECLARE_JP(func_002DEA10);
}  // namespace guest

namespace menu_objects_test {
namespace {

using namespace guest;

// One virtual call, named by its byte offset in the table, with two integer and two float
// arguments.
struct FCall {
    u32 slot, a1, a2;
    f32 f12, f13;
    u32 record;  // the record a record slot was called on, else 0
};
std::vector<FCall> f_log;
// The owner's answer from slot 164. While it is 0 the finale has to wait in its last state.
u32 f_released;

constexpr u32 kFinale = 0x00600000, kOwner = 0x00601000, kRecords = 0x00610000;
constexpr u32 kVtOwner = 0x00602000, kVtRecord = 0x00603000, kOwnerFakes = 0x00040000, kRecordFakes = 0x00044000;

// The table offset is the template argument, so each slot logs its own number. Slot 164 alone
// gives a variable answer; the others return 0.
template <u32 Slot>
void owner_slot(GuestContext* ctx, u32) {
    f_log.push_back({Slot, arg<1>(ctx), arg<2>(ctx), ctx->fpr[12], ctx->fpr[13], 0});
    ret(ctx, Slot == 164 ? f_released : 0);
}
// Adds 0x1000 to the offset so that record calls cannot be mistaken for owner calls in the shared
// log. The record's address is kept too, which shows the order in which records were touched.
template <u32 Slot>
void record_slot(GuestContext* ctx, u32) {
    f_log.push_back({0x1000 + Slot, arg<1>(ctx), 0, ctx->fpr[12], ctx->fpr[13], arg<0>(ctx)});
}

class RollFinaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 1;
        f_log.clear();
        f_released = 0;
        // Covers the finale, the owner, both tables and all 64 records, which take 64 * 320 =
        // 0x5000 bytes from kRecords.
        std::memset(g_ram + kFinale, 0, 0x20000);
        const std::pair<u32, GuestFunction> owner[] = {{116, owner_slot<116>}, {120, owner_slot<120>}, {152, owner_slot<152>},
                                                       {156, owner_slot<156>}, {160, owner_slot<160>}, {164, owner_slot<164>},
                                                       {168, owner_slot<168>}, {176, owner_slot<176>}};
        for (const auto& [slot, fn] : owner) {
            st<u32>(ctx(), kVtOwner + slot, kOwnerFakes + slot);
            h.add(kOwnerFakes + slot, fn, "owner slot");
        }
        const std::pair<u32, GuestFunction> record[] = {{84, record_slot<84>}, {124, record_slot<124>}, {128, record_slot<128>},
                                                        {184, record_slot<184>}};
        for (const auto& [slot, fn] : record) {
            st<u32>(ctx(), kVtRecord + slot, kRecordFakes + slot);
            h.add(kRecordFakes + slot, fn, "record slot");
        }
        st<u32>(ctx(), kOwner, kVtOwner);
        st<u32>(ctx(), kOwner + 144, kRecords);
        // Each record needs its own table pointer at +8, since the finale calls every one through
        // it.
        for (u32 i = 0; i < 64; ++i) st<u32>(ctx(), kRecords + 320 * i + 8, kVtRecord);
        RollFinale::owner.set(ctx(), kFinale, kOwner);
        // Means that no stream channel is held, so no state has a stream to wait for.
        RollFinale::channel.set(ctx(), kFinale, -1);
        // A value other than 1 makes a forgotten multiplication by the frame time show up in the
        // results.
        st_f(ctx(), 0x0052A890, 2.0f);  // the Japanese frame time
        h.add(0x00139590, +[](GuestContext* c, u32) { ret(c, 0x00604000); }, "system object");
    }
    GuestContext* ctx() { return &h.ctx; }
    std::vector<FCall> calls(u32 slot) {
        std::vector<FCall> out;
        for (const auto& c : f_log)
            if (c.slot == slot) out.push_back(c);
        return out;
    }
    u32 record(u32 i) { return kRecords + 320 * i; }
    // Forces the state and clears the log before running the task once. The other fields are left
    // alone, so each step in a test goes on from the values the step before it left.
    void step(u16 state) {
        Task::step.set(ctx(), kFinale, state);
        f_log.clear();
        call(ctx(), func_002DEA10, 0u, kFinale);
    }
    testing_support::GuestHarness h;
};

TEST_F(RollFinaleTest, TheRingsSpreadFromTheCentreWithFallingValues) {
    EXPECT_EQ(call(ctx(), func_002DE2F0, 0u, kFinale), 0x004B9218u);
    ctx()->fpr[12] = 3.5f;
    call(ctx(), func_002DEA00, 0u, kFinale + 16);
    EXPECT_EQ(ld_f(ctx(), kFinale + 16 + 228), 3.5f);

    // With 2.0 as the scale of the radius and 0.5 as the factor on the values, the centre gets 0.4
    // * 0.5 = 0.2 and the outermost ring 0.05 * 0.5 = 0.025.
    call(ctx(), func_002DE3D0, 0u, kFinale, 2.0f, 0.5f);
    std::vector<FCall> values = calls(0x1000 + 84), xs = calls(0x1000 + 124), ys = calls(0x1000 + 128);
    ASSERT_EQ(values.size(), 57u);  // the centre and 8 + 12 + 16 + 20 ring records
    EXPECT_EQ(values[0].record, record(0));
    EXPECT_EQ(values[0].f12, (f32)(0.4 * 0.5));
    EXPECT_EQ(values[1].f12, (f32)(0.2 * 0.5));
    EXPECT_EQ(values[56].record, record(56));
    EXPECT_EQ(values[56].f12, (f32)(0.05 * 0.5));
    // One fewer than the values, because the centre record is not moved. Entry n of this list
    // therefore belongs to record n + 1.
    ASSERT_EQ(xs.size(), 56u);
    EXPECT_EQ(xs[0].record, record(1));
    // The first ring has a radius of 6, doubled by the scale: -256 + 12 = -244.
    EXPECT_FLOAT_EQ(xs[0].f12, -256.0f + 2.0f * 6.0f);  // ring 1, k = 0: cos 0
    EXPECT_FLOAT_EQ(ys[0].f12, -32.0f);
    // Two of the eight places in the ring are a quarter turn, so the sine is 1 and y is -32 + 12 =
    // -20. The tolerance allows for rounding in the angle.
    EXPECT_NEAR(ys[2].f12, -32.0f + 2.0f * 6.0f, 1e-4f);  // ring 1, k = 2: a quarter turn
    EXPECT_FLOAT_EQ(xs[8].f12, -256.0f + 2.0f * 12.0f);  // ring 2 starts at record 9
    EXPECT_EQ(xs[8].record, record(9));
    for (const auto& c : calls(168)) EXPECT_EQ(c.a1, 0u);
    EXPECT_EQ(calls(168).size(), 57u);
}

TEST_F(RollFinaleTest, TheStatesEaseHoldSpreadAndStop) {
    // Starting values for one step with a frame time of 2.0: the expected results are 1.5 - 0.5 *
    // 0.125 = 1.4375 and 0.5 - 0.0045 = 0.4955.
    RollFinale::a.set(ctx(), kFinale, 1.5f);
    RollFinale::b.set(ctx(), kFinale, 0.5f);
    step(256);  // B is still above 0: the values only
    EXPECT_EQ(Task::step.get(ctx(), kFinale), 256u);
    EXPECT_FLOAT_EQ(RollFinale::a.get(ctx(), kFinale), 1.5f + (1.0f - 1.5f) * 0.0625f * 2.0f);
    EXPECT_FLOAT_EQ(RollFinale::b.get(ctx(), kFinale), 0.5f - 0.00225f * 2.0f);
    // This state reaches all 64 records, not just the 57 that the rings use.
    EXPECT_EQ(calls(0x1000 + 184).size(), 64u);
    ASSERT_EQ(calls(176).size(), 1u);
    EXPECT_EQ(calls(176)[0].f12, 2.0f) << "the owner steps with the frame time every step";

    step(257);  // no stream channel: the hold starts at once
    EXPECT_EQ(Task::step.get(ctx(), kFinale), 258u);
    EXPECT_EQ(RollFinale::a.get(ctx(), kFinale), 120.0f);
    // Lowered from 120 to less than one frame time, so the hold ends in a single step.
    RollFinale::a.set(ctx(), kFinale, 1.0f);
    step(258);
    EXPECT_EQ(Task::step.get(ctx(), kFinale), 259u);
    EXPECT_EQ(RollFinale::b.get(ctx(), kFinale), 1.0f);
    EXPECT_EQ(calls(0x1000 + 84).size(), 57u) << "the rings are placed";

    // Small enough to be used up in one step. The result must be exactly 0, so it may not go below
    // it.
    RollFinale::b.set(ctx(), kFinale, 0.005f);
    step(259);
    EXPECT_EQ(Task::step.get(ctx(), kFinale), 0xFF00u);
    EXPECT_EQ(RollFinale::b.get(ctx(), kFinale), 0.0f);
    step(0xFF00);
    EXPECT_EQ(calls(160).size(), 1u);
    EXPECT_EQ(Task::step.get(ctx(), kFinale), 0xFF01u);
    // Slot 164 still answers 0 here, so the state stays and slot 152 must not be called yet.
    step(0xFF01);
    EXPECT_EQ(Task::step.get(ctx(), kFinale), 0xFF01u) << "the owner is not released yet";
    EXPECT_TRUE(calls(152).empty());
}

}  // namespace
}  // namespace menu_objects_test
