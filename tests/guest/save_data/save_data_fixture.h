// The save-data tests' fixture: the live image zeroed, fakes at the options record's two
// functions (recording the record they were given) and the release chosen per test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "guest/save_data/save_data.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_002D9E30);
GUEST_DECLARE_EU(func_002D9FD0);
GUEST_DECLARE_EU(func_002DA100);
GUEST_DECLARE_EU(func_002DA130);
GUEST_DECLARE_EU(func_002DA2A0);
GUEST_DECLARE_EU(func_002DA440);
GUEST_DECLARE_EU(func_002DA470);
GUEST_DECLARE_EU(func_002DA610);
GUEST_DECLARE_EU(func_002DA640);
GUEST_DECLARE_EU(func_002DA670);
GUEST_DECLARE_EU(func_002DA6F0);
GUEST_DECLARE2(func_002DA730, 0x002DA730, 0x002DDD60);
GUEST_DECLARE2(func_002DA770, 0x002DA770, 0x002DDDA0);
GUEST_DECLARE2(func_002DA940, 0x002DA940, 0x002DDFF0);
GUEST_DECLARE2(func_002DA9C0, 0x002DA9C0, 0x002DE070);
GUEST_DECLARE2(func_002DCFA0, 0x002DCFA0, 0x002E15D0);
GUEST_DECLARE2(func_002DD1B0, 0x002DD1B0, 0x002E17E0);
}  // namespace guest

namespace save_data_test {

using namespace guest;

inline std::vector<u32> g_options_calls;  // callee address, record address
template <u32 Address>
void options_fake(GuestContext* ctx, u32) {
    g_options_calls.push_back(Address);
    g_options_calls.push_back(arg<0>(ctx));
}

class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 0;
        g_options_calls.clear();
        h.add(0x002C53F0, options_fake<0x002C53F0>, "options record");
        h.add(0x002C53B0, options_fake<0x002C53B0>, "options defaults");
        std::memset(g_ram + 0x00539C20, 0, 0x7000 + 3508);  // both releases' live images
        std::memset(g_ram + buffer, 0, 4096);
    }
    GuestContext* ctx() { return &h.ctx; }
    u8 flag(u32 table, u32 entry) { return ld<u8>(ctx(), table + entry); }
    void set_flag(u32 table, u32 entry, u8 v) { st<u8>(ctx(), table + entry, v); }

    testing_support::GuestHarness h;
    static constexpr u32 buffer = 0x00600000;  // an image other than the live one
};

}  // namespace save_data_test
