/*
 * Exercises the IOP host library functions directly, without IOP code: console output, interrupt
 * suspension, file and disc reads, RPC to the guest, sound and memory. The base fixture builds a
 * register context, puts arguments where a called function looks for them and reads the answer
 * from $v0, while texts and records are placed in IOP RAM first and passed by address. The file
 * tests add a small disc image that is open for the length of each test. The RPC test pairs these
 * calls with GuestSif, which plays the guest side, so its polls, deliveries and answers must keep
 * their order.
 */
#include <cstring>
#include <string>

#include "devices/disc.h"
#include "iop/iop_kernel.h"
#include "iop/iop_threads.h"
#include "iop/irx.h"
#include "iop/sif.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/iop/guest_sif.h"
#include "tests/iop/iop_test_support.h"

namespace {

using namespace iop_test;

constexpr u32 TEXT = 0x60000;  // texts and records the host functions read

// Calls one host function as IOP code would, arguments 4 and up on the stack.
class IopLibsTest : public IopTest {
protected:
    // The function is called directly and not through iop_run, so $sp is not moved down first:
    // argument i lies at 0x70000 + 4 * i, and argument 4 at $sp + 16. The context starts zeroed,
    // so a function that never writes $v0 answers 0.
    u32 call(IopHostFunction fn, std::initializer_list<u32> args) {
        IopContext c{};
        c.r[IOP_SP] = 0x70000;
        u32 i = 0;
        for (u32 v : args) {
            if (i < 4) c.r[IOP_A0 + i] = v;
            else wr32(0x70000 + 4 * i, v);
            ++i;
        }
        fn(&c);
        return c.r[IOP_V0];
    }
    // Copies the terminator too and returns the address, so a call can stand inside an argument
    // list. Without an address, each text overwrites the one before at TEXT.
    u32 text(const std::string& s, u32 at = TEXT) {
        iop_copy_in(at, s.c_str(), (u32)s.size() + 1);
        return at;
    }
    // The format itself goes to TEXT and becomes argument 0, so texts for %s must lie further on,
    // beyond the end of the format. Here args begin at argument 1: three fit in registers and the
    // fourth is the first on the stack.
    std::string printf_of(const std::string& format, std::initializer_list<u32> args) {
        std::vector<u32> all = {text(format)};
        all.insert(all.end(), args.begin(), args.end());
        return captured([&] {
            IopContext c{};
            c.r[IOP_SP] = 0x70000;
            for (u32 i = 0; i < all.size(); ++i) {
                if (i < 4) c.r[IOP_A0 + i] = all[i];
                else wr32(0x70000 + 4 * i, all[i]);
            }
            iop_stdio_printf(&c);
        });
    }
};

TEST_F(IopLibsTest, TheExportTable) {
    // The count is exact, so adding or removing an export means changing it here.
    EXPECT_EQ(g_iop_export_count, 68u);
    EXPECT_EQ(iop_find_export("sysmem", 4), iop_sysmem_alloc_sys_memory);
    EXPECT_EQ(iop_find_export("sysmem", 14), iop_stdio_printf);
    EXPECT_EQ(iop_find_export("libsd", 27), iop_libsd_set_spu2_intr_handler);
    EXPECT_EQ(iop_find_export("sifcmd", 22), iop_sifcmd_rpc_loop);
    EXPECT_EQ(iop_find_export("sysmem", 99), nullptr);
    // Names must match whole: neither a shorter beginning of a name nor a longer name that starts
    // with it is found.
    EXPECT_EQ(iop_find_export("sysme", 4), nullptr);
    EXPECT_EQ(iop_find_export("sysmemXY", 4), nullptr);
    // Library names in import tables are 8 bytes without a terminator when they fill them.
    char eight[8] = {'c', 'd', 'v', 'd', 'm', 'a', 'n', 'x'};
    EXPECT_EQ(iop_find_export(eight, 6), nullptr);
    // Copies the seven letters and the terminator, so this name ends before the eighth byte.
    memcpy(eight, "cdvdman", 8);
    EXPECT_EQ(iop_find_export(eight, 6), iop_cdvdman_read);
}

TEST_F(IopLibsTest, ConsoleOutput) {
    text("drum", TEXT + 0x100);
    EXPECT_EQ(printf_of("%s:%5d\n", {TEXT + 0x100, 42}), "[iop-tty     0] drum:   42\n");
    EXPECT_EQ(printf_of("%ld|%lx|%d", {7, 255, (u32)-3}), "[iop-tty     0] 7|ff|-3\n");
    // %p gives bare hex digits without 0x. The width in %-3s does not cut: drum has four letters
    // and is shown whole.
    EXPECT_EQ(printf_of("%08X %p %c%c %u %o %% %-3s|", {0xBEEF, 0x1234, 'o', 'k', 0xFFFFFFFF, 8, TEXT + 0x100}),
              "[iop-tty     0] 0000BEEF 1234 ok 4294967295 10 % drum|\n");
    // Arguments past the fourth come from the stack.
    EXPECT_EQ(printf_of("%d %d %d %d %d", {1, 2, 3, 4, 5}), "[iop-tty     0] 1 2 3 4 5\n");
    // Conversions it does not know are shown as written.
    EXPECT_EQ(printf_of("%f %d", {9}), "[iop-tty     0] %f 9\n");
    // Nothing is logged for an empty line; a format ending inside a conversion stops there.
    EXPECT_EQ(printf_of("\r\n", {}), "");
    // The unfinished conversion leaves nothing in the output, not even its percent sign.
    EXPECT_EQ(printf_of("ab%-0", {}), "[iop-tty     0] ab\n");
    // Texts are cut at 127 characters, the output after the first conversion past 448.
    text(std::string(300, 'x'), TEXT + 0x200);
    std::string line = printf_of("%s", {TEXT + 0x200});
    EXPECT_EQ(line, "[iop-tty     0] " + std::string(127, 'x') + "\n");
    // The format takes 445 bytes from TEXT, which is past TEXT + 0x100 but still below the text at
    // TEXT + 0x200.
    line = printf_of(std::string(440, 'a') + "%s%s", {TEXT + 0x200, TEXT + 0x200});
    // The line stops at 511 characters: 440 from the format and 71 of the first text's 127,
    // leaving nothing for the second.
    EXPECT_EQ(line, "[iop-tty     0] " + std::string(440, 'a') + std::string(71, 'x') + "\n");
    line = printf_of("%999999d", {1});
    // 16 characters of log prefix, the 511 the line can hold, and the newline; the huge width is
    // cut to that limit.
    EXPECT_EQ(line.size(), 16u + 511 + 1);
}

TEST_F(IopLibsTest, InterruptSuspension) {
    EXPECT_EQ(iop_interrupts_enabled(), 1u);
    wr32(TEXT, 0xFFFF);
    // Suspending stores the state from before the call at the given address, so the 0xFFFF placed
    // there must turn into 1.
    EXPECT_EQ(call(iop_intrman_cpu_suspend_intr, {TEXT}), 0u);
    EXPECT_EQ(rd32(TEXT), 1u);
    EXPECT_EQ(iop_interrupts_enabled(), 0u);
    // A second suspension answers -102 but still stores the state, now 0, so a caller that resumes
    // with the stored value leaves interrupts off.
    EXPECT_EQ((s32)call(iop_intrman_cpu_suspend_intr, {TEXT}), -102);
    EXPECT_EQ(rd32(TEXT), 0u);
    EXPECT_EQ(call(iop_intrman_cpu_resume_intr, {1}), 0u);
    EXPECT_EQ(iop_interrupts_enabled(), 1u);
    EXPECT_EQ(call(iop_intrman_cpu_suspend_intr, {0}), 0u);
    // Resuming puts back the state it is given: 0 keeps interrupts suspended, where 1 above
    // enabled them.
    EXPECT_EQ(call(iop_intrman_cpu_resume_intr, {0}), 0u);
    EXPECT_EQ(iop_interrupts_enabled(), 0u);
}

// Adds a disc image with one file of 5000 bytes: two full sectors of 2048 and 904 bytes in a
// third, so reads can cross sectors and end inside one.
class IopFileTest : public IopLibsTest {
protected:
    void SetUp() override {
        IopLibsTest::SetUp();
        data.resize(5000);
        for (size_t i = 0; i < data.size(); ++i) data[i] = (u8)(i * 3 + 1);
        std::string path = temp_path("files.iso");
        ASSERT_TRUE(fixtures::write_file(path, fixtures::build_iso({{"SOUND/SE.BIN", data}})));
        ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
    }
    void TearDown() override {
        cdvd_close_image();
        IopLibsTest::TearDown();
    }
    std::vector<u8> data;
};

TEST_F(IopFileTest, OpenReadSeekClose) {
    std::string log = captured([&] { EXPECT_EQ((s32)call(iop_ioman_open, {text("host0:SE.BIN")}), -2); });
    EXPECT_NE(log.find("open(host0:SE.BIN): not found"), std::string::npos);
    EXPECT_EQ((s32)call(iop_ioman_open, {text("cdrom0:\\SOUND\\NONE.BIN;1")}), -2);
    log = captured([&] { EXPECT_EQ(call(iop_ioman_open, {text("cdrom0:\\SOUND\\SE.BIN;1"), 1}), 3u); });
    EXPECT_NE(log.find("open(cdrom0:\\SOUND\\SE.BIN;1) -> 3"), std::string::npos);

    // A read across a sector boundary, from an odd position.
    EXPECT_EQ(call(iop_ioman_lseek, {3, 2040, 0}), 2040u);
    // Bytes 2040 to 2139: 8 from the first sector and 92 from the second.
    EXPECT_EQ(call(iop_ioman_read, {3, 0x150000, 100}), 100u);
    EXPECT_EQ(memcmp(g_iop_mem + 0x150000, data.data() + 2040, 100), 0);
    // Mode 1 counts from the current position, so an offset of 0 just reports it: 2040 + 100.
    EXPECT_EQ(call(iop_ioman_lseek, {3, 0, 1}), 2140u);
    // 100 asked 10 before the end: 10; then 0.
    EXPECT_EQ(call(iop_ioman_lseek, {3, (u32)-10, 2}), 4990u);
    EXPECT_EQ(call(iop_ioman_read, {3, 0x150000, 100}), 10u);
    EXPECT_EQ(memcmp(g_iop_mem + 0x150000, data.data() + 4990, 10), 0);
    EXPECT_EQ(call(iop_ioman_read, {3, 0x150000, 100}), 0u);
    EXPECT_EQ(call(iop_ioman_lseek, {3, 0, 2}), 5000u);
    EXPECT_EQ(call(iop_ioman_lseek, {3, 9000, 0}), 9000u);  // past the end is allowed
    EXPECT_EQ(call(iop_ioman_read, {3, 0x150000, 100}), 0u);

    // The whole file in one read, wrapping at the end of IOP RAM.
    EXPECT_EQ(call(iop_ioman_lseek, {3, 0, 0}), 0u);
    EXPECT_EQ(call(iop_ioman_read, {3, 0x1FF000, 5000}), 5000u);
    // From 0x1FF000 there are 4096 bytes to the end of the 2 MiB; the remaining 904 land at
    // address 0.
    EXPECT_EQ(memcmp(g_iop_mem + 0x1FF000, data.data(), 4096), 0);
    EXPECT_EQ(memcmp(g_iop_mem, data.data() + 4096, 904), 0);

    EXPECT_EQ(call(iop_ioman_close, {3}), 0u);
    EXPECT_EQ((s32)call(iop_ioman_read, {3, 0x150000, 1}), -9);
    EXPECT_EQ((s32)call(iop_ioman_lseek, {3, 0, 0}), -9);
    // Handles run from 3 to 10, so 11 is the first number past them. Reads on it fail with -9, yet
    // closing an unknown handle answers 0.
    EXPECT_EQ((s32)call(iop_ioman_read, {11, 0x150000, 1}), -9);
    EXPECT_EQ(call(iop_ioman_close, {77}), 0u);

    // Eight handles, then no more.
    for (u32 fd = 3; fd <= 10; ++fd) EXPECT_EQ(call(iop_ioman_open, {text("cdrom0:\\SOUND\\SE.BIN")}), fd);
    EXPECT_EQ((s32)call(iop_ioman_open, {text("cdrom0:\\SOUND\\SE.BIN")}), -24);
}

TEST_F(IopFileTest, CdReads) {
    u32 lsn, size;
    ASSERT_TRUE(cdvd_find_file("\\SOUND\\SE.BIN", &lsn, &size));
    EXPECT_EQ(call(iop_cdvdman_read, {lsn, 2, 0x150000, 0}), 1u);
    EXPECT_EQ(memcmp(g_iop_mem + 0x150000, data.data(), 4096), 0);
    // A read error is still answered with 1.
    EXPECT_EQ(call(iop_cdvdman_read, {0x7FFFFFF0, 1, 0x150000, 0}), 1u);
    // The failed read just above leaves no trace here either: the error stays 0.
    EXPECT_EQ(call(iop_cdvdman_get_error, {}), 0u);
    EXPECT_EQ(call(iop_cdvdman_sync, {0}), 0u);
}

TEST_F(IopLibsTest, SifRpcFromTheIopSide) {
    sif_start();
    GuestSif g;
    g.init();
    // A client that was never bound calls server 0.
    EXPECT_EQ(call(iop_sifcmd_call_rpc, {TEXT, 0x12, 0, 0x61000, 16, 0, 0, 0, 0}), 0u);
    sif_poll(g.ctx());
    auto p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    // Word 8 of a bind packet is the server id, the same layout that GuestSif::bind builds.
    EXPECT_EQ(p[0][8], 0u);

    // Binding only marks the client; the call carries its data to the bound server.
    iop_reset();
    sif_start();
    g.init();
    EXPECT_EQ(call(iop_sifcmd_bind_rpc, {TEXT, 0x901, 0}), 0u);
    // The bind sets this word of the client record at once, before any packet has reached the
    // guest; the real bind packet goes out with the first call.
    EXPECT_EQ(rd32(TEXT + 36), 0x1F00u);
    for (u32 i = 0; i < 16; ++i) iop_write8(0x61000 + i, (u8)(0xA0 + i));
    EXPECT_EQ(call(iop_sifcmd_call_rpc, {TEXT, 0x25, 0, 0x61000, 16, 0, 0, 0, 0}), 0u);
    sif_poll(g.ctx());
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0][8], 0x901u);
    // The guest's answer names the server value and its receive buffer. Only now does the IOP know
    // where the request data goes, so the waiting call is sent after this.
    g.rpc_end(SIF_CMD_RPC_BIND, 3, 0x150000);
    // The last of the 16 bytes, 0xA0 + 15, is already in the guest's buffer before the call packet
    // is delivered.
    EXPECT_EQ(g_ram[0x150000 + 15], 0xAF);
    p = g.deliver();
    ASSERT_EQ(p.size(), 1u);
    // In a call packet word 8 is the function and word 9 the request size.
    EXPECT_EQ(p[0][8], 0x25u);
    EXPECT_EQ(p[0][9], 16u);

    EXPECT_EQ(call(iop_sifcmd_set_rpc_queue, {TEXT + 0x40, 7}), 0u);
    EXPECT_EQ(rd32(TEXT + 0x40), 7u);
    EXPECT_EQ(call(iop_sifman_check_init, {}), 1u);
    EXPECT_EQ(call(iop_sifcmd_check_stat_rpc, {TEXT}), 0u);

    // Registering a server replaces the host one of that id and takes the module's buffer.
    std::string log = captured([&] { call(iop_sifcmd_register_rpc, {TEXT + 0x80, 0x900, 0x31000, 0x32000, 0, 0, TEXT + 0x40}); });
    EXPECT_NE(log.find("RPC server 900: function 00031000, buffer 00032000"), std::string::npos);
    EXPECT_EQ(rpc_server_buffer(0x900), 0x32000u);
    // Lookup takes both the id and the queue data, so the same id with another queue address finds
    // nothing.
    const IopModuleServer* s = iop_find_module_server(0x900, TEXT + 0x40);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->function, 0x31000u);
    EXPECT_EQ(iop_find_module_server(0x900, TEXT), nullptr);
    // A later server of the id, looping on other queue data, has its calls from then on: the loop
    // of the first finds none of its own.
    call(iop_sifcmd_register_rpc, {TEXT + 0xC0, 0x900, 0x33000, 0x34000, 0, 0, TEXT + 0x100});
    EXPECT_EQ(rpc_server_buffer(0x900), 0x34000u);
    EXPECT_EQ(iop_find_module_server(0x900, TEXT + 0x40), nullptr);
    s = iop_find_module_server(0x900, TEXT + 0x100);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->function, 0x33000u);
}

