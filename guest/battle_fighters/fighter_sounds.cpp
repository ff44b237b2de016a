// The fighters' sounds: a random pick among up to four candidates, positional sounds on the
// fighter's two banks and the battle's bank, the held state sound, stopping a bank, and the
// creation and destruction of the banks.
#include "guest/battle_fighters/battle_fighters.h"
#include "guest/battle_fighters/battle_sound_bank.h"

namespace guest {

namespace {
// Guest address of a table of 32-bit file entries indexed by mode_id; a zero entry means that mode
// id gets no first bank.
constexpr u32 sounds_first_files = 0x0048FBB0;
constexpr u32 sounds_pan_width = 0x004B77D0;
// Guest address of a float that scales the level in func_002E4400 while gauge entry 1 is active.
constexpr u32 sounds_gate_factor = 0x004B79D8;
}  // namespace

GUEST_DECLARE_EU(func_00157E90);
GUEST_DECLARE_EU(func_00157F30);  // ModeManager: sound number
GUEST_DECLARE_EU(func_0015BBD0);  // second bank's file
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE_EU(func_001B5E90);  // sound bank: stop
GUEST_DECLARE2(func_001B62D0, 0x001B62D0, 0x001B7700);  // sound bank: load
GUEST_DECLARE_EU(func_001EE8D0);  // holder: held sound
GUEST_DECLARE_EU(func_001EE950);  // holder: sound
GUEST_DECLARE_EU(func_001EEC00);  // holder: mark a held sound
GUEST_DECLARE_EU(func_002E3F80);
GUEST_DECLARE_EU(func_002E4120);
GUEST_DECLARE_EU(func_002E4240);
GUEST_DECLARE_EU(func_002E4400);
GUEST_DECLARE_EU(func_002E44E0);
GUEST_DECLARE_EU(func_002E45D0);
GUEST_DECLARE_EU(func_002F5CE0);  // battle: last sound source
GUEST_DECLARE_EU(func_002F5D00);  // battle: last sound source, with its fighter
GUEST_DECLARE_EU(func_0031E480);  // gauge record: entry active
GUEST_DECLARE2(func_0031EB60, 0x0031EB60, 0x003238B0);  // gauge record: state while alive

// The sound at the fighter's position, seen from the camera matrix `camera`, on bank `bank`.
static u32 sounds_positional(GuestContext* ctx, u32 f, u32 bank, u32 sound, u32 camera, bool held, u32 self) {
    // The frame holds the position at 0, the transformed position at 0x10 and a private copy of
    // the camera matrix from 0x20 to 0x5F.
    Frame frame(ctx, 0x80);
    u32 p = frame.at(0), v = frame.at(0x10), m = frame.at(0x20);
    // Offset 48 is the fourth row of the transform, which holds the translation, so p is the
    // fighter's position.
    st128(ctx, p, ld128(ctx, Fighter::transform.get(ctx, f) + 48));
    call(ctx, func_002AC130, self, m);
    for (u32 row = 0; row < 64; row += 16) st128(ctx, m + row, ld128(ctx, camera + row));  // no poll: four rows
    call(ctx, func_002ACE80, self, v, p, m);
    return call(ctx, held ? func_001EE8D0 : func_001EE950, self, bank, sound, v);
}

static u32 sounds_battle_camera(GuestContext* ctx) {
    return BattleState::camera.get(ctx, ld<u32>(ctx, battle_state_ptr));
}

// Gathers the usable candidates at the front of a list and picks one by the remainder of a random
// number. Zero and negatives other than -1 are dropped, while -1 keeps its place as a silent
// choice. With 120, 0, -1, 77 the list is 120, -1, 77; a draw of 7 gives 7 % 3 = 1, so the answer
// is -1 and the caller plays nothing.
GUEST_FUNCTION_EU(0x002E3F80, 0x110, func_002E3F80) {
    s16 list[4];
    u32 n = 0;
    for (u32 i = 0; i < 4; ++i) {
        poll(ctx);
        // Only the low 16 bits of each register count, so 0xFFFF reads as -1.
        s16 c = (s16)reg(ctx, (Reg)(A0 + i));
        if (c > 0 || c == -1) list[n++] = c;
    }
    // Leaving here avoids a remainder by zero and also takes no number from the generator, so
    // later draws are unaffected. A single candidate still costs one draw.
    if (n == 0) return ret(ctx, 0);
    u32 r = call(ctx, func_00194460, self);
    ret(ctx, (s32)list[remu32(r, n)]);
}

// A pick among $a1 .. $t0 played through `play` when above 0.
static void sounds_pick_and_play(GuestContext* ctx, GuestFunction play, bool with_flag, u32 self) {
    // The fighter is read before the pick because func_002E3F80 takes its candidates from the
    // registers starting at A0, where the fighter was.
    u32 f = arg<0>(ctx), flag = arg<5>(ctx);
    s32 pick = (s32)call(ctx, func_002E3F80, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx), arg<4>(ctx));
    // Covers both an empty candidate list, answered with 0, and the silent choice -1.
    if (pick <= 0) return ret(ctx, 0);
    if (with_flag) ret(ctx, call(ctx, play, self, f, (u32)pick, flag));
    else ret(ctx, call(ctx, play, self, f, (u32)pick));
}

