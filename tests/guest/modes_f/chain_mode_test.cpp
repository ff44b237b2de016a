// The chain mode: construction and destruction, the free chain's links from its length, the
// straight chain along its path, the per-frame choice between them and the easing of the lengths,
// with recording fakes for the owner, its nodes, the point tables and the matrix routines.
#include "tests/guest/modes_f/chain_mode_fixture.h"

namespace modes_e_test {
namespace {

using namespace chain_test;

// Checks the constructor, then both destructors on the object it built. The fakes record each call
// in order, so the test reads argument slots (a for integers, f for floats) instead of real side
// effects.
TEST_F(ChainModeTest, ConstructionBuildsEveryMemberAndDestructionFreesOnlyForPositiveFlags) {
    // The high half is set on purpose: the halfword at mode + 144 must come out as 5, which shows
    // that the lookup's answer is cut to 16 bits when stored.
    answers[k_named] = 0xFFFF0005;
    EXPECT_EQ(call(ctx(), func_00349C20, 0u, k_mode, k_owner), k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), ChainMode::vt_mode);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 144), 5u);
    EXPECT_EQ(of(k_named)[0].a[1], 0x004BB2A0u);
    EXPECT_EQ(of(k_named)[1].a[1], 0x004BB2B0u);
    auto arrays = of(k_array);
    ASSERT_EQ(arrays.size(), 3u);
    // Each row is base address, two routine addresses, element size and count. The three arrays
    // lie back to back: 944 + 200 * 768 = 154544, and 154544 + 2 * 768 = 156080. Changing an
    // element size or count therefore moves every array after it.
    const u32 want[3][5] = {{k_mode + 944, 0x00150D60, 0x00150E60, 768, 200},
                            {k_mode + 154544, 0x00150D60, 0x00150E60, 768, 2},
                            {k_mode + 156080, 0x0030B810, 0x001E9240, 12, 2}};
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 5; ++j) EXPECT_EQ(arrays[i].a[j], want[i][j]) << i << " " << j;
    EXPECT_EQ(of(k_model)[0].a[0], k_mode + 176);
    for (u32 ch = 0; ch < 2; ++ch) EXPECT_EQ(ld_f(ctx(), chain_end_position(k_mode, ch) + 12), 1.0f);
    EXPECT_EQ(of(k_reset).size(), 2u);

    // The flags count as a signed 16-bit number. 0x10000 is cut to 0 and 0xFFFF becomes -1, so
    // neither frees the object, while 1 does.
    const struct {
        u32 flags;
        bool freed;
    } cases[] = {{0, false}, {1, true}, {0x10000, false}, {0xFFFF, false}};
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00349720, 0u, k_mode, c.flags), k_mode);
        auto un = of(k_unarray);
        ASSERT_EQ(un.size(), 3u);
        // The arrays are torn down in the reverse of their construction order, from offset 156080
        // back to 944.
        EXPECT_EQ(un[0].a[0], k_mode + 156080u);
        EXPECT_EQ(un[2].a[0], k_mode + 944u);
        EXPECT_EQ(un[2].a[3], 200u);
        // The inner destructor gets flag 0, so it does not free the object as well; the one free
        // comes from the outer destructor's own flag.
        EXPECT_EQ(of(k_mode_dtor)[0].a[1], 0u);
        EXPECT_EQ(of(k_free).size(), c.freed ? 1u : 0u) << c.flags;
        // The table pointer ends at the base class's table, and it is still readable here because
        // the fake free only records the call.
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), ChainModeBase::vt_base);
    }
    // The base destructor tears the model and the GameMode part down in place.
    calls.clear();
    EXPECT_EQ(call(ctx(), func_00349CB0, 0u, k_mode, 0u), k_mode);
    EXPECT_EQ(of(k_before).size(), 1u);
    EXPECT_EQ(of(k_stream_dtor)[0].a[0], k_mode + 512u);
    EXPECT_EQ(of(k_list_dtor)[0].a[0], k_mode + 224u);
    EXPECT_EQ(of(k_root_dtor)[0].a[0], k_mode + 192u);
    EXPECT_EQ(of(k_overlay_end).size(), 2u);
    EXPECT_TRUE(of(k_free).empty());
    EXPECT_TRUE(of(k_mode_dtor).empty());
    calls.clear();
    // A null object is returned at once, even with a flag that asks for a free.
    EXPECT_EQ(call(ctx(), func_00349720, 0u, 0u, 1u), 0u);
    EXPECT_TRUE(calls.empty());
}

