// The displayed rectangle, presentation with letterboxing and the widescreen pillarbox, the
// three overlays, vertical sync and the read-backs for shots and replays.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "devices/movie.h"
#include "display/display.h"
#include "display/gpu_internal.h"
#include "port/options.h"
#include "port/widescreen.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "runtime/memory.h"

namespace {

struct PresentUniforms {
    f32 v[4];
};

// Ends the program on failure, so callers use the result untested. The caller releases it.
SDL_GPUTransferBuffer* make_transfer(SDL_GPUTransferBufferUsage usage, u32 bytes) {
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = usage;
    info.size = bytes;
    SDL_GPUTransferBuffer* b = SDL_CreateGPUTransferBuffer(g_gpu.device, &info);
    if (!b) fatal(nullptr, "GPU transfer buffer (%u bytes): %s", bytes, SDL_GetError());
    return b;
}

// Blocks until the GPU has finished the commands. The read-backs need this, because a download
// buffer holds its pixels only once the copy has run.
void submit_and_wait(SDL_GPUCommandBuffer* cmd) {
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
    if (!fence) return;
    SDL_WaitForGPUFences(g_gpu.device, true, &fence, 1);
    SDL_ReleaseGPUFence(g_gpu.device, fence);
}

// Copies pixels of `pitch` bytes a row into the texture.
void texture_upload_rows(SDL_GPUTexture** texture, s32* width, s32* height, const u8* pixels, s32 w, s32 h, s32 pitch) {
    // A change of size means a new texture, and the pointer and both sizes are updated together
    // because the next call compares against them. SDL puts off freeing the old one until the GPU
    // is done with it.
    if (!*texture || *width != w || *height != h) {
        if (*texture) SDL_ReleaseGPUTexture(g_gpu.device, *texture);
        *texture = gpu_texture_create((u32)w, (u32)h, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, GPU_USAGE_SAMPLER);
        *width = w;
        *height = h;
    }
    // The transfer buffer is packed tight at four bytes a pixel, whatever the source's pitch: a
    // 480-pixel row takes 1920 bytes.
    u32 row = (u32)w * 4;
    SDL_GPUTransferBuffer* tb = make_transfer(SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD, row * (u32)h);
    u8* map = (u8*)SDL_MapGPUTransferBuffer(g_gpu.device, tb, false);
    if (!map) fatal(nullptr, "GPU transfer buffer map: %s", SDL_GetError());
    // A source without padding goes over in one copy. Otherwise each row is copied alone, stepping
    // by the pitch in the source and by the packed row in the buffer.
    if ((u32)pitch == row) memcpy(map, pixels, (size_t)row * (u32)h);
    else
        for (s32 y = 0; y < h; ++y) memcpy(map + (size_t)y * row, pixels + (size_t)y * (u32)pitch, row);
    SDL_UnmapGPUTransferBuffer(g_gpu.device, tb);
    // The upload has a command buffer of its own, submitted at once, so a presentation submitted
    // later samples the new pixels.
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
    if (!cmd) fatal(nullptr, "GPU command buffer: %s", SDL_GetError());
    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTextureTransferInfo src{tb, 0, (u32)w, (u32)h};
    SDL_GPUTextureRegion dst{};
    dst.texture = *texture;
    dst.w = (u32)w;
    dst.h = (u32)h;
    dst.d = 1;
    SDL_UploadToGPUTexture(copy, &src, &dst, false);
    SDL_EndGPUCopyPass(copy);
    SDL_SubmitGPUCommandBuffer(cmd);
    // Releasing straight after the submit is allowed: SDL keeps the buffer until the copy has used
    // it.
    SDL_ReleaseGPUTransferBuffer(g_gpu.device, tb);
}

void overlay_upload(GpuOverlay& o, const void* pixels, s32 w, s32 h, s32 pitch) {
    // Without a device the call is dropped and the overlay's visibility stays as it was.
    if (!g_gpu.device) return;
    // Null pixels or an empty size are the way to hide an overlay. Its texture is kept and used
    // again if the next picture has the same size.
    if (!pixels || w <= 0 || h <= 0) {
        o.visible = false;
        return;
    }
    texture_upload_rows(&o.texture, &o.width, &o.height, (const u8*)pixels, w, h, pitch);
    o.visible = true;
}

// The pixels a quad over the viewport may reach: the viewport, whole pixels from its corner.
SDL_Rect viewport_scissor(const SDL_GPUViewport& vp) {
    // The corner is cut to a whole pixel and the size is rounded to the nearest: x 101.5 and width
    // 720.5 give 101 and 721. SDL does not accept a negative corner, hence the clamps.
    SDL_Rect all{(int)vp.x, (int)vp.y, (int)(vp.w + 0.5f), (int)(vp.h + 0.5f)};
    if (all.x < 0) all.x = 0;
    if (all.y < 0) all.y = 0;
    return all;
}

// The rectangle of a texture of tw x th texels, drawn over the viewport (within `only`, when
// given); the samples stay within its outer texel centres.
void draw_quad(SDL_GPURenderPass* pass, SDL_GPUCommandBuffer* cmd, SDL_GPUGraphicsPipeline* pipeline, SDL_GPUTexture* texture,
               SDL_GPUSampler* sampler, const SDL_GPUViewport& vp, const f32 rect[4], const f32 frag[4], s32 tw, s32 th,
               const SDL_Rect* only = nullptr) {
    // `rect` is left, top, right and bottom in texture coordinates from 0 to 1. `frag` passes
    // through to the first four fragment uniforms: for the picture these are the size of one
    // output pixel in the texture, then the number of samples a side.
    SDL_BindGPUGraphicsPipeline(pass, pipeline);
    SDL_SetGPUViewport(pass, &vp);
    SDL_Rect all = only ? *only : viewport_scissor(vp);
    SDL_SetGPUScissor(pass, &all);
    SDL_PushGPUVertexUniformData(cmd, 0, rect, 16);
    // Half a texel in texture coordinates, with an empty size counted as 1 to avoid dividing by
    // zero. Without this inset the linear filter would mix in texels from outside the rectangle,
    // and in a render target those belong to other contents of the same plane.
    f32 hu = 0.5f / (f32)(tw > 0 ? tw : 1), hv = 0.5f / (f32)(th > 0 ? th : 1);
    f32 uniforms[8] = {frag[0], frag[1], frag[2], frag[3], rect[0] + hu, rect[1] + hv, rect[2] - hu, rect[3] - hv};
    // A rectangle less than a texel across: its middle.
    if (uniforms[4] > uniforms[6]) uniforms[4] = uniforms[6] = (rect[0] + rect[2]) / 2;
    // If the low limit lay above the high one, clamping to them would have no meaning, so both
    // become the middle.
    if (uniforms[5] > uniforms[7]) uniforms[5] = uniforms[7] = (rect[1] + rect[3]) / 2;
    SDL_PushGPUFragmentUniformData(cmd, 0, uniforms, sizeof uniforms);
    SDL_GPUTextureSamplerBinding b{texture, sampler};
    SDL_BindGPUFragmentSamplers(pass, 0, &b, 1);
    // Three vertices without a vertex buffer: one triangle stands for the quad, cut to the wanted
    // pixels by the viewport and scissor.
    SDL_DrawGPUPrimitives(pass, 3, 1, 0, 0);
}

// The quad over the viewport reaches every pixel of a W x H target.
bool covers(const SDL_GPUViewport& vp, u32 W, u32 H) {
    // The float tests look at pixel centres, the first at 0.5 and the last at W - 0.5, because a
    // pixel whose centre is missed is not drawn. A 4:3 picture in 1920 x 1080 starts at x 240 and
    // fails, so the target gets cleared.
    SDL_Rect s = viewport_scissor(vp);
    return s.x == 0 && s.y == 0 && s.w >= (int)W && s.h >= (int)H && vp.x <= 0.5f && vp.y <= 0.5f &&
           vp.x + vp.w > (f32)W - 0.5f && vp.y + vp.h > (f32)H - 0.5f;
}

// Fills the blur texture with the picture's middle (the rectangle less an eighth of it on each
// side) through a 12 x 12 box filter spread over a twelfth of it.
void blur_fill(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* picture, const f32 rect[4], s32 tw, s32 th) {
    // Made once on first use. Its size does not depend on the render scale, so a change of scale
    // leaves it valid.
    if (!g_gpu.blur) g_gpu.blur = gpu_texture_create(GPU_BLUR_W, GPU_BLUR_H, g_gpu.swapchain_format, GPU_USAGE_SAMPLER_TARGET);
    // A rectangle from 0 to 0.5 gives cw = 0.0625, and the cut runs from 0.0625 to 0.4375.
    f32 cw = (rect[2] - rect[0]) / 8.0f, ch = (rect[3] - rect[1]) / 8.0f;
    f32 cut[4] = {rect[0] + cw, rect[1] + ch, rect[2] - cw, rect[3] - ch};
    SDL_GPUColorTargetInfo bt{};
    bt.texture = g_gpu.blur;
    // The old contents need not be loaded, as the viewport spans the whole texture and the draw
    // overwrites it.
    bt.load_op = SDL_GPU_LOADOP_DONT_CARE;
    bt.store_op = SDL_GPU_STOREOP_STORE;
    const SDL_GPUViewport blur_vp{0, 0, (f32)GPU_BLUR_W, (f32)GPU_BLUR_H, 0, 1};
    // Each output pixel takes 12 x 12 samples, and the step passed on is a twelfth of the cut.
    // present_opaque fits here because the blur texture has the swapchain's format.
    if (g_gpu.blur_one_pass) {
        SDL_GPURenderPass* bp = SDL_BeginGPURenderPass(cmd, &bt, 1, nullptr);
        f32 frag[4] = {(cut[2] - cut[0]) / 12.0f, (cut[3] - cut[1]) / 12.0f, 12.0f, 0.0f};
        draw_quad(bp, cmd, g_gpu.present_opaque, picture, g_gpu.present_linear, blur_vp, cut, frag, tw, th);
        SDL_EndGPURenderPass(bp);
        return;
    }
    // The normal way splits the box into two passes, sums down and then across, which needs far
    // fewer samples than 144 for each pixel.
    if (!g_gpu.blur_columns)
        g_gpu.blur_columns = gpu_texture_create(GPU_BLUR_COLUMNS, GPU_BLUR_H, GPU_BLUR_COLUMNS_FORMAT, GPU_USAGE_SAMPLER_TARGET);
    SDL_GPUColorTargetInfo ct{};
    ct.texture = g_gpu.blur_columns;
    ct.load_op = SDL_GPU_LOADOP_DONT_CARE;
    ct.store_op = SDL_GPU_STOREOP_STORE;
    SDL_GPURenderPass* cp = SDL_BeginGPURenderPass(cmd, &ct, 1, nullptr);
    // The same samples as the box filter of the present shader: never past the outer texel centres.
    f32 hu = 0.5f / (f32)(tw > 0 ? tw : 1), hv = 0.5f / (f32)(th > 0 ? th : 1);
    // The layout differs from draw_quad's: the first four values are the cut itself, not a step
    // and a sample count. Both blur passes get the same eight values.
    f32 uniforms[8] = {cut[0], cut[1], cut[2], cut[3], cut[0] + hu, cut[1] + hv, cut[2] - hu, cut[3] - hv};
    if (uniforms[4] > uniforms[6]) uniforms[4] = uniforms[6] = (cut[0] + cut[2]) / 2;
    if (uniforms[5] > uniforms[7]) uniforms[5] = uniforms[7] = (cut[1] + cut[3]) / 2;
    const SDL_GPUViewport columns_vp{0, 0, (f32)GPU_BLUR_COLUMNS, (f32)GPU_BLUR_H, 0, 1};
    SDL_BindGPUGraphicsPipeline(cp, g_gpu.blur_vertical);
    SDL_SetGPUViewport(cp, &columns_vp);
    SDL_Rect columns_all{0, 0, (int)GPU_BLUR_COLUMNS, (int)GPU_BLUR_H};
    SDL_SetGPUScissor(cp, &columns_all);
    SDL_PushGPUVertexUniformData(cmd, 0, cut, 16);
    SDL_PushGPUFragmentUniformData(cmd, 0, uniforms, sizeof uniforms);
    SDL_GPUTextureSamplerBinding b{picture, g_gpu.present_linear};
    SDL_BindGPUFragmentSamplers(cp, 0, &b, 1);
    SDL_DrawGPUPrimitives(cp, 3, 1, 0, 0);
    // The first pass must end before the next begins, since the second samples the texture that
    // the first was drawing into.
    SDL_EndGPURenderPass(cp);

    SDL_GPURenderPass* bp = SDL_BeginGPURenderPass(cmd, &bt, 1, nullptr);
    SDL_BindGPUGraphicsPipeline(bp, g_gpu.blur_horizontal);
    SDL_SetGPUViewport(bp, &blur_vp);
    SDL_Rect blur_all{0, 0, (int)GPU_BLUR_W, (int)GPU_BLUR_H};
    SDL_SetGPUScissor(bp, &blur_all);
    SDL_PushGPUVertexUniformData(cmd, 0, cut, 16);
    SDL_PushGPUFragmentUniformData(cmd, 0, uniforms, sizeof uniforms);
    // Sampler 6 is nearest and clamped, so each fetch returns one stored column sum without
    // blending it with its neighbour.
    SDL_GPUTextureSamplerBinding c{g_gpu.blur_columns, g_gpu.samplers[6]};
    SDL_BindGPUFragmentSamplers(bp, 0, &c, 1);
    SDL_DrawGPUPrimitives(bp, 3, 1, 0, 0);
    SDL_EndGPURenderPass(bp);
}

// One surface for each shape, created on first use and kept, so switching widescreen back and
// forth allocates nothing new.
SDL_Surface* g_menu_surfaces[2];  // 4:3, 16:9
// Remembers that the menu was put up, so that closing it hides the overlay once and not on each
// update.
bool g_menu_shown;
bool g_movie_shown;
// The serial of the movie frame last uploaded, or 0 when no movie is showing.
u32 g_movie_serial;
// Allocated by the first movie_overlay_update and kept from then on.
u32* g_movie_buffer;

}  // namespace

