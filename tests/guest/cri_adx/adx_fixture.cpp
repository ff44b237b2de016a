/*
 * Stands in for what surrounds the ADX library: recorders for plain calls, working models of ring
 * buffers and block decoders in guest memory, and a file system fed from a host map. SetUp clears
 * the shared globals, installs the fakes at their guest addresses and fills the Sj table through
 * which the library calls a buffer. Tests then put files, bytes or answers in place, run library
 * code, and read the call list, the errors and the buffers back. Handles and buffers given out in
 * one test mean nothing in the next.
 */
#include "tests/guest/cri_adx/adx_fixture.h"

#include <cstring>

namespace adx_test {

// The recorded calls, in the order they were made. Not every fake adds to it: the Sj transfers and
// the block decoder fakes leave no entry, so the list stays readable.
std::vector<Call> g_calls;
std::vector<std::string> g_errors;
// Depth is the number of locks now held, max the highest it has been. A depth other than 0 at the
// end shows a lock left open, a max above 1 shows nesting.
int g_lock_depth, g_lock_max;
std::map<u32, u32> g_results;
std::map<std::string, std::vector<u8>> g_files;
// The number of status polls that answer busy after a read request, not a time.
int g_read_latency;
bool g_read_fails;
// A file's index here makes its handle. Closing only clears the open mark, so handles of other
// files keep their meaning.
std::vector<FakeFile> g_fake_files;

namespace {
using namespace guest;

// Room for 64 buffer records of 64 bytes each. A record is free while its word at byte 4 is 0.
constexpr u32 RING_POOL = 0x01E00000, RING_COUNT = 64, RING_SIZE = 64;
constexpr u32 SJ_TABLE = 0x01DF0000;
constexpr u32 SJ_DESTROY = 0x01DF1000, SJ_RESET = 0x01DF1010, SJ_GET = 0x01DF1020, SJ_UNGET = 0x01DF1030,
              SJ_PUT = 0x01DF1040, SJ_COUNT = 0x01DF1050;
constexpr u32 OUTPUT_BASE = 0x01D00000;
constexpr u32 LIST_BASE = 0x01D10000;
u32 g_next_output, g_next_list;

// Copies the low words of eight argument registers whatever the callee takes, so entries past its
// real arguments hold leftovers and should not be compared.
void record(GuestContext* ctx, u32 address) {
    Call c{address, {}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}

// One function serves many addresses: entry is the address that was called, used both for the
// record and to look up the answer. An address without a set answer gives 0.
void fake_recorder(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, g_results[entry]);
}

// Address 0 gives an empty text, and reading stops after 4096 characters, so an unterminated
// string cannot run on.
std::string guest_text(GuestContext* ctx, u32 a) {
    std::string s;
    for (u32 i = 0; a && i < 4096; ++i) {
        char c = (char)ld<u8>(ctx, a + i);
        if (!c) break;
        s += c;
    }
    return s;
}

// ---- Server manager ------------------------------------------------------------------------------
void fake_lock(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    if (++g_lock_depth > g_lock_max) g_lock_max = g_lock_depth;
}
void fake_unlock(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    --g_lock_depth;
}
void fake_report(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    g_errors.push_back(guest_text(ctx, arg<0>(ctx)));
}
// Answers 1 when it took the word and 0 when the word was 1 already. Any other value counts as
// free and is overwritten with 1.
void fake_test_and_set(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 word = arg<0>(ctx);
    if (ld<u32>(ctx, word) == 1) return ret(ctx, 0);
    st<u32>(ctx, word, 1);
    ret(ctx, 1);
}

// ---- Sj ring buffers, as the CRI file system has them ------------------------------------------
namespace R {
constexpr u32 DATA = 12, FREE = 16, WPOS = 20, RPOS = 24, BUF = 28, SIZE = 32, EXTRA = 36;
}
s32 rd(GuestContext* ctx, u32 sj, u32 f) { return ld<s32>(ctx, sj + f); }
void wr(GuestContext* ctx, u32 sj, u32 f, s32 v) { st<s32>(ctx, sj + f, v); }

// Takes the first free record, clears it and writes the table address that makes calls through the
// buffer reach the fakes. The data argument is how many bytes are readable at once; the rest is
// free. Returns 0 when the 64 records are in use.
u32 ring_make(GuestContext* ctx, u32 buffer, s32 size, s32 extra, s32 data) {
    for (u32 i = 0; i < RING_COUNT; ++i) {
        u32 sj = RING_POOL + RING_SIZE * i;
        if (ld<u32>(ctx, sj + 4) != 0) continue;
        for (u32 k = 0; k < RING_SIZE; k += 4) st<u32>(ctx, sj + k, 0);
        st<u32>(ctx, sj, SJ_TABLE);
        st<u32>(ctx, sj + 4, 1);
        wr(ctx, sj, R::BUF, (s32)buffer);
        wr(ctx, sj, R::SIZE, size);
        wr(ctx, sj, R::EXTRA, extra);
        wr(ctx, sj, R::FREE, size - data);
        wr(ctx, sj, R::DATA, data);
        return sj;
    }
    return 0;
}
void fake_ring_create(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, ring_make(ctx, arg<0>(ctx), arg<1, s32>(ctx), arg<2, s32>(ctx), 0));
}
void fake_memory_create(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // A memory buffer starts full: data equals size, so nothing is free and the contents can be
    // read at once.
    ret(ctx, ring_make(ctx, arg<0>(ctx), arg<1, s32>(ctx), 0, arg<1, s32>(ctx)));
}
void fake_ring_field(GuestContext* ctx, u32 entry) {
    u32 f = entry == 0x00267580 ? R::BUF : entry == 0x00267588 ? R::SIZE : R::EXTRA;
    ret(ctx, (u32)rd(ctx, arg<0>(ctx), f));
}
void fake_sj_destroy(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 sj = arg<0>(ctx);
    // Clearing the record also clears its in-use word, which makes it available to the next
    // create.
    for (u32 k = 0; k < RING_SIZE; k += 4) st<u32>(ctx, sj + k, 0);
}
void fake_sj_reset(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 sj = arg<0>(ctx);
    wr(ctx, sj, R::FREE, rd(ctx, sj, R::SIZE));
    wr(ctx, sj, R::DATA, 0);
    wr(ctx, sj, R::WPOS, 0);
    wr(ctx, sj, R::RPOS, 0);
}
void fake_sj_get(GuestContext* ctx, u32) {
    u32 sj = arg<0>(ctx), chunk = arg<3>(ctx);
    s32 line = arg<1, s32>(ctx), want = arg<2, s32>(ctx);
    u32 bytes_f = line == 0 ? R::FREE : R::DATA, pos_f = line == 0 ? R::WPOS : R::RPOS;
    s32 size = rd(ctx, sj, R::SIZE), pos = rd(ctx, sj, pos_f);
    s32 n = rd(ctx, sj, bytes_f);
    // A piece may run past the end as far as the extra bytes reach. With size 100, extra 20,
    // position 90 and 50 bytes waiting, 120 - 90 limits it to 30, and the position becomes 120 %
    // 100 = 20.
    if (size + rd(ctx, sj, R::EXTRA) - pos < n) n = size + rd(ctx, sj, R::EXTRA) - pos;
    if (want < n) n = want;
    if (n < 0) n = 0;
    st<u32>(ctx, chunk, (u32)rd(ctx, sj, R::BUF) + (u32)pos);
    st<s32>(ctx, chunk + 4, n);
    // A buffer of size 0 would otherwise divide by zero.
    wr(ctx, sj, pos_f, size ? (pos + n) % size : 0);
    wr(ctx, sj, bytes_f, rd(ctx, sj, bytes_f) - n);
}
// Gives back the piece got last, so the position returns to where it began. Position 20 after a
// piece of 30 in a buffer of 100 means (100 + 20 - 30) % 100 = 90, and the chunk's address has to
// agree. Any other address fails the test and changes nothing.
void fake_sj_unget(GuestContext* ctx, u32) {
    u32 sj = arg<0>(ctx), chunk = arg<2>(ctx);
    s32 line = arg<1, s32>(ctx);
    u32 address = ld<u32>(ctx, chunk);
    s32 count = ld<s32>(ctx, chunk + 4);
    if (count <= 0 || address == 0) return;
    u32 bytes_f = line == 0 ? R::FREE : R::DATA, pos_f = line == 0 ? R::WPOS : R::RPOS;
    s32 size = rd(ctx, sj, R::SIZE);
    s32 expected = (size + rd(ctx, sj, pos_f) - count) % size;
    s32 start = (s32)(address - (u32)rd(ctx, sj, R::BUF)) % size;
    if (expected != start) {
        ADD_FAILURE() << "unget of a chunk that is not the last one got (line " << line << ")";
        return;
    }
    wr(ctx, sj, pos_f, expected);
    wr(ctx, sj, bytes_f, rd(ctx, sj, bytes_f) + count);
}
void fake_sj_put(GuestContext* ctx, u32) {
    u32 sj = arg<0>(ctx), chunk = arg<2>(ctx);
    s32 line = arg<1, s32>(ctx);
    u32 address = ld<u32>(ctx, chunk);
    s32 count = ld<s32>(ctx, chunk + 4);
    if (count <= 0 || address == 0) return;
    if (line == 0) return wr(ctx, sj, R::FREE, rd(ctx, sj, R::FREE) + count);
    u32 buf = (u32)rd(ctx, sj, R::BUF);
    s32 size = rd(ctx, sj, R::SIZE), extra = rd(ctx, sj, R::EXTRA);
    s32 offset = (s32)(address - buf);
    // Data written into the first extra bytes is repeated behind the end. With size 100, extra 20
    // and a piece of 30 at offset 5, bytes 5 to 19 are copied to 105 to 119, so a read across the
    // end sees them in one run.
    if (offset < extra) {
        s32 m = extra - offset < count ? extra - offset : count;
        for (s32 i = 0; i < m; ++i) st<u8>(ctx, buf + (u32)(size + offset + i), ld<u8>(ctx, address + (u32)i));
    }
    // The other direction: a piece that ran past the end is copied to the beginning. With size 100
    // and 30 bytes at offset 90, the 20 bytes from 100 on go to 0 to 19.
    if (offset + count > size) {
        s32 m = offset + count - size < count ? offset + count - size : count;
        for (s32 i = 0; i < m; ++i) st<u8>(ctx, buf + (u32)i, ld<u8>(ctx, buf + (u32)(offset + count - m + i)));
    }
    wr(ctx, sj, R::DATA, rd(ctx, sj, R::DATA) + count);
}
void fake_sj_count(GuestContext* ctx, u32) { ret(ctx, (u32)rd(ctx, arg<0>(ctx), arg<1, s32>(ctx) == 0 ? R::FREE : R::DATA)); }
// Cuts a chunk after n bytes. Ten bytes cut at 4 give 4 at the old address and 6 at address + 4.
// If n covers the whole chunk, the rest gets count 0 and address 0. The source is read completely
// before anything is written, so an output may be the source itself.
void fake_split(GuestContext* ctx, u32) {
    u32 source = arg<0>(ctx), first = arg<2>(ctx), rest = arg<3>(ctx);
    s32 n = arg<1, s32>(ctx);
    u32 a = ld<u32>(ctx, source);
    s32 count = ld<s32>(ctx, source + 4);
    s32 m = n < count ? n : count;
    st<u32>(ctx, first, a);
    st<s32>(ctx, first + 4, m);
    st<s32>(ctx, rest + 4, count - m);
    st<u32>(ctx, rest, count - m == 0 ? 0 : a + (u32)m);
}

// ---- Sound output and seamless lists -------------------------------------------------------------
void fake_output_create(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, OUTPUT_BASE + 0x100 * g_next_output++);
}
void fake_list_create(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, LIST_BASE + 0x240 * g_next_list++);
}

