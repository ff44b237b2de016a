// The chain mode: construction and destruction, the free chain's links from its length, the
// straight chain along its path, the per-frame choice between them and the easing of the lengths,
// with recording fakes for the owner, its nodes, the point tables and the matrix routines.
#include <cmath>
#include <cstring>

#include "guest/modes_f/chain_mode.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace guest {
GUEST_DECLARE2(func_0034BFA0, 0x0034BFA0, 0x00351020);
GUEST_DECLARE2(func_00349C20, 0x00349C20, 0x0034ECA0);
GUEST_DECLARE2(func_00349720, 0x00349720, 0x0034E7A0);
GUEST_DECLARE2(func_00349CB0, 0x00349CB0, 0x0034ED30);
GUEST_DECLARE2(func_00349B10, 0x00349B10, 0x0034EB90);
GUEST_DECLARE2(func_00349A80, 0x00349A80, 0x0034EB00);
GUEST_DECLARE2(func_00349AD0, 0x00349AD0, 0x0034EB50);
GUEST_DECLARE2(func_00349840, 0x00349840, 0x0034E8C0);
GUEST_DECLARE2(func_0034BD30, 0x0034BD30, 0x00350DB0);
GUEST_DECLARE2(func_0034BCC0, 0x0034BCC0, 0x00350D40);
GUEST_DECLARE2(func_0034B260, 0x0034B260, 0x003502E0);
GUEST_DECLARE2(func_0034B350, 0x0034B350, 0x003503D0);
GUEST_DECLARE2(func_0034B480, 0x0034B480, 0x00350500);
GUEST_DECLARE2(func_0034B490, 0x0034B490, 0x00350510);
GUEST_DECLARE2(func_0034B5A0, 0x0034B5A0, 0x00350620);
GUEST_DECLARE2(func_0034BEF0, 0x0034BEF0, 0x00350F70);
GUEST_DECLARE2(func_00350F90, 0x00350F90, 0x003560C0);
GUEST_DECLARE2(func_0034F570, 0x0034F570, 0x00354630);
GUEST_DECLARE2(func_00350D20, 0x00350D20, 0x00355E50);
GUEST_DECLARE2(func_00350D70, 0x00350D70, 0x00355EA0);
GUEST_DECLARE2(func_00350C10, 0x00350C10, 0x00355D40);
GUEST_DECLARE2(func_00350AA0, 0x00350AA0, 0x00355BD0);
GUEST_DECLARE2(func_00350A40, 0x00350A40, 0x00355B70);
GUEST_DECLARE2(func_0034FDF0, 0x0034FDF0, 0x00354EB0);
}  // namespace guest

