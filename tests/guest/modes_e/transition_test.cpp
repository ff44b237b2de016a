// The transition mode: construction and its resources, the package load and poll, the set-up of
// the three groups (from a package or from the previous mode), the frame update and events, and
// the operations over all 54 composite models.
#include <map>

#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

// Services of other areas, faked at their addresses.
constexpr u32 k_mode_ctor = 0x001E87D0, k_ring_reset = 0x001E7390, k_holder_reset = 0x001E75C0, k_alloc = 0x00100670,
              k_file_ctor = 0x00157630, k_array_ctor = 0x001023D0, k_table_ctor = 0x0030B810, k_identity = 0x002AC130,
              k_overlays = 0x001E85F0, k_placement = 0x001593F0, k_matrix16 = 0x002AC180, k_vec4 = 0x0013E630,
              k_group_step = 0x00339040, k_effect_step = 0x00339420, k_holder_poll = 0x001E7430,
              k_ring_poll = 0x001E7230, k_ring_put = 0x001E72D0, k_holder_set = 0x001E7530, k_effect_start = 0x003399E0,
              k_base_event = 0x001E8090, k_holder_release = 0x001E74C0, k_ring_release = 0x001E7240,
              k_base_release = 0x001E7100, k_opacity = 0x00152760, k_dirty = 0x002A1E20, k_base_hold = 0x001E8630,
              k_base_value = 0x001E8670, k_base_reset = 0x001E86B0, k_alloc_flagged = 0x00100320,
              k_free_array = 0x00100430, k_named = 0x00151580, k_attach = 0x001569F0, k_reset_package = 0x00156AD0,
              k_relocate = 0x0013FED0, k_block_bits = 0x0013FE60, k_kind0 = 0x002B3100, k_kind1 = 0x002B3040,
              k_append = 0x001CA9B0, k_table_create = 0x0030B650, k_table_float = 0x0030B600,
              k_table_entry = 0x0030B5E0, k_exit_chain = 0x00102A50, k_file_dtor = 0x001575C0;

// Class-table slots of the test's objects, faked at addresses of their own.
constexpr u32 k_file_select = 0x00D00000, k_file_size = 0x00D00010, k_file_read = 0x00D00020,
              k_file_busy = 0x00D00030, k_el_build = 0x00D00040, k_el_copy = 0x00D00050, k_el_24 = 0x00D00060,
              k_el_28 = 0x00D00070, k_root_28 = 0x00D00080, k_list_parent = 0x00D00090, k_list_52 = 0x00D000A0,
              k_res_delete = 0x00D000B0, k_mgr_176 = 0x00D000C0, k_slot_end = 0x00D000D0, k_obj_release = 0x00D000E0;

// Guest addresses spaced so that the regions never overlap. A resources object runs past offset
// 43136 (0xA880), and k_old_res starts 0x80000 bytes after k_res.
constexpr u32 k_mode = 0x00100000, k_old_mode = 0x00101000, k_manager = 0x00110000, k_res = 0x00200000,
              k_old_res = 0x00280000, k_buffer = 0x00310000, k_battle = 0x00320000, k_stage = 0x00321000;
// The class tables come first, then the arrays that build_resources and the fakes index. The
// highest element number used is 115, so the lists end at 0x0040E800 and the nodes at 0x00481D00,
// each below the start of the next region.
constexpr u32 k_el_vt = 0x00D10000, k_list_vt = 0x00D10100, k_root_vt = 0x00D10200, k_file_vt = 0x00D10300,
              k_res_vt = 0x00D10400, k_mgr_vt = 0x00D10500, k_lists = 0x00400000, k_nodes = 0x00480000,
              k_entries = 0x00500000;

