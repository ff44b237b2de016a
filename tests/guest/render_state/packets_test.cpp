// Chain buffers and their writers, the StatePacket head, the blend and test packets, the other
// GS register packets and the image-store packet: every tag, VIF code and register value.
#include "tests/guest/render_state/rs_test.h"

namespace {

using namespace guest;
using namespace rs_test;

class Packets : public RenderStateTest {};

// One allocation holds two halves of 16-byte quadwords, with the total rounded up to 128 bytes.
// Asking for 61 gives 61 x 16 x 2 = 1952 bytes, rounded to 2048, so a half then holds 64.
TEST_F(Packets, ChainBufferHalvesFromTheQuadwordCount) {
    struct Case {
        u32 asked, bytes, per_half;
    };
    for (Case c : {Case{64, 2048, 64}, Case{61, 2048, 64}, Case{4096, 131072, 4096}}) {
        u32 chain = new_chain(c.asked);
        EXPECT_EQ(calls_to(0x002AB430).back().a[1], c.bytes);
        EXPECT_EQ(calls_to(0x002AB430).back().a[2], 128u);
        u32 start = AlignedBuffer::start.get(ctx(), chain);
        EXPECT_EQ(start % 128, 0u);
        EXPECT_EQ(ChainBuffer::half_qwords.get(ctx(), chain), c.per_half);
        // The halves are written through the 0x30000000 view of memory, which is uncached, so the
        // data written does not sit in the data cache when the DMA controller reads it.
        EXPECT_EQ(ChainBuffer::half0.get(ctx(), chain), start | 0x30000000);
        EXPECT_EQ(ChainBuffer::half1.get(ctx(), chain) - ChainBuffer::half0.get(ctx(), chain), c.per_half * 16);
        EXPECT_EQ(ChainBuffer::write.get(ctx(), chain), start | 0x30000000);
        EXPECT_EQ(ChainBuffer::half_index.get(ctx(), chain), 0u);
        EXPECT_EQ(ChainBuffer::table.get(ctx(), chain), 0x004DAE90u);
    }
}

TEST_F(Packets, ChainBufferWithoutItsStorageEndsInTheFatalDump) {
    // The heap request is 128 bytes larger than the storage, which leaves room to align the start.
    // The fatal message still names the 2048 bytes of storage.
    g_fail_bytes = 2048 + 128;
    u32 chain = mem(ChainBuffer::size_of);
    EXPECT_DEATH(run(ctx(), func_002AECD0, chain, 64u), "no block for 2048 bytes");
}

// A flip closes the current half and makes the other one current. Its result is the address to
// hand to the DMA, or 0 when there is nothing to send.
TEST_F(Packets, FlipClosesAHalfWithARetAndReportsItsDmaAddress) {
    u32 chain = new_chain(64);
    u32 half0 = ChainBuffer::half0.get(ctx(), chain), half1 = ChainBuffer::half1.get(ctx(), chain);
    // Empty: no RET, result 0, still the other half.
    u128 before = ld128(ctx(), half0);
    EXPECT_EQ(run(ctx(), func_00240B60, chain), 0u);
    EXPECT_EQ(ChainBuffer::half_index.get(ctx(), chain), 1u);
    EXPECT_EQ(ChainBuffer::write.get(ctx(), chain), half1);
    EXPECT_TRUE(qword_is(ld128(ctx(), half0), before.lo, before.hi));
    // One 16-byte packet: the closed half is that packet and the RET, 32 bytes.
    u32 data = mem(16);
    run(ctx(), func_002AEB00, chain, data, 16u, 0u, 0u);
    // The result drops the top four address bits, turning the uncached address into the plain one
    // that the DMA uses.
    EXPECT_EQ(run(ctx(), func_00240B60, chain), half1 & 0x0FFFFFFF);
    // A RET tag with no data, with FLUSHA as its first VIF code. It follows the 16-byte packet
    // directly.
    EXPECT_TRUE(qword_is(ld128(ctx(), half1 + 16), 0x60000000, 0x13000000));
    EXPECT_EQ(ChainBuffer::half_index.get(ctx(), chain), 0u);
    // Writing restarts at the beginning of half 0, so whatever that half held is overwritten from
    // here on.
    EXPECT_EQ(ChainBuffer::write.get(ctx(), chain), half0);
    EXPECT_EQ(ChainBuffer::half_start.get(ctx(), chain), half0);
}

// Each writer is run once or twice on a single chain, and the result is compared quadword by
// quadword. In a tag's low word the top hex digit is the kind: 1 CNT, 3 REF, 5 CALL, 6 RET.
TEST_F(Packets, WritersPutTheirTagsAndVifCodes) {
    u32 chain = new_chain(64);
    u32 src = mem(64);
    // Every source word is different, so a copy from a wrong offset would be noticed.
    for (u32 i = 0; i < 16; ++i) st<u32>(ctx(), src + 4 * i, 0xA000 + i);
    run(ctx(), func_002AEB00, chain, 0x004B2610u, 80u, 0x11000000u, 0x50000005u);  // REF, QWC 5
    run(ctx(), func_002AEB00, chain, 0x004B2610u, 8u, 0u, 0u);                     // bytes not rounded up
    run(ctx(), func_002AEB60, chain, src, 32u, 0x13000000u, 0x50000002u);          // CNT with two quadwords
    // Writes just the tag: 64 bytes become a count of 4, and the last two arguments become the VIF
    // codes. The data has to be appended separately, as the next call does.
    run(ctx(), func_002AEBE0, chain, 64u, 1u, 2u);
    run(ctx(), func_002AEC30, chain, src + 32, 2u);
    run(ctx(), func_002AEC30, chain, src, 0u);  // nothing for 0
    run(ctx(), func_002AE9C0, chain, 0x00123400u, 0u);
    run(ctx(), func_002AE940, chain, src, 16u);
    std::vector<u128> q = chain_qwords(chain);
    // The total is 1 + 1 for the REFs, 3 for the CNT with data, 1 for the bare tag, 2 appended
    // quadwords, 1 for the CALL and 2 for the RET with its data.
    ASSERT_EQ(q.size(), 11u);
    EXPECT_TRUE(qword_is(q[0], 0x004B261030000005ull, 0x5000000511000000ull));
    // The reference writer divides the bytes by 16 and drops the remainder, so 8 bytes give a
    // count of 0.
    EXPECT_TRUE(qword_is(q[1], 0x004B261030000000ull, 0));
    EXPECT_TRUE(qword_is(q[2], 0x10000002, 0x5000000213000000ull));
    EXPECT_TRUE(qword_is(q[3], 0x0000A0010000A000ull, 0x0000A0030000A002ull));
    EXPECT_TRUE(qword_is(q[5], 0x10000004, 0x0000000200000001ull));
    EXPECT_TRUE(qword_is(q[6], 0x0000A0090000A008ull, 0x0000A00B0000A00Aull));
    EXPECT_TRUE(qword_is(q[8], 0x0012340050000000ull, 0x13000000));
    // A RET tag can carry data: its count is 1, and the quadword copied from src follows it.
    EXPECT_EQ(q[9].lo, (u64)src << 32 | 0x60000001);
    EXPECT_TRUE(qword_is(q[10], 0x0000A0010000A000ull, 0x0000A0030000A002ull));
}

// Microprograms go out by reference with an MPG code, whose count is in 8-byte instructions while
// the DMA tag counts quadwords. Thus 1024 bytes are 64 quadwords and 128 instructions.
TEST_F(Packets, MicroprogramUploads) {
    struct Case {
        GuestFunction fn;
        u32 bytes, qwc, num;
    };
    const Case cases[] = {
        {func_002AEA10, 1024, 64, 128}, {func_002AEA10, 2048, 128, 0}, {func_002AEA10, 8, 1, 1},
        {func_002AEA90, 1024, 64, 128}, {func_002AEA90, 8, 1, 1},
    };
    for (const Case& c : cases) {
        u32 chain = new_chain(8);
        run(ctx(), c.fn, chain, 0x00801000u, c.bytes, 0x22u);
        std::vector<u128> q = chain_qwords(chain);
        ASSERT_EQ(q.size(), 1u);
        // The second VIF code holds the MPG command, the instruction count and the load address
        // 0x22. FLUSHA stands before it, so the upload waits for earlier work to finish.
        EXPECT_TRUE(qword_is(q[0], 0x0080100030000000ull | c.qwc, (u64)(0x4A000000 | c.num << 16 | 0x22) << 32 | 0x13000000));
    }
}

// The chain is ended by an END tag carrying two quadwords: a GIF tag for one address-and-data
// register, and a write to FINISH (0x61). With the tag itself that makes 48 bytes.
TEST_F(Packets, EndPacketWritesFinishInFortyEightBytes) {
    u32 chain = new_chain(8);
    run(ctx(), func_002AE8B0, chain);
    std::vector<u128> q = chain_qwords(chain);
    ASSERT_EQ(chain_used(chain), 48u);
    EXPECT_TRUE(qword_is(q[0], 0x0000000070000002ull, 0x5000000213000000ull));
    EXPECT_TRUE(qword_is(q[1], 0x1000000000008001ull, 0xE));
    EXPECT_TRUE(qword_is(q[2], 0, 0x61));
}

TEST_F(Packets, AWriteThatWouldPassTheHalfEndsInTheFatalDump) {
    u32 chain = new_chain(8);
    u32 src = mem(256);
    // The tag takes one quadword and 96 bytes of data take six.
    run(ctx(), func_002AEB60, chain, src, 96u, 0u, 0u);  // 7 of the 8 quadwords
    run(ctx(), func_002AEB00, chain, src, 0u, 0u, 0u);   // the last one
    // A completely full half is allowed: 8 x 16 = 128 bytes. The limit is hit by the next write.
    EXPECT_EQ(chain_used(chain), 128u);
    // A death test runs its statement in a child process, so the chain here is still exactly full
    // for the second check.
    EXPECT_DEATH(run(ctx(), func_002AEB00, chain, src, 0u, 0u, 0u), "draw chain overflow");
    EXPECT_DEATH(run(ctx(), func_00240B60, chain), "draw chain overflow");  // no room for the RET
}

TEST_F(Packets, StatePacketHeadAndItsRelease) {
    u32 p = mem(16);
    // Filled beforehand so that the zero found later must have been written by the constructor.
    st<u32>(ctx(), p, 0xFFFFFFFF);
    EXPECT_EQ(run(ctx(), func_002AD4B0, p), p);
    EXPECT_EQ(StatePacket::word0.get(ctx(), p), 0u);
    EXPECT_EQ(StatePacket::pixel_shift.get(ctx(), p), 4u);
    EXPECT_EQ(StatePacket::table.get(ctx(), p), 0x004DADB0u);
    // None of these asks for release: the low 16 bits are -1, 0 and 0.
    for (u32 flags : {0xFFFFFFFFu, 0u, 0x10000u}) {
        run(ctx(), func_002AD460, p, flags);
        EXPECT_TRUE(g_freed.empty()) << flags;
    }
    run(ctx(), func_002AD460, p, 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{p});
    EXPECT_EQ(run(ctx(), func_002AD460, 0u, 1u), 0u);
}

TEST_F(Packets, FreshBlendAndTestPacketsSendTheirGifPackets) {
    u32 blend = mem(96), test = mem(48), chain = new_chain(64);
    run(ctx(), func_002B1080, blend);
    run(ctx(), func_002B1430, test);
    EXPECT_EQ(StatePacket::table.get(ctx(), blend), 0x004DAF90u);
    EXPECT_EQ(StatePacket::table.get(ctx(), test), 0x004DAFD0u);
    // Sends through the packet's own table, kept at +8, using the slot at +16. Packets of
    // different kinds can be sent this way without knowing their type.
    vcall(ctx(), blend, 8, 16, 0u, chain);
    vcall(ctx(), test, 8, 16, 0u, chain);
    std::vector<u128> q = chain_qwords(chain);
    ASSERT_EQ(q.size(), 9u);
    // The count of 5 covers the GIF tag and four register writes; the DIRECT code repeats it
    // because the same quadwords are passed on to the GS.
    EXPECT_TRUE(qword_is(q[0], 0x10000005, 0x5000000513000000ull));
    EXPECT_TRUE(qword_is(q[1], 0x1000000000008004ull, 0xE));
    // The registers are ALPHA_1 (0x42), PABE (0x49), TEXA (0x3B) and FBA_1 (0x4A), each a value in
    // the low half and its number in the high half.
    EXPECT_TRUE(qword_is(q[2], 0x44, 0x42));
    EXPECT_TRUE(qword_is(q[3], 0, 0x49));
    EXPECT_TRUE(qword_is(q[4], 0x0000008000000080ull, 0x3B));
    EXPECT_TRUE(qword_is(q[5], 0, 0x4A));
    EXPECT_TRUE(qword_is(q[6], 0x10000002, 0x5000000213000000ull));
    EXPECT_TRUE(qword_is(q[7], 0x1000000000008001ull, 0xE));
    // In TEST_1, 0x5100B means alpha test on (bit 0), method 5, reference 0, fail action 1 (bit
    // 12), depth test on (bit 16) and depth method 2 (bits 17-18).
    EXPECT_TRUE(qword_is(q[8], 0x5100B, 0x47));
}

TEST_F(Packets, BlendSetters) {
    u32 p = mem(96);
    run(ctx(), func_002B1080, p);
    // ALPHA packs its selectors two bits apart, with the fixed value from bit 32. For 0, 2, 0, 1
    // that is 2 << 2 | 1 << 6 = 0x48.
    run(ctx(), func_002B0FA0, p, 0u, 2u, 0u, 1u, 0u);
    EXPECT_EQ(BlendStatePacket::alpha.get(ctx(), p), 0x48u);  // additive
    run(ctx(), func_002B0FA0, p, 0u, 1u, 0u, 1u, 0u);
    EXPECT_EQ(BlendStatePacket::alpha.get(ctx(), p), 0x44u);
    run(ctx(), func_002B0FA0, p, 0u, 1u, 2u, 1u, 0x80u);
    // Here C is 2, which selects the fixed value: 1 << 2 | 2 << 4 | 1 << 6 = 0x64, with 0x80
    // placed at bit 32.
    EXPECT_EQ(BlendStatePacket::alpha.get(ctx(), p), 0x0000008000000064ull);
    run(ctx(), func_002B0F60, p, 128u, 0u, 128u);
    EXPECT_EQ(BlendStatePacket::texa.get(ctx(), p), 0x0000008000000080ull);
    run(ctx(), func_002B0F60, p, 0x10u, 1u, 0x20u);
    // The middle argument goes to bit 15, so 0x10 becomes 0x8010 in the low word; the last one
    // starts at bit 32.
    EXPECT_EQ(BlendStatePacket::texa.get(ctx(), p), 0x0000002000008010ull);
    run(ctx(), func_002B0F90, p, -1);
    EXPECT_EQ(BlendStatePacket::fba.get(ctx(), p), ~0ull);  // sign-extended
}

// Each setter replaces its own fields of TEST_1 and leaves the others as they were. Every case
// starts from the fresh value 0x5100B, so the untouched bits can be seen in the result.
TEST_F(Packets, TestSettersReadModifyWrite) {
    struct Case {
        GuestFunction fn;
        u32 a, b, c, d;
        u64 want;
    };
    const Case cases[] = {
        {func_002B12E0, 0, 1, 0, 0, 0x3100B},   // ZTE stays 1 though the enable is 0
        {func_002B1350, 0, 0, 0, 0, 0x50000},   // the depth bits remain
        {func_002B1310, 1, 1, 0, 0, 0x5D00B},
        {func_002B1350, 1, 5, 128, 1, 0x5180B},
    };
    for (const Case& c : cases) {
        u32 p = mem(48);
        run(ctx(), func_002B1430, p);
        run(ctx(), c.fn, p, c.a, c.b, c.c, c.d);
        EXPECT_EQ(TestStatePacket::test.get(ctx(), p), c.want);
    }
}

TEST_F(Packets, AssignmentCopiesThePacketNotTheHead) {
    u32 a = mem(96), b = mem(96);
    run(ctx(), func_002B1080, a);
    run(ctx(), func_002B1080, b);
    run(ctx(), func_002B0FA0, b, 0u, 2u, 0u, 1u, 0u);
    run(ctx(), func_002B0F90, b, 1u);
    // The head of the destination is marked at +0 and at +8, where the table pointer lives.
    // Assignment must leave both marks alone; copying them would change the object's identity and
    // not just its register values.
    st<u32>(ctx(), a, 0x1234);
    st<u32>(ctx(), a + 8, 0x5678);
    EXPECT_EQ(run(ctx(), func_002B0FF0, a, b), a);
    EXPECT_EQ(BlendStatePacket::alpha.get(ctx(), a), 0x48u);
    EXPECT_EQ(BlendStatePacket::fba.get(ctx(), a), 1u);
    EXPECT_EQ(ld<u32>(ctx(), a), 0x1234u);
    EXPECT_EQ(ld<u32>(ctx(), a + 8), 0x5678u);
    u32 t1 = mem(48), t2 = mem(48);
    run(ctx(), func_002B1430, t1);
    run(ctx(), func_002B1430, t2);
    run(ctx(), func_002B12E0, t2, 1u, 1u);
    run(ctx(), func_002B13A0, t1, t2);
    // The depth method has changed from 2 to 1, which turns 0x5100B into 0x3100B.
    EXPECT_EQ(TestStatePacket::test.get(ctx(), t1), 0x3100Bu);
}

// Sending copies the register values into the chain. A packet may therefore be changed and sent
// again at once without affecting what was queued before.
TEST_F(Packets, SendsAreSnapshots) {
    u32 p = mem(96), chain = new_chain(64);
    run(ctx(), func_002B1080, p);
    run(ctx(), func_002B0F40, p, chain);
    run(ctx(), func_002B0FA0, p, 0u, 2u, 0u, 1u, 0u);
    run(ctx(), func_002B0F40, p, chain);
    std::vector<u128> q = chain_qwords(chain);
    // A blend send takes six quadwords with ALPHA in the third, so the two sends have it at
    // indexes 2 and 8.
    EXPECT_EQ(q[2].lo, 0x44u);
    EXPECT_EQ(q[8].lo, 0x48u);
}

TEST_F(Packets, DestructorsFreeOnlyForPositiveFlags) {
    struct Case {
        GuestFunction build, destroy;
        u32 table;
    };
    const Case cases[] = {
        {func_002B1080, func_002B1020, 0x004DAF90}, {func_002B1430, func_002B13D0, 0x004DAFD0},
        {func_002B1950, func_002B18F0, 0x004DB010}, {func_002B1240, func_002B11E0, 0x004DAFB0},
        {func_002B0BC0, func_002B0B60, 0x004DAF30}, {func_002B1A50, func_002B19F0, 0x004DB030},
        {func_002B0E70, func_002B0E10, 0x004DAF70}, {func_002B1B40, func_002B1AE0, 0x004DB050},
        {func_002B1560, func_002B1500, 0x004DAFF0}, {func_002B0D00, func_002B0CA0, 0x004DAF50},
    };
    for (const Case& c : cases) {
        u32 p = mem(128);
        // The same four arguments go to every constructor; those that take fewer do not use the
        // rest.
        run(ctx(), c.build, p, 1u, 2u, 3u, 4u);
        ASSERT_EQ(StatePacket::table.get(ctx(), p), c.table);
        g_freed.clear();
        // The low 16 bits of the flags, as a signed number, above 0 free the packet.
        for (u32 flags : {0u, 0xFFFFFFFFu, 0x10000u, 0x8001u, 0xFFFF8000u}) EXPECT_EQ(run(ctx(), c.destroy, p, flags), p);
        EXPECT_TRUE(g_freed.empty());
        // The full word is negative, but its low half is 1, so this one does release the packet.
        EXPECT_EQ(run(ctx(), c.destroy, p, 0xFFFF0001u), p);
        EXPECT_EQ(g_freed, std::vector<u32>{p});
        EXPECT_EQ(StatePacket::table.get(ctx(), p), 0x004DADB0u);  // the base destructor ran last
        EXPECT_EQ(run(ctx(), c.destroy, 0u, 1u), 0u);
    }
}

// These packets differ just in the register number and in how the arguments are packed, so one
// table drives constructor, setter and send for all of them.
TEST_F(Packets, OneRegisterPackets) {
    struct Case {
        GuestFunction build, set, send;
        u32 table, reg;
        u32 a, b, c, d;
        u64 want;
    };
    const Case cases[] = {
        {func_002B0E70, func_002B0DD0, func_002B0DB0, 0x004DAF70, 0x4C, 0x70, 10, 0, 0, 0x000A0070},
        {func_002B0E70, func_002B0DD0, func_002B0DB0, 0x004DAF70, 0x4C, 1, 2, 3, 0xFF, 0x000000FF03020001ull},
        {func_002B1B40, func_002B1AB0, func_002B1A90, 0x004DB050, 0x4E, 0x96, 0x31, 1, 0, 0x0000000131000096ull},
        {func_002B1560, func_002B14C0, func_002B14A0, 0x004DAFF0, 0x40, 10, 109, 20, 69, 0x00450014006D000Aull},
        {func_002B0D00, func_002B0C70, func_002B0C50, 0x004DAF50, 0x3D, 0x11, 0x22, 0x33, 0, 0x332211},
    };
    for (const Case& c : cases) {
        u32 p = mem(48), chain = new_chain(16);
        run(ctx(), c.build, p, c.a, c.b, c.c, c.d);
        EXPECT_EQ(StatePacket::table.get(ctx(), p), c.table);
        EXPECT_EQ(RegisterPacket::value.get(ctx(), p), c.want);
        // Clears what the constructor packed, so the value sent below has to come from the setter.
        RegisterPacket::value.set(ctx(), p, 0);
        run(ctx(), c.set, p, c.a, c.b, c.c, c.d);
        run(ctx(), c.send, p, chain);
        std::vector<u128> q = chain_qwords(chain);
        ASSERT_EQ(q.size(), 3u);
        EXPECT_TRUE(qword_is(q[0], 0x10000002, 0x5000000213000000ull));
        EXPECT_TRUE(qword_is(q[1], 0x1000000000008001ull, 0xE));
        EXPECT_TRUE(qword_is(q[2], c.want, c.reg));
    }
}

// One packet holds TEX1_1 (0x14), TEX0_1 (0x06) and CLAMP_1 (0x08). The setters share these
// registers, so each has to preserve the fields that belong to the others.
TEST_F(Packets, TexturePacketFreshAndItsSetters) {
    u32 p = mem(80), chain = new_chain(16);
    run(ctx(), func_002B1950, p);
    run(ctx(), func_002B1630, p, chain);
    std::vector<u128> q = chain_qwords(chain);
    ASSERT_EQ(q.size(), 5u);
    EXPECT_TRUE(qword_is(q[0], 0x10000004, 0x5000000413000000ull));
    EXPECT_TRUE(qword_is(q[1], 0x1000000000008003ull, 0xE));
    EXPECT_TRUE(qword_is(q[2], 0, 0x14));
    // A fresh TEX0_1 has just bit 34 set, the TCC field that takes alpha from the texture.
    EXPECT_TRUE(qword_is(q[3], 0x400000000ull, 0x06));
    EXPECT_TRUE(qword_is(q[4], 5, 0x08));
    // TEX0_1: the image fields keep TCC, TFX and the CLUT; the CLUT fields keep bits 0-36.
    run(ctx(), func_002B17C0, p, 0x3FFFu, 0xFu, 1u, 0x1Fu, 7u);
    run(ctx(), func_002B1840, p, 3u);
    run(ctx(), func_002B1880, p, 0x100u, 4u, 0x13u, 8u, 7u);
    u64 clut = 0x3FFFull << 37 | 0xFull << 51 | 1ull << 55 | 0x1Full << 56 | 7ull << 61;
    u64 image = 0x100 | 4ull << 14 | 0x13ull << 20 | 8ull << 26 | 7ull << 30;
    EXPECT_EQ(TexturePacket::tex0.get(ctx(), p), clut | 3ull << 35 | 1ull << 34 | image);
    // Zeros over the full fields prove that the old bits are cleared before the new ones are
    // merged in.
    run(ctx(), func_002B17C0, p, 0u, 0u, 0u, 0u, 1u);
    EXPECT_EQ(TexturePacket::tex0.get(ctx(), p), 1ull << 61 | 3ull << 35 | 1ull << 34 | image);
    // TEX1_1: a negative K fills bits 32-63.
    run(ctx(), func_002B1760, p, 1u, 2u, -1);
    run(ctx(), func_002B1720, p, 1u, 5u);
    run(ctx(), func_002B16E0, p, 6u, 1u);
    EXPECT_EQ(TexturePacket::tex1.get(ctx(), p), 0xFFFFFFFF00000000ull | 2 << 19 | 1 << 9 | 5 << 6 | 1 << 5 | 6 << 2 | 1);
    // A positive K must wipe the ones left by the sign extension, while the filter and mip fields
    // stay.
    run(ctx(), func_002B1760, p, 0u, 0u, 5u);
    EXPECT_EQ(TexturePacket::tex1.get(ctx(), p), 5ull << 32 | 1 << 9 | 5 << 6 | 1 << 5 | 6 << 2);
    // CLAMP_1: the wrap modes keep 5.
    run(ctx(), func_002B1650, p, 0u, 255u, 0u, 127u);
    EXPECT_EQ(TexturePacket::clamp.get(ctx(), p), 0x1FC003FC005ull);
    run(ctx(), func_002B16B0, p, 2u, 0u);
    EXPECT_EQ(TexturePacket::clamp.get(ctx(), p), 0x1FC003FC002ull);
}

TEST_F(Packets, LocalCopySetUp) {
    u32 p = mem(96), src = mem(16), dst = mem(16), chain = new_chain(16);
    EXPECT_EQ(run(ctx(), func_002B1240, p), p);  // the packet, as at entry
    // TRXDIR 2 selects a copy within GS memory.
    EXPECT_EQ(TransferPacket::trxdir.get(ctx(), p), 2u);
    const u32 source_rect[4] = {32, 16, 64, 48};
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), src + 4 * i, source_rect[i]);
    st<u32>(ctx(), dst, 100);
    st<u32>(ctx(), dst + 4, 200);
    // The ninth argument is the first word of the caller's frame.
    Frame f(ctx(), 16);
    st<u32>(ctx(), f.at(0), dst);
    run(ctx(), func_002B1130, p, 0x10u, 4u, 0u, src, 0x20u, 8u, 1u);
    // The source fields fill the low half (base 0x10, width 4 at bit 16) and the destination
    // fields the high half (base 0x20, width 8, format 1).
    EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), p), 0x0108002000040010ull);
    // From the low end these are source x 32, source y 16, destination x 100 and destination y
    // 200.
    EXPECT_EQ(TransferPacket::trxpos.get(ctx(), p), 0x00C8006400100020ull);
    EXPECT_EQ(TransferPacket::trxreg.get(ctx(), p), 0x0000003000000040ull);
    run(ctx(), func_002B1110, p, chain);
    std::vector<u128> q = chain_qwords(chain);
    ASSERT_EQ(q.size(), 6u);
    EXPECT_TRUE(qword_is(q[0], 0x10000005, 0x5000000513000000ull));
    EXPECT_TRUE(qword_is(q[1], 0x1000000000008004ull, 0xE));
    // TRXDIR has to be the last register, because writing it starts the transfer that the other
    // three describe.
    EXPECT_TRUE(qword_is(q[5], 2, 0x53));
}

