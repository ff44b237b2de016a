// The tracked sound bank: plays a loaded bank's effects, panned by a horizontal position, and keeps
// a table of tracked voices that its per-frame step stops once their owner stops asking for them.
#include "guest/factory_methods_a/tracked_sound_bank.h"

namespace guest {

// Plays a bank's effects at a pan worked out from a position, and tracks keyed voices in a heap
// table so that a key already playing is not started twice. func_001EEE30 and func_001EEA50 set
// the entry count, build the table and start the task embedded in the bank. The task's step,
// func_001EEB10, then stops voices that func_001EEC00 has not renewed since the step before.
// Closing or destroying the bank drops the table and ends the task. The last functions turn a
// pointer into the bank's base parts back into the bank and jump on.
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100430);     // game heap array release
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE_EU(func_0013AA20);  // the scheduler's top-level list
GUEST_DECLARE_EU(func_0013A4F0);  // start a task at the top level
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_001B6630, 0x001B6630, 0x001B7A60);  // SoundBank constructor
GUEST_DECLARE_EU(func_001B6550);  // SoundBank destructor
GUEST_DECLARE_EU(func_001B5C90);  // share another bank's driver bank
GUEST_DECLARE_EU(func_001B6510);  // set the voice slot count
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // play a sound effect
GUEST_DECLARE_EU(func_001B5C20);  // mark a voice slot busy
GUEST_DECLARE_EU(func_001B5E20);  // stop every voice
GUEST_DECLARE_EU(func_001B5E90);  // stop one voice

namespace {

using namespace TrackedSoundBank;

// Run after both base constructors, and again first in the destructor, so that virtual calls made
// from there on reach this class.
void tracked_tables(GuestContext* ctx, u32 bank) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, bank + table_words[i], tables[i]);  // no poll: four words
}

// The voice table; a bank whose array was never allocated has no entries.
u32 tracked_count(GuestContext* ctx, u32 bank) { return voices.get(ctx, bank) != 0 ? voice_count.get(ctx, bank) : 0; }
// There is no range check, so i must be below tracked_count.
u32 tracked_voice(GuestContext* ctx, u32 bank, u32 i) { return voices.get(ctx, bank) + TrackedVoice::size * i; }

// A key of -1 marks a free entry. The kept flag is left alone, and callers clear it themselves.
void tracked_free(GuestContext* ctx, u32 v) {
    TrackedVoice::key.set(ctx, v, -1);
    TrackedVoice::handle.set(ctx, v, -1);
    TrackedVoice::countdown.set(ctx, v, 0);
}

void tracked_build_and_start(GuestContext* ctx, u32 bank, u32 ra) {
    second_count.set(ctx, bank, 0);
    u32 n = voice_count.get(ctx, bank);
    // The 16 extra bytes lie in front of the first entry, which is why tracked_drop_voices
    // releases the array address minus 16.
    u32 block = call(ctx, func_00100530, ra, n * TrackedVoice::size + 16);
    u32 first = 0;
    // 0x001EEAF0 is func_001EEAF0, run on each entry to mark it free. If the allocation fails,
    // voices stays 0 and tracked_count reports no entries even though voice_count is set.
    if (block != 0) first = call(ctx, func_00102580, ra, block, 0x001EEAF0u, 0u, TrackedVoice::size, n);
    voices.set(ctx, bank, first);
    call(ctx, func_0013A4F0, ra, call(ctx, func_0013AA20, ra), bank + task);
}

void tracked_drop_voices(GuestContext* ctx, u32 bank, u32 ra) {
    u32 array = voices.get(ctx, bank);
    // Clearing the pointer and counts below makes a second drop harmless, as when a closed bank is
    // later destroyed.
    if (array != 0) call(ctx, func_00100430, ra, array - 16);
    voices.set(ctx, bank, 0);
    voice_count.set(ctx, bank, 0);
    second_count.set(ctx, bank, 0);
}

// The pan of a horizontal position: -w at the left (0), the centre 63, +w 126, beyond 127.
u32 tracked_pan(GuestContext* ctx, u32 bank, u32 position) {
    f32 q = fdiv(ld_f(ctx, position), pan_half_width.get(ctx, bank));
    f32 p = fadd(63.0f, fmul(63.0f, q));
    // Two half widths to the left give 63 - 126 = -63, raised to 0; three to the right give 63 +
    // 189 = 252, cut to 127.
    p = fmax_(p, 0.0f);
    if (!(p <= 127.0f)) p = 127.0f;
    return (u32)cvt_w_s(p);
}

}  // namespace

