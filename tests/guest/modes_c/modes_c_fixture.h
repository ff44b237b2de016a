// The game-mode classes C fixture: the combat part of modes_a's fixture with the real holders and
// game-mode base, the scene objects' class table planted with recording fakes, the overlay and
// free services faked, and the battle pointer set.
#pragma once
#include <array>
#include <cmath>
#include <deque>
#include <set>

#include "guest/modes_c/modes_c.h"
#include "tests/guest/modes_a/modes_a_fixture.h"
#include "tests/guest/modes_d/matrix_fakes.h"

namespace modes_c_test {

using namespace modes_a_test;
using modes_d_test::fake_matrix_copy;
using modes_d_test::fake_matrix_translate;

constexpr u32 k_obj_vt = 0x00D80000;
constexpr u32 k_release = 0x00D80100, k_busy = 0x00D80110, k_param = 0x00D80120, k_place = 0x00D80130,
              k_attach = 0x00D80140;
constexpr u32 k_own_create = 0x00D100F0;
constexpr u32 k_default = 0x0013AEA0, k_translate = 0x00164B80, k_copy = 0x0013ADA0, k_rotate_y = 0x0013AE00,
              k_heading = 0x001481D0, k_impact = 0x0023C3F0, k_sound = 0x002E4240, k_sound_at = 0x002E45D0,
              k_random = 0x00194460, k_z_axis = 0x00147B10, k_floor = 0x0023D350, k_vu_apply = 0x001064F8,
              k_row3 = 0x00147BD0, k_unit = 0x00147BA0, k_query = 0x0023DCD0, k_translation_row = 0x001DFB00,
              k_translation_matrix = 0x001DFA10;
constexpr u32 k_free = 0x001004B0, k_overlay_release = 0x002CEF60, k_overlay_step = 0x002CED50,
              k_overlay_start = 0x002CEE10;

class ModesCTest : public CombatTest {
protected:
    std::set<u32> idle;  // objects whose busy query answers 0

protected:
    std::deque<u32> creates, randoms;
    u32 next_object = 0x00700000;
    std::vector<std::array<f32, 4>> placed;  // row 3 of each placement
    std::vector<f32> yaws;
    bool auto_create = true;


