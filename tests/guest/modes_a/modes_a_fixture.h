// A FighterCombat part built in synthetic guest memory with the real volume and slot
// constructors, the class tables planted at their guest addresses, and recording host fakes for
// the services of other areas (matrix helpers computed on the host, geometry tests answering as
// a test sets them).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "guest/modes_a/modes_a.h"
#include "tests/guest/mode_manager/jp_mode_services.h"
#include "tests/support/guest_harness.h"

#ifndef MODES_GUEST_TABLES
#define MODES_GUEST_TABLES g_modesa_guest_tables
#endif
extern const GuestTableSet MODES_GUEST_TABLES;

namespace modes_a_test {

using namespace guest;
using namespace jp_game_mode;

struct Call {
    u32 fn;
    u32 a[6];
    f32 f[3];
};


// Guest addresses of the test's objects.
constexpr u32 k_fighter_a = 0x00200000, k_fighter_b = 0x00210000;
constexpr u32 k_combat_a = k_fighter_a + FighterCombat::fighter_offset, k_combat_b = k_fighter_b + FighterCombat::fighter_offset;
constexpr u32 k_combat_vt = 0x00D00000;
constexpr u32 k_battle = 0x00300000;
// Host fakes of the combat part's virtual operations.
constexpr u32 k_pool_owner = 0x00D10000, k_fighter_of = 0x00D10010, k_create = 0x00D10020, k_hit_given = 0x00D10030,
              k_hit_taken = 0x00D10040;

// Services of other areas the combat code calls, faked at their addresses.
constexpr u32 k_unit_point = 0x00149480, k_identity = 0x002AC130, k_vec_mat = 0x002ACE80, k_mat_mul = 0x002ABB90,
              k_vec_scale = 0x002ACFD0, k_dot = 0x002AD2E0, k_normalise = 0x002AD410, k_seg_quad = 0x001480A0,
              k_sphere_quad = 0x001480F0, k_seg_sphere = 0x00148140, k_seg_seg = 0x00148190, k_rotate = 0x00158980,
              k_object_set = 0x001E67A0, k_tell_mode = 0x001E76C0, k_time_up = 0x002F5CA0, k_level_factor = 0x00309F20;

class CombatTest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;
    std::vector<Call> calls;
    std::map<u32, u32> answers;  // fake address -> $v0
    std::map<u32, f32> float_answers;  // fake address -> $f0
    GuestContext* ctx() { return &h.ctx; }

    void SetUp() override { install(0); }
    void TearDown() override {
        current() = nullptr;
    }
    static CombatTest*& current() {
        static CombatTest* t = nullptr;
        return t;
    }

    static void fake(GuestContext* ctx, u32 entry);
    static void fake_identity(GuestContext* ctx, u32) {
        u32 m = arg<0>(ctx);
        for (u32 k = 0; k < 16; ++k) st_f(ctx, m + 4 * k, k % 5 == 0 ? 1.0f : 0.0f);  // no poll: host fake
        ret(ctx, m);
    }
    static void fake_unit_point(GuestContext* ctx, u32) { vector4_unit_point(ctx, arg<0>(ctx)); }
    static void fake_vec_mat(GuestContext* ctx, u32) {
        u32 out = arg<0>(ctx), v = arg<1>(ctx), m = arg<2>(ctx);
        f32 r[4] = {};
        for (u32 c = 0; c < 4; ++c)  // no poll: host fake
            for (u32 k = 0; k < 4; ++k) r[c] += ld_f(ctx, v + 4 * k) * ld_f(ctx, m + 16 * k + 4 * c);  // no poll: host fake
        for (u32 c = 0; c < 4; ++c) st_f(ctx, out + 4 * c, r[c]);  // no poll: host fake
        ret(ctx, out);
    }
    static void fake_mat_mul(GuestContext* ctx, u32) {
        u32 out = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
        f32 r[16] = {};
        for (u32 i = 0; i < 4; ++i)  // no poll: host fake
            for (u32 j = 0; j < 4; ++j)  // no poll: host fake
                for (u32 k = 0; k < 4; ++k) r[4 * i + j] += ld_f(ctx, a + 16 * i + 4 * k) * ld_f(ctx, b + 16 * k + 4 * j);  // no poll: host fake
        for (u32 k = 0; k < 16; ++k) st_f(ctx, out + 4 * k, r[k]);  // no poll: host fake
        ret(ctx, out);
    }

