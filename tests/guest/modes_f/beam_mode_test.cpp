// The beam mode over faked matrix, element, slot and collision services: construction, release
// and destruction, the attached element's hiding and placement, the launch events, the beam's
// growth, stop, fade and end, the oscillating effect records, and the companion.
#include <cmath>

#include "guest/modes_f/modes_f.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

constexpr u32 k_base_ctor = 0x001E87D0, k_base_event = 0x001E8090, k_second_base = 0x001E8070,
              k_overlays = 0x001E85F0, k_members = 0x001E86F0, k_overlay_release = 0x002CEF60, k_free = 0x001004B0,
              k_record_of = 0x00151560, k_by_name = 0x00151580, k_index_map = 0x00158A30, k_sdk_product = 0x00106578,
              k_default = 0x0013AEA0, k_rot_x = 0x00180B40, k_rot_y = 0x0013AE00, k_rot_z = 0x0013AD00,
              k_copy = 0x0013ADA0, k_product = 0x002ABB90, k_row_of = 0x00147BD0, k_unit = 0x00147BA0,
              k_vec_mat = 0x002ACE80, k_scale = 0x002ACFD0, k_normalise = 0x002AD410, k_length = 0x002AD340,
              k_opponent = 0x002EAF00, k_value_set = 0x001B1BD0, k_row_copy = 0x001DFB00, k_translation = 0x001DFA10,
              k_take_slot = 0x00318060, k_sphere = 0x00319D70, k_shape_of = 0x00319D60, k_contacts = 0x003199D0,
              k_effect_release = 0x00318F60, k_set_row3 = 0x00164B80, k_triangle = 0x00156670, k_key = 0x00156650,
              k_get_x = 0x00156620, k_get_y = 0x00156610, k_get_z = 0x00156630, k_get_w = 0x00156640,
              k_collide = 0x0023DCD0, k_sinf = 0x0011F6F0, k_dirty = 0x002A1E20, k_identity = 0x002AC130,
              k_comp_base = 0x001E8730, k_table_build = 0x0030A380, k_points = 0x001E8100, k_count = 0x001E8950,
              k_array_delete = 0x001022C0;
// Invented addresses for the virtual methods of the manager, the beam object and the slot; SetUp
// puts them into the fake vtables.
constexpr u32 k_fighter_of = 0x00D00000, k_pool_owner = 0x00D00010, k_obj_release = 0x00D00020,
              k_obj_busy = 0x00D00030, k_obj_command = 0x00D00040, k_obj_place = 0x00D00050, k_obj_ask = 0x00D00060,
              k_slot_end = 0x00D00070;
constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_fighter = 0x00120000, k_other = 0x00121000,
              k_records = 0x00130000, k_r7 = 0x00140000, k_object = 0x00150000, k_slot = 0x00160000,
              k_pool = 0x00170000, k_battle = 0x00180000, k_anim = 0x00190000, k_table = 0x001A0000,
              k_mgr_matrix = 0x001B0000, k_fmat = 0x001C0000, k_omat = 0x001C1000, k_effect = 0x001D0000;
constexpr u32 k_mgr_vt = 0x00D10000, k_obj_vt = 0x00D10100, k_slot_vt = 0x00D10200;
// The index the faked name lookup answers, so the attached element's record starts 2 x 288 = 576
// bytes into the record array.
constexpr u32 k_element = 2;

