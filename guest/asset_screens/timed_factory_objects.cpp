// The ScheduledObject's methods kept with the asset screens: the anchor table beside the part
// list, the PartAnchor constructor and destructor, the message handler and the three operations
// that pass a value, a blend mode or a colour to the parts by their anchor's kind, the delegate
// request and forwarding, two forwarders of the part classes, and the moving factory object with
// its transform messages, step, attach and velocity.
#include "guest/common_object_core/common_object_core.h"
#include "guest/asset_screens/asset_screens.h"

namespace guest {

// Maps each part's anchor kind to a small group and uses that group to decide how a value, blend
// mode or colour reaches the part. Messages pass through an optional hook first, then go to one of
// those operations or on to nested parts. The moving object takes the transform codes ahead of
// that shared path. It edits a frame copy of its local matrix and hands the result to its own
// virtual setter. Its velocity is added to the position on each step, after the base step has run.
// The anchor table and its count must be in place before the operations can reach a part.
GUEST_DECLARE(func_00100530);      // mem_alloc_array
GUEST_DECLARE(func_00102580);      // array construction with header
GUEST_DECLARE(func_001004B0);      // mem_free
GUEST_DECLARE(memset);
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);   // Matrix4 identity
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);   // mark dirty
GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);   // Node constructor
GUEST_DECLARE_EU(func_002409D0);   // Node destructor
GUEST_DECLARE2(func_00152A10, 0x00152A10, 0x00153560);   // a value to every element
GUEST_DECLARE_EU(func_001EA760);   // blend mode
GUEST_DECLARE_EU(func_001706D0);   // delegate object request
GUEST_DECLARE(func_0013AEA0);   // identity from the static identity
GUEST_DECLARE_EU(func_00180BE0);   // scale a matrix in place
GUEST_DECLARE(func_0013ADA0);   // matrix copy
GUEST_DECLARE(func_00106578);      // matrix product
GUEST_DECLARE_EU(func_001B4440);   // ScheduledObject step
GUEST_DECLARE_EU(func_001B53B0);   // FactoryObject attach
GUEST_DECLARE_EU(func_001B1EC0);
GUEST_DECLARE_EU(func_001B2090);
GUEST_DECLARE_EU(func_001B1980);
GUEST_DECLARE_EU(func_001B1A30);

