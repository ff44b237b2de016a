// The sound library's register operations: ids, parameters, switches, addresses, attributes,
// sound-memory copies and block-transfer status.
#include <gtest/gtest.h>

#include <string>

#include "audio_test_util.h"

using namespace audio_test;

namespace {

// Fixture for the register tests. The cores and sound memory are globals that outlive a test, so
// each test starts from reset_spu2() and then drives them through ids.
class Spu2Ops : public ::testing::Test {
protected:
    void SetUp() override { reset_spu2(); }
};

}  // namespace

TEST_F(Spu2Ops, IdsSelectCoreVoiceAndRegister) {
    // An id holds the register in its high byte, the core in bit 0 and the voice in bits 1-5. In
    // 0x0203 the register is 2, and the low byte 0b00011 gives voice 1, core 1.
    spu2_set_param(0x0203, 0x1000);  // pitch of core 1, voice 1
    EXPECT_EQ(g_spu2_cores[1].voices[1].pitch, 0x1000);
    // 0x31 is 0b110001: core 1 and voice field 24. A core has 24 voices but the field counts to
    // 31, so the surplus numbers wrap to 0-7 and do not index past the array.
    spu2_set_param(0x0231, 0x2222);  // voice 24 is voice 0
    EXPECT_EQ(g_spu2_cores[1].voices[0].pitch, 0x2222);
    spu2_set_param(0x023E, 0x3333);  // voice 31 is voice 7
    EXPECT_EQ(g_spu2_cores[0].voices[7].pitch, 0x3333);
    EXPECT_EQ(spu2_get_param(0x0203), 0x1000u);
}

TEST_F(Spu2Ops, ParametersReadBackAndScaleTheOutputLevel) {
    struct Case {
        u32 reg;
        u32 value, read_back;
    } cases[] = {
        {0, 0x11234, 0x1234}, {1, 0x2345, 0x2345}, {2, 0x3456, 0x3456}, {3, 0x4567, 0x4567},
        {4, 0x5678, 0x5678},  {5, 0x17FFF, 0x7FFF}, {8, 0x18001, 0x8001}, {9, 0x9ABC, 0x9ABC}, {10, 0xABCD, 0xABCD},
    };
    for (const Case& c : cases) {
        // Values are cut to 16 bits on the way in, so 0x11234 reads back as 0x1234. Core 1 and
        // voice 3 are both nonzero, so a mix-up with the first core or voice would show.
        spu2_set_param(sd_id(c.reg, 1, 3), c.value);
        EXPECT_EQ(spu2_get_param(sd_id(c.reg, 1, 3)), c.read_back) << c.reg;
    }
    const Spu2Core& core = g_spu2_cores[1];
    // Each register gets a value carrying its own number, such as 0x10B for register 11, so two
    // swapped fields would be caught below.
    for (u32 reg = 11; reg <= 16; ++reg) spu2_set_param(sd_id(reg, 1), 0x100 + reg);
    EXPECT_EQ(core.effect_vol_left, 0x10B);
    EXPECT_EQ(core.effect_vol_right, 0x10C);
    EXPECT_EQ(core.aux_vol_left, 0x10D);
    EXPECT_EQ(core.aux_vol_right, 0x10E);
    EXPECT_EQ(core.stream_vol_left, 0x10F);
    EXPECT_EQ(core.stream_vol_right, 0x110);
    EXPECT_EQ(spu2_get_param(sd_id(11, 1)), 0u);  // written, not readable

    // Registers 6 and 7 are read-only: the envelope level through each side's volume.
    Spu2Voice before = core.voices[3];
    spu2_set_param(sd_id(6, 1, 3), 0x55);
    spu2_set_param(sd_id(7, 1, 3), 0x55);
    // Comparing the whole struct catches a stray write to any field, not just to the ones that
    // registers 6 and 7 are computed from.
    EXPECT_EQ(memcmp(&before, &core.voices[3], sizeof before), 0);
    // Register 5 sets the envelope level directly, which gives the two products below round
    // numbers without running the envelope.
    spu2_set_param(sd_id(5, 1, 3), 0x4000);
    spu2_set_param(sd_id(0, 1, 3), 0x2000);  // 0.5
    spu2_set_param(sd_id(1, 1, 3), 0x6000);  // -0.5
    EXPECT_EQ(spu2_get_param(sd_id(6, 1, 3)), 0x2000u);
    // 0x4000 * -0.5 is -0x2000, which reads as 0xE000 because the result is a 16-bit two's
    // complement value.
    EXPECT_EQ(spu2_get_param(sd_id(7, 1, 3)), 0xE000u);
    // Ids at 0xB00 and above read 0.
    EXPECT_EQ(spu2_get_param(0xB00), 0u);
    EXPECT_EQ(spu2_get_param(0x10000 | sd_id(2, 1, 1)), 0u);
}