GUEST_FUNCTION_EU(0x001EE7F0, 0x10, func_001EE7F0) {}

GUEST_FUNCTION_EU(0x001EE800, 0x10, func_001EE800) { ret(ctx, 0x004A9058u); }

GUEST_FUNCTION_EU(0x001EE810, 0xC0, func_001EE810) {
    u32 bank = arg<0>(ctx), flags = arg<1>(ctx);
    if (bank == 0) return ret(ctx, 0);
    tracked_tables(ctx, bank);
    tracked_drop_voices(ctx, bank, self);
    // The task is ended before its destructor runs, and the SoundBank base goes last, the reverse
    // of construction.
    call(ctx, func_00139AB0, self, bank + task);
    call(ctx, func_00139F30, self, bank + task, 0u);
    call(ctx, func_001B6550, self, bank, 0u);
    // The low halfword is read as signed: 1 also releases the bank's memory, while 0 and 0xFFFF
    // (-1) leave it to the caller.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, bank);
    ret(ctx, bank);
}

GUEST_FUNCTION_EU(0x001EE8D0, 0x80, func_001EE8D0) {
    u32 bank = arg<0>(ctx), key = arg<1>(ctx);
    ret(ctx, call(ctx, func_001EEC70, self, bank, key, 127u, tracked_pan(ctx, bank, arg<2>(ctx))));
}

GUEST_FUNCTION_EU(0x001EE950, 0x80, func_001EE950) {
    u32 bank = arg<0>(ctx), sound = arg<1>(ctx);
    // This plays directly and enters nothing in the voice table, so the step does not stop the
    // sound.
    ret(ctx, call(ctx, func_001B5FF0, self, bank, sound, 127u, tracked_pan(ctx, bank, arg<2>(ctx))));
}

GUEST_FUNCTION_EU(0x001EE9D0, 0x80, func_001EE9D0) {
    u32 bank = arg<0>(ctx);
    call(ctx, func_001B5E20, self, bank);
    for (u32 i = 0; i < tracked_count(ctx, bank); ++i) {
        poll(ctx);
        u32 v = tracked_voice(ctx, bank, i);
        // The voices are already stopped, so the entries must be freed too, or the step would
        // later act on old handles.
        tracked_free(ctx, v);
        TrackedVoice::kept.set(ctx, v, 0);
    }
}

GUEST_FUNCTION_EU(0x001EEA50, 0xA0, func_001EEA50) {
    u32 bank = arg<0>(ctx), source = arg<1>(ctx);
    call(ctx, func_001B5C90, self, bank, source);
    // The count has to be set before the build, which sizes the table from it. The entries are
    // this bank's own, not shared with the source.
    voice_count.set(ctx, bank, voice_count.get(ctx, source));
    tracked_build_and_start(ctx, bank, self);
}

GUEST_FUNCTION_EU(0x001EEAF0, 0x20, func_001EEAF0) {
    u32 v = arg<0>(ctx);
    tracked_free(ctx, v);
    TrackedVoice::kept.set(ctx, v, 0);
    ret(ctx, v);
}

GUEST_FUNCTION_EU(0x001EEB10, 0xF0, func_001EEB10) {
    u32 bank = arg<0>(ctx);
    for (u32 i = 0; i < tracked_count(ctx, bank); ++i) {
        poll(ctx);
        u32 v = tracked_voice(ctx, bank, i);
        if (TrackedVoice::key.get(ctx, v) == -1) continue;
        s32 left = TrackedVoice::countdown.get(ctx, v);
        // A new voice starts with countdown 2 and kept 1. The first step only lowers the countdown
        // to 1; the second brings it to 0, finds kept set and clears it; the third stops the voice
        // unless it was renewed in between.
        if (left != 0) {
            TrackedVoice::countdown.set(ctx, v, left - 1);
            if (left - 1 != 0) continue;
        }
        if (TrackedVoice::kept.get(ctx, v) == 0) {
            call(ctx, func_001B5E90, self, bank, (u32)TrackedVoice::handle.get(ctx, v), 1u);
            tracked_free(ctx, v);
        }
        TrackedVoice::kept.set(ctx, v, 0);
    }
}

