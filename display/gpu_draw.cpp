// Frame draw: one frame record's draw list replayed into upscaled render targets, one per GS
// frame buffer and Z buffer, with cached pipelines for the GS blend, depth and alpha-test
// state and only the state changes each draw needs.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "display/gpu_internal.h"
#include "gs/frame.h"
#include "gs/run_stats.h"
#include "platform/platform.h"
#include "port/widescreen.h"
#include "runtime/log.h"

namespace {

// BF_F is the blend coefficient itself and each remaining value means one minus it. A coefficient
// that comes from neither source nor destination alpha uses the blend constant, which
// gpu_draw_record sets per draw: with 0.5 there, both forms give 0.5.
SDL_GPUBlendFactor sdl_factor(BlendFactor f, BlendSource s) {
    switch (f) {
    case BF_ZERO: return SDL_GPU_BLENDFACTOR_ZERO;
    case BF_ONE: return SDL_GPU_BLENDFACTOR_ONE;
    case BF_F:
        return s == BS_SOURCE_ALPHA ? SDL_GPU_BLENDFACTOR_SRC_ALPHA
               : s == BS_DEST_ALPHA ? SDL_GPU_BLENDFACTOR_DST_ALPHA
                                    : SDL_GPU_BLENDFACTOR_CONSTANT_COLOR;
    default:
        return s == BS_SOURCE_ALPHA ? SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA
               : s == BS_DEST_ALPHA ? SDL_GPU_BLENDFACTOR_ONE_MINUS_DST_ALPHA
                                    : SDL_GPU_BLENDFACTOR_ONE_MINUS_CONSTANT_COLOR;
    }
}

// Anything other than the two subtractions adds, so a new BlendOp value needs its own case here.
SDL_GPUBlendOp sdl_op(BlendOp op) {
    return op == BO_SUBTRACT ? SDL_GPU_BLENDOP_SUBTRACT
           : op == BO_REVERSE_SUBTRACT ? SDL_GPU_BLENDOP_REVERSE_SUBTRACT
                                       : SDL_GPU_BLENDOP_ADD;
}

// Turns a pipeline key into an SDL pipeline. Besides the key, the result depends on the shaders,
// the depth format and debug bit 0, so a change to one of those would not reach pipelines already
// cached.
SDL_GPUGraphicsPipeline* create_pipeline(u64 key) {
    SDL_GPUColorTargetDescription target{};
    target.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    SDL_GPUColorTargetBlendState& b = target.blend_state;
    u32 mask = key_write_mask(key);
    // The mask is translated bit by bit, so the WRITE_ flags need not share SDL's bit layout.
    b.color_write_mask = (mask & WRITE_R ? SDL_GPU_COLORCOMPONENT_R : 0) | (mask & WRITE_G ? SDL_GPU_COLORCOMPONENT_G : 0) |
                         (mask & WRITE_B ? SDL_GPU_COLORCOMPONENT_B : 0) | (mask & WRITE_A ? SDL_GPU_COLORCOMPONENT_A : 0);
    b.enable_color_write_mask = true;
    if (key_blend(key)) {
        BlendEquation e = blend_equation(key_alpha(key));
        b.enable_blend = true;
        b.src_color_blendfactor = sdl_factor(e.source, e.f);
        b.dst_color_blendfactor = sdl_factor(e.destination, e.f);
        b.color_blend_op = sdl_op(e.op);
        // Only colour is blended. One and zero here store the source alpha as it is, as the GS
        // does, and later draws that blend with destination alpha read that value.
        b.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
        b.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ZERO;
        b.alpha_blend_op = SDL_GPU_BLENDOP_ADD;
    }

    SDL_GPUVertexBufferDescription buffer{};
    buffer.slot = 0;
    buffer.pitch = sizeof(DrawVertex);
    buffer.input_rate = SDL_GPU_VERTEXINPUTRATE_VERTEX;
    SDL_GPUVertexAttribute attributes[3];
    // Three float4 attributes at byte offsets 0, 16 and 32, so the first 48 bytes of DrawVertex
    // must stay in the order the vertex shader expects.
    for (u32 i = 0; i < 3; ++i) attributes[i] = {i, 0, SDL_GPU_VERTEXELEMENTFORMAT_FLOAT4, i * 16};

    // Indexed by the key's depth test. Larger depth is nearer, which is why the tests are greater
    // ones and clear_depth clears to 0.
    static const SDL_GPUCompareOp k_depth_ops[5] = {SDL_GPU_COMPAREOP_ALWAYS, SDL_GPU_COMPAREOP_NEVER, SDL_GPU_COMPAREOP_ALWAYS,
                                                    SDL_GPU_COMPAREOP_GREATER_OR_EQUAL, SDL_GPU_COMPAREOP_GREATER};
    SDL_GPUGraphicsPipelineCreateInfo p{};
    p.vertex_shader = g_gpu.draw_vs;
    p.fragment_shader = g_gpu.draw_fs[key_fragment(key)];
    p.vertex_input_state.vertex_buffer_descriptions = &buffer;
    p.vertex_input_state.num_vertex_buffers = 1;
    p.vertex_input_state.vertex_attributes = attributes;
    p.vertex_input_state.num_vertex_attributes = 3;
    p.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    p.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_FILL;
    p.rasterizer_state.cull_mode = SDL_GPU_CULLMODE_NONE;
    // Values above 4 fall back to the last entry, which keeps the index inside the table.
    p.depth_stencil_state.compare_op = k_depth_ops[key_depth_test(key) > 4 ? 4 : key_depth_test(key)];
    // Debug bit 0 switches the depth test off. SDL writes no depth without the test, so a draw
    // that should always pass keeps the test enabled and uses the ALWAYS comparison.
    p.depth_stencil_state.enable_depth_test = !(gpu_settings().debug & 1);
    p.depth_stencil_state.enable_depth_write = key_depth_write(key);
    p.target_info.color_target_descriptions = &target;
    p.target_info.num_color_targets = 1;
    // Format and target count must match the passes from begin_pass, which bind one colour and one
    // depth target.
    p.target_info.depth_stencil_format = g_gpu.depth_format;
    p.target_info.has_depth_stencil_target = true;
    // Pipelines are rare and cached, so the device is let go idle first: Mesa's software driver
    // compiles a pipeline on the context its queue thread runs the submitted work on.
    SDL_WaitForGPUIdle(g_gpu.device);
    // The clock starts after the idle wait, so the statistics hold compile time and not the time
    // spent waiting for the GPU.
    s64 compile_start = platform::monotonic_ns();
    SDL_GPUGraphicsPipeline* pipeline = SDL_CreateGPUGraphicsPipeline(g_gpu.device, &p);
    if (!pipeline) fatal(nullptr, "GPU pipeline: %s", SDL_GetError());
    g_run_stats.pipelines++;
    g_run_stats.pipeline_ns += (u64)(platform::monotonic_ns() - compile_start);
    return pipeline;
}

// Pipelines made after the cache filled up, released when their frame has been submitted.
SDL_GPUGraphicsPipeline* g_uncached[64];
// Entries 0 to count - 1 are live, oldest first.
u32 g_uncached_count;

// Looks the pipeline up by the low bits of the key, which needs PIPELINE_KEYS to be a power of
// two. The slot is a reference, so storing a new pipeline through it fills the cache. Once
// GPU_PIPELINES are cached, new ones go to g_uncached, which is not searched: the same key met
// again after another is compiled again.
SDL_GPUGraphicsPipeline* pipeline_for(u64 key) {
    SDL_GPUGraphicsPipeline*& slot = g_gpu.pipelines[key & (PIPELINE_KEYS - 1)];
    if (slot) return slot;
    SDL_GPUGraphicsPipeline* p = create_pipeline(key);
    if (g_gpu.pipeline_count < GPU_PIPELINES) {
        slot = p;
        ++g_gpu.pipeline_count;
    } else {
        // With 64 waiting, the oldest is released and the other 63 move down to make room. SDL
        // puts off the real destruction until submitted work no longer needs the object.
        if (g_uncached_count == 64) {
            SDL_ReleaseGPUGraphicsPipeline(g_gpu.device, g_uncached[0]);
            memmove(g_uncached, g_uncached + 1, 63 * sizeof *g_uncached);
            --g_uncached_count;
        }
        g_uncached[g_uncached_count++] = p;
    }
    return p;
}

// gpu_draw_submit calls this after submission, when no further draw will bind these pipelines.
void release_uncached() {
    for (u32 i = 0; i < g_uncached_count; ++i) SDL_ReleaseGPUGraphicsPipeline(g_gpu.device, g_uncached[i]);
    g_uncached_count = 0;
}

// The pass holds no draws: beginning it with a clear load op does the whole job. It must be called
// with no other pass open on the command buffer.
void clear_colour(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* t, SDL_FColor c) {
    SDL_GPUColorTargetInfo info{};
    info.texture = t;
    info.clear_color = c;
    info.load_op = SDL_GPU_LOADOP_CLEAR;
    info.store_op = SDL_GPU_STOREOP_STORE;
    SDL_EndGPURenderPass(SDL_BeginGPURenderPass(cmd, &info, 1, nullptr));
}

void clear_depth(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* t) {
    SDL_GPUDepthStencilTargetInfo info{};
    info.texture = t;
    // Zero is the farthest depth under the greater-than tests, so the first draw at any pixel can
    // pass.
    info.clear_depth = 0.0f;
    info.load_op = SDL_GPU_LOADOP_CLEAR;
    info.store_op = SDL_GPU_STOREOP_STORE;
    info.stencil_load_op = SDL_GPU_LOADOP_DONT_CARE;
    info.stencil_store_op = SDL_GPU_STOREOP_DONT_CARE;
    SDL_EndGPURenderPass(SDL_BeginGPURenderPass(cmd, nullptr, 0, &info));
}

// The target of FBP (colour) or ZBP (depth), made and cleared on first use. Past 64 of them
// the first one's texture stands in.
SDL_GPUTexture* target_for(bool colour, u32 bp) {
    // Colour and depth targets live in separate tables, so one base pointer can name a target in
    // each.
    GpuTarget* table = colour ? g_gpu.colour : g_gpu.depth;
    u32& count = colour ? g_gpu.colour_count : g_gpu.depth_count;
    for (u32 i = 0; i < count; ++i)
        if (table[i].bp == bp) return table[i].texture;
    // Reached only after the search has failed, so the targets already made keep their own
    // textures even when the table is full.
    if (count == GPU_TARGETS) return table[0].texture;
    // Targets are square and cover the whole GS coordinate space at the current scale, so
    // positions need no per-target size.
    u32 size = (u32)g_gpu.scale * GS_SPACE;
    SDL_GPUTexture* t = colour ? gpu_texture_create(size, size, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, GPU_USAGE_SAMPLER_TARGET)
                               : gpu_texture_create(size, size, g_gpu.depth_format, GPU_USAGE_DEPTH);
    table[count++] = {bp, t, 1};
    log_line("gpu", "new %s target %X (%d of them)", colour ? "colour" : "depth", bp, (int)count);
    // The clear gets a command buffer of its own, submitted at once. It therefore runs before the
    // frame's draws, whose buffer is submitted later, and it can be recorded while that buffer has
    // a render pass open.
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
    if (!cmd) fatal(nullptr, "GPU command buffer: %s", SDL_GetError());
    // The red setting fills new colour targets with opaque red, which makes areas that no draw
    // covers stand out.
    if (colour) clear_colour(cmd, t, gpu_settings().red ? SDL_FColor{1, 0, 0, 1} : SDL_FColor{0, 0, 0, 0});
    else clear_depth(cmd, t);
    SDL_SubmitGPUCommandBuffer(cmd);
    return t;
}

// Unlike target_for, this makes nothing: null means that nothing has been drawn to that FBP, and
// the caller then keeps the placeholder texture.
SDL_GPUTexture* find_colour_target(u32 fbp) {
    for (u32 i = 0; i < g_gpu.colour_count; ++i)
        if (g_gpu.colour[i].bp == fbp) return g_gpu.colour[i].texture;
    return nullptr;
}

// Rectangles are half-open: {0, 0, 4, 4} covers pixels 0 to 3 on both axes, and equal edges mean
// empty.
bool rect_empty(const ScissorRect& r) { return r.x0 >= r.x1 || r.y0 >= r.y1; }
bool rect_contains(const ScissorRect& outer, const ScissorRect& inner) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}
// Rectangles that only touch do not overlap: one ending at x 4 and one starting at x 4 share no
// pixel.
bool rect_overlaps(const ScissorRect& a, const ScissorRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
// Gives the bounding box of both. Empty inputs are left out, otherwise the {0, 0, 0, 0} that
// starts a dirty area would stretch each box to the origin: joined with {100, 50, 120, 60} it must
// give just that second rectangle.
ScissorRect rect_union(const ScissorRect& a, const ScissorRect& b) {
    if (rect_empty(a)) return b;
    if (rect_empty(b)) return a;
    return {a.x0 < b.x0 ? a.x0 : b.x0, a.y0 < b.y0 ? a.y0 : b.y0, a.x1 > b.x1 ? a.x1 : b.x1, a.y1 > b.y1 ? a.y1 : b.y1};
}

// The texels a draw that samples a render target can reach, in GS pixels.
ScissorRect texel_footprint(const DrawEntry& d, const DrawVertex* v) {
    // The bounds start inside out, so the first vertex sets both ends.
    f32 x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    bool whole = false;
    for (u32 i = 0; i < d.vertex_count; ++i) {
        f32 s = v[i].s, t = v[i].t;
        // With fst set, s and t are already in texels. Otherwise they are divided by q and scaled
        // by the texture size: s 0.25 with q 0.5 and width 256 gives texel 128.
        if (!d.fst) {
            // Written as a negated comparison so that a NaN q is caught along with zero and
            // negative ones. The division gives no usable bound then, and the whole target is
            // taken.
            if (!(v[i].q > 0.0f)) {
                whole = true;
                break;
            }
            s = s / v[i].q * (f32)d.texture_width;
            t = t / v[i].q * (f32)d.texture_height;
        }
        x0 = fminf(x0, s);
        y0 = fminf(y0, t);
        x1 = fmaxf(x1, s);
        y1 = fmaxf(y1, t);
    }
    if (whole || d.vertex_count == 0) return {0, 0, (s32)GS_SPACE, (s32)GS_SPACE};
    // A negative minu means the draw has no clamp region.
    if (d.minu >= 0.0f) {
        // Samples are clamped to the region: so is the footprint, at least one texel wide.
        auto limit = [](f32& lo, f32& hi, f32 min, f32 max) {
            lo = fminf(fmaxf(lo, min), max);
            hi = fminf(fmaxf(hi, min), max);
            // Coordinates beyond the region collapse onto its edge. With minu 16 and maxu 31 the
            // range is 16 to 32; coordinates 40 to 50 both become 32, and the footprint is moved
            // back to 31 to 32, the texel that is sampled.
            if (hi - lo < 1.0f) {
                if (lo >= max) lo = max - 1.0f;
                hi = lo + 1.0f;
            }
        };
        limit(x0, x1, d.minu, d.maxu + 1.0f);
        limit(y0, y1, d.minv, d.maxv + 1.0f);
    }
    // Two texels on each side leave room for the neighbours that filtering reads.
    ScissorRect r = scissor_rect(x0 - 2.0f, y0 - 2.0f, x1 + 2.0f, y1 + 2.0f);
    // An empty footprint becomes one texel, because feedback_copy uses it as the size of a copy.
    if (rect_empty(r)) r = {0, 0, 1, 1};
    return r;
}

// What one call keeps while it walks the draws.
struct DrawPassState {
    SDL_GPUCommandBuffer* cmd;
    SDL_GPURenderPass* pass;
    // The FBP and ZBP of the open pass. A draw that differs in either starts a new pass.
    u32 pass_fbp, pass_zbp;
    SDL_GPUTexture* pass_colour;
    SDL_GPUTexture* pass_depth;
    SDL_GPUGraphicsPipeline* pipeline;
    // Last scissor set, as x, y, width and height in target pixels. It counts only while
    // scissor_set is true, as blend_constant does with blend_set and uniforms with uniforms_set.
    s32 scissor[4];
    bool scissor_set;
    f32 blend_constant;
    bool blend_set;
    SDL_GPUTexture* bound_texture;
    SDL_GPUSampler* bound_sampler;
    DrawFragmentUniforms uniforms;
    bool uniforms_set;
    // Feedback copy cache.
    SDL_GPUTexture* copy_of;
    // Both are in GS pixels. copied is the area last taken from copy_of, and dirty is the bounding
    // box of what has been drawn to that target since.
    ScissorRect copied, dirty;
    // FBPs touched by this frame and their wide-content contributions.
    u32 touched_fbp[GPU_TARGETS];
    // Runs parallel to touched_fbp and becomes 1 once any draw to that FBP contributes wide
    // content.
    s32 touched_wide[GPU_TARGETS];
    u32 touched_count;
};

// Does nothing when no pass is open. The cleared pointer is what makes gpu_draw_record begin a new
// pass for the next draw.
void end_pass(DrawPassState& st) {
    if (st.pass) SDL_EndGPURenderPass(st.pass);
    st.pass = nullptr;
}

// Opens a pass on the targets in st, which the caller must set first. Both are loaded rather than
// cleared, because a frame can leave a target and return to it, or build on an earlier frame's
// picture.
void begin_pass(DrawPassState& st) {
    SDL_GPUColorTargetInfo colour{};
    colour.texture = st.pass_colour;
    colour.load_op = SDL_GPU_LOADOP_LOAD;
    colour.store_op = SDL_GPU_STOREOP_STORE;
    SDL_GPUDepthStencilTargetInfo depth{};
    depth.texture = st.pass_depth;
    depth.load_op = SDL_GPU_LOADOP_LOAD;
    depth.store_op = SDL_GPU_STOREOP_STORE;
    depth.stencil_load_op = SDL_GPU_LOADOP_DONT_CARE;
    depth.stencil_store_op = SDL_GPU_STOREOP_DONT_CARE;
    st.pass = SDL_BeginGPURenderPass(st.cmd, &colour, 1, &depth);
    if (!st.pass) fatal(nullptr, "GPU render pass: %s", SDL_GetError());
    f32 size = (f32)(g_gpu.scale * (s32)GS_SPACE);
    SDL_GPUViewport vp{0, 0, size, size, 0.0f, 1.0f};
    SDL_SetGPUViewport(st.pass, &vp);
    SDL_GPUBufferBinding vb{g_gpu.vertex_buffer, 0};
    SDL_BindGPUVertexBuffers(st.pass, 0, &vb, 1);
    static const f32 k_space[4] = {1024.0f, 1024.0f, 1.0f / 1024.0f, 1.0f / 1024.0f};
    SDL_PushGPUVertexUniformData(st.cmd, 0, k_space, sizeof k_space);
    // Bindings, scissor and blend constants do not carry over from one render pass to the next.
    // The remembered state is dropped so that the next draw sets everything again instead of
    // skipping it as unchanged.
    st.pipeline = nullptr;
    st.scissor_set = st.blend_set = st.uniforms_set = false;
    st.bound_texture = nullptr;
    st.bound_sampler = nullptr;
}

// Copies the rectangle of the target into the feedback texture (scaled to target pixels).
void feedback_copy(DrawPassState& st, SDL_GPUTexture* target, const ScissorRect& r) {
    // SDL allows no copy pass inside a render pass. The caller has to begin a new render pass
    // before it draws.
    end_pass(st);
    u32 s = (u32)g_gpu.scale;
    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(st.cmd);
    // The area lands at the same place in the feedback texture as in the target, so the draw's
    // texture coordinates work unchanged. At scale 4, {10, 20, 30, 40} copies 80 x 80 pixels from
    // (40, 80).
    SDL_GPUTextureLocation src{target, 0, 0, (u32)r.x0 * s, (u32)r.y0 * s, 0};
    SDL_GPUTextureLocation dst{g_gpu.feedback, 0, 0, (u32)r.x0 * s, (u32)r.y0 * s, 0};
    SDL_CopyGPUTextureToTexture(copy, &src, &dst, (u32)(r.x1 - r.x0) * s, (u32)(r.y1 - r.y0) * s, 1, false);
    SDL_EndGPUCopyPass(copy);
    // The new area replaces the old record instead of joining it, and the fresh copy has nothing
    // drawn over it yet.
    st.copy_of = target;
    st.copied = r;
    st.dirty = {0, 0, 0, 0};
    g_gpu.stats.target_copies++;
    g_gpu.stats.copied_pixels += (u64)s * s * (u64)(r.x1 - r.x0) * (u64)(r.y1 - r.y0);
}

// Blocks until the work behind this slot's fence has finished, then empties the slot for the next
// submission. An empty slot returns at once.
void wait_fence(u32 index) {
    SDL_GPUFence*& f = g_gpu.fences[index];
    if (!f) return;
    SDL_WaitForGPUFences(g_gpu.device, true, &f, 1);
    SDL_ReleaseGPUFence(g_gpu.device, f);
    f = nullptr;
}

// Grows a GPU buffer (vertex usage) or an upload transfer buffer to `bytes`.
void ensure_vertex_buffers(u64 bytes) {
    // SDL buffer sizes are 32-bit, so a larger request stops here before the casts below could cut
    // it short.
    if (bytes > 0xFFFFFFFFull) fatal(nullptr, "GPU vertex buffer of %llu bytes", (unsigned long long)bytes);
    // The two buffers grow separately and never shrink. Old contents are not kept, so this must
    // come before the frame's upload and before begin_pass binds the vertex buffer.
    if (g_gpu.vertex_buffer_size < bytes) {
        if (g_gpu.vertex_buffer) SDL_ReleaseGPUBuffer(g_gpu.device, g_gpu.vertex_buffer);
        SDL_GPUBufferCreateInfo info{};
        info.usage = SDL_GPU_BUFFERUSAGE_VERTEX;
        info.size = (u32)bytes;
        g_gpu.vertex_buffer = SDL_CreateGPUBuffer(g_gpu.device, &info);
        if (!g_gpu.vertex_buffer) fatal(nullptr, "GPU vertex buffer (%u bytes): %s", (u32)bytes, SDL_GetError());
        g_gpu.vertex_buffer_size = (u32)bytes;
    }
    if (g_gpu.vertex_transfer_size < bytes) {
        if (g_gpu.vertex_transfer) SDL_ReleaseGPUTransferBuffer(g_gpu.device, g_gpu.vertex_transfer);
        SDL_GPUTransferBufferCreateInfo info{};
        info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
        info.size = (u32)bytes;
        g_gpu.vertex_transfer = SDL_CreateGPUTransferBuffer(g_gpu.device, &info);
        if (!g_gpu.vertex_transfer) fatal(nullptr, "GPU transfer buffer (%u bytes): %s", (u32)bytes, SDL_GetError());
        g_gpu.vertex_transfer_size = (u32)bytes;
    }
}

}  // namespace