// Globals, because a host function is a plain function pointer and cannot capture a test's locals;
// the test resets the count before use.
u32 g_end_calls, g_end_argument;
void end_function(IopContext* c) {
    ++g_end_calls;
    g_end_argument = iop_arg(c, 0);
}

// The end function runs inside the call itself: there is no sif_start, poll or guest answer here.
// Registering it as a host function at 0x62000 lets the IOP side call that address without any
// code there.
TEST_F(IopLibsTest, CallRpcRunsItsEndFunctionAtOnce) {
    iop_register_host_function(0x62000, end_function);
    g_end_calls = 0;
    IopContext c{};
    c.r[IOP_SP] = 0x70000;
    c.r[IOP_A0] = TEXT;
    c.r[IOP_A1] = 1;
    wr32(0x70000 + 28, 0x62000);  // argument 7: the end function
    wr32(0x70000 + 32, 0xABC);    // argument 8: its argument
    iop_sifcmd_call_rpc(&c);
    EXPECT_EQ(g_end_calls, 1u);
    EXPECT_EQ(g_end_argument, 0xABCu);
    EXPECT_EQ(c.r[IOP_V0], 0u);
}

TEST_F(IopLibsTest, SoundLibrary) {
    // Voice transfers answer their size and raise the core's transfer-done flag for the tick.
    u32 old = 1;
    // old starts at 1 so that the 0 checked next proves it was written: no handler was set before.
    iop_set_transfer_handler(1, 0x63000, 0x55, &old);
    EXPECT_EQ(old, 0u);
    // Core number 3 reaches core 1, whose handler from above comes back as the previous one.
    EXPECT_EQ(call(iop_libsd_set_trans_intr_handler, {3, 0x63000, 0x66}), 0x63000u);
    EXPECT_EQ(call(iop_libsd_voice_trans, {1, 0, 0x1FFFF0, 0x5000, 0x40}), 0x40u);
    EXPECT_EQ(iop_event_pending(), 1u);
    EXPECT_EQ(call(iop_libsd_voice_trans, {0, 2, 0, 0, 0x10}), 0x10u);
    EXPECT_EQ(call(iop_libsd_voice_trans_status, {0, 0}), 1u);
    EXPECT_EQ(call(iop_libsd_set_spu2_intr_handler, {0x64000, 9}), 0u);
    // Setting a handler answers the one it replaces, and passing 0 removes it.
    EXPECT_EQ(call(iop_libsd_set_spu2_intr_handler, {0, 0}), 0x64000u);

    wr32(TEXT + 4, 3);
    // Two signed halfwords in one word: the low half 0x0100 is 256 and the high half 0xFFFE is -2,
    // logged as depth 256/-2.
    wr32(TEXT + 8, 0xFFFE0100);
    wr32(TEXT + 12, 40);
    wr32(TEXT + 16, 50);
    std::string log = captured([&] { EXPECT_EQ(call(iop_libsd_set_effect_attr, {1, TEXT}), 0u); });
    EXPECT_NE(log.find("SetEffectAttr core 1: mode 3 depth 256/-2 delay 40 feedback 50"), std::string::npos) << log;
    EXPECT_EQ(call(iop_libsd_get_effect_attr, {0, TEXT}), 0u);
}

