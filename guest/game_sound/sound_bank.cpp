// SoundBank: the game's handle on one bank of sound effects held by the IOP driver, with a ring
// of voice slots, a per-frame cap on requests, and the options' effect volume and mono pan; and
// the loading of a bank file into the driver, with the driver's start.
#include "guest/game_sound/game_sound.h"
#include "guest/menu_screens/options_record.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

namespace {
constexpr u32 sound_bank_voices = 256;  // each bank's range of voice numbers

u32 sound_bank_slot(u32 bank, u32 i) { return bank + SoundBank::slots + 4 * i; }
u32 sound_bank_sound_id(GuestContext* ctx, u32 bank, u32 sound) {
    return ((u32)SoundBank::bank_id.get(ctx, bank) << 16) + sound;
}
void sound_bank_clear_slots(GuestContext* ctx, u32 bank, u32 count) {
    for (u32 i = 0; i < count && i < SoundBank::slot_capacity; ++i) {
        poll(ctx);
        st<u32>(ctx, sound_bank_slot(bank, i), 0);
    }
}
// A slot index from a voice number; callers keep to the bank's range, and the record holds eight.
bool sound_bank_slot_index(GuestContext* ctx, u32 bank, u32 voice, u32* index) {
    u32 i = (u16)(voice - SoundBank::first_voice.get(ctx, bank));
    if (KV_LIKELY(i < SoundBank::slot_capacity)) {
        *index = i;
        return true;
    }
    static bool logged;
    if (!logged) log_line("sound", "voice %u lies outside the bank's eight slots: the request is not recorded", voice);
    logged = true;
    return false;
}
// The voice ranges the live banks hold, one bit per 256 voices. No live bank (the count at 0, as
// at start) means no range is held, whatever a previous run left here.
u32 sound_bank_ranges[8];
u32 sound_bank_first_free_range(GuestContext*, u16 live) {
    if (live == 0) __builtin_memset(sound_bank_ranges, 0, sizeof sound_bank_ranges);
    for (u32 r = 0; r < 256; ++r) {  // no poll: host bits
        if ((sound_bank_ranges[r / 32] >> (r % 32) & 1) == 0) {
            sound_bank_ranges[r / 32] |= 1u << (r % 32);
            return r;
        }
    }
    return live;  // every range held: the live-count rule
}
void sound_bank_forget(GuestContext* ctx, u32 bank) {
    u32 r = SoundBank::first_voice.get(ctx, bank) / sound_bank_voices;
    sound_bank_ranges[r / 32] &= ~(1u << (r % 32));
}
// Deletes the bank's reader through its table at +16.
void sound_bank_drop_reader(GuestContext* ctx, u32 bank, u32 self) {
    u32 reader = SoundBank::reader.get(ctx, bank);
    if (reader != 0) gs_delete(ctx, reader, BankReader::table.offset, self);
    SoundBank::reader.set(ctx, bank, 0);
}
}  // namespace

// Constructor: the first voice number is the lowest 256-voice range that no live bank holds
// (the live count times 256, as long as no bank in the middle has gone), so two live banks never
// share their voices.
// The Japanese copy lies 0x1430 higher, as the sound effect request's does, and takes the European
// size. The live bank count has no Japanese address, so the Japanese construction ends at it.
GUEST_FUNCTION2(0x001B6630, 0x50, 0x001B7A60, 0x50, func_001B6630) {
    u32 bank = arg<0>(ctx);
    SoundBank::table.set(ctx, bank, SoundBank::vt);
    SoundBank::ready.set(ctx, bank, 0);
    SoundBank::bank_id.set(ctx, bank, -1);
    SoundBank::data_handle.set(ctx, bank, -1);
    SoundBank::image.set(ctx, bank, 0);
    SoundBank::reader.set(ctx, bank, 0);
    SoundBank::load_state.set(ctx, bank, 0);
    SoundBank::shared.set(ctx, bank, 0);
    const u32 count = eu_data(ctx, gs_live_banks, "the live sound bank count");
    u16 live = ld<u16>(ctx, count);
    SoundBank::first_voice.set(ctx, bank, (u16)(sound_bank_first_free_range(ctx, live) * sound_bank_voices));
    st<u16>(ctx, count, (u16)(live + 1));
    ret(ctx, bank);
}

