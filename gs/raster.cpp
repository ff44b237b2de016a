// Software rasterizer: the GS pixel pipeline over local memory, the texel fetch and texture
// function, and the line and triangle walkers. The context's registers are decoded once into a
// RasterState and rebuilt only when one of them changes; triangles go four pixels at a time
// where the processor has AVX2.
#include "gs/raster.h"

#include <cstring>

#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "gs/texture.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

int g_raster_simd = -1;
int g_raster_fast = 1;
u64 g_raster_pixels;
RasterPathCounts g_raster_paths;

const char* gs_raster_path_name(u32 path) {
    static const char* const names[RASTER_PATHS] = {
        "sprite groups",           "sprite groups: its texture the frame", "sprite walk: no fast paths", "sprite rows: frame format",
        "sprite rows: depth format", "sprite rows: over its texture",      "triangle spans, fast",       "triangle spans, generic",
        "triangle spans, ordered", "triangle rows",                        "line",                       "point"};
    return path < RASTER_PATHS ? names[path] : "?";
}

namespace {

struct RasterState {
    u64 sources[11];  // the registers it was built from
    u32 ctx;
    u32 epoch;        // g_gs_regs_epoch when last compared
    bool valid;
    // Frame and depth buffers.
    u32 fbp, fbw, fpsm, fbmsk, fbase;  // fbp in blocks; fbase the frame PSM without the depth bit
    u32 zbp, zpsm, zmsk, zmax;         // zpsm as a depth format code
    bool fast;                         // PSMCT32/24 frame, Z32/Z24 depth
    bool frame16, frame_word, frame24; // frame storage class; frame24 the PSMCT24 class, Ad 0x80
    // Tests.
    u32 ate, atst, aref, afail, zte, ztst;
    // Blending.
    u32 abe, sel_a, sel_b, sel_c, sel_d, fix, fba;
    // Scissor.
    s32 scax0, scax1, scay0, scay1;
    // Primitive and texture.
    u32 iip, tme, fst;
    u32 tbp0, tbw, tpsm, tbits, tw, th, tcc, tfx, cbp, cpsm, csa;
    u32 wms, wmt, minu, maxu, minv, maxv;
    // Each axis's wrap mode as one rule: limit to [lo, hi] (taking lo first), then AND, then OR.
    struct Wrap {
        s32 lo, hi, and_mask, or_mask;
    } wrap_u, wrap_v;
};
RasterState g_rs;
// Whether the primitive being drawn has written a pixel's colour or depth, for its path's count.
bool g_wrote;

KV_INLINE u32 field(u64 v, u32 shift, u32 bits) { return gs_field(v, shift, bits); }

void load_sources(u64 out[11], u32 ctx) {
    const GsRegisterFile& r = g_gs_regs;
    out[0] = r.prim;
    out[1] = r.frame[ctx];
    out[2] = r.zbuf[ctx];
    out[3] = r.test[ctx];
    out[4] = r.alpha[ctx];
    out[5] = r.scissor[ctx];
    out[6] = r.fba[ctx];
    out[7] = r.tex0[ctx];
    out[8] = r.clamp[ctx];
    out[9] = r.texa;
    out[10] = 0;
}

void build(u32 ctx) {
    RasterState& s = g_rs;
    load_sources(s.sources, ctx);
    s.ctx = ctx;
    s.valid = true;
    u64 prim = s.sources[0], frame = s.sources[1], zbuf = s.sources[2], test = s.sources[3], alpha = s.sources[4],
        scissor = s.sources[5], tex0 = s.sources[7], clamp = s.sources[8];
    s.fbp = field(frame, 0, 9) * 32;
    s.fbw = field(frame, 16, 6);
    if (s.fbw == 0) s.fbw = 1;
    s.fpsm = field(frame, 24, 6);
    s.fbase = gs_psm_base(s.fpsm);
    s.fbmsk = (u32)(frame >> 32);
    u32 zbits = field(zbuf, 24, 4);
    s.zbp = field(zbuf, 0, 9) * 32;
    s.zpsm = 0x30 | zbits;
    s.zmsk = field(zbuf, 32, 1);
    s.zmax = zbits == 1 ? 0xFFFFFF : (zbits == 2 || zbits == 0xA) ? 0xFFFF : 0xFFFFFFFF;
    s.ate = field(test, 0, 1);
    s.atst = field(test, 1, 3);
    s.aref = field(test, 4, 8);
    s.afail = field(test, 12, 2);
    s.zte = field(test, 16, 1);
    s.ztst = field(test, 17, 2);
    s.abe = field(prim, 6, 1);
    s.sel_a = field(alpha, 0, 2);
    s.sel_b = field(alpha, 2, 2);
    s.sel_c = field(alpha, 4, 2);
    s.sel_d = field(alpha, 6, 2);
    s.fix = field(alpha, 32, 8);
    s.fba = (u32)s.sources[6] & 1;
    s.scax0 = (s32)field(scissor, 0, 11);
    s.scax1 = (s32)field(scissor, 16, 11);
    s.scay0 = (s32)field(scissor, 32, 11);
    s.scay1 = (s32)field(scissor, 48, 11);
    s.iip = field(prim, 3, 1);
    s.tme = field(prim, 4, 1);
    s.fst = field(prim, 8, 1);
    s.tbp0 = field(tex0, 0, 14);
    s.tbw = field(tex0, 14, 6);
    s.tpsm = field(tex0, 20, 6);
    s.tbits = gs_psm_bits(s.tpsm);
    s.tw = field(tex0, 26, 4);
    s.th = field(tex0, 30, 4);
    s.tcc = field(tex0, 34, 1);
    s.tfx = field(tex0, 35, 2);
    s.cbp = field(tex0, 37, 14);
    s.cpsm = field(tex0, 51, 4);
    s.csa = field(tex0, 56, 4);
    s.wms = field(clamp, 0, 2);
    s.wmt = field(clamp, 2, 2);
    s.minu = field(clamp, 4, 10);
    s.maxu = field(clamp, 14, 10);
    s.minv = field(clamp, 24, 10);
    s.maxv = field(clamp, 34, 10);
    auto wrap_rule = [](u32 mode, u32 size, u32 min, u32 max) -> RasterState::Wrap {
        switch (mode) {
        case 0: return {INT32_MIN, INT32_MAX, (s32)(size - 1), 0};
        case 1: return {0, (s32)size - 1, -1, 0};
        case 2: return {(s32)min, (s32)max, -1, 0};
        default: return {INT32_MIN, INT32_MAX, (s32)min, (s32)max};
        }
    };
    s.wrap_u = wrap_rule(s.wms, 1u << s.tw, s.minu, s.maxu);
    s.wrap_v = wrap_rule(s.wmt, 1u << s.th, s.minv, s.maxv);
    u32 bits = gs_psm_bits(s.fpsm);
    s.frame16 = bits == 16;
    s.frame_word = s.fbase == PSMCT32 || s.fbase == PSMCT24;
    s.frame24 = s.fbase == PSMCT24;
    s.fast = !gs_psm_is_depth(s.fpsm) && s.frame_word && (zbits == 0 || zbits == 1);
}

const RasterState& state(u32 ctx) {
    if (KV_LIKELY(g_rs.valid && g_rs.epoch == g_gs_regs_epoch && g_rs.ctx == ctx)) return g_rs;  // no register written since
    const GsRegisterFile& r = g_gs_regs;
    const u64* s = g_rs.sources;
    u64 diff = (r.prim ^ s[0]) | (r.frame[ctx] ^ s[1]) | (r.zbuf[ctx] ^ s[2]) | (r.test[ctx] ^ s[3]) |
               (r.alpha[ctx] ^ s[4]) | (r.scissor[ctx] ^ s[5]) | (r.fba[ctx] ^ s[6]) | (r.tex0[ctx] ^ s[7]) |
               (r.clamp[ctx] ^ s[8]) | (r.texa ^ s[9]);
    if (KV_UNLIKELY(!g_rs.valid || diff || g_rs.ctx != ctx)) build(ctx);
    g_rs.epoch = g_gs_regs_epoch;
    return g_rs;
}

// Saturating float to int conversion: out-of-range products of texture coordinates must not be
// undefined behaviour.
KV_INLINE s32 trunc_s32(f32 v) {
    if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483648.0f) return INT32_MAX;
    return (s32)v;
}
KV_INLINE s32 trunc_s32(f64 v) {
    if (!(v > -2147483649.0)) return v != v ? 0 : INT32_MIN;
    if (v >= 2147483648.0) return INT32_MAX;
    return (s32)v;
}

// ---- Texel fetch -------------------------------------------------------------------------------

KV_INLINE u32 clut_read(const RasterState& s, u32 x, u32 y) {
    u32 e;
    if (s.cpsm == PSMCT16 || s.cpsm == PSMCT16S)
        e = ((const u16*)g_gs_local)[gs_half16(s.cbp, 1, x, y, gs_psm16_variant(s.cpsm))];
    else
        e = ((const u32*)g_gs_local)[gs_word32(s.cbp, 1, x, y, 0)];
    return gs_psm_to_rgba(e, s.cpsm);
}

KV_INLINE s32 wrap(s32 c, u32 mode, u32 size, u32 min, u32 max) {
    switch (mode) {
    case 0: return c & (s32)(size - 1);
    case 1: return c < 0 ? 0 : c > (s32)size - 1 ? (s32)size - 1 : c;
    case 2: return c < (s32)min ? (s32)min : c > (s32)max ? (s32)max : c;
    default: return (c & (s32)min) | (s32)max;
    }
}

// wrap() through the axis's rule, without a branch on the mode.
KV_INLINE u32 wrapped(const RasterState::Wrap& w, s32 c) {
    s32 limited = c < w.lo ? w.lo : c > w.hi ? w.hi : c;
    return (u32)((limited & w.and_mask) | w.or_mask);
}

u32 texel(const RasterState& s, s32 u, s32 v) {
    u32 w = 1u << s.tw, h = 1u << s.th;
    u32 x = (u32)wrap(u, s.wms, w, s.minu, s.maxu), y = (u32)wrap(v, s.wmt, h, s.minv, s.maxv);
    u32 p = gs_pixel_read(s.tbp0, s.tbw, s.tpsm, x, y);
    if (s.tbits > 8) return gs_psm_to_rgba(p, s.tpsm);
    if (s.tbits == 8) {
        u32 i = p & 0xFF;
        return clut_read(s, (i & 7) + ((i & 16) ? 8 : 0), 2 * (i / 32) + ((i & 8) ? 1 : 0));
    }
    u32 i = p & 0xF;
    return clut_read(s, i % 8, (2 * s.csa + i / 8) % 32);
}

// The texture function's combination of the vertex colour with the texel.
KV_INLINE u32 combine(const RasterState& s, u32 colour, u32 t) {
    u32 av = colour >> 24, at = t >> 24;
    u32 out = 0;
    for (u32 b = 0; b < 24; b += 8) {
        u32 c = (colour >> b) & 0xFF, tc = (t >> b) & 0xFF;
        u32 r = (tc * c) >> 7, o;
        switch (s.tfx) {
        case 0: o = r < 255 ? r : 255; break;
        case 1: o = tc; break;
        default: o = av + r < 255 ? av + r : 255; break;
        }
        out |= o << b;
    }
    u32 a;
    if (!s.tcc) a = av;
    else if (s.tfx == 0) a = (at * av) >> 7 < 255 ? (at * av) >> 7 : 255;
    else if (s.tfx == 2) a = av + at < 255 ? av + at : 255;
    else a = at;
    return out | a << 24;
}

// The textured colour with the texel that `fetch` gives at integer coordinates.
template <class Fetch>
KV_INLINE u32 textured(const RasterState& s, const Fetch& fetch, u32 colour, f32 fs, f32 ft, f32 q, u32 u, u32 v) {
    u32 t;
    if (s.fst) {
        t = fetch((s32)u >> 4, (s32)v >> 4);
    } else {
        if (q != 0.0f) fs /= q, ft /= q;
        t = fetch(trunc_s32((f32)(1u << s.tw) * fs), trunc_s32((f32)(1u << s.th) * ft));
    }
    return combine(s, colour, t);
}

struct AnyTexel {
    const RasterState& s;
    AnyTexel(const RasterState& state, const u32*) : s(state) {}  // texel() reads the CLUT itself
    KV_INLINE u32 operator()(s32 u, s32 v) const { return texel(s, u, v); }
};

