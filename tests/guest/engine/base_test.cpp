// The interrupt lock, the chain routines, AlignedBuffer and PointerArray.
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002A8700);
GUEST_DECLARE_EU(func_002A86B0);
GUEST_DECLARE_EU(func_002A86A0);
GUEST_DECLARE_EU(func_002A8690);
GUEST_DECLARE_EU(func_002AB310);
GUEST_DECLARE_EU(func_002AAD50);
// This function is also called below with g_release_index at 1, so it is declared with an address
// for each of two releases.
GUEST_DECLARE2(func_002A35D0, 0x002A35D0, 0x002A6520);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

class BaseTest : public EngineTest {};

TEST_F(BaseTest, LockNestsAndTurnsInterruptsOffOnlyAtTheOutermostLevel) {
    struct Step {
        GuestFunction fn;
        s32 depth;
        bool enabled;
        u32 di;
    };
    // The rows act on one shared count, so their order matters: the depth goes 1, 2, 1, 0, and the
    // surplus release in the last row must leave it at 0 rather than -1. The di count stays at 1
    // because the nested acquire finds interrupts already off.
    const Step steps[] = {{func_002A8650, 1, false, 1}, {func_002A8650, 2, false, 1}, {func_002A8600, 1, false, 1},
                          {func_002A8600, 0, true, 1}, {func_002A8600, 0, true, 1}};
    for (const Step& s : steps) {
        call(ctx(), s.fn, 0);
        EXPECT_EQ(ld<s32>(ctx(), engine_lock_count), s.depth);
        EXPECT_EQ(interrupts_enabled(ctx()), s.enabled);
        EXPECT_EQ(g_di_count, s.di);
    }
    EXPECT_EQ(g_ei_count, 0u);  // the release's enable is the bare ei
}

TEST_F(BaseTest, LockAtAnAddressAndTheHandlerMarks) {
    const u32 counter = 0x00600000;
    // A negative start shows that the acquire just adds 1 to the word it is given: -3 becomes -2,
    // and no di is counted.
    st<s32>(ctx(), counter, -3);
    call(ctx(), func_002A8700, 0, counter);
    EXPECT_EQ(ld<s32>(ctx(), counter), -2);
    EXPECT_EQ(g_di_count, 0u);
    call(ctx(), func_002A86B0, 0, counter);  // a release at or below 0 changes nothing
    EXPECT_EQ(ld<s32>(ctx(), counter), -2);
    // Interrupts are turned off by hand first, so the check at the end proves that the pair of
    // mark calls turned them back on. The marks live in the byte at counter + 4, and the count
    // itself must still be 2 afterwards.
    ee_disable_interrupts(ctx());
    st<s32>(ctx(), counter, 2);
    call(ctx(), func_002A86A0, 0, counter);
    EXPECT_EQ(ld<u8>(ctx(), counter + 4), 1);
    call(ctx(), func_002A8690, 0, counter);
    EXPECT_EQ(ld<u8>(ctx(), counter + 4), 0);
    EXPECT_TRUE(interrupts_enabled(ctx()));
    EXPECT_EQ(ld<s32>(ctx(), counter), 2);
}

// Links at fixed addresses; next at +4.
struct Chain {
    GuestContext* c;
    void link(std::vector<u32> ids) {
        // The word at +4 of each id gets the id after it and the last gets 0, so {x, x1, x2}
        // leaves x -> x1 -> x2 -> 0. Earlier links of these nodes are overwritten.
        for (size_t i = 0; i < ids.size(); ++i) st<u32>(c, ids[i] + 4, i + 1 < ids.size() ? ids[i + 1] : 0);
    }
    std::vector<u32> walk(u32 head) {
        std::vector<u32> v;
        // The cap of 20 nodes makes a chain that was wrongly closed into a loop fail the
        // comparison instead of hanging the test.
        for (u32 n = head; n != 0 && v.size() < 20; n = ld<u32>(c, n + 4)) v.push_back(n);
        return v;
    }
};

