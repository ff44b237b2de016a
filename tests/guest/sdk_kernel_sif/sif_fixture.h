// The SIF library's tests run the real guest functions (the release's generated table) over the
// real EE kernel and the real IOP side, from the test's own host thread: a waited request is
// answered inside its send's kernel call, so its semaphore is already signalled when it waits.
// Host fakes stand at the addresses of callees whose areas are not built yet; a kernel call can
// be faked through SetSyscall.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/functions.h"
#include "runtime/guest.h"
#include "tests/support/guest_harness.h"

namespace sif_test {

enum Release { EU = 0, JP = 1 };

// Guest data addresses of both releases, as the tests expect them.
struct Addresses {
    u32 command_ready, rpc_ready, receive_buffer, command_state, system_table, soft_registers, rpc_state;
    u32 rpc_packets, rpc_ring, rpc_tagged, reset_packet;
    u32 console_open, reboot_prefix;
    u32 heap_bound, heap_client, heap_answer, heap_load;
    u32 loader_bound, version_expected, loader_alt_ptr, loader_client, loader_version, loader_buffer;
    u32 file_client_lock, file_table_lock, file_async_lock, file_ready, file_dual, file_last, file_async_slots;
    u32 file_alt_ptr, file_send, file_accept, file_records, file_descriptors, file_client, file_server_version;
    u32 file_callback, file_callback_gp, file_kind_table;
    u32 reset_builtin, reset_user_table, reset_user_count;
    u32 texts_separator, texts_opening, texts_closing, iop_image, disc_texts, class_table, resident;
    u32 impure_ptr;
};
extern const Addresses k_addresses[2];
// Where the tests keep the second accepted version bytes of the loader and file clients.
inline constexpr u32 k_alt_version = 0x00470000;

// What a test sees of the calls its fakes receive.
struct FakeCall {
    std::string what;
    u32 a0, a1, a2, a3;
};
extern std::vector<FakeCall> g_fake_calls;
std::vector<FakeCall> fake_calls(const std::string& what);

// Called with the registers of a faked kernel call 119; returns $v0.
using SifDmaFake = std::function<u32(GuestContext*)>;

class SifTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reinstalls the table and the executable's data for a release.
    void use_release(Release r);
    const Addresses& a() const { return k_addresses[release_]; }
    GuestContext* ctx() { return &h.ctx; }

    // Calls a guest function of the table by address; returns $v0.
    u32 run(u32 address, std::vector<u32> args = {});
    u64 run64(u32 address, std::vector<u64> args);
    // Adds a host function at an address of the table (a fake, or a test's own guest code).
    void add(u32 address, GuestFunction fn, const char* name) { h.add(address, fn, name); }

    // Kernel calls 121 and 122.
    u32 kernel_reg(u32 number);
    void set_kernel_reg(u32 number, u32 value);
    // Kernel call 119 goes to `fake` until the test ends; `sif_dma_forward` performs it for real.
    void fake_sif_dma(SifDmaFake fake);
    static u32 sif_dma_forward(GuestContext* ctx);
    // The descriptors of a kernel call 119 as {source, destination, size, attribute} words.
    static std::vector<std::vector<u32>> descriptors(GuestContext* ctx);

    void put_string(u32 at, const std::string& s);
    std::string get_string(u32 at);
    std::vector<u8> guest_bytes(u32 at, u32 n);
    std::vector<u8> iop_bytes(u32 at, u32 n);
    std::string captured(const std::function<void()>& f);

    testing_support::GuestHarness h;
    Release release_ = EU;
};

int count_of(const std::string& text, const std::string& part);

}  // namespace sif_test
