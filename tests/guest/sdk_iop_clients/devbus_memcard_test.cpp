// The device-bus client against zero-filled replies, its status table and bulk sends; the
// memory-card client's start, requests, sync and error codes, its port slots and dispatcher
// cases; the card file side's page commands, clusters, allocation table, paths and folders on a
// hand-built card image.
#include <cstdlib>
#include <filesystem>

#include "devices/memcard.h"
#include "runtime/release.h"
#include "tests/guest/sdk_iop_clients/iop_fixture.h"
#include "tests/support/temp_files.h"

namespace guest {
GUEST_DECLARE(func_0012FFE8);
GUEST_DECLARE(func_0012ED40);
GUEST_DECLARE(func_0012F198);
GUEST_DECLARE(func_0012F6F8);
GUEST_DECLARE(func_0012F828);
GUEST_DECLARE(func_0012FAF0);
GUEST_DECLARE(func_0012FC08);
GUEST_DECLARE(func_0012FE10);
GUEST_DECLARE(func_0012FEA8);
GUEST_DECLARE(func_0012FF08);
GUEST_DECLARE(func_0012FF78);
GUEST_DECLARE(func_00130F18);
GUEST_DECLARE(func_001300E8);
GUEST_DECLARE(func_001302D0);
GUEST_DECLARE(func_001309E8);
GUEST_DECLARE(func_00131228);
GUEST_DECLARE(func_00130BB0);
GUEST_DECLARE(func_00136AB8);
GUEST_DECLARE(func_001312E8);
GUEST_DECLARE(func_001314C8);
GUEST_DECLARE(func_00131648);
GUEST_DECLARE(func_00132220);
GUEST_DECLARE(func_00131E88);
GUEST_DECLARE(func_00132090);
GUEST_DECLARE(func_001330A8);
GUEST_DECLARE(func_00133D18);
}  // namespace guest

namespace {

using namespace guest;
using namespace iop_test;

// ---- Device-bus client ---------------------------------------------------------------------

TEST_F(IopTest, DeviceBusStartFailsOnZeroFilledReplies) {
    g_rpc_handler = [](GuestContext* c, u32, u32, u32, u32 receive) {
        for (u32 i = 0; i < 640; i += 4) st<u32>(c, receive + i, 0);
    };
    EXPECT_EQ(call(ctx(), func_0012ED40, 0), 0u);
    EXPECT_EQ(calls_to(k_bind).size(), 3u);
    EXPECT_EQ(calls_to(k_bind)[2].a[1], 0x8000131Cu);
    ASSERT_EQ(calls_to(k_printf).size(), 2u);
    EXPECT_EQ(calls_to(k_printf)[1].a[0], 0x00418190u);
    EXPECT_EQ(calls_to(k_printf)[1].a[1], 3u);
    EXPECT_EQ(calls_to(k_printf)[1].a[3], 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x003DA1E8), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x0050BD80), 0u);
    const size_t rpc = calls_to(k_rpc_call).size();
    EXPECT_EQ(call(ctx(), func_0012F038, 0, 0x00300000u, 0u, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_0012F110, 0, 1u), 0u);
    EXPECT_EQ(calls_to(k_rpc_call).size(), rpc);  // neither made a call
}

