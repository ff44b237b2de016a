// The placed model's animation: bindings of an animation set and its curve player to a model
// slot, the track cursor, the per-frame update that chains each set's keys into the nodes of the
// composite elements (or of the preset object and its copies), and the static pose.
#include "guest/objects_m/placed_model.h"

namespace guest {

// Turns animation data into node matrices for a placed model. The bindings are made as one array
// and then filled one by one, pairing a curve player with the animation set it plays. An update
// steps the players, takes a frame number from them, multiplies the set's keys at that frame with
// the placement and writes the products to the nodes of the elements or preset copies. Without
// bindings the update falls back to the static pose, model pose times placement. The binding array
// must exist before a binding is filled, and the players must be stepped before the keys are read.
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_00106578);     // SDK matrix product
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE_EU(func_002A18A0);  // a key's matrix at a frame
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE_EU(func_001400B0);  // walk the animation data
GUEST_DECLARE_EU(func_00155990);  // AnimationSet constructor
GUEST_DECLARE_EU(func_00155540);  // AnimationSet fill
GUEST_DECLARE_EU(func_001553A0);  // CurvePlayer constructor
GUEST_DECLARE_EU(func_00154F40);  // bind a set to a player
GUEST_DECLARE_EU(func_001B8C20);  // track cursor data
GUEST_DECLARE2(func_001B8B40, 0x001B8B40, 0x001B9E40);  // advance a track cursor
GUEST_DECLARE2(func_001B8750, 0x001B8750, 0x001B9A50);  // apply a track cursor to an element list
GUEST_DECLARE_EU(func_001B8A80);  // track cursor: hidden
GUEST_DECLARE_EU(func_001B89D0);  // track cursor: alpha
GUEST_DECLARE_EU(func_001E35A0);  // binding set-up
GUEST_DECLARE_EU(func_001E3360);  // static pose
GUEST_DECLARE_EU(func_001E3670);  // part slot per-frame step

namespace {

// A binding holds its player at +0, its set at +4 and a 16-bit model slot number at +8; 12 bytes
// is also the array stride.
constexpr u32 anim_binding_size = 12, anim_set_size = 64, anim_player_size = 152, anim_cursor_size = 48;
constexpr u32 anim_preset_size = 416, anim_element_size = 768;

// Callers use the block without testing it, since a zero from the heap ends in fatal here.
u32 anim_block(GuestContext* ctx, u32 bytes, const char* what, u32 ra) {
    u32 block = call(ctx, func_00100670, ra, bytes);
    if (block == 0) fatal(ctx, "placed model animation: no %s of %u bytes", what, bytes);
    return block;
}

// The node's local matrix set, then the node marked dirty.
void anim_node_take(GuestContext* ctx, u32 node, u32 m, u32 ra) {
    // The words are copied as integers, so the float bits arrive unchanged; marking comes after
    // the copy so that the mark covers the new matrix.
    for (u32 w = 0; w < 16; ++w) st<u32>(ctx, node + 4 * w, ld<u32>(ctx, m + 4 * w));  // no poll: one matrix
    call(ctx, func_002A1E20, ra, node);
}

// A(k): key k of the set at frame F into out.
void anim_key(GuestContext* ctx, u32 out, u32 set, u32 k, f32 frame, u32 ra) {
    // The set keeps the address of its key array at +52, with 16 bytes to a key, so key 2 lies 32
    // bytes into it.
    call(ctx, func_002A18A0, ra, out, ld<u32>(ctx, set + 52) + 16 * k, frame);
}

}  // namespace

// Destroys a binding, as the element destructor given to the array construction in func_001E15E0.
// The binding owns both its player and its set, and a null binding returns 0.
GUEST_FUNCTION_EU(0x001E1370, 0x90, func_001E1370) {
    u32 b = arg<0>(ctx), flags = arg<1>(ctx);
    if (b == 0) return ret(ctx, 0);
    if (ld<u32>(ctx, b) != 0) {
        // The player goes before the set because it was bound to that set in func_001E35A0.
        vcall(ctx, ld<u32>(ctx, b), 56, 8, self, 1u);
        st<u32>(ctx, b, 0);
    }
    if (ld<u32>(ctx, b + 4) != 0) {
        vcall(ctx, ld<u32>(ctx, b + 4), 44, 8, self, 1u);
        st<u32>(ctx, b + 4, 0);
    }
    // The low half of the flags is read as signed: 1 also frees the block, while 0 and 0xFFFF (-1)
    // leave it, as an array element needs.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, b);
    ret(ctx, b);
}