void gpu_texture_upload(SDL_GPUTexture** texture, s32* width, s32* height, const void* pixels, s32 w, s32 h) {
    // Input that cannot be uploaded leaves the old texture and its size in place, unlike the
    // overlay functions, which hide theirs.
    if (!g_gpu.device || !pixels || w <= 0 || h <= 0) return;
    texture_upload_rows(texture, width, height, (const u8*)pixels, w, h, w * 4);
}

// The three wrappers expect packed rows of four bytes a pixel. options_overlay_update goes to
// overlay_upload directly because a surface may have padded rows.
void overlay_perf_upload(const void* pixels, s32 w, s32 h) { overlay_upload(g_gpu.perf, pixels, w, h, w * 4); }
void overlay_menu_upload(const void* pixels, s32 w, s32 h) { overlay_upload(g_gpu.menu, pixels, w, h, w * 4); }
void overlay_movie_upload(const void* pixels, s32 w, s32 h) { overlay_upload(g_gpu.movie, pixels, w, h, w * 4); }

// Fills the rectangle and size even when it returns null, which means that no colour target starts
// at the displayed address. The texture still belongs to the renderer's target list.
SDL_GPUTexture* gpu_display_rect(GpuDisplayRect* rect, s32* width, s32* height) {
    u64 regs[5];
    // The registers saved with the last drawn frame match what the targets now hold, whereas the
    // live ones may already have moved on. The live ones serve until a frame has been drawn.
    if (g_gpu.last_display_valid) {
        memcpy(regs, g_gpu.last_display, sizeof regs);
    } else {
        static const u32 k_offsets[5] = {0x00, 0x70, 0x80, 0x90, 0xA0};
        for (int i = 0; i < 5; ++i) regs[i] = gs_priv_read(0x12000000u + k_offsets[i]);
    }
    DisplayArea a = display_area(regs, video_60hz() != 0);
    *rect = {a.left, a.top, a.right, a.bottom};
    *width = a.width;
    *height = a.height;
    for (u32 i = 0; i < g_gpu.colour_count; ++i)
        if (g_gpu.colour[i].bp == a.fbp) return g_gpu.colour[i].texture;
    return nullptr;
}

