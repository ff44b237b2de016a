// The fighter's life between construction and destruction: set-up with its mode id, the full
// reset (colours, sound banks, transform), the state reset, the start poll and the release.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
// Records of 12 bytes, indexed by the stage id; the state reset reads the signed halfword at +6.
constexpr u32 life_stage_table = 0x004B45F0;
}  // namespace

GUEST_DECLARE2(func_001B60C0, 0x001B60C0, 0x001B74F0);  // sound bank: load step
GUEST_DECLARE_EU(func_001E50B0);
GUEST_DECLARE_EU(func_001E6470);
GUEST_DECLARE_EU(func_001E6520);
GUEST_DECLARE2(func_001E7110, 0x001E7110, 0x001E8B00);  // ModeManager: take over another part's mode
GUEST_DECLARE_EU(func_001E79E0);  // ModeManager: per-frame step
GUEST_DECLARE_EU(func_001E7D30);
GUEST_DECLARE_EU(func_001E8720);
GUEST_DECLARE_EU(func_002B2FE0);  // kind-1 KindParam destructor
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // kind-1 KindParam constructor
GUEST_DECLARE_EU(func_002E46B0);  // the two sound banks
GUEST_DECLARE_EU(func_002E9980);
GUEST_DECLARE_EU(func_002EA820);
GUEST_DECLARE_EU(func_002EAAC0);
GUEST_DECLARE_EU(func_002FB3D0);  // runner: script source
GUEST_DECLARE_EU(func_00317B00);
GUEST_DECLARE_EU(func_00317BC0);
GUEST_DECLARE_EU(func_00317E90);
GUEST_DECLARE_EU(func_00318260);
GUEST_DECLARE_EU(func_003187C0);  // ModeManager part set-up

static void life_put(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}

// Requests state 0 by the same steps as hits_request: both fields first, then func_002E9980.
static void life_request_zero(GuestContext* ctx, u32 f, u32 self) {
    Fighter::requested_state.set(ctx, f, 0);
    Fighter::request_plain.set(ctx, f, 1);
    call(ctx, func_002E9980, self, f);
}

// The two bytes are set and the display part is given its 16-bit mode id before the full reset,
// whose final steps work on that part.
GUEST_FUNCTION_EU(0x002EAC90, 0x40, func_002EAC90) {
    u32 f = arg<0>(ctx), mode = arg<1>(ctx) & 0xFFFF;
    st<u8>(ctx, f + 1058, 1);
    st<u8>(ctx, f + 1059, 1);
    call(ctx, func_003187C0, self, f + Fighter::display_part, mode, 1u);
    call(ctx, func_002EAAC0, self, f);
}

GUEST_FUNCTION_EU(0x002EAAC0, 0x1D0, func_002EAAC0) {
    u32 f = arg<0>(ctx);
    Fighter::reset_marker.set(ctx, f, 1);
    // Clearing this makes the start poll func_002EA6C0 do its work again after each full reset.
    Fighter::start_done.set(ctx, f, 0);
    call(ctx, func_002AC130, self, Fighter::transform.get(ctx, f));
    u32 colour = f + Fighter::colour;
    life_put(ctx, colour, 0.6f, 0.6f, 0.6f, 1.0f);
    // Guest stack space for the temporaries. The two blocks use separate ranges, the first from 0
    // and the second from 0x40.
    Frame frame(ctx, 0x100);
    {
        u32 value = frame.at(0), temp = frame.at(0x10);
        life_put(ctx, value, ld_f(ctx, colour), ld_f(ctx, colour + 4), ld_f(ctx, colour + 8), 1.0f);
        call(ctx, func_002B3100, self, temp, value);
        st<u32>(ctx, temp + 32, KindParam::vt_kind0);
        u32 member = f + Fighter::colour_param;
        // Copies bytes 0 to 31 only. The table pointer at +32 is not part of the copy, so the
        // member keeps its own.
        for (u32 i = 0; i < 32; i += 4) st<u32>(ctx, member + i, ld<u32>(ctx, temp + i));  // no poll: eight words
        st<u32>(ctx, temp + 32, KindParam::vt_kind0);
        call(ctx, func_002B30A0, self, temp, 0u);
    }
    {
        u32 value = frame.at(0x40), direction = frame.at(0x50), temp = frame.at(0x60);
        life_put(ctx, value, 0.7f, 0.7f, 0.7f, 0.0f);
        life_put(ctx, direction, 0.0f, 1.0f, 0.0f, 1.0f);
        call(ctx, func_002B3040, self, temp, value, direction);
        st<u32>(ctx, temp + 32, KindParam::vt_kind1);
        u32 member = f + Fighter::colour_param2;
        for (u32 i = 0; i < 32; i += 4) st<u32>(ctx, member + i, ld<u32>(ctx, temp + i));  // no poll: eight words
        // Kind 1 also carries a direction in the quadword at +48. Bytes 32 to 47 are skipped,
        // again leaving the member's table pointer as it was.
        st128(ctx, member + 48, ld128(ctx, temp + 48));
        st<u32>(ctx, temp + 32, KindParam::vt_kind1);
        call(ctx, func_002B2FE0, self, temp, 0u);
    }
    call(ctx, func_002E46B0, self, f);
    // A full reset drops both links, so they have to be set again afterwards. With controller 0
    // the hit dispatch and the landing skip their controller questions.
    Fighter::opponent.set(ctx, f, 0);
    Fighter::controller.set(ctx, f, 0);
    call(ctx, func_002AC130, self, Fighter::transform.get(ctx, f));
    call(ctx, func_002EA820, self, f);
}

