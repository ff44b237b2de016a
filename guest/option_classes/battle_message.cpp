// The battle's announcement task: a screen layout with timeline scripts built from two resource
// entries, a voice playlist beside it, and for one kind a three-digit number with two sound cues.
// The playlist plays its stream files one after another, each cut at the next item's cue time.
#include "guest/frame_core/frame_core.h"
#include "guest/game_sound/game_sound.h"
#include "guest/option_classes/clash_choice.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

// Runs one announcement at a time through a step field: 0 is idle, 1 waits for loads and builds
// the layout, 3 fills in the number, 2 plays until layout and voice are done. func_0035C270
// allocates the playlist and resource table, then func_0035C080 starts a message and
// func_0035B7B0, called repeatedly, carries it on and returns to 0. func_0035C410 advances the
// playlist by its own state field, sharing the stream channel index with the task. func_0035BF40
// tells when another message may start, and func_0035C1D0 releases what was allocated.
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE(func_001002F0);     // heap option byte
GUEST_DECLARE(func_00100300);  // set it
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE(func_001004B0);     // free
GUEST_DECLARE_EU(func_002DCC30);  // ResourceTable constructor
GUEST_DECLARE_EU(func_002DCAB0);  // its entries
GUEST_DECLARE_EU(func_002DC560);  // handle release
GUEST_DECLARE_EU(func_002DC670);  // handle initialisation
GUEST_DECLARE_EU(func_002DC6A0);  // entry data
GUEST_DECLARE_EU(func_002DC180);  // menu-object build
GUEST_DECLARE_EU(func_002DC380);  // menu-object holder
GUEST_DECLARE_EU(func_002DC7B0);  // entry present
GUEST_DECLARE_EU(func_002DC7D0);  // table busy
GUEST_DECLARE_EU(func_002DC8B0);  // entry release
GUEST_DECLARE_EU(func_002DC950);  // entry load
GUEST_DECLARE_EU(func_0022B9A0);  // tracks ready
GUEST_DECLARE_EU(func_0022BA40);  // track rectangle
GUEST_DECLARE_EU(func_0022BAC0);  // track state
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // stream channel busy
GUEST_DECLARE2(func_001B8290, 0x001B8290, 0x001B9590);  // stream channel plays
GUEST_DECLARE_EU(func_001B7530);  // stream channel volume
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // stream start or fade in
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // stream stop or fade out
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // stream start on a free channel
GUEST_DECLARE_EU(func_0035C410);

namespace {

namespace BM = BattleMessageTask;
namespace PL = StreamPlaylist;
// Kind indexes the playlists (16 bytes each, four items of file and cue time) and the layout
// words, while the voice argument indexes the bases. Nothing checks the range: playlist 10 would
// begin at 0x004BBBC0, which is already the voice bases, so kinds must stay below 10.
constexpr u32 battle_message_playlists = 0x004BBB20, battle_message_voice_bases = 0x004BBBC0,
              battle_message_layouts = 0x004BBBE0, battle_message_record = 0x004BBC10;
constexpr u32 battle_message_common_file = 25;
// Byte offset of the vtable pointer inside the holder; the holder's first word is its task.
constexpr u32 battle_message_holder_vt = 40;

f32 battle_message_ft(GuestContext* ctx) { return ld_f(ctx, default_draw_step); }

u32 battle_message_stream_manager(GuestContext* ctx, u32 ra) {
    return SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, ra));
}
// The index is not checked here, so callers must rule out -1 first. Index 3 reads the word at
// channels + 12.
u32 battle_message_stream_channel(GuestContext* ctx, s32 index, u32 ra) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, battle_message_stream_manager(ctx, ra)) + 4 * (u32)index);
}
// A negative index means no channel and counts as not busy, which lets a playlist without a
// channel move on instead of waiting forever.
bool battle_message_channel_busy(GuestContext* ctx, s32 index, u32 ra) {
    return index >= 0 && (call(ctx, func_001B8110, ra, battle_message_stream_channel(ctx, index, ra)) & 0xFF) != 0;
}
bool battle_message_channel_plays(GuestContext* ctx, s32 index, u32 ra) {
    return index >= 0 && (call(ctx, func_001B8290, ra, battle_message_stream_channel(ctx, index, ra)) & 0xFF) != 0;
}

