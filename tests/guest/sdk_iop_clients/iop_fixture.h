// Shared fixture of the SDK IOP client libraries' tests: guest memory, a test table with host
// fakes at the addresses of the SDK kernel and SIF library functions they call (the interrupt
// pair, printf, semaphores, threads, the SIF RPC client, SIF DMA, the cache), and what they saw.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "guest/sdk_iop_clients/iop_clients.h"
#include "tests/support/guest_harness.h"

namespace iop_test {

struct Call {
    u32 address;
    u32 a[8];
    u32 stack0;  // the word at 0($sp): a SIF call's end parameter
};
extern std::vector<Call> g_calls;
std::vector<Call> calls_to(u32 address);

// Fake kernel state.
extern bool g_interrupts_on;
extern s32 g_sema_count[64];   // by id; ids are handed out from 1
extern s32 g_next_sema;
extern s32 g_rpc_result;       // what the fake SIF call answers
extern u32 g_rpc_pending;      // what the pending test answers
extern u32 g_dma_id;           // what the SIF DMA start answers
extern s32 g_dma_status;       // what the SIF DMA status answers
// Runs inside the fake SIF call, after it recorded it (the reply goes into the buffers).
extern std::function<void(GuestContext*, u32 client, u32 function, u32 send, u32 receive)> g_rpc_handler;

inline constexpr u32 k_di = 0x001186A0, k_ei = 0x001186F8, k_printf = 0x00111888, k_cache = 0x0010FF58;
inline constexpr u32 k_create_sema = 0x0010F660, k_delete_sema = 0x0010F670, k_signal = 0x0010F680;
inline constexpr u32 k_isignal = 0x0010F690, k_wait = 0x0010F6A0, k_poll = 0x0010F6B0;
inline constexpr u32 k_thread_status = 0x0010F560, k_rpc_init = 0x001120C0, k_bind = 0x00112858;
inline constexpr u32 k_rpc_call = 0x00112A28, k_rpc_pending = 0x00112C20, k_writeback = 0x00112010;
inline constexpr u32 k_dma_status = 0x0010FA00, k_dma_start = 0x0010FA20;
inline constexpr u32 k_add_handler = 0x00111C48, k_remove_handler = 0x00111CC0;

class IopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    GuestContext* ctx() { return &h.ctx; }
    void release(int index) { g_release_index = index; }
    void fake(u32 address, GuestFunction fn, const char* name, u32 size = 4) { h.add(address, fn, name, size); }
    void put_string(u32 address, const std::string& text);
    std::string get_string(u32 address);
    testing_support::GuestHarness h;
};

}  // namespace iop_test