// Records the presentation into cmd without submitting it. gpu_present and gpu_read_present both
// come through here, so a shot is composed as the window is. The target must have the swapchain's
// format, for which the pipelines were built.
void gpu_present_pass(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* target, u32 W, u32 H) {
    GpuDisplayRect r;
    s32 dw, dh;
    SDL_GPUTexture* source = gpu_display_rect(&r, &dw, &dh);
    f32 rect[4] = {r.left, r.top, r.right, r.bottom};
    bool wide = widescreen_enabled() != 0;

    SDL_GPUTexture* picture = nullptr;
    s32 tw = g_gpu.scale * (s32)GS_SPACE, th = tw;  // the picture's texels: a colour target's
    f32 aspect = 4.0f / 3.0f;
    bool movie = false, pillarbox = false;
    // A visible movie takes the place of the game's picture: the whole texture is shown at 4:3,
    // even with widescreen on, and the menu is left out below.
    if (g_gpu.movie.visible && g_gpu.movie.texture) {
        picture = g_gpu.movie.texture;
        rect[0] = rect[1] = 0;
        rect[2] = rect[3] = 1;
        dw = tw = g_gpu.movie.width;
        dh = th = g_gpu.movie.height;
        movie = true;
    } else if (source && !wide) {
        picture = source;
    } else if (source) {
        picture = source;
        aspect = 16.0f / 9.0f;
        // Widescreen is on, but the displayed target may still hold plain 4:3 content. Its `wide`
        // mark decides between filling the 16:9 area and showing the middle with blurred bars.
        bool any_wide = false;
        for (u32 i = 0; i < g_gpu.colour_count; ++i)
            if (g_gpu.colour[i].texture == source && g_gpu.colour[i].wide) any_wide = true;
        pillarbox = !any_wide;
    }

    // The blur has render passes of its own, which cannot be nested, so it is recorded before the
    // main pass opens.
    if (pillarbox) blur_fill(cmd, picture, rect, tw, th);

    f32 fw = (f32)W, fh = (f32)H;
    SDL_GPUViewport vp{0, 0, fw, fh, 0, 1};
    if (picture) {
        // Fits the largest area of the right shape. At 4:3, a 1920 x 1080 target gives 1440 >
        // 1080, so the picture is 1440 wide at x 240; a 1080 x 1920 target gives 810, so it is 810
        // high at y 555.
        if (fw / aspect > fh) {
            vp.w = aspect * fh;
            vp.h = fh;
        } else {
            vp.w = fw;
            vp.h = fw / aspect;
        }
        vp.x = (fw - vp.w) / 2.0f;
        vp.y = (fh - vp.h) / 2.0f;
    }
    // Copied before the pillarbox narrows vp, so the menu keeps the full 16:9 area. With no
    // picture it is the whole target.
    SDL_GPUViewport menu_vp = vp;

    // The picture and the side bars cover every pixel of a target of their shape: nothing to clear.
    SDL_GPUColorTargetInfo t{};
    t.texture = target;
    t.clear_color = {0, 0, 0, 0};
    // Skipping the clear is valid only if the draws reach each pixel, since the contents are
    // otherwise undefined. No picture, or borders around it, means a clear.
    t.load_op = picture && !g_gpu.blur_one_pass && covers(vp, W, H) ? SDL_GPU_LOADOP_DONT_CARE : SDL_GPU_LOADOP_CLEAR;
    t.store_op = SDL_GPU_STOREOP_STORE;
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cmd, &t, 1, nullptr);
    if (!pass) return;

    if (picture) {
        if (pillarbox) {
            static const f32 k_whole[4] = {0, 0, 1, 1};
            static const f32 k_plain[4] = {0, 0, 1, 0};
            SDL_GPUViewport whole = vp;
            // The squeeze of the frame draw has put 2D content into the middle three quarters.
            vp.x += vp.w / 8.0f;
            // In a 1920 x 1080 area the picture becomes 1440 wide at x 240. The rectangle loses
            // the same eighth on each side and a width of 640 becomes 480, so the content is
            // cropped and not stretched.
            vp.w = vp.w * 3.0f / 4.0f;
            f32 cw = (rect[2] - rect[0]) / 8.0f;
            rect[0] += cw;
            rect[2] -= cw;
            dw = dw * 3 / 4;
            if (g_gpu.blur_one_pass) {
                draw_quad(pass, cmd, g_gpu.present_opaque, g_gpu.blur, g_gpu.present_linear, whole, k_whole, k_plain,
                          GPU_BLUR_W, GPU_BLUR_H);
            } else {
                // The blur only where the bars show: the columns beside the picture's pixels, and one
                // more each way, which the picture then covers again.
                SDL_Rect all = viewport_scissor(whole), middle = viewport_scissor(vp);
                // A pixel belongs to the picture when its centre is inside, hence the ceil of the
                // edge less a half. With x 240 and width 1440, first is 240 and end is 1680, so
                // the bars cover 0 to 240 and 1679 to 1919, each 241 pixels wide.
                int first = (int)ceilf(vp.x - 0.5f), end = (int)ceilf(vp.x + vp.w - 0.5f);
                // The picture is also cut by its scissor, which can be narrower than its viewport.
                // Taking the tighter limit leaves no undrawn column between bar and picture.
                if (first < middle.x) first = middle.x;
                if (end > middle.x + middle.w) end = middle.x + middle.w;
                SDL_Rect left{all.x, all.y, first + 1 - all.x, all.h};
                SDL_Rect right{end - 1, all.y, all.x + all.w - (end - 1), all.h};
                // Both bars use the whole area's viewport and differ in scissor alone, so the blur
                // lines up as one image behind the picture.
                for (const SDL_Rect& bar : {left, right})
                    if (bar.w > 0)
                        draw_quad(pass, cmd, g_gpu.present_opaque, g_gpu.blur, g_gpu.present_linear, whole, k_whole, k_plain,
                                  GPU_BLUR_W, GPU_BLUR_H, &bar);
            }
        }
        // Source texels for each output pixel across. 640 at scale 2 over 1440 pixels is 0.89 and
        // needs one sample; at scale 4 it is 1.78, rounded up to a 2 x 2 box. Above 4 the box
        // stays 4 x 4.
        f32 ratio = (f32)dw * (f32)g_gpu.scale / vp.w;
        s32 n = 1;
        if (ratio > 1.0f) {
            n = (s32)ratio;
            if ((f32)n < ratio) ++n;
            if (n > 4) n = 4;
        }
        f32 frag[4] = {(rect[2] - rect[0]) / vp.w, (rect[3] - rect[1]) / vp.h, (f32)n, 0.0f};
        // n = 2 takes entry 0 and n = 4 takes entry 2. A single sample, or the box_loop test, goes
        // through the general shader, which reads n from frag.
        SDL_GPUGraphicsPipeline* box = n > 1 && !g_gpu.box_loop ? g_gpu.present_box[n - 2] : g_gpu.present_opaque;
        draw_quad(pass, cmd, box, picture, g_gpu.present_linear, vp, rect, frag, tw, th);
    }
    static const f32 k_whole[4] = {0, 0, 1, 1};
    static const f32 k_keep_alpha[4] = {0, 0, 1, 1};
    // The overlays come after the picture because they blend over it.
    if (g_gpu.menu.visible && g_gpu.menu.texture && !movie)
        draw_quad(pass, cmd, g_gpu.present_overlay, g_gpu.menu.texture, g_gpu.samplers[6], menu_vp, k_whole, k_keep_alpha,
                  g_gpu.menu.width, g_gpu.menu.height);
    // Drawn last and so on top, at one texel to a pixel, four pixels in from the corner. Unlike
    // the menu it also shows over a movie.
    if (g_gpu.perf.visible && g_gpu.perf.texture) {
        SDL_GPUViewport pv{4, 4, (f32)g_gpu.perf.width, (f32)g_gpu.perf.height, 0, 1};
        draw_quad(pass, cmd, g_gpu.present_overlay, g_gpu.perf.texture, g_gpu.samplers[6], pv, k_whole, k_keep_alpha,
                  g_gpu.perf.width, g_gpu.perf.height);
    }
    SDL_EndGPURenderPass(pass);
}

