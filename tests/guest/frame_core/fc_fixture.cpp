// The fakes and the fixture of fc_fixture.h.
#include "tests/guest/frame_core/fc_fixture.h"

#include <cmath>
#include <cstring>

#include "runtime/release.h"

// The generated table of the executable's guest functions: each executable names its own.
extern const GuestTableSet FC_GUEST_TABLES;

// The C library's floorf has no address in the European table: a host stand-in reached by name.
namespace guest {
// Unlike the fakes below, this one leaves no entry in g_calls, so a test cannot count or order
// calls to it.
GUEST_UNLISTED(floorf) { ret_f(ctx, std::floor(arg_f<0>(ctx))); }
}  // namespace guest

namespace fc_test {

using namespace guest;

// These globals are shared by the fakes and outlive a test; FrameCoreTest::SetUp empties them so
// that nothing carries over.
std::vector<Call> g_calls;
std::map<u32, u32> g_result;
std::map<u32, f32> g_result_f;
u32 g_fail_bytes;
std::vector<u32> g_freed;

namespace {
// Start of the next heap block. It only moves forward, so a freed block is not handed out again
// within a test and its address stays unique.
u32 g_heap_next;

// The fakes call this before doing their own work, so the arguments are seen as the caller passed
// them, and an array routine stands in g_calls ahead of the constructors it runs.
void record(GuestContext* ctx, u32 address) {
    Call c{address, {}, {}, reg(ctx, RA)};
    // Only the low 32 bits of each register are kept; a 64-bit argument, such as the one
    // fake_isnan takes, is recorded cut short.
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    for (int i = 0; i < 4; ++i) c.f[i] = ctx->fpr[12 + i];
    g_calls.push_back(c);
}

// Every other area's function: records its call and returns what the test set.
void recorder(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // Looked up with find because operator[] would add an entry for each address called.
    auto r = g_result.find(entry);
    // Both result registers are written on each call, so a caller reading either gets the test's
    // value or zero, not a leftover from earlier code.
    ret(ctx, r != g_result.end() ? r->second : 0u);
    auto f = g_result_f.find(entry);
    ret_f(ctx, f != g_result_f.end() ? f->second : 0.0f);
}

// ---- Game heap and the guest runtime's array routines ---------------------------------------------
void fake_alloc(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, heap_take(arg<0>(ctx)));
}
void fake_free(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // A null free is recorded as a call but does not enter g_freed, which therefore lists real
    // blocks only.
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}
void fake_array_construct(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // The arguments are copied out first because the constructor calls below load the same
    // registers with their own.
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), dtor = arg<2>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    if (block == 0) {
        ret(ctx, 0);
        return;
    }
    // A 16-byte header precedes the elements: size, count and destructor, with the fourth word
    // left as it was. fake_array_delete reads it back. With size 32 and count 3 the elements lie
    // at block + 16, + 48 and + 80.
    st<u32>(ctx, block + 0, size);
    st<u32>(ctx, block + 4, count);
    st<u32>(ctx, block + 8, dtor);
    for (u32 i = 0; i < count; ++i)
        if (ctor != 0) call_ptr(ctx, ctor, 0x00100008, block + 16 + size * i, 1u);
    // Set after the loop, since the constructors may leave their own result in $v0. The caller
    // gets the first element, not the block.
    ret(ctx, block + 16);
}
void fake_array_delete(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 first = arg<0>(ctx), run_dtors = arg<1>(ctx);
    if (first == 0) return;
    // The header is found by stepping back from the first element, so the pointer must be one that
    // fake_array_construct returned.
    u32 size = ld<u32>(ctx, first - 16), count = ld<u32>(ctx, first - 12), dtor = ld<u32>(ctx, first - 8);
    // Elements are destroyed last to first. Testing i before decrementing it keeps the unsigned
    // index right: a count of 3 visits 2, 1, 0 and a count of 0 visits nothing.
    if (run_dtors != 0 && dtor != 0)
        for (u32 i = count; i-- > 0;) call_ptr(ctx, dtor, 0x00100008, first + size * i, -1);
    // The start of the block is noted, the same address heap_take gave out. No call to a free
    // function is recorded for it, so tests must look in g_freed.
    g_freed.push_back(first - 16);
}
void fake_in_place_construct(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // The storage belongs to the caller, so no header is written and elements start at the given
    // address itself. The third argument is recorded but not used.
    u32 first = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    for (u32 i = 0; i < count; ++i) call_ptr(ctx, ctor, 0x00100008, first + size * i, 1u);
}
void fake_in_place_destroy(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // With no header to read, size and count come from the caller. They sit one argument earlier
    // here than in fake_in_place_construct.
    u32 first = arg<0>(ctx), dtor = arg<1>(ctx), size = arg<2>(ctx), count = arg<3>(ctx);
    for (u32 i = count; i-- > 0;) call_ptr(ctx, dtor, 0x00100008, first + size * i, -1);
}