TEST_F(Spu2Ops, UnknownRegistersAreLogged) {
    // At verbosity 1 the unknown writes are logged, while the VMIXEL line needs a higher level.
    g_verbosity = 1;
    testing::internal::CaptureStderr();
    spu2_set_param(sd_id(6, 0, 2), 0x1234);
    spu2_set_param(sd_id(17, 1), 0x5);
    // The value is wider than a 24-bit voice mask; the log check below shows it cut to FFFFFF
    // before it is printed.
    spu2_set_switch(sd_id(18, 1), 0x1FFFFFF);
    spu2_set_switch(sd_id(25, 0), 0x3);  // VMIXEL: logged only at -vv
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SetParam 0604 = 1234"), std::string::npos) << log;
    EXPECT_NE(log.find("SetParam 1101 = 0005"), std::string::npos) << log;
    EXPECT_NE(log.find("SetSwitch 1201 = FFFFFF"), std::string::npos) << log;
    EXPECT_EQ(log.find("VMIXEL"), std::string::npos) << log;
    // The checks above are EXPECTs, which do not return on failure, so this line is reached and
    // later tests run quietly.
    g_verbosity = 0;
}

TEST_F(Spu2Ops, SwitchesSetMasksAndReadThemBack) {
    // Plain mask registers that read back what was stored. 21 and 22 (key on, key off) and 23 (end
    // flags) are left out because writing them triggers an action.
    const u32 regs[] = {19, 20, 24, 25, 26, 27};
    for (u32 reg : regs) {
        // Register 19 gets 0xAB001313 and must read 0x001313: the top byte lies outside the 24
        // voice bits. Core 0 must stay 0, so a write that ignores the core bit fails.
        spu2_set_switch(sd_id(reg, 1), 0xAB000000u | (reg << 8) | reg);
        EXPECT_EQ(spu2_get_switch(sd_id(reg, 1)), (reg << 8) | reg) << reg;  // 24 bits kept
        EXPECT_EQ(spu2_get_switch(sd_id(reg, 0)), 0u) << reg;
    }
    const Spu2Core& core = g_spu2_cores[1];
    EXPECT_EQ(core.VMIXL, 24u << 8 | 24);
    EXPECT_EQ(core.VMIXEL, 25u << 8 | 25);
    EXPECT_EQ(core.VMIXR, 26u << 8 | 26);
    EXPECT_EQ(core.VMIXER, 27u << 8 | 27);
    // Key on and key off read 0; ids outside 0x1300-0x1BFF read 0.
    spu2_set_switch(sd_id(21, 1), 0x3);
    EXPECT_EQ(spu2_get_switch(sd_id(21, 1)), 0u);
    // Mask 3 names voices 0 and 1. Voice 2 is checked as well, to show that a clear bit leaves its
    // voice alone.
    EXPECT_EQ(core.voices[0].env_phase, ENV_ATTACK);
    EXPECT_EQ(core.voices[1].env_phase, ENV_ATTACK);
    EXPECT_EQ(core.voices[2].env_phase, ENV_OFF);
    EXPECT_EQ(spu2_get_switch(0x1C00 | 1), 0u);
    g_spu2_cores[1].end_flags = 0x123;
    EXPECT_EQ(spu2_get_switch(sd_id(23, 1)), 0x123u);
    // Writing register 23 is a clear command: the value is not stored, so even an all-ones write
    // reads back 0.
    spu2_set_switch(sd_id(23, 1), 0xFFFFFF);
    EXPECT_EQ(spu2_get_switch(sd_id(23, 1)), 0u);
}