// Fixture with two modes under one manager, each with a filled resources object, so that a
// hand-over has a source and a target. Calls that leave the tested code land in fakes that record
// their arguments, and the tests read those records back with of() and calls.
class TransitionTest : public ModesETest {
protected:
    // Gives some fakes the memory writes that the tested code depends on afterwards. The entry is
    // the address of the faked function, and the arguments are read from the guest context. Fakes
    // not named here only record the call and return their answer.
    void effects(GuestContext* c, u32 entry) override {
        // The words 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so i % 5 == 0 picks exactly
        // the ones.
        if (entry == k_identity)
            for (u32 i = 0; i < 16; ++i) st_f(c, arg<0>(c) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        // The four components arrive in the float registers 12 to 15, and the destination address
        // is the first integer argument.
        if (entry == k_vec4)
            for (u32 i = 0; i < 4; ++i) st_f(c, arg<0>(c) + 4 * i, c->fpr[12 + i]);  // no poll: host fake
        // Attaching leaves the package address at +24 and the address of its offset table, package
        // + 8, at +20. Without these words the set-up could not find the two blocks that SetUp
        // describes at k_buffer + 8 and k_buffer + 12.
        if (entry == k_attach) {
            st<u32>(c, arg<0>(c) + 24, arg<1>(c));
            st<u32>(c, arg<0>(c) + 20, arg<1>(c) + 8);
        }
        // The answer depends on the requested index, so it is renewed for each call. Entries are
        // 112 bytes apart: index 17 gives k_entries + 1904. The table argument is ignored, so the
        // three groups share the same fake entries.
        if (entry == k_table_entry) answers[k_table_entry] = k_entries + 112 * arg<1>(c);
    }

    void SetUp() override {
        // The list holds both the fixed service addresses and the made-up class-table slots,
        // because a virtual call through the tables filled in below jumps to one of those slot
        // addresses.
        install({k_mode_ctor, k_ring_reset, k_holder_reset, k_alloc, k_file_ctor, k_array_ctor, k_table_ctor,
                 k_identity, k_overlays, k_placement, k_matrix16, k_vec4, k_group_step, k_effect_step,
                 k_holder_poll, k_ring_poll, k_ring_put, k_holder_set, k_effect_start, k_base_event,
                 k_holder_release, k_ring_release, k_base_release, k_opacity, k_dirty, k_base_hold, k_base_value,
                 k_base_reset, k_alloc_flagged, k_free_array, k_named, k_attach, k_reset_package, k_relocate,
                 k_block_bits, k_kind0, k_kind1, k_append, k_table_create, k_table_float, k_table_entry,
                 k_exit_chain, k_file_dtor, k_file_select, k_file_size, k_file_read, k_file_busy, k_el_build,
                 k_el_copy, k_el_24, k_el_28, k_root_28, k_list_parent, k_list_52, k_res_delete, k_mgr_176,
                 k_slot_end, k_obj_release});
        // The allocation that the mode constructor makes for its resources returns k_res, the same
        // object that build_resources fills below. Tests can therefore look at k_res whether or
        // not they ran the constructor.
        answers[k_alloc] = k_res;
        answers[k_alloc_flagged] = k_buffer;
        // The load uses this size for its buffer, so LoadChoosesTheFileByModeId expects 0x1000 as
        // the argument of the flagged allocation.
        answers[k_file_size] = 0x1000;
        GameMode::owner.set(ctx(), k_mode, k_manager);
        GameMode::owner.set(ctx(), k_old_mode, k_manager);
        // The manager keeps its class table at +276. The frame update calls slot 176 of it, so the
        // slot must lead to a fake before that test runs.
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 176, k_mgr_176);
        st<u32>(ctx(), k_manager + 272, k_manager + 3000);  // points at 0: no parent object
        // From here on the class tables are filled slot by slot. The offsets are the ones the
        // tested code calls through, and each holds a distinct fake address so that of() can tell
        // the calls apart.
        st<u32>(ctx(), k_el_vt + 12, k_el_build);
        st<u32>(ctx(), k_el_vt + 16, k_el_copy);
        st<u32>(ctx(), k_el_vt + 24, k_el_24);
        st<u32>(ctx(), k_el_vt + 28, k_el_28);
        st<u32>(ctx(), k_list_vt + 32, k_list_parent);
        st<u32>(ctx(), k_list_vt + 52, k_list_52);
        st<u32>(ctx(), k_root_vt + 28, k_root_28);
        st<u32>(ctx(), k_file_vt + 12, k_file_select);
        st<u32>(ctx(), k_file_vt + 20, k_file_read);
        st<u32>(ctx(), k_file_vt + 24, k_file_busy);
        st<u32>(ctx(), k_file_vt + 32, k_file_size);
        st<u32>(ctx(), k_res_vt + 8, k_res_delete);
        // Package data: two blocks at the offsets of its entry table, not yet relocated.
        st<u32>(ctx(), k_buffer + 8, 0x100);
        // The offsets count from the start of the package. The poll test expects the builds to
        // receive k_buffer + 0x100 and k_buffer + 0x200, that is, offsets turned into addresses.
        st<u32>(ctx(), k_buffer + 12, 0x200);
        build_resources(k_res);
        // The old mode gets a complete object of its own because the hand-over copies from its
        // templates. It needs separate lists and nodes so that changes to one mode do not show up
        // in the other.
        build_resources(k_old_res);
        TransitionMode::resources.set(ctx(), k_mode, k_res);
        TransitionMode::resources.set(ctx(), k_old_mode, k_old_res);
    }
    // Resources as the constructors would leave them: every element with its own list, root and
    // node, the class tables of the test's fakes.
    void build_resources(u32 r) {
        // The manager, the class table of the embedded file object at file + 16 and the class
        // table of the resources are set by hand, since most tests use this object without running
        // a constructor.
        TransitionResources::manager.set(ctx(), r, k_manager);
        st<u32>(ctx(), r + TransitionResources::file + 16, k_file_vt);
        TransitionResources::vtable.set(ctx(), r, k_res_vt);
        // Each resources object takes 56 numbers: two templates and 3 * 18 elements. The first
        // uses 0 to 55 and the second 60 to 115, so no list or node is shared between them.
        u32 n = r == k_res ? 0 : 60;
        // Wires one element to its own list and node and puts the fakes' class tables in place.
        // The running number n is captured by reference, so the order of the calls below decides
        // which list and node an element gets.
        auto element = [&](u32 e) {
            // A list takes 0x200 bytes. Its class table word is at +276 (0x114), and its root
            // starts at +0x180 with a class table word at +0x190, so both fit before the next
            // list.
            u32 list = k_lists + 0x200 * n, node = k_nodes + 0x40 * n;
            ++n;
            st<u32>(ctx(), e + 12, k_el_vt);
            StaticModelElement::list.set(ctx(), e, list);
            StaticModelElement::stream.set(ctx(), e, node);
            st<u32>(ctx(), list + 276, k_list_vt);
            ElementList::root.set(ctx(), list, list + 0x180);
            st<u32>(ctx(), list + 0x180 + 16, k_root_vt);
        };
        // The templates take the first two numbers, so element j of group i has number 2 + 18 * i
        // + j, counted from the start of its resources object. The last one, group 2 element 17,
        // has 55.
        element(r + TransitionResources::template0);
        element(r + TransitionResources::template1);
        for (u32 i = 0; i < 3; ++i)  // no poll: test set-up
            for (u32 j = 0; j < 18; ++j) element(transition_element(r, i, j));  // no poll: test set-up
    }
    // Returns the guest address of group i inside resources object r. The groups lie back to back:
    // group 0 is at +1568 and group 1 at 1568 + 13856 = 15424.
    u32 group(u32 r, u32 i) const { return r + TransitionResources::groups + TransitionGroup::size * i; }
};