// ---- The engine's VU0 maths and the C library's, on the host ---------------------------------------
struct V4 {
    f32 v[4];
};
V4 load(GuestContext* ctx, u32 a) {
    V4 x;
    for (int i = 0; i < 4; ++i) x.v[i] = ld_f(ctx, a + 4 * (u32)i);
    return x;
}
void store(GuestContext* ctx, u32 a, const V4& x) {
    for (int i = 0; i < 4; ++i) st_f(ctx, a + 4 * (u32)i, x.v[i]);
}
// Multiplies a row vector by a matrix whose row i starts at m + 16 * i. Row 3 is thus the
// translation, scaled by w: (1, 2, 3, 1) through an identity with row 3 set to (10, 20, 30, 1)
// gives (11, 22, 33, 1).
V4 times(GuestContext* ctx, const V4& v, u32 m) {
    V4 out{};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) out.v[j] += v.v[i] * ld_f(ctx, m + 16 * (u32)i + 4 * (u32)j);
    return out;
}
void fake_identity(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // Elements 0, 5, 10 and 15 are the diagonal of the 4x4 matrix.
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}
void fake_product(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // All four rows are worked out before any is stored, so the destination may be the same matrix
    // as either operand.
    V4 rows[4];
    for (u32 i = 0; i < 4; ++i) rows[i] = times(ctx, load(ctx, arg<1>(ctx) + 16 * i), arg<2>(ctx));
    for (u32 i = 0; i < 4; ++i) store(ctx, arg<0>(ctx) + 16 * i, rows[i]);
}
void fake_rotation_z(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 m = arg<0>(ctx);
    f32 a = arg_f<0>(ctx);
    // Only the four elements of the X-Y block are written; the caller must have filled in the
    // rest, for instance with the identity. In the row-vector convention a quarter turn takes +X
    // to +Y.
    st_f(ctx, m + 0, std::cos(a));
    st_f(ctx, m + 4, std::sin(a));
    st_f(ctx, m + 16, -std::sin(a));
    st_f(ctx, m + 20, std::cos(a));
    ret(ctx, m);
}
void fake_rotation_y(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 m = arg<0>(ctx);
    f32 a = arg_f<0>(ctx);
    // As for Z, the other twelve elements are left alone. The signs follow the row-vector
    // convention: a quarter turn takes +Z to +X and +X to -Z.
    st_f(ctx, m + 0, std::cos(a));
    st_f(ctx, m + 8, -std::sin(a));
    st_f(ctx, m + 32, std::sin(a));
    st_f(ctx, m + 40, std::cos(a));
    ret(ctx, m);
}
void fake_matrix_set(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 m = arg<0>(ctx);
    // The first eight elements arrive in $f12 to $f19, the other eight on the stack in 8-byte
    // slots: element 8 at $sp + 0, element 15 at $sp + 56. The stack words are copied as raw bits.
    for (u32 i = 0; i < 8; ++i) st_f(ctx, m + 4 * i, ctx->fpr[12 + i]);
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx, m + 32 + 4 * i, ld<u32>(ctx, reg(ctx, SP) + 8 * i));
    ret(ctx, m);
}
void fake_transform(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    // The vector is loaded and multiplied in full before the store, so source and destination may
    // be the same.
    store(ctx, arg<0>(ctx), times(ctx, load(ctx, arg<1>(ctx)), arg<2>(ctx)));
}
void fake_scale(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    V4 v = load(ctx, arg<1>(ctx));
    // All four components are scaled, w included, unlike the normalise, length and dot fakes,
    // which work on x, y and z.
    for (f32& c : v.v) c *= arg_f<0>(ctx);
    store(ctx, arg<0>(ctx), v);
}
void fake_normalise(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    V4 v = load(ctx, arg<0>(ctx));
    f32 n = std::sqrt(v.v[0] * v.v[0] + v.v[1] * v.v[1] + v.v[2] * v.v[2]);
    // A zero vector becomes zeros instead of being divided by zero, and w is kept: (3, 0, 4, 1)
    // becomes (0.6, 0, 0.8, 1).
    for (int i = 0; i < 3; ++i) v.v[i] = n > 0 ? v.v[i] / n : 0.0f;
    store(ctx, arg<0>(ctx), v);
    ret(ctx, arg<0>(ctx));
}
void fake_length(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    V4 v = load(ctx, arg<0>(ctx));
    ret_f(ctx, std::sqrt(v.v[0] * v.v[0] + v.v[1] * v.v[1] + v.v[2] * v.v[2]));
}
void fake_dot(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    V4 a = load(ctx, arg<0>(ctx)), b = load(ctx, arg<1>(ctx));
    ret_f(ctx, a.v[0] * b.v[0] + a.v[1] * b.v[1] + a.v[2] * b.v[2]);
}
void fake_fmodf(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret_f(ctx, std::fmod(arg_f<0>(ctx), arg_f<1>(ctx)));
}
void fake_acosf(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret_f(ctx, std::acos(arg_f<0>(ctx)));
}
void fake_to_double(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    f64 d = (f64)arg_f<0>(ctx);
    // The double is returned as its bit pattern in the integer result register, the form in which
    // fake_isnan takes its argument.
    u64 bits;
    memcpy(&bits, &d, 8);
    ret64(ctx, bits);
}
void fake_isnan(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u64 bits = arg64<0>(ctx);
    // A NaN has all exponent bits set and a nonzero mantissa; the second test keeps infinity from
    // counting as one.
    ret(ctx, (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull && (bits & 0x000FFFFFFFFFFFFFull) != 0);
}

// Addresses of other areas' functions the two folders call: each gets the recorder.
const u32 k_recorded[] = {
    0x00100220, 0x00100230, 0x001002C0, 0x00137600, 0x001285D8, 0x00141B60, 0x00141EB0, 0x00142070, 0x001419B0,
    0x00141AA0, 0x00142C10, 0x0014AEC0, 0x0014C680, 0x0014CFE0, 0x0014E7A0, 0x00150D60, 0x00151560, 0x00151A40,
    0x00151A90, 0x00152580, 0x00152AA0, 0x00152AF0, 0x00152C80, 0x00152C90, 0x00152CC0, 0x00152CF0, 0x00152D20,
    0x00153590, 0x001536F0, 0x001538E0, 0x00153B70, 0x00153C00, 0x00153D70, 0x00154F40, 0x00155040, 0x00155540,
    0x001553A0, 0x001559F0, 0x001565B0, 0x001568A0, 0x00156870, 0x00156990, 0x001569F0, 0x00156AD0, 0x00156E60,
    0x00156FB0, 0x00157010, 0x00157040, 0x001575C0, 0x00157630, 0x00157FA0, 0x00157FC0, 0x00158220, 0x00158340,
    0x00158A60, 0x001593A0, 0x0015AE40, 0x0015C070, 0x0015C310, 0x0015C8D0, 0x0015CDD0, 0x0015CEB0, 0x0015D9C0,
    0x0015DA60, 0x0015E0B0, 0x0015EB20, 0x0015EC20, 0x001623C0, 0x00162290, 0x001626E0, 0x0016F2F0, 0x0016F380,
    0x0016F410, 0x0016F600, 0x0016F6B0, 0x0016FA60, 0x0016FE30, 0x00170010, 0x00170D00, 0x00172310, 0x00172D00,
    0x001735D0, 0x0017BE30, 0x001B5FF0, 0x001B60C0, 0x001B62D0, 0x001B6630, 0x001B6E30, 0x001B7260, 0x001B73F0,
    0x001B7C80, 0x001B7D80, 0x001B8750, 0x001B8A80, 0x001B8B40, 0x001B8C20, 0x001CA3B0, 0x001CA510, 0x001CA560,
    0x001CA720, 0x001CA7F0, 0x001CA960, 0x001E1220, 0x001E11B0, 0x001E12F0, 0x001E1400, 0x001E1480, 0x001E15E0,
    0x001E1690, 0x001E1CE0, 0x001E2470, 0x001E2670, 0x001E2BC0, 0x001E2D80, 0x001E2FB0, 0x001E3270, 0x001E3560,
    0x001E3E70, 0x001E5060, 0x001E50B0, 0x001E51A0, 0x001E5210, 0x001E5250, 0x001E5710, 0x001E5A70, 0x001E6290,
    0x001E6920, 0x001E79E0, 0x001E7F50, 0x001F2090, 0x001F22E0, 0x001F2320, 0x001F2450, 0x001F2640, 0x0022ABE0,
    0x0022ACF0, 0x0022ADD0, 0x0022AE60, 0x00237340, 0x0023BA80, 0x0023C660, 0x0023FC00, 0x0023FC10, 0x0023FC20,
    0x0023FC40, 0x00240930, 0x00240980, 0x002407A0, 0x002A0330, 0x002A1130, 0x002A18A0, 0x002A1A60, 0x002A1E20,
    0x002A25B0, 0x002A2670, 0x002A27A0, 0x002A27F0, 0x002A3210, 0x002A35D0, 0x002A3600, 0x002A36E0, 0x002A4140,
    0x002A44B0, 0x002A46D0, 0x002A49A0, 0x002A5950, 0x002A59A0, 0x002A8210, 0x002A84D0, 0x002A8FB0, 0x002A9030,
    0x002AADE0, 0x002AAE30, 0x002AB090, 0x002AB240, 0x002AB2A0, 0x002B0520, 0x002B0FA0, 0x002B12E0, 0x002B1310,
    0x002B1350, 0x002B1430, 0x002B2950, 0x002B2960, 0x002B29C0, 0x002B2A20, 0x002B2A80, 0x002B2BB0, 0x002B62F0,
    0x002B7C20, 0x002BD880, 0x002BD950, 0x002BF970, 0x002BF9A0, 0x002BF9D0, 0x002BFA40, 0x002BFA80, 0x002BFF50,
    0x002BFF60, 0x002C0480, 0x002C0490, 0x002C1F90, 0x002C38F0, 0x002C3900, 0x002C5080, 0x002C5110, 0x002C52D0,
    0x002C6890, 0x002C68D0, 0x002C6960, 0x002D2960, 0x002D9CD0, 0x002D9D90, 0x002E1DB0, 0x0030C7F0, 0x0030C930,
    0x0030CBF0, 0x003239A0, 0x003239C0, 0x003239E0, 0x00351040, 0x003638D0, 0x003B7880, 0x00194460, 0x00194960,
    // The seventeen mesh draw classes and the stream routines are faked by the mesh tests.
};

struct Special {
    u32 address;
    GuestFunction fn;
};
const Special k_special[] = {
    {0x00100670, fake_alloc},           {0x00100530, fake_alloc},           {0x00100320, fake_alloc},
    {0x001004B0, fake_free},            {0x00100430, fake_free},            {0x00102580, fake_array_construct},
    {0x001022C0, fake_array_delete},    {0x001023D0, fake_in_place_construct}, {0x00102360, fake_in_place_destroy},
    {0x002AC130, fake_identity},        {0x002ABB90, fake_product},         {0x002ABFE0, fake_rotation_z},
    {0x002AC040, fake_rotation_y},      {0x002AC180, fake_matrix_set},      {0x002ACE80, fake_transform},
    {0x002ACFD0, fake_scale},           {0x002AD410, fake_normalise},       {0x002AD340, fake_length},
    {0x002AD2E0, fake_dot},             {0x0011F8C8, fake_fmodf},           {0x0011F880, fake_acosf},
    {0x00121728, fake_to_double},       {0x0011EE20, fake_isnan},
};

// Builds the function table for one release: the program's own functions first, then fakes at
// addresses still free. The same address lists serve both releases.
void install(testing_support::GuestHarness& h, int release) {
    const GuestTableSet& t = FC_GUEST_TABLES;
    std::vector<GuestFunctionRecord> records(t.table[release], t.table[release] + t.count[release]);
    std::vector<u32> taken;
    for (const GuestFunctionRecord& r : records) taken.push_back(r.address);
    auto add = [&](u32 address, GuestFunction fn) {
        for (u32 a : taken)
            if (a == address) return;  // the folder's own function stays
        // Only where the program has the function in this release: a call into nothing stays one.
        if (!testing_support::fake_allowed(release, address)) return;
        records.push_back({address, 4, fn, "fake"});
        taken.push_back(address);
    };
    // The order matters because add keeps the first entry at an address: a fake with behaviour
    // wins over the plain recorder if both lists name it.
    for (const Special& s : k_special) add(s.address, s.fn);
    for (u32 a : k_recorded) add(a, recorder);
    // Each of the 16 class tables gets 64 recorders, one per 4-byte slot, from slot_fn(0, 0) =
    // 0x00020000 to slot_fn(15, 0xFC) = 0x00020FFC.
    for (u32 i = 0; i < k_tables; ++i)
        for (u32 off = 0; off < 0x100; off += 4) add(slot_fn(i, off), recorder);
    h.install(std::move(records));
}
}  // namespace

