// Host fakes of the areas the Sofdec layers call, at their addresses, and the fixture that
// installs them over the test's tables.
#include <cstring>

#include "tests/guest/sofdec_glue/sofdec_test.h"

// The generated table of the executable's guest functions: each executable names its own.
extern const GuestTableSet SOFDEC_GUEST_TABLES;

namespace sofdec_test {

using namespace guest;

// Calls in the order they were made. A test clears it midway to count from that point on.
std::vector<Call> g_calls;
// Results by function address, read by the plain fakes and the callback setter; an address that is
// not in the map returns 0.
std::map<u32, u32> g_results;
// Keyed by stream index alone, so the same amount is reported for whichever handle asks.
std::map<u32, s32> g_stream_data;
std::vector<u32> g_reports;
std::string g_last_report_text;
static std::map<u32, u32> g_module_results;

// Returns copies in call order, so the result stays valid after g_calls is cleared.
std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

namespace {

// Takes the low words of all eight argument registers, however many the function has, so the
// surplus ones hold leftovers. Fakes call it first, before a nested guest call can reload those
// registers.
void record(GuestContext* ctx, u32 address) {
    Call c{address, {}, arg_f<0>(ctx)};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}
u32 result_of(u32 address) {
    auto it = g_results.find(address);
    return it == g_results.end() ? 0 : it->second;
}
// The address is a template argument, so one body can stand at many addresses and still log and
// look up its own.
template <u32 A>
void plain(GuestContext* ctx, u32) {
    record(ctx, A);
    ret(ctx, result_of(A));
}

// ---- The SFD core's error records, handle test and lock ------------------------------------------------
void error_update(GuestContext* ctx, u32 rec, u32 code) {
    // The first code is kept: after 0xFF000302, a later 0xFF000421 leaves this word as it is and
    // reaches the callback alone.
    if (ld<u32>(ctx, rec + 8) == 0) st<u32>(ctx, rec + 8, code);
    u32 cb = ld<u32>(ctx, rec);
    // The callback gets the stored object and the code, and runs for a repeated error too.
    if (code != 0 && cb != 0) call_ptr(ctx, cb, 0x00287A18u, ld<u32>(ctx, rec + 4), code);
}
void fake_error_report(GuestContext* ctx, u32) {
    record(ctx, 0x002879A8);
    u32 h = arg<0>(ctx), code = arg<1>(ctx);
    // Code 0 is no error: neither the record nor the state is touched.
    if (code == 0) return ret(ctx, 0);
    error_update(ctx, h == 0 ? sfd_library_errors : h + SfdHandle::errors, code);
    // Negating marks the handle as failed while keeping the state it failed in, 4 becoming -4. The
    // test for > 0 keeps a second error from turning it positive again. The callback has already
    // run by now and saw the old state.
    if (h != 0 && SfdHandle::state.get(ctx, h) > 0) SfdHandle::state.set(ctx, h, -SfdHandle::state.get(ctx, h));
    ret(ctx, code);
}
// Unlike the report, this leaves the handle's state alone. The other fakes use the host helper
// directly, so the log holds guest calls of this address and not theirs.
void fake_error_update(GuestContext* ctx, u32) {
    record(ctx, 0x00287A18);
    error_update(ctx, arg<0>(ctx), arg<1>(ctx));
}
void fake_handle_test(GuestContext* ctx, u32) {
    u32 h = arg<0>(ctx);
    // Stored before the test, so a null or dead handle becomes the current one as well.
    st<u32>(ctx, sfd_current_handle, h);
    // A negative state still passes, so a handle with an error stays usable; null and state 0,
    // which destroy leaves behind, give -1.
    ret(ctx, h != 0 && SfdHandle::state.get(ctx, h) != 0 ? 0 : (u32)-1);
}
void fake_set_callback(GuestContext* ctx, u32) {
    record(ctx, 0x00287A58);
    u32 h = arg<0>(ctx), cb = arg<1>(ctx), obj = arg<2>(ctx);
    // Null is valid here and selects the library's record. A handle in state 0 is refused, with
    // the error put on the library since the handle is dead.
    if (h != 0 && SfdHandle::state.get(ctx, h) == 0) {
        error_update(ctx, sfd_library_errors, 0xFF000101);
        return ret(ctx, 0xFF000101);
    }
    u32 rec = h == 0 ? sfd_library_errors : h + SfdHandle::errors;
    st<u32>(ctx, rec, cb);
    st<u32>(ctx, rec + 4, obj);
    ret(ctx, result_of(0x00287A58));
}
void fake_error_init(GuestContext* ctx, u32) {
    for (u32 o = 0; o < 20; o += 4) st<u32>(ctx, arg<0>(ctx) + o, 0);
}
void fake_movie_info_setup(GuestContext* ctx, u32) {
    u32 r = arg<0>(ctx);
    for (u32 o : {0u, 4u, 8u, 12u, 144u}) st<u32>(ctx, r + o, 0);
}
// Leaves words 4 and 8 standing, which the set-up above also zeroes.
void fake_movie_info_clear(GuestContext* ctx, u32) {
    record(ctx, 0x00286CC0);
    u32 r = arg<0>(ctx);
    for (u32 o : {0u, 12u, 144u}) st<u32>(ctx, r + o, 0);
}
void fake_version(GuestContext* ctx, u32) {
    u32 h = arg<0>(ctx);
    // Without the word at 120 the answer is 0; otherwise words of 1 and 23 give 1 * 100 + 23 =
    // 123.
    if (ld<u32>(ctx, h + 120) == 0) return ret(ctx, 0);
    ret(ctx, ld<u32>(ctx, h + 124) * 100 + ld<u32>(ctx, h + 128));
}

// ---- Stream records --------------------------------------------------------------------------------------
void fake_stream_entry(GuestContext* ctx, u32) {
    record(ctx, 0x00284AB8);
    // Stream records are 116 bytes apart and hold 16-byte entries from 4888 on: record 7, entry 2
    // lands at 4888 + 812 + 32 = 5732.
    u32 dst = arg<0>(ctx) + 4888 + 116 * arg<1>(ctx) + 16 * arg<2>(ctx), src = arg<3>(ctx);
    for (u32 i = 0; i < 16; ++i) st<u8>(ctx, dst + i, ld<u8>(ctx, src + i));
}
// 4924 is 4888 + 36, the second word of entry 2; the count below is that entry's first word. Both
// therefore see what fake_stream_entry stored there.
void fake_stream_word(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4924 + 116 * arg<1>(ctx))); }
void fake_stream_count(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4888 + 116 * arg<1>(ctx) + 32)); }
void fake_flag_a(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4880 + 116 * arg<1>(ctx))); }
void fake_flag_b(GuestContext* ctx, u32) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 4884 + 116 * arg<1>(ctx))); }
void fake_set_flag_b(GuestContext* ctx, u32) {
    record(ctx, 0x00285858);
    st<u32>(ctx, arg<0>(ctx) + 4884 + 116 * arg<1>(ctx), arg<2>(ctx));
}
void fake_stream_data(GuestContext* ctx, u32) {
    auto it = g_stream_data.find(arg<1>(ctx));
    ret(ctx, it == g_stream_data.end() ? 0u : (u32)it->second);
}
void fake_param49(GuestContext* ctx, u32) { ret(ctx, (u32)sfd_param(ctx, arg<0>(ctx), 49)); }
void fake_data_request(GuestContext* ctx, u32) {
    u32 h = arg<0>(ctx), i = arg<1>(ctx), w = arg<2>(ctx);
    // A nonzero word here means no module is asked and the answer is 0.
    if (ld<u32>(ctx, h + 4876 + 116 * i) != 0) return ret(ctx, 0);
    // The word at 4948 names the module slot whose entry 11 is called; an empty slot gives 0.
    ret(ctx, call(ctx, func_00297128, 0x00285750u, h, ld<u32>(ctx, h + 4948 + 116 * i), 11u, w, 0u));
}
void fake_data_release(GuestContext* ctx, u32) {
    u32 h = arg<0>(ctx), i = arg<1>(ctx), v = arg<2>(ctx);
    u32 r = 0;
    if (ld<u32>(ctx, h + 4876 + 116 * i) == 0) r = call(ctx, func_00297128, 0x002857A8u, h, ld<u32>(ctx, h + 4948 + 116 * i), 12u, v, 0u);
    // Set even when no module was called, so a release always asks for another server pass.
    SfdHandle::activity.set(ctx, h, 1);
    ret(ctx, r);
}

