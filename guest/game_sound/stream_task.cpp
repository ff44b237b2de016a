// StreamTask, the music task: one file at a time on a channel of the StreamManager, faded out
// when another file or a stop is requested, paused on request, ended on the finish request.
// Beside it the per-file stream gain, the manager's frame pass and its destructor.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
// Runs a stream as a small state machine kept in guest memory. Setters only leave requests in the
// task record (file, stop, pause, fade, loop), and the step function acts on them: state 0 starts
// a file, 1 waits until it can play, 2 follows the playing stream, 3 lets go of the channel and 4
// ends the task. The task reaches its stream by channel index through the manager, and compares a
// saved serial with the manager's to tell whether the channel is still its own. The gain table
// supplies one factor of the volume set on leaving state 1.
struct StreamTaskGain {
    // The entry is a byte offset from the start of func_001B6E60, not a file number; the bits are
    // the raw pattern of a 32-bit float, so the constant is returned exactly.
    u32 entry, bits;
};
// The gains the entries of the table at 0x495B10 return (files 115 to 164).
constexpr StreamTaskGain stream_task_gains[] = {
    {0x48, 0x3F75C28F},
    {0x5C, 0x3F70A3D7},
    {0x70, 0x3F733333},
    {0x84, 0x3F733333},
    {0x98, 0x3F800000},
    {0xA0, 0x3F70A3D7},
    {0xB4, 0x3F70A3D7},
    {0xC8, 0x3F7AE147},
    {0xDC, 0x3F75C28F},
    {0xF0, 0x3F68F5C2},
    {0x104, 0x3F68F5C2},
    {0x118, 0x3F68F5C2},
    {0x12C, 0x3F6E147B},
    {0x140, 0x3F666666},
    {0x154, 0x3F68F5C2},
    {0x168, 0x3F68F5C2},
    {0x17C, 0x3F68F5C2},
    {0x190, 0x3F68F5C2},
    {0x1A4, 0x3F666666},
    {0x1B8, 0x3F68F5C2},
    {0x1CC, 0x3F7851EB},
    {0x1E0, 0x3F6B851E},
    {0x1F4, 0x3F70A3D7},
    {0x208, 0x3F6B851E},
    {0x21C, 0x3F70A3D7},
    {0x230, 0x3F70A3D7},
    {0x244, 0x3F6B851E},
    {0x258, 0x3F6E147B},
    {0x26C, 0x3F70A3D7},
    {0x280, 0x3F6E147B},
    {0x294, 0x3F6E147B},
    {0x2A8, 0x3F6E147B},
    {0x2BC, 0x3F6B851E},
    {0x2D0, 0x3F6B851E},
    {0x2E4, 0x3F6B851E},
    {0x2F8, 0x3F6E147B},
    {0x30C, 0x3F6E147B},
    {0x320, 0x3F70A3D7},
    {0x334, 0x3F6E147B},
    {0x348, 0x3F70A3D7},
    {0x35C, 0x3F70A3D7},
    {0x370, 0x3F6B851E},
    {0x384, 0x3F6B851E},
    {0x398, 0x3F6B851E},
    {0x3AC, 0x3F733333},
    {0x3C0, 0x3F733333},
    {0x3D4, 0x3F733333},
    {0x3E8, 0x3F733333},
    {0x3F4, 0x3F800000}};

