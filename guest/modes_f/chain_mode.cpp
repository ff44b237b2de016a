// The chain mode: its construction and destruction, the per-frame choice between free and
// straight chains with the easing of the chain lengths, and the laying of links and end pieces.
#include "guest/element2d/static_model_element.h"
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"
#include "guest/root_object/root_object.h"

namespace guest {

// Runs two hanging chains, each of a hundred links and an end piece, from construction through
// per-frame placement to teardown. For a chain, func_0034AEA0 measures the path through its nodes
// and picks a layout: func_00349E80 steps a point table and hangs the links from it, while
// func_0034A510 lays them along the path. The layouts share the point table and the chain length,
// so the free one carries on from where the straight one left them. Anchors, path indices, link
// models and table entries come from the load and build in chain_loading.cpp, which have to run
// before the first update.
GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E7EB0, 0x001E7EB0, 0x001E98D0);  // GameMode destructor
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode step of the overlays
GUEST_DECLARE2(func_001E75C0, 0x001E75C0, 0x001E8FB0);  // holder reset
GUEST_DECLARE2(func_001E7430, 0x001E7430, 0x001E8E20);  // holder poll
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // ModelElement constructor
GUEST_DECLARE2(func_00150E60, 0x00150E60, 0x001519B0);  // ModelElement destructor
GUEST_DECLARE2(func_00150190, 0x00150190, 0x00150CE0);  // ElementList destructor
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE_EU(func_0013B950);  // RootObject destructor
GUEST_DECLARE(func_001023D0);     // array construction without header
GUEST_DECLARE(func_00102360);     // array destruction without header
GUEST_DECLARE(func_001004B0);     // free
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // owner node by name
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // owner node record
GUEST_DECLARE2(func_001513C0, 0x001513C0, 0x00151F10);  // a point turned about a pivot
GUEST_DECLARE2(func_001546D0, 0x001546D0, 0x00155220);  // animation blend running
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at
GUEST_DECLARE(func_0013AEA0);  // identity rotation
GUEST_DECLARE_EU(func_00180B40);  // rotation about x
GUEST_DECLARE(func_0013AE00);  // rotation about y
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // xyz length
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // scale
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE2(func_0030B5E0, 0x0030B5E0, 0x003104A0);  // point-table entry
GUEST_DECLARE_EU(func_0030B390);  // point-table step
GUEST_DECLARE_EU(func_0030A760);  // collider reset: its words and the direction copied from a Vector4
GUEST_DECLARE_EU(func_0030A700);  // step parameters
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // vector clear
GUEST_DECLARE2(func_0030B810, 0x0030B810, 0x003106D0);  // point-table constructor
GUEST_DECLARE_EU(func_001E9240);  // point-table destructor

