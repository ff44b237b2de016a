#include "gs/prim.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/gs_thread.h"
#include "gs/local_memory.h"
#include "gs/raster.h"
#include "gs/texture.h"
#include "gs/transfer.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

u8 g_gs_render_target_pages[512];
u64 g_gs_primitives[2];
s64 g_gs_prims_from = -2;

static int (*g_battle_state_known)();

void prim_attach_battle_state(int (*known)()) { g_battle_state_known = known; }

int gs_prims_due() {
    if (g_gs_prims_from == -2) {
        const char* v = getenv("KVORAN_PRIMS");
        g_gs_prims_from = v ? (s64)strtoul(v, nullptr, 10) : -1;
    }
    return g_gs_prims_from >= 0 && vblank_count() >= (u64)g_gs_prims_from;
}

namespace {

// Vertices a primitive of each type needs: point, line, line strip, triangle, strip, fan,
// sprite, and the type that never draws.
const u8 k_vertices_needed[8] = {1, 2, 2, 3, 3, 3, 2, 3};

// The part of a draw entry that follows from the registers alone, rebuilt only when one of the
// registers it comes from changes.
struct DrawState {
    u64 sources[10];  // effective PRIM and the context's registers it was built from
    DrawEntry entry;  // texture, hints and vertex range not filled
    u32 zbits;
    f64 zscale;       // 1 / 2^zbits
    bool hints_possible;
    u32 serial;       // changes with every rebuild
    u32 epoch;        // g_gs_regs_epoch when last compared
};
DrawState g_state;
bool g_state_valid;

// The entry the last draw went into, so that the next draw of the same state merges after
// comparing only what can differ between draws of one state.
const FrameRecord* g_last_frame;
u32 g_last_index;
u32 g_last_serial;

// What differs between draws of one state: the texture and the widescreen hints.
struct DrawExtras {
    s32 texture;
    u32 wide[5];  // layer, edge, band, battle, overhang
};

KV_INLINE bool extras_match(const DrawEntry& e, const DrawExtras& x) {
    return e.texture == x.texture && e.wide_layer == x.wide[0] && e.wide_edge == x.wide[1] && e.wide_band == x.wide[2] &&
           e.wide_battle == x.wide[3] && e.wide_overhang == x.wide[4];
}

// The entry's state words against the template's (all but texture, hints and vertex range).
bool state_matches(const DrawEntry& e, const DrawEntry& t) {
    const u32* a = (const u32*)&e;
    const u32* b = (const u32*)&t;
    u32 diff = 0;
    for (u32 i = 0; i < 35; ++i) diff |= i == 20 ? 0 : a[i] ^ b[i];
    return diff == 0;
}

u32 g_prims_printed;

KV_INLINE f32 fixed_to_pixels(u32 v, u32 offset) { return (f32)((s32)v - (s32)offset) * (1.0f / 16.0f); }

KV_INLINE f64 depth_scale(u32 zbits) { return zbits == 32 ? 1.0 / 4294967296.0 : zbits == 24 ? 1.0 / 16777216.0 : 1.0 / 65536.0; }

void load_sources(u64 out[10], u32 ctx) {
    const GsRegisterFile& r = g_gs_regs;
    out[0] = r.prim;
    out[1] = r.frame[ctx];
    out[2] = r.zbuf[ctx];
    out[3] = r.test[ctx];
    out[4] = r.alpha[ctx];
    out[5] = r.tex0[ctx];
    out[6] = r.tex1[ctx];
    out[7] = r.clamp[ctx];
    out[8] = r.scissor[ctx];
    out[9] = r.fba[ctx];
}

void build_state(const u64 src[10]) {
    DrawState& s = g_state;
    memcpy(s.sources, src, sizeof s.sources);
    u64 prim = src[0], frame = src[1], zbuf = src[2], test = src[3], alpha = src[4], tex0 = src[5], tex1 = src[6],
        clamp = src[7], scissor = src[8];
    DrawEntry& e = s.entry;
    e = DrawEntry{};
    e.fbp = gs_field(frame, 0, 9);
    e.fbw = gs_field(frame, 16, 6);
    e.frame_psm = gs_field(frame, 24, 6);
    e.fbmsk = (u32)(frame >> 32);
    e.zbp = gs_field(zbuf, 0, 9);
    e.z_psm = gs_field(zbuf, 24, 4);
    u32 zte = gs_field(test, 16, 1);
    e.depth_write = zte && !gs_field(zbuf, 32, 1);
    e.depth_test = zte ? gs_field(test, 17, 2) + 1 : 0;
    e.abe = gs_field(prim, 6, 1);
    e.alpha_lo = (u32)alpha;
    e.alpha_hi = (u32)(alpha >> 32);
    e.ate = gs_field(test, 0, 1);
    e.atst = gs_field(test, 1, 3);
    e.aref = gs_field(test, 4, 8);
    e.afail = gs_field(test, 12, 2);
    e.tme = gs_field(prim, 4, 1);
    e.tfx = gs_field(tex0, 35, 2);
    e.tcc = gs_field(tex0, 34, 1);
    e.fst = gs_field(prim, 8, 1);
    e.texture = -1;
    if (e.tme) {
        u32 tw = gs_field(tex0, 26, 4), th = gs_field(tex0, 30, 4);
        e.texture_width = tw >= 10 ? 1024 : 1u << tw;
        e.texture_height = th >= 10 ? 1024 : 1u << th;
    }
    e.bilinear = gs_field(tex1, 5, 1);
    u32 wms = gs_field(clamp, 0, 2), wmt = gs_field(clamp, 2, 2);
    e.clamp_u = wms == 1 || wms == 2;
    e.clamp_v = wmt == 1 || wmt == 2;
    e.minu = -1.0f;
    if (wms == 2 || wmt == 2) {
        e.minu = 0.0f, e.maxu = 4096.0f, e.minv = 0.0f, e.maxv = 4096.0f;
        if (wms == 2) e.minu = (f32)gs_field(clamp, 4, 10), e.maxu = (f32)gs_field(clamp, 14, 10);
        if (wmt == 2) e.minv = (f32)gs_field(clamp, 24, 10), e.maxv = (f32)gs_field(clamp, 34, 10);
    }
    e.scax0 = gs_field(scissor, 0, 11);
    e.scax1 = gs_field(scissor, 16, 11);
    e.scay0 = gs_field(scissor, 32, 11);
    e.scay1 = gs_field(scissor, 48, 11);
    e.fba = (u32)src[9] & 1;
    s.zbits = e.z_psm == 0 ? 32 : e.z_psm == 1 ? 24 : 16;
    s.zscale = depth_scale(s.zbits);
    s.hints_possible = e.scax0 == 0 && e.scax1 + 1 >= e.fbw * 64;
    ++s.serial;
    g_state_valid = true;
}

const DrawState& draw_state(u32 ctx) {
    if (KV_LIKELY(g_state_valid && g_state.epoch == g_gs_regs_epoch)) return g_state;  // no register written since
    // Compared straight from the register file: a copy just stored would be read back
    // through the store buffer on every primitive.
    const GsRegisterFile& r = g_gs_regs;
    const u64* s = g_state.sources;
    u64 diff = (r.prim ^ s[0]) | (r.frame[ctx] ^ s[1]) | (r.zbuf[ctx] ^ s[2]) | (r.test[ctx] ^ s[3]) |
               (r.alpha[ctx] ^ s[4]) | (r.tex0[ctx] ^ s[5]) | (r.tex1[ctx] ^ s[6]) | (r.clamp[ctx] ^ s[7]) |
               (r.scissor[ctx] ^ s[8]) | (r.fba[ctx] ^ s[9]);
    if (KV_UNLIKELY(!g_state_valid || diff)) {
        u64 src[10];
        load_sources(src, ctx);
        build_state(src);
    }
    g_state.epoch = g_gs_regs_epoch;
    return g_state;
}

// A DrawVertex held in registers until it is stored: position and depth, colour, texture
// coordinates, one quadword each (the reserved words 0). Built once and stored as often as the
// triangles need it, so that no record is read back from memory half written.
#if defined(__SSE2__)
struct Built {
    __m128 position, colour, texture;
};
KV_INLINE __m128 pair_lanes(f32 a, f32 b) { return _mm_unpacklo_ps(_mm_set_ss(a), _mm_set_ss(b)); }
// Two neighbouring 32-bit fields as the low lanes, in one 8-byte load: a vertex is only 4-byte
// aligned, so the load goes through memcpy rather than a double pointer.
KV_INLINE __m128 stored_pair(const void* first) {
    u64 bits;
    memcpy(&bits, first, 8);
    return _mm_castsi128_ps(_mm_cvtsi64_si128((long long)bits));
}
// (x, y, z, 0) and (s, t, q, 0), and the fixed-point U and V as (U / 16, V / 16, 1, 0).
KV_INLINE __m128 three_lanes(__m128 xy, f32 z) { return _mm_movelh_ps(xy, _mm_set_ss(z)); }
KV_INLINE __m128 uv_lanes(u32 u, u32 v) {
    __m128 uv = _mm_cvtepi32_ps(_mm_unpacklo_epi32(_mm_cvtsi32_si128((int)u), _mm_cvtsi32_si128((int)v)));
    return _mm_or_ps(_mm_mul_ps(uv, _mm_setr_ps(1.0f / 16.0f, 1.0f / 16.0f, 0.0f, 0.0f)), _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f));
}
KV_INLINE __m128 colour_lanes(u32 rgba) {
    __m128i bytes = _mm_cvtsi32_si128((int)rgba), zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}
