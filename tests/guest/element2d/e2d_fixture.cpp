/*
 * Stands in for the engine around the element code, so that a test can run one guest function and
 * inspect the calls it made. A guest call lands in a fake, which passes its own address to record;
 * that logs the arguments in g_calls and answers from g_returns. Allocators hand out blocks from
 * g_heap instead. Which fakes exist depends on the selected release and on the test's own records
 * in extra, so extra has to be filled before release installs them. SetUp empties the shared
 * globals; within a test, clearing them is up to the test.
 */
#include "tests/guest/element2d/e2d_test.h"

namespace e2d_test {

std::vector<Call> g_calls;
std::map<u32, u32> g_returns;
u32 g_heap;

// The words behind the second argument are copied during the call, because a record on the
// caller's stack may be overwritten once the caller goes on.
void record(GuestContext* ctx, u32 fn) {
    Call c{fn,
           {arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx), arg<5>(ctx), arg<6>(ctx), arg<7>(ctx)},
           arg_f<0>(ctx),
           {}};
    u32 p = arg<1>(ctx);
    // The second argument is often a plain number such as a flag. It is followed only when it is
    // word-aligned and the sixteen bytes end below 0x02000000; otherwise at_a1 stays zero.
    if (p >= 0x00100000 && p < 0x01FFFFF0 && (p & 3) == 0) {
        for (u32 i = 0; i < 4; ++i) c.at_a1[i] = ld<u32>(ctx, p + 4 * i);  // no poll: four words
    }
    g_calls.push_back(c);
    auto it = g_returns.find(fn);
    ret(ctx, it == g_returns.end() ? 0u : it->second);
}

namespace {
// Rounds the size up to 16 bytes, so 20 takes 32, and fills the block with 0xCD so that code
// counting on zeroed memory shows up.
void fake_alloc(GuestContext* ctx, u32) {
    u32 size = (arg<0>(ctx) + 15) & ~15u, block = g_heap;
    g_heap += size;
    for (u32 i = 0; i < size; i += 4) st<u32>(ctx, block + i, 0xCDCDCDCD);
    g_calls.push_back({0x00100670, {arg<0>(ctx)}, 0, {}});
    ret(ctx, block);
}
// Unlike fake_alloc it leaves the block's contents alone. Its ret follows the one in record, so
// the block is the answer and a g_returns entry has no effect.
void fake_array_alloc(GuestContext* ctx, u32) {
    u32 size = (arg<0>(ctx) + 15) & ~15u, block = g_heap;
    g_heap += size;
    record(ctx, 0x00100530);
    ret(ctx, block);
}
// Answers with the address 16 bytes into the block, past the array's header. No element
// constructor is run.
void fake_object_array(GuestContext* ctx, u32) {
    record(ctx, 0x00102580);
    ret(ctx, arg<0>(ctx) + 16);
}
void fake_system(GuestContext* ctx, u32) { ret(ctx, k_system); }
// Answers 1 unless a test sets 0, the 50 Hz mode; the other fakes default to 0. Its calls are not
// logged, so they do not disturb the counts.
void fake_video_mode(GuestContext* ctx, u32) {
    auto it = g_returns.find(0x002BFA70);
    ret(ctx, it == g_returns.end() ? 1u : it->second);
}

template <u32 A>
GuestFunctionRecord at(const char* name) {
    return {A, 4, fake<A>, name};
}
}  // namespace

void ElementTest::SetUp() {
    g_calls.clear();
    g_returns.clear();
    g_heap = 0x00800000;
    release(0);
}

