#include "display/gpu_rules.h"

#include <cmath>
#include <cstdlib>

#include "gs/frame.h"

int gpu_scale_rule(s32 w, s32 h, s32 limit_num, s32 limit_den) {
    s32 limited = (s32)((s64)w * limit_num / limit_den);
    s32 hp = h < limited ? h : limited;
    s32 a = (hp + 447) / 448;
    s32 b = 3 * hp > 3585 ? 4 : ((3 * hp / 2) + 447) / 448;
    s32 s = a > b ? a : b;
    return s < 2 ? 2 : s > 8 ? 8 : s;
}

static GpuSettings read_settings() {
    auto integer = [](const char* name, int otherwise) {
        const char* v = getenv(name);
        return v ? atoi(v) : otherwise;
    };
    GpuSettings s;
    s.debug = integer("KVORAN_GPU_DEBUG", 0);
    s.stats = getenv("KVORAN_GPU_STATS") != nullptr;
    s.red = getenv("KVORAN_GPU_RED") != nullptr;
    s.wide_2d = integer("KVORAN_WIDE_2D", 1) != 0;
    s.wide_hud = integer("KVORAN_WIDE_HUD", 1) != 0;
    return s;
}

static GpuSettings g_settings;
static bool g_settings_read;

const GpuSettings& gpu_settings() {
    if (!g_settings_read) gpu_settings_reload();
    return g_settings;
}

void gpu_settings_reload() {
    g_settings = read_settings();
    g_settings_read = true;
}

bool alpha_test_in_shader(const DrawEntry& d) { return d.ate && d.atst != 1 && !(d.afail != 0 && d.atst == 0); }

u64 pipeline_key(const DrawEntry& d, s32 debug) {
    u32 mask = WRITE_R | WRITE_G | WRITE_B | WRITE_A;
    if ((d.fbmsk & 0x000000FFu) == 0x000000FFu) mask &= ~WRITE_R;
    if ((d.fbmsk & 0x0000FF00u) == 0x0000FF00u) mask &= ~WRITE_G;
    if ((d.fbmsk & 0x00FF0000u) == 0x00FF0000u) mask &= ~WRITE_B;
    if ((d.fbmsk & 0xFF000000u) == 0xFF000000u) mask &= ~WRITE_A;
    if (d.frame_psm == 1) mask &= ~WRITE_A;  // 24-bit colour has no alpha to keep
    u32 depth_write = d.depth_write ? 1 : 0;
    // An alpha test whose failing branch still writes part of the pixel: the pipeline drops
    // what the failing fragments must not write (for the whole draw).
    if (d.ate && d.atst != 1) {
        if (d.afail == 1) depth_write = 0;
        else if (d.afail == 3) {
            mask &= ~WRITE_A;
            depth_write = 0;
        } else if (d.afail == 2 && d.atst == 0) mask = 0;
    }
    bool blend = d.abe && !(debug & 2);
    u64 key = 0;
    if (blend) key = (d.alpha_lo & 0xFF) | 0x100;
    key |= (u64)(d.depth_test > 4 ? 4 : d.depth_test) << 9;
    key |= (u64)depth_write << 12;
    key |= (u64)mask << 13;
    // The shader is built without the texture read or the test a draw does not need: a software
    // driver runs every branch's code for every fragment.
    key |= (u64)(d.tme ? 1 : 0) << 17;
    key |= (u64)(alpha_test_in_shader(d) ? 1 : 0) << 18;
    return key;
}

// Rows by A, B, D (Cs, Cd, 0; the reserved selector counts as 0). Where the GS result needs a
// factor above one ((1 + F) x C) fixed-function blending cannot express it and the nearest
// usual form stands in.
static const struct {
    BlendFactor source, destination;
    BlendOp op;
} k_blend_table[27] = {
    // A = Cs
    {BF_ONE, BF_ZERO, BO_ADD},                      // Cs Cs Cs
    {BF_ZERO, BF_ONE, BO_ADD},                      // Cs Cs Cd
    {BF_ZERO, BF_ZERO, BO_ADD},                     // Cs Cs 0
    {BF_F, BF_ONE_MINUS_F, BO_ADD},                 // Cs Cd Cs
    {BF_F, BF_ONE_MINUS_F, BO_ADD},                 // Cs Cd Cd
    {BF_F, BF_F, BO_SUBTRACT},                      // Cs Cd 0
    {BF_F, BF_ZERO, BO_ADD},                        // Cs 0 Cs
    {BF_F, BF_ONE, BO_ADD},                         // Cs 0 Cd
    {BF_F, BF_ZERO, BO_ADD},                        // Cs 0 0
    // A = Cd
    {BF_ONE_MINUS_F, BF_F, BO_ADD},                 // Cd Cs Cs
    {BF_F, BF_ONE_MINUS_F, BO_ADD},                 // Cd Cs Cd
    {BF_F, BF_F, BO_REVERSE_SUBTRACT},              // Cd Cs 0
    {BF_ONE, BF_ZERO, BO_ADD},                      // Cd Cd Cs
    {BF_ZERO, BF_ONE, BO_ADD},                      // Cd Cd Cd
    {BF_ZERO, BF_ZERO, BO_ADD},                     // Cd Cd 0
    {BF_ONE, BF_F, BO_ADD},                         // Cd 0 Cs
    {BF_F, BF_ONE_MINUS_F, BO_ADD},                 // Cd 0 Cd
    {BF_ZERO, BF_F, BO_ADD},                        // Cd 0 0
    // A = 0
    {BF_ONE_MINUS_F, BF_ZERO, BO_ADD},              // 0 Cs Cs: Cs x (1 - F)
    {BF_F, BF_ONE, BO_REVERSE_SUBTRACT},            // 0 Cs Cd
    {BF_ZERO, BF_ZERO, BO_ADD},                     // 0 Cs 0
    {BF_ONE, BF_F, BO_SUBTRACT},                    // 0 Cd Cs
    {BF_ZERO, BF_ONE_MINUS_F, BO_ADD},              // 0 Cd Cd: Cd x (1 - F)
    {BF_ZERO, BF_ZERO, BO_ADD},                     // 0 Cd 0
    {BF_ONE, BF_ZERO, BO_ADD},                      // 0 0 Cs
    {BF_ZERO, BF_ONE, BO_ADD},                      // 0 0 Cd
    {BF_ZERO, BF_ZERO, BO_ADD},                     // 0 0 0
};