namespace {

namespace B = ChainModeBase;
constexpr u32 chain_name_a = 0x004BB2A0, chain_name_b = 0x004BB2B0;
// These are addresses, not angle values. The x angle of a pair turns each link the pair is used
// for, the y angle only the odd-numbered ones; the end piece gets both of its angles.
constexpr u32 chain_angle_free_x = 0x004FFFDC, chain_angle_free_y = 0x004FFFE0;
constexpr u32 chain_angle_straight_x = 0x004FFFD4, chain_angle_straight_y = 0x004FFFD8;
constexpr u32 chain_angle_end_x = 0x004FFFCC, chain_angle_end_y = 0x004FFFD0;
// A link angle's address: none has a Japanese one.
KV_INLINE u32 chain_angle(GuestContext* ctx, u32 eu) { return eu_data(ctx, eu, "chain mode: a link angle"); }
// The rest length has two uses: a path at least this long can pull the chain straight, and the
// easing brings the length back to it.
constexpr f32 chain_spacing = 0.6f, chain_rest = 7.0f;
constexpr f32 chain_longest = 60.000004f;  // 60.0 with the lowest mantissa bit set
// Node indices are kept as u16, and this value marks a name for which there is no node.
constexpr u16 chain_no_node = 0xFFFF;

u32 chain_owner(GuestContext* ctx, u32 mode) { return GameMode::owner.get(ctx, mode); }
// The node starts with a 4x4 matrix whose translation row lies at +48; the placement code writes
// that matrix directly.
u32 chain_node(GuestContext* ctx, u32 element) { return StaticModelElement::stream.get(ctx, element); }

// The flag is inverted: 1 hides the element and 0 shows it. It goes to slot +28 of the root object
// behind the element's list.
void chain_switch(GuestContext* ctx, u32 element, u32 off, u32 ra) {
    vcall(ctx, ElementList::root.get(ctx, StaticModelElement::list.get(ctx, element)), 16, 28, ra, off);
}


// The world position of an owner node, or 0 for an index the owner's model lacks (logged once).
u32 chain_node_position(GuestContext* ctx, u32 owner, u16 index, u32 ra) {
    // The flag is static, so one message covers both chains and all their nodes for the whole run.
    // Callers have to test the result for 0 before they read a position from it.
    if (index == chain_no_node) {
        static bool logged = false;
        if (!logged) log_line("guest", "chain mode: a chain names a node its owner's model lacks; that node is skipped");
        logged = true;
        return 0;
    }
    return call(ctx, func_00151560, ra, owner, (u32)index) + 112;
}

// M = identity, then the look-at toward t from M's translation row, then Rx * M and, with a y
// angle, Ry * M (the angles' addresses, read through chain_angle).
void chain_orient(GuestContext* ctx, u32 m, u32 target, u32 angle_x, u32 angle_y, u32 ra) {
    // The matrix is made identity before the eye is read, so the eye is the origin and the target
    // has to be a direction, not a world point. The old translation is lost here; callers save it
    // if they need it and write row +48 afterwards.
    Frame f(ctx, 0xE0);
    u32 eye = f.at(0x00), up = f.at(0x10), r = f.at(0x20), p = f.at(0x60);
    call(ctx, func_002AC130, ra, m);
    modes_f_words(ctx, eye, m + 48, 16);
    modes_f_vec(ctx, up, -1.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_00147BE0, ra, m, eye, target, up);
    for (u32 i = 0; i < 2; ++i) {  // no poll: two rotations
        u32 angle = i == 0 ? angle_x : angle_y;
        // An angle address of 0 means no y turn and leaves the matrix after the x rotation.
        if (angle == 0) break;
        call(ctx, func_0013AEA0, ra, r);
        call(ctx, i == 0 ? func_00180B40 : func_0013AE00, ra, r, angle);
        // The product goes to a scratch matrix first because m is also an operand, and is then
        // copied back over m.
        call(ctx, func_002ABB90, ra, p, r, m);
        modes_f_words(ctx, m, p, 64);
    }
}

// The xyz length of a - b, with w 1.0.
f32 chain_distance(GuestContext* ctx, u32 a, u32 b, u32 ra) {
    Frame f(ctx, 0x10);
    u32 d = f.at(0);
    modes_f_vec(ctx, d, fsub(ld_f(ctx, a), ld_f(ctx, b)), fsub(ld_f(ctx, a + 4), ld_f(ctx, b + 4)),
                 fsub(ld_f(ctx, a + 8), ld_f(ctx, b + 8)), 1.0f);
    call(ctx, func_002AD340, ra, d);
    return ret_f_of(ctx);
}

// The owner's answer of its slot +244: a Vector4 written to `out`.
void chain_ceiling(GuestContext* ctx, u32 owner, u32 out, u32 ra) {
    // The result pointer goes ahead of the object in the argument list, hence the explicit
    // argument form. Of the answer, the free step uses the y component.
    vcall_args(ctx, owner, ModeManager::vtable.offset, 244, ra, out, owner);
}

// The point tables' destructor and the base's class table, placed in the European program only.
u32 chain_table_dtor(GuestContext* ctx) { return eu_data(ctx, 0x001E9240u, "chain mode: its point tables' destructor"); }
u32 chain_vt_base(GuestContext* ctx) { return eu_data(ctx, B::vt_base, "chain mode base: its vtable"); }

// The in-place teardown shared by both destructors, from the base's table on.
u32 chain_destroy(GuestContext* ctx, u32 mode, u32 flags, bool in_place, u32 ra) {
    // Members go in the reverse order of their construction in func_0034BFA0: tables, ends, links,
    // model, file, base. The base's table is set first, so virtual calls made during the teardown
    // no longer reach the derived mode.
    u32 m = GameMode::members(mode);
    GameMode::vtable.set(ctx, mode, chain_vt_base(ctx));
    call(ctx, func_00102360, ra, m + B::tables, chain_table_dtor(ctx), B::table_size, 2u);
    call(ctx, func_00102360, ra, m + B::ends, StaticModelElement::dtor_address(), B::element_size, 2u);
    call(ctx, func_00102360, ra, m + B::links, StaticModelElement::dtor_address(), B::element_size, 2 * B::link_count);
    u32 model = m + B::model;
    if (!in_place) {
        // The members lie inside the mode's own memory, so their destructors get flags of -1 or 0
        // and the block is released once, at the end.
        call(ctx, func_00150E60, ra, model, 0xFFFFFFFFu);
        call(ctx, func_001575C0, ra, m + B::file, 0xFFFFFFFFu);
        call(ctx, func_001E7EB0, ra, mode, 0u);
        // The flags count as a signed 16-bit value: 1 frees the mode, while 0 and 0xFFFF (-1)
        // leave its memory to the caller.
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, ra, mode);
        return mode;
    }
    // The model element's tables and its parts' offset words, then its parts one by one.
    StaticModelElement::vtable.set(ctx, model, StaticModelElement::vt_static);
    // The list, stream and root pointers are fetched up front, since the table and offset writes
    // below go through them.
    u32 list = StaticModelElement::list.get(ctx, model), stream = chain_node(ctx, model);
    ElementList::vtable.set(ctx, list, StaticModelElement::vt_static_list);
    u32 root = ElementList::root.get(ctx, list);
    RootObject::vtable.set(ctx, root, StaticModelElement::vt_static_root);
    st<u32>(ctx, stream + StaticModelElement::stream_vtable, StaticModelElement::vt_static_stream);
    // Each of these words holds the distance between where the part is expected inside the model
    // and where its pointer leads; it is 0 when the two agree.
    RootObject::adjust.set(ctx, root, (s32)(model + StaticModelElement::root_offset - root));
    st<s32>(ctx, list + ElementList::root_offset, (s32)(model + StaticModelElement::list_offset - list));
    st<s32>(ctx, stream + StaticModelElement::stream_adjust, (s32)(model + StaticModelElement::stream_offset - stream));
    // This slot is called while the model's parts are still whole; the stream, list and root are
    // destroyed after it, in that order.
    vcall(ctx, model, StaticModelElement::vtable.offset, StaticModelElement::slot_before_destroy, ra);
    call(ctx, func_002A2540, ra, model + StaticModelElement::stream_offset, 0u);
    call(ctx, func_00150190, ra, model + StaticModelElement::list_offset, 0u);
    call(ctx, func_0013B950, ra, model + StaticModelElement::root_offset, 0u);
    call(ctx, func_001575C0, ra, m + B::file, 0xFFFFFFFFu);
    // The remaining base teardown gets the flags sign-extended from 16 bits, so that a negative
    // value stays negative.
    return modes_e_destroy(ctx, mode, (u32)(s32)(s16)(u16)flags, ra);
}

}  // namespace

