#include "tests/guest/cri_adx_stream/adxt_fixture.h"

namespace adxt_test {

using namespace guest;

void AdxtTest::SetUp() {
    g_release_index = 0;
    for (u32 a : {LOCK, UNLOCK, ENTER, LEAVE, REPORT, REPORT2, NUMBERS, METER_RATE, OUT_PLAY, OUT_SWITCH,
                  OUT_CHANNELS, OUT_RATE, OUT_BITS, OUT_TOTAL, OUT_STATE, OUT_FLUSH, DEC_INPUT_END, DEC_RESTORE,
                  ST_SEEK, ST_RESTART, ST_STOP, ST_READ_END_CB, ST_READ_END, ST_BYTE2, H_PAN, H_VOLUME, H_REOPEN,
                  H_STUB1, H_STUB2, LOOP_START_TRAP})
        f.on(a);
    f.on(DEC_STATUS, [this](GuestContext* c) { ret(c, (u32)d.status); });
    f.on(DEC_RATE, [this](GuestContext* c) { ret(c, (u32)d.rate); });
    f.on(DEC_CHANNELS, [this](GuestContext* c) { ret(c, (u32)d.channels); });
    f.on(DEC_LOOPS, [this](GuestContext* c) { ret(c, (u32)d.loops); });
    f.on(DEC_BLOCK_SAMPLES, [this](GuestContext* c) { ret(c, (u32)d.block_samples); });
    f.on(DEC_TOTAL, [this](GuestContext* c) { ret(c, (u32)d.total); });
    f.on(DEC_LOOP_START, [this](GuestContext* c) { ret(c, (u32)d.loop_start); });
    f.on(DEC_LOOP_START_BYTE, [this](GuestContext* c) { ret(c, (u32)d.loop_start_byte); });
    f.on(DEC_LOOP_END, [this](GuestContext* c) { ret(c, (u32)d.loop_end); });
    f.on(DEC_LOOP_END_BYTE, [this](GuestContext* c) { ret(c, (u32)d.loop_end_byte); });
    f.on(DEC_DECODED, [this](GuestContext* c) { ret(c, (u32)d.decoded); });
    f.on(DEC_MODE, [this](GuestContext* c) { ret(c, (u32)d.mode); });
    f.on(DEC_BITS, [this](GuestContext* c) { ret(c, (u32)d.bits); });
    f.on(DEC_PLUS88, [](GuestContext* c) { ret(c, arg<0>(c) + 88); });
    f.on(DEC_TRAP_POS, [this](GuestContext* c) { d.trap_position = arg<1, s32>(c); });
    f.on(DEC_SINCE_TRAP, [this](GuestContext* c) { d.since_trap = arg<1, s32>(c); });
    f.on(DEC_BYTE_POS, [this](GuestContext* c) { d.byte_position = arg<1, s32>(c); });
    f.on(DEC_SAMPLE_POS, [this](GuestContext* c) { d.sample_position = arg<1, s32>(c); });
    f.on(DEC_TRAP_FN, [this](GuestContext* c) {
        d.trap_function = arg<1>(c);
        d.trap_argument = arg<2>(c);
    });
    f.on(DEC_PER_PASS);
    f.on(DEC_STOP, [this](GuestContext*) { d.status = 0; });
    f.on(DEC_START, [this](GuestContext*) { d.status = 1; });
    f.on(DEC_PASS, [this](GuestContext*) { d.status = pass_status; });
    f.on(ST_STATUS, [this](GuestContext* c) { ret(c, (u32)stream_status); });
    f.on(LIST_STATUS, [this](GuestContext* c) { ret(c, (u32)list_status); });
    f.on(OUT_QUEUED, [this](GuestContext* c) { ret(c, (u32)queued); });
    f.on(OUT_FREE, [this](GuestContext* c) { ret(c, (u32)free_samples); });
    f.on(H_STOP, [](GuestContext* c) { st<s8>(c, arg<0>(c) + 1, 0); });
    f.on(H_STATUS, [](GuestContext* c) { ret(c, (u32)(s32)ld<s8>(c, arg<0>(c) + 1)); });
    f.on(H_CHANNELS, [this](GuestContext* c) { ret(c, ld<s8>(c, arg<0>(c) + 1) >= 2 ? (u32)d.channels : 0u); });
    f.on(H_START, [](GuestContext* c) { st<s8>(c, arg<0>(c) + 1, 1); });
    f.on(H_LINK, [](GuestContext* c) { st<u8>(c, arg<0>(c) + 152, (u8)arg<1>(c)); });
    guest_fakes::fake_chunk_split(f, SPLIT);
    // ADX probes as the ADX core gives them: the end block 0x8001 in at least 16 bytes, and the
    // first 0x80 0x00 at an even offset.
    f.on(END_BLOCK, [](GuestContext* c) {
        u32 a = arg<0>(c);
        s32 n = arg<1, s32>(c);
        if (n < 16) return ret(c, (u32)-1);
        if (ld<u8>(c, a) != 0x80 || ld<u8>(c, a + 1) != 0x01) return ret(c, (u32)-2);
        st<s16>(c, arg<2>(c), (s16)(((ld<u8>(c, a + 2) << 8) | ld<u8>(c, a + 3)) + 4));
        ret(c, 0);
    });
    f.on(FIND_HEADER, [](GuestContext* c) {
        u32 a = arg<0>(c);
        s32 n = arg<1, s32>(c);
        for (s32 x = 0; x < n - 1; x += 2)
            if (ld<u8>(c, a + (u32)x) == 0x80 && ld<u8>(c, a + (u32)x + 1) == 0) {
                st<s16>(c, arg<2>(c), (s16)x);
                return ret(c, 0);
            }
        st<s16>(c, arg<2>(c), 0);
        ret(c, (u32)-1);
    });

    for (u32 b = 0; b < 196; ++b) st<u8>(ctx(), H + b, 0);
    st<u8>(ctx(), H, 1);
    st<s8>(ctx(), H + 3, 2);
    st<u32>(ctx(), H + 4, DECODER);
    st<u32>(ctx(), H + 12, OUTPUT);
    st<u32>(ctx(), H + 16, INPUT);
    st<u32>(ctx(), H + 20, INPUT);
    st<u32>(ctx(), H + 24, CH0);
    st<u32>(ctx(), H + 28, CH1);
    st<s32>(ctx(), H + 56, 60);
    st<u8>(ctx(), H + 108, 1);
    st<u8>(ctx(), H + 109, 1);
    sj.make(ctx(), INPUT, 0x01100000, 0x10000);
    sj.make(ctx(), CH0, 0x01200000, 16384);
    sj.make(ctx(), CH1, 0x01300000, 16384);
    // The end-of-input jump table as the European program carries it.
    st<u32>(ctx(), 0x004AB9D0, 0x002597F8);
    st<u32>(ctx(), 0x004AB9D4, 0x002597F8);
    st<u32>(ctx(), 0x004AB9D8, 0x00259820);
    st<u32>(ctx(), 0x004AB9DC, 0x00259828);
    st<u32>(ctx(), 0x004AB9E0, 0x002597F8);
    st<u32>(ctx(), 0x003FA1A0, 0);
}

}  // namespace adxt_test
