// Frame records: one picture of the GPU path each, from a pool of 8, finished pictures queued
// (at most 8) for the display loop. The frame mutex guards the current record, the pool and the
// queue.
#pragma once
#include "runtime/types.h"

// One vertex of a draw; every primitive becomes triangles of these.
struct DrawVertex {
    f32 x, y;        // pixels
    f32 z;           // depth, 0 to 1
    u32 reserved0;
    f32 r, g, b, a;  // 0-255, alpha on the GS scale (128 = 1.0)
    f32 s, t, q;     // S, T, Q, or U / 16, V / 16, 1 in UV mode
    u32 reserved1;
};
static_assert(sizeof(DrawVertex) == 48);

// The GS state of one draw; consecutive primitives with equal state share one entry.
struct DrawEntry {
    u32 fbp, fbw, frame_psm, fbmsk;
    u32 zbp, z_psm;
    u32 depth_write;  // ZTE set and ZMSK clear
    u32 depth_test;   // 0 off, else ZTST + 1
    u32 abe;
    u32 reserved;
    u32 alpha_lo, alpha_hi;  // the ALPHA register
    u32 ate, atst, aref, afail;
    u32 tme, tfx, tcc, fst;
    s32 texture;  // -1 none, 1-8191 a texture slot, -2 - P: the render target drawn into page P
    u32 texture_width, texture_height;
    u32 bilinear;
    u32 clamp_u, clamp_v;
    f32 minu, minv, maxu, maxv;  // region clamp in texels; minu -1 when neither axis has one
    u32 scax0, scax1, scay0, scay1;
    u32 fba;
    u32 wide_layer, wide_edge, wide_band, wide_battle, wide_overhang;  // widescreen hints
    u32 first_vertex, vertex_count;
};
static_assert(sizeof(DrawEntry) == 42 * 4);

// A decoded texture to carry to the GPU before the record's draws.
struct TextureUpload {
    u32 slot, width, height, reserved0;
    u8* pixels;  // RGBA; owned by the record
    u32 sub_x, sub_y, sub_width, sub_height;  // all 0 unless only a sub-rectangle was sent
    u32 fill;  // colour of the texels outside the sub-rectangle
    u32 reserved1;
};
static_assert(sizeof(TextureUpload) == 48);

struct FrameRecord {
    DrawEntry* draws;
    u32 draw_count, draw_capacity;
    DrawVertex* vertices;
    u32 vertex_count, vertex_capacity;
    TextureUpload* uploads;
    u32 upload_count, upload_capacity;
    u32* released;  // texture slots evicted while the picture was built
    u32 released_count, released_capacity;
    u64 display[5];  // PMODE, DISPFB1, DISPLAY1, DISPFB2, DISPLAY2 at the close
    s32 serial;      // from 1 up
};

void frame_lock();
void frame_unlock();
// The record collecting draws; the caller holds the frame mutex.
FrameRecord* gs_frame_current();
// Room for one more draw, vertex, upload or released slot of a record (arrays double).
DrawEntry* frame_draw_reserve(FrameRecord* frame);
DrawVertex* frame_vertices_grow(FrameRecord* frame, u32 count);
inline DrawVertex* frame_vertices_reserve(FrameRecord* frame, u32 count) {
    if (frame->vertex_count + count <= frame->vertex_capacity) return &frame->vertices[frame->vertex_count];
    return frame_vertices_grow(frame, count);
}
TextureUpload* frame_upload_append(FrameRecord* frame);
void frame_released_append(FrameRecord* frame, u32 slot);

// Closes the current picture; the caller holds the frame mutex.
void gs_frame_close();
void gs_frame_close_locked();
// Closes a record with draws that the guest has not flipped for more than 2 vertical blanks.
void frame_close_stale();
// The software path's picture is drawn (the GS side reached its end): the frame log has a line
// for it where it drew anything, as for a frame record closed on the GPU path.
void gs_software_picture_end();
FrameRecord* frame_queue_pop();
void frame_record_free(FrameRecord* record);
// Finished pictures waiting for the display side.
u32 frame_queue_length();
// Pictures closed so far plus one.
u32 gs_frames_closed();
// Bytes of decoded texels the texture registry holds; the result is the number of slots in use.
u32 texture_registry_usage(u64* bytes_out);