// The upload's chunks: the header by copy, then REFs into the pixels.
struct Chunk {
    u32 address, qwords;
};
class Uploads : public RenderStateTest {
protected:
    // Builds and sends an upload, then reads the chain back into its list of pixel references,
    // checking each tag on the way. An image tag between chunks is checked and left out of the
    // result.
    std::vector<Chunk> upload(u32 psm, u32 width, u32 height, u32 data = 0x00400000) {
        u32 p = mem(128), rect = mem(16), chain = new_chain(4096);
        run(ctx(), func_002B0BC0, p);
        st<u32>(ctx(), rect + 8, width);
        st<u32>(ctx(), rect + 12, height);
        run(ctx(), func_002B09B0, p, data, 0x80u, 4u, psm, rect);
        run(ctx(), func_002B0800, p, chain);
        std::vector<u128> q = chain_qwords(chain);
        EXPECT_TRUE(qword_is(q[0], 0x10000006, 0x5000000613000000ull));
        std::vector<Chunk> out;
        // The first seven quadwords are the copied header: the CNT tag and the six it counts.
        for (size_t i = 7; i < q.size(); ++i) {
            u32 vif1 = (u32)(q[i].hi >> 32);
            if (vif1 == 0x50000001) {  // the constant IMAGE tag before every further chunk
                EXPECT_EQ(q[i].lo, 0x004B273030000001ull);
                EXPECT_EQ((u32)q[i].hi, 0x13000000u);
                continue;
            }
            EXPECT_EQ((u32)q[i].lo & 0xFFFF0000, 0x30000000u);
            // Pixels go out with DIRECTHL (0x51), whose count must equal that of the DMA tag. The
            // 0x50 of a plain DIRECT is what marks the image tags above.
            EXPECT_EQ(vif1, 0x51000000 | ((u32)q[i].lo & 0xFFFF));
            out.push_back({(u32)(q[i].lo >> 32), (u32)q[i].lo & 0xFFFF});
        }
        return out;
    }
    void SetUp() override {
        RenderStateTest::SetUp();
        // The send refers to this tag in the program's data, so the test has to supply it. It
        // lacks the end-of-packet bit, 0x8000, which the packet's own image tag has.
        st<u64>(ctx(), 0x004B2730, 0x0800000000007FFFull);  // NLOOP 0x7FFF, IMAGE
    }
};