// Links sit 0.6 apart and fill from the far end: with a given number of spare links, indices spare
// to 98 are shown. Length 30.0 shows 49 links and not 50, because the float 0.6 is slightly above
// 0.6 and fifty spacings come to just over 30. From 59.4 upward the chain is full.
TEST_F(ChainModeTest, AFreeChainShowsTheLinksItsLengthHolds) {
    const struct {
        f32 length;
        u32 spare;
    } cases[] = {{0.0f, 99}, {0.6f, 98}, {30.0f, 50}, {59.4f, 0}, {60.0f, 0}, {60.000004f, 0}};
    for (const auto& c : cases) {
        calls.clear();
        firsts.clear();
        // Height -1 marks an entry as untouched. Pinned entries are rewritten to 0, so the two can
        // be told apart below.
        for (u32 k = 0; k < 100; ++k) vec(k_entries + 112 * k + 16, 0.0f, -1.0f, 0.0f);
        st_f(ctx(), chain_length(k_mode, 0), c.length);
        call(ctx(), func_00349E80, 0u, k_mode, 0x10000u, 1.0f);  // the chain's low 16 bits
        ASSERT_EQ(firsts.size(), 1u);
        // The step starts one entry before the first shown link and stops at 0 when there are no
        // spare links, so the index cannot wrap below zero.
        EXPECT_EQ(firsts[0], c.spare > 0 ? c.spare - 1 : 0) << c.length;
        auto s = switches();
        for (u32 k = 0; k < 100; ++k) {
            // A switch value of 1 means off and 0 means shown. Link 99 stays off even when the
            // chain is full, which is why at most 99 links are shown.
            EXPECT_EQ(s[k], k < c.spare || k == 99 ? 1 : 0) << c.length << " link " << k;
            EXPECT_EQ(entry_y(k), k <= c.spare ? 0.0f : -1.0f) << c.length << " entry " << k;  // pinned on the anchor
        }
        // The end position follows entry 99. That entry is pinned to the anchor at length 0, where
        // all 100 entries are pinned; otherwise it keeps its marker height.
        EXPECT_EQ(ld_f(ctx(), chain_end_position(k_mode, 0) + 4), c.spare == 99 ? 0.0f : -1.0f);
        // Odd links turn about y as well.
        size_t shown = 99 - c.spare;
        // There is one x rotation more than there are shown links. For 50 spare, links 50 to 98
        // are shown: 49 links give 50 x rotations, and the 24 odd ones from 51 to 97 give 25 y
        // rotations.
        EXPECT_EQ(of(k_rot_x).size(), shown + 1);
        EXPECT_EQ(of(k_rot_y).size(), (shown + (c.spare % 2 == 0 ? 0 : 1)) / 2 + 1);
    }
}

// The free chain's step parameters: the collider part is reset with no spheres and the direction
// (0, 0, 0, 1.0) from a vector of the method's own, not from what the calls before left in $t1.
TEST_F(ChainModeTest, TheFreeChainsColliderIsResetWithTheUnitDirection) {
    // Argument registers are overwritten after each recorded call, so a value merely left over
    // from an earlier call cannot satisfy the checks below.
    h.clobber_arguments_after_calls();
    call(ctx(), func_00349E80, 0u, k_mode, 0u, 1.0f);
    auto reset = of(k_collider);
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ((std::vector<u32>{reset[0].a[1], reset[0].a[2], reset[0].a[3], reset[0].a[4]}), (std::vector<u32>{0, 0, 0, 0}));
    EXPECT_EQ(collider_direction, (std::vector<f32>{0.0f, 0.0f, 0.0f, 1.0f}));
}

// Lays the chain along the node path at two lengths, one shorter than two spacings and one longer
// than 100 links can cover. The second call reuses the state left by the first, so the switches
// must be set again in both directions.
TEST_F(ChainModeTest, AStraightChainLaysALinkEverySpacingAndWritesItsShapeBack) {
    path(0.0f);  // one unit of path, in its last step
    // Moves one node up by a unit, which gives the otherwise zero-length path its whole length.
    vec(k_nodes + 288 * 24 + 112, 0.0f, 1.0f, 0.0f);
    call(ctx(), func_0034A510, 0u, k_mode, 0u, 1.0f);
    EXPECT_EQ(length(0), 1.0f);
    auto s = switches();
    // A switch value of -1 means that no switch call was recorded for the link.
    EXPECT_EQ(s[0], -1);  // placed but not switched
    for (u32 k = 1; k < 100; ++k) EXPECT_EQ(s[k], 1);
    u32 node0 = chain_link(k_mode, 0, 0) + 0x40;
    // Offset 52 is the y of the matrix's translation row. On one unit of path the first link lands
    // at 0.6; a second would need 1.2, so it is not placed.
    EXPECT_FLOAT_EQ(ld_f(ctx(), node0 + 52), 0.6f);
    u32 end = chain_end_position(k_mode, 0);
    // The end piece sits at the end of the path, at 1.0, and not at the last link's 0.6.
    EXPECT_EQ(ld_f(ctx(), end + 4), 1.0f);
    EXPECT_EQ(ld_f(ctx(), end + 12), 1.0f);

    calls.clear();
    // 66 units would need 110 links at 0.6 each, so placement runs out of links before it runs out
    // of path. The stored length is still the measured one.
    path(3.0f);  // about 66 units: the links stop at 100, the length does not
    call(ctx(), func_0034A510, 0u, k_mode, 0u, 1.0f);
    EXPECT_GT(length(0), 65.0f);
    s = switches();
    // Once the links run out, link 0 is switched off and the end piece stands at the same height,
    // as the last check of this test shows.
    EXPECT_EQ(s[0], 1);
    for (u32 k = 1; k < 99; ++k) EXPECT_EQ(s[k], 0) << k;
    EXPECT_EQ(s[99], -1);
    EXPECT_FLOAT_EQ(entry_y(99), 0.6f);  // link j into entry 99 - j
    // Link 98 is the 99th one placed, so it lies at 99 * 0.6 = 59.4 and is written to entry 99 -
    // 98 = 1.
    EXPECT_NEAR(entry_y(1), 0.6f * 99, 1e-3);
    u32 end_node = chain_end(k_mode, 0) + 0x40;
    EXPECT_EQ(ld_f(ctx(), end_node + 52), ld_f(ctx(), node0 + 52));
}

