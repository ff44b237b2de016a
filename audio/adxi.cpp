// The host side of CRI's IOP ADX player: the "cri-adxi" RPC server, its command buffers, the
// SJX stream rings and the ADX voices that the audio mixer plays.
#include <cmath>
#include <cstring>

#include "audio/adxi_internal.h"
#include "audio/audio_internal.h"
#include "platform/platform.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "runtime/memory.h"

// The first handle given out is 0x180000, the next 0x180100. adxi_reset_for_test sets the same
// start value, so change both together.
AdxiState g_adxi = {.next_handle = 0x180000};
// drain_by_clock reads the time through this pointer, so another nanosecond clock can be put in
// its place.
s64 (*g_adxi_clock)() = console_time_ns;
// Guards g_adxi. The RPC server, the packet handler and the test reset take it; the helpers here
// take no lock and count on their caller holding it.
std::mutex g_audio_mutex;

namespace {

// Puts a little-endian word together byte by byte: 78 56 34 12 reads as 0x12345678. Each byte's
// address is masked by itself, so an unaligned word, or one that runs past the end of IOP RAM,
// wraps round and stays inside it.
u32 iop_u32(u32 address) {
    const u8* ram = g_audio_iop.ram;
    u32 v = 0;
    for (u32 i = 0; i < 4; ++i) v |= (u32)ram[(address + i) & AUDIO_IOP_RAM_MASK] << (8 * i);
    return v;
}

s16 iop_s16(u32 address) {
    const u8* ram = g_audio_iop.ram;
    return (s16)(ram[address & AUDIO_IOP_RAM_MASK] | ram[(address + 1) & AUDIO_IOP_RAM_MASK] << 8);
}

// The ring a submission names: one of the 32 ids, and active.
SjxRing* ring_by_id(u32 id) {
    // An id below the base wraps to a huge unsigned offset and fails the range test, so one
    // comparison covers both ends. Base + 0x20 names ring 2; base + 0x21 is refused by the
    // remainder.
    u32 offset = id - SJX_RING_ID_BASE;
    if (offset % 16 || offset / 16 >= SJX_RINGS) return nullptr;
    SjxRing* ring = &g_adxi.rings[offset / 16];
    return ring->active ? ring : nullptr;
}

// The ring must hold a chunk: the count is lowered without a test, so each caller checks
// pending_count first.
void pending_pop(SjxRing* ring) {
    ring->pending_head = (ring->pending_head + 1) % SJX_QUEUE;
    ring->pending_count -= 1;
}

// Where no mixer consumes them, the submitted data is consumed at the console's pace: 48,000
// frames of 16-bit samples a second per ring.
void drain_by_clock() {
    s64 now = g_adxi_clock();
    f64 dt = 0.0;
    // The first call has no earlier time to measure from: it only records the time and grants no
    // credit.
    if (g_adxi.last_drain_ns) {
        dt = (f64)(now - g_adxi.last_drain_ns) / 1e9;
        // However long the gap between two calls, one call adds at most 0.25 * 96,000 = 24,000
        // bytes of credit to a ring; a clock that steps back adds none.
        if (dt > 0.25) dt = 0.25;
        if (dt < 0.0) dt = 0.0;
    }
    g_adxi.last_drain_ns = now;
    for (SjxRing& ring : g_adxi.rings) {
        if (!ring.active) continue;
        if (!ring.pending_count) {
            // An empty ring loses its credit, so idle time is not saved up to swallow the next
            // chunk at once.
            ring.drain_credit = 0.0;
            continue;
        }
        ring.drain_credit += dt * 48000.0 * 2.0;
        while (ring.pending_count && ring.drain_credit >= 2.0) {
            SjxRange* chunk = &ring.pending[ring.pending_head];
            // Takes the whole chunk, odd length included, when the credit covers it; otherwise the
            // credit rounded down to whole samples. A credit of 961.5 against 4,096 bytes takes
            // 960, and the 1.5 left ends the loop and waits for the next call.
            u32 take = ring.drain_credit >= (f64)chunk->length ? chunk->length : (u32)ring.drain_credit & ~1u;
            adx_queue_push(&ring, chunk->address, take);
            ring.drain_credit -= take;
            chunk->address += take;
            chunk->length -= take;
            if (!chunk->length) pending_pop(&ring);
        }
    }
}

void submit_chunks(u32 iop_addr, u32 n) {
    for (u32 j = 0; j < n; ++j) {
        // Entries are 16 bytes each and start 16 bytes into the buffer, so entry 2 lies at offset
        // 48. An entry that names no active ring is skipped and the rest still count.
        u32 entry = iop_addr + 16 + 16 * j;
        u32 id = iop_u32(entry + 4), address = iop_u32(entry + 8), length = iop_u32(entry + 12);
        SjxRing* ring = ring_by_id(id);
        if (!ring) continue;
        if (ring->pending_count == SJX_QUEUE) {
            log_line("adxi", "SJX %08X: too many chunks", id);
            continue;
        }
        ring->pending[(ring->pending_head + ring->pending_count) % SJX_QUEUE] = {address, length};
        ring->pending_count += 1;
        if (g_verbosity > 2)
            log_line("adxi", "SJX %08X (rmt %08X) +%u bytes at %08X, %u chunks", id, ring->remote_id, length, address,
                     ring->pending_count);
    }
}

// Consumed ranges, ring by ring, into the EE's buffer; returns how many were written.
u32 write_reports(GuestContext* ctx, const AdxCommandBuffer& buffer) {
    // The test for 96 keeps the unsigned subtraction from wrapping on a small buffer. A size of 96
    // gives one slot; 256 gives (256 - 80) / 16 = 11, before the cap.
    u32 slots = buffer.size < 96 ? 0 : (buffer.size - 80) / 16;
    if (slots > ADX_MAX_ENTRIES) slots = ADX_MAX_ENTRIES;
    u32 j = 0;
    for (SjxRing& ring : g_adxi.rings) {
        u32 taken = 0;
        while (j < slots && taken < ring.done_count) {
            const SjxRange& range = ring.done[taken++];
            u32 report = buffer.ee_addr + 16 + 16 * j++;
            st<u32>(ctx, report, 0);
            st<u32>(ctx, report + 4, ring.report_tag);
            st<u32>(ctx, report + 8, range.address);
            st<u32>(ctx, report + 12, range.length);
        }
        if (taken) {
            // Ranges that found no slot move to the front in their order and go out with a later
            // packet.
            memmove(ring.done, ring.done + taken, (ring.done_count - taken) * sizeof(SjxRange));
            ring.done_count -= taken;
        }
        if (j == slots) break;
    }
    return j;
}

void voice_command(u32 command, u32 handle, s32 value) {
    if (g_verbosity > 2) log_line("adxi", "PS2RNA command %u voice %08X value %08X", command, handle, (u32)value);
    AdxVoice* voice = nullptr;
    for (AdxVoice& v : g_adxi.voices)
        if (v.active && v.handle == handle) {
            voice = &v;
            break;
        }
    if (!voice) return;
    switch (command) {
    case 2: voice->playing = value != 0; break;
    // A channel count of 0 is taken as 1.
    case 3: voice->channels = value ? (u32)value : 1; break;
    case 4: voice->rate = (u32)value; break;
    case 5:  // tenths of a decibel
        // Amplitude is 10 to the power of decibels / 20, hence tenths / 200: -60 is -6 dB, about
        // 0.5. Values above 0 stay at full volume, and those below -959 are silence.
        voice->volume = value > 0 ? 1.0f : value < -959 ? 0.0f : (f32)std::pow(10.0, value / 200.0);
        break;
    case 8:
        if (value) {
            voice->playing = 0;
            adx_voice_flush(voice);
        }
        break;
    default: break;
    }
}

}  // namespace

