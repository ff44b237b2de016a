/*
 * Starts and stops the GPU renderer whose state is the global g_gpu. gpu_init picks a render
 * scale, creates the device and claims the window if there is one, then builds shaders, samplers,
 * fixed textures and full-screen pipelines, in an order where each pipeline finds its shaders and
 * target format ready. A missing device or a refused window is reported as -1 with the device and
 * window fields cleared, while a failed shader or texture ends the program through fatal.
 * gpu_shutdown waits for the GPU, releases what was made and zeroes the state, so that gpu_init
 * can run again. A non-null device is what marks the renderer as running.
 */
#include <SDL3/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "display/gpu_internal.h"
#include "runtime/log.h"

// The shaders' SPIR-V, compiled from display/shaders at build time.
#include "draw.frag.h"
#include "draw_tested.frag.h"
#include "draw_textured.frag.h"
#include "draw_textured_tested.frag.h"
#include "draw.vert.h"
#include "blur_horizontal.frag.h"
#include "blur_vertical.frag.h"
#include "present.frag.h"
#include "present_four.frag.h"
#include "present_three.frag.h"
#include "present_two.frag.h"
#include "present.vert.h"

// Static storage starts it zeroed, and a null device means "not started". gpu_shutdown returns it
// to that state except for the pipelines table.
GpuRenderer g_gpu;

// The caller owns the result and need not test it for null. Usage 3 is SDL's sampler bit 1 plus
// its colour-target bit 2, for textures that are drawn into and then sampled.
SDL_GPUTexture* gpu_texture_create(u32 width, u32 height, SDL_GPUTextureFormat format, u32 usage) {
    SDL_GPUTextureCreateInfo info{};
    info.type = SDL_GPU_TEXTURETYPE_2D;
    info.format = format;
    info.usage = usage;  // the usage values are SDL's own bits
    info.width = width;
    info.height = height;
    info.layer_count_or_depth = 1;
    info.num_levels = 1;
    info.sample_count = SDL_GPU_SAMPLECOUNT_1;
    SDL_GPUTexture* t = SDL_CreateGPUTexture(g_gpu.device, &info);
    if (!t) fatal(nullptr, "GPU texture %ux%u: %s", width, height, SDL_GetError());
    return t;
}

// The counts given here must match what the SPIR-V declares. Each shader has one uniform buffer in
// its own stage, so a draw pushes slot 0 for the vertex and the fragment stage separately.
SDL_GPUShader* gpu_shader_create(const u8* code, size_t size, SDL_GPUShaderStage stage, u32 samplers) {
    SDL_GPUShaderCreateInfo info{};
    info.code_size = size;
    info.code = code;
    info.entrypoint = "main";
    info.format = SDL_GPU_SHADERFORMAT_SPIRV;
    info.stage = stage;
    info.num_samplers = samplers;
    info.num_uniform_buffers = 1;
    SDL_GPUShader* s = SDL_CreateGPUShader(g_gpu.device, &info);
    if (!s) fatal(nullptr, "GPU shader: %s", SDL_GetError());
    return s;
}

int gpu_ready() { return g_gpu.device != nullptr; }
int gpu_scale() { return g_gpu.scale; }

// The loop index is the sampler's key, so a draw can pick its sampler by bits. For example 6 is
// binary 110: nearest, clamped in U and V, which the presentation uses for its overlays; 5 is 101:
// linear, repeating in U and clamped in V.
static void make_samplers() {
    for (int i = 0; i < 8; ++i) {
        SDL_GPUSamplerCreateInfo s{};
        bool linear = i & 1;
        s.min_filter = s.mag_filter = linear ? SDL_GPU_FILTER_LINEAR : SDL_GPU_FILTER_NEAREST;
        s.mipmap_mode = SDL_GPU_SAMPLERMIPMAPMODE_NEAREST;
        s.address_mode_u = (i & 2) ? SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE : SDL_GPU_SAMPLERADDRESSMODE_REPEAT;
        s.address_mode_v = (i & 4) ? SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE : SDL_GPU_SAMPLERADDRESSMODE_REPEAT;
        s.address_mode_w = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
        // Anisotropy for the draws whose footprint is stretched (perspective, scaling); a render
        // target's draws with texels one to one on their pixels take target_one_to_one.
        if (linear) {
            s.enable_anisotropy = true;
            s.max_anisotropy = 16.0f;
        }
        g_gpu.samplers[i] = SDL_CreateGPUSampler(g_gpu.device, &s);
    }
    // One description makes two separate sampler objects, so gpu_shutdown can release each field
    // on its own.
    SDL_GPUSamplerCreateInfo s{};
    s.min_filter = s.mag_filter = SDL_GPU_FILTER_LINEAR;
    s.mipmap_mode = SDL_GPU_SAMPLERMIPMAPMODE_NEAREST;
    s.address_mode_u = s.address_mode_v = s.address_mode_w = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    g_gpu.present_linear = SDL_CreateGPUSampler(g_gpu.device, &s);
    g_gpu.target_one_to_one = SDL_CreateGPUSampler(g_gpu.device, &s);
}

