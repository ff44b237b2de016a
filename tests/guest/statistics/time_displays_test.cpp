// The Japanese time displays: minutes, seconds and hundredths from whole milliseconds (saturated,
// the minutes modulo an hour), drawn into the time owner's digit records with the tens shown, and
// the time screen's centring.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "guest/statistics/statistics.h"
#include "runtime/memory.h"
#include "tests/support/guest_harness.h"

namespace guest {
// Runs two guest functions that draw a time in the Japanese release, over faked drawing calls that
// each add a line of text to g_calls. A test fills the screen record with a mode, a frame count
// and the owner array, calls the function and compares the whole log, so the order of the calls
// counts as much as their arguments. The tests share the log, which has to be empty before a call
// whose output is compared.
GUEST_DECLARE_JP(func_00364A10);
GUEST_DECLARE_JP(func_00365DF0);
}  // namespace guest

namespace {

using namespace guest;

constexpr u32 SCREEN = 0x00400000, OWNERS = 0x00410000, OWNER_VT = 0x00401000, RECORD = 0x00402000;
constexpr u32 RECORD_VT = 0x00403000;
constexpr u32 F_SHOW = 0x00030010, F_WIDTH = 0x00030020, F_X = 0x00030030;

std::vector<std::string> g_calls;
void add(const std::string& s) { g_calls.push_back(s); }
// Owners stand 160 bytes apart, so the distance from OWNERS names one: OWNERS + 2080 is owner 13.
std::string owner_of(u32 o) { return std::to_string((o - OWNERS) / 160); }
void number(GuestContext* ctx, u32) {
    add("number " + owner_of(arg<0>(ctx)) + " " + std::to_string(arg<1>(ctx)) + " " + std::to_string(arg<2>(ctx)) + " " +
        std::to_string(arg<3>(ctx)));
}
void show(GuestContext* ctx, u32) { add("show " + std::to_string(arg<1>(ctx)) + " " + std::to_string(arg<2>(ctx))); }
void rectangle(GuestContext* ctx, u32) {
    add("rectangle " + owner_of(arg<0>(ctx)) + " " + std::to_string(arg<1>(ctx)) + " " + std::to_string(arg<2>(ctx)) +
        " " + std::to_string(arg<3>(ctx)));
}
void size_reset(GuestContext* ctx, u32) { add("size " + owner_of(arg<0>(ctx)) + " " + std::to_string(arg<1>(ctx))); }
// A fixed width keeps the centred x fixed too; the 348 in the last test goes with this 40.
void width(GuestContext* ctx, u32) { ret_f(ctx, 40.0f); }
// The x comes as a float argument, so it is read from the float registers and not through arg.
void set_x(GuestContext* ctx, u32) { add("x " + std::to_string(ctx->fpr[12])); }

class TimeDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_release_index = 1;
        g_calls.clear();
        gap = h.install_where_present({{0x00313470, 4, number, "number"},
                   {0x00314440, 4, rectangle, "rectangle"},
                   {0x00314200, 4, size_reset, "size reset"},
                   {F_SHOW, 4, show, "show"},
                   {F_WIDTH, 4, width, "width"},
                   {F_X, 4, set_x, "x"}});
        std::memset(g_ram + SCREEN, 0, 0x100);
        st<u32>(ctx(), OWNER_VT + 168, F_SHOW);
        st<u32>(ctx(), RECORD_VT + 100, F_WIDTH);
        st<u32>(ctx(), RECORD_VT + 124, F_X);
        st<u32>(ctx(), RECORD + 8, RECORD_VT);
        // All sixteen share one table and one record, so the record's fakes cannot tell which
        // owner they were reached through.
        for (u32 n = 0; n < 16; ++n) {
            st<u32>(ctx(), OWNERS + 160 * n, OWNER_VT);
            st<u32>(ctx(), OWNERS + 160 * n + 144, RECORD);
        }
    }
    GuestContext* ctx() { return &h.ctx; }
    // The result screen's three numbers for a time, as "minutes:seconds:hundredths".
    std::string result_time(f32 frames) {
        g_calls.clear();
        st<s32>(ctx(), SCREEN + 96, 4);
        st_f(ctx(), SCREEN + 116, frames);
        st<u32>(ctx(), SCREEN + 80, OWNERS);
        call(ctx(), func_00365DF0, 0, SCREEN);
        // Too few calls give an empty string, which fails the comparison instead of indexing past
        // the end of the log.
        if (g_calls.size() < 3) return "";
        auto value = [&](int i) {
            std::string s = g_calls[(size_t)i];
            return std::stoi(s.substr(s.rfind(' ') + 1));
        };
        char b[32];
        // Hundredths are drawn first and minutes last, so the calls are read backwards.
        std::snprintf(b, sizeof b, "%02d:%02d:%02d", value(2), value(1), value(0));
        return b;
    }
    testing_support::GuestHarness h;
    std::string gap;  // the calls into nothing of the Japanese services the program lacks
};