namespace modes_e_test {
namespace {

constexpr u32 k_identity = 0x002AC130, k_look = 0x00147BE0, k_rot0 = 0x0013AEA0, k_rot_x = 0x00180B40,
              k_rot_y = 0x0013AE00, k_product = 0x002ABB90, k_dirty = 0x002A1E20, k_normalise = 0x002AD410,
              k_scale = 0x002ACFD0, k_length = 0x002AD340, k_entry = 0x0030B5E0, k_step = 0x0030B390,
              k_collider = 0x0030A760, k_params = 0x0030A700, k_clear = 0x00149480, k_turn = 0x001513C0,
              k_record = 0x00151560, k_blend = 0x001546D0, k_overlays = 0x001E85F0, k_poll = 0x001E7430,
              k_matrix16 = 0x002AC180;
constexpr u32 k_ctor = 0x001E87D0, k_file = 0x00157630, k_model = 0x00150D60, k_array = 0x001023D0, k_named = 0x00151580,
              k_reset = 0x001E75C0, k_unarray = 0x00102360, k_model_dtor = 0x00150E60, k_file_dtor = 0x001575C0,
              k_mode_dtor = 0x001E7EB0, k_free = 0x001004B0, k_stream_dtor = 0x002A2540, k_list_dtor = 0x00150190,
              k_root_dtor = 0x0013B950, k_mode_end = 0x001E86F0, k_overlay_end = 0x002CEF60;
constexpr u32 k_hold = 0x001E7530, k_release = 0x001E74C0, k_nothing = 0x001E7100, k_hook = 0x001E8090,
              k_floor_a = 0x0023D350, k_floor_b = 0x0023D570, k_alloc = 0x00100320, k_heap_free = 0x00100430,
              k_exit = 0x00102A50, k_attach = 0x001569F0, k_close = 0x00156AD0, k_reloc = 0x0013FED0, k_bits = 0x0013FE60,
              k_grey = 0x002B3100, k_white = 0x002B3040, k_append = 0x001CA9B0, k_entries_new = 0x0030B650,
              k_spacing = 0x0030B600, k_opacity = 0x00152760, k_hide_overlays = 0x001E8630, k_pass28 = 0x001E8670,
              k_pass24 = 0x001E86B0;
constexpr u32 k_array_alloc = 0x00100530, k_array_ctor = 0x00102580, k_row3 = 0x00164B80, k_copy = 0x0013ADA0,
              k_angle_turn = 0x00158980, k_row_of = 0x00147BD0, k_row_reset = 0x00147BA0, k_vecmat = 0x002ACE80,
              k_forward = 0x00147B10, k_random = 0x00194460, k_take_slot = 0x00318060, k_slot_start = 0x00319D90,
              k_slot_busy = 0x003199D0, k_impact = 0x0023C3F0, k_sound_a = 0x001E8040, k_sound_b = 0x001E8010,
              k_land = 0x00350000;
constexpr u32 k_create = 0x00D00140, k_pool_of = 0x00D00150, k_obj_release = 0x00D00160, k_obj_busy = 0x00D00170,
              k_obj_place = 0x00D00180, k_slot_release = 0x00D00190;
constexpr u32 k_fopen = 0x00D00070, k_fread = 0x00D00080, k_fbusy = 0x00D00090, k_fsize = 0x00D000A0, k_node116 = 0x00D000B0,
              k_el12 = 0x00D000C0, k_el16 = 0x00D000D0, k_el24 = 0x00D000E0, k_el28 = 0x00D000F0, k_list32 = 0x00D00100,
              k_list52 = 0x00D00110, k_m40 = 0x00D00120, k_m44 = 0x00D00130;
constexpr u32 k_s176 = 0x00D00000, k_s236 = 0x00D00010, k_s244 = 0x00D00020, k_s116 = 0x00D00040, k_switch = 0x00D00050,
              k_before = 0x00D00060;
constexpr u32 k_mode = 0x00400000, k_owner = 0x00300000, k_nodes = 0x00310000, k_entries = 0x00320000;
constexpr u32 k_owner_vt = 0x00D10000, k_mode_vt = 0x00D10100, k_root_vt = 0x00D10200, k_file_vt = 0x00D10300,
              k_node_vt = 0x00D10400, k_el_vt = 0x00D10500, k_list_vt = 0x00D10600, k_obj_vt = 0x00D10700,
              k_slot_vt = 0x00D10800;

class ChainModeTest : public ModesETest {
protected:
    f32 answer236 = 1.0f;
    std::vector<u16> firsts;  // the step's first moved entry, per step
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c);
        if (entry == k_identity)
            for (u32 i = 0; i < 16; ++i) st_f(c, a0 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        if (entry == k_entry) answers[k_entry] = k_entries + 0x4000 * ((a0 - (k_mode + 156080)) / 12) + 112 * (arg<1>(c) & 0xFFFF);
        if (entry == k_record) answers[k_record] = k_nodes + 288 * arg<1>(c);
        if (entry == k_turn)
            for (u32 k = 0; k < 16; k += 4) st<u32>(c, a0 + k, ld<u32>(c, arg<2>(c) + k));  // no poll: host fake
        if (entry == k_length) {
            f32 x = ld_f(c, a0), y = ld_f(c, a0 + 4), z = ld_f(c, a0 + 8);
            ret_f(c, std::sqrt(x * x + y * y + z * z));
        }
        if (entry == k_normalise) {
            f32 x = ld_f(c, a0), y = ld_f(c, a0 + 4), z = ld_f(c, a0 + 8), l = std::sqrt(x * x + y * y + z * z);
            vec(a0, x / l, y / l, z / l);
        }
        if (entry == k_scale)
            for (u32 k = 0; k < 16; k += 4) st_f(c, a0 + k, ld_f(c, arg<1>(c) + k) * arg_f<0>(c));  // no poll: host fake
        if (entry == k_step) firsts.push_back(ld<u16>(c, arg<1>(c) + 40));
        if (entry == k_s236) ret_f(c, answer236);
        if (entry == k_s244) vec(a0, 0.0f, 5.0f, 0.0f);
        if (entry == k_floor_a && answers[k_floor_a]) st_f(c, arg<2>(c) + 4, 4.0f);
        if (entry == k_node116) snapped_y = ld_f(c, arg<1>(c) + 52);
        if (entry == k_row_of) answers[k_row_of] = a0 + 48;
        if (entry == k_vecmat || entry == k_forward) vec(a0, 0.0f, 0.0f, 1.0f);
        if (entry == k_row3)
            for (u32 k = 0; k < 16; k += 4) st<u32>(c, a0 + 48 + k, ld<u32>(c, arg<1>(c) + k));  // no poll: host fake
        if (entry == k_copy)
            for (u32 k = 0; k < 64; k += 4) st<u32>(c, a0 + k, ld<u32>(c, arg<1>(c) + k));  // no poll: host fake
        if (entry == k_array_ctor) answers[k_array_ctor] = a0 + 16;
        if (entry == k_array_alloc && heap_next != 0) {
            answers[k_array_alloc] = heap_next;
            heap_next += (a0 + 15) & ~15u;
        }
        if (entry == k_attach) {  // a package of three blocks at 0x00360000
            st<u32>(c, a0 + 24, 0x00360000);
            st<u32>(c, a0 + 20, 0x00361000);
            for (u32 n = 0; n < 3; ++n) st<u32>(c, 0x00361000 + 4 * n, 0x100 * n);  // no poll: host fake
        }
    }
    f32 snapped_y = -1.0f;
    u32 heap_next = 0;  // array allocations from here on when set
    void SetUp() override {
        install({k_identity, k_look, k_rot0, k_rot_x, k_rot_y, k_product, k_dirty, k_normalise, k_scale, k_length, k_entry,
                 k_step, k_collider, k_params, k_clear, k_turn, k_record, k_blend, k_overlays, k_poll, k_matrix16, k_ctor,
                 k_file, k_model, k_array, k_named, k_reset, k_unarray, k_model_dtor, k_file_dtor, k_mode_dtor, k_free,
                 k_stream_dtor, k_list_dtor, k_root_dtor, k_mode_end, k_overlay_end, k_s176, k_s236, k_s244, k_s116,
                 k_switch, k_before, k_hold, k_release, k_nothing, k_hook, k_floor_a, k_floor_b, k_alloc, k_heap_free,
                 k_exit, k_attach, k_close, k_reloc, k_bits, k_grey, k_white, k_append, k_entries_new, k_spacing, k_opacity,
                 k_hide_overlays, k_pass28, k_pass24, k_fopen, k_fread, k_fbusy, k_fsize, k_node116, k_el12, k_el16,
                 k_el24, k_el28, k_list32, k_list52, k_m40, k_m44, k_array_alloc, k_array_ctor, k_row3, k_copy,
                 k_angle_turn, k_row_of, k_row_reset, k_vecmat, k_forward, k_random, k_take_slot, k_slot_start, k_slot_busy,
                 k_impact, k_sound_a, k_sound_b, k_land, k_create, k_pool_of, k_obj_release, k_obj_busy, k_obj_place,
                 k_slot_release});
        const std::pair<u32, u32> slots[] = {{k_file_vt + 12, k_fopen}, {k_file_vt + 20, k_fread}, {k_file_vt + 24, k_fbusy},
                                             {k_file_vt + 32, k_fsize},   {k_node_vt + 116, k_node116}, {k_el_vt + 12, k_el12},
                                             {k_el_vt + 16, k_el16},      {k_el_vt + 24, k_el24},   {k_el_vt + 28, k_el28},
                                             {k_list_vt + 32, k_list32},  {k_list_vt + 52, k_list52}, {k_mode_vt + 40, k_m40},
                                             {k_mode_vt + 44, k_m44},     {k_owner_vt + 216, k_create}, {k_owner_vt + 208, k_pool_of},
                                             {k_obj_vt + 88, k_obj_release}, {k_obj_vt + 96, k_obj_busy}, {k_obj_vt + 116, k_obj_place},
                                             {k_slot_vt + 20, k_slot_release}};
        for (auto [at, fn] : slots) st<u32>(ctx(), at, fn);
        std::memset(g_ram + k_mode, 0, ChainMode::size);
        st<u32>(ctx(), k_mode + 148 + 16, k_file_vt);
        st<u32>(ctx(), k_mode + 4, k_owner);
        st<u32>(ctx(), k_mode + 132, k_mode_vt);
        st<u32>(ctx(), k_mode_vt + 116, k_s116);
        st<u32>(ctx(), k_owner + 276, k_owner_vt);
        st<u32>(ctx(), k_owner_vt + 176, k_s176);
        st<u32>(ctx(), k_owner_vt + 236, k_s236);
        st<u32>(ctx(), k_owner_vt + 244, k_s244);
        st<u32>(ctx(), k_root_vt + 28, k_switch);
        st<u32>(ctx(), 0x004C9330 + 20, k_before);
        for (u32 i = 0; i < 203; ++i) {  // the links, the end pieces and the chain model
            u32 e = i < 200 ? chain_link(k_mode, i / 100, i % 100) : i < 202 ? chain_end(k_mode, i - 200) : k_mode + 176;
            st<u32>(ctx(), e, e + 0x100);
            st<u32>(ctx(), e + 0x100 + 256, e + 0x200);
            st<u32>(ctx(), e + 0x200 + 16, k_root_vt);
            st<u32>(ctx(), e + 4, e + 0x40);
            st<u32>(ctx(), e + 12, k_el_vt);
            st<u32>(ctx(), e + 0x100 + 276, k_list_vt);
        }
        for (u32 g = 0x00500360; g < 0x00500370; ++g) st<u8>(ctx(), g, 0);
        st<u32>(ctx(), k_owner + 272, 0x00370000);
        st<u32>(ctx(), 0x00370000, 0);
        st<u32>(ctx(), 0x0050023C, 0);
        st<u32>(ctx(), k_owner + 260, 0);
        for (u32 n = 0; n < 3; ++n) st<u32>(ctx(), 0x00360000 + 0x100 * n + 12, n == 1 ? 1 : 0);
        // Chain 0 hangs from node 1 at the origin; its path runs through nodes 2 to 24.
        st<u16>(ctx(), chain_anchor(k_mode, 0), 1);
        st<u16>(ctx(), chain_anchor(k_mode, 1), 0xFFFF);  // chain 1's anchor is missing
        for (u32 k = 0; k < 23; ++k) st<u16>(ctx(), chain_path(k_mode, 0, k), (u16)(2 + k));
        path(0.0f);
        vec(k_nodes + 288 + 112, 0.0f, 0.0f, 0.0f);
    }
    // Path node k at height step * k, capped at `top`.
    void path(f32 step, f32 top = 1e9f) {
        for (u32 k = 0; k < 23; ++k) vec(k_nodes + 288 * (2 + k) + 112, 0.0f, std::fmin(step * (f32)k, top), 0.0f);
    }
    // Per link of chain 0: 0 switched on, 1 off, -1 not switched (the last switch wins).
    std::vector<int> switches() {
        std::vector<int> s(100, -1);
        for (const Call& c : of(k_switch)) {
            u32 e = c.a[0] - 0x200;
            if (e < chain_link(k_mode, 0, 0) || e > chain_link(k_mode, 0, 99)) continue;
            s[(e - chain_link(k_mode, 0, 0)) / 768] = (int)c.a[1];
        }
        return s;
    }
    f32 length(u32 ch) { return ld_f(ctx(), chain_length(k_mode, ch)); }
    f32 entry_y(u32 k) { return ld_f(ctx(), k_entries + 112 * k + 16 + 4); }
};

TEST_F(ChainModeTest, ConstructionBuildsEveryMemberAndDestructionFreesOnlyForPositiveFlags) {
    answers[k_named] = 0xFFFF0005;
    EXPECT_EQ(call(ctx(), func_00349C20, 0u, k_mode, k_owner), k_mode);
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 132), ChainMode::vt_mode);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 144), 5u);
    EXPECT_EQ(of(k_named)[0].a[1], 0x004BB2A0u);
    EXPECT_EQ(of(k_named)[1].a[1], 0x004BB2B0u);
    auto arrays = of(k_array);
    ASSERT_EQ(arrays.size(), 3u);
    const u32 want[3][5] = {{k_mode + 944, 0x00150D60, 0x00150E60, 768, 200},
                            {k_mode + 154544, 0x00150D60, 0x00150E60, 768, 2},
                            {k_mode + 156080, 0x0030B810, 0x001E9240, 12, 2}};
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 5; ++j) EXPECT_EQ(arrays[i].a[j], want[i][j]) << i << " " << j;
    EXPECT_EQ(of(k_model)[0].a[0], k_mode + 176);
    for (u32 ch = 0; ch < 2; ++ch) EXPECT_EQ(ld_f(ctx(), chain_end_position(k_mode, ch) + 12), 1.0f);
    EXPECT_EQ(of(k_reset).size(), 2u);

    const struct {
        u32 flags;
        bool freed;
    } cases[] = {{0, false}, {1, true}, {0x10000, false}, {0xFFFF, false}};
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(call(ctx(), func_00349720, 0u, k_mode, c.flags), k_mode);
        auto un = of(k_unarray);
        ASSERT_EQ(un.size(), 3u);
        EXPECT_EQ(un[0].a[0], k_mode + 156080u);
        EXPECT_EQ(un[2].a[0], k_mode + 944u);
        EXPECT_EQ(un[2].a[3], 200u);
        EXPECT_EQ(of(k_mode_dtor)[0].a[1], 0u);
        EXPECT_EQ(of(k_free).size(), c.freed ? 1u : 0u) << c.flags;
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
    EXPECT_EQ(call(ctx(), func_00349720, 0u, 0u, 1u), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ChainModeTest, AFreeChainShowsTheLinksItsLengthHolds) {
    const struct {
        f32 length;
        u32 spare;
    } cases[] = {{0.0f, 99}, {0.6f, 98}, {30.0f, 50}, {59.4f, 0}, {60.0f, 0}, {60.000004f, 0}};
    for (const auto& c : cases) {
        calls.clear();
        firsts.clear();
        for (u32 k = 0; k < 100; ++k) vec(k_entries + 112 * k + 16, 0.0f, -1.0f, 0.0f);
        st_f(ctx(), chain_length(k_mode, 0), c.length);
        call(ctx(), func_00349E80, 0u, k_mode, 0x10000u, 1.0f);  // the chain's low 16 bits
        ASSERT_EQ(firsts.size(), 1u);
        EXPECT_EQ(firsts[0], c.spare > 0 ? c.spare - 1 : 0) << c.length;
        auto s = switches();
        for (u32 k = 0; k < 100; ++k) {
            EXPECT_EQ(s[k], k < c.spare || k == 99 ? 1 : 0) << c.length << " link " << k;
            EXPECT_EQ(entry_y(k), k <= c.spare ? 0.0f : -1.0f) << c.length << " entry " << k;  // pinned on the anchor
        }
        EXPECT_EQ(ld_f(ctx(), chain_end_position(k_mode, 0) + 4), c.spare == 99 ? 0.0f : -1.0f);
        // Odd links turn about y as well.
        size_t shown = 99 - c.spare;
        EXPECT_EQ(of(k_rot_x).size(), shown + 1);
        EXPECT_EQ(of(k_rot_y).size(), (shown + (c.spare % 2 == 0 ? 0 : 1)) / 2 + 1);
    }
}