TEST_F(BaseTest, ChainsInterleaveUnlinkAppendAndInsertByAddress) {
    Chain ch{ctx()};
    const u32 x = 0x600000, x1 = 0x600010, x2 = 0x600020, y = 0x600100, y1 = 0x600110;
    ch.link({x, x1, x2});
    ch.link({y, y1});
    // Nodes are taken from the two chains in turn, and the rest of the longer one follows. The
    // value returned is y, the head of the second chain, while the merged chain still starts at x.
    EXPECT_EQ(call(ctx(), func_002AB740, 0, x, y), y);
    EXPECT_EQ(ch.walk(x), (std::vector<u32>{x, y, x1, y1, x2}));

    EXPECT_EQ(call(ctx(), func_002AB890, 0, x, 0x700000u), x);  // absent: unchanged
    EXPECT_EQ(ch.walk(x).size(), 5u);
    EXPECT_EQ(call(ctx(), func_002AB890, 0, x, x1), x);
    EXPECT_EQ(ch.walk(x), (std::vector<u32>{x, y, y1, x2}));
    EXPECT_EQ(ld<u32>(ctx(), x1 + 4), 0u);
    // Removing the head returns its successor, so a caller has to keep the returned value. The
    // removed node's link is cleared, which lets x be appended below as a single node.
    EXPECT_EQ(call(ctx(), func_002AB890, 0, x, x), y);
    EXPECT_EQ(ld<u32>(ctx(), x + 4), 0u);

    // Append returns the node it was given, not the head of the chain: 0 for a null node, which
    // leaves the chain as it was, and x for x.
    EXPECT_EQ(call(ctx(), func_002AB920, 0, y, 0u), 0u);
    EXPECT_EQ(call(ctx(), func_002AB920, 0, y, x), x);
    EXPECT_EQ(ch.walk(y), (std::vector<u32>{y, y1, x2, x}));

    // Descending address order.
    const u32 a = 0x600300, b = 0x600200, c = 0x600100, d = 0x600400;
    // c has the same address as y, which still links to y1 from the steps above, so the links are
    // cleared before these addresses are used again.
    for (u32 l : {a, b, c, d}) st<u32>(ctx(), l + 4, 0);
    u32 head = call(ctx(), func_002ACA00, 0, 0u, b);
    EXPECT_EQ(head, b);
    // c is lower than b and goes to the tail, while a and then d are higher than the current head
    // and go in front of it. The head can change on an insert, so each call is fed the value the
    // previous one returned.
    head = call(ctx(), func_002ACA00, 0, head, c);
    head = call(ctx(), func_002ACA00, 0, head, a);
    head = call(ctx(), func_002ACA00, 0, head, d);
    EXPECT_EQ(ch.walk(head), (std::vector<u32>{d, a, b, c}));
}

// Registered for the guest address stored in the vtable, this hands a virtual destructor call back
// to the routine under test, so the deletion can travel down the chain.
void chain_node_destructor(GuestContext* ctx, u32) { guest::jump(ctx, guest::func_002AB970); }

TEST_F(BaseTest, ChainNodeDestroysItsSuccessorsAndFreesByTheLowHalfword) {
    // Three nodes whose vtable slot +8 is the ChainNode destructor.
    const u32 vt = 0x00610000;
    st<u32>(ctx(), vt + 8, 0x002AB970);
    fake(0x002AB970, chain_node_destructor, "func_002AB970");
    const u32 n[3] = {0x600000, 0x600040, 0x600080};
    for (int i = 0; i < 3; ++i) {
        st<u32>(ctx(), n[i], vt);
        st<u32>(ctx(), n[i] + 4, i < 2 ? n[i + 1] : 0);
    }
    EXPECT_EQ(call(ctx(), func_002AB970, 0, n[0], 0x10000u), n[0]);
    auto freed = calls_to(0x001004B0);
    ASSERT_EQ(freed.size(), 2u);  // the successors, deleted with 1; not the first (flag 0x10000)
    // The last node is freed before the middle one: a destructor deletes its successor first, so
    // the calls go n[0], n[1], n[2] and the blocks are released on the way back.
    EXPECT_EQ(freed[0].a[0], n[2]);
    EXPECT_EQ(freed[1].a[0], n[1]);
    EXPECT_EQ(ld<u32>(ctx(), n[0]), vt_engine_base);
    // A null node is accepted and gives 0, even with a flag that would ask for the block to be
    // freed.
    EXPECT_EQ(call(ctx(), func_002AB970, 0, 0u, 1u), 0u);
}