// The channels field holds the address of an array of 32-bit channel pointers. The index is not
// checked here, so callers have to bound it first.
u32 stream_task_channel(GuestContext* ctx, u32 manager, s32 index) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, manager) + 4 * (u32)index);
}
// Unlike the channel pointers, the serials lie inside the manager record itself, one 32-bit word
// per channel.
s32 stream_task_serial(GuestContext* ctx, u32 manager, s32 index) {
    return ld<s32>(ctx, manager + StreamManager::serials + 4 * (u32)index);
}
// Counts a missing wrapper as not paused, and looks only at the low byte of the result.
bool stream_task_paused(GuestContext* ctx, u32 w, u32 self) {
    return w != 0 && (call(ctx, func_0029CF50, self, w) & 0xFF) != 0;
}
// The pause sync: the stream paused or resumed as the pause request says.
void stream_task_pause_sync(GuestContext* ctx, u32 task, u32 c, u32 self) {
    if (c == 0) return;
    u32 w = StreamChannel::wrapper.get(ctx, c);
    if (w == 0) return;
    // Both sides are compared first, so a stream already in the wanted state gets no call. This
    // matters for the resume, as func_0029D150 can also start play, depending on the ADXT status.
    bool want = StreamTask::pause.get(ctx, task) != 0, paused = stream_task_paused(ctx, w, self);
    if (!want && paused) call(ctx, func_0029D150, self, w);
    else if (want && !paused) call(ctx, func_0029D070, self, w);
}
// The fade-out of the task's channel over the requested time, or none while pausing.
void stream_task_fade_out(GuestContext* ctx, u32 task, u32 c, u32 self) {
    // func_001B8300 takes the fade time by address, so the value needs a slot in guest memory.
    // With a fade of 2.0 and pause set, the slot holds 0.0.
    Frame f(ctx, 16);
    st_f(ctx, f.at(0), StreamTask::pause.get(ctx, task) != 0 ? 0.0f : StreamTask::fade.get(ctx, task));
    call(ctx, func_001B8300, self, c, f.at(0));
}
// Clears the stop and its fade but leaves the file request in place: a file asked for during play
// survives state 3 and is started from state 0.
void stream_task_end_stop(GuestContext* ctx, u32 task) {
    StreamTask::stop.set(ctx, task, 0);
    StreamTask::fade.set(ctx, task, 0.0f);
    StreamTask::state.set(ctx, task, 3);
}

// The states the two releases share: 4 (end), 0 (idle) and 1 (starting).
void stream_task_common(GuestContext* ctx, u32 task, u32 manager, u32 c, u32 self) {
    switch (StreamTask::state.get(ctx, task)) {
    case 4: call(ctx, func_00139AB0, self, task); return;
    case 0: {
        // Finish is tested before the file, so a task asked to end does not start a file that is
        // still waiting.
        if (StreamTask::finish.get(ctx, task) != 0) {
            StreamTask::state.set(ctx, task, 4);
            return;
        }
        u32 file = (u32)StreamTask::file.get(ctx, task);
        if (file == 0) return;
        s32 index = (s32)call(ctx, func_001B76E0, self, manager, file);
        StreamTask::channel.set(ctx, task, index);
        // The serial is copied right after the channel is given out. If it differs later, another
        // start has taken the channel over.
        StreamTask::serial.set(ctx, task, stream_task_serial(ctx, manager, index));
        // The request is used up here. Left set, it would look like a new file in state 2 and fade
        // out the stream just started.
        StreamTask::file.set(ctx, task, 0);
        StreamTask::state.set(ctx, task, 1);
        // Stop and pause requests made before the start are dropped; those made from here on,
        // while state 1 waits, are kept.
        StreamTask::stop.set(ctx, task, 0);
        StreamTask::pause.set(ctx, task, 0);
        return;
    }
    case 1: {
        s32 index = StreamTask::channel.get(ctx, task);
        u32 w = c != 0 ? StreamChannel::wrapper.get(ctx, c) : 0;
        if (w != 0) {
            u32 status = call(ctx, func_002556F8, self, StreamWrapper::handle.get(ctx, w));
            // With any of these statuses the task stays in state 1 and asks again at the next
            // step.
            if (status == 1 || status == 2 || status == 6) return;
        }
        // The state moves on even without a channel; state 2 then finds none and passes to 3.
        StreamTask::state.set(ctx, task, 2);
        if (index >= 0 && c != 0) {
            call(ctx, func_002C51F0, self, call(ctx, func_002C5110, self));
            // The float result has to be read before the next call replaces it. The volume is this
            // value times the file's own gain.
            f32 v = fmul(1.0f, ret_f_of(ctx));
            call(ctx, func_001B6E60, self, manager, (u32)index);
            v = fmul(v, ret_f_of(ctx));
            if (w != 0) call(ctx, func_0029CED0, self, w, v);
            // The channel record keeps the same volume that was sent to the wrapper.
            StreamChannel::volume.set(ctx, c, v);
            // The loop flag must be set before the start below, because func_0029D150 reads the
            // wrapper's flag when it begins seamless play.
            call(ctx, func_0029D0C0, self, w, (u32)StreamTask::loop.get(ctx, task));
            // Clears the channel's fade values, so the stream starts with no fade pending.
            StreamChannel::fade_out.set(ctx, c, 0);
            StreamChannel::length.set(ctx, c, 0.0f);
            StreamChannel::remaining.set(ctx, c, 0.0f);
            call(ctx, func_0029D150, self, w);
            // Comes after the start, so that a pause requested during state 1 takes hold now.
            stream_task_pause_sync(ctx, task, c, self);
        }
        return;
    }
    default: return;
    }
}