u32 texture_function(const RasterState& s, u32 colour, f32 fs, f32 ft, f32 q, u32 u, u32 v) {
    if (!s.tme) return colour;
    return textured(s, AnyTexel(s, nullptr), colour, fs, ft, q, u, v);
}

// ---- Pixel pipeline ----------------------------------------------------------------------------

KV_INLINE bool alpha_passes(u32 atst, u32 a, u32 aref) {
    switch (atst) {
    case 0: return false;
    case 1: return true;
    case 2: return a < aref;
    case 3: return a <= aref;
    case 4: return a == aref;
    case 5: return a >= aref;
    case 6: return a > aref;
    default: return a != aref;
    }
}

KV_INLINE u32 blend_channel(u32 sel, u32 cs, u32 cd) { return sel == 0 ? cs : sel == 1 ? cd : 0; }

// The blended colour (alpha As) of source colour cs over destination cd with destination alpha ad.
KV_INLINE u32 blend(const RasterState& s, u32 cs, u32 cd, u32 ad) {
    u32 as = cs >> 24;
    s32 f = (s32)(s.sel_c == 0 ? as : s.sel_c == 1 ? ad : s.fix);
    u32 out = 0;
    for (u32 b = 0; b < 24; b += 8) {
        s32 x = (s32)blend_channel(s.sel_a, (cs >> b) & 0xFF, (cd >> b) & 0xFF);
        s32 y = (s32)blend_channel(s.sel_b, (cs >> b) & 0xFF, (cd >> b) & 0xFF);
        s32 z = (s32)blend_channel(s.sel_d, (cs >> b) & 0xFF, (cd >> b) & 0xFF);
        s32 r = z + (((x - y) * f) >> 7);
        r = r < 0 ? 0 : r > 255 ? 255 : r;
        out |= (u32)r << b;
    }
    return out | as << 24;
}

KV_INLINE u32* frame_word(const RasterState& s, u32 x, u32 y) {
    return (u32*)g_gs_local + gs_word32(s.fbp, s.fbw, x, y, gs_psm_is_depth(s.fpsm) ? 1 : 0);
}

// The pipeline after the scissor, which the walkers apply to whole rows.
KV_INLINE void pixel(const RasterState& s, u32 x, u32 y, u32 z, u32 colour) {
    bool write_colour = true, write_depth = !s.zmsk;
    if (s.ate && !alpha_passes(s.atst, colour >> 24, s.aref)) {
        if (s.afail == 0) return;
        if (s.afail == 2) write_colour = false;
        else write_depth = false;
    }
    if (z > s.zmax) z = s.zmax;
    if (s.zte) {
        if (s.ztst == 0) return;
        if (s.ztst >= 2) {
            u32 stored = gs_pixel_read(s.zbp, s.fbw, s.zpsm, x, y);
            if (s.ztst == 2 ? z < stored : z <= stored) return;
        }
    }
    if (write_colour || write_depth) g_wrote = true;
    if (write_colour) {
        if (s.fast && !s.ate) {
            // PSMCT32 and PSMCT24 frames: the word itself.
            u32* w = frame_word(s, x, y);
            u32 stored = *w;
            if (s.abe) colour = blend(s, colour, stored, s.fbase == PSMCT24 ? 0x80 : stored >> 24);
            if (s.fba) colour |= 0x80000000u;
            u32 keep = s.fbmsk | (s.fbase == PSMCT24 ? 0xFF000000u : 0);
            *w = (colour & ~keep) | (stored & keep);
        } else {
            u32 stored = gs_pixel_read(s.fbp, s.fbw, s.fpsm, x, y);
            if (s.abe) {
                u32 cd, ad;
                if (s.frame16) {
                    cd = (stored & 0x1F) << 3 | ((stored >> 5) & 0x1F) << 11 | ((stored >> 10) & 0x1F) << 19;
                    ad = (stored & 0x8000) ? 0x80 : 0;
                } else if (s.frame_word || gs_psm_bits(s.fpsm) == 32) {
                    cd = stored & 0xFFFFFF;
                    ad = s.fbase == PSMCT24 ? 0x80 : stored >> 24;
                } else {
                    cd = stored & 0xFF;  // an index in the low byte
                    ad = 0;
                }
                colour = blend(s, colour, cd, ad);
            }
            if (s.fba) colour |= 0x80000000u;
            u32 value = colour, mask = s.fbmsk;
            if (s.frame16) {
                value = (colour >> 3 & 0x1F) | (colour >> 11 & 0x1F) << 5 | (colour >> 19 & 0x1F) << 10 |
                        (colour >> 31) << 15;
                mask = (mask >> 3 & 0x1F) | (mask >> 11 & 0x1F) << 5 | (mask >> 19 & 0x1F) << 10 | (mask >> 31) << 15;
            }
            gs_pixel_write(s.fbp, s.fbw, s.fpsm, x, y, (value & ~mask) | (stored & mask));
        }
    }
    if (write_depth) gs_pixel_write(s.zbp, s.fbw, s.zpsm, x, y, z);
}

KV_INLINE bool inside_scissor(const RasterState& s, s32 x, s32 y) {
    return x >= s.scax0 && x <= s.scax1 && y >= s.scay0 && y <= s.scay1;
}

// Advances the counters of the pages a rectangle of the frame (and of the depth buffer when it is
// written) lies in, so that an upload repeating an earlier one is not skipped as unchanged.
// Calls f with every page a rectangle of a buffer lies in (pixels x0..x1, y0..y1, not empty).
template <class F>
void for_each_page(u32 base_page, u32 psm, u32 bw, s32 x0, s32 y0, s32 x1, s32 y1, F f) {
    // Page geometry of the storage class: PSMT8H and the PSMT4H formats live in words.
    u32 base = gs_psm_base(psm);
    u32 unit = base == PSMCT16 || base == PSMCT16S ? 16 : base == PSMT8 ? 8 : base == PSMT4 ? 4 : 32;
    u32 pw = unit <= 8 ? 128 : 64, ph = unit == 32 ? 32 : unit == 4 ? 128 : 64;
    u32 stride = unit <= 8 ? bw / 2 : bw;
    for (u32 py = (u32)y0 / ph; py <= (u32)y1 / ph; ++py)
        for (u32 px = (u32)x0 / pw; px <= (u32)x1 / pw; ++px) f((base_page + px + py * stride) & (GS_PAGES - 1));
}

void touch_rect(const RasterState& s, s32 x0, s32 y0, s32 x1, s32 y1) {
    if (x1 < x0 || y1 < y0) return;
    ++g_gs_write_generation;
    auto touch = [](u32 page) { ++g_gs_page_counters[page]; };
    for_each_page(s.fbp / 32, s.fpsm, s.fbw, x0, y0, x1, y1, touch);
    if (!s.zmsk) for_each_page(s.zbp / 32, s.zpsm, s.fbw, x0, y0, x1, y1, touch);
}

// ---- Triangles ---------------------------------------------------------------------------------

struct Vertex {
    f64 x, y;
    f64 r, g, b, a, z, s, t, q, u, v;
};

KV_INLINE Vertex vertex_of(const GsVertex& g) {
    return {g.x,
            g.y,
            (f64)(g.rgba & 0xFF),
            (f64)((g.rgba >> 8) & 0xFF),
            (f64)((g.rgba >> 16) & 0xFF),
            (f64)(g.rgba >> 24),
            (f64)g.z,
            g.s,
            g.t,
            g.q,
            (f64)g.u,
            (f64)g.v};
}

KV_INLINE u32 channel(f64 c0, f64 c1, f64 c2, f64 w0, f64 w1, f64 w2) {
    f64 c = c0 * w0 + c1 * w1 + c2 * w2 + 0.5;
    return c <= 0.0 ? 0 : c >= 255.0 ? 255 : (u32)c;
}

// Coverage is decided on the edge functions themselves: with coordinates in sixteenths of a pixel
// they are exact in double precision, also when stepped along a row, so a pixel on an edge that
// two triangles share is drawn by both. The weights they give interpolate the vertex values.
template <bool kIip, bool kTme>
void triangle_rows(const RasterState& s, const Vertex* p, u32 flat_colour, f64 area, s32 xmin, s32 xmax, s32 ymin,
                   s32 ymax) {
    const Vertex &p0 = p[0], &p1 = p[1], &p2 = p[2];
    f64 sign = area > 0 ? 1.0 : -1.0, inv = 1.0 / area;
    // Edge functions times the sign of the area, and their steps along a row.
    f64 step0 = -(p2.y - p1.y) * sign, step1 = -(p0.y - p2.y) * sign;
    f64 total = area * sign;
    for (s32 y = ymin; y <= ymax; ++y) {
        f64 fy = y, fx = xmin;
        f64 e0 = ((p2.x - p1.x) * (fy - p1.y) - (fx - p1.x) * (p2.y - p1.y)) * sign;
        f64 e1 = ((p0.x - p2.x) * (fy - p2.y) - (p0.y - p2.y) * (fx - p2.x)) * sign;
        for (s32 x = xmin; x <= xmax; ++x, e0 += step0, e1 += step1) {
            if (e0 < 0.0 || e1 < 0.0 || total - e0 - e1 < 0.0) continue;
            ++g_raster_pixels;
            f64 w0 = e0 * sign * inv, w1 = e1 * sign * inv, w2 = 1.0 - w0 - w1;
            u32 colour = flat_colour;
            if (kIip)
                colour = channel(p0.r, p1.r, p2.r, w0, w1, w2) | channel(p0.g, p1.g, p2.g, w0, w1, w2) << 8 |
                         channel(p0.b, p1.b, p2.b, w0, w1, w2) << 16 | channel(p0.a, p1.a, p2.a, w0, w1, w2) << 24;
            if (kTme) {
                f32 ts = (f32)(p0.s * w0 + p1.s * w1 + p2.s * w2);
                f32 tt = (f32)(p0.t * w0 + p1.t * w1 + p2.t * w2);
                f32 tq = (f32)(p0.q * w0 + p1.q * w1 + p2.q * w2);
                u32 tu = (u32)trunc_s32(p0.u * w0 + p1.u * w1 + p2.u * w2);
                u32 tv = (u32)trunc_s32(p0.v * w0 + p1.v * w1 + p2.v * w2);
                colour = texture_function(s, colour, ts, tt, tq, tu, tv);
            }
            f64 zf = p0.z * w0 + p1.z * w1 + p2.z * w2 + 0.5;
            u32 z = zf <= 0.0 ? 0 : zf >= 4294967295.0 ? 0xFFFFFFFFu : (u32)zf;
            pixel(s, (u32)x, (u32)y, z, colour);
        }
    }
}

// ---- Triangles, a span of each row at a time ----------------------------------------------------
// The same arithmetic as triangle_rows, arranged for speed: coverage of a row is the span where
// all three exact edge functions are non-negative (they are linear along the row and exact in
// units of 1/256, so integer division finds the span's ends), and the weights and interpolated
// values of four neighbouring pixels are computed side by side with the very operations of
// triangle_rows in the same order (no fused multiply-add), so that every pixel gets the same
// bits. The pipeline's addressing is done once per row, and the texel fetch and the CLUT are
// chosen once per triangle for the texture's format.

// pixel() for a frame in PSMCT32 or PSMCT24 with a Z32 or Z24 buffer (RasterState::fast), over
// the row's addressing: the depth buffer's arrangement is the frame's with blocks 24 apart
// (t32[1] = t32[0] XOR 24 x 64), so one table read serves both, and the depth test is one
// comparison: a pixel fails when z < (stored AND test mask) + test add.
// kPlain: no blending, no FBA and no kept bits (PSMCT32 without a frame mask), where the colour
// replaces the stored word without reading it.
struct FastRow {
    const u16* t;
    u32 frame_base, depth_base;
    u32 test_mask, test_add;  // ALWAYS 0 and 0, GEQUAL the depth's bits and 0, GREATER them and 1
};
// kDepth: the depth buffer is tested or written (ZTE, or no ZMSK).
template <bool kPlain, bool kDepth>
KV_INLINE void pixel_fast(const RasterState& s, const FastRow& row, u32 x, u32 z, u32 colour) {
    u32* words = (u32*)g_gs_local;
    u32 at = (x >> 6) * 2048u + row.t[x & 63];
    bool write_colour = true, write_depth = !s.zmsk;
    if (s.ate && !alpha_passes(s.atst, colour >> 24, s.aref)) {
        if (s.afail == 0) return;
        if (s.afail == 2) write_colour = false;
        else write_depth = false;
    }
    u32* zw = nullptr;
    if (kDepth) {
        if (z > s.zmax) z = s.zmax;
        zw = &words[(row.depth_base + (at ^ 1536u)) & 0xFFFFFu];
        if (s.zte && (u64)z < (u64)(*zw & row.test_mask) + row.test_add) return;  // NEVER draws no triangle at all
    }
    if (write_colour || (kDepth && write_depth)) g_wrote = true;
    u32* w = &words[(row.frame_base + at) & 0xFFFFFu];
    if (!write_colour) {
    } else if (kPlain) {
        *w = colour;
    } else {
        u32 stored = *w;
        if (s.abe) colour = blend(s, colour, stored, s.fbase == PSMCT24 ? 0x80 : stored >> 24);
        if (s.fba) colour |= 0x80000000u;
        u32 keep = s.fbmsk | (s.fbase == PSMCT24 ? 0xFF000000u : 0);
        *w = (colour & ~keep) | (stored & keep);
    }
    if (kDepth && write_depth) *zw = s.zmax == 0xFFFFFFu ? (*zw & 0xFF000000u) | z : z;
}