TEST_F(BaseTest, AlignedBuffers) {
    const u32 r = 0x600000;
    // The next heap address is deliberately not a multiple of 128, so that the raw block and the
    // aligned start differ: 0x01000020 rounds up to 0x01000080. The raw address is kept as well,
    // since that is the one the heap must get back.
    g_heap_next = 0x01000020;
    call(ctx(), func_002AB430, 0, r, 100, 128);
    ASSERT_EQ(calls_to(0x00100530).size(), 1u);
    // The request equals the size rounded up to the alignment plus one more alignment: 100 becomes
    // 128, and 128 + 128 is 256. A size of 128 needs no rounding and asks for the same 256 below.
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 256u);
    EXPECT_EQ(AlignedBuffer::block.get(ctx(), r), 0x01000020u);
    EXPECT_EQ(AlignedBuffer::start.get(ctx(), r), 0x01000080u);
    EXPECT_EQ(AlignedBuffer::vtable.get(ctx(), r), vt_aligned_buffer);
    call(ctx(), func_002AB430, 0, r, 128, 128);
    EXPECT_EQ(calls_to(0x00100530)[1].a[0], 256u);
    // A size of 0 does not reach the heap: the number of requests stays at 2 and the block is 0.
    call(ctx(), func_002AB430, 0, r, 0, 128);
    EXPECT_EQ(calls_to(0x00100530).size(), 2u);
    EXPECT_EQ(AlignedBuffer::block.get(ctx(), r), 0u);

    call(ctx(), func_002AB3D0, 0, r, 0u, 64, 64, 1);
    EXPECT_EQ(AlignedBuffer::start.get(ctx(), r), 0u);
    // The last argument says whether the buffer owns the memory it is given. With 0 the block
    // stays 0, so there is nothing to release later, yet the start is still rounded up to 64:
    // 0x700001 becomes 0x700040.
    call(ctx(), func_002AB3D0, 0, r, 0x700001u, 64, 64, 0);
    EXPECT_EQ(AlignedBuffer::block.get(ctx(), r), 0u);
    EXPECT_EQ(AlignedBuffer::start.get(ctx(), r), 0x700040u);

    const u32 s = 0x600100;
    call(ctx(), func_002AB3D0, 0, s, 0x800000u, 32, 16, 1);
    // The two buffers trade contents: r takes the owned block 0x800000 from s, and s takes the
    // start 0x700040 from r.
    call(ctx(), func_002AB310, 0, r, s);
    EXPECT_EQ(AlignedBuffer::block.get(ctx(), r), 0x800000u);
    EXPECT_EQ(AlignedBuffer::start.get(ctx(), s), 0x700040u);
    EXPECT_EQ(AlignedBuffer::vtable.get(ctx(), s), vt_aligned_buffer);

    g_calls.clear();
    // Ownership moved with the exchange, so destroying r releases 0x800000, which was handed to s.
    // The flag 0x10000 leaves the buffer object itself unfreed.
    EXPECT_EQ(call(ctx(), func_002AB360, 0, r, 0x10000u), r);
    ASSERT_EQ(calls_to(0x00100430).size(), 1u);
    EXPECT_EQ(calls_to(0x00100430)[0].a[0], 0x800000u);
    EXPECT_TRUE(calls_to(0x001004B0).empty());
}

class PointerArrayTest : public EngineTest {
protected:
    const u32 a = 0x00600000;
    void init(s32 capacity, s32 growth) { call(ctx(), func_002AB2A0, 0, a, capacity, growth); }
    void add(u32 v, s32 i) { call(ctx(), func_002AB090, 0, a, v, i); }
    // The insert routine takes an index equal to the count as the end position, so appending needs
    // no routine of its own.
    void append(u32 v) { add(v, PointerArray::count.get(ctx(), a)); }
    std::vector<u32> entries() {
        std::vector<u32> v;
        for (s32 i = 0; i < PointerArray::count.get(ctx(), a); ++i)
            v.push_back(ld<u32>(ctx(), PointerArray::data.get(ctx(), a) + 4 * (u32)i));
        return v;
    }
};