// Testing the bank before the pick means that a fighter without a second bank draws no random
// number.
GUEST_FUNCTION_EU(0x002E3E20, 0x70, func_002E3E20) {
    if (Fighter::sound_bank2.get(ctx, arg<0>(ctx)) == 0) return ret(ctx, 0);
    sounds_pick_and_play(ctx, func_002E4120, false, self);
}
// Leaving early without a bank also skips the report to the battle, which func_002E4240 makes
// before its own bank test.
GUEST_FUNCTION_EU(0x002E3E90, 0x80, func_002E3E90) {
    if (Fighter::sound_bank.get(ctx, arg<0>(ctx)) == 0) return ret(ctx, 0);
    sounds_pick_and_play(ctx, func_002E4240, true, self);
}
// Neither of the fighter's own banks is tested, because func_002E45D0 plays on the battle's bank.
GUEST_FUNCTION_EU(0x002E3F10, 0x70, func_002E3F10) { sounds_pick_and_play(ctx, func_002E45D0, true, self); }

GUEST_FUNCTION_EU(0x002E4120, 0x120, func_002E4120) {
    u32 f = arg<0>(ctx), sound = arg<1>(ctx);
    u32 bank = Fighter::sound_bank2.get(ctx, f);
    if (bank == 0) return ret(ctx, 0);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    // Without a battle the view comes from the system object, so second-bank sounds can also be
    // placed outside one.
    u32 camera = battle != 0 ? BattleState::camera.get(ctx, battle)
                             : SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
    u32 handle = sounds_positional(ctx, f, bank, sound, camera, false, self);
    // The display part is told the sound number after the play; the handle is kept aside because
    // it, not this call's result, is the answer.
    call(ctx, func_00157F30, self, f + Fighter::display_part, sound & 0xFFFF);
    ret(ctx, handle);
}

GUEST_FUNCTION_EU(0x002E4240, 0x110, func_002E4240) {
    u32 f = arg<0>(ctx), sound = arg<1>(ctx), flag = arg<2>(ctx);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    // The report comes before the bank test, so the battle learns of the sound even when the
    // fighter has no bank to play it.
    if (battle != 0 && flag != 0) call(ctx, func_002F5D00, self, battle, f, sound);
    u32 bank = Fighter::sound_bank.get(ctx, f);
    if (bank == 0) return ret(ctx, 0);
    ret(ctx, sounds_positional(ctx, f, bank, sound, sounds_battle_camera(ctx), false, self));
}

GUEST_FUNCTION_EU(0x002E45D0, 0xE0, func_002E45D0) {
    u32 f = arg<0>(ctx), sound = arg<1>(ctx), flag = arg<2>(ctx);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0 && flag != 0) call(ctx, func_002F5CE0, self, battle, sound);
    u32 bank = BattleState::sound_bank.get(ctx, ld<u32>(ctx, battle_state_ptr));
    ret(ctx, sounds_positional(ctx, f, bank, sound, sounds_battle_camera(ctx), false, self));
}

// Starts a held sound and remembers it with the state it began in. func_002E4350 later compares
// that pair with the current state to decide whether to keep the sound going. There is one pair,
// so a newer held sound replaces the older one in it.
GUEST_FUNCTION_EU(0x002E44E0, 0xF0, func_002E44E0) {
    u32 f = arg<0>(ctx), sound = arg<1>(ctx);
    st<u16>(ctx, f + 34680, (u16)Fighter::state.get(ctx, f));
    st<u16>(ctx, f + 34682, (u16)sound);
    u32 bank = BattleState::sound_bank.get(ctx, ld<u32>(ctx, battle_state_ptr));
    ret(ctx, sounds_positional(ctx, f, bank, sound, sounds_battle_camera(ctx), true, self));
}