#if defined(__x86_64__)
// alpha_passes() on eight lanes of alpha values.
__attribute__((target("avx2"))) KV_INLINE __m256i alpha_passes8(u32 atst, __m256i a, __m256i aref) {
    __m256i all = _mm256_set1_epi32(-1);
    switch (atst) {
    case 0: return _mm256_setzero_si256();
    case 1: return all;
    case 2: return _mm256_cmpgt_epi32(aref, a);
    case 3: return _mm256_xor_si256(_mm256_cmpgt_epi32(a, aref), all);
    case 4: return _mm256_cmpeq_epi32(a, aref);
    case 5: return _mm256_xor_si256(_mm256_cmpgt_epi32(aref, a), all);
    case 6: return _mm256_cmpgt_epi32(a, aref);
    default: return _mm256_xor_si256(_mm256_cmpeq_epi32(a, aref), all);
    }
}

// Blend modes with their own code, as the ALPHA register's low byte (A | B << 2 | C << 4 |
// D << 6): Cs over Cd by As, Cs times As added to Cd, and Cs times As taken from Cd; kBlendOff
// draws without blending, kBlendAny takes the selections from the state.
enum : int { kBlendOff = -2, kBlendAny = -1, kBlendOver = 0x44, kBlendAdd = 0x48, kBlendTake = 0x42 };

// blend() on four lanes' channels as 16-bit values: the product (X - Y) F, up to 65,025 in
// size, is put together from its low and high halves before the arithmetic shift by 7.
// The selections come from `d`, a RasterState or a SpriteDraw (FIX, and whether the frame is
// PSMCT24, whose Ad is 0x80).
template <int kMode, class Selections>
__attribute__((target("avx2"))) KV_INLINE __m256i blend_half(const Selections& d, __m256i s16, __m256i d16) {
    const u32 sel_a = kMode >= 0 ? kMode & 3 : d.sel_a, sel_b = kMode >= 0 ? (kMode >> 2) & 3 : d.sel_b;
    const u32 sel_c = kMode >= 0 ? (kMode >> 4) & 3 : d.sel_c, sel_d = kMode >= 0 ? (kMode >> 6) & 3 : d.sel_d;
    __m256i zero = _mm256_setzero_si256();
    __m256i x = sel_a == 0 ? s16 : sel_a == 1 ? d16 : zero, y = sel_b == 0 ? s16 : sel_b == 1 ? d16 : zero;
    __m256i z = sel_d == 0 ? s16 : sel_d == 1 ? d16 : zero;
    __m256i f;
    if (sel_c == 0) f = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);  // As
    else if (sel_c == 1 && d.frame24) f = _mm256_set1_epi16(0x80);
    else if (sel_c == 1) f = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(d16, 0xFF), 0xFF);  // Ad
    else f = _mm256_set1_epi16((short)d.fix);
    __m256i diff = sel_b == 2 ? x : _mm256_sub_epi16(x, y);
    __m256i lo = _mm256_mullo_epi16(diff, f), hi = _mm256_mulhi_epi16(diff, f);
    return _mm256_add_epi16(z, _mm256_or_si256(_mm256_srli_epi16(lo, 7), _mm256_slli_epi16(hi, 9)));
}
// blend() on eight lanes.
template <int kMode, class Selections>
__attribute__((target("avx2"))) KV_INLINE __m256i blend8(const Selections& d, __m256i cs, __m256i stored) {
    __m256i zero = _mm256_setzero_si256();
    __m256i rgb = _mm256_packus_epi16(blend_half<kMode>(d, _mm256_unpacklo_epi8(cs, zero), _mm256_unpacklo_epi8(stored, zero)),
                                      blend_half<kMode>(d, _mm256_unpackhi_epi8(cs, zero), _mm256_unpackhi_epi8(stored, zero)));
    __m256i alpha = _mm256_set1_epi32((int)0xFF000000u);
    return _mm256_blendv_epi8(rgb, cs, alpha);  // clamped to 0 ... 255, the alpha As
}

// PSMCT32 keeps pixels x to x + 3 of a row, x a multiple of 4, in two pairs of neighbouring
// words, the second pair 4 words after the first; checked once against the layout table.
bool quads_in_pairs() {
    static const bool pairs = [] {
        for (u32 y = 0; y < 32; ++y)
            for (u32 x = 0; x < 64; x += 4) {
                const u16* t = &g_gs_layout.t32[0][y][x];
                if (t[1] != t[0] + 1 || t[2] != t[0] + 4 || t[3] != t[0] + 5 || (t[0] & 0xF) > 10) return false;
            }
        return true;
    }();
    return pairs;
}
KV_INLINE __m128i load_pairs(const u32* w) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i*)w), _mm_loadl_epi64((const __m128i*)(w + 4)));
}
KV_INLINE void store_pairs(u32* w, __m128i v) {
    _mm_storel_epi64((__m128i*)w, v);
    _mm_storel_epi64((__m128i*)(w + 4), _mm_unpackhi_epi64(v, v));
}

// pixel_fast() for the four pixels x to x + 3 (quads_in_pairs): the same tests and stores in the
// same order, each pixel's colour before its depth. No two of the four share a word, nor does one
// pixel's frame word lie where another's depth word does (that one lies 16 rows away), whatever
// the buffers' bases, so the quad needs no order among its pixels.
template <bool kPlain, bool kDepth>
__attribute__((target("avx2"))) KV_INLINE void pixels4_fast(const RasterState& s, const FastRow& row, u32 x, __m128i z, __m128i colour) {
    u32* words = (u32*)g_gs_local;
    u32 at = (x >> 6) * 2048u + row.t[x & 63];
    u32* w = &words[(row.frame_base + at) & 0xFFFFFu];
    u32* zw = &words[(row.depth_base + (at ^ 1536u)) & 0xFFFFFu];
    __m128i all = _mm_set1_epi32(-1);
    __m128i cw = all;
    if (kDepth) {
        z = _mm_min_epu32(z, _mm_set1_epi32((int)s.zmax));
        if (s.zte) {
            // z >= (stored AND mask) + add, add 0 or 1: z >= the masked word, or z > it.
            __m128i bias = _mm_set1_epi32((int)0x80000000u);
            __m128i zs = _mm_xor_si128(z, bias);
            __m128i ref = _mm_xor_si128(_mm_and_si128(load_pairs(zw), _mm_set1_epi32((int)row.test_mask)), bias);
            cw = row.test_add ? _mm_cmpgt_epi32(zs, ref) : _mm_xor_si128(_mm_cmpgt_epi32(ref, zs), all);
        }
    }
    __m128i dw = cw;  // the lanes whose depth is written (when ZMSK allows)
    if (!kPlain && s.ate) {
        __m128i pass = _mm256_castsi256_si128(
            alpha_passes8(s.atst, _mm256_castsi128_si256(_mm_srli_epi32(colour, 24)), _mm256_set1_epi32((int)s.aref)));
        if (s.afail == 0) cw = _mm_and_si128(cw, pass), dw = cw;
        else if (s.afail == 2) cw = _mm_and_si128(cw, pass);
        else dw = _mm_and_si128(dw, pass);
    }
    if (!_mm_testz_si128(cw, cw)) {
        __m128i stored = load_pairs(w), c = colour;
        if (!kPlain) {
            if (s.abe)
                c = _mm256_castsi256_si128(blend8<kBlendAny>(s, _mm256_castsi128_si256(c), _mm256_castsi128_si256(stored)));
            if (s.fba) c = _mm_or_si128(c, _mm_set1_epi32((int)0x80000000u));
            __m128i keep = _mm_set1_epi32((int)(s.fbmsk | (s.frame24 ? 0xFF000000u : 0)));
            c = _mm_or_si128(_mm_andnot_si128(keep, c), _mm_and_si128(keep, stored));
        }
        store_pairs(w, _mm_blendv_epi8(stored, c, cw));
        g_wrote = true;
    }
    if (kDepth && !s.zmsk && !_mm_testz_si128(dw, dw)) {
        g_wrote = true;
        __m128i stored = load_pairs(zw);
        __m128i nz = s.zmax == 0xFFFFFFu ? _mm_or_si128(_mm_and_si128(stored, _mm_set1_epi32((int)0xFF000000u)), z) : z;
        store_pairs(zw, _mm_blendv_epi8(stored, nz, dw));
    }
}
#endif

// The pipeline of one pixel of a row: kFast 0 pixel() itself, 1 pixel_fast(), 2 its plain form.
template <int kFast, bool kDepth>
struct RowPipeline {
    const RasterState& s;
    u32 y;
    FastRow row;
    RowPipeline(const RasterState& state, u32 line) : s(state), y(line) {
        if (kFast) {
            row.t = g_gs_layout.t32[0][y & 31];
            row.frame_base = (s.fbw * (y / 32) * 32 + s.fbp) * 64;
            row.depth_base = (s.fbw * (y / 32) * 32 + s.zbp) * 64;
            row.test_mask = s.ztst >= 2 ? s.zmax : 0;
            row.test_add = s.ztst == 3 ? 1 : 0;
        }
    }
    KV_INLINE void operator()(u32 x, u32 z, u32 colour) const {
        if (kFast) pixel_fast<kFast == 2, kDepth>(s, row, x, z, colour);
        else pixel(s, x, y, z, colour);
    }
};

// One pixel of a line or a point: pixel_fast() over its row's addressing where the formats allow.
KV_INLINE void pixel_one(const RasterState& s, u32 x, u32 y, u32 z, u32 colour) {
    if (g_raster_fast && s.fast && !(s.zte && s.ztst == 0)) RowPipeline<1, true>(s, y)(x, z, colour);
    else pixel(s, x, y, z, colour);
}

// A CLUT decoded once and kept while the bytes of local memory it came from are unchanged.
struct ClutCache {
    bool valid;
    u32 bits, cbp, cpsm, csa;
    u64 texa;
    u32 block_count;
    u32 blocks[8];
    u8 source[8][256];
    alignas(16) u32 entries[256];
};
ClutCache g_clut;

// Where entry i of the texture's CLUT lies in its CLUT buffer (texel()'s arrangement).
KV_INLINE void clut_place(const RasterState& s, u32 i, u32* x, u32* y) {
    if (s.tbits == 8) *x = (i & 7) + ((i & 16) ? 8 : 0), *y = 2 * (i / 32) + ((i & 8) ? 1 : 0);
    else *x = i % 8, *y = (2 * s.csa + i / 8) % 32;
}
KV_INLINE u32 clut_block(const RasterState& s, u32 x, u32 y) {
    if (s.cpsm == PSMCT16 || s.cpsm == PSMCT16S) return gs_half16(s.cbp, 1, x, y, gs_psm16_variant(s.cpsm)) * 2 / 256;
    return gs_word32(s.cbp, 1, x, y, 0) * 4 / 256;
}

const u32* clut_of(const RasterState& s) {
    ClutCache& c = g_clut;
    u32 n = s.tbits == 8 ? 256 : 16;
    bool same = c.valid && c.bits == s.tbits && c.cbp == s.cbp && c.cpsm == s.cpsm && (s.tbits == 8 || c.csa == s.csa) &&
                c.texa == g_gs_regs.texa;
    for (u32 k = 0; same && k < c.block_count; ++k) same = memcmp(c.source[k], g_gs_local + c.blocks[k] * 256, 256) == 0;
    if (same) return c.entries;
    c.valid = true;
    c.bits = s.tbits, c.cbp = s.cbp, c.cpsm = s.cpsm, c.csa = s.csa, c.texa = g_gs_regs.texa;
    c.block_count = 0;
    for (u32 i = 0; i < n; ++i) {
        u32 x, y;
        clut_place(s, i, &x, &y);
        c.entries[i] = clut_read(s, x, y);
        u32 block = clut_block(s, x, y), k = 0;
        while (k < c.block_count && c.blocks[k] != block) ++k;
        if (k == c.block_count && k < 8) c.blocks[c.block_count++] = block;
    }
    for (u32 k = 0; k < c.block_count; ++k) memcpy(c.source[k], g_gs_local + c.blocks[k] * 256, 256);
    return c.entries;
}

