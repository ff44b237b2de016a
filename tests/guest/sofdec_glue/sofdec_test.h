// Shared fixture of the Sofdec tests: guest memory with the folder's tables, host fakes at the
// addresses of what the Sofdec layers call in other areas (the SFD core and the player's other
// half, the video decoding layer, the CRI file system and ADX layers), and what the fakes saw.
// The fakes of the SFD core's error report, handle test, error records and lock do what their
// descriptions say, so that error codes land in the records a test reads.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "guest/sofdec_glue/sofdec_glue.h"
#include "tests/guest/sofdec_glue/glue_functions.h"
#include "tests/support/guest_harness.h"

namespace sofdec_test {

using namespace guest;

struct Call {
    u32 address;
    u32 a[8];
    f32 f12;
};
extern std::vector<Call> g_calls;
std::vector<Call> calls_to(u32 address);
// $v0 of the plain fakes, by address (0 when not set).
extern std::map<u32, u32> g_results;
// What func_00285898 says a stream holds, by stream index.
extern std::map<u32, s32> g_stream_data;
// The messages the player-layer report received (their guest addresses) and the text of the last.
extern std::vector<u32> g_reports;
extern std::string g_last_report_text;

// Addresses of fakes the tests look at.
inline constexpr u32 k_error_report = 0x002879A8, k_player_report = 0x00281110, k_lock = 0x00287C60;

// Test-owned guest functions: module descriptors' entries and hooks, at addresses no area uses.
inline constexpr u32 k_test_code = 0x00F00000;

class SofdecTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    void fake(u32 address, GuestFunction fn, const char* name, u32 size = 4) { h.add(address, fn, name, size); }
    // A zeroed, 64-byte aligned block of test memory.
    u32 mem(u32 bytes);
    void put_string(u32 address, const std::string& text);
    std::string get_string(u32 address);

    // An SFD handle built through the real creation in a fresh work area, with the module table
    // given (nine descriptor addresses, 0 = none). Returns the handle (0 when refused).
    u32 create_handle(const std::vector<u32>& modules, u32 work_size = SfdHandle::min_work);
    // A module descriptor whose entries (up to 16) call the test's recorder, each returning the
    // result set with module_result(). Its calls are recorded at k_test_code + 0x100 * m + 4 * f.
    u32 module_descriptor(u32 m);
    static void module_result(u32 m, u32 f, u32 v);
    // The library error record's first code and the handle's.
    u32 library_error() { return ld<u32>(ctx(), sfd_library_errors + 8); }
    u32 handle_error(u32 h) { return ld<u32>(ctx(), h + SfdHandle::errors + 8); }
    void clear_library_error() { st<u32>(ctx(), sfd_library_errors + 8, 0); }

    testing_support::GuestHarness h;

private:
    u32 mem_next_ = 0x00C00000;
};

template <class... A>
u32 run(GuestContext* ctx, GuestFunction fn, A... args) {
    return guest::call(ctx, fn, 0x00100008u, args...);
}

}  // namespace sofdec_test