TEST_F(IopTest, DeviceBusStatusTableAndTransfers) {
    st<u32>(ctx(), 0x0050BCC0 + 4 * 2, 1);
    st<u32>(ctx(), 0x0050BCC0 + 4 * 3, 2);
    EXPECT_EQ(call(ctx(), func_0012F2E0, 0, 2u), 1u);
    EXPECT_EQ(call(ctx(), func_0012F2E0, 0, 3u), 3u);
    EXPECT_EQ(call(ctx(), func_0012F2E0, 0, 16u), 3u);  // outside the table: not connected
    EXPECT_EQ((s32)call(ctx(), func_0012F198, 0, 3u), -12);
    EXPECT_EQ((s32)call(ctx(), func_0012F198, 0, 0xFFFFFFFFu), -12);
    EXPECT_TRUE(calls_to(k_rpc_call).empty());
    EXPECT_EQ(call(ctx(), func_0012F198, 0, 2u), 0u);  // a call, answered by nothing here
    EXPECT_EQ(calls_to(k_rpc_call).size(), 1u);
    EXPECT_TRUE(g_interrupts_on);

    // Bulk sends: the limit, then a channel whose previous call is still pending.
    st<u32>(ctx(), 0x00300000, 0x1081);
    EXPECT_EQ(call(ctx(), func_0012F828, 0, 1u, 2u, 0x00300000u, 0x00310000u), 0u);
    EXPECT_TRUE(calls_to(k_wait).empty());
    st<u32>(ctx(), 0x00300000, 0x1080);
    EXPECT_EQ(call(ctx(), func_0012F828, 0, 1u, 2u, 0x00300000u, 0x00310000u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00508AC0 + 8), 0x1080u);
    g_rpc_pending = 1;
    st<u32>(ctx(), 0x00300000, 4);
    EXPECT_EQ(call(ctx(), func_0012F828, 0, 9u, 9u, 0x00300000u, 0x00310000u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00508AC0), 1u);  // refused before the buffer was touched
    EXPECT_EQ(calls_to(k_signal).size(), calls_to(k_wait).size());
    // Send and receive lengths beyond their 512-byte data fields are refused.
    st<u32>(ctx(), 0x00300000, 513);
    EXPECT_EQ(call(ctx(), func_0012F6F8, 0, 0u, 0u, 0x00300000u, 0x00310000u), 0u);
    EXPECT_EQ(call(ctx(), func_0012FAF0, 0, 0u, 0u, 0x00300000u, 0x00310000u), 0u);
    EXPECT_EQ(calls_to(k_rpc_call).size(), 2u);

    // The index query sends its index (taken before the status copy's call, which leaves $a0 at
    // the status table), and answers the reply word.
    u32 sent = 0;
    g_rpc_handler = [&sent](GuestContext* c, u32, u32 function, u32 send, u32 receive) {
        if (function == 0x80001303) sent = ld<u32>(c, send);
        st<u32>(c, receive + 4, 0x77);
    };
    EXPECT_EQ(call(ctx(), func_0012F198, 0, 2u), 0x77u);
    EXPECT_EQ(sent, 2u);
    g_rpc_handler = nullptr;
}

// ---- Memory-card client ------------------------------------------------------------------------

class MemcardClientTest : public IopTest {
protected:
    void SetUp() override {
        IopTest::SetUp();
        card_ = testing_support::temp_prefix() + "card";
        std::filesystem::create_directories(card_);
        setenv("KVORAN_MEMCARD", card_.c_str(), 1);
        memcard_reset();
        use(0);
    }
    void TearDown() override {
        memcard_reset();
        unsetenv("KVORAN_MEMCARD");
        std::error_code ec;
        std::filesystem::remove_all(card_, ec);
        IopTest::TearDown();
    }
    void use(int r) {
        release(r);
        g_release_addresses = g_release_address_rows[r];
    }
    u32 block() { return memcard_request_block; }
    u32 start_and_open() {
        EXPECT_EQ(call(ctx(), func_0012FC08, 0, 0u), 0u);
        st<u32>(ctx(), 0x00300000, 2);
        st<u32>(ctx(), 0x00300004, 2);
        st<u32>(ctx(), 0x00300008, 0);
        st<u32>(ctx(), 0x0030000C, 0);
        return call(ctx(), func_0012FE10, 0, 0x00300000u);
    }
    // One pass of the service thread: entered at the case the table gives the posted code, it
    // serves it, replies and waits again; the wait stops the child with the result it stored.
    std::string card_;
};