void gpu_present() {
    if (!g_gpu.device || !g_gpu.window) return;
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
    if (!cmd) fatal(nullptr, "GPU command buffer: %s", SDL_GetError());
    SDL_GPUTexture* texture = nullptr;
    u32 w = 0, h = 0;
    // The acquire can succeed with a null texture, for instance while the window is minimised.
    // Nothing is drawn then.
    if (SDL_WaitAndAcquireGPUSwapchainTexture(cmd, g_gpu.window, &texture, &w, &h) && texture) {
        if (!g_gpu.scale_fixed) {
            bool wide = widescreen_enabled() != 0;
            // This is a request that the next draw carries out, so the targets sampled for this
            // presentation keep their size. Widescreen changes the shape given to the rule from
            // 3:4 to 9:16.
            g_gpu.wanted_scale = gpu_scale_rule((s32)w, (s32)h, wide ? 9 : 3, wide ? 16 : 4);
        }
        gpu_present_pass(cmd, texture, w, h);
    }
    // Submitted even when nothing was recorded, as an acquired command buffer has to be handed
    // back. The submit is also what shows the swapchain image.
    SDL_SubmitGPUCommandBuffer(cmd);
}

void gpu_set_vsync(bool on) {
    if (!g_gpu.device || !g_gpu.window) return;
    SDL_GPUPresentMode mode = SDL_GPU_PRESENTMODE_VSYNC;
    // With sync off, mailbox is preferred because it avoids tearing without holding back the
    // program. Immediate mode is the fallback where mailbox is not supported.
    if (!on)
        mode = SDL_WindowSupportsGPUPresentMode(g_gpu.device, g_gpu.window, SDL_GPU_PRESENTMODE_MAILBOX)
                   ? SDL_GPU_PRESENTMODE_MAILBOX
                   : SDL_GPU_PRESENTMODE_IMMEDIATE;
    if (!SDL_SetGPUSwapchainParameters(g_gpu.device, g_gpu.window, SDL_GPU_SWAPCHAINCOMPOSITION_SDR, mode)) {
        log_line("gpu", "present mode: %s", SDL_GetError());
        return;
    }
    // Set only after SDL has accepted the mode, so gpu_vsync_on reports what is in force and not
    // what was asked for.
    g_gpu.vsync = on;
}

