// The tagged node stream: one tag byte, then a big-endian payload; a list node carries an id, a
// command code and its children up to an end byte (any byte that is not a tag). Each node
// becomes a small heap object; names are interned in the caller's name table.
#include "guest/objects_i/objects_i.h"

namespace guest {

namespace {

// Reads n big-endian bytes at the cursor and moves the cursor past them.
u32 stream_read(GuestContext* ctx, u32 cursor_word, u32 n) {
    // The word at cursor_word holds the guest address of the next unread byte, so nested parsers
    // that share it each carry on where the last one stopped.
    u32 at = ld<u32>(ctx, cursor_word), v = 0;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        // Byte loads let a payload start at any alignment. The first byte ends up highest: 01 02
        // with n = 2 gives 0x0102.
        v = v << 8 | ld<u8>(ctx, at + i);
    }
    st<u32>(ctx, cursor_word, at + n);
    return v;
}

// A new node of the kind with the base vtable stored before its own, or 0.
u32 stream_node_new(GuestContext* ctx, u32 bytes, u32 kind, u32 vtable, u32 ra) {
    u32 node = call(ctx, func_00100670, ra, bytes);
    // Nothing is stored on a failed allocation; the callers test for 0 again before they write
    // their payload.
    if (node == 0) return 0;
    StreamNode::kind.set(ctx, node, kind);
    StreamNode::next.set(ctx, node, 0);
    StreamNode::vtable.set(ctx, node, StreamNode::vt_base);
    StreamNode::vtable.set(ctx, node, vtable);
    return node;
}

// Shared body of the node destructors: the vtable steps back from the node's own to the base, and
// the block is freed only if the flags ask for it. It does not follow next, so siblings stay
// alive.
void stream_node_destroy(GuestContext* ctx, u32 vtable, u32 ra) {
    u32 node = arg<0>(ctx), flags = arg<1>(ctx);
    if (node == 0) return ret(ctx, 0);
    StreamNode::vtable.set(ctx, node, vtable);
    StreamNode::vtable.set(ctx, node, StreamNode::vt_base);
    if (objects_i_frees(flags)) call(ctx, func_001004B0, ra, node);
    ret(ctx, node);
}

}  // namespace

// Entered by a jump from func_001CACD0 after the tag byte is consumed. The two call each other, so
// recursion goes as deep as the lists nest.
GUEST_FUNCTION_EU(0x001CA9D0, 0x130, func_001CA9D0) {
    u32 cursor_word = arg<0>(ctx), names = arg<1>(ctx);
    u32 head = stream_read(ctx, cursor_word, 4);
    // A head of 0x00050012 gives id 5 and code 0x12; the id then selects the word at list_words +
    // 20.
    u32 id = head >> 16, code = head & 0xFFFF;
    u32 word = ld<u32>(ctx, StreamNode::list_words + 4 * id);
    u32 first = 0, last = 0;
    for (;;) {
        poll(ctx);
        u32 child = call(ctx, func_001CACD0, self, cursor_word, names);
        // An end byte gives 0 here and has already been consumed, so an outer list resumes just
        // after it.
        if (child == 0) break;
        // Keeping the tail preserves stream order without walking the chain, and the new node's
        // zero next ends it. An empty list leaves first at 0.
        if (first == 0) first = child;
        else StreamNode::next.set(ctx, last, child);
        last = child;
    }
    u32 list = stream_node_new(ctx, StreamNode::list_size, StreamNode::list_tag, StreamNode::vt_list, self);
    if (list != 0) {
        StreamNode::value.set(ctx, list, word);
        StreamNode::code.set(ctx, list, code);
        StreamNode::first.set(ctx, list, first);
    }
    ret(ctx, list);
}

GUEST_FUNCTION_EU(0x001CAB00, 0x110, func_001CAB00) {
    u32 cursor_word = arg<0>(ctx);
    // Both halves are signed and the numerator comes first: 3 then 4 gives 0.75.
    s32 numerator = (s32)stream_read(ctx, cursor_word, 4);
    s32 denominator = (s32)stream_read(ctx, cursor_word, 4);
    u32 node = stream_node_new(ctx, StreamNode::size, StreamNode::real_tag, StreamNode::vt_real, self);
    // The value word holds the float's bits, which is why func_001CAC90 reinterprets it before
    // converting.
    if (node != 0) st_f(ctx, node + StreamNode::value.offset, fdiv(cvt_s_w(numerator), cvt_s_w(denominator)));
    ret(ctx, node);
}

