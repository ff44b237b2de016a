// Shared fixture of the ADX library's tests: guest memory and a test table with host fakes of
// what the library calls in other areas: the server manager's lock and error report, Sj ring
// buffers (their own semantics, state in guest memory), cvFs over host files, the seamless lists,
// the sound output, and the block-decoder records of the other half of the stream part.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "guest/cri_adx_stream/cri_adx_stream.h"
#include "tests/fixtures/adx_builder.h"
#include "tests/guest/cri_adx/adx_reference.h"
#include "tests/support/guest_harness.h"

namespace adx_test {

struct Call {
    u32 address;
    u32 a[8];
};
extern std::vector<Call> g_calls;
extern std::vector<std::string> g_errors;  // messages that reached the server manager's report
extern int g_lock_depth, g_lock_max;
extern std::map<u32, u32> g_results;       // answers of the recorders by address

// Host files that the fake cvFs serves, by name; reads finish at the next status query after
// g_read_latency further queries.
extern std::map<std::string, std::vector<u8>> g_files;
extern int g_read_latency;
extern bool g_read_fails;
struct FakeFile {
    std::string name;
    s32 position = 0;  // sectors
    int pending = 0;
    bool open = false;
};
extern std::vector<FakeFile> g_fake_files;
// The fixture records the cvFs and PS2RNA calls it serves under k_cvfs + 1 (open), 2 (close),
// 3 (seek), 5 (read request), 7 (file size), 8 (add device), 9 (default device), 10 to 12 (PS2RNA).
constexpr u32 k_cvfs = 0xC0F50000;

std::vector<Call> calls_to(u32 address);
u32 count_calls(u32 address);

// Guest addresses of the fixture's own memory.
constexpr u32 k_scratch = 0x00800000;  // free for a test's buffers and records
constexpr u32 k_strings = 0x00F00000;

class AdxTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    void fake(u32 address, GuestFunction fn, const char* name = "fake", u32 size = 4) { h.add(address, fn, name, size); }
    // A fake that records its call and answers `result`.
    void recorder(u32 address, u32 result = 0);
    // Selects a release and installs the release-dependent fakes (the block-decoder records).
    void use_release(int index);

    // Guest strings and bytes.
    u32 put_string(const std::string& text);
    std::string get_string(u32 address);
    void put_bytes(u32 address, const std::vector<u8>& bytes);
    std::vector<u8> get_bytes(u32 address, u32 n);

    // Sj ring buffers of the fake pool, driven through their interface slots.
    u32 ring(u32 buffer, s32 size, s32 extra);
    s32 sj_bytes(u32 sj, s32 line);
    void sj_feed(u32 sj, const std::vector<u8>& bytes);  // free space filled and put as data
    std::vector<u8> sj_drain(u32 sj, s32 most = 0x7FFFFFFF);  // data taken and given back as free
    testing_support::GuestHarness h;
};

// An ADX stream for the tests (tests/fixtures/adx_builder.h).
using AdxFile = fixtures::AdxFile;

}  // namespace adx_test
