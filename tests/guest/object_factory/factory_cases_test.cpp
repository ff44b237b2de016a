// The object factory's case region: the case starts build their arrays and set their creation
// parameters, the continuation entries run on from where they lie, and the common tail
// initialises every element, stores the parameters that fit, links type id 29 to the registry and
// returns from the factory with the caller's registers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "guest/object_factory/object_factory.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_factory_guest_tables;

namespace {

using namespace guest;

constexpr u32 k_heap = 0x01000000;
constexpr u32 k_vtable = 0x00D00000;
constexpr u32 k_init = 0x00D10000, k_query = 0x00D10010, k_link = 0x00D10020;
constexpr u32 k_registry_index = 0x001723E0;
constexpr u32 k_caller_sp = 0x01F00000;
constexpr u32 k_caller_ra = 0x00171234;
constexpr u32 k_array_out = 0x00C00000, k_size_out = 0x00C00010;

// What the fakes saw, in order.
struct Event {
    u32 what;  // the fake's address
    u32 a[5];
};

struct Fakes {
    std::vector<Event> events;
    std::vector<u32> alloc_sizes;
    u32 fail_bytes = 0xFFFFFFFF;
    u32 next_block = k_heap;
    u32 query_answer = 1;
    u32 registry_index = 7;
};
Fakes* g_fakes = nullptr;

void record(GuestContext* ctx, u32 entry) {
    Event e{entry, {}};
    for (int i = 0; i < 5; ++i) e.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_fakes->events.push_back(e);
}
void fake_alloc(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 bytes = arg<0>(ctx);
    g_fakes->alloc_sizes.push_back(bytes);
    if (bytes == g_fakes->fail_bytes) return ret(ctx, 0);
    u32 block = g_fakes->next_block;
    g_fakes->next_block += (bytes + 0xFFF) & ~0xFFFu;
    memset(g_ram + block, 0xCD, bytes + 64);  // fresh heap memory is not zero, nor what follows it
    ret(ctx, block);
}
// The array construction: the header, then the constructor on every element with 1.
void fake_construct(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 block = arg<0>(ctx), ctor = arg<1>(ctx), dtor = arg<2>(ctx), size = arg<3>(ctx), count = arg<4>(ctx);
    st<u32>(ctx, block, size);
    st<u32>(ctx, block + 4, count);
    st<u32>(ctx, block + 8, dtor);
    for (u32 i = 0; i < count; ++i) call_ptr(ctx, ctor, 0x00102600, block + 16 + i * size, 1u);
    ret(ctx, block + 16);
}
void fake_ctor(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    st<u32>(ctx, arg<0>(ctx) + 144, k_vtable);
    ret(ctx, arg<0>(ctx));
}
void fake_query(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, g_fakes->query_answer);
}
void fake_registry_index(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    ret(ctx, g_fakes->registry_index);
}

// Constructors of the rows the tests run.
constexpr u32 k_ctors[] = {0x003B1060, 0x003A8EC0, 0x003AE2A0, 0x003AE200, 0x003A6500, 0x0038B8D0, 0x0038B640,
                           0x0038B5D0, 0x0038C5E0, 0x0038B110, 0x00170B20};

class FactoryCasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fakes = &fakes;
        install_release(0);
    }
    // The release's table with the fakes, and fake constructors at `ctors` besides the rows'.
    void install_release(int release, const std::vector<u32>& ctors = {}) {
        g_release_index = release;
        const GuestTableSet& t = g_factory_guest_tables;
        std::vector<GuestFunctionRecord> records(t.table[release], t.table[release] + t.count[release]);
        // Constructors and the registry's index stand in only where the release's program has them.
        auto has = [release](u32 a) { return testing_support::program_has(release, a); };
        for (u32 c : ctors)
            if (has(c)) records.push_back({c, 4, fake_ctor, "ctor"});
        records.push_back({0x00100530, 4, fake_alloc, "alloc_array"});
        records.push_back({0x00102580, 4, fake_construct, "construct_array"});
        if (has(k_registry_index)) records.push_back({k_registry_index, 4, fake_registry_index, "id_range_index"});
        records.push_back({k_init, 4, record, "slot48"});
        records.push_back({k_query, 4, fake_query, "slot124"});
        records.push_back({k_link, 4, record, "slot104"});
        for (u32 c : k_ctors)
            if (has(c)) records.push_back({c, 4, fake_ctor, "ctor"});
        h.install(records);
        st<u32>(ctx(), k_vtable + 48, k_init);
        st<u32>(ctx(), k_vtable + 124, k_query);
        st<u32>(ctx(), k_vtable + 104, k_link);
        for (u32 j = 0; j < ObjectRegistry::slot_count; ++j) st<u32>(ctx(), ObjectRegistry::slots + 4 * j, 0);
        st<u32>(ctx(), k_array_out, 0xEEEEEEEE);
        st<u16>(ctx(), k_size_out, 0xEEEE);
    }
    void TearDown() override {
        g_fakes = nullptr;
    }
    GuestContext* ctx() { return &h.ctx; }

    // What the factory's entry leaves before it jumps into a case: the caller's registers saved
    // in its frame, the call's values stored, $s0 = $s1 = 0 and $s2 = -1.
    u32 prologue(u16 type_id, u16 count, u32 array_out = k_array_out, u32 size_out = k_size_out) {
        GuestContext* c = ctx();
        set_reg(c, SP, k_caller_sp);
        for (int r = 0; r < 8; ++r) c->gpr[S0 + r] = u128{0x5000 + (u64)r, 0xAB00 + (u64)r};
        c->gpr[FP] = u128{0x6000, 0xAC00};
        set_reg(c, RA, k_caller_ra);
        frame = k_caller_sp - FactoryFrame::size;
        for (int r = 0; r < 8; ++r) st128(c, frame + 16 * r, c->gpr[S0 + r]);
        st128(c, frame + FactoryFrame::saved_fp, c->gpr[FP]);
        FactoryFrame::saved_ra.set(c, frame, reg64(c, RA));
        FactoryFrame::type_id.set(c, frame, type_id);
        FactoryFrame::count.set(c, frame, count);
        FactoryFrame::array_out.set(c, frame, array_out);
        FactoryFrame::size_out.set(c, frame, size_out);
        FactoryFrame::mode.set(c, frame, 0);
        FactoryFrame::callback.set(c, frame, 0);
        set_reg(c, SP, frame);
        set_reg(c, S0, 0);
        set_reg(c, S1, 0);
        set_reg64(c, S2, ~0ull);
        return frame;
    }
    // The factory's jump into the region at `entry`; returns $v0.
    u32 jump_in(u32 entry) {
        fakes.events.clear();
        func_00369E24(ctx(), entry);
        return reg(ctx(), V0);
    }
    // The index case at its continuation entry (0x383078 in the European region): an element with
    // the class vtable in $s1, its offset 384 in $s0 and the index in the top 16 bits of $v1.
    u32 index_case_at(u32 entry, u64 v1) {
        prologue(5, 1);
        u32 element = 0x00C50000;
        st<u32>(ctx(), element + 144, k_vtable);
        set_reg(ctx(), S1, element);
        set_reg(ctx(), S0, 384);
        set_reg64(ctx(), V1, v1);
        EXPECT_EQ(jump_in(entry), 1u);
        return element;
    }
    std::vector<Event> of(u32 what) const {
        std::vector<Event> out;
        for (const Event& e : fakes.events) {
            if (e.what == what) out.push_back(e);
        }
        return out;
    }
    void expect_caller_registers() {
        GuestContext* c = ctx();
        EXPECT_EQ(reg(c, SP), k_caller_sp);
        EXPECT_EQ(reg(c, RA), k_caller_ra);
        for (int r = 0; r < 8; ++r) {
            EXPECT_EQ(c->gpr[S0 + r].lo, 0x5000 + (u64)r);
            EXPECT_EQ(c->gpr[S0 + r].hi, 0xAB00 + (u64)r);
        }
        EXPECT_EQ(c->gpr[FP].lo, 0x6000u);
    }

    testing_support::GuestHarness h;
    Fakes fakes;
    u32 frame = 0;
};

struct CaseRow {
    u32 entry;
    u16 count;
    u32 bytes;  // asked of the heap
    u32 ctor, dtor;
    u32 size;
    u16 index;  // at +376
    u32 mode, callback;
};

// Case starts from every table: plain, index, mode and callback rows, the cases written step by
// step, the largest sizes.
const CaseRow k_rows[] = {
    {0x00369E24, 2, 7184, 0x003B1060, 0x001877D0, 3584, 0xFFFF, 0, 0},
    {0x0036F304, 2, 63504, 0x003A8EC0, 0x002050E0, 31744, 0xFFFF, 0, 0},
    {0x0036BB30, 3, 1168, 0x003AE2A0, 0x001B5AC0, 384, 12, 0, 0},
    {0x0036BCFC, 1, 432, 0x003AE200, 0x001B5790, 416, 10, 0, 0},
    {0x00370000, 5, 5296, 0x003A6500, 0x0021DD80, 1056, 0xFFFF, 0, 0},
    {0x0037FC78, 4, 64272, 0x0038C5E0, 0x002071C0, 16064, 0xFFFF, 0, 0},
    {0x0037FFE8, 2, 6416, 0x0038B8D0, 0x002069B0, 3200, 0xFFFF, 0, 0},
    {0x003801A0, 2, 2128, 0x0038B640, 0x00206730, 1056, 0xFFFF, 0, 0},
    {0x003823EC, 1, 400, 0x003AE2A0, 0x001B5AC0, 384, 0, 0, 0x001F3770},
    {0x00382FA0, 2, 784, 0x003AE2A0, 0x001B5AC0, 384, 19, 0, 0},
    {0x003834FC, 2, 784, 0x003AE2A0, 0x001B5AC0, 384, 24, 0, 0},
    {0x00383E00, 1, 400, 0x0038B5D0, 0x001F2670, 384, 32, 1, 0},
    {0x003848D8, 3, 12448, 0x0038B110, 0x00203D10, 4144, 0xFFFF, 0, 0},
    {0x003851A4, 2, 784, 0x003AE2A0, 0x001B5AC0, 384, 5, 0, 0},
    {0x0038658C, 1, 400, 0x003AE2A0, 0x001B5AC0, 384, 19, 0, 0},
    {0x00386844, 1, 400, 0x003AE2A0, 0x001B5AC0, 384, 23, 2, 0},
    {0x00386DB8, 1, 400, 0x003AE2A0, 0x001B5AC0, 384, 14, 0, 0},
    {0x003887C4, 1, 400, 0x003AE2A0, 0x001B5AC0, 384, 2, 0, 0},
    {0x00388994, 1, 400, 0x003AE2A0, 0x001B5AC0, 384, 4, 0, 0},
    {0x00389E14, 1, 400, 0x003AE2A0, 0x001B5AC0, 384, 0xFFFF, 0, 0},
};

