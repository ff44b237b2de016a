// The SIF command layer: software registers and the two system handlers, set-up and shutdown,
// sending with and without extra data, the SIF0 receive handler and the IOP reset command.
#include "iop/sif.h"
#include "runtime/interrupts.h"
#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

namespace sif_test {
namespace {

using namespace guest;

constexpr u32 PACKET = 0x00300000;
constexpr u32 EXTRA = 0x00300100;
constexpr u32 HANDLER = 0x01F00100;  // a test command handler in the table

// What the handler saw, read during the call itself, because the packet's copy need not outlive
// it.
struct Handled {
    u32 copy, argument, gp, byte0, command, word16;
};
// A guest function receives nothing but the context and a number, so the handler reports through
// this vector. SetUp empties it for each test.
std::vector<Handled> g_handled;
void test_handler(GuestContext* ctx, u32) {
    u32 copy = arg<0>(ctx);
    g_handled.push_back({copy, arg<1>(ctx), reg(ctx, GP), ld<u8>(ctx, copy), ld<u32>(ctx, copy + 8),
                         ld<u32>(ctx, copy + 16)});
}

class SifCommandTest : public SifTest {
protected:
    // The handler is added after the base set-up, which installs the function table it has to be
    // in.
    void SetUp() override {
        SifTest::SetUp();
        g_handled.clear();
        add(HANDLER, test_handler, "test_handler");
    }
    // A fresh kernel and IOP side for the release.
    void fresh(Release r) {
        // SetUp already added the handler, but use_release then installs a newly built list of
        // functions without it, so it is added once more.
        TearDown();
        SetUp();
        use_release(r);
        add(HANDLER, test_handler, "test_handler");
    }
    u32 state_word(u32 offset) { return ld<u32>(ctx(), a().command_state + offset); }
    // A packet in the receive buffer, then the DMAC channel 5 handler as the kernel calls it.
    void receive(std::vector<u32> words) {
        for (size_t i = 0; i < words.size(); ++i) st<u32>(ctx(), a().receive_buffer + 4 * (u32)i, words[i]);
        EXPECT_EQ(run(0x00111EC8, {5}), 0u);
    }
};

// Runs without the layer's set-up, so the test itself writes the state words the handlers depend
// on.
TEST_F(SifCommandTest, SoftwareRegistersAndTheTwoSystemHandlers) {
    for (Release r : {EU, JP}) {
        use_release(r);
        const Addresses& ad = a();
        EXPECT_EQ(run(0x00111930, {5, 0xCAFE}), 0xCAFEu);
        EXPECT_EQ(run(0x00111918, {5}), 0xCAFEu);
        // Registers are words in one table: number 5 lies at 4 * 5 = +20.
        EXPECT_EQ(ld<u32>(ctx(), ad.soft_registers + 20), 0xCAFEu);
        EXPECT_EQ(run(0x00111950), ad.command_state);

        // SET_SOFTREG (3, 7) through the table the state names.
        st<u32>(ctx(), ad.command_state + 28, ad.soft_registers);
        // A packet's own data starts after its 16-byte header: the register number at +16 and the
        // value at +20.
        st<u32>(ctx(), PACKET + 16, 3);
        st<u32>(ctx(), PACKET + 20, 7);
        run(0x001118E8, {PACKET, ad.command_state});
        EXPECT_EQ(run(0x00111918, {3}), 7u);
        // A register number from the IOP beyond the 32 registers writes nothing.
        st<u32>(ctx(), ad.soft_registers + 128, 0x5555);
        st<u32>(ctx(), PACKET + 16, 32);
        run(0x001118E8, {PACKET, ad.command_state});
        EXPECT_EQ(ld<u32>(ctx(), ad.soft_registers + 128), 0x5555u);

        // CHANGE_SADDR: the IOP's new command buffer.
        st<u32>(ctx(), PACKET + 16, 0x1F400);
        EXPECT_EQ(run(0x00111908, {PACKET, ad.command_state}), 0x1F400u);
        // Word +8 of the state is where later sends take their destination from.
        EXPECT_EQ(state_word(8), 0x1F400u);
    }
}

// Starts from a kernel that does not know the IOP's buffer yet, so the set-up has to announce
// itself with INIT_CMD.
TEST_F(SifCommandTest, FirstSetUpFillsTheStateAndAnnouncesTheReceiveBufferWithInitCmd) {
    for (Release r : {EU, JP}) {
        fresh(r);
        const Addresses& ad = a();
        st<u32>(ctx(), ad.soft_registers + 8, 0x99);  // cleared by the set-up
        std::string log = captured([&] { EXPECT_NE(run(0x00111960), 0u); });
        EXPECT_EQ(ld<u32>(ctx(), ad.command_ready), 1u);
        // The receive buffer and the area 0x80 bytes after it are used through the uncached
        // addresses at 0x20000000, since the IOP's transfers bypass the EE's cache. 32 is the
        // number of system handlers; the two zeros after it mean that there is no user table.
        const u32 want[8] = {0x20000000 | ad.receive_buffer, 0x20000000 | (ad.receive_buffer + 0x80), 0x1F000,
                             ad.system_table, 32, 0, 0, ad.soft_registers};
        for (u32 i = 0; i < 8; ++i) EXPECT_EQ(state_word(4 * i), want[i]) << "word +" << 4 * i;
        // Table entries are 12 bytes apart, with the function first and its argument at +4. Entry
        // 0 is CHANGE_SADDR and entry 1 SET_SOFTREG, and both take the state as their argument.
        EXPECT_EQ(ld<u32>(ctx(), ad.system_table), 0x00111908u);
        EXPECT_EQ(ld<u32>(ctx(), ad.system_table + 4), ad.command_state);
        EXPECT_EQ(ld<u32>(ctx(), ad.system_table + 12), 0x001118E8u);
        EXPECT_EQ(ld<u32>(ctx(), ad.system_table + 16), ad.command_state);
        EXPECT_EQ(ld<u32>(ctx(), ad.soft_registers + 8), 0u);
        // The kernel's registers keep the IOP's buffer and the state's address. The first is what
        // a later set-up looks at to tell whether the IOP is already known.
        EXPECT_EQ(kernel_reg(0x80000000), 0x1F000u);
        EXPECT_EQ(kernel_reg(0x80000001), ad.command_state);
        char line[64];
        snprintf(line, sizeof line, "INIT_CMD: EE receive buffer %08X", ad.receive_buffer);
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_NE(log.find("INIT_CMD opt 0"), std::string::npos);
    }
}

TEST_F(SifCommandTest, SetUpWithTheIopKnownSendsChangeSaddrAndASecondSetUpChangesNothing) {
    // A nonzero buffer address in this register makes the set-up treat the IOP as running: it
    // takes the address over and tells the IOP about its own buffer instead of sending INIT_CMD.
    set_kernel_reg(0x80000000, 0x1F000);
    std::string log = captured([&] { run(0x00111960); });
    EXPECT_NE(log.find("CHANGE_SADDR: EE receive buffer 00501480"), std::string::npos) << log;
    EXPECT_EQ(log.find("INIT_CMD"), std::string::npos);
    EXPECT_EQ(state_word(8), 0x1F000u);

    // A marker in the state: a set-up that ran in full again would write the buffer address over
    // it.
    st<u32>(ctx(), a().command_state + 4, 0x1234);
    log = captured([&] { run(0x00111960); });
    EXPECT_EQ(state_word(4), 0x1234u);
    EXPECT_EQ(log.find("receive buffer"), std::string::npos);
}

TEST_F(SifCommandTest, SendRefusesSizesOutside16To112AndPutsExtraDataFirst) {
    // Stands in for the set-up: the send uses this word as the packet's destination.
    st<u32>(ctx(), a().command_state + 8, 0x1F000);
    std::vector<std::vector<std::vector<u32>>> seen;
    // Records the descriptors and sends nothing. The 7 it returns must come back from the send as
    // its result.
    fake_sif_dma([&](GuestContext* c) {
        seen.push_back(descriptors(c));
        return 7u;
    });
    const struct {
        u32 size, result;
    } sizes[] = {{15, 0}, {16, 7}, {112, 7}, {113, 0}};
    // Both limits are accepted, 16 and 112. Sizes 15 and 113 give 0 without reaching the kernel
    // call.
    for (const auto& s : sizes) {
        seen.clear();
        EXPECT_EQ(run(0x00111E48, {0x00000004, PACKET, s.size, 0, 0, 0}), s.result) << s.size;
        EXPECT_EQ(seen.size(), s.result ? 1u : 0u) << s.size;
    }

    seen.clear();
    st<u32>(ctx(), PACKET, 0xFFFFFF00);  // only byte 0 of the old word survives
    EXPECT_EQ(run(0x00111E48, {0x80000005, PACKET, 32, EXTRA, 0x12000, 48}), 7u);
    ASSERT_EQ(seen.size(), 1u);
    // The extra data comes first so that it is in place when the packet announcing it is handled.
    // The attribute 0x44 belongs to the packet's descriptor alone.
    EXPECT_EQ(seen[0], (std::vector<std::vector<u32>>{{EXTRA, 0x12000, 48, 0}, {PACKET, 0x1F000, 32, 0x44}}));
    // The low byte is the packet's size and the upper 24 bits the extra size: 32 + 48 * 256 =
    // 0x3020, with nothing left of the old 0xFFFFFF00.
    EXPECT_EQ(ld<u32>(ctx(), PACKET), 32u + (48u << 8));
    EXPECT_EQ(ld<u32>(ctx(), PACKET + 4), 0x12000u);
    EXPECT_EQ(ld<u32>(ctx(), PACKET + 8), 0x80000005u);

    seen.clear();
    // An extra size of 0 drops the first descriptor even though both addresses are given, and the
    // packet's extra size and destination become 0.
    EXPECT_EQ(run(0x00111E48, {0x80000005, PACKET, 20, EXTRA, 0x12000, 0}), 7u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (std::vector<std::vector<u32>>{{PACKET, 0x1F000, 20, 0x44}}));
    EXPECT_EQ(ld<u32>(ctx(), PACKET), 20u);
    EXPECT_EQ(ld<u32>(ctx(), PACKET + 4), 0u);
}

TEST_F(SifCommandTest, ReceivedPacketsGoToTheirHandlerOnACopyUnderTheRegisteringGp) {
    run(0x00111960);
    // Registering stores the current $gp with the handler. It is changed afterwards so that the
    // handler's $gp can be told from the caller's.
    set_reg(ctx(), GP, 0x00456780);
    run(0x00111C48, {0x80000005, HANDLER, 0xABCD});
    set_reg(ctx(), GP, 0x00111111);
    receive({24, 0, 0x80000005, 0, 0x77, 0});
    ASSERT_EQ(g_handled.size(), 1u);
    EXPECT_EQ(g_handled[0].argument, 0xABCDu);
    EXPECT_EQ(g_handled[0].gp, 0x00456780u);
    EXPECT_EQ(g_handled[0].byte0, 0u);  // the copy's size byte was cleared with the buffer's
    EXPECT_EQ(g_handled[0].command, 0x80000005u);
    EXPECT_EQ(g_handled[0].word16, 0x77u);
    // The handler works on a copy, so the receive buffer is free for the next packet while it
    // runs. A size byte of 0 marks the buffer as empty.
    EXPECT_NE(g_handled[0].copy, a().receive_buffer);
    EXPECT_EQ(ld<u8>(ctx(), a().receive_buffer), 0u);
    // The $gp of the interrupted code is back after the handler.
    EXPECT_EQ(reg(ctx(), GP), 0x00111111u);

    // SET_SOFTREG is system entry 1.
    receive({24, 0, 0x80000001, 0, 6, 0x66});
    EXPECT_EQ(run(0x00111918, {6}), 0x66u);

    // Dropped: nothing arrived, no user table, beyond the system table, a removed handler, and
    // a size byte beyond the largest packet.
    run(0x00111CC0, {0x80000005});
    // In the same order as the reasons above. 0x80000020 is index 32, one past the last system
    // entry. The last packet has 120 bytes where 112 is the limit; had it been handled, register 7
    // would hold 0x70.
    const std::vector<u32> dropped[] = {
        {0, 0, 0x80000005, 0, 1},  {24, 0, 0x00000003, 0, 1}, {24, 0, 0x80000020, 0, 1},
        {24, 0, 0x80000005, 0, 1}, {120, 0, 0x80000001, 0, 7, 0x70},
    };
    for (const auto& p : dropped) receive(p);
    EXPECT_EQ(g_handled.size(), 1u);
    EXPECT_EQ(run(0x00111918, {7}), 0u);
}

TEST_F(SifCommandTest, ShutdownRemovesTheHandlerAndASecondSetUpTakesTheKnownIopBuffer) {
    run(0x00111960);
    run(0x00111BE0);
    EXPECT_EQ(ld<u32>(ctx(), a().command_ready), 0u);
    EXPECT_EQ(state_word(12), a().system_table);  // the state keeps its contents
    // A packet from the IOP now stays unread in the receive buffer.
    const u8 packet[24] = {24, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0x80, 0, 0, 0, 0, 9, 0, 0, 0, 0x99, 0, 0, 0};
    sif_reply(packet, 24);
    kernel_poll();
    // The size byte is still 24, so no handler has taken the packet, and register 9 stays 0.
    EXPECT_EQ(ld<u8>(ctx(), a().receive_buffer), 24u);
    EXPECT_EQ(run(0x00111918, {9}), 0u);

    // The shutdown leaves the IOP's buffer address in the kernel's register, so this set-up sends
    // CHANGE_SADDR, not INIT_CMD.
    std::string log = captured([&] { run(0x00111960); });
    EXPECT_EQ(ld<u32>(ctx(), a().command_ready), 1u);
    EXPECT_NE(log.find("CHANGE_SADDR"), std::string::npos) << log;
}

TEST_F(SifCommandTest, TheIopResetCommandCarriesThePathAndMarksTheLink) {
    run(0x00111960);
    // Set beforehand so that the clearing of this register by the reset shows.
    set_kernel_reg(0x80000002, 1);
    const std::string path = "cdrom0:\\IOPRP254.IMG;1";
    put_string(PACKET, path);
    std::string log = captured([&] { EXPECT_EQ(run(0x00117B18, {PACKET, 3}), 1u); });
    const u32 p = a().reset_packet;
    // The size does not depend on the path: 24 bytes up to the path and 80 bytes of room for it
    // make 104. The path's length is at +16 and the second argument at +20.
    EXPECT_EQ(ld<u32>(ctx(), p), 104u);
    EXPECT_EQ(ld<u32>(ctx(), p + 4), 0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 8), 0x80000003u);
    EXPECT_EQ(ld<u32>(ctx(), p + 16), (u32)path.size());
    EXPECT_EQ(ld<u32>(ctx(), p + 20), 3u);
    auto bytes = guest_bytes(p + 24, (u32)path.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), path);
    // The runtime's IOP has no handler for the command, but its log line proves that the packet
    // arrived.
    EXPECT_NE(log.find("command 80000003 not implemented"), std::string::npos) << log;
    EXPECT_EQ(kernel_reg(4), 0x70000u);
    // The stored buffer address goes too, so that a later set-up does not take the old one for
    // valid.
    EXPECT_EQ(kernel_reg(0x80000000), 0u);
    EXPECT_EQ(kernel_reg(0x80000002), 0u);
    EXPECT_EQ(run(0x00117C70), 1u);

