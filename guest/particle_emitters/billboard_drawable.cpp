// The billboard drawable: the camera-facing draw of the sprite parts, and the facing matrix and
// state packets the camera-facing draws share.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE_EU(func_002ABA00);  // 3 x 3 transpose
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product A x B
GUEST_DECLARE_EU(func_002B0F40);  // blend packet send
GUEST_DECLARE_EU(func_002B12C0);  // test packet send

namespace {
namespace BD = BillboardDrawable;
}  // namespace

void facing_draw_matrix(GuestContext* ctx, u32 obj, u32 ra) {
    Frame f(ctx, 0x100);
    u32 r = f.at(0), t = f.at(64), p = f.at(128), q = f.at(192);
    // The camera's rotation undone: its view without the translation, transposed.
    call(ctx, func_002AC130, ra, r);
    matrix_copy(ctx, r, ld<u32>(ctx, current_camera_ptr));
    element_vector(ctx, r + 48, 0.0f, 0.0f, 0.0f, 1.0f);
    call(ctx, func_002ABA00, ra, r);
    call(ctx, func_002AC130, ra, t);
    st128(ctx, t + 48, ld128(ctx, obj + ParticleEmitter::world_matrix + 48));
    call(ctx, func_002ABB90, ra, p, obj + BD::local_matrix, r);
    call(ctx, func_002AC130, ra, q);
    matrix_copy(ctx, q, p);
    call(ctx, func_002ABB90, ra, p, q, obj + BD::placement);
    call(ctx, func_002AC130, ra, q);
    matrix_copy(ctx, q, p);
    call(ctx, func_002ABB90, ra, obj + BD::draw_matrix, q, t);
}

void facing_send_packets(GuestContext* ctx, u32 obj, u32 a1, u32 ra) {
    call(ctx, func_002B0F40, ra, obj, a1);
    call(ctx, func_002B12C0, ra, obj + 96, a1);
}

GUEST_FUNCTION_EU(0x001D8660, 0x220, func_001D8660) {
    u32 obj = arg<0>(ctx), a1 = arg<1>(ctx);
    if (vcall(ctx, obj + ParticleEmitter::root, 16, ParticleEmitter::root_slot_hidden, self) != 0) return;
    facing_draw_matrix(ctx, obj, self);
    vcall(ctx, obj, 8, BD::slot_draw_hook, self, a1);
    facing_send_packets(ctx, obj, a1, self);
    vcall(ctx, BD::render_owner.get(ctx, obj), 0, 24, self, a1);
}

}  // namespace guest
