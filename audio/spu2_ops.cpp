// The sound library's register operations as the interpreted sound-effect driver calls them:
// ids carry the core in bit 0, the voice in bits 1-5 and the register in bits 8-15.
#include <cstring>

#include "audio/audio_internal.h"
#include "audio/spu2_internal.h"
#include "runtime/log.h"

namespace {

// Register operations that unpack an id into core, voice and register, then read or change the
// matching field of g_spu2_cores. The ids fall into families: registers 0 to 16 are parameters, 19
// to 27 are per-voice switch masks and 28 to 34 are addresses. Changes to core state and copies to
// or from sound memory happen under g_spu2_mutex, which the renderer also takes. The status and
// attribute reads skip the mutex, so the fields they load are written with atomic stores.
struct RegisterId {
    u32 core, voice, reg;
};

// Register 2 on core 1, voice 2 is id 0x0205: bit 0 gives core 1, (0x205 >> 1) & 0x1F gives voice
// 2 and bits 8-15 give register 2.
RegisterId decode_id(u32 id) {
    u32 voice = (id >> 1) & 0x1F;
    // Five bits can name 32 voices, more than a core has. The excess folds back onto the first
    // voices, which keeps the index inside the voices array.
    if (voice >= SPU2_VOICES) voice -= SPU2_VOICES;
    return {id & 1, voice, (id >> 8) & 0xFF};
}

}  // namespace

// A register that is handled returns from inside the locked block. Any other falls out of the
// switch, so the mutex is already released when the log line is written.
void spu2_set_param(u32 id, u32 value) {
    RegisterId r = decode_id(id);
    u16 v16 = (u16)value;
    {
        std::lock_guard<std::mutex> lock(g_spu2_mutex);
        Spu2Core* core = &g_spu2_cores[r.core];
        Spu2Voice* v = &core->voices[r.voice];
        switch (r.reg) {
        case 0: v->vol_left = v16; return;
        case 1: v->vol_right = v16; return;
        case 2: v->pitch = v16; return;
        case 3: v->adsr1 = v16; return;
        case 4: v->adsr2 = v16; return;
        case 5: v->env_level = v16; return;
        case 8: core->core_param8 = v16; return;
        case 9: core->master_vol_left = v16; return;
        case 10: core->master_vol_right = v16; return;
        case 11: core->effect_vol_left = v16; return;
        case 12: core->effect_vol_right = v16; return;
        case 13: core->aux_vol_left = v16; return;
        case 14: core->aux_vol_right = v16; return;
        case 15: core->stream_vol_left = v16; return;
        case 16: core->stream_vol_right = v16; return;
        default: break;
        }
    }
    log_line("spu2", "SetParam %04X = %04X", id, value);
}

u32 spu2_get_param(u32 id) {
    // Registers 0 to 10 read back. The effect, aux and stream volumes that spu2_set_param accepts
    // start at register 11, so reading them gives 0.
    if ((id & 0xFFFF) >= 0xB00) return 0;
    RegisterId r = decode_id(id);
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    const Spu2Core* core = &g_spu2_cores[r.core];
    const Spu2Voice* v = &core->voices[r.voice];
    switch (r.reg) {
    case 0: return v->vol_left;
    case 1: return v->vol_right;
    case 2: return v->pitch;
    case 3: return v->adsr1;
    case 4: return v->adsr2;
    case 5: return (u32)v->env_level;
    // The voice's current output level on each side.
    case 6: return (u16)(s32)((f32)v->env_level * spu2_volume_gain(v->vol_left));
    // The product goes through s32 before it is cut to u16, so a negative level comes back as its
    // two's complement pattern: -100 reads as 0xFF9C.
    case 7: return (u16)(s32)((f32)v->env_level * spu2_volume_gain(v->vol_right));
    case 8: return (u32)core->core_param8;
    case 9: return core->master_vol_left;
    case 10: return core->master_vol_right;
    default: return 0;
    }
}