TEST_F(MemcardClientTest, StartRequestsSyncAndErrors) {
    for (int r : {0, 1}) {
        use(r);
        st<u32>(ctx(), memcard_client_ready, 0);
        EXPECT_EQ(call(ctx(), func_001300E8, 0, 0u, 0u), MC_NOT_STARTED);
        EXPECT_EQ(call(ctx(), func_0012FC08, 0, 1u), MC_INVALID);
        EXPECT_EQ(start_and_open(), 0u);
        const Call thread = calls_to(0x0010F460).back();
        const u32 param = thread.a[0];
        (void)param;
        EXPECT_EQ(ld<u32>(ctx(), memcard_thread_id), 5u);
        EXPECT_EQ(MemcardPortSlot::in_use.get(ctx(), memcard_slot(0)), 1u);
        EXPECT_EQ(MemcardPortSlot::page_size.get(ctx(), memcard_slot(0)), 0x200u);
        EXPECT_EQ(call(ctx(), func_0012FC08, 0, 0u), 0u);  // started already: nothing made

        // Slot checks, then a request posted and collected through the poll.
        EXPECT_EQ(call(ctx(), func_001300E8, 0, 2u, 0u), MC_NOT_OPEN);
        EXPECT_EQ(call(ctx(), func_001300E8, 0, 0xFFFFFFFFu, 0u), MC_NOT_OPEN);
        const s32 done = ld<s32>(ctx(), memcard_done_sema);
        EXPECT_EQ(call(ctx(), func_001300E8, 0, 0u, 0x00310000u), 0u);
        EXPECT_EQ(g_sema_count[done & 63], 1);  // the hand-over signalled the request semaphore
        EXPECT_EQ(MemcardRequestBlock::code.get(ctx(), block()), 2u);
        EXPECT_EQ(ld<u32>(ctx(), block() + 12), 0x00310000u);
        EXPECT_EQ(call(ctx(), func_001300E8, 0, 0u, 0u), MC_BUSY);
        EXPECT_EQ(ld<u32>(ctx(), block() + 12), 0x00310000u);  // the first request intact
        st<u32>(ctx(), 0x00320000, 0);
        EXPECT_EQ(call(ctx(), func_00130F18, 0, 0x00320000u, 0x00320004u), 0u);  // not served yet
        EXPECT_EQ(ld<u32>(ctx(), 0x00320000), 2u);
        // The service thread's reply, as the dispatcher gives it.
        MemcardRequestBlock::result.set(ctx(), block(), 0x77);
        ++g_sema_count[ld<u32>(ctx(), memcard_reply_sema) & 63];
        EXPECT_EQ(call(ctx(), func_00130F18, 0, 0x00320000u, 0x00320004u), 1u);
        EXPECT_EQ(ld<u32>(ctx(), 0x00320004), 0x77u);
        EXPECT_EQ(MemcardRequestBlock::code.get(ctx(), block()), 0u);
        EXPECT_EQ((s32)call(ctx(), func_00130F18, 0, 0x00320000u, 0x00320004u), -1);
        EXPECT_EQ(call(ctx(), func_0012FF78, 0, 0u), MC_INVALID);
        EXPECT_EQ(call(ctx(), func_0012FF78, 0, 1u), 0u);
        EXPECT_EQ(call(ctx(), func_0012FD48, 0), 0u);
        EXPECT_EQ(ld<u32>(ctx(), memcard_client_ready), 0u);
    }
}

TEST_F(MemcardClientTest, PathLimitsAndTheTwinOfCode13) {
    start_and_open();
    std::string p127(127, 'a'), p128(128, 'a');
    put_string(0x00330000, p127);
    put_string(0x00340000, p128);
    EXPECT_EQ(call(ctx(), func_001302D0, 0, 0u, 0x00340000u, 1u, 2u, 3u), MC_PATH_TOO_LONG);
    EXPECT_EQ(MemcardRequestBlock::code.get(ctx(), block()), 0u);
    EXPECT_EQ(call(ctx(), func_001309E8, 0, 0u, 0x00330000u, 0x00340000u), MC_PATH_TOO_LONG);
    EXPECT_EQ(call(ctx(), func_001302D0, 0, 0u, 0x00330000u, 1u, 2u, 3u), 0u);
    EXPECT_EQ(get_string(block() + 0x41C), p127);
    EXPECT_EQ(ld<u32>(ctx(), block() + 0x14), 3u);
    MemcardRequestBlock::code.set(ctx(), block(), 0);
    // The twin posts code 13 with the low 16 bits, then waits for the result.
    MemcardRequestBlock::result.set(ctx(), block(), (s32)0x81010002);
    EXPECT_EQ(call(ctx(), func_00131228, 0, 0u, 0x00330000u, 0x12345u), 0x81010002u);
    EXPECT_EQ(ld<u32>(ctx(), block() + 12), 0x2345u);
    EXPECT_EQ(MemcardRequestBlock::code.get(ctx(), block()), 0u);
}