// Four updates run on the same object, each changing one condition: path long enough, blend
// running, the float answer at zero, and the early-out query. Lengths carry over between them
// unless a step sets them again.
TEST_F(ChainModeTest, TheUpdateChoosesFreeOrStraightOrSwitchesEverythingOff) {
    path(0.5f);  // 11.0 in all: straight once 7.0 is reached
    st_f(ctx(), chain_length(k_mode, 0), 3.0f);
    call(ctx(), func_0034AEA0, 0u, k_mode, 1.0f);
    EXPECT_GT(length(0), 10.0f);  // measured along the path
    EXPECT_TRUE(of(k_step).empty());
    EXPECT_EQ(of(k_s176).size(), 1u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 1u);

    calls.clear();
    answers[k_blend] = 1;  // a blend running keeps the chain free
    st_f(ctx(), chain_length(k_mode, 0), 3.0f);
    call(ctx(), func_0034AEA0, 0u, k_mode, 1.0f);
    // The free branch eases the length by 0.2 per update, from 3.0 to 3.2, instead of taking the
    // measured 11.0.
    EXPECT_FLOAT_EQ(length(0), 3.2f);
    EXPECT_EQ(of(k_step).size(), 1u);

    calls.clear();
    answer236 = 0.0f;
    call(ctx(), func_0034AEA0, 0u, k_mode, 1.0f);
    // 200 is two chains of 100 links. Switching off once per chain instead would give 400 calls.
    EXPECT_EQ(of(k_switch).size(), 200u);  // chain 1 has no anchor: one pass over both chains
    EXPECT_TRUE(of(k_step).empty());
    // Switching off leaves the length alone, so it is still the 3.2 of the previous update.
    EXPECT_FLOAT_EQ(length(0), 3.2f);

    calls.clear();
    answers[k_s116] = 1;
    call(ctx(), func_0034AEA0, 0u, k_mode, 1.0f);
    // The one call recorded is the query itself; a nonzero answer ends the update before any other
    // call.
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ChainModeTest, LengthsAreClampedThenEasedTowardTheRestLength) {
    // The length is first clamped to the range 0 to 60.000004, then moved by at most 0.2 toward
    // 7.0. So 6.9 stops at 7.0 without overshooting, and -3.0 becomes 0 and then 0.2. States 6, 7
    // and 8 clamp but do not ease; 9 eases again, which marks the upper edge of that range.
    const struct {
        f32 from, to;
        u32 state;
    } cases[] = {{6.9f, 7.0f, 0}, {6.7f, 6.9f, 0}, {7.3f, 7.1f, 0}, {-3.0f, 0.2f, 0}, {61.0f, 60.000004f - 0.2f, 0},
                 {-3.0f, 0.0f, 7}, {61.0f, 60.000004f, 8}, {5.0f, 5.0f, 6}, {5.0f, 5.2f, 9}};
    u32 fighter = 0x00340000;
    st<u32>(ctx(), k_mode + 128, fighter);
    for (const auto& c : cases) {
        st<u32>(ctx(), fighter + 34700, c.state);
        // Chain 1 is used so that the test also proves the routine goes past the first chain.
        st_f(ctx(), chain_length(k_mode, 1), c.from);
        call(ctx(), func_0034A3A0, 0u, k_mode, 1.0f);
        EXPECT_FLOAT_EQ(length(1), c.to) << c.from << " " << c.state;
    }
}

// A frame runs the overlays first and hands them the frame step unchanged. The chain update
// depends on the owner's word at +260, while polling depends on the battle pointer at 0x0050023C.
TEST_F(ChainModeTest, TheFrameStepsOverlaysThenChainsAndPollsHoldersOnlyInABattle) {
    answers[k_s116] = 1;  // keep the chain update short
    call(ctx(), func_00349BA0, 0u, k_mode, 0.5f);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].fn, k_overlays);
    EXPECT_EQ(calls[0].f[0], 0.5f);
    EXPECT_EQ(of(k_s116).size(), 1u);
    EXPECT_TRUE(of(k_poll).empty());
    calls.clear();
    st<u32>(ctx(), 0x0050023C, 0x00350000);
    // With the owner busy the chain update is skipped, yet both holders are still polled, so the
    // two conditions are independent.
    st<u32>(ctx(), k_owner + 260, 1);
    call(ctx(), func_00349BA0, 0u, k_mode, 0.5f);
    EXPECT_TRUE(of(k_s116).empty());
    auto polls = of(k_poll);
    ASSERT_EQ(polls.size(), 2u);
    EXPECT_EQ(polls[0].a[0], k_mode + 156240u);
    EXPECT_EQ(polls[1].a[0], k_mode + 156248u);
}