namespace {
// The order matters: tfo_dispatch uses these values as indexes into its colour slot table.
enum TfoGroup { tfo_none, tfo_element_list, tfo_element_pointer, tfo_colour3, tfo_self, tfo_nested };

// Kinds are matched exactly, not by range or bit. A kind not listed gives tfo_none, and
// tfo_dispatch then skips the part; this includes 0, the kind a new anchor starts with.
TfoGroup tfo_group(s32 t) {
    switch (t) {
    case 4: case 262: case 384: case 400: case 416: case 448: case 896: case 928: return tfo_element_list;
    case 6: case 128: case 144: case 160: case 192: case 640: case 672: return tfo_element_pointer;
    case 3: return tfo_colour3;
    case 1: case 2: return tfo_self;
    case 5: return tfo_nested;
    default: return tfo_none;
    }
}

s32 tfo_type(GuestContext* ctx, u32 o, u32 i) { return (s32)PartAnchor::kind.get(ctx, PartAnchor::at(ctx, o, i)); }
// True also when the count is zero or negative, since the callers' loops then run no passes. False
// means a positive count with a null table, where reading a kind would use a bad address. The log
// flag is shared by all objects, so one line is written per run.
bool tfo_has_anchors(GuestContext* ctx, u32 o) {
    if (ScheduledObject::anchors.get(ctx, o) != 0 || ScheduledObject::anchor_count.get(ctx, o) <= 0) return true;
    static bool logged;
    if (!logged) log_line("guest", "timed factory object %08X: %d tracks but no table; parts skipped", o,
                          ScheduledObject::anchor_count.get(ctx, o));
    logged = true;
    return false;
}

// The shared loop of the three operations: one action per part by its anchor's kind.
enum TfoAction { tfo_value, tfo_blend, tfo_colour };
// The meaning of v depends on the action: a plain word for the value and the blend mode, the guest
// address of the colour for tfo_colour.
void tfo_dispatch(GuestContext* ctx, u32 o, TfoAction what, u32 v, u32 ra) {
    if (!tfo_has_anchors(ctx, o)) return;
    Frame f(ctx, 0x20);
    u32 word = f.at(0x10);
    // The count is read again on every pass, so a change made by a called part takes effect at
    // once.
    for (s16 i = 0; i < ScheduledObject::anchor_count.get(ctx, o); ++i) {
        poll(ctx);
        u32 e = PartList::entry(ctx, o, (u32)i);
        if (e == 0) continue;
        TfoGroup g = tfo_group(tfo_type(ctx, o, (u32)i));
        if (g == tfo_none) continue;
        if (what == tfo_value) {
            if (g == tfo_element_list) {
                // This group holds its list inside the part at +192, so an address is passed. The
                // pointer group below stores an address at +176, which may be null.
                call(ctx, func_00152A10, ra, e + 192, v);
            } else if (g == tfo_element_pointer) {
                u32 el = ld<u32>(ctx, e + 176);
                if (el != 0) call(ctx, func_00152A10, ra, el, v);
            } else if (g == tfo_colour3 || g == tfo_self) {
                vcall(ctx, e, 8, 164, ra, v);
            }
        } else if (what == tfo_blend) {
            if (g == tfo_nested) {
                // Message 11 carries the address of its word, as tfo_message expects when it loads
                // from data, so the value is first put into the frame.
                st<u32>(ctx, word, v);
                vcall(ctx, e, 8, 104, ra, 11u, word);
            } else {
                call(ctx, func_001EA760, ra, e, v);
                if (g == tfo_element_list) st<u8>(ctx, e + 1333, 0);
            }
        } else {
            // Indexed by TfoGroup: kind 384 is tfo_element_list, index 1, so slot 348 is called.
            // The zeros at both ends are not reached, because tfo_none was skipped above and
            // tfo_nested takes the message branch.
            static const u32 slots[] = {0, 348, 220, 176, 200, 0};
            if (g == tfo_nested)
                vcall(ctx, e, 8, 104, ra, 3u, v);
            else
                vcall(ctx, e, 8, slots[g], ra, v);
        }
    }
}

// The message handling after any transform codes: the hook, blend mode, colour, and every other
// code passed on to the nested factory parts as message 11.
void tfo_message(GuestContext* ctx, u32 o, u32 code, u32 data, u32 ra) {
    // A nonzero answer from the hook ends the handling and becomes the result; zero lets the
    // normal handling go on.
    u32 hook = ScheduledObject::hook.get(ctx, o);
    if (hook != 0) {
        u32 r = call_ptr(ctx, hook, ra, o, code, data);
        if (r != 0) return ret(ctx, r);
    }
    Frame f(ctx, 0x20);
    u32 local = f.at(0x10);
    if (code == 11) {
        call(ctx, func_001B1EC0, ra, o, ld<u32>(ctx, data));
    } else if (code == 3) {
        // The parts receive the address of this frame copy, not the sender's memory.
        st128(ctx, local, ld128(ctx, data));
        call(ctx, func_001B2090, ra, o, local);
    } else if (tfo_has_anchors(ctx, o)) {
        // The code number itself becomes the word sent, and data is not forwarded. Code 20, for
        // example, reaches a nested part as message 11 whose word is 20.
        st<u32>(ctx, local, code);
        for (s16 i = 0; i < ScheduledObject::anchor_count.get(ctx, o); ++i) {
            poll(ctx);
            u32 e = PartList::entry(ctx, o, (u32)i);
            if (e != 0 && tfo_type(ctx, o, (u32)i) == 5) vcall(ctx, e, 8, 104, ra, 11u, local);
        }
    }
    ret(ctx, 0);
}

// The local matrix (the Node's at +0) copied into an identity built in the frame.
void tfo_local(GuestContext* ctx, u32 o, u32 m, u32 ra) {
    // The caller must provide 64 bytes at m. Row 3, at +48, holds the position that the callers
    // replace, keep or add to.
    call(ctx, func_002AC130, ra, m);
    for (u32 row = 0; row < 4; ++row) st128(ctx, m + 16 * row, ld128(ctx, o + 16 * row));  // no poll: four rows
}

void tfo_unit(GuestContext* ctx, u32 at) {
    st_f(ctx, at, 0.0f);
    st_f(ctx, at + 4, 0.0f);
    st_f(ctx, at + 8, 0.0f);
    st_f(ctx, at + 12, 1.0f);
}
}  // namespace