// The task's manager and channel (0 for a negative index).
u32 stream_task_manager(GuestContext* ctx, u32 self) { return ld<u32>(ctx, call(ctx, func_00139590, self) + 20); }
// A result of 0 also covers an index beyond the channel array, which must not be read. State 2
// takes 0 as a lost channel and goes to 3.
u32 stream_task_current(GuestContext* ctx, u32 task, u32 manager) {
    s32 index = StreamTask::channel.get(ctx, task);
    if (index < 0) return 0;
    if ((u32)index >= StreamManager::max_channels) {
        // One flag serves all tasks, so the message is logged once per run.
        static bool logged;
        if (!logged) log_line("sound", "stream task channel %d lies outside the manager's four", index);
        logged = true;
        return 0;
    }
    return stream_task_channel(ctx, manager, index);
}
// State 2 while the stream plays, in both releases: the pause follows the task's flag and a
// finish turns into a stop without a fade; true when a new file or a stop is asked.
bool stream_task_change_asked(GuestContext* ctx, u32 task, u32 c, u32 self) {
    bool paused = stream_task_paused(ctx, StreamChannel::wrapper.get(ctx, c), self);
    if ((StreamTask::pause.get(ctx, task) != 0) != paused) stream_task_pause_sync(ctx, task, c, self);
    // Done before the test below, so a finish gives true in this same step. It also overrides a
    // fade time set with an earlier request.
    if (StreamTask::finish.get(ctx, task) != 0) {
        StreamTask::stop.set(ctx, task, 1);
        StreamTask::fade.set(ctx, task, 0.0f);
    }
    return StreamTask::file.get(ctx, task) != 0 || StreamTask::stop.get(ctx, task) != 0;
}
}  // namespace

// Only stores the request; a second call before the step picks it up replaces the first. The fade
// applies to the stream being replaced, while the loop flag belongs to the new file and is applied
// when that file starts.
GUEST_FUNCTION_EU(0x001B6E20, 0x10, func_001B6E20) {
    u32 task = arg<0>(ctx);
    StreamTask::file.set(ctx, task, arg<1, s32>(ctx));
    StreamTask::fade.set(ctx, task, arg_f<0>(ctx));
    StreamTask::loop.set(ctx, task, (u8)arg<2>(ctx));
}

// Takes effect in state 2. A stop left while the task is idle is cleared by the next start.
GUEST_FUNCTION_EU(0x001B6E10, 0x10, func_001B6E10) {
    u32 task = arg<0>(ctx);
    StreamTask::stop.set(ctx, task, 1);
    StreamTask::fade.set(ctx, task, arg_f<0>(ctx));
}

// The channel is set to -1 because 0 is a valid index. The serial is not set here; state 0 writes
// it before state 2 compares it.
GUEST_FUNCTION_EU(0x001B6E30, 0x30, func_001B6E30) {
    u32 task = arg<0>(ctx);
    StreamTask::channel.set(ctx, task, -1);
    StreamTask::file.set(ctx, task, 0);
    StreamTask::finish.set(ctx, task, 0);
    StreamTask::pause.set(ctx, task, 0);
    StreamTask::loop.set(ctx, task, 0);
    StreamTask::stop.set(ctx, task, 0);
    StreamTask::fade.set(ctx, task, 0.0f);
    StreamTask::state.set(ctx, task, 0);
}

