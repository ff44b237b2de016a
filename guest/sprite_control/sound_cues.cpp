// Sound cues: timed cue lists of effects and streams, a scene's own sound-effect banks, and the
// stream cue that follows one music or voice stream on its channel.
#include "guest/frame_core/frame_core.h"
#include "guest/game_sound/game_sound.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00100430);     // release an array block
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_001022C0);     // array delete
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE_EU(func_001B5E20);  // a bank's stop of every voice
GUEST_DECLARE_EU(func_001B5E90);  // stop an effect
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // play an effect
GUEST_DECLARE2(func_001B60C0, 0x001B60C0, 0x001B74F0);  // a bank's load step
GUEST_DECLARE2(func_001B62D0, 0x001B62D0, 0x001B7700);  // open a bank file
GUEST_DECLARE_EU(func_001B7530);  // a channel's volume, music level
GUEST_DECLARE2(func_001B75B0, 0x001B75B0, 0x001B88B0);  // a channel's volume, voice level
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // queue a file on a channel
GUEST_DECLARE_EU(func_001B79A0);  // the channel holding a file
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // channel still preparing
GUEST_DECLARE2(func_001B8190, 0x001B8190, 0x001B9490);  // channel ended and reset
GUEST_DECLARE2(func_001B8290, 0x001B8290, 0x001B9590);  // channel playing
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // stop a channel with a fade
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // start a channel
GUEST_DECLARE2(func_00313270, 0x00313270, 0x00318020);  // run one cue

namespace {

// European address of a table of signed words, one bank file per mask bit; a negative entry ends
// it before 32 if the table is shorter.
constexpr u32 sound_bank_table = 0x004FFED0;
constexpr u32 sound_bank_dtor = 0x001B6550;

u32 sound_manager(GuestContext* ctx, u32 self) { return SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, self)); }
// The index is not checked, so callers pass one only after finding it to be 0 or higher; a
// negative lookup result must not reach this.
u32 sound_channel(GuestContext* ctx, u32 self, s32 i) {
    return ld<u32>(ctx, StreamManager::channels.get(ctx, sound_manager(ctx, self)) + 4 * (u32)i);
}
// Unlike the channel pointers, the serials lie inside the manager itself, so this adds an offset
// instead of following a pointer. A stream cue compares the value with the one it saved to learn
// whether its channel has since been given away.
s32 sound_serial(GuestContext* ctx, u32 self, s32 i) {
    return ld<s32>(ctx, sound_manager(ctx, self) + StreamManager::serials + 4 * (u32)i);
}
// Stops a channel at once or with the fade in seconds, through a float on the stack.
void sound_stop_channel(GuestContext* ctx, u32 self, u32 channel, f32 fade) {
    Frame f(ctx, 0x20);
    u32 at = f.at(0x10);
    st_f(ctx, at, fade);
    call(ctx, func_001B8300, self, channel, at);
}

// One cue of both releases; the Japanese start gives two files the music level.
u32 sound_run_cue(GuestContext* ctx, u32 self, u32 list, u32 cue, bool music_files) {
    // The top two bits choose the action; the rest is either effect fields or a 30-bit file
    // number. For example, 0x0800FF40 is action 0, handle slot 1, sound 3, volume 126 and pan 64.
    u32 w = SoundCue::command.get(ctx, cue);
    u32 bank = SoundCueList::bank.get(ctx, list);
    // Only actions 0 and 1 use this address. For stream cues bits 27 to 29 belong to the file
    // number, so the slot computed here means nothing and must not be touched.
    u32 slot = list + SoundCueList::handles + 4 * ((w >> 27) & 7);
    switch (w >> 30) {
    case 0:
        // The new handle overwrites the slot's old one, after which no stop cue can reach the
        // earlier effect. Effects that must be stopped separately need different slots.
        st<u32>(ctx, slot, call(ctx, func_001B5FF0, self, bank, (w >> 14) & 0x1FFF, (w >> 7) & 0x7F, w & 0x7F));
        return 1;
    // Starting or rewinding a list does not clear the handles, so a table has to play into a slot
    // before it stops that slot.
    case 1: call(ctx, func_001B5E90, self, bank, ld<u32>(ctx, slot), 0u); return 1;
    case 2: {
        s32 r = (s32)call(ctx, func_001B79A0, self, sound_manager(ctx, self), w & 0x3FFFFFFF);
        // Returning 0 leaves the cue as the list's next one, to be tried again on the following
        // step. That covers both a file on no channel yet and one whose channel is still
        // preparing.
        if (r < 0) return 0;
        if (call(ctx, func_001B8110, self, sound_channel(ctx, self, r)) != 0) return 0;
        s32 file = StreamChannel::file.get(ctx, sound_channel(ctx, self, r));
        bool music = music_files && (file == 12831 || file == 12832);
        call(ctx, music ? func_001B7530 : func_001B75B0, self, sound_manager(ctx, self), (u32)r, 1.0f);
        call(ctx, func_001B84F0, self, sound_channel(ctx, self, r), 0u, 0.0f);
        return 1;
    }
    default: {
        s32 r = (s32)call(ctx, func_001B79A0, self, sound_manager(ctx, self), w & 0x3FFFFFFF);
        // A file that is on no channel has nothing to stop, and the cue still counts as done;
        // returning 0 would hold up every later cue in the list.
        if (r >= 0) sound_stop_channel(ctx, self, sound_channel(ctx, self, r), 0.0f);
        return 1;
    }
    }
}

}  // namespace

