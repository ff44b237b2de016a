// A GPU that does nothing: SDL's GPU entry points replaced, at link time, by functions that
// only hand out distinct objects and memory for mapped transfer buffers. Linked into a
// benchmark, it leaves exactly the renderer's own CPU work to be measured, with neither SDL's
// command recording nor the driver's.
#include <SDL3/SDL_gpu.h>

#include <cstdlib>

namespace {

// Every object is a small block of its own; transfer buffers carry their memory after it.
struct NullObject {
    // The extra bytes asked of make(), not the whole block: 0 for everything except transfer
    // buffers.
    Uint32 size;
    // The alignment puts data at offset 16 and makes the struct 32 bytes, so mapped memory starts
    // at a 16-byte step into the block.
    alignas(16) unsigned char data[16];
};

// T is one of SDL's opaque handle types, so callers only hold the pointer and the cast back to
// NullObject stays within these functions. calloc gives each object its own address and zeroed
// memory.
template <class T>
T* make(Uint32 bytes = 0) {
    NullObject* o = (NullObject*)calloc(1, sizeof(NullObject) + bytes);
    o->size = bytes;
    return (T*)o;
}

// Only for pointers that came from make(); the static objects below must never get here. A null
// pointer is harmless, as free ignores it.
template <class T>
void drop(T* p) {
    free(p);
}

// Shared by every command buffer, pass and fence handed out, so recording a frame allocates
// nothing. Two acquired at once are the same pointer and cannot be told apart.
NullObject g_command_buffer, g_render_pass, g_copy_pass, g_fence;

}  // namespace