// Keeps a held sound going, or starts it if it is not yet held. The product of the three fighter
// factors and k acts only as a gate: a result of zero or less neither marks nor starts the sound,
// and its size is not passed on. The answer is 1 either way.
GUEST_FUNCTION_EU(0x002E4400, 0xE0, func_002E4400) {
    u32 f = arg<0>(ctx), sound = arg<1>(ctx);
    f32 k = 1.0f;
    if ((call(ctx, func_0031E480, self, f + Fighter::gauge, 1u) & 0xFF) != 0) k = fmul(1.0f, ld_f(ctx, sounds_gate_factor));
    f32 g = fmul(ld_f(ctx, f + 35276), fmul(fmul(ld_f(ctx, f + 35272), ld_f(ctx, f + 34796)), k));
    if (g <= 0.0f) return ret(ctx, 1);
    u32 bank = BattleState::sound_bank.get(ctx, ld<u32>(ctx, battle_state_ptr));
    // A nonzero answer means the sound was already held and is now marked, so repeated calls do
    // not restart it.
    if ((call(ctx, func_001EEC00, self, bank, sound) & 0xFF) == 0) call(ctx, func_002E44E0, self, f, sound);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002E4350, 0xB0, func_002E4350) {
    u32 f = arg<0>(ctx);
    s16 remembered = ld<s16>(ctx, f + 34680);
    u16 sound = ld<u16>(ctx, f + 34682);
    // A changed state ends the renewal of the remembered sound. Sound 41 is dropped here too,
    // because it depends on the gauge and battle step tested below rather than on the state.
    // Example: a sound remembered in state 30 is renewed while the state stays 30 and forgotten at
    // the first call in state 31.
    if (remembered != (s16)Fighter::state.get(ctx, f) || sound == 41)
        st<u16>(ctx, f + 34680, 0xFFFF);
    else
        call(ctx, func_002E4400, self, f, (u32)sound);
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    // Runs after the state sound's turn; if 41 has to be started, func_002E44E0 overwrites the
    // remembered pair with it.
    if (call(ctx, func_0031EB60, self, f + Fighter::gauge) != 0 && battle != 0 && BattleState::step.get(ctx, battle) == 4)
        call(ctx, func_002E4400, self, f, 41u);
}

GUEST_FUNCTION2(0x002E40E0, 0x40, 0x002E87C0, 0x40, func_002E40E0) {
    u32 bank = Fighter::sound_bank.get(ctx, arg<0>(ctx));
    if (bank != 0) call(ctx, func_001B5E90, self, bank, 0u, 250u);
}

// The display part is told only when there was a bank to stop. The bank itself stays allocated.
GUEST_FUNCTION_EU(0x002E4090, 0x50, func_002E4090) {
    u32 f = arg<0>(ctx);
    u32 bank = Fighter::sound_bank2.get(ctx, f);
    if (bank == 0) return;
    call(ctx, func_001B5E90, self, bank, 0u, 250u);
    call(ctx, func_00157E90, self, f + Fighter::display_part);
}

// One of the fighter's banks: allocated, built in its three stages, told its use and loaded.
static void sounds_create(GuestContext* ctx, u32 f, u32 slot, u32 file, u32 use, u32 self) {
    u32 bank = call(ctx, func_00100670, self, BattleSoundBankBase::size);
    if (bank != 0) {
        battle_sound_bank_construct(ctx, bank, self);
    }
    // Written before the failure test, so a failed allocation leaves 0 in the slot, which the play
    // functions test for.
    st<u32>(ctx, f + slot, bank);
    if (bank == 0) {
        // Without the memory the bank stays away: every play on it answers 0.
        log_line("battle", "fighter sound bank: no memory for %u bytes", BattleSoundBankBase::size);
        return;
    }
    vcall(ctx, bank, BattleSoundBankBase::vtable, 12, self, use);
    call(ctx, func_001B62D0, self, bank, file, -1);
    TrackedSoundBank::pan_half_width.set(ctx, bank, ld_f(ctx, sounds_pan_width));
}

GUEST_FUNCTION_EU(0x002E46B0, 0x200, func_002E46B0) {
    u32 f = arg<0>(ctx);
    u32 index = Fighter::mode_id.get(ctx, f);
    // Entries are four bytes wide: index 5 reads 0x0048FBB0 + 20 = 0x0048FBC4.
    u32 first = ld<u32>(ctx, sounds_first_files + 4 * index);
    if (first != 0) sounds_create(ctx, f, 34672, first, 2, self);
    u32 second = call(ctx, func_0015BBD0, self, index);
    // The two banks are independent: either file may be 0, and then its slot is left untouched.
    if (second != 0) sounds_create(ctx, f, 34676, second, 1, self);
}

// The deleting destructors of both classes: each stage's tables on the way down.
static void sounds_destroy(GuestContext* ctx, bool derived, u32 self) {
    u32 bank = arg<0>(ctx), flags = arg<1>(ctx);
    // A null bank is passed back with nothing torn down or released.
    if (bank != 0) {
        // Only the derived class has this extra stage; from the next line on both destructors take
        // the same path, outermost stage first. The storage goes last, since the steps before it
        // still work on the object.
        if (derived) battle_sound_bank_stage(ctx, bank, BattleSoundBank::vt_bank);
        battle_sound_bank_stage(ctx, bank, BattleSoundBankBase::vt_base);
        battle_sound_bank_stage(ctx, bank, TrackedSoundBank::tables);
        call(ctx, func_001EEDE0, self, bank);
        call(ctx, func_00139F30, self, bank + 76, 0u);
        call(ctx, func_001B6550, self, bank, 0u);
        fighter_release_storage(ctx, bank, flags, self);
    }
    ret(ctx, bank);
}

GUEST_FUNCTION_EU(0x002E48B0, 0xD0, func_002E48B0) { sounds_destroy(ctx, false, self); }
GUEST_FUNCTION_EU(0x002EADC0, 0xF0, func_002EADC0) { sounds_destroy(ctx, true, self); }

}  // namespace guest