TEST_F(TransitionTest, ConstructorBuildsModeAndResources) {
    // The patterns make a field that the constructor leaves alone distinguishable from one it sets
    // to 0: two of them must survive, while the word at +172 must be cleared.
    st<u32>(ctx(), k_mode + 184, 0xAAAAAAAA);
    st<u32>(ctx(), k_mode + 348, 0xBBBBBBBB);
    st<u32>(ctx(), k_mode + 172, 0xCCCCCCCC);
    call(ctx(), func_0033A380, 0u, k_mode, k_manager);
    EXPECT_EQ(reg(ctx(), V0), k_mode);
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004DEE90u);
    EXPECT_EQ(TransitionMode::resources.get(ctx(), k_mode), k_res);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 184), 0xAAAAAAAAu);  // the manager word of the effect is not written
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 348), 0xBBBBBBBBu);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 172), 0u);
    EXPECT_EQ(ld_f(ctx(), k_mode + 268), 1.0f);
    EXPECT_EQ(TransitionResources::manager.get(ctx(), k_res), k_manager);
    EXPECT_EQ(TransitionResources::vtable.get(ctx(), k_res), 0x004DEF20u);
    // The array routine receives the base, the constructor, the destructor, the element size and
    // the count. The first call builds the two templates at +32, and the second the three groups
    // right behind them at +1568.
    auto arrays = of(k_array_ctor);
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(arrays[0].a[0], k_res + 32);
    EXPECT_EQ(arrays[0].a[1], 0x00150D60u);
    EXPECT_EQ(arrays[0].a[4], 2u);
    EXPECT_EQ(arrays[1].a[0], k_res + 1568);
    EXPECT_EQ(arrays[1].a[1], 0x0033A620u);
    EXPECT_EQ(arrays[1].a[2], 0x00337FE0u);
    EXPECT_EQ(arrays[1].a[3], 13856u);
    // The end of the last group is 1568 + 3 * 13856 = 43136, which is where the resources' class
    // table word follows.
    EXPECT_EQ(group(k_res, 2) + TransitionGroup::size, k_res + 43136);
    EXPECT_EQ(group(k_res, 1), k_res + 15424);
    EXPECT_EQ(of(k_ring_reset).size(), 2u);

    // Without resources the mode still completes; the release stores 0 without a call.
    calls.clear();
    // A failed allocation must leave 0 in the mode's resources word and skip the resources'
    // constructor, seen here by the absence of a file constructor call.
    answers[k_alloc] = 0;
    call(ctx(), func_0033A380, 0u, k_mode, k_manager);
    EXPECT_EQ(TransitionMode::resources.get(ctx(), k_mode), 0u);
    EXPECT_TRUE(of(k_file_ctor).empty());
    call(ctx(), func_0033A680, 0u, k_mode);
    EXPECT_TRUE(of(k_res_delete).empty());
    TransitionMode::resources.set(ctx(), k_mode, k_res);
    // The constructor run above stored the real class table in k_res. The fake table has to go
    // back in, or the delete would not reach k_res_delete.
    TransitionResources::vtable.set(ctx(), k_res, k_res_vt);
    call(ctx(), func_0033A680, 0u, k_mode);
    ASSERT_EQ(of(k_res_delete).size(), 1u);
    // The second argument of the delete slot is 1. The mode's word must also be cleared
    // afterwards, so that a second release finds nothing to delete.
    EXPECT_EQ(of(k_res_delete)[0].a[1], 1u);
    EXPECT_EQ(TransitionMode::resources.get(ctx(), k_mode), 0u);
}

TEST_F(TransitionTest, GroupAccessorsUseLowBits) {
    u32 g = group(k_res, 0);
    // The element index is cut to its low bits: 0x10001 selects element 1, which lies one element
    // size (768) behind the first element at group + 16.
    EXPECT_EQ(call(ctx(), func_0033B260, 0u, g, 0x10001u), g + 16 + 768);
    // The hold value goes to the 18 roots at full width, but the group keeps only a byte of it:
    // 0x1FF is passed on as 0x1FF and stored as 0xFF.
    call(ctx(), func_0033B1D0, 0u, g, 0x1FFu);
    auto holds = of(k_root_28);
    ASSERT_EQ(holds.size(), 18u);
    EXPECT_EQ(holds[17].a[1], 0x1FFu);
    EXPECT_EQ(TransitionGroup::held.get(ctx(), g), 0xFFu);
}

// The ids 14 and 48 have files of their own and the others tried fall back to 266. Id 15 shows
// that 14 is matched exactly and not as the start of a range.
TEST_F(TransitionTest, LoadChoosesTheFileByModeId) {
    const struct {
        u16 id;
        u32 file;
    } cases[] = {{14, 308}, {48, 442}, {0, 266}, {15, 266}};
    for (const auto& c : cases) {
        calls.clear();
        ModeManager::id.set(ctx(), k_manager, c.id);
        call(ctx(), func_0033B280, 0u, k_mode);
        ASSERT_EQ(of(k_file_select).size(), 1u);
        EXPECT_EQ(of(k_file_select)[0].a[1], c.file) << c.id;
        ASSERT_EQ(of(k_file_read).size(), 1u);
        EXPECT_EQ(of(k_file_read)[0].a[1], k_buffer);
        EXPECT_EQ(of(k_alloc_flagged)[0].a[0], 0x1000u);
        EXPECT_EQ(TransitionResources::buffer.get(ctx(), k_res), k_buffer);
        // Nine name look-ups are three keys for each of the three groups.
        EXPECT_EQ(of(k_named).size(), 9u);
    }
}