// ---- Block-decoder records (the other half's), as that half describes them ----------------------
u32 bd_table() { return 0x003FA1B8 + (is_jp() ? 0x6880 : 0); }
constexpr u32 BD_SIZE = 60;
void fake_bd_clear(GuestContext* ctx, u32) {
    for (u32 k = 0; k < 16 * BD_SIZE; ++k) st<u8>(ctx, bd_table() + k, 0);
}
// Takes the first of 16 records whose first word is 0, clears it and marks it used. Coefficients
// are computed at once from 500 and 44100, so a record is usable before bd_coefs is called.
// Returns 0 when the records are used up.
void fake_bd_create(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 16; ++i) {
        u32 r = bd_table() + BD_SIZE * i;
        if (ld<s32>(ctx, r) != 0) continue;
        for (u32 k = 0; k < BD_SIZE; ++k) st<u8>(ctx, r + k, 0);
        st<s32>(ctx, r, 1);
        st<s32>(ctx, r + 4, (s32)i);
        call(ctx, func_002479B0, 0, 500u, 44100u, r + 48, r + 50);
        return ret(ctx, r);
    }
    ret(ctx, 0);
}
void fake_bd_release(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    if (r)
        for (u32 k = 0; k < BD_SIZE; ++k) st<u8>(ctx, r + k, 0);
}
void fake_bd_coefs(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    // The two arguments are passed on in swapped order: the second argument of this call is the
    // value that stands at 44100 in bd_create.
    call(ctx, func_002479B0, 0, arg<2>(ctx), arg<1>(ctx), r + 48, r + 50);
}
// Sorts the samples by channel. The callers keep the first samples of both channels together in p
// and the second ones in b; the record keeps a channel's two side by side, the first channel at
// byte 40 and the second at 44, as the decoders take them.
void fake_bd_history_in(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx), p = arg<1>(ctx), b = arg<2>(ctx);
    st<s16>(ctx, r + 40, ld<s16>(ctx, p));
    st<s16>(ctx, r + 42, ld<s16>(ctx, b));
    st<s16>(ctx, r + 44, ld<s16>(ctx, p + 2));
    st<s16>(ctx, r + 46, ld<s16>(ctx, b + 2));
}
void fake_bd_history_out(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx), p = arg<1>(ctx), b = arg<2>(ctx);
    st<s16>(ctx, p, ld<s16>(ctx, r + 40));
    st<s16>(ctx, b, ld<s16>(ctx, r + 42));
    st<s16>(ctx, p + 2, ld<s16>(ctx, r + 44));
    st<s16>(ctx, b + 2, ld<s16>(ctx, r + 46));
}
// Three 16-bit values. The run passes the first by address and the other two by value, so the
// decoder can move the first one on, and bd_keys_out then reads it back.
void fake_bd_keys_in(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    st<u16>(ctx, r + 52, (u16)arg<1>(ctx));
    st<u16>(ctx, r + 54, (u16)arg<2>(ctx));
    st<u16>(ctx, r + 56, (u16)arg<3>(ctx));
}
void fake_bd_keys_out(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    st<u16>(ctx, arg<1>(ctx), ld<u16>(ctx, r + 52));
    st<u16>(ctx, arg<2>(ctx), ld<u16>(ctx, r + 54));
    st<u16>(ctx, arg<3>(ctx), ld<u16>(ctx, r + 56));
}
void fake_bd_state(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 12)); }
void fake_bd_decoded(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 16)); }
// Stores a request without starting it. It is refused with 0 unless the state is 0, so a running
// or finished decode that has not been acknowledged keeps its arguments. The word at byte 36 is
// used by the stereo run alone.
void bd_request(GuestContext* ctx, s32 kind) {
    u32 r = arg<0>(ctx);
    if (ld<s32>(ctx, r + 12) != 0) return ret(ctx, 0);
    st<u32>(ctx, r + 36, arg<4>(ctx));
    st<u32>(ctx, r + 24, arg<1>(ctx));
    st<u32>(ctx, r + 28, arg<2>(ctx));
    st<s32>(ctx, r + 20, kind);
    st<u32>(ctx, r + 32, arg<3>(ctx));
    ret(ctx, 1);
}
void fake_bd_mono(GuestContext* ctx, u32) { bd_request(ctx, 1); }
void fake_bd_stereo(GuestContext* ctx, u32) { bd_request(ctx, 2); }
// Moves an idle record to state 1 and clears the old decoded count. The answer is the state found
// on entry, so 0 means that this call did the start.
void fake_bd_start(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    s32 s = ld<s32>(ctx, r + 12);
    if (s == 0) {
        st<s32>(ctx, r + 16, 0);
        st<s32>(ctx, r + 12, 1);
    }
    ret(ctx, (u32)s);
}
// Back to idle, with the eight history bytes cleared so the next decode begins from silence.
// Coefficients and keys are kept.
void fake_bd_reset(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    st<s32>(ctx, r + 12, 0);
    for (u32 k = 40; k < 48; ++k) st<u8>(ctx, r + k, 0);
}
void fake_bd_ack(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    // Only a finished decode is acknowledged. Calling it during a decode leaves the state as it
    // is.
    if (ld<s32>(ctx, r + 12) == 3) st<s32>(ctx, r + 12, 0);
}
// Does the whole decode in one call: a started record goes from 1 over 2 to 3 before it returns.
// Idle and finished records are left alone, so repeated calls do not decode the same block twice.
void fake_bd_run(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    s32 s = ld<s32>(ctx, r + 12);
    if (s == 1) st<s32>(ctx, r + 12, s = 2);
    if (s != 2) return;
    s32 kind = ld<s32>(ctx, r + 20);
    u32 n;
    if (kind == 1) {
        // The tested library's own decoder does the work. The coefficients at 48 and 50 are
        // sign-extended, since they can be negative; the keys are read unsigned.
        n = adx_call9(ctx, func_002484A0, 0, ld<u32>(ctx, r + 24), ld<u32>(ctx, r + 28), ld<u32>(ctx, r + 32), r + 40,
                      (u32)(s32)ld<s16>(ctx, r + 48), (u32)(s32)ld<s16>(ctx, r + 50), r + 52, ld<u16>(ctx, r + 54),
                      ld<u16>(ctx, r + 56));
    } else {
        n = adx_call11(ctx, func_00248D90, 0, ld<u32>(ctx, r + 24), ld<u32>(ctx, r + 28), ld<u32>(ctx, r + 32), r + 40,
                       ld<u32>(ctx, r + 36), r + 44, (u32)(s32)ld<s16>(ctx, r + 48), (u32)(s32)ld<s16>(ctx, r + 50), r + 52,
                       ld<u16>(ctx, r + 54), ld<u16>(ctx, r + 56));
    }
    st<u32>(ctx, r + 16, n);
    // State 3 appears together with the count at byte 16, so whoever polls for 3 can read the
    // count straight away.
    st<s32>(ctx, r + 12, 3);
}

