// The GPU renderer's state, shared by its set-up, upload, draw and presentation code.
#pragma once
#include <SDL3/SDL_gpu.h>

#include "display/gpu.h"
#include "display/gpu_rules.h"

inline constexpr u32 GPU_SLOTS = 8192;
inline constexpr u32 GPU_TARGETS = 64;
inline constexpr u32 GPU_PIPELINES = 2048;
inline constexpr u32 GS_SPACE = 1024;  // GS local memory as a 1024 x 1024 plane
// The pillarbox blur's first pass: 618 columns of samples for each of its 108 rows, kept in
// half floats so that only the second pass rounds to the picture's levels.
inline constexpr u32 GPU_BLUR_COLUMNS = 618, GPU_BLUR_W = 192, GPU_BLUR_H = 108;
inline constexpr SDL_GPUTextureFormat GPU_BLUR_COLUMNS_FORMAT = SDL_GPU_TEXTUREFORMAT_R16G16B16A16_FLOAT;

// Texture usages of gpu_texture_create.
enum : u32 { GPU_USAGE_SAMPLER = 1, GPU_USAGE_SAMPLER_TARGET = 3, GPU_USAGE_DEPTH = 4 };

struct GpuSlot {
    s32 id;
    SDL_GPUTexture* texture;
    u32 last_used;  // GPU frame number of the last draw that used it
    s32 width, height;
    bool target_usage;  // created for colour-target use (a sub-rectangle fill)
};

struct GpuTarget {
    u32 bp;  // FBP or ZBP
    SDL_GPUTexture* texture;
    s32 wide;  // colour targets: the picture holds widescreen content
};

struct GpuOverlay {
    SDL_GPUTexture* texture;
    s32 width, height;
    bool visible;
};

// The 64 bytes the draw fragment shader reads.
struct DrawFragmentUniforms {
    s32 tme, tfx, tcc, fst;
    s32 test, atst, aref, afail;
    f32 width, height, inv_width, inv_height;
    f32 minu, minv, maxu, maxv;
};
static_assert(sizeof(DrawFragmentUniforms) == 64);

struct GpuStats {
    u64 uploads, upload_bytes;
    u64 target_copies, copied_pixels;
};

struct GpuRenderer {
    SDL_GPUDevice* device;
    SDL_Window* window;
    s32 scale;
    bool scale_fixed;
    s32 wanted_scale;  // 0 = none; set by the presentation, applied by the next draw
    SDL_GPUTextureFormat depth_format;
    SDL_GPUTextureFormat swapchain_format;

    SDL_GPUShader* draw_vs;
    SDL_GPUShader* draw_fs[4];  // by key_fragment: bit 0 textured, bit 1 alpha-tested
    SDL_GPUShader* present_vs;
    SDL_GPUShader* present_fs;
    SDL_GPUShader* present_box_fs[3];  // the picture's box of n x n samples, n = 2 to 4, unrolled
    SDL_GPUShader* blur_vertical_fs;    // the pillarbox blur's two passes
    SDL_GPUShader* blur_horizontal_fs;
    // Bit 0 linear, bit 1 clamp U, bit 2 clamp V.
    SDL_GPUSampler* samplers[8];
    // Presentation's: linear and clamped, without anisotropy, whose footprint would reach past
    // the shown rectangle.
    SDL_GPUSampler* present_linear;
    // A render target's linear sampler without anisotropy, for draws whose texels map one to
    // one onto their pixels.
    SDL_GPUSampler* target_one_to_one;
    SDL_GPUTexture* placeholder;
    SDL_GPUTexture* feedback;  // copies of a target that a draw samples while drawing into it
    SDL_GPUGraphicsPipeline* present_opaque;
    SDL_GPUGraphicsPipeline* present_box[3];  // present_box_fs's
    SDL_GPUGraphicsPipeline* present_overlay;
    SDL_GPUGraphicsPipeline* blur_vertical;
    SDL_GPUGraphicsPipeline* blur_horizontal;

    // Draw pipelines by key (17 bits), at most GPU_PIPELINES of them.
    SDL_GPUGraphicsPipeline** pipelines;
    u32 pipeline_count;

    GpuTarget colour[GPU_TARGETS];
    u32 colour_count;
    GpuTarget depth[GPU_TARGETS];
    u32 depth_count;

    GpuSlot slots[GPU_SLOTS];

    SDL_GPUBuffer* vertex_buffer;
    u32 vertex_buffer_size;
    SDL_GPUTransferBuffer* vertex_transfer;
    u32 vertex_transfer_size;
    SDL_GPUTransferBuffer* upload_transfer;
    u32 upload_transfer_size;

    SDL_GPUFence* fences[2];
    u32 fence_index;
    u32 frame_counter;
    u32 frames_uploaded;  // frame records whose uploads were applied, drawn or not: the statistics line comes every fifty

    u64 last_display[5];  // display registers of the last drawn frame
    bool last_display_valid;

    GpuOverlay perf, menu, movie;
    SDL_GPUTexture* blur;
    SDL_GPUTexture* blur_columns;  // the blur's first pass: each column of its samples, summed down
    // Tests: the blur in one pass of 144 samples, drawn under the whole 16:9 area after a clear.
    bool blur_one_pass;
    // Tests: the picture's box through the present shader's loop over n, as present_opaque has it.
    bool box_loop;
    bool vsync;

    GpuStats stats;
};

extern GpuRenderer g_gpu;

// A 2D texture of one layer, level and sample; a failure ends the program.
SDL_GPUTexture* gpu_texture_create(u32 width, u32 height, SDL_GPUTextureFormat format, u32 usage);
SDL_GPUShader* gpu_shader_create(const u8* code, size_t size, SDL_GPUShaderStage stage, u32 samplers);
// (Re)creates *texture when missing or of another size, then copies the RGBA pixels in.
void gpu_texture_upload(SDL_GPUTexture** texture, s32* width, s32* height, const void* pixels, s32 new_width,
                        s32 new_height);
// The frame upload and draw in their parts, so that the recording can be measured apart from
// the driver's work: gpu_upload_frame is upload_record then a submit; gpu_draw_frame is
// draw_begin (false: nothing to draw), draw_record and draw_submit.
SDL_GPUCommandBuffer* gpu_upload_record(const FrameRecord* frame);
// The statistics line of KVORAN_GPU_STATS: the record's draws and vertices, the last fifty
// records' uploads and the target copies of the frames drawn among them.
void gpu_print_stats(u32 number, const FrameRecord* frame);
bool gpu_draw_begin(const FrameRecord* frame, const DrawVertex* vertices);
SDL_GPUCommandBuffer* gpu_draw_record(const FrameRecord* frame, const DrawVertex* vertices);
void gpu_draw_submit(SDL_GPUCommandBuffer* cmd);
// The sampler of a draw, with its vertices from its first: target_source when it samples a
// render target, squeezed when widescreen moves its vertices.
SDL_GPUSampler* gpu_draw_sampler(const DrawEntry& d, const DrawVertex* v, bool target_source, bool squeezed);
// Re-creates the render targets at the wanted scale when it differs from the current one.
void gpu_apply_scale();
// Forgets everything made, for tests that start the renderer again.
void gpu_shutdown();