// Runs the allocations of a step with the heap option byte at 1.
struct BattleMessageHeapOption {
    GuestContext* ctx;
    u32 ra, old;
    // The old byte has to be read before the 1 is written, or the destructor would have nothing to
    // restore.
    BattleMessageHeapOption(GuestContext* c, u32 r) : ctx(c), ra(r), old(call(c, func_001002F0, r) & 0xFF) {
        call(c, func_00100300, r, 1u);
    }
    // Restores on early returns too, and nests: func_0035C080 holds one while func_0035C410 opens
    // another, so the inner one puts back 1 and the outer one the original value.
    ~BattleMessageHeapOption() { call(ctx, func_00100300, ra, old); }
};

// The loader takes the flags by guest address, so the byte lives in a stack frame that must last
// until the call returns.
void battle_message_load_entry(GuestContext* ctx, u32 table, u32 file, u8 flags, u32 index, u32 ra) {
    Frame f(ctx, 0x20);
    u32 at = f.at(0x10);
    st<u8>(ctx, at, flags);
    call(ctx, func_002DC950, ra, table, file, at, index);
}

// Used both at the end of a message and at teardown. Zeroing both fields makes a second call
// harmless, and a zero holder is what func_0035BF10 reads as no layout.
void battle_message_release_menu_object(GuestContext* ctx, u32 t, u32 ra) {
    u32 h = BM::handle.get(ctx, t);
    if (h != 0) {
        call(ctx, func_002DC560, ra, h);
        call(ctx, func_001004B0, ra, h);
    }
    u32 holder = BM::holder.get(ctx, t);
    if (holder != 0) vcall(ctx, holder, battle_message_holder_vt, 8, ra, 1u);
    BM::handle.set(ctx, t, 0);
    BM::holder.set(ctx, t, 0);
}

// The number on tracks 0 to 11 (hundreds, tens, ones; four tracks each) and its frame track.
void battle_message_number(GuestContext* ctx, u32 holder, u32 n, u32 ra) {
    // Only the last three digits count: 305 gives 3, 0, 5 and 1042 gives 0, 4, 2.
    u32 digits[3] = {(n % 1000) / 100, (n % 100) / 10, n % 10};
    // Leading zeros are hidden, but a zero after a shown hundreds digit stays, so 305 keeps its
    // middle 0. The ones digit is shown even for 0.
    bool shown[3] = {digits[0] != 0, digits[0] != 0 || digits[1] != 0, true};
    Frame f(ctx, 0x20);
    u32 rect = f.at(0x10);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        // The digit images lie five to a row, each 48 by 88. Digit 7 is column 2, row 1: left 96,
        // top 88, right 144, bottom 176.
        f32 left = (f32)(digits[i] % 5) * 48.0f, top = (f32)(digits[i] / 5) * 88.0f;
        st_f(ctx, rect, left);
        st_f(ctx, rect + 4, top);
        st_f(ctx, rect + 8, fadd(left, 48.0f));
        st_f(ctx, rect + 12, fadd(top, 88.0f));
        for (u32 k = 0; k < 4; ++k) {  // no poll: four tracks
            // A shown digit only gets its rectangle and its track state is left alone, so this
            // relies on the layout being freshly built for each message. A hidden digit has all
            // four tracks set to state 0.
            if (shown[i]) call(ctx, func_0022BA40, ra, holder, rect, 4 * i + k);
            else call(ctx, func_0022BAC0, ra, holder, 4 * i + k, 0u);
        }
    }
    // One frame track is switched on by digit count: 17 for one digit, 18 for two, 19 for three.
    // The other two are not touched.
    call(ctx, func_0022BAC0, ra, holder, shown[0] ? 19u : shown[1] ? 18u : 17u, 1u);
}

}  // namespace