TEST_F(FactoryCasesTest, CaseStartsBuildTheirArraysAndStoreTheirParameters) {
    for (const CaseRow& row : k_rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << "entry 0x" << row.entry);
        prologue(5, row.count);
        ASSERT_EQ(jump_in(row.entry == 0x00369E24 ? 0 : row.entry), 1u);
        ASSERT_EQ(fakes.alloc_sizes.back(), row.bytes);
        auto built = of(0x00102580);
        ASSERT_EQ(built.size(), 1u);
        u32 block = built[0].a[0];
        EXPECT_EQ(built[0].a[1], row.ctor);
        EXPECT_EQ(built[0].a[2], row.dtor);
        EXPECT_EQ(built[0].a[3], row.size);
        EXPECT_EQ(built[0].a[4], row.count);
        auto made = of(row.ctor);
        ASSERT_EQ(made.size(), row.count);
        for (u32 i = 0; i < row.count; ++i) {
            u32 element = block + 16 + i * row.size;
            EXPECT_EQ(made[i].a[0], element);
            EXPECT_EQ(made[i].a[1], 1u);
            EXPECT_EQ(ld<u16>(ctx(), element + 376), row.index);
            EXPECT_EQ(ld<u32>(ctx(), element + 368), row.mode);
            EXPECT_EQ(ld<u32>(ctx(), element + 352), row.callback);
        }
        EXPECT_EQ(of(k_init).size(), row.count);
        EXPECT_EQ(of(k_query).size(), row.count);
        EXPECT_TRUE(of(k_link).empty());
        EXPECT_EQ(ld<u32>(ctx(), k_array_out), block + 16);
        EXPECT_EQ(ld<u16>(ctx(), k_size_out), row.size);
        expect_caller_registers();
    }
}

// Elements are handled one at a time; type id 29 searches the registry anew for each element
// and takes the lowest slot whose object has the wanted type word.
TEST_F(FactoryCasesTest, ElementsInOrderAndTheRegistryLinkOfTypeId29) {
    u32 first = 0x00C10000, second = 0x00C20000, other = 0x00C30000;
    st<s32>(ctx(), other + 152, 3);
    st<s32>(ctx(), first + 152, 7);
    st<s32>(ctx(), second + 152, 7);
    st<u32>(ctx(), ObjectRegistry::slots + 4 * 1, other);
    st<u32>(ctx(), ObjectRegistry::slots + 4 * 3, first);
    st<u32>(ctx(), ObjectRegistry::slots + 4 * 9, second);
    prologue(k_factory_registry_type, 3);
    ASSERT_EQ(jump_in(0x003834FC), 1u);
    u32 array = ld<u32>(ctx(), k_array_out);
    std::vector<u32> seen;
    for (const Event& e : fakes.events) {
        if (e.what == k_init || e.what == k_query || e.what == k_link || e.what == k_registry_index) seen.push_back(e.what);
    }
    std::vector<u32> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), {k_init, k_query, k_registry_index, k_link});
    EXPECT_EQ(seen, expected);
    auto links = of(k_link);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(links[i].a[0], array + 384 * i);
        EXPECT_EQ(links[i].a[1], 1000u);
        EXPECT_EQ(links[i].a[2], first);
    }
    EXPECT_EQ(of(k_registry_index)[0].a[0], 29u);
    EXPECT_EQ(FactoryFrame::registry_object.get(ctx(), frame), first);

    // No object of the wanted type: the link gets 0.
    fakes.registry_index = 105;
    prologue(k_factory_registry_type, 1);
    jump_in(0x003834FC);
    ASSERT_EQ(of(k_link).size(), 1u);
    EXPECT_EQ(of(k_link)[0].a[2], 0u);
}