// ---- Timed cue lists ---------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x003136A0, 0x20, func_003136A0) {
    // Attaches a bank and a cue table and rewinds the list, leaving it running. The bank may be 0,
    // which the readiness test accepts.
    u32 list = arg<0>(ctx);
    SoundCueList::bank.set(ctx, list, arg<1>(ctx));
    SoundCueList::table.set(ctx, list, arg<2>(ctx));
    SoundCueList::next_prepare.set(ctx, list, 0);
    SoundCueList::next_run.set(ctx, list, 0);
    SoundCueList::elapsed.set(ctx, list, 0.0f);
    SoundCueList::stopped.set(ctx, list, 0);
}

// Rewinds to the first cue but keeps the bank, the table and whatever is already sounding. A
// non-zero second argument leaves the list frozen, because the step then returns before it adds
// any time.
GUEST_FUNCTION_EU(0x00313680, 0x20, func_00313680) {
    u32 list = arg<0>(ctx);
    SoundCueList::next_prepare.set(ctx, list, 0);
    SoundCueList::next_run.set(ctx, list, 0);
    SoundCueList::elapsed.set(ctx, list, 0.0f);
    SoundCueList::stopped.set(ctx, list, (u8)arg<1>(ctx));
}

// The step: due cues in table order, streams prepared ahead, ended channels reset.
GUEST_FUNCTION_EU(0x00313460, 0x220, func_00313460) {
    u32 list = arg<0>(ctx);
    // A stopped list also skips the channel sweep at the end of the step, not just its own cues.
    if (SoundCueList::stopped.get(ctx, list) != 0) return;
    f32 elapsed = fadd(SoundCueList::elapsed.get(ctx, list), arg_f<0>(ctx));
    SoundCueList::elapsed.set(ctx, list, elapsed);
    u32 table = SoundCueList::table.get(ctx, list);
    // Times must rise through the table, since the first cue that is not yet due ends the pass.
    // With times 0.0, 0.5, 0.5, 2.0 and -1.0, a step from 0.4 to 0.6 runs both cues at 0.5 and
    // waits at 2.0. The index never moves past the negative time, so a finished list stays
    // finished.
    for (;;) {
        poll(ctx);
        u32 cue = table + SoundCue::size * (u32)SoundCueList::next_run.get(ctx, list);
        f32 t = SoundCue::time.get(ctx, cue);
        if (t < 0.0f || t > SoundCueList::elapsed.get(ctx, list)) break;
        // A refused cue keeps its place while the elapsed time goes on, so cues held up behind it
        // can all run in the same step once it succeeds.
        if (call(ctx, func_00313270, self, list, cue) == 0) break;
        SoundCueList::next_run.set(ctx, list, SoundCueList::next_run.get(ctx, list) + 1);
    }
    // This pass ignores due times and runs ahead to queue the files of coming start cues. As it
    // follows the run pass, a stream cue at time 0.0 whose file is on no channel yet can start on
    // the next step at the earliest.
    for (;;) {
        poll(ctx);
        u32 cue = table + SoundCue::size * (u32)SoundCueList::next_prepare.get(ctx, list);
        if (SoundCue::time.get(ctx, cue) < 0.0f) break;
        u32 w = SoundCue::command.get(ctx, cue);
        if ((w >> 30) == 2) {
            u32 file = w & 0x3FFFFFFF;
            s32 r = (s32)call(ctx, func_001B79A0, self, sound_manager(ctx, self), file);
            // Three results matter: 0 or higher means the file already has a channel, -1 leaves
            // the index here for another try next step, and -2 or lower queues the file and moves
            // on.
            if (r == -1) break;
            if (r <= -2) call(ctx, func_001B76E0, self, sound_manager(ctx, self), file);
        }
        SoundCueList::next_prepare.set(ctx, list, SoundCueList::next_prepare.get(ctx, list) + 1);
    }
    // The sweep covers every channel in the count, whichever list or stream cue started it.
    for (s32 i = 0; i < ld<s32>(ctx, gs_channel_count); ++i) {
        poll(ctx);
        u32 channel = sound_channel(ctx, self, i);
        if (call(ctx, func_001B8190, self, channel) != 0) sound_stop_channel(ctx, self, channel, 0.0f);
    }
}