BlendEquation blend_equation(u32 alpha) {
    auto sel = [](u32 v) { return v > 2 ? 2u : v; };
    u32 a = sel(alpha & 3), b = sel((alpha >> 2) & 3), c = (alpha >> 4) & 3, d = sel((alpha >> 6) & 3);
    const auto& row = k_blend_table[a * 9 + b * 3 + d];
    BlendEquation e;
    e.source = row.source;
    e.destination = row.destination;
    e.op = row.op;
    e.f = c == 0 ? BS_SOURCE_ALPHA : c == 1 ? BS_DEST_ALPHA : BS_CONSTANT;
    return e;
}

ScissorRect scissor_rect(f32 x0, f32 y0, f32 x1, f32 y1) {
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1)) return {0, 0, 0, 0};
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > 1024) x1 = 1024;
    if (y1 > 1024) y1 = 1024;
    if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0};
    return {(s32)x0, (s32)y0, (s32)ceilf(x1), (s32)ceilf(y1)};
}

bool texels_one_to_one(const DrawEntry& d, const DrawVertex* v) {
    u32 n = d.vertex_count - d.vertex_count % 3;
    // A region clamp holds the coordinates still where it bites.
    if (n == 0 || d.minu >= 0.0f) return false;
    f64 x0 = v[0].x, y0 = v[0].y, x1 = x0, y1 = y0;
    for (u32 i = 0; i < n; ++i) {
        if (!d.fst && !(v[i].q > 0.0f && v[i].q == v[0].q)) return false;
        x0 = fmin(x0, (f64)v[i].x);
        y0 = fmin(y0, (f64)v[i].y);
        x1 = fmax(x1, (f64)v[i].x);
        y1 = fmax(y1, (f64)v[i].y);
    }
    // Texels a unit of S and T: one in UV mode, the texture's size over Q otherwise.
    f64 su = d.fst ? 1.0 : (f64)d.texture_width / (f64)v[0].q, tv = d.fst ? 1.0 : (f64)d.texture_height / (f64)v[0].q;
    f64 w = x1 - x0, h = y1 - y0;
    const f64 tolerance = (1.0 / 16.0) * (1.0 + 1e-9);  // the GS's sub-pixel step, and rounding
    bool drawn = false;
    for (u32 k = 0; k < n; k += 3) {
        const DrawVertex &a = v[k], &b = v[k + 1], &c = v[k + 2];
        f64 ex1 = (f64)b.x - a.x, ey1 = (f64)b.y - a.y, ex2 = (f64)c.x - a.x, ey2 = (f64)c.y - a.y;
        f64 det = ex1 * ey2 - ey1 * ex2;
        if (det == 0.0) continue;  // covers no pixel
        f64 ds1 = ((f64)b.s - a.s) * su, ds2 = ((f64)c.s - a.s) * su;
        f64 dt1 = ((f64)b.t - a.t) * tv, dt2 = ((f64)c.t - a.t) * tv;
        f64 dsdx = (ds1 * ey2 - ds2 * ey1) / det, dsdy = (ds2 * ex1 - ds1 * ex2) / det;
        f64 dtdx = (dt1 * ey2 - dt2 * ey1) / det, dtdy = (dt2 * ex1 - dt1 * ex2) / det;
        // How far the texel coordinates drift from the pixels' over the draw (NaN fails).
        f64 drift_s = fabs(dsdx - 1.0) * w + fabs(dsdy) * h, drift_t = fabs(dtdx) * w + fabs(dtdy - 1.0) * h;
        if (!(drift_s <= tolerance && drift_t <= tolerance)) return false;
        drawn = true;
    }
    return drawn;
}

bool wide_squeezed(const DrawEntry& d, bool outer) { return d.wide_layer && !(outer && d.wide_band); }