TEST_F(FactoryCasesTest, EmptyAndFailedArrays) {
    // A count of 0: 16 bytes, the header alone, no element touched.
    prologue(5, 0);
    ASSERT_EQ(jump_in(0), 1u);
    EXPECT_EQ(fakes.alloc_sizes.back(), 16u);
    EXPECT_TRUE(of(0x003B1060).empty());
    EXPECT_TRUE(of(k_init).empty());
    EXPECT_EQ(ld<u32>(ctx(), k_array_out), k_heap + 16);
    EXPECT_EQ(ld<u16>(ctx(), k_size_out), 3584u);
    expect_caller_registers();

    // No block for three elements: nothing built, no element visited, 0 and the size reported.
    for (u32 entry : {0x00369E24u, 0x00370000u, 0x0037FFE8u, 0x003801A0u, 0x003851A4u}) {
        SCOPED_TRACE(entry);
        prologue(5, 3);
        u32 size = entry == 0x00369E24 ? 3584 : entry == 0x0037FFE8 ? 3200 : entry == 0x003851A4 ? 384 : 1056;
        fakes.fail_bytes = 3 * size + 16;
        ASSERT_EQ(jump_in(entry == 0x00369E24 ? 0 : entry), 1u);
        EXPECT_TRUE(of(0x00102580).empty());
        EXPECT_TRUE(of(k_init).empty());
        EXPECT_TRUE(of(k_query).empty());
        EXPECT_EQ(ld<u32>(ctx(), k_array_out), 0u);
        EXPECT_EQ(ld<u16>(ctx(), k_size_out), size);
        expect_caller_registers();
    }
}

TEST_F(FactoryCasesTest, ResultPointersAndQueriesThatDecline) {
    // Both result pointers 0: the objects are built and initialised, nothing stored through them.
    prologue(5, 2, 0, 0);
    jump_in(0x0036BB30);
    EXPECT_EQ(of(k_init).size(), 2u);
    EXPECT_EQ(ld<u32>(ctx(), k_array_out), 0xEEEEEEEEu);
    EXPECT_EQ(ld<u16>(ctx(), k_size_out), 0xEEEEu);

    // A query answering 0 leaves what the constructor left at +352, +368 and +376.
    fakes.query_answer = 0;
    prologue(5, 1);
    jump_in(0x00383E00);
    u32 element = ld<u32>(ctx(), k_array_out);
    EXPECT_EQ(ld<u16>(ctx(), element + 376), 0xCDCDu);
    EXPECT_EQ(ld<u32>(ctx(), element + 368), 0xCDCDCDCDu);
    EXPECT_EQ(ld<u32>(ctx(), element + 352), 0xCDCDCDCDu);
}

// The 352-byte class ends before the creation parameters: an element that takes them anyway is
// not written past its end, so its neighbour and the bytes after the array stay as they were.
TEST_F(FactoryCasesTest, SmallClassesAreNotWrittenPastTheirEnd) {
    prologue(5, 2);
    ASSERT_EQ(jump_in(0x0036D41C), 1u);
    u32 array = ld<u32>(ctx(), k_array_out);
    EXPECT_EQ(ld<u16>(ctx(), k_size_out), 352u);
    for (u32 at = array; at < array + 2 * 352 + 32; at += 4) {
        if (at == array + 144 || at == array + 352 + 144) continue;  // the vtable words
        ASSERT_EQ(ld<u32>(ctx(), at), 0xCDCDCDCDu) << std::hex << at - array;
    }
}