KV_INLINE void store(DrawVertex* out, const Built& b) {
    _mm_storeu_ps(&out->x, b.position);
    _mm_storeu_ps(&out->r, b.colour);
    _mm_storeu_ps(&out->s, b.texture);
}
// The position moved by (dx, dy).
KV_INLINE void shift(Built& b, f32 dx, f32 dy) { b.position = _mm_add_ps(b.position, _mm_setr_ps(dx, dy, 0.0f, 0.0f)); }
#else
struct Lanes {
    f32 v[4];
};
struct Built {
    Lanes position, colour, texture;
};
KV_INLINE Lanes pair_lanes(f32 a, f32 b) { return {{a, b, 0.0f, 0.0f}}; }
KV_INLINE Lanes three_lanes(Lanes xy, f32 z) { return {{xy.v[0], xy.v[1], z, 0.0f}}; }
KV_INLINE Lanes uv_lanes(u32 u, u32 v) { return {{(f32)u * (1.0f / 16.0f), (f32)v * (1.0f / 16.0f), 1.0f, 0.0f}}; }
KV_INLINE Lanes colour_lanes(u32 rgba) {
    return {{(f32)(rgba & 0xFF), (f32)((rgba >> 8) & 0xFF), (f32)((rgba >> 16) & 0xFF), (f32)(rgba >> 24)}};
}
KV_INLINE void store(DrawVertex* out, const Built& b) { memcpy(out, &b, sizeof *out); }
KV_INLINE void shift(Built& b, f32 dx, f32 dy) { b.position.v[0] += dx, b.position.v[1] += dy; }
#endif
static_assert(sizeof(Built) == sizeof(DrawVertex));