TEST_F(Spu2Ops, AddressesAreMaskedAndTheEffectEndRounded) {
    // The effect end is kept as the last byte of a 128 KiB block. The low 17 bits are filled with
    // ones, so 0x100000 becomes 0x11FFFF.
    spu2_set_addr(sd_id(29, 0), 0x100000);
    EXPECT_EQ(spu2_get_addr(sd_id(29, 0)), 0x11FFFFu);
    struct Case {
        u32 reg, value, read_back;
    } cases[] = {
        {28, 0x1234567, 0x034567}, {30, 0x200010, 0x10}, {31, 0x1FFFFF, 0x1FFFFF},
        {32, 0x5000, 0x5000},      {33, 0x6000, 0x6000}, {34, 0x7010, 0x7010},
    };
    for (const Case& c : cases) {
        // The other addresses are masked to 21 bits, the 2 MiB of sound memory: 0x1234567 &
        // 0x1FFFFF is 0x034567, and 0x200010 becomes 0x10. The low bits are kept.
        spu2_set_addr(sd_id(c.reg, 1, 5), c.value);
        EXPECT_EQ(spu2_get_addr(sd_id(c.reg, 1, 5)), c.read_back) << c.reg;
    }
    EXPECT_EQ(g_spu2_cores[1].voices[5].start_addr, 0x5000u);
    EXPECT_EQ(g_spu2_cores[1].voices[5].next_addr, 0x7010u);
    // Outside 0x1C00-0x22FF nothing is stored and 0 is read.
    spu2_set_addr(sd_id(35, 1), 0x1234);
    // Register 2 is a pitch when written through spu2_set_param. The address call must not reach
    // it, which the pitch check below confirms.
    spu2_set_addr(sd_id(2, 1), 0x1234);
    EXPECT_EQ(spu2_get_addr(sd_id(35, 1)), 0u);
    EXPECT_EQ(g_spu2_cores[1].voices[0].pitch, 0u);
}

TEST_F(Spu2Ops, CoreAttributesAreSingleBits) {
    for (u32 bit = 0; bit < 8; ++bit) {
        // The attribute number sits in bits 1-3 of the id, above the core bit. Any nonzero value
        // sets the bit, so 5 reads back as 1.
        spu2_set_core_attr(bit << 1 | 1, 5);
        EXPECT_EQ(spu2_get_core_attr(bit << 1 | 1), 1u) << bit;
    }
    EXPECT_EQ(g_spu2_cores[1].attr, 0xFFu);
    EXPECT_EQ(g_spu2_cores[0].attr, 0u);
    spu2_set_core_attr(2 << 1 | 1, 0);
    // Clearing attribute 2 takes 4 out of 0xFF and leaves the other seven bits set.
    EXPECT_EQ(g_spu2_cores[1].attr, 0xFBu);
    EXPECT_EQ(spu2_get_core_attr(2 << 1 | 1), 0u);
    EXPECT_EQ(spu2_get_core_attr(0x10 | 1), 1u);  // bit (id >> 1) & 7 = 0
}