// ---- The player layer's report --------------------------------------------------------------------------
void fake_player_report(GuestContext* ctx, u32) {
    record(ctx, 0x00281110);
    g_reports.push_back(arg<0>(ctx));
    // Fixed scratch addresses: the seven saved arguments take 56 bytes, well short of the text at
    // +0x100.
    u32 ap = 0x01F00000, out = 0x01F00100;
    // Rebuilds the variable arguments as 8-byte slots, argument 1 at ap + 0 up to argument 7 at ap
    // + 48. This must precede the vsprintf call, which loads the argument registers anew.
    for (int i = 1; i < 8; ++i) st<u64>(ctx, ap + 8 * (i - 1), ctx->gpr[k_arg_regs[i]].lo);
    call(ctx, vsprintf, 0x00281110u, out, arg<0>(ctx), ap);
    char text[512];
    guest_string(ctx, out, text, sizeof text);
    g_last_report_text = text;
}

// ---- The video decoding layer -------------------------------------------------------------------------------
void fake_muldiv(GuestContext* ctx, u32) {
    s64 a = arg<0, s32>(ctx), b = arg<1, s32>(ctx), c = arg<2, s32>(ctx);
    // Division by zero saturates by sign: the largest value when a and b agree in sign, the
    // smallest otherwise, with 0 counting as positive.
    if (c == 0) return ret(ctx, (a ^ b) >= 0 ? 0x7FFFFFFFu : 0x80000000u);
    // The product is formed in 64 bits, so it cannot overflow: 150000 * 1000 / 60000 gives 2500.
    ret(ctx, (u32)(s32)(a * b / c));
}
void fake_time_compare(GuestContext* ctx, u32) {
    s64 a = arg<0, s32>(ctx), b = arg<1, s32>(ctx), c = arg<2, s32>(ctx), d = arg<3, s32>(ctx);
    // Tells whether c/d has reached a/b, for positive units, by cross-multiplying in 64 bits
    // without rounding. Against 2/1, 60000/60000 gives 60000 >= 120000, so 0; 150000/60000 gives
    // 1. Equal times give 1.
    ret(ctx, c * b >= a * d ? 1 : 0);
}
void fake_fill(GuestContext* ctx, u32) {
    u32 a = arg<0>(ctx), v = arg<1>(ctx), n = arg<2>(ctx);
    // n counts words, not bytes as in the copy below.
    for (u32 i = 0; i < n; ++i) st<u32>(ctx, a + 4 * i, v);
}
void fake_copy(GuestContext* ctx, u32) {
    u32 d = arg<0>(ctx), s = arg<1>(ctx), n = arg<2>(ctx);
    for (u32 i = 0; i < n; ++i) st<u8>(ctx, d + i, ld<u8>(ctx, s + i));
    ret(ctx, d);
}