// The step, by state; the European release waits in state 3 for the stream to stop.
GUEST_FUNCTION_EU(0x001B6720, 0x6F0, func_001B6720) {
    u32 task = arg<0>(ctx);
    u32 manager = stream_task_manager(ctx, self);
    // Looked up once, before the state is handled, so a channel assigned in state 0 is seen from
    // the next step on. Each call handles one state: a change of file runs 2, 3, 0, 1, 2 over
    // separate calls.
    u32 c = stream_task_current(ctx, task, manager);
    u16 state = StreamTask::state.get(ctx, task);
    if (state == 2) {
        if (StreamTask::channel.get(ctx, task) < 0 || c == 0) {
            StreamTask::state.set(ctx, task, 3);
            return;
        }
        // The stream ended by itself. The channel is finished only if it still names a file.
        if (!stream_busy(ctx, c, self)) {
            if (StreamChannel::file.get(ctx, c) != 0) stream_finish(ctx, c, self);
            StreamTask::state.set(ctx, task, 3);
            return;
        }
        if (!stream_task_change_asked(ctx, task, c, self)) return;
        // If the task saved serial 7 and the channel is now at 8, the stream belongs to another
        // start and must not be faded. The task goes to state 3 either way.
        if (stream_task_serial(ctx, manager, StreamTask::channel.get(ctx, task)) == StreamTask::serial.get(ctx, task))
            stream_task_fade_out(ctx, task, c, self);
        stream_task_end_stop(ctx, task);
    } else if (state == 3) {
        if (c != 0 && stream_busy(ctx, c, self)) return;
        if (c != 0 && StreamChannel::file.get(ctx, c) != 0) stream_finish(ctx, c, self);
        // Gives up the channel, so the next step finds none. A waiting file is started by that
        // step, unless finish sends the task to state 4.
        StreamTask::channel.set(ctx, task, -1);
        StreamTask::state.set(ctx, task, StreamTask::finish.get(ctx, task) != 0 ? 4 : 0);
    } else {
        stream_task_common(ctx, task, manager, c, self);
    }
}

// The Japanese step: state 2 leaves a channel that another start took over at once and fades a
// stream that has ended instead of finishing it; state 3 does not wait.
GUEST_FUNCTION_JP(0x001B7B50, 0x5C0, func_001B6720) {
    u32 task = arg<0>(ctx);
    u32 manager = stream_task_manager(ctx, self);
    u32 c = stream_task_current(ctx, task, manager);
    u16 state = StreamTask::state.get(ctx, task);
    if (state == 2) {
        s32 index = StreamTask::channel.get(ctx, task);
        // The serial is checked before anything touches the channel, so neither a fade nor a pause
        // reaches another start's stream.
        if (index < 0 || c == 0 || stream_task_serial(ctx, manager, index) != StreamTask::serial.get(ctx, task)) {
            StreamTask::state.set(ctx, task, 3);
            return;
        }
        if (!stream_busy(ctx, c, self)) {
            stream_task_fade_out(ctx, task, c, self);
            StreamTask::state.set(ctx, task, 3);
            return;
        }
        if (!stream_task_change_asked(ctx, task, c, self)) return;
        stream_task_fade_out(ctx, task, c, self);
        stream_task_end_stop(ctx, task);
    } else if (state == 3) {
        // Drops the serial along with the channel.
        StreamTask::serial.set(ctx, task, -1);
        StreamTask::channel.set(ctx, task, -1);
        StreamTask::state.set(ctx, task, StreamTask::finish.get(ctx, task) != 0 ? 4 : 0);
    } else {
        stream_task_common(ctx, task, manager, c, self);
    }
}