// Codes 152 and 155 fill the two holders, which lie 8 bytes apart, 153 snaps a node to the floor,
// and 154 stands for the codes passed on to the base.
TEST_F(ChainModeTest, EventsFillTheHoldersSnapANodeOrGoToTheBase) {
    const u32 object = 0x00380000, node = 0x00381000;
    call(ctx(), func_00349B10, 0u, k_mode, object, 152u);
    call(ctx(), func_00349B10, 0u, k_mode, object, 155u);
    call(ctx(), func_00349B10, 0u, k_mode, object, 154u);
    auto held = of(k_hold);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].a[0], k_mode + 156240u);
    EXPECT_EQ(held[1].a[0], k_mode + 156248u);
    EXPECT_EQ(held[1].a[2], 0u);
    ASSERT_EQ(of(k_hook).size(), 1u);
    EXPECT_EQ(of(k_hook)[0].a[2], 154u);

    st<u32>(ctx(), node + 144, k_node_vt);
    // Float 13 is byte offset 52, the y of the node's translation, so the node starts at height
    // 9.0.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), node + 4 * i, i == 13 ? 9.0f : 0.0f);
    calls.clear();
    call(ctx(), func_00349B10, 0u, k_mode, node, 153u);  // no battle: nothing at all
    EXPECT_TRUE(of(k_node116).empty());
    EXPECT_TRUE(of(k_floor_a).empty());
    st<u32>(ctx(), 0x0050023C, 0x00390000);
    // The first floor test takes its object from battle + 680, so both pointers must be in place
    // before the snap can run.
    st<u32>(ctx(), 0x00390000 + 680, 0x00391000);
    const struct {
        u32 first, second;
        f32 y;
    } cases[] = {{1, 0, 3.5f}, {0, 1, 8.5f}, {0, 0, 9.0f}};  // the second test's hit is its untouched copy
    for (const auto& c : cases) {
        calls.clear();
        answers[k_floor_a] = c.first;
        answers[k_floor_b] = c.second;
        // The snap routine is called directly with a zero mode pointer: it needs just the node and
        // the global battle pointer.
        call(ctx(), func_00349960, 0u, 0u, node);
        EXPECT_EQ(of(k_floor_a)[0].a[0], 0x00391000u);
        EXPECT_EQ(of(k_floor_a)[0].f[0], 30.0f);
        // The second floor test runs only when the first one misses. If both miss, the node keeps
        // its height of 9.0.
        EXPECT_EQ(of(k_floor_b).size(), c.first ? 0u : 1u);
        EXPECT_EQ(snapped_y, c.y) << c.first << c.second;
    }
}

// The two release routines differ in one call: the first follows the two holder releases with a
// further one, the second does not.
TEST_F(ChainModeTest, ReleasesAndTheNodeResetToRestMatrices) {
    call(ctx(), func_00349A80, 0u, k_mode);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].a[0], k_mode + 156240u);
    EXPECT_EQ(calls[1].a[0], k_mode + 156248u);
    EXPECT_EQ(calls[2].fn, k_nothing);
    calls.clear();
    call(ctx(), func_00349AD0, 0u, k_mode);
    EXPECT_EQ(of(k_release).size(), 2u);
    EXPECT_TRUE(of(k_nothing).empty());

    // One of the two node indices is 0xFFFF, the mark of a node that was not found; the other
    // picks record 3. Both cases pass through the same reset.
    st<u16>(ctx(), k_mode + 144, 0xFFFF);
    st<u16>(ctx(), k_mode + 146, 3);
    u32 record = k_nodes + 288 * 3;
    // The rest matrix at +208 holds its own indices, so after a reset the float at record + 4 must
    // read 1.0, in place of the -1.0 written before each case.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), record + 208 + 4 * i, (f32)i);
    const u32 m = 0x003A0000, p = 0x003A1000;
    // Bit 3 (value 8) in the flags of either the mode or its companion asks for the reset. 7 and
    // 0xF7 have other bits set but not that one. A null pointer is skipped and does not stop the
    // other object from being tested.
    const struct {
        u32 mode, companion;
        u16 mode_flags, companion_flags;
        bool reset;
    } cases[] = {{0, 0, 0, 0, false}, {m, p, 7, 0xF7, false}, {m, 0, 8, 0, true}, {0, p, 0, 8, true}};
    for (const auto& c : cases) {
        calls.clear();
        st_f(ctx(), record + 4, -1.0f);
        st<u32>(ctx(), k_owner + 4016, c.mode);
        st<u32>(ctx(), k_owner + 4020, c.companion);
        st<u16>(ctx(), m, c.mode_flags);
        st<u16>(ctx(), p, c.companion_flags);
        call(ctx(), func_00349840, 0u, k_mode);
        EXPECT_EQ(ld_f(ctx(), record + 4), c.reset ? 1.0f : -1.0f);
        EXPECT_EQ(of(k_dirty).size(), c.reset ? 1u : 0u);  // the missing node is skipped
    }
}