// Looks a ring up by the remote id given when it was created, which is how voices name their
// rings; ring_by_id takes the id this server answered with.
SjxRing* adx_find_ring(u32 remote_id) {
    for (SjxRing& ring : g_adxi.rings)
        if (ring.active && ring.remote_id == remote_id) return &ring;
    return nullptr;
}

void adx_queue_push(SjxRing* ring, u32 iop_address, u32 length) {
    // A range that starts where the last one ended extends it, so samples popped one by one at
    // 0x1000 and 0x1002 become a single range of 4 bytes. This is tried before the test for a full
    // list, which can therefore still grow its last entry.
    if (ring->done_count) {
        SjxRange* last = &ring->done[ring->done_count - 1];
        if (last->address + last->length == iop_address) {
            last->length += length;
            return;
        }
    }
    if (ring->done_count == SJX_QUEUE) return;
    ring->done[ring->done_count++] = {iop_address, length};
}

s16 adx_queue_pop_sample(SjxRing* ring, int* ok) {
    if (ring) {
        while (ring->pending_count) {
            SjxRange* chunk = &ring->pending[ring->pending_head];
            if (chunk->length >= 2) {
                s16 sample = iop_s16(chunk->address);
                adx_queue_push(ring, chunk->address, 2);
                chunk->address += 2;
                chunk->length -= 2;
                if (!chunk->length) pending_pop(ring);
                *ok = 1;
                return sample;
            }
            // Half a sample cannot be played, but the byte is still reported as consumed. An empty
            // chunk is just dropped, and the search goes on with the next one.
            if (chunk->length == 1) adx_queue_push(ring, chunk->address, 1);
            pending_pop(ring);
        }
    }
    *ok = 0;
    return 0;
}