TEST_F(Uploads, FormatSizesAndTheFirstChunk) {
    u32 p = mem(128), rect = mem(16);
    run(ctx(), func_002B0BC0, p);
    EXPECT_EQ(ImageUploadPacket::image_tag.get(ctx(), p), 0x0800000000008000ull);
    EXPECT_EQ(TransferPacket::trxdir.get(ctx(), p), 0u);
    struct Case {
        u32 psm, w, h, q;
    };
    // The count is width x height x bits per pixel / 128, rounded down. Format 0x01 has 24 bits:
    // 10 x 10 x 3 = 300 bytes give 18. Format 0x14 has 4 bits: 16 x 16 / 2 = 128 bytes give 8.
    const Case cases[] = {{0x00, 64, 32, 512}, {0x14, 16, 16, 8}, {0x01, 10, 10, 18}, {0x02, 10, 10, 12}, {0x13, 16, 16, 16}};
    for (Case c : cases) {
        st<u32>(ctx(), rect, 3);
        st<u32>(ctx(), rect + 4, 5);
        st<u32>(ctx(), rect + 8, c.w);
        st<u32>(ctx(), rect + 12, c.h);
        run(ctx(), func_002B09B0, p, 0x00400000u, 0x80u, 4u, c.psm, rect);
        EXPECT_EQ(ImageUploadPacket::qwords.get(ctx(), p), c.q);
        EXPECT_EQ(ImageUploadPacket::image_tag.get(ctx(), p), 0x0800000000008000ull | c.q);
        // Just the destination half is filled, since the pixels come from main memory; the
        // position in TRXPOS is likewise in the upper half.
        EXPECT_EQ(TransferPacket::bitbltbuf.get(ctx(), p), (u64)c.psm << 56 | 4ull << 48 | 0x80ull << 32);
        EXPECT_EQ(TransferPacket::trxpos.get(ctx(), p), 5ull << 48 | 3ull << 32);
        EXPECT_EQ(TransferPacket::trxreg.get(ctx(), p), (u64)c.h << 32 | c.w);
        EXPECT_EQ(ImageUploadPacket::data.get(ctx(), p), 0x00400000u);
    }
}