// Ties a fake to its address in the release that index 0 stands for; use_release derives the other
// address from it.
struct Fake {
    u32 eu;
    GuestFunction fn;
    const char* name;
};
const Fake k_block_decoder_fakes[] = {
    {0x002599D8, fake_bd_clear, "bd_clear"},        {0x00259A00, fake_bd_clear, "bd_finish"},
    {0x00259A28, fake_bd_create, "bd_create"},      {0x00259BA0, fake_bd_release, "bd_release"},
    {0x00259AF8, fake_bd_coefs, "bd_coefs"},        {0x00259B20, fake_bd_history_in, "bd_history_in"},
    {0x00259B48, fake_bd_history_out, "bd_history_out"}, {0x00259B70, fake_bd_keys_in, "bd_keys_in"},
    {0x00259B80, fake_bd_keys_out, "bd_keys_out"},  {0x00259BE0, fake_bd_state, "bd_state"},
    {0x00259CD8, fake_bd_decoded, "bd_decoded"},    {0x00259BE8, fake_bd_mono, "bd_mono"},
    {0x00259C18, fake_bd_stereo, "bd_stereo"},      {0x00259C48, fake_bd_mono, "bd_mono2"},
    {0x00259C78, fake_bd_start, "bd_start"},        {0x00259C98, fake_bd_reset, "bd_reset"},
    {0x00259CC0, fake_bd_ack, "bd_ack"},            {0x00259CF0, fake_bd_run, "bd_run"},
};