    static void fake_vec_scale(GuestContext* ctx, u32) {
        for (u32 k = 0; k < 4; ++k) st_f(ctx, arg<0>(ctx) + 4 * k, ld_f(ctx, arg<1>(ctx) + 4 * k) * arg_f<0>(ctx));  // no poll: host fake
        ret(ctx, arg<0>(ctx));
    }
    static void fake_dot(GuestContext* ctx, u32) {
        f32 d = 0;
        for (u32 k = 0; k < 3; ++k) d += ld_f(ctx, arg<0>(ctx) + 4 * k) * ld_f(ctx, arg<1>(ctx) + 4 * k);  // no poll: host fake
        ret_f(ctx, d);
    }
    static void fake_normalise(GuestContext* ctx, u32) {
        u32 v = arg<0>(ctx);
        f32 n = 0;
        for (u32 k = 0; k < 3; ++k) n += ld_f(ctx, v + 4 * k) * ld_f(ctx, v + 4 * k);  // no poll: host fake
        n = __builtin_sqrtf(n);
        if (n > 0)
            for (u32 k = 0; k < 3; ++k) st_f(ctx, v + 4 * k, ld_f(ctx, v + 4 * k) / n);  // no poll: host fake
        ret(ctx, v);
    }

    // The services' fakes stand at the selected release's address of each, where that release's
    // program has the function (a call elsewhere shows as the call into nothing it is); the
    // Japanese addresses are those the descriptions give (0: none).
    std::string gap;  // the calls into nothing of the last install's left-out records
    void install(int release, std::vector<GuestFunctionRecord> extra = {}) {
        current() = this;
        g_release_index = release;
        const GuestTableSet& t = MODES_GUEST_TABLES;
        std::vector<GuestFunctionRecord> records(t.table[release], t.table[release] + t.count[release]);
        struct Service {
            u32 eu, jp;
            GuestFunction fn;
            const char* name;
        };
        const Service services[] = {
            {k_identity, 0x002AF080, fake_identity, "identity"},       {k_unit_point, 0x00149680, fake_unit_point, "unit point"},
            {k_vec_mat, 0x002AFDD0, fake_vec_mat, "vector times matrix"}, {k_mat_mul, 0x002AEAE0, fake_mat_mul, "matrix product"},
            {k_vec_scale, 0x002AFF20, fake_vec_scale, "vector scale"}, {k_dot, 0, fake_dot, "dot product"},
            {k_normalise, 0x002B0360, fake_normalise, "normalise"},    {k_seg_quad, 0, fake, "fake"},
            {k_sphere_quad, 0, fake, "fake"},                          {k_seg_sphere, 0, fake, "fake"},
            {k_seg_seg, 0, fake, "fake"},                              {k_rotate, 0, fake, "fake"},
            {k_object_set, 0, fake, "fake"},                           {k_tell_mode, 0, fake, "fake"},
            {k_time_up, 0, fake, "fake"},                              {k_level_factor, 0, fake, "fake"},
        };
        for (const Service& s : services) {
            const u32 at = release == 1 ? s.jp : s.eu;
            if (at != 0 && testing_support::program_has(release, at)) records.push_back({at, 4, s.fn, s.name});
        }
        for (u32 a : {k_pool_owner, k_fighter_of, k_create, k_hit_given, k_hit_taken}) records.push_back({a, 4, fake, "fake"});
        // A test's own record at an address takes the place of the table's there; one the
        // release's program lacks is left out, and `gap` names the calls into nothing it leaves.
        std::vector<GuestFunctionRecord> kept;
        for (const GuestFunctionRecord& r : records) {
            bool replaced = false;
            for (const GuestFunctionRecord& x : extra) replaced |= x.address == r.address;  // no poll: host set-up
            if (!replaced) kept.push_back(r);
        }
        for (const GuestFunctionRecord& r : extra) kept.push_back(r);
        gap = h.install_where_present(kept);
        plant_class_tables();
    }