bool wide_hud_test(const DrawEntry& d, bool outer) {
    return gpu_settings().wide_hud && d.wide_battle && d.wide_layer && !(outer && d.wide_band) && d.vertex_count % 3 == 0;
}

static inline f32 squeeze_x(f32 x, f32 m) { return (x - m) * 0.75f + m; }

// The top HUD band, on the left half: the bars keep their outer ends near the screen edges.
static inline f32 hud_top_left(f32 x, f32 m) {
    if (x <= 0.45f * m) return 0.75f * x;
    if (x >= 0.89f * m) return 0.75f * x + 0.25f * m;
    return 0.3375f * m + (x - 0.45f * m) * ((0.9175f - 0.3375f) / (0.89f - 0.45f));
}

void wide_squeeze(const DrawEntry& d, DrawVertex* v, bool hud) {
    f32 m = (f32)(d.fbw & 0x3F) * 32.0f;
    u32 n = d.vertex_count;
    if (!hud) {
        for (u32 i = 0; i < n; ++i) v[i].x = squeeze_x(v[i].x, m);
        return;
    }
    f32 y0 = (f32)(d.scay0 & 0x7FF);
    f32 h = (f32)(d.scay1 & 0x7FF) + 1.0f - y0;
    f32 top = y0 + 0.22f * h, bottom = y0 + 0.83f * h;
    for (u32 t = 0; t + 3 <= n; t += 3) {
        DrawVertex* p = v + t;
        f32 min_y = fminf(p[0].y, fminf(p[1].y, p[2].y)), max_y = fmaxf(p[0].y, fmaxf(p[1].y, p[2].y));
        f32 min_x = fminf(p[0].x, fminf(p[1].x, p[2].x)), max_x = fmaxf(p[0].x, fmaxf(p[1].x, p[2].x));
        if (max_y < top) {
            for (int k = 0; k < 3; ++k) {
                f32 x = p[k].x;
                p[k].x = x > m ? 2.0f * m - hud_top_left(2.0f * m - x, m) : hud_top_left(x, m);
            }
        } else if (min_y >= bottom) {
            f32 shift = max_x < m - 16.0f ? -0.25f * m : min_x > m + 16.0f ? 0.25f * m : 0.0f;
            for (int k = 0; k < 3; ++k) p[k].x = squeeze_x(p[k].x, m) + shift;
        } else if (max_x <= 0.0f || min_x >= 2.0f * m) {
            for (int k = 0; k < 3; ++k) p[k].x = -4.0f * m;  // out of sight
        } else {
            for (int k = 0; k < 3; ++k) p[k].x = squeeze_x(p[k].x, m);
        }
    }
}

void draw_scissor(const DrawEntry& d, s32 scale, bool squeeze, s32 out[4]) {
    // The register fields are 11 bits (FBW 6): anything wider in a record is not the GS's.
    s32 x0 = (s32)(d.scax0 & 0x7FF), x1 = (s32)(d.scax1 & 0x7FF), y0 = (s32)(d.scay0 & 0x7FF), y1 = (s32)(d.scay1 & 0x7FF);
    out[1] = y0 * scale;
    out[3] = (y1 - y0 + 1) * scale;
    if (squeeze) {
        f32 m = (f32)(d.fbw & 0x3F) * 32.0f;
        s32 left = (s32)(squeeze_x((f32)x0, m) * (f32)scale);
        s32 right = (s32)(squeeze_x((f32)(x1 + 1), m) * (f32)scale);
        out[0] = left;
        out[2] = right - left;
    } else {
        out[0] = x0 * scale;
        out[2] = (x1 - x0 + 1) * scale;
    }
    // An inverted scissor draws nothing.
    if (out[2] < 0) out[2] = 0;
    if (out[3] < 0) out[3] = 0;
}

DisplayArea display_area(const u64 regs[5], bool video_60hz) {
    bool circuit2 = (regs[0] >> 1) & 1;
    u64 dispfb = circuit2 ? regs[3] : regs[1];
    u64 display = circuit2 ? regs[4] : regs[2];
    u32 magh = (u32)((display >> 23) & 0xF) + 1;
    u32 dw = (u32)((display >> 32) & 0xFFF) + 1;
    u32 dh = (u32)((display >> 44) & 0x7FF) + 1;
    DisplayArea a;
    if (dw < magh || dw / magh > 1024 || dh > 1024) {
        a.width = 640;
        a.height = 448;
    } else {
        a.width = (s32)(dw / magh);
        a.height = (s32)dh;
    }
    if (video_60hz && a.height > 448) a.height = 448;
    u32 dbx = (u32)((dispfb >> 32) & 0x7FF), dby = (u32)((dispfb >> 43) & 0x7FF);
    a.left = (f32)dbx / 1024.0f;
    a.top = (f32)dby / 1024.0f;
    a.right = (f32)(dbx + (u32)a.width) / 1024.0f;
    a.bottom = (f32)(dby + (u32)a.height) / 1024.0f;
    a.fbp = (u32)(dispfb & 0x1FF);
    return a;
}
