/*
 * Runs guest layout code against host-side fakes: file reads come from byte vectors, allocations
 * from a bump pointer, and matrix calls from host floats. SetUp resets the shared globals, lists a
 * function record for each fake, runs the base set-up, then writes vtables into guest memory whose
 * words lead to those records. A guest call through such a vtable lands in a fake, which usually
 * logs itself and then acts on the object's words, index at +4 and buffer at +8. Tests steer the
 * fakes through the globals and read the log afterwards.
 */
#include "tests/guest/layout/cell_fixture.h"

#include <cmath>
#include <cstring>

namespace cell_test {

std::map<u32, std::vector<u8>> g_files;
std::vector<u32> g_timer;
// Matched against the size as asked, before rounding to 16: to refuse a 20-byte request, insert 20
// and not 32.
std::set<u32> g_refused;
u32 g_busy_polls;
u32 g_source_busy;

namespace {
using e2d_test::fake;
using e2d_test::record;

// One function serves every class slot, because the entry address it is given already tells which
// class and slot was called.
void slot_fake(GuestContext* ctx, u32 entry) { record(ctx, entry); }

// An index without a file reads as an empty file. Looking it up with find keeps the query from
// adding an entry to g_files, and the static vector keeps the returned reference valid.
const std::vector<u8>& file_of(u32 index) {
    static const std::vector<u8> none;
    auto it = g_files.find(index);
    return it == g_files.end() ? none : it->second;
}
// Copies at most what the file holds past the offset, so an oversized request stops at the end and
// an offset beyond the end copies nothing.
void copy_file(GuestContext* ctx, u32 index, u32 to, u32 offset, u32 size) {
    const std::vector<u8>& f = file_of(index);
    // Size 0 asks for the rest of the file: with 64 bytes and offset 16, 48 are copied.
    if (size == 0) size = (u32)f.size() - offset;
    for (u32 i = 0; i < size && offset + i < f.size(); ++i) st<u8>(ctx, to + i, f[offset + i]);  // no poll: host data
}
// The package view of loaded data, as the attach makes it.
void attach_view(GuestContext* ctx, u32 p, u32 data) {
    // The offsets stay relative to the start of the data, so a reader adds base to reach an entry;
    // the count is the 16-bit word that package_file puts at +4.
    ResourcePackage::data.set(ctx, p, data);
    ResourcePackage::base.set(ctx, p, data);
    ResourcePackage::count.set(ctx, p, ld<u16>(ctx, data + 4));
    ResourcePackage::offsets.set(ctx, p, data + 8);
}

// The file object's slots (vtable at +16; index +4, buffer +8).
void file_delete(GuestContext* ctx, u32) { record(ctx, 0x004C96B0 + 8); }
// The index kept at +4 is what file_read and file_size later look up, so an open has to come
// before either of them.
void file_open(GuestContext* ctx, u32) {
    record(ctx, 0x004C96B0 + 12);
    st<u32>(ctx, arg<0>(ctx) + 4, arg<1>(ctx));
}
void file_read(GuestContext* ctx, u32) {
    record(ctx, 0x004C96B0 + 20);
    // The buffer address is kept for file_finish, which gets no buffer argument and inspects the
    // bytes through this word.
    st<u32>(ctx, arg<0>(ctx) + 8, arg<1>(ctx));
    copy_file(ctx, ld<u32>(ctx, arg<0>(ctx) + 4), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
}
// Counts down one shared counter, whichever object asks: with g_busy_polls at 2 the answers are 1,
// 1, 0, and 0 from then on.
void file_busy(GuestContext* ctx, u32) {
    record(ctx, 0x004C96B0 + 24);
    if (g_busy_polls != 0) {
        --g_busy_polls;
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}
void file_finish(GuestContext* ctx, u32) {
    record(ctx, 0x004C96B0 + 28);
    u32 data = ld<u32>(ctx, arg<0>(ctx) + 8);
    // The view is attached at completion and not at the read. A null buffer, or data without the
    // PK start such as the zeroed model file, leaves the object's view fields alone.
    if (data != 0 && ld<u8>(ctx, data) == 'P' && ld<u8>(ctx, data + 1) == 'K') attach_view(ctx, arg<0>(ctx), data);
}
void file_size(GuestContext* ctx, u32) {
    record(ctx, 0x004C96B0 + 32);
    ret(ctx, (u32)file_of(ld<u32>(ctx, arg<0>(ctx) + 4)).size());
}
void file_release(GuestContext* ctx, u32) { record(ctx, 0x004C96B0 + 40); }
// Has its own counter, so a test can hold the source busy independently of the file objects.
void source_poll(GuestContext* ctx, u32) {
    record(ctx, 0x004CA4F0 + 24);
    if (g_source_busy != 0) {
        --g_source_busy;
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

// The ArchiveFile calls made by name.
void archive_construct(GuestContext* ctx, u32) {
    record(ctx, 0x00157630);
    u32 f = arg<0>(ctx);
    for (u32 i = 0; i < 20; i += 4) st<u32>(ctx, f + i, 0);  // no poll: five words
    // Has to follow the clearing loop, which also zeroes the word at +16.
    st<u32>(ctx, f + 16, 0x004C9730);
    ret(ctx, f);
}
void archive_open(GuestContext* ctx, u32) {
    record(ctx, 0x00157510);
    st<u32>(ctx, arg<0>(ctx) + 4, arg<1>(ctx));
}
// Unlike file_size it leaves no entry in the call log, so a test cannot count these queries.
void archive_size(GuestContext* ctx, u32) { ret(ctx, (u32)file_of(ld<u32>(ctx, arg<0>(ctx) + 4)).size()); }
void archive_read(GuestContext* ctx, u32) {
    record(ctx, 0x001572D0);
    st<u32>(ctx, arg<0>(ctx) + 8, arg<1>(ctx));
    copy_file(ctx, ld<u32>(ctx, arg<0>(ctx) + 4), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
}
// Answers idle at once and leaves g_busy_polls untouched; that counter affects the virtual query
// alone.
void archive_busy(GuestContext* ctx, u32) {
    record(ctx, 0x00157250);
    ret(ctx, 0);
}
void archive_attach(GuestContext* ctx, u32) {
    record(ctx, 0x001569F0);
    attach_view(ctx, arg<0>(ctx), arg<1>(ctx));
}
void entry_size(GuestContext* ctx, u32) {
    record(ctx, 0x00156870);
    // The second argument is the address of the index, not the index itself. The size is the
    // distance to the next offset, which works for the last entry too because package_file writes
    // a closing offset: offsets 32, 42, 48 give sizes 10 and 6.
    u32 t = ResourcePackage::offsets.get(ctx, arg<0>(ctx)), i = ld<u32>(ctx, arg<1>(ctx));
    ret(ctx, ld<u32>(ctx, t + 4 * i + 4) - ld<u32>(ctx, t + 4 * i));
}
// Shares g_heap and g_refused with heap_alloc but leaves the block's contents as they were,
// without the fill pattern.
void flagged_alloc(GuestContext* ctx, u32) {
    u32 asked = arg<0>(ctx);
    g_calls.push_back({0x00100320, {asked}, 0, {}});
    if (g_refused.count(asked) != 0) return ret(ctx, 0);
    u32 block = g_heap;
    // Rounding up keeps each next block 16 bytes aligned if the heap began so: a request of 0x21
    // advances by 0x30.
    g_heap += (asked + 15) & ~15u;
    ret(ctx, block);
}
// The game heap as a bump allocator that refuses the sizes of g_refused.
void heap_alloc(GuestContext* ctx, u32 fn) {
    u32 asked = arg<0>(ctx);
    g_calls.push_back({fn, {asked}, 0, {}});
    if (g_refused.count(asked) != 0) return ret(ctx, 0);
    u32 size = (asked + 15) & ~15u, block = g_heap;
    g_heap += size;
    // The pattern makes a field that the guest code forgets to initialise show up as a non-zero
    // value. It covers the rounded size, so a request for 20 bytes fills eight words.
    for (u32 i = 0; i < size; i += 4) st<u32>(ctx, block + i, 0xCDCDCDCD);  // no poll: host loop
    ret(ctx, block);
}
void game_alloc(GuestContext* ctx, u32) { heap_alloc(ctx, 0x00100670); }
void array_alloc(GuestContext* ctx, u32) { heap_alloc(ctx, 0x00100530); }
void scan_lines(GuestContext* ctx, u32) {
    record(ctx, 0x002A78D0);
    u32 v = 0;
    if (!g_timer.empty()) {
        // Each call uses up one prepared answer, so a test must queue them in the order the guest
        // code reads the timer.
        v = g_timer.front();
        g_timer.erase(g_timer.begin());
    }
    ret(ctx, v);
}
// Not logged. The address returned is the block whose word +8 SetUp points at the root task.
void scheduler(GuestContext* ctx, u32) { ret(ctx, k_scheduler); }
// The array constructor: the header, and each element's word +16 set to the element class's vtable.
void object_array(GuestContext* ctx, u32) {
    record(ctx, 0x00102580);
    u32 block = arg<0>(ctx), size = arg<3>(ctx), n = arg<4>(ctx);
    st<u32>(ctx, block, size);
    st<u32>(ctx, block + 4, n);
    st<u32>(ctx, block + 8, arg<2>(ctx));
    // The elements begin 16 bytes into the block, after the header, and are zeroed before any
    // vtable goes in, since the clearing would wipe it.
    for (u32 i = 0; i < n * size; i += 4) st<u32>(ctx, block + 16 + i, 0);  // no poll: host loop
    // The element class is recognised by its size alone; arrays of another element size get zeroed
    // elements and no vtable. Class 1's table must already be in guest memory, which SetUp sees
    // to.
    if (size == LayoutCell::size) {
        for (u32 i = 0; i < n; ++i) LayoutCell::vtable.set(ctx, block + 16 + size * i, k_class_vtables + 0x400 * 1);  // no poll: host loop
    }
    // The caller receives the first element, not the block: a block at 0x1000 gives 0x1010, with
    // the header just below it.
    ret(ctx, block + 16);
}

// The engine's matrix and vector routines on host floats (row vectors, row-major matrices).
void load_m(GuestContext* ctx, u32 at, f32 (&m)[16]) {
    for (u32 i = 0; i < 16; ++i) m[i] = ld_f(ctx, at + 4 * i);  // no poll: host loop
}
void store_m(GuestContext* ctx, u32 at, const f32 (&m)[16]) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx, at + 4 * i, m[i]);  // no poll: host loop
}
void identity(GuestContext* ctx, u32) {
    const f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    store_m(ctx, arg<0>(ctx), m);
    ret(ctx, arg<0>(ctx));
}
void matrix_copy(GuestContext* ctx, u32) {
    // The whole source is read before anything is written, so the two matrices may overlap.
    f32 m[16];
    load_m(ctx, arg<1>(ctx), m);
    store_m(ctx, arg<0>(ctx), m);
    ret(ctx, arg<0>(ctx));
}
void rotate_y(GuestContext* ctx, u32) {
    // The angle is read from guest memory through the second argument, not passed as a float.
    f32 m[16], r[16] = {0}, a = ld_f(ctx, arg<1>(ctx));
    load_m(ctx, arg<0>(ctx), m);
    const f32 c = std::cos(a), s = std::sin(a);
    // With row vectors the product m * rot applies the rotation after m. At a quarter turn c is 0
    // and s is 1, so (1, 0, 0) turns to (0, 0, -1).
    const f32 rot[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    for (u32 i = 0; i < 4; ++i)  // no poll: host loop
        for (u32 j = 0; j < 4; ++j)  // no poll: host loop
            for (u32 k = 0; k < 4; ++k) r[4 * i + j] += m[4 * i + k] * rot[4 * k + j];  // no poll: host loop
    store_m(ctx, arg<0>(ctx), r);
    ret(ctx, arg<0>(ctx));
}
// Inverts by transposing the 3x3 part, which holds for a pure rotation with translation; a matrix
// with scale or shear would not come out as its inverse.
void invert_rigid(GuestContext* ctx, u32) {
    f32 m[16], r[16] = {0};
    load_m(ctx, arg<0>(ctx), m);
    for (u32 i = 0; i < 3; ++i)  // no poll: host loop
        for (u32 j = 0; j < 3; ++j) r[4 * i + j] = m[4 * j + i];  // no poll: host loop
    // The new translation is the old one, negated, taken through the transposed rotation: with no
    // rotation, (3, 4, 5) becomes (-3, -4, -5).
    for (u32 j = 0; j < 3; ++j) r[12 + j] = -(m[12] * m[4 * j] + m[13] * m[4 * j + 1] + m[14] * m[4 * j + 2]);  // no poll: host loop
    r[15] = 1.0f;
    store_m(ctx, arg<0>(ctx), r);
}
void vec_times_matrix(GuestContext* ctx, u32) {
    // The result is gathered in r and stored at the end, so the output may be the input vector. A
    // w of 1 adds the matrix's translation row and a w of 0 leaves it out.
    f32 m[16], v[4], r[4] = {0};
    load_m(ctx, arg<2>(ctx), m);
    for (u32 i = 0; i < 4; ++i) v[i] = ld_f(ctx, arg<1>(ctx) + 4 * i);  // no poll: host loop
    for (u32 j = 0; j < 4; ++j)  // no poll: host loop
        for (u32 k = 0; k < 4; ++k) r[j] += v[k] * m[4 * k + j];  // no poll: host loop
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, r[i]);  // no poll: host loop
}
f32 length3(GuestContext* ctx, u32 v) {
    f32 x = ld_f(ctx, v), y = ld_f(ctx, v + 4), z = ld_f(ctx, v + 8);
    return std::sqrt(x * x + y * y + z * z);
}
void normalize(GuestContext* ctx, u32) {
    u32 v = arg<0>(ctx);
    // Taken before the loop, because the components are overwritten in place and a length computed
    // midway would mix old and new values. The fourth word is not touched.
    f32 l = length3(ctx, v);
    for (u32 i = 0; i < 3; ++i) st_f(ctx, v + 4 * i, ld_f(ctx, v + 4 * i) / l);  // no poll: host loop
    ret(ctx, v);
}
void dot(GuestContext* ctx, u32) {
    f32 d = 0;
    for (u32 i = 0; i < 3; ++i) d += ld_f(ctx, arg<0>(ctx) + 4 * i) * ld_f(ctx, arg<1>(ctx) + 4 * i);  // no poll: host loop
    ret_f(ctx, d);
}
void length(GuestContext* ctx, u32) { ret_f(ctx, length3(ctx, arg<0>(ctx))); }

// The address is a template argument so that each one gets its own instantiation of fake, and the
// record and its function cannot disagree.
template <u32 A>
GuestFunctionRecord at(const char* name) {
    return {A, 4, fake<A>, name};
}
}  // namespace

std::vector<u8> package_file(const std::vector<std::vector<u8>>& entries) {
    // Eight header bytes, then one offset more than there are entries, rounded up to 16: two
    // entries need 20 bytes, so data starts at 32. An empty list gives a 16-byte file whose single
    // offset is 16.
    u32 head = 8 + 4 * ((u32)entries.size() + 1);
    head = (head + 15) & ~15u;
    std::vector<u8> f(head, 0);
    f[0] = 'P';
    f[1] = 'K';
    f[2] = 'G';
    put_u16(f, 4, (u16)entries.size());
    u32 at = head;
    for (u32 i = 0; i < entries.size(); ++i) {
        // Entries are packed without padding between them: sizes 10 and 6 after a 32-byte head get
        // offsets 32 and 42, and the closing offset is 48, the file's length.
        put_u32(f, 8 + 4 * i, at);
        f.insert(f.end(), entries[i].begin(), entries[i].end());
        at += (u32)entries[i].size();
    }
    put_u32(f, 8 + 4 * (u32)entries.size(), at);
    return f;
}

void put_u16(std::vector<u8>& v, u32 at, u16 x) {
    // Grows the vector with zero bytes when the field lies past its end, so fields can be written
    // in any order and gaps read as zero. It never shrinks the vector.
    if (v.size() < at + 2) v.resize(at + 2);
    // memcpy allows an unaligned position; the bytes go in the host's order.
    memcpy(&v[at], &x, 2);
}
void put_u32(std::vector<u8>& v, u32 at, u32 x) {
    if (v.size() < at + 4) v.resize(at + 4);
    memcpy(&v[at], &x, 4);
}
void put_f32(std::vector<u8>& v, u32 at, f32 x) { put_u32(v, at, f2u(x)); }

void CellTest::SetUp() {
    // These globals outlive a test, so leftovers from the previous one would otherwise feed this
    // one.
    g_files.clear();
    g_timer.clear();
    g_busy_polls = 0;
    g_source_busy = 0;
    g_refused.clear();
    for (u32 n = 0; n < 16; ++n) {  // no poll: host loop
        // Registers 256 slots for each of 16 classes; a class number of 16 or more has no records
        // behind its slots.
        for (u32 s = 0; s < 0x400; s += 4) extra.push_back({slot(n, s), 4, slot_fake, "slot"});  // no poll: host loop
    }
    // Base of the addresses the file vtables' words hold. The fakes log 0x004C96B0 plus the slot
    // offset instead, so a test sees the same entry whichever of the tables sharing them was used.
    const u32 file_vt = 0x00790000;
    extra.push_back({file_vt + 8, 4, file_delete, "file_delete"});
    extra.push_back({file_vt + 12, 4, file_open, "file_open"});
    extra.push_back({file_vt + 20, 4, file_read, "file_read"});
    extra.push_back({file_vt + 24, 4, file_busy, "file_busy"});
    extra.push_back({file_vt + 28, 4, file_finish, "file_finish"});
    extra.push_back({file_vt + 32, 4, file_size, "file_size"});
    extra.push_back({file_vt + 40, 4, file_release, "file_release"});
    // Placed beyond the 0x40 bytes of ordinary slots, so it cannot collide with the shared file
    // records.
    extra.push_back({file_vt + 0x100, 4, source_poll, "source_poll"});
    extra.push_back({0x00157630, 4, archive_construct, "func_00157630"});
    extra.push_back({0x00157510, 4, archive_open, "func_00157510"});
    extra.push_back({0x001570E0, 4, archive_size, "func_001570E0"});
    extra.push_back({0x001572D0, 4, archive_read, "func_001572D0"});
    extra.push_back({0x00157250, 4, archive_busy, "func_00157250"});
    extra.push_back({0x001569F0, 4, archive_attach, "func_001569F0"});
    extra.push_back({0x00156870, 4, entry_size, "func_00156870"});
    extra.push_back({0x00100320, 4, flagged_alloc, "func_00100320"});
    extra.push_back({0x00100670, 4, game_alloc, "func_00100670"});
    extra.push_back({0x00100530, 4, array_alloc, "func_00100530"});
    extra.push_back({0x002A78D0, 4, scan_lines, "func_002A78D0"});
    extra.push_back({0x0013AA20, 4, scheduler, "func_0013AA20"});
    extra.push_back({0x00102580, 4, object_array, "func_00102580"});
    extra.push_back({0x0013AEA0, 4, identity, "func_0013AEA0"});
    extra.push_back({0x002AC130, 4, identity, "func_002AC130"});
    extra.push_back({0x0013ADA0, 4, matrix_copy, "func_0013ADA0"});
    extra.push_back({0x0013AE00, 4, rotate_y, "func_0013AE00"});
    extra.push_back({0x002ABA40, 4, invert_rigid, "func_002ABA40"});
    extra.push_back({0x002ACE80, 4, vec_times_matrix, "func_002ACE80"});
    extra.push_back({0x002AD410, 4, normalize, "func_002AD410"});
    extra.push_back({0x002AD2E0, 4, dot, "func_002AD2E0"});
    extra.push_back({0x002AD340, 4, length, "func_002AD340"});
    for (const GuestFunctionRecord& r :
         {at<0x00157110>("func_00157110"), at<0x00156AD0>("func_00156AD0"), at<0x001575C0>("func_001575C0"),
          at<0x00139AB0>("func_00139AB0"), at<0x0013A470>("func_0013A470"), at<0x0013A4F0>("func_0013A4F0"),
          at<0x002A1E20>("func_002A1E20"), at<0x0013FED0>("func_0013FED0"), at<0x001735D0>("func_001735D0"),
          at<0x00240AE0>("func_00240AE0"), at<0x002B1840>("func_002B1840"), at<0x00170670>("func_00170670"),
          at<0x00170490>("func_00170490"), at<0x00170450>("func_00170450"), at<0x00170270>("func_00170270"),
          at<0x001701F0>("func_001701F0"), at<0x00170230>("func_00170230"), at<0x00170410>("func_00170410"),
          at<0x001EF100>("func_001EF100"), at<0x001EEFA0>("func_001EEFA0"), at<0x001EF450>("func_001EF450"),
          at<0x00240980>("func_00240980"), at<0x00240930>("func_00240930"), at<0x00304BC0>("func_00304BC0"),
          at<0x00141EB0>("func_00141EB0"), at<0x002A25B0>("func_002A25B0"), at<0x00102360>("func_00102360"),
          at<0x00194B20>("func_00194B20"), at<0x0019B510>("func_0019B510"), at<0x0019A3B0>("func_0019A3B0"),
          at<0x001972A0>("func_001972A0"), at<0x001700E0>("func_001700E0")}) {
        extra.push_back(r);
    }
    // Keep the order: the records are collected in extra ahead of this call, and the writes to
    // guest memory through ctx() follow it.
    ElementTest::SetUp();
    // object_array stores this table's address without writing the table, so it must be filled
    // here.
    class_vtable(1);  // the cells'
    for (u32 s = 0; s < 0x40; s += 4) st<u32>(ctx(), 0x004C96B0 + s, file_vt + s);  // no poll: the vtable
    for (u32 s = 0; s < 0x40; s += 4) st<u32>(ctx(), 0x004CA2A0 + s, file_vt + s);  // no poll: the vtable
    for (u32 s = 0; s < 0x40; s += 4) st<u32>(ctx(), 0x004CA4F0 + s, file_vt + s);  // no poll: the vtable
    // Has to come after the loop that fills this vtable; otherwise the poll would reach file_busy
    // and use up g_busy_polls.
    st<u32>(ctx(), 0x004CA4F0 + 24, file_vt + 0x100);  // the PackageSource's own poll
    // The guest data vtables of the classes the layout makes itself: each slot a fake of its own.
    const u32 guest_vtables[][2] = {{MarkerNode::vt_marker_node, 6}, {LayeredModel::vt_model, 5},
                                    {LayoutModelElement::vt_element, 7}, {LayoutMeshDrawable::vt_drawable, 8}};
    for (const auto& v : guest_vtables) {  // no poll: host loop
        for (u32 s = 0; s < 0x100; s += 4) st<u32>(ctx(), v[0] + s, slot(v[1], s));  // no poll: the vtable
    }
    st<u32>(ctx(), k_scheduler + 8, k_root_task);
    SystemObject::layout_view.set(ctx(), e2d_test::k_system, 0x00781000);
    st<u32>(ctx(), 0x00781000 + 236, 0x1234);
}

// Rewriting a table is harmless, since the words depend on n and s alone: class 10's slot 0x20 is
// the word at 0x00772820 and holds 0x0074A020. Tables lie 0x400 apart with no gap.
u32 CellTest::class_vtable(u32 n) {
    u32 v = k_class_vtables + 0x400 * n;
    for (u32 s = 0; s < 0x400; s += 4) st<u32>(ctx(), v + s, slot(n, s));  // no poll: the vtable
    return v;
}

void CellTest::put(u32 at, const std::vector<u8>& bytes) {
    for (u32 i = 0; i < bytes.size(); ++i) st<u8>(ctx(), at + i, bytes[i]);  // no poll: host data
}

namespace {
constexpr u32 k_model_element_array = 0x00606000;
// Replaces the recording fake of the model element's build slot. It still logs the call, then
// fills the list the element already points to, so that pointer must be set before the build runs.
void build_two_elements(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 list = StaticModelElement::list.get(ctx, arg<0>(ctx));
    ElementList::count.set(ctx, list, 2);
    ElementList::elements.set(ctx, list, k_model_element_array);
    for (u32 i = 0; i < 2; ++i) st<u32>(ctx, k_model_element_array + 4 * i, k_model_elements[i]);  // no poll: host data
}
}  // namespace

void CellTest::model_file_a(u32 l) {
    // Zero bytes suffice because the fake build ignores the contents; lacking the PK start, the
    // file is not given a package view by file_finish.
    g_files[5] = std::vector<u8>(64, 0);
    // Must be in place before the guest code builds the model, as the plain slot fake would leave
    // the list unfilled.
    h.add(slot(7, StaticModelElement::slot_build), build_two_elements, "build");
    h.add(0x002B79A0, e2d_test::fake<0x002B79A0>, "func_002B79A0");  // below the model element's constructor
    for (u32 s = 0; s < 0x100; s += 4) st<u32>(ctx(), LayoutModelElement::vt_list + s, slot(9, s));  // no poll: the vtable
    // Gives the packet at +240 of each element a vtable at its word +8, so calls on it are logged
    // as class 10.
    for (u32 el : k_model_elements) st<u32>(ctx(), el + 240 + 8, class_vtable(10));
    // A failed assertion leaves this helper but not the calling test, which goes on unless it
    // checks for a fatal failure.
    ASSERT_EQ(call(ctx(), func_00166670, 0, l, 5u), 1u);
}

void CellTest::empty_layout(u32 l) {
    // Clears first, since the fields set below would otherwise be wiped.
    clear(l, 416);
    CellLayout::preset_index.set(ctx(), l, 0xFFFF);
    CellLayout::task_vtable.set(ctx(), l, class_vtable(0));
    CellLayout::task_state.set(ctx(), l, 3);
}

}  // namespace cell_test