// The inner entries of request 3, entered through the table, go on from their block with the
// registers as they find them: the slot in $s0, the block in $v1 for the busy check, $v0 for the
// or-ed codes and the common return.
TEST_F(MemcardClientTest, RequestEntriesGoOnFromTheirBlock) {
    start_and_open();
    for (u32 at : {0x20u, 0x24u, 0x48u, 0x50u, 0x70u}) h.add(0x0012FFE8 + at, func_0012FFE8, "func_0012FFE8+block", 0);
    struct Case {
        u32 offset, slot, v0;
        u32 result, code;  // $v0 after, the block's code after
    } cases[] = {
        {0x20, 0, 0x81010000, 0x81018001, 0},   // the or-ed "not started"
        {0x24, 2, 0x81010000, MC_NOT_OPEN, 0},  // the slot check refuses slot 2
        {0x24, 0, 0x81010000, 0, 3},            // slot 0 is open: posted
        {0x48, 1, 0, 0, 3},                     // no slot check: posted for slot 1
        {0x50, 0, 0, MC_BUSY, 0},
        {0x70, 0, 0x1234, 0x1234, 0},
    };
    for (const Case& c : cases) {
        MemcardRequestBlock::code.set(ctx(), block(), 0);
        MemcardRequestBlock::slot.set(ctx(), block(), 9);
        set_reg(ctx(), S0, c.slot);
        set_reg(ctx(), V0, c.v0);
        set_reg(ctx(), V1, block());
        EXPECT_EQ(call_ptr(ctx(), 0x0012FFE8 + c.offset, 0, 7u), c.result) << std::hex << c.offset << " " << c.slot;
        EXPECT_EQ(MemcardRequestBlock::code.get(ctx(), block()), c.code) << std::hex << c.offset;
        if (c.code != 0) {
            EXPECT_EQ(MemcardRequestBlock::slot.get(ctx(), block()), c.slot);
        }
    }
    // The busy check refuses a block that holds a request.
    MemcardRequestBlock::code.set(ctx(), block(), 2);
    set_reg(ctx(), V1, block());
    EXPECT_EQ(call_ptr(ctx(), 0x00130030, 0, 0u), MC_BUSY);
}

TEST_F(MemcardClientTest, PortSlots) {
    EXPECT_EQ(start_and_open(), 0u);
    EXPECT_EQ(call(ctx(), func_0012FE10, 0, 0x00300000u), 1u);
    const size_t before = g_calls.size();
    EXPECT_EQ(call(ctx(), func_0012FE10, 0, 0x00300000u), MC_NO_SLOT);
    (void)before;
    st<u32>(ctx(), 0x00300004, 4);
    EXPECT_EQ(call(ctx(), func_0012FE10, 0, 0x00300000u), MC_INVALID);
    st<u32>(ctx(), 0x00300004, 2);
    st<u32>(ctx(), 0x00300008, 1);
    EXPECT_EQ(call(ctx(), func_0012FE10, 0, 0x00300000u), MC_INVALID);
    st<u32>(ctx(), 0x00300008, 0);
    EXPECT_EQ(call(ctx(), func_0012FEA8, 0, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_0012FEA8, 0, 0u), MC_NOT_OPEN);
    EXPECT_EQ(call(ctx(), func_001367F0, 0, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_0012FE10, 0, 0x00300000u), 0u);  // slot 0 again
    EXPECT_EQ(call(ctx(), func_001367C0, 0, 2u), 0u);
    EXPECT_EQ(call(ctx(), func_001367C0, 0, 0xFFFFFFFFu), 0u);
    EXPECT_EQ((s32)call(ctx(), func_00136858, 0, 9u), -1);
    EXPECT_EQ(call(ctx(), func_00136858, 0, 0u), 0u);  // both hold handle 0: the first
    // The look-up: a failed device-bus call is 0x81018002.
    g_rpc_result = -1;
    EXPECT_EQ(call(ctx(), func_0012FF08, 0, 1u, 2u), MC_NOT_OPEN);
}

// The dispatcher serves the code in the block, replies, and waits again: that second wait ends
// the child process with what the block then holds.
u32 g_dispatch_waits;
void dispatch_wait(GuestContext* ctx, u32) {
    if (++g_dispatch_waits == 2) {
        const u32 b = memcard_request_block;
        const bool replied = g_sema_count[ld<u32>(ctx, memcard_reply_sema) & 63] == 1;
        _exit(replied ? (int)(MemcardRequestBlock::result.get(ctx, b) & 0x7F) : 100);
    }
    ret(ctx, 0);
}