// Hands everything still pending on the voice's two rings back as consumed, unplayed, so that
// write_reports returns those ranges to the EE.
void adx_voice_flush(AdxVoice* voice) {
    for (u32 remote_id : {voice->left_ring, voice->right_ring}) {
        SjxRing* ring = adx_find_ring(remote_id);
        if (!ring) continue;
        while (ring->pending_count) {
            const SjxRange& chunk = ring->pending[ring->pending_head];
            if (chunk.length) adx_queue_push(ring, chunk.address, chunk.length);
            pending_pop(ring);
        }
    }
    voice->primed = 0;
}

u32 adxi_server(GuestContext*, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size) {
    u32 w[4] = {};
    // A request shorter than 16 bytes leaves the remaining words 0.
    if (request) memcpy(w, request, request_size < 16 ? request_size : 16);
    bool open_output = false;
    u32 result = 0;
    {
        std::lock_guard<std::mutex> lock(g_audio_mutex);
        // Each function below 1280 is logged the first time it is called, at whatever verbosity
        // the log itself lets through.
        bool first = function < 1280 && g_adxi.call_counts[function]++ == 0;
        if (first || g_verbosity > 1)
            log_line("adxi", "fn %u (%u bytes in, %u out) %08X %08X %08X %08X", function, request_size, reply_size, w[0],
                     w[1], w[2], w[3]);
        bool replies = reply_size == 4 && reply;
        auto new_handle = [&]() -> u32 {
            // Without a 4-byte reply the handle could not be told to the caller, so none is used
            // up.
            if (!replies) return 0;
            u32 h = g_adxi.next_handle;
            g_adxi.next_handle += 0x100;
            return h;
        };
        u32 r = 0;
        switch (function) {
        case 2:
            if (w[0] <= 3) {
                g_adxi.buffers[w[0]] = {w[1], w[2], w[3], 1};
                r = 0x170000 + w[0];
            } else {
                r = new_handle();
            }
            break;
        case 1024:
            // Takes the first free ring and answers the id that ring_by_id decodes: ring 3 gets
            // the base + 48. With no ring free the answer stays 0.
            for (u32 i = 0; i < SJX_RINGS; ++i) {
                SjxRing* ring = &g_adxi.rings[i];
                if (ring->active) continue;
                memset(ring, 0, sizeof *ring);
                ring->remote_id = w[1];
                ring->aux_word = w[2];
                ring->report_tag = w[3];
                ring->active = 1;
                r = SJX_RING_ID_BASE + 16 * i;
                break;
            }
            break;
        case 1032:
            open_output = true;
            if (!replies) break;
            r = new_handle();
            // With every voice in use the caller still gets its handle, but voice_command finds no
            // voice for it and ignores its commands.
            for (AdxVoice& v : g_adxi.voices) {
                if (v.active) continue;
                v = AdxVoice{};
                v.handle = r;
                v.left_ring = w[2];
                v.right_ring = w[3];
                v.channels = 2;
                v.rate = 48000;
                v.volume = 1.0f;
                v.active = 1;
                break;
            }
            break;
        case 1033:
            for (AdxVoice& v : g_adxi.voices) {
                if (!v.active || v.handle != w[0]) continue;
                // Flushed while the voice still names its rings, so their pending data is reported
                // as consumed.
                adx_voice_flush(&v);
                v.active = 0;
                break;
            }
            r = new_handle();
            break;
        case 1036:
            // The output query: PS2RNA sets its output switches from the answer, an output mode
            // 0, 1 or 2, which a handle from the counter never is; it gets mode 0.
            r = 0;
            break;
        default: r = new_handle(); break;
        }
        if (replies) {
            memcpy(reply, &r, 4);
            result = 4;
        }
    }
    // Called after the block above has released g_audio_mutex, so the output is not started with
    // the lock held.
    if (open_output) audio_start();
    return result;
}