void spu2_set_switch(u32 id, u32 value) {
    RegisterId r = decode_id(id);
    // One bit per voice, 24 in all; the log lines below show the value after this cut.
    value &= 0xFFFFFF;
    bool log_vmixel = false;
    {
        std::lock_guard<std::mutex> lock(g_spu2_mutex);
        Spu2Core* core = &g_spu2_cores[r.core];
        switch (r.reg) {
        case 19: core->switch_mask_19 = value; return;
        case 20: core->switch_mask_20 = value; return;
        // Key on and key off are called with g_spu2_mutex held and take no lock of their own.
        // Locking inside them would deadlock, because std::mutex is not recursive.
        case 21: spu2_key_on(r.core, value); return;
        case 22: spu2_key_off(r.core, value); return;
        // Any write clears the end flags of the whole core; the value is not looked at.
        case 23: core->end_flags = 0; return;
        case 24: core->VMIXL = value; return;
        case 25:
            core->VMIXEL = value;
            // The choice to log is made here, but the line is written only after the lock has been
            // dropped.
            log_vmixel = g_verbosity > 2;
            break;
        case 26: core->VMIXR = value; return;
        case 27: core->VMIXER = value; return;
        default: break;
        }
    }
    // Register 25 is logged only at high verbosity. The second branch leaves it out, so at low
    // verbosity it isn't reported as an unhandled switch.
    if (log_vmixel) log_line("spu2", "core %u VMIXEL %06X", r.core, value);
    else if (r.reg != 25) log_line("spu2", "SetSwitch %04X = %06X", id, value);
}

u32 spu2_get_switch(u32 id) {
    // The bounds cover registers 19 to 27. Key on and key off, 21 and 22, are actions with no
    // stored mask, so they read as 0.
    if (id < 0x1300 || id > 0x1BFF) return 0;
    RegisterId r = decode_id(id);
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    const Spu2Core* core = &g_spu2_cores[r.core];
    switch (r.reg) {
    case 19: return core->switch_mask_19;
    case 20: return core->switch_mask_20;
    case 23: return core->end_flags;
    case 24: return core->VMIXL;
    case 25: return core->VMIXEL;
    case 26: return core->VMIXR;
    case 27: return core->VMIXER;
    default: return 0;
    }
}

void spu2_set_addr(u32 id, u32 address) {
    if (id < 0x1C00 || id > 0x22FF) return;
    RegisterId r = decode_id(id);
    // Wrapping into sound memory here means that every address stored below is already within the
    // RAM.
    address &= SPU2_RAM_MASK;
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    Spu2Core* core = &g_spu2_cores[r.core];
    Spu2Voice* v = &core->voices[r.voice];
    switch (r.reg) {
    case 28: core->effect_start = address; break;
    // The low 17 bits are forced on, which moves the end to the last byte of its 128 KiB block:
    // 0x1C0000 becomes 0x1DFFFF. The end is inclusive, and the reverb computes its area size on
    // that basis.
    case 29: core->effect_end = address | 0x1FFFF; break;
    case 30: core->transfer_addr = address; break;
    case 31: core->irq_addr = address; break;
    case 32: v->start_addr = address; break;
    case 33: v->loop_addr = address; break;
    case 34: v->next_addr = address; break;
    default: break;
    }
}

u32 spu2_get_addr(u32 id) {
    if (id < 0x1C00 || id > 0x22FF) return 0;
    RegisterId r = decode_id(id);
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    const Spu2Core* core = &g_spu2_cores[r.core];
    const Spu2Voice* v = &core->voices[r.voice];
    switch (r.reg) {
    case 28: return core->effect_start;
    case 29: return core->effect_end;
    case 30: return core->transfer_addr;
    case 31: return core->irq_addr;
    case 32: return v->start_addr;
    case 33: return v->loop_addr;
    case 34: return v->next_addr;
    default: return 0;
    }
}

// These ids are not unpacked by decode_id: bit 0 is the core and bits 1-3 pick one attribute bit.
// Id 5 means core 1, bit 2, mask 4.
void spu2_set_core_attr(u32 id, u32 value) {
    if (g_verbosity > 2) log_line("spu2", "core %u attr %X = %u", id & 1, id & ~1u, value);
    u32 bit = 1u << ((id >> 1) & 7);
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    Spu2Core* core = &g_spu2_cores[id & 1];
    u32 attr = value ? core->attr | bit : core->attr & ~bit;
    // The mutex keeps two writers from losing each other's bit, while the atomic store serves
    // spu2_get_core_attr, which loads the word without locking.
    __atomic_store_n(&core->attr, attr, __ATOMIC_RELAXED);
}

