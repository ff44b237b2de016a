// The fighter's state machine: requests of a state (a plain code or code + 1000), the reset of
// the per-state scratch fields that every request ends with, and the start of a state's script.
#include "guest/battle_fighters/battle_fighters.h"

namespace guest {

namespace {
// Guest address of the float that states_rise adds to the fighter's height.
constexpr u32 states_rise_height = 0x004B40D8;
}  // namespace

GUEST_DECLARE_EU(func_00158340);  // display entry select
GUEST_DECLARE_EU(func_00159190);  // ModeManager: start a motion
GUEST_DECLARE_EU(func_001E76F0);
GUEST_DECLARE_EU(func_002F7580);  // battle: shade request
GUEST_DECLARE_EU(func_002FB330);  // runner: start a kind-0 script
GUEST_DECLARE_EU(func_002FB370);  // runner: start a kind-1 script
GUEST_DECLARE_EU(func_00317BC0);
GUEST_DECLARE_EU(func_00318260);
GUEST_DECLARE2(func_00318500, 0x00318500, 0x0031D240);
GUEST_DECLARE_EU(func_0031EA70);  // gauge record: +24
GUEST_DECLARE_EU(func_002E9980);

// The floor handling's fields back to their start, as both resets leave them.
void fighter_floor_reset(GuestContext* ctx, u32 f) {
    st<u8>(ctx, f + 34992, 1);
    st<u8>(ctx, f + 34993, 1);
    st<u8>(ctx, f + 34994, 0);
    // Both ends are included, so this clears 21 bytes; the two bytes after them take 0xFF instead.
    for (u32 i = 35008; i <= 35028; ++i) {
        poll(ctx);
        st<u8>(ctx, f + i, 0);
    }
    st<u8>(ctx, f + 35029, 0xFF);
    st<u8>(ctx, f + 35030, 0xFF);
    fighter_point(ctx, f + 35040);
    st<u16>(ctx, f + 35056, 0);
    st<u8>(ctx, f + 35088, 1);
}

// The state word, the script of its kind, and what every start does after them.
void fighter_start_state(GuestContext* ctx, u32 f, s32 word, bool plain, u32 code, u32 self) {
    Fighter::state.set(ctx, f, (u32)word);
    // The script receives the code without the 1000, while the state word above keeps it.
    call(ctx, plain ? func_002FB370 : func_002FB330, self, f + Fighter::runner, code & 0xFFFF);
    // 0xFFFF means no request is pending; without this func_002E9940 would start the same state
    // again on its next call.
    Fighter::requested_state.set(ctx, f, 0xFFFF);
    u32 controller = Fighter::controller.get(ctx, f);
    if (controller != 0) st<u8>(ctx, controller + 20, 1);
    u32 part = f + Fighter::display_part;
    call(ctx, func_00317BC0, self, part);
    call(ctx, func_001E76F0, self, part);
    call(ctx, func_00158340, self, part, 0u);
    call_ptr(ctx, ld<u32>(ctx, Fighter::part_vtable.get(ctx, f) + 232), self, part, 1.0f);
}

// Records the request and runs the reset, but starts nothing: the state word stays as it was until
// func_002E9940 picks the request up. The plain flag is stored beside the value so that the start
// knows whether to take the 1000 off again.
static void states_request(GuestContext* ctx, u32 f, u32 value, bool plain, u32 self) {
    Fighter::requested_state.set(ctx, f, (u16)value);
    Fighter::request_plain.set(ctx, f, plain ? 1 : 0);
    call(ctx, func_002E9980, self, f);
}

GUEST_FUNCTION_EU(0x002E9DD0, 0x40, func_002E9DD0) { states_request(ctx, arg<0>(ctx), arg<1>(ctx), true, self); }
// Code 25 is stored as 1025; when it starts, the state word becomes 1025 and the script gets 25.
GUEST_FUNCTION_EU(0x002E9D90, 0x40, func_002E9D90) {
    states_request(ctx, arg<0>(ctx), arg<1>(ctx) + 1000, false, self);
}

GUEST_FUNCTION_EU(0x002E6040, 0xF0, func_002E6040) {
    u32 f = arg<0>(ctx);
    s32 state = (s32)Fighter::state.get(ctx, f);
    // States 17, 14 and 11 each go on to the next number, and any other state goes to 9. The four
    // results are the same states that func_002E9980 exempts when it replaces the state value.
    u32 next = state == 17 ? 18 : state == 14 ? 15 : state == 11 ? 12 : 9;
    states_request(ctx, f, next, true, self);
}

// The rise: state 61 (the Japanese release numbers it 62), key 1130 from its start. The
// Japanese release leaves the fighter's height as it is.
static void states_rise(GuestContext* ctx, u32 f, u32 self) {
    // The request has to come first: its reset sets the byte at 35088 to 1, and the end of this
    // function needs it to be 0.
    states_request(ctx, f, is_jp() ? 62 : 61, true, self);
    st<u16>(ctx, f + 35340, 0);
    if (!is_jp()) {
        // 52 is the translation row at 48 plus 4, its y component.
        u32 y = Fighter::transform.get(ctx, f) + 52;
        st_f(ctx, y, fadd(ld_f(ctx, y), ld_f(ctx, states_rise_height)));
    }
    call(ctx, func_00159190, self, f + Fighter::display_part, 1130u, 0u, 0.0f);
    st<u8>(ctx, f + 2240, 1);
    st<u8>(ctx, f + 2241, 0);
    st<u8>(ctx, f + 35088, 0);
    st<u32>(ctx, f + 35092, 0);
}

GUEST_FUNCTION_EU(0x002E3B00, 0xA0, func_002E3B00) { states_rise(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION_JP(0x002E81F0, 0xA0, func_002E3B00) { states_rise(ctx, arg<0>(ctx), self); }

// Runs at the request, not at the start, so Fighter::state still holds the state being left. It
// puts the scratch fields back to their defaults; a caller wanting other values must write them
// after the request, as states_rise does.
GUEST_FUNCTION_EU(0x002E9980, 0x410, func_002E9980) {
    u32 f = arg<0>(ctx);
    st<u32>(ctx, f + 34712, 0);
    st<u8>(ctx, f + 34688, 0);
    st<u8>(ctx, f + 34689, 1);
    st<u8>(ctx, f + 34690, 0);
    st_f(ctx, f + 34692, -1.0f);
    fighter_floor_reset(ctx, f);
    st<u8>(ctx, f + 34801, 0);
    st<u8>(ctx, f + 34814, 0);
    st<u8>(ctx, f + 34815, 0);
    st<u16>(ctx, f + 34816, 0xFFFF);
    st<u8>(ctx, f + 34820, 0);
    st_f(ctx, f + 34796, 1.0f);
    st_f(ctx, f + 34804, 0.0f);
    st<u8>(ctx, f + 34821, 0);
    // Saved before the replacement below, so the old value remains available even when a new one
    // is taken.
    Fighter::saved_state_value.set(ctx, f, Fighter::state_value.get(ctx, f));
    s32 state = (s32)Fighter::state.get(ctx, f);
    // Leaving 9, 12, 15 or 18 keeps the current value. With value 3 and next value 7, leaving
    // state 11 gives 7, while leaving state 12 keeps 3; the saved value is 3 in both cases.
    if (state != 9 && state != 12 && state != 15 && state != 18)
        Fighter::state_value.set(ctx, f, Fighter::next_state_value.get(ctx, f));
    call(ctx, func_00318260, self, f + Fighter::display_part, 1u);
    fighter_code_list_reset(ctx, f);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) call(ctx, func_002F7580, self, battle, 1.0f);
    st<u8>(ctx, f + 34716, 0);
    const u32 points[] = {34384, 34400, 34416, 34432};
    for (u32 p : points) {
        poll(ctx);
        call(ctx, func_00147BA0, self, f + p);
    }
    st<u16>(ctx, f + 34448, 0);
    st<u32>(ctx, f + 34452, 0);
    call(ctx, func_00318500, self, f + Fighter::display_part);
    // With the 1.0 written at 34796 above, this makes two of the factors in func_002E4400 neutral,
    // leaving the one at 35272 to decide the level.
    st_f(ctx, f + 35276, 1.0f);
    st<u8>(ctx, f + 34717, 0);
    st<u8>(ctx, f + 35128, 0);
    st<u8>(ctx, f + 35168, 0);
    st<u32>(ctx, f + 35096, 0x3DCCCCCD);  // 0.1
    call(ctx, func_0031EA70, self, f + Fighter::gauge, 0.0f);
    st<u8>(ctx, f + 34800, 0);
    st<u8>(ctx, f + 35120, 1);
}

// Starts the pending request, if there is one. The value is read as signed 16 bits so that the
// empty mark 0xFFFF compares as -1, and the last argument 1 keeps the plain flag stored with the
// request.
GUEST_FUNCTION_EU(0x002E9940, 0x40, func_002E9940) {
    u32 f = arg<0>(ctx);
    s16 value = (s16)Fighter::requested_state.get(ctx, f);
    if (value != -1) call(ctx, func_002E97E0, self, f, (s32)value, 1u);
}

// Takes a value that already includes the 1000, unlike func_002E9710. A zero third argument forces
// the plain kind and overwrites the stored flag; otherwise the stored flag decides. Value 1025
// with the flag clear gives state word 1025 and script 25.
GUEST_FUNCTION_EU(0x002E97E0, 0x160, func_002E97E0) {
    u32 f = arg<0>(ctx), value = arg<1>(ctx);
    if ((arg<2>(ctx) & 0xFF) == 0) Fighter::request_plain.set(ctx, f, 1);
    bool plain = Fighter::request_plain.get(ctx, f) != 0;
    fighter_start_state(ctx, f, (s32)value, plain, plain ? value : value - 1000, self);
}

// Starts a state directly from a bare code, adding the 1000 itself for the kind that is not plain.
// It does not go through states_request, so the reset in func_002E9980 is not run here, and a
// request still pending is dropped by the start.
GUEST_FUNCTION_EU(0x002E9710, 0xD0, func_002E9710) {
    u32 f = arg<0>(ctx), code = arg<1>(ctx);
    bool plain = arg<2>(ctx) != 0;
    fighter_start_state(ctx, f, (s32)(plain ? code : code + 1000), plain, code, self);
}

// For states that are not plain the answer still includes the 1000.
GUEST_FUNCTION_EU(0x002E9E10, 0x10, func_002E9E10) { ret(ctx, Fighter::state.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x002E9E20, 0x10, 0x002EE610, 0x10, func_002E9E20) { ret(ctx, Fighter::status.get(ctx, arg<0>(ctx))); }

}  // namespace guest
