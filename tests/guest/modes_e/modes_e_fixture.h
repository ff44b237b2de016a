// Game-mode classes E over synthetic guest memory: the area's table with recording host fakes at
// the addresses of the services it calls; a test adds side effects for the fakes that need them.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "guest/modes_e/modes_e.h"
#include "tests/guest/mode_manager/jp_mode_services.h"
#include "tests/support/guest_harness.h"

#ifndef MODES_E_GUEST_TABLES
#define MODES_E_GUEST_TABLES g_modese_guest_tables
#endif
extern const GuestTableSet MODES_E_GUEST_TABLES;

namespace modes_e_test {

using namespace guest;
using namespace jp_game_mode;

struct Call {
    u32 fn;
    u32 a[8];
    f32 f[8];
};

class ModesETest : public ::testing::Test {
protected:
    testing_support::GuestHarness h;
    std::vector<Call> calls;
    std::map<u32, u32> answers;  // fake address -> $v0
    // Japanese callees and the European addresses the test's side effects and answers know them by.
    std::map<u32, u32> jp_of;
    GuestContext* ctx() { return &h.ctx; }
    static ModesETest*& current() {
        static ModesETest* t = nullptr;
        return t;
    }
    // What a fake does besides recording its call and answering.
    virtual void effects(GuestContext*, u32) {}

    static void fake(GuestContext* c, u32 entry) {
        ModesETest* t = current();
        Call k{entry, {}, {}};
        for (u32 i = 0; i < 8; ++i) k.f[i] = c->fpr[12 + i];  // no poll: host fake
        k.a[0] = arg<0>(c), k.a[1] = arg<1>(c), k.a[2] = arg<2>(c), k.a[3] = arg<3>(c);
        k.a[4] = arg<4>(c), k.a[5] = arg<5>(c), k.a[6] = arg<6>(c), k.a[7] = arg<7>(c);
        t->calls.push_back(k);
        auto eu = t->jp_of.find(entry);
        u32 known = eu == t->jp_of.end() ? entry : eu->second;
        t->effects(c, known);
        auto it = t->answers.find(entry);
        if (it == t->answers.end()) it = t->answers.find(known);
        ret(c, it == t->answers.end() ? 0u : it->second);
    }

    // The area's functions and a fake at each address.
    void install(std::initializer_list<u32> fakes) { install_release(0, std::vector<u32>(fakes)); }
    // The same over the Japanese table, run as the Japanese release.
    void install_jp(std::initializer_list<u32> fakes) { install_release(1, std::vector<u32>(fakes)); }
    // The Japanese table with a fake at each Japanese callee of `mapped` and of `shared` (a Japanese
    // address and the European one the test knows it by; `mapped` holds where both name one) and at
    // each address of `plain`, run as the Japanese release.
    void install_jp_mapped(const std::map<u32, u32>& mapped, std::initializer_list<u32> plain,
                           const std::map<u32, u32>& shared = jp_shared_callees) {
        jp_of = shared;
        for (auto [jp, eu] : mapped) jp_of[jp] = eu;
        std::vector<u32> fakes(plain);
        for (auto [jp, eu] : jp_of) fakes.push_back(jp);
        install_release(1, fakes);
    }
    // The release's table of the area with a fake at each address, run as that release.
    void install_release(int release, const std::vector<u32>& fakes) {
        current() = this;
        g_release_index = release;
        const GuestTableSet& t = MODES_E_GUEST_TABLES;
        std::vector<GuestFunctionRecord> records(t.table[release], t.table[release] + t.count[release]);
        for (u32 a : fakes) records.push_back({a, 4, fake, "fake"});  // no poll: test set-up
        h.install(records);
    }
    void TearDown() override {
        current() = nullptr;
    }
    std::vector<Call> of(u32 fn) const {
        std::vector<Call> v;
        for (const Call& c : calls)  // no poll: test helper
            if (c.fn == fn) v.push_back(c);
        return v;
    }
    void vec(u32 at, f32 x, f32 y, f32 z, f32 w = 1.0f) {
        st_f(ctx(), at, x);
        st_f(ctx(), at + 4, y);
        st_f(ctx(), at + 8, z);
        st_f(ctx(), at + 12, w);
    }
};

}  // namespace modes_e_test