// Most of the maths fakes really compute, because the tests check positions, lengths and alphas;
// the other services only record their calls and give preset answers.
class BeamTest : public ModesETest {
protected:
    // These three steer the faked collision query: whether it hits, the kind of surface it reports
    // and the z of the hit point.
    u32 hit_kind = 0;
    f32 hit_z = 0.0f;
    bool hits = false;
    static void identity(GuestContext* c, u32 m) {
        for (u32 i = 0; i < 16; ++i) st_f(c, m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
    }
    // The sum is built in a local array, so the output may be the same matrix as either input.
    // Vectors are rows here: translation sits in row 3 and the left matrix is applied first.
    static void product(GuestContext* c, u32 out, u32 a, u32 b) {
        f32 r[16] = {};
        for (u32 i = 0; i < 4; ++i)  // no poll: host fake
            for (u32 j = 0; j < 4; ++j)  // no poll: host fake
                for (u32 k = 0; k < 4; ++k) r[4 * i + j] += ld_f(c, a + 16 * i + 4 * k) * ld_f(c, b + 16 * k + 4 * j);  // no poll: host fake
        for (u32 i = 0; i < 16; ++i) st_f(c, out + 4 * i, r[i]);  // no poll: host fake
    }
    void effects(GuestContext* c, u32 entry) override {
        u32 a0 = arg<0>(c), a1 = arg<1>(c), a2 = arg<2>(c), a3 = arg<3>(c);
        if (entry == k_default || entry == k_identity) identity(c, a0);
        // Builds an identity matrix whose row 3 is the given vector.
        if (entry == k_translation) {
            identity(c, a0);
            st128(c, a0 + 48, ld128(c, a1));
        }
        // The reverse direction: the translation row of the matrix is copied out to a vector.
        if (entry == k_row_copy) st128(c, a0, ld128(c, a1 + 48));
        if (entry == k_copy)
            for (u32 k = 0; k < 64; k += 16) st128(c, a0 + k, ld128(c, a1 + k));  // no poll: host fake
        if (entry == k_set_row3) st128(c, a0 + 48, ld128(c, a1));
        if (entry == k_product || entry == k_sdk_product) product(c, a0, a1, a2);
        if (entry == k_row_of) answers[k_row_of] = a0 + 48;
        if (entry == k_unit) vec(a0, 0.0f, 0.0f, 0.0f, 1.0f);
        // The array base is read from +900 of the manager part, and only the low 16 bits of the
        // index count, so upper bits left in the register do no harm.
        if (entry == k_record_of) answers[k_record_of] = ld<u32>(c, a0 + 900) + 288 * (a1 & 0xFFFF);
        // Row vector times matrix over all four components, built locally so that the output may
        // overlap the input.
        if (entry == k_vec_mat) {
            f32 r[4] = {};
            for (u32 j = 0; j < 4; ++j)  // no poll: host fake
                for (u32 k = 0; k < 4; ++k) r[j] += ld_f(c, a1 + 4 * k) * ld_f(c, a2 + 16 * k + 4 * j);  // no poll: host fake
            for (u32 j = 0; j < 4; ++j) st_f(c, a0 + 4 * j, r[j]);  // no poll: host fake
        }
        // The factor arrives in $f12, the first float argument, and the fourth component is scaled
        // as well.
        if (entry == k_scale)
            for (u32 k = 0; k < 4; ++k) st_f(c, a0 + 4 * k, ld_f(c, a1 + 4 * k) * c->fpr[12]);  // no poll: host fake
        // Both work on x, y and z only, so normalising leaves the fourth component as it was.
        // There is no guard for a zero vector, which would be divided by zero.
        if (entry == k_normalise || entry == k_length) {
            f32 n = 0;
            for (u32 k = 0; k < 3; ++k) n += ld_f(c, a0 + 4 * k) * ld_f(c, a0 + 4 * k);  // no poll: host fake
            n = std::sqrt(n);
            if (entry == k_length) ret_f(c, n);
            else
                for (u32 k = 0; k < 3; ++k) st_f(c, a0 + 4 * k, ld_f(c, a0 + 4 * k) / n);  // no poll: host fake
        }
        if (entry == k_shape_of) answers[k_shape_of] = a0 + 32;
        const u32 readers[4] = {k_get_x, k_get_y, k_get_z, k_get_w};
        for (u32 k = 0; k < 4; ++k)  // no poll: host fake
            if (entry == readers[k]) ret_f(c, ld_f(c, a0 + 4 * k));
        // A hit keeps the x and y of the query's first point and replaces only z. With the
        // identity matrices of these tests the beam runs along z, so `hit_z` acts as the hit
        // distance. On a miss neither output is written.
        if (entry == k_collide) {
            answers[k_collide] = hits ? 1u : 0u;
            if (hits) {
                vec(a2, ld_f(c, a1), ld_f(c, a1 + 4), hit_z);
                st<u32>(c, a3 + 64, hit_kind);
            }
        }
        if (entry == k_sinf) ret_f(c, std::sin(c->fpr[12]));
    }
    void SetUp() override {
        install({k_base_ctor, k_base_event, k_second_base, k_overlays, k_members, k_overlay_release, k_free,
                 k_record_of, k_by_name, k_index_map, k_sdk_product, k_default, k_rot_x, k_rot_y, k_rot_z, k_copy,
                 k_product, k_row_of, k_unit, k_vec_mat, k_scale, k_normalise, k_length, k_opponent, k_value_set,
                 k_row_copy, k_translation, k_take_slot, k_sphere, k_shape_of, k_contacts, k_effect_release,
                 k_set_row3, k_triangle, k_key, k_get_x, k_get_y, k_get_z, k_get_w, k_collide, k_sinf, k_dirty,
                 k_identity, k_comp_base, k_table_build, k_points, k_count, k_array_delete, k_fighter_of,
                 k_pool_owner, k_obj_release, k_obj_busy, k_obj_command, k_obj_place, k_obj_ask, k_slot_end});
        // This has to be set before the constructor runs, since the constructor looks the element
        // up by name and keeps the index.
        answers[k_by_name] = k_element;
        call(ctx(), func_00344E70, 0u, k_mode, k_manager);
        // The base constructor is a fake that stores nothing, so the owner is filled in by hand.
        GameMode::owner.set(ctx(), k_mode, k_manager);
        st<u32>(ctx(), k_manager + 276, k_mgr_vt);
        st<u32>(ctx(), k_mgr_vt + 212, k_fighter_of);
        st<u32>(ctx(), k_mgr_vt + 208, k_pool_owner);
        answers[k_fighter_of] = k_fighter;
        answers[k_opponent] = k_other;
        answers[k_pool_owner] = k_pool;
        answers[k_take_slot] = k_slot;
        answers[k_obj_busy] = 1;
        answers[k_index_map] = k_r7;
        st<u32>(ctx(), k_manager + 900, k_records);
        // The same records are reachable through the fighter, whose manager part starts at +128.
        st<u32>(ctx(), k_fighter + 128 + 900, k_records);
        ModeManager::matrix.set(ctx(), k_manager, k_mgr_matrix);
        identity(ctx(), k_mgr_matrix);
        st<u32>(ctx(), k_fighter + 44, k_fmat);
        st<u32>(ctx(), k_other + 44, k_omat);
        vec(k_fmat + 48, 0.0f, 0.0f, 0.0f);
        // The opponent is 50 units from the fighter at the origin, which gives the round launch
        // direction (0.6, 0, 0.8).
        vec(k_omat + 48, 30.0f, 0.0f, 40.0f);
        u32 el = k_records + 288 * k_element;
        identity(ctx(), el + 64);
        // The element's world matrix is at +64 in its record, so this puts its position at (1, 2,
        // 3).
        vec(el + 64 + 48, 1.0f, 2.0f, 3.0f);
        st<u32>(ctx(), k_object + 144, k_obj_vt);
        const std::pair<u32, u32> obj_slots[] = {{88, k_obj_release}, {96, k_obj_busy}, {104, k_obj_command},
                                                 {116, k_obj_place}, {124, k_obj_ask}};
        for (auto [at, fn] : obj_slots) st<u32>(ctx(), k_obj_vt + at, fn);  // no poll: test set-up
        st<u32>(ctx(), k_slot + 624, k_slot_vt);
        st<u32>(ctx(), k_slot_vt + 20, k_slot_end);
        st<u32>(ctx(), battle_state_ptr, k_battle);
        // One unit per step keeps the numbers simple: lengths grow by C4 and ages by 1.
        ModesEBattle::time_step.set(ctx(), k_battle, 1.0f);
        st_f(ctx(), k_pool + 30272, 4.0f);
        st_f(ctx(), 0x004FFFA8, 0.0f);   // G1
        // The height at which a launched beam object is placed, in place of the element's own
        // height.
        st_f(ctx(), 0x004FFF9C, 7.0f);   // G2
        // Sets the fade: the alpha is steady from age 5, and the beam's end comes at age 5 + 30 =
        // 35.
        st_f(ctx(), 0x00413F10, 5.0f);   // L
        // Growth per time unit, with the longest length in the next line: 10, then 20, then 25
        // instead of 30.
        st_f(ctx(), 0x004B42F0, 10.0f);  // C4
        st_f(ctx(), 0x004B42E8, 25.0f);  // C5
        st_f(ctx(), 0x004FFFA0, 0.8f);   // G3
        st_f(ctx(), 0x004FFFA4, 90.0f);  // G4
        identity(ctx(), k_object);
        // Drops the calls made during construction, so each test counts only its own.
        calls.clear();
    }
    u32 rec(u32 i) { return k_mode + BeamMode::beams + BeamRecord::size * i; }
    u32 element() { return k_records + 288 * k_element; }
    // Advances record 0 directly by one time unit, without going through the mode's own update.
    void step() { call(ctx(), func_003436E0, 0u, rec(0), k_manager, 0u, 1.0f); }
    // Searches backwards for the latest command 3 and reads the fourth component of its vector.
    // The memory is read now, not when the call was made, so ask before another step can reuse it.
    // -1.0 means no such command was recorded.
    f32 last_alpha() {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)  // no poll: test helper
            if (it->fn == k_obj_command && it->a[1] == 3) return ld_f(ctx(), it->a[2] + 12);
        return -1.0f;
    }
};

