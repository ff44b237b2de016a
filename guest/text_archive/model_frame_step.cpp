// CharacterModel per frame: the frame step (layout, root motion onto the placement, the body
// part's copy of the placement, the render member, the look-at and the key track), the head's
// look-at step, the update, the draw-time update and the small placement routines.
#include "guest/text_archive/text_archive.h"

namespace guest {

namespace {
// Moves a character model forward by one frame and gets it ready to draw. The frame step runs the
// layout first, because root motion, the placement copy, the look-at and the key track all build
// on its result. The update then blends the pose slots and passes the call to the stream part and
// the attached members. The draw-time update uploads the selected texture entry, which the look-at
// may have changed, before the model and its members are drawn.
constexpr u32 root_pin_moving_x = 0x004FF818, root_pin_moving_z = 0x004FF81C;
constexpr u32 root_pin_still_x = 0x004FF820, root_pin_still_z = 0x004FF824;
constexpr u32 look_target_y_angle = 0x004FF828;
// Like the constants above, these are guest addresses; the words behind them are read at each use.
constexpr u32 drawn_texture_index = 0x004FF810, shown_texture_index = 0x004FF814;
constexpr f32 k_half_pi = 1.57079637f;       // 0x3FC90FDB
constexpr f32 k_third_pi = 1.04719758f;      // 0x3F860A92
constexpr f32 k_tenth_pi = 0.314159274f;     // 0x3EA0D97C
constexpr f32 k_degenerate = 0.001f;
// Given as bits so that the divisor does not depend on how a decimal literal rounds.
constexpr double k_angle_span = __builtin_bit_cast(double, 0x4012D97C88000000ull);  // about 3 pi / 2

// A record index that lies outside the model's records is skipped, once with a log line.
bool step_record_ok(GuestContext* ctx, u32 o, u32 index, const char* what) {
    if (index < ModelElement::bone_count.get(ctx, o)) return true;
    // One flag serves all models and both the root and head checks, so after the first bad index
    // later ones are skipped silently.
    static bool told;
    if (!told) log_line("model", "model %08X: its %s record %u is not one of its %u records", o, what, index,
                        (u32)ModelElement::bone_count.get(ctx, o));
    told = true;
    return false;
}
void step_copy_placement(GuestContext* ctx, u32 o, u32 self) {
    u32 placement = CharacterModel::placement.get(ctx, o);
    for (u32 row = 0; row < 4; ++row) ta_copy_qword(ctx, o + ModelElement::stream + 16 * row, placement + 16 * row);  // no poll: four rows
    call(ctx, func_002A1E20, self, o + ModelElement::stream);
}
// x and z are guest addresses of the values to store. The height at +52 is left alone, so the
// animation's vertical movement survives.
void step_pin_root(GuestContext* ctx, u32 record, u32 x, u32 z, u32 self) {
    st_f(ctx, record + 48, ld_f(ctx, x));
    st_f(ctx, record + 56, ld_f(ctx, z));
    call(ctx, func_002A1E20, self, record);
}
// Expects m to be zero or more: with m = 0.3, 0.5 gives 0.3, -0.5 gives -0.3, and 0.1 passes
// unchanged.
f32 step_clamp(f32 v, f32 m) { return v > m ? m : v < fneg(m) ? fneg(m) : v; }
}  // namespace

GUEST_FUNCTION_EU(0x00158CC0, 0x270, func_00158CC0) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x70);
    u32 d = f.at(0), moved = f.at(16), t = f.at(32), dt = f.at(96);
    // Kept in the frame because the look-at step takes the time by address.
    st_f(ctx, dt, arg_f<0>(ctx));
    ta_set_vec(ctx, d, 0.0f, 0.0f, 0.0f, 1.0f);
    u32 result = call(ctx, func_00151620, self, o, d, ld_f(ctx, dt));
    u32 root_index = ModelElement::root_bone.get(ctx, o);
    bool moving = CharacterModel::root_motion_mode.get(ctx, o) != 0, pinned = CharacterModel::root_pin.get(ctx, o) != 0;
    if ((moving || pinned) && step_record_ok(ctx, o, root_index, "root")) {
        u32 root = model_record(ctx, o, root_index);
        if (moving) {
            u32 placement = CharacterModel::placement.get(ctx, o);
            for (u32 row = 0; row < 3; ++row) ta_copy_qword(ctx, t + 16 * row, placement + 16 * row);  // no poll: three rows
            // The translation row is zeroed so that d is only turned into the placement's axes.
            // For an unrotated placement at z = 5 and d.z = 2, moved.z is 2 and the placement
            // reaches 7; with the translation left in, the position would be added twice.
            ta_set_vec(ctx, t + 48, 0.0f, 0.0f, 0.0f, 1.0f);
            call(ctx, func_002ACE80, self, moved, d, t);
            st_f(ctx, placement + 48, fadd(ld_f(ctx, placement + 48), Vector4::x.get(ctx, moved)));
            st_f(ctx, placement + 56, fadd(ld_f(ctx, placement + 56), Vector4::z.get(ctx, moved)));
            // The movement now lives in the placement, so the root record is pinned; otherwise the
            // same displacement would show twice. Root motion takes precedence when both flags are
            // set.
            step_pin_root(ctx, root, root_pin_moving_x, root_pin_moving_z, self);
        } else {
            step_pin_root(ctx, root, root_pin_still_x, root_pin_still_z, self);
        }
    }
    // Has to follow the root motion, or the copy would lag the placement by a frame.
    if (CharacterModel::copy_placement.get(ctx, o) != 0) step_copy_placement(ctx, o, self);
    u32 member_b = CharacterModel::member_b.get(ctx, o);
    if (member_b != 0) call(ctx, func_00232490, self, member_b, ld_f(ctx, dt));
    // The flag is not cleared here, so while it stays set each step zeroes the angles and switches
    // the look-at off again.
    if (CharacterModel::look_reset.get(ctx, o) != 0) {
        ta_set_vec(ctx, o + CharacterModel::look_angles, 0.0f, 0.0f, 0.0f, 1.0f);
        CharacterModel::look_enabled.set(ctx, o, 0);
    }
    if (CharacterModel::look_enabled.get(ctx, o) != 0) call(ctx, func_001584E0, self, o, dt);
    u32 k = CharacterModel::key_track.get(ctx, o);
    // Once the index reaches the count the track is no longer advanced, and the last pose code and
    // frame stay in force.
    if (k != 0 && KeyTrackCursor::index.get(ctx, key_track_cursor(k)) < KeyTrackCursor::count.get(ctx, key_track_cursor(k))) {
        call(ctx, func_002BD880, self, k + KeyTrackPackage::cursor, ld_f(ctx, dt));
        CharacterModel::pose_code.set(ctx, o, (s32)model_cursor_code(ctx, k));
        CharacterModel::pose_frame.set(ctx, o, (s32)call(ctx, func_002BDAE0, self, o + CharacterModel::texture_set_a,
                                                          (u32)CharacterModel::pose_code.get(ctx, o)));
    }
    // The layout's answer, held since the top of the step and cut to its low byte.
    ret(ctx, result & 0xFF);
}

