// The battle camera after each sub-step: the controller's view with the shake added, handed to
// the camera objects; then the stage parts between the camera's two points fade so that they
// do not hide the fighters, and the reset that makes every part opaque again.
#include "guest/battle_main/battle_main.h"

namespace guest {

// Moves the battle camera and keeps the stage from hiding the fighters. The first function gets
// the view from the controller, adds the shake, stores the result in the camera and then runs the
// fade. The fade compares each part's ground position with the battle's two effect points and
// eases its alpha, so the state between calls is the colour held by the parts themselves. The
// reset takes the same path through the parts but sets full alpha at once.
inline constexpr u32 camera_part_alpha = 0x004B76C0;
inline constexpr u32 camera_fade_rate = 0x004B76C8;

GUEST_FUNCTION_EU(0x002F9030, 0x110, func_002F9030) {
    u32 b = arg<0>(ctx);
    f32 s = arg_f<0>(ctx);
    Frame frame(ctx, 0x60);
    u32 view = frame.at(0x00), shake = frame.at(0x30);
    u32 controller = b + BattleState::camera_controller;
    // The controller fills the view buffer: two points at 0 and 16, and the angle at 32, as read
    // below.
    call_ptr(ctx, ld<u32>(ctx, BattleState::camera_controller_vtable.get(ctx, b) + 24), self, view, controller);
    call(ctx, func_0035C6F0, self, shake, b + BattleState::shake, s);
    u32 cam = BattleState::camera.get(ctx, b);
    // Both points get the same shake, which shifts the view without turning it. They land at 800
    // and 816 in the camera.
    for (u32 k = 0; k < 2; ++k) {
        poll(ctx);
        u32 from = view + 16 * k, to = cam + 800 + 16 * k;
        Vector4::x.set(ctx, to, fadd(Vector4::x.get(ctx, from), Vector4::x.get(ctx, shake)));
        Vector4::y.set(ctx, to, fadd(Vector4::y.get(ctx, from), Vector4::y.get(ctx, shake)));
        Vector4::z.set(ctx, to, fadd(Vector4::z.get(ctx, from), Vector4::z.get(ctx, shake)));
        Vector4::w.set(ctx, to, 1.0f);
    }
    st_f(ctx, cam + 832, 0.0f);
    call(ctx, func_0015CEB0, self, cam + 784);
    f32 angle = ld_f(ctx, view + 32);
    u32 second = BattleState::second_camera.get(ctx, b);
    if (second != 0) call(ctx, func_00162100, self, second, angle);
    if (BattleState::camera.get(ctx, b) != 0) call(ctx, func_00162100, self, BattleState::camera.get(ctx, b), angle);
    // The fade is not given the step s, so its speed follows the number of calls and not their
    // length.
    call(ctx, func_002F8A80, self, b);
}

// Left squared, as it is compared with another squared distance; height is ignored. From (0, 0) to
// (3, 4) it gives 25.
static f32 camera_ground_distance2(f32 ax, f32 az, f32 bx, f32 bz) {
    f32 dx = fsub(bx, ax), dz = fsub(bz, az);
    return fadd(fmul(dx, dx), fmul(dz, dz));
}

static void camera_part_slot(GuestContext* ctx, u32 part, u32 slot, u32 self) {
    vcall(ctx, part, StageObject::part_object_vtable, slot, self, 1u);
}

// The colour to a part, its attached object and its linked part, as the description names them.
static void camera_colour_part(GuestContext* ctx, u32 stage, u32 part, u32 desc, u32 colour, u32 self) {
    // An index of 0xFFFF means there is no such object; any other picks a 4-byte pointer, so index
    // 3 reads at +12. The linked part receives just the colour here, not the owner change or the
    // slot call made for the part itself.
    vcall(ctx, part, StageObject::part_object_vtable, 64, self, colour);
    u16 attached = StagePartDesc::attached.get(ctx, desc);
    if (attached != 0xFFFF) {
        u32 o = ld<u32>(ctx, StageObject::attached_objects.get(ctx, stage) + 4u * attached);
        vcall(ctx, o, StageObject::attached_vtable, 104, self, 3u, colour);
    }
    u16 linked = StagePartDesc::linked.get(ctx, desc);
    if (linked != 0xFFFF) {
        u32 o = ld<u32>(ctx, StageObject::part_objects.get(ctx, stage) + 4u * linked);
        vcall(ctx, o, StageObject::part_object_vtable, 64, self, colour);
    }
}

// Flag 0x10 in the part's record keeps it with its present owner, whether it is fading or opaque.
static bool camera_keeps_owner(GuestContext* ctx, u32 stage, u32 i) {
    u32 record = StageObject::part_records.get(ctx, stage) + StageObject::part_record_size * i;
    return (ld<u16>(ctx, record + StageObject::part_record_flags) & 0x10) != 0;
}

// Part i and its description; an always-opaque part joins the opaque owner and needs no more.
static bool camera_part_always_opaque(GuestContext* ctx, u32 b, u32 stage, u32 i, u32* part, u32* desc, u32 self) {
    *part = ld<u32>(ctx, StageObject::part_objects.get(ctx, stage) + 4 * i);
    *desc = call(ctx, func_0023EB20, self, stage, i);
    if (call(ctx, func_00305E20, self, *desc) == 0) return false;
    call(ctx, func_0019D570, self, *part, BattleState::opaque_owner.get(ctx, b));
    return true;
}

static void camera_set_colour(GuestContext* ctx, u32 at, f32 alpha) {
    Vector4::x.set(ctx, at, 1.0f);
    Vector4::y.set(ctx, at, 1.0f);
    Vector4::z.set(ctx, at, 1.0f);
    Vector4::w.set(ctx, at, alpha);
}

GUEST_FUNCTION_EU(0x002F8A80, 0x410, func_002F8A80) {
    u32 b = arg<0>(ctx);
    u32 stage = BattleState::stage.get(ctx, b);
    if (stage == 0) return;
    u32 p = b + BattleState::effect_origin, q = b + BattleState::effect_target;
    f32 px = Vector4::x.get(ctx, p), pz = Vector4::z.get(ctx, p);
    f32 r2 = camera_ground_distance2(px, pz, Vector4::x.get(ctx, q), Vector4::z.get(ctx, q));
    u32 n = StageObject::part_count.get(ctx, stage);
    Frame frame(ctx, 0x20);
    u32 colour = frame.at(0x00), current = frame.at(0x10);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 part, desc;
        if (camera_part_always_opaque(ctx, b, stage, i, &part, &desc, self)) continue;
        u32 at = part + StageObject::part_object_position;
        // A circle around the first point, not a strip between the two. With the second point 10
        // away, a part 6 away on any side passes, as 36 < 100. If the points coincide on the
        // ground no part passes.
        bool near = camera_ground_distance2(px, pz, Vector4::x.get(ctx, at), Vector4::z.get(ctx, at)) < r2;
        u16 kind = StagePartDesc::kind.get(ctx, desc);
        // Kinds 2 and 3 are never faded out; their target stays 1.
        if (kind == 2 || kind == 3) near = false;
        f32 target = 1.0f;
        if (near) target = call(ctx, func_00305E30, self, desc) != 0 ? ld_f(ctx, camera_part_alpha) : 0.0f;
        vcall_args(ctx, part, StageObject::part_object_vtable, 68, self, current, part);  // its colour
        f32 cur = ld_f(ctx, current + 12);
        // Closes a fixed share of the gap on each call. With a rate of 0.25 and a target of 0,
        // alpha goes 1, 0.75, 0.5625.
        f32 alpha = fadd(cur, fmul(fsub(target, cur), ld_f(ctx, camera_fade_rate)));
        bool keeps = camera_keeps_owner(ctx, stage, i);
        // Easing alone would only creep towards 1, so anything above 0.9 becomes fully opaque.
        // This also limits the rate: the first step down from 1 has to reach 0.9 or lower, since a
        // step to 0.95 would be put back to 1 every time.
        if (alpha > 0.9f) {
            alpha = 1.0f;
            if (!keeps) call(ctx, func_0019D570, self, part, BattleState::opaque_owner.get(ctx, b));
            camera_part_slot(ctx, part, 60, self);
        } else {
            if (!keeps) call(ctx, func_0019D570, self, part, BattleState::faded_owner.get(ctx, b));
            camera_part_slot(ctx, part, 56, self);
        }
        camera_set_colour(ctx, colour, alpha);
        camera_colour_part(ctx, stage, part, desc, colour, self);
    }
}

// Leaves alpha 1 in the parts' colours, which is where the next fade then starts from. Parts that
// keep their owner still get the colour and the slot call.
GUEST_FUNCTION_EU(0x002F8E90, 0x1A0, func_002F8E90) {
    u32 b = arg<0>(ctx);
    u32 stage = BattleState::stage.get(ctx, b);
    if (stage == 0) return;
    u32 n = StageObject::part_count.get(ctx, stage);
    Frame frame(ctx, 0x10);
    u32 colour = frame.at(0x00);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 part, desc;
        if (camera_part_always_opaque(ctx, b, stage, i, &part, &desc, self)) continue;
        if (!camera_keeps_owner(ctx, stage, i)) call(ctx, func_0019D570, self, part, BattleState::opaque_owner.get(ctx, b));
        camera_part_slot(ctx, part, 60, self);
        camera_set_colour(ctx, colour, 1.0f);
        camera_colour_part(ctx, stage, part, desc, colour, self);
    }
}

}  // namespace guest
