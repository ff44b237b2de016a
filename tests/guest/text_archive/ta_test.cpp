/*
 * Lets guest code run against host versions of the heap, array and interrupt routines, and logs
 * what it calls. SetUp clears the shared globals, installs the function table of release 0 and
 * then adds the fakes. A guest call to a recorder, or to a heap or array fake, goes through
 * record, which appends the argument registers to g_calls; tests read that log back with calls_to
 * and count_of. Heap blocks come from g_heap_next and are not reused after a release, while test
 * data comes from mem, which hands out a separate region.
 */
#include "tests/guest/text_archive/ta_test.h"

#include <cstring>

extern const GuestTableSet TA_GUEST_TABLES;

namespace ta_test {

using namespace guest;

std::vector<Call> g_calls;
std::map<u32, u32> g_results;
u32 g_heap_next, g_heap_fail_at, g_heap_count;
std::vector<u32> g_freed;

namespace {
// Shared by the three allocation entries, so g_heap_count and g_heap_fail_at run over them
// together. With g_heap_fail_at = 2 just the second allocation answers 0 and takes no memory; the
// third succeeds again.
void heap_take(GuestContext* ctx, u32 address) {
    record(ctx, address);
    ++g_heap_count;
    if (g_heap_fail_at != 0 && g_heap_count == g_heap_fail_at) {
        ret(ctx, 0);
        return;
    }
    u32 block = g_heap_next;
    // Leaves at least 64 spare bytes and rounds up to 32, which keeps blocks 32-byte aligned: a
    // request of 100 moves on by (100 + 95) & ~31 = 192.
    g_heap_next += (arg<0>(ctx) + 64 + 31) & ~31u;
    memset(g_ram + block, 0, arg<0>(ctx));
    ret(ctx, block);
}
void fake_alloc(GuestContext* ctx, u32) { heap_take(ctx, 0x00100670); }
void fake_alloc_array(GuestContext* ctx, u32) { heap_take(ctx, 0x00100530); }
void fake_alloc_flagged(GuestContext* ctx, u32) { heap_take(ctx, 0x00100320); }
void fake_free(GuestContext* ctx, u32) {
    record(ctx, 0x001004B0);
    // A null release shows up in g_calls but not in g_freed.
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}
void fake_free_array(GuestContext* ctx, u32) {
    record(ctx, 0x00100430);
    if (arg<0>(ctx) != 0) g_freed.push_back(arg<0>(ctx));
}
// The guest runtime's array routines: a 16-byte header {size, count, destructor} before the
// elements; constructors get 1, destructors -1, the last element first.
void fake_array_construct(GuestContext* ctx, u32) {
    record(ctx, 0x00102580);
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), dtor = arg<2>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    if (block == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, block, size);
    st<u32>(ctx, block + 4, count);
    st<u32>(ctx, block + 8, dtor);
    for (u32 i = 0; i < count; ++i) call_ptr(ctx, ctor, 0, block + 16 + size * i, 1u);
    // The caller gets the first element, not the block; fake_array_delete steps back 16 bytes from
    // it to find the header.
    ret(ctx, block + 16);
}
void fake_array_delete(GuestContext* ctx, u32) {
    record(ctx, 0x001022C0);
    u32 first = arg<0>(ctx), dtor = arg<1>(ctx);
    if (first == 0) return;
    u32 size = ld<u32>(ctx, first - 16), count = ld<u32>(ctx, first - 12), header_dtor = ld<u32>(ctx, first - 8);
    // The argument only decides whether elements are destroyed; the address called is the one
    // stored in the header at construction.
    if (dtor != 0)
        for (u32 i = count; i-- > 0;) call_ptr(ctx, header_dtor, 0, first + size * i, (u32)-1);
    g_freed.push_back(first - 16);
}
// Writes no header, so fake_destroy_in_place must be told size and count again, there as arguments
// 2 and 3 instead of 3 and 4.
void fake_construct_in_place(GuestContext* ctx, u32) {
    record(ctx, 0x001023D0);
    u32 first = arg<0>(ctx), ctor = arg<1>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    for (u32 i = 0; i < count; ++i) call_ptr(ctx, ctor, 0, first + size * i, 1u);
}
void fake_destroy_in_place(GuestContext* ctx, u32) {
    record(ctx, 0x00102360);
    u32 first = arg<0>(ctx), dtor = arg<1>(ctx), size = arg<2>(ctx), count = arg<3>(ctx);
    // Testing i before the decrement lets the unsigned index run from count - 1 down to 0, and a
    // count of 0 calls nothing.
    for (u32 i = count; i-- > 0;) call_ptr(ctx, dtor, 0, first + size * i, (u32)-1);
}
void fake_di(GuestContext* ctx, u32) {
    // Read before the switch, because the answer is the earlier state.
    bool was_on = interrupts_enabled(ctx);
    ee_disable_interrupts(ctx);
    ret(ctx, was_on ? 1 : 0);
}
void fake_ei(GuestContext* ctx, u32) {
    bool was_on = interrupts_enabled(ctx);
    ee_enable_interrupts(ctx);
    ret(ctx, was_on ? 1 : 0);
}
}  // namespace