// Whether drawing the rectangle may write pages that its texture (bit 0) or its CLUT (bit 1) is
// read from. Such a draw reads what its own earlier pixels wrote: it keeps the order of one pixel
// after another, and reads a CLUT it writes as it stands. frame_written, depth_written: whether
// the draw can write its frame, its depth buffer at all (no ZMSK, and no alpha test that fails
// every pixel and keeps the depth).
u32 draws_over_its_texture(const RasterState& s, s32 x0, s32 y0, s32 x1, s32 y1, bool frame_written, bool depth_written) {
    u32 w = 1u << s.tw, h = 1u << s.th;
    if (w > 1024 || h > 1024) return 3;  // no texture is this large: not worth a closer look
    u64 written[GS_PAGES / 64] = {};
    auto mark = [&](u32 page) { written[page / 64] |= 1ull << (page % 64); };
    if (frame_written) for_each_page(s.fbp / 32, s.fpsm, s.fbw, x0, y0, x1, y1, mark);
    if (depth_written) for_each_page(s.zbp / 32, s.zpsm, s.fbw, x0, y0, x1, y1, mark);
    u32 hit = 0;
    // The repeat and clamp modes keep a coordinate below the texture's size, the region modes at
    // most 1023 (their 10-bit limits). A texture that begins inside a page reaches into the page
    // after each of its pages too.
    s32 xs = (s32)(s.wms >= 2 ? 1024 : w) - 1, ys = (s32)(s.wmt >= 2 ? 1024 : h) - 1;
    u32 spill = s.tbp0 % 32 ? 1 : 0;
    for_each_page(s.tbp0 / 32, s.tpsm, s.tbw ? s.tbw : 1, 0, 0, xs, ys, [&](u32 page) {
        for (u32 p = page; p <= page + spill; ++p) hit |= (u32)((written[p % GS_PAGES / 64] >> (p % 64)) & 1);
    });
    if (s.tbits <= 8)
        for (u32 block = s.cbp; block < s.cbp + 12; ++block) {  // the CLUT's blocks
            u32 page = (block / 32) & (GS_PAGES - 1);
            hit |= (u32)((written[page / 64] >> (page % 64)) & 1) << 1;
        }
    return hit;
}

// Texel fetches for one format at integer coordinates, with the wrap modes of texel(), one lane
// at a time and four at once; what they need of the state is copied once, so that it stays in
// registers.
struct WrapRules {
    RasterState::Wrap u, v;
    WrapRules(const RasterState& s) : u(s.wrap_u), v(s.wrap_v) {}
};
#if defined(__x86_64__)
// wrapped() on four lanes.
__attribute__((target("avx2"))) KV_INLINE __m128i wrapped4(const RasterState::Wrap& w, __m128i c) {
    __m128i lo = _mm_set1_epi32(w.lo), hi = _mm_set1_epi32(w.hi);
    __m128i limited = _mm_blendv_epi8(c, hi, _mm_cmpgt_epi32(c, hi));
    limited = _mm_blendv_epi8(limited, lo, _mm_cmplt_epi32(c, lo));
    return _mm_or_si128(_mm_and_si128(limited, _mm_set1_epi32(w.and_mask)), _mm_set1_epi32(w.or_mask));
}
#endif
struct Texel8 {  // PSMT8 through the decoded CLUT
    const u32* clut;
    WrapRules wrap;
    u32 base, stride;
    Texel8(const RasterState& s, const u32* c) : clut(c), wrap(s), base(s.tbp0 * 256), stride((s.tbw ? s.tbw : 1) / 2) {}
    KV_INLINE u32 operator()(s32 u, s32 v) const {
        u32 x = wrapped(wrap.u, u), y = wrapped(wrap.v, v);  // gs_byte8
        return clut[g_gs_local[((x >> 7) * 8192 + (y >> 6) * stride * 8192 + base + g_gs_layout.t8[y & 63][x & 127]) & 0x3FFFFF]];
    }
#if defined(__x86_64__)
    __attribute__((target("avx2"))) KV_INLINE __m128i operator()(__m128i u, __m128i v) const {
        __m128i x = wrapped4(wrap.u, u), y = wrapped4(wrap.v, v);
        __m128i page = _mm_add_epi32(_mm_slli_epi32(_mm_srli_epi32(x, 7), 13),
                                     _mm_slli_epi32(_mm_mullo_epi32(_mm_srli_epi32(y, 6), _mm_set1_epi32((int)stride)), 13));
        __m128i within = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(y, _mm_set1_epi32(63)), 7), _mm_and_si128(x, _mm_set1_epi32(127)));
        alignas(16) u32 at[4], in[4];
        _mm_store_si128((__m128i*)at, _mm_add_epi32(page, _mm_set1_epi32((int)base)));
        _mm_store_si128((__m128i*)in, within);
        const u16* t8 = &g_gs_layout.t8[0][0];
        auto one = [&](int i) { return (int)clut[g_gs_local[(at[i] + t8[in[i]]) & 0x3FFFFF]]; };
        return _mm_setr_epi32(one(0), one(1), one(2), one(3));
    }
#endif
};
struct Texel4 {  // PSMT4 through the decoded CLUT
    const u32* clut;
    WrapRules wrap;
    u32 bp, bw;
    Texel4(const RasterState& s, const u32* c) : clut(c), wrap(s), bp(s.tbp0), bw(s.tbw ? s.tbw : 1) {}
    KV_INLINE u32 operator()(s32 u, s32 v) const {
        u32 n = gs_nibble4(bp, bw, wrapped(wrap.u, u), wrapped(wrap.v, v));
        return clut[(g_gs_local[n >> 1] >> ((n & 1) * 4)) & 0xF];
    }
};
struct Texel32 {  // PSMCT32, the word itself
    WrapRules wrap;
    u32 bp, bw;
    Texel32(const RasterState& s, const u32*) : wrap(s), bp(s.tbp0), bw(s.tbw ? s.tbw : 1) {}
    KV_INLINE u32 operator()(s32 u, s32 v) const {
        return ((const u32*)g_gs_local)[gs_word32(bp, bw, wrapped(wrap.u, u), wrapped(wrap.v, v), 0)];
    }
};

// The triangle's values at four pixels of a row, lane by lane as triangle_rows computes them.
#if defined(__x86_64__)
struct Lanes4 {
    __m128i colour, z, u, v;
    __m128 s, t, q;
};
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) KV_INLINE __m256d lerp4(__m256d w0, __m256d w1, __m256d w2, f64 c0, f64 c1, f64 c2) {
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(c0), w0), _mm256_mul_pd(_mm256_set1_pd(c1), w1)),
                         _mm256_mul_pd(_mm256_set1_pd(c2), w2));
}
// channel(): the sum and a half, 0 at or below 0, 255 at or above 255, else truncated.
__attribute__((target("avx2"))) KV_INLINE __m128i channel4(__m256d w0, __m256d w1, __m256d w2, f64 c0, f64 c1, f64 c2) {
    __m256d c = _mm256_add_pd(lerp4(w0, w1, w2, c0, c1, c2), _mm256_set1_pd(0.5));
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(c, _mm256_setzero_pd()), _mm256_set1_pd(255.0)));
}

template <bool kIip, bool kTme, bool kZ>
__attribute__((target("avx2"))) KV_INLINE void lanes4(const Vertex* p, f64 e0, f64 e1, f64 step0, f64 step1, f64 sign, f64 inv,
                                                     s32 k, u32 flat_colour, bool fst, Lanes4* out) {
    const Vertex &p0 = p[0], &p1 = p[1], &p2 = p[2];
    __m256d kv = _mm256_add_pd(_mm256_set1_pd((f64)k), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
    __m256d e0v = _mm256_add_pd(_mm256_set1_pd(e0), _mm256_mul_pd(kv, _mm256_set1_pd(step0)));
    __m256d e1v = _mm256_add_pd(_mm256_set1_pd(e1), _mm256_mul_pd(kv, _mm256_set1_pd(step1)));
    __m256d sv = _mm256_set1_pd(sign), iv = _mm256_set1_pd(inv);
    __m256d w0 = _mm256_mul_pd(_mm256_mul_pd(e0v, sv), iv), w1 = _mm256_mul_pd(_mm256_mul_pd(e1v, sv), iv);
    __m256d w2 = _mm256_sub_pd(_mm256_sub_pd(_mm256_set1_pd(1.0), w0), w1);
    if (kIip) {
        __m128i r = channel4(w0, w1, w2, p0.r, p1.r, p2.r), g = channel4(w0, w1, w2, p0.g, p1.g, p2.g);
        __m128i b = channel4(w0, w1, w2, p0.b, p1.b, p2.b), a = channel4(w0, w1, w2, p0.a, p1.a, p2.a);
        out->colour = _mm_or_si128(_mm_or_si128(r, _mm_slli_epi32(g, 8)), _mm_or_si128(_mm_slli_epi32(b, 16), _mm_slli_epi32(a, 24)));
    } else {
        out->colour = _mm_set1_epi32((int)flat_colour);
    }
    if (kTme && !fst) {
        out->s = _mm256_cvtpd_ps(lerp4(w0, w1, w2, p0.s, p1.s, p2.s));
        out->t = _mm256_cvtpd_ps(lerp4(w0, w1, w2, p0.t, p1.t, p2.t));
        out->q = _mm256_cvtpd_ps(lerp4(w0, w1, w2, p0.q, p1.q, p2.q));
    }
    if (kTme && fst) {
        // Inside the triangle u and v are weighted means of 14-bit values: always in range, so
        // the truncation needs no saturation.
        out->u = _mm256_cvttpd_epi32(lerp4(w0, w1, w2, p0.u, p1.u, p2.u));
        out->v = _mm256_cvttpd_epi32(lerp4(w0, w1, w2, p0.v, p1.v, p2.v));
    }
    if (kZ) {
        // 0 at or below 0, 0xFFFFFFFF at or above it, else truncated: as an integer in the signed
        // range after subtracting 2^31, which is exact.
        __m256d zf = _mm256_add_pd(lerp4(w0, w1, w2, p0.z, p1.z, p2.z), _mm256_set1_pd(0.5));
        zf = _mm256_floor_pd(_mm256_min_pd(_mm256_max_pd(zf, _mm256_setzero_pd()), _mm256_set1_pd(4294967295.0)));
        __m128i zi = _mm256_cvttpd_epi32(_mm256_sub_pd(zf, _mm256_set1_pd(2147483648.0)));
        out->z = _mm_xor_si128(zi, _mm_set1_epi32((int)0x80000000u));
    }
}

// combine() for eight pixels at once, on 16-bit lanes: the products fit, and the saturating pack
// gives the limits at 255.
__attribute__((target("avx2"))) KV_INLINE __m256i combine_half(u32 tfx, u32 tcc, __m256i ch, __m256i th) {
    const __m256i alpha_lanes = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    __m256i av = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ch, 0xFF), 0xFF);  // each pixel's vertex alpha
    __m256i r = _mm256_srli_epi16(_mm256_mullo_epi16(th, ch), 7);
    __m256i rgb, a;
    switch (tfx) {
    case 0: rgb = r, a = r; break;
    case 1: rgb = th, a = th; break;
    case 2: rgb = _mm256_add_epi16(av, r), a = _mm256_add_epi16(av, th); break;
    default: rgb = _mm256_add_epi16(av, r), a = th; break;
    }
    if (!tcc) a = av;
    return _mm256_blendv_epi8(rgb, a, alpha_lanes);
}
__attribute__((target("avx2"))) KV_INLINE __m256i combine8(u32 tfx, u32 tcc, __m256i c, __m256i t) {
    __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(combine_half(tfx, tcc, _mm256_unpacklo_epi8(c, zero), _mm256_unpacklo_epi8(t, zero)),
                               combine_half(tfx, tcc, _mm256_unpackhi_epi8(c, zero), _mm256_unpackhi_epi8(t, zero)));
}
__attribute__((target("avx2"))) KV_INLINE __m128i combine4(const RasterState& s, __m128i c, __m128i t) {
    return _mm256_castsi256_si128(combine8(s.tfx, s.tcc, _mm256_castsi128_si256(c), _mm256_castsi128_si256(t)));
}

