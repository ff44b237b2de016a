// The fixture of the second half's tests: the generic fake, the working stand-ins and the builders.
#include "tests/guest/sfd_core/sfd_fixture.h"

#include <cstdio>
#include <cstring>
#include <map>

// The generated table of the executable's guest functions.
extern const GuestTableSet SFD_GUEST_TABLES;

namespace sfd_test {

namespace {

// The fakes are plain functions without a fixture pointer, so those that need the lock counters,
// the message list or new_sj reach the running test through this. It is valid from SetUp to
// TearDown.
SfdTest* g_test = nullptr;
// Calls stand here in the order they were made; calls() and order() filter this list.
std::vector<Call> g_calls;
// A plain return value for an address, looked up after g_behaviours and thus hidden by a behaviour
// for the same address.
std::map<u32, u32> g_answers;
std::map<u32, SfdTest::Behaviour> g_behaviours;

// The addresses of the other areas' functions that this half calls, each served by the generic
// fake: the player's first half, the upper modules, the CRI layers and the MPEG layer.
constexpr u32 k_foreign[] = {
    0x24BEC0, 0x24C070, 0x24C150, 0x24D7B8, 0x24D7C8, 0x24E260, 0x24EE58, 0x24EE70, 0x253020, 0x2530B0, 0x253138,
    0x2532C8, 0x253338, 0x2533C0, 0x253400, 0x253468, 0x2534F0, 0x2535F8, 0x253690, 0x253770, 0x253F18, 0x253FC8,
    0x254030, 0x254090, 0x2544F0, 0x254B58, 0x254FE0, 0x255470, 0x255608, 0x2556F8, 0x255A78, 0x255E48, 0x255ED0,
    0x255F58, 0x2560F0, 0x256258, 0x256410, 0x2564C0, 0x256788, 0x256D78, 0x256F88, 0x257278, 0x2574E8, 0x257538,
    0x2575C8, 0x257738, 0x257A60, 0x257AF8, 0x257B38, 0x261A40, 0x261B48, 0x261B98, 0x261BA0, 0x261BC8, 0x261DA0,
    0x261E08, 0x261F30, 0x261F60, 0x261F90, 0x262020, 0x2620B8, 0x262150, 0x2621E8, 0x262250, 0x2622F8, 0x2624A8,
    0x266090, 0x266110, 0x2669B8, 0x266A28, 0x266AA8, 0x266B28, 0x2675B0, 0x2676B0, 0x2683C8, 0x268608, 0x269118,
    0x269130, 0x269148, 0x269160, 0x269178, 0x269190, 0x2691C0, 0x2691D8, 0x2691F0, 0x269208, 0x2692F0, 0x269558,
    0x269660, 0x269720, 0x2698A0, 0x269C38, 0x269C78, 0x269CD0, 0x269D78, 0x269D90, 0x271EB0, 0x272320, 0x272450,
    0x2724A0, 0x2724F0, 0x272540, 0x274150, 0x274298, 0x274300, 0x2743B0, 0x274448, 0x2744D8, 0x2745E0, 0x274708,
    0x274878, 0x274A18, 0x274A68, 0x274C00, 0x275CE0, 0x275E88, 0x276150, 0x2779C0, 0x277E10, 0x278040, 0x278158,
    0x2784E8, 0x2786B0, 0x278B20, 0x278E68, 0x2795E8, 0x279748, 0x279790, 0x2798E0, 0x279970, 0x279D30, 0x279D80,
    0x279DD8, 0x279E40, 0x27A498, 0x27A518, 0x27A810, 0x27ABE0, 0x27AFD0, 0x27B2A0, 0x27B3B8, 0x27B438, 0x27B628,
    0x27B728, 0x27BB18, 0x27BCE8, 0x27BDE0, 0x27C148, 0x27C188, 0x27C3B0, 0x27C5F8, 0x27C6F8, 0x27C900, 0x27C958,
    0x27C9D0, 0x27CC60, 0x27CDD8, 0x27D0D0, 0x27D0E8, 0x27D100, 0x27D108, 0x27D110, 0x27D198, 0x27D6B0, 0x27E5B0,
    0x27E5D0, 0x27E5E8, 0x27E628, 0x27EC48, 0x27ECD8, 0x27ED20, 0x27F0D8, 0x27FFB8, 0x28B0F0, 0x28B258, 0x28B9A0,
    0x28E3A8, 0x28E8E0, 0x28F2F0, 0x2904E0, 0x290A90, 0x290B00, 0x290B60, 0x290E40, 0x291488, 0x2914F8, 0x291518,
    0x291540, 0x2915A8, 0x292B08, 0x293288, 0x293338, 0x2933F0, 0x2934C0, 0x2935E0, 0x2938E0, 0x2946E8, 0x294700,
    0x294868, 0x294A30, 0x294CB8, 0x294E00, 0x294E10, 0x2954B8, 0x295518, 0x295590, 0x295618, 0x295A48, 0x295E50,
    0x296330, 0x2969F8, 0x296A90, 0x297128, 0x297178, 0x297190, 0x2971A8, 0x2971C0, 0x2971D8, 0x2971F8, 0x297318,
    0x297320, 0x297338, 0x297350, 0x297368, 0x297380, 0x297390, 0x297398, 0x2973A0, 0x2973F8, 0x297DE8, 0x2984F0,
    0x298580, 0x2985C8, 0x298690, 0x2987E0, 0x2988D0, 0x298940, 0x298BD0, 0x2990E0, 0x2996A8, 0x29A480, 0x29A4F8,
    0x29A968, 0x29A978, 0x29A9A8, 0x29A9C8, 0x29AA88, 0x29AB20, 0x29AB70, 0x29AB88, 0x29ABA0, 0x29ABC0, 0x29ABD8,
    0x29ABF0, 0x29AC30, 0x29AC58, 0x29AC60, 0x29AC68, 0x29AC70, 0x29AC78, 0x29AC80, 0x29ADE8, 0x29AE40, 0x29AE58,
    0x29AEA0, 0x29AEC0, 0x29AEE0, 0x29AF00, 0x29AF20, 0x29AF40, 0x29AF60, 0x29AF80, 0x29AFA0, 0x29AFC0, 0x29AFE0,
    0x29C560, 0x29C638, 0x29C790, 0x29C800, 0x29C970,
    // Called by the first half alone, for the tests that link the whole folder.
    0x296370, 0x29AC48, 0x29A9D8,
};
// Header reader accessors of the upper modules, reached through computed calls.
constexpr u32 k_accessors[] = {0x298D78, 0x298DC8, 0x298E18, 0x298E68, 0x298FA0, 0x298FF0, 0x299040, 0x299090, 0x299148,
                               0x299198, 0x2991E8, 0x2993F0, 0x299460, 0x2994E0, 0x299550, 0x2995C0, 0x299630, 0x299758,
                               0x2997C8, 0x299838, 0x2998A8, 0x299918, 0x299990, 0x299A00, 0x299A88};

// Arguments are saved by value on entry. Memory behind a pointer argument is not saved, so a test
// that reads it later sees what it holds by then.
void record(GuestContext* ctx, u32 address) {
    Call c{address, {}, ctx->fpr[12]};
    for (int i = 0; i < 8; ++i) c.a[i] = ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}

// The call is recorded before anything else, so a replaced behaviour still shows up in calls(). A
// behaviour has to set its own return value; without a behaviour or an answer the result is 0.
void generic(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    auto b = g_behaviours.find(entry);
    if (b != g_behaviours.end()) return b->second(ctx);
    auto a = g_answers.find(entry);
    ret(ctx, a != g_answers.end() ? a->second : 0);
}

// ---- Sj fake: +0 table, +4 area, +8 size, +12/+16 lane 0 start and length, +20/+24 lane 1,
// +28 type identifier. Positions grow; addresses wrap at the size. ------------------------------
constexpr u32 k_sj_slots = 0x00001000;
// Lane 0 starts at +12 and lane 1 at +20, each a start word followed by a length word. The mask
// keeps odd lane numbers on lane 1.
KV_INLINE u32 lane_at(u32 sj, u32 lane) { return sj + 12 + 8 * (lane & 1); }

// Spoils the type identifier, so that an object used after its destruction no longer passes for a
// ring or a memory one. Its memory is not given back.
void sj_destroy(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    st<u32>(ctx, arg<0>(ctx) + 28, 0xDEAD);
}
void sj_type(GuestContext* ctx, u32 entry) { ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 28)); }
// Returns the object to the state new_sj gives it: the whole size in lane 0 and nothing in lane 1.
void sj_reset(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 sj = arg<0>(ctx);
    st<u32>(ctx, sj + 12, 0);
    st<u32>(ctx, sj + 16, ld<u32>(ctx, sj + 8));
    st<u32>(ctx, sj + 20, 0);
    st<u32>(ctx, sj + 24, 0);
}
void sj_take(GuestContext* ctx, u32 entry) {
    u32 sj = arg<0>(ctx), lane = lane_at(sj, arg<1>(ctx)), most = arg<2>(ctx), chunk = arg<3>(ctx);
    u32 size = ld<u32>(ctx, sj + 8), start = ld<u32>(ctx, lane), length = ld<u32>(ctx, lane + 4);
    // A chunk must be contiguous, so it stops at the end of the area. With size 100, start 90,
    // length 50 and most 30 the caller gets 10 bytes, and the next call goes on at offset 0. The
    // size must not be zero.
    u32 k = std::min(std::min(most, length), size - start % size);
    st<u32>(ctx, chunk, ld<u32>(ctx, sj + 4) + start % size);
    st<u32>(ctx, chunk + 4, k);
    st<u32>(ctx, lane, start + k);
    st<u32>(ctx, lane + 4, length - k);
}
// Undoes the tail of a take. The chunk's size is used and its address is not, so it must be the
// part taken last: after taking 10 bytes from position 0, returning 4 leaves the start at 6.
void sj_return(GuestContext* ctx, u32 entry) {
    u32 sj = arg<0>(ctx), lane = lane_at(sj, arg<1>(ctx)), k = ld<u32>(ctx, arg<2>(ctx) + 4);
    st<u32>(ctx, lane, ld<u32>(ctx, lane) - k);
    st<u32>(ctx, lane + 4, ld<u32>(ctx, lane + 4) + k);
}
// Adds to the end of a lane: the length grows and the start stays. Data moves by a take from one
// lane and a put of the same chunk into the other.
void sj_put(GuestContext* ctx, u32 entry) {
    u32 sj = arg<0>(ctx), lane = lane_at(sj, arg<1>(ctx)), k = ld<u32>(ctx, arg<2>(ctx) + 4);
    st<u32>(ctx, lane + 4, ld<u32>(ctx, lane + 4) + k);
}
void sj_count_fake(GuestContext* ctx, u32 entry) { ret(ctx, ld<u32>(ctx, lane_at(arg<0>(ctx), arg<1>(ctx)) + 4)); }

