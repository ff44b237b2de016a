// Freed-block poisoning on a small game heap in guest memory: the 0xA5 fill of exactly the
// released payload, the record of who released it, and the fatal dump's report.
#include "port/hooks.h"
#include "port/poison.h"
#include "runtime/log.h"
#include "tests/port/port_test.h"

namespace {

using namespace port_test;

constexpr u32 SENTINEL = 0x00800000;
// Sizes include the 64 byte header, so A's payload runs from 0x00800080 up to B at 0x00800140.
constexpr u32 A = 0x00800040, A_SIZE = 0x100;
constexpr u32 B = A + A_SIZE, B_SIZE = 0x80;
constexpr u32 C = B + B_SIZE, C_SIZE = 0x40;
constexpr u32 CALLER_1 = 0x00200108, CALLER_2 = 0x00300208;

// Writes a block header: size at +4, flags at +8, back and forward links at +12 and +16, and the
// payload's address at +20.
void put_header(u32 at, u32 size, u16 flags, u32 prev, u32 next) {
    put8(at, 'M');
    put8(at + 1, 'E');
    put8(at + 2, 'M');
    put32(at + 4, size);
    put16(at + 8, flags);
    put16(at + 10, 0xFFFF);
    put32(at + 12, prev);
    put32(at + 16, next);
    put32(at + 20, at + 64);
}

// Never needs to do anything: it only gives the function table entries whose names the report can
// print.
void guest_stub(GuestContext*, u32) {}

class PoisonTest : public PortTest {
protected:
    void SetUp() override {
        PortTest::SetUp();
        // The four blocks form a ring through the sentinel. The hook checks links, so a test that
        // adds blocks must keep both directions consistent.
        put_header(SENTINEL, 64, 0x8001, C, A);
        put_header(A, A_SIZE, 1, SENTINEL, B);
        put_header(B, B_SIZE, 1, A, C);
        put_header(C, C_SIZE, 1, B, SENTINEL);
        // A known payload value shows which bytes the fill left alone.
        for (u32 a = A + 64; a < A + A_SIZE; ++a) put8(a, 0x11);
        // The releasing call chain on the guest stack: two return addresses after a jal and a
        // jalr, and words that only look like code addresses.
        put32(CALLER_1 - 8, 0x0C040000);  // jal
        // A MIPS return address is eight bytes past the jump, because the delay slot follows it.
        put32(CALLER_2 - 8, 0x0320F809);  // jalr $t9
        u32 sp = 0x01FF0000;
        guest::set_reg(ctx, SP, sp);
        put32(sp + 0, 0x00400000);  // no call before it
        put32(sp + 8, CALLER_1);
        put32(sp + 12, CALLER_1 + 2);  // not a multiple of 4
        put32(sp + 40, CALLER_2);
        h.install({{0x00200000, 0x200, guest_stub, "func_00200000"}, {0x00300000, 0x300, guest_stub, "func_00300000"}});
    }
    // Runs only the hook. The header stays linked and marked in use, so the same block can be
    // released repeatedly.
    void release(u32 payload) {
        guest::set_reg(ctx, A0, 0x00500410);
        guest::set_reg(ctx, A1, payload);
        free_poison_hook(ctx);
    }
    // Returns the report's text, which is empty when the value lies in no recorded block.
    std::string report(const char* name, u32 value) {
        testing::internal::CaptureStderr();
        freed_block_report(name, value);
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(PoisonTest, ReleasedPayloadReadsA5UpToTheNextBlock) {
    setenv("KVORAN_POISON_FREE", "1", 1);
    release(0x20000000 | (A + 64));  // through the uncached alias
    for (u32 a = A + 64; a < B; ++a) ASSERT_EQ(get8(a), 0xA5) << std::hex << a;
    EXPECT_EQ(get8(A), 'M');  // the header below the pointer is left alone
    EXPECT_EQ(get32(A + 4), A_SIZE);
    EXPECT_EQ(get8(B), 'M');
    EXPECT_EQ(get32(B + 20), B + 64);

    EXPECT_EQ(report("a1", A + 0x50),
              "a1=00800090 is in a block freed at vertical blank 100 (00800080..00800140), by:\n"
              "    00200108 in func_00200000\n"
              "    00300208 in func_00300000\n");
    // 0x0080013F is the last payload byte, so the end address in the report is exclusive. The
    // uncached alias is reduced to the plain address.
    EXPECT_EQ(report("v0", 0x20000000 | (A + 0xFF)), "v0=0080013F is in a block freed at vertical blank 100 (00800080..00800140), by:\n"
                                                     "    00200108 in func_00200000\n"
                                                     "    00300208 in func_00300000\n");
    EXPECT_EQ(report("v1", B + 64), "");
    EXPECT_EQ(report("v1", A + 0x3F), "");  // the header
}

TEST_F(PoisonTest, PointerInsideABlockFillsFromItself) {
    setenv("KVORAN_POISON_FREE", "1", 1);
    // A pointer 32 bytes into the payload is accepted, and the fill starts there and not at the
    // payload's start.
    release(A + 64 + 32);
    EXPECT_EQ(get8(A + 64 + 31), 0x11);
    EXPECT_EQ(get8(A + 64 + 32), 0xA5);
    EXPECT_EQ(get8(B - 1), 0xA5);
}

// Each step breaks one condition, releases, and repairs it before the next, so every refusal has a
// single cause.
TEST_F(PoisonTest, OnlyLiveInUseHeapPayloadsAreFilled) {
    setenv("KVORAN_POISON_FREE", "1", 1);
    testing::internal::CaptureStderr();
    put16(B + 8, 0);  // already free
    release(B + 64);
    put16(B + 8, 1);
    put32(C + 12, A);  // C's back link no longer names B
    release(B + 64);
    put32(C + 12, B);
    put32(B + 20, 0);  // not the header's payload
    release(B + 64);
    put32(B + 20, B + 64);
    release(0x00400000);  // no heap block at all
    release(0);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("release of 00800180: not the payload of an in-use heap block, not poisoned"), std::string::npos) << log;
    // SetUp filled only A's payload with 0x11, so B's untouched bytes are still 0.
    for (u32 a = B + 64; a < C; ++a) ASSERT_EQ(get8(a), 0) << std::hex << a;
    EXPECT_EQ(report("a1", B + 64), "");
}

TEST_F(PoisonTest, FillEndsAtTheEndOfMemoryOrAfterFourMegabytes) {
    setenv("KVORAN_POISON_FREE", "1", 1);
    // LAST reaches exactly to the end of the 32 MB memory. BIG is 5 MB, more than one fill covers.
    constexpr u32 LAST = 0x01FFF000, BIG = 0x01000000;
    put_header(C, C_SIZE, 1, B, LAST);
    put_header(LAST, 0x2000000 - LAST, 1, C, BIG);
    put_header(BIG, 0x500000, 1, LAST, SENTINEL);
    // The sentinel's back link has to name BIG, the new end of the ring, or BIG would fail the
    // link check.
    put32(SENTINEL + 12, BIG);
    release(LAST + 64);
    EXPECT_EQ(get8(0x1FFFFFF), 0xA5);
    EXPECT_EQ(get8(LAST), 'M');
    release(BIG + 64);
    // The fill covers 0x400000 bytes, so offset 0x3FFFFF is the last one changed.
    EXPECT_EQ(get8(BIG + 64 + 0x3FFFFF), 0xA5);
    EXPECT_EQ(get8(BIG + 64 + 0x400000), 0);
    // The record still covers the whole block.
    EXPECT_NE(report("t0", BIG + 0x4FFFFF), "");
}

TEST_F(PoisonTest, HistoryKeepsTheLast65536Releases) {
    setenv("KVORAN_POISON_FREE", "1", 1);
    release(A + 64);
    // One release of A and 65535 of B make 65536 records, so A's is the oldest still kept. The
    // next release pushes it out.
    for (int i = 0; i < 65535; ++i) release(B + 64);
    EXPECT_NE(report("s0", A + 64), "");
    release(B + 64);
    EXPECT_EQ(report("s0", A + 64), "");
    EXPECT_NE(report("s0", B + 64), "");
}

TEST_F(PoisonTest, OptionOffRecordsNothingButStillForgetsTheBattle) {
    // The battle's address lies inside A's payload, so releasing A must drop it even though no
    // poisoning is asked for.
    guest::set_reg(ctx, A0, A + 64 + 16);
    training_frame(ctx);
    ASSERT_TRUE(battle_state_known());
    release(A + 64);
    EXPECT_FALSE(battle_state_known());
    EXPECT_EQ(get8(A + 64), 0x11);
    EXPECT_EQ(report("a1", A + 64), "");
}

TEST_F(PoisonTest, FatalDumpNamesTheBlockAndWhoReleasedIt) {
    setenv("KVORAN_POISON_FREE", "1", 1);
    // The block runs in a child process, so its release and register change do not reach this one.
    // S3 holds 0x00800084, inside A's payload, which is how the dump finds the block.
    EXPECT_DEATH(
        {
            release(A + 64);
            guest::set_reg(ctx, S3, A + 0x44);
            fatal(ctx, "read of a freed object");
        },
        "read of a freed object.*s3=00800084 is in a block freed at vertical blank 100 \\(00800080\\.\\.00800140\\), "
        "by:\n    00200108 in func_00200000\n    00300208 in func_00300000\n");
}

}  // namespace