TEST_F(TransitionTest, PollRunsTheSetUpOnceWhenReady) {
    ModeManager::id.set(ctx(), k_manager, 14);
    call(ctx(), func_0033B280, 0u, k_mode);
    // Only the low byte is the answer, here 1, so the poll reports 1 for still loading and must
    // leave the buffer and the set-up untouched.
    answers[k_file_busy] = 0x101;  // the busy byte is the low byte
    EXPECT_EQ(call(ctx(), func_0033AB70, 0u, k_mode), 1u);
    EXPECT_EQ(TransitionResources::buffer.get(ctx(), k_res), k_buffer);
    EXPECT_TRUE(of(k_attach).empty());

    answers[k_file_busy] = 0;
    // The first ready poll runs the set-up, frees the buffer and clears its word. The second finds
    // that word at 0 and does nothing more, which is why the counts below are 1 although two polls
    // ran.
    EXPECT_EQ(call(ctx(), func_0033AB70, 0u, k_mode), 0u);
    EXPECT_EQ(call(ctx(), func_0033AB70, 0u, k_mode), 0u);
    ASSERT_EQ(of(k_free_array).size(), 1u);
    EXPECT_EQ(of(k_free_array)[0].a[0], k_buffer);
    EXPECT_EQ(TransitionResources::buffer.get(ctx(), k_res), 0u);
    ASSERT_EQ(of(k_attach).size(), 1u);
    EXPECT_EQ(of(k_attach)[0].a[1], k_buffer);
    auto builds = of(k_el_build);
    ASSERT_EQ(builds.size(), 2u);
    // The first package block builds template 0 at +32 and the second builds template 1. The
    // addresses are the package base plus the offsets stored in SetUp.
    EXPECT_EQ(builds[0].a[0], k_res + 32);
    EXPECT_EQ(builds[0].a[1], k_buffer + 0x100);
    EXPECT_EQ(builds[1].a[1], k_buffer + 0x200);
    EXPECT_EQ(of(k_relocate).size(), 2u);
    EXPECT_EQ(of(k_file_dtor).size(), 1u);

    // Without resources the poll answers 0 and asks the archive nothing.
    calls.clear();
    // The null check on the resources must come before the file is asked, because the file object
    // is itself part of the resources. An empty call list proves that order.
    TransitionMode::resources.set(ctx(), k_mode, 0);
    EXPECT_EQ(call(ctx(), func_0033AB70, 0u, k_mode), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TransitionTest, FailedBufferStartsNoRead) {
    // Without a buffer there is no destination for the read. The buffer word stays 0, which the
    // poll treats as nothing pending: it answers 0 and attaches no package, so a caller waiting on
    // it does not hang.
    answers[k_alloc_flagged] = 0;
    call(ctx(), func_0033B280, 0u, k_mode);
    EXPECT_TRUE(of(k_file_read).empty());
    EXPECT_EQ(TransitionResources::buffer.get(ctx(), k_res), 0u);
    EXPECT_EQ(call(ctx(), func_0033AB70, 0u, k_mode), 0u);
    EXPECT_TRUE(of(k_attach).empty());
}

TEST_F(TransitionTest, HandOverBuildsTheGroupsFromTheOldTemplates) {
    // A stage row overrides the copies of set B.
    st<u32>(ctx(), battle_state_ptr, k_battle);
    ModesEBattle::stage.set(ctx(), k_battle, k_stage);
    st<u16>(ctx(), k_stage + 464, 2);
    // Rows are 176 bytes long and the stage's halfword at +464 selects one: stage 2 reads from
    // 0x004B5C30 + 352. The three values are spread over the row to check both static objects that
    // receive a part of it.
    u32 row = 0x004B5C30 + 176 * 2;
    st_f(ctx(), row + 0, 0.25f);
    st<u32>(ctx(), row + 28, 77);
    st_f(ctx(), row + 96, 0.5f);
    call(ctx(), func_003380C0, 0u, k_mode, k_old_mode);

    auto copies = of(k_el_copy);
    // The first two copies take the old mode's templates into the new mode. The 54 others then
    // copy from the new mode's own templates, so the templates have to be copied before the groups
    // are built.
    ASSERT_EQ(copies.size(), 2u + 54u);
    EXPECT_EQ(copies[0].a[1], k_old_res + 32);
    EXPECT_EQ(copies[1].a[1], k_old_res + 800);
    for (u32 i = 0; i < 3; ++i) {  // no poll: test loop
        // In each group the elements 0 to 16 come from template 0 at +32, and only element 17
        // comes from template 1 at +800.
        for (u32 j = 0; j < 18; ++j)  // no poll: test loop
            EXPECT_EQ(copies[2 + 18 * i + j].a[1], k_res + (j == 17 ? 800u : 32u)) << i << " " << j;
        EXPECT_EQ(TransitionGroup::enabled.get(ctx(), group(k_res, i)), 1);
        EXPECT_EQ(TransitionGroup::held.get(ctx(), group(k_res, i)), 1);
    }
    // The byte at +8 of an entry tells the last element apart: it is 0 for entry 0 and 1 for entry
    // 17, matching the split between the two templates.
    EXPECT_EQ(ld<u8>(ctx(), k_entries + 8), 0);
    EXPECT_EQ(ld<u8>(ctx(), k_entries + 112 * 17 + 8), 1);
    auto floats = of(k_table_float);
    ASSERT_EQ(floats.size(), 3u);
    EXPECT_EQ(floats[0].f[0], 0.65f);
    auto appends = of(k_append);
    // Two appends per element give 2 * 54 = 108. They alternate between the two static objects, so
    // the even positions hold the first and the odd ones the second.
    ASSERT_EQ(appends.size(), 108u);
    EXPECT_EQ(appends[0].a[1], 0x0053BF90u);
    EXPECT_EQ(appends[1].a[1], 0x0053BFD0u);
    // The start of the row lands in the first static object, with +28 kept at +28. The value at
    // +96 of the row lands at +48 of the second object.
    EXPECT_EQ(ld_f(ctx(), 0x0053BF90), 0.25f);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053BF90 + 28), 77u);
    EXPECT_EQ(ld_f(ctx(), 0x0053BFD0 + 48), 0.5f);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053BFD0 + 32), 0x004CAE70u);
    EXPECT_EQ(of(k_list_52)[0].a[1], 0x8000u);

    // The statics are built and registered once; a second hand-over only copies the stage row.
    auto chain = of(k_exit_chain);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].a[0], 0x004B8E30u);
    EXPECT_EQ(chain[0].a[2], 0x0053BF60u);
    EXPECT_EQ(chain[3].a[1], 0x00177FB0u);
    EXPECT_EQ(of(k_kind0)[0].a[0], 0x004B8E30u);
    calls.clear();
    // The row is changed between the two runs, so the new 0.75 can only come from a fresh copy and
    // not from the values left by the first hand-over.
    st_f(ctx(), row + 0, 0.75f);
    call(ctx(), func_003380C0, 0u, k_mode, k_old_mode);
    EXPECT_TRUE(of(k_exit_chain).empty());
    EXPECT_EQ(ld_f(ctx(), 0x0053BF90), 0.75f);

    // Either mode without resources sets nothing up.
    calls.clear();
    // The new mode still has its resources here. The missing source alone must be enough to stop
    // the set-up before its first call.
    TransitionMode::resources.set(ctx(), k_old_mode, 0);
    call(ctx(), func_003380C0, 0u, k_mode, k_old_mode);
    EXPECT_TRUE(calls.empty());
}

// The groups step with the frame time passed in, 2.0, with or without a battle. The effect steps
// only with a battle and takes that battle's own time step, 0.5. The different values show which
// one was used.
TEST_F(TransitionTest, FrameUpdateStepsGroupsAndTheEffectWithABattle) {
    for (bool battle : {false, true}) {
        calls.clear();
        st<u32>(ctx(), battle_state_ptr, battle ? k_battle : 0);
        ModesEBattle::time_step.set(ctx(), k_battle, 0.5f);
        call(ctx(), func_00339FC0, 0u, k_mode, 2.0f);
        auto steps = of(k_group_step);
        ASSERT_EQ(steps.size(), 3u);
        EXPECT_EQ(steps[1].a[0], group(k_res, 1));
        EXPECT_EQ(steps[0].f[0], 2.0f);
        // Arguments 4 and 5 point to vectors, checked as raw bits: 0xBE800000 is -0.25, 0x80000000
        // is negative zero and 0xBE99999A is the float nearest -0.3. A float comparison would
        // accept plain zero for negative zero.
        EXPECT_EQ(ld<u32>(ctx(), steps[1].a[4]), 0xBE800000u);
        EXPECT_EQ(ld<u32>(ctx(), steps[1].a[4] + 4), 0x80000000u);
        EXPECT_EQ(ld<u32>(ctx(), steps[2].a[5] + 8), 0xBE99999Au);
        EXPECT_EQ(of(k_mgr_176).size(), 1u);
        auto effect = of(k_effect_step);
        ASSERT_EQ(effect.size(), battle ? 1u : 0u);
        if (battle) {
            EXPECT_EQ(effect[0].f[0], 0.5f);
        }
    }
    // The static matrix is set once.
    EXPECT_EQ(of(k_matrix16).size(), 0u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00500088), 1);
}

