// The CD library client over the disc replacements and a small ISO, its command locks and
// completion; the pad library over the IOP side's pad blocks.
#include <cstdlib>

#include "devices/disc.h"
#include "iop/pad.h"
#include "tests/fixtures/iso_builder.h"
#include "tests/guest/sdk_iop_clients/iop_fixture.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_001223D8);
GUEST_DECLARE(func_00122440);
GUEST_DECLARE(func_00122CF8);
GUEST_DECLARE(func_00123930);
GUEST_DECLARE(func_00123B10);
GUEST_DECLARE(func_001231A0);
GUEST_DECLARE(func_00122FC0);
GUEST_DECLARE(func_00122890);
GUEST_DECLARE(func_00122910);
GUEST_DECLARE(func_001377B8);
GUEST_DECLARE(func_00137998);
GUEST_DECLARE(func_00137A18);
GUEST_DECLARE(func_00137D68);
GUEST_DECLARE(func_00137ED0);
GUEST_DECLARE(func_00137FE8);
GUEST_DECLARE(func_001382B0);
GUEST_DECLARE(func_00138070);
GUEST_DECLARE(func_001383E8);
GUEST_DECLARE(func_001384A0);
GUEST_DECLARE(func_00138800);
}  // namespace guest

namespace {

using namespace guest;
using namespace iop_test;

class CdTest : public IopTest {
protected:
    void TearDown() override {
        cdvd_close_image();
        testing_support::remove_temp_files();
        IopTest::TearDown();
    }
    u32 d(u32 eu) { return is_jp() ? (eu >= 0x500000 ? eu + 0x6E80 : eu + 0x6780) : eu; }
    void fresh_semaphores() {
        for (u32 a : {0x003D7EE8u, 0x003D7EECu, 0x003D7EF0u}) st<s32>(ctx(), d(a), -1);
        st<s32>(ctx(), d(0x003D7EFC), -1);
    }
};

TEST_F(CdTest, SearchAndReadOverASmallIso) {
    std::vector<u8> data(3000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (u8)(i * 7);
    const std::string path = testing_support::temp_prefix() + "disc.iso";
    ASSERT_TRUE(fixtures::write_file(path, fixtures::build_iso({{"DATA/FILE.BIN", data}})));
    ASSERT_EQ(cdvd_open_image(path.c_str()), 0);
    put_string(0x00300100, "\\DATA\\FILE.BIN;1");
    EXPECT_EQ(call(ctx(), func_00122CF8, 0, 0x00300000u, 0x00300100u), 1u);
    const u32 sector = ld<u32>(ctx(), 0x00300000);
    EXPECT_EQ(ld<u32>(ctx(), 0x00300004), 3000u);
    EXPECT_EQ(get_string(0x00300008), "FILE.BIN;1");
    EXPECT_EQ(call(ctx(), func_00123930, 0, sector, 2u, 0x00310000u, 0u), 1u);
    for (u32 i = 0; i < 3000; i += 111) EXPECT_EQ(ld<u8>(ctx(), 0x00310000 + i), data[i]) << i;
    put_string(0x00300100, "\\DATA\\NONE.BIN;1");
    EXPECT_EQ(call(ctx(), func_00122CF8, 0, 0x00300000u, 0x00300100u), 0u);
    // The completion callback: installed whatever the drive does (no command is ever running).
    set_reg(ctx(), GP, 0x00507770);
    EXPECT_EQ(call(ctx(), func_001223D8, 0, 0x00200000u), 0u);
    EXPECT_EQ(call(ctx(), func_001223D8, 0, 0x00200100u), 0x00200000u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00508504), 0x00507770u);
}

TEST_F(CdTest, NCommandLockCompletionAndRefusals) {
    for (int r : {0, 1}) {
        release(r);
        g_calls.clear();
        g_next_sema = 1;
        fresh_semaphores();
        st<u32>(ctx(), d(0x003D7ED4), 0);  // no callback thread
        EXPECT_EQ(call(ctx(), func_00123B10, 0, 0x55u), 1u);
        const u32 lock = ld<u32>(ctx(), d(0x003D7EE8));
        EXPECT_EQ(lock, 1u);
        EXPECT_EQ(g_sema_count[lock], 0);  // held by the command in flight
        EXPECT_EQ(ld<u32>(ctx(), d(0x003D7EF4)), 1u);
        std::vector<Call> rpc = calls_to(k_rpc_call);
        ASSERT_EQ(rpc.size(), 2u);
        EXPECT_EQ(rpc[0].a[1], 14u);
        EXPECT_EQ(rpc[1].a[1], 5u);
        EXPECT_EQ(rpc[1].a[2], 1u);  // no wait
        EXPECT_EQ(rpc[1].a[7], 0x00122440u);
        EXPECT_EQ(rpc[1].stack0, d(0x003D7F18));
        EXPECT_EQ(ld<u32>(ctx(), d(0x003D7FC0)), 0x55u);
        EXPECT_EQ(ld<u32>(ctx(), d(0x003D9090) + 36), 0x80000001u);  // bound
        // A second request while the first holds the lock is refused.
        EXPECT_EQ(call(ctx(), func_00123B10, 0, 0x66u), 0u);
        EXPECT_EQ(calls_to(k_rpc_call).size(), 2u);
        // Its completion releases the lock and clears the busy flag.
        st<u32>(ctx(), 0x00300000, 3);
        call(ctx(), func_00122440, 0, 0x00300000u);
        EXPECT_EQ(g_sema_count[lock], 1);
        EXPECT_EQ(ld<u32>(ctx(), d(0x003D7EF4)), 0u);
        EXPECT_EQ(ld<u32>(ctx(), d(0x003D7F1C)), 3u);
        EXPECT_EQ(call(ctx(), func_00123B10, 0, 0x66u), 1u);
        // A completion code of 11 clears the busy flag but keeps the lock held.
        st<u32>(ctx(), 0x00300000, 11);
        call(ctx(), func_00122440, 0, 0x00300000u);
        EXPECT_EQ(g_sema_count[lock], 0);
        EXPECT_EQ(ld<u32>(ctx(), d(0x003D7EF4)), 0u);
    }
}

TEST_F(CdTest, NCommand14AnsweringSixRefusesNCommand5) {
    fresh_semaphores();
    g_rpc_handler = [](GuestContext* c, u32, u32 function, u32, u32 receive) {
        if (function == 14) st<u32>(c, receive, 6);
    };
    EXPECT_EQ(call(ctx(), func_00123B10, 0, 1u), 0u);
    ASSERT_EQ(calls_to(k_rpc_call).size(), 1u);
    EXPECT_EQ(g_sema_count[ld<u32>(ctx(), 0x003D7EE8)], 1);  // released after N-command 14
    // A failed call releases the lock too.
    g_rpc_handler = nullptr;
    g_rpc_result = -1;
    EXPECT_EQ(call(ctx(), func_00123B10, 0, 1u), 0u);
    EXPECT_EQ(g_sema_count[ld<u32>(ctx(), 0x003D7EE8)], 1);
}

TEST_F(CdTest, DebugQuerySWaitAndNotification) {
    st<u32>(ctx(), 0x003D7EE8, 12);
    struct Case {
        u32 code, value;
    } cases[] = {{0x8001, 12}, {0x8002, 0x3D7FC0}, {0x8004, 0x3D9090}, {0x8013, 0x3D90C0}, {0x8014, 0x3D9A40}, {0x9999, 0}};
    for (const Case& c : cases) {
        st<u32>(ctx(), 0x00300000, 0xAAAA);
        EXPECT_EQ(call(ctx(), func_001231A0, 0, c.code, 0x00300000u), 1u);
        EXPECT_EQ(ld<u32>(ctx(), 0x00300000), c.value) << std::hex << c.code;
    }
    g_rpc_pending = 1;
    EXPECT_EQ(call(ctx(), func_00122FC0, 0, 1u), 1u);
    g_rpc_pending = 0;
    EXPECT_EQ(call(ctx(), func_00122FC0, 0, 0u), 0u);
    EXPECT_EQ(calls_to(k_rpc_pending).back().a[0], 0x003D9A40u);
    // The notification function: installed on first use, called with its $gp unless guarded.
    st<s32>(ctx(), 0x003D7F00, -1);
    set_reg(ctx(), GP, 0x1234);
    EXPECT_EQ(call(ctx(), func_00122890, 0, 0x00200000u, 0x99u), 0u);
    EXPECT_EQ(calls_to(k_add_handler).size(), 1u);
    EXPECT_EQ(calls_to(k_add_handler)[0].a[1], 0x00122910u);
    u32 seen_gp = 0, seen_a0 = 0;
    static u32* gp_out;
    static u32* a0_out;
    gp_out = &seen_gp, a0_out = &seen_a0;
    fake(0x00200000, [](GuestContext* c, u32) { *gp_out = reg(c, GP), *a0_out = arg<0>(c); }, "notify");
    set_reg(ctx(), GP, 0x5678);
    call(ctx(), func_00122910, 0);
    EXPECT_EQ(seen_gp, 0x1234u);
    EXPECT_EQ(seen_a0, 0x99u);
    EXPECT_EQ(reg(ctx(), GP), 0x5678u);
}

// ---- Pad library ------------------------------------------------------------------------------

constexpr u32 AREA = 0x00340000;

class PadTest : public IopTest {
protected:
    void SetUp() override {
        IopTest::SetUp();
        pad_reset();
        // The pad server of the IOP side: opens remember the area; every reply is zero-filled
        // with +12 = 1.
        g_rpc_handler = [](GuestContext* c, u32, u32, u32 send, u32 receive) {
            const u32 code = ld<u32>(c, send), port = ld<u32>(c, send + 4), slot = ld<u32>(c, send + 8);
            const u32 area = ld<u32>(c, send + 16);
            if (code == 1) pad_open_port(port, slot, area);
            for (u32 i = 0; i < 128; i += 4) st<u32>(c, receive + i, 0);
            st<u32>(c, receive + 12, 1);
        };
    }
    void TearDown() override {
        pad_reset();
        IopTest::TearDown();
    }
};

TEST_F(PadTest, AConnectedPadReadsStateSixAndEightBytes) {
    EXPECT_EQ(call(ctx(), func_001377B8, 0, 0u), 0u);  // the server's version is 1, not 4
    EXPECT_EQ(ld<u32>(ctx(), 0x003DA528), 1u);
    EXPECT_TRUE(calls_to(k_printf).empty());  // the debug word is 0
    EXPECT_EQ(call(ctx(), func_00137A18, 0, 0u, 0u, AREA), 1u);
    EXPECT_EQ(call(ctx(), func_00137ED0, 0, 0u, 0u), 5u);  // until the service's first write
    EXPECT_EQ(call(ctx(), func_00137FE8, 0, 0u, 0u), 2u);
    EXPECT_EQ(call(ctx(), func_00137ED0, 0, 1u, 0u), 99u);  // port 1 is not open

    pad_input_set_word(0, 0x0008 | 0x1000);  // START and UP held
    pad_update(ctx());
    EXPECT_EQ(call(ctx(), func_00137ED0, 0, 0u, 0u), 6u);
    for (u32 i = 0; i < 16; ++i) st<u8>(ctx(), 0x00350000 + i, 0xEE);
    EXPECT_EQ(call(ctx(), func_00137D68, 0, 0u, 0u, 0x00350000u), 8u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00350000), 0u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00350001), 0x73u);
    EXPECT_EQ(ld<u16>(ctx(), 0x00350002), (u16)~(0x0008 | 0x1000));  // active low
    EXPECT_EQ(ld<u8>(ctx(), 0x00350008), 0xEEu);  // nothing past the length
    EXPECT_TRUE(g_interrupts_on);
    EXPECT_EQ(call(ctx(), func_001382B0, 0, 0u, 0u, 1u, 0u), 7u);
    EXPECT_EQ(call(ctx(), func_001382B0, 0, 0u, 0u, 2u, 0u), 0u);  // information level 1
    EXPECT_EQ(call(ctx(), func_00138070, 0, 0u, 0u, 0u, 1u), 0u);
    // Requests answered with zeros leave the request state alone.
    EXPECT_EQ(call(ctx(), func_001383E8, 0, 0u, 0u, 1u, 3u), 0u);
    EXPECT_EQ(call(ctx(), func_00137FE8, 0, 0u, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_00138800, 0, 1u, 0u), 0u);  // closed port: nothing sent
    EXPECT_EQ(call(ctx(), func_00137998, 0), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003DA528), 0u);
}

