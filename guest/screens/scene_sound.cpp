// The scene's sound: up to three sound-effect banks with eight voice slots each, the music pair
// that cross-fades between its two slots, and the voice pair whose lines move their speaking
// sub-scenes' key tracks.
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE2(func_001B6630, 0x001B6630, 0x001B7A60);  // SoundBank constructor
GUEST_DECLARE2(func_001B62D0, 0x001B62D0, 0x001B7700);  // a bank file's load
GUEST_DECLARE_EU(func_001B5F90);  // an effect still playing
GUEST_DECLARE_EU(func_001B5E90);  // an effect stopped
GUEST_DECLARE_EU(func_001B5CF0);  // an effect issued
GUEST_DECLARE_EU(func_001CB090);  // the scene clock
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // a stream file on a free channel
GUEST_DECLARE2(func_001B75B0, 0x001B75B0, 0x001B88B0);  // a music channel's volume
GUEST_DECLARE_EU(func_001B7530);  // a voice channel's volume
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // a stream's loop, fade-in and start
GUEST_DECLARE2(func_001B8290, 0x001B8290, 0x001B9590);  // a stream playing
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // a stream stopped or faded out
GUEST_DECLARE2(func_00157FC0, 0x00157FC0, 0x00158B10);  // a key track's state

namespace {
constexpr u32 sound_banks = ScriptedScene::banks, sound_slots = 336, sound_slot_size = 12, sound_bank_slots = 8;
constexpr u32 sound_music_channel = 640, sound_voice_channel = 648, sound_speaker = 656, sound_serial = 664;
constexpr u32 sound_sub_scenes = 904, sound_sub_scene_count = 8;

// A bank index of the script, or -1 (logged once) beyond the three banks.
s32 sound_bank_index(u32 b) {
    if (b < 3) return (s32)b;
    static bool logged;
    if (!logged) log_line("guest", "scene sound: bank %u of 3; ignored", b);
    logged = true;
    return -1;
}

u32 sound_slot(u32 s, u32 bank, u32 i) { return s + sound_slots + 96 * bank + sound_slot_size * i; }

u32 sound_manager(GuestContext* ctx, u32 s) { return ScriptedScene::streams.get(ctx, s); }
u32 sound_channel(GuestContext* ctx, u32 s, s32 ch) { return ld<u32>(ctx, ld<u32>(ctx, sound_manager(ctx, s) + 4) + 4 * (u32)ch); }
u32 sound_channel_serial(GuestContext* ctx, u32 s, s32 ch) { return ld<u32>(ctx, sound_manager(ctx, s) + 16 + 4 * (u32)ch); }

// Stops channel `ch` at once (time 0 or less) or fades it out over `time` seconds.
void sound_stop(GuestContext* ctx, u32 s, s32 ch, f32 time, u32 self) {
    if (ch < 0) return;
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), time);
    call(ctx, func_001B8300, self, sound_channel(ctx, s, ch), f.at(0));
}

// The current voice slot: two slots.
u32 sound_voice(GuestContext* ctx, u32 s) {
    u32 v = ld<u16>(ctx, s + 638);
    return v > 1 ? 1 : v;
}

// The speaker's key track stands at the end of its keys, in state 5.
void sound_end_speech(GuestContext* ctx, u32 s, u32 i, u32 self) {
    s32 k = ld<s32>(ctx, s + sound_speaker + 4 * i);
    if (k < 0) return;
    st<s32>(ctx, s + sound_speaker + 4 * i, -1);
    if ((u32)k >= sound_sub_scene_count) {
        static bool logged;
        if (!logged) log_line("guest", "scene voice: speaker %d of %u; ignored", k, sound_sub_scene_count);
        logged = true;
        return;
    }
    u32 sub = ld<u32>(ctx, s + sound_sub_scenes + 4 * (u32)k);
    st<u32>(ctx, sub + 4116, 0);
    st<u16>(ctx, sub + 4124, 5);
    st<u16>(ctx, sub + 4120, ld<u16>(ctx, sub + 4122));
    call(ctx, func_00157FC0, self, sub, 5u);
}

// The scene clock as the unsigned stamp the slots compare.
u32 sound_stamp(f32 clock) {
    if (clock >= 2147483648.0f) return (u32)cvt_w_s(fsub(clock, 2147483648.0f)) | 0x80000000u;
    return (u32)cvt_w_s(clock);
}
}  // namespace