// ---- Construction and destruction ---------------------------------------------------------------

// The Japanese twins of the chain modes' methods reach the members 256 bytes further on (the
// shared helpers take the release's member base). Each Japanese record takes its European twin's
// size where the next Japanese address given lies further than that, else the distance to it.
GUEST_FUNCTION2(0x0034BFA0, 0x2C0, 0x00351020, 0x2C0, func_0034BFA0) {
    u32 mode = arg<0>(ctx), owner = arg<1>(ctx), m = GameMode::members(mode);
    // The base constructor has to come first: the node lookups at the end read the owner back from
    // the mode.
    call(ctx, func_001E87D0, self, mode, owner);
    GameMode::vtable.set(ctx, mode, chain_vt_base(ctx));
    call(ctx, func_00157630, self, m + B::file);
    // A zero buffer is what func_0034BCC0 takes as nothing to build, so it has to be cleared
    // before a poll of the load.
    B::buffer.set(ctx, m, 0);
    B::hidden.set(ctx, m, 0);
    call(ctx, func_00150D60, self, m + B::model, 1u);
    call(ctx, func_001023D0, self, m + B::links, StaticModelElement::ctor_address(), StaticModelElement::dtor_address(), B::element_size, 2 * B::link_count);
    call(ctx, func_001023D0, self, m + B::ends, StaticModelElement::ctor_address(), StaticModelElement::dtor_address(), B::element_size, 2u);
    call(ctx, func_001023D0, self, m + B::tables, rel(0x0030B810u, 0x003106D0u), chain_table_dtor(ctx), B::table_size, 2u);
    for (u32 ch = 0; ch < 2; ++ch) modes_f_vec(ctx, chain_end_position(mode, ch), 0.0f, 0.0f, 0.0f, 1.0f);  // no poll: two chains
    // The lookup result is cut to 16 bits. func_00349840 skips an index of 0xFFFF, so a model
    // without these nodes is allowed.
    B::reset_a.set(ctx, m, (u16)call(ctx, func_00151580, self, chain_owner(ctx, mode), eu_data(ctx, chain_name_a, "chain mode base: a reset node's name")));
    B::reset_b.set(ctx, m, (u16)call(ctx, func_00151580, self, chain_owner(ctx, mode), eu_data(ctx, chain_name_b, "chain mode base: a reset node's name")));
    ret(ctx, mode);
}