TEST_F(BeamTest, ConstructionReleaseAndDestruction) {
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), BeamMode::vt_mode.eu);
    EXPECT_EQ(BeamMode::element.get(ctx(), k_mode), k_element);
    EXPECT_EQ(BeamMode::hidden.get(ctx(), k_mode), 0);
    // A record whose object word is 0 keeps its slot; held effect records are released.
    BeamRecord::slot.set(ctx(), rec(1), k_slot);
    // Record 2 has both an object and a slot and record 1 has a slot alone, so exactly one release
    // of each kind is expected.
    BeamRecord::object.set(ctx(), rec(2), k_object);
    BeamRecord::slot.set(ctx(), rec(2), k_slot);
    // Phase entries are 8 bytes each. Using entry 19 shows that the release loop reaches that far,
    // not just the first entries.
    PhaseSlot::record.set(ctx(), k_mode + BeamMode::phases + 8 * 19, k_effect);
    call(ctx(), func_00344A90, 0u, k_mode);
    EXPECT_EQ(of(k_slot_end).size(), 1u);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(BeamRecord::slot.get(ctx(), rec(1)), k_slot);
    EXPECT_EQ(of(k_effect_release).at(0).a[0], k_effect);
    EXPECT_EQ(PhaseSlot::record.get(ctx(), k_mode + BeamMode::phases + 8 * 19), 0u);
    // 0x10000 sets a bit above the low halfword and must not free the memory. The destructor can
    // run three times on one mode because the free is faked.
    const struct { u32 flags; size_t frees; } cases[] = {{0, 0}, {1, 1}, {0x10000, 0}};
    for (auto c : cases) {
        calls.clear();
        call(ctx(), func_00343630, 0u, k_mode, c.flags);
        EXPECT_EQ(of(k_free).size(), c.frees) << c.flags;
    }
}