// ---- Working stand-ins --------------------------------------------------------------------------
void condition_get(GuestContext* ctx, u32 entry) {
    u32 h = arg<0>(ctx), n = arg<1>(ctx);
    // A null handle reads the library's default conditions in sfd_work instead of a handle's own
    // table.
    ret(ctx, ld<u32>(ctx, (h != 0 ? h + SfdHandle::word_table : sfd_work) + 4 * n));
}
// There is no null case here as in condition_get, so the handle must be a real one.
void condition_set(GuestContext* ctx, u32 entry) {
    st<u32>(ctx, arg<0>(ctx) + SfdHandle::word_table + 4 * arg<1>(ctx), arg<2>(ctx));
    ret(ctx, 0);
}
void lock(GuestContext* ctx, u32) {
    ++g_test->lock_depth;
    // This count does not go down in unlock, so a test can tell that a lock was taken even after
    // it has been released.
    ++g_test->locks_taken;
}
void unlock(GuestContext* ctx, u32) { --g_test->lock_depth; }
// Keeps the message text itself. SetUp makes each text spell its own address, which is what
// reported() compares.
void error_entry(GuestContext* ctx, u32 entry) {
    char text[300];
    guest_string(ctx, arg<0>(ctx), text, sizeof text);
    g_test->messages.push_back(text);
}
// Start-code classes of the system layer and of the video layer, as the MPEG layer gives them.
u32 system_class(u32 code) {
    if (code == 0x1BA) return 0x10000;
    if (code == 0x1BB) return 0x20000;
    if (code >= 0x1BC && code <= 0x1FF) return 0x40000;
    if (code == 0x1B9) return 0x80000;
    return 0;
}
u32 video_class(u32 code) {
    if (code == 0x100) return 4;
    // Code 0x101 has bits 1 and 2, so mask 1 finds it together with 0x102 to 0x1AF, while mask 2
    // finds 0x101 alone.
    if (code == 0x101) return 3;
    if (code >= 0x102 && code <= 0x1AF) return 1;
    switch (code) {
    case 0x1B2: return 32;
    case 0x1B3: return 64;
    case 0x1B5: return 16;
    case 0x1B7: return 128;
    case 0x1B8: return 8;
    }
    return 0;
}
void system_class_fake(GuestContext* ctx, u32) { ret(ctx, system_class(sfd_be32(ctx, arg<0>(ctx)))); }
void video_class_fake(GuestContext* ctx, u32) { ret(ctx, video_class(sfd_be32(ctx, arg<0>(ctx)))); }
// func_00274C00 (data, length, mask): the first start code of a wanted video class, or 0.
void video_scan(GuestContext* ctx, u32) {
    u32 data = arg<0>(ctx), mask = arg<2>(ctx);
    s32 length = arg<1, s32>(ctx);
    // The four bytes must lie inside the data: length 5 tries offsets 0 and 1, and a length below
    // 4 tries none. A start code cut off by the end is not found.
    for (s32 i = 0; i + 4 <= length; ++i)
        if (video_class(sfd_be32(ctx, data + (u32)i)) & mask) return ret(ctx, data + (u32)i);
    ret(ctx, 0);
}
// func_0028B0F0 (region, mask, out class): the last start code of a wanted class (second piece,
// then the seam, then the first piece).
void video_scan_back(GuestContext* ctx, u32) {
    u32 region = arg<0>(ctx), mask = arg<1>(ctx), out = arg<2>(ctx);
    u32 a = ld<u32>(ctx, region), b = ld<u32>(ctx, region + 8);
    s32 la = ld<s32>(ctx, region + 4), lb = ld<s32>(ctx, region + 12);
    // Joining both pieces lets one backward loop cover the seam, while each byte keeps its guest
    // address.
    std::vector<std::pair<u32, u8>> all;  // the data as (address, byte)
    for (s32 i = 0; i < la; ++i) all.push_back({a + (u32)i, ld<u8>(ctx, a + (u32)i)});
    for (s32 i = 0; i < lb; ++i) all.push_back({b + (u32)i, ld<u8>(ctx, b + (u32)i)});
    // The signed index matters: with fewer than four bytes in all it starts below zero and the
    // loop does not run.
    for (s32 i = (s32)all.size() - 4; i >= 0; --i) {
        u32 code = (u32)all[i].second << 24 | (u32)all[i + 1].second << 16 | (u32)all[i + 2].second << 8 | all[i + 3].second;
        u32 c = video_class(code);
        if (c & mask) {
            st<u32>(ctx, out, c);
            // The address is that of the code's first byte. With 10 bytes in the first piece and a
            // code starting at index 8, this is a + 8, although its last two bytes lie in the
            // second piece.
            return ret(ctx, all[i].first);
        }
    }
    st<u32>(ctx, out, 0);
    ret(ctx, 0);
}
void copy_fake(GuestContext* ctx, u32 entry) {
    u32 to = arg<0>(ctx), from = arg<1>(ctx), n = arg<2>(ctx);
    // Copies upwards byte by byte, so an overlapping destination above the source would read bytes
    // already overwritten.
    for (u32 i = 0; i < n; ++i) st<u8>(ctx, to + i, ld<u8>(ctx, from + i));
    ret(ctx, to);
}
void fill_fake(GuestContext* ctx, u32 entry) {
    // The third argument counts words, not bytes: 3 fills 12 bytes.
    for (u32 i = 0; i < arg<2>(ctx); ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, arg<1>(ctx));
}
void muldiv_fake(GuestContext* ctx, u32) {
    // The product needs 64 bits: 90000 * 30000 is 2700000000, too large for s32, yet divided by
    // 1000 it gives 2700000.
    s64 p = (s64)arg<0, s32>(ctx) * arg<1, s32>(ctx);
    s32 c = arg<2, s32>(ctx);
    // Division by zero saturates by the sign of the product, and a zero product counts as
    // positive.
    ret(ctx, c == 0 ? (p < 0 ? 0x80000000u : 0x7FFFFFFFu) : (u32)(s32)(p / c));
}
void split_fake(GuestContext* ctx, u32 entry) {
    u32 chunk = arg<0>(ctx), n = arg<1>(ctx), first = arg<2>(ctx), second = arg<3>(ctx);
    // Both words are read before anything is written, so either output may be the input chunk
    // itself. Splitting {0x1000, 100} at 30 gives {0x1000, 30} and {0x101E, 70}. n must not exceed
    // the size, or the second size wraps.
    u32 address = ld<u32>(ctx, chunk), size = ld<u32>(ctx, chunk + 4);
    st<u32>(ctx, second, address + n);
    st<u32>(ctx, second + 4, size - n);
    st<u32>(ctx, first, address);
    st<u32>(ctx, first + 4, n);
}
void ring_create(GuestContext* ctx, u32 entry) {
    ret(ctx, g_test->new_sj(arg<0>(ctx), arg<1>(ctx), k_sj_ring_type));
}
void memory_create(GuestContext* ctx, u32 entry) {
    ret(ctx, g_test->new_sj(arg<0>(ctx), arg<1>(ctx), k_sj_memory_type));
}
// func_00268608 (region {address, size}, tag, end tag, out {address, size}): chunks of a 16-byte
// head (7-character tag, size word at +12) and their data.
void chunk_search(GuestContext* ctx, u32 entry) {
    u32 region = arg<0>(ctx), tag = arg<1>(ctx), end = arg<2>(ctx), out = arg<3>(ctx);
    // The output is cleared first, so a failed search leaves address and size zero.
    st<u32>(ctx, out, 0);
    st<u32>(ctx, out + 4, 0);
    u32 at = ld<u32>(ctx, region), stop = at + ld<u32>(ctx, region + 4);
    auto same = [&](u32 a, u32 t) {
        // Seven characters are compared; the eighth byte of the tag field is ignored.
        for (u32 i = 0; i < 7; ++i)
            if (ld<u8>(ctx, a + i) != ld<u8>(ctx, t + i)) return false;
        return true;
    };
    while (at + 16 <= stop) {
        // The end tag is tested before the wanted one, so chunks behind it are not found. A zero
        // end pointer searches the whole region.
        if (end != 0 && same(at, end)) break;
        u32 size = ld<u32>(ctx, at + 12);
        if (same(at, tag)) {
            st<u32>(ctx, out, at + 16);
            st<u32>(ctx, out + 4, size);
            return ret(ctx, 1);
        }
        // The size word excludes the head: a chunk of 32 data bytes puts the next head 48 bytes
        // further on.
        at += 16 + size;
    }
    ret(ctx, 0);
}
// The callbacks are installed with this directly, not through generic, so on() and answer() have
// no effect on them.
void recorder(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, 0);
}

}  // namespace

