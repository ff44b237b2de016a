/*
 * Turns a texture in local memory into a numbered slot with decoded texels queued for the current
 * frame. An upload takes an id from a stack of free ones, evicting old slots first when ids or the
 * byte budget run short, then decodes, hashes and dumps the texels. A replacement file, or failing
 * that a redraw of the text, may take their place before they go into the frame's upload list.
 * Evicted ids go into the same frame's released list.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gs/frame.h"
#include "gs/local_memory.h"
#include "gs/texture.h"
#include "gs/texture_files.h"
#include "runtime/log.h"

// Slot 0 is never handed out: an id of 0 means failure or an empty cache entry.
TextureSlot g_texture_slots[TEXTURE_SLOTS];
u64 g_texture_budget = TEXTURE_BUDGET;

namespace {

// Textures not drawn for this many pictures go first, then younger ones while still needed.
const u32 k_eviction_ages[5] = {600, 120, 30, 2, 1};

struct Registry {
    bool ready;
    u32 free_ids[TEXTURE_SLOTS - 1];  // a stack: the last entry is handed out next
    u32 free_count;
    u64 bytes;  // decoded texels of live slots
    int log_state;  // -1 not yet decided, 0 off, 1 on
    FILE* log;
};
// Zero would mean that the log is decided and off, so the state has to start at -1.
Registry g_registry = {.log_state = -1};
TextRedraw g_text;

void registry_ready() {
    Registry& r = g_registry;
    if (r.ready) return;
    r.ready = true;
    for (u32 i = 0; i < TEXTURE_SLOTS - 1; ++i) r.free_ids[i] = TEXTURE_SLOTS - 1 - i;  // 1 on top
    r.free_count = TEXTURE_SLOTS - 1;
}

// The budget is a soft limit: an upload still goes ahead over it after eviction, and only a lack
// of ids stops it.
KV_INLINE bool short_of(u64 need) {
    return g_registry.bytes + need > g_texture_budget || g_registry.free_count == 0;
}

// The slot's width and height must still be the ones charged to `bytes`. Its keys stay in place,
// so a lookup has to test in_use as well.
void release(u32 id, FrameRecord* frame) {
    TextureSlot& s = g_texture_slots[id];
    s.in_use = 0;
    g_registry.free_ids[g_registry.free_count++] = id;
    g_registry.bytes -= (u64)s.width * s.height * 4;
    frame_released_append(frame, id);
}

// Frees slots by age, oldest first, while the budget is exceeded or no id is free.
void evict(u64 need, u32 now, FrameRecord* frame) {
    // Shortage is tested once per age, so a pass frees every slot that old, even beyond the need.
    // At picture 1000 a slot last used at 880 goes in the second pass (120). A slot used in the
    // current picture has age 0 and is never freed.
    for (u32 age : k_eviction_ages) {
        if (!short_of(need)) return;
        for (u32 id = 1; id < TEXTURE_SLOTS; ++id) {
            const TextureSlot& s = g_texture_slots[id];
            if (s.in_use && now - s.last_use >= age) release(id, frame);
        }
    }
}

// Single texel, or every texel within 8 of the first in each of its four bytes.
u32 plain_texels(const u32* t, u64 n) {
    if (n == 0) return 1;
    u32 first = t[0];
    for (u64 i = 1; i < n; ++i) {
        u32 v = t[i];
        if (v == first) continue;
        for (int b = 0; b < 32; b += 8) {
            // Signed, per byte: against 0x80, 0x88 passes (8) and 0x89 fails (9).
            int d = (int)((v >> b) & 0xFF) - (int)((first >> b) & 0xFF);
            if (d > 8 || d < -8) return 0;
        }
    }
    return 1;
}

// The environment is read on the first call only; a failed open counts as off until the reset.
FILE* texture_log() {
    Registry& r = g_registry;
    if (r.log_state < 0) {
        const char* path = getenv("KVORAN_TEX_LOG");
        r.log = path && *path ? fopen(path, "w") : nullptr;
        r.log_state = r.log ? 1 : 0;
        if (r.log) fputs("name,psm,w,h,indices,palette,plain,text\n", r.log);
    }
    return r.log;
}

void log_upload(FILE* log, u64 hash, const u32* texels, u32 tbp0, u32 tbw, u32 psm, u32 w, u32 h, u32 cbp, u32 cpsm,
                u32 csa, u32 plain, int text) {
    // Formats above 8 bits have no indices: they log the texel hash and a palette of 0.
    u64 indices = hash, palette = 0;
    u64 n = (u64)w * h;
    if (gs_psm_bits(psm) <= 8) {
        u32* index = (u32*)malloc(n * 4);
        if (index) {
            // With this flag the decoder yields palette indices in place of colours. It is global,
            // so it must be cleared before the next ordinary decode.
            g_gs_identity_palette = 1;
            gs_texture_decode(index, tbp0, tbw, psm, w, h, cbp, cpsm, csa);
            g_gs_identity_palette = 0;
            indices = texture_hash(index, w, h);
            // The colour each used index last decoded to, in index order.
            u32 colour[256];
            bool used[256] = {};
            for (u64 i = 0; i < n; ++i) {
                u32 k = index[i] & 0xFF;
                used[k] = true;
                colour[k] = texels[i];
            }
            // The index is folded in with its colour, so the same colours at other indices give
            // another value; unused indices do not count.
            for (u32 i = 0; i < 256; ++i)
                if (used[i]) palette = (palette ^ ((u64)colour[i] | (u64)i << 32)) * 0x100000001B3ull;
            free(index);
        }
    }
    fprintf(log, "%016llx,%02x,%u,%u,%016llx,%016llx,%d,%d\n", (unsigned long long)hash, psm, w, h,
            (unsigned long long)indices, (unsigned long long)palette, (int)plain, text);
    fflush(log);
}

// A PSMT8 texture as the game's text: the redraw of the high-resolution font, or null.
u32* text_redraw(u32 tbp0, u32 tbw, u32 w, u32 h, u32 cbp, u32 cpsm, u32* out_w, u32* out_h, u32 sub[4], u32* fill) {
    // Indices are read straight from local memory because the redraw takes them apart from the
    // palette.
    u8* indices = (u8*)malloc((size_t)w * h);
    if (!indices) return nullptr;
    u32 bw = tbw ? tbw : 1;
    for (u32 y = 0; y < h; ++y)
        for (u32 x = 0; x < w; ++x) indices[(size_t)y * w + x] = g_gs_local[gs_byte8(tbp0, bw, x, y)];
    u32 palette[256];
    gs_clut_load(palette, cbp, cpsm);
    u32* pixels = g_text.redraw(indices, w, h, palette, out_w, out_h, sub, fill);
    free(indices);
    return pixels;
}

}  // namespace

// Returns the slot id, or 0 when no id is free or memory runs out. The key is stored as given, for
// later lookups to compare.
u32 gs_texture_upload(const u64 key[3], u32 tbp0, u32 tbw, u32 psm, u32 w, u32 h, u32 cbp, u32 cpsm, u32 csa) {
    Registry& r = g_registry;
    registry_ready();
    FrameRecord* frame = gs_frame_current();
    u32 now = gs_frames_closed();
    u64 need = (u64)w * h * 4;
    if (short_of(need)) evict(need, now, frame);
    if (r.free_count == 0) return 0;

    u32 id = r.free_ids[--r.free_count];
    // Charged before the allocation, so the failure path below has to return both the id and the
    // bytes.
    r.bytes += need;
    TextureSlot& slot = g_texture_slots[id];
    slot = TextureSlot{};
    slot.width = w;
    slot.height = h;
    slot.last_use = now;
    slot.in_use = 1;

    // malloc(0) may return null, which would look like a lack of memory.
    u32* texels = (u32*)malloc(need ? need : 4);
    if (!texels) {
        log_line("tex", "no memory for a %ux%u texture", w, h);
        slot.in_use = 0;
        r.free_ids[r.free_count++] = id;
        r.bytes -= need;
        return 0;
    }
    gs_texture_decode(texels, tbp0, tbw, psm, w, h, cbp, cpsm, csa);
    // Hashed before any replacement, so a dump's name is the name its replacement must have.
    u64 hash = texture_hash(texels, w, h);
    texture_dump(hash, texels, w, h);
    u32 new_w = w, new_h = h, sub[4] = {0, 0, 0, 0}, fill = 0;
    u32* replacement = texture_replace(hash, &new_w, &new_h);
    int text = 0;
    // A replacement file wins over the redraw.
    if (!replacement && psm == PSMT8 && g_text.enabled && g_text.enabled()) {
        replacement = text_redraw(tbp0, tbw, w, h, cbp, cpsm, &new_w, &new_h, sub, &fill);
        text = replacement != nullptr;
        if (!replacement) new_w = w, new_h = h;
    }
    // Judged on the game's own texels, so it has to come before they are freed for a replacement.
    slot.plain = plain_texels(texels, (u64)w * h);
    if (FILE* log = texture_log()) log_upload(log, hash, texels, tbp0, tbw, psm, w, h, cbp, cpsm, csa, slot.plain, text);
    if (replacement) {
        free(texels);
        texels = replacement;
        // Swaps the charge to the new size: 64x64 replaced by 256x256 goes from 16384 to 262144
        // bytes. The slot's size changes with it, so that release() subtracts the same amount.
        r.bytes = r.bytes - need + (u64)new_w * new_h * 4;
        slot.width = new_w;
        slot.height = new_h;
    }
    slot.tex0 = key[0];
    slot.texa = key[1];
    slot.content_hash = key[2];

    TextureUpload* u = frame_upload_append(frame);
    u->slot = id;
    u->width = slot.width;
    u->height = slot.height;
    // The texels pass to the frame record here; nothing in the registry frees them afterwards.
    u->pixels = (u8*)texels;
    u->sub_x = sub[0];
    u->sub_y = sub[1];
    u->sub_width = sub[2];
    u->sub_height = sub[3];
    u->fill = fill;
    return id;
}

u32 texture_registry_usage(u64* bytes_out) {
    if (bytes_out) *bytes_out = g_registry.bytes;
    // Before the first upload free_count is still 0, which would otherwise count every slot as
    // live.
    return g_registry.ready ? TEXTURE_SLOTS - 1 - g_registry.free_count : 0;
}

u32 gs_texture_slot_plain(s32 slot) {
    // Out-of-range ids, such as the lookup's -1 for failure, give 0.
    return slot >= 1 && slot < (s32)TEXTURE_SLOTS ? g_texture_slots[slot].plain : 0;
}

void texture_attach_text_redraw(const TextRedraw& text) { g_text = text; }

void texture_registry_reset() {
    memset(g_texture_slots, 0, sizeof g_texture_slots);
    if (g_registry.log) fclose(g_registry.log);
    g_registry.log = nullptr;
    g_registry.log_state = -1;  // KVORAN_TEX_LOG is read again
    // Makes the next upload rebuild the stack of free ids. The budget and the attached text redraw
    // are kept.
    g_registry.ready = false;
    g_registry.free_count = 0;
    g_registry.bytes = 0;
}