// Continuation entries run the rest of their case from the registers and frame words they find.
TEST_F(FactoryCasesTest, ContinuationEntriesRunOnFromWhereTheyLie) {
    // 0x380008 with $t0 = 5 x count and the count word of a count of 2.
    prologue(5, 2);
    set_reg(ctx(), T0, 10);
    st<u32>(ctx(), frame + 8232, 2);
    ASSERT_EQ(jump_in(0x00380008), 1u);
    EXPECT_EQ(fakes.alloc_sizes.back(), 6416u);
    ASSERT_EQ(of(0x00102580).size(), 1u);
    EXPECT_EQ(of(0x00102580)[0].a[1], 0x0038B8D0u);
    EXPECT_EQ(of(0x00102580)[0].a[4], 2u);
    EXPECT_EQ(of(0x0038B8D0).size(), 2u);
    EXPECT_EQ(ld<u16>(ctx(), k_size_out), 3200u);

    // 0x380028 with no block: no construction, the block word goes to the tail as the array.
    prologue(5, 0);
    set_reg(ctx(), V0, 0);
    st<u32>(ctx(), frame + 10688, 0x00C40000);
    ASSERT_EQ(jump_in(0x00380028), 1u);
    EXPECT_TRUE(of(0x00102580).empty());
    EXPECT_EQ(ld<u32>(ctx(), k_array_out), 0x00C40000u);

    // 0x37002C asks the heap for the $a0 it finds; 0x37000C takes $v0 as the count.
    prologue(5, 1);
    set_reg(ctx(), A0, 1056 + 16);
    st<u32>(ctx(), frame + 9424, 1);
    jump_in(0x0037002C);
    EXPECT_EQ(fakes.alloc_sizes.back(), 1072u);
    EXPECT_EQ(of(0x003A6500).size(), 1u);
    prologue(5, 0);
    set_reg(ctx(), V0, 2);
    jump_in(0x0037000C);
    EXPECT_EQ(fakes.alloc_sizes.back(), 2128u);
    EXPECT_EQ(of(0x00102580)[0].a[4], 2u);

    // 0x3801CC calls the allocation with the $a0 it finds and builds the count word's objects.
    prologue(5, 0);
    set_reg(ctx(), A0, 2 * 1056 + 16);
    st<u32>(ctx(), frame + 8224, 2);
    jump_in(0x003801CC);
    EXPECT_EQ(fakes.alloc_sizes.back(), 2128u);
    EXPECT_EQ(of(0x0038B640).size(), 2u);

    // 0x383078: the index is the top 16 bits of $v1, sign-extended; $s0 and $s1 as they are.
    u32 element = index_case_at(0x00383078, 0xFFFF000000000000ull);
    EXPECT_EQ(ld<u16>(ctx(), element + 376), 0xFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), k_array_out), element);

    // The entries inside the construction step of the 384-byte cases, with the block word and
    // count word the case start leaves and the registers set before that step.
    struct Inner {
        u32 entry, block_word, count_word;
        u16 index;
    };
    for (const Inner& in : {Inner{0x00385200, 10316, 7860, 5}, Inner{0x00386600, 10228, 7772, 19},
                            Inner{0x00386E00, 10192, 7736, 14}, Inner{0x00388838, 10076, 7620, 2},
                            Inner{0x00388A00, 10068, 7612, 4}}) {
        SCOPED_TRACE(in.entry);
        prologue(5, 2);
        u32 block = 0x00C60000;
        st<u32>(ctx(), frame + in.block_word, block);
        st<u32>(ctx(), frame + in.count_word, 2);
        set_reg(ctx(), A0, block);
        set_reg(ctx(), T0, 0x003AE2A0);
        set_reg(ctx(), A1, 0x003AE2A0);
        set_reg(ctx(), A2, 0x001B5AC0);
        set_reg(ctx(), A3, 384);
        ASSERT_EQ(jump_in(in.entry), 1u);
        ASSERT_EQ(of(0x00102580).size(), 1u);
        Event e = of(0x00102580)[0];
        EXPECT_EQ(e.a[0], block);
        EXPECT_EQ(e.a[1], 0x003AE2A0u);
        EXPECT_EQ(e.a[2], 0x001B5AC0u);
        EXPECT_EQ(e.a[3], 384u);
        EXPECT_EQ(e.a[4], 2u);
        EXPECT_EQ(ld<u16>(ctx(), block + 16 + 384 + 376), in.index);
        EXPECT_EQ(ld<u32>(ctx(), k_array_out), block + 16);
    }
}

// Every entry of the region is in the function table (the case starts, the continuation entries
// and the tail), so that the factory's computed jump reaches each of them.
TEST_F(FactoryCasesTest, TheFactorysJumpReachesEveryEntry) {
    const GuestTableSet& t = g_factory_guest_tables;
    u32 functions = 0, entries = 0;
    for (s32 i = 0; i < t.count[0]; ++i) {
        const GuestFunctionRecord& r = t.table[0][i];
        if (r.address < 0x00369E24 || r.address >= 0x0038A0B0) continue;
        (r.size == 0 ? entries : functions) += 1;
    }
    EXPECT_EQ(functions, 1u);
    EXPECT_EQ(entries, 615u);

    prologue(5, 2);
    fakes.events.clear();
    jump_ptr(ctx(), 0x0036BB30);
    EXPECT_EQ(reg(ctx(), V0), 1u);
    EXPECT_EQ(ld<u16>(ctx(), ld<u32>(ctx(), k_array_out) + 384 + 376), 12u);
    expect_caller_registers();
}

// ---- The Japanese region ------------------------------------------------------------------
// The same cases 0x6330 higher, passing their classes' Japanese addresses.

constexpr u32 k_jp_shift = 0x6330;

TEST_F(FactoryCasesTest, TheJapaneseRegionHasEveryEntry0x6330Higher) {
    const GuestTableSet& t = g_factory_guest_tables;
    std::vector<u32> eu, jp;
    for (int r : {0, 1}) {
        for (s32 i = 0; i < t.count[r]; ++i) {
            const GuestFunctionRecord& rec = t.table[r][i];
            u32 lo = r ? 0x00370154 : 0x00369E24;
            if (rec.address >= lo && rec.address < lo + 0x2028C) (r ? jp : eu).push_back(rec.address - (r ? k_jp_shift : 0));
        }
    }
    EXPECT_EQ(jp.size(), 616u);
    EXPECT_EQ(jp, eu);
    EXPECT_TRUE(testing_support::program_has(1, 0x00370154));
    EXPECT_TRUE(testing_support::program_has(1, 0x00370154 + 0x200BC));  // the common tail
}

