// The scene script reader over a fake node reader: the header, the placement of sequential and
// timed commands in list A, list B in file order, the time arguments by handler, the rebuild of
// both lists, and the event and node destructors.
#include <vector>

#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
// Feeds hand-built command nodes to the guest's script reader and checks the two event lists it
// hangs on the scene. SetUp writes the reader's kind table, a scene and a file header; command()
// queues nodes in file order, fake_reader hands them out one by one, and read() runs the reader
// from the queue's start. times() then flattens a list for comparison. Later tests call the
// argument reader and the destructors directly. Queue and scene last until SetUp runs again, so
// the tests with several cases call it for each one.
GUEST_DECLARE_EU(func_001A6500);
GUEST_DECLARE_EU(func_001A6C50);
GUEST_DECLARE_EU(func_001A81D0);
GUEST_DECLARE_EU(func_001A6E10);
GUEST_DECLARE_EU(func_001A6EB0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// The address of the reader itself, used as the base for the case addresses in its kind table.
constexpr u32 k_reader = 0x001A6500;
constexpr u32 k_node_table = 3, k_child_table = 4;
// Handlers by the argument their time comes from, and one that takes none.
constexpr u32 k_first = 0x001AC830, k_second = 0x001ADB20, k_two = 0x001AD550, k_plain = 0x001B0000,
              k_in_order = 0x001AE240, k_gate = 0x001AD1D0;
// Kinds by the case entry the test's kind table gives them.
enum Kind : u32 { seq_a = 0, timed_here = 1, seq_b = 2, timed_b = 3, timed_a = 4, big = 30 };

std::vector<u32> g_nodes;
size_t g_next_node;
// Answers 0 once the queue is used up, which ends the script. A script of n commands therefore
// takes n + 1 calls.
void fake_reader(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret(ctx, g_next_node < g_nodes.size() ? g_nodes[g_next_node++] : 0u);
}

class ScriptReader : public FrameCoreTest {
protected:
    // Also called from inside the tests to start over, so it has to reset everything a read
    // changes: the node queue, its position and the scene.
    void SetUp() override {
        FrameCoreTest::SetUp();
        fake(0x001CACD0, fake_reader);
        g_nodes.clear();
        g_next_node = 0;
        const u32 cases[5] = {0x178, 0x1b8, 0x190, 0x1a0, 0x188};
        // The table has 21 entries. Kinds 0 to 4 get the five case offsets in the order of the
        // enum, the rest share the case of timed_here. Kind 30 lies past the end and so tests the
        // reader's range check.
        for (u32 k = 0; k < 21; ++k) st<u32>(ctx(), 0x00495900 + 4 * k, k_reader + (k < 5 ? cases[k] : 0x1b8));
        s = mem(ScriptedScene::size);
        // Starts at 1 so that a rejected header can be seen to clear it.
        ScriptedScene::live.set(ctx(), s, 1);
        file = mem(16);
        st<u8>(ctx(), file, 'S');
        st<u8>(ctx(), file + 1, 'C');
    }
    // Builds one argument node with its class table at +8. The tags used are 193 for an integer,
    // 194 for a float and 195 for a symbol. Arguments are chained through next, so nested calls
    // list them from first to last.
    u32 child(u32 tag, u32 value, u32 next = 0) {
        u32 c = object(16, 8, k_child_table);
        StreamNode::kind.set(ctx(), c, tag);
        StreamNode::value.set(ctx(), c, value);
        StreamNode::next.set(ctx(), c, next);
        return c;
    }
    // The node holds the float's bit pattern, not a converted number: 1.0 is stored as 0x3F800000.
    u32 num(f32 v, u32 next = 0) {
        u32 bits;
        memcpy(&bits, &v, 4);
        return child(194, bits, next);
    }
    // A top-level command: its kind, handler and children.
    u32 command(Kind kind, u32 handler, u32 first) {
        u32 n = object(24, 8, k_node_table);
        StreamNode::kind.set(ctx(), n, 225);
        StreamNode::value.set(ctx(), n, handler);
        StreamNode::code.set(ctx(), n, kind);
        StreamNode::first.set(ctx(), n, first);
        // The order of command() calls is the file order.
        g_nodes.push_back(n);
        return n;
    }
    // Rewinds the queue first, so the same nodes can be read a second time.
    u32 read() {
        g_next_node = 0;
        return run(ctx(), func_001A6500, s, file);
    }
    // Stops after 50 events, so a list wrongly linked into a ring fails the comparison and does
    // not hang the test.
    std::vector<f32> times(u32 head) {
        std::vector<f32> out;
        for (u32 e = head; e != 0 && out.size() < 50; e = SceneEvent::next.get(ctx(), e)) out.push_back(SceneEvent::time.get(ctx(), e));
        return out;
    }
    u32 s = 0, file = 0;
};

// The second sequential command is the first to act as an anchor. After it, timed commands are
// sorted by time up to the next sequential one: 1, 2, then 4, 3, 9 gives 1, 2, 3, 4, 9. Sorting
// does not reach back across the anchor, so with the anchor at 5 a time of 3 lands behind the 5
// but before the 7.
TEST_F(ScriptReader, SequentialCommandsOpenBlocksAndTimedOnesKeepTimeOrderWithinTheirBlock) {
    struct Step {
        Kind kind;
        u32 handler;
        f32 time;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<f32> list_a;
    } cases[] = {
        {"sequential in file order", {{seq_a, k_first, 1}, {seq_a, k_first, 5}, {seq_a, k_first, 3}}, {1, 5, 3}},
        {"timed after the second block",
         {{seq_a, k_first, 1}, {seq_a, k_first, 2}, {timed_here, k_first, 4}, {timed_here, k_first, 3}, {timed_here, k_first, 9}},
         {1, 2, 3, 4, 9}},
        {"a new block closes the last",
         {{seq_a, k_first, 1}, {seq_a, k_first, 2}, {timed_here, k_first, 4}, {seq_a, k_first, 6}, {timed_here, k_first, 7},
          {timed_here, k_first, 6.5f}},
         {1, 2, 4, 6, 6.5f, 7}},
        {"no anchor yet: file order", {{seq_a, k_first, 1}, {timed_here, k_first, 5}, {timed_here, k_first, 3}}, {1, 5, 3}},
        {"the in-order handler is appended",
         {{seq_a, k_first, 1}, {seq_a, k_first, 2}, {timed_here, k_first, 4}, {timed_here, k_in_order, 0}},
         {1, 2, 4, 0}},
        {"earlier than its anchor: right after it",
         {{seq_a, k_first, 1}, {seq_a, k_first, 5}, {timed_here, k_first, 7}, {timed_here, k_first, 3}}, {1, 5, 3, 7}},
        {"a kind past the table goes where the last went",
         {{seq_a, k_first, 1}, {seq_a, k_first, 2}, {timed_here, k_first, 8}, {big, k_first, 4}}, {1, 2, 4, 8}},
        {"list B commands stay out of list A",
         {{seq_a, k_first, 1}, {seq_b, k_first, 2}, {timed_a, k_first, 3}}, {1, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh scene and an empty queue, or the commands of the case before would be read
        // again.
        SetUp();
        for (const Step& st : k.steps) command(st.kind, st.handler, num(st.time));
        EXPECT_EQ(read(), 1u);
        EXPECT_EQ(times(ScriptedScene::list_a.get(ctx(), s)), k.list_a);
        // Playback is to begin at the head, so the cursor must name the same event as the list.
        EXPECT_EQ(ScriptedScene::cursor_a.get(ctx(), s), ScriptedScene::list_a.get(ctx(), s));
    }
}

// List B is not sorted, and its times come from fewer handlers than list A's: k_second yields 0
// here although it has arguments. Kind 30 follows the command before it, so this time it ends up
// in list B.
TEST_F(ScriptReader, ListBKeepsFileOrderAndTheReadEndsAtStepOne) {
    u32 gate = command(seq_b, k_gate, num(2.0f));
    command(timed_b, 0x001ACC60, num(7.0f));
    command(timed_b, k_second, num(1.0f, num(9.0f)));  // not a list B time handler
    command(big, k_first, num(3.0f));
    // Leftover values on purpose: a read must bring the step back to 1 and the phase to 0.
    Task::step.set(ctx(), s, 0x40);
    ScriptedScene::phase.set(ctx(), s, 2);
    EXPECT_EQ(read(), 1u);
    u32 b = ScriptedScene::list_b.get(ctx(), s);
    EXPECT_EQ(times(b), (std::vector<f32>{2, 7, 0, 3}));
    EXPECT_EQ(SceneEvent::node.get(ctx(), b), gate);
    // The sequential event has its timed mark at 0, the timed one behind it has 1.
    EXPECT_EQ(SceneEvent::timed.get(ctx(), b), 0u);
    EXPECT_EQ(SceneEvent::timed.get(ctx(), SceneEvent::next.get(ctx(), b)), 1u);
    EXPECT_EQ(ScriptedScene::gate.get(ctx(), s), 0u);  // cleared by its handler
    EXPECT_EQ(ScriptedScene::list_a.get(ctx(), s), 0u);
    EXPECT_EQ(ScriptedScene::cursor_b.get(ctx(), s), b);
    EXPECT_EQ(Task::step.get(ctx(), s), 1u);
    EXPECT_EQ(ScriptedScene::phase.get(ctx(), s), 0u);
    // The reader passes its cursor (at byte 6 of the file) and the scene's name table.
    auto reads = calls_to(0x001CACD0);
    // Four commands and the closing call that answers 0.
    ASSERT_EQ(reads.size(), 5u);
    EXPECT_EQ(reads[0].a[1], s + 120);

    // An empty script: both lists empty, step 1, result 1; the gate is set again.
    SetUp();
    EXPECT_EQ(read(), 1u);
    EXPECT_EQ(ScriptedScene::list_a.get(ctx(), s), 0u);
    EXPECT_EQ(ScriptedScene::list_b.get(ctx(), s), 0u);
    EXPECT_EQ(ScriptedScene::gate.get(ctx(), s), 1u);
    EXPECT_EQ(Task::step.get(ctx(), s), 1u);
}

// Each handler is tried on the same three arguments: 4.0, the integer -3 and a symbol. k_second
// must convert the integer to -3.0, and k_two takes -3.0 as its time and 0.0 for the symbol.
// Without arguments both values must be 0.
TEST_F(ScriptReader, TimesComeFromTheHandlersArgument) {
    struct Case {
        const char* name;
        u32 handler;
        bool children;
        f32 time, second;
    } cases[] = {
        {"first argument", k_first, true, 4.0f, 0.0f},
        {"second argument", k_second, true, -3.0f, 0.0f},
        {"second and third", k_two, true, -3.0f, 0.0f},
        {"no argument used", k_plain, true, 0.0f, 0.0f},
        {"second argument of a command without any", k_second, false, 0.0f, 0.0f},
        {"two arguments of a command without any", k_two, false, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        // Puts a plain command in front, so the event under test is the second in list A.
        command(seq_a, k_first, num(1.0f));
        // Arguments 4.0, the integer -3, a symbol.
        u32 args = k.children ? num(4.0f, child(193, (u32)-3, child(195, 0x1234))) : 0;
        command(seq_a, k.handler, args);
        read();
        u32 e = SceneEvent::next.get(ctx(), ScriptedScene::list_a.get(ctx(), s));
        ASSERT_NE(e, 0u);
        EXPECT_EQ(SceneEvent::time.get(ctx(), e), k.time);
        EXPECT_EQ(SceneEvent::second.get(ctx(), e), k.second);  // a symbol counts as 0.0
    }
    // The two-argument reader on its own: the first two arguments, or the second and third.
    u32 e = mem(SceneEvent::size);
    // command() queues this node as well, which does no harm because no read follows.
    SceneEvent::node.set(ctx(), e, command(seq_a, k_two, num(4.0f, num(5.0f, num(6.0f)))));
    run(ctx(), func_001A81D0, e, 0u);
    EXPECT_EQ(SceneEvent::time.get(ctx(), e), 4.0f);
    EXPECT_EQ(SceneEvent::second.get(ctx(), e), 5.0f);
    run(ctx(), func_001A81D0, e, 1u);
    EXPECT_EQ(SceneEvent::time.get(ctx(), e), 5.0f);
    EXPECT_EQ(SceneEvent::second.get(ctx(), e), 6.0f);
}

// The second read releases the old lists before it turns the header down, so a failed read leaves
// no old events behind.
TEST_F(ScriptReader, ARereadDestroysBothListsAndABadHeaderEndsTheScene) {
    u32 a1 = command(seq_a, k_first, num(1.0f));
    command(seq_a, k_first, num(2.0f));
    command(seq_b, k_first, num(3.0f));
    read();
    // The events are noted now because the second read clears both heads.
    u32 head_a = ScriptedScene::list_a.get(ctx(), s), second_a = SceneEvent::next.get(ctx(), head_a);
    u32 head_b = ScriptedScene::list_b.get(ctx(), s);
    g_calls.clear();
    g_freed.clear();
    st<u8>(ctx(), file + 1, 'X');
    EXPECT_EQ(read(), 0u);
    EXPECT_EQ(ScriptedScene::live.get(ctx(), s), 0u);
    EXPECT_EQ(ScriptedScene::list_a.get(ctx(), s), 0u);
    EXPECT_EQ(ScriptedScene::list_b.get(ctx(), s), 0u);
    // Every node deleted through its slot +8 with 1, every event freed.
    auto deleted = calls_to(slot_fn(k_node_table, 8));
    ASSERT_EQ(deleted.size(), 3u);
    EXPECT_EQ(deleted[0].a[0], a1);
    EXPECT_EQ(deleted[0].a[1], 1u);
    // Within a list the later event is freed before the head, and list A goes before list B.
    EXPECT_EQ(g_freed, (std::vector<u32>{second_a, head_a, head_b}));
    // With a bad header not a single node is asked for.
    EXPECT_EQ(count_of(0x001CACD0), 0u);
}

TEST_F(ScriptReader, EventAndNodeDestructors) {
    // A chain of three: every node deleted, the later events freed from the last, the first by flags.
    for (u32 flags : {1u, 0u, 0xFFFFFFFFu, 0x10000u}) {
        SCOPED_TRACE(flags);
        g_calls.clear();
        g_freed.clear();
        u32 ev[3];
        for (u32 i = 0; i < 3; ++i) {
            ev[i] = mem(SceneEvent::size);
            // The middle event has no node, so three events lead to just two node deletions.
            SceneEvent::node.set(ctx(), ev[i], i == 1 ? 0u : object(24, 8, k_node_table));
        }
        SceneEvent::next.set(ctx(), ev[0], ev[1]);
        SceneEvent::next.set(ctx(), ev[1], ev[2]);
        EXPECT_EQ(run(ctx(), func_001A6C50, ev[0], flags), ev[0]);
        EXPECT_EQ(count_of(slot_fn(k_node_table, 8)), 2u);
        std::vector<u32> want{ev[2], ev[1]};
        // The flags decide on the first event alone; the later ones are freed in any case. Of the
        // four values just 1 frees it, which fits a signed test of the low 16 bits: 0x10000 leaves
        // 0 there and 0xFFFFFFFF leaves -1.
        if (flags == 1) want.push_back(ev[0]);
        EXPECT_EQ(g_freed, want);
        for (u32 i = 0; i < 3; ++i) {
            EXPECT_EQ(SceneEvent::next.get(ctx(), ev[i]), 0u);
            EXPECT_EQ(SceneEvent::node.get(ctx(), ev[i]), 0u);
        }
    }
    EXPECT_EQ(run(ctx(), func_001A6C50, 0u, 1u), 0u);

    // A list node deletes its children, then takes the base table; freed only for flags 1.
    u32 n = command(seq_a, k_first, num(1.0f, num(2.0f)));
    // Both children are noted before the call, to compare them with the deletions in list order.
    u32 c0 = StreamNode::first.get(ctx(), n), c1 = StreamNode::next.get(ctx(), c0);
    g_calls.clear();
    g_freed.clear();
    run(ctx(), func_001A6E10, n, 1u);
    auto kids = calls_to(slot_fn(k_child_table, 8));
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0].a[0], c0);
    EXPECT_EQ(kids[1].a[0], c1);
    EXPECT_EQ(StreamNode::vtable.get(ctx(), n), StreamNode::vt_base);
    EXPECT_EQ(g_freed, std::vector<u32>{n});
    g_freed.clear();
    // The child can still be used here, since its deletion above went to a recorder. Flags 0 put
    // the base table in place and free nothing.
    run(ctx(), func_001A6EB0, c0, 0u);
    EXPECT_EQ(StreamNode::vtable.get(ctx(), c0), StreamNode::vt_base);
    EXPECT_TRUE(g_freed.empty());
    EXPECT_EQ(run(ctx(), func_001A6EB0, 0u, 1u), 0u);
}

}  // namespace