    // A path beyond the packet's 80 bytes is cut there.
    st<u32>(ctx(), p + 104, 0xA5A5A5A5);
    put_string(PACKET, std::string(90, 'x'));
    EXPECT_EQ(run(0x00117B18, {PACKET, 0}), 1u);
    EXPECT_EQ(ld<u32>(ctx(), p + 16), 80u);
    EXPECT_EQ(ld<u32>(ctx(), p + 104), 0xA5A5A5A5u);

    // A refused transfer leaves the kernel's registers alone.
    set_kernel_reg(0x80000000, 0x1F000);
    set_kernel_reg(0x80000002, 1);
    // A result of 0 means that the kernel took no transfer. The registers may change only after
    // the packet has been accepted.
    fake_sif_dma([](GuestContext*) { return 0u; });
    EXPECT_EQ(run(0x00117B18, {PACKET, 0}), 0u);
    EXPECT_EQ(kernel_reg(0x80000000), 0x1F000u);
    EXPECT_EQ(kernel_reg(0x80000002), 1u);
}

TEST_F(SifCommandTest, TheResetCommandTellsTheCallbackTablesFirstUserThenBuiltIn) {
    // Static, because the callback is a lambda without captures; cleared by hand since it outlives
    // the test body.
    static std::vector<std::pair<u32, u32>> told;
    told.clear();
    add(0x01F00200, [](GuestContext* c, u32) { told.push_back({arg<0>(c), arg<1>(c)}); }, "reset_callback");
    const u32 user = 0x00320000;
    // The user table is reached through a pointer and a count, while the built-in table lies at
    // its own address. Both hold the function first and its argument at +4.
    st<u32>(ctx(), a().reset_user_table, user);
    st<u32>(ctx(), a().reset_user_count, 1);
    st<u32>(ctx(), user, 0x01F00200);
    st<u32>(ctx(), user + 4, 0x77);
    // Built-in entries are 16 bytes apart, so this is entry 2. Entries 0 and 1 are zero from SetUp
    // and have to be skipped.
    st<u32>(ctx(), a().reset_builtin + 16 * 2, 0x01F00200);
    st<u32>(ctx(), a().reset_builtin + 16 * 2 + 4, 0x88);
    run(0x00111960);
    put_string(PACKET, "x");
    run(0x00117B18, {PACKET, 0});
    EXPECT_EQ(told, (std::vector<std::pair<u32, u32>>{{0, 0x77}, {0, 0x88}}));
}

}  // namespace
}  // namespace sif_test

