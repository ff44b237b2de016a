// The GPU renderer's rules that need no device: render scale, pipeline keys and the GS blend
// equation as fixed-function blending, scissors, the widescreen squeeze and the display
// rectangle. Kept apart so that they can be tested without a GPU.
#pragma once
#include "runtime/types.h"

struct DrawEntry;
struct DrawVertex;

// Render scale for an output of width x height, the picture's height limited to width x
// limit_num / limit_den (3/4, or 9/16 in widescreen); 2 to 8.
int gpu_scale_rule(s32 width, s32 height, s32 limit_num, s32 limit_den);

// Settings read once from the environment and kept.
struct GpuSettings {
    s32 debug;     // KVORAN_GPU_DEBUG: bit 0 no depth test, bit 1 no blending
    bool stats;    // KVORAN_GPU_STATS
    bool red;      // KVORAN_GPU_RED: new colour targets start opaque red
    bool wide_2d;  // KVORAN_WIDE_2D
    bool wide_hud; // KVORAN_WIDE_HUD
};
const GpuSettings& gpu_settings();
void gpu_settings_reload();  // for tests

// Colour write mask bits of a pipeline key.
enum : u32 { WRITE_R = 1, WRITE_G = 2, WRITE_B = 4, WRITE_A = 8 };

// Pipeline key of a draw: bits 0-7 ALPHA's low byte and bit 8 set when blending, bits 9-11
// the depth test value, bit 12 depth write, bits 13-16 the colour write mask, bits 17-18 the
// fragment shader (bit 17 textured, bit 18 alpha-tested).
u64 pipeline_key(const DrawEntry& d, s32 debug);
// The draw's alpha test runs in its fragment shader: one that can fail and whose failing
// fragments the write masks alone do not settle.
bool alpha_test_in_shader(const DrawEntry& d);
inline u32 key_fragment(u64 key) { return (u32)(key >> 17) & 3; }
inline u32 key_write_mask(u64 key) { return (u32)(key >> 13) & 0xF; }
inline bool key_depth_write(u64 key) { return (key >> 12) & 1; }
inline u32 key_depth_test(u64 key) { return (u32)(key >> 9) & 7; }
inline bool key_blend(u64 key) { return (key >> 8) & 1; }
inline u32 key_alpha(u64 key) { return (u32)key & 0xFF; }
inline constexpr u32 PIPELINE_KEYS = 1u << 19;

// (A - B) x C + D as fixed-function blending. Factors and operations in the renderer's own
// terms, mapped to SDL's by the draw code.
enum BlendFactor : u8 { BF_ZERO, BF_ONE, BF_F, BF_ONE_MINUS_F };
enum BlendOp : u8 { BO_ADD, BO_SUBTRACT, BO_REVERSE_SUBTRACT };
enum BlendSource : u8 { BS_SOURCE_ALPHA, BS_DEST_ALPHA, BS_CONSTANT };
struct BlendEquation {
    BlendFactor source, destination;
    BlendOp op;
    BlendSource f;  // what F is
};
BlendEquation blend_equation(u32 alpha_low_byte);

struct ScissorRect {
    s32 x0, y0, x1, y1;
};
// Limited to GS space, x0 and y0 truncated, x1 and y1 rounded up; empty becomes all zeros.
ScissorRect scissor_rect(f32 x0, f32 y0, f32 x1, f32 y1);

// The draw's texels map one to one onto its pixels: no region clamp, one Q for every vertex
// (no perspective), and in every triangle a texel step of 1 a pixel along x and y with none
// across, to within a sixteenth of a pixel (the GS's sub-pixel precision) over the draw's extent.
// v holds the draw's vertices from its first.
bool texels_one_to_one(const DrawEntry& d, const DrawVertex* v);

// The battle HUD's zoned squeeze applies to the draw.
bool wide_hud_test(const DrawEntry& d, bool frame_has_outer);
// The draw is squeezed in widescreen: screen-space content, unless it is a full-width band in a
// frame that holds widescreen-rendered content.
bool wide_squeezed(const DrawEntry& d, bool frame_has_outer);
// Squeezes the draw's vertices (already copied to v, indexed from the draw's first vertex)
// into the middle three quarters of the buffer, or by zones for the battle HUD.
void wide_squeeze(const DrawEntry& d, DrawVertex* v, bool hud);
// Scissor in target pixels (x, y, w, h) of a draw, squeezed when asked.
void draw_scissor(const DrawEntry& d, s32 scale, bool squeeze, s32 out[4]);

// The displayed rectangle from the five display registers (PMODE, DISPFB1, DISPLAY1, DISPFB2,
// DISPLAY2): rect in GS space / 1024, size in GS pixels, and the FBP shown.
struct DisplayArea {
    f32 left, top, right, bottom;
    s32 width, height;
    u32 fbp;
};
DisplayArea display_area(const u64 regs[5], bool video_60hz);