// ---- The fixture --------------------------------------------------------------------------------
void SfdTest::SetUp() {
    // The call list, answers and behaviours are file-level and outlive a test, so they are emptied
    // here. RAM is cleared before anything below writes tables or strings into it.
    g_test = this;
    g_calls.clear();
    g_answers.clear();
    g_behaviours.clear();
    g_release_index = 0;
    memset(g_ram, 0, GUEST_RAM_SIZE);
    libc_reset();
    const GuestTableSet& t = SFD_GUEST_TABLES;
    std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
    // A function the test links runs in place of its fake (the whole folder links the first half).
    auto built = [&](u32 a) {
        for (s32 i = 0; i < t.count[0]; ++i)
            if (t.table[0][i].address == a) return true;
        return false;
    };
    // Behaviours and answers act through generic, so they work for addresses that get a fake here
    // or through fake_at. A linked function ignores them.
    for (u32 a : k_foreign)
        if (!built(a)) records.push_back({a, 4, generic, "fake"});
    for (u32 a : k_accessors)
        if (!built(a)) records.push_back({a, 4, generic, "accessor"});
    // The working stand-ins are the generic fake's default behaviours, which a test may replace.
    auto replace = [&](u32 address, GuestFunction fn) { g_behaviours[address] = [fn, address](GuestContext* c) { fn(c, address); }; };
    // These addresses are all in k_foreign, which is what lets generic find the behaviours. A test
    // replaces one with on(); answer() would stay hidden behind it.
    replace(0x294A30, condition_get);
    replace(0x294868, condition_set);
    replace(0x269118, lock);
    replace(0x269130, unlock);
    replace(0x2692F0, error_entry);
    replace(0x274150, system_class_fake);
    replace(0x274A68, video_class_fake);
    replace(0x274C00, video_scan);
    replace(0x28B0F0, video_scan_back);
    replace(0x271EB0, copy_fake);
    replace(0x272320, fill_fake);
    replace(0x2784E8, muldiv_fake);
    replace(0x2683C8, split_fake);
    replace(0x266B28, ring_create);
    replace(0x266110, memory_create);
    replace(0x268608, chunk_search);
    // The order is the layout of the guest's function table: destroy at +12, type at +16, then
    // reset, take, return, put and count at +36. Changing it would send guest calls to the wrong
    // fake.
    const GuestFunction sj_fns[] = {sj_destroy, sj_type, sj_reset, sj_take, sj_return, sj_put, sj_count_fake};
    for (u32 i = 0; i < 7; ++i) {
        records.push_back({k_sj_slots + 16 * i, 4, sj_fns[i], "sj"});
        st<u32>(ctx(), k_sj_table + 12 + 4 * i, k_sj_slots + 16 * i);
    }
    for (u32 a : {k_callback_a, k_callback_b, k_callback_c}) records.push_back({a, 4, recorder, "callback"});
    h.install(std::move(records));
    char text[16];
    // Each text, such as @4AF010, takes seven characters and a zero, exactly the step of 8, so
    // neighbours do not overwrite each other. A message address must be a multiple of 8 to read
    // back as its own name.
    for (u32 a = 0x004AF000; a < 0x004B1100; a += 8) {
        snprintf(text, sizeof text, "@%06X", a);
        put_string(a, text);
    }
    messages.clear();
}