// The deleting destructor: the task's three table pointers are set back to its own, func_00139F30
// runs on the record, and only then is the memory released as the flags say. A null task is
// returned untouched.
GUEST_FUNCTION_EU(0x001B6680, 0x80, func_001B6680) {
    u32 task = arg<0>(ctx), flags = arg<1>(ctx);
    if (task != 0) {
        StreamTask::table56.set(ctx, task, StreamTask::vt56);
        StreamTask::table20.set(ctx, task, StreamTask::vt20);
        StreamTask::table36.set(ctx, task, StreamTask::vt36);
        call(ctx, func_00139F30, self, task, 0u);
        gs_free_by_flags(ctx, task, flags, self);
    }
    ret(ctx, task);
}
GUEST_FUNCTION_EU(0x001B8730, 0x10, func_001B8730) { gs_thunk(ctx, 4, func_001B6680); }
GUEST_FUNCTION_EU(0x001B8740, 0x10, func_001B8740) { gs_thunk(ctx, 24, func_001B6680); }
GUEST_FUNCTION_EU(0x001B6700, 0x10, func_001B6700) { ret(ctx, 0x00495BD8); }
GUEST_FUNCTION_EU(0x001B6710, 0x10, func_001B6710) {}

// Per-file gain: files 115 to 164 through the table at 0x495B10, every other file 1.0. Each
// entry of the table returns its own constant.
GUEST_FUNCTION_EU(0x001B6E60, 0x400, func_001B6E60) {
    // A nonzero entry means the function was entered at one of the addresses registered below; its
    // offset picks the gain directly and the arguments are not read.
    u32 at = entry != 0 ? entry - self : 0;
    if (at == 0) {
        u32 c = stream_task_channel(ctx, arg<0>(ctx), arg<1, s32>(ctx));
        // The subtraction is unsigned, so one comparison rejects both sides: file 114 wraps to
        // 0xFFFFFFFF, file 164 gives 49 and passes, file 165 gives 50 and fails.
        u32 index = (u32)StreamChannel::file.get(ctx, c) - 115;
        if (index >= 50) return ret_f(ctx, 1.0f);
        // The guest table holds absolute code addresses; taking off the function's own address
        // makes them comparable with the rows above.
        at = ld<u32>(ctx, 0x00495B10 + 4 * index) - self;
    }
    for (const StreamTaskGain& g : stream_task_gains) {  // no poll: host table
        if (g.entry == at) return ret_f(ctx, __builtin_bit_cast(f32, g.bits));
    }
    // An offset without a row gets the same gain as a file outside the range.
    ret_f(ctx, 1.0f);
}
// Each address registered here needs a matching row in stream_task_gains: 0x001B6EA8 less
// 0x001B6E60 is 0x48, the first row. Without a row the entry would return 1.0.
GUEST_ENTRY_EU(0x001B6EA8, func_001B6E60);
GUEST_ENTRY_EU(0x001B6EBC, func_001B6E60);
GUEST_ENTRY_EU(0x001B6ED0, func_001B6E60);
GUEST_ENTRY_EU(0x001B6EE4, func_001B6E60);
GUEST_ENTRY_EU(0x001B6EF8, func_001B6E60);
GUEST_ENTRY_EU(0x001B6F00, func_001B6E60);
GUEST_ENTRY_EU(0x001B6F14, func_001B6E60);
GUEST_ENTRY_EU(0x001B6F28, func_001B6E60);
GUEST_ENTRY_EU(0x001B6F3C, func_001B6E60);
GUEST_ENTRY_EU(0x001B6F50, func_001B6E60);
GUEST_ENTRY_EU(0x001B6F64, func_001B6E60);
GUEST_ENTRY_EU(0x001B6F78, func_001B6E60);
GUEST_ENTRY_EU(0x001B6F8C, func_001B6E60);
GUEST_ENTRY_EU(0x001B6FA0, func_001B6E60);
GUEST_ENTRY_EU(0x001B6FB4, func_001B6E60);
GUEST_ENTRY_EU(0x001B6FC8, func_001B6E60);
GUEST_ENTRY_EU(0x001B6FDC, func_001B6E60);
GUEST_ENTRY_EU(0x001B6FF0, func_001B6E60);
GUEST_ENTRY_EU(0x001B7004, func_001B6E60);
GUEST_ENTRY_EU(0x001B7018, func_001B6E60);
GUEST_ENTRY_EU(0x001B702C, func_001B6E60);
GUEST_ENTRY_EU(0x001B7040, func_001B6E60);
GUEST_ENTRY_EU(0x001B7054, func_001B6E60);
GUEST_ENTRY_EU(0x001B7068, func_001B6E60);
GUEST_ENTRY_EU(0x001B707C, func_001B6E60);
GUEST_ENTRY_EU(0x001B7090, func_001B6E60);
GUEST_ENTRY_EU(0x001B70A4, func_001B6E60);
GUEST_ENTRY_EU(0x001B70B8, func_001B6E60);
GUEST_ENTRY_EU(0x001B70CC, func_001B6E60);
GUEST_ENTRY_EU(0x001B70E0, func_001B6E60);
GUEST_ENTRY_EU(0x001B70F4, func_001B6E60);
GUEST_ENTRY_EU(0x001B7108, func_001B6E60);
GUEST_ENTRY_EU(0x001B711C, func_001B6E60);
GUEST_ENTRY_EU(0x001B7130, func_001B6E60);
GUEST_ENTRY_EU(0x001B7144, func_001B6E60);
GUEST_ENTRY_EU(0x001B7158, func_001B6E60);
GUEST_ENTRY_EU(0x001B716C, func_001B6E60);
GUEST_ENTRY_EU(0x001B7180, func_001B6E60);
GUEST_ENTRY_EU(0x001B7194, func_001B6E60);
GUEST_ENTRY_EU(0x001B71A8, func_001B6E60);
GUEST_ENTRY_EU(0x001B71BC, func_001B6E60);
GUEST_ENTRY_EU(0x001B71D0, func_001B6E60);
GUEST_ENTRY_EU(0x001B71E4, func_001B6E60);
GUEST_ENTRY_EU(0x001B71F8, func_001B6E60);
GUEST_ENTRY_EU(0x001B720C, func_001B6E60);
GUEST_ENTRY_EU(0x001B7220, func_001B6E60);
GUEST_ENTRY_EU(0x001B7234, func_001B6E60);
GUEST_ENTRY_EU(0x001B7248, func_001B6E60);
GUEST_ENTRY_EU(0x001B7254, func_001B6E60);