TEST_F(Spu2Ops, SoundMemoryCopiesWrapAt2MiB) {
    u8 data[64];
    // The bytes run from 1 to 64, so none equals a zero left in memory and each position can be
    // told apart.
    for (u32 i = 0; i < 64; ++i) data[i] = (u8)(i + 1);
    // Sixteen bytes fit before the 2 MiB end, so values 1-16 go to the top and 17-64 continue at
    // addresses 0-47.
    spu2_write_ram(0x1FFFF0, data, 64);
    EXPECT_EQ(spu2_ram_bytes()[0x1FFFF0], 1);
    EXPECT_EQ(spu2_ram_bytes()[0x1FFFFF], 16);
    EXPECT_EQ(spu2_ram_bytes()[0], 17);
    EXPECT_EQ(spu2_ram_bytes()[47], 64);
    u8 back[64] = {};
    spu2_read_ram(0x3FFFF0, back, 64);  // the same address, masked
    EXPECT_EQ(memcmp(back, data, 64), 0);
    // A length of 0 must copy nothing: byte 0 keeps its 17, where a stray write would put data[0],
    // which is 1.
    spu2_write_ram(0, data, 0);
    EXPECT_EQ(spu2_ram_bytes()[0], 17);
}

TEST_F(Spu2Ops, BlockTransferModesAndLog) {
    g_verbosity = 1;
    testing::internal::CaptureStderr();
    // Mode 0x10 is a start (low bits 0) with the loop bit (bit 4). The log shows the size as
    // asked, 3000 or 0xBB8, while the stored size is cut to whole 1024-byte units, 2048.
    EXPECT_EQ(spu2_block_trans(1, 0x10, 0x4000, 3000), 0u);
    std::string log = testing::internal::GetCapturedStderr();
    g_verbosity = 0;
    EXPECT_NE(log.find("BlockTrans core 1 mode 10 iop 00004000 size BB8"), std::string::npos) << log;
    const Spu2Core& core = g_spu2_cores[1];
    EXPECT_EQ(core.stream_active, 1u);
    EXPECT_EQ(core.stream_loop, 1u);
    EXPECT_EQ(core.stream_size, 2048u);
    // The status is the address being read. No frame has been mixed yet, so it is still the start
    // of the buffer.
    EXPECT_EQ(spu2_block_trans_status(1), 0x4000u);
    spu2_block_trans(1, 1, 0x9000, 4096);  // modes 1 and 3 change nothing
    spu2_block_trans(1, 3, 0x9000, 4096);
    EXPECT_EQ(core.stream_iop_addr, 0x4000u);
    // Mode 2 stops the transfer, after which the status reads 0 and no longer gives an address.
    spu2_block_trans(1, 2, 0, 0);
    EXPECT_EQ(core.stream_active, 0u);
    EXPECT_EQ(spu2_block_trans_status(1), 0u);
}

TEST_F(Spu2Ops, InitClearsTheCoresAndLogs) {
    // Put nonzero state into both cores first, so the cleared values below can be credited to
    // spu2_init.
    spu2_set_param(sd_id(9, 0), 0x3FFF);
    spu2_set_switch(sd_id(21, 1), 0xFFFFFF);
    g_verbosity = 1;
    testing::internal::CaptureStderr();
    spu2_init();
    std::string log = testing::internal::GetCapturedStderr();
    g_verbosity = 0;
    EXPECT_NE(log.find("[spu2 "), std::string::npos);
    EXPECT_NE(log.find("] init"), std::string::npos);
    EXPECT_EQ(g_spu2_cores[0].master_vol_left, 0);
    // The default ends close two neighbouring 128 KiB blocks, core 0's directly below core 1's.
    EXPECT_EQ(g_spu2_cores[0].effect_end, 0x1DFFFFu);
    EXPECT_EQ(g_spu2_cores[1].effect_end, 0x1FFFFFu);
    for (const Spu2Core& core : g_spu2_cores)
        for (const Spu2Voice& v : core.voices) {
            ASSERT_EQ(v.env_phase, ENV_OFF);
            // 28 is one past the last decoded sample, so the first sample a voice needs makes it
            // fetch a block.
            ASSERT_EQ(v.decoded_index, 28);
        }
}
