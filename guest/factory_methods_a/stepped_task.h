// SteppedTask: the Task layer between Task and many of the game's tasks (the battle, its phases,
// the movie task, the menus' windows), with its own three tables and a sub-step halfword; the
// area of the factory-class methods has its destructor.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace SteppedTask {
constexpr Field<u16, 60> sub_step;
inline constexpr DataAddr vt_main{0x004D1CE0, 0x004D8610}, vt_items{0x004D1CE8, 0x004D8618}, vt_links{0x004D1CF4, 0x004D8624};
}  // namespace SteppedTask

// Its three tables, stored by the constructors and destructors of the tasks built on it.
KV_INLINE void stepped_task_tables(GuestContext* ctx, u32 task) {
    task_level_tables(ctx, task, SteppedTask::vt_main, SteppedTask::vt_items, SteppedTask::vt_links);
}

}  // namespace guest