// A GIF tag counts at most 0x7FFF quadwords, so larger images are split. The remainder goes first
// and full chunks follow; an exact multiple has no remainder chunk.
TEST_F(Uploads, EveryQuadwordOfTheImageIsSent) {
    struct Case {
        u32 psm, w, h;
        std::vector<u32> chunks;
    };
    const Case cases[] = {
        {0x00, 64, 32, {512}},
        {0x00, 512, 512, {2, 0x7FFF, 0x7FFF}},          // 65536 = 2 x 0x7FFF + 2
        {0x13, 16, 0x7FFF, {0x7FFF}},                   // exactly one chunk
        {0x13, 16, 2 * 0x7FFF, {0x7FFF, 0x7FFF}},       // exactly two: both go
        {0x13, 16, 3 * 0x7FFF, {0x7FFF, 0x7FFF, 0x7FFF}},
    };
    for (const Case& c : cases) {
        std::vector<Chunk> chunks = upload(c.psm, c.w, c.h);
        ASSERT_EQ(chunks.size(), c.chunks.size()) << c.w << "x" << c.h;
        u32 at = 0x00400000, total = 0, want = 0;
        for (size_t i = 0; i < chunks.size(); ++i) {
            // Each chunk must start where the previous one ended, so no pixels are skipped or sent
            // twice.
            EXPECT_EQ(chunks[i].address, at);
            EXPECT_EQ(chunks[i].qwords, c.chunks[i]);
            at += chunks[i].qwords * 16;
            total += chunks[i].qwords;
            want += c.chunks[i];
        }
        EXPECT_EQ(total, want);
    }
}