TEST_F(MemcardClientTest, DispatcherRunsTheCaseOfItsTable) {
    start_and_open();
    for (u32 c = 0; c < 99; ++c) st<u32>(ctx(), 0x00418400 + 4 * c, 0x00130E58);
    st<u32>(ctx(), 0x00418400 + 4 * (2 - 2), 0x00130C14);   // get information
    st<u32>(ctx(), 0x00418400 + 4 * (12 - 2), 0x00130E00);  // free entry slots
    struct Case {
        u32 code;
        int exit_code;
    } cases[] = {{2, 0}, {1, 0x5A}, {101, 0x5A}, {5, 0x5A}, {12, 0x13}};
    for (const Case& c : cases) {
        MemcardRequestBlock::slot.set(ctx(), block(), 0);
        MemcardRequestBlock::code.set(ctx(), block(), c.code);
        MemcardRequestBlock::result.set(ctx(), block(), 0x5A);
        st<u32>(ctx(), block() + 12, 0x00350000);
        g_dispatch_waits = 0;
        fake(0x0010F6A0, dispatch_wait, "dispatch_wait");
        EXPECT_EXIT(call(ctx(), func_00130BB0, 0), ::testing::ExitedWithCode(c.exit_code), "") << c.code;
    }
}

// ---- The card file side over a hand-built card -----------------------------------------------

constexpr u32 PAGE = 512, PAGES = 64;
std::vector<u8> g_card;  // PAGES pages of PAGE bytes
u32 g_card_reads, g_card_writes;

// The IOP's card device behind the device bus's second bulk channel: page reads and writes.
void card_device(GuestContext* ctx, u32, u32 function, u32 send, u32) {
    if (function != 0x8000131C) return;
    const u32 command = ld<u32>(ctx, send + 4), c = send + 12;
    const u32 first = ld<u32>(ctx, c), count = ld<u32>(ctx, c + 4);
    if (command == 1) {
        ++g_card_reads;
        for (u32 i = 0; i < count * PAGE; ++i) st<u8>(ctx, 0x005202C0 + i, g_card[first * PAGE + i]);
    } else if (command == 2) {
        ++g_card_writes;
        for (u32 i = 0; i < count * PAGE; ++i) g_card[first * PAGE + i] = ld<u8>(ctx, c + 0x28 + i);
    }
    st<s32>(ctx, 0x00520240, 1);
    st<s32>(ctx, 0x00520248, 1);
}

class CardTest : public IopTest {
protected:
    void SetUp() override {
        IopTest::SetUp();
        g_card.assign(PAGE * PAGES, 0);
        g_card_reads = g_card_writes = 0;
        g_rpc_handler = card_device;
        put_string(0x00418590, ".");
        put_string(0x00418598, "..");
        put_string(0x004185A0, "\"");
        put_string(0x004185A8, "/");
        call(ctx(), func_001365C0, 0);
        call(ctx(), func_00135980, 0);
        call(ctx(), func_00131938, 0);
        MemcardPortSlot::in_use.set(ctx(), memcard_slot(0), 1);
        MemcardPortSlot::handle.set(ctx(), memcard_slot(0), 0);
        st<u32>(ctx(), 0x0050BCC0, 1);  // device 0 connected
        const u32 hdr = memcard_card_header(0);
        MemcardCardHeader::page_size.set(ctx(), hdr, PAGE);
        MemcardCardHeader::cluster_factor.set(ctx(), hdr, 2);
        MemcardCardHeader::pages_per_block.set(ctx(), hdr, 16);
        MemcardCardHeader::first_cluster.set(ctx(), hdr, 10);
        MemcardCardHeader::allocatable.set(ctx(), hdr, 16);
        st<u32>(ctx(), hdr + MemcardCardHeader::indirect, 4);  // indirect cluster 0 at cluster 4
        link_table(0, 5);                                      // table cluster 0 at cluster 5
    }
    void link_table(u32 index, u32 cluster) { word(4, index, cluster); }
    void word(u32 cluster, u32 index, u32 value) { __builtin_memcpy(&g_card[cluster * 1024 + 4 * index], &value, 4); }
    u32 word_of(u32 cluster, u32 index) {
        u32 v;
        __builtin_memcpy(&v, &g_card[cluster * 1024 + 4 * index], 4);
        return v;
    }
    void link(u32 n, u32 value) { word(5, n, value); }
    // Entry `slot` of absolute cluster `cluster`: attribute, size, +0x10, +0x14, name.
    void entry(u32 cluster, u32 slot, u16 attribute, u32 size, u32 w10, u32 w14, const std::string& name) {
        u8* e = &g_card[cluster * 1024 + 512 * slot];
        __builtin_memset(e, 0, 512);
        __builtin_memcpy(e, &attribute, 2);
        __builtin_memcpy(e + 4, &size, 4);
        __builtin_memcpy(e + 0x10, &w10, 4);
        __builtin_memcpy(e + 0x14, &w14, 4);
        __builtin_memcpy(e + 0x40, name.c_str(), name.size() + 1);
    }
    u32 error() { return ld<u32>(ctx(), 0x00360000); }
};