#if defined(__SSE2__)
// A vertex as it is, with the colour of c: its pairs read as they were stored.
KV_INLINE Built build_plain(const GsVertex* v, const GsVertex* c, f64 zscale, u32 fst) {
    Built b;
    b.position = three_lanes(stored_pair(&v->x), (f32)((f64)v->z * zscale));
    b.colour = colour_lanes(c->rgba);
    if (fst) {
        __m128 uv = _mm_cvtepi32_ps(_mm_castps_si128(stored_pair(&v->u)));
        b.texture = _mm_or_ps(_mm_mul_ps(uv, _mm_setr_ps(1.0f / 16.0f, 1.0f / 16.0f, 0.0f, 0.0f)), _mm_setr_ps(0.0f, 0.0f, 1.0f, 0.0f));
    } else {
        b.texture = three_lanes(stored_pair(&v->s), v->q);
    }
    return b;
}
#endif

// The vertex at (x of xs, y of yt) with S (U) from xs, T (V) from yt, and depth, Q and colour
// from c; a plain vertex is build(v, v, v) or, with another vertex's colour, build(v, v, v, c).
KV_INLINE Built build(const GsVertex* xs, const GsVertex* yt, const GsVertex* c, f64 zscale, u32 fst,
                      const GsVertex* colour = nullptr) {
    Built b;
    b.position = three_lanes(pair_lanes(xs->x, yt->y), (f32)((f64)c->z * zscale));
    b.colour = colour_lanes((colour ? colour : c)->rgba);
    b.texture = fst ? uv_lanes(xs->u, yt->v) : three_lanes(pair_lanes(xs->s, yt->t), c->q);
    return b;
}