extern const GuestTableSet g_kvoran_guest_tables;

namespace sif_test {
namespace {

// The library's records in both releases' generated tables: the SDK's symbol names in the
// European table, address names in the Japanese one, and the completion handler's entries.
TEST(SifTables, BothReleasesListTheLibraryUnderItsNames) {
    // Also checks names made from a function and an offset, for entries in its middle: 0x001132A8
    // + 0xC8 = 0x00113370.
    const struct {
        u32 address;
        const char *eu, *jp;
    } records[] = {
        {0x001020D0, "func_001020D0", "func_001020D0"},
        {0x0010FAE0, "func_0010FAE0", "func_0010FAE0"},
        {0x00111960, "func_00111960", "func_00111960"},
        {0x00112A28, "func_00112A28", "func_00112A28"},
        {0x00113110, "func_00113110", "func_00113110"},
        {0x001132A8, "func_001132A8", "func_001132A8"},
        {0x00113370, "func_001132A8+0xc8", "func_001132A8+0xc8"},
        {0x001135D8, "func_001132A8+0x330", "func_001132A8+0x330"},
        {0x00116868, "sceSifInitIopHeap", "func_00116868"},
        {0x001168F0, "sceSifAllocIopHeap", "func_001168F0"},
        {0x00116A78, "sceSifLoadIopHeap", "func_00116A78"},
        {0x00116CB8, "sceSifQueryBlockTopAddress", "func_00116CB8"},
        {0x001177B8, "func_001177B8", "func_001177B8"},
        {0x00117C98, "sceSifSyncIop", "func_00117C98"},
        {0x00117CE8, "sceSifRebootIop", "func_00117CE8"},
    };
    const GuestTableSet& t = g_kvoran_guest_tables;
    for (const auto& r : records) {
        for (int rel = 0; rel < 2; ++rel) {
            const GuestFunctionRecord* found = nullptr;
            for (s32 i = 0; i < t.count[rel]; ++i)
                if (t.table[rel][i].address == r.address) found = &t.table[rel][i];
            // An ASSERT, so that a missing record ends the test before its name is read through a
            // null pointer.
            ASSERT_NE(found, nullptr) << std::hex << r.address << " release " << rel;
            EXPECT_STREQ(found->name, rel ? r.jp : r.eu);
        }
    }
}

}  // namespace
}  // namespace sif_test