// Builds the chain mode on top of func_0034BFA0. The mode's own table is set after that call,
// because the base constructor stores its own in the same place.
GUEST_FUNCTION2(0x00349C20, 0x90, 0x0034ECA0, 0x90, func_00349C20) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_0034BFA0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, ChainMode::vt_mode);
    for (u32 h = 0; h < 2; ++h) {  // no poll: two holders
        // Both holder fields are zeroed before the reset below, so that it starts from known
        // values and not from whatever the memory held.
        ObjectHolder::object.set(ctx, chain_holder(mode, h), 0);
        ObjectHolder::keep.set(ctx, chain_holder(mode, h), 0);
    }
    call(ctx, func_001E75C0, self, chain_holder(mode, 0));
    call(ctx, func_001E75C0, self, chain_holder(mode, 1));
    ret(ctx, mode);
}

// Destroys a chain mode through the members' own destructors. A null mode returns 0; otherwise the
// mode's address is returned, even when the flags had its memory freed, so the result must not be
// used as an object then.
GUEST_FUNCTION2(0x00349720, 0xF0, 0x0034E7A0, 0xF0, func_00349720) {
    u32 mode = arg<0>(ctx);
    if (mode == 0) return ret(ctx, 0);
    GameMode::vtable.set(ctx, mode, ChainMode::vt_mode);
    ret(ctx, chain_destroy(ctx, mode, arg<1>(ctx), false, self));
}

// Destroys a mode from the base's table on, with the model element's teardown written out in
// chain_destroy. Null returns 0 here too.
GUEST_FUNCTION2(0x00349CB0, 0x1D0, 0x0034ED30, 0x1D0, func_00349CB0) {
    u32 mode = arg<0>(ctx);
    if (mode == 0) return ret(ctx, 0);
    ret(ctx, chain_destroy(ctx, mode, arg<1>(ctx), true, self));
}

// ---- Per-frame update -----------------------------------------------------------------------------

GUEST_FUNCTION2(0x00349BA0, 0x80, 0x0034EC20, 0x80, func_00349BA0) {
    u32 mode = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, dt);
    // The chains move only while the owner's word at +260 is zero. The overlays above are stepped
    // either way.
    if (ld<u32>(ctx, chain_owner(ctx, mode) + 260) == 0) call(ctx, func_0034AEA0, self, mode, dt);
    if (ld<u32>(ctx, battle_state_ptr) != 0) {
        // The held objects are polled only during a battle, after the chains have been placed.
        call(ctx, func_001E7430, self, chain_holder(mode, 0));
        call(ctx, func_001E7430, self, chain_holder(mode, 1));
    }
}