// What the widescreen hints need of a draw's new vertices.
struct Bounds {
    f32 min_x, max_x, min_y, max_y;
};
KV_INLINE f32 min2(f32 a, f32 b) { return b < a ? b : a; }
KV_INLINE f32 max2(f32 a, f32 b) { return b > a ? b : a; }

// The queue after a primitive of the type: strips and fans keep what the next vertex builds on.
KV_INLINE void manage_queue(GsRegisterFile& r, u32 type) {
    switch (type) {
    case 2:
        r.queue[0] = r.queue[r.queue_count - 1];
        r.queue_count = 1;
        return;
    case 4: return;
    case 5:
        r.queue[1] = r.queue[2];
        r.queue_count = 2;
        return;
    default: r.queue_count = 0; return;
    }
}

void widescreen_hints(const DrawEntry& e, DrawExtras& x, u32 type, const Bounds& b) {
    f32 min_x = b.min_x, max_x = b.max_x, min_y = b.min_y, max_y = b.max_y;
    f32 w = (f32)(e.fbw * 64);
    bool line_or_point = type <= 2;
    if (g_gif_current_path == 1 || (line_or_point && x.texture >= 0)) {
        x.wide[1] = min_x < (f32)(e.fbw * 8) || max_x > (f32)(e.fbw * 448 / 8);
        return;
    }
    if (line_or_point || x.texture < -1) return;
    bool textured = e.tme != 0;
    if (!textured && min_x <= 0.0f && max_x >= w) return;  // a plain full-width fill
    x.wide[0] = 1;
    x.wide[3] = g_battle_state_known && g_battle_state_known() ? 1 : 0;
    if (min_x <= 0.5f && max_x >= w - 0.5f) {
        if ((f64)(e.scay1 + 1 - e.scay0) * 0.35 >= (f64)(max_y - min_y)) x.wide[2] = 1;
        else if (!textured) x.wide[2] = 1;
        else x.wide[2] = x.texture >= 1 ? gs_texture_slot_plain(x.texture) : 0;
    }
    if (textured && min_x <= -w / 6.0f && max_x >= w * 7.0f / 6.0f && min_y <= (f32)e.scay0 + 0.5f &&
        max_y >= (f32)e.scay1 + 0.5f)
        x.wide[4] = 1;
}