// No vertex input is described, so the vertex shader has to make its positions without a vertex
// buffer. The format must equal that of the texture drawn into, which is why the blur's first pass
// needs a pipeline of its own format.
static SDL_GPUGraphicsPipeline* make_present_pipeline(SDL_GPUShader* fragment, SDL_GPUTextureFormat format, bool blend) {
    SDL_GPUColorTargetDescription target{};
    target.format = format;
    // Colour is mixed by the source's alpha, while the target's alpha is replaced by the source's.
    // A source level of 200 at alpha 0.25 over 100 gives 50 + 75 = 125.
    if (blend) {
        SDL_GPUColorTargetBlendState& b = target.blend_state;
        b.enable_blend = true;
        b.src_color_blendfactor = SDL_GPU_BLENDFACTOR_SRC_ALPHA;
        b.dst_color_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        b.color_blend_op = SDL_GPU_BLENDOP_ADD;
        b.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
        b.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ZERO;
        b.alpha_blend_op = SDL_GPU_BLENDOP_ADD;
    }
    SDL_GPUGraphicsPipelineCreateInfo p{};
    p.vertex_shader = g_gpu.present_vs;
    p.fragment_shader = fragment;
    p.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    p.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_FILL;
    p.rasterizer_state.cull_mode = SDL_GPU_CULLMODE_NONE;
    p.target_info.color_target_descriptions = &target;
    p.target_info.num_color_targets = 1;
    return SDL_CreateGPUGraphicsPipeline(g_gpu.device, &p);
}