// Cases whose class the Japanese program places: the Japanese constructor and destructor, the
// default class's pair, the parameters and the tail as in the European release.
TEST_F(FactoryCasesTest, JapaneseCasesPassTheirClassesJapaneseAddresses) {
    const CaseRow rows[] = {
        {0x0036CD24, 2, 3728, 0x003B2590, 0x003B24E0, 1856, 0xFFFF, 0, 0},
        {0x0037FD5C, 1, 1872, 0x00392500, 0x00392410, 1856, 0xFFFF, 0, 0},
        {0x003778E8, 1, 24528, 0x003A2F90, 0x003A2EB0, 24512, 0xFFFF, 0, 0},
        {0x0036D41C, 0, 16, 0x00171740, 0x001715F0, 352, 0xFFFF, 0, 0},  // the default class
    };
    install_release(1, {0x003B2590, 0x00392500, 0x003A2F90});
    for (const CaseRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << "European case 0x" << row.entry);
        prologue(5, row.count);
        fakes.next_block = k_heap;
        fakes.events.clear();
        jump_ptr(ctx(), row.entry + k_jp_shift);  // the dispatch's jump, through the Japanese table
        ASSERT_EQ(reg(ctx(), V0), 1u);
        ASSERT_EQ(fakes.alloc_sizes.back(), row.bytes);
        auto built = of(0x00102580);
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].a[1], row.ctor);
        EXPECT_EQ(built[0].a[2], row.dtor);
        EXPECT_EQ(built[0].a[3], row.size);
        EXPECT_EQ(of(row.ctor).size(), row.count);
        EXPECT_EQ(of(k_init).size(), row.count);
        for (u32 i = 0; i < row.count; ++i) EXPECT_EQ(ld<u16>(ctx(), k_heap + 16 + i * row.size + 376), 0xFFFFu);
        EXPECT_EQ(ld<u32>(ctx(), k_array_out), k_heap + 16);
        EXPECT_EQ(ld<u16>(ctx(), k_size_out), row.size);
        expect_caller_registers();
    }

    // The index case entered at its Japanese continuation entry, and the Japanese tail itself.
    u32 element = index_case_at(0x00383078 + k_jp_shift, 0x0013000000000000ull);
    EXPECT_EQ(ld<u16>(ctx(), element + 376), 19u);
    prologue(5, 1);
    set_reg(ctx(), S1, element);
    set_reg(ctx(), S0, 384);
    set_reg64(ctx(), S2, 7);
    ASSERT_EQ(jump_in(0x00389EE0 + k_jp_shift), 1u);
    EXPECT_EQ(ld<u16>(ctx(), element + 376), 7u);
    EXPECT_EQ(ld<u32>(ctx(), k_array_out), element);
    expect_caller_registers();

    // 0x380088 lies past the construction: it takes no class address and runs on to the tail.
    prologue(5, 1);
    st<u32>(ctx(), frame + 10688, element);
    st<u8>(ctx(), frame + 12616, 0);
    ASSERT_EQ(jump_in(0x00380088 + k_jp_shift), 1u);
    EXPECT_EQ(ld<u32>(ctx(), k_array_out), element);
    EXPECT_EQ(ld<u16>(ctx(), k_size_out), 3200u);
}