TEST_F(TimeDisplayTest, MinutesSecondsAndHundredthsFromWholeMilliseconds) {
    KV_RUN_OR_STOP(gap, {
        const struct {
            // Sixty frames make a second: 59.9 frames are 998 ms, cut to 99 hundredths, and
            // 6000000 are 100000 s, or 1666 minutes 40 seconds, shown as 46:40.
            f32 frames;
            const char* shown;
        } cases[] = {
            {3661.0f, "01:01:01"}, {59.9f, "00:00:99"},      {1e10f, "02:47:29"},   // saturated at 4294967295 ms
            {216000.0f, "00:00:00"},  // one hour: the minutes wrap
            {6000000.0f, "46:40:00"}, {-1.0f, "02:47:28"},  // -16 ms as an unsigned count
            {0.0f, "00:00:00"},
        };
        for (const auto& c : cases) EXPECT_EQ(result_time(c.frames), c.shown) << c.frames;
    });
}

TEST_F(TimeDisplayTest, TheResultScreenDrawsIntoOwner13FromRecord2) {
    KV_RUN_OR_STOP(gap, {
        result_time(3661.0f);
        const std::vector<std::string> want = {"number 13 2 2 1", "number 13 4 2 1", "number 13 6 2 1",
                                               "show 0 3",        "show 0 5",        "show 0 7"};
        EXPECT_EQ(g_calls, want);
        for (s32 mode : {0, 2, 3, 5}) {
            g_calls.clear();
            // Only the mode changes. The time and the owners stay as result_time left them, so an
            // empty log is due to the mode alone.
            st<s32>(ctx(), SCREEN + 96, mode);
            call(ctx(), func_00365DF0, 0, SCREEN);
            EXPECT_TRUE(g_calls.empty()) << mode;
        }
    });
}

// Here the mode, time and owner array are at +92, +104 and +76, against +96, +116 and +80 on the
// result screen. The rectangle, size and x calls come after the digits.
TEST_F(TimeDisplayTest, TheTimeScreenDrawsIntoOwner3AndCentresTheTime) {
    KV_RUN_OR_STOP(gap, {
        st<s32>(ctx(), SCREEN + 92, 4);
        st_f(ctx(), SCREEN + 104, 3661.0f);
        st<u32>(ctx(), SCREEN + 76, OWNERS);
        call(ctx(), func_00364A10, 0, SCREEN);
        const std::vector<std::string> want = {"number 3 1 2 1", "number 3 3 2 1", "number 3 5 2 1", "show 0 2",
                                               "show 0 4",       "show 0 6",       "rectangle 3 44 0 0",
                                               "size 3 0",       "x " + std::to_string(348.0f)};
        EXPECT_EQ(g_calls, want);
        g_calls.clear();
        st<s32>(ctx(), SCREEN + 92, 2);
        call(ctx(), func_00364A10, 0, SCREEN);
        EXPECT_TRUE(g_calls.empty());
    });
}

}  // namespace