TEST_F(CardTest, AbsentDeviceGetsNoCommand) {
    st<u32>(ctx(), 0x0050BCC0, 0);
    st<u32>(ctx(), 0x3DA514, 0xAB);
    EXPECT_EQ(call(ctx(), func_00136E30, 0, 0u, 0x00370000u, 0u, 1u, 0u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x3DA514), 0xABu);
    EXPECT_TRUE(calls_to(k_rpc_call).empty());
}

TEST_F(CardTest, PageCommandsAndGeometryRefusals) {
    for (u32 i = 0; i < PAGE * 2; ++i) g_card[3 * PAGE + i] = (u8)i;
    EXPECT_EQ(call(ctx(), func_00136E30, 0, 0u, 0x00370000u, 3u, 2u, 0u), 2u);
    EXPECT_EQ(ld<u8>(ctx(), 0x00370000 + 700), (u8)700);
    // 16 pages of 512 bytes go; 17 are refused with a message, the block untouched.
    EXPECT_EQ(call(ctx(), func_00137020, 0, 0u, 0x00370000u, 20u, 16u), 16u);
    EXPECT_EQ(g_card[20 * PAGE + 700], (u8)700);
    const size_t rpc = calls_to(k_rpc_call).size();
    EXPECT_EQ(call(ctx(), func_00137020, 0, 0u, 0x00370000u, 20u, 17u), 0u);
    EXPECT_EQ(calls_to(k_rpc_call).size(), rpc);
    EXPECT_EQ(calls_to(k_printf).back().a[0], 0x00418628u);
    // A slot without pages per block has no block count: refused, nothing sent.
    MemcardPortSlot::pages_per_block.set(ctx(), memcard_slot(0), 0);
    EXPECT_EQ(call(ctx(), func_00136E30, 0, 0u, 0x00370000u, 3u, 1u, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_00137020, 0, 0u, 0x00370000u, 3u, 1u), 0u);
    EXPECT_EQ(calls_to(k_rpc_call).size(), rpc);
    // Command 4's reply half: the newer of the two.
    MemcardPortSlot::pages_per_block.set(ctx(), memcard_slot(0), 16);
    g_rpc_handler = [](GuestContext* c, u32, u32, u32, u32) {
        st<s32>(c, 0x00520240, 2), st<s32>(c, 0x005202C0, 7), st<s32>(c, 0x005202C8, 0x33);
    };
    EXPECT_EQ(call(ctx(), func_00136AB8, 0, 0u), 0x33u);
    EXPECT_EQ(ld<s32>(ctx(), 0x003DA510), 7);
}