// Chooses the layout for each chain and runs it. A nonzero answer from slot +116 leaves before
// anything is touched, so links, lengths and point tables keep their last state.
GUEST_FUNCTION2(0x0034AEA0, 0x3C0, 0x0034FF20, 0x3C0, func_0034AEA0) {
    u32 mode = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (vcall(ctx, mode, GameMode::vtable.offset, 116, self, dt) != 0) return;
    u32 owner = chain_owner(ctx, mode);
    Frame f(ctx, 0x80);
    u32 m = f.at(0x00), prev = f.at(0x40), cur = f.at(0x50);
    static_identity_ensure(ctx, self);
    call(ctx, func_002AC130, self, m);
    modes_f_words(ctx, m, static_identity_matrix, 64);
    vcall(ctx, owner, ModeManager::vtable.offset, 176, self, m, 0u);
    for (u32 ch = 0; ch < 2; ++ch) {
        poll(ctx);
        u32 anchor = chain_node_position(ctx, owner, ld<u16>(ctx, chain_anchor(mode, ch)), self);
        if (anchor == 0) continue;
        bool straight = false, have = false;
        f32 sum = 0.0f;
        for (u32 k = 0; k < B::path_count; ++k) {
            poll(ctx);
            u32 p = chain_node_position(ctx, owner, ld<u16>(ctx, chain_path(mode, ch, k)), self);
            if (p == 0) continue;
            // Path nodes are turned about the anchor before they are measured, as func_0034A510
            // does when it lays the links, so the choice and the layout work on the same points.
            call(ctx, func_001513C0, self, cur, owner, p, anchor);
            if (have) {
                sum = fadd(sum, chain_distance(ctx, prev, cur, self));
                // Distances of 3, 3 and 2 add up to 3, 6 and 8, so the chain goes straight at the
                // fourth node. While an animation blend runs it stays free, however long the path
                // is.
                if (sum >= chain_rest && call(ctx, func_001546D0, self, owner + 704) == 0) {
                    straight = true;
                    break;
                }
            }
            modes_f_words(ctx, prev, cur, 16);
            have = true;
        }
        vcall(ctx, owner, ModeManager::vtable.offset, 236, self);
        f32 v = ret_f_of(ctx);
        if (v == 0.0f) {
            // A zero answer from the owner's slot +236 hides the links of both chains, not just
            // those of the current one, and skips the layout. The end pieces are not switched
            // here.
            for (u32 d = 0; d < 2; ++d) {  // no poll: two chains
                for (u32 k = 0; k < B::link_count; ++k) {
                    poll(ctx);
                    chain_switch(ctx, chain_link(mode, d, k), 1, self);
                }
            }
            continue;
        }
        if (!straight) {
            call(ctx, func_00349E80, self, mode, ch, dt);
            // The easing works on both lengths, so it runs once for each free chain: with two free
            // chains a length moves by 0.2 * dt twice in a frame.
            call(ctx, func_0034A3A0, self, mode, dt);
        } else {
            call(ctx, func_0034A510, self, mode, ch, dt);
        }
    }
}