// Fills one binding from animation data. The second argument points to the 16-bit binding index
// and the third to the 16-bit model slot number, which are separate values.
GUEST_FUNCTION_EU(0x001E1400, 0x80, func_001E1400) {
    u32 o = arg<0>(ctx), s_at = arg<2>(ctx), data = arg<3>(ctx), flag = arg<4>(ctx);
    u32 index = ld<u16>(ctx, arg<1>(ctx));
    // The binding index comes from the record list: one past the array is refused.
    if (PlacedModel::bindings.get(ctx, o) == 0 || index >= PlacedModel::binding_count.get(ctx, o)) {
        static bool anim_bind_logged;
        // The static flag limits the message to the first refusal in the whole run; later ones
        // return silently.
        if (!anim_bind_logged) log_line("guest", "placed model %08X: animation binding %u of %u skipped", o, index,
                                        PlacedModel::binding_count.get(ctx, o));
        anim_bind_logged = true;
        return;
    }
    u32 b = PlacedModel::bindings.get(ctx, o) + anim_binding_size * index;
    call(ctx, func_001E35A0, self, b, data, s_at, flag);
    // With the package already built, the set is put straight into its model slot. With no model
    // slots yet, func_001E1E90 makes this link when it builds them.
    if (PlacedModel::model_count.get(ctx, o) != 0)
        st<u32>(ctx, PlacedModel::model_slots.get(ctx, o) + PlacedModel::model_slot_size * ld<u16>(ctx, s_at) + 8, ld<u32>(ctx, b + 4));
}

// Creates the track cursor that the update advances and the pose code asks for visibility and
// alpha.
GUEST_FUNCTION_EU(0x001E1480, 0x80, func_001E1480) {
    u32 o = arg<0>(ctx), data = arg<1>(ctx);
    u32 c = anim_block(ctx, anim_cursor_size, "track cursor", self);
    // The vtable word at +44 has to be stored before the virtual call below, which goes through
    // it.
    st<u32>(ctx, c + 44, 0x004CD8E0);
    st<u32>(ctx, c + 32, 0);
    st<u16>(ctx, c + 40, 0);
    st<u8>(ctx, c + 42, 0);
    PlacedModel::cursor.set(ctx, o, c);
    vcall(ctx, c, 44, 12, self);
    call(ctx, func_001B8C20, self, c, data);
}

// Makes room for n bindings; zero leaves the model without bindings, so the update uses the static
// pose.
GUEST_FUNCTION_EU(0x001E15E0, 0xA0, func_001E15E0) {
    u32 o = arg<0>(ctx), n = ld<u32>(ctx, arg<1>(ctx));
    if (n == 0) return;
    // The extra 16 bytes are room for the array construction's header: three bindings take 3 * 12
    // + 16 = 52 bytes.
    u32 block = call(ctx, func_00100530, self, n * anim_binding_size + 16);
    u32 first = block != 0 ? call(ctx, func_00102580, self, block, 0x001E1680u, 0x001E1370u, anim_binding_size, n) : 0u;
    PlacedModel::bindings.set(ctx, o, first);
    PlacedModel::binding_count.set(ctx, o, (u16)n);
}

// Zero pointers let the destructor skip a binding that was not filled. The slot number at +8 stays
// unset until func_001E35A0 writes it.
GUEST_FUNCTION_EU(0x001E1680, 0x10, func_001E1680) {
    st<u32>(ctx, arg<0>(ctx), 0);
    st<u32>(ctx, arg<0>(ctx) + 4, 0);
    ret(ctx, arg<0>(ctx));
}