GUEST_FUNCTION_EU(0x001B6550, 0xE0, func_001B6550) {
    u32 bank = arg<0>(ctx), flags = arg<1>(ctx);
    if (bank == 0) return ret(ctx, 0);
    SoundBank::table.set(ctx, bank, SoundBank::vt);
    st<u16>(ctx, gs_live_banks, (u16)(ld<u16>(ctx, gs_live_banks) - 1));
    sound_bank_forget(ctx, bank);
    if (SoundBank::shared.get(ctx, bank) == 0) {
        // A bank destroyed while it uploads (states 3 to 6) holds the upload lock: let it go, or
        // every later load would wait in state 2 for good.
        u16 state = SoundBank::load_state.get(ctx, bank);
        if (SoundBank::reader.get(ctx, bank) != 0 && state >= 3 && state <= 6) st<u8>(ctx, gs_upload_lock, 0);
        sound_bank_drop_reader(ctx, bank, self);
        call(ctx, func_00100430, self, SoundBank::image.get(ctx, bank));
        SoundBank::image.set(ctx, bank, 0);
        if (SoundBank::data_handle.get(ctx, bank) != -1)
            call(ctx, func_00242BE8, self, (u32)SoundBank::data_handle.get(ctx, bank));
        if (SoundBank::bank_id.get(ctx, bank) != -1)
            call(ctx, func_00242DB0, self, (u32)SoundBank::bank_id.get(ctx, bank));
    }
    SoundBank::shared.set(ctx, bank, 0);
    SoundBank::data_handle.set(ctx, bank, -1);
    SoundBank::bank_id.set(ctx, bank, -1);
    SoundBank::ready.set(ctx, bank, 0);
    gs_free_by_flags(ctx, bank, flags, self);
    ret(ctx, bank);
}

GUEST_FUNCTION_EU(0x001B6510, 0x40, func_001B6510) {
    u32 bank = arg<0>(ctx);
    SoundBank::slot_count.set(ctx, bank, (u16)arg<1>(ctx));
    SoundBank::ring.set(ctx, bank, 0);
    sound_bank_clear_slots(ctx, bank, SoundBank::slot_capacity);
    SoundBank::reserved.set(ctx, bank, 0);
    SoundBank::ready.set(ctx, bank, 1);
}

// A view of another bank's driver data: its own voices, the source's ids, never unloaded.
GUEST_FUNCTION_EU(0x001B5C90, 0x60, func_001B5C90) {
    u32 bank = arg<0>(ctx), source = arg<1>(ctx);
    SoundBank::shared.set(ctx, bank, 1);
    SoundBank::bank_id.set(ctx, bank, SoundBank::bank_id.get(ctx, source));
    SoundBank::data_handle.set(ctx, bank, SoundBank::data_handle.get(ctx, source));
    SoundBank::slot_count.set(ctx, bank, SoundBank::slot_count.get(ctx, source));
    SoundBank::load_state.set(ctx, bank, 7);
    SoundBank::ring.set(ctx, bank, 0);
    sound_bank_clear_slots(ctx, bank, SoundBank::slot_capacity);
    SoundBank::reserved.set(ctx, bank, 0);
}

// Issue on an explicit voice: the frame's cap, the options' volume and mono pan, the old sound of
// the slot stopped first.
GUEST_FUNCTION_EU(0x001B5CF0, 0x130, func_001B5CF0) {
    u32 bank = arg<0>(ctx), voice = arg<1>(ctx), sound = arg<2>(ctx), volume = arg<3>(ctx), pan = arg<4>(ctx);
    if (sound == 0) return ret(ctx, 0);
    u16 stamp = ld<u16>(ctx, gs_frame_stamp);
    if (SoundBank::stamp.get(ctx, bank) != stamp) {
        SoundBank::stamp.set(ctx, bank, stamp);
        SoundBank::requests.set(ctx, bank, 0);
    }
    u16 count = SoundBank::requests.get(ctx, bank);
    SoundBank::requests.set(ctx, bank, (u16)(count + 1));
    if (count >= SoundBank::slot_count.get(ctx, bank)) return ret(ctx, 0);
    u32 options = call(ctx, func_002C5110, self);
    call(ctx, func_002C5250, self, options);
    s32 scaled = cvt_w_s(fmul(cvt_s_w((s32)volume), ret_f_of(ctx)));
    if (OptionsRecord::output_mode.get(ctx, options) == 1) pan = 63;
    u32 index;
    if (!sound_bank_slot_index(ctx, bank, voice, &index)) return ret(ctx, 0);
    u32 id = sound_bank_sound_id(ctx, bank, sound);
    u32 old = ld<u32>(ctx, sound_bank_slot(bank, index));
    if (old != 0) call(ctx, func_00243120, self, old, voice, 0u);
    call(ctx, func_00242FA0, self, id, voice, (u32)scaled, pan);
    st<u32>(ctx, sound_bank_slot(bank, index), id);
    ret(ctx, 1);
}

