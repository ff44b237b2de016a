// The static initialisers' test fixture: host fakes at the constructors they call, recording
// each call with the arguments the callee takes, and the destructor chain read back from memory.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE2(func_004BF740, 0x004BF740, 0x004C6040);
}  // namespace guest

namespace static_init_test {

using namespace guest;

constexpr u32 HEAD_EU = 0x005005C8, HEAD_JP = 0x00507448;
constexpr u32 ONE = 0x3F800000;

// A call to a faked callee with the arguments it takes.
struct Call {
    u32 callee;
    std::vector<u32> args;
    bool operator==(const Call&) const = default;
};
inline std::vector<Call> g_calls;

template <u32 Address, u32 Args>
void fake(GuestContext* ctx, u32) {
    const u32 all[5] = {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx)};
    g_calls.push_back({Address, std::vector<u32>(all, all + Args)});
    ret(ctx, 0x0BAD0BAD);
}

// The kind-0 constructor as the render-state classes build it: value copied, kind 0, base vtable.
inline void fake_kind0_ctor(GuestContext* ctx, u32) {
    u32 object = arg<0>(ctx), value = arg<1>(ctx);
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, object + i, ld<u32>(ctx, value + i));
    st<u32>(ctx, object + 16, 0);
    st<u32>(ctx, object + 32, 0x004DB170);
    fake<0x002B3100, 2>(ctx, 0);
}

inline u32 g_heap_answer;
inline void fake_heap(GuestContext* ctx, u32) {
    fake<0x00100670, 1>(ctx, 0);
    ret(ctx, g_heap_answer);
}
// The identity matrix, reached by a tail jump: $ra is still the initialiser's caller's.
inline u32 g_identity_ra;
inline void fake_identity(GuestContext* ctx, u32) {
    g_identity_ra = reg(ctx, RA);
    fake<0x002AC130, 1>(ctx, 0);
}

// The destructor chain's registration as the run-time support makes it, for an executable that
// does not link it.
inline void fake_register(GuestContext* ctx, u32) {
    u32 head = is_jp() ? HEAD_JP : HEAD_EU, record = arg<2>(ctx);
    st<u32>(ctx, record, ld<u32>(ctx, head));
    st<u32>(ctx, record + 4, arg<1>(ctx));
    st<u32>(ctx, record + 8, arg<0>(ctx));
    st<u32>(ctx, head, record);
    ret(ctx, arg<0>(ctx));
}

struct Registration {
    u32 record, destructor, object;
};

// One initialiser: the calls it makes, what it registers (oldest first) and words it stores.
struct CoreCase {
    const char* name;
    GuestFunction init;
    std::vector<Call> calls;
    std::vector<Registration> registered;
    std::vector<std::pair<u32, u32>> words;
};

class StaticInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        g_release_index = 0;
        h.install({{0x00102A50, 4, fake_register, "registration"},
                   {0x002AB2A0, 4, fake<0x002AB2A0, 3>, "pointer array set-up"},
                   {0x0013A040, 4, fake<0x0013A040, 2>, "task ctor"},
                   {0x00142440, 4, fake<0x00142440, 2>, "tree record ctor"},
                   {0x002B1A50, 4, fake<0x002B1A50, 1>, "state packet ctor"},
                   {0x002B3100, 4, fake_kind0_ctor, "kind-0 ctor"},
                   {0x002AA590, 4, fake<0x002AA590, 1>, "engine base ctor"},
                   {0x0029E260, 4, fake<0x0029E260, 1>, "adx task ctor"},
                   {0x002AC130, 4, fake_identity, "identity"},
                   {0x002B2050, 4, fake<0x002B2050, 2>, "gs register packet"},
                   {0x002A36E0, 4, fake<0x002A36E0, 4>, "node ctor"},
                   {0x002A59A0, 4, fake<0x002A59A0, 1>, "update context ctor"},
                   {0x002A4F30, 4, fake<0x002A4F30, 1>, "registered object ctor"},
                   {0x002AC240, 4, fake<0x002AC240, 1>, "engine base ctor"},
                   {0x002B04B0, 4, fake<0x002B04B0, 4>, "region ctor"},
                   {0x00100670, 4, fake_heap, "heap"},
                   {0x002D9E30, 4, fake<0x002D9E30, 1>, "save data defaults"}});
    }
    GuestContext* ctx() { return &h.ctx; }
    u32 head() { return ld<u32>(ctx(), is_jp() ? HEAD_JP : HEAD_EU); }
    // The chain from its head, newest first.
    std::vector<Registration> chain() {
        std::vector<Registration> out;
        for (u32 r = head(); r && out.size() < 64; r = ld<u32>(ctx(), r))
            out.push_back({r, ld<u32>(ctx(), r + 4), ld<u32>(ctx(), r + 8)});
        return out;
    }
    template <size_t N>
    void run(const CoreCase (&cases)[N]) {
        for (const CoreCase& c : cases) {
            SCOPED_TRACE(c.name);
            g_calls.clear();
            st<u32>(ctx(), HEAD_EU, 0);
            for (const auto& [at, value] : c.words) st<u32>(ctx(), at, 0xDEADBEEF);
            u32 sp = reg(ctx(), SP);
            call(ctx(), c.init, 0);
            EXPECT_EQ(reg(ctx(), SP), sp);
            if (c.init == func_004BF740) {
                ASSERT_EQ(g_calls.size(), 1u);
                EXPECT_EQ(g_calls[0].args[0], 0x524F10u);
                EXPECT_LT(g_calls[0].args[1], sp);  // a local of its frame
            } else {
                EXPECT_EQ(g_calls, c.calls);
            }
            std::vector<Registration> want(c.registered.rbegin(), c.registered.rend());
            std::vector<Registration> got = chain();
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].record, want[i].record);
                EXPECT_EQ(got[i].destructor, want[i].destructor);
                EXPECT_EQ(got[i].object, want[i].object);
            }
            if (!want.empty()) { EXPECT_EQ(reg(ctx(), V0), want.front().object); }  // the registration's answer
            for (const auto& [at, value] : c.words) EXPECT_EQ(ld<u32>(ctx(), at), value) << std::hex << at;
        }
    }
    testing_support::GuestHarness h;
};

}  // namespace static_init_test
