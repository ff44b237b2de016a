// The tagged node stream parsed from hand-written bytes: lists with their table word, code and
// children, the four value nodes, the cursor behind each, shared names, the accessors, the
// destructors and an allocation that fails.
#include <cstring>

#include "tests/guest/objects_i/oi_fixture.h"

namespace {

using namespace guest;
using namespace oi_test;

// Parses hand-made byte strings into guest nodes and reads the nodes back field by field. SetUp
// fills the list word table and builds an empty name table, with its cursor at the start of the
// pool; parse then copies the bytes to guest memory and runs the parser on a cursor word that the
// parser moves in place. The parses of one test share one name table, so names stored by one are
// there for the next. The destructor test skips the parser and fills its nodes by hand.
class StreamNodeTest : public ObjectsITest {
protected:
    void SetUp() override {
        ObjectsITest::SetUp();
        // Word n of the table is 0x00AB0000 + n, so the value a list takes shows which index it
        // read: index 2 gives 0x00AB0002.
        for (u32 id = 0; id < 8; ++id) st<u32>(ctx(), StreamNode::list_words + 4 * id, 0x00AB0000 + id);
        names_ = mem(NameTable::size);
        u32 pool = mem(NameTable::pool_size);
        NameTable::pool.set(ctx(), names_, pool);
        NameTable::cursor.set(ctx(), names_, pool);
    }
    // Parses one node of the bytes; `read` is how far the cursor moved.
    u32 parse(std::initializer_list<u8> bytes, u32* read = nullptr) {
        u32 at = mem((u32)bytes.size() + 1), cursor = mem(4);
        u32 i = 0;
        for (u8 b : bytes) st<u8>(ctx(), at + i++, b);
        st<u32>(ctx(), cursor, at);
        u32 node = run(func_001CACD0, cursor, names_);
        // The parser writes its new position back to the cursor word, so the distance from the
        // start counts the bytes used, tag and end byte included.
        if (read) *read = ld<u32>(ctx(), cursor) - at;
        return node;
    }
    u32 names_ = 0;
};

TEST_F(StreamNodeTest, AListHoldsItsWordCodeAndChildren) {
    u32 read = 0;
    // Tag 0xE1, a 16-bit index of 2, a 16-bit code of 5, one child of tag 0xC1 with the big-endian
    // 7, then the end byte: 5 + 5 + 1 = 11 bytes.
    u32 list = parse({0xE1, 0x00, 0x02, 0x00, 0x05, 0xC1, 0x00, 0x00, 0x00, 0x07, 0x00}, &read);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(read, 11u);
    EXPECT_EQ(StreamNode::kind.get(ctx(), list), 225u);
    EXPECT_EQ(StreamNode::vtable.get(ctx(), list), StreamNode::vt_list);
    EXPECT_EQ(StreamNode::value.get(ctx(), list), 0x00AB0002u);
    EXPECT_EQ(StreamNode::code.get(ctx(), list), 5u);
    EXPECT_EQ(StreamNode::next.get(ctx(), list), 0u);
    u32 child = StreamNode::first.get(ctx(), list);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(StreamNode::kind.get(ctx(), child), 193u);
    EXPECT_EQ(StreamNode::vtable.get(ctx(), child), StreamNode::vt_int);
    EXPECT_EQ(StreamNode::value.get(ctx(), child), 7u);
    EXPECT_EQ(StreamNode::next.get(ctx(), child), 0u);

    list = parse({0xE1, 0x00, 0x00, 0x00, 0x01, 0x00}, &read);
    EXPECT_EQ(read, 6u);
    EXPECT_EQ(StreamNode::first.get(ctx(), list), 0u);

    // Nested: list 3 code 0x1234 of a word, a list 1 of one name, and a fraction; siblings chained.
    list = parse({0xE1, 0x00, 0x03, 0x12, 0x34, 0xC4, 0xFF, 0xFF, 0xFF, 0xFE, 0xE1, 0x00, 0x01, 0x00, 0x09, 0xC3, 'h',
                  'i', 0x00, 0xFF, 0xC2, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x7F, 0xC1},
                 &read);
    EXPECT_EQ(read, 30u);  // the end byte 0x7F is consumed; the tag after it is not read
    EXPECT_EQ(StreamNode::code.get(ctx(), list), 0x1234u);
    u32 word = StreamNode::first.get(ctx(), list);
    // The inner list stops at its own end byte 0xFF, and the outer one goes on with the fraction
    // as the inner list's sibling.
    u32 inner = StreamNode::next.get(ctx(), word);
    u32 real = StreamNode::next.get(ctx(), inner);
    EXPECT_EQ(StreamNode::value.get(ctx(), word), 0xFFFFFFFEu);
    EXPECT_EQ(StreamNode::value.get(ctx(), inner), 0x00AB0001u);
    EXPECT_STREQ((const char*)g_ram + StreamNode::value.get(ctx(), StreamNode::first.get(ctx(), inner)), "hi");
    // A fraction is stored as its quotient: 3 over 2 gives 1.5.
    EXPECT_EQ(ld_f(ctx(), real + 12), 1.5f);
    EXPECT_EQ(StreamNode::next.get(ctx(), real), 0u);
}

TEST_F(StreamNodeTest, ValueNodesAndTheirAccessors) {
    // The field word is the raw value; as_float and as_int are what the two converting accessors
    // give. A converter answers 0 for the kind that already holds its type: real nodes give 0.0 as
    // a float and int nodes give 0 as an integer.
    struct Case {
        std::initializer_list<u8> bytes;
        u32 kind, vtable, read, word;
        f32 as_float;
        u32 as_int;
    } cases[] = {
        {{0xC2, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04}, 194, StreamNode::vt_real, 9, f2u(0.25f), 0.0f, 0},
        {{0xC2, 0xFF, 0xFF, 0xFF, 0xF9, 0x00, 0x00, 0x00, 0x02}, 194, StreamNode::vt_real, 9, f2u(-3.5f), 0.0f,
         (u32)-3},
        {{0xC2, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00}, 194, StreamNode::vt_real, 9, 0x7F7FFFFF, 0.0f,
         0x7FFFFFFF},  // by 0: the largest float, saturated
        {{0xC2, 0xFF, 0xFF, 0xFF, 0xFB, 0x00, 0x00, 0x00, 0x00}, 194, StreamNode::vt_real, 9, 0xFF7FFFFF, 0.0f,
         0x80000000},
        {{0xC1, 0xFF, 0xFF, 0xFF, 0xFE}, 193, StreamNode::vt_int, 5, 0xFFFFFFFE, -2.0f, 0},
        {{0xC4, 0xFF, 0xFF, 0xFF, 0xFE}, 196, StreamNode::vt_word, 5, 0xFFFFFFFE, 4294967296.0f, 0xFFFFFFFE},
        {{0xC4, 0x00, 0x01, 0x02, 0x03}, 196, StreamNode::vt_word, 5, 0x00010203, 66051.0f, 0x00010203},
    };
    // -7 over 2 is -3.5, which becomes the integer -3, cut towards zero. The word 0xFFFFFFFE has
    // no exact float and rounds up to 4294967296, whereas the same bits in an int node are -2.
    for (const Case& c : cases) {
        u32 read = 0;
        u32 node = parse(c.bytes, &read);
        ASSERT_NE(node, 0u);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(StreamNode::kind.get(ctx(), node), c.kind);
        EXPECT_EQ(StreamNode::vtable.get(ctx(), node), c.vtable);
        EXPECT_EQ(StreamNode::next.get(ctx(), node), 0u);
        EXPECT_EQ(run(func_001CAC10, node), c.word);
        run(func_001CAC20, node);
        // The float result comes back in fpr[0], not through the return value of run.
        EXPECT_EQ(ctx()->fpr[0], c.as_float) << c.kind;
        EXPECT_EQ(run(func_001CAC90, node), c.as_int) << c.kind;
    }
    u32 read = 0;
    // A byte that is no tag gives no node yet is still consumed, which is how an end byte is
    // stepped over.
    EXPECT_EQ(parse({0x00, 0xC1}, &read), 0u);
    EXPECT_EQ(read, 1u);
}

TEST_F(StreamNodeTest, EqualNamesShareOneStoredCopy) {
    u32 read = 0;
    u32 list = parse({0xE1, 0x00, 0x00, 0x00, 0x00, 0xC3, 'k', 'e', 'y', 0x00, 0xC3, 'k', 'e', 'y', 0x00, 0xC3, 'K', 0x00, 0x00},
                     &read);
    EXPECT_EQ(read, 19u);
    u32 a = StreamNode::first.get(ctx(), list), b = StreamNode::next.get(ctx(), a), c = StreamNode::next.get(ctx(), b);
    EXPECT_EQ(StreamNode::kind.get(ctx(), a), 195u);
    EXPECT_EQ(StreamNode::names.get(ctx(), a), names_);
    EXPECT_EQ(StreamNode::value.get(ctx(), a), StreamNode::value.get(ctx(), b));
    EXPECT_NE(StreamNode::value.get(ctx(), a), StreamNode::value.get(ctx(), c));
    // "key" with its terminator takes 4 bytes and "K" takes 2; the repeat adds nothing, so 6 bytes
    // are used and not 10.
    EXPECT_EQ(NameTable::used.get(ctx(), names_), 6u);
    EXPECT_EQ(run(func_001CAC10, a), StreamNode::value.get(ctx(), a));
    EXPECT_EQ(run(func_001CAC90, a), 0u);
}

TEST_F(StreamNodeTest, AFailedAllocationEndsTheListButTheCursorMovesOn) {
    g_fail_bytes = 20;  // every name node
    u32 read = 0;
    u32 list = parse({0xE1, 0x00, 0x00, 0x00, 0x00, 0xC1, 0, 0, 0, 1, 0xC3, 'a', 'b', 0x00, 0xC1, 0, 0, 0, 2, 0x00}, &read);
    // 5 bytes of list header, 5 of the int and 4 of the name make 14. The int 2 behind them and
    // the end byte stay unread, so the caller is left with a cursor in the middle of the list.
    EXPECT_EQ(read, 14u);  // past the name that had no node, which ended the list
    ASSERT_NE(list, 0u);
    u32 first = StreamNode::first.get(ctx(), list);
    EXPECT_EQ(StreamNode::value.get(ctx(), first), 1u);
    EXPECT_EQ(StreamNode::next.get(ctx(), first), 0u);
}

TEST_F(StreamNodeTest, DestructorsRestoreTheBaseAndFreeWhenAsked) {
    struct Case {
        GuestFunction dtor;
        GuestFunction value;
        u32 vtable;
    } cases[] = {
        {func_001CB440, func_001CB4A0, StreamNode::vt_int},
        {func_001CB4B0, func_001CB510, StreamNode::vt_real},
        {func_001CB520, func_001CB580, StreamNode::vt_name},
        {func_001CB590, func_001CAC10, StreamNode::vt_word},
    };
    for (const Case& c : cases)
        for (u32 flags : {0u, 1u, 0xFFFFu}) {
            u32 node = mem(24);
            // The node starts with the derived kind's vtable, so the base table found afterwards
            // must have been written by the destructor.
            StreamNode::vtable.set(ctx(), node, c.vtable);
            StreamNode::value.set(ctx(), node, 0x1234);
            StreamNode::next.set(ctx(), node, 0x00C12340);
            g_freed.clear();
            EXPECT_EQ(run(c.value, node), 0x1234u);
            EXPECT_EQ(run(c.dtor, node, flags), node);
            EXPECT_EQ(StreamNode::vtable.get(ctx(), node), StreamNode::vt_base);
            EXPECT_EQ(StreamNode::next.get(ctx(), node), 0x00C12340u);  // siblings are not touched
            // The flags act as a signed 16-bit number that must be above zero: 1 frees, while
            // 0xFFFF is -1 and, like 0, does not.
            EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u);
        }
    // A null node comes back as null even with the free flag set.
    EXPECT_EQ(run(func_001CB440, 0u, 1u), 0u);
}

}  // namespace