// The sampler index has bit 0 for bilinear, bit 1 for clamping u and bit 2 for clamping v.
// Bilinear with only v clamped is 1 + 4 = 5, and a bilinear render target is 6 + 1 = 7.
SDL_GPUSampler* gpu_draw_sampler(const DrawEntry& d, const DrawVertex* v, bool target_source, bool squeezed) {
    // A render target is always clamped. A screen-aligned draw whose texels step one a pixel on
    // both axes (the battle's full-screen composite) has a footprint of one texel, where an exact
    // anisotropic filter takes a single sample and so cannot change a pixel: it samples without
    // anisotropy, which Mesa's software driver would otherwise spread over the neighbouring
    // texels, blurring the picture at great cost. The widescreen squeeze stretches a draw, so a
    // squeezed one keeps anisotropy.
    if (target_source) {
        if (d.bilinear && !squeezed && texels_one_to_one(d, v)) return g_gpu.target_one_to_one;
        return g_gpu.samplers[6u | (d.bilinear ? 1u : 0u)];
    }
    return g_gpu.samplers[(d.bilinear ? 1u : 0u) | (d.clamp_u ? 2u : 0u) | (d.clamp_v ? 4u : 0u)];
}

// Moves all targets to the wanted scale. It replaces textures that draws refer to, so it has to
// run before a frame is recorded, as gpu_draw_begin does.
void gpu_apply_scale() {
    // Zero means that no change has been asked for.
    s32 want = g_gpu.wanted_scale;
    if (!want || want == g_gpu.scale) return;
    u32 old_size = (u32)g_gpu.scale * GS_SPACE, size = (u32)want * GS_SPACE;
    SDL_GPUTexture* old_colour[GPU_TARGETS];
    SDL_GPUTexture* old_depth[GPU_TARGETS];
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
    if (!cmd) fatal(nullptr, "GPU command buffer: %s", SDL_GetError());
    for (u32 i = 0; i < g_gpu.colour_count; ++i) {
        old_colour[i] = g_gpu.colour[i].texture;
        g_gpu.colour[i].texture = gpu_texture_create(size, size, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, GPU_USAGE_SAMPLER_TARGET);
        // The colour picture is resampled to the new size, because later draws may blend over it
        // or sample it.
        SDL_GPUBlitInfo blit{};
        blit.source = {old_colour[i], 0, 0, 0, 0, old_size, old_size};
        blit.destination = {g_gpu.colour[i].texture, 0, 0, 0, 0, size, size};
        blit.load_op = SDL_GPU_LOADOP_DONT_CARE;
        blit.filter = SDL_GPU_FILTER_LINEAR;
        SDL_BlitGPUTexture(cmd, &blit);
    }
    for (u32 i = 0; i < g_gpu.depth_count; ++i) {
        old_depth[i] = g_gpu.depth[i].texture;
        g_gpu.depth[i].texture = gpu_texture_create(size, size, g_gpu.depth_format, GPU_USAGE_DEPTH);
        // Depth is not carried over: each depth target starts again at the farthest value.
        clear_depth(cmd, g_gpu.depth[i].texture);
    }
    // The blits still read the old textures, so the GPU is waited for before they are released.
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
    if (fence) {
        SDL_WaitForGPUFences(g_gpu.device, true, &fence, 1);
        SDL_ReleaseGPUFence(g_gpu.device, fence);
    }
    for (u32 i = 0; i < g_gpu.colour_count; ++i) SDL_ReleaseGPUTexture(g_gpu.device, old_colour[i]);
    for (u32 i = 0; i < g_gpu.depth_count; ++i) SDL_ReleaseGPUTexture(g_gpu.device, old_depth[i]);
    log_line("gpu", "scale %d -> %d", g_gpu.scale, want);
    g_gpu.scale = want;
    // The feedback contents can be dropped, since each gpu_draw_record starts with no record of a
    // copy.
    SDL_ReleaseGPUTexture(g_gpu.device, g_gpu.feedback);
    g_gpu.feedback = gpu_texture_create(size, size, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, GPU_USAGE_SAMPLER_TARGET);
}