// The library's own functions that it calls by address (call-backs it installs).
const Fake k_own_by_address[] = {
    {0x00245960, func_00245960, "func_00245960"}, {0x00245990, func_00245990, "func_00245990"},
    {0x0024F560, func_0024F560, "func_0024F560"}, {0x00258548, func_00258548, "func_00258548"},
    {0x0024BDD8, func_0024BDD8, "func_0024BDD8"}, {0x0024BDF0, func_0024BDF0, "func_0024BDF0"},
    {0x0024BE30, func_0024BE30, "func_0024BE30"}, {0x0024BE50, func_0024BE50, "func_0024BE50"},
    {0x0024BE80, func_0024BE80, "func_0024BE80"}, {0x0024BEA0, func_0024BEA0, "func_0024BEA0"},
    {0x002545E8, func_002545E8, "func_002545E8"},
};

// Recorders of the CRI file system, sound output and server manager (answering 0 unless a
// test sets g_results).
const u32 k_recorders[] = {
    0x00269558, 0x00269720, 0x00269660, 0x00269C38, 0x00269C78, 0x00269920, 0x00269938, 0x00269848, 0x002698A0,
    0x002698E0, 0x00269AA8, 0x00269AC0, 0x00269AD8, 0x00269B08, 0x00269B20, 0x00269B38, 0x00269B50, 0x00269DA8,
    0x00269DD8, 0x00267630, 0x00266A28, 0x00266010, 0x002676B0, 0x00266AA8, 0x00266090, 0x00261B48, 0x00261B98,
    0x00261BC8, 0x00261D60, 0x00261DA0, 0x00261E08, 0x00261ED0, 0x00261F30, 0x00261F60, 0x002621E8, 0x002622F8,
    0x00262360, 0x00262428, 0x002624A8, 0x002619C0, 0x0025B940, 0x0025ADB0, 0x0025CCA8, 0x0025FAA0, 0x0025FC20,
    0x0025FD90, 0x0025FDB0, 0x0025FD68, 0x0025EF70, 0x0025EF90, 0x0025EF50, 0x0025FE88, 0x00264E38, 0x002658D8,
    0x00265298, 0x00265380, 0x002653C8, 0x00265428, 0x002654C0, 0x00265558, 0x00265618, 0x00265650, 0x002656B8,
    0x00265980, 0x002659C8, 0x002659F8, 0x00265A70, 0x00265AB0, 0x00265B00, 0x00265BC8, 0x00265BF8, 0x00265C28,
    0x00265C60, 0x00265C90, 0x00265D50, 0x00265DE0, 0x00265E28, 0x00265E68, 0x002649E0, 0x00264B78, 0x00264BE8,
    0x00264C50, 0x00264CA0, 0x00264CF0, 0x00264CF8, 0x00264D88, 0x00264E10, 0x002654F0, 0x00265520, 0x002689B8,
    0x00263B30, 0x0024E8D0, 0x00259838,
};
}  // namespace