TEST_F(BeamTest, HidingCollapsesTheElementAndAMissingNameIsLeftAlone) {
    u32 el = element();
    // A value that is neither 0 nor 1 in each word makes it visible exactly which words the
    // collapse writes.
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), el + 4 * i, 2.0f);  // no poll: test set-up
    // 0x100 has an empty low byte, so it counts as a request not to hide.
    call(ctx(), func_00344910, 0u, k_mode, 0x100u);
    EXPECT_EQ(BeamMode::hidden.get(ctx(), k_mode), 0);
    EXPECT_EQ(ld_f(ctx(), el), 2.0f);
    call(ctx(), func_00344910, 0u, k_mode, 1u);
    // Collapsing leaves zeros everywhere except the last diagonal word, which remains 1.0.
    for (u32 i = 0; i < 15; ++i) EXPECT_EQ(ld_f(ctx(), el + 4 * i), 0.0f) << i;
    EXPECT_EQ(ld_f(ctx(), el + 60), 1.0f);
    EXPECT_EQ(of(k_dirty).at(0).a[0], el);
    // While hidden the attachment step collapses it again.
    calls.clear();
    call(ctx(), func_003445C0, 0u, k_mode);
    EXPECT_EQ(of(k_dirty).size(), 1u);
    // 0xFFFF is the index for a name that was not found. The hidden flag is still set, but no
    // record may be looked up with that index.
    BeamMode::element.set(ctx(), k_mode, 0xFFFF);
    calls.clear();
    call(ctx(), func_00344910, 0u, k_mode, 1u);
    EXPECT_EQ(BeamMode::hidden.get(ctx(), k_mode), 1);
    EXPECT_EQ(of(k_dirty).size(), 0u);
    EXPECT_EQ(of(k_record_of).size(), 0u);
}