// Play on the ring's slot; the ring moves on to the next slot that is not reserved.
GUEST_FUNCTION2(0x001B5FF0, 0xD0, 0x001B7420, 0xD0, func_001B5FF0) {
    u32 bank = arg<0>(ctx), sound = arg<1>(ctx), volume = arg<2>(ctx), pan = arg<3>(ctx);
    if (sound == 0 || SoundBank::bank_id.get(ctx, bank) == -1) return ret(ctx, 0);
    u32 voice = (u16)(SoundBank::first_voice.get(ctx, bank) + SoundBank::ring.get(ctx, bank));
    if ((call(ctx, func_001B5CF0, self, bank, voice, sound, volume, pan) & 0xFF) != 1) return ret(ctx, 0);
    u32 slots = SoundBank::slot_count.get(ctx, bank);
    u32 ring = SoundBank::ring.get(ctx, bank);
    for (u32 tries = 1;; ++tries) {
        poll(ctx);
        ring = slots != 0 ? (ring + 1) % slots : ring + 1;
        if (slots < tries) break;
        if (((SoundBank::reserved.get(ctx, bank) >> (ring & 7)) & 1) == 0) break;
    }
    SoundBank::ring.set(ctx, bank, (u16)ring);
    ret(ctx, (voice << 16) | (u16)sound);
}

// Stop one effect by its handle (the slot of its voice is cleared), or the whole bank for 0.
GUEST_FUNCTION_EU(0x001B5E90, 0x100, func_001B5E90) {
    u32 bank = arg<0>(ctx), handle = arg<1>(ctx), parameter = arg<2>(ctx);
    if (SoundBank::bank_id.get(ctx, bank) == -1) return;
    u32 slots = SoundBank::slot_count.get(ctx, bank);
    if (handle == 0) {
        call(ctx, func_00243528, self, (u32)(u16)SoundBank::bank_id.get(ctx, bank), parameter);
        sound_bank_clear_slots(ctx, bank, slots);
        SoundBank::reserved.set(ctx, bank, 0);
        return;
    }
    u32 key = ((u32)SoundBank::bank_id.get(ctx, bank) << 16) | (handle & 0xFFFF);
    u32 voice = (handle >> 16) & 0x7FFF;
    for (u32 i = 0; i < slots && i < SoundBank::slot_capacity; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, sound_bank_slot(bank, i)) != key) continue;
        call(ctx, func_00243120, self, key, voice, parameter);
        // The slot that goes is the one of the handle's own voice when it still plays the sound,
        // so a second voice playing the same sound keeps its slot.
        u32 index = i, own;
        if (sound_bank_slot_index(ctx, bank, voice, &own) && ld<u32>(ctx, sound_bank_slot(bank, own)) == key) index = own;
        SoundBank::reserved.set(ctx, bank, (u8)(SoundBank::reserved.get(ctx, bank) & ~(1u << index)));
        st<u32>(ctx, sound_bank_slot(bank, index), 0);
        return;
    }
}

GUEST_FUNCTION_EU(0x001B5E20, 0x70, func_001B5E20) {
    u32 bank = arg<0>(ctx), parameter = arg<1>(ctx);
    if (SoundBank::bank_id.get(ctx, bank) != -1)
        call(ctx, func_00243528, self, (u32)(u16)SoundBank::bank_id.get(ctx, bank), parameter);
    sound_bank_clear_slots(ctx, bank, SoundBank::slot_count.get(ctx, bank));
    SoundBank::reserved.set(ctx, bank, 0);
}

// Query: command 85, then the main thread polls until the driver has answered.
GUEST_FUNCTION_EU(0x001B5F90, 0x60, func_001B5F90) {
    u32 bank = arg<0>(ctx), handle = arg<1>(ctx);
    Frame f(ctx, 16);
    u32 word = f.at(0);
    u32 r = call(ctx, func_00242EC8, self, ((u32)SoundBank::bank_id.get(ctx, bank) << 16) + (handle & 0xFFFF),
                 (handle >> 16) & 0xFFFF);
    st<u32>(ctx, word, r);
    while ((s32)call(ctx, func_00241010, self, word) < 0) {
        poll(ctx);
    }
    ret(ctx, ld<u32>(ctx, word) == 1 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x001B5C20, 0x70, func_001B5C20) {
    u32 bank = arg<0>(ctx);
    u32 key = ((u32)SoundBank::bank_id.get(ctx, bank) << 16) + (arg<1>(ctx) & 0xFFFF);
    u32 slots = SoundBank::slot_count.get(ctx, bank);
    for (u32 i = 0; i < slots && i < SoundBank::slot_capacity; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, sound_bank_slot(bank, i)) == key)
            SoundBank::reserved.set(ctx, bank, (u8)(SoundBank::reserved.get(ctx, bank) | (1u << i)));
    }
}

