// Shared fixture of the CRI file system tests: guest memory with every function of the area and
// the C library in the test table, host fakes at the addresses of the other areas' functions
// (SDK kernel and SIF, file client, CD library, ADX core and stream layer), a scripted IOP side
// answering CRI's IOP server and the file server, and a small disc.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "guest/cri_fs/cri_fs.h"
#include "tests/support/guest_harness.h"

namespace cri_test {

// A call a fake saw: its address and argument registers.
struct Call {
    u32 address;
    u32 a[8];
    u64 wide[8];
};
extern std::vector<Call> g_calls;
std::vector<Call> calls_to(u32 address);
size_t count_calls(u32 address);

// Addresses of the fakes.
constexpr u32 SDK_PRINTF = 0x00111888;
constexpr u32 CRI_DEBUG_PRINTF = 0x0024E858;
constexpr u32 ADX_ERROR = 0x00248E98;
constexpr u32 ADX_ENTER = 0x0024DF98, ADX_LEAVE = 0x0024DFB0;
constexpr u32 ADXT_STOP = 0x00255608;
constexpr u32 LOCK_CALLBACK = 0x0024CA40, UNLOCK_CALLBACK = 0x0024CAC8;
constexpr u32 SIF_DMA = 0x0010FA20, SIF_DMA_STATE = 0x0010FA00;
constexpr u32 CACHE_SEND = 0x0010FF58, CACHE_RECEIVE = 0x00110098;
constexpr u32 RPC_BIND = 0x00112858, RPC_CALL = 0x00112A28;
constexpr u32 FILE_OPEN = 0x00113AB0, FILE_CLOSE = 0x00113D38, FILE_READ = 0x001140F0;
constexpr u32 FILE_SEEK = 0x00113EB8, FILE_SEEK64 = 0x00116050, FILE_IOCTL = 0x00114610;
constexpr u32 IOP_ALLOC = 0x001168F0, IOP_FREE = 0x00116A58;
constexpr u32 CD_SEARCH = 0x001229E0, CD_DONE = 0x00122F20, CD_READ = 0x00123930;
constexpr u32 CD_COMMAND = 0x00123B10, CD_ERROR = 0x00123C78, CD_ABORT = 0x00123D10;
// Stream layer of the seamless list.
constexpr u32 STREAM_OPEN = 0x00253138, STREAM_RESET = 0x002532C8, STREAM_STATE = 0x002533C0;
constexpr u32 STREAM_SIZE0 = 0x00253400, STREAM_SIZE = 0x00253468, STREAM_START = 0x002534F0;
constexpr u32 STREAM_STOP = 0x002535F8, STREAM_STOP_WAIT = 0x00253690, STREAM_END = 0x00253770;
constexpr u32 STREAM_FLOW = 0x00253FC8;

// The scripted IOP side and the devices, reset for every test.
struct World {
    // Lock call-backs.
    int lock_depth = 0;
    // CRI's IOP server: what the commands answer; a handler may take over a command.
    std::function<bool(u32 n, const std::vector<u32>& args, std::vector<u32>& reply)> command;
    u32 exchange_reply = 0x100;  // IOP handle of an opened exchange (+ its number); 0 refuses
    u32 sjx_reply = 0x190000;    // next SJX ring id; 0 refuses
    u32 voice_reply = 0x7000;    // next voice id; 0 refuses
    u32 output_mode = 2;
    u32 object_reply = 0x1000;   // the counter of command 34, advancing by 256
    bool acknowledge = true;     // the IOP acknowledges each exchange buffer as it arrives
    // SIF DMA.
    u32 dma_next = 1;            // transfer id of the next DMA, 0 refuses
    s32 dma_state = -1;          // what the state query answers
    std::vector<std::array<u32, 4>> dmas;
    // Exchange 0's returned chunks: written into the SJX buffer when it arrives.
    std::vector<std::array<u32, 4>> sjx_returns;
    // IOP heap.
    u32 iop_next = 0x00100040;
    // File server.
    std::map<std::string, std::vector<u8>> files;
    struct Open {
        std::string name;
        s64 position;
    };
    std::map<s32, Open> fds;
    s32 next_fd = 100;
    u32 ioctl_status = 0;   // the word control request 1 stores
    s32 ioctl_result = 0;
    s32 read_result = 0x7FFFFFFF;  // cut the read result to this when smaller
    bool seek_fails = false;
    // Disc: paths (as searched) to {sector, bytes}, and the sectors' bytes.
    std::map<std::string, std::pair<u32, u32>> disc;
    std::vector<u8> sectors;
    u32 cd_busy = 0;
    u32 cd_read_result = 1;
    s32 cd_error = 0;
    u32 cd_abort = 1;
    u32 cd_command = 1;
    // Stream layer.
    s32 stream_state = 1;
    s32 stream_size = 0;
};
extern World g;

class CriTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    GuestContext* ctx() { return &h.ctx; }
    void fake(u32 address, GuestFunction fn, const char* name) { h.add(address, fn, name); }
    void put_string(u32 address, const std::string& text);
    std::string get_string(u32 address);
    void put_bytes(u32 address, const std::vector<u8>& bytes);
    // Message texts at their guest addresses, so reports and prints can be told apart.
    void put_message(u32 address) { put_string(address, msg_text(address)); }
    static std::string msg_text(u32 address);
    // The lock and unlock call-backs of the ADX PS2 manager, counting their nesting.
    void install_lock_callbacks();
    // The server manager's error call-back at a fake that records the texts it is given.
    void install_error_callback();
    std::vector<std::string> errors;
    // Runs a guest function with arguments and returns $v0.
    template <class... A>
    u32 run(GuestFunction fn, A... args) {
        return guest::call(ctx(), fn, 0, args...);
    }
    testing_support::GuestHarness h;
};

// The error texts the installed error call-back received.
extern std::vector<std::string>* g_errors;

}  // namespace cri_test