TEST_F(Packets, ConstantPacketIgnoresItsObject) {
    u32 p = mem(16), chain = new_chain(16);
    run(ctx(), func_002B1A50, p);
    EXPECT_EQ(StatePacket::table.get(ctx(), p), 0x004DB030u);
    run(ctx(), func_002B19D0, p, chain);
    // An address other than the constructed packet gives the same quadword: the send refers to two
    // fixed quadwords at 0x004B2740 and takes nothing from its object.
    run(ctx(), func_002B19D0, 0x00539948u, chain);
    std::vector<u128> q = chain_qwords(chain);
    ASSERT_EQ(q.size(), 2u);
    for (const u128& t : q) EXPECT_TRUE(qword_is(t, 0x004B274030000002ull, 0x5000000213000000ull));
}

TEST_F(Packets, PrmodeContPacketsAndTheirSend) {
    u32 p = mem(48), chain = new_chain(16);
    run(ctx(), func_002B2050, p, 1u);
    EXPECT_EQ(StatePacket::table.get(ctx(), p), 0x004DB0B0u);
    run(ctx(), func_002B1FD0, p, chain);
    std::vector<u128> q = chain_qwords(chain);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_TRUE(qword_is(q[0], 0x10000002, 0x5000000213000000ull));
    EXPECT_TRUE(qword_is(q[1], 0x1000000000008001ull, 0xE));
    // The constructor's argument arrives unchanged as the value of PRMODECONT (0x1A).
    EXPECT_TRUE(qword_is(q[2], 1, 0x1A));
    run(ctx(), func_002B1FF0, p, 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{p});
}