GUEST_FUNCTION_EU(0x001B22F0, 0x150, func_001B22F0) {
    u32 o = arg<0>(ctx), n = arg<1>(ctx);
    // The extra 16 bytes make room for the array header, so the table address comes from the
    // construction call and not from the block itself.
    u32 block = call(ctx, func_00100530, self, n * PartAnchor::size + 16);
    u32 table = block != 0 ? call(ctx, func_00102580, self, block, PartAnchor::constructor, PartAnchor::destructor,
                                  PartAnchor::size, n)
                           : 0u;
    ScheduledObject::anchors.set(ctx, o, table);
    // The count is stored even when the allocation failed; tfo_has_anchors recognises that state
    // and keeps the loops off the null table.
    ScheduledObject::anchor_count.set(ctx, o, (s16)n);
    if (table == 0) return;
    Frame f(ctx, 0x50);
    u32 m = f.at(0x10);
    for (s16 i = 0; i < (s16)n; ++i) {
        poll(ctx);
        u32 a = table + PartAnchor::size * (u32)i;
        PartAnchor::kind.set(ctx, a, 0);
        PartAnchor::start.set(ctx, a, 0);
        PartAnchor::record_index.set(ctx, a, 0);
        PartAnchor::attach_mode.set(ctx, a, 0);
        PartAnchor::group_source.set(ctx, a, -1);
        PartAnchor::group.set(ctx, a, -1);
        PartAnchor::entry_id.set(ctx, a, -1);
        PartAnchor::offset_x.set(ctx, a, 0.0f);
        PartAnchor::offset_y.set(ctx, a, 0.0f);
        PartAnchor::offset_z.set(ctx, a, 0.0f);
        call(ctx, memset, self, a + PartAnchor::bytes188, 0u, 4u);
        PartAnchor::state.set(ctx, a, PartAnchor::waiting);
        call(ctx, func_002AC130, self, m);
        for (u32 row = 0; row < 4; ++row) st128(ctx, a + Node::local + 16 * row, ld128(ctx, m + 16 * row));  // no poll: four rows
        // Marking comes last, once the new local matrix is fully written.
        call(ctx, func_002A1E20, self, a);
    }
}

GUEST_FUNCTION_EU(0x001B24A0, 0x40, func_001B24A0) {
    u32 a = arg<0>(ctx);
    // The base constructor runs first, so the anchor's own class table is the one left in place.
    call(ctx, func_00240AE0, self, a);
    PartAnchor::vtable.set(ctx, a, PartAnchor::vt_anchor);
    ret(ctx, a);
}

GUEST_FUNCTION_EU(0x001B2440, 0x60, func_001B2440) {
    u32 a = arg<0>(ctx), flags = arg<1>(ctx);
    PartAnchor::vtable.set(ctx, a, PartAnchor::vt_anchor);
    call(ctx, func_002409D0, self, a, 0u);
    // The low 16 bits are read as signed: 1 releases the memory, while 0 and 0xFFFF (-1) leave it.
    // After a release the returned address must not be dereferenced.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, a);
    ret(ctx, a);
}

// Codes 5, 7 and 9 have no special case here; unless the hook answers them, they go to the nested
// parts like other codes.
GUEST_FUNCTION_EU(0x001B1D90, 0x130, func_001B1D90) { tfo_message(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), self); }