// Clamps both lengths to 0 through 60, then moves them toward 7.0 by 0.2 per unit of dt. The clamp
// is applied even when the fighter's state stops the easing.
GUEST_FUNCTION2(0x0034A3A0, 0x170, 0x0034F420, 0x170, func_0034A3A0) {
    u32 mode = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    for (u32 ch = 0; ch < 2; ++ch) {  // no poll: two chains
        u32 at = chain_length(mode, ch);
        if (ld_f(ctx, at) < 0.0f) st_f(ctx, at, 0.0f);
        if (ld_f(ctx, at) > chain_longest) st_f(ctx, at, chain_longest);
    }
    u32 fighter = ld<u32>(ctx, mode + 128);
    if (fighter != 0) {
        u32 state = ld<u32>(ctx, fighter + 34700);
        // In these three states the lengths hold, so the chain is neither paid out nor drawn in.
        if (state == 8 || state == 6 || state == 7) return;
    }
    f32 step = fmul(0.2f, dt);
    for (u32 ch = 0; ch < 2; ++ch) {  // no poll: two chains
        u32 at = chain_length(mode, ch);
        f32 l = ld_f(ctx, at);
        // Within one step of rest the length snaps to 7.0; without this it would swing around the
        // target. With dt 1.0 the step is 0.2: 6.9 becomes 7.0, while 9.0 becomes 8.8.
        if (fsub(chain_rest, step) < l && l < fadd(chain_rest, step)) st_f(ctx, at, chain_rest);
        else st_f(ctx, at, l <= chain_rest ? fadd(l, step) : fsub(l, step));
    }
}

// ---- Placement ------------------------------------------------------------------------------------

// $a0 the mode, $a1 the chain, $f12 the step: links from the point table, stepped.
GUEST_FUNCTION2(0x00349E80, 0x520, 0x0034EF00, 0x520, func_00349E80) {
    u32 mode = arg<0>(ctx), ch = arg<1>(ctx) & 0xFFFF;
    f32 dt = arg_f<0>(ctx);
    u32 owner = chain_owner(ctx, mode), table = chain_table(mode, ch);
    // At rest, 7.0 / 0.6 truncates to 11, so n is 12 and 88 links are spare. Length 0 gives n 1
    // and 99 spare. The longest length gives n 101, above the link count, and the test on the next
    // line makes spare 0 instead of letting the subtraction wrap.
    u32 n = (u16)((u16)cvt_w_s(fdiv(ld_f(ctx, chain_length(mode, ch)), chain_spacing)) + 1);
    u32 spare = n <= B::link_count ? B::link_count - n : 0;
    Frame f(ctx, 0x140);
    u32 answer = f.at(0x00), params = f.at(0x40), pos = f.at(0x10), dir = f.at(0x20), unit = f.at(0x30);
    chain_ceiling(ctx, owner, answer, self);
    u32 anchor = chain_node_position(ctx, owner, ld<u16>(ctx, chain_anchor(mode, ch)), self);
    for (u32 k = 0; anchor != 0 && k < B::link_count; ++k) {
        poll(ctx);
        // Points 0 through spare are all put on the anchor before the step. The visible chain
        // starts at point spare, so its top follows the anchor while the unused points wait there.
        if (k <= spare) modes_f_words(ctx, call(ctx, func_0030B5E0, self, table, k) + 16, anchor, 16);
    }
    call(ctx, func_00149480, self, params);
    call(ctx, func_00149480, self, params + 16);
    modes_f_vec(ctx, unit, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_0030A760, self, params + 48, 0u, 0u, 0u, 0u, unit);
    call(ctx, func_0030A700, self, params);
    // These values are stored after the two set-up calls above, so they are the ones the table
    // step sees.
    modes_f_vec(ctx, params + 16, 0.0f, 0.3f, 0.0f, 1.0f);
    st_f(ctx, params + 32, 0.1f);
    chain_ceiling(ctx, owner, answer, self);
    st_f(ctx, params + 36, ld_f(ctx, answer + 4));
    // The index handed over is one below spare, 87 at rest, and is held at 0 when no link is
    // spare.
    st<u16>(ctx, params + 40, (u16)(spare > 0 ? spare - 1 : 0));
    call(ctx, func_0030B390, self, table, params, dt);
    for (u32 k = 0; k + 1 < B::link_count; ++k) {
        poll(ctx);
        u32 link = chain_link(mode, ch, k), node = chain_node(ctx, link);
        call(ctx, func_002A1E20, self, node);
        call(ctx, func_002AC130, self, node);
        // Links hang from the end of the array: at rest, links 0 to 87 are hidden and 88 to 98
        // drawn.
        if (k < spare) {
            chain_switch(ctx, link, 1, self);
            continue;
        }
        u32 point = call(ctx, func_0030B5E0, self, table, k);
        // The point's row at +32 is the direction the link looks in. Odd links get the y turn as
        // well, so neighbours alternate. The position has to follow this call, which clears it.
        chain_orient(ctx, node, point + 32, chain_angle(ctx, chain_angle_free_x),
                     (k & 1) ? chain_angle(ctx, chain_angle_free_y) : 0, self);
        modes_f_words(ctx, node + 48, point + 16, 16);
        chain_switch(ctx, link, 0, self);
    }
    // The last link stays hidden because the end piece takes its place at the table's last point.
    chain_switch(ctx, chain_link(mode, ch, B::link_count - 1), 1, self);
    u32 last = call(ctx, func_0030B5E0, self, table, B::link_count - 1);
    modes_f_words(ctx, pos, last + 16, 16);
    modes_f_words(ctx, dir, last + 32, 16);
    call(ctx, func_0034ACA0, self, mode, ch, pos, dir);
}