// The head turns toward the look target: the angles move by at most pi/10 per unit of frame
// time on x and z, and the head blends between the composed turn and its animated rotation.
GUEST_FUNCTION_EU(0x001584E0, 0x4A0, func_001584E0) {
    u32 o = arg<0>(ctx);
    f32 dt = ld_f(ctx, arg<1>(ctx));
    u32 head_index = CharacterModel::head_record.get(ctx, o);
    if (!step_record_ok(ctx, o, head_index, "head")) return;
    u32 head = model_record(ctx, o, head_index);
    Frame f(ctx, 0x140);
    u32 inverse = f.at(0), l = f.at(64), origin = f.at(80), v = f.at(96), n = f.at(112), ql = f.at(176), qh = f.at(192),
        q = f.at(208), turn = f.at(224), a = f.at(288);
    // A copy is inverted, because the head's own world matrix is still needed for its position
    // below.
    for (u32 row = 0; row < 4; ++row) ta_copy_qword(ctx, inverse + 16 * row, head + Node::world + 16 * row);  // no poll: four rows
    call(ctx, func_002ABA40, self, inverse);
    call(ctx, func_002ACE80, self, l, o + CharacterModel::look_target, inverse);
    call(ctx, func_002ACE80, self, origin, head + Node::world_position, inverse);
    // Both points are in the head's own axes by now, so v is a direction relative to the head,
    // running from the target to the head.
    ta_set_vec(ctx, v, fsub(Vector4::x.get(ctx, origin), Vector4::x.get(ctx, l)), fsub(Vector4::y.get(ctx, origin), Vector4::y.get(ctx, l)),
               fsub(Vector4::z.get(ctx, origin), Vector4::z.get(ctx, l)), 1.0f);
    call(ctx, func_002AD410, self, v);
    call(ctx, func_002AD340, self, v);
    u32 angles = o + CharacterModel::look_angles;
    f32 weight = 1.0f;
    // Tests the length returned by the call just above, so no other call may come between them. A
    // target on top of the head leaves the angles alone and the weight at 1.
    if (ret_f_of(ctx) >= k_degenerate) {
        f32 vx = Vector4::x.get(ctx, v), vz = Vector4::z.get(ctx, v);
        // For vx = 0.6 and vz = 0.8, x is 0.8 * pi/2 = 1.257 and z is 0.2 * 0.6 * -pi/3 = -0.126.
        // The z turn fades to nothing as vz nears 1 or -1.
        ta_set_vec(ctx, a, fmul(k_half_pi, vz), ld_f(ctx, look_target_y_angle), fmul(fmul(fsub(1.0f, fabs_(vz)), vx), fneg(k_third_pi)), 1.0f);
        call(ctx, func_002AD340, self, a);
        f32 length_a = ret_f_of(ctx);
        call(ctx, func_002AD340, self, angles);
        // The sum divided in double precision, through the guest's soft-float routines.
        u64 sum = (call(ctx, func_00121728, self, fadd(length_a, ret_f_of(ctx))), ret64_of(ctx));
        u64 quotient = (call(ctx, __divdf3, self, sum, (u64)__builtin_bit_cast(u64, k_angle_span)), ret64_of(ctx));
        call(ctx, func_001222E0, self, quotient);
        f32 r = ret_f_of(ctx);
        // Lengths adding up to 2.356 give about 0.5, and sums from about 4.712 upward give 0.
        // Small turns thus stay close to the animation, and large ones follow the composed turn.
        weight = fmax_(0.0f, fsub(1.0f, r));
        f32 m = fmul(k_tenth_pi, dt);
        f32 dx = step_clamp(fsub(Vector4::x.get(ctx, a), Vector4::x.get(ctx, angles)), m);
        // A frame time of 1 allows about 0.314 radians and 2 allows 0.628. The y angle below has
        // no such limit and reaches its target at once.
        f32 dy = fsub(Vector4::y.get(ctx, a), Vector4::y.get(ctx, angles));
        f32 dz = step_clamp(fsub(Vector4::z.get(ctx, a), Vector4::z.get(ctx, angles)), m);
        Vector4::x.set(ctx, angles, fadd(Vector4::x.get(ctx, angles), dx));
        Vector4::y.set(ctx, angles, fadd(Vector4::y.get(ctx, angles), dy));
        Vector4::z.set(ctx, angles, fadd(Vector4::z.get(ctx, angles), dz));
    }
    if (ld<u16>(ctx, o + CharacterModel::texture_set_a) < 3) {
        f32 x = Vector4::x.get(ctx, angles);
        // An x angle of 1.2 picks code 1 and -1.2 picks code 2; exactly pi/3 still gives 0. This
        // overwrites display_entry on each look-at step, so an entry chosen elsewhere does not
        // last while the set's first halfword is below 3.
        u16 code = x > k_third_pi ? 1 : x < fneg(k_third_pi) ? 2 : 0;
        CharacterModel::display_entry.set(ctx, o, model_entry_of_set_a(ctx, o, code, self));
    }
    call(ctx, func_0013AEA0, self, n);
    call(ctx, func_00158980, self, n, angles);
    call(ctx, func_00147E50, self, ql, n);
    // Must be taken before the rows are written back below, while the head still holds its
    // animated rotation.
    call(ctx, func_00147E50, self, qh, head);
    // The weight runs from the composed turn at 0 to the animated rotation at 1.
    call(ctx, func_001475E0, self, q, ql, qh, weight);
    call(ctx, func_002A1E20, self, head);
    call(ctx, func_00147860, self, turn, q);
    // Only the rotation rows are replaced, so the head keeps its position.
    for (u32 row = 0; row < 3; ++row) ta_copy_qword(ctx, head + 16 * row, turn + 16 * row);  // no poll: three rows
}

