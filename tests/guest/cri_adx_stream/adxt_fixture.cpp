/*
 * Gives one ADXT handle step everything it touches: host fakes answer the step's calls to the rest
 * of the library, and guest memory holds the handle, its Sj buffers and a jump table. The decoder
 * getters return fields of one model, and the start, stop, pass and setter fakes write to that
 * same model, so a test prepares it before a step and reads it afterwards. The handle's state is
 * shared differently: it lives in guest memory at byte 1 of the handle, where both the fakes and
 * the tests' accessors reach it.
 */
#include "tests/guest/cri_adx_stream/adxt_fixture.h"

namespace adxt_test {

using namespace guest;

void AdxtTest::set_up(int release) {
    g_release_index = release;
    // Must agree with code(), which derives its offset from g_release_index. In release 1,
    // DEC_STATUS at 0x0024F130 is faked at 0x00252080.
    u32 shift = release == 1 ? 0x2F50 : 0;
    // Registered without a handler, so these calls change nothing in the model.
    for (u32 a : {LOCK, UNLOCK, ENTER, LEAVE, REPORT, REPORT2, NUMBERS, METER_RATE, OUT_PLAY, OUT_SWITCH,
                  OUT_CHANNELS, OUT_RATE, OUT_BITS, OUT_TOTAL, OUT_STATE, DEC_INPUT_END, DEC_RESTORE,
                  ST_SEEK, ST_RESTART, ST_STOP, ST_READ_END_CB, ST_READ_END, ST_BYTE2, H_PAN, H_VOLUME, H_REOPEN,
                  H_STUB1, H_STUB2, LOOP_START_TRAP})
        f.on(a + shift);
    // The fields are read at call time, so values assigned after set_up still take effect.
    f.on(DEC_STATUS + shift, [this](GuestContext* c) { ret(c, (u32)d.status); });
    f.on(DEC_RATE + shift, [this](GuestContext* c) { ret(c, (u32)d.rate); });
    f.on(DEC_CHANNELS + shift, [this](GuestContext* c) { ret(c, (u32)d.channels); });
    f.on(DEC_LOOPS + shift, [this](GuestContext* c) { ret(c, (u32)d.loops); });
    f.on(DEC_BLOCK_SAMPLES + shift, [this](GuestContext* c) { ret(c, (u32)d.block_samples); });
    f.on(DEC_TOTAL + shift, [this](GuestContext* c) { ret(c, (u32)d.total); });
    f.on(DEC_LOOP_START + shift, [this](GuestContext* c) { ret(c, (u32)d.loop_start); });
    f.on(DEC_LOOP_START_BYTE + shift, [this](GuestContext* c) { ret(c, (u32)d.loop_start_byte); });
    f.on(DEC_LOOP_END + shift, [this](GuestContext* c) { ret(c, (u32)d.loop_end); });
    f.on(DEC_LOOP_END_BYTE + shift, [this](GuestContext* c) { ret(c, (u32)d.loop_end_byte); });
    f.on(DEC_DECODED + shift, [this](GuestContext* c) { ret(c, (u32)d.decoded); });
    f.on(DEC_MODE + shift, [this](GuestContext* c) { ret(c, (u32)d.mode); });
    f.on(DEC_BITS + shift, [this](GuestContext* c) { ret(c, (u32)d.bits); });
    f.on(DEC_PLUS88 + shift, [](GuestContext* c) { ret(c, arg<0>(c) + 88); });
    // The model starts these four positions at -1, which lets a test tell an untouched one from
    // one set to 0.
    f.on(DEC_TRAP_POS + shift, [this](GuestContext* c) { d.trap_position = arg<1, s32>(c); });
    f.on(DEC_SINCE_TRAP + shift, [this](GuestContext* c) { d.since_trap = arg<1, s32>(c); });
    f.on(DEC_BYTE_POS + shift, [this](GuestContext* c) { d.byte_position = arg<1, s32>(c); });
    f.on(DEC_SAMPLE_POS + shift, [this](GuestContext* c) { d.sample_position = arg<1, s32>(c); });
    // The function is only recorded; no fake decoder pass calls it.
    f.on(DEC_TRAP_FN + shift, [this](GuestContext* c) {
        d.trap_function = arg<1>(c);
        d.trap_argument = arg<2>(c);
    });
    f.on(DEC_PER_PASS + shift);
    f.on(DEC_STOP + shift, [this](GuestContext*) { d.status = 0; });
    f.on(DEC_START + shift, [this](GuestContext*) { d.status = 1; });
    // With the default pass_status of 2, a single pass moves a started decoder from 1 to 2.
    f.on(DEC_PASS + shift, [this](GuestContext*) { d.status = pass_status; });
    f.on(ST_STATUS + shift, [this](GuestContext* c) { ret(c, (u32)stream_status); });
    // The CRI file system's functions have no Japanese addresses: in that release the program calls
    // into nothing there, and the fakes stand in the European program only.
    if (testing_support::program_has(release, LIST_STATUS)) f.on(LIST_STATUS, [this](GuestContext* c) { ret(c, (u32)list_status); });
    if (testing_support::program_has(release, OUT_FLUSH)) f.on(OUT_FLUSH);
    f.on(OUT_QUEUED + shift, [this](GuestContext* c) { ret(c, (u32)queued); });
    f.on(OUT_FREE + shift, [this](GuestContext* c) { ret(c, (u32)free_samples); });
    f.on(H_STOP + shift, [](GuestContext* c) { st<s8>(c, arg<0>(c) + 1, 0); });
    f.on(H_STATUS + shift, [](GuestContext* c) { ret(c, (u32)(s32)ld<s8>(c, arg<0>(c) + 1)); });
    // The channel count reads as 0 until the handle's state reaches 2.
    f.on(H_CHANNELS + shift, [this](GuestContext* c) { ret(c, ld<s8>(c, arg<0>(c) + 1) >= 2 ? (u32)d.channels : 0u); });
    f.on(H_START + shift, [](GuestContext* c) { st<s8>(c, arg<0>(c) + 1, 1); });
    f.on(H_LINK + shift, [](GuestContext* c) { st<u8>(c, arg<0>(c) + 152, (u8)arg<1>(c)); });
    if (testing_support::program_has(release, SPLIT)) guest_fakes::fake_chunk_split(f, SPLIT);
    // ADX probes as the ADX core gives them: the end block 0x8001 in at least 16 bytes, and the
    // first 0x80 0x00 at an even offset.
    f.on(END_BLOCK + shift, [](GuestContext* c) {
        u32 a = arg<0>(c);
        s32 n = arg<1, s32>(c);
        // The length is checked before memory is read, so short input gives -1 whatever its bytes;
        // neither failure writes the output.
        if (n < 16) return ret(c, (u32)-1);
        if (ld<u8>(c, a) != 0x80 || ld<u8>(c, a + 1) != 0x01) return ret(c, (u32)-2);
        // The big-endian length excludes the four bytes before it ends: 0x00 0x0E gives 14 + 4 =
        // 18.
        st<s16>(c, arg<2>(c), (s16)(((ld<u8>(c, a + 2) << 8) | ld<u8>(c, a + 3)) + 4));
        ret(c, 0);
    });
    f.on(FIND_HEADER + shift, [](GuestContext* c) {
        u32 a = arg<0>(c);
        s32 n = arg<1, s32>(c);
        // Stopping at n - 1 keeps the second byte inside the input; with n = 5, x takes 0 and 2.
        // Lengths 0 and 1 skip the loop.
        for (s32 x = 0; x < n - 1; x += 2)
            if (ld<u8>(c, a + (u32)x) == 0x80 && ld<u8>(c, a + (u32)x + 1) == 0) {
                st<s16>(c, arg<2>(c), (s16)x);
                return ret(c, 0);
            }
        st<s16>(c, arg<2>(c), 0);
        ret(c, (u32)-1);
    });

    // Clearing comes first because the fields not set below, the state byte among them, must start
    // at 0.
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
    // The end-of-input jump table as the program carries it.
    u32 table = 0x004AB9D0 + (release == 1 ? 0x6840 : 0);
    // The entries are code addresses and move by shift, while the table itself moves by 0x6840:
    // entry 2 becomes 0x0025C770 in release 1.
    const u32 entries[5] = {0x002597F8, 0x002597F8, 0x00259820, 0x00259828, 0x002597F8};
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx(), table + 4 * i, entries[i] + shift);
    st<u32>(ctx(), 0x003FA1A0 + (release == 1 ? 0x6880 : 0), 0);
}

}  // namespace adxt_test
