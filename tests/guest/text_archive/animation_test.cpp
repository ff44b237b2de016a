// Animation sets filled from track records, shared and released, the mixer's play over its four
// recent slots, and the Vector4 table lookup; the engine's set-record bases and pointer arrays
// run as they are.
#include "tests/guest/text_archive/ta_test.h"

namespace {

using namespace guest;
using namespace ta_test;

// Runs the guest's animation code on records built in guest memory and reads the results back
// through the field accessors. A set is either filled from a track record, one entry per track, or
// borrows the entries of another set; a mixer plays sets and keeps the recent ones in four slots
// beside a list of the active ones. Channels belong to the set that was filled, and their deletion
// goes to a recorder at this address, so a test can count who deleted what.
constexpr u32 CHANNEL_DELETE = 0x00080100;

class AnimationTest : public TaTest {
protected:
    void SetUp() override {
        TaTest::SetUp();
        // The fill reaches the channel setters through the entry's table, so the slots must point
        // to the real routines.
        slot(TrackEntry::vt_entry, 12, 0x00155BE0);
        slot(TrackEntry::vt_entry, 16, 0x00155B50);
        slot(TrackEntry::vt_entry, 20, 0x00155AC0);
        slot(0x004DB0D0, 8, CHANNEL_DELETE);
        recorder(CHANNEL_DELETE);
    }
    u32 new_set() {
        u32 s = mem(AnimationSet::size_of);
        EXPECT_EQ(call(ctx(), func_001559F0, 0, s), s);  // the set, as at entry
        return s;
    }
    // A track record of tracks {length, channel headers present}.
    u32 record(const std::vector<std::pair<u32, std::vector<bool>>>& tracks) {
        // The record has its track count at +8 and at +12 a pointer to tracks of 48 bytes, each
        // with its length first and three header pointers from +36. The extra 16 bytes keep the
        // block from being empty when there are no tracks.
        u32 r = mem(16), d = mem(48 * (u32)tracks.size() + 16);
        st<u16>(ctx(), r + 8, (u16)tracks.size());
        st<u32>(ctx(), r + 12, d);
        for (u32 i = 0; i < tracks.size(); ++i) {
            st<u32>(ctx(), d + 48 * i, tracks[i].first);
            // The channels are rotation, position and scale in that order, so each track needs
            // three flags. The values differ by track and channel to expose a mix-up: the first
            // track's scale header holds 5, 0x1002 and 0x2002.
            for (u32 k = 0; k < 3; ++k) {
                if (!tracks[i].second[k]) continue;
                u32 h = mem(16);
                st<u16>(ctx(), h + 4, (u16)(3 + k));
                st<u32>(ctx(), h + 8, 0x1000 * (i + 1) + k);
                st<u32>(ctx(), h + 12, 0x2000 * (i + 1) + k);
                st<u32>(ctx(), d + 48 * i + 36 + 4 * k, h);
            }
        }
        return r;
    }
    std::vector<u32> list(u32 array) {
        std::vector<u32> out;
        for (s32 i = 0; i < PointerArray::count.get(ctx(), array); ++i) out.push_back(ld<u32>(ctx(), PointerArray::data.get(ctx(), array) + 4 * i));
        return out;
    }
    std::vector<u32> slots(u32 mixer) {
        std::vector<u32> out;
        // Slots are 20 bytes apart, and an unused one reads as 0.
        for (u32 i = 0; i < 4; ++i) out.push_back(MixerSlot::set.get(ctx(), mixer + AnimationMixer::recent + 20 * i));
        return out;
    }
};

TEST_F(AnimationTest, AFillMakesOneEntryPerTrackWithItsChannelsAndTheLongestLength) {
    u32 s = new_set();
    EXPECT_EQ(AnimationSet::weight.get(ctx(), s), 0.0f);
    EXPECT_EQ(AnimationSet::play_flag.get(ctx(), s), 1);
    EXPECT_EQ(AnimationSet::vtable.get(ctx(), s), AnimationSet::vt_set);
    call(ctx(), func_00155540, 0, s, record({{0x12345, {true, false, true}}, {0x9000, {false, false, false}}}));
    EXPECT_EQ(AnimationSet::entry_count.get(ctx(), s), 2);
    EXPECT_EQ(AnimationSet::length.get(ctx(), s), 0x12345u);
    // The 16-bit copy keeps only the low half, so a length above 0xFFFF is cut: 0x12345 becomes
    // 0x2345.
    EXPECT_EQ(AnimationSet::length16.get(ctx(), s), 0x2345);
    EXPECT_EQ(AnimationSet::weight.get(ctx(), s), 1.0f);
    u32 e = AnimationSet::entries.get(ctx(), s);
    EXPECT_EQ(list(AnimationSet::entry_list.get(ctx(), s)), (std::vector<u32>{e, e + 16}));
    u32 rotation = TrackEntry::rotation.get(ctx(), e), scale = TrackEntry::scale.get(ctx(), e);
    ASSERT_NE(rotation, 0u);
    EXPECT_EQ(TrackEntry::position.get(ctx(), e), 0u);
    EXPECT_EQ(ld<u32>(ctx(), rotation), 0x2000u);  // +0 = word +12 of the header
    // The header's words change places: +8 goes to the channel's +4, and the halfword at +4 goes
    // to +8.
    EXPECT_EQ(ld<u32>(ctx(), rotation + 4), 0x1000u);
    EXPECT_EQ(ld<u32>(ctx(), rotation + 8), 3u);
    EXPECT_EQ(ld<u32>(ctx(), scale + 8), 5u);
    EXPECT_EQ(TrackEntry::rotation.get(ctx(), e + 16), 0u);  // no channels, still registered
    // A setter never replaces a channel.
    call(ctx(), func_00155BE0, 0, e, 9u, 1u, 2u);
    EXPECT_EQ(TrackEntry::rotation.get(ctx(), e), rotation);
    // A count of 0 still asks for a 16-byte block.
    u32 empty = new_set();
    call(ctx(), func_00155540, 0, empty, record({}));
    // Entries are freed at their address less 16, so 16 bytes stand before them; with no entries,
    // those alone are requested.
    EXPECT_EQ(calls_to(0x00100530).back().a[0], 16u);
    EXPECT_EQ(AnimationSet::length.get(ctx(), empty), 0u);
    EXPECT_EQ(AnimationSet::play_flag.get(ctx(), empty), 1);
}

TEST_F(AnimationTest, ASharedSetBorrowsTheEntriesAndItsReleaseLeavesThemToTheOwner) {
    u32 owner = new_set(), borrower = new_set();
    call(ctx(), func_00155540, 0, owner, record({{10, {true, true, true}}, {20, {true, false, false}}}));
    call(ctx(), func_001558E0, 0, borrower, owner);
    u32 e = AnimationSet::entries.get(ctx(), owner);
    EXPECT_EQ(AnimationSet::shares_entries.get(ctx(), borrower), 1);
    EXPECT_EQ(list(AnimationSet::entry_list.get(ctx(), borrower)), (std::vector<u32>{e, e + 16}));
    // The longer of the owner's two tracks, 10 and 20, comes over with the entries.
    EXPECT_EQ(AnimationSet::length16.get(ctx(), borrower), 20);
    call(ctx(), func_00155760, 0, borrower);
    EXPECT_EQ(count_of(CHANNEL_DELETE), 0u);
    EXPECT_NE(TrackEntry::rotation.get(ctx(), e), 0u);
    EXPECT_EQ(AnimationSet::entries.get(ctx(), borrower), 0u);
    EXPECT_EQ(AnimationSet::shares_entries.get(ctx(), borrower), 0);
    EXPECT_EQ(AnimationSet::length.get(ctx(), borrower), 20u);  // kept
    EXPECT_TRUE(list(AnimationSet::entry_list.get(ctx(), borrower)).empty());
    // The owner's destructor deletes its four channels and frees the entry array.
    call(ctx(), func_00155870, 0, owner, 1u);
    // Three channels from the first track and one from the second; the borrower's release added
    // none.
    EXPECT_EQ(count_of(CHANNEL_DELETE), 4u);
    EXPECT_EQ(TrackEntry::rotation.get(ctx(), e), 0u);
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), e - 16), g_freed.end());
    // The argument 1 has the destructor free the set itself as well as its entries.
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), owner), g_freed.end());
    EXPECT_EQ(AnimationSet::play_flag.get(ctx(), owner), 0);
}