// Prepares a frame and tells whether there is anything to record. A pending scale change is
// applied even for a frame without draws, but such a frame leaves the fences, the frame counter
// and the last display state as they were.
bool gpu_draw_begin(const FrameRecord* frame, const DrawVertex* vertices) {
    if (!g_gpu.device || !frame) return false;
    gpu_apply_scale();
    if (frame->draw_count == 0) return false;
    const GpuSettings& settings = gpu_settings();
    const DrawVertex* src = vertices ? vertices : frame->vertices;
    // The count comes from the record even when vertices replaces its array, so a replacement must
    // hold at least that many.
    u32 vertex_count = frame->vertex_count;

    // Frame start: at most two frames in flight.
    wait_fence(g_gpu.fence_index);
    g_gpu.frame_counter++;
    memcpy(g_gpu.last_display, frame->display, sizeof g_gpu.last_display);
    g_gpu.last_display_valid = true;
    // With debugging on, this logs frames 1, 101, 201 and so on.
    if (settings.debug && g_gpu.frame_counter % 100 == 1) {
        const DrawEntry& d = frame->draws[0];
        DrawVertex v0{};
        if (d.first_vertex < vertex_count) v0 = src[d.first_vertex];
        log_line("gpu",
                 "frame %u: %u draws, %u verts, %u uploads; draw0 fbp %X zbp %X tex %d count %u v0 (%.1f %.1f %.4f) rgba "
                 "%.0f %.0f %.0f %.0f",
                 g_gpu.frame_counter, frame->draw_count, vertex_count, frame->upload_count, d.fbp, d.zbp, d.texture,
                 d.vertex_count, v0.x, v0.y, v0.z, v0.r, v0.g, v0.b, v0.a);
    }
    return true;
}