// Advances the model by one step. The second argument is the address of the step, not its value,
// and the third is handed on to the part slots.
GUEST_FUNCTION_EU(0x001E1690, 0x650, func_001E1690) {
    u32 o = arg<0>(ctx), part_arg = arg<2>(ctx);
    f32 dt = ld_f(ctx, arg<1>(ctx));
    // The time at +216 gains half the step and stops at +220: from 10 with a step of 4 and a limit
    // of 11, the sum 12 is cut to 11.
    f32 time = fadd(ld_f(ctx, o + 216), fdiv(dt, 2.0f)), limit = ld_f(ctx, o + 220);
    if (limit < time) time = limit;
    st_f(ctx, o + 216, time);
    u32 leader = PlacedModel::preset.get(ctx, o);
    if (leader != 0) vcall(ctx, leader, 56, 192, self, dt);
    Frame f(ctx, 0xD0);
    u32 m = f.at(0), key = f.at(0x40), base = f.at(0x80), dt_at = f.at(0xC0);
    // The cursor's advance takes the step by address, so a copy is kept in the guest frame.
    st_f(ctx, dt_at, dt);
    u32 c = PlacedModel::cursor.get(ctx, o);
    if (c != 0) call(ctx, func_001B8B40, self, c, dt_at);
    u32 placement = o + PlacedModel::placement;
    if (PlacedModel::binding_count.get(ctx, o) == 0) {
        call(ctx, func_001E3360, self, o);
    } else {
        f32 frame = 0.0f;
        for (u32 i = 0; i < PlacedModel::binding_count.get(ctx, o); ++i) {
            poll(ctx);
            u32 player = ld<u32>(ctx, PlacedModel::bindings.get(ctx, o) + anim_binding_size * i);
            vcall(ctx, player, 56, 16, self, 0u, dt);
            // The frame is cleared for each player, so the value that leaves the loop is the last
            // binding's, and the keys below are read at that one frame.
            frame = 0.0f;
            u32 track = ld<u32>(ctx, player + 28), curve = ld<u32>(ctx, player + 68);
            if (ld<u16>(ctx, track + 16) != 0 && curve != 0) frame = ld_f(ctx, curve + 28);
        }
        if (PlacedModel::model_count.get(ctx, o) == 0) {
            // With no model slots, the first binding's set drives the preset: key 0 becomes the
            // model pose, which func_001E3360 later combines with the placement for the leader.
            u32 set = ld<u32>(ctx, PlacedModel::bindings.get(ctx, o) + 4);
            anim_key(ctx, o + PlacedModel::model, set, 0, frame, self);
            for (s32 j = (s32)PlacedModel::copy_count.get(ctx, o) - 1; j >= 0; --j) {
                poll(ctx);
                call(ctx, func_002AC130, self, m);
                // Copy j receives A(j+1) down to A(0), then the placement; copy 1 gets A(2) * A(1)
                // * A(0) * placement.
                for (s32 k = j + 1; k >= 0; --k) {
                    poll(ctx);
                    anim_key(ctx, key, set, (u32)k, frame, self);
                    call(ctx, func_00106578, self, m, m, key);
                }
                call(ctx, func_002ABB90, self, m, m, placement);
                anim_node_take(ctx, PlacedModel::copies.get(ctx, o) + anim_preset_size * (u32)j + 64, m, self);
            }
            // This comes after key 0 was written to the model pose, so the leader moves with the
            // current frame.
            call(ctx, func_001E3360, self, o);
        } else {
            for (u32 i = 0; i < PlacedModel::model_count.get(ctx, o); ++i) {
                poll(ctx);
                u32 slot = PlacedModel::model_slots.get(ctx, o) + PlacedModel::model_slot_size * i;
                u32 set = ld<u32>(ctx, slot + 8), n = ld<u16>(ctx, slot + 12), elements = ld<u32>(ctx, slot);
                // A slot without a set keeps the matrices its nodes already have.
                if (set != 0) {
                    anim_key(ctx, base, set, 0, frame, self);
                    if (n <= 1) {
                        call(ctx, func_002ABB90, self, m, base, placement);
                        anim_node_take(ctx, ld<u32>(ctx, elements + 4), m, self);
                    } else {
                        for (s32 j = (s32)n - 1; j >= 0; --j) {
                            poll(ctx);
                            for (u32 w = 0; w < 16; ++w) st<u32>(ctx, m + 4 * w, ld<u32>(ctx, base + 4 * w));  // no poll: one matrix
                            // Here key 0 leads the product instead of ending it: element 1 gets
                            // A(0) * A(2) * A(1) * placement. The matrix therefore starts from the
                            // saved key 0 for every element.
                            for (s32 k = j + 1; k >= 1; --k) {
                                poll(ctx);
                                anim_key(ctx, key, set, (u32)k, frame, self);
                                call(ctx, func_00106578, self, m, m, key);
                            }
                            call(ctx, func_002ABB90, self, m, m, placement);
                            anim_node_take(ctx, ld<u32>(ctx, elements + anim_element_size * (u32)j + 4), m, self);
                        }
                    }
                }
                // The cursor reaches the element lists even where the slot has no set.
                for (u32 k = 0; c != 0 && k < ld<u16>(ctx, slot + 12); ++k) {
                    poll(ctx);
                    call(ctx, func_001B8750, self, c, ld<u32>(ctx, ld<u32>(ctx, slot) + anim_element_size * k));
                }
            }
        }
    }
    for (u32 j = 0; j < PlacedModel::part_count.get(ctx, o); ++j) {
        poll(ctx);
        // Part slots receive the elapsed share of the time limit, for instance 5 of 20 as 0.25.
        call(ctx, func_001E3670, self, PlacedModel::part_slots.get(ctx, o) + PlacedModel::part_slot_size * j, part_arg,
             fdiv(ld_f(ctx, o + 216), ld_f(ctx, o + 220)));
    }
}