bool gpu_vsync_on() { return g_gpu.vsync; }

// Returns 1 when the overlay has changed, by a new frame or by being taken down, and 0 when there
// is nothing new to present.
int movie_overlay_update() {
    if (!g_movie_buffer) {
        // Room for 1048576 pixels of four bytes. The same pixel count is passed to movie_frame_get
        // below, so the two must change together.
        g_movie_buffer = (u32*)malloc(1048576u * 4);
        if (!g_movie_buffer) return 0;
    }
    s32 w = 0, h = 0;
    u32 serial = g_movie_serial;
    if (movie_frame_get((u8*)g_movie_buffer, 1048576, &w, &h, &serial)) {
        // The same serial means that this frame was already uploaded, so the copy to the GPU is
        // saved.
        if (serial == g_movie_serial) return 0;
        g_movie_serial = serial;
        overlay_movie_upload(g_movie_buffer, w, h);
        g_movie_shown = true;
        return 1;
    }
    if (!g_movie_shown) return 0;
    overlay_movie_upload(nullptr, 0, 0);
    g_movie_shown = false;
    // The next movie's first frame is then compared with 0 and not with the last serial of this
    // one.
    g_movie_serial = 0;
    return 1;
}

void options_overlay_update() {
    int wide = widescreen_enabled() ? 1 : 0;
    // A reference into the array, so that a surface created on the next line is kept for later
    // calls. 640 x 360 is 16:9 and 480 x 360 is 4:3.
    SDL_Surface*& s = g_menu_surfaces[wide];
    if (!s) s = SDL_CreateSurface(wide ? 640 : 480, 360, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    if (options_draw(s)) {
        if (SDL_LockSurface(s)) {
            // The surface's own pitch goes along, since SDL may pad its rows. The lock keeps the
            // pixel pointer valid during the copy.
            overlay_upload(g_gpu.menu, s->pixels, s->w, s->h, s->pitch);
            SDL_UnlockSurface(s);
        }
        g_menu_shown = true;
    } else if (g_menu_shown) {
        overlay_menu_upload(nullptr, 0, 0);
        g_menu_shown = false;
    }
}

// Copies downloaded words out with alpha forced opaque, swapping red and blue for a BGRA format.
static void copy_opaque(u32* out, const u32* in, size_t count, bool bgra) {
    // The BGRA word 0x00112233 becomes 0xFF332211: the outer colour bytes trade places, green
    // stays and alpha is set to full.
    if (bgra) {
        for (size_t i = 0; i < count; ++i) {
            u32 p = in[i];
            out[i] = ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16) | 0xFF000000u;
        }
    } else {
        for (size_t i = 0; i < count; ++i) out[i] = in[i] | 0xFF000000u;
    }
}