GUEST_FUNCTION_EU(0x001B1BD0, 0x1C0, func_001B1BD0) { tfo_dispatch(ctx, arg<0>(ctx), tfo_value, arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x001B1EC0, 0x1D0, func_001B1EC0) { tfo_dispatch(ctx, arg<0>(ctx), tfo_blend, arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x001B2090, 0x1F0, func_001B2090) { tfo_dispatch(ctx, arg<0>(ctx), tfo_colour, arg<1>(ctx), self); }

// With a zero id the word at +180 stays as it was. Otherwise the request's result is stored there
// for func_001B1950 to forward to. The two arguments are passed on in swapped order, and a null
// holder stays null instead of becoming address 160.
GUEST_FUNCTION_EU(0x001B24E0, 0x50, func_001B24E0) {
    u32 o = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    u16 id = ld<u16>(ctx, o + 184);
    if (id == 0) return;
    u32 held = ld<u32>(ctx, o + 176);
    st<u32>(ctx, o + 180, call(ctx, func_001706D0, self, (u32)id, b, a, held != 0 ? held + 160 : 0u));
}

GUEST_FUNCTION_EU(0x001B1950, 0x30, func_001B1950) {
    u32 d = ld<u32>(ctx, arg<0>(ctx) + 180);
    if (d == 0) return ret(ctx, 0);
    ret(ctx, vcall(ctx, d, 144, 104, self, arg<1>(ctx), arg<2>(ctx)));
}

GUEST_FUNCTION_EU(0x001B2280, 0x30, func_001B2280) { jump_ptr(ctx, ld<u32>(ctx, ld<u32>(ctx, arg<0>(ctx) + 8) + 344)); }

GUEST_FUNCTION_EU(0x001B22B0, 0x30, func_001B22B0) { jump_ptr(ctx, ld<u32>(ctx, ld<u32>(ctx, arg<0>(ctx) + 8) + 216)); }

// The moving factory object.
GUEST_FUNCTION_EU(0x001B1770, 0x1E0, func_001B1770) {
    // Codes 7, 5 and 9 are finished here, so the hook does not see them; the rest goes to
    // tfo_message.
    u32 o = arg<0>(ctx), code = arg<1>(ctx), data = arg<2>(ctx);
    if (code == 7) {
        Frame f(ctx, 0x50);
        u32 m = f.at(0x10);
        u128 v = ld128(ctx, data);
        tfo_local(ctx, o, m, self);
        // The whole row is replaced, its fourth component included, while the rotation and scale
        // rows keep their values.
        st128(ctx, m + 48, v);
        vcall(ctx, o, 144, 116, self, m);
        return ret(ctx, 0);
    }
    if (code == 5) {
        Frame f(ctx, 0x20);
        u32 v = f.at(0x10);
        st128(ctx, v, ld128(ctx, data));
        call(ctx, func_001B1980, self, o, v);
        return ret(ctx, 0);
    }
    if (code == 9) {
        // Nothing moves yet; the new velocity is applied by the next step.
        st128(ctx, o + MovingFactoryObject::velocity, ld128(ctx, data));
        return ret(ctx, 0);
    }
    tfo_message(ctx, o, code, data, self);
}

// Multiplies the current matrix by a scale matrix, so repeated calls accumulate: 2 and then 3
// scale by 6. Row 3 is saved before the product and put back after it, so an object at (10, 0, 0)
// stays there.
GUEST_FUNCTION_EU(0x001B1980, 0xB0, func_001B1980) {
    u32 o = arg<0>(ctx), v = arg<1>(ctx);
    Frame f(ctx, 0xD0);
    // Three 64-byte matrices lie end to end, and the last ends at 0x90 + 0x40 = 0xD0, exactly the
    // frame's size.
    u32 m = f.at(0x10), s1 = f.at(0x50), s2 = f.at(0x90);
    tfo_local(ctx, o, m, self);
    u128 row3 = ld128(ctx, m + 48);
    call(ctx, func_0013AEA0, self, s1);
    call(ctx, func_00180BE0, self, s1, v);
    call(ctx, func_0013ADA0, self, s2, s1);
    call(ctx, func_00106578, self, m, m, s2);
    st128(ctx, m + 48, row3);
    vcall(ctx, o, 144, 116, self, m);
}

GUEST_FUNCTION_EU(0x001B1A30, 0xC0, func_001B1A30) {
    u32 o = arg<0>(ctx), v = arg<1>(ctx);
    Frame f(ctx, 0x50);
    u32 m = f.at(0x10);
    tfo_local(ctx, o, m, self);
    // The fourth component is left out: velocity starts with 1 there, and adding it would turn the
    // position's 1 into 2. Position (10, 0, 5) with (1, 0, -2) gives (11, 0, 3).
    for (u32 k = 0; k < 3; ++k) st_f(ctx, m + 48 + 4 * k, fadd(ld_f(ctx, m + 48 + 4 * k), ld_f(ctx, v + 4 * k)));  // no poll: x, y, z
    vcall(ctx, o, 144, 116, self, m);
}

// Velocity is added whole, not multiplied by dt, so it is a distance per step. It is read after
// the base step, so a change made during that step already counts. The base step's low byte is the
// answer.
GUEST_FUNCTION_EU(0x001B1AF0, 0x60, func_001B1AF0) {
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 r = call(ctx, func_001B4440, self, o, dt) & 0xFF;
    Frame f(ctx, 0x20);
    u32 v = f.at(0x10);
    st128(ctx, v, ld128(ctx, o + MovingFactoryObject::velocity));
    call(ctx, func_001B1A30, self, o, v);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x001B1B50, 0x80, func_001B1B50) {
    u32 o = arg<0>(ctx), parent = arg<1>(ctx), owner = arg<2>(ctx), matrix = arg<3>(ctx);
    // Attaching clears the velocity to (0, 0, 0, 1), so a velocity must be set after the attach to
    // have effect.
    tfo_unit(ctx, o + MovingFactoryObject::velocity);
    tfo_unit(ctx, o + ScheduledObject::block);
    s16 count = PartList::count.get(ctx, o);
    // The base attach runs while the part count reads zero, so a walk by that count finds no
    // parts. The saved count must be put back afterwards, or the parts would stay hidden from
    // later walks.
    PartList::count.set(ctx, o, 0);
    call(ctx, func_001B53B0, self, o, parent, owner, matrix);
    PartList::count.set(ctx, o, count);
    ScheduledObject::part_matrix.set(ctx, o, matrix);
    ScheduledObject::elapsed.set(ctx, o, 0.0f);
}

GUEST_FUNCTION_EU(0x001B22E0, 0x10, func_001B22E0) {
    st128(ctx, arg<0>(ctx) + MovingFactoryObject::velocity, ld128(ctx, arg<1>(ctx)));
}

}  // namespace guest
