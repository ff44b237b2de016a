// The part loader task: a Task that reads one file of an archive into the word a datum names,
// built in place by the models and the companion parts that embed one.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_0013A040);                            // Task constructor
GUEST_DECLARE(func_00139F30);                            // Task destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);  // ArchiveFile destructor

namespace ModelPartLoader {
constexpr Field<u32, 0x3C> datum;  // the address of the word that receives the buffer
constexpr u32 file = 64;           // ArchiveFile
constexpr Field<u8, 0x54> done;
constexpr u32 size_of = 88;
constexpr u32 vt_56 = 0x004C98F0, vt_20 = 0x004C98F8, vt_36 = 0x004C9904;
}  // namespace ModelPartLoader

// The part loader task built in place, as its constructor and the objects that embed one do, and
// its level of a destructor.
KV_INLINE void model_part_loader_build(GuestContext* ctx, u32 l, u32 ra) {
    call(ctx, func_0013A040, ra, l, 1536u);
    Task::vtable.set(ctx, l, ModelPartLoader::vt_56);
    Task::vt_items.set(ctx, l, ModelPartLoader::vt_20);
    Task::vt_links.set(ctx, l, ModelPartLoader::vt_36);
    ModelPartLoader::datum.set(ctx, l, 0);
    call(ctx, func_00157630, ra, l + ModelPartLoader::file);
    ModelPartLoader::done.set(ctx, l, 0);
}
KV_INLINE void model_part_loader_level_destroy(GuestContext* ctx, u32 l, u32 ra) {
    Task::vtable.set(ctx, l, ModelPartLoader::vt_56);
    Task::vt_items.set(ctx, l, ModelPartLoader::vt_20);
    Task::vt_links.set(ctx, l, ModelPartLoader::vt_36);
    call(ctx, func_001575C0, ra, l + ModelPartLoader::file, (u32)-1);
    call(ctx, func_00139F30, ra, l, 0u);
}

}  // namespace guest