void SfdTest::TearDown() {
    g_test = nullptr;
}

// Gives an address outside the two lists the same recording fake, so that on(), answer() and
// calls() work for it too.
void SfdTest::fake_at(u32 address) { h.add(address, generic, "fake"); }
void SfdTest::on(u32 address, Behaviour b) { g_behaviours[address] = std::move(b); }
void SfdTest::answer(u32 address, u32 v) { g_answers[address] = v; }
std::vector<Call> SfdTest::calls(u32 address) const {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}
// Drops the calls recorded so far and leaves answers and behaviours in place.
void SfdTest::forget_calls() { g_calls.clear(); }
// Repeated calls appear repeatedly, so comparing with a full list also checks how often each
// address was called. List an address once, or each of its calls is counted twice.
std::vector<u32> SfdTest::order(const std::vector<u32>& addresses) const {
    std::vector<u32> out;
    for (const Call& c : g_calls)
        for (u32 a : addresses)
            if (c.address == a) out.push_back(a);
    return out;
}

u32 SfdTest::mem(u32 bytes, u32 align) {
    // Rounds up to the alignment, which must be a power of two: 0x1005 with 16 becomes 0x1010.
    // Blocks are not given back during a test.
    next_ = (next_ + align - 1) & ~(align - 1);
    u32 at = next_;
    next_ += bytes;
    return at;
}
void SfdTest::put_bytes(u32 address, const std::vector<u8>& b) {
    for (size_t i = 0; i < b.size(); ++i) st<u8>(ctx(), address + (u32)i, b[i]);
}
void SfdTest::put_string(u32 address, const std::string& s) {
    // The loop runs one step past the text to write the closing zero.
    for (size_t i = 0; i <= s.size(); ++i) st<u8>(ctx(), address + (u32)i, i < s.size() ? (u8)s[i] : 0);
}
std::string SfdTest::text(u32 address) {
    char t[512];
    guest_string(ctx(), address, t, sizeof t);
    return t;
}
std::vector<u8> SfdTest::bytes(u32 address, u32 n) {
    std::vector<u8> out(n);
    for (u32 i = 0; i < n; ++i) out[i] = ld<u8>(ctx(), address + i);
    return out;
}