// ---- Loading ---------------------------------------------------------------------------------------

// Load start: the file opened through a ResourcePackage reader and read into a heap image.
GUEST_FUNCTION2(0x001B62D0, 0xE0, 0x001B7700, 0xE0, func_001B62D0) {
    u32 bank = arg<0>(ctx), name = arg<1>(ctx), argument = arg<2>(ctx);
    u32 reader = gs_alloc_checked(ctx, func_00100670, BankReader::size_of, self, "func_001B62D0");
    call(ctx, func_00157630, self, reader);
    BankReader::table.set(ctx, reader, ResourcePackage::vt_package);
    BankReader::offsets.set(ctx, reader, 0);
    BankReader::base.set(ctx, reader, 0);
    BankReader::word28.set(ctx, reader, 0);
    BankReader::half32.set(ctx, reader, 0);
    BankReader::half34.set(ctx, reader, 0);
    SoundBank::reader.set(ctx, bank, reader);
    vcall(ctx, reader, BankReader::table.offset, BankReader::slot_open, self, name);
    u32 size = vcall(ctx, reader, BankReader::table.offset, BankReader::slot_size, self);
    u32 image = call(ctx, func_00100320, self, size);
    SoundBank::image.set(ctx, bank, image);
    vcall(ctx, reader, BankReader::table.offset, BankReader::slot_read, self, image, 0u, 0u);
    SoundBank::load_state.set(ctx, bank, 1);
    SoundBank::upload_argument.set(ctx, bank, (s32)argument);
}

// One step of the load: read, upload the sound data (one bank at a time), register the header.
// The upload lock byte has no known Japanese address.
static u32 sound_bank_upload_lock(GuestContext* ctx) { return eu_data(ctx, gs_upload_lock, "gs_upload_lock"); }

