// The collection's screen sequence viewer: a chain of full screens shown one after another, each
// naming its successor, over the fade overlay.
#include "guest/frame_core/frame_core.h"
#include "guest/scene_setup/scene_setup.h"

namespace guest {

GUEST_DECLARE(func_00139AB0);  // end the task
GUEST_DECLARE_EU(func_001A6F00);  // scene screen start
GUEST_DECLARE_EU(func_001A6FB0);  // scene screen initialisation
GUEST_DECLARE_EU(func_001A80F0);  // scene screen constructor
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite control: timed mode
GUEST_DECLARE_EU(func_0035C810);  // resource id with the variant offset

namespace {
namespace ScreenSequenceTask {
constexpr Field<s32, 60> entry;
constexpr Field<u32, 64> screen;
constexpr Field<u32, 68> resources;
}  // namespace ScreenSequenceTask
constexpr u32 sequence_first_screens = 0x00411A80;  // s32 per entry
constexpr u32 sequence_screen_size = 1876;
// The category's first flag: 14 further on in the Japanese table, whose first category is longer.
KV_INLINE u32 sequence_flag_base() { return UnlockFlags::later(167u); }

u32 sequence_screen_new(GuestContext* ctx, u32 t, u32 id, u32 ra) {
    u32 s = collection_alloc(ctx, func_00100670, "func_002D2E80", sequence_screen_size, ra);
    call(ctx, func_001A80F0, ra, s, t);
    ScreenSequenceTask::screen.set(ctx, t, s);
    call(ctx, func_001A6FB0, ra, s);
    call(ctx, func_001A6F00, ra, s, id, 0u);
    return s;
}

void sequence_screen_delete(GuestContext* ctx, u32 t, u32 ra) {
    u32 s = ScreenSequenceTask::screen.get(ctx, t);
    if (s != 0) vcall(ctx, s, 56, 44, ra, 1u);
    ScreenSequenceTask::screen.set(ctx, t, 0);
}
}  // namespace

// The Japanese step (0x2D61A0, the European size: no neighbour bounds it).
GUEST_FUNCTION2(0x002D2E80, 0x200, 0x002D61A0, 0x200, func_002D2E80) {
    u32 t = arg<0>(ctx);
    u32 s = ScreenSequenceTask::screen.get(ctx, t);
    switch (Task::step.get(ctx, t)) {
    case 0: {
        u32 e = (u32)ScreenSequenceTask::entry.get(ctx, t);
        if (e < 8) {
            u32 flag = unlock_flags + sequence_flag_base() + e;
            st<u8>(ctx, flag, (u8)(ld<u8>(ctx, flag) & ~UnlockFlags::fresh));
        } else {
            // The entry names one of the category's eight flags; another would clear a foreign one.
            static bool logged;
            if (!logged) log_line("guest", "func_002D2E80: entry %d lies outside the eight sequences; no flag cleared", (s32)e);
            logged = true;
        }
        u32 first = eu_data(ctx, sequence_first_screens, "the screen sequences' first screens");
        u32 id = call(ctx, func_0035C810, self, ld<u32>(ctx, first + 4 * e));
        sequence_screen_new(ctx, t, id, self);
        u32 sprites = CollectionResources::sprites.get(ctx, ScreenSequenceTask::resources.get(ctx, t));
        call(ctx, func_0030CCB0, self, sprites, 256u, 0.5f, 1.0f);
        Task::step.set(ctx, t, 1);
        return;
    }
    case 1:
        if (ld<u8>(ctx, s + 108) != 0) return;
        Task::step.set(ctx, t, ld<s32>(ctx, s + 1036) == -1 ? 3 : 2);
        return;
    case 2: {
        s32 j = ld<s32>(ctx, s + 1036);
        u32 next = ld<u32>(ctx, s + 948 + 8 * (u32)j + 4);
        sequence_screen_delete(ctx, t, self);
        sequence_screen_new(ctx, t, next, self);
        Task::step.set(ctx, t, 1);
        return;
    }
    case 3:
        sequence_screen_delete(ctx, t, self);
        call(ctx, func_00139AB0, self, t);
        return;
    default:
        return;
    }
}

}  // namespace guest
