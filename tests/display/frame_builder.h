// Frame records built by hand for the renderer's tests and benchmark: draws of sprites and
// triangles with the GS state a test needs, texture uploads, and the display registers.
#pragma once
#include <cstring>
#include <vector>

#include "gs/frame.h"

namespace display_test {

inline u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }

// DISPFB for the FBP at (dbx, dby) and DISPLAY for a w x h picture (MAGH 0).
inline u64 dispfb(u32 fbp, u32 fbw, u32 dbx = 0, u32 dby = 0) {
    return fbp | (u64)fbw << 9 | (u64)dbx << 32 | (u64)dby << 43;
}
inline u64 display_reg(u32 w, u32 h, u32 magh = 0) { return (u64)magh << 23 | (u64)(w * (magh + 1) - 1) << 32 | (u64)(h - 1) << 44; }

struct TestFrame {
    std::vector<DrawEntry> draws;
    std::vector<DrawVertex> vertices;
    std::vector<TextureUpload> uploads;
    std::vector<std::vector<u8>> pixels;
    std::vector<u32> released;
    FrameRecord record{};

    TestFrame() { show(0, 10, 640, 448); }

    // The state new draws start from: FBP 0 (FBW 10), ZBP 0x100, no test, no blend, full scissor.
    DrawEntry base() const {
        DrawEntry d{};
        d.fbw = 10;
        d.zbp = 0x100;
        d.texture = -1;
        d.minu = -1.0f;
        d.scax1 = 1023;
        d.scay1 = 1023;
        return d;
    }

    void show(u32 fbp, u32 fbw, u32 w, u32 h, u32 dbx = 0, u32 dby = 0) {
        record.display[0] = 0;
        record.display[1] = dispfb(fbp, fbw, dbx, dby);
        record.display[2] = display_reg(w, h);
        record.display[3] = 0;
        record.display[4] = 0;
    }

    static DrawVertex vertex(f32 x, f32 y, f32 z, u32 c, f32 s = 0, f32 t = 0, f32 q = 1) {
        DrawVertex v{};
        v.x = x;
        v.y = y;
        v.z = z;
        v.r = (f32)(c & 0xFF);
        v.g = (f32)((c >> 8) & 0xFF);
        v.b = (f32)((c >> 16) & 0xFF);
        v.a = (f32)(c >> 24);
        v.s = s;
        v.t = t;
        v.q = q;
        return v;
    }

    // Appends the vertices as one draw of state d.
    DrawEntry& add(DrawEntry d, const std::vector<DrawVertex>& v) {
        d.first_vertex = (u32)vertices.size();
        d.vertex_count = (u32)v.size();
        vertices.insert(vertices.end(), v.begin(), v.end());
        draws.push_back(d);
        return draws.back();
    }

    // A rectangle from (x0, y0) to (x1, y1) as two triangles, the way primitive assembly
    // builds sprites: texture coordinates (s0, t0) at the first corner, (s1, t1) at the other.
    DrawEntry& sprite(DrawEntry d, f32 x0, f32 y0, f32 x1, f32 y1, u32 c, f32 z = 0, f32 s0 = 0, f32 t0 = 0,
                      f32 s1 = 0, f32 t1 = 0) {
        DrawVertex a = vertex(x0, y0, z, c, s0, t0), b = vertex(x1, y1, z, c, s1, t1);
        DrawVertex m = vertex(x1, y0, z, c, s1, t0), n = vertex(x0, y1, z, c, s0, t1);
        return add(d, {a, m, n, m, b, n});
    }

    // Fills the w x h display area at (x0, y0) with colour c and depth 0.
    DrawEntry& clear(u32 c, f32 w = 640, f32 h = 448, u32 fbp = 0) {
        DrawEntry d = base();
        d.fbp = fbp;
        d.depth_test = 2;  // always
        d.depth_write = 1;
        return sprite(d, 0, 0, w, h, c);
    }

    // A texture for slot `slot` of w x h texels; sub_* non-zero for a sub-rectangle upload.
    void texture(u32 slot, u32 w, u32 h, const std::vector<u32>& texels, u32 sub_x = 0, u32 sub_y = 0, u32 sub_w = 0,
                 u32 sub_h = 0, u32 fill = 0) {
        pixels.emplace_back(texels.size() * 4);
        memcpy(pixels.back().data(), texels.data(), texels.size() * 4);
        TextureUpload u{};
        u.slot = slot;
        u.width = w;
        u.height = h;
        u.sub_x = sub_x;
        u.sub_y = sub_y;
        u.sub_width = sub_w;
        u.sub_height = sub_h;
        u.fill = fill;
        uploads.push_back(u);
    }

    // The record over the vectors; valid until they change.
    const FrameRecord* get() {
        record.draws = draws.data();
        record.draw_count = (u32)draws.size();
        record.vertices = vertices.data();
        record.vertex_count = (u32)vertices.size();
        for (size_t i = 0; i < uploads.size(); ++i) uploads[i].pixels = pixels[i].data();
        record.uploads = uploads.data();
        record.upload_count = (u32)uploads.size();
        record.released = released.data();
        record.released_count = (u32)released.size();
        return &record;
    }
};

}  // namespace display_test
