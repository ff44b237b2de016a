// SPU2 state shared by the voice engine, the reverb, the sound-library operations, the clock
// thread and their tests. Only audio/ and tests/audio include this.
#pragma once
#include <mutex>

#include "audio/spu2.h"

inline constexpr u32 SPU2_RAM_SIZE = 0x200000;
inline constexpr u32 SPU2_RAM_MASK = SPU2_RAM_SIZE - 1;
inline constexpr u32 SPU2_VOICES = 24;
inline constexpr u32 SPU2_MAX_FRAMES = 256;  // longest mix of one call

enum Spu2EnvPhase : s32 { ENV_OFF, ENV_ATTACK, ENV_DECAY, ENV_SUSTAIN, ENV_RELEASE };

struct Spu2Voice {
    u16 vol_left, vol_right;
    u16 pitch;  // 4.12: 0x1000 plays one sample per output frame
    u16 adsr1, adsr2;
    u32 start_addr, loop_addr, next_addr;
    s32 env_level;  // 0 to 0x7FFF
    s32 env_phase;  // Spu2EnvPhase
    s32 env_counter;
    u32 pitch_counter;  // fraction of a sample, 12 bits
    s16 hist1, hist2;
    s16 decoded[28];
    s32 decoded_index;  // 28: the next fetch decodes a block
    u8 block_flags;
    s16 interp[4];  // oldest first
};

struct Spu2Core {
    Spu2Voice voices[SPU2_VOICES];
    u32 VMIXL, VMIXR, VMIXEL, VMIXER;
    u32 end_flags;
    u32 switch_mask_19, switch_mask_20;
    s32 core_param8;
    u16 master_vol_left, master_vol_right;
    u16 effect_vol_left, effect_vol_right;
    u16 aux_vol_left, aux_vol_right;
    u16 stream_vol_left, stream_vol_right;
    u32 attr;  // bit 1 reverb on, bit 2 IRQ address check on
    u32 irq_addr;
    u32 effect_start, effect_end;  // inclusive byte addresses of the reverb work area
    u32 transfer_addr;
    u32 stream_active, stream_loop, stream_iop_addr, stream_size, stream_pos;
    u32 effect_mode;
    u16 preset[32];
    u32 reverb_pos;
    f32 reverb_in_left, reverb_in_right;
    f32 reverb_prev_left, reverb_prev_right, reverb_cur_left, reverb_cur_right;
    u32 reverb_phase;
};

// Sound memory as 1 Mi little-endian halfwords; bytes through a u8 view of the same block.
extern s16 g_spu2_ram[SPU2_RAM_SIZE / 2];
extern Spu2Core g_spu2_cores[2];
extern u32 g_spu2_irq_pending;  // bit c: core c reached its IRQ address
extern std::mutex g_spu2_mutex;

KV_INLINE u8* spu2_ram_bytes() { return (u8*)g_spu2_ram; }
KV_INLINE s16 spu2_sample(u32 address) { return g_spu2_ram[(address >> 1) & 0xFFFFF]; }
KV_INLINE void spu2_store_sample(u32 address, s16 v) { g_spu2_ram[(address >> 1) & 0xFFFFF] = v; }

// The volume gain: 1.0 with bit 15 set, else the word shifted left by one as a signed fraction.
KV_INLINE f32 spu2_volume_gain(u16 word) {
    if (word & 0x8000) return 1.0f;
    return (f32)(s16)(u16)(word << 1) / 32768.0f;
}

// The core mix's hot code, built for the x86-64 baseline and, on x86-64, for CPUs with AVX2 and
// FMA (audio/spu2_mix.cpp); both give the same bits. `g_spu2_kernels` is the one the CPU runs,
// chosen at start; the tests switch it to compare the two.
struct Spu2Kernels {
    void (*mix_core)(Spu2Core* core, u32 core_index, f32* dry_left, f32* dry_right, u32 frames);
    void (*decode_block)(Spu2Core* core, u32 core_index, Spu2Voice* v);
    void (*envelope_step)(Spu2Voice* v);
    void (*reverb_run)(Spu2Core* core, const f32* send_left, const f32* send_right, f32* dry_left, f32* dry_right,
                       u32 frames);
};
extern const Spu2Kernels g_spu2_kernels_baseline;
extern const Spu2Kernels g_spu2_kernels_avx2;  // only where spu2_cpu_has_avx2 answers true
extern const Spu2Kernels* g_spu2_kernels;
// Whether this build has the AVX2 kernels and the CPU runs them.
bool spu2_cpu_has_avx2();

// Voice engine (SPU2 mutex held by the caller).
void spu2_decode_block(Spu2Core* core, u32 core_index, Spu2Voice* v);
void spu2_envelope_step(Spu2Voice* v);
void spu2_key_on(u32 core, u32 mask);
void spu2_key_off(u32 core, u32 mask);

// Reverb: runs over one core's frames and adds its return into the dry arrays.
void spu2_reverb_run(Spu2Core* core, const f32* send_left, const f32* send_right, f32* dry_left, f32* dry_right,
                     u32 frames);
extern const u16 k_reverb_presets[10][32];
// The preset words by index: apf1/apf2 offsets, iir, comb1-4, wall, apf1/apf2 gains, then the
// tap and write points (left, right pairs) and the two input gains.
namespace spu2_preset {
enum PresetWord : u32 {
    APF1_OFFSET, APF2_OFFSET, IIR_VOL, COMB1_VOL, COMB2_VOL, COMB3_VOL, COMB4_VOL, WALL_VOL, APF1_VOL, APF2_VOL,
    SAME_DST_LEFT, SAME_DST_RIGHT, COMB1_LEFT, COMB1_RIGHT, COMB2_LEFT, COMB2_RIGHT, SAME_SRC_LEFT, SAME_SRC_RIGHT,
    DIFF_DST_LEFT, DIFF_DST_RIGHT, COMB3_LEFT, COMB3_RIGHT, COMB4_LEFT, COMB4_RIGHT, DIFF_SRC_LEFT, DIFF_SRC_RIGHT,
    APF1_LEFT, APF1_RIGHT, APF2_LEFT, APF2_RIGHT, IN_VOL_LEFT, IN_VOL_RIGHT,
};
}  // namespace spu2_preset
extern const u16 k_reverb_area_units[10];  // work-area size by mode, in 16-byte units

// Clock thread: the loop, with a word that ends it when set (null: never) and the clock that
// paces it without a reader (null: the host's monotonic clock), for the tests.
void spu2_clock_run(const u32* stop, s64 (*now_ns)());
struct Spu2ClockStats {
    u64 rendered;  // frames produced since the loop started
    u64 ring_start, ring_end;
    u64 missing_frames, take_calls;
    u32 ring_in_use;
};
Spu2ClockStats spu2_clock_stats();
// Back to the state before the first block and the first take (tests only).
void spu2_clock_reset_for_test();
// Whether the SPU dump is open (tests).
int spu2_dump_open();