// Filters the list without changing its order, so the indexes of the result follow the order of
// the calls.
std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

u32 count_calls(u32 address) { return (u32)calls_to(address).size(); }

// Everything above lives in globals that outlast a test, so it is cleared before the fakes go in.
// The addresses installed here belong to release index 0, and a test for another release calls
// use_release afterwards.
void AdxTest::SetUp() {
    g_calls.clear();
    g_errors.clear();
    g_lock_depth = g_lock_max = 0;
    g_results.clear();
    g_files.clear();
    g_fake_files.clear();
    g_read_latency = 0;
    g_read_fails = false;
    g_next_output = g_next_list = 0;
    g_release_index = 0;
    std::vector<GuestFunctionRecord> records = {
        {0x00269118, 4, fake_lock, "lock"},
        {0x00269130, 4, fake_unlock, "unlock"},
        {0x00269248, 4, fake_report, "sm_report"},
        {0x002692F0, 4, fake_report, "sm_plain_report"},
        {0x00269CD0, 4, fake_test_and_set, "test_and_set"},
        {0x00266B28, 4, fake_ring_create, "ring_create"},
        {0x00266110, 4, fake_memory_create, "memory_create"},
        {0x00267580, 4, fake_ring_field, "ring_buffer"},
        {0x00267588, 4, fake_ring_field, "ring_size"},
        {0x00267590, 4, fake_ring_field, "ring_extra"},
        {0x002683C8, 4, fake_split, "split"},
        {SJ_DESTROY, 4, fake_sj_destroy, "sj_destroy"},
        {SJ_RESET, 4, fake_sj_reset, "sj_reset"},
        {SJ_GET, 4, fake_sj_get, "sj_get"},
        {SJ_UNGET, 4, fake_sj_unget, "sj_unget"},
        {SJ_PUT, 4, fake_sj_put, "sj_put"},
        {SJ_COUNT, 4, fake_sj_count, "sj_count"},
        {0x00264EF8, 4, fake_output_create, "output_create"},
        {0x00261A40, 4, fake_list_create, "list_create"},
    };
    for (u32 a : k_recorders) records.push_back({a, 4, fake_recorder, "recorder"});
    for (const Fake& f : k_block_decoder_fakes) records.push_back({f.eu, 4, f.fn, f.name});
    for (const Fake& f : k_own_by_address) records.push_back({f.eu, 4, f.fn, f.name});
    h.install(records);
    // Word 0 of a buffer record points to this table. Without these words a library call through a
    // buffer would have no function to reach.
    st<u32>(ctx(), SJ_TABLE + SjInterface::destroy, SJ_DESTROY);
    st<u32>(ctx(), SJ_TABLE + SjInterface::reset, SJ_RESET);
    st<u32>(ctx(), SJ_TABLE + SjInterface::get, SJ_GET);
    st<u32>(ctx(), SJ_TABLE + SjInterface::unget, SJ_UNGET);
    st<u32>(ctx(), SJ_TABLE + SjInterface::put, SJ_PUT);
    st<u32>(ctx(), SJ_TABLE + SjInterface::bytes, SJ_COUNT);
}

