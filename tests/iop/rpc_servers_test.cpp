#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "iop/pad.h"
#include "iop/rpc_servers.h"
#include "tests/iop/guest_sif.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "tests/iop/iop_test_support.h"

namespace {

using namespace iop_test;
using Packets = std::vector<std::vector<u32>>;

class HostServerTest : public IopTest {
protected:
    void SetUp() override {
        unsetenv("KVORAN_PAD2");
        unsetenv("KVORAN_RSSD_HLE");
        unsetenv("KVORAN_RSSD_DUMP");
        IopTest::SetUp();
        sif_start();
        g.init();
    }
    void TearDown() override {
        unsetenv("KVORAN_PAD2");
        unsetenv("KVORAN_RSSD_HLE");
        unsetenv("KVORAN_RSSD_DUMP");
        IopTest::TearDown();
    }
    // One call with request data: the answer is left at GuestSif::ANSWER.
    // Returns every packet delivered after it, the call's RPC_END first.
    Packets call(u32 server, u32 function, const std::vector<u8>& request, u32 answer_size) {
        if (!request.empty()) g.send_data(request, rpc_server_buffer(server));
        memset(g_ram + GuestSif::ANSWER, 0xAA, 64);
        g.call(server, function, (u32)request.size(), GuestSif::ANSWER, answer_size);
        return g.deliver();
    }
    u32 answer(int i = 0) { return guest_word(GuestSif::ANSWER + 4 * i); }
    GuestSif g;
};

std::vector<u8> words(std::initializer_list<u32> list) {
    std::vector<u8> b;
    for (u32 v : list)
        for (int k = 0; k < 4; ++k) b.push_back((u8)(v >> (8 * k)));
    return b;
}

TEST_F(HostServerTest, TheHostTableAndItsReceiveBuffers) {
    const struct {
        u32 id;
        u32 buffer;
    } table[] = {
        {0x80000001, 0x100000}, {0x80000003, 0x103000}, {0x80000006, 0x106000}, {0x80000592, 0x109000},
        {0x80000593, 0x10C000}, {0x80000595, 0x10F000}, {0x80000596, 0x112000}, {0x80000597, 0x115000},
        {0x80000100, 0x118000}, {0x80000101, 0x11B000}, {0x80000400, 0x11E000}, {0x80000701, 0x121000},
        {0x00000900, 0x0E0000}, {0x80001300, 0x127000}, {0x90000200, 0x12A000}, {0x80001400, 0x12D000},
    };
    for (const auto& row : table) {
        g.bind(row.id);
        Packets p = g.deliver();
        ASSERT_EQ(p.size(), 1u);
        EXPECT_EQ(p[0][10], row.buffer) << std::hex << row.id;
    }
}

TEST_F(HostServerTest, IopHeapHandsOutMemoryUntilItIsExhausted) {
    call(0x80000003, 1, words({1}), 4);
    EXPECT_EQ(answer(), 0x140000u);
    call(0x80000003, 1, words({1}), 4);
    EXPECT_EQ(answer(), 0x140040u);
    std::string log = captured([&] { call(0x80000003, 1, words({0x80000}), 4); });
    EXPECT_NE(log.find("iopheap alloc 524288 bytes -> 00140080"), std::string::npos);
    // The top would pass 0x200000: 0 now and for every request after it.
    log = captured([&] { call(0x80000003, 1, words({0xC0000}), 4); });
    EXPECT_NE(log.find("IOP heap exhausted"), std::string::npos);
    EXPECT_EQ(answer(), 0u);
    call(0x80000003, 1, words({1}), 4);
    EXPECT_EQ(answer(), 0u);
    // A size near 4 GiB does not wrap round to a small block.
    call(0x80000003, 1, words({0xFFFFFFF0}), 4);
    EXPECT_EQ(answer(), 0u);

    call(0x80000003, 2, words({0x140000}), 4);
    EXPECT_EQ(answer(), 0u);
    log = captured([&] { call(0x80000003, 9, words({0x41424344}), 4); });
    EXPECT_NE(log.find("iopheap fn 9, 4 bytes in, 4 out: \"DCBA\""), std::string::npos);
    EXPECT_EQ(answer(), 0u);  // the cleared reply
}

TEST_F(HostServerTest, LoggingServersShowTheRequestAsText) {
    std::vector<u8> request = {'a', 'b', 0x01, 'c', 'd'};
    std::string log = captured([&] { call(0x80000001, 3, request, 8); });
    EXPECT_NE(log.find("[iop        0] fileio fn 3, 5 bytes in, 8 out: \"ab.cd\""), std::string::npos) << log;
    EXPECT_EQ(answer(0), 0u);
    EXPECT_EQ(answer(1), 0u);
    // At most 64 bytes are shown.
    std::vector<u8> long_request(100, 'x');
    log = captured([&] { call(0x80001400, 1, long_request, 0); });
    EXPECT_NE(log.find("mc2 fn 1, 100 bytes in, 0 out: \"" + std::string(64, 'x') + "\"\n"), std::string::npos);
}

std::vector<u8> load_request(const std::string& path) {
    std::vector<u8> r(8, 0);
    for (char c : path) r.push_back((u8)c);
    r.push_back(0);
    while (r.size() % 4) r.push_back(0);
    return r;
}

TEST_F(HostServerTest, LoadfileAnswersModuleIds) {
    setenv("KVORAN_RSSD_HLE", "1", 1);
    call(0x80000006, 255, {}, 4);
    EXPECT_EQ(memcmp(g_ram + GuestSif::ANSWER, "2800", 4), 0);

    // Other modules are only logged; each request takes the next id.
    std::string log = captured([&] { call(0x80000006, 0, load_request("rom0:LIBSD"), 8); });
    EXPECT_NE(log.find("LoadModule rom0:LIBSD"), std::string::npos);
    EXPECT_EQ(answer(0), 1u);
    EXPECT_EQ(answer(1), 0u);

    // With KVORAN_RSSD_HLE the sound-effect driver is not loaded either.
    log = captured([&] { call(0x80000006, 1, load_request("cdrom0:\\SSD.IRX;1"), 8); });
    EXPECT_NE(log.find("LoadModule cdrom0:\\SSD.IRX;1"), std::string::npos);
    EXPECT_EQ(log.find("not on the disc"), std::string::npos);
    EXPECT_EQ(answer(0), 2u);
}

TEST_F(HostServerTest, ADriverThatCannotLoadLeavesTheHostReplacement) {
    std::string log = captured([&] { call(0x80000006, 0, load_request("cdrom0:\\RSSD.IRX;1"), 8); });
    EXPECT_NE(log.find("cdrom0:\\RSSD.IRX;1: not on the disc"), std::string::npos);
    EXPECT_NE(log.find("cdrom0:\\RSSD.IRX;1 could not run: the sound effects stay silent"), std::string::npos);
    EXPECT_EQ(answer(0), 1u);
    g.bind(0x900);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][10], 0xE0000u);
}