GUEST_FUNCTION_EU(0x001A2810, 0x90, func_001A2810) {
    u32 s = arg<0>(ctx), file = arg<1>(ctx);
    s32 b = sound_bank_index(arg<2>(ctx));
    if (b < 0) return;
    u32 bank = call(ctx, func_00100670, self, 76u);
    if (bank == 0) fatal(ctx, "scene sound bank (func_001A2810): no memory for a 76-byte sound bank");
    call(ctx, func_001B6630, self, bank);
    st<u32>(ctx, s + sound_banks + 4 * (u32)b, bank);
    vcall(ctx, bank, 72, 12, self, 8u);
    call(ctx, func_001B62D0, self, bank, file, -1);
}

GUEST_FUNCTION_EU(0x001A2620, 0x1F0, func_001A2620) {
    u32 s = arg<0>(ctx), sound = arg<1>(ctx), volume = arg<2>(ctx), pan = arg<3>(ctx);
    s32 b = sound_bank_index(arg<4>(ctx)), wanted = arg<5, s32>(ctx);
    if (b < 0) return;
    u32 bank = ld<u32>(ctx, s + sound_banks + 4 * (u32)b);
    if (bank == 0) return;
    u32 slot;
    if (wanted >= 0) {
        slot = (u32)wanted;
        if (slot >= sound_bank_slots) {
            static bool logged;
            if (!logged) log_line("guest", "scene sound: effect slot %u of 8; ignored", slot);
            logged = true;
            return;
        }
    } else {
        // The first free or ended slot, else the one started earliest.
        u32 oldest = 0xFFFFFFFFu;
        s32 candidate = -1, taken = -1;
        for (u32 i = 0; i < sound_bank_slots; ++i) {
            poll(ctx);
            u32 e = sound_slot(s, (u32)b, i);
            s32 handle = ld<s32>(ctx, e);
            if (handle == -1 || call(ctx, func_001B5F90, self, bank, handle) == 0) {
                taken = (s32)i;
                break;
            }
            if (ld<u32>(ctx, e + 4) < oldest) {
                oldest = ld<u32>(ctx, e + 4);
                candidate = (s32)i;
            }
        }
        slot = (u32)(taken >= 0 ? taken : candidate >= 0 ? candidate : 0);
    }
    u32 e = sound_slot(s, (u32)b, slot);
    if (call(ctx, func_001B5F90, self, bank, ld<s32>(ctx, e)) != 0) call(ctx, func_001B5E90, self, bank, ld<s32>(ctx, e), 250u);
    st<u32>(ctx, e + 8, sound);
    call(ctx, func_001CB090, self, s);
    st<u32>(ctx, e + 4, sound_stamp(ret_f_of(ctx)));
    u32 voice = ld<u16>(ctx, bank + 26) + slot;
    st<u32>(ctx, e, voice << 16 | sound);
    call(ctx, func_001B5CF0, self, bank, voice, sound, volume, pan);
}

GUEST_FUNCTION_EU(0x001A2560, 0xC0, func_001A2560) {
    u32 s = arg<0>(ctx), sound = arg<1>(ctx);
    s32 b = sound_bank_index(arg<2>(ctx)), wanted = arg<3, s32>(ctx);
    if (b < 0) return;
    u32 bank = ld<u32>(ctx, s + sound_banks + 4 * (u32)b);
    if (bank == 0) return;
    s32 slot = wanted;
    if (slot < 0) {
        for (u32 i = 0; i < sound_bank_slots && slot < 0; ++i) {
            poll(ctx);
            if (ld<u32>(ctx, sound_slot(s, (u32)b, i) + 8) == sound) slot = (s32)i;
        }
        if (slot < 0) return;
    } else if ((u32)slot >= sound_bank_slots) {
        static bool logged;
        if (!logged) log_line("guest", "scene sound: effect slot %d of 8; ignored", slot);
        logged = true;
        return;
    }
    u32 e = sound_slot(s, (u32)b, (u32)slot);
    call(ctx, func_001B5E90, self, bank, ld<s32>(ctx, e), 250u);
    st<s32>(ctx, e, -1);
}