// Poses the model from one matrix, giving the same product to all elements of all slots and to the
// leader. The copies' nodes are left alone; they get only visibility and colour.
GUEST_FUNCTION_EU(0x001E3360, 0x200, func_001E3360) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x50);
    u32 m = f.at(0), colour = f.at(0x40);
    call(ctx, func_002ABB90, self, m, o + PlacedModel::model, o + PlacedModel::placement);
    for (u32 i = 0; i < PlacedModel::model_count.get(ctx, o); ++i) {
        poll(ctx);
        u32 slot = PlacedModel::model_slots.get(ctx, o) + PlacedModel::model_slot_size * i;
        for (u32 k = 0; k < ld<u16>(ctx, slot + 12); ++k) {
            poll(ctx);
            anim_node_take(ctx, ld<u32>(ctx, ld<u32>(ctx, slot) + anim_element_size * k + 4), m, self);
        }
    }
    u32 leader = PlacedModel::preset.get(ctx, o);
    if (leader == 0) return;
    anim_node_take(ctx, leader + 64, m, self);
    u32 c = PlacedModel::cursor.get(ctx, o);
    if (c == 0) return;
    // The cursor reports hidden, while the preset's call takes the opposite sense, so a result of
    // 0 becomes 1.
    u32 v = call(ctx, func_001B8A80, self, c) == 0 ? 1 : 0;
    call(ctx, func_001B89D0, self, c);
    // The alpha comes back in the float return register, so it is read before another call can
    // replace it.
    f32 a = ret_f_of(ctx);
    st_f(ctx, colour, 1.0f);
    st_f(ctx, colour + 4, 1.0f);
    st_f(ctx, colour + 8, 1.0f);
    st_f(ctx, colour + 12, a);
    vcall(ctx, leader, 56, 180, self, v);
    vcall(ctx, leader, 56, 188, self, colour);
    for (u32 j = 0; j < PlacedModel::copy_count.get(ctx, o); ++j) {
        poll(ctx);
        u32 copy = PlacedModel::copies.get(ctx, o) + anim_preset_size * j;
        vcall(ctx, copy, 56, 180, self, v);
        vcall(ctx, copy, 56, 188, self, colour);
    }
}

// Builds the set and the player of a binding. The set is filled from the data before the player is
// bound to it.
GUEST_FUNCTION_EU(0x001E35A0, 0xD0, func_001E35A0) {
    u32 b = arg<0>(ctx), data = arg<1>(ctx), flag = arg<3>(ctx);
    st<u16>(ctx, b + 8, ld<u16>(ctx, arg<2>(ctx)));
    call(ctx, func_001400B0, self, data);
    u32 set = anim_block(ctx, anim_set_size, "animation set", self);
    call(ctx, func_00155990, self, set, 2u);
    st<u32>(ctx, b + 4, set);
    call(ctx, func_00155540, self, set, data);
    u32 player = anim_block(ctx, anim_player_size, "curve player", self);
    call(ctx, func_001553A0, self, player);
    st<u32>(ctx, b, player);
    call(ctx, func_00154F40, self, player, set, flag, 0.0f);
    // A step of zero length runs the player's regular update once, without moving time on.
    vcall(ctx, player, 56, 16, self, 0u, 0.0f);
}

}  // namespace guest