std::string SfdTest::name_of(u32 message) {
    char t[16];
    // The format must match the one SetUp writes, or reported() finds nothing.
    snprintf(t, sizeof t, "@%06X", message);
    return t;
}
bool SfdTest::reported(u32 message) const {
    for (const std::string& m : messages)
        if (m == name_of(message)) return true;
    return false;
}

u32 SfdTest::new_sj(u32 area, u32 size, u32 type) {
    u32 sj = mem(32);
    st<u32>(ctx(), sj, k_sj_table);
    st<u32>(ctx(), sj + 4, area);
    st<u32>(ctx(), sj + 8, size);
    st<u32>(ctx(), sj + 12, 0);
    // The whole area starts in lane 0, the free side, and lane 1, the data side, starts empty.
    st<u32>(ctx(), sj + 16, size);
    st<u32>(ctx(), sj + 20, 0);
    st<u32>(ctx(), sj + 24, 0);
    st<u32>(ctx(), sj + 28, type);
    return sj;
}
u32 SfdTest::sj_count(u32 sj, u32 lane) { return ld<u32>(ctx(), sj + 16 + 8 * lane); }
// Plays the producer without guest calls: bytes go in at lane 0's start and wrap at the size, so 4
// bytes at position 14 of 16 land at 14, 15, 0 and 1. The data must fit in lane 0's length, or
// that count wraps below zero.
void SfdTest::sj_write(u32 sj, const std::vector<u8>& data) {
    u32 area = ld<u32>(ctx(), sj + 4), size = ld<u32>(ctx(), sj + 8);
    u32 start = ld<u32>(ctx(), sj + 12);
    for (size_t i = 0; i < data.size(); ++i) st<u8>(ctx(), area + (start + (u32)i) % size, data[i]);
    st<u32>(ctx(), sj + 12, start + (u32)data.size());
    st<u32>(ctx(), sj + 16, ld<u32>(ctx(), sj + 16) - (u32)data.size());
    st<u32>(ctx(), sj + 24, ld<u32>(ctx(), sj + 24) + (u32)data.size());
}