// ---- Test modules --------------------------------------------------------------------------------------------
void fake_module_entry(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    auto it = g_module_results.find(entry);
    ret(ctx, it == g_module_results.end() ? 0 : it->second);
}

}  // namespace

// Module 3, entry 4 is keyed at k_test_code + 0x310. The result holds until the next SetUp.
void SofdecTest::module_result(u32 m, u32 f, u32 v) { g_module_results[k_test_code + 0x100 * m + 4 * f] = v; }

u32 SofdecTest::module_descriptor(u32 m) {
    u32 d = mem(64);
    // Modules lie 0x100 apart and entries 4, so a logged address gives back both: 0x62C is module
    // 6, entry 11.
    for (u32 f = 0; f < 16; ++f) st<u32>(ctx(), d + 4 * f, k_test_code + 0x100 * m + 4 * f);
    return d;
}

// Further fakes of the test executables (the player tests add theirs).
void install_more_fakes(SofdecTest* test, std::vector<GuestFunctionRecord>& records);

// Tests also call this midway to start afresh. mem_next_ is not rewound, so new blocks do not
// overlap earlier ones.
void SofdecTest::SetUp() {
    g_calls.clear();
    g_results.clear();
    g_stream_data.clear();
    g_reports.clear();
    g_last_report_text.clear();
    g_module_results.clear();
    g_release_index = 0;
    libc_reset();
    const GuestTableSet& t = SOFDEC_GUEST_TABLES;
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    const GuestFunctionRecord fakes[] = {
        {0x002879A8, 4, fake_error_report, "func_002879A8"},
        {0x00287A18, 4, fake_error_update, "func_00287A18"},
        {0x00287A58, 4, fake_set_callback, "func_00287A58"},
        {0x00287990, 4, fake_error_init, "func_00287990"},
        {0x00287BC8, 4, fake_handle_test, "func_00287BC8"},
        {0x00287C60, 4, plain<0x00287C60>, "func_00287C60"},
        {0x00287C78, 4, plain<0x00287C78>, "func_00287C78"},
        {0x00287718, 4, fake_version, "func_00287718"},
        {0x00286CA8, 4, fake_movie_info_setup, "func_00286CA8"},
        {0x00286CC0, 4, fake_movie_info_clear, "func_00286CC0"},
        {0x002842B0, 4, plain<0x002842B0>, "func_002842B0"},
        {0x00284580, 4, plain<0x00284580>, "func_00284580"},
        {0x002848A8, 4, plain<0x002848A8>, "func_002848A8"},
        {0x00284AB8, 4, fake_stream_entry, "func_00284AB8"},
        {0x002850A0, 4, fake_stream_word, "func_002850A0"},
        {0x002850C0, 4, fake_stream_count, "func_002850C0"},
        {0x00285750, 4, fake_data_request, "func_00285750"},
        {0x002857A8, 4, fake_data_release, "func_002857A8"},
        {0x00285838, 4, fake_flag_a, "func_00285838"},
        {0x00285858, 4, fake_set_flag_b, "func_00285858"},
        {0x00285878, 4, fake_flag_b, "func_00285878"},
        {0x00285898, 4, fake_stream_data, "func_00285898"},
        {0x00285B38, 4, fake_param49, "func_00285B38"},
        {0x00283ED0, 4, plain<0x00283ED0>, "func_00283ED0"},
        {0x0028A0A8, 4, plain<0x0028A0A8>, "func_0028A0A8"},
        {0x0028A130, 4, plain<0x0028A130>, "func_0028A130"},
        {0x00281110, 4, fake_player_report, "func_00281110"},
        {0x002784E8, 4, fake_muldiv, "func_002784E8"},
        {0x0026BF08, 4, fake_time_compare, "func_0026BF08"},
        {0x00272320, 4, fake_fill, "func_00272320"},
        {0x00271EB0, 4, fake_copy, "func_00271EB0"},
        {0x002904D0, 4, plain<0x002904D0>, "func_002904D0"},
        {0x00268608, 4, plain<0x00268608>, "func_00268608"},
        {0x0025A040, 4, plain<0x0025A040>, "func_0025A040"},
        {0x00269E28, 4, plain<0x00269E28>, "func_00269E28"},
        {0x00269E48, 4, plain<0x00269E48>, "func_00269E48"},
        {0x00269E80, 4, plain<0x00269E80>, "func_00269E80"},
        {0x00269E98, 4, plain<0x00269E98>, "func_00269E98"},
        {0x00269EC0, 4, plain<0x00269EC0>, "func_00269EC0"},
        {0x00269EE0, 4, plain<0x00269EE0>, "func_00269EE0"},
        {0x00269F20, 4, plain<0x00269F20>, "func_00269F20"},
        {0x00269F28, 4, plain<0x00269F28>, "func_00269F28"},
        {0x00269F38, 4, plain<0x00269F38>, "func_00269F38"},
        {0x0026B4B0, 4, plain<0x0026B4B0>, "func_0026B4B0"},
        {0x0026B700, 4, plain<0x0026B700>, "func_0026B700"},
        {0x0026B958, 4, plain<0x0026B958>, "func_0026B958"},
        {0x0026BBB0, 4, plain<0x0026BBB0>, "func_0026BBB0"},
        {0x0026BBB8, 4, plain<0x0026BBB8>, "func_0026BBB8"},
        {0x00104EB8, 4, plain<0x00104EB8>, "sceGsSyncPath"},
        {0x00105538, 4, plain<0x00105538>, "sceGsExecStoreImage"},
        {0x00105C90, 4, plain<0x00105C90>, "func_00105C90"},
        {0x00105BC8, 4, plain<0x00105BC8>, "func_00105BC8"},
    };
    records.insert(records.end(), std::begin(fakes), std::end(fakes));
    // Registers the same 9 * 16 addresses that module_descriptor writes.
    for (u32 m = 0; m < 9; ++m)
        for (u32 f = 0; f < 16; ++f) records.push_back({k_test_code + 0x100 * m + 4 * f, 4, fake_module_entry, "test_module"});
    install_more_fakes(this, records);
    // This h is the base fixture's member, not the handle of the same name in SfdServerTest.
    h.install(std::move(records));
    // The SFD library's state as its initialisation leaves it: no handles, a time unit.
    memset(g_ram + 0x0040F8B0, 0, 0x300);
    st<u32>(ctx(), sfd_time_unit, 60000);
    st<u32>(ctx(), sfd_guard_word, k_sfd_guard);
}