GUEST_FUNCTION_EU(0x001CAC10, 0x10, func_001CAC10) { ret(ctx, StreamNode::value.get(ctx, arg<0>(ctx))); }

// The value as a float. 0xFFFFFFFF is -1.0 in an int node but about 4.29e9 in a word node, which
// is converted unsigned; other kinds give 0.0.
GUEST_FUNCTION_EU(0x001CAC20, 0x70, func_001CAC20) {
    u32 node = arg<0>(ctx), value = StreamNode::value.get(ctx, node);
    switch (StreamNode::kind.get(ctx, node)) {
        case StreamNode::int_tag: return ret_f(ctx, cvt_s_w((s32)value));
        case StreamNode::word_tag: return ret_f(ctx, (f32)value);
        default: return ret_f(ctx, 0.0f);
    }
}

GUEST_FUNCTION_EU(0x001CAC90, 0x40, func_001CAC90) {
    u32 node = arg<0>(ctx), value = StreamNode::value.get(ctx, node);
    switch (StreamNode::kind.get(ctx, node)) {
        case StreamNode::real_tag: return ret(ctx, cvt_w_s(u2f(value)));
        case StreamNode::word_tag: return ret(ctx, value);
        default: return ret(ctx, 0);  // an IntNode too, as the game has it
    }
}

GUEST_FUNCTION_EU(0x001CACD0, 0x240, func_001CACD0) {
    u32 cursor_word = arg<0>(ctx), names = arg<1>(ctx);
    u32 tag = stream_read(ctx, cursor_word, 1);
    switch (tag) {
        // The list and real parsers take the same leading arguments, so a jump hands over the
        // registers unchanged.
        case StreamNode::list_tag: return jump(ctx, func_001CA9D0);
        case StreamNode::int_tag:
        case StreamNode::word_tag: {
            // Read before the allocation, so the cursor passes the payload even when no node can
            // be made.
            u32 value = stream_read(ctx, cursor_word, 4);
            u32 vt = tag == StreamNode::int_tag ? StreamNode::vt_int : StreamNode::vt_word;
            u32 node = stream_node_new(ctx, StreamNode::size, tag, vt, self);
            if (node != 0) StreamNode::value.set(ctx, node, value);
            return ret(ctx, node);
        }
        case StreamNode::name_tag: {
            u32 node = stream_node_new(ctx, StreamNode::name_size, tag, StreamNode::vt_name, self);
            // The name is interned straight from the stream, so the cursor stays put until its
            // length has been measured.
            u32 name = ld<u32>(ctx, cursor_word);
            if (node != 0) {
                StreamNode::names.set(ctx, node, names);
                StreamNode::value.set(ctx, node, call(ctx, func_001CAF10, self, names, name));
            }
            // The extra 1 skips the terminator: "abc" at p leaves the cursor at p + 4, with or
            // without a node.
            st<u32>(ctx, cursor_word, name + call(ctx, strlen, self, name) + 1);
            return ret(ctx, node);
        }
        case StreamNode::real_tag: return jump(ctx, func_001CAB00);
        default: return ret(ctx, 0);
    }
}

// These destructors differ only in the vtable they pass. The getters between them return the value
// word unconverted.
GUEST_FUNCTION_EU(0x001CB440, 0x60, func_001CB440) { stream_node_destroy(ctx, StreamNode::vt_int, self); }
GUEST_FUNCTION_EU(0x001CB4A0, 0x10, func_001CB4A0) { ret(ctx, StreamNode::value.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x001CB4B0, 0x60, func_001CB4B0) { stream_node_destroy(ctx, StreamNode::vt_real, self); }
GUEST_FUNCTION_EU(0x001CB510, 0x10, func_001CB510) { ret(ctx, StreamNode::value.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x001CB520, 0x60, func_001CB520) { stream_node_destroy(ctx, StreamNode::vt_name, self); }
GUEST_FUNCTION_EU(0x001CB580, 0x10, func_001CB580) { ret(ctx, StreamNode::value.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x001CB590, 0x60, func_001CB590) { stream_node_destroy(ctx, StreamNode::vt_word, self); }

}  // namespace guest