TEST_F(CardTest, AllocationTableLinksAndSearch) {
    link(3, 0x80000007);
    link(7, 0xFFFFFFFF);
    for (u32 n = 0; n < 16; ++n)
        if (n != 3 && n != 7 && n != 4) link(n, 0x80000000 | n);
    link(4, 0);
    word(4, 1, 6);  // table cluster 1 at cluster 6
    EXPECT_EQ(call(ctx(), func_00131BA8, 0, 0u, 3u, 0x00360000u), 0x80000007u) << std::hex << error();
    EXPECT_EQ(call(ctx(), func_00131BA8, 0, 0u, 7u, 0x00360000u), 0xFFFFFFFFu) << std::hex << error();
    EXPECT_EQ(call(ctx(), func_00132220, 0, 0u, 3u), 2u);
    const u32 p = memcard_fs_port(0);
    const u32 reads = g_card_reads;
    EXPECT_EQ(call(ctx(), func_00131BA8, 0, 0u, 5u, 0x00360000u), 0x80000005u);
    EXPECT_EQ(g_card_reads, reads);  // the table cluster is cached
    // A changed link is written back before another table cluster is loaded.
    EXPECT_EQ(call(ctx(), func_00131D58, 0, 0u, 5u, 0x80000009u, 0x00360000u), 1u);
    EXPECT_EQ(ld<u32>(ctx(), p + 0x894), 1u);
    call(ctx(), func_00131BA8, 0, 0u, 300u, 0x00360000u);
    EXPECT_EQ(error(), 0u);
    EXPECT_EQ(word_of(5, 5), 0x80000009u);
    EXPECT_EQ(ld<s32>(ctx(), p + 0x800), 6);
    // The free search wraps around once.
    st<s32>(ctx(), p + 0x890, 10);
    EXPECT_EQ(call(ctx(), func_00131E88, 0, 0u, 0x00360000u), 4u);
    EXPECT_EQ(ld<s32>(ctx(), p + 0x890), 4);
    link(4, 0x80000004);
    // (the cached table cluster is the card's: reload it)
    st<s32>(ctx(), p + 0x800, -1);
    st<s32>(ctx(), p + 0x890, 0);
    EXPECT_EQ(call(ctx(), func_00131E88, 0, 0u, 0x00360000u), 0u);
    EXPECT_EQ(error(), MC_FS_FULL);
    // A cycle in a chain ends as a bad link instead of running for ever.
    link(9, 0x8000000A);
    link(10, 0x80000009);
    st<s32>(ctx(), p + 0x800, -1);
    EXPECT_EQ(call(ctx(), func_00132220, 0, 0u, 9u), MC_FS_BAD_LINK);
}

TEST_F(CardTest, FoldersReadFindCountAndAdd) {
    // The root folder: relative clusters 0 -> 1 (absolute 10 -> 11), three entries.
    link(0, 0x80000001);
    link(1, 0xFFFFFFFF);
    for (u32 n = 2; n < 16; ++n) link(n, 0);
    entry(10, 0, 0x8427, 3, 0, 0, ".");
    entry(10, 1, 0x8427, 0, 0, 0, "..");
    entry(11, 0, 0x8497, 100, 0, 0, "SAVE");
    entry(11, 1, 0x0097, 0, 0, 0, "GONE");
    st<u32>(ctx(), 0x00360004, 0xEE);
    put_string(0x00380000, "SAVE");
    EXPECT_EQ(call(ctx(), func_001330A8, 0, 0u, 0x00370000u, 0x00360004u, 0x00380000u, 0u, 3u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00360004), 2u);
    EXPECT_EQ(ld<u32>(ctx(), 0x00370004), 100u);
    put_string(0x00380000, "GONE");  // its slot is not in use
    EXPECT_EQ(call(ctx(), func_001330A8, 0, 0u, 0u, 0u, 0x00380000u, 0u, 4u), MC_NO_ENTRY);
    EXPECT_EQ(call(ctx(), func_00132090, 0, 0u, 0x00370000u, 0u, 3u), 0u);
    EXPECT_EQ(ld<u16>(ctx(), 0x00370000), 0x0097u);
    EXPECT_EQ(call(ctx(), func_00132090, 0, 0u, 0x00370000u, 0u, 4u), MC_NO_ENTRY);
    EXPECT_EQ(call(ctx(), func_00133BE8, 0, 0u, 0u, 3u, 0x00360000u), 1u);
    // Adding: into the free slot 3, and the folder's own entry counts it.
    for (u32 i = 0; i < 512; i += 4) st<u32>(ctx(), 0x00390000 + i, 0);
    st<u16>(ctx(), 0x00390000, 0x8497);
    put_string(0x00390040, "NEW");
    EXPECT_EQ(call(ctx(), func_00133D18, 0, 0u, 0x00390000u, 0u, 3u, 0x00360000u), 3u);
    EXPECT_EQ(error(), 0u);
    call(ctx(), func_00135CB0, 0, 0u);  // the write cache to the card
    EXPECT_EQ(std::string((const char*)&g_card[11 * 1024 + 512 + 0x40]), "NEW");
    u32 size;
    __builtin_memcpy(&size, &g_card[10 * 1024 + 4], 4);
    EXPECT_EQ(size, 4u);
    // A full chain grows by a cluster.
    EXPECT_EQ(call(ctx(), func_00133D18, 0, 0u, 0x00390000u, 0u, 4u, 0x00360000u), 4u);
    call(ctx(), func_00135CB0, 0, 0u);
    call(ctx(), func_00131B18, 0, 0u);
    EXPECT_EQ(word_of(5, 1), 0x80000002u);
    EXPECT_EQ(word_of(5, 2), 0xFFFFFFFFu);
}