u32 SofdecTest::mem(u32 bytes) {
    u32 at = mem_next_;
    // Rounds up to 64, so 36 bytes advance by 64 and 100 by 128. A size of 0 does not advance, and
    // the next call returns the same address.
    mem_next_ += (bytes + 63) & ~63u;
    memset(g_ram + at, 0, bytes);
    return at;
}

void SofdecTest::put_string(u32 address, const std::string& text) {
    // Running to i == size() writes the terminating 0.
    for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), address + (u32)i, i < text.size() ? (u8)text[i] : 0);
}

std::string SofdecTest::get_string(u32 address) {
    char text[1024];
    guest_string(ctx(), address, text, sizeof text);
    return text;
}

u32 SofdecTest::create_handle(const std::vector<u32>& modules, u32 work_size) {
    u32 table = mem(36);
    // Slots past the end of the vector get 0, meaning no module; entries beyond nine are ignored.
    for (u32 m = 0; m < 9; ++m) st<u32>(ctx(), table + 4 * m, m < modules.size() ? modules[m] : 0);
    u32 params = mem(SfdCreateParams::size_of);
    // The spare 64 bytes leave room for aligning the handle upwards, while the size handed over
    // stays exactly work_size.
    u32 work = mem(work_size + 64);
    SfdCreateParams::module_table.set(ctx(), params, table);
    // Already a multiple of 32, so creation's rounding leaves it unchanged.
    SfdCreateParams::buffer.set(ctx(), params, 0x01000000);
    SfdCreateParams::work_area.set(ctx(), params, work);
    SfdCreateParams::work_size.set(ctx(), params, work_size);
    // Returns 0 when creation is refused, which some tests expect, so callers check it themselves.
    return run(ctx(), func_00292568, params, 0u);
}

}  // namespace sofdec_test