// $a0 the mode, $a1 the chain: links every spacing along the path, written back to the table.
GUEST_FUNCTION2(0x0034A510, 0x780, 0x0034F590, 0x780, func_0034A510) {
    u32 mode = arg<0>(ctx), ch = arg<1>(ctx) & 0xFFFF;
    u32 owner = chain_owner(ctx, mode), table = chain_table(mode, ch), length = chain_length(mode, ch);
    // The length is measured anew from the path; the free layout later derives its number of links
    // from it.
    st_f(ctx, length, 0.0f);
    f32 acc = 0.0f;
    u32 count = 0;
    Frame f(ctx, 0x80);
    u32 a = f.at(0x00), p = f.at(0x10), r = f.at(0x20), u = f.at(0x30), s = f.at(0x40), v = f.at(0x50);
    u32 anchor = chain_node_position(ctx, owner, ld<u16>(ctx, chain_anchor(mode, ch)), self);
    if (anchor != 0) modes_f_words(ctx, a, anchor, 16);
    bool have = false;
    for (u32 k = 0; anchor != 0 && k < B::path_count; ++k) {
        poll(ctx);
        u32 node_at = chain_node_position(ctx, owner, ld<u16>(ctx, chain_path(mode, ch, k)), self);
        if (node_at == 0) continue;
        // The first usable path node only gives the starting point; a distance needs two.
        if (!have) {
            call(ctx, func_001513C0, self, p, owner, node_at, a);
            have = true;
            continue;
        }
        call(ctx, func_001513C0, self, r, owner, node_at, a);
        f32 d = chain_distance(ctx, p, r, self);
        acc = fadd(acc, d);
        st_f(ctx, length, fadd(ld_f(ctx, length), d));
        while (acc >= chain_spacing) {
            poll(ctx);
            acc = fsub(acc, chain_spacing);
            // With no links left this leaves the inner loop alone. Later path nodes still add to
            // the length but place nothing more.
            if (count == B::link_count) break;
            modes_f_vec(ctx, u, fsub(ld_f(ctx, r), ld_f(ctx, p)), fsub(ld_f(ctx, r + 4), ld_f(ctx, p + 4)),
                         fsub(ld_f(ctx, r + 8), ld_f(ctx, p + 8)), 1.0f);
            call(ctx, func_002AD410, self, u);
            call(ctx, func_002ACFD0, self, s, u, chain_spacing);
            // The walking point moves 0.6 toward the current path node, and the next link is put
            // where it lands.
            for (u32 i = 0; i < 12; i += 4) st_f(ctx, p + i, fadd(ld_f(ctx, p + i), ld_f(ctx, s + i)));  // no poll: xyz
            u32 node = chain_node(ctx, chain_link(mode, ch, count));
            // This pass sets positions only. The turning waits for the second pass, because a link
            // looks toward the one after it.
            call(ctx, func_002A1E20, self, node);
            modes_f_words(ctx, node + 48, p, 16);
            ++count;
        }
    }
    if (count == 1) {
        modes_f_vec(ctx, v, 0.0f, 1.0f, 0.0f, 1.0f);
        call(ctx, func_0034ACA0, self, mode, ch, v, a);
    } else if (count >= 2) {
        for (u32 j = 0; j + 1 < count; ++j) {
            poll(ctx);
            u32 link = chain_link(mode, ch, j), node = chain_node(ctx, link);
            u32 next = chain_node(ctx, chain_link(mode, ch, j + 1));
            call(ctx, func_002A1E20, self, node);
            // The position is saved first because chain_orient resets the whole matrix; it is
            // restored right after the turn.
            modes_f_words(ctx, v, node + 48, 16);
            modes_f_vec(ctx, u, fsub(ld_f(ctx, next + 48), ld_f(ctx, v)), fsub(ld_f(ctx, next + 52), ld_f(ctx, v + 4)),
                         fsub(ld_f(ctx, next + 56), ld_f(ctx, v + 8)), 1.0f);
            call(ctx, func_002AD410, self, u);
            chain_orient(ctx, node, u, chain_angle(ctx, chain_angle_straight_x),
                         (j & 1) ? chain_angle(ctx, chain_angle_straight_y) : 0, self);
            modes_f_words(ctx, node + 48, v, 16);
            // The table runs the other way from the links: link 0 goes to point 99 and link 1 to
            // point 98. Point 99 is where the free layout puts the end piece, so a chain let loose
            // starts from the same shape.
            u32 point = call(ctx, func_0030B5E0, self, table, B::link_count - 1 - j);
            modes_f_words(ctx, point + 16, v, 16);
            modes_f_vec(ctx, point + 48, 0.0f, 0.0f, 0.0f, 1.0f);
            chain_switch(ctx, link, 0, self);
        }
        u32 first = chain_link(mode, ch, 0), first_node = chain_node(ctx, first), end_node = chain_node(ctx, chain_end(mode, ch));
        call(ctx, func_002A1E20, self, first_node);
        call(ctx, func_002A1E20, self, end_node);
        // The end piece takes over the whole matrix of link 0, so this has to come after the loop
        // that turned that link.
        modes_f_words(ctx, end_node, first_node, 64);
        modes_f_words(ctx, chain_end_position(mode, ch), first_node + 48, 16);
        // Link 0 was shown by the loop above and is hidden again here, as the end piece now stands
        // in its place.
        chain_switch(ctx, first, 1, self);
    }
    // Links past the number laid may still be visible from an earlier frame, so they are switched
    // off.
    for (u32 k = count; k < B::link_count; ++k) {
        poll(ctx);
        chain_switch(ctx, chain_link(mode, ch, k), 1, self);
    }
}