TEST_F(ChainModeTest, TheLoadOpensTheFileByModeAndBuildsOnceItIsRead) {
    const char format[] = "%c_chain%02d";
    // The size of the array includes the terminating zero, which the guest string needs as well.
    for (u32 i = 0; i < sizeof format; ++i) st<u8>(ctx(), 0x004BB290 + i, (u8)format[i]);
    answers[k_fsize] = 0x800;
    answers[k_alloc] = 0x00600000;
    for (u16 id : {13, 4}) {
        calls.clear();
        st<u16>(ctx(), k_owner + 918, id);
        call(ctx(), func_0034BD30, 0u, k_mode);
        EXPECT_EQ(of(k_fopen)[0].a[1], id == 13 ? 303u : 261u);
        // Two fixed names are looked up first, then 46 numbered ones: two letters with 23 numbers
        // each, ending at r_chain22.
        EXPECT_EQ(of(k_named).size(), 2u + 46u);
        EXPECT_EQ(of(k_fread)[0].a[1], 0x00600000u);
    }
    char name[16];
    guest_string(ctx(), of(k_named).back().a[1], name, sizeof name);
    EXPECT_STREQ(name, "r_chain22");
    calls.clear();
    // If the allocation fails, nothing is read and the buffer pointer at mode + 168 stays 0.
    answers[k_alloc] = 0;
    call(ctx(), func_0034BD30, 0u, k_mode);
    EXPECT_TRUE(of(k_fread).empty());
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 168), 0u);

    st<u32>(ctx(), k_mode + 168, 0x00600000);
    // The busy answer is judged by its low byte, so 0x101 comes back as 1.
    answers[k_fbusy] = 0x101;
    EXPECT_EQ(call(ctx(), func_0034BCC0, 0u, k_mode), 1u);  // still reading: nothing built
    EXPECT_TRUE(of(k_attach).empty());
    answers[k_fbusy] = 0;
    st<u16>(ctx(), k_owner + 1744, 0x40);
    // The build runs twice because some of its work is guarded by a once-only check. The buffer
    // pointer must be set again each time, since a finished build frees the buffer and clears the
    // pointer.
    for (int build = 0; build < 2; ++build) {
        calls.clear();
        st<u32>(ctx(), k_mode + 168, 0x00600000);
        EXPECT_EQ(call(ctx(), func_0034BCC0, 0u, k_mode), 0u);
        EXPECT_EQ(of(k_heap_free)[0].a[0], 0x00600000u);
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 168), 0u);
        EXPECT_EQ(of(k_reloc).size(), 2u);  // block 1 was relocated already
        EXPECT_EQ(of(k_bits)[0].a[0], 0x00360000u);
        // 202 elements are 2 * 100 links and 2 end pieces, each appended twice. The calls counted
        // as 200 below are made for the links alone.
        EXPECT_EQ(of(k_append).size(), 2u * 202);
        EXPECT_EQ(of(k_list52).size(), 202u);
        EXPECT_EQ(of(k_el16).size(), 200u);
        EXPECT_EQ(of(k_el16)[0].a[1], k_mode + 176u);
        auto builds = of(k_el12);
        ASSERT_EQ(builds.size(), 3u);
        EXPECT_EQ(builds[1].a[1], 0x00360100u);
        EXPECT_EQ(builds[2].a[1], 0x00360200u);
        EXPECT_EQ(of(k_entries_new).size(), 2u);
        EXPECT_EQ(of(k_spacing)[0].f[0], 0.6f);
        // The static parameters are made on the first build only.
        EXPECT_EQ(of(k_grey).size(), build == 0 ? 1u : 0u);
        EXPECT_EQ(of(k_exit).size(), build == 0 ? 4u : 0u);
    }
    EXPECT_EQ(ld<u32>(ctx(), 0x0053C040 + 32), 0x004CAEB0u);
    // A stage overrides the shared colours.
    st<u32>(ctx(), 0x0050023C, 0x00390000);
    st<u32>(ctx(), 0x00390000 + 680, 0x00391000);
    // Stage 2 selects the third row of a table with 176-byte rows. The floats at row offsets 0 and
    // 96 replace the two shared colours, while the pointer stored beside the first colour must
    // survive.
    st<u16>(ctx(), 0x00391000 + 464, 2);
    st_f(ctx(), 0x004B5C30 + 176 * 2, 0.75f);
    st_f(ctx(), 0x004B5C30 + 176 * 2 + 96, 0.5f);
    st<u32>(ctx(), k_mode + 168, 0x00600000);
    call(ctx(), func_0034BCC0, 0u, k_mode);
    EXPECT_EQ(ld_f(ctx(), 0x0053C040), 0.75f);
    EXPECT_EQ(ld_f(ctx(), 0x0053C080 + 48), 0.5f);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053C040 + 32), 0x004CAEB0u);
}