u32 SfdTest::new_handle() {
    u32 handle = mem(SfdHandle::size_of, 32);
    // A non-zero state is what the handle check asks for; a zero one would make guest functions
    // refuse the handle.
    SfdHandle::state.set(ctx(), handle, 1);
    for (u32 m = 0; m < 9; ++m) {
        u32 slot = sfd_slot(handle, m);
        for (u32 w = 0x10; w <= 0x1C; w += 4) st<s32>(ctx(), slot + w, 8);
        SfdModuleSlot::source_size.set(ctx(), slot, -1);
    }
    return handle;
}

// Multi-byte fields are little-endian: size 0x0200 is stored as 00 02. The size must leave room
// for the 20 fixed bytes and the ids.
std::vector<u8> header_block(u32 size, u8 major, u8 minor, s32 value, std::vector<u8> ids) {
    std::vector<u8> b(size, 0);
    const char sig[] = "SFDHDR";
    for (int i = 0; i < 6; ++i) b[i] = (u8)sig[i];
    b[8] = (u8)size;
    b[9] = (u8)(size >> 8);
    b[12] = major;
    b[13] = minor;
    for (int i = 0; i < 4; ++i) b[16 + i] = (u8)((u32)value >> (8 * i));
    for (size_t i = 0; i < ids.size(); ++i) b[20 + i] = ids[i];
    return b;
}

void SfdTest::install_header_reader() {
    // The reader is the address of the signature, found in the first 32 bytes it is given.
    on(0x2985C8, [](GuestContext* c) {
        for (u32 i = 0; i + 20 <= arg<1>(c) && i < 32; ++i)
            if (ld<u8>(c, arg<0>(c) + i) == 'S' && ld<u8>(c, arg<0>(c) + i + 1) == 'F' && ld<u8>(c, arg<0>(c) + i + 2) == 'D')
                return ret(c, arg<0>(c) + i);
        ret(c, 0);
    });
    // A size of 2048 or more is refused, and the output word is then left as it was.
    on(0x2987E0, [](GuestContext* c) {
        u32 r = arg<0>(c);
        u32 size = ld<u16>(c, r + 8);
        bool ok = ld<u8>(c, r) == 'S' && ld<u8>(c, r + 3) == 'H' && size < 2048;
        if (ok) st<u32>(c, arg<1>(c), size);
        ret(c, ok ? 1 : 0);
    });
    on(0x298BD0, [](GuestContext* c) {
        st<u32>(c, arg<1>(c), ld<u8>(c, arg<0>(c) + 12));
        st<u32>(c, arg<2>(c), ld<u8>(c, arg<0>(c) + 13));
        ret(c, 1);
    });
    on(0x2990E0, [](GuestContext* c) {
        st<u32>(c, arg<1>(c), ld<u32>(c, arg<0>(c) + 16));
        ret(c, 1);
    });
    on(0x2988D0, [](GuestContext* c) {
        u32 n = 0;
        // Looks at the eight id bytes from +20. Unused ones are zero, so asking for id 0 in a
        // header with two ids gives 6.
        for (u32 i = 0; i < 8; ++i) n += ld<u8>(c, arg<0>(c) + 20 + i) == arg<1>(c) ? 1 : 0;
        st<u32>(c, arg<2>(c), n);
        ret(c, 1);
    });
    // Plain accessors give the low bits of their address, keyed ones add the id; the video
    // accessors answer only for a listed video id; func_00298E18 always fails.
    for (u32 a : {0x298D78u, 0x298DC8u, 0x298E68u, 0x298FA0u, 0x298FF0u, 0x299040u, 0x299090u, 0x299148u, 0x299198u, 0x2991E8u})
        on(a, [a](GuestContext* c) {
            // Each accessor gives its own value, 0xD78 for 0x298D78, so a test can tell which one
            // filled a field.
            st<u32>(c, arg<1>(c), a & 0xFFF);
            ret(c, 1);
        });
    for (u32 a : {0x2993F0u, 0x299460u, 0x2994E0u, 0x299550u, 0x2995C0u, 0x299630u, 0x299758u, 0x2997C8u, 0x299838u, 0x2998A8u,
                  0x299918u, 0x299990u, 0x299A00u, 0x299A88u})
        on(a, [a](GuestContext* c) {
            if (arg<1>(c) == 0) return ret(c, 0);
            // For example 0x2993F0 with id 0xE0 gives 0x3F0 + 0xE0 = 0x4D0, which ties a field to
            // both accessor and stream.
            st<u32>(c, arg<2>(c), (a & 0xFFF) + arg<1>(c));
            ret(c, 1);
        });
    on(0x2996A8, [](GuestContext* c) {
        if (arg<1>(c) == 0) return ret(c, 0);
        st<u32>(c, arg<2>(c), 320);
        st<u32>(c, arg<3>(c), 240);
        ret(c, 1);
    });
    on(0x298940, [](GuestContext* c) {
        if (arg<1>(c) == 0) return ret(c, 0);
        st<u32>(c, arg<2>(c), 5);
        ret(c, 1);
    });
}

