// Textures of draws: decoding GS local memory into RGBA texels, the registry of decoded textures
// (slot ids 1 to 8191) and the lookup that finds a draw's slot.
//
// Texels everywhere are 32-bit RGBA words: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31
// on the GS scale (0x80 is opaque, not rescaled).
#pragma once
#include "runtime/types.h"

// ---- Decoding ---------------------------------------------------------------------------------

// One pixel of a 32-, 24- or 16-bit format (depth formats by their low four bits) under the
// alpha rules of the current TEXA register.
u32 gs_psm_to_rgba(u32 value, u32 psm);
// The 256-entry palette of an 8-bit texture (the CSM1 arrangement) from the CLUT buffer at CBP.
void gs_clut_load(u32 palette[256], u32 cbp, u32 cpsm);
// width x height texels, row after row, into out.
void gs_texture_decode(u32* out, u32 tbp0, u32 tbw, u32 psm, u32 width, u32 height, u32 cbp, u32 cpsm, u32 csa);
// The same through the per-pixel address rules alone, which define what the fast paths write.
void gs_texture_decode_reference(u32* out, u32 tbp0, u32 tbw, u32 psm, u32 width, u32 height, u32 cbp, u32 cpsm,
                                 u32 csa);
// While set, palette entry i decodes as the value i (an indexed texture decodes to its indices).
extern u32 g_gs_identity_palette;
// Vector instructions of the indexed decodes: -1 automatic (PSMT8 through whichever path the first
// decode measured fastest, PSMT4 through SSSE3 where the processor has it); tests and benchmarks
// force 0 none, 1 SSSE3, 2 AVX2 or 3 AVX2 with PSMT8's palette read by gathers, a level the
// processor has, to check or time each path.
extern int g_texture_decode_simd;

// ---- Registry -----------------------------------------------------------------------------------

inline constexpr u32 TEXTURE_SLOTS = 8192;  // id 0 is never used
inline constexpr u64 TEXTURE_BUDGET = 256ull << 20;
// Bytes of decoded texels the live slots may hold; TEXTURE_BUDGET (tests lower it).
extern u64 g_texture_budget;

struct TextureSlot {
    u64 tex0;          // TEX0 with the CLD bits cleared
    u64 texa;          // TEXA at upload
    u64 content_hash;  // of the source pages
    u32 width, height; // of the pixels the renderer receives (after replacement or redraw)
    u32 last_use;      // frame serial of the last picture that drew it
    u32 in_use;
    u32 plain;         // nearly one colour
    u32 reserved;
};
extern TextureSlot g_texture_slots[TEXTURE_SLOTS];

// Decodes, names and registers a texture that no slot holds: the new slot id holding `key`
// ({TEX0, TEXA, content hash}), or 0 when no id can be had. The caller holds the frame mutex.
u32 gs_texture_upload(const u64 key[3], u32 tbp0, u32 tbw, u32 psm, u32 width, u32 height, u32 cbp, u32 cpsm,
                      u32 csa);
// Back to an empty registry (tests; the texture lookup's caches verify their slots' keys).
void texture_registry_reset();

// The game's texts drawn again at four times their size, registered by the port at start-up:
// every newly registered PSMT8 texture without a replacement is offered to `redraw` while
// `enabled` answers 1. `redraw` gets the texture's indices and 256 decoded colours and returns
// a new RGBA picture (free() it) of out_width x out_height, or only rect = {x, y, w, h} of it
// with `background` everywhere else (rect[2] != 0); null when the texture is no text.
struct TextRedraw {
    int (*enabled)();
    u32* (*redraw)(const u8* texels, u32 width, u32 height, const u32* palette, u32* out_width, u32* out_height,
                   u32 rect[4], u32* background);
};
void texture_attach_text_redraw(const TextRedraw& text);

// ---- Lookup -------------------------------------------------------------------------------------

// The slot holding the draw's texture (found or newly uploaded), or -1 when none can be had.
// width and height are 2^TW and 2^TH, each at most 1024; the caller holds the frame mutex.
s32 gs_texture_lookup(u64 tex0, u64 texa, u32 width, u32 height);
// 1 when the slot's texture is nearly one colour.
u32 gs_texture_slot_plain(s32 slot);

// Which step of the lookup answered, for tests and the statistics.
struct TextureLookupStats {
    u64 fast_hits, counter_hits, content_hits, uploads, failures;
};
extern TextureLookupStats g_texture_lookup_stats;