std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}
u32 count_of(u32 address) { return (u32)calls_to(address).size(); }

void record(GuestContext* ctx, u32 address) {
    Call c{address, {}, {}, ld<u32>(ctx, reg(ctx, SP))};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    // Float arguments are logged apart from integer ones: a call with a pointer and a float shows
    // them in a[0] and f[0].
    for (int i = 0; i < 4; ++i) c.f[i] = ctx->fpr[12 + i];
    g_calls.push_back(c);
}

void recorder_body(GuestContext* ctx, u32 entry) {
    // An address without a stored answer gives 0, since operator[] inserts a zero.
    record(ctx, entry);
    ret(ctx, g_results[entry]);
}

void use_release(testing_support::GuestHarness& h, int release) {
    g_release_index = release;
    const GuestTableSet& t = TA_GUEST_TABLES;
    h.install(std::vector<GuestFunctionRecord>(t.table[release], t.table[release] + t.count[release]));
}

void TaTest::SetUp() {
    g_calls.clear();
    g_results.clear();
    g_freed.clear();
    g_heap_next = 0x01000000;
    g_heap_fail_at = 0;
    g_heap_count = 0;
    // Has to come before the fakes, because installing a table leaves it without any; a test that
    // calls use_release again must add the fakes it needs afterwards.
    use_release(h, 0);
    fake(0x00100670, fake_alloc, "func_00100670");
    fake(0x00100530, fake_alloc_array, "func_00100530");
    fake(0x00100320, fake_alloc_flagged, "func_00100320");
    fake(0x001004B0, fake_free, "func_001004B0");
    fake(0x00100430, fake_free_array, "func_00100430");
    fake(0x00102580, fake_array_construct, "func_00102580");
    fake(0x001022C0, fake_array_delete, "func_001022C0");
    fake(0x001023D0, fake_construct_in_place, "func_001023D0");
    fake(0x00102360, fake_destroy_in_place, "func_00102360");
    fake(0x001186A0, fake_di, "func_001186A0");
    fake(0x001186F8, fake_ei, "func_001186F8");
    ee_enable_interrupts(ctx());
}

void TaTest::recorder(u32 address, u32 result) {
    g_results[address] = result;
    fake(address, recorder_body, "recorder");
}

u32 TaTest::mem(u32 bytes) {
    u32 at = mem_next_;
    // Sizes round up to 16, so mem(4) moves on by 16, while mem(0) moves nothing and the next call
    // returns the same address.
    mem_next_ += (bytes + 15) & ~15u;
    memset(g_ram + at, 0, bytes);
    return at;
}

void TaTest::put_vec(u32 a, f32 x, f32 y, f32 z, f32 w) { ta_set_vec(ctx(), a, x, y, z, w); }

std::vector<f32> TaTest::vec(u32 a) { return {ld_f(ctx(), a), ld_f(ctx(), a + 4), ld_f(ctx(), a + 8), ld_f(ctx(), a + 12)}; }

void TaTest::put_matrix(u32 a, const std::vector<f32>& m) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx(), a + 4 * i, m[i]);
}

std::vector<f32> TaTest::matrix(u32 a) {
    std::vector<f32> m;
    for (u32 i = 0; i < 16; ++i) m.push_back(ld_f(ctx(), a + 4 * i));
    return m;
}

void TaTest::put_string(u32 a, const std::string& s) {
    // Goes one step past the text to write the closing zero, so the target needs size + 1 bytes.
    for (size_t i = 0; i <= s.size(); ++i) st<u8>(ctx(), a + (u32)i, i < s.size() ? (u8)s[i] : 0);
}

// Builds the chain of pointers from the global down: a set of three image pointers, each image
// pointing to a memory block that holds its base.
void TaTest::display(u32 half, u32 base0, u32 base1, s32 width, s32 height) {
    u32 set = mem(16);
    st<u32>(ctx(), frame_buffer_set_ptr, set);
    u32 bases[3] = {base0, base1, 0x80000};
    for (u32 i = 0; i < 3; ++i) {
        fb[i] = mem(FrameBufferImage::size_of);
        u32 block = mem(GsMemoryBlock::size_of);
        GsMemoryBlock::start.set(ctx(), block, (s32)bases[i]);
        FrameBufferImage::memory.set(ctx(), fb[i], block);
        FrameBufferImage::psm.set(ctx(), fb[i], i == 2 ? 0x31 : 0);
        FrameBufferImage::width.set(ctx(), fb[i], width);
        FrameBufferImage::height.set(ctx(), fb[i], height);
        st<u32>(ctx(), set + 4 * i, fb[i]);
    }
    halves = mem(64);
    st<u32>(ctx(), display_buffers_ptr, halves);
    ChainBuffer::half_index.set(ctx(), halves, half);
}
void TaTest::screen(s32 x, s32 y, s32 w, s32 h) {
    engine = mem(128);
    st<u32>(ctx(), engine_object_ptr, engine);
    ta_set_rect(ctx(), engine + 48, x, y, w, h);
}

}  // namespace ta_test
