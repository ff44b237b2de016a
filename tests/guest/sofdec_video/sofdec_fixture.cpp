/*
 * Builds the guest machine the tests run on and the byte streams they feed it. The fixture's
 * constructor installs the layer's own records, SetUp then places host fakes at the outside
 * addresses, and a test that needs the MPEG layer calls start_layer after that. Bits output
 * reaches the guest through put, and get reads guest bytes back.
 */
#include "tests/guest/sofdec_video/sofdec_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002779C0, 0x002779C0, 0x0027A910);
}

// The test link's own table: the layer's functions, reached by computed calls at their addresses.
extern const GuestTableSet g_sofvid_guest_tables;

namespace sofdec_test {

using namespace guest;

// n may be at most 32, since value is shifted by up to n - 1. On an empty writer put(5, 3) gives
// 0xA0.
Bits& Bits::put(u32 value, u32 n) {
    for (u32 i = n; i-- > 0;) {
        if (used_ == 0) bytes.push_back(0);
        if ((value >> i) & 1) bytes.back() |= (u8)(0x80 >> used_);
        used_ = (used_ + 1) & 7;
    }
    return *this;
}

// Adds no byte: after put(1, 2) the last byte stays 0x40 and the next put opens a new one.
Bits& Bits::align() {
    used_ = 0;
    return *this;
}

SofdecTest::OwnTable::OwnTable(testing_support::GuestHarness& harness) {
    const GuestTableSet& t = g_sofvid_guest_tables;
    harness.install(std::vector<GuestFunctionRecord>(t.table[0], t.table[0] + t.count[0]));
}

void SofdecTest::SetUp() {
    g_release_index = 0;
    for (u32 a : {CREATE_SEMA, DELETE_SEMA, SIGNAL_SEMA, WAIT_SEMA, DI, EI, MPEG_INIT, MPEG_CREATE, MPEG_CALLBACK,
                  MPEG_DELETE, MPEG_RESET, MPEG_END, MPEG_DECODE32, MPEG_DECODE, SET_SETTING, PICTURE_TAKEN,
                  TIME_UPDATE, DECODE_STATS, COUNT_DECODED, COUNT_SKIPPED, SFD_LOCK, SFD_UNLOCK, PLAYER_MESSAGE,
                  STREAM_ADD, STREAM_CONSUME, PICTURE_TOTAL, USER_TABLE, PICTURE_END})
        f.on(a);
    // Returning the second argument makes the error code the result, and last_error() reads that
    // same argument.
    f.on(SFD_ERROR, [](GuestContext* c) { ret(c, arg<1>(c)); });
    f.on(SETTING, [](GuestContext* c) { ret(c, ld<u32>(c, arg<0>(c) + SfdHandle::word_table + 4 * arg<1>(c))); });
    guest_fakes::fake_chunk_split(f, SPLIT);
}

void SofdecTest::start_layer() {
    st<u32>(ctx(), 0x004AF050, 0x5A5A5A5A);
    st<u8>(ctx(), 0x004AF060, 4);
    st<u8>(ctx(), 0x004AEF54, 4);
    EXPECT_EQ(call(ctx(), func_002779C0, 0, 8u, 0x005352F0u), 0u);
}

void SofdecTest::put(u32 address, const std::vector<u8>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) st<u8>(ctx(), address + (u32)i, bytes[i]);
}

std::vector<u8> SofdecTest::get(u32 address, u32 n) {
    std::vector<u8> v;
    for (u32 i = 0; i < n; ++i) v.push_back(ld<u8>(ctx(), address + i));
    return v;
}

}  // namespace sofdec_test