TEST_F(PadTest, OpenRefusalsAndOutputParity) {
    EXPECT_EQ(call(ctx(), func_00137A18, 0, 0u, 0u, AREA + 32), 0u);
    EXPECT_TRUE(calls_to(k_rpc_call).empty());
    EXPECT_EQ(call(ctx(), func_00137A18, 0, 0u, 0u, AREA), 1u);
    EXPECT_EQ(call(ctx(), func_00137A18, 0, 0u, 0u, AREA + 0x1000), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00523690), AREA);  // the record as the first open left it
    pad_update(ctx());
    put_string(0x00350000, "ABCDEF");
    EXPECT_EQ(call(ctx(), func_001384A0, 0, 0u, 0u, 0x00350000u), 1u);
    EXPECT_EQ(call(ctx(), func_001384A0, 0, 0u, 0u, 0x00350000u), 1u);
    std::vector<Call> dma = calls_to(k_dma_start);
    ASSERT_EQ(dma.size(), 2u);
    EXPECT_EQ(dma[0].a[7], 32u);  // counter 1: the IOP address plus 32
    EXPECT_EQ(dma[1].a[7], 0u);   // counter 2: the IOP address itself
    EXPECT_EQ(ld<u32>(ctx(), 0x00523780 + 12), 0x44434241u);
    // A transfer still queued refuses the next.
    g_dma_status = 0;
    EXPECT_EQ(call(ctx(), func_001384A0, 0, 0u, 0u, 0x00350000u), 0u);
}

}  // namespace