// trunc_s32() of eight floats: CVTTPS2DQ gives INT32_MIN for everything out of range; the large
// ones become INT32_MAX and NaNs 0. Four of them in the low half.
__attribute__((target("avx2"))) KV_INLINE __m256i trunc_s32x8(__m256 v) {
    __m256i t = _mm256_cvttps_epi32(v);
    t = _mm256_blendv_epi8(t, _mm256_set1_epi32(INT32_MAX), _mm256_castps_si256(_mm256_cmp_ps(v, _mm256_set1_ps(2147483648.0f), _CMP_GE_OQ)));
    return _mm256_andnot_si256(_mm256_castps_si256(_mm256_cmp_ps(v, v, _CMP_UNORD_Q)), t);
}
__attribute__((target("avx2"))) KV_INLINE __m128i trunc_s32x4(__m128 v) {
    return _mm256_castsi256_si128(trunc_s32x8(_mm256_castps128_ps256(v)));
}

// A fetch's four-lane form where it has one, else lane by lane.
template <class Fetch>
__attribute__((target("avx2"))) KV_INLINE auto fetch4(const Fetch& fetch, __m128i u, __m128i v, int) -> decltype(fetch(u, v)) {
    return fetch(u, v);
}
template <class Fetch>
__attribute__((target("avx2"))) KV_INLINE __m128i fetch4(const Fetch& fetch, __m128i u, __m128i v, long) {
    alignas(16) s32 us[4], vs[4];
    _mm_store_si128((__m128i*)us, u);
    _mm_store_si128((__m128i*)vs, v);
    return _mm_setr_epi32((int)fetch(us[0], vs[0]), (int)fetch(us[1], vs[1]), (int)fetch(us[2], vs[2]), (int)fetch(us[3], vs[3]));
}

// textured()'s texels of the four lanes (those past the span are read and not used: every
// address stays inside local memory).
// textured()'s integer texel coordinates of the four lanes.
__attribute__((target("avx2"))) KV_INLINE void coords4(const RasterState& s, const Lanes4& l, __m128i* u, __m128i* v) {
    if (s.fst) {
        *u = _mm_srai_epi32(l.u, 4), *v = _mm_srai_epi32(l.v, 4);
        return;
    }
    __m128 divide = _mm_cmpneq_ps(l.q, _mm_setzero_ps());  // q != 0, as for one pixel (NaN included)
    __m128 fs = _mm_blendv_ps(l.s, _mm_div_ps(l.s, l.q), divide), ft = _mm_blendv_ps(l.t, _mm_div_ps(l.t, l.q), divide);
    *u = trunc_s32x4(_mm_mul_ps(_mm_set1_ps((f32)(1u << s.tw)), fs));
    *v = trunc_s32x4(_mm_mul_ps(_mm_set1_ps((f32)(1u << s.th)), ft));
}
template <class Fetch>
__attribute__((target("avx2"))) KV_INLINE __m128i texels4(const RasterState& s, const Fetch& fetch, const Lanes4& l) {
    __m128i u, v;
    coords4(s, l, &u, &v);
    return fetch4(fetch, u, v, 0);
}

// floor(a / b) and ceil(a / b) for b > 0.
KV_INLINE s64 floor_div(s64 a, s64 b) { return a / b - (a % b != 0 && a < 0); }
KV_INLINE s64 ceil_div(s64 a, s64 b) { return a / b + (a % b != 0 && a > 0); }

// Narrows [*lo, *hi] to the k where a + k b >= 0 (a and b in units of 1/256, exact).
KV_INLINE void keep_non_negative(f64 a, f64 b, s64* lo, s64* hi) {
    s64 ia = (s64)(a * 256.0), ib = (s64)(b * 256.0);
    if (ib > 0) {
        s64 first = ceil_div(-ia, ib);
        if (first > *lo) *lo = first;
    } else if (ib < 0) {
        s64 last = floor_div(ia, -ib);
        if (last < *hi) *hi = last;
    } else if (ia < 0) {
        *hi = *lo - 1;
    }
}

// kOrdered: the triangle may write memory its texture or CLUT is read from, so each texel is
// read just before its own pixel is drawn, after the pixels before it, as triangle_rows does.
template <bool kIip, bool kTme, bool kZ, int kFast, class Fetch, bool kOrdered>
__attribute__((target("avx2"))) void triangle_spans(const RasterState& state, const Vertex* p, u32 flat_colour, f64 area, s32 xmin,
                                                    s32 xmax, s32 ymin, s32 ymax, const u32* clut) {
    // A copy of the state the compiler knows no pixel store can change, so that it keeps its
    // fields in registers across the row instead of reading them again after every store.
    const RasterState s = state;
    const Fetch fetch(s, clut);
    const Vertex &p0 = p[0], &p1 = p[1], &p2 = p[2];
    f64 sign = area > 0 ? 1.0 : -1.0, inv = 1.0 / area;
    f64 step0 = -(p2.y - p1.y) * sign, step1 = -(p0.y - p2.y) * sign;
    f64 total = area * sign;
    const bool quads = kFast && !kOrdered && quads_in_pairs();
    Lanes4 l{};
    for (s32 y = ymin; y <= ymax; ++y) {
        f64 fy = y, fx = xmin;
        f64 e0 = ((p2.x - p1.x) * (fy - p1.y) - (fx - p1.x) * (p2.y - p1.y)) * sign;
        f64 e1 = ((p0.x - p2.x) * (fy - p2.y) - (p0.y - p2.y) * (fx - p2.x)) * sign;
        s64 lo = 0, hi = xmax - xmin;
        keep_non_negative(e0, step0, &lo, &hi);
        keep_non_negative(e1, step1, &lo, &hi);
        keep_non_negative(total - e0 - e1, -(step0 + step1), &lo, &hi);
        if (lo > hi) continue;
        g_raster_pixels += (u64)(hi - lo + 1);
        if (kFast && s.zte && s.ztst == 0) continue;  // a depth test that never passes
        RowPipeline<kFast, kZ> pipeline(s, (u32)y);
        // Four pixels at once where they are a quad of the frame: the groups start at an x that
        // is a multiple of 4, the first one drawing only from the span's start.
        s64 start = quads ? lo - ((xmin + lo) & 3) : lo;
        for (s64 k = start; k <= hi; k += 4) {
            lanes4<kIip, kTme, kZ>(p, e0, e1, step0, step1, sign, inv, (s32)k, flat_colour, s.fst, &l);
            s32 first = k < lo ? (s32)(lo - k) : 0;
            s32 lanes = hi - k + 1 < 4 ? (s32)(hi - k + 1) : 4;
            if (kTme && !kOrdered) l.colour = combine4(s, l.colour, texels4(s, fetch, l));
            if (quads && first == 0 && lanes == 4) {
                pixels4_fast<kFast == 2, kZ>(s, pipeline.row, (u32)(xmin + k), l.z, l.colour);
                continue;
            }
            alignas(16) u32 colours[4], zs[4];
            alignas(16) s32 us[4], vs[4];
            if (kTme && kOrdered) {
                __m128i u, v;
                coords4(s, l, &u, &v);
                _mm_store_si128((__m128i*)us, u);
                _mm_store_si128((__m128i*)vs, v);
            }
            _mm_store_si128((__m128i*)colours, l.colour);
            if (kZ) _mm_store_si128((__m128i*)zs, l.z);
            for (s32 i = first; i < lanes; ++i) {
                u32 colour = colours[i];
                if (kTme && kOrdered) colour = combine(s, colour, fetch(us[i], vs[i]));
                pipeline((u32)(xmin + k + i), kZ ? zs[i] : 0, colour);
            }
        }
    }
}

// The instances for the triangle's state: Gouraud, texture, depth needed, fast pipeline, and
// for textures the fetch of their format.
template <bool kIip, bool kTme, class Fetch, bool kOrdered = false>
__attribute__((target("avx2"))) void triangle_spans_for(const RasterState& s, const Vertex* p, u32 flat, f64 area, s32 xmin, s32 xmax,
                                                        s32 ymin, s32 ymax, const u32* clut) {
    bool z = s.zte || !s.zmsk;
    bool plain = !s.abe && !s.fba && s.fbmsk == 0 && s.fbase == PSMCT32 && !s.ate;
    if (s.fast && plain) {
        if (z) triangle_spans<kIip, kTme, true, 2, Fetch, kOrdered>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
        else triangle_spans<kIip, kTme, false, 2, Fetch, kOrdered>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
    } else if (s.fast) {
        if (z) triangle_spans<kIip, kTme, true, 1, Fetch, kOrdered>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
        else triangle_spans<kIip, kTme, false, 1, Fetch, kOrdered>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
    } else {
        if (z) triangle_spans<kIip, kTme, true, 0, Fetch, kOrdered>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
        else triangle_spans<kIip, kTme, false, 0, Fetch, kOrdered>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
    }
}

// True where the triangle may write what its texture is read from (drawn in order).
template <bool kIip>
__attribute__((target("avx2"))) bool triangle_spans_textured(const RasterState& s, const Vertex* p, u32 flat, f64 area, s32 xmin,
                                                             s32 xmax, s32 ymin, s32 ymax) {
    u32 over = draws_over_its_texture(s, xmin, ymin, xmax, ymax, true, !s.zmsk);
    bool indexed = s.tpsm == PSMT8 || s.tpsm == PSMT4;
    const u32* clut = indexed && !(over & 2) ? clut_of(s) : nullptr;
    if (over) {
        if (clut && s.tpsm == PSMT8) triangle_spans_for<kIip, true, Texel8, true>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
        else triangle_spans_for<kIip, true, AnyTexel, true>(s, p, flat, area, xmin, xmax, ymin, ymax, nullptr);
        return true;
    }
    if (clut && s.tpsm == PSMT8) triangle_spans_for<kIip, true, Texel8>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
    else if (clut) triangle_spans_for<kIip, true, Texel4>(s, p, flat, area, xmin, xmax, ymin, ymax, clut);
    else if (s.tpsm == PSMCT32) triangle_spans_for<kIip, true, Texel32>(s, p, flat, area, xmin, xmax, ymin, ymax, nullptr);
    else triangle_spans_for<kIip, true, AnyTexel>(s, p, flat, area, xmin, xmax, ymin, ymax, nullptr);
    return false;
}