TEST_F(HostServerTest, RssdAnswersAndCallsTheGame) {
    call(0x900, 5, std::vector<u8>(52), 32);
    EXPECT_EQ(answer(0), 5u);
    EXPECT_EQ(answer(1), 1u);
    call(0x900, 85, std::vector<u8>(52), 32);
    EXPECT_EQ(answer(0), 85u);
    EXPECT_EQ(answer(1), 1u);
    call(0x900, 0x10005, std::vector<u8>(52), 32);
    EXPECT_EQ(answer(0), 5u);  // the low 16 bits of the function
    EXPECT_EQ(answer(1), 3u);  // the counter grew at every answer

    // A reply of 4 bytes is too small for an answer: nothing is written.
    u8 reply[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(rssd_server(g.ctx(), 5, nullptr, 0, reply, 4), 4u);
    EXPECT_EQ(reply[0], 1);

    // Each function is logged at its first call only.
    std::string log = captured([&] {
        call(0x900, 40, std::vector<u8>(52), 32);
        call(0x900, 40, std::vector<u8>(52), 32);
    });
    EXPECT_EQ(count_of(log, "[rssd       0] fn 40 (52 bytes in, 32 out): not implemented"), 1);

    // Function 1 calls the game's server 0x901 with 0xF0, function 32 with 0x25.
    Packets p = call(0x900, 1, std::vector<u8>(52), 32);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0][2], SIF_CMD_RPC_END);
    EXPECT_EQ(p[1][2], SIF_CMD_RPC_BIND);
    EXPECT_EQ(p[1][8], 0x901u);
    EXPECT_EQ(call(0x900, 32, std::vector<u8>(52), 32).size(), 1u);
    memset(g_ram + 0x150000, 0xAA, 64);
    g.rpc_end(SIF_CMD_RPC_BIND, 0x777, 0x150000);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][8], 0xF0u);
    EXPECT_EQ(p[0][9], 32u);
    EXPECT_EQ(guest_word(0x150000 + 16), 0x04052700u);
    EXPECT_EQ(guest_word(0x150000), 0u);
    g.rpc_end(SIF_CMD_RPC_CALL, 0, 0);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][8], 0x25u);
    EXPECT_EQ(guest_word(0x150000 + 16), 0u);
}

