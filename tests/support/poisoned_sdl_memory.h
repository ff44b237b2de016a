// SDL's memory as a freed block shows a use after its free: every block SDL frees is filled with
// 0xA5 and kept, so that a pointer read from it points nowhere and a call through it crashes.
// Set before SDL makes any block (SDL_SetMemoryFunctions); a process that sets it ends soon, as
// nothing SDL frees is given back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace testing_support {

using SdlMalloc = void* (*)(size_t);
using SdlCalloc = void* (*)(size_t, size_t);
using SdlRealloc = void* (*)(void*, size_t);
using SdlFree = void (*)(void*);
using SetSdlMemoryFunctions = bool (*)(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree);

namespace poisoned_sdl {

inline constexpr uint64_t k_mark = 0x4B564F52414E5344ull;  // the header of a block made here
struct Head {
    uint64_t mark;
    size_t size;
};
static_assert(sizeof(Head) == 16, "keeps SDL's blocks 16-byte aligned");

inline Head* head(void* p) { return p ? (Head*)p - 1 : nullptr; }
inline void* make(size_t size) {
    Head* h = (Head*)malloc(sizeof(Head) + size);
    if (!h) return nullptr;
    *h = {k_mark, size};
    return h + 1;
}
inline void* make_zeroed(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    void* p = make(count * size);
    if (p) memset(p, 0, count * size);
    return p;
}
inline void release(void* p) {
    Head* h = head(p);
    if (!h) return;
    if (h->mark != k_mark) return free(p);  // made before the switch
    memset(p, 0xA5, h->size);
}
inline void* remake(void* p, size_t size) {
    Head* h = head(p);
    if (h && h->mark != k_mark) return realloc(p, size);
    void* grown = make(size);
    if (grown && h) memcpy(grown, p, h->size < size ? h->size : size);
    if (grown) release(p);
    return grown;
}

}  // namespace poisoned_sdl

// Hands SDL the poisoning functions through its SDL_SetMemoryFunctions; false where it refuses.
inline bool poison_sdl_frees(SetSdlMemoryFunctions set) {
    return set && set(poisoned_sdl::make, poisoned_sdl::make_zeroed, poisoned_sdl::remake, poisoned_sdl::release);
}

}  // namespace testing_support