// Returns 0 when the renderer runs and -1 when there is no device or the window cannot be claimed.
// A null window gives a renderer without a swapchain: gpu_present then does nothing, but
// gpu_read_present can still draw.
int gpu_init(SDL_Window* window) {
    // A second call changes nothing, even when it brings another window.
    if (g_gpu.device) return 0;
    g_gpu.window = window;
    g_gpu.scale = 2;
    g_gpu.scale_fixed = false;
    g_gpu.wanted_scale = 0;
    // A scale from 1 to 8 is taken and pinned, so gpu_present no longer asks for another when the
    // window's size changes. Text that is no number reads as 0 and is ignored, as is 9.
    if (const char* v = getenv("KVORAN_SCALE")) {
        int s = atoi(v);
        if (s >= 1 && s <= 8) {
            g_gpu.scale = s;
            g_gpu.scale_fixed = true;
        }
    }
    if (!g_gpu.scale_fixed && window) {
        int w = 0, h = 0;
        // A failed query or an empty window would give the rule no usable size, so a 4:3 one takes
        // its place.
        if (!SDL_GetWindowSizeInPixels(window, &w, &h) || w <= 0 || h <= 0) {
            w = 1440;
            h = 1080;
        }
        // The first scale assumes a 4:3 picture whatever the widescreen option says. gpu_present
        // works it out again from the real swapchain size and the current shape.
        g_gpu.scale = gpu_scale_rule(w, h, 3, 4);
    }

    // SPIR-V is the one format offered because the embedded shaders come in no other. The null
    // name leaves the choice of driver to SDL.
    g_gpu.device = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV, false, nullptr);
    if (!g_gpu.device) {
        log_line("gpu", "no GPU device: %s", SDL_GetError());
        g_gpu.window = nullptr;
        return -1;
    }
    // The claim has to come before the swapchain's format is asked for and before vertical sync is
    // set. On failure the device is destroyed and cleared, so gpu_ready reports 0 and a later
    // gpu_init starts afresh.
    if (window && !SDL_ClaimWindowForGPUDevice(g_gpu.device, window)) {
        log_line("gpu", "window: %s", SDL_GetError());
        SDL_DestroyGPUDevice(g_gpu.device);
        g_gpu.device = nullptr;
        g_gpu.window = nullptr;
        return -1;
    }
    log_line("gpu", "%s renderer, scale %d", SDL_GetGPUDeviceDriver(g_gpu.device), g_gpu.scale);

    // SDL promises at least one of these two depth formats, so a single query settles it.
    g_gpu.depth_format = SDL_GPUTextureSupportsFormat(g_gpu.device, SDL_GPU_TEXTUREFORMAT_D32_FLOAT, SDL_GPU_TEXTURETYPE_2D,
                                                      SDL_GPU_TEXTUREUSAGE_DEPTH_STENCIL_TARGET)
                             ? SDL_GPU_TEXTUREFORMAT_D32_FLOAT
                             : SDL_GPU_TEXTUREFORMAT_D24_UNORM;
    // Without a window there is no swapchain to ask, and RGBA8 lets the present pipelines and
    // gpu_read_present work all the same.
    g_gpu.swapchain_format =
        window ? SDL_GetGPUSwapchainTextureFormat(g_gpu.device, window) : SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;

    g_gpu.draw_vs = gpu_shader_create((const u8*)k_draw_vert_spirv, sizeof k_draw_vert_spirv, SDL_GPU_SHADERSTAGE_VERTEX, 0);
    // The order is the index into draw_fs: bit 0 for textured and bit 1 for alpha-tested, so entry
    // 2 is tested but untextured. Reordering the rows would give draws the wrong shader.
    const struct {
        const u32* code;
        size_t size;
    } fragment[4] = {{k_draw_frag_spirv, sizeof k_draw_frag_spirv},
                     {k_draw_textured_frag_spirv, sizeof k_draw_textured_frag_spirv},
                     {k_draw_tested_frag_spirv, sizeof k_draw_tested_frag_spirv},
                     {k_draw_textured_tested_frag_spirv, sizeof k_draw_textured_tested_frag_spirv}};
    // The sampler count is 1 for the untextured shaders too, so a draw with one of them still has
    // to bind a texture and sampler.
    for (u32 i = 0; i < 4; ++i)
        g_gpu.draw_fs[i] = gpu_shader_create((const u8*)fragment[i].code, fragment[i].size, SDL_GPU_SHADERSTAGE_FRAGMENT, 1);
    g_gpu.present_vs =
        gpu_shader_create((const u8*)k_present_vert_spirv, sizeof k_present_vert_spirv, SDL_GPU_SHADERSTAGE_VERTEX, 0);
    g_gpu.present_fs =
        gpu_shader_create((const u8*)k_present_frag_spirv, sizeof k_present_frag_spirv, SDL_GPU_SHADERSTAGE_FRAGMENT, 1);
    // Entry n - 2 holds the box of n x n samples, the index gpu_present_pass uses to choose a
    // pipeline.
    const struct {
        const u32* code;
        size_t size;
    } box[3] = {{k_present_two_frag_spirv, sizeof k_present_two_frag_spirv},
                {k_present_three_frag_spirv, sizeof k_present_three_frag_spirv},
                {k_present_four_frag_spirv, sizeof k_present_four_frag_spirv}};
    for (u32 i = 0; i < 3; ++i)
        g_gpu.present_box_fs[i] = gpu_shader_create((const u8*)box[i].code, box[i].size, SDL_GPU_SHADERSTAGE_FRAGMENT, 1);
    g_gpu.blur_vertical_fs = gpu_shader_create((const u8*)k_blur_vertical_frag_spirv, sizeof k_blur_vertical_frag_spirv,
                                               SDL_GPU_SHADERSTAGE_FRAGMENT, 1);
    g_gpu.blur_horizontal_fs = gpu_shader_create((const u8*)k_blur_horizontal_frag_spirv,
                                                 sizeof k_blur_horizontal_frag_spirv, SDL_GPU_SHADERSTAGE_FRAGMENT, 1);

    make_samplers();
    g_gpu.placeholder = gpu_texture_create(1, 1, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, GPU_USAGE_SAMPLER);
    // The side follows the scale, 2 x 1024 = 2048 texels at scale 2, so this texture fits the
    // render targets of that scale alone.
    g_gpu.feedback = gpu_texture_create((u32)g_gpu.scale * GS_SPACE, (u32)g_gpu.scale * GS_SPACE,
                                        SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, GPU_USAGE_SAMPLER_TARGET);
    g_gpu.present_opaque = make_present_pipeline(g_gpu.present_fs, g_gpu.swapchain_format, false);
    g_gpu.present_overlay = make_present_pipeline(g_gpu.present_fs, g_gpu.swapchain_format, true);
    for (u32 i = 0; i < 3; ++i) g_gpu.present_box[i] = make_present_pipeline(g_gpu.present_box_fs[i], g_gpu.swapchain_format, false);
    // The first blur pass writes the half-float columns texture. The second writes the blur
    // texture, which blur_fill creates in the swapchain's format.
    g_gpu.blur_vertical = make_present_pipeline(g_gpu.blur_vertical_fs, GPU_BLUR_COLUMNS_FORMAT, false);
    g_gpu.blur_horizontal = make_present_pipeline(g_gpu.blur_horizontal_fs, g_gpu.swapchain_format, false);

    // The table outlives gpu_shutdown, so a restart finds it here already zeroed. A null entry
    // means that no pipeline is held for that key.
    if (!g_gpu.pipelines)
        g_gpu.pipelines = (SDL_GPUGraphicsPipeline**)calloc(PIPELINE_KEYS, sizeof(SDL_GPUGraphicsPipeline*));
    if (!g_gpu.pipelines) fatal(nullptr, "no memory for the GPU pipeline cache");
    g_gpu.pipeline_count = 0;

    // Vertical sync is off unless the variable holds a non-zero number. gpu_set_vsync needs both
    // the device and the claimed window, hence its place at the end.
    if (window) {
        const char* v = getenv("KVORAN_VSYNC");
        gpu_set_vsync(v && atoi(v) != 0);
    }
    return 0;
}