// The answer is stored before the fake is installed and can be changed later by calling this again
// for the same address.
void AdxTest::recorder(u32 address, u32 result) {
    g_results[address] = result;
    fake(address, fake_recorder, "recorder");
}

// For index 1 the block decoder and call-back addresses are 0x2F50 higher, so 0x00259A28 becomes
// 0x0025C978. The entries at the first addresses remain. The other fakes are not moved, and SetUp
// sets the index back to 0.
void AdxTest::use_release(int index) {
    g_release_index = index;
    for (const Fake& f : k_block_decoder_fakes) fake(f.eu + (index == 1 ? 0x2F50 : 0), f.fn, f.name);
    for (const Fake& f : k_own_by_address) fake(f.eu + (index == 1 ? 0x2F50 : 0), f.fn, f.name);
}

// Strings go into 64 places of 0x400 bytes in turn. The 65th overwrites the first, and a text may
// have at most 1023 characters or it runs into its neighbour. The loop goes one past the text to
// write the closing zero.
u32 AdxTest::put_string(const std::string& text) {
    static u32 next = 0;
    u32 a = k_strings + (next++ % 64) * 0x400;
    for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), a + (u32)i, i < text.size() ? (u8)text[i] : 0);
    return a;
}

std::string AdxTest::get_string(u32 address) { return guest_text(ctx(), address); }

