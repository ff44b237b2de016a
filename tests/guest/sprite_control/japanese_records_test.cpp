// The Japanese records of the sprite handle, the record group's move and the cue and sound-set
// helpers: each reached through the Japanese table at its Japanese address, calling the
// Japanese addresses of the element and root-object functions it uses.
#include "tests/guest/sprite_control/sc_fixture.h"

namespace sctest {
namespace {

constexpr u32 k_ready = 0x00141B90, k_storage = 0x0014BA40, k_quad_ctor = 0x0014BCD0, k_depth = 0x0014E9B0;
constexpr u32 k_h = 0x00C00000, k_panel = 0x00C01000, k_pos = 0x00C10000, k_cols = 0x00C11000,
              k_qroot = 0x00C12000, k_owner = 0x00C13000, k_records = 0x00C14000;

class JapaneseRecordsTest : public ScTest {
public:
    void SetUp() override {
        ScTest::SetUp();
        // table_fakes writes the three class tables into guest memory and returns the addresses
        // stored there; they must be in the list given to install for calls through those tables
        // to be recorded.
        std::vector<u32> fakes = table_fakes();
        fakes.insert(fakes.end(), {k_ready, k_storage, k_quad_ctor, k_depth});
        install(1, fakes);
        // The fake runs no real constructor, so this action fills in the quad: the class table at
        // +8, the root object at +12, two array pointers at +160 and +164, and a count of 4 at
        // +168. The table pointer is what sends virtual calls on the quad to the fakes.
        actions[k_quad_ctor] = [](GuestContext* c) {
            u32 q = arg<0>(c);
            st<u32>(c, q + 8, k_record_table);
            st<u32>(c, q + 12, k_qroot);
            st<u32>(c, q + 160, k_pos);
            st<u32>(c, q + 164, k_cols);
            st<u16>(c, q + 168, 4);
        };
        st<u32>(ctx(), k_qroot + 16, k_root_table);
        st<u32>(ctx(), k_panel + 768, k_owner_table);
    }
    // The handle set up and given its quad, both through the Japanese table.
    u32 handle() {
        // The order matters: the first call sets the handle up and the second builds the quad, as
        // the recorded caller of the quad constructor shows in the first test.
        call_ptr(ctx(), 0x00315F90, 0u, k_h);
        call_ptr(ctx(), 0x00315E90, 0u, k_h);
        return SpriteHandle::quad.get(ctx(), k_h);
    }
};

TEST_F(JapaneseRecordsTest, TheHandleBuildsItsQuadAndAttachesThroughTheJapaneseElementFunctions) {
    u32 quad = handle();
    ASSERT_NE(quad, 0u);
    EXPECT_EQ(SpriteHandle::panel.get(ctx(), k_h), 0u);
    EXPECT_EQ(SpriteHandle::opacity.get(ctx(), k_h), 1.0f);
    ASSERT_EQ(of(k_quad_ctor).size(), 1u);
    // The return address recorded with a call is expected to equal the entry address of the
    // function that made it, so the ra checks identify the Japanese caller.
    EXPECT_EQ(of(k_quad_ctor)[0].ra, 0x00315E90u);
    ASSERT_EQ(of(k_storage).size(), 1u);
    EXPECT_EQ(of(k_storage)[0].a[1], 4u);

    call_ptr(ctx(), 0x00315960, 0u, k_h, 30.0f, 20.0f);  // size: vertices 1 to 3 from the position
    EXPECT_EQ(ld_f(ctx(), k_pos + 16), 30.0f);
    EXPECT_EQ(ld_f(ctx(), k_pos + 28), 20.0f);

    call_ptr(ctx(), 0x003157F0, 0u, k_h, 4.5f);
    ASSERT_EQ(of(k_depth).size(), 1u);
    EXPECT_EQ(of(k_depth)[0].a[0], quad);
    EXPECT_EQ(of(k_depth)[0].f[0], 4.5f);
    EXPECT_EQ(of(k_depth)[0].ra, 0x003157F0u);

    // Attach: the quad takes the scene's part unless its root object is already drawn (1).
    for (u32 ready : {0u, 1u}) {
        // Clearing here makes the counts below belong to this pass alone; the slot +48 call of the
        // first pass would otherwise still be in the log on the second, where none is expected.
        calls.clear();
        answers[k_ready] = ready;
        call_ptr(ctx(), 0x00315D50, 0u, k_h, 0x00C20000u);
        EXPECT_EQ(SpriteHandle::target.get(ctx(), k_h), 0x00C20000u + 672);
        ASSERT_EQ(of(k_ready).size(), 1u);
        EXPECT_EQ(of(k_ready)[0].a[0], k_qroot);
        EXPECT_EQ(of(k_ready)[0].ra, 0x00315D50u);
        EXPECT_EQ(of(k_record_fn + 48).size(), ready == 0 ? 1u : 0u);
    }
}

TEST_F(JapaneseRecordsTest, TheHandleForwardersReachTheQuadAndThePanel) {
    handle();
    SpriteHandle::panel.set(ctx(), k_h, k_panel);
    answers[k_owner_fn + 404] = 1;
    answers[k_root_fn + 24] = 1;
    // Each row gives a forwarder and the table slots it must call, in order. Since slot s holds fn
    // + s, k_owner_fn + 164 means slot 164 of the panel's table. Comparing whole lists also
    // rejects extra calls.
    const struct {
        u32 address;
        std::vector<u32> called;
    } cases[] = {
        {0x00315690, {k_root_fn + 28, k_owner_fn + 164}},
        {0x003156F0, {k_owner_fn + 388, k_record_fn + 36}},
        {0x00315CF0, {k_owner_fn + 176, k_record_fn + 44}},
        {0x00315DD0, {k_owner_fn + 392}},
        {0x00315E10, {k_owner_fn + 404, k_root_fn + 24}},
    };
    for (auto& k : cases) {
        calls.clear();
        u32 v = call_ptr(ctx(), k.address, 0u, k_h, 7u);
        EXPECT_EQ(order(), k.called) << std::hex << k.address;
        for (const Call& c : calls) EXPECT_EQ(c.ra, k.address) << std::hex << k.address;
        if (k.address == 0x00315E10) { EXPECT_EQ(v, 1u); }
    }
}

TEST_F(JapaneseRecordsTest, TheGroupMoveTheCueRequestAndTheSoundSet) {
    for (u32 i = 0; i < 160; i += 4) st<u32>(ctx(), k_owner + i, 0);
    SpriteOwner::vtable.set(ctx(), k_owner, k_owner_table);
    SpriteOwner::records.set(ctx(), k_owner, k_records);
    SpriteOwner::count.set(ctx(), k_owner, 1);
    SpriteRecord::vtable.set(ctx(), k_records, k_record_table);
    const u32 p = 0x00C15000;
    st_f(ctx(), p, 10.0f);
    st_f(ctx(), p + 4, 20.0f);
    st_f(ctx(), p + 8, 3.0f);
    call_ptr(ctx(), 0x00313800, 0u, k_owner, p);
    EXPECT_EQ(SpriteOwner::x.get(ctx(), k_owner), 10.0f);
    EXPECT_EQ(SpriteOwner::y.get(ctx(), k_owner), 20.0f);
    EXPECT_EQ(SpriteOwner::depth.get(ctx(), k_owner), 3.0f);
    // The owner's three slots run first, then three slots of its record, then the owner's slot
    // 180. With a count of 1 the record's slots appear once.
    EXPECT_EQ(order(), (std::vector<u32>{k_owner_fn + 96, k_owner_fn + 100, k_owner_fn + 104, k_record_fn + 52,
                                         k_record_fn + 56, k_record_fn + 60, k_owner_fn + 180}));

    const u32 cue = 0x00C16000, set = 0x00C17000;
    // The 0xCD filler marks bytes that no call has written, so a field that reads back as 0 or 1
    // was really stored.
    for (u32 i = 0; i < 24; i += 4) st<u32>(ctx(), cue + i, 0xCDCDCDCD);
    call_ptr(ctx(), 0x00317BF0, 0u, cue, 41u, 1u);
    EXPECT_EQ(StreamCue::file.get(ctx(), cue), 41);
    EXPECT_EQ(StreamCue::auto_start.get(ctx(), cue), 1);
    EXPECT_EQ(StreamCue::stop_request.get(ctx(), cue), 0xCD);  // the request leaves the stop byte alone
    call_ptr(ctx(), 0x00317F40, 0u, cue);
    EXPECT_EQ(ld<u32>(ctx(), cue), 0xCDCDCDCDu);
    for (u32 i = 0; i < 12; i += 4) st<u32>(ctx(), set + i, 0xCDCDCDCD);
    EXPECT_EQ(call_ptr(ctx(), 0x00318900, 0u, set), set);
    EXPECT_EQ(SoundBankSet::banks.get(ctx(), set), 0u);
    EXPECT_EQ(SoundBankSet::map.get(ctx(), set), 0u);
    EXPECT_EQ(ld<u32>(ctx(), set + 4), 0xCDCDCDCDu);
}

// The entry table's constructor at its Japanese address stores the list's Japanese class table and
// empties the list.
TEST_F(JapaneseRecordsTest, TheEntryTableConstructorStoresTheJapaneseListTable) {
    const u32 list = 0x00C20000;
    // With non-zero filler in place, the zero nodes and count checked below can only come from the
    // constructor.
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx(), list + i, 0xCDCDCDCD);
    EXPECT_EQ(call_ptr(ctx(), 0x003106D0, 0u, list), list);
    EXPECT_EQ(ld<u32>(ctx(), list + ChainNodeList::vtable.offset), 0x004D71E8u);
    EXPECT_EQ(ChainNodeList::nodes.get(ctx(), list), 0u);
    EXPECT_EQ(ChainNodeList::count.get(ctx(), list), 0u);
}

}  // namespace
}  // namespace sctest