GUEST_FUNCTION_EU(0x001A2360, 0x200, func_001A2360) {
    u32 s = arg<0>(ctx), file_word = arg<1>(ctx), repeat = arg<2>(ctx);
    f32 fade = arg_f<0>(ctx);
    u32 old = ld<u16>(ctx, s + 636) & 1;
    if (s32 ch = ld<s32>(ctx, s + sound_music_channel + 4 * old); ch != -1) {
        // The previous piece fades out over at least 0.1 s.
        const f32 shortest = 0.1f;
        sound_stop(ctx, s, ch, fade <= shortest ? shortest : fade, self);
        st<s32>(ctx, s + sound_music_channel + 4 * old, -1);
    }
    u32 now = ~old & 1;
    st<u16>(ctx, s + 636, (u16)now);
    if (s32 ch = ld<s32>(ctx, s + sound_music_channel + 4 * now); ch != -1) sound_stop(ctx, s, ch, 0.0f, self);
    s32 ch = (s32)call(ctx, func_001B76E0, self, sound_manager(ctx, s), ld<u32>(ctx, file_word));
    st<s32>(ctx, s + sound_music_channel + 4 * now, ch);
    st<u32>(ctx, s + 628 + 4 * now, repeat);
    if (ch < 0) return;
    call(ctx, func_001B75B0, self, sound_manager(ctx, s), ch, ld_f(ctx, s + 672));
    call(ctx, func_001B84F0, self, sound_channel(ctx, s, ch), repeat != 0 ? 1u : 0u, fade);
}

GUEST_FUNCTION_EU(0x001A22D0, 0x90, func_001A22D0) {
    u32 s = arg<0>(ctx), m = ld<u16>(ctx, s + 636) & 1;
    s32 ch = ld<s32>(ctx, s + sound_music_channel + 4 * m);
    if (ch == -1) return;
    sound_stop(ctx, s, ch, arg_f<0>(ctx), self);
    st<s32>(ctx, s + sound_music_channel + 4 * m, -1);
}

GUEST_FUNCTION_EU(0x001A22B0, 0x20, func_001A22B0) {
    u32 s = arg<0>(ctx);
    st<u32>(ctx, s + 628 + 4 * (ld<u16>(ctx, s + 636) & 1), arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001A3EF0, 0x10, func_001A3EF0) { st_f(ctx, arg<0>(ctx) + 672, arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x001A3EE0, 0x10, func_001A3EE0) { st_f(ctx, arg<0>(ctx) + 676, arg_f<0>(ctx)); }

GUEST_FUNCTION_EU(0x001A20C0, 0x110, func_001A20C0) {
    u32 s = arg<0>(ctx), v = sound_voice(ctx, s);
    s32 ch = ld<s32>(ctx, s + sound_voice_channel + 4 * v);
    if (ch == -1) return;
    // A channel taken over by another request is no longer this line's to stop.
    if (ch >= 0 && sound_channel_serial(ctx, s, ch) == ld<u32>(ctx, s + sound_serial + 4 * v)) sound_stop(ctx, s, ch, 0.0f, self);
    st<s32>(ctx, s + sound_voice_channel + 4 * v, -1);
    sound_end_speech(ctx, s, v, self);
}

GUEST_FUNCTION_EU(0x001A21D0, 0xE0, func_001A21D0) {
    u32 s = arg<0>(ctx), file_word = arg<1>(ctx), speaker = arg<2>(ctx);
    call(ctx, func_001A20C0, self, s);
    u32 v = sound_voice(ctx, s);
    st<u32>(ctx, s + sound_speaker + 4 * v, speaker);
    s32 ch = (s32)call(ctx, func_001B76E0, self, sound_manager(ctx, s), ld<u32>(ctx, file_word));
    st<s32>(ctx, s + sound_voice_channel + 4 * v, ch);
    st<u32>(ctx, s + sound_serial + 4 * v, ld<u32>(ctx, sound_manager(ctx, s) + 16 + 4 * (u32)ch));
    if (ch < 0) return;
    call(ctx, func_001B7530, self, sound_manager(ctx, s), ch, ld_f(ctx, s + 676));
    call(ctx, func_001B84F0, self, sound_channel(ctx, s, ch), 0u, 0.0f);
}

GUEST_FUNCTION_EU(0x001A1F90, 0x130, func_001A1F90) {
    u32 s = arg<0>(ctx);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        s32 ch = ld<s32>(ctx, s + sound_voice_channel + 4 * i);
        if (ch == -1) continue;
        u32 playing = ch >= 0 ? call(ctx, func_001B8290, self, sound_channel(ctx, s, ch)) : 0u;
        if (playing != 0 && sound_channel_serial(ctx, s, ch) == ld<u32>(ctx, s + sound_serial + 4 * i)) continue;
        sound_end_speech(ctx, s, i, self);
        sound_stop(ctx, s, ch, 0.0f, self);
        st<s32>(ctx, s + sound_voice_channel + 4 * i, -1);
    }
}

}  // namespace guest