GUEST_FUNCTION2(0x001B60C0, 0x210, 0x001B74F0, 0x210, func_001B60C0) {
    u32 bank = arg<0>(ctx);
    u32 reader = SoundBank::reader.get(ctx, bank);
    if (reader == 0) return ret(ctx, 0);
    u32 state = SoundBank::load_state.get(ctx, bank);
    if (state >= 7) return ret(ctx, 1);
    // The states' entries, as the table at 0x495A70 dispatches them.
    if (entry == self + 0x48) state = 1;
    else if (entry == self + 0x7C) state = 2;
    else if (entry == self + 0xC4) state = 3;
    else if (entry == self + 0x128) state = 4;
    else if (entry == self + 0x140) state = 5;
    else if (entry == self + 0x16C) state = 6;
    else if (entry == self + 0x1EC) state = 0;
    Frame f(ctx, 48);
    u32 reply = f.at(0);
    auto entry_of = [&](u32 n) {
        return BankReader::base.get(ctx, reader) + ld<u32>(ctx, BankReader::offsets.get(ctx, reader) + 4 * n);
    };
    switch (state) {
    case 1:
        if (vcall(ctx, reader, BankReader::table.offset, BankReader::slot_pending, self) != 0) return ret(ctx, 1);
        vcall(ctx, reader, BankReader::table.offset, BankReader::slot_close, self);
        SoundBank::load_state.set(ctx, bank, 2);
        [[fallthrough]];
    case 2: {
        if (ld<u8>(ctx, sound_bank_upload_lock(ctx)) != 0) return ret(ctx, 1);
        u32 id = call(ctx, func_002429E0, self, entry_of(1), 0u, (u32)SoundBank::upload_argument.get(ctx, bank));
        SoundBank::data_handle.set(ctx, bank, (s32)id);
        st<u8>(ctx, sound_bank_upload_lock(ctx), 1);
        SoundBank::load_state.set(ctx, bank, 3);
        return ret(ctx, 1);
    }
    case 3: {
        s32 code = (s32)call(ctx, func_00241068, self, reply);
        if (code < 0) return ret(ctx, 1);
        s16 command = ld<s16>(ctx, reply);
        if (command == 32 || command == 33) {
            if (code == 0) SoundBank::data_handle.set(ctx, bank, ld<s32>(ctx, reply + 4));
            call(ctx, func_00241368, self, 1u);
            SoundBank::load_state.set(ctx, bank, 4);
        } else {
            st<u8>(ctx, sound_bank_upload_lock(ctx), 0);
            SoundBank::load_state.set(ctx, bank, 2);
        }
        return ret(ctx, 1);
    }
    case 4:
        if (call(ctx, func_00242C78, self, 0u) != 0) return ret(ctx, 1);
        SoundBank::load_state.set(ctx, bank, 5);
        [[fallthrough]];
    case 5: {
        s32 id = (s32)call(ctx, func_00242D60, self, entry_of(0));
        SoundBank::bank_id.set(ctx, bank, id);
        if (id >= 0) SoundBank::load_state.set(ctx, bank, 6);
        return ret(ctx, 1);
    }
    case 6: {
        s32 code = (s32)call(ctx, func_00241068, self, reply);
        if (code < 0) return ret(ctx, 1);
        if (ld<s16>(ctx, reply) != 80) {
            SoundBank::load_state.set(ctx, bank, 5);
            return ret(ctx, 1);
        }
        if (code == 0) SoundBank::bank_id.set(ctx, bank, ld<s32>(ctx, reply + 4));
        call(ctx, func_00100430, self, SoundBank::image.get(ctx, bank));
        SoundBank::image.set(ctx, bank, 0);
        sound_bank_drop_reader(ctx, bank, self);
        SoundBank::load_state.set(ctx, bank, 7);
        st<u8>(ctx, sound_bank_upload_lock(ctx), 0);
        return ret(ctx, 0);
    }
    default: return ret(ctx, 0);
    }
}
GUEST_ENTRY2(0x001B6108, 0x001B7538, func_001B60C0);
GUEST_ENTRY2(0x001B613C, 0x001B756C, func_001B60C0);
GUEST_ENTRY2(0x001B6184, 0x001B75B4, func_001B60C0);
GUEST_ENTRY2(0x001B61E8, 0x001B7618, func_001B60C0);
GUEST_ENTRY2(0x001B6200, 0x001B7630, func_001B60C0);
GUEST_ENTRY2(0x001B622C, 0x001B765C, func_001B60C0);
GUEST_ENTRY2(0x001B62AC, 0x001B76DC, func_001B60C0);

// Driver start: the IOP modules, the client with the game's parameters and heap call-backs, then
// commands 16 and 20. Module failures do not stop the client start.
GUEST_FUNCTION_EU(0x001B63B0, 0xD0, func_001B63B0) {
    u32 result = 1;
    if ((s32)call(ctx, func_001177B8, self, 0x00495A90u, 0u, 0u) < 0) result = 0;
    if ((s32)call(ctx, func_001177B8, self, 0x00495AB0u, 0u, 0u) < 0) result = 0;
    {
        Frame f(ctx, 48);
        u32 p = f.at(0);
        SsdClientParams::buffer_size.set(ctx, p, 0x20000);
        SsdClientParams::priority.set(ctx, p, 10);
        SsdClientParams::slot_count.set(ctx, p, 16);
        SsdClientParams::allocate.set(ctx, p, 0x001B64A0);
        SsdClientParams::release.set(ctx, p, 0x001B6480);
        SsdClientParams::argument.set(ctx, p, 0);
        st<u32>(ctx, p + 24, 0x00495AD0);
        call(ctx, func_00240BD0, self, p);
    }
    call(ctx, func_00242738, self, 1u);
    call(ctx, func_00242858, self, 0u, 0u, 0u, 0u);
    ret(ctx, result);
}

GUEST_FUNCTION_EU(0x001B64C0, 0x50, func_001B64C0) {
    ret(ctx, (s32)call(ctx, func_001177B8, self, 0x00495AF0u, 0u, 0u) < 0 ? 0 : 1);
}

GUEST_FUNCTION_EU(0x001B64A0, 0x20, func_001B64A0) { ret(ctx, call(ctx, func_00100530, self, arg<0>(ctx), arg<1>(ctx))); }
GUEST_FUNCTION_EU(0x001B6480, 0x20, func_001B6480) { call(ctx, func_00100430, self, arg<0>(ctx), arg<1>(ctx)); }

}  // namespace guest