// Appends the DrawVertex records of the queued primitive (what gs_prim_vertices does) and
// gives the bounds of their positions.
KV_INLINE void append_vertices(FrameRecord* f, u32 type, f64 zscale, u32 shading, u32 fst, Bounds* bounds) {
    const GsVertex* q = g_gs_regs.queue;
    switch (type) {
    case 3:
    case 4:
    case 5: {
        DrawVertex* out = frame_vertices_reserve(f, 3);
        const GsVertex* flat = shading ? nullptr : &q[2];
#if defined(__SSE2__)
        for (int i = 0; i < 3; ++i) store(out + i, build_plain(&q[i], flat ? flat : &q[i], zscale, fst));
#else
        for (int i = 0; i < 3; ++i) store(out + i, build(&q[i], &q[i], &q[i], zscale, fst, flat));
#endif
        f->vertex_count += 3;
        *bounds = {min2(min2(q[0].x, q[1].x), q[2].x), max2(max2(q[0].x, q[1].x), q[2].x),
                   min2(min2(q[0].y, q[1].y), q[2].y), max2(max2(q[0].y, q[1].y), q[2].y)};
        return;
    }
    case 6: {
        // Corners A (x0, y0), M (x1, y0), N (x0, y1), B (x1, y1); S and U follow x, T and V
        // follow y; depth, Q and colour are the second vertex's.
        const GsVertex* v0 = &q[0];
        const GsVertex* v1 = &q[1];
        DrawVertex* out = frame_vertices_reserve(f, 6);
        Built m = build(v1, v0, v1, zscale, fst), n = build(v0, v1, v1, zscale, fst);
        store(out + 0, build(v0, v0, v1, zscale, fst));  // A
        store(out + 1, m);
        store(out + 2, n);
        store(out + 3, m);
        store(out + 4, build(v1, v1, v1, zscale, fst));  // B
        store(out + 5, n);
        f->vertex_count += 6;
        *bounds = {min2(v0->x, v1->x), max2(v0->x, v1->x), min2(v0->y, v1->y), max2(v0->y, v1->y)};
        return;
    }
    case 0:
    case 1:
    case 2: {
        // A quad half a pixel wide around the segment (or around the point): E, G, F, F, G, H,
        // E and F with the first vertex's other values, G and H with the second's; all take the
        // second vertex's colour.
        const GsVertex* v0 = &q[0];
        const GsVertex* v1 = type == 0 ? &q[0] : &q[1];
        DrawVertex* out = frame_vertices_reserve(f, 6);
        Built e = build(v0, v0, v0, zscale, fst, v1), g = build(v1, v1, v1, zscale, fst);
        Built fv = e, h = g;
        shift(e, -0.5f, -0.5f);
        shift(fv, 0.5f, -0.5f);
        shift(g, -0.5f, 0.5f);
        shift(h, 0.5f, 0.5f);
        store(out + 0, e);
        store(out + 1, g);
        store(out + 2, fv);
        store(out + 3, fv);
        store(out + 4, g);
        store(out + 5, h);
        f->vertex_count += 6;
        f32 ex = v0->x - 0.5f, fx = v0->x + 0.5f, gx = v1->x - 0.5f, hx = v1->x + 0.5f;
        f32 ey = v0->y - 0.5f, gy = v1->y + 0.5f;
        *bounds = {min2(min2(ex, fx), min2(gx, hx)), max2(max2(ex, fx), max2(gx, hx)), min2(ey, gy), max2(ey, gy)};
        return;
    }
    default: *bounds = {0, 0, 0, 0}; return;
    }
}

s32 texture_of_draw(const DrawEntry& e, u32 ctx) {
    const GsRegisterFile& r = g_gs_regs;
    gs_local_upload();  // the texture's memory must be current
    u64 tex0 = r.tex0[ctx];
    u32 tbp0 = gs_field(tex0, 0, 14), psm = gs_field(tex0, 20, 6);
    bool narrow = psm == PSMCT16 || psm == PSMCT16S || psm == PSMZ16 || psm == PSMZ16S || psm == PSMT8 ||
                  psm == PSMT8H || psm == PSMT4 || psm == PSMT4HL || psm == PSMT4HH;
    if ((tbp0 & 0x1F) == 0 && g_gs_render_target_pages[tbp0 / 32] && !narrow) return -2 - (s32)(tbp0 / 32);
    return gs_texture_lookup(tex0, r.texa, e.texture_width, e.texture_height);
}

// A picture that nobody takes (no flip, the display stalled) stops growing here rather than
// taking all memory; a real picture has a few hundred thousand vertices at most.
constexpr u32 k_max_frame_vertices = 4u << 20;
bool g_full_logged;

// The frame mutex kept from one draw to the next while a run of register writes allows it
// (gs_prim_hold_begin): a locked operation per primitive waits for every vertex store before it
// to complete. At most this many draws go under one hold, so the display side never waits long.
constexpr u32 k_hold_draws = 128;
u32 g_hold_runs;    // open holds
bool g_hold_locked; // the frame mutex is held by the run
u32 g_hold_draws;

KV_INLINE void draw_lock() {
    if (g_hold_locked) return;
    frame_lock();
    g_hold_locked = g_hold_runs != 0;
}
KV_INLINE void draw_unlock() {
    if (!g_hold_locked) {
        frame_unlock();
        return;
    }
    if (++g_hold_draws >= k_hold_draws) gs_prim_release();
}

