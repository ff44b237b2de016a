// A synthetic sound-effect driver, loaded by the guest through "loadfile" from a disc image: it
// starts its threads and a timer, serves the guest's RPC calls from its RPC thread and calls the
// guest's own server back, while the clock drives its timer and vertical-blank waits.
#include <atomic>
#include <chrono>
#include <thread>

#include "devices/disc.h"
#include "iop/iop_clock.h"
#include "iop/iop_threads.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/iop/guest_sif.h"
#include "tests/iop/iop_test_support.h"

namespace {

using namespace iop_test;
using fixtures::Label;
using fixtures::MipsAssembler;
using namespace fixtures::mips;
using Packets = std::vector<std::vector<u32>>;

void frame_in(MipsAssembler& m) {
    m.addiu(sp, sp, -64);
    m.sw(ra, 40, sp);
    m.sw(s0, 44, sp);
    m.sw(s1, 48, sp);
    m.sw(s2, 52, sp);
    m.sw(s3, 56, sp);
}

void frame_out(MipsAssembler& m) {
    m.lw(ra, 40, sp);
    m.lw(s0, 44, sp);
    m.lw(s1, 48, sp);
    m.lw(s2, 52, sp);
    m.lw(s3, 56, sp);
    m.jr(ra);
    m.addiu(sp, sp, 64);
}

std::vector<uint8_t> sound_driver() {
    MipsAssembler m(true);
    Label start = m.label(), rpc_thread = m.label(), tick_thread = m.label(), server = m.label(), on_timer = m.label();
    Label format = m.label(), rpc_params = m.label(), tick_params = m.label(), vblanks = m.label(), timer_calls = m.label();
    Label server_data = m.bss(0), queue_data = m.bss(0x40), client = m.bss(0x80), receive = m.bss(0x100);

    auto stdio = fixtures::import_table(m, "stdio", {4});
    auto modload = fixtures::import_table(m, "modload", {7});
    auto thbase = fixtures::import_table(m, "thbase", {4, 6, 20});
    auto timrman = fixtures::import_table(m, "timrman", {4, 20, 23});
    auto vblank = fixtures::import_table(m, "vblank", {5});
    auto sifcmd = fixtures::import_table(m, "sifcmd", {14, 15, 16, 17, 19, 22});
    Label printf_ = stdio.stubs[0], load_module = modload.stubs[0];
    Label create_thread = thbase.stubs[0], start_thread = thbase.stubs[1], thread_id = thbase.stubs[2];
    Label alloc_timer = timrman.stubs[0], set_handler = timrman.stubs[1], start_timer = timrman.stubs[2];
    Label wait_vblank = vblank.stubs[0];
    Label init_rpc = sifcmd.stubs[0], bind_rpc = sifcmd.stubs[1], call_rpc = sifcmd.stubs[2], register_rpc = sifcmd.stubs[3],
          set_queue = sifcmd.stubs[4], rpc_loop = sifcmd.stubs[5];

    // The start function: a line on the console, two threads and a timer; stays resident.
    m.bind(start);
    frame_in(m);
    m.la(a0, format);
    m.jal(printf_);
    m.addiu(a1, zero, 7);
    m.jal(load_module);  // an import the host does not replace
    m.addiu(a0, zero, 0x42);
    m.la(a0, rpc_params);
    m.jal(create_thread);
    m.nop();
    m.move(s1, v0);
    m.move(a0, s1);
    m.jal(start_thread);
    m.move(a1, zero);
    m.la(a0, tick_params);
    m.jal(create_thread);
    m.nop();
    m.move(a0, v0);
    m.jal(start_thread);
    m.move(a1, zero);
    m.addiu(a0, zero, 1);
    m.addiu(a1, zero, 32);
    m.jal(alloc_timer);
    m.addiu(a2, zero, 1);
    m.move(s3, v0);
    m.move(a0, s3);
    m.li(a1, 0x9000);
    m.la(a2, on_timer);
    m.la(a3, timer_calls);
    m.jal(set_handler);
    m.nop();
    m.move(a0, s3);
    m.jal(start_timer);
    m.nop();
    m.move(v0, zero);
    frame_out(m);

    // The RPC thread: binds the guest's server 0x901, registers 0x900 and serves it.
    m.bind(rpc_thread);
    frame_in(m);
    m.jal(init_rpc);
    m.move(a0, zero);
    m.la(a0, client);
    m.li(a1, 0x901);
    m.jal(bind_rpc);
    m.move(a2, zero);
    m.jal(thread_id);
    m.nop();
    m.move(a1, v0);
    m.la(a0, queue_data);
    m.jal(set_queue);
    m.nop();
    m.la(a0, server_data);
    m.li(a1, 0x900);
    m.la(a2, server);
    m.la(a3, receive);
    m.sw(zero, 16, sp);
    m.sw(zero, 20, sp);
    m.la(t0, queue_data);
    m.sw(t0, 24, sp);
    m.jal(register_rpc);
    m.nop();
    m.la(a0, queue_data);
    m.jal(rpc_loop);
    m.nop();
    frame_out(m);

    // The server: answers {fn, word 0 + 1, vertical blanks seen, timer calls} in its buffer and
    // passes the first 32 bytes of it on to the guest's server.
    m.bind(server);
    frame_in(m);
    m.move(s0, a1);
    m.lw(t0, 0, a1);
    m.addiu(t0, t0, 1);
    m.sw(t0, 4, a1);
    m.sw(a0, 0, a1);
    m.la(t0, vblanks);
    m.lw(t0, 0, t0);
    m.sw(t0, 8, s0);
    m.la(t0, timer_calls);
    m.lw(t0, 0, t0);
    m.sw(t0, 12, s0);
    m.la(a0, client);
    m.addiu(a1, zero, 0x25);
    m.move(a2, zero);
    m.move(a3, s0);
    m.addiu(t0, zero, 32);
    m.sw(t0, 16, sp);
    m.sw(zero, 20, sp);
    m.sw(zero, 24, sp);
    m.sw(zero, 28, sp);
    m.sw(zero, 32, sp);
    m.jal(call_rpc);
    m.nop();
    m.move(v0, s0);
    frame_out(m);

    // Counts vertical blanks for ever.
    m.bind(tick_thread);
    Label loop = m.here();
    m.jal(wait_vblank);
    m.nop();
    m.la(t0, vblanks);
    m.lw(t1, 0, t0);
    m.addiu(t1, t1, 1);
    m.b(loop);
    m.sw(t1, 0, t0);

    // Counts its calls and keeps the same period (36,864 cycles: 1 ms).
    m.bind(on_timer);
    m.lw(t0, 0, a0);
    m.addiu(t0, t0, 1);
    m.sw(t0, 0, a0);
    m.li(v0, 0x9000);
    m.jr(ra);
    m.nop();

    m.bind(format);
    m.ascii("synthetic driver %d\n");
    m.bind(rpc_params);
    m.emit(0);
    m.emit(0);
    m.word(rpc_thread);
    m.emit(0x1000);
    m.emit(30);
    m.emit(0);
    m.bind(tick_params);
    m.emit(0);
    m.emit(0);
    m.word(tick_thread);
    m.emit(0x800);
    m.emit(40);
    m.emit(0);
    m.bind(vblanks);
    m.emit(0);
    m.bind(timer_calls);
    m.emit(0);

    fixtures::IrxOptions o;
    o.bss_size = 0x200;
    return fixtures::build_irx(m, start, o);
}

std::vector<u8> words(std::initializer_list<u32> list) {
    std::vector<u8> b;
    for (u32 v : list)
        for (int k = 0; k < 4; ++k) b.push_back((u8)(v >> (8 * k)));
    return b;
}

class ModuleTest : public IopTest {
protected:
    void SetUp() override {
        IopTest::SetUp();
        std::string path = temp_path("driver.iso");
        ASSERT_TRUE(fixtures::write_file(path, fixtures::build_iso({{"SSD.IRX", sound_driver()}})));
        ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
        sif_start();
        g.init();
    }
    void TearDown() override {
        cdvd_close_image();
        IopTest::TearDown();
    }
    u32 answer(int i) { return guest_word(GuestSif::ANSWER + 4 * i); }
    // The guest's side of calls from the IOP: each RPC_CALL to its server is answered.
    void serve_ee() {
        for (const auto& p : g.deliver())
            if (p[2] == SIF_CMD_RPC_CALL) g.rpc_end(SIF_CMD_RPC_CALL, 0, 0);
    }
    GuestSif g;
};

TEST_F(ModuleTest, ASoundDriverLoadsServesTheGuestAndCallsItBack) {
    // Load it the way the game does: a call to "loadfile" with the path at offset 8.
    g.bind(0x80000006);
    g.deliver();
    std::string path = "cdrom0:\\SSD.IRX;1";
    std::vector<u8> request(8, 0);
    for (char c : path) request.push_back((u8)c);
    request.resize(request.size() + 4, 0);
    g.send_data(request, 0x106000);
    std::string log = captured([&] { g.call(0x80000006, 0, (u32)request.size(), GuestSif::ANSWER, 8); });
    EXPECT_NE(log.find("LoadModule cdrom0:\\SSD.IRX;1"), std::string::npos) << log;
    EXPECT_NE(log.find("cdrom0:\\SSD.IRX;1 at 00038000 ("), std::string::npos) << log;
    EXPECT_NE(log.find("[iop-tty     0] synthetic driver 7\n"), std::string::npos);
    EXPECT_NE(log.find("modload 7 (00000042 "), std::string::npos);
    EXPECT_NE(log.find("thread 1 starts at"), std::string::npos);
    EXPECT_NE(log.find("thread 2 starts at"), std::string::npos);
    EXPECT_NE(log.find("RPC server 900: function"), std::string::npos);
    EXPECT_NE(log.find("every 36864 ticks"), std::string::npos);
    EXPECT_NE(log.find("cdrom0:\\SSD.IRX;1 started: 0"), std::string::npos);
    EXPECT_EQ(log.find("could not run"), std::string::npos);
    EXPECT_EQ(log.find("threads still busy"), std::string::npos);
    EXPECT_EQ(answer(0), 1u);
    g.deliver();

    // The module's server replaced the host "rssd" one and answers from its own thread.
    log = captured([&] { g.bind(0x900); });
    EXPECT_NE(log.find("bind to server 00000900 (iop-module)"), std::string::npos);
    Packets p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    u32 receive = p[0][10];
    EXPECT_EQ(receive, rpc_server_buffer(0x900));
    EXPECT_GT(receive, 0x38000u);
    g.send_data(words({41}), receive);
    g.call(0x900, 3, 4, GuestSif::ANSWER, 16);
    EXPECT_EQ(answer(0), 3u);
    EXPECT_EQ(answer(1), 42u);

    // Its call to the guest's server 0x901 binds, then carries the 32 bytes.
    p = g.deliver();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1][2], SIF_CMD_RPC_BIND);
    EXPECT_EQ(p[1][8], 0x901u);
    memset(g_ram + 0x150000, 0, 64);
    g.rpc_end(SIF_CMD_RPC_BIND, 0x4444, 0x150000);
    EXPECT_EQ(guest_word(0x150000), 3u);
    EXPECT_EQ(guest_word(0x150004), 42u);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (std::vector<u32>{56, 0, SIF_CMD_RPC_CALL, 0, 0, 0x1E000, 0, 0x1E100 + 0x901, 0x25, 32, 0, 0, 1,
                                      0x4444}));
    g.rpc_end(SIF_CMD_RPC_CALL, 0, 0);

    // A clock thread drives the module's timer and vertical-blank waits while the guest calls.
    std::atomic<bool> stop{false};
    std::thread clock([&] {
        while (!stop) {
            iop_clock_block();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    u32 vblanks = 0, timer_calls = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        g.send_data(words({0}), receive);
        g.call(0x900, 4, 4, GuestSif::ANSWER, 16);
        serve_ee();
        vblanks = answer(2);
        timer_calls = answer(3);
        if (vblanks >= 3 && timer_calls >= 20) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    clock.join();
    EXPECT_GE(vblanks, 3u);
    EXPECT_GE(timer_calls, 20u);
    // A timer of 36,864 cycles fires 4 times per 3 sound blocks, a vertical blank every 12.5.
    u64 blocks = iop_clock() / 0xC000;
    EXPECT_LE(timer_calls, blocks * 4 / 3 + 8);
    EXPECT_LE(vblanks, blocks / 12 + 2);
    EXPECT_EQ(iop_wait_idle(2000), 0);
}

}  // namespace