GUEST_FUNCTION_EU(0x0035C3A0, 0x70, func_0035C3A0) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    Task::vtable.set(ctx, t, BM::vt_main);
    Task::vt_items.set(ctx, t, BM::vt_items);
    Task::vt_links.set(ctx, t, BM::vt_links);
    BM::release_request.set(ctx, t, 0);
    BM::sound_bank.set(ctx, t, 0);
    // Relies on holder to playlist being six adjacent words; moving a field in that range changes
    // what is cleared here and in func_0035C1D0.
    for (u32 off = BM::holder.offset; off <= BM::playlist.offset; off += 4) st<u32>(ctx, t + off, 0);  // no poll: six words
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x0035C310, 0x90, func_0035C310) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t != 0) {
        // The table pointers are set back first, so the virtual call below uses this class's entry
        // even when a derived object is being destroyed.
        Task::vtable.set(ctx, t, BM::vt_main);
        Task::vt_items.set(ctx, t, BM::vt_items);
        Task::vt_links.set(ctx, t, BM::vt_links);
        vcall(ctx, t, Task::vtable.offset, 76, self);
        call(ctx, func_00139F30, self, t, 0u);
        // The flag is a signed halfword: 1 frees the memory, while 0 or 0xFFFF leaves it to the
        // caller.
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x0035C270, 0xA0, func_0035C270) {
    u32 t = arg<0>(ctx);
    BattleMessageHeapOption heap(ctx, self);
    BM::step.set(ctx, t, 0);
    u32 pl = call(ctx, func_00100670, self, PL::size);
    // func_0035BF40 reads the channel before any message has started, so it must already say
    // "none". The other playlist fields are filled by func_0035C080.
    if (pl != 0) PL::channel.set(ctx, pl, -1);
    BM::playlist.set(ctx, t, pl);
    u32 table = call(ctx, func_00100670, self, 12u);
    if (table != 0) {
        call(ctx, func_002DCC30, self, table);
        call(ctx, func_002DCAB0, self, table, 8u);
    }
    BM::table.set(ctx, t, table);
    BM::release_request.set(ctx, t, 0);
}

GUEST_FUNCTION_EU(0x0035C1D0, 0xA0, func_0035C1D0) {
    u32 t = arg<0>(ctx);
    u32 table = BM::table.get(ctx, t);
    if (table != 0) vcall(ctx, table, 8, 8, self, 1u);
    battle_message_release_menu_object(ctx, t, self);
    call(ctx, func_001004B0, self, BM::playlist.get(ctx, t));
    for (u32 off = BM::holder.offset; off <= BM::playlist.offset; off += 4) st<u32>(ctx, t + off, 0);  // no poll: six words
}

// $a1 the kind, $a2 a word kept, $a3 the layout word, $t0 the voice-file base.
GUEST_FUNCTION_EU(0x0035C080, 0x150, func_0035C080) {
    u32 t = arg<0>(ctx), kind = arg<1>(ctx) & 0xFFFF, voice = arg<4>(ctx);
    u32 word = arg<2>(ctx), layout = arg<3>(ctx);
    BattleMessageHeapOption heap(ctx, self);
    // Call this only at step 0. Step 1 overwrites the handle and holder without releasing them,
    // and the playlist reset below forgets its current channel.
    BM::step.set(ctx, t, 1);
    BM::kind.set(ctx, t, (u16)kind);
    BM::word100.set(ctx, t, word);
    BM::layout_word.set(ctx, t, layout);
    u32 pl = BM::playlist.get(ctx, t);
    if (pl != 0) {
        PL::state.set(ctx, pl, 0);
        PL::channel.set(ctx, pl, -1);
        PL::file_base.set(ctx, pl, ld<u32>(ctx, battle_message_voice_bases + 4 * voice));
        PL::passed.set(ctx, pl, 0);
        PL::timer.set(ctx, pl, 0.0f);
        PL::item.set(ctx, pl, battle_message_playlists + 16 * kind);
        // This first call begins loading the first voice file at once, alongside the resources.
        // The playlist is not stepped again until step 2, so its timer stands still during
        // loading.
        call(ctx, func_0035C410, self, pl);
    }
    u32 table = BM::table.get(ctx, t);
    if (table != 0) {
        // Entry 0 holds the file common to all kinds and stays loaded between messages; entry 1 is
        // replaced each time because the layout file depends on the kind.
        if (call(ctx, func_002DC7B0, self, table, 0u) == 0) battle_message_load_entry(ctx, table, battle_message_common_file, 1, 0, self);
        call(ctx, func_002DC8B0, self, table, 1u);
        battle_message_load_entry(ctx, table, ld<u32>(ctx, battle_message_layouts + 4 * kind), 2, 1, self);
    }
}

