// The clash event's file tables: create, the key list, request and get (with a CMPS block
// unpacked once while the pad's callback is out of its list), the ownership codes of release,
// free owned and release with children, and clear.
#include <cstring>

#include "tests/guest/objects_i/oi_fixture.h"

namespace guest {
// Drives a table of 32-byte file entries through its life: request, stepwise loading, settling of
// ownership, reading, release and clear. The header holds the entry array, a list of key and file
// index pairs, an archive file at +20 and the index of the entry being loaded at +40. An entry
// goes from state 0 through 1 (reading) to 2 (raw data) or 4 (usable data), and its two owner
// codes decide who may free the raw block and the data. Loading needs the table created, the key
// pair added and a kind requested first.
GUEST_DECLARE_EU(func_001C7E60);
GUEST_DECLARE_EU(func_001C7D10);
GUEST_DECLARE_EU(func_001C6710);
GUEST_DECLARE_EU(func_001C8390);
GUEST_DECLARE_EU(func_001C7440);
GUEST_DECLARE_EU(func_001C63B0);
GUEST_DECLARE_EU(func_001C63E0);
GUEST_DECLARE_EU(func_001C82E0);
GUEST_DECLARE_EU(func_001C6FE0);
GUEST_DECLARE_EU(func_001C7010);
GUEST_DECLARE_EU(func_001C6310);
GUEST_DECLARE_EU(func_001C6760);
GUEST_DECLARE_EU(func_001C6590);
GUEST_DECLARE_EU(func_001C6910);
GUEST_DECLARE_EU(func_001C6B30);
}  // namespace guest