TEST_F(HostServerTest, RssdDumpsEveryRequest) {
    std::string folder = temp_path("rssd_dump");
    ASSERT_EQ(system(("mkdir -p " + folder).c_str()), 0);
    setenv("KVORAN_RSSD_DUMP", folder.c_str(), 1);
    call(0x900, 0x12, {1, 2, 3, 4, 5, 6, 7, 8}, 32);
    call(0x900, 0x3, {9, 9, 9, 9}, 32);
    FILE* f = fopen((folder + "/00000_012_8.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    u8 b[16];
    EXPECT_EQ(fread(b, 1, sizeof b, f), 8u);
    EXPECT_EQ(b[7], 8);
    fclose(f);
    f = fopen((folder + "/00001_003_4.bin").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // A folder that cannot be written is skipped.
    setenv("KVORAN_RSSD_DUMP", "/nonexistent/kvoran", 1);
    rpc_servers_reset();
    call(0x900, 0x3, {1}, 32);
    EXPECT_EQ(answer(0), 3u);
    EXPECT_EQ(system(("rm -rf " + folder).c_str()), 0);
}

TEST_F(HostServerTest, PadServerOpensPorts) {
    std::string log = captured([&] { call(0x80000100, 1, words({1, 0, 0, 0x99, 0x00300000}), 16); });
    EXPECT_NE(log.find("[pad        0] port 0 opened, buffer 00300000"), std::string::npos);
    EXPECT_NE(log.find("pad fn 1, 20 in, 16 out: 00000001 00000000 00000000 00000099 00300000 "), std::string::npos);
    EXPECT_EQ(answer(0), 0u);
    EXPECT_EQ(answer(3), 1u);
    // Port 2, or slot 1, is ignored.
    log = captured([&] {
        call(0x80000100, 1, words({1, 2, 0, 0, 0x00310000}), 16);
        call(0x80000100, 1, words({1, 1, 1, 0, 0x00310000}), 16);
    });
    EXPECT_EQ(log.find("opened"), std::string::npos);
    // A short reply gets nothing.
    call(0x80000100, 3, words({0}), 8);
    EXPECT_EQ(answer(0), 0u);
    EXPECT_EQ(answer(1), 0u);
}

class PadTest : public HostServerTest {
protected:
    void open(u32 port, u32 buffer) { call(0x80000100, 1, words({1, port, 0, 0, buffer}), 16); }
    u8 byte(u32 address) { return g_ram[address]; }
    u16 half(u32 address) { return (u16)(g_ram[address] | g_ram[address + 1] << 8); }
};

TEST_F(PadTest, BlocksAlternateAndCarryTheButtonsAndSticks) {
    open(0, 0x300000);
    pad_input_set_word(0, 0x4008);  // CROSS and START held
    pad_input_set_analog(0, PAD_LEFT_X, 0);
    pad_input_set_analog(0, PAD_RIGHT_Y, 255);
    pad_update(g.ctx());
    u32 b = 0x300000 + 128;  // counter 1: the second block
    EXPECT_EQ(byte(b + 0), 0x00);
    EXPECT_EQ(byte(b + 1), 0x73);
    EXPECT_EQ(half(b + 2), 0xBFF7);
    EXPECT_EQ(byte(b + 4), 128);
    EXPECT_EQ(byte(b + 5), 255);
    EXPECT_EQ(byte(b + 6), 0);
    EXPECT_EQ(byte(b + 7), 128);
    EXPECT_EQ(half(b + 80), 0x41);
    EXPECT_EQ(half(b + 82), 0x73);
    EXPECT_EQ(guest_word(b + 88), 1u);
    EXPECT_EQ(guest_word(b + 96), 8u);
    const u8 tail[] = {1, 0x73, 3, 1, 2, 1, 2};
    for (u32 i = 0; i < sizeof tail; ++i) EXPECT_EQ(byte(b + 100 + i), tail[i]) << i;
    EXPECT_EQ(byte(b + 112), 6);
    EXPECT_EQ(byte(b + 114), 1);
    EXPECT_EQ(byte(b + 8), 0);
    EXPECT_EQ(byte(b + 127), 0);

    pad_update(g.ctx());
    EXPECT_EQ(guest_word(0x300000 + 88), 2u);
    pad_update(g.ctx());
    EXPECT_EQ(guest_word(0x300000 + 128 + 88), 3u);
}

// A scripted button whose press ended before the blank of the word a block carries leaves the first
// port's block, though the word published before still holds it; a press still going on and the
// buttons of the keyboard stay.
TEST_F(PadTest, AScriptedButtonLeavesTheBlockAtTheBlankItsPressEnds) {
    open(0, 0x300000);
    // The buttons of the newest of the two blocks.
    const auto buttons = [&] {
        return guest_word(0x300000 + 88) > guest_word(0x300000 + 128 + 88) ? half(0x300000 + 2) : half(0x300000 + 128 + 2);
    };
    const u32 now = vblank_count();
    pad_input_set_word(0, 0x4050);         // CROSS from the keyboard, DOWN and UP from the script
    pad_input_set_script_end(6, now + 1);  // DOWN's press ends at the next blank
    pad_input_set_script_end(4, now + 2);  // UP's a blank later
    pad_update(g.ctx());
    EXPECT_EQ(buttons(), 0xBFAF);  // all three held
    for (u32 k = 1; k <= 2; ++k) {
        vblank_tick();
        deliver_interrupts();
        ASSERT_EQ(vblank_count(), now + k);
    }
    pad_update(g.ctx());
    EXPECT_EQ(buttons(), 0xBFEF);  // DOWN released, with no new word published
    pad_reset();
    ee_kernel_reset();  // the vertical-blank count back at 0, which the later tests' log lines carry
}

TEST_F(PadTest, PortTwoHasAPadOnlyWhenOneIsThere) {
    open(1, 0x310000);
    pad_update(g.ctx());
    EXPECT_EQ(byte(0x310000 + 128), 0xFF);
    EXPECT_EQ(guest_word(0x310000 + 128 + 88), 1u);
    EXPECT_EQ(byte(0x310000 + 128 + 1), 0);
    // Once a second gamepad is open the next block is a connected one.
    pad_input_set_port2(1);
    pad_input_set_word(1, 0x0001);
    pad_update(g.ctx());
    EXPECT_EQ(byte(0x310000), 0x00);
    EXPECT_EQ(byte(0x310000 + 1), 0x73);
    EXPECT_EQ(half(0x310000 + 2), 0xFFFE);
    // A port that was never opened is not written.
    EXPECT_EQ(guest_word(0x300000 + 88), 0u);
}

TEST_F(PadTest, Pad2SettingConnectsPortTwo) {
    setenv("KVORAN_PAD2", "1", 1);
    open(1, 0x310000);
    pad_update(g.ctx());
    EXPECT_EQ(byte(0x310000 + 128), 0x00);
    EXPECT_EQ(byte(0x310000 + 128 + 1), 0x73);
}

}  // namespace