TEST_F(TransitionTest, EventsGoToHoldersTheEffectOrTheBase) {
    const struct {
        u32 code, fn, target, flag;
    } cases[] = {{170, k_ring_put, k_mode + 280, 1}, {171, k_ring_put, k_mode + 280, 1},
                 {159, k_holder_set, k_mode + 272, 0}, {46, k_base_event, k_mode, 46}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_00339EE0, 0u, k_mode, 0x1234u, c.code);
        auto v = of(c.fn);
        ASSERT_EQ(v.size(), 1u) << c.code;
        EXPECT_EQ(v[0].a[0], c.target);
        EXPECT_EQ(v[0].a[1], 0x1234u);
        EXPECT_EQ(v[0].a[2], c.flag);
    }
    calls.clear();
    u32 m = 0x00330000;
    // Each element holds its own index, so the value 15 at +60 shows that the copy reaches the
    // last of the 16 floats.
    for (u32 k = 0; k < 16; ++k) st_f(ctx(), m + 4 * k, (f32)k);  // no poll: test set-up
    call(ctx(), func_00339EE0, 0u, k_mode, m, 162u);
    auto start = of(k_effect_start);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].a[0], k_mode + 160);
    EXPECT_EQ(start[0].a[1], k_manager);
    // The effect start must receive a copy of the matrix and not the sender's address, so that
    // later changes to the sender's matrix cannot reach it through this pointer.
    EXPECT_NE(start[0].a[2], m);
    EXPECT_EQ(ld_f(ctx(), start[0].a[2] + 60), 15.0f);
}

TEST_F(TransitionTest, ReleaseEndsTheActiveEffect) {
    // One class table serves both objects because the release uses different slots of it: +20 for
    // the slot and +88 for the object. The objects keep their table pointers at different offsets,
    // +624 and +144.
    u32 slot = 0x00340000, object = 0x00341000, vt = 0x00D10600;
    st<u32>(ctx(), slot + 624, vt);
    st<u32>(ctx(), object + 144, vt);
    st<u32>(ctx(), vt + 20, k_slot_end);
    st<u32>(ctx(), vt + 88, k_obj_release);
    TransitionEffect::active.set(ctx(), k_mode + 160, 1);
    TransitionEffect::slot.set(ctx(), k_mode + 160, slot);
    TransitionEffect::object.set(ctx(), k_mode + 160, object);
    call(ctx(), func_00339E30, 0u, k_mode);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release)[0].a[0], object);
    // The active flag and the slot are cleared after the effect has ended, so that a further
    // release does not end the same effect again.
    EXPECT_EQ(TransitionEffect::active.get(ctx(), k_mode + 160), 0);
    EXPECT_EQ(TransitionEffect::slot.get(ctx(), k_mode + 160), 0u);
    EXPECT_EQ(of(k_base_release).size(), 1u);
    EXPECT_EQ(of(k_ring_release).size(), 1u);
}

// The Japanese twins of the frame update, the events and the release steps: the same steps over
// the mode's fields 256 bytes further on, through the Japanese callees; the update and the effect
// start stop at the group step, the effect step and the effect start, which have no Japanese
// record.
TEST_F(TransitionTest, JapaneseTwinsUseTheFieldsBehindTheLongerGameMode) {
    constexpr u32 jp_placement = 0x00159FB0, jp_matrix16 = 0x002AF0D0, jp_identity = 0x002AF080, jp_vec4 = 0x0013E810;
    install_jp({jp_mode_overlays, jp_placement, jp_matrix16, jp_identity, jp_vec4, jp_holder_poll, jp_ring_poll, jp_ring_store,
                jp_holder_set, jp_mode_event, jp_holder_release, jp_ring_release, jp_mode_release, k_mgr_176, k_slot_end,
                k_obj_release});
    // The field accessors use the European offsets. Passing the mode address plus 256 as their
    // base makes them reach the Japanese fields: the resources at 144 + 256 = 400, the ring at 280
    // + 256 = 536.
    const u32 own = k_mode + 256;
    const u32 twins[] = {0x0033F130, 0x0033F050, 0x0033EFA0, 0x0033F020, 0x0033F120};
    for (u32 jp : twins) EXPECT_TRUE(testing_support::program_has(1, jp)) << std::hex << jp;

    // Events: the ring at +536, the holder at +528, the base handler on the mode itself.
    const struct {
        u32 code, fn, target, flag;
    } cases[] = {{170, jp_ring_store, own + 280, 1}, {171, jp_ring_store, own + 280, 1},
                 {159, jp_holder_set, own + 272, 0}, {46, jp_mode_event, k_mode, 46}};
    for (const auto& c : cases) {
        calls.clear();
        call_ptr(ctx(), 0x0033F050, 0u, k_mode, 0x1234u, c.code);
        auto v = of(c.fn);
        ASSERT_EQ(v.size(), 1u) << c.code;
        EXPECT_EQ(v[0].a[0], c.target);
        EXPECT_EQ(v[0].a[1], 0x1234u);
        EXPECT_EQ(v[0].a[2], c.flag);
    }
    // The death test runs the call in a child process, so neither its recorded calls nor its
    // memory changes reach this test. The address in the message proves that event 162 got as far
    // as the effect start.
    EXPECT_DEATH(call_ptr(ctx(), 0x0033F050, 0u, k_mode, 0x00330000u, 162u), "call to 0033EB50, which is not a known function");

    // The update without resources (the word at +400) and without a battle (gp-29872): the
    // overlays and the placement refresh alone. The European place of the resources is not read.
    TransitionMode::resources.set(ctx(), own, 0);
    st<u32>(ctx(), 0x005070C0, 0);
    calls.clear();
    call_ptr(ctx(), 0x0033F130, 0u, k_mode, 2.0f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].fn, jp_mode_overlays);
    EXPECT_EQ(calls[0].a[0], k_mode);
    EXPECT_EQ(calls[1].fn, jp_placement);
    EXPECT_EQ(calls[1].a[0], k_manager);
    // With a battle but still no resources, the update passes over the groups and reaches the
    // effect step. The battle word goes back to 0 afterwards so that the next check can only stop
    // at the group step.
    st<u32>(ctx(), 0x005070C0, k_battle);
    EXPECT_DEATH(call_ptr(ctx(), 0x0033F130, 0u, k_mode, 2.0f), "call to 0033E590, which is not a known function");
    st<u32>(ctx(), 0x005070C0, 0);
    // With resources the run reaches the group step.
    TransitionMode::resources.set(ctx(), own, k_res);
    EXPECT_DEATH(call_ptr(ctx(), 0x0033F130, 0u, k_mode, 2.0f), "call to 0033E1B0, which is not a known function");

    // The release: the active effect at +416 (its slot +444, its object +436), then the holder,
    // the ring and the GameMode's step; the short release the holder and the ring alone.
    u32 slot = 0x00340000, object = 0x00341000, vt = 0x00D10600;
    st<u32>(ctx(), slot + 624, vt);
    st<u32>(ctx(), object + 144, vt);
    st<u32>(ctx(), vt + 20, k_slot_end);
    st<u32>(ctx(), vt + 88, k_obj_release);
    TransitionEffect::active.set(ctx(), own + 160, 1);
    TransitionEffect::slot.set(ctx(), own + 160, slot);
    TransitionEffect::object.set(ctx(), own + 160, object);
    calls.clear();
    call_ptr(ctx(), 0x0033EFA0, 0u, k_mode);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).at(0).a[0], object);
    EXPECT_EQ(TransitionEffect::active.get(ctx(), own + 160), 0);
    EXPECT_EQ(of(jp_holder_release).at(0).a[0], own + 272);
    EXPECT_EQ(of(jp_ring_release).at(0).a[0], own + 280);
    EXPECT_EQ(of(jp_mode_release).at(0).a[0], k_mode);
    calls.clear();
    call_ptr(ctx(), 0x0033F020, 0u, k_mode);
    EXPECT_EQ(of(jp_holder_release).at(0).a[0], own + 272);
    EXPECT_EQ(of(jp_ring_release).at(0).a[0], own + 280);
    // The mode's own release belongs to the full release alone. The count is 0 because the calls
    // were cleared before the short release ran.
    EXPECT_EQ(of(jp_mode_release).size(), 0u);
    calls.clear();
    call_ptr(ctx(), 0x0033F120, 0u, k_mode);
    EXPECT_TRUE(calls.empty());
}