void record_draw(u32 type, u32 ctx) {
    const DrawState& s = draw_state(ctx);
    const DrawEntry& t = s.entry;
    draw_lock();
    FrameRecord* f = gs_frame_current();
    if (KV_UNLIKELY(f->vertex_count >= k_max_frame_vertices)) {
        if (!g_full_logged) {
            g_full_logged = true;
            log_line("gs", "a picture of %u vertices is still open: further draws are dropped until it closes", f->vertex_count);
        }
        draw_unlock();
        return;
    }
    DrawExtras x{-1, {0, 0, 0, 0, 0}};
    if (t.tme) x.texture = texture_of_draw(t, ctx);
    u32 first = f->vertex_count;
    Bounds bounds;
    append_vertices(f, type, s.zscale, gs_field(s.sources[0], 3, 1), t.fst, &bounds);
    u32 count = f->vertex_count - first;
    if (s.hints_possible) widescreen_hints(t, x, type, bounds);
    DrawEntry* previous = f->draw_count ? &f->draws[f->draw_count - 1] : nullptr;
    bool merge = previous && x.texture >= -1 && previous->first_vertex + previous->vertex_count == first &&
                 extras_match(*previous, x);
    if (merge && !(g_last_frame == f && g_last_index == f->draw_count - 1 && g_last_serial == s.serial))
        merge = state_matches(*previous, t);
    if (merge) {
        previous->vertex_count += count;
    } else {
        DrawEntry* e = frame_draw_reserve(f);
        *e = t;
        e->texture = x.texture;
        e->wide_layer = x.wide[0];
        e->wide_edge = x.wide[1];
        e->wide_band = x.wide[2];
        e->wide_battle = x.wide[3];
        e->wide_overhang = x.wide[4];
        e->first_vertex = first;
        e->vertex_count = count;
        ++f->draw_count;
    }
    g_last_frame = f;
    g_last_index = f->draw_count - 1;
    g_last_serial = s.serial;
    g_gs_render_target_pages[t.fbp & 0x1FF] = 1;
    draw_unlock();
    ++g_gs_primitives[0];
    ++g_gs_primitives[1];
}

void print_kick(u32 type, u32 ctx) {
    const GsRegisterFile& r = g_gs_regs;
    const GsVertex& first = r.queue[0];
    const GsVertex& last = r.queue[r.queue_count - 1];
    u64 tex0 = r.tex0[ctx], frame = r.frame[ctx];
    u32 prim = (u32)r.prim;
    fprintf(stderr,
            "  [%u] prim %d ctx %d (%.1f,%.1f)-(%.1f,%.1f) z %08X rgba %02X%02X%02X%02X tme %d abe %d tex %04X psm %02X %dx%d | "
            "fbp %03X fbw %u fpsm %02X fbmsk %08X | scissor %llX alpha %llX test %llX\n",
            vblank_count(), (int)type, (int)ctx, first.x, first.y, last.x, last.y, last.z, last.rgba & 0xFF,
            (last.rgba >> 8) & 0xFF, (last.rgba >> 16) & 0xFF, last.rgba >> 24, (int)((prim >> 4) & 1), (int)((prim >> 6) & 1),
            gs_field(tex0, 0, 14), gs_field(tex0, 20, 6), 1 << gs_field(tex0, 26, 4), 1 << gs_field(tex0, 30, 4),
            gs_field(frame, 0, 9), gs_field(frame, 16, 6), gs_field(frame, 24, 6), (u32)(frame >> 32),
            (unsigned long long)r.scissor[ctx], (unsigned long long)r.alpha[ctx], (unsigned long long)r.test[ctx]);
}


// Sprites on the software path: their columns and rows, pixel centres at +0.9375 as the GS
// samples, clipped to the scissor; the rasterizer walks them.
void software_sprite(u32 ctx) {
    GsRegisterFile& r = g_gs_regs;
    const GsVertex& a = r.queue[0];
    const GsVertex& b = r.queue[1];
    const GsVertex& right = b.x >= a.x ? b : a;
    const GsVertex& left = b.x >= a.x ? a : b;
    u64 scissor = r.scissor[ctx];
    s32 x0 = (s32)((left.x < right.x ? left.x : right.x) + 0.9375f), x1 = (s32)((left.x > right.x ? left.x : right.x) + 0.9375f);
    f32 ymin = a.y < b.y ? a.y : b.y, ymax = a.y > b.y ? a.y : b.y;
    s32 y0 = (s32)(ymin + 0.9375f), y1 = (s32)(ymax + 0.9375f);
    s32 sx0 = (s32)gs_field(scissor, 0, 11), sx1 = (s32)gs_field(scissor, 16, 11);
    s32 sy0 = (s32)gs_field(scissor, 32, 11), sy1 = (s32)gs_field(scissor, 48, 11);
    if (x0 < sx0) x0 = sx0;
    if (y0 < sy0) y0 = sy0;
    if (x1 > sx1 + 1) x1 = sx1 + 1;
    if (y1 > sy1 + 1) y1 = sy1 + 1;
    gs_draw_sprite(ctx, left, right, x0, y0, x1, y1);
    gs_raster_touch(ctx, x0, y0, x1 - 1, y1 - 1);
}

