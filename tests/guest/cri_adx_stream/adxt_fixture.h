// The ADXT handle steps' tests: one handle in guest memory over a model of its stream decoder,
// file stream and sound output (host fakes at the addresses of the rest of the ADX library),
// and Sj buffer models for its input and its two output channels.
#pragma once
#include "guest/cri_adx_stream/adxt_handle_steps.h"
#include "tests/guest/cri_adx_stream/guest_fakes.h"

namespace guest {
GUEST_DECLARE2(func_00259838, 0x00259838, 0x0025C788);
GUEST_DECLARE2(func_00259930, 0x00259930, 0x0025C880);
}  // namespace guest

namespace adxt_test {

// European addresses of what the steps call.
enum : u32 {
    LOCK = 0x002479A0, UNLOCK = 0x002479A8, ENTER = 0x00247970, LEAVE = 0x00247988,
    REPORT = 0x00248E98, REPORT2 = 0x00248EF0, NUMBERS = 0x00249068, FIND_HEADER = 0x00247B10,
    END_BLOCK = 0x002483E8, METER_RATE = 0x00243F00,
    OUT_PLAY = 0x0024EBE8, OUT_SWITCH = 0x0024EC00, OUT_QUEUED = 0x0024EC30, OUT_FREE = 0x0024EC48,
    OUT_CHANNELS = 0x0024ECC8, OUT_RATE = 0x0024ECE0, OUT_BITS = 0x0024ED40, OUT_TOTAL = 0x0024EE28,
    OUT_STATE = 0x0024EE38, OUT_FLUSH = 0x00265558,
    DEC_STATUS = 0x0024F130, DEC_PER_PASS = 0x0024F188, DEC_INPUT_END = 0x0024F1C8, DEC_START = 0x0024F1F8,
    DEC_STOP = 0x0024F228, DEC_PASS = 0x0024FCF0, DEC_DECODED = 0x00250090, DEC_SAMPLE_POS = 0x002500B0,
    DEC_TRAP_FN = 0x002501D0, DEC_TRAP_POS = 0x002501E0, DEC_SINCE_TRAP = 0x002501F0, DEC_BYTE_POS = 0x00250200,
    DEC_PLUS88 = 0x002504C8, DEC_RESTORE = 0x002504E8, DEC_MODE = 0x00250210, DEC_RATE = 0x00250228,
    DEC_CHANNELS = 0x00250240, DEC_BITS = 0x00250258, DEC_BLOCK_SAMPLES = 0x00250270, DEC_TOTAL = 0x002502A0,
    DEC_LOOPS = 0x002502D0, DEC_LOOP_START = 0x00250300, DEC_LOOP_START_BYTE = 0x00250318,
    DEC_LOOP_END = 0x00250348, DEC_LOOP_END_BYTE = 0x00250360,
    ST_STATUS = 0x002533C0, ST_SEEK = 0x00253400, ST_RESTART = 0x002534F0, ST_STOP = 0x00253690,
    ST_READ_END_CB = 0x00253710, ST_READ_END = 0x00253770, ST_BYTE2 = 0x002544F0,
    H_STOP = 0x00255608, H_STATUS = 0x002556F8, H_CHANNELS = 0x00255F58, H_PAN = 0x002560F0,
    H_VOLUME = 0x00256410, H_START = 0x002552B0, H_REOPEN = 0x002553A0, H_STUB1 = 0x002574E8,
    H_STUB2 = 0x002574F0, H_LINK = 0x002577E0, LOOP_START_TRAP = 0x00258548,
    SPLIT = 0x002683C8, LIST_STATUS = 0x00261F30,
};

constexpr u32 H = 0x01000000;       // the handle
constexpr u32 DECODER = 0x01001000;
constexpr u32 STREAM = 0x01002000;
constexpr u32 OUTPUT = 0x01003000;
constexpr u32 LIST = 0x01004000;
constexpr u32 INPUT = 0x01005000;   // Sj objects
constexpr u32 CH0 = 0x01005100, CH1 = 0x01005200;
constexpr u32 RING = 0x01005300;

struct DecoderModel {
    s32 status = 1, channels = 1, rate = 44100, loops = 0, block_samples = 32, total = 100000;
    s32 loop_start = 0, loop_start_byte = 0, loop_end = 0, loop_end_byte = 0, decoded = 0, mode = 0, bits = 16;
    s32 trap_position = -1, since_trap = -1, byte_position = -1, sample_position = -1;
    u32 trap_function = 0, trap_argument = 0;
};

class AdxtTest : public ::testing::Test {
protected:
    void SetUp() override { set_up(0); }
    // The fakes at the release's addresses: the ADX library lies 0x2F50 higher in the Japanese
    // program, its words 0x6880 and its texts and tables 0x6840 higher.
    void set_up(int release);
    u32 code(u32 eu) const { return g_release_index == 1 ? eu + 0x2F50 : eu; }
    GuestContext* ctx() { return &h.ctx; }
    s8 state() { return ld<s8>(ctx(), H + 1); }
    void set_state(s8 s) { st<s8>(ctx(), H + 1, s); }
    void step() { guest::call(ctx(), guest::func_00259838, 0, H); }

    testing_support::GuestHarness h;
    guest_fakes::Fakes f{h};
    guest_fakes::SjBuffers sj{f, 0x01006000, 0x00F00000};
    DecoderModel d;
    s32 stream_status = 2, list_status = 0, queued = 0, free_samples = 8192, pass_status = 2;
};

}  // namespace adxt_test