// Runs the per-element passes with the owner idle and busy. A busy owner stops the work on the 202
// elements but not the one shared call in each pass.
TEST_F(ChainModeTest, PassesReachAllElementsOnlyWhileTheOwnerIsIdle) {
    for (u32 busy : {0u, 1u}) {
        calls.clear();
        st<u32>(ctx(), k_owner + 260, busy);
        call(ctx(), func_0034B260, 0u, k_mode, 0x00390000u);
        call(ctx(), func_0034B490, 0u, k_mode, 5u);
        call(ctx(), func_0034B5A0, 0u, k_mode, 6u);
        size_t n = busy ? 0 : 202;
        EXPECT_EQ(of(k_opacity).size(), n);
        EXPECT_EQ(of(k_el28).size(), n);
        EXPECT_EQ(of(k_el24).size(), n);
        EXPECT_EQ(of(k_pass28).size(), 1u);
        EXPECT_EQ(of(k_pass24).size(), 1u);
        EXPECT_EQ(of(k_m40).size(), 1u);
        if (!busy) {
            EXPECT_EQ(of(k_opacity)[0].a[0], chain_end(k_mode, 0) + 0x100);  // end piece 0 first
            // Each chain contributes its end piece and then its 100 links, so chain 1's end piece
            // is at index 1 + 100 = 101.
            EXPECT_EQ(of(k_opacity)[101].a[0], chain_end(k_mode, 1) + 0x100);
            EXPECT_EQ(of(k_el24)[5].a[2], 0u);
        }
    }
    // The loop above left the owner busy, which would block the switching tested next.
    st<u32>(ctx(), k_owner + 260, 0);
    // Only the low byte of the flag counts, and the elements are switched only if it differs from
    // the current state. 0x100 is therefore 0, which differs from 1 and switches all 202.
    const struct {
        u32 current, flag;
        size_t switched;
    } cases[] = {{0, 1, 202}, {1, 1, 0}, {1, 0x100, 202}};
    for (const auto& c : cases) {
        calls.clear();
        answers[k_s116] = c.current;
        call(ctx(), func_0034B350, 0u, k_mode, c.flag);
        EXPECT_EQ(of(k_switch).size(), c.switched);
        EXPECT_EQ(ld<u8>(ctx(), k_mode + 172), c.flag & 0xFF);
        EXPECT_EQ(call(ctx(), func_0034B480, 0u, k_mode), c.flag & 0xFF);
        EXPECT_EQ(of(k_hide_overlays).size(), 1u);
    }

    calls.clear();
    answers[k_s116] = 0;
    call(ctx(), func_0034BEF0, 0u, k_mode);
    EXPECT_EQ(of(k_step).size(), 20u);  // chain 1 has no anchor but still steps its table
    EXPECT_EQ(of(k_step)[0].f[0], 10.0f);
    calls.clear();
    st_f(ctx(), chain_length(k_mode, 0), 3.0f);
    st<u32>(ctx(), k_owner + 260, 1);
    call(ctx(), func_0034BEF0, 0u, k_mode);
    EXPECT_TRUE(of(k_step).empty());
    EXPECT_EQ(length(0), 3.0f);
}


// Fixture for the launch mode, which adds a group of launched entries and landing records to the
// chain mode. SetUp must write the guest tables before the group is set up, because that call
// copies count and sound numbers out of them.
class LaunchGroupTest : public ChainModeTest {
protected:
    static constexpr u32 k_object = 0x003B0000, k_slot = 0x003B1000, k_pool = 0x003C0000, k_battle = 0x003D0000,
                         k_heap = 0x00700000;
    // The group follows the two 8-byte holders. Its first word is the state: 0 idle, 1 launching,
    // 2 landing. The entry array pointer is at +80, the record array pointer at +84 and the count
    // at +88.
    u32 g = k_mode + 156256;
    void SetUp() override {
        ChainModeTest::SetUp();
        std::memset(g_ram + k_heap, 0, 0x1000);
        heap_next = k_heap;
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), 0x0050023C, k_battle);
        st<u32>(ctx(), k_battle + 660, 0x66);
        st<u32>(ctx(), k_battle + 692, 0x69);
        st<u32>(ctx(), k_owner + 4000, 0x003D1000);
        st_f(ctx(), 0x003D1000 + 24, 1.0f);  // the motion step
        st_f(ctx(), 0x004B4040, 1.0f);       // launch interval
        st_f(ctx(), 0x004B4058, 0.0f);       // no spread
        st_f(ctx(), 0x004B4048, 2.0f);       // speed 2
        st_f(ctx(), 0x004B4050, 2.0f);
        st<u8>(ctx(), 0x004B4038, 0);
        st<u16>(ctx(), 0x004B4030, 3);
        st<s32>(ctx(), 0x004B4450, 7);
        st<s32>(ctx(), 0x004B4458, 8);
        answers[k_create] = k_object;
        answers[k_obj_busy] = 1;
        call(ctx(), func_00350F90, 0u, k_mode, k_owner);
        // The table pointer is saved before the test's own table replaces it, so a test can still
        // check what the constructor wrote.
        built_table = ld<u32>(ctx(), k_mode + 132);
        st<u32>(ctx(), k_mode + 132, k_mode_vt);  // the test's own slots
        call(ctx(), func_00350D20, 0u, k_mode);
    }
    u32 built_table = 0;
    u32 entry(u32 i) { return ld<u32>(ctx(), g + 80) + 128 * i; }
    // The landings made: creations of the landing object id.
    std::vector<Call> landings() {
        std::vector<Call> v;
        for (const Call& c : of(k_create))  // no poll: test helper
            if (c.a[1] == 258) v.push_back(c);
        return v;
    }
    u32 record(u32 i) { return ld<u32>(ctx(), g + 84) + 80 * i; }
    // Sends event 262 with an identity matrix (every fifth float is 1), which starts a run from
    // state 0.
    void restart() {
        u32 m = 0x003E0000;
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
        call(ctx(), func_00350C10, 0u, k_mode, m, 262u);
    }
};