extern "C" {

SDL_GPUDevice* SDL_CreateGPUDevice(SDL_GPUShaderFormat, bool, const char*) { return make<SDL_GPUDevice>(); }
void SDL_DestroyGPUDevice(SDL_GPUDevice* d) { drop(d); }
const char* SDL_GetGPUDeviceDriver(SDL_GPUDevice*) { return "null"; }
bool SDL_ClaimWindowForGPUDevice(SDL_GPUDevice*, SDL_Window*) { return true; }
void SDL_ReleaseWindowFromGPUDevice(SDL_GPUDevice*, SDL_Window*) {}
// Every capability question is answered with yes, so a renderer that probes for formats or present
// modes gets its first choice.
bool SDL_GPUTextureSupportsFormat(SDL_GPUDevice*, SDL_GPUTextureFormat, SDL_GPUTextureType, SDL_GPUTextureUsageFlags) {
    return true;
}
// A fixed format, since there is no real window surface to ask.
SDL_GPUTextureFormat SDL_GetGPUSwapchainTextureFormat(SDL_GPUDevice*, SDL_Window*) { return SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM; }
bool SDL_WindowSupportsGPUPresentMode(SDL_GPUDevice*, SDL_Window*, SDL_GPUPresentMode) { return true; }
bool SDL_SetGPUSwapchainParameters(SDL_GPUDevice*, SDL_Window*, SDL_GPUSwapchainComposition, SDL_GPUPresentMode) { return true; }
// No work is ever in flight, so there is nothing to wait for.
bool SDL_WaitForGPUIdle(SDL_GPUDevice*) { return true; }

// The create info is not read here: a vertex buffer of any size costs one 32-byte block, and no
// contents are kept.
SDL_GPUBuffer* SDL_CreateGPUBuffer(SDL_GPUDevice*, const SDL_GPUBufferCreateInfo*) { return make<SDL_GPUBuffer>(); }
SDL_GPUGraphicsPipeline* SDL_CreateGPUGraphicsPipeline(SDL_GPUDevice*, const SDL_GPUGraphicsPipelineCreateInfo*) {
    return make<SDL_GPUGraphicsPipeline>();
}
SDL_GPUSampler* SDL_CreateGPUSampler(SDL_GPUDevice*, const SDL_GPUSamplerCreateInfo*) { return make<SDL_GPUSampler>(); }
SDL_GPUShader* SDL_CreateGPUShader(SDL_GPUDevice*, const SDL_GPUShaderCreateInfo*) { return make<SDL_GPUShader>(); }
SDL_GPUTexture* SDL_CreateGPUTexture(SDL_GPUDevice*, const SDL_GPUTextureCreateInfo*) { return make<SDL_GPUTexture>(); }
// The one create function that reads its info, because the caller will write through the mapped
// pointer. A size of 4096 allocates 32 + 4096 bytes, of which 4112 lie from data onwards.
SDL_GPUTransferBuffer* SDL_CreateGPUTransferBuffer(SDL_GPUDevice*, const SDL_GPUTransferBufferCreateInfo* info) {
    return make<SDL_GPUTransferBuffer>(info->size);
}
// Gives the same address on every map and ignores the cycle flag, so earlier contents are still
// there. The pointer holds until the buffer is released, not just until it is unmapped.
void* SDL_MapGPUTransferBuffer(SDL_GPUDevice*, SDL_GPUTransferBuffer* b, bool) { return ((NullObject*)b)->data; }
void SDL_UnmapGPUTransferBuffer(SDL_GPUDevice*, SDL_GPUTransferBuffer*) {}

void SDL_ReleaseGPUBuffer(SDL_GPUDevice*, SDL_GPUBuffer* p) { drop(p); }
// Empty because the fence is the static g_fence, which was never allocated and must not be freed.
void SDL_ReleaseGPUFence(SDL_GPUDevice*, SDL_GPUFence*) {}
void SDL_ReleaseGPUGraphicsPipeline(SDL_GPUDevice*, SDL_GPUGraphicsPipeline* p) { drop(p); }
void SDL_ReleaseGPUSampler(SDL_GPUDevice*, SDL_GPUSampler* p) { drop(p); }
void SDL_ReleaseGPUShader(SDL_GPUDevice*, SDL_GPUShader* p) { drop(p); }
void SDL_ReleaseGPUTexture(SDL_GPUDevice*, SDL_GPUTexture* p) { drop(p); }
void SDL_ReleaseGPUTransferBuffer(SDL_GPUDevice*, SDL_GPUTransferBuffer* p) { drop(p); }

SDL_GPUCommandBuffer* SDL_AcquireGPUCommandBuffer(SDL_GPUDevice*) { return (SDL_GPUCommandBuffer*)&g_command_buffer; }
bool SDL_SubmitGPUCommandBuffer(SDL_GPUCommandBuffer*) { return true; }
SDL_GPUFence* SDL_SubmitGPUCommandBufferAndAcquireFence(SDL_GPUCommandBuffer*) { return (SDL_GPUFence*)&g_fence; }
// Every fence counts as signalled, so a renderer that limits its frames in flight never blocks
// here and no waiting enters the measurement.
bool SDL_WaitForGPUFences(SDL_GPUDevice*, bool, SDL_GPUFence* const*, Uint32) { return true; }
// Succeeds but yields no texture, which SDL also does when a window has no image to give, so
// callers must check for null before drawing to it. All three outputs are written, so each pointer
// must be valid.
bool SDL_WaitAndAcquireGPUSwapchainTexture(SDL_GPUCommandBuffer*, SDL_Window*, SDL_GPUTexture** t, Uint32* w, Uint32* h) {
    *t = nullptr;
    *w = *h = 0;
    return true;
}
// The data is neither read nor copied, so the copy SDL would make is not part of the measured
// time.
void SDL_PushGPUFragmentUniformData(SDL_GPUCommandBuffer*, Uint32, const void*, Uint32) {}
void SDL_PushGPUVertexUniformData(SDL_GPUCommandBuffer*, Uint32, const void*, Uint32) {}
void SDL_BlitGPUTexture(SDL_GPUCommandBuffer*, const SDL_GPUBlitInfo*) {}

// The targets are not looked at: no clear, load or store takes place, and each pass is the same
// static object.
SDL_GPURenderPass* SDL_BeginGPURenderPass(SDL_GPUCommandBuffer*, const SDL_GPUColorTargetInfo*, Uint32,
                                          const SDL_GPUDepthStencilTargetInfo*) {
    return (SDL_GPURenderPass*)&g_render_pass;
}
void SDL_EndGPURenderPass(SDL_GPURenderPass*) {}
void SDL_BindGPUFragmentSamplers(SDL_GPURenderPass*, Uint32, const SDL_GPUTextureSamplerBinding*, Uint32) {}
void SDL_BindGPUGraphicsPipeline(SDL_GPURenderPass*, SDL_GPUGraphicsPipeline*) {}
void SDL_BindGPUVertexBuffers(SDL_GPURenderPass*, Uint32, const SDL_GPUBufferBinding*, Uint32) {}
void SDL_SetGPUBlendConstants(SDL_GPURenderPass*, SDL_FColor) {}
void SDL_SetGPUScissor(SDL_GPURenderPass*, const SDL_Rect*) {}
void SDL_SetGPUViewport(SDL_GPURenderPass*, const SDL_GPUViewport*) {}
// A draw costs just the call itself, which leaves the renderer's batching and state tracking as
// the work measured.
void SDL_DrawGPUPrimitives(SDL_GPURenderPass*, Uint32, Uint32, Uint32, Uint32) {}

SDL_GPUCopyPass* SDL_BeginGPUCopyPass(SDL_GPUCommandBuffer*) { return (SDL_GPUCopyPass*)&g_copy_pass; }
void SDL_EndGPUCopyPass(SDL_GPUCopyPass*) {}
void SDL_CopyGPUTextureToTexture(SDL_GPUCopyPass*, const SDL_GPUTextureLocation*, const SDL_GPUTextureLocation*, Uint32, Uint32,
                                 Uint32, bool) {}
// Writes nothing to the transfer buffer, so a read-back finds the zeros from calloc or whatever
// the caller last put there.
void SDL_DownloadFromGPUTexture(SDL_GPUCopyPass*, const SDL_GPUTextureRegion*, const SDL_GPUTextureTransferInfo*) {}
// The mapped bytes go nowhere, but the renderer has already paid for writing them, and that cost
// stays in the measurement.
void SDL_UploadToGPUBuffer(SDL_GPUCopyPass*, const SDL_GPUTransferBufferLocation*, const SDL_GPUBufferRegion*, bool) {}
void SDL_UploadToGPUTexture(SDL_GPUCopyPass*, const SDL_GPUTextureTransferInfo*, const SDL_GPUTextureRegion*, bool) {}

}  // extern "C"