TEST_F(ChainModeTest, AStraightChainLaysALinkEverySpacingAndWritesItsShapeBack) {
    path(0.0f);  // one unit of path, in its last step
    vec(k_nodes + 288 * 24 + 112, 0.0f, 1.0f, 0.0f);
    call(ctx(), func_0034A510, 0u, k_mode, 0u, 1.0f);
    EXPECT_EQ(length(0), 1.0f);
    auto s = switches();
    EXPECT_EQ(s[0], -1);  // placed but not switched
    for (u32 k = 1; k < 100; ++k) EXPECT_EQ(s[k], 1);
    u32 node0 = chain_link(k_mode, 0, 0) + 0x40;
    EXPECT_FLOAT_EQ(ld_f(ctx(), node0 + 52), 0.6f);
    u32 end = chain_end_position(k_mode, 0);
    EXPECT_EQ(ld_f(ctx(), end + 4), 1.0f);
    EXPECT_EQ(ld_f(ctx(), end + 12), 1.0f);

    calls.clear();
    path(3.0f);  // about 66 units: the links stop at 100, the length does not
    call(ctx(), func_0034A510, 0u, k_mode, 0u, 1.0f);
    EXPECT_GT(length(0), 65.0f);
    s = switches();
    EXPECT_EQ(s[0], 1);
    for (u32 k = 1; k < 99; ++k) EXPECT_EQ(s[k], 0) << k;
    EXPECT_EQ(s[99], -1);
    EXPECT_FLOAT_EQ(entry_y(99), 0.6f);  // link j into entry 99 - j
    EXPECT_NEAR(entry_y(1), 0.6f * 99, 1e-3);
    u32 end_node = chain_end(k_mode, 0) + 0x40;
    EXPECT_EQ(ld_f(ctx(), end_node + 52), ld_f(ctx(), node0 + 52));
}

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
    EXPECT_FLOAT_EQ(length(0), 3.2f);
    EXPECT_EQ(of(k_step).size(), 1u);

    calls.clear();
    answer236 = 0.0f;
    call(ctx(), func_0034AEA0, 0u, k_mode, 1.0f);
    EXPECT_EQ(of(k_switch).size(), 200u);  // chain 1 has no anchor: one pass over both chains
    EXPECT_TRUE(of(k_step).empty());
    EXPECT_FLOAT_EQ(length(0), 3.2f);

    calls.clear();
    answers[k_s116] = 1;
    call(ctx(), func_0034AEA0, 0u, k_mode, 1.0f);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ChainModeTest, LengthsAreClampedThenEasedTowardTheRestLength) {
    const struct {
        f32 from, to;
        u32 state;
    } cases[] = {{6.9f, 7.0f, 0}, {6.7f, 6.9f, 0}, {7.3f, 7.1f, 0}, {-3.0f, 0.2f, 0}, {61.0f, 60.000004f - 0.2f, 0},
                 {-3.0f, 0.0f, 7}, {61.0f, 60.000004f, 8}, {5.0f, 5.0f, 6}, {5.0f, 5.2f, 9}};
    u32 fighter = 0x00340000;
    st<u32>(ctx(), k_mode + 128, fighter);
    for (const auto& c : cases) {
        st<u32>(ctx(), fighter + 34700, c.state);
        st_f(ctx(), chain_length(k_mode, 1), c.from);
        call(ctx(), func_0034A3A0, 0u, k_mode, 1.0f);
        EXPECT_FLOAT_EQ(length(1), c.to) << c.from << " " << c.state;
    }
}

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
    st<u32>(ctx(), k_owner + 260, 1);
    call(ctx(), func_00349BA0, 0u, k_mode, 0.5f);
    EXPECT_TRUE(of(k_s116).empty());
    auto polls = of(k_poll);
    ASSERT_EQ(polls.size(), 2u);
    EXPECT_EQ(polls[0].a[0], k_mode + 156240u);
    EXPECT_EQ(polls[1].a[0], k_mode + 156248u);
}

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
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), node + 4 * i, i == 13 ? 9.0f : 0.0f);
    calls.clear();
    call(ctx(), func_00349B10, 0u, k_mode, node, 153u);  // no battle: nothing at all
    EXPECT_TRUE(of(k_node116).empty());
    EXPECT_TRUE(of(k_floor_a).empty());
    st<u32>(ctx(), 0x0050023C, 0x00390000);
    st<u32>(ctx(), 0x00390000 + 680, 0x00391000);
    const struct {
        u32 first, second;
        f32 y;
    } cases[] = {{1, 0, 3.5f}, {0, 1, 8.5f}, {0, 0, 9.0f}};  // the second test's hit is its untouched copy
    for (const auto& c : cases) {
        calls.clear();
        answers[k_floor_a] = c.first;
        answers[k_floor_b] = c.second;
        call(ctx(), func_00349960, 0u, 0u, node);
        EXPECT_EQ(of(k_floor_a)[0].a[0], 0x00391000u);
        EXPECT_EQ(of(k_floor_a)[0].f[0], 30.0f);
        EXPECT_EQ(of(k_floor_b).size(), c.first ? 0u : 1u);
        EXPECT_EQ(snapped_y, c.y) << c.first << c.second;
    }
}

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

    st<u16>(ctx(), k_mode + 144, 0xFFFF);
    st<u16>(ctx(), k_mode + 146, 3);
    u32 record = k_nodes + 288 * 3;
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), record + 208 + 4 * i, (f32)i);
    const u32 m = 0x003A0000, p = 0x003A1000;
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
    for (u32 i = 0; i < sizeof format; ++i) st<u8>(ctx(), 0x004BB290 + i, (u8)format[i]);
    answers[k_fsize] = 0x800;
    answers[k_alloc] = 0x00600000;
    for (u16 id : {13, 4}) {
        calls.clear();
        st<u16>(ctx(), k_owner + 918, id);
        call(ctx(), func_0034BD30, 0u, k_mode);
        EXPECT_EQ(of(k_fopen)[0].a[1], id == 13 ? 303u : 261u);
        EXPECT_EQ(of(k_named).size(), 2u + 46u);
        EXPECT_EQ(of(k_fread)[0].a[1], 0x00600000u);
    }
    char name[16];
    guest_string(ctx(), of(k_named).back().a[1], name, sizeof name);
    EXPECT_STREQ(name, "r_chain22");
    calls.clear();
    answers[k_alloc] = 0;
    call(ctx(), func_0034BD30, 0u, k_mode);
    EXPECT_TRUE(of(k_fread).empty());
    EXPECT_EQ(ld<u32>(ctx(), k_mode + 168), 0u);

    st<u32>(ctx(), k_mode + 168, 0x00600000);
    answers[k_fbusy] = 0x101;
    EXPECT_EQ(call(ctx(), func_0034BCC0, 0u, k_mode), 1u);  // still reading: nothing built
    EXPECT_TRUE(of(k_attach).empty());
    answers[k_fbusy] = 0;
    st<u16>(ctx(), k_owner + 1744, 0x40);
    for (int build = 0; build < 2; ++build) {
        calls.clear();
        st<u32>(ctx(), k_mode + 168, 0x00600000);
        EXPECT_EQ(call(ctx(), func_0034BCC0, 0u, k_mode), 0u);
        EXPECT_EQ(of(k_heap_free)[0].a[0], 0x00600000u);
        EXPECT_EQ(ld<u32>(ctx(), k_mode + 168), 0u);
        EXPECT_EQ(of(k_reloc).size(), 2u);  // block 1 was relocated already
        EXPECT_EQ(of(k_bits)[0].a[0], 0x00360000u);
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
    st<u16>(ctx(), 0x00391000 + 464, 2);
    st_f(ctx(), 0x004B5C30 + 176 * 2, 0.75f);
    st_f(ctx(), 0x004B5C30 + 176 * 2 + 96, 0.5f);
    st<u32>(ctx(), k_mode + 168, 0x00600000);
    call(ctx(), func_0034BCC0, 0u, k_mode);
    EXPECT_EQ(ld_f(ctx(), 0x0053C040), 0.75f);
    EXPECT_EQ(ld_f(ctx(), 0x0053C080 + 48), 0.5f);
    EXPECT_EQ(ld<u32>(ctx(), 0x0053C040 + 32), 0x004CAEB0u);
}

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
            EXPECT_EQ(of(k_opacity)[101].a[0], chain_end(k_mode, 1) + 0x100);
            EXPECT_EQ(of(k_el24)[5].a[2], 0u);
        }
    }
    st<u32>(ctx(), k_owner + 260, 0);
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