// Records the upload and all draws into a new command buffer without submitting it. The caller
// must hand it to gpu_draw_submit, after gpu_draw_begin has returned true for the same frame.
SDL_GPUCommandBuffer* gpu_draw_record(const FrameRecord* frame, const DrawVertex* vertices) {
    const GpuSettings& settings = gpu_settings();
    const DrawVertex* src = vertices ? vertices : frame->vertices;
    u32 vertex_count = frame->vertex_count;

    // Frame flags, needed by the squeeze below.
    bool outer = false, overhang = false;
    // The flags are gathered over the whole frame first, because the squeeze of an early draw can
    // depend on a later one.
    for (u32 i = 0; i < frame->draw_count; ++i) {
        outer |= frame->draws[i].wide_edge != 0;
        overhang |= frame->draws[i].wide_overhang != 0;
    }
    bool wide_2d = settings.wide_2d && overhang;
    bool widescreen = widescreen_enabled() != 0;

    DrawPassState st{};
    st.cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
    if (!st.cmd) fatal(nullptr, "GPU command buffer: %s", SDL_GetError());

    // Vertices: one upload through a cycled transfer buffer, squeezed on the way in widescreen.
    u64 bytes = (u64)vertex_count * sizeof(DrawVertex);
    if (bytes) {
        // Twice the need is allocated, so a slowly growing vertex count does not recreate the
        // buffers each frame.
        if (g_gpu.vertex_buffer_size < bytes || g_gpu.vertex_transfer_size < bytes) ensure_vertex_buffers(bytes * 2);
        // Cycling gives fresh memory when the GPU still reads the previous upload, so there is no
        // wait. Old contents may be gone, which is fine as everything is written again.
        DrawVertex* map = (DrawVertex*)SDL_MapGPUTransferBuffer(g_gpu.device, g_gpu.vertex_transfer, true);
        if (!map) fatal(nullptr, "GPU transfer buffer map: %s", SDL_GetError());
        memcpy(map, src, bytes);
        if (widescreen) {
            for (u32 i = 0; i < frame->draw_count; ++i) {
                const DrawEntry& d = frame->draws[i];
                if (!wide_squeezed(d, outer) || d.first_vertex >= vertex_count) continue;
                // The squeeze works on a copy of the entry, cut to the vertices that exist, to
                // stay inside the mapped memory: first 90 and count 20 out of 100 leaves 10.
                DrawEntry clipped = d;
                if (clipped.vertex_count > vertex_count - d.first_vertex) clipped.vertex_count = vertex_count - d.first_vertex;
                // Only the uploaded copy is changed. The source array keeps its unsqueezed
                // positions, which matters for the dirty area below.
                wide_squeeze(clipped, map + d.first_vertex, wide_hud_test(d, outer));
            }
        }
        SDL_UnmapGPUTransferBuffer(g_gpu.device, g_gpu.vertex_transfer);
        SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(st.cmd);
        SDL_GPUTransferBufferLocation from{g_gpu.vertex_transfer, 0};
        SDL_GPUBufferRegion to{g_gpu.vertex_buffer, 0, (u32)bytes};
        SDL_UploadToGPUBuffer(copy, &from, &to, true);
        SDL_EndGPUCopyPass(copy);
    }

    const s32 scale = g_gpu.scale;
    for (u32 i = 0; i < frame->draw_count; ++i) {
        const DrawEntry& d = frame->draws[i];
        // A draw whose vertices lie outside the record is not drawn.
        if (d.vertex_count == 0 || d.first_vertex >= vertex_count || d.vertex_count > vertex_count - d.first_vertex) continue;
        const DrawVertex* dv = src + d.first_vertex;
        // Both base pointers are cut to 9 bits, matching the mask used when a texture number names
        // a render target.
        u32 fbp = d.fbp & 0x1FF, zbp = d.zbp & 0x1FF;

        SDL_GPUTexture* colour = target_for(true, fbp);
        // Wide-content contribution of this draw to its FBP.
        s32 wide = d.wide_edge ? 1 : (wide_2d && d.wide_overhang) ? 1 : 0;
        u32 t = 0;
        while (t < st.touched_count && st.touched_fbp[t] != fbp) ++t;
        // Past GPU_TARGETS distinct FBPs no entry is added, and the check below then skips the
        // contribution.
        if (t == st.touched_count && t < GPU_TARGETS) {
            st.touched_fbp[t] = fbp;
            st.touched_wide[t] = 0;
            ++st.touched_count;
        }
        if (t < st.touched_count) st.touched_wide[t] |= wide;
        SDL_GPUTexture* depth = target_for(false, zbp);

        // Texture.
        SDL_GPUTexture* texture = g_gpu.placeholder;
        bool rt_source = false;
        if (d.tme && d.texture >= 0) {
            // Several texture ids can share a slot, so the id is compared too. On a mismatch the
            // draw keeps the placeholder.
            GpuSlot& slot = g_gpu.slots[(u32)d.texture & (GPU_SLOTS - 1)];
            if (slot.id == d.texture && slot.texture) {
                texture = slot.texture;
                slot.last_used = g_gpu.frame_counter;
            }
        } else if (d.tme && d.texture < -1) {
            // Numbers below -1 encode a render target as -2 - FBP: -2 is FBP 0 and -66 is FBP 64.
            SDL_GPUTexture* source = find_colour_target(((u32)-2 - (u32)d.texture) & 0x1FF);
            if (source) {
                rt_source = true;
                // Another target can be sampled directly. The one being drawn to cannot be read in
                // the same pass, so the draw samples a copy of it.
                if (source != colour) {
                    texture = source;
                } else {
                    ScissorRect need = texel_footprint(d, dv);
                    // The last copy still serves if it holds the needed area and nothing has been
                    // drawn there since. With {0, 0, 100, 100} copied and {50, 50, 60, 60} dirty,
                    // a need of {10, 10, 20, 20} is met without a new copy.
                    bool reuse = st.copy_of == colour && rect_contains(st.copied, need) &&
                                 (rect_empty(st.dirty) || !rect_overlaps(st.dirty, need));
                    if (!reuse) feedback_copy(st, colour, need);
                    texture = g_gpu.feedback;
                }
            }
        }

        // Render pass: one per run of draws into the same FBP and ZBP.
        if (!st.pass || st.pass_fbp != fbp || st.pass_zbp != zbp || st.pass_colour != colour || st.pass_depth != depth) {
            // After a feedback copy the pass is already closed, and the new one continues on the
            // same targets.
            end_pass(st);
            st.pass_fbp = fbp;
            st.pass_zbp = zbp;
            st.pass_colour = colour;
            st.pass_depth = depth;
            begin_pass(st);
        }

        SDL_GPUGraphicsPipeline* pipeline = pipeline_for(pipeline_key(d, settings.debug));
        if (pipeline != st.pipeline) {
            SDL_BindGPUGraphicsPipeline(st.pass, pipeline);
            st.pipeline = pipeline;
        }

        bool squeezed = widescreen && wide_squeezed(d, outer);
        s32 sc[4];
        // The last flag is set only for a squeezed draw that fails the HUD test, in a frame where
        // wide_2d is off.
        draw_scissor(d, scale, squeezed && !wide_hud_test(d, outer) && !wide_2d, sc);
        if (!st.scissor_set || memcmp(sc, st.scissor, sizeof sc) != 0) {
            SDL_Rect r{sc[0], sc[1], sc[2], sc[3]};
            SDL_SetGPUScissor(st.pass, &r);
            memcpy(st.scissor, sc, sizeof sc);
            st.scissor_set = true;
        }

        // The GS counts 128 as 1.0, so 0x80 gives 1.0 and 0x40 gives 0.5. sdl_factor selects this
        // constant for fixed coefficients.
        f32 fix = (f32)(d.alpha_hi & 0xFF) / 128.0f;
        if (!st.blend_set || fix != st.blend_constant) {
            SDL_SetGPUBlendConstants(st.pass, SDL_FColor{fix, fix, fix, fix});
            st.blend_constant = fix;
            st.blend_set = true;
        }

        // The struct starts uninitialised and is compared below as raw bytes, so a field added to
        // it must also be set here.
        DrawFragmentUniforms u;
        u.tme = (s32)d.tme;
        u.tfx = (s32)d.tfx;
        u.tcc = (s32)d.tcc;
        u.fst = (s32)d.fst;
        u.test = alpha_test_in_shader(d) ? 1 : 0;
        u.atst = (s32)d.atst;
        u.aref = (s32)d.aref;
        u.afail = (s32)d.afail;
        u.width = (f32)d.texture_width;
        u.height = (f32)d.texture_height;
        // Texel coordinates are normalised by the size of what is bound: a render target spans the
        // whole GS space, whatever texture size the draw states. The upscale cancels out. A zero
        // size counts as 1 to avoid dividing by zero.
        f32 bound_w = rt_source ? (f32)GS_SPACE : (f32)(d.texture_width ? d.texture_width : 1);
        f32 bound_h = rt_source ? (f32)GS_SPACE : (f32)(d.texture_height ? d.texture_height : 1);
        u.inv_width = 1.0f / bound_w;
        u.inv_height = 1.0f / bound_h;
        u.minu = d.minu;
        u.minv = d.minv;
        u.maxu = d.maxu;
        u.maxv = d.maxv;
        if (!st.uniforms_set || memcmp(&u, &st.uniforms, sizeof u) != 0) {
            SDL_PushGPUFragmentUniformData(st.cmd, 0, &u, sizeof u);
            st.uniforms = u;
            st.uniforms_set = true;
        }

        SDL_GPUSampler* sampler = gpu_draw_sampler(d, dv, rt_source, squeezed);
        if (texture != st.bound_texture || sampler != st.bound_sampler) {
            SDL_GPUTextureSamplerBinding b{texture, sampler};
            SDL_BindGPUFragmentSamplers(st.pass, 0, &b, 1);
            st.bound_texture = texture;
            st.bound_sampler = sampler;
        }

        // All draws share the one uploaded buffer, bound at offset 0, so first_vertex is the same
        // index as in the source array.
        SDL_DrawGPUPrimitives(st.pass, d.vertex_count, 1, d.first_vertex, 0);

        // Done after the draw, so that a copy made for this draw counts the draw's own output as
        // newer than itself. Draws to other targets leave the copy valid.
        if (st.copy_of == colour) {
            f32 x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (u32 k = 0; k < d.vertex_count; ++k) {
                x0 = fminf(x0, dv[k].x);
                x1 = fmaxf(x1, dv[k].x);
                y0 = fminf(y0, dv[k].y);
                y1 = fmaxf(y1, dv[k].y);
            }
            x0 -= 1.0f;
            y0 -= 1.0f;
            x1 += 1.0f;
            y1 += 1.0f;
            // These positions are from before the squeeze and no longer tell where the draw lands
            // across the screen, so the full width is assumed.
            if (squeezed) {
                x0 = -1.0f;
                x1 = 1025.0f;
            }
            // Nothing is written outside the scissor. Its upper edges are inclusive, hence the +
            // 1: scax1 639 gives an end of 640.
            x0 = fmaxf(x0, (f32)d.scax0);
            y0 = fmaxf(y0, (f32)d.scay0);
            x1 = fminf(x1, (f32)d.scax1 + 1.0f);
            y1 = fminf(y1, (f32)d.scay1 + 1.0f);
            st.dirty = rect_union(st.dirty, scissor_rect(x0, y0, x1, y1));
        }
    }
    end_pass(st);

    // The frame's result replaces the old wide flag of each touched target, while targets not
    // drawn to this frame keep theirs.
    for (u32 t = 0; t < st.touched_count; ++t)
        for (u32 i = 0; i < g_gpu.colour_count; ++i)
            if (g_gpu.colour[i].bp == st.touched_fbp[t]) g_gpu.colour[i].wide = st.touched_wide[t];
    return st.cmd;
}

