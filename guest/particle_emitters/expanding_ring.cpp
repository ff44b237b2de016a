// The expanding ring: a camera-facing ring that grows sixteenfold and fades over 40 time units,
// with its packet pair and the screen matrix it leaves for the drawable; the camera-facing draw
// is shared with the spiral flash.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE2(func_0018AFF0, 0x0018AFF0, 0x0018BF30);  // ring element constructor
GUEST_DECLARE2(func_0018ADF0, 0x0018ADF0, 0x0018BD30);  // ring element layout
GUEST_DECLARE_EU(func_002B1A50);  // StatePacket subclass constructor
GUEST_DECLARE_EU(func_002B19F0);  // its destructor
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00106578);     // the SDK's matrix product B x A
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product A x B
GUEST_DECLARE2(func_002AC180, 0x002AC180, 0x002AF0D0);  // matrix from sixteen floats
GUEST_DECLARE_EU(func_002BF930);  // screen width
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE_EU(func_002BF920);  // screen height
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height for the video mode
GUEST_DECLARE2(func_00161EC0, 0x00161EC0, 0x00162AC0);  // camera projection

namespace {
namespace ER = ExpandingRingEmitter;
namespace PP = PacketPair;

f32 ring_query(GuestContext* ctx, GuestFunction query, u32 ra) {
    call(ctx, query, ra);
    return ret_f_of(ctx);
}

}  // namespace

void camera_facing_draw(GuestContext* ctx, u32 obj, u32 a1, f32 spread, u32 ra) {
    if (vcall(ctx, obj + ParticleEmitter::root, 16, ParticleEmitter::root_slot_hidden, ra) != 0) return;
    facing_draw_matrix(ctx, obj, ra);
    Frame f(ctx, 0xC0);
    u32 args = f.at(0), m = f.at(64), p = f.at(128);
    u32 camera = ld<u32>(ctx, current_camera_ptr);
    f32 a = ring_query(ctx, func_002BF930, ra), b = ring_query(ctx, func_002BF9A0, ra);
    f32 c = ring_query(ctx, func_002BF920, ra), d = ring_query(ctx, func_002BF970, ra);
    // Rows 2 and 3 go in the stack argument slots, one float per 8 bytes.
    const f32 rows23[8] = {0.0f, 0.0f, 0.0f, 0.0f, fdiv(fdiv(b, 2.0f), a), fdiv(fdiv(d, 2.0f), c), 0.0f, 1.0f};
    for (u32 k = 0; k < 8; ++k) st_f(ctx, args + 8 * k, rows23[k]);  // no poll: eight floats
    call(ctx, func_002AC180, ra, m, fdiv(fmul(spread, a), b), 0.0f, 0.0f, 0.0f, 0.0f, fdiv(fmul(spread, c), d), 0.0f,
         0.0f);
    call(ctx, func_00161EC0, ra, p, camera);
    u32 screen = obj + ER::screen_matrix;
    call(ctx, func_002ABB90, ra, screen, camera, p);
    call(ctx, func_002ABB90, ra, screen, screen, m);

    vcall(ctx, obj, 8, ER::slot_draw_hook, ra, a1);
    vcall(ctx, ER::pair.get(ctx, obj), PP::vtable_at, PP::slot_draw, ra, a1);
    facing_send_packets(ctx, obj, a1, ra);
    u32 owner = ER::render_owner.get(ctx, obj);
    if (u32 colour = ld<u32>(ctx, owner + 32)) st<u32>(ctx, colour + 32, 0);
    vcall(ctx, owner, 0, 24, ra, a1);
}

u32 packet_pair_build(GuestContext* ctx, const char* who, u32 ra) {
    u32 pair = pe_alloc_checked(ctx, func_00100670, PP::size, ra, who);
    PP::vtable.set(ctx, pair, PP::vt);
    // The two members, built as the runtime's array construction builds them, in order.
    call(ctx, func_001CEA50, ra, pair);
    call(ctx, func_001CEA50, ra, pair + PP::member_size);
    call(ctx, func_002B1A50, ra, pair + PP::packet);
    return pair;
}

GUEST_FUNCTION_EU(0x001CE980, 0xD0, func_001CE980) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001ED930, self, obj);
    // The set-up itself lays out and links the element, and the draw calls the pair.
    u32 element = pe_alloc_checked(ctx, func_00100670, ER::element_size, self, "func_001CE980");
    call(ctx, func_0018AFF0, self, element);
    ER::element.set(ctx, obj, element);
    call(ctx, func_0018ADF0, self, element);
    call(ctx, func_002A27F0, self, ER::render_owner.get(ctx, obj), element);
    u32 pair = packet_pair_build(ctx, "func_001CE980", self);
    ER::pair.set(ctx, obj, pair);
    vcall(ctx, pair, PP::vtable_at, PP::slot_built, self, 1u);
    call(ctx, func_002AC130, self, obj + ER::screen_matrix);
    ER::screen_word.set(ctx, obj, obj + ER::screen_matrix);
}