// With a bank of 0 the number's sound cues are skipped and their timer does not advance.
GUEST_FUNCTION_EU(0x0035BEF0, 0x10, func_0035BEF0) { BM::sound_bank.set(ctx, arg<0>(ctx), arg<1>(ctx)); }
// Read once, in step 3, so it must be set before the layout's tracks are ready; starting a message
// does not reset it.
GUEST_FUNCTION_EU(0x0035BF00, 0x10, func_0035BF00) { BM::number.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx)); }
// Acted on only at step 0, so a request made during a message waits until that message ends.
GUEST_FUNCTION_EU(0x0035C070, 0x10, func_0035C070) { BM::release_request.set(ctx, arg<0>(ctx), (u8)arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x0035BF10, 0x30, func_0035BF10) {
    u32 t = arg<0>(ctx);
    u32 holder = BM::holder.get(ctx, t);
    // Without a layout the answer is 1 except in step 1, where the layout is still to be built and
    // the message must not pass for finished.
    if (holder == 0) return ret(ctx, BM::step.get(ctx, t) != 1 ? 1 : 0);
    ret(ctx, Task::state.get(ctx, ld<u32>(ctx, holder)) == Task::ended ? 1 : 0);
}

GUEST_FUNCTION_EU(0x0035BF40, 0x130, func_0035BF40) {
    u32 t = arg<0>(ctx);
    if (BM::step.get(ctx, t) != 0) return ret(ctx, 0);
    u32 table = BM::table.get(ctx, t);
    if (table != 0 && call(ctx, func_002DC7D0, self, table, -1) != 0) return ret(ctx, 0);
    u32 pl = BM::playlist.get(ctx, t);
    if (pl != 0) {
        s32 ch = PL::channel.get(ctx, pl);
        // Even at step 0 the voice channel is checked, so a new message cannot start over a stream
        // still loading or playing.
        if (battle_message_channel_busy(ctx, ch, self) || battle_message_channel_plays(ctx, ch, self)) return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0035B7B0, 0x740, func_0035B7B0) {
    u32 t = arg<0>(ctx);
    u32 table = BM::table.get(ctx, t), pl = BM::playlist.get(ctx, t);
    u16 step = BM::step.get(ctx, t);
    if (step == 0) {
        if (BM::release_request.get(ctx, t) == 0) return;
        if (table != 0) {
            // Drops the common file as well, so the next message loads both entries again.
            call(ctx, func_002DC8B0, self, table, 0u);
            call(ctx, func_002DC8B0, self, table, 1u);
        }
        BM::release_request.set(ctx, t, 0);
    } else if (step == 1) {
        // Both the resources and the first voice file must have arrived before the layout is
        // built, so picture and voice can start together.
        if (table != 0 && call(ctx, func_002DC7D0, self, table, -1) != 0) return;
        if (pl != 0 && battle_message_channel_busy(ctx, PL::channel.get(ctx, pl), self)) return;
        BattleMessageHeapOption heap(ctx, self);
        u32 h = call(ctx, func_00100670, self, 4u);
        if (h != 0) call(ctx, func_002DC670, self, h, 4u);
        BM::handle.set(ctx, t, h);
        // If the handle or table is null the holder stays 0, and step 2 then lasts only as long as
        // the voice plays.
        u32 holder = 0;
        if (h != 0 && table != 0) {
            u32 layout = call(ctx, func_002DC6A0, self, table, 1u);
            u32 common = call(ctx, func_002DC6A0, self, table, 0u);
            call(ctx, func_002DC180, self, h, layout, common, BM::layout_word.get(ctx, t), battle_message_record);
            holder = call(ctx, func_002DC380, self, h, 0u);
        }
        BM::holder.set(ctx, t, holder);
        if (holder != 0) call(ctx, func_0013A470, self, t, ld<u32>(ctx, holder));
        BM::timer.set(ctx, t, 0.0f);
        BM::step.set(ctx, t, BM::kind.get(ctx, t) == BM::number_kind ? 3 : 2);
    } else if (step == 3) {
        BM::cue.set(ctx, t, 0);
        BM::cue_timer.set(ctx, t, 0.0f);
        u32 holder = BM::holder.get(ctx, t);
        if (holder != 0) {
            // Tracks 0, 4 and 8 are the first of each digit's four. If one is not ready the step
            // stays at 3 and the whole check is repeated on the next call.
            for (u32 track = 0; track <= 8; track += 4) {  // no poll: three tracks
                if (call(ctx, func_0022B9A0, self, holder, track) == 0) return;
            }
            battle_message_number(ctx, holder, BM::number.get(ctx, t), self);
        }
        BM::step.set(ctx, t, 2);
    } else if (step == 2) {
        u32 holder = BM::holder.get(ctx, t);
        bool busy = holder != 0 && Task::state.get(ctx, ld<u32>(ctx, holder)) != Task::ended;
        if (pl != 0) {
            // Stepped before the channel is tested, so that a change made in this call is seen by
            // the busy check.
            call(ctx, func_0035C410, self, pl);
            if (battle_message_channel_plays(ctx, PL::channel.get(ctx, pl), self)) busy = true;
        }
        f32 ft = battle_message_ft(ctx);
        u16 kind = BM::kind.get(ctx, t);
        u32 bank = BM::sound_bank.get(ctx, t);
        if (kind == 0) BM::timer.set(ctx, t, fadd(BM::timer.get(ctx, t), ft));
        if (kind == BM::number_kind && bank != 0) {
            f32 timer = fadd(BM::cue_timer.get(ctx, t), ft);
            BM::cue_timer.set(ctx, t, timer);
            u16 cue = BM::cue.get(ctx, t);
            // The timer is not reset between cues, and both limits are strict: with a step of 1.0,
            // sound 39 comes at 6 and sound 36 at 41. At cue 2 neither case matches, so each
            // sounds once per message.
            if ((cue == 0 && timer > 5.0f) || (cue == 1 && timer > 40.0f)) {
                BM::cue.set(ctx, t, (u16)(cue + 1));
                call(ctx, func_001B5FF0, self, bank, cue == 0 ? 39u : 36u, 127u, 64u);
            }
        }
        if (busy) return;
        battle_message_release_menu_object(ctx, t, self);
        BM::step.set(ctx, t, 0);
    }
}

GUEST_FUNCTION_EU(0x0035C6D0, 0x10, func_0035C6D0) {
    // Entry for callers holding a pointer 4 bytes into the object: it moves back to the start and
    // jumps on, leaving the flags argument as it was. The next function does the same for 24
    // bytes.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_0035C310);
}
GUEST_FUNCTION_EU(0x0035C6E0, 0x10, func_0035C6E0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_0035C310);
}

// One step of a playlist.
GUEST_FUNCTION_EU(0x0035C410, 0x2C0, func_0035C410) {
    u32 pl = arg<0>(ctx);
    u32 item = PL::item.get(ctx, pl);
    // A cue time of 0 is met at once, since the timer starts at 0.
    bool cued = !(PL::timer.get(ctx, pl) < (f32)ld<u16>(ctx, item + 2));
    bool at_end = ld<u16>(ctx, item) == PL::end_item;
    s32 ch = PL::channel.get(ctx, pl);
    u32 state = PL::state.get(ctx, pl);
    if (state == 2) {
        if (cued) {
            // The item moves on as its file starts, so in state 0 it already names the following
            // file while the channel still plays the earlier one.
            PL::item.set(ctx, pl, item + 4);
            PL::passed.set(ctx, pl, PL::passed.get(ctx, pl) + 1);
            if (ch >= 0) {
                call(ctx, func_001B7530, self, battle_message_stream_manager(ctx, self), (u32)ch, 1.0f);
                call(ctx, func_001B84F0, self, battle_message_stream_channel(ctx, ch, self), 0u, 0.0f);
            }
            PL::state.set(ctx, pl, 0);
        }
    } else if (state == 1) {
        if (!battle_message_channel_busy(ctx, ch, self)) PL::state.set(ctx, pl, 2);
    } else if (state == 0) {
        // The channel is given up when its file has finished or the next item's cue is reached:
        // with a next cue of 90, the current file is cut at 90. An end item's cue is ignored, so
        // the last file plays out.
        if (ch != -1 && (!battle_message_channel_plays(ctx, ch, self) || (cued && !at_end))) {
            if (ch >= 0) {
                Frame f(ctx, 0x20);
                u32 zero = f.at(0x10);
                st_f(ctx, zero, 0.0f);
                call(ctx, func_001B8300, self, battle_message_stream_channel(ctx, ch, self), zero);
            }
            PL::channel.set(ctx, pl, -1);
            // Lets the next block start the following file, or finish the list, in this same call.
            ch = -1;
        }
        if (ch == -1) {
            if (!at_end) {
                BattleMessageHeapOption heap(ctx, self);
                u32 file = ld<u16>(ctx, item) + PL::file_base.get(ctx, pl);
                // If this yields -1, states 1 and 2 still run their course, and the item passes
                // silently at its cue time.
                PL::channel.set(ctx, pl, (s32)call(ctx, func_001B76E0, self, battle_message_stream_manager(ctx, self), file));
                PL::state.set(ctx, pl, 1);
            } else {
                // No branch handles state 3, so the playlist rests there until func_0035C080
                // resets it.
                PL::state.set(ctx, pl, 3);
            }
        }
    }
    // Advances in every state, so cue times count from the start of the playlist, not from the
    // previous item, and a slow load does not push later cues back.
    PL::timer.set(ctx, pl, fadd(PL::timer.get(ctx, pl), ld_f(ctx, default_draw_step)));
}

}  // namespace guest