TEST_F(BeamTest, AttachmentFollowsEntrySevenUnlessAnimated) {
    u32 anim_obj = k_anim + 0x100, layout = k_anim + 0x200, el = element();
    // The path to the element's own animation: manager +772 gives the layout, its +52 the table,
    // and word +4 of the 16-byte table entry the animation object. The halfword at +16 of the +732
    // object switches attachment on.
    st<u32>(ctx(), k_manager + 732, k_anim);
    st<u32>(ctx(), k_manager + 772, layout);
    st<u32>(ctx(), layout + 52, k_table);
    identity(ctx(), k_r7 + 64);
    vec(k_r7 + 64 + 48, 4.0f, 5.0f, 6.0f);
    st<u16>(ctx(), k_anim + 16, 0);
    call(ctx(), func_003445C0, 0u, k_mode);
    EXPECT_EQ(ld_f(ctx(), el + 64 + 48), 1.0f);  // the layout is off: nothing written
    st<u16>(ctx(), k_anim + 16, 1);
    st<u32>(ctx(), k_table + 16 * k_element + 4, anim_obj);
    // The low halfword is 2, so the element counts as animated. The later 0x00010000 has a low
    // halfword of 0 and lets the attachment take over, though its upper half is still set.
    st<u32>(ctx(), anim_obj + 8, 0x00010002);
    call(ctx(), func_003445C0, 0u, k_mode);
    EXPECT_EQ(ld_f(ctx(), el + 64 + 48), 1.0f);  // the element's own animation drives it
    st<u32>(ctx(), anim_obj + 8, 0x00010000);
    call(ctx(), func_003445C0, 0u, k_mode);
    // Zero angles (unturned) and a zero offset: the world matrix is entry 7's.
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ld_f(ctx(), el + 64 + 4 * i), ld_f(ctx(), k_r7 + 64 + 4 * i)) << i;
    // An offset of 1 along x moves the element from entry 7's x of 4 to 5.
    vec(0x004B9DC0, 1.0f, 0.0f, 0.0f, 1.0f);
    call(ctx(), func_003445C0, 0u, k_mode);
    EXPECT_EQ(ld_f(ctx(), el + 64 + 48), 5.0f);
}

TEST_F(BeamTest, LaunchFillsTheFirstFreeRecordAtTheLaunchHeight) {
    // A nonzero object word is all that marks a record as in use; this value is never followed as
    // a pointer.
    BeamRecord::object.set(ctx(), rec(0), 0x1234);
    call(ctx(), func_00344B60, 0u, k_mode, k_object, 533u, 0u);
    EXPECT_EQ(BeamRecord::object.get(ctx(), rec(1)), k_object);
    EXPECT_EQ(BeamRecord::object.get(ctx(), rec(2)), 0u);
    const Call place = of(k_obj_place).at(0);
    EXPECT_FLOAT_EQ(ld_f(ctx(), place.a[1] + 48), 1.0f + 0.06f);  // 0.1 x the direction (0.6, 0, 0.8)
    EXPECT_FLOAT_EQ(ld_f(ctx(), place.a[1] + 56), 3.0f + 0.08f);
    // x and z start from the element's position, but y is the launch height 7.0 and not the
    // element's 2.0.
    EXPECT_EQ(ld_f(ctx(), place.a[1] + 52), 7.0f);
    EXPECT_EQ(of(k_obj_command).at(0).a[1], 5u);
    // The second command carries alpha 0, so a new beam starts fully transparent.
    EXPECT_EQ(ld_f(ctx(), of(k_obj_command).at(1).a[2] + 12), 0.0f);
    EXPECT_EQ(BeamRecord::slot.get(ctx(), rec(1)), k_slot);
    // The slot keeps the element's height of 2, unlike the object, which was placed at 7.
    EXPECT_EQ(ld_f(ctx(), k_slot + 560 + 52), 2.0f);
    EXPECT_EQ(of(k_sphere).at(0).f[0], 4.0f);
    // All three in use: nothing launched, but the fighter is asked once.
    BeamRecord::object.set(ctx(), rec(2), 0x1234);
    calls.clear();
    call(ctx(), func_00344B60, 0u, k_mode, k_object, 533u, 0u);
    EXPECT_EQ(of(k_fighter_of).size(), 1u);
    EXPECT_EQ(of(k_obj_place).size(), 0u);
    // Without a pool owner the beam has no slot.
    BeamRecord::object.set(ctx(), rec(2), 0);
    answers[k_pool_owner] = 0;
    call(ctx(), func_00344B60, 0u, k_mode, k_object, 533u, 0u);
    EXPECT_EQ(BeamRecord::slot.get(ctx(), rec(2)), 0u);
}