void AdxTest::put_bytes(u32 address, const std::vector<u8>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) st<u8>(ctx(), address + (u32)i, bytes[i]);
}

std::vector<u8> AdxTest::get_bytes(u32 address, u32 n) {
    std::vector<u8> out(n);
    for (u32 i = 0; i < n; ++i) out[i] = ld<u8>(ctx(), address + i);
    return out;
}

// Makes an empty ring without passing through the faked create function, so no call is recorded.
u32 AdxTest::ring(u32 buffer, s32 size, s32 extra) { return ring_make(ctx(), buffer, size, extra, 0); }

s32 AdxTest::sj_bytes(u32 sj, s32 line) { return guest::sj_count(ctx(), sj, line, 0); }

// Writes as the library would: get space, fill it, put it as data. It loops because space is
// handed out in contiguous pieces; 30 bytes at position 90 of a ring of 100 without extra go in as
// 10 and 20. A full ring fails the test and leaves the remaining bytes out.
void AdxTest::sj_feed(u32 sj, const std::vector<u8>& bytes) {
    u32 chunk = k_scratch - 16;
    size_t done = 0;
    while (done < bytes.size()) {
        guest::sj_get(ctx(), sj, 0, (s32)(bytes.size() - done), chunk, 0);
        u32 a = ld<u32>(ctx(), chunk);
        s32 n = ld<s32>(ctx(), chunk + 4);
        ASSERT_GT(n, 0) << "no room to feed the Sj buffer";
        for (s32 i = 0; i < n; ++i) st<u8>(ctx(), a + (u32)i, bytes[done + (size_t)i]);
        guest::sj_put(ctx(), sj, 1, chunk, 0);
        done += (size_t)n;
    }
}

std::vector<u8> AdxTest::sj_drain(u32 sj, s32 most) {
    u32 chunk = k_scratch - 16;
    std::vector<u8> out;
    for (;;) {
        s32 want = most - (s32)out.size();
        if (want <= 0) break;
        guest::sj_get(ctx(), sj, 1, want, chunk, 0);
        u32 a = ld<u32>(ctx(), chunk);
        s32 n = ld<s32>(ctx(), chunk + 4);
        if (n <= 0) break;
        for (s32 i = 0; i < n; ++i) out.push_back(ld<u8>(ctx(), a + (u32)i));
        guest::sj_put(ctx(), sj, 0, chunk, 0);
    }
    return out;
}


}  // namespace adx_test