// This packet reads an image back from GS memory. It is built ready to transfer at +16, with its
// VIF codes inside, and the set-up call fills in the area and the destination.
TEST_F(Packets, ImageStorePacket) {
    u32 p = mem(144), rect = mem(16);
    EXPECT_EQ(run(ctx(), func_0029CE10, p), p);
    EXPECT_EQ(StatePacket::table.get(ctx(), p), 0x004DA350u);
    EXPECT_EQ(ld<u32>(ctx(), p + 16), 0u);
    // MSKPATH3 with its mask bit set, which holds back PATH3. FLUSHA and DIRECT for the next six
    // quadwords follow it.
    EXPECT_EQ(ld<u32>(ctx(), p + 20), 0x06008000u);
    EXPECT_EQ(ld<u32>(ctx(), p + 24), 0x13000000u);
    EXPECT_EQ(ld<u32>(ctx(), p + 28), 0x50000006u);
    EXPECT_TRUE(qword_is(ld128(ctx(), p + 32), 0x1000000000008005ull, 0xE));
    const u32 regs[5] = {0x50, 0x51, 0x52, 0x61, 0x53};
    // The register numbers sit in the upper halves, at +56 and every 16 bytes after it; the values
    // are 8 bytes before them. TRXDIR (0x53) comes last, after FINISH (0x61).
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u64>(ctx(), p + 56 + 16 * i), regs[i]);
    EXPECT_EQ(ld<u64>(ctx(), p + 96), 0u);
    // TRXDIR 1 selects the direction from GS memory to the host.
    EXPECT_EQ(ld<u64>(ctx(), p + 112), 1u);
    struct Case {
        u32 psm, x, y, w, h;
        u64 trxpos, trxreg;
        u32 q;
    };
    const Case cases[] = {
        {0x00, 0, 0, 640, 448, 0, 0x000001C000000280ull, 71680},
        {0x00, 32, 16, 64, 64, 0x0000000000100020ull, 0x0000004000000040ull, 1024},
        {0x02, 0, 0, 10, 10, 0, 0x0000000A0000000Aull, 12},
    };
    for (Case c : cases) {
        g_calls.clear();
        const u32 r[4] = {c.x, c.y, c.w, c.h};
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), rect + 4 * i, r[i]);
        run(ctx(), func_0029CBD0, p, 0x00500000u, 0u, 10u, c.psm, rect);
        // The source area uses the low half here: the width 10 at bit 16 and the format at bit 24.
        EXPECT_EQ(ld<u64>(ctx(), p + 48), 0x000A0000ull | (u64)c.psm << 24);
        EXPECT_EQ(ld<u64>(ctx(), p + 64), c.trxpos);
        EXPECT_EQ(ld<u64>(ctx(), p + 80), c.trxreg);
        EXPECT_EQ(ImageStorePacket::qwords.get(ctx(), p), c.q);
        EXPECT_EQ(ImageStorePacket::destination.get(ctx(), p), 0x00500000u);
        std::vector<Call> flush = calls_to(0x0010FF58);
        ASSERT_EQ(flush.size(), 1u);
        // The range covers the seven quadwords from the VIF codes through the last register write.
        // The call has to be repeated after every change, because the DMA reads memory and not the
        // processor's cache.
        EXPECT_EQ(flush[0].a[0], p + 16);
        EXPECT_EQ(flush[0].a[1], p + 128);
    }
    run(ctx(), func_0029CDB0, p, 1u);
    EXPECT_EQ(g_freed, std::vector<u32>{p});
}

}  // namespace
