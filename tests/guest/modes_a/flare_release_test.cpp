// The HUD flare's finish through the real sprite owner it is: the release hook gives back the
// owner's records and the flare's curves, and the owner's step that the update makes after it
// commits through the slot the flare keeps, the owner's own commit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guest/modes_a/battle_hud.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_0031D4F0);
GUEST_DECLARE_EU(func_0031E420);
GUEST_DECLARE_EU(func_0030FB30);
GUEST_DECLARE_EU(func_0030E6A0);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 k_flare = 0x00800000, k_records = 0x00A00000, k_visibility = 0x00A20000, k_flags = 0x00A20100,
              k_curves = 0x00A30010;
constexpr u32 k_flare_table = 0x004DE500, k_record_table = 0x00D30000;
constexpr u32 k_owner_slots = 0x00D40000, k_record_slots = 0x00D50000;  // recording fakes, one per slot
constexpr u32 k_count = 34;

struct Call {
    u32 entry, a0, a1;
};
std::vector<Call> g_calls;
u32 g_finished;  // what the flare's closed query answers

void record(GuestContext* c, u32 entry) {
    g_calls.push_back({entry, (u32)c->gpr[A0].lo, (u32)c->gpr[A1].lo});
    c->gpr[V0].lo = entry == k_owner_slots + HudSlot::finished ? g_finished : 0;
}

class FlareReleaseTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;
    GuestContext* ctx() { return &h.ctx; }

    void SetUp() override {
        g_release_index = 0;
        std::vector<GuestFunctionRecord> records = {
            {0x0031E420, 0x40, func_0031E420, "func_0031E420"},
            {0x0030E6A0, 0x70, func_0030E6A0, "func_0030E6A0"},
            // The kernel's array delete and heap releases.
            {0x001022C0, 4, record, "array delete"},
            {0x00100430, 4, record, "array release"},
            {0x001004B0, 4, record, "release"},
        };
        for (u32 n = 0; n < 0x200; n += 4) {
            records.push_back({k_owner_slots + n, 4, record, "owner slot"});
            records.push_back({k_record_slots + n, 4, record, "record slot"});
        }
        h.install(records);
        // The flare's class: its own release hook, the owner's commit, fakes elsewhere.
        for (u32 n = 0; n < 0x200; n += 4) {
            st<u32>(ctx(), k_flare_table + n, k_owner_slots + n);
            st<u32>(ctx(), k_record_table + n, k_record_slots + n);
        }
        st<u32>(ctx(), k_flare_table + SpriteOwner::slot_release, 0x0031E420);
        st<u32>(ctx(), k_flare_table + SpriteOwner::slot_after_move, 0x0030E6A0);
        // A flare whose effect has ended, waiting on its owner to close (state 0xFF01).
        SpriteOwner::vtable.set(ctx(), k_flare, k_flare_table);
        SpriteOwner::records.set(ctx(), k_flare, k_records);
        SpriteOwner::count.set(ctx(), k_flare, (s32)k_count);
        SpriteOwner::visibility.set(ctx(), k_flare, k_visibility);
        SpriteVisibility::flags.set(ctx(), k_visibility, k_flags);
        SpriteOwner::flags.set(ctx(), k_flare, 0);
        for (u32 i = 0; i < k_count; ++i) st<u32>(ctx(), k_records + SpriteRecord::size * i + 8, k_record_table);
        st<u32>(ctx(), k_flare + 272, k_curves);
        st<u32>(ctx(), k_flare + 160, 0xFF01);
        g_calls.clear();
        g_finished = 0;
    }
    void update() {
        ctx()->gpr[A0].lo = k_flare;
        ctx()->fpr[12] = 1.0f;
        func_0031D4F0(ctx(), 0);
    }
    std::vector<Call> calls_to(u32 entry) const {
        std::vector<Call> out;
        for (const Call& c : g_calls)
            if (c.entry == entry) out.push_back(c);
        return out;
    }
    size_t record_calls() const {
        size_t n = 0;
        for (const Call& c : g_calls) n += c.entry >= k_record_slots && c.entry < k_record_slots + 0x200;
        return n;
    }
};

// While the owner has not closed, the step places and commits every record; once it has, the
// release takes the records and the curves, the state is done, and the step after it commits no
// record (said once, however many flares end so).
TEST_F(FlareReleaseTest, TheStepAfterTheReleaseCommitsNoRecord) {
    update();
    EXPECT_EQ(ld<u32>(ctx(), k_flare + 160), 0xFF01u);
    std::vector<Call> commits = calls_to(k_record_slots + SpriteRecord::slot_relayout);
    ASSERT_EQ(commits.size(), k_count);
    EXPECT_EQ(commits[0].a0, k_records);
    EXPECT_EQ(commits[k_count - 1].a0, k_records + SpriteRecord::size * (k_count - 1));
    EXPECT_EQ(calls_to(k_record_slots + SpriteRecord::slot_x).size(), k_count);

    g_calls.clear();
    g_finished = 1;
    ::testing::internal::CaptureStderr();
    update();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ld<u32>(ctx(), k_flare + 160), 0xFFFFu);
    EXPECT_EQ(SpriteOwner::records.get(ctx(), k_flare), 0u);
    EXPECT_EQ(SpriteOwner::visibility.get(ctx(), k_flare), 0u);
    EXPECT_EQ(ld<u32>(ctx(), k_flare + 272), 0u);
    std::vector<Call> deletes = calls_to(0x001022C0);
    ASSERT_EQ(deletes.size(), 2u);  // the records, then the curves
    EXPECT_EQ(deletes[0].a0, k_records);
    EXPECT_EQ(deletes[0].a1, 0x0030F200u);
    EXPECT_EQ(deletes[1].a0, k_curves);
    EXPECT_EQ(calls_to(k_owner_slots + 144).size(), 1u);  // the step ran after the release
    EXPECT_EQ(record_calls(), 0u);
    const std::string line = "sprite owner 00800000 commits 34 records after its release took them: nothing committed";
    EXPECT_NE(log.find(line), std::string::npos) << log;

    // The done flare's next step, and another owner's, say nothing more.
    g_calls.clear();
    ::testing::internal::CaptureStderr();
    update();
    ctx()->gpr[A0].lo = k_flare;
    func_0030FB30(ctx(), 0);
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(record_calls(), 0u);
    EXPECT_EQ(log.find("nothing committed"), std::string::npos) << log;
}

}  // namespace