// The result is 1 when the list may move on and 0 when it must offer the same cue again.
GUEST_FUNCTION_EU(0x00313270, 0x1F0, func_00313270) { ret(ctx, sound_run_cue(ctx, self, arg<0>(ctx), arg<1>(ctx), false)); }
GUEST_FUNCTION_JP(0x00318020, 0x220, func_00313270) { ret(ctx, sound_run_cue(ctx, self, arg<0>(ctx), arg<1>(ctx), true)); }

// Returns 1 when there is no bank or its load step reports 0, and 0 while loading goes on. Each
// call performs a load step, so it is more than a query.
GUEST_FUNCTION_EU(0x003131C0, 0x40, func_003131C0) {
    u32 bank = SoundCueList::bank.get(ctx, arg<0>(ctx));
    ret(ctx, bank == 0 || call(ctx, func_001B60C0, self, bank) == 0 ? 1 : 0);
}

// Tells whether a file is playing. The value named cue is a file number, passed to the same lookup
// the stream commands use; the first argument is not read.
GUEST_FUNCTION_EU(0x00313200, 0x70, func_00313200) {
    u32 cue = arg<1>(ctx);  // taken before the manager's call
    s32 r = (s32)call(ctx, func_001B79A0, self, sound_manager(ctx, self), cue);
    if (r < 0) return ret(ctx, 0);
    ret(ctx, call(ctx, func_001B8290, self, sound_channel(ctx, self, r)) & 0xFF);
}

// ---- Sound bank sets ---------------------------------------------------------------------------

namespace {
u32 sound_bank_of(GuestContext* ctx, u32 set, s32 number) {
    // Bank numbers start at 1, and the number must belong to a bank chosen by the mask, since an
    // absent one maps to -1. With mask 0x0A, number 4 reads map entry 3, which holds 1, and gives
    // the bank 76 bytes into the array.
    s32 index = ld<s32>(ctx, SoundBankSet::map.get(ctx, set) + 4 * (u32)(number - 1));
    return SoundBankSet::banks.get(ctx, set) + SoundBank::size_of * (u32)index;
}
}  // namespace

GUEST_FUNCTION2(0x00313AC0, 0x10, 0x00318900, 0x10, func_00313AC0) {
    u32 set = arg<0>(ctx);
    // A zero banks pointer marks the set as empty. The count is not set here, which works because
    // its readers test the pointer first.
    SoundBankSet::banks.set(ctx, set, 0);
    SoundBankSet::map.set(ctx, set, 0);
    ret(ctx, set);
}

