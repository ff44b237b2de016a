// The game-mode classes C fixture: the combat part of modes_a's fixture with the real holders and
// game-mode base, the scene objects' class table planted with recording fakes, the overlay and
// free services faked, and the battle pointer set.
#pragma once
#include <set>

#include "guest/modes_c/modes_c.h"
#include "tests/guest/modes_a/modes_a_fixture.h"

namespace modes_c_test {

using namespace modes_a_test;

constexpr u32 k_obj_vt = 0x00D80000;
constexpr u32 k_release = 0x00D80100, k_busy = 0x00D80110, k_param = 0x00D80120, k_place = 0x00D80130,
              k_attach = 0x00D80140;
constexpr u32 k_free = 0x001004B0, k_overlay_release = 0x002CEF60, k_overlay_step = 0x002CED50,
              k_overlay_start = 0x002CEE10;

class ModesCTest : public CombatTest {
protected:
    std::set<u32> idle;  // objects whose busy query answers 0

    void SetUp() override {
        CombatTest::SetUp();
        install_modes_c(0);
    }
    void install_modes_c(int release, std::vector<GuestFunctionRecord> extra = {}) {
        for (u32 a : {k_release, k_param, k_place, k_attach, k_free, k_overlay_release, k_overlay_step,
                      k_overlay_start, 0x002CEFA0u, 0x002CED40u, 0x002CEEA0u, 0x002CEEE0u, 0x002CEF10u})
            extra.push_back({a, 4, fake, "service"});
        extra.push_back({k_busy, 4, fake_busy, "busy"});
        install(release, extra);
        st<u32>(ctx(), k_obj_vt + 88, k_release);
        st<u32>(ctx(), k_obj_vt + 96, k_busy);
        st<u32>(ctx(), k_obj_vt + 104, k_param);
        st<u32>(ctx(), k_obj_vt + 116, k_place);
        st<u32>(ctx(), k_obj_vt + 120, k_attach);
        st<u32>(ctx(), modes_c_battle_ptr, k_battle);
    }
    static void fake_busy(GuestContext* ctx, u32 entry) {
        fake(ctx, entry);
        ret(ctx, static_cast<ModesCTest*>(current())->idle.count(arg<0>(ctx)) ? 0 : 1);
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
