// The top-level flow: the FlowTask's per-frame method. In each state it creates one screen, menu
// or mode task as its child, waits until that child has ended, destroys it and chooses the next
// state. Which case runs for which state is guest data (a jump table); so is the follow-up of the
// selection screen's result and the rotation among three states.
#include "guest/frame_core/frame_core.h"

namespace guest {

// Runs one state of the flow per call, steered by three fields of the flow task: state, step and
// child. A call with entry 0 looks the state up in a guest jump table and jumps; the jump
// re-enters the same function with entry set to the case address, which picks the code to run.
// Within most states step 0 builds and starts a child and step 1 waits for it to end. Changing the
// state resets the step, so the next state begins with its own creation. The selection state
// branches on its child's result by the same kind of jump and re-entry.
GUEST_DECLARE_JP(func_0013C780_japanese);  // the Japanese program's own state at 0x13C780, below

namespace {
constexpr u32 flow_table_eu = 0x00418950;  // 18 case entries
constexpr u32 flow_table_jp = 0x0041F350;  // 19 case entries
constexpr u32 flow_selection_table = 0x00418920;  // 8 case entries for results -1 .. 6
// Each table is read as three s32 state numbers, indexed by a turn counter modulo 3; a nonzero
// release code selects the second one.
constexpr u32 flow_rotation_table = 0x003DA560, flow_rotation_table_code = 0x003DA570;
constexpr DataAddr flow_exec_path{0x004186E0};
constexpr DataAddr flow_item_label{0x00418940};
constexpr u32 flow_boot_sound_file = 5660;

KV_INLINE u32 flow_release_code(GuestContext* ctx, u32 self) { return call(ctx, func_0023FC40, self); }
KV_INLINE u32 flow_pad(GuestContext* ctx, u32 self) { return call(ctx, func_00138DE0, self); }
// The step must go back to 0 together with the change of state, because step 0 is where a state
// creates its child. With the state set alone, the next one would start by waiting on a child it
// had not built.
KV_INLINE void flow_next(GuestContext* ctx, u32 flow, s32 state) {
    FlowTask::state.set(ctx, flow, state);
    Task::step.set(ctx, flow, 0);
}
KV_INLINE void flow_step_on(GuestContext* ctx, u32 flow) { Task::step.set(ctx, flow, (u16)(Task::step.get(ctx, flow) + 1)); }

// A Task of priority 1536 with the class's three tables at V, V + 8 and V + 20.
void flow_task_class(GuestContext* ctx, u32 block, u32 vtable, u32 self) {
    call(ctx, func_0013A040, self, block, 1536u);
    // Written after the Task constructor call, so these are the tables the block ends up with. For
    // vtable 0x004DBFF0 the items table is 0x004DBFF8 and the links table 0x004DC004, so a class
    // built here must have its tables laid out with exactly these gaps.
    Task::vtable.set(ctx, block, vtable);
    Task::vt_items.set(ctx, block, vtable + 8);
    Task::vt_links.set(ctx, block, vtable + 20);
}

// The child allocations are used whatever the heap gave.
u32 flow_alloc(GuestContext* ctx, u32 bytes, u32 self) {
    u32 block = call(ctx, func_00100670, self, bytes);
    if (block == 0) frame_core_out_of_memory(ctx, "top-level flow: a state's child", bytes);
    return block;
}

// The delete goes through the child's own vtable, so each class runs its own destructor. The child
// word is cleared afterwards; a second call then finds 0 and makes no virtual call.
void flow_destroy_child(GuestContext* ctx, u32 flow, u32 self) {
    u32 child = FlowTask::child.get(ctx, flow);
    if (child != 0) vcall(ctx, child, Task::vtable.offset, Task::slot_delete, self, 1u);
    FlowTask::child.set(ctx, flow, 0);
}

// Reads through the child word without a null test, so it may be used only in steps that follow
// the one that stored a child.
KV_INLINE bool flow_child_ended(GuestContext* ctx, u32 flow) {
    return Task::state.get(ctx, FlowTask::child.get(ctx, flow)) == Task::ended;
}

using FlowBuild = void (*)(GuestContext* ctx, u32 block, u32 self);

// Step 0 of create-and-wait: the child is built and started under the flow task.
void flow_create(GuestContext* ctx, u32 flow, u32 bytes, FlowBuild build, u32 self) {
    u32 block = flow_alloc(ctx, bytes, self);
    build(ctx, block, self);
    // The child is stored only after it is built, and started only after it is stored. The step
    // moves on last, so the wait begins with the next call.
    FlowTask::child.set(ctx, flow, block);
    call(ctx, func_0013A470, self, flow, block);
    flow_step_on(ctx, flow);
}

// Step 1: once the child has ended it is destroyed (`before` runs just before); true then.
bool flow_wait_child(GuestContext* ctx, u32 flow, u32 self, FlowBuild before = nullptr) {
    // Any step other than 1 gives false. A state that waits in a further step has to test for the
    // end itself, as func_0013C780_japanese does.
    if (Task::step.get(ctx, flow) != 1 || !flow_child_ended(ctx, flow)) return false;
    if (before) before(ctx, FlowTask::child.get(ctx, flow), self);
    flow_destroy_child(ctx, flow, self);
    return true;
}

// Create-and-wait, the pattern of most states; `after` runs once the child is gone.
void flow_create_and_wait(GuestContext* ctx, u32 flow, u32 bytes, FlowBuild build, s32 next, u32 self,
                          FlowBuild before = nullptr, FlowBuild after = nullptr) {
    if (Task::step.get(ctx, flow) == 0) {
        flow_create(ctx, flow, bytes, build, self);
    } else if (flow_wait_child(ctx, flow, self, before)) {
        // The hooks get different blocks: `before` receives the child while it still exists,
        // `after` receives the flow, whose child word is 0 by now. `after` still runs in the old
        // state, ahead of flow_next.
        if (after) after(ctx, flow, self);
        flow_next(ctx, flow, next);
    }
}

void flow_build_menu_screen(GuestContext* ctx, u32 b, u32 self) { call(ctx, func_002C1F90, self, b); }
void flow_reload_text(GuestContext* ctx, u32, u32 self) { call(ctx, func_00139140, self, call(ctx, func_00139590, self)); }
void flow_build_0x4DBFF0(GuestContext* ctx, u32 b, u32 self) { flow_task_class(ctx, b, 0x004DBFF0, self); }
void flow_build_0x4D1C90(GuestContext* ctx, u32 b, u32 self) {
    flow_task_class(ctx, b, 0x004D1C90, self);
    st<u32>(ctx, b + 100, 0);
    st<u32>(ctx, b + 104, 0x004C8A20);
    // The word at +104 has to end as 0x004CB070, so this store must stay the later of the two.
    st<u32>(ctx, b + 104, 0x004CB070);
    call(ctx, func_0017BE30, self, b + 108);
    call(ctx, func_0017BE30, self, b + 128);
}
void flow_build_0x4DE760(GuestContext* ctx, u32 b, u32 self) {
    flow_task_class(ctx, b, 0x004DE760, self);
    static const u32 cleared[4] = {148, 64, 156, 160};
    for (u32 off : cleared) st<u32>(ctx, b + off, 0);  // no poll: four words
}
void flow_build_0x4DE800(GuestContext* ctx, u32 b, u32 self) {
    flow_task_class(ctx, b, 0x004DE800, self);
    st<u32>(ctx, b + 152, 0);
    st<u32>(ctx, b + 64, 0);
}
void flow_build_mode_setup(GuestContext* ctx, u32 b, u32 self) { call(ctx, func_002D2960, self, b); }
void flow_build_menu_232(GuestContext* ctx, u32 b, u32 self) { call(ctx, func_002C5080, self, b); }
void flow_build_save_data(GuestContext* ctx, u32 b, u32 self) {
    call(ctx, func_0013CF80, self, b);
    Task::vtable.set(ctx, b, SaveFlow::vt_main);
    Task::vt_items.set(ctx, b, SaveFlow::vt_items);
    Task::vt_links.set(ctx, b, SaveFlow::vt_links);
    SaveFlow::vt_part.set(ctx, b, SaveFlow::vt_part_derived);
    // This virtual call reads the vtable word, so it has to follow the stores of the SaveFlow
    // tables; earlier it would go through whatever func_0013CF80 left there.
    vcall(ctx, b, Task::vtable.offset, 100, self);
    call(ctx, func_0013CF50, self, b);
}
// Passed as the `before` hook of the save-data state, so it runs while that child still exists,
// although it ignores the child and works on the system object's stream manager.
void flow_stream_mode(GuestContext* ctx, u32, u32 self) {
    call(ctx, func_001B73F0, self, SystemObject::stream_manager.get(ctx, system_object(ctx)));
}
void flow_build_battle_flow(GuestContext* ctx, u32 b, u32 self) { call(ctx, func_002407A0, self, b); }
void flow_build_exit_task(GuestContext* ctx, u32 b, u32 self) { call(ctx, func_003638D0, self, b); }
void flow_build_front_72(GuestContext* ctx, u32 b, u32 self) {
    call(ctx, func_002C0490, self, b);
    call(ctx, func_002C0480, self, b);
}
void flow_build_front_68(GuestContext* ctx, u32 b, u32 self) {
    call(ctx, func_002BFF60, self, b);
    call(ctx, func_002BFF50, self, b);
}
void flow_build_battle_task(GuestContext* ctx, u32 b, u32 self) {
    flow_task_class(ctx, b, 0x004DE7B0, self);
    // The block address and seven zeros fill the eight integer argument registers, so the callee
    // takes its ninth argument from the guest stack. The frame must be zeroed before the call and
    // stay in scope until it returns.
    Frame f(ctx, 0x10);
    st<u64>(ctx, f.at(0), 0);  // the ninth argument, halfword +14
    call(ctx, func_0013C6B0, self, b + 144, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0.0f, 0.0f, 0.0f, 0.0f);
    st<u32>(ctx, b + 64, 0);
    st<u32>(ctx, b + 196, 0);
    st<u32>(ctx, b + 200, 0);
    st<u32>(ctx, battle_task_ptr, b);
}

// The movie screen's state: its +64 is stored before the reset, the child added afterwards.
void flow_movie_state(GuestContext* ctx, u32 bytes, u32 self) {
    u32 flow = arg<0>(ctx);
    if (Task::step.get(ctx, flow) != 0) {
        // flow_wait_child answers true only in step 1 with an ended child, so on other calls the
        // state simply stays as it is.
        if (flow_wait_child(ctx, flow, self)) flow_next(ctx, flow, 7);
        return;
    }
    u32 block = flow_alloc(ctx, bytes, self);
    call(ctx, func_002C3900, self, block);
    FlowTask::child.set(ctx, flow, block);
    call(ctx, func_002C38F0, self, block, 0u);
    call(ctx, func_0013A470, self, flow, block);
    flow_step_on(ctx, flow);
}

// The item-menu state of `flow`; `close` is the button that leaves it, `leave` the state it leaves to.
void flow_item_menu_state(GuestContext* ctx, u32 flow, u32 close, s32 leave, u32 self) {
    // The two global addresses are looked up at each use and not on entry, so a step that touches
    // neither word never asks for them.
    auto menu_word = [&] { return eu_data(ctx, item_menu_ptr, "item_menu_ptr"); };
    auto task_word = [&] { return eu_data(ctx, item_menu_task_ptr, "item_menu_task_ptr"); };
    switch (Task::step.get(ctx, flow)) {
        case 0: {
            u32 menu = call(ctx, func_00100670, self, ItemMenu::size);
            if (menu == 0) frame_core_out_of_memory(ctx, "top-level flow: the item menu", ItemMenu::size);
            call(ctx, func_0013BE10, self, menu, flow);
            st<u32>(ctx, menu_word(), menu);
            call(ctx, func_0013BCD0, self, menu, 10u);
            u32 t = call(ctx, func_00100670, self, 68u);
            if (t == 0) frame_core_out_of_memory(ctx, "top-level flow: the item menu's task", 68);
            flow_task_class(ctx, t, DataAddr{0x004C9660}, self);
            st<u32>(ctx, task_word(), t);
            call(ctx, func_0013BBB0, self, menu, 0u, t, (u32)flow_item_label);
            call(ctx, func_0013B9F0, self, menu, 0u);
            flow_step_on(ctx, flow);
            break;
        }
        case 1: {
            u32 menu = ld<u32>(ctx, menu_word());
            // A nonzero answer takes precedence over the close button: the flow moves to step 2
            // and the pad is not read. Step 2 returns here only once the answer is 0, so the menu
            // can be left from step 1 alone.
            if (call(ctx, func_0013B9C0, self, menu) != 0) {
                flow_step_on(ctx, flow);
                break;
            }
            if (!(call(ctx, func_0013E020, self, flow_pad(ctx, self), -1) & close)) break;
            // The word is read afresh after the guest calls above, and a 0 found now skips the
            // delete.
            menu = ld<u32>(ctx, menu_word());
            if (menu != 0) vcall(ctx, menu, ItemMenu::vtable.offset, 8, self, 1u);
            st<u32>(ctx, menu_word(), 0);
            call(ctx, func_0013C320, self, 0u);
            call(ctx, func_0013C320, self, 1u);
            flow_next(ctx, flow, leave);
            break;
        }
        case 2:
            if (call(ctx, func_0013B9C0, self, ld<u32>(ctx, menu_word())) == 0) {
                // Back from step 2 to step 1 and not to 0, which would build a second menu over
                // the one still stored.
                Task::step.set(ctx, flow, (u16)(Task::step.get(ctx, flow) - 1));
                call(ctx, func_0013AB30, self, 0u, 0u, 0u);
            }
            break;
        default:
            break;
    }
}

// The states that the per-frame method's case entries run, by the entry's offset.
void flow_case(GuestContext* ctx, u32 offset, u32 self) {
    // $a0 still holds the flow here, since the dispatch makes no guest call between reading it and
    // jumping.
    u32 flow = arg<0>(ctx);
    switch (offset) {
        case 0x3C: call(ctx, func_0013D2F0, self, flow); break;
        case 0x4C: call(ctx, func_0013D140, self, flow); break;
        // This state has no child and no steps: it hands over to state 1 at once, and that state's
        // work starts with the next call.
        case 0x5C: flow_next(ctx, flow, 1); break;
        case 0x6C: flow_create_and_wait(ctx, flow, 112, flow_build_menu_screen, 5, self, nullptr, flow_reload_text); break;
        case 0x110: call(ctx, func_0013CD40, self, flow); break;
        case 0x120: call(ctx, func_0013CC60, self, flow); break;
        case 0x130: call(ctx, func_0013CB90, self, flow); break;
        case 0x140: call(ctx, func_0013C900, self, flow); break;
        case 0x150: call(ctx, func_0013C780, self, flow); break;
        case 0x160: call(ctx, func_0013C840, self, flow); break;
        // The arguments read as block size, builder, next state: 220 bytes here, then state 7. A
        // size must cover the last offset its builder writes; flow_build_0x4DE800 stores a word at
        // +152, which ends exactly at its 156 bytes.
        case 0x170: flow_create_and_wait(ctx, flow, 220, flow_build_0x4DBFF0, 7, self); break;
        case 0x22C: flow_create_and_wait(ctx, flow, 156, flow_build_0x4D1C90, 7, self); break;
        case 0x314: flow_create_and_wait(ctx, flow, 168, flow_build_0x4DE760, 7, self); break;
        case 0x3E0: call(ctx, func_0013C580, self, flow); break;
        case 0x3F0: flow_create_and_wait(ctx, flow, 156, flow_build_0x4DE800, 7, self); break;
        case 0x4B4: flow_create_and_wait(ctx, flow, 192, flow_build_mode_setup, 7, self); break;
        case 0x548: flow_create_and_wait(ctx, flow, 232, flow_build_menu_232, 7, self); break;
        default: fatal(ctx, "top-level flow entered at %08X, none of its cases", self + offset);
    }
}

// The dispatch: the state selects a case entry through the release's jump table.
void flow_dispatch(GuestContext* ctx, u32 table, u32 states, u32 self) {
    u32 flow = arg<0>(ctx);
    // The cast makes a negative state a huge number, so the single comparison below catches it
    // too: -1 becomes 0xFFFFFFFF and runs the first state's routine.
    u32 state = (u32)FlowTask::state.get(ctx, flow);
    if (state >= states) {  // case 0x3C, the first state's
        call(ctx, func_0013D2F0, self, flow);
        return;
    }
    // The table holds guest code addresses of four bytes each, so state 3 takes the word at table
    // + 12. The jump ends this pass; the state's work happens in the re-entry.
    jump_ptr(ctx, ld<u32>(ctx, table + 4 * state));
}
}  // namespace

GUEST_FUNCTION_EU(0x0013D450, 0x5F0, func_0013D450) {
    // Entry 0 is the ordinary per-frame call; any other value is a case address that the jump
    // table supplied.
    if (entry == 0) {
        flow_dispatch(ctx, flow_table_eu, 18, self);
        return;
    }
    flow_case(ctx, entry - self, self);
}
// Each entry line makes one case address a valid jump target of the method. 0x0013D48C less
// 0x0013D450 is 0x3C, the first case in flow_case; a new case needs both its line here and its
// label there.
GUEST_ENTRY_EU(0x0013D48C, func_0013D450);
GUEST_ENTRY_EU(0x0013D49C, func_0013D450);
GUEST_ENTRY_EU(0x0013D4AC, func_0013D450);
GUEST_ENTRY_EU(0x0013D4BC, func_0013D450);
GUEST_ENTRY_EU(0x0013D560, func_0013D450);
GUEST_ENTRY_EU(0x0013D570, func_0013D450);
GUEST_ENTRY_EU(0x0013D580, func_0013D450);
GUEST_ENTRY_EU(0x0013D590, func_0013D450);
GUEST_ENTRY_EU(0x0013D5A0, func_0013D450);
GUEST_ENTRY_EU(0x0013D5B0, func_0013D450);
GUEST_ENTRY_EU(0x0013D5C0, func_0013D450);
GUEST_ENTRY_EU(0x0013D67C, func_0013D450);
GUEST_ENTRY_EU(0x0013D764, func_0013D450);
GUEST_ENTRY_EU(0x0013D830, func_0013D450);
GUEST_ENTRY_EU(0x0013D840, func_0013D450);
GUEST_ENTRY_EU(0x0013D904, func_0013D450);
GUEST_ENTRY_EU(0x0013D998, func_0013D450);

// The Japanese per-frame method: 19 states and one more case, +0x170, the movie-skip state; its
// other case entries are not known, so only that one is in its table.
GUEST_FUNCTION_JP(0x0013D600, 0x600, func_0013D450) {
    if (entry == 0) {
        flow_dispatch(ctx, flow_table_jp, 19, self);
        return;
    }
    if (entry == self + 0x170) {
        call(ctx, func_0013C780_japanese, self, arg<0>(ctx));
        return;
    }
    fatal(ctx, "top-level flow entered at %08X, none of its known cases", entry);
}
GUEST_ENTRY_JP(0x0013D770, func_0013D450);

// The first state, which has no child: step 0 checks the pad and starts a sound-file load, step 1
// waits for it, step 2 chooses the next state by the release code. It is also where an
// out-of-range state ends up.
GUEST_FUNCTION_EU(0x0013D2F0, 0x160, func_0013D2F0) {
    u32 flow = arg<0>(ctx);
    u32 bank = SystemObject::sound_bank.get(ctx, system_object(ctx));
    switch (Task::step.get(ctx, flow)) {
        case 0:
            // TRIANGLE and SQUARE held, CIRCLE and CROSS not: hand over to the other executable.
            if ((call(ctx, func_0013E080, self, flow_pad(ctx, self), -1) & 0xF000) == 0x9000) {
                // The step stays 0 on this path, so if the call comes back, the next frame tests
                // the pad again before anything is loaded.
                call(ctx, func_00137600, self, (u32)flow_exec_path);
                break;
            }
            call(ctx, func_001B62D0, self, bank, flow_boot_sound_file, 0x1E0000u);
            flow_step_on(ctx, flow);
            break;
        case 1:
            // A nonzero answer keeps the flow in step 1, and the bank is asked again on the next
            // call.
            if (call(ctx, func_001B60C0, self, bank) == 0) flow_step_on(ctx, flow);
            break;
        case 2: {
            call(ctx, func_0030C930, self);
            u32 code = flow_release_code(ctx, self);
            // Code 2 leads to state 4, and code 0 to state 5 after the two calls below. Any other
            // code changes nothing: the flow remains in step 2 and asks again every frame.
            if (code == 2) {
                flow_next(ctx, flow, 4);
            } else if (code == 0) {
                call(ctx, func_0023FC10, self, 0u);
                call(ctx, func_0023FC00, self, 0u);
                flow_next(ctx, flow, 5);
            }
            break;
        }
        default:
            break;
    }
}

// In the European program CIRCLE closes the item menu and state 4 always follows, whatever the
// release code is.
GUEST_FUNCTION_EU(0x0013D140, 0x1B0, func_0013D140) { flow_item_menu_state(ctx, arg<0>(ctx), pad_circle, 4, self); }
// The Japanese item-menu state closes on CROSS and leaves by the release code (asked after the
// flow is taken from $a0).
GUEST_FUNCTION_JP(0x0013D2C0, 0x1B0, func_0013D140) {
    u32 flow = arg<0>(ctx);
    // The release code is asked on every call, before the step is looked at, though its answer
    // counts only in the call in which the menu closes.
    flow_item_menu_state(ctx, flow, pad_cross, flow_release_code(ctx, self) == 2 ? 4 : 5, self);
}

GUEST_FUNCTION_EU(0x0013CD40, 0x120, func_0013CD40) {
    flow_create_and_wait(ctx, arg<0>(ctx), SaveFlow::size, flow_build_save_data, 6, self, flow_stream_mode);
}

GUEST_FUNCTION_EU(0x0013CC60, 0xE0, func_0013CC60) {
    u32 flow = arg<0>(ctx);
    if (Task::step.get(ctx, flow) == 0) {
        flow_create(ctx, flow, 480, flow_build_battle_flow, self);
    } else if (flow_wait_child(ctx, flow, self)) {
        // The branch depends on the release code and not on the child, which is already destroyed:
        // nonzero goes to state 7, 0 to state 8.
        flow_next(ctx, flow, flow_release_code(ctx, self) != 0 ? 7 : 8);
    }
}

// The two releases differ only in the size of the screen's block, 76 bytes here against 72.
GUEST_FUNCTION_EU(0x0013CB90, 0xD0, func_0013CB90) { flow_movie_state(ctx, 76, self); }
GUEST_FUNCTION_JP(0x0013CD10, 0xD0, func_0013CB90) { flow_movie_state(ctx, 72, self); }

GUEST_FUNCTION_EU(0x0013C780, 0xC0, func_0013C780) { flow_create_and_wait(ctx, arg<0>(ctx), 72, flow_build_front_72, 7, self); }

// The Japanese program's own state at the same address, no twin of that one: a 108-byte task that
// START ends.
GUEST_FUNCTION_JP(0x0013C780, 0xC0, func_0013C780_japanese) {
    u32 flow = arg<0>(ctx);
    u16 step = Task::step.get(ctx, flow);
    if (step == 0) {
        flow_create(ctx, flow, 108, flow_build_exit_task, self);
        return;
    }
    if (step != 1 && step != 2) return;
    // The end is tested before START is read, so the byte at +100 is not written into a child that
    // has already ended. flow_wait_child would not do here, as it ignores step 2.
    if (flow_child_ended(ctx, flow)) {
        flow_destroy_child(ctx, flow, self);
        flow_next(ctx, flow, 7);
        return;
    }
    if (step == 1 && (call(ctx, func_0013E020, self, flow_pad(ctx, self), -1) & pad_start)) {
        st<u8>(ctx, FlowTask::child.get(ctx, flow) + 100, 1);
        // Step 2 still waits for the end but no longer looks at START, so the byte is written once
        // per child.
        Task::step.set(ctx, flow, 2);
    }
}

GUEST_FUNCTION_EU(0x0013C840, 0xC0, func_0013C840) { flow_create_and_wait(ctx, arg<0>(ctx), 68, flow_build_front_68, 7, self); }

GUEST_FUNCTION_EU(0x0013C580, 0x130, func_0013C580) {
    flow_create_and_wait(ctx, arg<0>(ctx), 204, flow_build_battle_task, 7, self);
}

// The selection state: the child's result picks the next state through a table of case entries.
GUEST_FUNCTION_EU(0x0013C900, 0x290, func_0013C900) {
    u32 flow = arg<0>(ctx);
    if (entry != 0) {
        u32 offset = entry - self;
        // Seven case entries lie 0x10 apart from +0x138 and stand for states 11 to 17. Entry
        // +0x158, for example, gives 0x20 / 0x10 = 2 and so state 13.
        if (offset >= 0x138 && offset < 0x1A8 && (offset - 0x138) % 0x10 == 0) {
            flow_next(ctx, flow, 11 + (s32)((offset - 0x138) / 0x10));
        } else if (offset == 0x1A8) {
            u32 table = flow_release_code(ctx, self) != 0 ? flow_rotation_table_code : flow_rotation_table;
            u16 turn = FlowTask::rotation.get(ctx, flow);
            // The counter picks the state before it is advanced: turns 0, 1, 2, 3 read words 0, 1,
            // 2, 0. It lives in the flow task, so it carries over from one visit of this state to
            // the next.
            flow_next(ctx, flow, ld<s32>(ctx, table + 4 * (turn % 3)));
            FlowTask::rotation.set(ctx, flow, (u16)(turn + 1));
        } else {
            fatal(ctx, "selection state entered at %08X, none of its cases", entry);
        }
        return;
    }
    switch (Task::step.get(ctx, flow)) {
        case 0: {
            u32 b = flow_alloc(ctx, 352, self);
            flow_task_class(ctx, b, 0x004D9E20, self);
            call(ctx, func_0014C680, self, b + 112, 1u);
            static const u32 cleared[8] = {88, 96, 100, 104, 64, 340, 344, 72};
            for (u32 off : cleared) st<u32>(ctx, b + off, 0);  // no poll: eight words
            FlowTask::child.set(ctx, flow, b);
            // This call comes between storing the child and starting it, which is why the creation
            // is written out here and flow_create is not used.
            call(ctx, func_00237340, self, b, -1);
            call(ctx, func_0013A470, self, flow, b);
            call(ctx, func_0013C320, self, 0u);
            call(ctx, func_0013C320, self, 1u);
            flow_step_on(ctx, flow);
            break;
        }
        case 1: {
            if (!flow_child_ended(ctx, flow)) break;
            // The result lies inside the child's block, so it has to be read before the child is
            // destroyed.
            s32 r = ld<s16>(ctx, FlowTask::child.get(ctx, flow) + 60);
            flow_destroy_child(ctx, flow, self);
            // One unsigned test covers both ends: -2 + 1 wraps to 0xFFFFFFFF and 7 + 1 is 8, so
            // both fall back to state 6, while -1 to 6 become indexes 0 to 7.
            if ((u32)(r + 1) > 7) {
                flow_next(ctx, flow, 6);
                break;
            }
            // The guest calls above may have changed $a0, and the re-entered function takes the
            // flow from there, so it is put back before the jump.
            set_reg(ctx, A0, flow);
            jump_ptr(ctx, ld<u32>(ctx, flow_selection_table + 4 * (u32)(r + 1)));
            break;
        }
        default:
            break;
    }
}
// The targets for flow_selection_table: the first seven set states 11 to 17, and the last, at
// +0x1A8, takes the next turn of the rotation.
GUEST_ENTRY_EU(0x0013CA38, func_0013C900);
GUEST_ENTRY_EU(0x0013CA48, func_0013C900);
GUEST_ENTRY_EU(0x0013CA58, func_0013C900);
GUEST_ENTRY_EU(0x0013CA68, func_0013C900);
GUEST_ENTRY_EU(0x0013CA78, func_0013C900);
GUEST_ENTRY_EU(0x0013CA88, func_0013C900);
GUEST_ENTRY_EU(0x0013CA98, func_0013C900);
GUEST_ENTRY_EU(0x0013CAA8, func_0013C900);

}  // namespace guest