// Banks of the table entries whose mask bits are set, each opened and loading.
// The Japanese copy reads a bank table and passes the bank destructor, whose Japanese places are
// not given: it stops at the table.
GUEST_FUNCTION2(0x00313930, 0x190, 0x00318770, 0x190, func_00313930) {
    u32 set = arg<0>(ctx), mask = arg<1>(ctx);
    // 128 bytes hold 32 words, one for each mask bit.
    u32 map = call(ctx, func_00100530, self, 128u);
    if (map == 0) fatal(ctx, "sound bank set: no memory for its 128-byte bank map (func_00313930)");
    SoundBankSet::map.set(ctx, set, map);
    SoundBankSet::count.set(ctx, set, 0);
    const u32 table = eu_data(ctx, sound_bank_table, "the sound bank files");
    // Gives the chosen banks consecutive indices in table order. Mask 0x0D over four entries
    // writes 0, -1, 1, 2 and leaves the count at 3. Map words past the table's end are not
    // written.
    for (u32 i = 0; i < 32 && ld<s32>(ctx, table + 4 * i) >= 0; ++i) {
        poll(ctx);
        if ((mask >> i) & 1) {
            st<s32>(ctx, map + 4 * i, SoundBankSet::count.get(ctx, set));
            SoundBankSet::count.set(ctx, set, SoundBankSet::count.get(ctx, set) + 1);
        } else {
            st<s32>(ctx, map + 4 * i, -1);
        }
    }
    u32 n = (u32)SoundBankSet::count.get(ctx, set);
    // The request is 16 bytes more than the elements need: 244 bytes for three banks. The address
    // kept afterwards is the one array construction returns, and that is what the later delete
    // receives.
    u32 block = call(ctx, func_00100530, self, n * SoundBank::size_of + 16);
    u32 banks = 0;
    if (block != 0) {
        u32 dtor = eu_data(ctx, sound_bank_dtor, "the sound bank destructor");
        banks = call(ctx, func_00102580, self, block, (u32)SoundBank::ctor, dtor, SoundBank::size_of, n);
    }
    SoundBankSet::banks.set(ctx, set, banks);
    // Without memory for the banks the set stays empty and its other methods treat it so; the map
    // remains allocated until the release.
    if (banks == 0) return;
    u32 k = 0;
    for (u32 i = 0; i < 32 && ld<s32>(ctx, table + 4 * i) >= 0; ++i) {
        poll(ctx);
        if (((mask >> i) & 1) == 0) continue;
        // k advances only for set bits, which keeps it equal to the index the first loop stored in
        // the map. Both loops must keep the same end condition and order, or numbers would reach
        // the wrong bank.
        u32 bank = banks + SoundBank::size_of * k++;
        vcall(ctx, bank, 72, 12, self, 2u);
        call(ctx, func_001B62D0, self, bank, ld<u32>(ctx, table + 4 * i), (u32)-1);
    }
}

GUEST_FUNCTION_EU(0x003138F0, 0x40, func_003138F0) {
    u32 set = arg<0>(ctx);
    // The array delete gets the destructor so that each bank is torn down before the memory goes.
    // Zeroing the pointer afterwards makes the set read as empty, whatever the old count says.
    call(ctx, func_001022C0, self, SoundBankSet::banks.get(ctx, set), sound_bank_dtor);
    SoundBankSet::banks.set(ctx, set, 0);
    call(ctx, func_00100430, self, SoundBankSet::map.get(ctx, set));
    SoundBankSet::map.set(ctx, set, 0);
}