TEST_F(AnimationTest, PlayKeepsUpToFourRecentSetsNewestFirst) {
    u32 mixer = mem(160);
    call(ctx(), func_001553A0, 0, mixer);
    u32 active = AnimationMixer::active_list.get(ctx(), mixer);
    u32 sets[5];
    for (u32& s : sets) s = new_set();
    for (u32 i = 0; i < 3; ++i) call(ctx(), func_00154F40, 0, mixer, sets[i], 7u, 0.5f);
    // Slots run from newest to oldest, while the active list runs from oldest to newest.
    EXPECT_EQ(slots(mixer), (std::vector<u32>{sets[2], sets[1], sets[0], 0}));
    EXPECT_EQ(AnimationSet::play_flag.get(ctx(), sets[2]), 7);
    EXPECT_EQ(MixerSlot::fade.get(ctx(), mixer + AnimationMixer::recent), 0.5f);
    EXPECT_EQ(MixerSlot::fresh.get(ctx(), mixer + AnimationMixer::recent), 1);
    // The same set again: its old slot is compacted away and it moves to the list's end.
    call(ctx(), func_00154F40, 0, mixer, sets[1], 1u, 0.25f);
    // The slots held sets 2, 1, 0. Taking out 1 closes the gap to 2, 0, and the new slot goes in
    // front.
    EXPECT_EQ(slots(mixer), (std::vector<u32>{sets[1], sets[2], sets[0], 0}));
    EXPECT_EQ(list(active), (std::vector<u32>{sets[0], sets[2], sets[1]}));
    // A fourth and a fifth: the oldest leaves the slots and the active list.
    call(ctx(), func_00154F40, 0, mixer, sets[3], 1u, 0.25f);
    call(ctx(), func_00154F40, 0, mixer, sets[4], 1u, 0.25f);
    // Set 3 takes the last free slot, giving 3, 1, 2, 0; set 4 then pushes out set 0.
    EXPECT_EQ(slots(mixer), (std::vector<u32>{sets[4], sets[3], sets[1], sets[2]}));
    EXPECT_EQ(list(active), (std::vector<u32>{sets[2], sets[1], sets[3], sets[4]}));
    // No fade: the set is the only active one at once.
    call(ctx(), func_00154F40, 0, mixer, sets[0], 1u, 0.0f);
    // Set 0 had already dropped out and comes back as a new one, and with a fade of 0 the other
    // slots are emptied too.
    EXPECT_EQ(slots(mixer), (std::vector<u32>{sets[0], 0, 0, 0}));
    EXPECT_EQ(list(active), (std::vector<u32>{sets[0]}));
    EXPECT_EQ(AnimationSet::sample_time.get(ctx(), sets[0]), 0.0f);
    call(ctx(), func_00155040, 0, mixer);
    EXPECT_TRUE(list(active).empty());
    EXPECT_EQ(slots(mixer), (std::vector<u32>{0, 0, 0, 0}));
}