GUEST_FUNCTION_EU(0x001584A0, 0x40, func_001584A0) {
    u32 o = arg<0>(ctx);
    u8 on = (u8)arg<1>(ctx);
    CharacterModel::look_enabled.set(ctx, o, on);
    // Clearing on switch-off makes the next look-at start from zero angles instead of jumping to
    // the old turn. Only the low byte of the argument counts, so 0x100 also means off.
    if (on == 0) ta_set_vec(ctx, o + CharacterModel::look_angles, 0.0f, 0.0f, 0.0f, 1.0f);
}

GUEST_FUNCTION_EU(0x00158A80, 0x110, func_00158A80) {
    u32 o = arg<0>(ctx), parent = arg<1>(ctx), second = arg<2>(ctx);
    // Each update covers half of the remaining distance: a slot value at 0 with a target of 1 goes
    // to 0.5, 0.75, then 0.875.
    call(ctx, func_00157B30, self, o, 0.5f);
    call(ctx, func_002B7860, self, o + ModelElement::stream, parent, second);
    u32 member_a = CharacterModel::member_a.get(ctx, o), member_b = CharacterModel::member_b.get(ctx, o);
    if (member_a != 0) vcall(ctx, member_a, 276, 156, self, parent, second);
    // The call goes to the part of member_b at +32, which has its own table, not to the start of
    // the member.
    if (member_b != 0) vcall(ctx, member_b + 32, 144, 16, self, parent, second);
}