bool simd_usable() {
    if (g_raster_simd >= 0) return g_raster_simd > 0;
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
bool spans_usable() { return g_raster_fast && simd_usable(); }

// ---- Sprites, eight pixels at a time ------------------------------------------------------------
// A sprite's rows are taken in pairs, each in groups of four neighbouring pixels of the even row
// and the same four of the odd row below: in a PSMCT32 or PSMCT24 frame and a Z32 or Z24 buffer
// such a group is eight neighbouring words, one load and one store in each buffer. Lane i holds
// pixel (x + (i & 1) + 2 (i >> 2), y + ((i >> 1) & 1)).
//
// Every pixel ends as the per-pixel walk leaves it. Groups go left to right and pairs of rows top
// to bottom, and within one pair of rows no word is reached twice: a word's place in its page
// gives its row within the page and its column, and a buffer's pages follow each other along a
// row, so two pixels of one pair that a narrow buffer folds onto one word would be one pixel.
// The frame and the depth buffer both begin on a page and share the width, and the depth
// arrangement is the frame's with blocks 24 apart, which puts a pixel's depth word where the
// frame keeps a pixel 16 rows above or below it (in another pair of rows) when the two buffers
// share pages: what a group reads there, the walk reads there too. A sprite that may write what
// its texture or CLUT is read from goes by rows (sprite_rows), unless its texture is its own
// frame and each pair of rows can read its texels before it draws (reads_its_frame_in_order).

// The group's eight words lie together, and a PSMCT32 pixel's place in its page is a part of its
// column plus a part of its row (the texel addresses of a sprite are built so); checked once
// against the layout table.
bool sprite_groups_usable() {
    static const bool usable = [] {
        const auto& t = g_gs_layout.t32[0];
        for (u32 y = 0; y < 32; y += 2)
            for (u32 x = 0; x < 64; x += 4) {
                u32 b = t[y][x];
                if (b % 8 || t[y][x + 1] != b + 1 || t[y + 1][x] != b + 2 || t[y + 1][x + 1] != b + 3 || t[y][x + 2] != b + 4 ||
                    t[y][x + 3] != b + 5 || t[y + 1][x + 2] != b + 6 || t[y + 1][x + 3] != b + 7)
                    return false;
            }
        for (u32 y = 0; y < 32; ++y)
            for (u32 x = 0; x < 64; ++x)
                if (t[y][x] != t[0][x] + t[y][0]) return false;
        return true;
    }();
    return usable;
}

// What every group of one sprite shares.
struct SpriteDraw {
    bool alpha_test;       // a test per lane (textured); an untextured sprite decided it once
    u32 atst, afail;
    bool colour, depth;    // whether a colour, a depth may be written at all
    bool depth_test, greater;
    bool z24, frame24, fba, blend;
    u32 z, keep, aref;
    u32 depth_bits;        // of the stored depth that the test compares
    u32 sel_a, sel_b, sel_c, sel_d, fix;
};

// The blend code of the sprite's groups, as its column in sprite_fast's table: none, the state's
// selections, then the modes with their own code.
KV_INLINE int blend_column(const SpriteDraw& d) {
    if (!d.blend) return 0;
    switch (d.sel_a | d.sel_b << 2 | d.sel_c << 4 | d.sel_d << 6) {
    case kBlendOver: return 2;
    case kBlendAdd: return 3;
    case kBlendTake: return 4;
    default: return 1;
    }
}

// pixel() for the group's live lanes, fw and zw its eight frame and depth words; whether it wrote
// a colour or a depth.
template <bool kDepthRead, int kBlend>
__attribute__((target("avx2"))) KV_INLINE bool sprite_group(const SpriteDraw& d, u32* fw, u32* zw, __m256i colour, __m256i live) {
    bool wrote = false;
    __m256i cw = d.colour ? live : _mm256_setzero_si256(), dw = d.depth ? live : _mm256_setzero_si256();
    if (d.alpha_test) {
        __m256i pass = alpha_passes8(d.atst, _mm256_srli_epi32(colour, 24), _mm256_set1_epi32((int)d.aref));
        if (d.afail == 0) cw = _mm256_and_si256(cw, pass), dw = _mm256_and_si256(dw, pass);
        else if (d.afail == 2) cw = _mm256_and_si256(cw, pass);
        else dw = _mm256_and_si256(dw, pass);
    }
    __m256i zstored = _mm256_setzero_si256();
    if (kDepthRead) {
        zstored = _mm256_load_si256((const __m256i*)zw);
        if (d.depth_test) {
            // Unsigned comparisons as signed ones, both sides less 2^31.
            __m256i bias = _mm256_set1_epi32((int)0x80000000u);
            __m256i z = _mm256_set1_epi32((int)(d.z ^ 0x80000000u));
            __m256i ref = _mm256_xor_si256(_mm256_and_si256(zstored, _mm256_set1_epi32((int)d.depth_bits)), bias);
            __m256i pass = d.greater ? _mm256_cmpgt_epi32(z, ref) : _mm256_xor_si256(_mm256_cmpgt_epi32(ref, z), _mm256_set1_epi32(-1));
            cw = _mm256_and_si256(cw, pass), dw = _mm256_and_si256(dw, pass);
        }
    }
    if (!_mm256_testz_si256(cw, cw)) {
        __m256i stored = _mm256_load_si256((const __m256i*)fw);
        __m256i c = colour;
        if (kBlend != kBlendOff) c = blend8<kBlend>(d, c, stored);
        if (d.fba) c = _mm256_or_si256(c, _mm256_set1_epi32((int)0x80000000u));
        if (d.keep) {
            __m256i keep = _mm256_set1_epi32((int)d.keep);
            c = _mm256_or_si256(_mm256_andnot_si256(keep, c), _mm256_and_si256(keep, stored));
        }
        _mm256_store_si256((__m256i*)fw, _mm256_blendv_epi8(stored, c, cw));
        wrote = true;
    }
    if (kDepthRead && !_mm256_testz_si256(dw, dw)) {
        wrote = true;
        __m256i z = _mm256_set1_epi32((int)d.z);
        if (d.z24) z = _mm256_or_si256(_mm256_and_si256(zstored, _mm256_set1_epi32((int)0xFF000000u)), z);
        _mm256_store_si256((__m256i*)zw, _mm256_blendv_epi8(zstored, z, dw));
    }
    return wrote;
}

// A sprite's texel coordinates: S and U follow the column, T and V the row, Q is the right
// vertex's, computed as the per-pixel walk computes them (textured()'s coordinates, before the
// wrap modes).
struct SpriteAxis {
    f32 from, span;  // the left vertex's coordinate and the distance to the right one
    f32 c0, c1;      // S (or T) at the two vertices
    f32 i0, i1;      // U (or V) at the two vertices
};
// The coordinates at first to first + count - 1 (count a multiple of 8), each limited to [lo,
// hi], eight at a time with the walk's operations: f = (at - from) / span (0 for no span), then U
// from U0 + (U1 - U0) f by an arithmetic shift by 4, or S = S0 + (S1 - S0) f, divided by Q unless
// Q is 0, times the size, truncated.
__attribute__((target("avx2"))) void sprite_coordinates(const RasterState& s, const SpriteAxis& a, u32 size_log2, f32 q, s32 first,
                                                        s32 count, s32 lo, s32 hi, s32* out) {
    const __m256 from = _mm256_set1_ps(a.from), span = _mm256_set1_ps(a.span);
    const __m256 i0 = _mm256_set1_ps(a.i0), di = _mm256_set1_ps(a.i1 - a.i0), c0 = _mm256_set1_ps(a.c0), dc = _mm256_set1_ps(a.c1 - a.c0);
    const __m256 size = _mm256_set1_ps((f32)(1u << size_log2)), divisor = _mm256_set1_ps(q);
    for (s32 k = 0; k < count; k += 8) {
        __m256i at = _mm256_add_epi32(_mm256_set1_epi32(first + k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        at = _mm256_min_epi32(_mm256_max_epi32(at, _mm256_set1_epi32(lo)), _mm256_set1_epi32(hi));
        __m256 f = a.span != 0.0f ? _mm256_div_ps(_mm256_sub_ps(_mm256_cvtepi32_ps(at), from), span) : _mm256_setzero_ps();
        __m256i c;
        if (s.fst) {
            c = _mm256_srai_epi32(_mm256_cvttps_epi32(_mm256_add_ps(i0, _mm256_mul_ps(di, f))), 4);
        } else {
            __m256 v = _mm256_add_ps(c0, _mm256_mul_ps(dc, f));
            if (q != 0.0f) v = _mm256_div_ps(v, divisor);
            c = trunc_s32x8(_mm256_mul_ps(size, v));
        }
        _mm256_storeu_si256((__m256i*)&out[k], c);
    }
}

// The colours of one row of a textured sprite, eight columns at a time from its first group's:
// each column's texel (`column`, built by SpriteTexels) on the row's texel row `row`, combined
// with the vertex colour. For PSMCT32 and PSMCT24, where eight columns take the eight texels of a
// block's row (whole[i / 8]), they are two loads of the 16 words that hold them (a block's row
// lies in pairs of words 4 apart, from a multiple of 16 words, or 2 past it for an odd row).
template <int kTexels>
__attribute__((target("avx2"))) void sprite_row(const RasterState& s, const u32* clut, const s32* column, const bool* whole, s32 row,
                                                s32 count, __m256i vertex_colour, u32* out) {
    const u32 texa = (u32)g_gs_regs.texa, tfx = s.tfx, tcc = s.tcc;
    const __m256i ta0 = _mm256_set1_epi32((int)((texa & 0xFF) << 24));
    const bool aem = (texa >> 15) & 1, t24 = s.tpsm == PSMCT24;
    const u32* words = (const u32*)g_gs_local;
    const s32 odd = row & 2;  // 0 or 2: the row part of an address is even, 16 x a block row plus 2 for an odd row
    const __m256i from_first = _mm256_setr_epi32(odd, odd + 1, odd + 4, odd + 5, 0, 0, 0, 0);
    const __m256i from_second = _mm256_setr_epi32(0, 0, 0, 0, odd, odd + 1, odd + 4, odd + 5);
    for (s32 i = 0; i < count; i += 8) {
        __m256i texels8;
        if (kTexels == 1 && whole[i / 8]) {
            const u32* at = &words[(u32)(column[i] + row) & 0xFFFF0u];
            __m256i first = _mm256_load_si256((const __m256i*)at), second = _mm256_load_si256((const __m256i*)(at + 8));
            texels8 = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(first, from_first), _mm256_permutevar8x32_epi32(second, from_second), 0xF0);
        } else if (kTexels == 1) {  // the column's and the row's parts of the word address
            __m256i address = _mm256_and_si256(_mm256_add_epi32(_mm256_load_si256((const __m256i*)&column[i]), _mm256_set1_epi32(row)),
                                               _mm256_set1_epi32(0xFFFFF));
            texels8 = _mm256_i32gather_epi32((const int*)g_gs_local, address, 4);
        }
        if (kTexels == 1) {
            if (t24) {  // PSMCT24: TA0 for the alpha, or 0 for black with AEM
                __m256i v = _mm256_and_si256(texels8, _mm256_set1_epi32(0xFFFFFF));
                texels8 = _mm256_or_si256(v, ta0);
                if (aem) texels8 = _mm256_andnot_si256(_mm256_cmpeq_epi32(v, _mm256_setzero_si256()), texels8);
            }
        } else {
            alignas(32) u32 texels[8];
            for (int k = 0; k < 8; ++k) texels[k] = clut && s.tpsm == PSMT8 ? Texel8(s, clut)(column[i + k], row)
                                                    : clut                  ? Texel4(s, clut)(column[i + k], row)
                                                                            : texel(s, column[i + k], row);
            texels8 = _mm256_load_si256((const __m256i*)texels);
        }
        _mm256_store_si256((__m256i*)&out[i], combine8(tfx, tcc, vertex_colour, texels8));
    }
}

// A textured sprite's texel coordinates and colours, from the column of its first group (x0
// rounded down to a multiple of 4) and the row of its first pair of rows (y0 rounded down to
// even), the columns and rows outside the sprite taking those of its edges. The colours are
// made a row at a time and kept while the rows below take the same texel row: only for a
// sprite that never writes what its texture or CLUT is read from.
struct SpriteTexels {
    enum Kind { kNone, kDirect, kAny };
    Kind kind;              // none (untextured), PSMCT32 or PSMCT24 by word addresses, or any format
    s32 gx0, gy0, count;    // count: columns of the colour rows, whole steps of eight
    u32 rgba;               // the vertex colour
    const u32* clut;
    // Each column's and row's texel coordinate; for kDirect the parts of the texel's word address,
    // and the wrapped coordinates themselves in wrapped_u and wrapped_v.
    s32* column;
    s32* row;
    s32* wrapped_u;
    s32* wrapped_v;
    // A magnified texture's neighbouring columns that take the same texel share its colour: the
    // distinct coordinates in order, each column's index among them (for every eight columns
    // from the first's, whose index is `first`), and a row's colours of the distinct ones.
    bool magnified;
    s32 distinct_count;
    s32* distinct;
    s32* lane;
    s32* first;
    u32* distinct_colours;
    // For kDirect, per eight columns of the ones a row's colours are made from (the distinct ones
    // of a magnified texture): whether they take the eight texels of a block's row, in order.
    bool* whole;
    u32* colours[2];
    s32 colours_row[2];
    bool colours_made[2];
    int next;  // the colour row to make next when neither is kept

    // direct: PSMCT32 and PSMCT24 textures take kDirect (else every format takes kAny, whose
    // coordinates are texel()'s).
    __attribute__((target("avx2"))) void setup(const RasterState& s, const GsVertex& left, const GsVertex& right, s32 x0, s32 y0,
                                               s32 x1, s32 y1, bool direct) {
        alignas(32) static thread_local s32 columns[2048 + 8], rows[2048 + 16], distincts[2048 + 8], lanes[2048 + 8], firsts[256 + 1];
        alignas(32) static thread_local s32 us[2048 + 8], vs[2048 + 16];
        alignas(32) static thread_local u32 made[2][2048 + 8], made_distinct[2048 + 16];
        static thread_local bool wholes[256 + 1];
        column = columns, row = rows, distinct = distincts, lane = lanes, first = firsts, wrapped_u = us, wrapped_v = vs;
        whole = wholes;
        colours[0] = made[0], colours[1] = made[1], distinct_colours = made_distinct;
        gx0 = x0 & ~3, gy0 = y0 & ~1;
        count = (x1 - gx0 + 7) & ~7;
        rgba = right.rgba;
        kind = !s.tme ? kNone : direct && (s.tpsm == PSMCT32 || s.tpsm == PSMCT24) ? kDirect : kAny;
        clut = nullptr;
        magnified = false, distinct_count = 0;
        colours_made[0] = colours_made[1] = false, next = 0;
        if (kind == kNone) return;
        SpriteAxis ax{left.x, right.x - left.x, left.s, right.s, (f32)left.u, (f32)right.u};
        SpriteAxis ay{left.y, right.y - left.y, left.t, right.t, (f32)left.v, (f32)right.v};
        sprite_coordinates(s, ax, s.tw, right.q, gx0, count, x0, x1 - 1, column);
        for (s32 x = gx0; x < gx0 + count; ++x) {
            s32 c = column[x - gx0];
            if (kind == kDirect) {
                u32 u = wrapped(s.wrap_u, c);
                wrapped_u[x - gx0] = (s32)u;
                c = (s32)((u >> 6) * 2048u + g_gs_layout.t32[0][0][u & 63]);
            }
            column[x - gx0] = c;
        }
        for (s32 i = 0; i < count; ++i) {
            if (i == 0 || column[i] != column[i - 1]) distinct[distinct_count++] = column[i];
            lane[i] = distinct_count - 1;
        }
        magnified = distinct_count * 4 <= count * 3;
        if (magnified) {
            for (s32 i = 0; i < count; i += 8) {
                first[i / 8] = lane[i];
                for (s32 k = 7; k >= 0; --k) lane[i + k] -= lane[i];
            }
            for (s32 i = distinct_count; i < ((distinct_count + 7) & ~7); ++i) distinct[i] = distinct[distinct_count - 1];
        }
        if (kind == kDirect) {
            const s32* made_from = magnified ? distinct : column;
            for (s32 i = 0, n = magnified ? (distinct_count + 7) & ~7 : count; i < n; i += 8) {
                bool in_order = made_from[i] % 16 == 0;
                for (s32 k = 1; k < 8; ++k) in_order &= made_from[i + k] == made_from[i] + (k & 1) + 4 * (k >> 1);
                whole[i / 8] = in_order;
            }
        }
        u32 tbw = s.tbw ? s.tbw : 1;
        sprite_coordinates(s, ay, s.th, right.q, gy0, (y1 + 2 - gy0 + 7) & ~7, y0, y1 - 1, row);
        for (s32 y = gy0; y < y1 + 2; ++y) {
            s32 c = row[y - gy0];
            if (kind == kDirect) {
                u32 v = wrapped(s.wrap_v, c);
                wrapped_v[y - gy0] = (s32)v;
                c = (s32)((tbw * (v >> 5) * 32 + s.tbp0) * 64 + g_gs_layout.t32[0][v & 31][0]);
            }
            row[y - gy0] = c;
        }
        if (s.tpsm == PSMT8 || s.tpsm == PSMT4) clut = clut_of(s);
    }

    // Which colour row holds row y's colours, made unless one of the two holds them; `keep` (0,
    // 1, or -1 for none) is not made over.
    __attribute__((target("avx2"))) int colours_of(const RasterState& s, s32 y, int keep) {
        s32 texel_row = row[y - gy0];
        for (int k = 0; k < 2; ++k)
            if (colours_made[k] && colours_row[k] == texel_row) return k;
        int k = keep >= 0 ? 1 - keep : next;
        next = 1 - k;
        const __m256i vertex_colour = _mm256_set1_epi32((int)rgba);
        const s32* columns = magnified ? distinct : column;
        s32 n = magnified ? (distinct_count + 7) & ~7 : count;
        u32* out = magnified ? distinct_colours : colours[k];
        if (kind == kDirect) sprite_row<1>(s, clut, columns, whole, texel_row, n, vertex_colour, out);
        else sprite_row<2>(s, clut, columns, whole, texel_row, n, vertex_colour, out);
        if (magnified)
            for (s32 i = 0; i < count; i += 8)
                _mm256_store_si256((__m256i*)&colours[k][i],
                                   _mm256_permutevar8x32_epi32(_mm256_loadu_si256((const __m256i*)&distinct_colours[first[i / 8]]),
                                                               _mm256_load_si256((const __m256i*)&lane[i])));
        colours_made[k] = true, colours_row[k] = texel_row;
        return k;
    }
};

// For a sprite whose texture is its own frame (the same base, width and 32-bit arrangement, and
// no depth written there): whether every pixel's texel, read as its pair of rows begins, is what
// the walk reads. Neither buffer folds onto itself here (each texel and pixel within the width,
// every row below the end of memory), so a texel is written only by the pixel at its own place,
// and that one must not come before the reading pixel within their pair of rows.
bool reads_its_frame_in_order(const RasterState& s, const SpriteTexels& tx, s32 x0, s32 y0, s32 x1, s32 y1) {
    const s32 width = 64 * (s32)s.fbw;
    if (x1 > width) return false;
    bool inside = false, to_the_left = false;  // of some column's texel
    for (s32 x = x0; x < x1; ++x) {
        s32 u = tx.wrapped_u[x - tx.gx0];
        if (u >= width) return false;
        bool in = u >= x0 && u < x1;
        inside |= in, to_the_left |= in && u < x;
    }
    s32 last = y1 - 1;
    for (s32 y = y0; y < y1; ++y) {
        s32 v = tx.wrapped_v[y - tx.gy0];
        last = v > last ? v : last;
        if (v >= y0 && v < y1 && v / 2 == y / 2 && (v < y ? inside : v == y && to_the_left)) return false;
    }
    return s.fbp / 32 + s.fbw * ((u32)last / 32 + 1) <= GS_PAGES;
}

// The whole sprite by groups, columns x0 to x1 - 1 and rows y0 to y1 - 1. own_frame: the texture
// is the frame, and each pair of rows reads its texels anew before it draws (false, drawing
// nothing, where that is not what the walk reads); the groups never write what any other
// texture is read from (sprite_fast leaves those to sprite_rows). kTested: a test of each pixel
// (alpha or depth) decides what is written, and whether anything was is gathered group by group;
// without one every live lane writes (sprite_fast draws nothing where no colour and no depth may
// be written).
template <bool kDepthRead, int kBlend, bool kTested>
__attribute__((target("avx2"))) bool sprite_groups(const RasterState& s, const SpriteDraw& draw, const GsVertex& left,
                                                   const GsVertex& right, s32 x0, s32 y0, s32 x1, s32 y1, bool own_frame) {
    const SpriteDraw d = draw;  // a copy that no store can change, kept in registers
    u32* words = (u32*)g_gs_local;
    SpriteTexels tx;
    tx.setup(s, left, right, x0, y0, x1, y1, true);
    if (own_frame && !reads_its_frame_in_order(s, tx, x0, y0, x1, y1)) return false;
    const s32 gx0 = tx.gx0, gy0 = tx.gy0;
    const __m256i vertex_colour = _mm256_set1_epi32((int)right.rgba);
    const __m256i lane_x = _mm256_setr_epi32(0, 1, 0, 1, 2, 3, 2, 3);
    const __m256i odd_lanes = _mm256_setr_epi32(0, 0, -1, -1, 0, 0, -1, -1);
    bool wrote = !kTested;
    for (s32 y = gy0; y < y1; y += 2) {
        __m256i live_rows = _mm256_setzero_si256();
        if (y >= y0) live_rows = _mm256_xor_si256(odd_lanes, _mm256_set1_epi32(-1));
        if (y + 1 < y1) live_rows = _mm256_or_si256(live_rows, odd_lanes);
        const u16* t = g_gs_layout.t32[0][y & 31];
        u32 frame_base = (s.fbw * ((u32)y / 32) * 32 + s.fbp) * 64, depth_base = (s.fbw * ((u32)y / 32) * 32 + s.zbp) * 64;
        const u32 *even = nullptr, *odd = nullptr;
        if (tx.kind != SpriteTexels::kNone) {
            if (own_frame) tx.colours_made[0] = tx.colours_made[1] = false;  // the rows above have been drawn over
            int k = tx.colours_of(s, y, -1);
            even = tx.colours[k], odd = tx.colours[tx.colours_of(s, y + 1, k)];
        }
        const bool both_rows = y >= y0 && y + 1 < y1;
        for (s32 x = gx0; x < x1; x += 4) {
            __m256i live = _mm256_set1_epi32(-1);
            if (!both_rows || x < x0 || x + 4 > x1) {  // a group on the sprite's edge
                __m256i xs = _mm256_add_epi32(_mm256_set1_epi32(x), lane_x);
                live = _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(x0), xs), _mm256_cmpgt_epi32(_mm256_set1_epi32(x1), xs));
                live = _mm256_and_si256(live, live_rows);
            }
            u32 at = ((u32)x >> 6) * 2048u + t[x & 63];
            u32* fw = &words[(frame_base + at) & 0xFFFFFu];
            u32* zw = &words[(depth_base + (at ^ 1536u)) & 0xFFFFFu];
            __m256i colour = vertex_colour;
            if (even) {
                // Lanes 0, 1, 4, 5 from the even row, 2, 3, 6, 7 from the odd one.
                __m128i a = _mm_load_si128((const __m128i*)&even[x - gx0]), b = _mm_load_si128((const __m128i*)&odd[x - gx0]);
                colour = _mm256_setr_m128i(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
            }
            if (kTested) wrote |= sprite_group<kDepthRead, kBlend>(d, fw, zw, colour, live);
            else sprite_group<kDepthRead, kBlend>(d, fw, zw, colour, live);
        }
    }
    if (wrote) g_wrote = true;
    return true;
}

// A sprite the groups do not draw, a row at a time, each pixel through the whole pipeline in the
// walk's order: a textured sprite's colours are made a texel row at a time, or, for one that may
// write what its texture or CLUT is read from, each texel is read just before its pixel is drawn.
__attribute__((target("avx2"))) void sprite_rows(const RasterState& s, const GsVertex& left, const GsVertex& right, s32 x0, s32 y0,
                                                 s32 x1, s32 y1, bool over_texture) {
    SpriteTexels tx;
    tx.setup(s, left, right, x0, y0, x1, y1, !over_texture);
    for (s32 y = y0; y < y1; ++y) {
        const u32* colours = tx.kind != SpriteTexels::kNone && !over_texture ? tx.colours[tx.colours_of(s, y, -1)] : nullptr;
        s32 v = tx.kind != SpriteTexels::kNone ? tx.row[y - tx.gy0] : 0;
        for (s32 x = x0; x < x1; ++x) {
            u32 colour = right.rgba;
            if (colours) colour = colours[x - tx.gx0];
            else if (tx.kind != SpriteTexels::kNone) colour = combine(s, colour, texel(s, tx.column[x - tx.gx0], v));
            pixel(s, (u32)x, (u32)y, right.z, colour);
        }
    }
}

// The sprite drawn by groups (RASTER_SPRITE_GROUPS), or why the groups leave it to sprite_rows or
// the per-pixel walk: for rows, over its texture before any other reason, since that decides
// the order the rows keep.
RasterPath sprite_fast(const RasterState& s, const GsVertex& left, const GsVertex& right, s32 x0, s32 y0, s32 x1, s32 y1) {
    if (!spans_usable() || !sprite_groups_usable()) return RASTER_SPRITE_WALK_NO_FAST;
    SpriteDraw d{};
    d.colour = true;
    d.depth = !s.zmsk;
    d.alpha_test = s.ate != 0;
    d.atst = s.atst, d.afail = s.afail, d.aref = s.aref;
    if (d.alpha_test && (!s.tme || s.atst <= 1)) {
        // One colour for every pixel, or a test that never or always passes: its outcome holds
        // for the whole sprite.
        if (!alpha_passes(s.atst, right.rgba >> 24, s.aref)) {
            if (s.afail == 0) return RASTER_SPRITE_GROUPS;
            if (s.afail == 2) d.colour = false;
            else d.depth = false;
        }
        d.alpha_test = false;
    }
    if (s.zte && s.ztst == 0) return RASTER_SPRITE_GROUPS;  // a depth test that never passes
    d.depth_test = s.zte && s.ztst >= 2;
    d.greater = s.ztst == 3;
    d.z24 = s.zpsm == PSMZ24;
    d.depth_bits = d.z24 ? 0xFFFFFF : 0xFFFFFFFF;
    d.z = right.z > s.zmax ? s.zmax : right.z;
    d.frame24 = s.fpsm == PSMCT24;
    d.keep = s.fbmsk | (d.frame24 ? 0xFF000000u : 0);
    d.fba = s.fba != 0;
    d.blend = s.abe != 0;
    d.sel_a = s.sel_a, d.sel_b = s.sel_b, d.sel_c = s.sel_c, d.sel_d = s.sel_d, d.fix = s.fix;
    bool depth_read = d.depth_test || d.depth;
    if (!d.colour && !depth_read) return RASTER_SPRITE_GROUPS;
    // A texture that the sprite draws over is read in the walk's order: by the groups where it is
    // the frame itself and the texels a pair of rows reads are not drawn before it, else by rows,
    // each texel read just before its pixel, whatever else keeps the groups from the sprite.
    const bool over = s.tme && d.colour && draws_over_its_texture(s, x0, y0, x1 - 1, y1 - 1, true, d.depth);
    const bool own_frame = over && (s.tpsm == PSMCT32 || s.tpsm == PSMCT24) && s.tbp0 == s.fbp && (s.tbw ? s.tbw : 1) == s.fbw &&
                           (s.fpsm == PSMCT32 || s.fpsm == PSMCT24) &&
                           !(d.depth && draws_over_its_texture(s, x0, y0, x1 - 1, y1 - 1, false, true));
    auto by_rows = [over](RasterPath reason) { return over ? RASTER_SPRITE_ROWS_OVER_TEXTURE : reason; };
    if (over && !own_frame) return RASTER_SPRITE_ROWS_OVER_TEXTURE;
    if (s.fpsm != PSMCT32 && s.fpsm != PSMCT24) return by_rows(RASTER_SPRITE_ROWS_FRAME_FORMAT);
    if (depth_read && s.zpsm != PSMZ32 && s.zpsm != PSMZ24) return by_rows(RASTER_SPRITE_ROWS_DEPTH_FORMAT);
    using Groups = bool (*)(const RasterState&, const SpriteDraw&, const GsVertex&, const GsVertex&, s32, s32, s32, s32, bool);
    static const Groups groups[2][2][5] = {
        {{sprite_groups<false, kBlendOff, false>, sprite_groups<false, kBlendAny, false>, sprite_groups<false, kBlendOver, false>,
          sprite_groups<false, kBlendAdd, false>, sprite_groups<false, kBlendTake, false>},
         {sprite_groups<false, kBlendOff, true>, sprite_groups<false, kBlendAny, true>, sprite_groups<false, kBlendOver, true>,
          sprite_groups<false, kBlendAdd, true>, sprite_groups<false, kBlendTake, true>}},
        {{sprite_groups<true, kBlendOff, false>, sprite_groups<true, kBlendAny, false>, sprite_groups<true, kBlendOver, false>,
          sprite_groups<true, kBlendAdd, false>, sprite_groups<true, kBlendTake, false>},
         {sprite_groups<true, kBlendOff, true>, sprite_groups<true, kBlendAny, true>, sprite_groups<true, kBlendOver, true>,
          sprite_groups<true, kBlendAdd, true>, sprite_groups<true, kBlendTake, true>}}};
    const bool tested = d.alpha_test || d.depth_test;
    if (!groups[depth_read][tested][blend_column(d)](s, d, left, right, x0, y0, x1, y1, own_frame)) return RASTER_SPRITE_ROWS_OVER_TEXTURE;
    return own_frame ? RASTER_SPRITE_GROUPS_OWN_FRAME : RASTER_SPRITE_GROUPS;
}
#endif

// The per-pixel walk of a sprite, every pixel through the whole pipeline.
void sprite_pixels(const RasterState& s, const GsVertex& left, const GsVertex& right, s32 x0, s32 y0, s32 x1, s32 y1) {
    f32 dx = right.x - left.x, dy = right.y - left.y;
    for (s32 y = y0; y < y1; ++y) {
        f32 fy = dy != 0.0f ? ((f32)y - left.y) / dy : 0.0f;
        for (s32 x = x0; x < x1; ++x) {
            u32 colour = right.rgba;
            if (s.tme) {
                f32 fx = dx != 0.0f ? ((f32)x - left.x) / dx : 0.0f;
                f32 fs = left.s + (right.s - left.s) * fx, ft = left.t + (right.t - left.t) * fy;
                u32 u = (u32)(s32)((f32)left.u + ((f32)right.u - (f32)left.u) * fx);
                u32 v = (u32)(s32)((f32)left.v + ((f32)right.v - (f32)left.v) * fy);
                colour = texture_function(s, colour, fs, ft, right.q, u, v);
            }
            if (inside_scissor(s, x, y)) pixel(s, (u32)x, (u32)y, right.z, colour);
        }
    }
}

}  // namespace