// Like the set-up above, but the display part takes over the mode of the second fighter's part
// instead of receiving an id.
GUEST_FUNCTION_EU(0x002EAEC0, 0x40, func_002EAEC0) {
    u32 f = arg<0>(ctx);
    call(ctx, func_001E7110, self, f + Fighter::display_part, arg<1>(ctx) + Fighter::display_part);
    call(ctx, func_002EAAC0, self, f);
}

// Clears the per-round state without touching the colours, sound banks, opponent or controller,
// and ends by requesting state 0.
GUEST_FUNCTION_EU(0x002EA820, 0x2A0, func_002EA820) {
    u32 f = arg<0>(ctx);
    st<u8>(ctx, f + 34688, 0);
    st<u8>(ctx, f + 34689, 0);
    Fighter::requested_state.set(ctx, f, 0xFFFF);
    // These two bytes are the sliding and flying flags of fighter_motion.cpp; clearing them stops
    // a slide or flight still under way.
    st<u8>(ctx, f + 35128, 0);
    st<u8>(ctx, f + 35168, 0);
    fighter_floor_reset(ctx, f);
    u32 part = f + Fighter::display_part;
    call(ctx, func_00318260, self, part, 1u);
    call(ctx, func_00317E90, self, part);
    call(ctx, func_00317BC0, self, part);
    call(ctx, func_00317BC0, self, part);
    call(ctx, func_00317B00, self, part);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) {
        u32 id = ld<u16>(ctx, BattleState::stage.get(ctx, battle) + 464);
        // Sets the height in the transform from the stage record, and is skipped when there is no
        // battle. Stage id 2 reads the halfword at table + 30; it is signed, so a height may be
        // negative.
        st_f(ctx, Fighter::transform.get(ctx, f) + 52, cvt_s_w(ld<s16>(ctx, life_stage_table + 12 * id + 6)));
    }
    st_f(ctx, f + 35256, 0.0f);
    st_f(ctx, f + 35260, 0.0f);
    st_f(ctx, f + 35264, 0.0f);
    st<u16>(ctx, f + 34680, 0xFFFF);
    st<u16>(ctx, f + 35248, 0);
    call(ctx, func_001E50B0, self, part);
    life_request_zero(ctx, f, self);
    fighter_point(ctx, f + Fighter::vector_35344);
    fighter_point(ctx, f + Fighter::vector_35360);
}

// Called repeatedly until it answers 0. It answers 1 while the display part or a sound bank is
// still busy, and 0 once the start is done or was done before.
GUEST_FUNCTION_EU(0x002EA6C0, 0x140, func_002EA6C0) {
    u32 f = arg<0>(ctx);
    if (Fighter::start_done.get(ctx, f) != 0) return ret(ctx, 0);
    // Counting instead of returning at the first busy item lets the part and both banks advance in
    // the same call. A bank that is 0 counts as ready.
    u16 busy = 0;
    if (call(ctx, func_001E79E0, self, f + Fighter::display_part) != 0) ++busy;
    const u32 banks[] = {Fighter::sound_bank.get(ctx, f), Fighter::sound_bank2.get(ctx, f)};
    for (u32 bank : banks) {
        poll(ctx);
        if (bank != 0 && call(ctx, func_001B60C0, self, bank) != 0) ++busy;
    }
    if (busy != 0) return ret(ctx, 1);
    call(ctx, func_001E6520, self, f + Fighter::display_part, Fighter::shared_object.get(ctx, f), f);
    u32 mode = ld<u32>(ctx, f + 4144);
    if (mode != 0) call(ctx, func_001E8720, self, mode, f);
    call(ctx, func_002FB3D0, self, f + Fighter::runner, ld<u32>(ctx, f + 1144));
    life_request_zero(ctx, f, self);
    // Set after the start steps have run, so they happen once per reset and later calls return at
    // the top.
    Fighter::start_done.set(ctx, f, 1);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002EACD0, 0xF0, func_002EACD0) {
    u32 f = arg<0>(ctx);
    const u32 slots[] = {34672, 34676};
    for (u32 slot : slots) {
        poll(ctx);
        u32 bank = ld<u32>(ctx, f + slot);
        if (bank == 0) continue;
        vcall(ctx, bank, 72, 8, self, 1u);
        // The slot is zeroed after the release, so a second call of this function passes over it.
        st<u32>(ctx, f + slot, 0);
    }
    Fighter::reset_marker.set(ctx, f, 0);
    Fighter::start_done.set(ctx, f, 0);
    call(ctx, func_002FB3C0, self, f + Fighter::runner);
    u32 part = f + Fighter::display_part;
    // The two colour records are handed to the part in the reverse of the order in which the full
    // reset fills them.
    call_ptr(ctx, ld<u32>(ctx, Fighter::part_vtable.get(ctx, f) + 144), self, part, f + Fighter::colour_param2);
    call_ptr(ctx, ld<u32>(ctx, Fighter::part_vtable.get(ctx, f) + 144), self, part, f + Fighter::colour_param);
    call(ctx, func_001E7D30, self, part);
    call(ctx, func_001E6470, self, part);
}

}  // namespace guest