u32 spu2_get_core_attr(u32 id) {
    u32 attr = __atomic_load_n(&g_spu2_cores[id & 1].attr, __ATOMIC_RELAXED);
    return (attr >> ((id >> 1) & 7)) & 1;
}

void spu2_write_ram(u32 spu2_address, const u8* source, u32 size) {
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    u8* ram = spu2_ram_bytes();
    // Whole passes of the 2 MiB ring, each in at most two pieces.
    for (u32 done = 0; done < size;) {
        // Masking on each pass takes the copy back to address 0 after the top. Writing 0x20 bytes
        // at 0x1FFFF0 puts 0x10 at the top and the other 0x10 at the start.
        u32 a = (spu2_address + done) & SPU2_RAM_MASK;
        u32 n = SPU2_RAM_SIZE - a;
        if (n > size - done) n = size - done;
        memcpy(ram + a, source + done, n);
        done += n;
    }
}

// The mirror of spu2_write_ram, with the same wrap. A size beyond the ring repeats its contents in
// the destination.
void spu2_read_ram(u32 spu2_address, u8* destination, u32 size) {
    std::lock_guard<std::mutex> lock(g_spu2_mutex);
    const u8* ram = spu2_ram_bytes();
    for (u32 done = 0; done < size;) {
        u32 a = (spu2_address + done) & SPU2_RAM_MASK;
        u32 n = SPU2_RAM_SIZE - a;
        if (n > size - done) n = size - done;
        memcpy(destination + done, ram + a, n);
        done += n;
    }
}

// The low two bits of mode pick the action: 0 starts a stream and 2 stops it, while 1 and 3 are
// only logged. Stopping clears just the active flag and leaves address, size and position as they
// were.
u32 spu2_block_trans(u32 core_index, u32 mode, u32 iop_address, u32 size) {
    {
        std::lock_guard<std::mutex> lock(g_spu2_mutex);
        Spu2Core* core = &g_spu2_cores[core_index & 1];
        if ((mode & 3) == 0) {
            // Status reads go without the mutex: single words, stored atomically.
            __atomic_store_n(&core->stream_iop_addr, iop_address, __ATOMIC_RELAXED);
            core->stream_loop = (mode >> 4) & 1;
            // The size is rounded down to whole 1 KiB units, so 0x1234 becomes 0x1000.
            __atomic_store_n(&core->stream_size, size & ~0x3FFu, __ATOMIC_RELAXED);
            __atomic_store_n(&core->stream_pos, 0u, __ATOMIC_RELAXED);
            __atomic_store_n(&core->stream_active, 1u, __ATOMIC_RELAXED);
        } else if ((mode & 3) == 2) {
            __atomic_store_n(&core->stream_active, 0u, __ATOMIC_RELAXED);
        }
    }
    log_line("spu2", "BlockTrans core %d mode %X iop %08X size %X", (int)core_index, mode, iop_address, size);
    return 0;
}

u32 spu2_block_trans_status(u32 core_index) {
    const Spu2Core* core = &g_spu2_cores[core_index & 1];
    if (!__atomic_load_n(&core->stream_active, __ATOMIC_RELAXED)) return 0;
    u32 pos = __atomic_load_n(&core->stream_pos, __ATOMIC_RELAXED);
    u32 size = __atomic_load_n(&core->stream_size, __ATOMIC_RELAXED);
    u32 base = __atomic_load_n(&core->stream_iop_addr, __ATOMIC_RELAXED);
    // Bit 24 tells which half of the buffer is playing and the low 24 bits give the current IOP
    // address. With base 0x100000, size 0x2000 and position 0x1800, the position is past 0x1000,
    // so the result is 0x01101800.
    return (pos >= size / 2 ? 1u : 0u) << 24 | ((pos + base) & 0xFFFFFF);
}

// Both hooks are optional. The transfer callback runs before the event flag is raised.
void spu2_transfer_done(u32 core) {
    if (g_audio_iop.transfer_done) g_audio_iop.transfer_done(core & 1);
    if (g_audio_iop.event_flag) g_audio_iop.event_flag();
}

// Reading and clearing in one atomic exchange means an interrupt raised at the same moment is
// either returned now or kept for the next call.
u32 spu2_take_irq() { return __atomic_exchange_n(&g_spu2_irq_pending, 0u, __ATOMIC_ACQ_REL); }