    // The same with a recording fake at each address of `fakes`, beside the test's own records.
    void install(int release, std::initializer_list<u32> fakes, std::vector<GuestFunctionRecord> own = {}) {
        std::vector<GuestFunctionRecord> extra;
        for (u32 a : fakes) extra.push_back({a, 4, fake, "service"});  // no poll: test set-up
        for (const GuestFunctionRecord& r : own) extra.push_back(r);  // no poll: test set-up
        install(release, extra);
    }

    // The volume, body and slot tables' deactivate and activate slots, as the executable has them.
    void plant_class_tables() {
        for (u32 vt : {HitVolume::vt_volume, HitVolume::vt_body, ModeSlot::vt_slot}) {
            st<u32>(ctx(), vt + HitVolume::slot_deactivate, 0x00319DC0);
            st<u32>(ctx(), vt + HitVolume::slot_activate, 0x00319DD0);
        }
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_pool_owner, k_pool_owner);
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_fighter, k_fighter_of);
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_create, k_create);
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_hit_given, k_hit_given);
        st<u32>(ctx(), k_combat_vt + FighterCombat::slot_hit_taken, k_hit_taken);
    }

    // A combat part as the Fighter constructor builds it.
    void build_combat(u32 c) {
        FighterCombat::vtable.set(ctx(), c, k_combat_vt);
        for (u32 k = 0; k < FighterCombat::body_count; ++k)
            call(ctx(), func_003194A0, 0u, c + FighterCombat::body_volumes + HitVolume::size * k);
        for (u32 k = 0; k < 26; ++k) call(ctx(), func_003192D0, 0u, slot(c, k));
    }
    static u32 slot(u32 c, u32 k) { return c + FighterCombat::slots + ModeSlot::size * k; }
    static u32 body(u32 c, u32 k) { return c + FighterCombat::body_volumes + HitVolume::size * k; }

    std::vector<Call> calls_to(u32 fn) const {
        std::vector<Call> r;
        for (const Call& c : calls)
            if (c.fn == fn) r.push_back(c);
        return r;
    }
    void vec(u32 at, f32 x, f32 y, f32 z, f32 w = 1.0f) {
        st_f(ctx(), at, x);
        st_f(ctx(), at + 4, y);
        st_f(ctx(), at + 8, z);
        st_f(ctx(), at + 12, w);
    }
};

// Every fake records its call and answers with the value set for its address; the pool owner
// and fighter operations answer for the part they are called on.
inline void CombatTest::fake(GuestContext* ctx, u32 entry) {
    CombatTest* t = current();
    u32 fn = entry;  // a table call enters at the fake's own address
    Call c{fn, {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx)},
           {arg_f<0>(ctx), arg_f<1>(ctx), arg_f<2>(ctx)}};
    t->calls.push_back(c);
    if (fn == k_pool_owner) return ret(ctx, arg<0>(ctx));
    if (fn == k_fighter_of) return ret(ctx, arg<0>(ctx) - FighterCombat::fighter_offset);
    auto it = t->answers.find(fn);
    ret(ctx, it == t->answers.end() ? 0u : it->second);
    auto f = t->float_answers.find(fn);
    if (f != t->float_answers.end()) ret_f(ctx, f->second);
}

}  // namespace modes_a_test
