// The scene script reader: checks a scene script's "SC" header and files its top-level commands
// in the scene's two event lists (list A: sequential commands, each opening a block, with the
// timed commands of a block in time order; list B in file order), with the start time each
// command's handler takes from its arguments. Also the event record's and two script node
// classes' destructors.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE_EU(func_001CACD0);  // the next script node at a cursor
GUEST_DECLARE_EU(func_001A6C50);
GUEST_DECLARE_EU(func_001A81D0);

namespace {
constexpr u32 reader_kind_table = 0x00495900, reader_kinds = 21;

// Handlers by the argument their event's time comes from.
constexpr u32 reader_first_arg[] = {0x001AC830, 0x001AC930, 0x001AC9E0, 0x001ACAB0, 0x001ACB80, 0x001ACFE0};
constexpr u32 reader_second_arg[] = {0x001ADB20, 0x001ADB80, 0x001ADE60, 0x001ADEB0, 0x001AE250,
                                     0x001AE490, 0x001AE4D0, 0x001AE8D0, 0x001AF680, 0x001AFE60};
constexpr u32 reader_two_args[] = {0x001AD550, 0x001AD640, 0x001AD7C0, 0x001AD970, 0x001AE520,
                                   0x001AEF70, 0x001AF7E0, 0x001AF970, 0x001AFB30};
constexpr u32 reader_list_b_first_arg[] = {0x001AC830, 0x001AC930, 0x001AC9E0, 0x001ACAB0,
                                           0x001ACB80, 0x001ACC60, 0x001ACCE0, 0x001ACFE0,
                                           0x001AD1E0, 0x001AD200, 0x001AD1D0};
constexpr u32 reader_in_file_order = 0x001AE240;  // timed, yet appended
constexpr u32 reader_gate_clear = 0x001AD1D0;

template <u32 N>
bool reader_in(const u32 (&set)[N], u32 handler) {
    for (u32 h : set)  // no poll: a fixed list
        if (h == handler) return true;
    return false;
}

// An argument's value: a float, an integer as a float, anything else 0.0.
f32 reader_value(GuestContext* ctx, u32 child) {
    u32 tag = StreamNode::kind.get(ctx, child);
    if (tag == StreamNode::real_tag) return ld_f(ctx, child + 12);
    if (tag == StreamNode::int_tag) return cvt_s_w(ld<s32>(ctx, child + 12));
    return 0.0f;
}

// The node's first or second argument; 0 when it has none (a node without children has no
// second argument either).
u32 reader_arg(GuestContext* ctx, u32 node, bool second) {
    u32 c = StreamNode::first.get(ctx, node);
    if (c != 0 && second) c = StreamNode::next.get(ctx, c);
    return c;
}

void reader_delete_node(GuestContext* ctx, u32 node, u32 self) {
    vcall(ctx, node, 8, StreamNode::slot_delete, self, 1u);
}

void reader_clear(GuestContext* ctx, u32 head_at, u32 self) {
    u32 e = ld<u32>(ctx, head_at);
    if (e != 0) {
        if (u32 node = SceneEvent::node.get(ctx, e); node != 0) reader_delete_node(ctx, node, self);
        SceneEvent::node.set(ctx, e, 0);
        call(ctx, func_001A6C50, self, SceneEvent::next.get(ctx, e), 1u);
        SceneEvent::next.set(ctx, e, 0);
        call(ctx, func_001004B0, self, e);
    }
    st<u32>(ctx, head_at, 0);
}

u32 reader_event(GuestContext* ctx, u32 node, u8 timed, u32 self) {
    u32 e = call(ctx, func_00100670, self, SceneEvent::size);
    if (e == 0) fatal(ctx, "scene script reader (func_001A6500): no memory for a %u-byte event", SceneEvent::size);
    SceneEvent::next.set(ctx, e, 0);
    SceneEvent::timed.set(ctx, e, timed);
    SceneEvent::started.set(ctx, e, 0);
    SceneEvent::done.set(ctx, e, 0);
    SceneEvent::time.set(ctx, e, 0.0f);
    SceneEvent::second.set(ctx, e, 0.0f);
    SceneEvent::node.set(ctx, e, node);
    return e;
}

void reader_time_from(GuestContext* ctx, u32 e, u32 node, bool second) {
    if (u32 c = reader_arg(ctx, node, second); c != 0) SceneEvent::time.set(ctx, e, reader_value(ctx, c));
}

// Where list A is built: its last event and the last sequential one, the block's anchor.
struct ReaderListA {
    u32 last = 0, anchor = 0;
};

void reader_file_a(GuestContext* ctx, u32 s, u32 node, u8 timed, ReaderListA& a, u32 self) {
    u32 e = reader_event(ctx, node, timed, self);
    u32 handler = StreamNode::value.get(ctx, node);
    if (reader_in(reader_first_arg, handler)) reader_time_from(ctx, e, node, false);
    else if (reader_in(reader_second_arg, handler)) reader_time_from(ctx, e, node, true);
    else if (reader_in(reader_two_args, handler)) call(ctx, func_001A81D0, self, e, 1u);

    if (ScriptedScene::list_a.get(ctx, s) == 0) {
        ScriptedScene::list_a.set(ctx, s, e);
        a.last = e;
        return;
    }
    if (timed == 0) {
        SceneEvent::next.set(ctx, a.last, e);
        a.anchor = e;
        a.last = e;
        return;
    }
    if (a.anchor == 0 || handler == reader_in_file_order) {
        SceneEvent::next.set(ctx, a.last, e);
        a.last = e;
        return;
    }
    f32 t = SceneEvent::time.get(ctx, e);
    u32 prev = 0;
    for (u32 cur = a.anchor; cur != 0; cur = SceneEvent::next.get(ctx, cur)) {
        poll(ctx);
        if (SceneEvent::time.get(ctx, cur) > t) {
            // Earlier than the anchor itself: there is no link before the anchor in this block,
            // so the event goes right after it.
            u32 before = prev != 0 ? prev : a.anchor;
            u32 after = prev != 0 ? cur : SceneEvent::next.get(ctx, a.anchor);
            SceneEvent::next.set(ctx, before, e);
            SceneEvent::next.set(ctx, e, after);
            if (after == 0) a.last = e;
            return;
        }
        prev = cur;
    }
    SceneEvent::next.set(ctx, prev, e);
    a.last = e;
}

void reader_file_b(GuestContext* ctx, u32 s, u32 node, u8 timed, u32& tail, u32 self) {
    u32 e = reader_event(ctx, node, timed, self);
    u32 handler = StreamNode::value.get(ctx, node);
    if (reader_in(reader_list_b_first_arg, handler)) reader_time_from(ctx, e, node, false);
    if (handler == reader_gate_clear) ScriptedScene::gate.set(ctx, s, 0);
    if (ScriptedScene::list_b.get(ctx, s) == 0) ScriptedScene::list_b.set(ctx, s, e);
    else SceneEvent::next.set(ctx, tail, e);
    tail = e;
}
}  // namespace