class LaunchGroupTest : public ChainModeTest {
protected:
    static constexpr u32 k_object = 0x003B0000, k_slot = 0x003B1000, k_pool = 0x003C0000, k_battle = 0x003D0000,
                         k_heap = 0x00700000;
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

    for (u32 i = 0; i < 712; ++i) {
        st<u16>(ctx(), 0x004BD6A0 + 4 * i, (u16)(1000 + i));
        st<u16>(ctx(), 0x004BD6A0 + 4 * i + 2, (u16)i);
    }
    EXPECT_EQ(call(ctx(), func_00350A40, 0u, k_mode, 0x10000u + 1710), 710u);
    EXPECT_EQ(call(ctx(), func_00350A40, 0u, k_mode, 1711u), 1711u);  // pair 711 is never read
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

TEST_F(LaunchGroupTest, ALateFrameLaunchesEveryEntryWithItsShareOfTheFrame) {
    restart();
    call(ctx(), func_00350D70, 0u, k_mode, 3.0f);
    EXPECT_EQ(ld<s32>(ctx(), g + 100), 3);
    EXPECT_EQ(ld_f(ctx(), g + 96), 0.0f);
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
    answers[k_take_slot] = 0x003B2000;  // the landing's own slot
    std::memset(g_ram + 0x003B2000, 0, 768);
    st<u32>(ctx(), 0x003B2000 + 624, k_slot_vt);
    st<u8>(ctx(), k_slot + 501, 1);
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
    EXPECT_EQ(ld<u8>(ctx(), entry(1) + 112), 0u);
    calls.clear();
    call(ctx(), func_00350C10, 0u, k_mode, 0u, 263u);
    EXPECT_TRUE(landings().empty());

    // Landing: the records are stepped until their objects are done, then the group goes idle.
    answers[k_obj_busy] = 0;
    call(ctx(), func_00350D70, 0u, k_mode, 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), g), 2);
    EXPECT_EQ(ld<u32>(ctx(), record(0)), 0u);
    call(ctx(), func_00350D70, 0u, k_mode, 1.0f);
    EXPECT_EQ(ld<s32>(ctx(), g), 0);
}

// The landing record's constructor answers its record: the identity matrix is set through its
// own call at +16, which leaves $a0 there.
TEST_F(LaunchGroupTest, TheLandingRecordConstructorAnswersItsRecord) {
    u32 r = 0x003E1000;
    calls.clear();
    EXPECT_EQ(call(ctx(), func_0034FDF0, 0u, r), r);
    ASSERT_EQ(of(k_identity).size(), 1u);
    EXPECT_EQ(of(k_identity)[0].a[0], r + SpawnedObjectRecord::matrix);
    EXPECT_EQ(SpawnedObjectRecord::sound_a.get(ctx(), r), -1);
    EXPECT_EQ(SpawnedObjectRecord::sound_b.get(ctx(), r), -1);
}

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
    EXPECT_TRUE(of(k_impact).empty());
    answers[k_obj_busy] = 0;
    call(ctx(), func_0034FEA0, 0u, r, k_mode, 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), r), 0u);
}

}  // namespace
}  // namespace modes_e_test