// The Japanese loading and hand-over: the resources 256 bytes further on, the Japanese key and
// stage tables, package class table, static objects (guards at gp-29608 on), derived class tables,
// destructors and callees.
class JapaneseTransitionTest : public TransitionTest {
protected:
    // Maps Japanese service addresses to the European fakes, so that the answers and memory
    // effects set up under the European addresses still apply. The calls are recorded under the
    // Japanese address, which is why the tests below ask of() for those numbers.
    const std::map<u32, u32> jp_callees = {
        {0x001520D0, k_named}, {0x00158180, k_file_ctor}, {0x00157540, k_attach}, {0x00157620, k_reset_package},
        {0x001400B0, k_relocate}, {0x00140040, k_block_bits}, {0x002B6050, k_kind0}, {0x002B5F90, k_kind1},
        {0x001CC2E0, k_append}, {0x00310510, k_table_create}, {0x003104C0, k_table_float},
        {0x003104A0, k_table_entry}, {0x00158110, k_file_dtor}};
    void SetUp() override {
        // The base set-up has to run first: it fills the resources and class tables that are
        // reused here, and it stores the resources words that are moved below.
        TransitionTest::SetUp();
        install_jp_mapped(jp_callees, {k_alloc_flagged, k_free_array, k_exit_chain, k_file_select, k_file_size, k_file_read, k_file_busy,
                      k_el_build, k_el_copy, k_el_24, k_el_28, k_root_28, k_list_parent, k_list_52},
                          {});
        // The European words are cleared and the same objects are stored 256 bytes further on.
        // Code that read the old place would find no resources and set nothing up.
        TransitionMode::resources.set(ctx(), k_mode, 0);
        TransitionMode::resources.set(ctx(), k_old_mode, 0);
        TransitionMode::resources.set(ctx(), k_mode + 256, k_res);
        TransitionMode::resources.set(ctx(), k_old_mode + 256, k_old_res);
        st<u32>(ctx(), 0x005070C0, k_battle);
        ModesEBattle::stage.set(ctx(), k_battle, k_stage);
        st<u16>(ctx(), k_stage + 464, 1);
        // Stage 1 selects the second row of the Japanese table, 176 bytes behind its start.
        st_f(ctx(), 0x004BC490 + 176, 0.25f);
        // Each group has three keys of 4 bytes, so group 2 starts at +24 and its third key is at
        // +32. The made-up value shows up in the ninth look-up, index 3 * 2 + 2 = 8.
        st<u32>(ctx(), 0x0041A760 + 12 * 2 + 8, 0x00D20000);  // group 2's third key
    }
};

TEST_F(JapaneseTransitionTest, HandOverSetsUpFromTheOtherModeWithTheJapaneseStatics) {
    for (u32 jp : {0x0033D230u, 0x00340530u, 0x003403F0u, 0x0033FCE0u, 0x0033FD50u})
        EXPECT_TRUE(testing_support::program_has(1, jp)) << std::hex << jp;
    call_ptr(ctx(), 0x0033D230, 0u, k_mode, k_old_mode);
    EXPECT_EQ(of(k_el_copy).at(0).a[1], k_old_res + 32);
    EXPECT_EQ(of(k_el_copy).size(), 2u + 54u);
    EXPECT_EQ(of(0x001520D0).size(), 9u);
    EXPECT_EQ(of(0x001520D0).at(8).a[1], 0x00D20000u);
    auto chain = of(k_exit_chain);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].a[0], 0x004BF6E0u);
    EXPECT_EQ(chain[0].a[1], 0x0017F9F0u);
    EXPECT_EQ(chain[0].a[2], 0x00542E60u);
    EXPECT_EQ(chain[3].a[0], 0x00542ED0u);
    EXPECT_EQ(chain[3].a[1], 0x00178E60u);
    // This guard byte belongs to the statics of the hand-over. The poll has a separate set with
    // its own guard at 0x005071C8, so either path can run first.
    EXPECT_EQ(ld<u8>(ctx(), 0x005071E4), 1);
    // The word at +32 of each static holds its class table address, and the two statics have
    // different ones. It must keep that value although the stage row is copied into the same
    // objects.
    EXPECT_EQ(ld<u32>(ctx(), 0x00542ED0 + 32), 0x004D17A0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00542E90 + 32), 0x004D17E0u);
    EXPECT_EQ(ld_f(ctx(), 0x00542E90), 0.25f);  // the stage row from the Japanese table
    EXPECT_EQ(of(0x001CC2E0).size(), 108u);
    EXPECT_EQ(of(0x001CC2E0).at(1).a[1], 0x00542ED0u);
    EXPECT_EQ(of(0x00310510).size(), 3u);
    EXPECT_EQ(of(0x003104C0).at(0).f[0], 0.65f);
    EXPECT_EQ(ld<u8>(ctx(), k_entries + 112 * 17 + 8), 1);
    EXPECT_EQ(TransitionGroup::held.get(ctx(), group(k_res, 2)), 1);
}