TEST_F(CardTest, PathsAndNames) {
    struct Index {
        const char* s;
        char c;
        s32 want;
    } index[] = {{"abc", 'x', -1}, {"abc", 0, 3}, {"abc", 'b', 1}};
    for (const Index& t : index) {
        put_string(0x00380000, t.s);
        EXPECT_EQ((s32)call(ctx(), func_001312E8, 0, 0x00380000u, (u32)(u8)t.c), t.want);
    }
    struct Allowed {
        std::string s;
        u32 want;
    } allowed[] = {{"A1_-.", 1}, {"a?b", 0}, {"a*", 0}, {"x\x1F", 0}, {"\xE9", 0}, {"", 1}};
    for (const Allowed& t : allowed) {
        put_string(0x00380000, t.s);
        EXPECT_EQ(call(ctx(), func_001313B8, 0, 0x00380000u), t.want) << t.s;
    }
    put_string(0x00380000, "/a/" + std::string(31, 'c'));
    EXPECT_EQ(call(ctx(), func_00131348, 0, 0x00380000u), 1u);
    put_string(0x00380000, std::string(32, 'c'));
    EXPECT_EQ(call(ctx(), func_00131348, 0, 0x00380000u), 0u);
    struct Match {
        const char* name;
        const char* pattern;
        u32 want;
    } matches[] = {{"SAVE01", "SAVE??", 1}, {"SAVE1", "SAVE??", 1}, {"SAVE1X", "SAVE?", 0}, {"ABCDE", "A*E", 1},
                   {"ABCDE", "A*?E", 1},    {"ABC", "*", 1},         {"ABC", "ABD", 0}};
    for (const Match& m : matches) {
        put_string(0x00380000, m.name);
        put_string(0x00381000, m.pattern);
        EXPECT_EQ(call(ctx(), func_001314C8, 0, 0x00380000u, 0x00381000u), m.want) << m.name << " " << m.pattern;
    }
    put_string(0x00382000, "/");
    EXPECT_EQ(call(ctx(), func_00131648, 0, 0u, 0x00382000u), 0u);  // nothing to continue
    put_string(0x00380000, "//A//B");
    std::vector<std::string> tokens;
    for (u32 t = call(ctx(), func_00131648, 0, 0x00380000u, 0x00382000u); t; t = call(ctx(), func_00131648, 0, 0u, 0x00382000u))
        tokens.push_back(get_string(t));
    EXPECT_EQ(tokens, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ld<u32>(ctx(), 0x00518300), 0u);
    struct Absolute {
        const char* path;
        u32 ok;
        const char* want;
    } absolute[] = {{"SAVE/DATA", 1, "/SAVE/DATA"}, {"/A/./B", 1, "/A/B"}, {"/A/../B", 1, "/B"}, {"..", 0, ""}, {"/", 1, "/"}};
    for (const Absolute& a : absolute) {
        put_string(0x00380000, a.path);
        EXPECT_EQ(call(ctx(), func_001317B0, 0, 0u, 0x00380000u, 0x00383000u), a.ok) << a.path;
        if (a.ok) { EXPECT_EQ(get_string(0x00383000), a.want) << a.path; }
    }
    put_string(0x00380000, std::string(128, 'p'));
    put_string(0x00383000, "untouched");
    EXPECT_EQ(call(ctx(), func_001317B0, 0, 0u, 0x00380000u, 0x00383000u), 0u);
    EXPECT_EQ(get_string(0x00383000), "untouched");
}

}  // namespace
