// Software rasterizer: the GS pixel pipeline over local memory, the texel fetch and texture
// function, and the line and triangle walkers. The context's registers are decoded once into a
// RasterState and rebuilt only when one of them changes.
#include "gs/raster.h"

#include "gs/gs_regs.h"
#include "gs/local_memory.h"
#include "gs/texture.h"

namespace {

struct RasterState {
    u64 sources[11];  // the registers it was built from
    u32 ctx;
    bool valid;
    // Frame and depth buffers.
    u32 fbp, fbw, fpsm, fbmsk, fbase;  // fbp in blocks; fbase the frame PSM without the depth bit
    u32 zbp, zpsm, zmsk, zmax;         // zpsm as a depth format code
    bool fast;                         // PSMCT32/24 frame, Z32/Z24 depth, no alpha test
    bool frame16, frame_word;          // frame storage class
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
};
RasterState g_rs;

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
    u32 bits = gs_psm_bits(s.fpsm);
    s.frame16 = bits == 16;
    s.frame_word = s.fbase == PSMCT32 || s.fbase == PSMCT24;
    s.fast = !gs_psm_is_depth(s.fpsm) && s.frame_word && (zbits == 0 || zbits == 1) && !s.ate;
}

const RasterState& state(u32 ctx) {
    const GsRegisterFile& r = g_gs_regs;
    const u64* s = g_rs.sources;
    u64 diff = (r.prim ^ s[0]) | (r.frame[ctx] ^ s[1]) | (r.zbuf[ctx] ^ s[2]) | (r.test[ctx] ^ s[3]) |
               (r.alpha[ctx] ^ s[4]) | (r.scissor[ctx] ^ s[5]) | (r.fba[ctx] ^ s[6]) | (r.tex0[ctx] ^ s[7]) |
               (r.clamp[ctx] ^ s[8]) | (r.texa ^ s[9]);
    if (KV_UNLIKELY(!g_rs.valid || diff || g_rs.ctx != ctx)) build(ctx);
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

u32 texture_function(const RasterState& s, u32 colour, f32 fs, f32 ft, f32 q, u32 u, u32 v) {
    if (!s.tme) return colour;
    u32 t;
    if (s.fst) {
        t = texel(s, (s32)u >> 4, (s32)v >> 4);
    } else {
        if (q != 0.0f) fs /= q, ft /= q;
        t = texel(s, trunc_s32((f32)(1u << s.tw) * fs), trunc_s32((f32)(1u << s.th) * ft));
    }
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
    if (write_colour) {
        if (s.fast) {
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
void touch_rect(const RasterState& s, s32 x0, s32 y0, s32 x1, s32 y1) {
    if (x1 < x0 || y1 < y0) return;
    auto touch = [](u32 base_page, u32 psm, u32 bw, s32 xa, s32 ya, s32 xb, s32 yb) {
        // Page geometry of the storage class: PSMT8H and the PSMT4H formats live in words.
        u32 base = gs_psm_base(psm);
        u32 unit = base == PSMCT16 || base == PSMCT16S ? 16 : base == PSMT8 ? 8 : base == PSMT4 ? 4 : 32;
        u32 pw = unit <= 8 ? 128 : 64, ph = unit == 32 ? 32 : unit == 4 ? 128 : 64;
        u32 stride = unit <= 8 ? bw / 2 : bw;
        for (u32 py = (u32)ya / ph; py <= (u32)yb / ph; ++py)
            for (u32 px = (u32)xa / pw; px <= (u32)xb / pw; ++px) ++g_gs_page_counters[(base_page + px + py * stride) & (GS_PAGES - 1)];
    };
    ++g_gs_write_generation;
    touch(s.fbp / 32, s.fpsm, s.fbw, x0, y0, x1, y1);
    if (!s.zmsk) touch(s.zbp / 32, s.zpsm, s.fbw, x0, y0, x1, y1);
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

}  // namespace

u32 gs_texel(u32 ctx, s32 u, s32 v) { return texel(state(ctx), u, v); }

u32 gs_texture_function(u32 ctx, u32 colour, f32 s, f32 t, f32 q, u32 u, u32 v) {
    return texture_function(state(ctx), colour, s, t, q, u, v);
}

void gs_draw_pixel(u32 ctx, s32 x, s32 y, u32 z, u32 colour) {
    const RasterState& s = state(ctx);
    if (!inside_scissor(s, x, y)) return;
    pixel(s, (u32)x, (u32)y, z, colour);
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
    for (s32 i = 0; i <= n; ++i) {
        f32 f = n ? (f32)i / (f32)n : 0.0f;
        s32 x = trunc_s32(a.x + dx * f), y = trunc_s32(a.y + dy * f);
        if (!inside_scissor(s, x, y)) continue;
        pixel(s, (u32)x, (u32)y, b.z, b.rgba);
        xmin = x < xmin ? x : xmin, xmax = x > xmax ? x : xmax;
        ymin = y < ymin ? y : ymin, ymax = y > ymax ? y : ymax;
    }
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
    if (s.iip) {
        if (s.tme) triangle_rows<true, true>(s, p, flat, area, xmin, xmax, ymin, ymax);
        else triangle_rows<true, false>(s, p, flat, area, xmin, xmax, ymin, ymax);
    } else {
        if (s.tme) triangle_rows<false, true>(s, p, flat, area, xmin, xmax, ymin, ymax);
        else triangle_rows<false, false>(s, p, flat, area, xmin, xmax, ymin, ymax);
    }
    touch_rect(s, xmin, ymin, xmax, ymax);
}