// ---- The MPEG layer's system-stream parser ------------------------------------------------------
namespace {
struct ParsedPacket {
    s64 pts;
    u32 id, kind;
    s32 channel, length;
};
// Carries the last packet from parse_system to the fake at 0x274448, so a packet must be parsed
// before its details are asked for.
ParsedPacket g_packet;
u32 g_audio_bound, g_video_bound, g_mux;

void parse_system(GuestContext* c) {
    u32 data = arg<1>(c), out_count = arg<3>(c), out_flags = arg<4>(c);
    s32 size = arg<2, s32>(c);
    // The return value is 0 in each case; the outcome is in these two words. Both staying zero
    // means that nothing was recognised or that the data is too short.
    st<u32>(c, out_count, 0);
    st<u32>(c, out_flags, 0);
    if (size < 4) return ret(c, 0);
    u32 code = sfd_be32(c, data);
    auto b = [&](u32 i) { return (u32)ld<u8>(c, data + i); };
    if (code == 0x1BA && size >= 12) {
        // Joins 7, 8 and 7 bits, leaving out the marker bits. For 0x1234 pack_header writes 80 24
        // 69, and 0x24 << 7 | 0x34 gives 0x1234 again.
        g_mux = (b(9) & 0x7F) << 15 | b(10) << 7 | b(11) >> 1;
        st<u32>(c, out_count, 12);
        st<u32>(c, out_flags, 0x10000);
    } else if (code == 0x1BB && size >= 6) {
        g_audio_bound = b(9) >> 2;
        g_video_bound = b(10) & 0x1F;
        st<u32>(c, out_count, 6 + (b(4) << 8 | b(5)));
        st<u32>(c, out_flags, 0x20000);
    } else if (code == 0x1B9) {
        st<u32>(c, out_count, 4);
        st<u32>(c, out_flags, 0x80000);
    } else if (code >= 0x1BC && code <= 0x1FF && size >= 6) {
        u32 id = code & 0xFF, length = b(4) << 8 | b(5), at = 6;
        // -1 stands for a packet without a time stamp.
        s64 pts = -1;
        // Ids 0xBF and 0xBE have no stuffing or time stamp fields, so their data starts right
        // after the six-byte head.
        if (id != 0xBF && id != 0xBE) {
            while (b(at) == 0xFF) ++at;
            // Top bits 01 mark the two-byte buffer size field, which comes before the time stamp.
            if ((b(at) & 0xC0) == 0x40) at += 2;
            if ((b(at) & 0xF0) == 0x20 || (b(at) & 0xF0) == 0x30) {
                // The 33 bits lie in groups of 3, 15 and 15 with marker bits between them, hence
                // the 64-bit sums. Bytes 21 00 05 BF 21 give 2 << 15, 0xBF << 7 and 16, together
                // 90000.
                pts = (s64)((b(at) >> 1) & 7) << 30 | (s64)b(at + 1) << 22 | (s64)(b(at + 2) >> 1) << 15 | (s64)b(at + 3) << 7 | b(at + 4) >> 1;
                // Prefix 3 means that a second stamp follows the first, which is skipped: 10 bytes
                // instead of 5.
                at += (b(at) & 0xF0) == 0x30 ? 10 : 5;
            } else {
                at += 1;
            }
        }
        g_packet.pts = pts;
        g_packet.id = id;
        // The kind is the index into the handler table that install_system_parser fills, so both
        // must keep the same order.
        g_packet.kind = id >= 0xE0 && id <= 0xEF ? 0 : id >= 0xC0 && id <= 0xDF ? 1 : id == 0xBD || id == 0xBF ? 2 : 3;
        g_packet.channel = id >= 0xE0 && id <= 0xEF ? (s32)(id & 15) : id >= 0xC0 && id <= 0xDF ? (s32)(id & 31) : id == 0xBF ? 2 : id == 0xBD ? 1 : 0;
        // What is left of the packet after its header. With a 5-byte stamp and 10 data bytes the
        // length field is 15 and at is 11, so this is 6 + 15 - 11 = 10.
        g_packet.length = (s32)(6 + length - at);
        // Header bytes alone are counted, so the payload is still ahead of the caller.
        st<u32>(c, out_count, at);
        st<u32>(c, out_flags, 0x40000);
    }
    ret(c, 0);
}
}  // namespace