// A Japanese case whose class has a function no description places in the Japanese program ends
// in the fatal dump naming it, where the case takes that address: generic cases, the cases written
// step by step and an inner entry before the construction.
TEST_F(FactoryCasesTest, JapaneseCasesStopAtAClassFunctionTheProgramLacks) {
    struct Row {
        u32 entry;
        const char* reached;
    };
    const Row rows[] = {
        {0x00369E24, "case at 0x00370154 passes the destructor func_001877D0"},
        {0x0036BB30, "case at 0x00371E60 passes the destructor func_001B5AC0"},
        {0x003823EC, "passes the destructor func_001B5AC0"},
        {0x00389D3C, "case at 0x0039006C passes the constructor func_0038A0C0"},
        {0x0036C900, "passes the destructor func_00221D10"},
        {0x00370000, "case at 0x00376330 passes the destructor func_0021DD80"},
        {0x0037FFE8, "case at 0x00386318 passes the destructor func_002069B0"},
        {0x003801A0, "case at 0x003864D0 passes the destructor func_00206730"},
        {0x003851A4, "case at 0x0038B4D4 passes the destructor func_001B5AC0"},
        {0x00385200, "case at 0x0038B4D4 passes the destructor func_001B5AC0"},
        {0x00382FA0, "passes the destructor func_001B5AC0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << "European entry 0x" << row.entry);
        EXPECT_EXIT(
            {
                install_release(1);
                prologue(5, 1);
                jump_in(row.entry + k_jp_shift);
            },
            ::testing::ExitedWithCode(1), row.reached);
    }
}


// ---- The factory's entry ------------------------------------------------------------------

constexpr u32 k_fake_case = 0x00D20000;
u32 g_case_saw_sp = 0, g_case_saw_s2_hi = 0;
// A case at a jump-table word: what it finds in the frame, then a one-object array of its own.
void fake_case(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    g_case_saw_sp = reg(ctx, SP);
    g_case_saw_s2_hi = (u32)(reg64(ctx, S2) >> 32);
    g_fakes->events.back().a[0] = reg(ctx, S0);
    g_fakes->events.back().a[1] = reg(ctx, S1);
    g_fakes->events.back().a[2] = reg(ctx, S2);
    FactoryCase c{0, 0x003B1060, 0x001877D0, 400, -1, 0, 0};
    factory_case_build(ctx, 0x00D20000, c);
    factory_common_tail(ctx, 0x00D20000);
}

class FactoryEntryTest : public FactoryCasesTest {
protected:
    // The call of the object-list builder: a caller's registers, then the entry.
    u32 create(u32 type, u32 count, u32 array_out = k_array_out, u32 size_out = k_size_out) {
        GuestContext* c = ctx();
        set_reg(c, SP, k_caller_sp);
        for (int r = 0; r < 8; ++r) c->gpr[S0 + r] = u128{0x5000 + (u64)r, 0xAB00 + (u64)r};
        c->gpr[FP] = u128{0x6000, 0xAC00};
        set_reg(c, RA, k_caller_ra);
        frame = k_caller_sp - FactoryFrame::size;
        fakes.events.clear();
        call(c, func_00368B90, k_caller_ra, 0x00C40000u, type, count, array_out, size_out);
        return reg(c, V0);
    }
    u32 table() const { return is_jp() ? 0x004C27E0u : 0x004BBF20u; }
};

TEST_F(FactoryEntryTest, DispatchThroughTheJumpTable) {
    h.add(k_fake_case, fake_case, "case");
    st<u32>(ctx(), table() + 4 * 5, k_fake_case);
    // Only the low 16 bits of the type and the count count.
    ASSERT_EQ(create(0x70005, 0x30002), 1u);
    auto cases = of(k_fake_case);
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].a[0], 0u);            // $s0
    EXPECT_EQ(cases[0].a[1], 0u);            // $s1
    EXPECT_EQ(cases[0].a[2], 0xFFFFFFFFu);   // $s2 = -1, in all 64 bits
    EXPECT_EQ(g_case_saw_s2_hi, 0xFFFFFFFFu);
    EXPECT_EQ(g_case_saw_sp, frame);
    EXPECT_EQ(FactoryFrame::type_id.get(ctx(), frame), 5u);
    EXPECT_EQ(FactoryFrame::count.get(ctx(), frame), 2u);
    EXPECT_EQ(FactoryFrame::mode.get(ctx(), frame), 0u);
    EXPECT_EQ(FactoryFrame::callback.get(ctx(), frame), 0u);
    EXPECT_EQ(of(0x003B1060).size(), 2u);
    EXPECT_EQ(ld<u16>(ctx(), ld<u32>(ctx(), k_array_out) + 376), 0xFFFFu);
    EXPECT_EQ(ld<u16>(ctx(), k_size_out), 400u);
    expect_caller_registers();
}

// Ids past the table, and the table's word that names the default case, build the default class.
TEST_F(FactoryEntryTest, DefaultClassInBothReleases) {
    struct Row {
        int release;
        u32 type, count;
    };
    const Row rows[] = {{0, 711, 2}, {0, 0xFFFF, 1}, {0, 46, 3}, {0, 7, 0}, {1, 711, 2}, {1, 46, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "release " << row.release << " type " << row.type);
        install_release(row.release, {0x00171740});
        u32 ctor = row.release ? 0x00171740 : 0x00170B20, dtor = row.release ? 0x001715F0 : 0x001709D0;
        st<u32>(ctx(), table() + 4 * 46, row.release ? 0x0036EF4C : 0x00368C1C);
        st<u32>(ctx(), table() + 4 * 7, row.release ? 0x0036EF4C : 0x00368C1C);
        fakes.next_block = k_heap;
        ASSERT_EQ(create(row.type, row.count), 1u);
        EXPECT_EQ(fakes.alloc_sizes.back(), row.count * 352 + 16);
        auto built = of(0x00102580);
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].a[1], ctor);
        EXPECT_EQ(built[0].a[2], dtor);
        EXPECT_EQ(built[0].a[3], 352u);
        EXPECT_EQ(of(ctor).size(), row.count);
        EXPECT_EQ(of(k_init).size(), row.count);
        // A count of 0 still has its 16-byte block: the array is block + 16, never 0.
        EXPECT_EQ(ld<u32>(ctx(), k_array_out), k_heap + 16);
        EXPECT_EQ(ld<u16>(ctx(), k_size_out), 352u);
        expect_caller_registers();
    }
    // One result pointer 0: the other is still written.
    install_release(0);
    fakes.next_block = k_heap;
    st<u32>(ctx(), k_array_out, 0xEEEEEEEE);
    create(711, 1, k_array_out, 0);
    EXPECT_EQ(ld<u32>(ctx(), k_array_out), k_heap + 16);
    EXPECT_EQ(ld<u16>(ctx(), k_size_out), 0xEEEEu);
}