// The kind's case entries stand inside the node loop; only the kind table reaches them.
GUEST_FUNCTION_EU(0x001A6500, 0x750, func_001A6500) {
    if (entry != 0) fatal(ctx, "scene script reader entered at its case entry %08X", entry);
    u32 s = arg<0>(ctx), buffer = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 cursor = f.at(0);
    st<u32>(ctx, cursor, buffer);
    reader_clear(ctx, s + 124, self);
    reader_clear(ctx, s + 128, self);
    ScriptedScene::list_b.set(ctx, s, 0);
    ScriptedScene::list_a.set(ctx, s, 0);
    ReaderListA a;
    u32 tail = 0;
    ScriptedScene::gate.set(ctx, s, 1);
    if (ld<u8>(ctx, buffer) != 'S' || ld<u8>(ctx, buffer + 1) != 'C') {
        ScriptedScene::live.set(ctx, s, 0);
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, cursor, buffer + 6);
    bool to_a = true;
    for (;;) {
        poll(ctx);
        u8 timed = 1;
        u32 node = call(ctx, func_001CACD0, self, cursor, s + ScriptedScene::names.offset);
        if (node == 0) break;
        u32 kind = StreamNode::code.get(ctx, node);
        bool at_once = false;
        if (kind < reader_kinds) {
            u32 target = ld<u32>(ctx, reader_kind_table + 4 * kind);
            switch (target - self) {
                case 0x178: timed = 0; to_a = true; at_once = true; break;
                case 0x188: to_a = timed != 0; break;
                case 0x190: timed = 0; to_a = false; break;
                case 0x1a0: to_a = false; break;
                case 0x1a8: timed = 0; break;
                case 0x1b0: timed = 0; to_a = false; break;
                case 0x1b8: break;
                default:
                    fatal(ctx, "scene script reader (func_001A6500): kind table word %08X is none of its case entries", target);
            }
        }
        if (at_once || to_a) reader_file_a(ctx, s, node, timed, a, self);
        else reader_file_b(ctx, s, node, timed, tail, self);
    }
    ScriptedScene::cursor_a.set(ctx, s, ScriptedScene::list_a.get(ctx, s));
    ScriptedScene::cursor_b.set(ctx, s, ScriptedScene::list_b.get(ctx, s));
    ScriptedScene::phase.set(ctx, s, 0);
    Task::step.set(ctx, s, 0);
    Task::step.set(ctx, s, Task::step.get(ctx, s) + 1);
    ret(ctx, 1);
}
GUEST_ENTRY_EU(0x001A6678, func_001A6500);
GUEST_ENTRY_EU(0x001A6688, func_001A6500);
GUEST_ENTRY_EU(0x001A6690, func_001A6500);
GUEST_ENTRY_EU(0x001A66A0, func_001A6500);
GUEST_ENTRY_EU(0x001A66A8, func_001A6500);
GUEST_ENTRY_EU(0x001A66B0, func_001A6500);
GUEST_ENTRY_EU(0x001A66B8, func_001A6500);