// ---- cvFs over the host files -------------------------------------------------------------------
namespace guest {
namespace {
using adx_test::FakeFile;
using adx_test::g_fake_files;
constexpr u32 FAKE_HANDLES = 0x01C00000;
constexpr u32 CVFS_RECORD = adx_test::k_cvfs;

// Handles are 16 apart, so the index is the distance from the base divided by 16. The subtraction
// wraps for a handle below the base, which is why that is tested before the index is used. A
// closed file gives null like an unknown one.
FakeFile* fake_file(u32 handle) {
    u32 i = (handle - FAKE_HANDLES) / 16;
    if (handle < FAKE_HANDLES || i >= g_fake_files.size() || !g_fake_files[i].open) return nullptr;
    return &g_fake_files[i];
}
const std::vector<u8>* fake_data(const FakeFile* f) {
    auto it = adx_test::g_files.find(f->name);
    return it == adx_test::g_files.end() ? nullptr : &it->second;
}
// Records under k_cvfs plus a small number, since these functions are linked by name and not found
// by address. Tell and GetStat make no record, which keeps polling out of the list.
void cvfs_record(GuestContext* ctx, u32 n) {
    adx_test::Call c{CVFS_RECORD + n, {}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    adx_test::g_calls.push_back(c);
}
std::string cvfs_text(GuestContext* ctx, u32 a) {
    std::string s;
    for (u32 i = 0; a && i < 4096 && ld<u8>(ctx, a + i); ++i) s += (char)ld<u8>(ctx, a + i);
    return s;
}
}  // namespace

GUEST_FUNCTION_EU(0x0025A7F0, 0x128, cvFsOpen) {
    cvfs_record(ctx, 1);
    std::string name = cvfs_text(ctx, arg<0>(ctx));
    // The attempt is already recorded, so a test can see the library ask for a file that does not
    // exist. The answer is then 0, which no real handle equals.
    if (!adx_test::g_files.count(name)) return ret(ctx, 0);
    FakeFile f;
    f.name = name;
    f.open = true;
    g_fake_files.push_back(f);
    ret(ctx, FAKE_HANDLES + 16 * (u32)(g_fake_files.size() - 1));
}
GUEST_UNLISTED(cvFsClose) {
    cvfs_record(ctx, 2);
    if (FakeFile* f = fake_file(arg<0>(ctx))) f->open = false;
}
GUEST_UNLISTED(cvFsSeek) {
    cvfs_record(ctx, 3);
    FakeFile* f = fake_file(arg<0>(ctx));
    if (!f) return ret(ctx, 0);
    // Positions count sectors of 2048 bytes and a part of a sector counts as a whole one: 2049
    // bytes give 2. Mode 2 measures from that end, while any other mode takes the offset as the
    // position itself.
    s32 sectors = (s32)((fake_data(f)->size() + 2047) / 2048);
    f->position = arg<2>(ctx) == 2 ? sectors + arg<1, s32>(ctx) : arg<1, s32>(ctx);
    ret(ctx, (u32)f->position);
}
GUEST_UNLISTED(cvFsTell) {
    FakeFile* f = fake_file(arg<0>(ctx));
    ret(ctx, f ? (u32)f->position : 0);
}
// The bytes are copied and the position moves on at once; only the status lags behind. What lies
// past the end of the file is filled with zeros, so a request for whole sectors always writes n *
// 2048 bytes. A bad handle or a count below 1 returns 0 and is not recorded.
GUEST_UNLISTED(cvFsReqRd) {
    FakeFile* f = fake_file(arg<0>(ctx));
    s32 n = arg<1, s32>(ctx);
    u32 buffer = arg<2>(ctx);
    if (!f || n <= 0) return ret(ctx, 0);
    cvfs_record(ctx, 5);
    const std::vector<u8>& data = *fake_data(f);
    for (u32 i = 0; i < (u32)n * 2048; ++i) {
        size_t at = (size_t)f->position * 2048 + i;
        st<u8>(ctx, buffer + i, at < data.size() ? data[at] : 0);
    }
    f->position += n;
    f->pending = adx_test::g_read_latency;
    ret(ctx, (u32)n);
}
// Counts a pending read down by one per poll. With a latency of 2 the answers are 2, 2 and then 1.
// An unknown handle gives 3 at once, and g_read_fails turns the final answer into 3 after the same
// wait.
GUEST_UNLISTED(cvFsGetStat) {
    FakeFile* f = fake_file(arg<0>(ctx));
    if (!f) return ret(ctx, 3);
    if (f->pending > 0) {
        --f->pending;
        return ret(ctx, 2);
    }
    ret(ctx, adx_test::g_read_fails ? 3 : 1);
}
// Takes a name, not a handle, and answers in bytes where the other calls use sectors. A name
// without a file gives 0, the same as an empty file.
GUEST_UNLISTED(cvFsGetFileSize) {
    cvfs_record(ctx, 7);
    auto it = adx_test::g_files.find(cvfs_text(ctx, arg<0>(ctx)));
    ret(ctx, it == adx_test::g_files.end() ? 0 : (u32)it->second.size());
}
GUEST_UNLISTED(cvFsAddDev) { cvfs_record(ctx, 8); }
GUEST_UNLISTED(cvFsSetDefDev) { cvfs_record(ctx, 9); }
GUEST_UNLISTED(PS2RNA) { cvfs_record(ctx, 10); }
GUEST_UNLISTED(PS2RNA_SetupVoice) { cvfs_record(ctx, 11); }
GUEST_UNLISTED(PS2RNA_SetBitPerSmpl) { cvfs_record(ctx, 12); }
}  // namespace guest