    void SetUp() override {
        CombatTest::SetUp();
        install_modes_c(0);
    }
    void install_modes_c(int release, std::vector<GuestFunctionRecord> extra = {}) {
        // A test's own fake at an address takes its place: one record per address.
        auto taken = [&extra](u32 a) {
            for (const GuestFunctionRecord& r : extra)  // no poll: host set-up
                if (r.address == a) return true;
            return false;
        };
        for (u32 a : {k_release, k_param, k_place, k_attach, k_free, k_overlay_release, k_overlay_step,
                      k_overlay_start, 0x002CEFA0u, 0x002CED40u, 0x002CEEA0u, 0x002CEEE0u, 0x002CEF10u})
            if (!taken(a) && (!testing_support::in_program_code(a) || testing_support::program_has(release, a)))
                extra.push_back({a, 4, fake, "service"});  // the Japanese program has no overlay services there
        if (!taken(k_busy)) extra.push_back({k_busy, 4, fake_busy, "busy"});
        install(release, extra);
        st<u32>(ctx(), k_obj_vt + 88, k_release);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), k_obj_vt + 120, k_attach);
        st<u32>(ctx(), battle_state_ptr, k_battle);
    }
    static void fake_busy(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, static_cast<ModesCTest*>(current())->idle.count(arg<0>(ctx)) ? 0 : 1);
    }
    // The scene services: creation, placement, matrices, turns, random values and the VU0 transform.
    void install_scene(std::vector<GuestFunctionRecord> extra = {}) {
        for (u32 a : {k_impact, k_sound, k_sound_at, k_heading, k_floor, k_query})
            extra.push_back({a, 4, fake, "service"});
        extra.push_back({k_own_create, 4, fake_create, "create"});
        extra.push_back({k_place, 4, fake_place_object, "place"});
        extra.push_back({k_default, 4, fake_identity, "default matrix"});
        extra.push_back({k_translate, 4, fake_matrix_translate, "translation"});
        extra.push_back({k_copy, 4, fake_matrix_copy, "matrix copy"});
        extra.push_back({k_rotate_y, 4, fake_rotate_y, "rotate about y"});
        extra.push_back({k_random, 4, fake_random, "random"});
        extra.push_back({k_z_axis, 4, fake_z_axis, "z axis"});
        extra.push_back({k_vu_apply, 4, fake_vu_apply, "vector times matrix"});
        extra.push_back({k_row3, 4, fake_row3, "row 3"});
        extra.push_back({k_unit, 4, fake_unit_point, "unit point"});
        extra.push_back({k_translation_row, 4, fake_translation_row, "translation row of a matrix"});
        extra.push_back({k_translation_matrix, 4, fake_translation_matrix, "translation matrix"});
        install_modes_c(0, extra);
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_own_create);
        build_combat(k_combat_a);
        st<u32>(ctx(), k_battle + 660, 0x77);
        st<u32>(ctx(), k_battle + 692, 0x88);
        st<u32>(ctx(), k_battle + 680, 0x99);
        st_f(ctx(), k_battle + 632, 1.0f);
        st_f(ctx(), k_combat_a + 30272, 2.5f);
    }
    static void fake_translation_row(GuestContext* ctx, u32) {
        for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, arg<0>(ctx) + k, ld<u32>(ctx, arg<1>(ctx) + 48 + k));  // no poll: host fake
    }
    static void fake_translation_matrix(GuestContext* ctx, u32) {
        u32 m = arg<0>(ctx);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, m + 48 + k, ld<u32>(ctx, arg<1>(ctx) + k));  // no poll: host fake
    }
    static ModesCTest* me() { return static_cast<ModesCTest*>(current()); }
    static u32 pop(std::deque<u32>& q) {
        u32 v = 0;
        if (!q.empty()) {
            v = q.front();
            q.pop_front();
        }
        return v;
    }
    // Creates a scene object with the planted class table, unless `creates` says otherwise.
    static void fake_create(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ModesCTest* t = me();
        u32 v = t->creates.empty() ? (t->auto_create ? t->next_object : 0) : pop(t->creates);
        if (v == t->next_object && v != 0) t->next_object += 0x100;
        if (v != 0) st<u32>(ctx, v + 144, k_obj_vt);
        ret(ctx, v);
    }
    // The object takes the matrix as its local matrix.
    static void fake_place_object(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 o = arg<0>(ctx), m = arg<1>(ctx);
        for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, o + k, ld<u32>(ctx, m + k));  // no poll: host fake
        me()->placed.push_back({ld_f(ctx, m + 48), ld_f(ctx, m + 52), ld_f(ctx, m + 56), ld_f(ctx, m + 60)});
    }
    // A real turn about y, so the fan's directions can be checked.
    static void fake_rotate_y(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        u32 m = arg<0>(ctx);
        f32 a = ld_f(ctx, arg<1>(ctx));
        me()->yaws.push_back(a);
        f32 c = std::cos(a), s = std::sin(a);
        f32 r[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
        f32 out[16] = {};
        for (u32 i = 0; i < 4; ++i)  // no poll: host fake
            for (u32 j = 0; j < 4; ++j)  // no poll: host fake
                for (u32 k = 0; k < 4; ++k) out[4 * i + j] += r[4 * i + k] * ld_f(ctx, m + 16 * k + 4 * j);  // no poll: host fake
        for (u32 k = 0; k < 16; ++k) st_f(ctx, m + 4 * k, out[k]);  // no poll: host fake
    }
    static void fake_random(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, pop(me()->randoms));
    }
    static void fake_z_axis(GuestContext* ctx, u32) {
        for (u32 k = 0; k < 3; ++k) st_f(ctx, arg<0>(ctx) + 4 * k, ld_f(ctx, arg<1>(ctx) + 32 + 4 * k));  // no poll: host fake
        st_f(ctx, arg<0>(ctx) + 12, 1.0f);
    }
    static void fake_vu_apply(GuestContext* ctx, u32) {
        u32 out = arg<0>(ctx), m = arg<1>(ctx), v = arg<2>(ctx);
        f32 r[4] = {};
        for (u32 c = 0; c < 4; ++c)  // no poll: host fake
            for (u32 k = 0; k < 4; ++k) r[c] += ld_f(ctx, v + 4 * k) * ld_f(ctx, m + 16 * k + 4 * c);  // no poll: host fake
        for (u32 c = 0; c < 4; ++c) st_f(ctx, out + 4 * c, r[c]);  // no poll: host fake
    }
    static void fake_row3(GuestContext* ctx, u32) { ret(ctx, arg<0>(ctx) + 48); }
    static void fake_target_matrix(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, arg<0>(ctx) + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        st_f(ctx, arg<0>(ctx) + 48, 20.0f);
        st_f(ctx, arg<0>(ctx) + 56, 30.0f);
    }
    // A scene object with the planted class table.
    u32 object(u32 at) {
        st<u32>(ctx(), at + 144, k_obj_vt);
        return at;
    }
    // The objects a fake at `fn` was called on, in order.
    std::vector<u32> targets(u32 fn) const {
        std::vector<u32> r;
        for (const Call& c : calls_to(fn)) r.push_back(c.a[0]);
        return r;
    }
};

}  // namespace modes_c_test