GUEST_FUNCTION_EU(0x001A81D0, 0x90, func_001A81D0) {
    u32 e = arg<0>(ctx);
    u32 c = reader_arg(ctx, SceneEvent::node.get(ctx, e), arg<1>(ctx) != 0);
    if (c == 0) return;
    SceneEvent::time.set(ctx, e, reader_value(ctx, c));
    c = StreamNode::next.get(ctx, c);
    if (c == 0) return;
    SceneEvent::second.set(ctx, e, reader_value(ctx, c));
}

GUEST_FUNCTION_EU(0x001A6C50, 0x1C0, func_001A6C50) {
    u32 e = arg<0>(ctx), flags = arg<1>(ctx);
    if (e != 0) {
        for (u32 ev = e; ev != 0; ev = SceneEvent::next.get(ctx, ev)) {
            poll(ctx);
            if (u32 node = SceneEvent::node.get(ctx, ev); node != 0) reader_delete_node(ctx, node, self);
            SceneEvent::node.set(ctx, ev, 0);
        }
        // From the last event back: each is unlinked and freed; the first only for positive flags.
        while (SceneEvent::next.get(ctx, e) != 0) {
            poll(ctx);
            u32 prev = e, last = SceneEvent::next.get(ctx, e);
            while (SceneEvent::next.get(ctx, last) != 0) {
                poll(ctx);
                prev = last;
                last = SceneEvent::next.get(ctx, last);
            }
            SceneEvent::next.set(ctx, prev, 0);
            call(ctx, func_001004B0, self, last);
        }
        if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, e);
    }
    ret(ctx, e);
}

GUEST_FUNCTION_EU(0x001A6E10, 0xA0, func_001A6E10) {
    u32 n = arg<0>(ctx), flags = arg<1>(ctx);
    if (n != 0) {
        StreamNode::vtable.set(ctx, n, StreamNode::vt_list);
        for (u32 c = StreamNode::first.get(ctx, n); c != 0;) {
            poll(ctx);
            u32 next = StreamNode::next.get(ctx, c);
            reader_delete_node(ctx, c, self);
            c = next;
        }
        StreamNode::vtable.set(ctx, n, StreamNode::vt_base);
        if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, n);
    }
    ret(ctx, n);
}

GUEST_FUNCTION_EU(0x001A6EB0, 0x50, func_001A6EB0) {
    u32 n = arg<0>(ctx), flags = arg<1>(ctx);
    if (n != 0) {
        StreamNode::vtable.set(ctx, n, StreamNode::vt_base);
        if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, n);
    }
    ret(ctx, n);
}

}  // namespace guest