GUEST_FUNCTION_EU(0x001CE7D0, 0x20, func_001CE7D0) {
    u32 obj = arg<0>(ctx);
    ER::time.set(ctx, obj, 0.0f);
    call(ctx, func_001ED6F0, self, obj, arg<1>(ctx), arg<2>(ctx));
}

u32 flash_advance(GuestContext* ctx, u32 obj, f32 dt, f32 grow, u32 ra) {
    f32 time = fadd(ER::time.get(ctx, obj), dt);
    u32 done = 0;
    if (time >= 40.0f) {
        time = 40.0f;
        done = 1;
    }
    ER::time.set(ctx, obj, time);
    f32 s = grow == 0.0f ? fadd(fdiv(time, 2.5f), 0.01f) : fadd(fdiv(time, grow), 1.0f);
    local_uniform_scale(ctx, obj, s, ra);
    return done;
}

void flash_colour(GuestContext* ctx, u32 obj, f32 r, f32 g, f32 b, u32 ra) {
    f32 time = ER::time.get(ctx, obj);
    f32 alpha = time < 10.0f ? fdiv(time, 10.0f) : time < 40.0f ? fsub(1.0f, fdiv(fsub(time, 10.0f), 30.0f)) : 0.0f;
    Frame f(ctx, 0x10);
    u32 colour = f.at(0);
    element_vector(ctx, colour, r, g, b, alpha);
    vcall(ctx, obj, 8, ParticleEmitter::slot_colour, ra, colour);
}

GUEST_FUNCTION_EU(0x001CE660, 0x170, func_001CE660) {
    u32 obj = arg<0>(ctx);
    u32 done = flash_advance(ctx, obj, arg_f<0>(ctx), 0.0f, self);
    flash_colour(ctx, obj, 1.0f, 0.8f, 0.7f, self);
    ret(ctx, done);
}

GUEST_FUNCTION_EU(0x001CE270, 0x3F0, func_001CE270) { camera_facing_draw(ctx, arg<0>(ctx), arg<1>(ctx), 0.8f, self); }

GUEST_FUNCTION_EU(0x001CE7F0, 0x80, func_001CE7F0) {
    u32 obj = arg<0>(ctx);
    if (u32 element = ER::element.get(ctx, obj)) {
        call(ctx, func_002A27A0, self, ER::render_owner.get(ctx, obj), element);
        vcall(ctx, element, 0, 24, self, 1u);
        ER::element.set(ctx, obj, 0);
    }
    if (u32 pair = ER::pair.get(ctx, obj)) {
        vcall(ctx, pair, PP::vtable_at, PP::slot_destroy, self, 1u);
        ER::pair.set(ctx, obj, 0);
    }
    call(ctx, func_001ED910, self, obj);
}

GUEST_FUNCTION_EU(0x001CE870, 0x90, func_001CE870) {
    u32 pair = arg<0>(ctx), flags = arg<1>(ctx);
    if (pair == 0) return ret(ctx, 0);
    PP::vtable.set(ctx, pair, PP::vt);
    vcall(ctx, pair, PP::vtable_at, PP::slot_leave, self);
    call(ctx, func_002B19F0, self, pair + PP::packet, (u32)-1);
    // The members as the runtime's array destruction takes them: the second first, none freed.
    call(ctx, func_001CE900, self, pair + PP::member_size, (u32)-1);
    call(ctx, func_001CE900, self, pair, (u32)-1);
    object_free_by_flags(ctx, pair, flags, self);
    ret(ctx, pair);
}

GUEST_FUNCTION_EU(0x001CE900, 0x70, func_001CE900) {
    u32 member = arg<0>(ctx), flags = arg<1>(ctx);
    if (member == 0) return ret(ctx, 0);
    PP::member_vtable.set(ctx, member, PP::member_vt);
    vcall(ctx, member, PP::member_vtable_at, PP::slot_leave, self);
    object_free_by_flags(ctx, member, flags, self);
    ret(ctx, member);
}

GUEST_FUNCTION_EU(0x001CEA50, 0x20, func_001CEA50) {
    u32 member = arg<0>(ctx);
    PP::member_vtable.set(ctx, member, PP::member_vt);
    ret(ctx, member);
}

// The object file's empty method: its table slot does nothing.
GUEST_FUNCTION_EU(0x001CE970, 0x10, func_001CE970) {}

}  // namespace guest