// Draw-time update: nothing while the RootObject's query answers non-zero; the model's table of
// textures without one cannot be shown and is skipped.
GUEST_FUNCTION_EU(0x00159430, 0x110, func_00159430) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    if (vcall(ctx, ElementList::root.get(ctx, o), 16, 32, self, a1, a2) != 0) return;
    u32 set = CharacterModel::texture_object.get(ctx, o);
    if (set != 0) {
        u32 images = PackageElementSet::records.get(ctx, set);
        TextureImage::forced.set(ctx, images + TextureImage::size * ld<u32>(ctx, drawn_texture_index), 1);
        vcall(ctx, images + TextureImage::size * ld<u32>(ctx, shown_texture_index), 60, TextureImage::slot_upload, self, a1);
    } else {
        static bool told;
        if (!told) log_line("model", "model %08X is drawn without its texture set", o);
        told = true;
    }
    // An entry of 0 means nothing is selected. The upload comes before func_00151AE0, as the
    // texture has to be in place when the model is drawn.
    u32 shown = CharacterModel::display_entry.get(ctx, o);
    if (shown != 0) {
        TextureImage::forced.set(ctx, shown, 1);
        vcall(ctx, shown, 60, TextureImage::slot_upload, self, a1);
    }
    call(ctx, func_00151AE0, self, o, a1, a2);
    u32 member_a = CharacterModel::member_a.get(ctx, o), member_b = CharacterModel::member_b.get(ctx, o);
    if (member_a != 0) vcall(ctx, member_a, 276, 128, self, a1, a2);
    if (member_b != 0) vcall(ctx, member_b, 16, 116, self, a1, a2);
}

GUEST_FUNCTION2(0x001593F0, 0x40, 0x00159FB0, 0x40, func_001593F0) { step_copy_placement(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x00158BC0, 0x100, func_00158BC0) {
    u32 o = arg<0>(ctx);
    step_copy_placement(ctx, o, self);
    Frame f(ctx, 0x40);
    u32 identity = f.at(0);
    call(ctx, func_0013AEA0, self, identity);
    vcall(ctx, o, 276, 176, self, identity, 0u);
}

GUEST_FUNCTION_EU(0x00158980, 0xB0, func_00158980) {
    u32 m = arg<0>(ctx), params = arg<1>(ctx);
    Frame f(ctx, 0x80);
    u32 n = f.at(0), product = f.at(64);
    call(ctx, func_002AC130, self, n);
    call(ctx, func_002ABE20, self, n, params);
    // The product goes to a separate matrix because m is itself an operand and is overwritten only
    // afterwards.
    call(ctx, func_002ABB90, self, product, n, m);
    for (u32 row = 0; row < 4; ++row) ta_copy_qword(ctx, m + 16 * row, product + 16 * row);  // no poll: four rows
}

GUEST_FUNCTION2(0x00158A30, 0x30, 0x00159580, 0x30, func_00158A30) {
    u32 o = arg<0>(ctx), slot = arg<1>(ctx) & 0xFFFF;
    // The slots are halfword record indices, so slot 3 is read at +6, and the index found there is
    // resolved to a record.
    ret(ctx, call(ctx, func_00151560, self, o, (u32)ld<u16>(ctx, o + CharacterModel::record_slots + 2 * slot)));
}

}  // namespace guest