TEST_F(JapaneseTransitionTest, LoadAndPollUseTheResourcesBehindTheLongerGameMode) {
    ModeManager::id.set(ctx(), k_manager, 48);
    call_ptr(ctx(), 0x003403F0, 0u, k_mode);
    EXPECT_EQ(of(k_file_select).at(0).a[1], 442u);
    EXPECT_EQ(TransitionResources::buffer.get(ctx(), k_res), k_buffer);
    // With the file no longer busy, one poll runs the complete set-up and returns 0. The
    // expectations below follow its steps from attaching the package to freeing the buffer.
    answers[k_file_busy] = 0;
    EXPECT_EQ(call_ptr(ctx(), 0x0033FCE0, 0u, k_mode), 0u);
    EXPECT_EQ(of(0x00157540).at(0).a[1], k_buffer);
    EXPECT_EQ(of(k_el_build).size(), 2u);
    EXPECT_EQ(of(0x001400B0).size(), 2u);
    // These are other objects than in the hand-over: the chain starts at 0x004BF5E0 instead of
    // 0x004BF6E0, and the first append uses 0x00542DE0 instead of 0x00542E90.
    EXPECT_EQ(of(k_exit_chain).at(0).a[0], 0x004BF5E0u);
    EXPECT_EQ(of(k_exit_chain).at(3).a[2], 0x00542E10u);
    EXPECT_EQ(ld<u8>(ctx(), 0x005071C8), 1);
    EXPECT_EQ(of(0x001CC2E0).at(0).a[1], 0x00542DE0u);
    EXPECT_EQ(of(0x00158110).size(), 1u);
    EXPECT_EQ(of(k_free_array).at(0).a[0], k_buffer);
    EXPECT_EQ(TransitionResources::buffer.get(ctx(), k_res), 0u);
}

// The Japanese constructor, group constructor and resources' release: the mode's fields 256
// bytes further on, the Japanese class tables and the Japanese code addresses handed to the array
// routine; the group constructor stops at the entry table's constructor, which has no Japanese
// record.
TEST_F(TransitionTest, JapaneseConstructionAndReleaseUseTheJapaneseTablesAndFields) {
    constexpr u32 jp_identity = 0x002AF080, jp_file_ctor = 0x00158180;
    install_jp({jp_mode_ctor, jp_identity, jp_ring_reset, jp_holder_reset, jp_file_ctor, k_alloc, k_array_ctor, k_res_delete});
    answers[k_alloc] = k_res;
    for (u32 jp : {0x0033F4F0u, 0x0033F790u, 0x0033F7F0u}) EXPECT_TRUE(testing_support::program_has(1, jp)) << std::hex << jp;
    const u32 own = k_mode + 256;
    // The same patterns as in the European constructor test, placed 256 bytes further on, to
    // separate fields left alone from fields set to 0.
    st<u32>(ctx(), own + 184, 0xAAAAAAAA);
    st<u32>(ctx(), own + 348, 0xBBBBBBBB);
    st<u32>(ctx(), own + 172, 0xCCCCCCCC);
    calls.clear();
    call_ptr(ctx(), 0x0033F4F0, 0u, k_mode, k_manager);
    EXPECT_EQ(reg(ctx(), V0), k_mode);
    EXPECT_EQ(of(jp_mode_ctor).at(0).a[1], k_manager);
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004E58C0u);
    EXPECT_EQ(TransitionMode::resources.get(ctx(), own), k_res);
    EXPECT_EQ(ld<u32>(ctx(), own + 184), 0xAAAAAAAAu);
    EXPECT_EQ(ld<u32>(ctx(), own + 348), 0xBBBBBBBBu);  // +604 to +607 are not written
    EXPECT_EQ(ld<u32>(ctx(), own + 172), 0u);
    EXPECT_EQ(ld_f(ctx(), own + 268), 1.0f);
    EXPECT_EQ(TransitionResources::vtable.get(ctx(), k_res), 0x004E5950u);
    EXPECT_EQ(of(jp_file_ctor).at(0).a[0], k_res + TransitionResources::file);
    auto arrays = of(k_array_ctor);
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(arrays[0].a[1], 0x001518B0u);
    EXPECT_EQ(arrays[0].a[2], 0x001519B0u);
    EXPECT_EQ(arrays[1].a[0], k_res + 1568);
    // This is the group constructor that is called directly below. The array routine is a fake and
    // never runs it, so it needs its own check.
    EXPECT_EQ(arrays[1].a[1], 0x0033F790u);
    EXPECT_EQ(arrays[1].a[2], 0x0033D150u);
    EXPECT_EQ(of(jp_ring_reset).size(), 2u);
    EXPECT_EQ(of(jp_ring_reset).at(0).a[0], own + 280);
    EXPECT_EQ(of(jp_holder_reset).at(0).a[0], own + 272);

    u32 g = group(k_res, 0);
    EXPECT_DEATH(call_ptr(ctx(), 0x0033F790, 0u, g), "call to 003106D0, which is not a known function");

    // Offset 43136 is the class table word behind the three groups, now holding the Japanese table
    // from the constructor. The fake table replaces it so that the delete can be recorded.
    st<u32>(ctx(), k_res + 43136, k_res_vt);
    calls.clear();
    call_ptr(ctx(), 0x0033F7F0, 0u, k_mode);
    ASSERT_EQ(of(k_res_delete).size(), 1u);
    EXPECT_EQ(of(k_res_delete)[0].a[0], k_res);
    EXPECT_EQ(of(k_res_delete)[0].a[1], 1u);
    EXPECT_EQ(TransitionMode::resources.get(ctx(), own), 0u);
    EXPECT_EQ(TransitionMode::resources.get(ctx(), k_mode), k_res);  // the European place is not the Japanese mode's
}

// The result is 1 if either object has the tested bit set in the halfword at its start. With bit
// 4, flags 2 or 3 give 0 and flags 4 or 6 give 1. A null mode or companion is skipped, so the
// companion can decide the result even without a mode.
TEST_F(TransitionTest, FlagTestReadsModeThenCompanion) {
    u32 mode = 0x00350000, companion = 0x00351000;
    const struct {
        u32 mode, companion;
        u16 mode_flags, companion_flags;
        u32 result;
    } cases[] = {{0, 0, 0, 0, 0}, {mode, 0, 2, 0, 0}, {mode, 0, 4, 0, 1}, {mode, companion, 0, 4, 1}, {0, companion, 0, 6, 1},
                 {mode, companion, 3, 3, 0}};
    for (const auto& c : cases) {
        ModeManager::mode.set(ctx(), k_manager, c.mode);
        ModeManager::companion.set(ctx(), k_manager, c.companion);
        st<u16>(ctx(), mode, c.mode_flags);
        st<u16>(ctx(), companion, c.companion_flags);
        EXPECT_EQ(call(ctx(), func_0033A270, 0u, k_manager, 4u), c.result);
    }
}

