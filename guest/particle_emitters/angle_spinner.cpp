// The angle spinner: n angles, each advanced by its own random step per update; the two spinning
// sprite emitters turn their quads to those angles after every update of their sprite base.
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

GUEST_DECLARE_EU(func_002B8620);  // block: rotation
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE_EU(func_001DE9B0);  // sprite-particle base set-up
GUEST_DECLARE_EU(func_001DEA50);  // sprite-particle base release
GUEST_DECLARE_EU(func_001DF610);  // sprite-particle base update
GUEST_DECLARE_EU(func_001DF1C0);  // the second base update

namespace {
namespace AS = AngleSpinner;

// Sets up the spinner part at `spinner`: n angles at 0.0. The steps write the angles without a
// test, so a missing block ends through the fatal dump.
void angle_spinner_set_up(GuestContext* ctx, u32 spinner, s32 n, const char* who, u32 ra) {
    AS::count.set(ctx, spinner, n);
    u32 bytes = (u32)n * 4;
    u32 angles = n > 0 ? pe_alloc_checked(ctx, func_00100530, bytes, ra, who) : call(ctx, func_00100530, ra, bytes);
    AS::angles.set(ctx, spinner, angles);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        st_f(ctx, angles + 4 * (u32)i, 0.0f);
    }
}

void angle_spinner_step(GuestContext* ctx, u32 spinner, u32 ra) {
    u32 angles = AS::angles.get(ctx, spinner);
    for (s32 i = 0; i < AS::count.get(ctx, spinner); ++i) {
        poll(ctx);
        f32 low = AS::low.get(ctx, spinner);
        f32 step = fadd(low, fmul(fsub(AS::high.get(ctx, spinner), low), random_unit(ctx, ra)));
        u32 at = angles + 4 * (u32)i;
        st_f(ctx, at, fadd(ld_f(ctx, at), step));
    }
}

// Quad j turned to angle j mod n. Without angles (n of 0 or less) there is nothing to turn to.
void angle_spinner_turn(GuestContext* ctx, u32 obj, u32 ra) {
    u32 stream = SpinningSpriteEmitter::stream.get(ctx, obj), spinner = obj + SpinningSpriteEmitter::spinner;
    u32 angles = AS::angles.get(ctx, spinner);
    s32 n = AS::count.get(ctx, spinner);
    if (stream == 0 || angles == 0 || n <= 0) return;
    for (u32 j = 0; j < ld<u16>(ctx, stream + SpriteStream::quad_count); ++j) {
        poll(ctx);
        call(ctx, func_002B8620, ra, stream + SpriteStream::block, j, angles + 4 * (u32)rem32((s32)j, n));
    }
}

void spinning_set_up(GuestContext* ctx, const char* who, u32 ra) {
    u32 obj = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    call(ctx, func_001DE9B0, ra);  // with the registers as they are
    angle_spinner_set_up(ctx, obj + SpinningSpriteEmitter::spinner, n, who, ra);
    angle_spinner_turn(ctx, obj, ra);
}

void spinning_update(GuestContext* ctx, GuestFunction base, u32 ra) {
    u32 obj = arg<0>(ctx);
    u32 result = call(ctx, base, ra) & 0xFF;  // with the registers as they are
    if (result == 0) {
        angle_spinner_step(ctx, obj + SpinningSpriteEmitter::spinner, ra);
        angle_spinner_turn(ctx, obj, ra);
    }
    ret(ctx, result);
}

void spinning_release(GuestContext* ctx, u32 ra) {
    u32 obj = arg<0>(ctx);
    call(ctx, func_001DEA50, ra, obj);
    u32 spinner = obj + SpinningSpriteEmitter::spinner;
    call(ctx, func_001004B0, ra, AS::angles.get(ctx, spinner));
    AS::angles.set(ctx, spinner, 0);
}

}  // namespace

GUEST_FUNCTION_EU(0x001CFE70, 0x60, func_001CFE70) {
    angle_spinner_set_up(ctx, arg<0>(ctx), arg<1, s32>(ctx), "func_001CFE70", self);
}

GUEST_FUNCTION_EU(0x001CFD60, 0xE0, func_001CFD60) {
    angle_spinner_step(ctx, arg<0>(ctx), self);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001CFE40, 0x30, func_001CFE40) {
    u32 spinner = arg<0>(ctx);
    call(ctx, func_001004B0, self, AS::angles.get(ctx, spinner));
    AS::angles.set(ctx, spinner, 0);
}

GUEST_FUNCTION_EU(0x001CFA20, 0xE0, func_001CFA20) { spinning_set_up(ctx, "func_001CFA20", self); }
GUEST_FUNCTION_EU(0x001CFC80, 0xE0, func_001CFC80) { spinning_set_up(ctx, "func_001CFC80", self); }
GUEST_FUNCTION_EU(0x001CF8D0, 0x150, func_001CF8D0) { spinning_update(ctx, func_001DF610, self); }
GUEST_FUNCTION_EU(0x001CFB30, 0x150, func_001CFB30) { spinning_update(ctx, func_001DF1C0, self); }
GUEST_FUNCTION_EU(0x001CF8A0, 0x30, func_001CF8A0) { spinning_release(ctx, self); }
GUEST_FUNCTION_EU(0x001CFB00, 0x30, func_001CFB00) { spinning_release(ctx, self); }

}  // namespace guest