// The fence goes into the slot that gpu_draw_begin emptied, and the index then flips to the other
// one. Uncached pipelines are released last, once the commands that use them have been submitted.
void gpu_draw_submit(SDL_GPUCommandBuffer* cmd) {
    g_gpu.fences[g_gpu.fence_index] = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
    g_gpu.fence_index ^= 1;
    release_uncached();
}

// When gpu_draw_begin returns false, nothing is recorded or submitted and the targets keep their
// picture.
void gpu_draw_frame(const FrameRecord* frame, const DrawVertex* vertices) {
    if (!gpu_draw_begin(frame, vertices)) return;
    gpu_draw_submit(gpu_draw_record(frame, vertices));
}

// Prints the counters gathered since the previous call and then resets them. The "last 50 frames"
// in the text holds only if the caller prints every 50 frames.
void gpu_print_stats(u32 number, const FrameRecord* frame) {
    u64 bytes = 0;
    u32 live = texture_registry_usage(&bytes);
    const GpuStats& s = g_gpu.stats;
    fprintf(stderr,
            "[gpu] frame %u: %u draws, %u verts; last 50 frames: %llu uploads, %.1f MB, %llu target copies, %.1f Mpx; "
            "live textures %llu, %.1f MB\n",
            number, frame->draw_count, frame->vertex_count, (unsigned long long)s.uploads,
            (double)s.upload_bytes / 1048576.0, (unsigned long long)s.target_copies, (double)s.copied_pixels / 1e6,
            (unsigned long long)live, (double)bytes / 1048576.0);
    g_gpu.stats = GpuStats{};
}