// Draws the presentation into a texture of w x h and reads it back, without needing a window.
// `out` must hold w x h words, and a size outside 1 to 4096 leaves it untouched. At the limit the
// byte count is 67108864, well within 32 bits.
void gpu_read_present(u32* out, s32 w, s32 h) {
    if (!g_gpu.device || w < 1 || h < 1 || w > 4096 || h > 4096) return;
    SDL_GPUTexture* t = gpu_texture_create((u32)w, (u32)h, g_gpu.swapchain_format, GPU_USAGE_SAMPLER_TARGET);
    u32 bytes = (u32)w * (u32)h * 4;
    SDL_GPUTransferBuffer* tb = make_transfer(SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD, bytes);
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
    if (!cmd) fatal(nullptr, "GPU command buffer: %s", SDL_GetError());
    gpu_present_pass(cmd, t, (u32)w, (u32)h);
    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTextureRegion src{};
    src.texture = t;
    src.w = (u32)w;
    src.h = (u32)h;
    src.d = 1;
    SDL_GPUTextureTransferInfo dst{tb, 0, (u32)w, (u32)h};
    SDL_DownloadFromGPUTexture(copy, &src, &dst);
    SDL_EndGPUCopyPass(copy);
    // The wait has to come before the map, or the words copied out could be from before the
    // download.
    submit_and_wait(cmd);
    const u32* map = (const u32*)SDL_MapGPUTransferBuffer(g_gpu.device, tb, false);
    if (map) {
        copy_opaque(out, map, (size_t)w * (size_t)h, g_gpu.swapchain_format == SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM);
        SDL_UnmapGPUTransferBuffer(g_gpu.device, tb);
    }
    SDL_ReleaseGPUTransferBuffer(g_gpu.device, tb);
    SDL_ReleaseGPUTexture(g_gpu.device, t);
}

