// Shared fixture of the port features' tests: guest memory, the European release's address
// table, a private data folder, no KVORAN_ variables, and host clocks the test steps itself.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "port/port_internal.h"
#include "runtime/release.h"
#include "tests/support/guest_harness.h"

namespace port_test {

// The clocks and pad word the features read.
struct FakeHost {
    u32 vblank = 100;
    u32 hz60 = 1;
    s64 now_ns = 1000000000;
    u16 pad = 0;
};
extern FakeHost g_fake;

class PortTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the private data folder.
    std::string data_path(const char* name) const;
    void write_data_file(const char* name, const std::string& text) const;
    std::string read_data_file(const char* name) const;  // "<missing>" when absent

    testing_support::GuestHarness h{testing_support::synthetic_program};
    GuestContext* ctx = &h.ctx;
    std::string data_home;
};

// Every variable the port features read.
void clear_port_environment();

// Guest memory stores and loads for fixtures (main memory only).
void put32(u32 address, u32 value);
void put16(u32 address, u16 value);
void put8(u32 address, u8 value);
void putf(u32 address, f32 value);
u32 get32(u32 address);
u16 get16(u32 address);
u8 get8(u32 address);
f32 getf(u32 address);

}  // namespace port_test