TEST_F(PointerArrayTest, InitialiseAndGrowLinearly) {
    // A growth of 0 is replaced by the initial capacity. Sixteen entries of 4 bytes take 64 bytes,
    // and the 17th append lifts the capacity from 16 to 32.
    init(16, 0);
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 64u);
    EXPECT_EQ(PointerArray::initial_capacity.get(ctx(), a), 16);
    EXPECT_EQ(PointerArray::growth.get(ctx(), a), 16);
    for (u32 i = 1; i <= 17; ++i) append(i);
    EXPECT_EQ(PointerArray::capacity.get(ctx(), a), 32);
    std::vector<u32> want;
    for (u32 i = 1; i <= 17; ++i) want.push_back(i);
    EXPECT_EQ(entries(), want);

    // With a step of 1 each append after the first has to grow the array, which tells adding a
    // fixed step from doubling: doubling would give 1, 2, 4, 4, 8.
    init(1, 1);
    std::vector<s32> caps;
    for (u32 i = 1; i <= 5; ++i) {
        append(i);
        caps.push_back(PointerArray::capacity.get(ctx(), a));
    }
    EXPECT_EQ(caps, (std::vector<s32>{1, 2, 3, 4, 5}));
}

TEST_F(PointerArrayTest, InsertGetAndRemoveByIndexAndValue) {
    const u32 p = 0x10, q = 0x20, r = 0x30, x = 0x99;
    struct Insert {
        s32 index;
        std::vector<u32> want;
    };
    // With three entries present a negative index counts from the end: -1 means index 2, so x
    // lands before r. Index 3 equals the count and appends, while 4 and -5 (which comes to -2) are
    // out of range and change nothing.
    const Insert inserts[] = {{-1, {p, q, x, r}}, {3, {p, q, r, x}}, {4, {p, q, r}}, {-5, {p, q, r}}, {0, {x, p, q, r}}};
    for (const Insert& t : inserts) {
        init(4, 0);
        append(p), append(q), append(r);
        add(x, t.index);
        EXPECT_EQ(entries(), t.want) << t.index;
    }
    init(4, 0);
    append(p), append(q), append(r);
    // Reading also counts negative indices from the end. Outside the range the result is 0, which
    // a caller cannot tell from a stored null.
    EXPECT_EQ(call(ctx(), func_002AAE30, 0, a, -1), r);
    EXPECT_EQ(call(ctx(), func_002AAE30, 0, a, 3), 0u);
    EXPECT_EQ(call(ctx(), func_002AAE30, 0, a, -4), 0u);
    EXPECT_EQ(call(ctx(), func_002AADE0, 0, a, q), 1u);
    EXPECT_EQ(call(ctx(), func_002AADE0, 0, a, x), 0u);
    // q is now in the array twice, so the removal by value shows that only the first match goes:
    // p, q, r, q becomes p, r, q.
    append(q);
    EXPECT_EQ(call(ctx(), func_002AAEF0, 0, a, q), q);
    EXPECT_EQ(entries(), (std::vector<u32>{p, r, q}));
    EXPECT_EQ(call(ctx(), func_002AAEF0, 0, a, x), 0u);
    EXPECT_EQ(call(ctx(), func_002AAFE0, 0, a, 0), p);
    EXPECT_EQ(entries(), (std::vector<u32>{r, q}));
    EXPECT_EQ(call(ctx(), func_002AAFE0, 0, a, -1), q);
    EXPECT_EQ(call(ctx(), func_002AAFE0, 0, a, 1), 0u);
    call(ctx(), func_002AAFE0, 0, a, 0);
    EXPECT_EQ(call(ctx(), func_002AAFE0, 0, a, 0), 0u);
}

TEST_F(PointerArrayTest, TheLockedByteFreezesTheChangingOperations) {
    init(4, 0);
    append(1), append(2);
    PointerArray::locked.set(ctx(), a, 1);
    append(3);
    // A removal refused by the lock returns 0, the same answer as for a value or index that is not
    // there. Reads are still served, as the last two checks show.
    EXPECT_EQ(call(ctx(), func_002AAEF0, 0, a, 1u), 0u);
    EXPECT_EQ(call(ctx(), func_002AAFE0, 0, a, 0), 0u);
    call(ctx(), func_002AAE80, 0, a);
    EXPECT_EQ(entries(), (std::vector<u32>{1, 2}));
    EXPECT_EQ(call(ctx(), func_002AAE30, 0, a, 1), 2u);
    EXPECT_EQ(call(ctx(), func_002AADE0, 0, a, 2u), 1u);
}