TEST_F(TransitionTest, GroupOperationsOverAllElements) {
    // Only the last group is marked as held, so the query has to look past groups 0 and 1 to
    // answer 1.
    TransitionGroup::held.set(ctx(), group(k_res, 2), 1);
    EXPECT_EQ(call(ctx(), func_0033A7B0, 0u, k_mode), 1u);
    // The reset passes its value to the elements and releases the hold in the same run: the roots
    // receive 0, and the query after it answers 0.
    call(ctx(), func_0033A9C0, 0u, k_mode, 5u);
    EXPECT_EQ(call(ctx(), func_0033A7B0, 0u, k_mode), 0u);
    EXPECT_EQ(of(k_el_24).size(), 54u);
    EXPECT_EQ(of(k_el_24)[0].a[1], 5u);
    EXPECT_EQ(of(k_root_28).size(), 54u);
    EXPECT_EQ(of(k_root_28)[0].a[1], 0u);
    EXPECT_EQ(of(k_dirty).size(), 54u);
    // The last element of the last group shows that the loops reach the end. 0x7F7FFFFF is the
    // largest finite float, compared as bits.
    u32 node = StaticModelElement::stream.get(ctx(), transition_element(k_res, 2, 17));
    EXPECT_EQ(ld<u32>(ctx(), node + 48), 0x7F7FFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), node + 56), 0x7F7FFFFFu);
    EXPECT_EQ(ld_f(ctx(), node + 60), 1.0f);
    ASSERT_EQ(of(k_base_reset).size(), 1u);

    calls.clear();
    // The roots and the base method receive the whole 0x102, while the group keeps its low byte,
    // 2.
    call(ctx(), func_0033A810, 0u, k_mode, 0x102u);
    EXPECT_EQ(of(k_root_28).size(), 54u);
    EXPECT_EQ(of(k_root_28)[53].a[1], 0x102u);
    EXPECT_EQ(TransitionGroup::held.get(ctx(), group(k_res, 1)), 2);
    EXPECT_EQ(of(k_base_hold)[0].a[1], 0x102u);

    // Without resources only the base methods run.
    calls.clear();
    // Six functions are called but only three calls are recorded: hold, value and reset forward to
    // the base method regardless of the resources. The query, 0033A6D0 and 0033A2D0 have no base
    // call and end at once.
    TransitionMode::resources.set(ctx(), k_mode, 0);
    EXPECT_EQ(call(ctx(), func_0033A7B0, 0u, k_mode), 0u);
    call(ctx(), func_0033A810, 0u, k_mode, 1u);
    call(ctx(), func_0033A8F0, 0u, k_mode, 1u);
    call(ctx(), func_0033A9C0, 0u, k_mode, 1u);
    call(ctx(), func_0033A6D0, 0u, k_mode);
    call(ctx(), func_0033A2D0, 0u, k_mode, 0u);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].fn, k_base_hold);
    EXPECT_EQ(calls[1].fn, k_base_value);
    EXPECT_EQ(calls[2].fn, k_base_reset);
}

// The Japanese group operations: the resources 256 bytes further on, the Japanese opacity setter,
// mark-dirty and GameMode forwarders.
TEST_F(TransitionTest, JapaneseGroupOperationsReadTheResourcesBehindTheLongerGameMode) {
    constexpr u32 jp_opacity = 0x001532B0, jp_dirty = 0x002A4D70, jp_base_hold = 0x001EA270, jp_base_value = 0x001EA2B0,
                  jp_base_reset = 0x001EA2F0;
    install_jp({jp_opacity, jp_dirty, jp_base_hold, jp_base_value, jp_base_reset, k_el_24, k_el_28, k_root_28});
    // Moves the resources word to its Japanese place and clears the European one, so that an
    // operation reading the wrong offset would touch no element.
    TransitionMode::resources.set(ctx(), k_mode, 0);
    TransitionMode::resources.set(ctx(), k_mode + 256, k_res);
    TransitionGroup::held.set(ctx(), group(k_res, 2), 1);
    EXPECT_EQ(call_ptr(ctx(), 0x0033F920, 0u, k_mode), 1u);
    call_ptr(ctx(), 0x0033FB30, 0u, k_mode, 5u);
    EXPECT_EQ(call_ptr(ctx(), 0x0033F920, 0u, k_mode), 0u);
    EXPECT_EQ(of(k_el_24).size(), 54u);
    EXPECT_EQ(of(jp_dirty).size(), 54u);
    ASSERT_EQ(of(jp_base_reset).size(), 1u);
    EXPECT_EQ(of(jp_base_reset)[0].a[1], 5u);

    calls.clear();
    call_ptr(ctx(), 0x0033F980, 0u, k_mode, 0x102u);
    EXPECT_EQ(of(k_root_28).size(), 54u);
    EXPECT_EQ(TransitionGroup::held.get(ctx(), group(k_res, 1)), 2);
    ASSERT_EQ(of(jp_base_hold).size(), 1u);
    EXPECT_EQ(of(jp_base_hold)[0].a[1], 0x102u);
    // The calls are not cleared before this one or the next. The counts still hold, because each
    // step is checked by a fake that the earlier steps did not call.
    call_ptr(ctx(), 0x0033FA60, 0u, k_mode, 7u);
    EXPECT_EQ(of(k_el_28).size(), 54u);
    ASSERT_EQ(of(jp_base_value).size(), 1u);
    call_ptr(ctx(), 0x0033F440, 0u, k_mode, 0x1234u);
    ASSERT_EQ(of(jp_opacity).size(), 54u);
    EXPECT_EQ(of(jp_opacity)[0].a[1], 0x1234u);
    calls.clear();
    call_ptr(ctx(), 0x0033F840, 0u, k_mode);
    EXPECT_EQ(of(jp_dirty).size(), 54u);
    calls.clear();
    // This one takes a group and not the mode, so it touches the 18 elements of that group and not
    // all 54.
    call_ptr(ctx(), 0x0033FBC0, 0u, group(k_res, 0), 3u);
    EXPECT_EQ(of(k_el_24).size(), 18u);
    EXPECT_EQ(of(jp_dirty).size(), 18u);
}

}  // namespace
}  // namespace modes_e_test