void adxi_sif_packet(GuestContext* ctx, u32 iop_address, u32) {
    iop_address &= AUDIO_IOP_RAM_MASK;
    std::unique_lock<std::mutex> lock(g_audio_mutex);
    u32 slot = 0;
    while (slot < ADX_COMMAND_BUFFERS &&
           !(g_adxi.buffers[slot].valid && (g_adxi.buffers[slot].iop_addr & AUDIO_IOP_RAM_MASK) == iop_address))
        ++slot;
    if (slot == ADX_COMMAND_BUFFERS) return;
    // A copy, because the answer is written after the lock is released, when the slot may be
    // registered anew.
    const AdxCommandBuffer buffer = g_adxi.buffers[slot];
    if (buffer.size < 4) {
        // No room for the sequence word: its answer would land before the EE's buffer.
        if (!g_adxi.small_buffer_told[slot])
            log_line("adxi", "command buffer %u of %u bytes cannot hold the sequence word: ignored", slot, buffer.size);
        g_adxi.small_buffer_told[slot] = 1;
        return;
    }
    u32 count = iop_u32(buffer.iop_addr);
    u32 n = count < ADX_MAX_ENTRIES ? count : ADX_MAX_ENTRIES;
    // The sequence number is the buffer's last word: at offset 252 in a buffer of 256 bytes.
    u32 sequence = iop_u32(buffer.iop_addr + buffer.size - 4);
    u32 answer = 0;
    // Buffer 0 carries stream data and is answered with consumed ranges; the others carry voice
    // commands and are answered with a count of 0.
    if (slot == 0) {
        submit_chunks(buffer.iop_addr, n);
        // Drained before the reports are written, so what the clock consumes now goes out in this
        // same answer.
        if (!audio_voices_mixed()) drain_by_clock();
        answer = write_reports(ctx, buffer);
    } else {
        for (u32 j = 0; j < n; ++j) {
            u32 entry = buffer.iop_addr + 16 + 16 * j;
            voice_command(iop_u32(entry) & 0xFFFF, iop_u32(entry + 4), (s32)iop_u32(entry + 8));
        }
    }
    lock.unlock();
    st<u32>(ctx, buffer.ee_addr, answer);
    // Written last, after the reports and their count, so the new sequence number follows the data
    // it stands for.
    st<u32>(ctx, buffer.ee_addr + buffer.size - 4, sequence + 1);
}

void adxi_reset_for_test() {
    std::lock_guard<std::mutex> lock(g_audio_mutex);
    // Also clears the last drain time, so the next drain starts measuring afresh; g_adxi_clock is
    // left as it is.
    memset(&g_adxi, 0, sizeof g_adxi);
    g_adxi.next_handle = 0x180000;
}