TEST_F(BeamTest, OtherEventsAndThePhaseSlots) {
    answers[k_obj_ask] = 1;
    call(ctx(), func_00344B60, 0u, k_mode, k_object, 554u, 0u);
    EXPECT_EQ(of(k_value_set).at(0).a[0], k_object);
    // An event the mode does not handle itself goes on to the base handler with its last argument
    // intact.
    call(ctx(), func_00344B60, 0u, k_mode, k_object, 534u, 9u);
    EXPECT_EQ(of(k_base_event).at(0).a[3], 9u);
    // Events 541 and 545 each take the next phase entry, even for the same effect record, while
    // 546 goes to the second base handler.
    call(ctx(), func_003449C0, 0u, k_mode, k_effect, 541u, 0u);
    call(ctx(), func_003449C0, 0u, k_mode, k_effect, 545u, 0u);
    EXPECT_EQ(PhaseSlot::record.get(ctx(), k_mode + BeamMode::phases + 8), k_effect);
    call(ctx(), func_003449C0, 0u, k_mode, k_effect, 546u, 0u);
    EXPECT_EQ(of(k_second_base).size(), 1u);
    // The value oscillates by 0.25 sin(phase), the phase advancing by pi x G4 / 180 per unit.
    st<u32>(ctx(), k_effect, 1);
    st_f(ctx(), k_effect + 68, 1.0f);
    // Clears the second hold on the same effect, which would otherwise be moved twice in each
    // update.
    PhaseSlot::record.set(ctx(), k_mode + BeamMode::phases + 8, 0);
    call(ctx(), func_00344CF0, 0u, k_mode, 0.5f);
    EXPECT_EQ(ld_f(ctx(), k_effect + 68), 1.0f);
    // The first update used phase 0 and added nothing. The phase then moved by pi x 90 / 180 = pi
    // / 2, so this one gives 1.0 + 0.25 x 1 = 1.25. The pace is the battle's time step of 1.0; the
    // 0.5 argument would have led to about 1.18.
    call(ctx(), func_00344CF0, 0u, k_mode, 0.5f);
    EXPECT_FLOAT_EQ(ld_f(ctx(), k_effect + 68), 1.25f);
    // With the first word at 0 the effect is over, so its entry is released and emptied.
    st<u32>(ctx(), k_effect, 0);
    call(ctx(), func_00344CF0, 0u, k_mode, 0.5f);
    EXPECT_EQ(PhaseSlot::record.get(ctx(), k_mode + BeamMode::phases), 0u);
    EXPECT_EQ(of(k_effect_release).size(), 1u);
    // Without a battle state there is no time step to use, and the overlay call is the only one
    // left.
    st<u32>(ctx(), battle_state_ptr, 0);
    calls.clear();
    call(ctx(), func_00344CF0, 0u, k_mode, 0.5f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fn, k_overlays);
}