// Can be called again within a test to switch program. It does not touch g_calls, g_returns or
// g_heap, so these carry over.
void ElementTest::release(int index) {
    g_release_index = index;
    std::vector<GuestFunctionRecord> r = {
        {0x00100670, 4, fake_alloc, "func_00100670"},
        {0x00139590, 4, fake_system, "func_00139590"},
        {0x00100530, 4, fake_array_alloc, "func_00100530"},
        {0x00102580, 4, fake_object_array, "func_00102580"},
        {0x002BFA70, 4, fake_video_mode, "func_002BFA70"},
        at<0x001004B0>("func_001004B0"), at<0x00141AA0>("func_00141AA0"), at<0x001419B0>("func_001419B0"),
        at<0x002AD4B0>("func_002AD4B0"), at<0x002AD460>("func_002AD460"), at<0x002B1080>("func_002B1080"),
        at<0x002B1020>("func_002B1020"), at<0x002B0FA0>("func_002B0FA0"), at<0x002B0F90>("func_002B0F90"),
        at<0x002B0F60>("func_002B0F60"), at<0x002B1430>("func_002B1430"), at<0x002B13D0>("func_002B13D0"),
        at<0x002B1350>("func_002B1350"), at<0x002B1310>("func_002B1310"), at<0x002B12E0>("func_002B12E0"),
        at<0x002A7300>("func_002A7300"), at<0x002A7290>("func_002A7290"), at<0x002A7240>("func_002A7240"),
        at<0x002A71C0>("func_002A71C0"), at<0x002A7160>("func_002A7160"), at<0x002A70A0>("func_002A70A0"),
        at<0x002A70F0>("func_002A70F0"), at<0x002A7760>("func_002A7760"), at<0x002A76F0>("func_002A76F0"),
        at<0x002A7670>("func_002A7670"), at<0x002A7610>("func_002A7610"), at<0x002A75A0>("func_002A75A0"),
        at<0x002A75C0>("func_002A75C0"), at<0x002A6D20>("func_002A6D20"), at<0x002A6CB0>("func_002A6CB0"),
        at<0x002A6C20>("func_002A6C20"), at<0x002A6B90>("func_002A6B90"), at<0x002A6AF0>("func_002A6AF0"),
        at<0x002A6CA0>("func_002A6CA0"), at<0x002A6A10>("func_002A6A10"), at<0x002A6A60>("func_002A6A60"),
        at<0x002A64F0>("func_002A64F0"), at<0x002A5F70>("func_002A5F70"), at<0x00145330>("func_00145330"),
        at<0x002A6AB0>("func_002A6AB0"), at<0x002A75E0>("func_002A75E0"), at<0x00141600>("func_00141600"),
        at<0x001417B0>("func_001417B0"), at<0x001416F0>("func_001416F0"), at<0x001416B0>("func_001416B0"),
        at<0x00141670>("func_00141670"), at<0x00140560>("func_00140560"), at<0x001022C0>("func_001022C0"),
        at<0x00100430>("func_00100430"), at<0x00141A10>("func_00141A10"), at<0x002A2670>("func_002A2670"),
        at<0x002B13A0>("func_002B13A0"), at<0x002B0FF0>("func_002B0FF0"), at<0x002A2950>("func_002A2950"),
        at<0x002A28D0>("func_002A28D0"), at<0x002B2810>("func_002B2810"), at<0x002B27C0>("func_002B27C0"),
        at<0x002AB2A0>("func_002AB2A0"), at<0x002AB240>("func_002AB240"), at<0x002A59A0>("func_002A59A0"),
        at<0x002A5950>("func_002A5950"), at<0x002A2540>("func_002A2540"),
    };
    for (u32 n = 0; n < 16; ++n) {
        // The address is a template argument and must be a constant, so the sixteen fakes are
        // written out instead of being made from n.
        static GuestFunction methods[16] = {fake<k_methods>,      fake<k_methods + 4>,  fake<k_methods + 8>,
                                            fake<k_methods + 12>, fake<k_methods + 16>, fake<k_methods + 20>,
                                            fake<k_methods + 24>, fake<k_methods + 28>, fake<k_methods + 32>,
                                            fake<k_methods + 36>, fake<k_methods + 40>, fake<k_methods + 44>,
                                            fake<k_methods + 48>, fake<k_methods + 52>, fake<k_methods + 56>,
                                            fake<k_methods + 60>};
        r.push_back({k_methods + 4 * n, 4, methods[n], "method"});
    }
    // A test's own record replaces the fixture's at its address. The fixture's fakes of the other
    // areas stand in only where the release's program has the function: elsewhere a call to it is
    // the program's own call into nothing.
    auto present = [index](u32 address) {
        return !testing_support::in_program_code(address) || testing_support::program_has(index, address);
    };
    // The test's records go in first, then those of the fixture whose address none of them claims.
    std::vector<GuestFunctionRecord> all;
    for (const GuestFunctionRecord& e : extra)
        if (present(e.address)) all.push_back(e);
    for (const GuestFunctionRecord& rec : r) {
        bool replaced = false;
        for (const GuestFunctionRecord& e : extra) replaced = replaced || e.address == rec.address;  // no poll: host data
        if (!replaced && present(rec.address)) all.push_back(rec);
    }
    r = all;
    h.install(r);
}

std::vector<Call> ElementTest::calls_to(u32 fn) const {
    std::vector<Call> out;
    for (const Call& c : g_calls) {
        if (c.fn == fn) out.push_back(c);
    }
    return out;
}

// With the same method in every slot, a logged call tells whose table was used but not which slot.
// Keep n below 16, as no further methods have fakes.
u32 ElementTest::vtable(u32 n) {
    u32 v = k_vtables + 0x100 * n;
    for (u32 i = 0; i < 0x100; i += 4) st<u32>(ctx(), v + i, k_methods + 4 * n);
    return v;
}

// Works in whole words: a size that is not a multiple of 4 clears up to the next word boundary.
void ElementTest::clear(u32 at, u32 size) {
    for (u32 i = 0; i < size; i += 4) st<u32>(ctx(), at + i, 0);
}

}  // namespace e2d_test