TEST_F(LaunchGroupTest, SetUpGivesEachEntryAndRecordTheGuestDataAndAFailedArrayLeavesTheGroupEmpty) {
    EXPECT_EQ(built_table, LaunchChainMode::vt_mode.eu);
    EXPECT_EQ(ld<s32>(ctx(), g + 88), 3);
    EXPECT_EQ(ld<u16>(ctx(), g + 104), 257u);
    EXPECT_EQ(ld<u16>(ctx(), g + 106), 258u);
    // Both arrays ask for 16 bytes more than their elements take: 3 * 128 + 16 = 400 and 3 * 80 +
    // 16 = 256.
    EXPECT_EQ(of(k_array_alloc)[0].a[0], 3u * 128 + 16);
    EXPECT_EQ(of(k_array_alloc)[1].a[0], 3u * 80 + 16);
    EXPECT_EQ(of(k_array_ctor)[0].a[1], 0x0034FE30u);  // the element constructors' addresses
    EXPECT_EQ(of(k_array_ctor)[1].a[1], 0x0034FDF0u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(ld<s32>(ctx(), entry(i) + 104), 7);
        EXPECT_EQ(ld<s32>(ctx(), record(i) + 12), 8);
        EXPECT_EQ(ld_f(ctx(), entry(i) + 80 + 12), 1.0f);
    }
    calls.clear();
    // Makes the array allocation yield 0. The group must then store a count of 0, so that later
    // loops never touch the null arrays.
    heap_next = 0;
    answers[k_array_alloc] = 0;
    call(ctx(), func_00350D20, 0u, k_mode);
    EXPECT_EQ(ld<u32>(ctx(), g + 80), 0u);
    EXPECT_EQ(ld<s32>(ctx(), g + 88), 0);
    EXPECT_TRUE(of(k_array_ctor).empty());
    restart();
    call(ctx(), func_00350D70, 0u, k_mode, 1.0f);  // an empty run ends in its first step
    EXPECT_EQ(ld<s32>(ctx(), g), 0);

    calls.clear();
    EXPECT_EQ(call(ctx(), func_0034F570, 0u, k_mode, 1u), k_mode);
    EXPECT_EQ(of(k_free).size(), 3u);  // both arrays (0 here) and the object
}

TEST_F(LaunchGroupTest, EventsFoldOntoTheChainModesAndTheRemapTableIsWalkedToItsEnd) {
    const u32 object = 0x00380000;
    // 251 and 254 act as 152 and 155, 99 lower, and 152 itself still works unchanged.
    for (u32 code : {251u, 254u, 152u}) call(ctx(), func_00350C10, 0u, k_mode, object, code);
    auto held = of(k_hold);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[0].a[0], k_mode + 156240u);
    EXPECT_EQ(held[1].a[0], k_mode + 156248u);
    EXPECT_EQ(held[2].a[0], k_mode + 156240u);
    call(ctx(), func_00350C10, 0u, k_mode, object, 263u);  // land-all while idle: nothing
    EXPECT_EQ(ld<s32>(ctx(), g), 0);
    EXPECT_EQ(of(k_hook).size(), 1u);  // 263 reaches the base too
    restart();
    EXPECT_EQ(ld<s32>(ctx(), g), 1);

    // Each table row is a pair of halfwords, key then replacement. Key 1000 + i maps to i, so a
    // result names the row it came from.
    for (u32 i = 0; i < 712; ++i) {
        st<u16>(ctx(), 0x004BD6A0 + 4 * i, (u16)(1000 + i));
        st<u16>(ctx(), 0x004BD6A0 + 4 * i + 2, (u16)i);
    }
    // The argument is cut to 16 bits, so this looks up 1710 and finds row 710.
    EXPECT_EQ(call(ctx(), func_00350A40, 0u, k_mode, 0x10000u + 1710), 710u);
    EXPECT_EQ(call(ctx(), func_00350A40, 0u, k_mode, 1711u), 1711u);  // pair 711 is never read
    // A zero key ends the walk. Key 1006 in row 6 is no longer reached and comes back unchanged,
    // while 1004 in row 4 still maps to 4.
    st<u16>(ctx(), 0x004BD6A0 + 4 * 5, 0);
    EXPECT_EQ(call(ctx(), func_00350A40, 0u, k_mode, 1006u), 1006u);
    EXPECT_EQ(call(ctx(), func_00350A40, 0u, k_mode, 1004u), 4u);

    // The Japanese release's remap reads that release's table.
    st<u16>(ctx(), 0x004C3F60, 1004);
    st<u16>(ctx(), 0x004C3F62, 99);
    st<u16>(ctx(), 0x004C3F64, 0);
    g_release_index = 1;
    EXPECT_EQ(call(ctx(), func_00350A40, 0u, k_mode, 1004u), 99u);
}

// With a launch interval of 1.0, a frame of 3.0 launches all three entries at once and leaves no
// time over.
TEST_F(LaunchGroupTest, ALateFrameLaunchesEveryEntryWithItsShareOfTheFrame) {
    restart();
    call(ctx(), func_00350D70, 0u, k_mode, 3.0f);
    EXPECT_EQ(ld<s32>(ctx(), g + 100), 3);
    EXPECT_EQ(ld_f(ctx(), g + 96), 0.0f);
    // Each entry moves at speed 2 for the time left after its own launch: 2, 1 and 0 units. From
    // -1 that gives 3, 1 and -1.
    const f32 z[3] = {-1.0f + 2.0f * 2.0f, -1.0f + 2.0f * 1.0f, -1.0f};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(ld<u32>(ctx(), entry(i) + 100), k_object);
        EXPECT_EQ(ld_f(ctx(), entry(i) + 88), z[i]) << i;
    }
    auto made = of(k_create);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].a[1], 257u);
    EXPECT_EQ(made[0].a[3], 0x66u);
    EXPECT_EQ(made[0].a[4], k_battle + 564);
    EXPECT_TRUE(of(k_take_slot).empty());  // the slot switch is off

    // The next frame: every entry has finished by itself, so the run ends.
    calls.clear();
    answers[k_obj_busy] = 0;
    call(ctx(), func_00350D70, 0u, k_mode, 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), g), 0);
    EXPECT_EQ(of(k_obj_release).size(), 3u);
    EXPECT_TRUE(landings().empty());
}