GUEST_FUNCTION_EU(0x001EEC00, 0x70, func_001EEC00) {
    u32 bank = arg<0>(ctx);
    s32 key = arg<1, s32>(ctx);
    for (u32 i = 0; i < tracked_count(ctx, bank); ++i) {
        poll(ctx);
        u32 v = tracked_voice(ctx, bank, i);
        // A renewal counts once per step. The result 0 means either that no entry has the key or
        // that it is already marked kept.
        if (TrackedVoice::key.get(ctx, v) == key && TrackedVoice::kept.get(ctx, v) == 0) {
            TrackedVoice::kept.set(ctx, v, 1);
            return ret(ctx, 1);
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x001EEC70, 0x170, func_001EEC70) {
    u32 bank = arg<0>(ctx), volume = arg<2>(ctx), pan = arg<3>(ctx);
    s32 key = arg<1, s32>(ctx);
    u32 n = tracked_count(ctx, bank);
    if (second_count.get(ctx, bank) >= voice_count.get(ctx, bank)) return ret(ctx, 0);
    u32 free_voice = 0;
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 v = tracked_voice(ctx, bank, i);
        if (TrackedVoice::key.get(ctx, v) == -1) {
            free_voice = v;
            break;
        }
    }
    // With no free entry the call ends here, before any key is compared.
    if (free_voice == 0) return ret(ctx, 0);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 v = tracked_voice(ctx, bank, i);
        // A key already in the table returns its present handle, without restarting the sound or
        // setting its kept flag.
        if (TrackedVoice::key.get(ctx, v) == key) return ret(ctx, TrackedVoice::handle.get(ctx, v));
    }
    // The low byte of the key selects the sound, but the whole key identifies the voice: 0x105 and
    // 0x205 both play sound 5 and are tracked apart.
    u32 h = call(ctx, func_001B5FF0, self, bank, (u32)key & 0xFF, volume, pan);
    // When nothing was started the entry stays free and 0 is returned.
    if (h != 0) {
        TrackedVoice::key.set(ctx, free_voice, key);
        TrackedVoice::handle.set(ctx, free_voice, (s32)h);
        TrackedVoice::countdown.set(ctx, free_voice, 2);
        TrackedVoice::kept.set(ctx, free_voice, 1);
        call(ctx, func_001B5C20, self, bank, h);
    }
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x001EEDE0, 0x50, func_001EEDE0) {
    u32 bank = arg<0>(ctx);
    tracked_drop_voices(ctx, bank, self);
    call(ctx, func_00139AB0, self, bank + task);
}

GUEST_FUNCTION_EU(0x001EEE30, 0xA0, func_001EEE30) {
    u32 bank = arg<0>(ctx), count = arg<1>(ctx);
    call(ctx, func_001B6510, self, bank, count);
    voice_count.set(ctx, bank, (u16)count);
    tracked_build_and_start(ctx, bank, self);
}

GUEST_FUNCTION_EU(0x001EEED0, 0x70, func_001EEED0) {
    u32 bank = arg<0>(ctx);
    call(ctx, func_001B6630, self, bank);
    call(ctx, func_0013A040, self, bank + task, task_priority);
    tracked_tables(ctx, bank);
    voice_count.set(ctx, bank, 0);
    second_count.set(ctx, bank, 0);
    // A null table makes the first tracked_drop_voices skip the release, even if the bank was
    // never loaded.
    voices.set(ctx, bank, 0);
    ret(ctx, bank);
}

// Entries through the Task base's tables.
GUEST_FUNCTION_EU(0x001EEF40, 0x10, func_001EEF40) {
    // A0 holds the address of a base part 80 bytes into the bank. The jump leaves the other
    // arguments as they are, so the destructor still sees its flags.
    set_reg(ctx, A0, arg<0>(ctx) - 80);
    jump(ctx, func_001EE810);
}
GUEST_FUNCTION_EU(0x001EEF50, 0x10, func_001EEF50) {
    set_reg(ctx, A0, arg<0>(ctx) - 100);
    jump(ctx, func_001EE810);
}
GUEST_FUNCTION_EU(0x001EEF60, 0x10, func_001EEF60) {
    set_reg(ctx, A0, arg<0>(ctx) - 76);
    jump(ctx, func_001EEB10);
}
GUEST_FUNCTION_EU(0x001EEF70, 0x10, func_001EEF70) {
    set_reg(ctx, A0, arg<0>(ctx) - 76);
    jump(ctx, func_001EE7F0);
}
GUEST_FUNCTION_EU(0x001EEF80, 0x10, func_001EEF80) {
    set_reg(ctx, A0, arg<0>(ctx) - 76);
    jump(ctx, func_001EE800);
}
GUEST_FUNCTION_EU(0x001EEF90, 0x10, func_001EEF90) {
    set_reg(ctx, A0, arg<0>(ctx) - 76);
    jump(ctx, func_001EE810);
}

}  // namespace guest
