// Frame upload: a frame record's texture evictions and uploads carried over to GPU textures,
// in one command buffer with one copy pass through one reused transfer buffer.
#include <SDL3/SDL.h>

#include <cstring>

#include "display/gpu_internal.h"
#include "display/gpu_rules.h"
#include "gs/frame.h"
#include "runtime/log.h"

static void release_slot_texture(GpuSlot& s) {
    if (s.texture) SDL_ReleaseGPUTexture(g_gpu.device, s.texture);
    s.texture = nullptr;
}

// Clears a texture to a colour of four bytes R, G, B, A in memory order.
static void clear_texture(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* texture, u32 rgba) {
    SDL_GPUColorTargetInfo t{};
    t.texture = texture;
    t.clear_color = {(f32)(rgba & 0xFF) / 255.0f, (f32)((rgba >> 8) & 0xFF) / 255.0f, (f32)((rgba >> 16) & 0xFF) / 255.0f,
                     (f32)(rgba >> 24) / 255.0f};
    t.load_op = SDL_GPU_LOADOP_CLEAR;
    t.store_op = SDL_GPU_STOREOP_STORE;
    SDL_EndGPURenderPass(SDL_BeginGPURenderPass(cmd, &t, 1, nullptr));
}

// Makes sure the transfer buffer holds `bytes`, growing with half again as headroom.
static void ensure_transfer(SDL_GPUTransferBuffer** buffer, u32* size, u64 bytes) {
    if (bytes <= *size) return;
    u64 want = bytes + bytes / 2;
    if (want > 0xFFFFFFFFull) want = 0xFFFFFFFFull;
    if (*buffer) SDL_ReleaseGPUTransferBuffer(g_gpu.device, *buffer);
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
    info.size = (u32)want;
    *buffer = SDL_CreateGPUTransferBuffer(g_gpu.device, &info);
    if (!*buffer) fatal(nullptr, "GPU transfer buffer (%u bytes): %s", (u32)want, SDL_GetError());
    *size = (u32)want;
}

SDL_GPUCommandBuffer* gpu_upload_record(const FrameRecord* frame) {
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(g_gpu.device);
    if (!cmd) fatal(nullptr, "GPU command buffer: %s", SDL_GetError());

    // Evictions first: an id evicted in this record may be reused by one of its uploads.
    for (u32 i = 0; i < frame->released_count; ++i) {
        GpuSlot& s = g_gpu.slots[frame->released[i] & (GPU_SLOTS - 1)];
        release_slot_texture(s);
        s.id = 0;
    }

    u64 total = 0;
    for (u32 i = 0; i < frame->upload_count; ++i) {
        const TextureUpload& u = frame->uploads[i];
        GpuSlot& s = g_gpu.slots[u.slot & (GPU_SLOTS - 1)];
        bool sub = u.sub_width != 0;
        bool keep = false;
        if (s.texture && s.width == (s32)u.width && s.height == (s32)u.height) {
            if (!sub) {
                s.id = (s32)u.slot;
                total += (u64)u.width * u.height * 4;
                continue;
            }
            keep = s.target_usage;
            if (!keep) release_slot_texture(s);
        } else {
            release_slot_texture(s);
        }
        s.id = (s32)u.slot;
        if (!keep) {
            s.width = (s32)u.width;
            s.height = (s32)u.height;
            s.target_usage = sub;
            if (u.width == 0 || u.height == 0) continue;  // nothing to make or fill
            s.texture = gpu_texture_create(u.width, u.height, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM,
                                           sub ? GPU_USAGE_SAMPLER_TARGET : GPU_USAGE_SAMPLER);
            if (!sub) {
                total += (u64)u.width * u.height * 4;
                continue;
            }
        }
        // A sub-rectangle texture holds the fill colour everywhere outside the rectangle.
        clear_texture(cmd, s.texture, u.fill);
        total += (u64)u.sub_width * u.sub_height * 4;
    }

    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(cmd);
    if (total) {
        ensure_transfer(&g_gpu.upload_transfer, &g_gpu.upload_transfer_size, total);
        u8* map = (u8*)SDL_MapGPUTransferBuffer(g_gpu.device, g_gpu.upload_transfer, true);
        if (!map) fatal(nullptr, "GPU transfer buffer map: %s", SDL_GetError());
        u32 offset = 0;
        for (u32 i = 0; i < frame->upload_count; ++i) {
            const TextureUpload& u = frame->uploads[i];
            GpuSlot& s = g_gpu.slots[u.slot & (GPU_SLOTS - 1)];
            if (!s.texture || !u.pixels) continue;
            bool sub = u.sub_width != 0;
            u32 w = sub ? u.sub_width : u.width, h = sub ? u.sub_height : u.height;
            u32 x = sub ? u.sub_x : 0, y = sub ? u.sub_y : 0;
            // A rectangle reaching outside its texture is cut to it.
            if (x >= u.width || y >= u.height) continue;
            if (w > u.width - x) w = u.width - x;
            if (h > u.height - y) h = u.height - y;
            u32 src_pitch = sub ? u.sub_width : u.width;
            u32 bytes = w * h * 4;
            if (offset + (u64)bytes > total || offset + (u64)bytes > g_gpu.upload_transfer_size) break;
            ++g_gpu.stats.uploads;
            g_gpu.stats.upload_bytes += bytes;
            if (w == src_pitch) {
                memcpy(map + offset, u.pixels, bytes);
            } else {
                for (u32 row = 0; row < h; ++row) memcpy(map + offset + row * w * 4, u.pixels + (size_t)row * src_pitch * 4, w * 4);
            }
            SDL_GPUTextureTransferInfo src{};
            src.transfer_buffer = g_gpu.upload_transfer;
            src.offset = offset;
            src.pixels_per_row = w;
            src.rows_per_layer = h;
            SDL_GPUTextureRegion dst{};
            dst.texture = s.texture;
            dst.x = x;
            dst.y = y;
            dst.w = w;
            dst.h = h;
            dst.d = 1;
            SDL_UploadToGPUTexture(copy, &src, &dst, false);
            offset += bytes;
        }
        SDL_UnmapGPUTransferBuffer(g_gpu.device, g_gpu.upload_transfer);
    }
    SDL_EndGPUCopyPass(copy);
    return cmd;
}

void gpu_upload_frame(const FrameRecord* frame) {
    if (!g_gpu.device || !frame) return;
    SDL_SubmitGPUCommandBuffer(gpu_upload_record(frame));
    // Counted as each record's uploads are applied, once, drawn or not: a shot run draws only the
    // frames it shows.
    if (gpu_settings().stats && ++g_gpu.frames_uploaded % 50 == 0) gpu_print_stats(g_gpu.frames_uploaded, frame);
}