// Follows one run from launch through a hit and land-all back to idle, with slots switched on.
TEST_F(LaunchGroupTest, AHitLandsTheEntryAndLandAllLandsTheRest) {
    st<u8>(ctx(), 0x004B4038, 1);
    answers[k_pool_of] = k_pool;
    answers[k_take_slot] = k_slot;
    st_f(ctx(), k_pool + 30272, 6.0f);
    restart();
    call(ctx(), func_00350D70, 0u, k_mode, 1.0f);  // entry 0 launched with a slot
    EXPECT_EQ(ld<u32>(ctx(), entry(0) + 96), k_slot);
    EXPECT_EQ(of(k_slot_start)[0].f[0], 6.0f);
    calls.clear();
    // The landing gets a different slot, so the hit flag raised on the entry's slot does not also
    // count as a hit for the landing record.
    answers[k_take_slot] = 0x003B2000;  // the landing's own slot
    std::memset(g_ram + 0x003B2000, 0, 768);
    st<u32>(ctx(), 0x003B2000 + 624, k_slot_vt);
    st<u8>(ctx(), k_slot + 501, 1);
    // Half a frame is shorter than the launch interval, so this step handles the hit without
    // launching entry 1.
    call(ctx(), func_00350D70, 0u, k_mode, 0.5f);
    ASSERT_EQ(of(k_impact).size(), 1u);
    EXPECT_EQ(of(k_impact)[0].a[0], 0x69u);
    EXPECT_EQ(of(k_impact)[0].a[2], 43u);
    EXPECT_EQ(of(k_sound_a)[0].a[1], 7u);
    EXPECT_EQ(ld<u8>(ctx(), entry(0) + 112), 1u);
    EXPECT_EQ(ld<u32>(ctx(), entry(0) + 100), 0u);
    ASSERT_EQ(landings().size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), record(0)), k_object);  // record 0 holds the landing object
    EXPECT_EQ(ld<s32>(ctx(), g), 1);  // two entries still to launch

    calls.clear();
    st<u8>(ctx(), k_slot + 501, 0);
    call(ctx(), func_00350C10, 0u, k_mode, 0u, 263u);
    EXPECT_EQ(ld<s32>(ctx(), g), 2);
    EXPECT_EQ(landings().size(), 2u);  // entries 1 and 2, never launched, land where they are
    // The byte at +112 is set for the entry that was hit, not for one that lands without having
    // been launched.
    EXPECT_EQ(ld<u8>(ctx(), entry(1) + 112), 0u);
    calls.clear();
    // The group is already landing, so a second land-all creates nothing.
    call(ctx(), func_00350C10, 0u, k_mode, 0u, 263u);
    EXPECT_TRUE(landings().empty());

    // Landing: the records are stepped until their objects are done, then the group goes idle.
    answers[k_obj_busy] = 0;
    call(ctx(), func_00350D70, 0u, k_mode, 1.0f);
    // The step that clears the last records still leaves the state at 2; the following step finds
    // nothing left and sets it to 0.
    EXPECT_EQ(ld<s32>(ctx(), g), 2);
    EXPECT_EQ(ld<u32>(ctx(), record(0)), 0u);
    call(ctx(), func_00350D70, 0u, k_mode, 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), g), 0);
}

// Drives a single record by hand: object at +0, slot at +4, matrix at +16. While the slot is held,
// the record's matrix is copied to slot + 560 each step. A hit drops the slot, but the object
// stays until it is no longer busy.
TEST_F(LaunchGroupTest, ALandingRecordWatchesItsSlotUntilAHit) {
    u32 r = record(0);
    st<u32>(ctx(), r, k_object);
    st<u32>(ctx(), r + 4, k_slot);
    st_f(ctx(), r + 16 + 52, 9.0f);
    call(ctx(), func_0034FEA0, 0u, r, k_mode, 1.0f);
    EXPECT_EQ(ld_f(ctx(), k_slot + 560 + 52), 9.0f);
    EXPECT_EQ(ld<u32>(ctx(), r + 4), k_slot);
    st<u8>(ctx(), k_slot + 501, 1);
    call(ctx(), func_0034FEA0, 0u, r, k_mode, 1.0f);
    EXPECT_EQ(of(k_impact)[0].a[1], r + 16);
    EXPECT_EQ(of(k_sound_b)[0].a[1], 8u);
    EXPECT_EQ(ld<u32>(ctx(), r + 4), 0u);
    EXPECT_EQ(ld<u32>(ctx(), r), k_object);  // the landing object stays
    calls.clear();
    call(ctx(), func_0034FEA0, 0u, r, k_mode, 1.0f);
    // The slot's hit flag is still set, but the record no longer refers to the slot, so the impact
    // is not repeated.
    EXPECT_TRUE(of(k_impact).empty());
    answers[k_obj_busy] = 0;
    call(ctx(), func_0034FEA0, 0u, r, k_mode, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), r), 0u);
}

}  // namespace
}  // namespace modes_e_test