TEST_F(PointerArrayTest, ResetGivesBackGrownStorageAndFreeFollowsTheFlag) {
    init(16, 0);
    for (u32 i = 0; i < 40; ++i) append(i);
    EXPECT_EQ(PointerArray::capacity.get(ctx(), a), 48);
    g_calls.clear();
    // A grown array is not just emptied: its storage is released and a block of the initial size,
    // 16 * 4 = 64 bytes, is requested, so an entry address taken before the reset no longer holds.
    call(ctx(), func_002AAE80, 0, a);
    ASSERT_EQ(calls_to(0x00100430).size(), 1u);
    ASSERT_EQ(calls_to(0x00100530).size(), 1u);
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 64u);
    EXPECT_EQ(PointerArray::count.get(ctx(), a), 0);
    append(1);
    g_calls.clear();
    call(ctx(), func_002AAE80, 0, a);  // never grew: storage kept
    EXPECT_TRUE(g_calls.empty());

    struct FreeCase {
        u32 flag;
        size_t headers;
    };
    // The storage is released whatever the flag is. The header goes only for the flag 1; 0x10000
    // behaves like 0, since its low halfword is 0.
    for (FreeCase f : {FreeCase{0, 0}, FreeCase{1, 1}, FreeCase{0x10000, 0}}) {
        g_calls.clear();
        call(ctx(), func_002AB240, 0, a, f.flag);
        EXPECT_EQ(calls_to(0x00100430).size(), 1u);
        EXPECT_EQ(calls_to(0x001004B0).size(), f.headers) << f.flag;
    }
}

TEST_F(PointerArrayTest, PointerListDestructorFreesStorageOnlyForANonZeroFlag) {
    const u32 list = 0x00600100;
    // The list's storage belongs to an array embedded at +12, which is set up directly here. The
    // calls are cleared afterwards so that its allocation does not count.
    call(ctx(), func_002AB2A0, 0, list + 12, 4, 0);
    g_calls.clear();
    call(ctx(), func_002AAD50, 0, list, 0u);
    EXPECT_TRUE(g_calls.empty());
    call(ctx(), func_002AAD50, 0, list, 1u);
    EXPECT_EQ(calls_to(0x00100430).size(), 1u);
    EXPECT_EQ(calls_to(0x001004B0).size(), 1u);
}

// The Japanese release: the array's set-up and insert, the identity matrix and the node
// attachment run there, and the heap is asked from the array functions' Japanese addresses.
std::vector<u32> g_heap_ras;
// Logs the return address of each heap call, which identifies the guest call site that made it. A
// free has no result to hand back and stops early; an allocation gets the next block, 0x100
// further on each time.
void heap_ra(GuestContext* ctx, u32 entry) {
    g_heap_ras.push_back(reg(ctx, RA));
    if (entry == 0x00100430) return;
    ret(ctx, g_heap_next);
    g_heap_next += 0x100;
}

TEST_F(PointerArrayTest, TheJapaneseArrayMatrixAndAttachment) {
    g_release_index = 1;
    g_heap_ras.clear();
    fake(0x00100530, heap_ra);
    fake(0x00100430, heap_ra);
    init(1, 0);
    for (u32 v : {0x10u, 0x20u}) append(v);  // the second grows the array
    add(0x30, 0);
    EXPECT_EQ(entries(), (std::vector<u32>{0x30, 0x10, 0x20}));
    // The first address is the allocation made by init. Capacity and step are both 1, so adding
    // 0x20 and then 0x30 each grow the array, and each growth makes two heap calls, one for the
    // new storage and one to release the old.
    EXPECT_EQ(g_heap_ras, (std::vector<u32>{0x002AE1F0, 0x002ADFE0, 0x002ADFE0, 0x002ADFE0, 0x002ADFE0}));

    const u32 m = 0x00610000;
    // The matrix is filled with a pattern first, so a word the routine fails to write shows up in
    // the comparison.
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx(), m + i, 0xCDCDCDCD);
    call(ctx(), func_002AC130, 0, m);
    EXPECT_EQ(matrix(m), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));

    const u32 node = 0x00620000;
    // Bit 0x40 of the flags follows the attachment: set for a non-zero one, cleared for 0, with
    // bit 0x01 kept. The last row replaces the attachment of a node whose bit is already set.
    const struct {
        u32 flags, attachment, want;
    } cases[] = {{0x01, 0x1234, 0x41}, {0x41, 0, 0x01}, {0x41, 0x99, 0x41}};
    for (auto& c : cases) {
        Node::flags.set(ctx(), node, c.flags);
        call(ctx(), func_002A35D0, 0, node, c.attachment);
        EXPECT_EQ(Node::flags.get(ctx(), node), c.want);
        EXPECT_EQ(ld<u32>(ctx(), node + 236), c.attachment);
    }
}

}  // namespace