// Reports loading, the opposite sense of the cue list's test: 0 means ready or an empty set. A
// negative number asks about all banks and returns 1 at the first one still loading, so the banks
// after it get no load step in that call.
GUEST_FUNCTION2(0x00313820, 0xD0, 0x00318660, 0xD0, func_00313820) {
    u32 set = arg<0>(ctx);
    s32 number = arg<1, s32>(ctx);
    u32 banks = SoundBankSet::banks.get(ctx, set);
    if (banks == 0) return ret(ctx, 0);
    if (number >= 0) return ret(ctx, call(ctx, func_001B60C0, self, sound_bank_of(ctx, set, number)));
    for (s32 k = 0; k < SoundBankSet::count.get(ctx, set); ++k) {
        poll(ctx);
        if (call(ctx, func_001B60C0, self, banks + SoundBank::size_of * (u32)k) != 0) return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x00313770, 0xB0, 0x003185B0, 0xB0, func_00313770) {
    u32 set = arg<0>(ctx);
    s32 number = arg<1, s32>(ctx);
    // All arguments are taken before the calls below, which may overwrite the argument registers.
    u32 sound = arg<2>(ctx), volume = arg<3>(ctx), pan = arg<4>(ctx);
    u32 bank;
    // Number 0 means the system's shared bank, which can play even when the set is empty; other
    // numbers need the set's own banks.
    if (number == 0) {
        bank = SystemObject::sound_bank.get(ctx, call(ctx, func_00139590, self));
    } else {
        if (SoundBankSet::banks.get(ctx, set) == 0) return ret(ctx, 0);
        bank = sound_bank_of(ctx, set, number);
    }
    ret(ctx, call(ctx, func_001B5FF0, self, bank, sound, volume, pan));
}

GUEST_FUNCTION_EU(0x003136C0, 0xB0, func_003136C0) {
    u32 set = arg<0>(ctx);
    u32 n = (u32)cvt_w_s(arg_f<0>(ctx));
    // The shared bank is stopped before the test for an empty set, so a scene without banks of its
    // own still silences it.
    call(ctx, func_001B5E20, self, SystemObject::sound_bank.get(ctx, call(ctx, func_00139590, self)), n);
    u32 banks = SoundBankSet::banks.get(ctx, set);
    if (banks == 0) return;
    for (s32 k = 0; k < SoundBankSet::count.get(ctx, set); ++k) {
        poll(ctx);
        call(ctx, func_001B5E20, self, banks + SoundBank::size_of * (u32)k, n);
    }
}

// ---- Stream cues -------------------------------------------------------------------------------

namespace {

bool stream_cue_owns(GuestContext* ctx, u32 self, u32 cue) {
    s32 ch = StreamCue::channel.get(ctx, cue);
    // A channel number alone does not prove ownership. If the cue saved serial 17 for channel 2
    // and the manager now shows 18, the channel carries another request. The sign test comes first
    // to avoid reading a serial outside the array.
    return ch >= 0 && sound_serial(ctx, self, ch) == StreamCue::serial.get(ctx, cue);
}
void stream_cue_stop_now(GuestContext* ctx, u32 self, u32 cue) {
    sound_stop_channel(ctx, self, sound_channel(ctx, self, StreamCue::channel.get(ctx, cue)), 0.0f);
}

// The Japanese stop: at once, on the cue's channel whoever holds it now.
void stream_cue_stop_jp(GuestContext* ctx, u32 self, u32 cue) {
    if (StreamCue::channel.get(ctx, cue) >= 0) stream_cue_stop_now(ctx, self, cue);
    // Any pending file number is left alone, so the idle state queues it after the stop has
    // finished.
    StreamCue::state.set(ctx, cue, 3);
    StreamCue::stop_request.set(ctx, cue, 0);
}

// The step of both releases; the Japanese one honours the stop request and stops a stream that
// no longer plays itself, so that its ended event follows.
void stream_cue_step(GuestContext* ctx, u32 self, u32 cue, bool jp) {
    // Events last for one step only; a caller has to read them after this step and before the
    // next.
    StreamCue::events.set(ctx, cue, 0);
    s32 ch = StreamCue::channel.get(ctx, cue);
    // Each call makes at most one change of state. A new file set during state 2 first leads to 3,
    // then to 0 with the ended event once the channel is quiet, and is queued only on the step
    // after that.
    switch (StreamCue::state.get(ctx, cue)) {
    case 0: {
        s32 file = StreamCue::file.get(ctx, cue);
        if (file == 0) return;
        s32 r = (s32)call(ctx, func_001B76E0, self, sound_manager(ctx, self), (u32)file);
        StreamCue::channel.set(ctx, cue, r);
        // When no channel is given, the file number stays set and the request is repeated on the
        // next step.
        if (r < 0) return;
        StreamCue::serial.set(ctx, cue, sound_serial(ctx, self, r));
        StreamCue::state.set(ctx, cue, 1);
        // Clearing the request is what lets states 1 and 2 read a non-zero file as a newer request
        // that replaces this stream.
        StreamCue::file.set(ctx, cue, 0);
        return;
    }
    case 1:
        // While the channel prepares, neither a new file nor the Japanese stop request is acted
        // on; both wait for this test to pass.
        if (ch >= 0 && call(ctx, func_001B8110, self, sound_channel(ctx, self, ch)) != 0) return;
        if (jp && (StreamCue::stop_request.get(ctx, cue) != 0 || StreamCue::file.get(ctx, cue) != 0)) {
            return stream_cue_stop_jp(ctx, self, cue);
        }
        if (StreamCue::file.get(ctx, cue) != 0) {
            // A channel that now carries someone else's stream is left playing, but the cue still
            // passes through state 3.
            if (stream_cue_owns(ctx, self, cue)) stream_cue_stop_now(ctx, self, cue);
            StreamCue::state.set(ctx, cue, 3);
            return;
        }
        // With the flag clear, a prepared stream waits here, silent, until the flag is set or
        // another file is requested.
        if (StreamCue::auto_start.get(ctx, cue) == 0) return;
        if (ch >= 0) {
            call(ctx, func_001B7530, self, sound_manager(ctx, self), (u32)ch, 1.0f);
            call(ctx, func_001B84F0, self, sound_channel(ctx, self, ch), 0u, 0.0f);
        }
        StreamCue::state.set(ctx, cue, 2);
        StreamCue::events.set(ctx, cue, StreamCue::events.get(ctx, cue) | 1);
        return;
    case 2:
        if (jp) {
            if (StreamCue::stop_request.get(ctx, cue) != 0 || StreamCue::file.get(ctx, cue) != 0) {
                return stream_cue_stop_jp(ctx, self, cue);
            }
            if (ch < 0 || call(ctx, func_001B8290, self, sound_channel(ctx, self, ch)) == 0) {
                if (ch >= 0) stream_cue_stop_now(ctx, self, cue);
                StreamCue::state.set(ctx, cue, 3);
                return;
            }
            // The channel is playing but under another serial, so the cue lets go without stopping
            // it and without an ended event.
            if (!stream_cue_owns(ctx, self, cue)) StreamCue::state.set(ctx, cue, 0);
            return;
        }
        if (StreamCue::file.get(ctx, cue) != 0) {
            if (stream_cue_owns(ctx, self, cue)) stream_cue_stop_now(ctx, self, cue);
            StreamCue::state.set(ctx, cue, 3);
            return;
        }
        // In the European release a stream that finishes by itself returns straight to idle and
        // raises no ended event; that event comes only by way of state 3.
        if (ch < 0 || call(ctx, func_001B8190, self, sound_channel(ctx, self, ch)) != 0 || !stream_cue_owns(ctx, self, cue)) {
            StreamCue::state.set(ctx, cue, 0);
        }
        return;
    case 3:
        // Waits for the channel to fall silent, which lets a fade run out before the ended event
        // is raised.
        if (ch >= 0 && call(ctx, func_001B8290, self, sound_channel(ctx, self, ch)) != 0) return;
        StreamCue::events.set(ctx, cue, StreamCue::events.get(ctx, cue) | 2);
        StreamCue::state.set(ctx, cue, 0);
        return;
    default: return;
    }
}

void stream_cue_construct(GuestContext* ctx, u32 cue) {
    // Serial and events are not set here: the step clears the events first and saves a serial
    // whenever it is given a channel.
    StreamCue::state.set(ctx, cue, 0);
    StreamCue::auto_start.set(ctx, cue, 1);
    StreamCue::file.set(ctx, cue, 0);
    StreamCue::channel.set(ctx, cue, 0);
}

}  // namespace

GUEST_FUNCTION_EU(0x003131A0, 0x20, func_003131A0) {
    stream_cue_construct(ctx, arg<0>(ctx));
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_JP(0x00317F50, 0x20, func_003131A0) {
    stream_cue_construct(ctx, arg<0>(ctx));
    StreamCue::stop_request.set(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}

// Only records the request; the step acts on it. Passing file 0 with a non-zero flag releases a
// prepared stream that was waiting for its start, while file 0 during idle cancels a request not
// yet queued.
GUEST_FUNCTION2(0x00312E40, 0x10, 0x00317BF0, 0x10, func_00312E40) {
    u32 cue = arg<0>(ctx);
    StreamCue::file.set(ctx, cue, arg<1, s32>(ctx));
    StreamCue::auto_start.set(ctx, cue, (u8)arg<2>(ctx));
}

GUEST_FUNCTION_EU(0x00312DA0, 0xA0, func_00312DA0) {
    u32 cue = arg<0>(ctx);
    f32 fade = arg_f<0>(ctx);
    if (stream_cue_owns(ctx, self, cue)) sound_stop_channel(ctx, self, sound_channel(ctx, self, StreamCue::channel.get(ctx, cue)), fade);
    // State 3 is set even when the cue no longer owns a channel, so the ended event follows in
    // either case.
    StreamCue::state.set(ctx, cue, 3);
}
// Only leaves a request for the step to honour in state 1 or 2. The fade argument is not read, and
// the stop is then immediate.
GUEST_FUNCTION_JP(0x00317BE0, 0xC, func_00312DA0) { StreamCue::stop_request.set(ctx, arg<0>(ctx), 1); }

GUEST_FUNCTION_EU(0x00312E50, 0x340, func_00312E50) {
    if (entry == self + 0x324) return;  // the epilogue: nothing was saved on this path
    stream_cue_step(ctx, self, arg<0>(ctx), false);
}
// 0x00313174 is 0x00312E50 + 0x324, the address tested at the top of the function; entering there
// must not run a step.
GUEST_ENTRY_EU(0x00313174, func_00312E50);
GUEST_FUNCTION_JP(0x00317C00, 0x340, func_00312E50) { stream_cue_step(ctx, self, arg<0>(ctx), true); }

GUEST_FUNCTION2(0x00313190, 0x10, 0x00317F40, 0x10, func_00313190) {}

}  // namespace guest