u32 gs_texel(u32 ctx, s32 u, s32 v) { return texel(state(ctx), u, v); }

u32 gs_texture_function(u32 ctx, u32 colour, f32 s, f32 t, f32 q, u32 u, u32 v) {
    return texture_function(state(ctx), colour, s, t, q, u, v);
}

void gs_draw_pixel(u32 ctx, s32 x, s32 y, u32 z, u32 colour) {
    const RasterState& s = state(ctx);
    if (!inside_scissor(s, x, y)) return;
    ++g_raster_pixels;
    ++g_raster_paths.primitives[RASTER_POINT];
    ++g_raster_paths.pixels[RASTER_POINT];
    g_wrote = false;
    pixel_one(s, (u32)x, (u32)y, z, colour);
    g_raster_paths.writing[RASTER_POINT] += g_wrote;
}

void gs_draw_sprite(u32 ctx, const GsVertex& left, const GsVertex& right, s32 x0, s32 y0, s32 x1, s32 y1) {
    if (x0 >= x1 || y0 >= y1) return;
    const RasterState& s = state(ctx);
    const u64 pixels = (u64)(x1 - x0) * (u64)(y1 - y0);
    g_raster_pixels += pixels;
    RasterPath path = RASTER_SPRITE_WALK_NO_FAST;
    g_wrote = false;
#if defined(__x86_64__)
    if (g_raster_fast) path = sprite_fast(s, left, right, x0, y0, x1, y1);
#endif
    ++g_raster_paths.primitives[path];
    g_raster_paths.pixels[path] += pixels;
    if (path == RASTER_SPRITE_WALK_NO_FAST) sprite_pixels(s, left, right, x0, y0, x1, y1);
#if defined(__x86_64__)
    else if (path != RASTER_SPRITE_GROUPS && path != RASTER_SPRITE_GROUPS_OWN_FRAME) sprite_rows(s, left, right, x0, y0, x1, y1, path == RASTER_SPRITE_ROWS_OVER_TEXTURE);
#endif
    g_raster_paths.writing[path] += g_wrote;
}