void recording_fake(GuestContext* ctx, u32 entry) { recorder(ctx, entry); }

u32 heap_take(u32 bytes) {
    // The exact size asked for is compared, before rounding: failing 20 bytes does not fail a
    // request for 32.
    if (g_fail_bytes != 0 && bytes == g_fail_bytes) return 0;
    u32 block = g_heap_next;
    u32 rounded = (bytes + 31) & ~31u;
    // Sizes round up to 32, so 20 takes 32 and 33 takes 64. A request for 0 bytes still advances
    // by 32, which keeps its address distinct from the next block's.
    g_heap_next += rounded ? rounded : 32;
    memset(g_ram + block, 0xCD, rounded);  // fresh heap memory is not zero
    return block;
}

std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

size_t count_of(u32 address) { return calls_to(address).size(); }

// For example, order_of({A, B}) over the calls B, A, C, B gives 1, 0, 1; calls to addresses not
// listed are skipped.
std::vector<u32> order_of(std::initializer_list<u32> of) {
    std::vector<u32> out;
    for (const Call& c : g_calls) {
        u32 i = 0;
        for (u32 a : of) {
            if (a == c.address) out.push_back(i);
            ++i;
        }
    }
    return out;
}

void FrameCoreTest::SetUp() {
    // Memory is wiped first because the class tables written further down live in it.
    memset(g_ram, 0, GUEST_RAM_SIZE);
    g_calls.clear();
    g_result.clear();
    g_result_f.clear();
    g_freed.clear();
    g_fail_bytes = 0;
    g_heap_next = k_heap_base;
    g_release_index = 0;
    g_release_addresses = g_release_address_rows[0];
    h.reset_context();
    install(h, 0);
    for (u32 i = 0; i < k_tables; ++i)
        for (u32 off = 0; off < 0x100; off += 4) st<u32>(ctx(), class_table(i) + off, slot_fn(i, off));
    class_slots(k_task_table, k_task_slots);
    st<u32>(ctx(), k_angle_table + 8, 0x0013B000);
    st<u32>(ctx(), k_angle_table + 12, 0x0013AF50);
}