// The cases that are functions of their own: each its class's size, constructor and destructor,
// in both releases, reached through the jump table.
TEST_F(FactoryEntryTest, OwnCasesInBothReleases) {
    struct Row {
        u32 eu, jp, size, ctor_eu, dtor_eu, ctor_jp, dtor_jp;
    };
    const Row rows[] = {
        {0x00368CF4, 0x0036F024, 2896, 0x003B30B0, 0x0018A6C0, 0x003B93E0, 0x0018B600},
        {0x00368DC0, 0x0036F0F0, 4096, 0x003B2E10, 0x0018A3F0, 0x003B9140, 0x0018B330},
        {0x00368E88, 0x0036F1B8, 4032, 0x003B2B80, 0x0018A120, 0x003B8EB0, 0x0018B060},
        {0x00368F58, 0x0036F288, 1984, 0x003B2B10, 0x00189EC0, 0x003B8E40, 0x0018AE00},
        {0x00369028, 0x0036F358, 1984, 0x003B2AA0, 0x00189E10, 0x003B8DD0, 0x0018AD50},
        {0x003690F4, 0x0036F424, 1984, 0x003B2A30, 0x00189D60, 0x003B8D60, 0x0018ACA0},
        {0x003691C0, 0x0036F4F0, 1984, 0x003B29C0, 0x00189CB0, 0x003B8CF0, 0x0018ABF0},
        {0x0036928C, 0x0036F5BC, 1984, 0x003B2950, 0x00189C00, 0x003B8C80, 0x0018AB40},
        {0x0036935C, 0x0036F68C, 1984, 0x003B28E0, 0x00189980, 0x003B8C10, 0x0018A8C0},
        {0x0036942C, 0x0036F75C, 1792, 0x003B2720, 0x001897D0, 0x003B8A50, 0x0018A710},
        {0x003694FC, 0x0036F82C, 1792, 0x003B2560, 0x001864B0, 0x003B8890, 0x001873F0},
        {0x003695D4, 0x0036F904, 368, 0x003B2470, 0x001896E0, 0x003B87A0, 0x0018A620},
        {0x003696B8, 0x0036F9E8, 368, 0x003B2380, 0x001895F0, 0x003B86B0, 0x0018A530},
        {0x00369794, 0x0036FAC4, 1024, 0x003B2220, 0x00186350, 0x003B8550, 0x00187290},
        {0x00369864, 0x0036FB94, 992, 0x003B20E0, 0x00189080, 0x003B8410, 0x00189FC0},
        {0x00369934, 0x0036FC64, 4816, 0x003B1F70, 0x00188E00, 0x003B82A0, 0x00189D40},
        {0x00369A04, 0x0036FD34, 3200, 0x003B1D00, 0x00188B90, 0x003B8030, 0x00189AD0},
        {0x00369ADC, 0x0036FE0C, 2176, 0x003B1AB0, 0x001893A0, 0x003B7DE0, 0x0018A2E0},
        {0x00369BA4, 0x0036FED4, 1120, 0x003B1960, 0x00188A30, 0x003B7C90, 0x00189970},
        {0x00369C7C, 0x0036FFAC, 3200, 0x003B16F0, 0x001887C0, 0x003B7A20, 0x00189700},
        {0x00369D50, 0x00370080, 7104, 0x003B12D0, 0x00188360, 0x003B7600, 0x001892A0},
    };
    std::vector<u32> ctors;
    for (const Row& r : rows) ctors.insert(ctors.end(), {r.ctor_eu, r.ctor_jp});
    for (int release : {0, 1}) {
        install_release(release, ctors);
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << std::hex << "release " << release << " case 0x" << r.eu);
            u32 ctor = release ? r.ctor_jp : r.ctor_eu, dtor = release ? r.dtor_jp : r.dtor_eu;
            st<u32>(ctx(), table() + 4 * 300, release ? r.jp : r.eu);
            fakes.next_block = k_heap;
            ASSERT_EQ(create(300, 2), 1u);
            EXPECT_EQ(fakes.alloc_sizes.back(), 2 * r.size + 16);
            auto built = of(0x00102580);
            ASSERT_EQ(built.size(), 1u);
            EXPECT_EQ(built[0].a[1], ctor);
            EXPECT_EQ(built[0].a[2], dtor);
            EXPECT_EQ(built[0].a[3], r.size);
            EXPECT_EQ(of(ctor).size(), 2u);
            u32 array = ld<u32>(ctx(), k_array_out);
            EXPECT_EQ(array, k_heap + 16);
            EXPECT_EQ(ld<u16>(ctx(), k_size_out), r.size);
            if (r.size > 368) {  // the creation parameters the tail gives them: none of their own
                EXPECT_EQ(ld<u16>(ctx(), array + r.size + 376), 0xFFFFu);
                EXPECT_EQ(ld<u32>(ctx(), array + r.size + 368), 0u);
                EXPECT_EQ(ld<u32>(ctx(), array + r.size + 352), 0u);
            }
            expect_caller_registers();
        }
    }
}

}  // namespace