void gs_raster_touch(u32 ctx, s32 x0, s32 y0, s32 x1, s32 y1) {
    const RasterState& s = state(ctx);
    x0 = x0 > s.scax0 ? x0 : s.scax0;
    y0 = y0 > s.scay0 ? y0 : s.scay0;
    x1 = x1 < s.scax1 ? x1 : s.scax1;
    y1 = y1 < s.scay1 ? y1 : s.scay1;
    touch_rect(s, x0, y0, x1, y1);
}

void gs_draw_line(u32 ctx) {
    const RasterState& s = state(ctx);
    const GsVertex& a = g_gs_regs.queue[0];
    const GsVertex& b = g_gs_regs.queue[1];
    f32 dx = b.x - a.x, dy = b.y - a.y;
    f32 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    s32 n = trunc_s32(adx > ady ? adx : ady);
    if (n > 8192) n = 8192;  // longer than any buffer: what lies past it is clipped anyway
    s32 xmin = INT32_MAX, ymin = INT32_MAX, xmax = INT32_MIN, ymax = INT32_MIN;
    const u64 pixels = g_raster_pixels;
    g_wrote = false;
    for (s32 i = 0; i <= n; ++i) {
        f32 f = n ? (f32)i / (f32)n : 0.0f;
        s32 x = trunc_s32(a.x + dx * f), y = trunc_s32(a.y + dy * f);
        if (!inside_scissor(s, x, y)) continue;
        ++g_raster_pixels;
        pixel_one(s, (u32)x, (u32)y, b.z, b.rgba);
        xmin = x < xmin ? x : xmin, xmax = x > xmax ? x : xmax;
        ymin = y < ymin ? y : ymin, ymax = y > ymax ? y : ymax;
    }
    ++g_raster_paths.primitives[RASTER_LINE];
    g_raster_paths.pixels[RASTER_LINE] += g_raster_pixels - pixels;
    g_raster_paths.writing[RASTER_LINE] += g_wrote;
    touch_rect(s, xmin, ymin, xmax, ymax);
}

void gs_draw_triangle(u32 ctx) {
    const RasterState& s = state(ctx);
    const GsVertex* q = g_gs_regs.queue;
    // Exact in double: the coordinates are sixteenths of a pixel.
    f64 area = ((f64)q[1].x - q[0].x) * ((f64)q[2].y - q[0].y) - ((f64)q[1].y - q[0].y) * ((f64)q[2].x - q[0].x);
    if (area == 0.0) return;
    f32 minx = q[0].x, maxx = q[0].x, miny = q[0].y, maxy = q[0].y;
    for (int i = 1; i < 3; ++i) {
        minx = q[i].x < minx ? q[i].x : minx, maxx = q[i].x > maxx ? q[i].x : maxx;
        miny = q[i].y < miny ? q[i].y : miny, maxy = q[i].y > maxy ? q[i].y : maxy;
    }
    s32 xmin = trunc_s32(minx), xmax = trunc_s32(maxx), ymin = trunc_s32(miny), ymax = trunc_s32(maxy);
    xmin = xmin > 0 ? xmin : 0, ymin = ymin > 0 ? ymin : 0;
    xmax = xmax < 2047 ? xmax : 2047, ymax = ymax < 2047 ? ymax : 2047;
    xmin = xmin > s.scax0 ? xmin : s.scax0, ymin = ymin > s.scay0 ? ymin : s.scay0;
    xmax = xmax < s.scax1 ? xmax : s.scax1, ymax = ymax < s.scay1 ? ymax : s.scay1;
    if (xmin > xmax || ymin > ymax) return;
    Vertex p[3] = {vertex_of(q[0]), vertex_of(q[1]), vertex_of(q[2])};
    u32 flat = q[2].rgba;
    const u64 pixels = g_raster_pixels;
    g_wrote = false;
    auto count = [&](RasterPath path) {
        ++g_raster_paths.primitives[path];
        g_raster_paths.pixels[path] += g_raster_pixels - pixels;
        g_raster_paths.writing[path] += g_wrote;
    };
#if defined(__x86_64__)
    if (spans_usable()) {
        bool ordered = false;
        if (s.iip) {
            if (s.tme) ordered = triangle_spans_textured<true>(s, p, flat, area, xmin, xmax, ymin, ymax);
            else triangle_spans_for<true, false, AnyTexel>(s, p, flat, area, xmin, xmax, ymin, ymax, nullptr);
        } else {
            if (s.tme) ordered = triangle_spans_textured<false>(s, p, flat, area, xmin, xmax, ymin, ymax);
            else triangle_spans_for<false, false, AnyTexel>(s, p, flat, area, xmin, xmax, ymin, ymax, nullptr);
        }
        count(ordered ? RASTER_TRIANGLE_SPANS_ORDERED : s.fast ? RASTER_TRIANGLE_SPANS_FAST : RASTER_TRIANGLE_SPANS_GENERIC);
        touch_rect(s, xmin, ymin, xmax, ymax);
        return;
    }
#endif
    if (s.iip) {
        if (s.tme) triangle_rows<true, true>(s, p, flat, area, xmin, xmax, ymin, ymax);
        else triangle_rows<true, false>(s, p, flat, area, xmin, xmax, ymin, ymax);
    } else {
        if (s.tme) triangle_rows<false, true>(s, p, flat, area, xmin, xmax, ymin, ymax);
        else triangle_rows<false, false>(s, p, flat, area, xmin, xmax, ymin, ymax);
    }
    count(RASTER_TRIANGLE_ROWS);
    touch_rect(s, xmin, ymin, xmax, ymax);
}

bool gs_raster_simd_usable() {
#if defined(__x86_64__)
    return simd_usable();
#else
    return false;
#endif
}

void gs_raster_reset() {
    g_rs.valid = false;
    g_clut.valid = false;
}