// Reads the displayed rectangle straight from its render target, without letterbox, blur or
// overlays. `out` must hold cap_w x cap_h words, and the size written comes back in out_w and
// out_h.
void gpu_read_display(u32* out, s32 cap_w, s32 cap_h, s32* out_w, s32* out_h) {
    GpuDisplayRect r{};
    s32 dw = 0, dh = 0;
    SDL_GPUTexture* source = g_gpu.device ? gpu_display_rect(&r, &dw, &dh) : nullptr;
    u32 f[3] = {0, 0, 0};
    for (u32 i = 0; i < 3 && i < g_gpu.colour_count; ++i) f[i] = g_gpu.colour[i].bp;
    log_line("gpu", "read display: rect %.3f %.3f %.3f %.3f, %dx%d, target %s (%d targets:%s%X %X %X)", r.left, r.top, r.right,
             r.bottom, dw, dh, source ? "found" : "MISSING", (int)g_gpu.colour_count, "", f[0], f[1], f[2]);
    // The size is cut to the caller's limits and never goes below zero, as it is used unsigned
    // below.
    s32 w = dw < cap_w ? dw : cap_w, h = dh < cap_h ? dh : cap_h;
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    *out_w = w;
    *out_h = h;
    if (!source || w == 0 || h == 0) {
        memset(out, 0, (size_t)w * (size_t)h * 4);
        return;
    }
    const u32 s = (u32)g_gpu.scale, size = s * GS_SPACE;
    // The position is rounded in unscaled units and then multiplied, so it falls on the first
    // texel of a scaled pixel. A left edge of 0.25 is 256, or texel 512 at scale 2.
    u32 x0 = (u32)(r.left * 1024.0f + 0.5f) * s, y0 = (u32)(r.top * 1024.0f + 0.5f) * s;
    u32 rw = (u32)w * s, rh = (u32)h * s;
    // The part of the rectangle inside the target; anything beyond it reads black.
    u32 cw = x0 < size ? (rw < size - x0 ? rw : size - x0) : 0;
    // The start is tested first because size - y0 would wrap round for a start past the end. With
    // size 2048, y0 1600 and rh 896, 448 rows remain.
    u32 ch = y0 < size ? (rh < size - y0 ? rh : size - y0) : 0;
    // Zeroed, so the part outside the target needs no further work.
    u32* full = (u32*)calloc((size_t)rw * rh, 4);
    if (!full) fatal(nullptr, "no memory for a %ux%u read-back", rw, rh);
    if (cw && ch) {
        SDL_GPUTransferBuffer* tb = make_transfer(SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD, cw * ch * 4);
        SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
        if (!cmd) fatal(nullptr, "GPU command buffer: %s", SDL_GetError());
        SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cmd);
        SDL_GPUTextureRegion src{};
        src.texture = source;
        src.x = x0;
        src.y = y0;
        src.w = cw;
        src.h = ch;
        src.d = 1;
        SDL_GPUTextureTransferInfo dst{tb, 0, cw, ch};
        SDL_DownloadFromGPUTexture(copy, &src, &dst);
        SDL_EndGPUCopyPass(copy);
        submit_and_wait(cmd);
        const u32* map = (const u32*)SDL_MapGPUTransferBuffer(g_gpu.device, tb, false);
        if (map) {
            // The download is packed at cw texels a row while `full` has rows of rw, so the rows
            // are placed one by one.
            for (u32 y = 0; y < ch; ++y) memcpy(full + (size_t)y * rw, map + (size_t)y * cw, (size_t)cw * 4);
            SDL_UnmapGPUTransferBuffer(g_gpu.device, tb);
        }
        SDL_ReleaseGPUTransferBuffer(g_gpu.device, tb);
    }
    // With this variable set and room in the caller's buffer, the picture goes out at its full
    // scaled size and the reported size grows to match. The 64-bit comparison keeps the signed
    // limits and unsigned sizes from being mixed.
    if (getenv("KVORAN_SHOT_FULL") && (s64)cap_w >= (s64)rw && (s64)cap_h >= (s64)rh) {
        copy_opaque(out, full, (size_t)rw * rh, false);
        *out_w = (s32)rw;
        *out_h = (s32)rh;
    } else {
        // Otherwise one texel stands for each s x s block, its top left one, without averaging. At
        // scale 2, output pixel (3, 1) comes from texel (6, 2).
        for (s32 y = 0; y < h; ++y)
            for (s32 x = 0; x < w; ++x) out[(size_t)y * (u32)w + (u32)x] = full[(size_t)y * s * rw + (size_t)x * s] | 0xFF000000u;
    }
    free(full);
}

void display_mode_set(u32, u32, u32) {}