namespace {

using namespace guest;
using namespace oi_test;

// Elements are constructed 16 bytes into the block, as the clear test relies on: the address freed
// there is the entries' address less 16. These constructors get no second argument.
void fake_array(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    for (u32 i = 0; i < n; ++i) call_ptr(ctx, ctor, 0x00100008u, block + 16 + size * i);
    ret(ctx, block + 16);
}

class FileTableTest : public ObjectsITest {
protected:
    void SetUp() override {
        ObjectsITest::SetUp();
        h.add(0x00102580, fake_array, "array");
        for (u32 a : {0x00157590u, 0x00157510u, 0x002A44B0u, 0x002AADE0u, 0x002A8FB0u, 0x002A9030u, 0x001735D0u})
            h.add(a, recording_fake, "fake");
        t = mem(48);
    }
    // Looks the array up anew each time, so it follows the table through a new create; it must not
    // be used after clear, which zeroes the array pointer.
    u32 entry(u32 i) { return ld<u32>(ctx(), t) + 32 * i; }
    u32 t = 0;
};

TEST_F(FileTableTest, CreateBuildsEntriesAndAnEmptyKeyList) {
    struct Case {
        GuestFunction create;
        // In both cases the key of an unused pair is one more than the number of pairs, 31 for 30
        // and 362 for 361.
        u32 entries, pairs, empty;
    } cases[] = {{func_001C7E60, 30, 30, 31}, {func_001C7D10, 257, 361, 362}};
    for (const Case& c : cases) {
        run(c.create, t, c.entries, c.pairs);
        EXPECT_EQ(ld<s32>(ctx(), t + 4), (s32)c.entries);
        EXPECT_EQ(ld<s32>(ctx(), t + 16), (s32)c.pairs);
        EXPECT_EQ(ld<s32>(ctx(), entry(c.entries - 1) + 8), 1);
        EXPECT_EQ(ld<s16>(ctx(), entry(0) + 28), -1);
        u32 pairs = ld<u32>(ctx(), t + 8);
        EXPECT_EQ(ld<u32>(ctx(), pairs + 8 * (c.pairs - 1)), c.empty);
        EXPECT_EQ(ld<s32>(ctx(), t + 12), 0);
    }
    // The key list: a full list refuses, a key matches only below the count.
    run(func_001C7E60, t, 30u, 2u);
    // 31 is the unused key seen above; asked while the count is 0 it finds nothing, so unused
    // pairs never pass for real ones.
    EXPECT_EQ(run(func_001C8390, t, 31u), 0u);
    EXPECT_EQ(run(func_001C6710, t, 4u, 1900u), 0u);
    EXPECT_EQ(run(func_001C6710, t, 5u, 1901u), 1u);
    // Adding returns the pair's index, 0 then 1 here, or -1 once the two places are used. A lookup
    // that fails returns 0.
    EXPECT_EQ(run(func_001C6710, t, 6u, 1902u), (u32)-1);
    EXPECT_EQ(run(func_001C8390, t, 5u), 1901u);
    EXPECT_EQ(run(func_001C8390, t, 6u), 0u);
}

TEST_F(FileTableTest, RequestAndGetFollowTheEntryState) {
    run(func_001C7E60, t, 30u, 30u);
    // A request is taken only in state 0. An entry being read or already loaded keeps its kind at
    // 0, so it is not loaded again.
    for (s32 state : {1, 2, 3, 4}) {
        st<s32>(ctx(), entry(1), state);
        run(func_001C63B0, t, 1u, 1u);
        EXPECT_EQ(ld<s32>(ctx(), entry(1) + 4), 0) << state;
    }
    st<s32>(ctx(), entry(1), 0);
    run(func_001C63B0, t, 1u, 0u);
    // The flag picks the kind: 0 asks for kind 2, and 1 for kind 3, whose raw block is kept.
    EXPECT_EQ(ld<s32>(ctx(), entry(1) + 4), 2);
    run(func_001C63B0, t, 2u, 1u);
    EXPECT_EQ(ld<s32>(ctx(), entry(2) + 4), 3);

    // A raw file is its own data; a CMPS block is unpacked once, with the pad's callback out.
    u32 raw = mem(16), cmps = mem(16);
    memcpy(g_ram + cmps, "CMPS", 4);
    st<u32>(ctx(), cmps + 8, 64);
    st<s32>(ctx(), entry(3), 2);
    st<u32>(ctx(), entry(3) + 20, raw);
    EXPECT_EQ(run(func_001C63E0, t, 3u), raw);
    EXPECT_EQ(ld<s32>(ctx(), entry(3)), 2);
    st<s32>(ctx(), entry(4), 2);
    st<u32>(ctx(), entry(4) + 20, cmps);
    st<u32>(ctx(), 0x00500210, 0x00C90000);
    st<u32>(ctx(), 0x00C90000 + 164, 0x00C98000);  // the dispatcher's vertical-blank callback array
    g_result[0x002A44B0] = 0x00C80000;
    // The search answers that the pad's callback is listed, so the get has one to take out before
    // unpacking and to put back afterwards.
    g_result[0x002AADE0] = 1;
    u32 out = run(func_001C63E0, t, 4u);
    EXPECT_NE(out, 0u);
    EXPECT_EQ(calls_to(0x002AADE0).at(0).a0, 0x00C98000u);
    EXPECT_EQ(calls_to(0x002AADE0).at(0).a1, 0x00C80000u + 148);
    EXPECT_EQ(calls_to(0x002A8FB0).at(0).a0, 0x00C90000u);
    // Unpacking moves the entry to state 4 with data owner 1: the new block belongs to the entry,
    // while the raw block is still held beside it.
    EXPECT_EQ(ld<s32>(ctx(), entry(4)), 4);
    EXPECT_EQ(ld<s32>(ctx(), entry(4) + 16), 1);
    EXPECT_EQ(calls_to(0x002A8FB0).at(0).a1, 0x00C80000u + 148);
    EXPECT_EQ(calls_to(0x002A9030).at(0).a1, 0x00C80000u + 148);
    EXPECT_EQ(calls_to(0x001735D0).at(0).a1, out);
    EXPECT_TRUE(g_freed.empty());  // the raw block stays
    // In state 4 the get returns the stored data, so the unpacker's call count stays at 1.
    EXPECT_EQ(run(func_001C63E0, t, 4u), out);
    EXPECT_EQ(calls_to(0x001735D0).size(), 1u);
    st<s32>(ctx(), entry(4), 1);
    EXPECT_EQ(run(func_001C63E0, t, 4u), 0u);  // reading
    EXPECT_EQ(run(func_001C6760, t, cmps), 1u);
    EXPECT_EQ(run(func_001C63E0, t, 30u), 0u);  // past the table
}

TEST_F(FileTableTest, OwnershipCodesDecideWhatReleaseFrees) {
    run(func_001C7D10, t, 8u, 8u);
    // Code 1 is an owned block, freed on release; 2 is borrowed, so its pointer is dropped without
    // a free. Code 3 is kept through a release, and 4 is borrowed from such kept data, so both
    // stay. The state is not set between cases: after {1, 1} leaves 0, the 4 seen for {3, 3} is
    // written by the release itself.
    struct Case {
        s32 raw_owner, data_owner;
        size_t freed;
        s32 state;
    } cases[] = {{1, 1, 2, 0}, {3, 3, 0, 4}, {2, 2, 0, 0}, {0, 4, 0, 4}};
    for (const Case& c : cases) {
        g_freed.clear();
        u32 e = entry(0);
        st<u32>(ctx(), e + 20, 0x00CA0000);
        st<u32>(ctx(), e + 24, 0x00CB0000);
        st<s32>(ctx(), e + 12, c.raw_owner);
        st<s32>(ctx(), e + 16, c.data_owner);
        run(func_001C82E0, e);
        EXPECT_EQ(g_freed.size(), c.freed);
        EXPECT_EQ(ld<s32>(ctx(), e), c.state) << c.raw_owner;
    }
    // Free owned: data borrowed from the raw block is forgotten, the block freed once.
    u32 e = entry(1);
    st<u32>(ctx(), e + 20, 0x00CC0000);
    st<u32>(ctx(), e + 24, 0x00CC0000);
    st<s32>(ctx(), e + 12, 1);
    st<s32>(ctx(), e + 16, 2);
    g_freed.clear();
    run(func_001C6FE0, t, 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{0x00CC0000});
    EXPECT_EQ(ld<u32>(ctx(), e + 24), 0u);
    EXPECT_EQ(ld<s32>(ctx(), e), 0);

    // Release with children: borrowed children of the package are let go, kept ones stay.
    u32 pkg = entry(2), child = entry(3), kept = entry(4);
    // The halfword at +30 marks the entry as a package spread over others, and a child's halfword
    // at +28 names its package by index, or is -1 when it has none.
    st<s16>(ctx(), pkg + 30, 1);
    for (u32 c : {child, kept}) {
        st<s16>(ctx(), c + 28, 2);
        st<u32>(ctx(), c + 20, 0x00CD0000);
    }
    st<s32>(ctx(), child + 12, 2);
    st<s32>(ctx(), kept + 12, 4);
    run(func_001C7010, t, 2u);
    EXPECT_EQ(ld<u32>(ctx(), child + 20), 0u);
    EXPECT_EQ(ld<s16>(ctx(), child + 28), -1);
    EXPECT_EQ(ld<u32>(ctx(), kept + 20), 0x00CD0000u);

    // Clear frees the owned blocks, the arrays, closes the file and resets the header.
    st<u32>(ctx(), entry(5) + 24, 0x00CE0000);
    // Owner code 3 holds against a release but not against clear, which ends the whole table. The
    // borrowed blocks left in entries 0 and 4 are not in the freed list.
    st<s32>(ctx(), entry(5) + 16, 3);
    u32 entries = ld<u32>(ctx(), t), pairs = ld<u32>(ctx(), t + 8);
    g_freed.clear();
    run(func_001C6310, t);
    EXPECT_EQ(g_freed, (std::vector<u32>{0x00CE0000, entries - 16, pairs}));
    EXPECT_EQ(calls_to(0x00157590).at(0).a0, t + 20);
    EXPECT_EQ(ld<s32>(ctx(), t + 40), -1);
    EXPECT_EQ(ld<u32>(ctx(), t), 0u);
}

// Adds what loading needs to the table: a created entry array, an archive file whose virtual calls
// are recorded, and the switch table by kind that the loader jumps through.
class FileLoadTest : public FileTableTest {
protected:
    void SetUp() override {
        FileTableTest::SetUp();
        st<s32>(ctx(), t + 40, -1);  // as the owner's constructor leaves it
        run(func_001C7E60, t, 30u, 30u);
        // The archive file starts at t + 20 and its table word is 16 bytes in, hence t + 36. Its
        // calls are then recorded at 0x00020000 plus the slot's offset: +32 gives the size, +20
        // starts the read and +24 tells whether it is still going.
        st<u32>(ctx(), t + 36, 0x00004000);  // the ArchiveFile's table: the recording slots
        for (u32 k = 0; k < 8; ++k) st<u32>(ctx(), 0x004A87B0 + 4 * k, 0x001C67D0 + 0x100);
        st<u32>(ctx(), 0x004A87B0 + 4 * 3, 0x001C67D0 + 0xC8);  // kind 3 keeps its raw block (3)
        st<u32>(ctx(), 0x004A87B0 + 4 * 7, 0x001C67D0 + 0xBC);
        g_result[0x00020000 + 32] = 100;  // every file's size
    }
    // Writes the level and kind straight into the entry, since the request function sets just
    // kinds 2 and 3 and takes no level.
    void request(u32 i, u32 level, s32 kind) {
        st<s32>(ctx(), entry(i) + 8, (s32)level);
        st<s32>(ctx(), entry(i) + 4, kind);
    }
};

TEST_F(FileLoadTest, StepsReadLevelByLevelAndDropEntriesWithoutAFile) {
    request(1, 1, 2);
    request(5, 0, 3);
    request(7, 0, 2);  // no key pair: dropped
    run(func_001C6710, t, 1u, 1901u);
    run(func_001C6710, t, 5u, 1905u);
    // Level 0 comes before level 1, so entry 5 is started ahead of entry 1 despite its higher
    // index. The step returns 0 while work is left and starts one file at a time.
    EXPECT_EQ(run(func_001C6590, t), 0u);
    EXPECT_EQ(ld<s32>(ctx(), t + 40), 5);
    EXPECT_EQ(calls_to(0x00157510).at(0).a0, t + 20);  // the archive file opened by index
    EXPECT_EQ(calls_to(0x00157510).at(0).a1, 1905u);
    EXPECT_EQ(ld<s32>(ctx(), entry(5)), 1);
    EXPECT_EQ(ld<s32>(ctx(), entry(5) + 12), 3);  // through kind 3's entry
    EXPECT_EQ(calls_to(0x00020000 + 20).at(0).a1, ld<u32>(ctx(), entry(5) + 20));
    // While the archive file is busy a step changes nothing and does not finish the file; it can
    // be called again each frame without waiting.
    g_result[0x00020000 + 24] = 1;  // still reading
    EXPECT_EQ(run(func_001C6590, t), 0u);
    EXPECT_EQ(calls_to(0x00020000 + 28).size(), 0u);
    g_result[0x00020000 + 24] = 0;
    EXPECT_EQ(run(func_001C6590, t), 0u);  // finished 5 (kind 3 stays raw), then started 1
    EXPECT_EQ(ld<s32>(ctx(), entry(5)), 2);
    EXPECT_EQ(ld<s32>(ctx(), entry(5) + 4), 0);
    // Entry 7 has no file index, so its kind is cleared. Left requested, it would keep the steps
    // from ever reporting the end.
    EXPECT_EQ(ld<s32>(ctx(), entry(7) + 4), 0);
    EXPECT_EQ(ld<s32>(ctx(), t + 40), 1);
    // This step finishes entry 1, finds no further request and returns 1, with the index at -1 for
    // idle.
    EXPECT_EQ(run(func_001C6590, t), 1u);
    EXPECT_EQ(ld<s32>(ctx(), t + 40), -1);

    // The buffer: the flagged allocation from 409,600 bytes up.
    struct Case {
        u32 size, allocator;
    } cases[] = {{409599, 0x00100530}, {409600, 0x00100320}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_result[0x00020000 + 32] = c.size;
        // Entry 1 is already loaded, so its state goes back to 0 for another load. The index is
        // reset after each case too, or the next step would first finish the previous file.
        st<s32>(ctx(), entry(1), 0);
        request(1, 0, 2);
        run(func_001C6590, t);
        EXPECT_EQ(calls_to(c.allocator).back().a0, c.size);
        st<s32>(ctx(), t + 40, -1);
    }
}

TEST_F(FileLoadTest, FinishingSettlesOwnershipByKind) {
    u32 cmps = mem(16), plain = mem(16);
    memcpy(g_ram + cmps, "CMPS", 4);
    st<u32>(ctx(), cmps + 8, 32);
    struct Case {
        s32 kind, raw_owner;
        u32 raw;
        s32 data_owner_after, raw_owner_after;
        // Kinds 6 and 7 unpack and free the raw block; the new data is owned (1) for 6 and kept
        // (3) for 7. Kind 4 hands ownership of the same block from raw to data, so it is still
        // freed once. Kind 5 keeps the raw block (3) and lends it as data (4). Kind 2 settles
        // nothing and stays raw until a get.
        bool data_is_raw, raw_freed;
    } cases[] = {{7, 1, cmps, 3, 0, false, true},  {5, 3, plain, 4, 3, true, false}, {4, 1, plain, 1, 0, true, false},
                 {6, 1, cmps, 1, 0, false, true},  {2, 1, plain, 0, 1, false, false}};
    for (const Case& c : cases) {
        u32 e = entry(2);
        for (u32 w = 0; w < 8; ++w) st<u32>(ctx(), e + 4 * w, 0);
        st<s32>(ctx(), e, 2);
        st<s32>(ctx(), e + 4, c.kind);
        st<s32>(ctx(), e + 12, c.raw_owner);
        st<u32>(ctx(), e + 20, c.raw);
        g_freed.clear();
        run(func_001C6910, t, 2u);
        EXPECT_EQ(ld<s32>(ctx(), e + 16), c.data_owner_after) << c.kind;
        EXPECT_EQ(ld<s32>(ctx(), e + 12), c.raw_owner_after) << c.kind;
        if (c.data_is_raw) {
            EXPECT_EQ(ld<u32>(ctx(), e + 24), c.raw);
        }
        EXPECT_EQ(g_freed.size(), c.raw_freed ? 1u : 0u) << c.kind;
        // Kinds from 4 up leave usable data, state 4; kind 2 leaves state 2.
        EXPECT_EQ(ld<s32>(ctx(), e), c.kind >= 4 ? 4 : 2);
        EXPECT_EQ(ld<s32>(ctx(), e + 4), 0);
    }
}

TEST_F(FileLoadTest, APackageIsSpreadOverTheEntriesItNames) {
    h.add(0x00156AA0, recording_fake, "is package");
    g_result[0x00156AA0] = 1;
    // Does the attach's work on the package's layout: a count at +4, offsets from +8, and the
    // types after them. With 3 members the types start at 8 + 4 * 3 = 20, where the test writes
    // them.
    h.add(0x001569F0, [](GuestContext* c, u32) {
        u32 p = arg<0>(c), data = arg<1>(c);
        st<u32>(c, p + 24, data);
        st<u16>(c, p + 32, ld<u16>(c, data + 4));
        st<u32>(c, p + 20, data + 8);
        st<u32>(c, p + 28, data + 8 + 4 * ld<u16>(c, data + 4));
    }, "attach");
    for (u32 a : {0x00157630u, 0x00156AD0u, 0x001575C0u}) h.add(a, recording_fake, "fake");
    u32 pkg = mem(0x100);
    // A type is the index of the entry that receives the member. 3 is free and takes it, 250 lies
    // past the 30 entries and must be passed over, and 4 is already loaded.
    u16 types[] = {3, 250, 4};
    st<u16>(ctx(), pkg + 4, 3);
    for (u32 k = 0; k < 3; ++k) {
        st<u32>(ctx(), pkg + 8 + 4 * k, 0x40 + 0x20 * k);
        st<u16>(ctx(), pkg + 20 + 2 * k, types[k]);
    }
    u32 parent = entry(9);
    st<u32>(ctx(), parent + 20, pkg);
    st<s32>(ctx(), parent + 12, 3);
    st<s32>(ctx(), entry(4), 4);  // loaded: not replaced
    run(func_001C6B30, t, 9u);
    // The member is not copied: its offset 0x40 is added to the package's address, and raw and
    // data both point there. The package must therefore outlive its children, which is why they
    // record their parent, 9.
    EXPECT_EQ(ld<u32>(ctx(), entry(3) + 20), pkg + 0x40);
    EXPECT_EQ(ld<u32>(ctx(), entry(3) + 24), pkg + 0x40);
    EXPECT_EQ(ld<s32>(ctx(), entry(3) + 12), 4);  // borrowed from kept data
    EXPECT_EQ(ld<s16>(ctx(), entry(3) + 28), 9);
    EXPECT_EQ(ld<s32>(ctx(), entry(3)), 4);
    EXPECT_EQ(ld<u32>(ctx(), entry(4) + 20), 0u);
    EXPECT_EQ(calls_to(0x001575C0).at(0).a1, 0u);
}

}  // namespace