// Changes the release and the function table only: guest memory, recorded calls, set results and
// the heap position carry on from before the switch.
void FrameCoreTest::use_japanese() {
    g_release_index = 1;
    g_release_addresses = g_release_address_rows[1];
    install(h, 1);
}

u32 FrameCoreTest::mem(u32 bytes) {
    u32 at = mem_next_;
    // Blocks are spaced in multiples of 16, so 20 bytes take 32. They grow from 0x00C00000 towards
    // the heap at k_heap_base, so one test's blocks must total less than 4 MiB.
    mem_next_ += (bytes + 15) & ~15u;
    memset(g_ram + at, 0, bytes);
    return at;
}

// A virtual call through the table then shows up in g_calls under the slot's address: offset 8
// with i = 15 is recorded as 0x00020F08.
void FrameCoreTest::class_slots(u32 table, u32 i) {
    for (u32 off = 0; off < 0x100; off += 4) st<u32>(ctx(), table + off, slot_fn(i, off));
}

u32 FrameCoreTest::object(u32 bytes, u32 vtable_offset, u32 table) {
    u32 o = mem(bytes);
    // Only the table pointer is set; every other field stays zero for the test to fill.
    st<u32>(ctx(), o + vtable_offset, class_table(table));
    return o;
}

}  // namespace fc_test