void SfdTest::install_system_parser() {
    // These values are file-level and would otherwise carry over from an earlier test.
    g_packet = {};
    g_audio_bound = g_video_bound = 0;
    g_mux = 0;
    answer(0x274878, k_parser);
    on(0x272540, parse_system);
    on(0x274448, [](GuestContext* c) {
        u32 out = arg<1>(c);
        SfdPacketInfo::pts.set(c, out, g_packet.pts);
        SfdPacketInfo::stream_id.set(c, out, g_packet.id);
        SfdPacketInfo::kind.set(c, out, g_packet.kind);
        SfdPacketInfo::channel.set(c, out, g_packet.channel);
        SfdPacketInfo::length.set(c, out, g_packet.length);
        ret(c, 0);
    });
    on(0x274300, [](GuestContext* c) {
        // Any other third argument leaves the output untouched and still returns 0.
        if (arg<2>(c) == 0) {
            st<u32>(c, arg<1>(c) + 8, g_audio_bound);
            st<u32>(c, arg<1>(c) + 12, g_video_bound);
        }
        ret(c, 0);
    });
    on(0x2743B0, [](GuestContext* c) {
        st<u32>(c, arg<1>(c) + 8, g_audio_bound);
        st<u32>(c, arg<1>(c) + 12, g_video_bound);
        ret(c, 0);
    });
    on(0x274298, [](GuestContext* c) {
        st<u32>(c, arg<1>(c) + 12, g_mux);
        ret(c, 0);
    });
    // The packet handlers by kind: video, audio, private data, dropped.
    const u32 handlers[4] = {0x00288940, 0x002887D0, 0x00288BA0, 0x00288E30};
    // SetUp clears guest RAM, so the table has to be written after it, in each test that parses
    // packets.
    for (u32 k = 0; k < 4; ++k) st<u32>(ctx(), sfd_packet_handlers + 4 * k, handlers[k]);
}

// mux holds 22 bits; higher ones are lost. The low bit of the last byte is a marker.
std::vector<u8> pack_header(u32 mux) {
    return {0, 0, 1, 0xBA, 0x21, 0x00, 0x01, 0x00, 0x01, (u8)(0x80 | (mux >> 15 & 0x7F)), (u8)(mux >> 7), (u8)((mux & 0x7F) << 1 | 1)};
}
// The length field of 6 makes 12 bytes in all. audio_bound has room for 6 bits and video_bound for
// 5.
std::vector<u8> system_header(u32 audio_bound, u32 video_bound) {
    return {0, 0, 1, 0xBB, 0, 6, 0x80, 0x00, 0x01, (u8)(audio_bound << 2), (u8)(0x20 | video_bound), 0xFF};
}
std::vector<u8> packet(u32 id, const std::vector<u8>& payload, s64 pts) {
    std::vector<u8> head;
    if (id != 0xBF && id != 0xBE) {
        // A negative pts writes the single byte 0x0F, meaning no stamp. 90000 becomes 21 00 05 BF
        // 21, the form parse_system reads. For 0xBF and 0xBE the pts is ignored.
        if (pts >= 0)
            head = {(u8)(0x21 | (pts >> 29 & 0x0E)), (u8)(pts >> 22), (u8)((pts >> 14 & 0xFE) | 1), (u8)(pts >> 7), (u8)((pts << 1 & 0xFE) | 1)};
        else
            head = {0x0F};
    }
    // Counts the stamp bytes with the payload and has to fit in 16 bits.
    u32 length = (u32)(head.size() + payload.size());
    std::vector<u8> p;
    p.reserve(6 + length);
    for (u8 b : {(u8)0, (u8)0, (u8)1, (u8)id, (u8)(length >> 8), (u8)length}) p.push_back(b);
    for (u8 b : head) p.push_back(b);
    for (u8 b : payload) p.push_back(b);
    return p;
}

// Sets up stream i as a ring whose record and Sj object share one area. The object is returned so
// that the test can fill it with sj_write.
u32 SfdTest::byte_stream(u32 handle, u32 i, u32 size) {
    u32 record = sfd_stream(handle, i);
    u32 sj = new_sj(mem(size), size);
    SfdStreamRecord::kind.set(ctx(), record, SfdStreamRecord::kind_ring);
    SfdStreamRecord::has_buffer.set(ctx(), record, 1);
    SfdStreamRecord::sj.set(ctx(), record, sj);
    SfdStreamRecord::area.set(ctx(), record, ld<u32>(ctx(), sj + 4));
    SfdStreamRecord::ring_size.set(ctx(), record, (s32)size);
    return sj;
}

}  // namespace sfd_test