TEST_F(IopLibsTest, MemoryAndLibraryRegistration) {
    // Answers 0 until the first allocation; after the block is freed below it answers the whole
    // 0xD0000.
    EXPECT_EQ(call(iop_sysmem_query_max_free_mem_size, {}), 0u);
    u32 a = call(iop_sysmem_alloc_sys_memory, {0, 1000, 0});
    EXPECT_EQ(a, 0x30000u);
    // The request of 1000 bytes is rounded up and takes 1024.
    EXPECT_EQ(call(iop_sysmem_query_max_free_mem_size, {}), 0xD0000u - 1024);
    EXPECT_EQ(call(iop_sysmem_free_sys_memory, {a}), 0u);
    EXPECT_EQ(call(iop_sysmem_query_max_free_mem_size, {}), 0xD0000u);

    // The record holds the name at offset 12 and the function addresses from offset 20. The name
    // and its terminator end at offset 17, so the word written next does not touch them.
    text(std::string(12, '.') + "mylib", TEXT);
    wr32(TEXT + 20, 0x40000);
    std::string log = captured([&] { EXPECT_EQ(call(iop_loadcore_register_library_entries, {TEXT}), 0u); });
    EXPECT_NE(log.find("library mylib registered (functions at 00060014)"), std::string::npos);
    // Export 0 is the word at TEXT + 20, which is the 00060014 in the log line.
    EXPECT_EQ(iop_library_export("mylib", 0), 0x40000u);
    // Eight libraries at most.
    for (int i = 0; i < 7; ++i) iop_register_library("more", TEXT);
    // mylib and seven times more fill the eight places, so a repeated name takes a place each
    // time. The ninth is logged as refused, and a lookup of it gives 0.
    log = captured([] { iop_register_library("ninth", TEXT); });
    EXPECT_NE(log.find("library ninth not registered"), std::string::npos);
    EXPECT_EQ(iop_library_export("ninth", 0), 0u);
}

}  // namespace
