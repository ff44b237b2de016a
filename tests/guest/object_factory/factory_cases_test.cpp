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
        g_release_index = 0;
        const GuestTableSet& t = g_factory_guest_tables;
        std::vector<GuestFunctionRecord> records(t.table[0], t.table[0] + t.count[0]);
        records.push_back({0x00100530, 4, fake_alloc, "alloc_array"});
        records.push_back({0x00102580, 4, fake_construct, "construct_array"});
        records.push_back({k_registry_index, 4, fake_registry_index, "id_range_index"});
        records.push_back({k_init, 4, record, "slot48"});
        records.push_back({k_query, 4, fake_query, "slot124"});
        records.push_back({k_link, 4, record, "slot104"});
        for (u32 c : k_ctors) records.push_back({c, 4, fake_ctor, "ctor"});
        h.install(records);
        st<u32>(ctx(), k_vtable + 48, k_init);
        st<u32>(ctx(), k_vtable + 124, k_query);
        st<u32>(ctx(), k_vtable + 104, k_link);
        for (u32 j = 0; j < ObjectRegistry::slot_count; ++j) st<u32>(ctx(), ObjectRegistry::slots + 4 * j, 0);
        st<u32>(ctx(), k_array_out, 0xEEEEEEEE);
        st<u16>(ctx(), k_size_out, 0xEEEE);
    }
    void TearDown() override { g_fakes = nullptr; }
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
    prologue(5, 1);
    u32 element = 0x00C50000;
    st<u32>(ctx(), element + 144, k_vtable);
    set_reg(ctx(), S1, element);
    set_reg(ctx(), S0, 384);
    set_reg64(ctx(), V1, 0xFFFF000000000000ull);
    ASSERT_EQ(jump_in(0x00383078), 1u);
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

}  // namespace
