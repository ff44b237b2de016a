// The cri-adxi records shared by the server, its SIF DMA hook and the audio mixer, all under
// the audio mutex. Only audio/ and the tests include this.
#pragma once
#include <mutex>

#include "audio/adxi.h"

inline constexpr u32 ADX_COMMAND_BUFFERS = 4;
inline constexpr u32 SJX_RINGS = 32;
inline constexpr u32 SJX_RING_ID_BASE = 0x190000;
inline constexpr u32 SJX_QUEUE = 256;  // pending chunks and done ranges per ring
inline constexpr u32 ADX_VOICES = 16;
inline constexpr u32 ADX_MAX_ENTRIES = 128;

struct AdxCommandBuffer {
    u32 ee_addr;   // the EE's buffer in guest memory
    u32 iop_addr;  // where the EE's SIF DMA puts its copy
    u32 size;
    u32 valid;
};

struct SjxRange {
    u32 address;  // IOP memory
    u32 length;   // bytes
};

struct SjxRing {
    u32 active;
    u32 report_tag;
    u32 remote_id;  // voices name their rings by it
    u32 aux_word;
    SjxRange pending[SJX_QUEUE];  // submitted, not yet consumed: circular
    u32 pending_head, pending_count;
    SjxRange done[SJX_QUEUE];  // consumed, not yet reported: oldest first
    u32 done_count;
    f64 drain_credit;  // bytes due by wall-clock time without an audio output
};

struct AdxVoice {
    u32 active;
    u32 handle;
    u32 left_ring, right_ring;  // remote ids
    u32 channels;
    u32 rate;  // Hz
    u32 playing;
    f32 volume;
    f64 position;  // between the previous and the current input frame
    s16 prev_left, prev_right, cur_left, cur_right;
    u32 primed;
};

struct AdxiState {
    AdxCommandBuffer buffers[ADX_COMMAND_BUFFERS];
    SjxRing rings[SJX_RINGS];
    AdxVoice voices[ADX_VOICES];
    u32 next_handle;
    u32 call_counts[1280];
    s64 last_drain_ns;  // 0 before the first wall-clock drain
    u8 small_buffer_told[ADX_COMMAND_BUFFERS];
};

extern AdxiState g_adxi;
// The clock of the drain without an audio output: the host's monotonic clock; tests set their own.
extern s64 (*g_adxi_clock)();
extern std::mutex g_audio_mutex;

void adx_queue_push(SjxRing* ring, u32 iop_address, u32 length);
s16 adx_queue_pop_sample(SjxRing* ring, int* ok);
// The mixer's common case inline: a chunk with a sample left whose start continues the last
// consumed range. Everything else takes the full path.
KV_INLINE s16 adx_queue_pop_sample_fast(SjxRing* ring, const u8* iop_memory, int* ok) {
    if (ring && ring->pending_count && ring->done_count) {
        SjxRange* chunk = &ring->pending[ring->pending_head];
        SjxRange* last = &ring->done[ring->done_count - 1];
        u32 a = chunk->address;
        if (chunk->length > 2 && last->address + last->length == a) {
            s16 sample = (s16)(iop_memory[a & 0x1FFFFF] | iop_memory[(a + 1) & 0x1FFFFF] << 8);
            last->length += 2;
            chunk->address = a + 2;
            chunk->length -= 2;
            *ok = 1;
            return sample;
        }
    }
    return adx_queue_pop_sample(ring, ok);
}
void adx_voice_flush(AdxVoice* voice);
// The active ring with that remote id, or null.
SjxRing* adx_find_ring(u32 remote_id);
// Back to a fresh system (tests only).
void adxi_reset_for_test();
