// The fakes and the fixture of rr_fixture.h.
#include "tests/guest/random_records/rr_fixture.h"

#include <cstring>

namespace rr_test {

namespace {
// Next free guest address for the blocks the fake constructors hand out; SetUp puts it back to
// 0x00E00000, and nothing returns a block before that.
u32 g_next;

// Advances in multiples of 16 bytes, so every block starts 16-byte aligned: 36 bytes asked for
// move g_next by 48. The requested bytes alone are zeroed, not the padding.
u32 take(GuestContext* ctx, u32 bytes) {
    u32 at = g_next;
    g_next += (bytes + 15) & ~15u;
    memset(g_ram + at, 0, bytes);
    (void)ctx;
    return at;
}

void record_call(GuestContext* ctx, u32 entry) { recording_fake(ctx, entry); }

// A constructed element starts zeroed, as the element classes leave it.
void clear(GuestContext* ctx, u32 bytes) { memset(g_ram + arg<0>(ctx), 0, bytes); }

// A visual's main part with its RootObject at +256.
u32 main_part(GuestContext* ctx) {
    u32 p = take(ctx, 288);
    st<u32>(ctx, p + 256, take(ctx, 64));
    st<u32>(ctx, p + 276, class_table(t_part));
    return p;
}

// The animated visual and the main part are one object here, so its table at +276 is changed from
// t_part to t_animated and both element fields hold the same address.
void ctor_animated(GuestContext* ctx, u32 entry) {
    record_call(ctx, entry);
    clear(ctx, RecordElement::size_animated);
    u32 e = arg<0>(ctx), v = main_part(ctx);
    st<u32>(ctx, v + 276, class_table(t_animated));
    RecordElement::main.set(ctx, e, v);
    RecordElement::vtable.set(ctx, e, class_table(t_element));
    RecordElement::animated_visual.set(ctx, e, v);
}
// The visual is a block of its own whose first word points to the main part, with its table at
// +12. The clear must come before the field writes, because it wipes the element from its first
// byte.
void ctor_model(GuestContext* ctx, u32 entry) {
    record_call(ctx, entry);
    clear(ctx, RecordElement::size_model);
    u32 e = arg<0>(ctx), p = main_part(ctx), v = take(ctx, 64);
    st<u32>(ctx, v, p);
    st<u32>(ctx, v + 12, class_table(t_model));
    RecordElement::main.set(ctx, e, p);
    RecordElement::vtable.set(ctx, e, class_table(t_element));
    RecordElement::visual.set(ctx, e, v);
}
void ctor_plain(GuestContext* ctx, u32 entry) {
    record_call(ctx, entry);
    clear(ctx, RecordElement::size_linked);
    RecordElement::vtable.set(ctx, arg<0>(ctx), class_table(t_element));
}
void ctor_overlay(GuestContext* ctx, u32 entry) {
    ctor_plain(ctx, entry);
    // This clear starts from the element's first byte again, after ctor_plain has already written
    // the table, so the table is set a second time below.
    clear(ctx, RecordElement::size_overlay);
    RecordElement::vtable.set(ctx, arg<0>(ctx), class_table(t_element));
    u32 e = arg<0>(ctx);
    RecordElement::main.set(ctx, e, main_part(ctx));
    RecordElement::visual.set(ctx, e, take(ctx, 96));
}

// The package view over the synthetic layout.
void attach(GuestContext* ctx, u32 entry) {
    record_call(ctx, entry);
    u32 set = arg<0>(ctx), data = arg<1>(ctx), n = ld<u32>(ctx, data);
    ResourcePackage::data.set(ctx, set, data);
    ResourcePackage::offsets.set(ctx, set, data + 16);
    ResourcePackage::base.set(ctx, set, data);
    // The types follow the n + 1 offsets: with n = 3 the offsets fill +16 to +31 and the types
    // start at +32. SceneTest::package writes the same layout.
    ResourcePackage::types.set(ctx, set, data + 16 + 4 * (n + 1));
    ResourcePackage::count.set(ctx, set, (u16)n);
}
void count_of_type(GuestContext* ctx, u32 entry) {
    record_call(ctx, entry);
    u32 set = arg<0>(ctx), type = arg<1>(ctx), n = 0;
    for (u32 i = 0; i < ResourcePackage::count.get(ctx, set); ++i) n += ld<u16>(ctx, ResourcePackage::types.get(ctx, set) + 2 * i) == type;
    ret(ctx, n);
}
void entry_size(GuestContext* ctx, u32 entry) {
    record_call(ctx, entry);
    // The second argument is the guest address of the index, not the index itself.
    u32 set = arg<0>(ctx), i = ld<u32>(ctx, arg<1>(ctx)), offsets = ResourcePackage::offsets.get(ctx, set);
    // The size is the distance to the next offset, so it includes the padding package() adds: a
    // 6-byte record reports 16, an empty one 0. The last entry relies on the extra end offset.
    ret(ctx, ld<u32>(ctx, offsets + 4 * (i + 1)) - ld<u32>(ctx, offsets + 4 * i));
}
void decode(GuestContext* ctx, u32 entry) {
    record_call(ctx, entry);
    u32 data = arg<0>(ctx), buffer = arg<1>(ctx);
    // The decoded size is at +8 and the bytes start at +16, as SceneTest::packed lays them out.
    memcpy(g_ram + buffer, g_ram + data + 16, ld<u32>(ctx, data + 8));
}
void system_getter(GuestContext* ctx, u32 entry) {
    record_call(ctx, entry);
    ret(ctx, g_result[entry]);
}

struct Fake {
    u32 address;
    GuestFunction fn;
};
const Fake k_fakes[] = {
    {0x00199DA0, ctor_animated}, {0x00199BB0, ctor_model},     {0x00199A60, ctor_model},   {0x001997E0, ctor_overlay},
    {0x00199C90, ctor_plain},    {0x001994D0, record_call},    {0x001CA7F0, record_call},  {0x001569F0, attach},
    {0x00156990, count_of_type}, {0x00156870, entry_size},     {0x001735D0, decode},       {0x00139590, system_getter},
    {0x0013FED0, record_call},   {0x0013FE60, record_call},    {0x001400B0, record_call},
};
// The folder's own functions that other tests fake while they stand apart: a recorder wherever
// the folder has not registered its own.
const u32 k_own[] = {0x00198A20, 0x00199E40, 0x00199F60, 0x0019AC40, 0x0019AD90, 0x0019AF50, 0x0019B0B0,
                     0x0019B180, 0x0019B250, 0x0019B8D0, 0x0019BC00, 0x0019BC40, 0x0019C020, 0x0019C400,
                     0x0019C750, 0x0019C880, 0x0019CAD0, 0x0019CCC0, 0x0019CEF0, 0x0019D1F0, 0x0019E0F0};
}  // namespace

// Each pair writes two bytes in host order, so its offset must be at most size - 2. On a
// little-endian host, fields(4, {{2, 0x0102}}) gives 00 00 02 01.
std::vector<u8> fields(u32 size, std::initializer_list<std::pair<u32, u16>> values) {
    std::vector<u8> b(size, 0);
    for (auto [off, v] : values) memcpy(&b[off], &v, 2);
    return b;
}

void SceneTest::SetUp() {
    FrameCoreTest::SetUp();
    g_next = 0x00E00000;
    for (const Fake& f : k_fakes) fake(f.address, f.fn);
    // A lookup may return a function whose own address is not the one asked for; that does not
    // count as registered, so the address is compared too.
    for (u32 a : k_own)
        if (find_guest_function(a) == nullptr || find_guest_function(a)->address != a) fake(a, record_call);
    system_object = mem(64);
    st<u32>(ctx(), system_object, mem(64));  // the text-data holder, its +48 empty
    g_result[0x00139590] = system_object;
    class_slots(ResourcePackage::vt_package, t_view);
    class_slots(RecordSet::vt_set, t_set);
    class_slots(TrackCursor::vt_cursor, t_cursor);
    class_slots(0x004CA730, t_list);
    // The cue kinds' case entries in guest data: kind k takes entry k mod 8.
    static const u32 cases[8] = {0x548, 0x560, 0x578, 0x590, 0x5A8, 0x5C0, 0x5E0, 0x600};
    // Kinds 8 to 13 wrap round to entries 0 to 5: kind 9 takes entry 1, 0x00197410 + 0x560 =
    // 0x00197970.
    for (u32 k = 0; k < 14; ++k) st<u32>(ctx(), 0x00495830 + 4 * k, 0x00197410 + cases[k % 8]);
}

u32 SceneTest::new_set() {
    u32 set = mem(RecordSet::size);
    // The block is filled with 0xEE before the constructor runs, so a field that neither call
    // writes shows up as 0xEE bytes instead of a plausible zero.
    memset(g_ram + set, 0xEE, RecordSet::size);
    run(ctx(), func_0019B430, set);
    run(ctx(), func_0019A320, set);
    return set;
}

u32 SceneTest::package(const std::vector<Record>& records) {
    u32 n = (u32)records.size();
    // Header size before rounding: for three records 16 + 16 + 6 = 38 bytes, so the first record
    // starts at 48.
    u32 head = 16 + 4 * (n + 1) + 2 * n;
    u32 bytes = (head + 15) & ~15u;
    for (const Record& r : records) bytes += ((u32)r.bytes.size() + 15) & ~15u;
    u32 data = mem(bytes);
    st<u32>(ctx(), data, n);
    u32 at = (head + 15) & ~15u;
    for (u32 i = 0; i < n; ++i) {
        st<u32>(ctx(), data + 16 + 4 * i, at);
        st<u16>(ctx(), data + 16 + 4 * (n + 1) + 2 * i, records[i].type);
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes. The position then stays put, and the entry's two offsets are equal.
        if (!records[i].bytes.empty()) memcpy(g_ram + data + at, records[i].bytes.data(), records[i].bytes.size());
        at += ((u32)records[i].bytes.size() + 15) & ~15u;
    }
    st<u32>(ctx(), data + 16 + 4 * n, at);
    return data;
}

u32 SceneTest::packed(const std::vector<Record>& records) {
    u32 plain = package(records);
    u32 bytes = 0;
    {
        u32 n = (u32)records.size();
        // The extra offset after the last entry is the package's whole size, header and padding
        // included.
        bytes = ld<u32>(ctx(), plain + 16 + 4 * n);
    }
    u32 data = mem(bytes + 16);
    memcpy(g_ram + data, "CMPS", 4);
    st<u32>(ctx(), data + 8, bytes);
    memcpy(g_ram + data + 16, g_ram + plain, bytes);
    // The plain copy is wiped, so the records can be found only in the packed block or in what is
    // decoded from it.
    memset(g_ram + plain, 0, bytes);
    return data;
}

}  // namespace rr_test
