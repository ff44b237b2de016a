// The tests of Sofdec's video layer: guest memory with host fakes at the addresses of the other
// areas (the SDK, the CRI file system, the Sofdec upper modules and player), Sj buffer models,
// and a writer of MPEG bit fields.
#pragma once
#include <string>
#include <vector>

#include "guest/sofdec_video/sofdec_video.h"
#include "tests/guest/cri_adx_stream/guest_fakes.h"

namespace sofdec_test {

// European addresses of the other areas' functions the layer calls.
enum : u32 {
    CREATE_SEMA = 0x0010F660, DELETE_SEMA = 0x0010F670, SIGNAL_SEMA = 0x0010F680, WAIT_SEMA = 0x0010F6A0,
    DI = 0x001186A0, EI = 0x001186F8, MPEG_INIT = 0x0010D428, MPEG_CREATE = 0x0010D4D8, MPEG_CALLBACK = 0x0010D930,
    MPEG_DELETE = 0x0010D6E8, MPEG_RESET = 0x0010D878, MPEG_END = 0x0010D810, MPEG_DECODE32 = 0x0010D730,
    MPEG_DECODE = 0x0010D778, SPLIT = 0x002683C8, MEMORY_SJ = 0x00266110, LINE_COUNTER = 0x002675B0,
    ALPHA_LEVEL = 0x00269EC0, SETTING = 0x00294A30, SET_SETTING = 0x00294868, IPU_READY = 0x00291070,
    PICTURE_TAKEN = 0x00291058, REUSE = 0x00292D58, STAMP_OF = 0x00293708, TIME_RECORD_INIT = 0x00295038,
    TIME_TO_NUMBER = 0x00295E60, TIME_UPDATE = 0x002950A8, TIME_ADJUST = 0x00295148, CLOCK = 0x00295758,
    DUE = 0x002964B0, WORD_4052 = 0x00296990, DECODE_STATS = 0x002969B8, COUNTER = 0x0029C800,
    COUNT_DECODED = 0x00292A20, COUNT_SKIPPED = 0x00292A88, SFD_ERROR = 0x002879A8, SFD_CURRENT = 0x00287BC8,
    SFD_LOCK = 0x00287C60, SFD_UNLOCK = 0x00287C78, PLAYER_MESSAGE = 0x00281110, STREAM_SJ = 0x00285160,
    STREAM_STATE = 0x00285878, STREAM_POSITION = 0x002850A0, STREAM_WORD28 = 0x00285080, STREAM_ADD = 0x002851C0,
    STREAM_PARTS = 0x00284B88, STREAM_CONSUME = 0x00284C60, STREAM_BYTES = 0x00285898, SJ_COUNTERS = 0x002858E8,
    EXTEND64 = 0x00285AA0, ENTRY49 = 0x00285B38, ENTRY49_57 = 0x00285BA0, PICTURE_TOTAL = 0x00285BE8,
    AUDIO_RING = 0x00285D28, USER_TABLE = 0x0028A348, PICTURE_END = 0x0028AF10, FIRST_CODE = 0x0028AF98,
};

// MPEG bytes built field by field, most significant bit first.
class Bits {
public:
    Bits& put(u32 value, u32 n);
    Bits& code(u32 start_code) { return align().put(start_code, 32); }
    Bits& align();
    std::vector<u8> bytes;

private:
    u32 used_ = 0;  // bits of the last byte used
};

class SofdecTest : public ::testing::Test {
protected:
    void SetUp() override;
    GuestContext* ctx() { return &h.ctx; }
    // The MPEG layer started with 8 units, its static data and the decoder's check byte planted.
    void start_layer();
    void put(u32 address, const std::vector<u8>& bytes);
    std::vector<u8> get(u32 address, u32 n);
    // The handle's word table: entry n.
    void setting(u32 handle, u32 n, u32 v) { st<u32>(ctx(), handle + guest::SfdHandle::word_table + 4 * n, v); }
    u32 last_error() const { return f.calls_to(SFD_ERROR).empty() ? 0 : f.calls_to(SFD_ERROR).back().a[1]; }

    testing_support::GuestHarness h;
    // The test link's own table goes in first: the fakes below replace records at their addresses.
    struct OwnTable {
        explicit OwnTable(testing_support::GuestHarness& harness);
    } own_table{h};
    guest_fakes::Fakes f{h};
    guest_fakes::SjBuffers sj{f, 0x01F00000, 0x00F00000};
};

}  // namespace sofdec_test