void software_draw(GsRegisterFile& r, u32 type, u32 ctx) {
    switch (type) {
    case 0: {
        s32 x = (s32)r.queue[0].x, y = (s32)r.queue[0].y;
        gs_draw_pixel(ctx, x, y, r.queue[0].z, (u32)r.rgbaq);
        gs_raster_touch(ctx, x, y, x, y);
        break;
    }
    case 1:
    case 2: gs_draw_line(ctx); break;
    case 3:
    case 4:
    case 5: gs_draw_triangle(ctx); break;
    case 6: software_sprite(ctx); break;
    default: break;  // type 7 never draws
    }
    if (type != 7) {
        ++g_gs_primitives[0];
        ++g_gs_primitives[1];
    }
    manage_queue(r, type);
}

}  // namespace

void frame_vertex_append(const GsVertex* vertex, u32 zbits, const GsVertex* colour_vertex, u32 fst) {
    FrameRecord* f = gs_frame_current();
    DrawVertex* out = frame_vertices_reserve(f, 1);
    store(out, build(vertex, vertex, vertex, depth_scale(zbits), fst, colour_vertex));
    ++f->vertex_count;
}

void gs_prim_vertices(u32 type, u32 zbits, u32 shading, u32 fst) {
    Bounds unused;
    append_vertices(gs_frame_current(), type, depth_scale(zbits), shading, fst, &unused);
}

void gs_prim_hold_begin() { ++g_hold_runs; }

void gs_prim_hold_end() {
    if (g_hold_runs && --g_hold_runs == 0) gs_prim_release();
}

void gs_prim_release() {
    if (!g_hold_locked) return;
    g_hold_locked = false;
    g_hold_draws = 0;
    frame_unlock();
}

void gs_prim_kick(u32 x, u32 y, u32 z, u32 kick) {
    GsRegisterFile& r = g_gs_regs;
    u32 prim = (u32)r.prim, type = prim & 7, ctx = (prim >> 9) & 1;
    u64 offset = r.xyoffset[ctx];
    // Built in its queue slot: the oldest of three queued vertices drops out.
    GsVertex* v;
    if (r.queue_count < 3) {
        v = &r.queue[r.queue_count++];
    } else {
        r.queue[0] = r.queue[1];
        r.queue[1] = r.queue[2];
        v = &r.queue[2];
    }
    // Stored in the pairs the draw reads them in (x and y, S and T, U and V): a read of two
    // words that two stores wrote would wait for both to leave the store buffer.
    u64 xy = (u64)f2u(fixed_to_pixels(x, (u32)offset & 0xFFFF)) | (u64)f2u(fixed_to_pixels(y, (u32)(offset >> 32) & 0xFFFF)) << 32;
    u64 uv = (r.uv & 0x3FFF) | (r.uv & 0x3FFF0000) << 16;
    memcpy(&v->x, &xy, 8);
    v->z = z;
    memcpy(&v->s, &r.st, 8);
    v->q = r.q;
    memcpy(&v->u, &uv, 8);
    v->rgba = (u32)r.rgbaq;
    if (r.queue_count < k_vertices_needed[type]) return;
    if (kick && KV_UNLIKELY(g_gs_prims_from != -1) && g_prims_printed < 40 && gs_prims_due()) {
        ++g_prims_printed;
        print_kick(type, ctx);
    }
    if (g_gpu_path) {
        if (kick && type != 7) record_draw(type, ctx);
        manage_queue(r, type);
    } else if (kick) {
        software_draw(r, type, ctx);
    } else {
        manage_queue(r, type);
    }
}