TEST_F(AnimationTest, TargetsAreTheRecordsInOrderAndTheTableLookupCountsFromOne) {
    u32 mixer = mem(160);
    call(ctx(), func_001553A0, 0, mixer);
    // A state other than 0 beforehand, so that its reset by the next call can be seen.
    AnimationMixer::mix_state.set(ctx(), mixer, 3);
    // Only the low half of the count is used, so 0x10003 means 3 records, each 0x120 bytes after
    // the last.
    call(ctx(), func_00155280, 0, mixer, 0x10003u, 0x00700000u);
    EXPECT_EQ(AnimationMixer::target_count.get(ctx(), mixer), 3);
    EXPECT_EQ(list(AnimationMixer::target_list.get(ctx(), mixer)), (std::vector<u32>{0x00700000, 0x00700120, 0x00700240}));
    EXPECT_EQ(AnimationMixer::mix_state.get(ctx(), mixer), 0);
    call(ctx(), func_00155360, 0, mixer);
    EXPECT_TRUE(list(AnimationMixer::target_list.get(ctx(), mixer)).empty());
    EXPECT_EQ(AnimationMixer::targets.get(ctx(), mixer), 0u);

    u32 table = mem(8), values = mem(128), header = mem(16), out = mem(16);
    st<u32>(ctx(), table, values);
    // The nines show that the lookup really writes: with no header at +4 it gives 0, 0, 0, 1.
    put_vec(out, 9, 9, 9, 9);
    call(ctx(), func_00155A50, 0, out, table, 1u);
    EXPECT_EQ(vec(out), (std::vector<f32>{0, 0, 0, 1.0f}));
    st<u32>(ctx(), table + 4, header);
    st<u32>(ctx(), header + 8, 5);
    // The header's 5 counts vectors of 16 bytes, so index 1 reads at 5 * 16 = 80.
    put_vec(values + 80, 1, 2, 3, 4);
    call(ctx(), func_00155A50, 0, out, table, 1u);
    EXPECT_EQ(vec(out), (std::vector<f32>{1, 2, 3, 4}));
}

}  // namespace