// The frame pass: every channel stepped with the frame time (the count read again each time).
GUEST_FUNCTION_EU(0x001B7260, 0x70, func_001B7260) {
    u32 manager = arg<0>(ctx);
    f32 time = arg_f<0>(ctx);
    // The second condition caps the loop at max_channels even if the guest's count is larger.
    for (s32 i = 0; i < ld<s32>(ctx, gs_channel_count) && (u32)i < StreamManager::max_channels; ++i) {
        poll(ctx);
        call(ctx, func_001B7DA0, self, stream_task_channel(ctx, manager, i), time);
    }
}

// Takes the manager apart from the inside out: the channels, then the array that points to them,
// then the record itself if the flags ask for it. A null manager is returned as it is.
GUEST_FUNCTION_EU(0x001B8660, 0xD0, func_001B8660) {
    u32 manager = arg<0>(ctx), flags = arg<1>(ctx);
    if (manager != 0) {
        StreamManager::table.set(ctx, manager, StreamManager::vt);
        for (s32 i = 0; i < ld<s32>(ctx, gs_channel_count) && (u32)i < StreamManager::max_channels; ++i) {
            poll(ctx);
            u32 slot = StreamManager::channels.get(ctx, manager) + 4 * (u32)i;
            u32 c = ld<u32>(ctx, slot);
            if (c != 0) {
                gs_delete(ctx, c, StreamChannel::table.offset, self);
                // The slot is cleared at once, so the array does not keep the address of a deleted
                // channel.
                st<u32>(ctx, slot, 0);
            }
        }
        // The array can go only after the loop, which reads the channel addresses from it.
        call(ctx, func_00100430, self, StreamManager::channels.get(ctx, manager));
        StreamManager::channels.set(ctx, manager, 0);
        gs_free_by_flags(ctx, manager, flags, self);
    }
    ret(ctx, manager);
}

}  // namespace guest