// Does nothing when the renderer is not running. The wait comes first so that no submitted work
// still uses what is released below, and the window and device go last because the releases need
// the device.
void gpu_shutdown() {
    if (!g_gpu.device) return;
    SDL_GPUDevice* d = g_gpu.device;
    SDL_WaitForGPUIdle(d);
    for (SDL_GPUFence*& f : g_gpu.fences)
        if (f) SDL_ReleaseGPUFence(d, f);
    for (GpuSlot& s : g_gpu.slots)
        if (s.texture) SDL_ReleaseGPUTexture(d, s.texture);
    // Entries past the count are not live, so the count bounds the loop rather than GPU_TARGETS.
    for (u32 i = 0; i < g_gpu.colour_count; ++i) SDL_ReleaseGPUTexture(d, g_gpu.colour[i].texture);
    for (u32 i = 0; i < g_gpu.depth_count; ++i) SDL_ReleaseGPUTexture(d, g_gpu.depth[i].texture);
    for (u32 k = 0; k < PIPELINE_KEYS; ++k)
        if (g_gpu.pipelines[k]) SDL_ReleaseGPUGraphicsPipeline(d, g_gpu.pipelines[k]);
    for (GpuOverlay* o : {&g_gpu.perf, &g_gpu.menu, &g_gpu.movie})
        if (o->texture) SDL_ReleaseGPUTexture(d, o->texture);
    // The two blur textures are made on first use by blur_fill, so they are still null if no
    // pillarbox was ever shown.
    for (SDL_GPUTexture* t : {g_gpu.placeholder, g_gpu.feedback, g_gpu.blur, g_gpu.blur_columns})
        if (t) SDL_ReleaseGPUTexture(d, t);
    for (SDL_GPUSampler* s : g_gpu.samplers)
        if (s) SDL_ReleaseGPUSampler(d, s);
    for (SDL_GPUSampler* s : {g_gpu.present_linear, g_gpu.target_one_to_one})
        if (s) SDL_ReleaseGPUSampler(d, s);
    if (g_gpu.vertex_buffer) SDL_ReleaseGPUBuffer(d, g_gpu.vertex_buffer);
    for (SDL_GPUTransferBuffer* b : {g_gpu.vertex_transfer, g_gpu.upload_transfer})
        if (b) SDL_ReleaseGPUTransferBuffer(d, b);
    SDL_ReleaseGPUGraphicsPipeline(d, g_gpu.present_opaque);
    SDL_ReleaseGPUGraphicsPipeline(d, g_gpu.present_overlay);
    for (SDL_GPUGraphicsPipeline* p : g_gpu.present_box) SDL_ReleaseGPUGraphicsPipeline(d, p);
    SDL_ReleaseGPUGraphicsPipeline(d, g_gpu.blur_vertical);
    SDL_ReleaseGPUGraphicsPipeline(d, g_gpu.blur_horizontal);
    for (SDL_GPUShader* s : {g_gpu.draw_vs, g_gpu.draw_fs[0], g_gpu.draw_fs[1], g_gpu.draw_fs[2], g_gpu.draw_fs[3],
                             g_gpu.present_vs, g_gpu.present_fs, g_gpu.blur_vertical_fs, g_gpu.blur_horizontal_fs})
        SDL_ReleaseGPUShader(d, s);
    for (SDL_GPUShader* s : g_gpu.present_box_fs) SDL_ReleaseGPUShader(d, s);
    if (g_gpu.window) SDL_ReleaseWindowFromGPUDevice(d, g_gpu.window);
    SDL_DestroyGPUDevice(d);
    SDL_GPUGraphicsPipeline** table = g_gpu.pipelines;
    // The pipelines it pointed to are gone, and a pointer left behind would look like a cached
    // pipeline after a restart.
    memset(table, 0, PIPELINE_KEYS * sizeof *table);
    // This also clears the target counts, the overlays and the test switches. The table's address
    // is saved before and put back after, or the allocation would be lost.
    memset(&g_gpu, 0, sizeof g_gpu);
    g_gpu.pipelines = table;
}