// $a0 the mode, $a1 the chain, $a2 the position, $a3 the direction the chain runs in.
GUEST_FUNCTION2(0x0034ACA0, 0x200, 0x0034FD20, 0x200, func_0034ACA0) {
    // Places the end piece for the free layout and marks its node dirty before rewriting the
    // matrix.
    u32 mode = arg<0>(ctx), ch = arg<1>(ctx) & 0xFFFF, pos = arg<2>(ctx), dir = arg<3>(ctx);
    u32 node = chain_node(ctx, chain_end(mode, ch));
    call(ctx, func_002A1E20, self, node);
    call(ctx, func_002AC130, self, node);
    Frame f(ctx, 0x20);
    u32 target = f.at(0x00), p = f.at(0x10);
    modes_f_words(ctx, p, pos, 16);
    // The direction is negated, so the end piece looks back against the run of the chain. The w
    // component is of no concern to the caller, whose vector is left unchanged.
    call(ctx, func_002ACFD0, self, target, dir, -1.0f);
    chain_orient(ctx, node, target, chain_angle(ctx, chain_angle_end_x), chain_angle(ctx, chain_angle_end_y), self);
    // The translation is written last, since chain_orient leaves the node at the origin. The same
    // position is kept in the mode, as the straight layout also does.
    modes_f_words(ctx, node + 48, p, 16);
    modes_f_words(ctx, chain_end_position(mode, ch), p, 16);
}

}  // namespace guest