TEST_F(BeamTest, BeamGrowsStopsFadesAndEnds) {
    // The record is filled by hand, so the growth starts from length 0 without a launch.
    BeamRecord::object.set(ctx(), rec(0), k_object);
    BeamRecord::slot.set(ctx(), rec(0), k_slot);
    step();
    EXPECT_EQ(BeamRecord::length.get(ctx(), rec(0)), 10.0f);
    EXPECT_EQ(last_alpha(), 0.0f);
    EXPECT_EQ(ld<u32>(ctx(), of(k_collide).at(0).a[3] + 72), 0x7F7F7F7Fu);
    // The slot travels with the far end of the beam: its z equals the current length.
    EXPECT_EQ(ld_f(ctx(), k_slot + 560 + 56), 10.0f);
    step();
    step();  // 30 is held at the maximum 25
    EXPECT_EQ(BeamRecord::length.get(ctx(), rec(0)), 25.0f);
    EXPECT_FLOAT_EQ(last_alpha(), 0.2f);
    // A kind-3 surface does not stop it; another kind stops it at 1.0 past the hit distance.
    hits = true;
    hit_kind = 3;
    hit_z = 4.0f;
    step();
    EXPECT_EQ(BeamRecord::stopped.get(ctx(), rec(0)), 0);
    hit_kind = 0x12;
    step();
    EXPECT_EQ(BeamRecord::stopped.get(ctx(), rec(0)), 1);
    // The hit is at 4.0, so the beam ends at 4.0 + 1.0 = 5.0, shorter than the 25 it had reached.
    EXPECT_EQ(BeamRecord::length.get(ctx(), rec(0)), 5.0f);
    calls.clear();
    step();
    // Once the beam has stopped, its length is fixed and no further collision query is made.
    EXPECT_EQ(of(k_collide).size(), 0u);
    EXPECT_EQ(last_alpha(), 0.8f);  // held from L = 5
    // A slot reporting contacts is let go.
    answers[k_contacts] = 1;
    step();
    EXPECT_EQ(BeamRecord::slot.get(ctx(), rec(0)), 0u);
    // Setting the age directly jumps to the fade-out: T2 is 5 + 30 = 35, so the alpha is (35 - 30)
    // / 10 = 0.5.
    BeamRecord::age.set(ctx(), rec(0), 30.0f);
    step();
    EXPECT_FLOAT_EQ(last_alpha(), 0.5f);  // fading out: (T2 - 30) / 10 with T2 = L + 30
    BeamRecord::age.set(ctx(), rec(0), 35.0f);
    calls.clear();
    step();
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    // Release is only requested at this point. The record keeps its object while that still
    // reports busy, so the record cannot be given to a new launch too early.
    EXPECT_EQ(BeamRecord::object.get(ctx(), rec(0)), k_object);
    answers[k_obj_busy] = 0x100;  // done: the low byte is 0
    step();
    EXPECT_EQ(BeamRecord::object.get(ctx(), rec(0)), 0u);
}

TEST_F(BeamTest, CompanionDrawsOnRequestAndDestroys) {
    constexpr u32 comp = 0x001E0000;
    call(ctx(), func_00345220, 0u, comp, k_manager);
    // The companion's base constructor is faked, so its manager word is stored by hand.
    st<u32>(ctx(), comp + 4, k_manager);
    EXPECT_EQ(ld<u32>(ctx(), comp + 20), 0x004DF370u);
    EXPECT_EQ(of(k_table_build).at(0).a[2], 0x004B9DA8u);
    call(ctx(), func_00345170, 0u, comp, 1.0f);
    EXPECT_EQ(of(k_points).size(), 0u);
    call(ctx(), func_00345280, 0u, comp, 1u);
    EXPECT_EQ(of(k_free).size(), 1u);
}

// The Japanese records of the bodies that need no release's data: reached at their addresses.
TEST_F(ModesETest, JapaneseTablesAndForwarderRunAtTheirAddresses) {
    constexpr u32 k_slot112 = 0x00D00000, k_mode = 0x00100000, k_vt = 0x00D10000;
    install_jp({k_slot112});
    for (u32 address : {0x0034A930u, 0x0034A2F0u, 0x0034C9A0u}) {
        // The call goes through a raw address, and each of the three bodies answers its argument
        // plus 8.
        call_ptr(ctx(), address, 0u, 0x2000u);
        EXPECT_EQ(reg(ctx(), V0), 0x2008u) << std::hex << address;
    }
    // The forwarder hands its arguments to the mode's own slot +112.
    GameMode::vtable.set(ctx(), k_mode, k_vt);
    st<u32>(ctx(), k_vt + 112, k_slot112);
    // The 5 must come back through the forwarder, which shows that it passes on the result as well
    // as the arguments.
    answers[k_slot112] = 5;
    call_ptr(ctx(), 0x00349610, 0u, k_mode, 1u, 2u, 3u);
    ASSERT_EQ(of(k_slot112).size(), 1u);
    EXPECT_EQ(of(k_slot112)[0].a[3], 3u);
    EXPECT_EQ(reg(ctx(), V0), 5u);
}

}  // namespace
}  // namespace modes_e_test
