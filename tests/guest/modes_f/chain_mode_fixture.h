// The chain mode tests' fixture: recording fakes for the owner, its nodes, the point tables and
// the matrix routines, and a mode whose chain 0 hangs from node 1 with its path through nodes 2-24.
#pragma once
#include <cmath>
#include <cstring>

#include "guest/modes_f/chain_mode.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace guest {
// Each line gives a function two guest addresses, the first matching the number in its name.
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
}  // namespace guest

namespace modes_e_test {
namespace chain_test {

inline constexpr u32 k_identity = 0x002AC130, k_look = 0x00147BE0, k_rot0 = 0x0013AEA0, k_rot_x = 0x00180B40,
              k_rot_y = 0x0013AE00, k_product = 0x002ABB90, k_dirty = 0x002A1E20, k_normalise = 0x002AD410,
              k_scale = 0x002ACFD0, k_length = 0x002AD340, k_entry = 0x0030B5E0, k_step = 0x0030B390,
              k_collider = 0x0030A760, k_params = 0x0030A700, k_clear = 0x00149480, k_turn = 0x001513C0,
              k_record = 0x00151560, k_blend = 0x001546D0, k_overlays = 0x001E85F0, k_poll = 0x001E7430,
              k_matrix16 = 0x002AC180;
inline constexpr u32 k_ctor = 0x001E87D0, k_file = 0x00157630, k_model = 0x00150D60, k_array = 0x001023D0, k_named = 0x00151580,
              k_reset = 0x001E75C0, k_unarray = 0x00102360, k_model_dtor = 0x00150E60, k_file_dtor = 0x001575C0,
              k_mode_dtor = 0x001E7EB0, k_free = 0x001004B0, k_stream_dtor = 0x002A2540, k_list_dtor = 0x00150190,
              k_root_dtor = 0x0013B950, k_mode_end = 0x001E86F0, k_overlay_end = 0x002CEF60;
inline constexpr u32 k_hold = 0x001E7530, k_release = 0x001E74C0, k_nothing = 0x001E7100, k_hook = 0x001E8090,
              k_floor_a = 0x0023D350, k_floor_b = 0x0023D570, k_alloc = 0x00100320, k_heap_free = 0x00100430,
              k_exit = 0x00102A50, k_attach = 0x001569F0, k_close = 0x00156AD0, k_reloc = 0x0013FED0, k_bits = 0x0013FE60,
              k_grey = 0x002B3100, k_white = 0x002B3040, k_append = 0x001CA9B0, k_entries_new = 0x0030B650,
              k_spacing = 0x0030B600, k_opacity = 0x00152760, k_hide_overlays = 0x001E8630, k_pass28 = 0x001E8670,
              k_pass24 = 0x001E86B0;
inline constexpr u32 k_array_alloc = 0x00100530, k_array_ctor = 0x00102580, k_row3 = 0x00164B80, k_copy = 0x0013ADA0,
              k_angle_turn = 0x00158980, k_row_of = 0x00147BD0, k_row_reset = 0x00147BA0, k_vecmat = 0x002ACE80,
              k_forward = 0x00147B10, k_random = 0x00194460, k_take_slot = 0x00318060, k_slot_start = 0x00319D90,
              k_slot_busy = 0x003199D0, k_impact = 0x0023C3F0, k_sound_a = 0x001E8040, k_sound_b = 0x001E8010,
              k_land = 0x00350000;
// Addresses in the 0x00D00000 range are invented. They stand in the fake vtables for virtual
// methods of the owner, the created objects and the slots.
inline constexpr u32 k_create = 0x00D00140, k_pool_of = 0x00D00150, k_obj_release = 0x00D00160, k_obj_busy = 0x00D00170,
              k_obj_place = 0x00D00180, k_slot_release = 0x00D00190;
inline constexpr u32 k_fopen = 0x00D00070, k_fread = 0x00D00080, k_fbusy = 0x00D00090, k_fsize = 0x00D000A0, k_node116 = 0x00D000B0,
              k_el12 = 0x00D000C0, k_el16 = 0x00D000D0, k_el24 = 0x00D000E0, k_el28 = 0x00D000F0, k_list32 = 0x00D00100,
              k_list52 = 0x00D00110, k_m40 = 0x00D00120, k_m44 = 0x00D00130;
inline constexpr u32 k_s176 = 0x00D00000, k_s236 = 0x00D00010, k_s244 = 0x00D00020, k_s116 = 0x00D00040, k_switch = 0x00D00050,
              k_before = 0x00D00060;
inline constexpr u32 k_mode = 0x00400000, k_owner = 0x00300000, k_nodes = 0x00310000, k_entries = 0x00320000;
inline constexpr u32 k_owner_vt = 0x00D10000, k_mode_vt = 0x00D10100, k_root_vt = 0x00D10200, k_file_vt = 0x00D10300,
              k_node_vt = 0x00D10400, k_el_vt = 0x00D10500, k_list_vt = 0x00D10600, k_obj_vt = 0x00D10700,
              k_slot_vt = 0x00D10800;

// The mode is not constructed here: SetUp zeroes its memory and writes the words the chain code
// follows. Tests steer the fakes through `answers` and the fields below, and read the results from
// the call records.
class ChainModeTest : public ModesETest {
protected:
    f32 answer236 = 1.0f;
    std::vector<u16> firsts;  // the step's first moved entry, per step
    std::vector<f32> collider_direction;
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c);
        if (entry == k_identity)
            for (u32 i = 0; i < 16; ++i) st_f(c, a0 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        // The tables are 12 bytes apart in the mode, so the division gives the chain number. Each
        // chain has its own block of 0x4000 bytes, ample for 100 entries of 112 bytes. Entry 3 of
        // chain 1, for example, is at k_entries + 0x4000 + 336.
        if (entry == k_entry) answers[k_entry] = k_entries + 0x4000 * ((a0 - (k_mode + 156080)) / 12) + 112 * (arg<1>(c) & 0xFFFF);
        if (entry == k_record) answers[k_record] = k_nodes + 288 * arg<1>(c);
        // The turn is faked as no turn at all: the input vector is copied to the output unchanged.
        if (entry == k_turn)
            for (u32 k = 0; k < 16; k += 4) st<u32>(c, a0 + k, ld<u32>(c, arg<2>(c) + k));  // no poll: host fake
        if (entry == k_length) {
            f32 x = ld_f(c, a0), y = ld_f(c, a0 + 4), z = ld_f(c, a0 + 8);
            ret_f(c, std::sqrt(x * x + y * y + z * z));
        }
        // A zero vector has length 0 and would give NaN here, so the points a test uses must not
        // coincide where a direction is taken.
        if (entry == k_normalise) {
            f32 x = ld_f(c, a0), y = ld_f(c, a0 + 4), z = ld_f(c, a0 + 8), l = std::sqrt(x * x + y * y + z * z);
            vec(a0, x / l, y / l, z / l);
        }
        if (entry == k_scale)
            for (u32 k = 0; k < 16; k += 4) st_f(c, a0 + k, ld_f(c, arg<1>(c) + k) * arg_f<0>(c));  // no poll: host fake
        // The halfword at +40 of the step parameters is the first entry to be moved. It is saved
        // per step because the parameters may be overwritten by the next one.
        if (entry == k_step) firsts.push_back(ld<u16>(c, arg<1>(c) + 40));
        if (entry == k_collider) {  // the direction the collider part copies from $t1
            collider_direction.clear();
            // The range check keeps a stray register value from being read as an address; the list
            // is then left empty, which a test can detect.
            for (u32 k = 0; k < 16 && arg<5>(c) < GUEST_RAM_SIZE; k += 4)  // no poll: host fake
                collider_direction.push_back(ld_f(c, arg<5>(c) + k));
        }
        if (entry == k_s236) ret_f(c, answer236);
        if (entry == k_s244) vec(a0, 0.0f, 5.0f, 0.0f);
        // The floor height of 4.0 is written only when the test has made the query answer nonzero,
        // so a miss leaves the caller's vector alone.
        if (entry == k_floor_a && answers[k_floor_a]) st_f(c, arg<2>(c) + 4, 4.0f);
        // Keeps the height from the translation row of the matrix handed to the node, since +52 is
        // the y of row 3.
        if (entry == k_node116) snapped_y = ld_f(c, arg<1>(c) + 52);
        if (entry == k_row_of) answers[k_row_of] = a0 + 48;
        // Whatever the inputs, both routines answer the unit vector along z, so directions are
        // predictable.
        if (entry == k_vecmat || entry == k_forward) vec(a0, 0.0f, 0.0f, 1.0f);
        if (entry == k_row3)
            for (u32 k = 0; k < 16; k += 4) st<u32>(c, a0 + 48 + k, ld<u32>(c, arg<1>(c) + k));  // no poll: host fake
        if (entry == k_copy)
            for (u32 k = 0; k < 64; k += 4) st<u32>(c, a0 + k, ld<u32>(c, arg<1>(c) + k));  // no poll: host fake
        // The elements begin 16 bytes into the allocated block, behind its header.
        if (entry == k_array_ctor) answers[k_array_ctor] = a0 + 16;
        // A simple rising allocator that rounds each size up to 16, so a request for 20 bytes
        // moves it on by 32. It never reuses memory, and while `heap_next` is 0 the preset answer
        // stands.
        if (entry == k_array_alloc && heap_next != 0) {
            answers[k_array_alloc] = heap_next;
            heap_next += (a0 + 15) & ~15u;
        }
        // The attached package gets its block base at +24 and its offset table at +20. The offsets
        // 0, 0x100 and 0x200 match the three blocks SetUp prepares.
        if (entry == k_attach) {  // a package of three blocks at 0x00360000
            st<u32>(c, a0 + 24, 0x00360000);
            st<u32>(c, a0 + 20, 0x00361000);
            for (u32 n = 0; n < 3; ++n) st<u32>(c, 0x00361000 + 4 * n, 0x100 * n);  // no poll: host fake
        }
    }
    // Stays at -1.0 until the node's method at vtable +116 is called, which separates "never
    // placed" from a height of 0.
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
        // Pairs of a vtable slot and the recorder it leads to; the loop below writes them all to
        // guest memory.
        const std::pair<u32, u32> slots[] = {{k_file_vt + 12, k_fopen}, {k_file_vt + 20, k_fread}, {k_file_vt + 24, k_fbusy},
                                             {k_file_vt + 32, k_fsize},   {k_node_vt + 116, k_node116}, {k_el_vt + 12, k_el12},
                                             {k_el_vt + 16, k_el16},      {k_el_vt + 24, k_el24},   {k_el_vt + 28, k_el28},
                                             {k_list_vt + 32, k_list32},  {k_list_vt + 52, k_list52}, {k_mode_vt + 40, k_m40},
                                             {k_mode_vt + 44, k_m44},     {k_owner_vt + 216, k_create}, {k_owner_vt + 208, k_pool_of},
                                             {k_obj_vt + 88, k_obj_release}, {k_obj_vt + 96, k_obj_busy}, {k_obj_vt + 116, k_obj_place},
                                             {k_slot_vt + 20, k_slot_release}};
        for (auto [at, fn] : slots) st<u32>(ctx(), at, fn);
        // This must come before the writes below, as they place pointers inside the memory being
        // cleared.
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
        // This slot belongs to a table at a fixed guest address, not to one of the fake vtables,
        // so the fake is written into the table itself.
        st<u32>(ctx(), 0x004C9330 + 20, k_before);
        for (u32 i = 0; i < 203; ++i) {  // the links, the end pieces and the chain model
            // Indexes 0 to 199 are the links of the two chains, 200 and 201 their end pieces and
            // 202 the model at +176. Index 150, for instance, is link 50 of chain 1.
            u32 e = i < 200 ? chain_link(k_mode, i / 100, i % 100) : i < 202 ? chain_end(k_mode, i - 200) : k_mode + 176;
            // Each element's sub-objects are laid out within its own 768 bytes: one at +0x100 and
            // the switchable root at +0x200. The highest word used is at +0x214, so neighbouring
            // links do not overwrite each other.
            st<u32>(ctx(), e, e + 0x100);
            st<u32>(ctx(), e + 0x100 + 256, e + 0x200);
            st<u32>(ctx(), e + 0x200 + 16, k_root_vt);
            st<u32>(ctx(), e + 4, e + 0x40);
            st<u32>(ctx(), e + 12, k_el_vt);
            st<u32>(ctx(), e + 0x100 + 276, k_list_vt);
        }
        // Guest memory outside the mode is not covered by the clearing above, so these 16 bytes
        // are reset separately.
        for (u32 g = 0x00500360; g < 0x00500370; ++g) st<u8>(ctx(), g, 0);
        st<u32>(ctx(), k_owner + 272, 0x00370000);
        st<u32>(ctx(), 0x00370000, 0);
        st<u32>(ctx(), 0x0050023C, 0);
        st<u32>(ctx(), k_owner + 260, 0);
        // Only the middle block has a nonzero word at +12, so a test can tell how the code treats
        // the two sorts.
        for (u32 n = 0; n < 3; ++n) st<u32>(ctx(), 0x00360000 + 0x100 * n + 12, n == 1 ? 1 : 0);
        // Chain 0 hangs from node 1 at the origin; its path runs through nodes 2 to 24.
        st<u16>(ctx(), chain_anchor(k_mode, 0), 1);
        st<u16>(ctx(), chain_anchor(k_mode, 1), 0xFFFF);  // chain 1's anchor is missing
        for (u32 k = 0; k < 23; ++k) st<u16>(ctx(), chain_path(k_mode, 0, k), (u16)(2 + k));
        path(0.0f);
        // A node's position is at +112 of its record, the translation row (+48) of the matrix at
        // +64. The 288 selects node 1.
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
            // The call's object is the link's root, which SetUp placed 0x200 above the link
            // itself.
            u32 e = c.a[0] - 0x200;
            // Switches of chain 1, the end pieces and the model fall outside chain 0's range and
            // are left out.
            if (e < chain_link(k_mode, 0, 0) || e > chain_link(k_mode, 0, 99)) continue;
            s[(e - chain_link(k_mode, 0, 0)) / 768] = (int)c.a[1];
        }
        return s;
    }
    f32 length(u32 ch) { return ld_f(ctx(), chain_length(k_mode, ch)); }
    // The point of an entry starts at +16, and its y is 4 bytes further on.
    f32 entry_y(u32 k) { return ld_f(ctx(), k_entries + 112 * k + 16 + 4); }
};

}  // namespace chain_test
}  // namespace modes_e_test
