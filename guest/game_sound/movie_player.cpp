// The movie request layer over CRI's Sofdec player: the MovieManager with its engine thread that
// runs posted requests one at a time, the MovieWrapper around one player, the four request
// classes, and the frame record that receives a decoded frame.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
// Turns play, pause, stop and decode calls on a movie wrapper into request objects that one
// manager thread carries out. A posting call checks the player's state, takes a request from the
// engine's pool, counts it on the wrapper and queues it; the thread runs it through one of the
// manager's interfaces, whose handler calls the player, and then deletes it, which takes it off
// the count. Creating, feeding and destroying a player happen directly on the calling thread,
// under the ADX task's semaphore. The manager has to be set up and the wrapper's player created
// before a posting call has any effect.
constexpr u32 movie_player_level = 33, movie_player_threshold = 16;
// The player's operations this layer calls, by their slots in the player's table.
constexpr u32 movie_player_decode = 0x10, movie_player_destroy = 0x14, movie_player_stop = 0x1C,
              movie_player_status_slot = 0x20, movie_player_pause = 0x28, movie_player_volume = 0x2C;
// Each class's table is written twice: when a request is posted, and again at the start of its
// destructor.
constexpr u32 vt_movie_decode = 0x004DA4F0, vt_movie_pause = 0x004DA500, vt_movie_stop = 0x004DA510,
              vt_movie_start = 0x004DA520;

u32 movie_player_of(GuestContext* ctx, u32 wrapper) { return MovieWrapper::player.get(ctx, wrapper); }
// One operation of the player's table; a wrapper whose player could not be created skips them.
u32 movie_player_op(GuestContext* ctx, u32 wrapper, u32 slot, u32 self, u32 a1 = 0) {
    u32 player = movie_player_of(ctx, wrapper);
    // The 0 given here looks the same as a player status of 0, the state in which a movie may be
    // started, so the callers that read the status test the player first.
    if (player == 0) return 0;
    return vcall(ctx, player, MwPlayer::table.offset, slot, self, a1);
}
u32 movie_player_status(GuestContext* ctx, u32 wrapper, u32 self) {
    return movie_player_op(ctx, wrapper, movie_player_status_slot, self);
}
u32 movie_player_paused(GuestContext* ctx, u32 wrapper, u32 self) {
    // The player goes to the library unchecked; the callers in this layer make sure that it is not
    // 0.
    return call(ctx, func_0027C258, self, movie_player_of(ctx, wrapper));
}
// Posts a request of a class to the manager's interface at `target`; a missing pool node posts
// nothing.
void movie_player_post(GuestContext* ctx, u32 wrapper, u32 table, u32 target, u32 self) {
    // The manager pointer is not tested here; each posting operation has done so before it gets
    // this far.
    u32 manager = ld<u32>(ctx, gs_movie_manager_ptr);
    u32 r = call(ctx, func_002A9A30, self, MovieRequest::size_of);
    if (r == 0) {
        log_line("movie", "the engine's object pool has no node: a movie request is not posted");
        return;
    }
    engine_message_init(ctx, r, table, manager + target, MovieRequest::level, wrapper, self);
    // Counted before the request is queued: once queued, it may be run and destroyed by the
    // manager's thread at any moment, and its destructor lowers the same count.
    MovieWrapper::outstanding.set(ctx, wrapper, MovieWrapper::outstanding.get(ctx, wrapper) + 1);
    call(ctx, func_002AA9E0, self, manager, r);
}
bool movie_player_active(u32 status) { return status == 1 || status == 2; }
// A request's run: the target interface's handler with the wrapper.
void movie_player_run(GuestContext* ctx, u32 self) {
    u32 r = arg<0>(ctx);
    u32 target = EngineMessage::target.get(ctx, r);
    // The target is an interface inside the manager, so slot 12 of its table leads through a thunk
    // to the start, stop, pause or decode handler.
    ret(ctx, vcall(ctx, target, 0, 12, self, EngineMessage::argument.get(ctx, r)));
}
// A request's destructor: its table, one request fewer outstanding, the pooled node destroyed.
void movie_player_request_destroy(GuestContext* ctx, u32 table, u32 self) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    st<u32>(ctx, r, table);
    u32 wrapper = EngineMessage::argument.get(ctx, r);
    // This writes into the wrapper, so the wrapper's memory has to outlast the requests posted for
    // it; func_0029ECE0 tells when none are outstanding.
    MovieWrapper::outstanding.set(ctx, wrapper, MovieWrapper::outstanding.get(ctx, wrapper) - 1);
    call(ctx, func_002A9C30, self, r, 0u);
    // The node goes back with the same size it was taken with in movie_player_post.
    if (gs_frees(flags)) call(ctx, func_002A99F0, self, r, MovieRequest::size_of);
    ret(ctx, r);
}
// The player's file-source queries under the semaphore, as the entry needs them.
void movie_player_locked_entry(GuestContext* ctx, GuestFunction fn, u32 player, u32 a1, u32 a2, u32 self) {
    call(ctx, func_0029E030, self, gs_adx_task);
    call(ctx, fn, self, player, a1, a2);
    call(ctx, func_0029E020, self, gs_adx_task);
}
}  // namespace

// ---- The manager -----------------------------------------------------------------------------

// Movie system set-up: one manager, its thread started under the caller's engine thread.
GUEST_FUNCTION_EU(0x0029E550, 0x90, func_0029E550) {
    u32 owner = arg<0>(ctx);
    f32 rate = arg_f<0>(ctx);
    // There is one manager at a time: a second set-up changes nothing and returns 0.
    if (ld<u32>(ctx, gs_movie_manager_ptr) != 0) return ret(ctx, 0);
    u32 storage = call(ctx, func_00100670, self, MovieManager::size_of);
    u32 manager = 0;
    if (storage != 0) manager = call(ctx, func_0029E690, self, storage, owner, 4096u, rate);
    st<u32>(ctx, gs_movie_manager_ptr, manager);
    u32 parent = call(ctx, func_002AAB80, self);
    call(ctx, func_002AAA70, self, parent, manager);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0029E690, 0xC0, func_0029E690) {
    u32 m = arg<0>(ctx), owner = arg<1>(ctx), stack = arg<2>(ctx);
    f32 rate = arg_f<0>(ctx);
    call(ctx, func_002AAC90, self, m, owner, movie_player_level, stack);
    for (const auto& t : MovieManager::tables) st<u32>(ctx, m + t[0], t[1]);  // no poll: seven words
    u32 p = m + MovieManager::init_params;
    // The whole block is cleared first, so the words not set below reach the library as 0.
    for (u32 i = 0; i < 32; i += 4) st<u32>(ctx, p + i, 0);  // no poll: eight words
    st<u32>(ctx, p + 4, 1);
    st_f(ctx, p, rate);
    st<u32>(ctx, p + 8, 1);
    st<u32>(ctx, p + 12, 0);
    // The library is initialised while the manager is being constructed, so this is done before
    // func_0029E550 stores the manager pointer that the posting operations test.
    call(ctx, mwPlyInitSfdFx, self, p);
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x0029E5E0, 0xB0, func_0029E5E0) {
    u32 m = arg<0>(ctx), flags = arg<1>(ctx);
    if (m == 0) return ret(ctx, 0);
    for (const auto& t : MovieManager::tables) st<u32>(ctx, m + t[0], t[1]);  // no poll: seven words
    call(ctx, func_0027BBE8, self);
    // Flags of 0 go to the inner destructor; the caller's flags are used once, afterwards, to
    // decide whether the manager's memory is freed.
    call(ctx, func_002AABF0, self, m, 0u);
    gs_free_by_flags(ctx, m, flags, self);
    ret(ctx, m);
}
// Entered with a pointer to the part of the manager at offset 32; the thunk goes on to the
// destructor with the manager itself.
GUEST_FUNCTION_EU(0x0029F730, 0x10, func_0029F730) { gs_thunk(ctx, 32, func_0029E5E0); }

// The manager's thread: each request of level 16 or more is run and deleted, for ever.
GUEST_FUNCTION_EU(0x0029E4F0, 0x60, func_0029E4F0) {
    u32 m = arg<0>(ctx);
    for (;;) {
        poll(ctx);
        // The result is used without a null test, so this call is relied on to come back only with
        // a request in hand.
        u32 r = call(ctx, func_002AA8F0, self, m, movie_player_threshold);
        vcall(ctx, r, 0, 12, self);
        // Deleted only after its run, so a request still counts as outstanding while its handler
        // is working.
        gs_delete(ctx, r, 0, self);
    }
}

GUEST_FUNCTION_EU(0x0029E4E0, 0x10, func_0029E4E0) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x0029F740, 0x10, func_0029F740) { gs_thunk(ctx, 88, func_0029E4E0); }
GUEST_FUNCTION_EU(0x0029F750, 0x10, func_0029F750) { gs_thunk(ctx, MovieManager::start, func_0029E4E0); }
GUEST_FUNCTION_EU(0x0029F770, 0x10, func_0029F770) { gs_thunk(ctx, MovieManager::stop, func_0029E4E0); }
GUEST_FUNCTION_EU(0x0029F790, 0x10, func_0029F790) { gs_thunk(ctx, MovieManager::pause, func_0029E4E0); }
GUEST_FUNCTION_EU(0x0029F7B0, 0x10, func_0029F7B0) { gs_thunk(ctx, MovieManager::decode, func_0029E4E0); }
// A request's target is the manager's address plus one of these four offsets. The handlers behind
// them ignore their first argument and work on the second, the wrapper.
GUEST_FUNCTION_EU(0x0029F760, 0x10, func_0029F760) { gs_thunk(ctx, MovieManager::start, func_0029E490); }
GUEST_FUNCTION_EU(0x0029F780, 0x10, func_0029F780) { gs_thunk(ctx, MovieManager::stop, func_0029E430); }
GUEST_FUNCTION_EU(0x0029F7A0, 0x10, func_0029F7A0) { gs_thunk(ctx, MovieManager::pause, func_0029E3E0); }
GUEST_FUNCTION_EU(0x0029F7C0, 0x10, func_0029F7C0) { gs_thunk(ctx, MovieManager::decode, func_0029E360); }

// The handlers, on the manager's thread.
GUEST_FUNCTION_EU(0x0029E490, 0x50, func_0029E490) {
    u32 w = arg<1>(ctx), player = movie_player_of(ctx, w);
    if (player != 0) {
        call(ctx, mwPlyStartSeamless, self, player);
        // The loop flag is read when the request runs, not when it was posted, so a change made by
        // func_0029EF10 in between still counts. Without looping, seamless play is released
        // straight after the start.
        if (MovieWrapper::loop.get(ctx, w) == 0) call(ctx, mwPlyReleaseSeamless, self, player);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0029E430, 0x60, func_0029E430) {
    u32 w = arg<1>(ctx);
    movie_player_op(ctx, w, movie_player_stop, self);
    // Lifts a pause as well, so that a movie stopped while paused does not leave the player paused
    // for the next start.
    movie_player_op(ctx, w, movie_player_pause, self, 0u);
    // The stop request itself is still alive here and its destructor takes one more off, so with
    // nothing else queued the count goes from 1 to 0 and ends at -1.
    MovieWrapper::outstanding.set(ctx, w, 0);
    // Looping does not carry over to the next movie; it has to be switched on again through
    // func_0029EF10.
    MovieWrapper::loop.set(ctx, w, 0);
    MovieWrapper::half66.set(ctx, w, 0);
    MovieWrapper::half64.set(ctx, w, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0029E3E0, 0x50, func_0029E3E0) {
    u32 w = arg<1>(ctx);
    if (movie_player_of(ctx, w) != 0) {
        // One request class serves both pausing and resuming: the direction comes from the
        // player's state at this moment, not from the state when the request was posted. A result
        // other than 0 or 1 leaves the player alone.
        u32 p = movie_player_paused(ctx, w, self);
        if (p == 0) movie_player_op(ctx, w, movie_player_pause, self, 1u);
        else if (p == 1) movie_player_op(ctx, w, movie_player_pause, self, 0u);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0029E360, 0x80, func_0029E360) {
    ret(ctx, movie_player_op(ctx, arg<1>(ctx), movie_player_decode, self) != 0 ? 1 : 0);
}

// ---- Requests ---------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x0029F4B0, 0xA0, func_0029F4B0) {
    // Two guest routines share this function: the run at its start and the destructor 0x20 bytes
    // in. Entering at 0x0029F4D0, which is 0x0029F4B0 + 0x20, selects the destructor, and that
    // address has to be registered as an entry below. The other three request classes are laid out
    // the same way.
    if (entry == self + 0x20) return movie_player_request_destroy(ctx, vt_movie_decode, self);
    movie_player_run(ctx, self);
}
GUEST_ENTRY_EU(0x0029F4D0, func_0029F4B0);
GUEST_FUNCTION_EU(0x0029F550, 0xA0, func_0029F550) {
    if (entry == self + 0x20) return movie_player_request_destroy(ctx, vt_movie_pause, self);
    movie_player_run(ctx, self);
}
GUEST_ENTRY_EU(0x0029F570, func_0029F550);
GUEST_FUNCTION_EU(0x0029F5F0, 0xA0, func_0029F5F0) {
    if (entry == self + 0x20) return movie_player_request_destroy(ctx, vt_movie_stop, self);
    movie_player_run(ctx, self);
}
GUEST_ENTRY_EU(0x0029F610, func_0029F5F0);
GUEST_FUNCTION_EU(0x0029F690, 0xA0, func_0029F690) {
    if (entry == self + 0x20) return movie_player_request_destroy(ctx, vt_movie_start, self);
    movie_player_run(ctx, self);
}
GUEST_ENTRY_EU(0x0029F6B0, func_0029F690);

// ---- The wrapper ------------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x0029F370, 0xD0, func_0029F370) {
    u32 w = arg<0>(ctx), size = arg<1>(ctx);
    f32 time = arg_f<0>(ctx);
    MovieWrapper::player.set(ctx, w, 0);
    MovieWrapper::work.set(ctx, w, 0);
    MovieWrapper::outstanding.set(ctx, w, 0);
    MovieWrapper::table.set(ctx, w, MovieWrapper::vt);
    MovieWrapper::loop.set(ctx, w, 0);
    MovieWrapper::half66.set(ctx, w, 0);
    MovieWrapper::half64.set(ctx, w, 0);
    // The front of the wrapper is the parameter block that the library reads: the wrapper's own
    // address is passed to mwPlyCalcWorkCprmSfd and mwPlyCreateSofdec. The layout of these fields
    // is therefore fixed by the library.
    for (u32 i = 0; i < 48; i += 4) st<u32>(ctx, w + i, 0);  // no poll: twelve words
    MovieWrapper::cp_one.set(ctx, w, 1);
    st<u32>(ctx, w + 32, 0);
    MovieWrapper::cp_limit.set(ctx, w, 3);
    MovieWrapper::cp_width.set(ctx, w, ld<s32>(ctx, size));
    MovieWrapper::cp_height.set(ctx, w, ld<s32>(ctx, size + 4));
    // Passed on in thousandths: 25.0 becomes 25000.
    MovieWrapper::cp_time.set(ctx, w, cvt_w_s(fmul(time, 1000.0f)));
    MovieWrapper::cp_factor.set(ctx, w, (s32)call(ctx, func_0029E010, self, gs_adx_task));
    // Comes last because the size is worked out from the parameters filled in above; changing one
    // of them later would leave the stored size out of date.
    MovieWrapper::cp_work_size.set(ctx, w, (s32)call(ctx, mwPlyCalcWorkCprmSfd, self, w));
    ret(ctx, w);
}

// Lets a caller find out how large a work area of its own must be before handing it to
// func_0029F220.
GUEST_FUNCTION_EU(0x0029F2C0, 0x10, func_0029F2C0) { ret(ctx, MovieWrapper::cp_work_size.get(ctx, arg<0>(ctx))); }

// Create: the work area (the caller's, or one of its own), then the player under the semaphore.
GUEST_FUNCTION_EU(0x0029F220, 0xA0, func_0029F220) {
    u32 w = arg<0>(ctx), work = arg<1>(ctx);
    // A wrapper holds one player for its whole life; a second create is refused with 0.
    if (MovieWrapper::player.get(ctx, w) != 0) return ret(ctx, 0);
    if (work == 0) {
        u32 bytes = (u32)MovieWrapper::cp_work_size.get(ctx, w);
        work = gs_alloc_checked(ctx, func_00100670, AlignedBuffer::size_of, self, "func_0029F220");
        call(ctx, func_002AB430, self, work, bytes, 64u);
        if ((s32)bytes > 0 && AlignedBuffer::block.get(ctx, work) == 0)
            fatal(ctx, "func_0029F220: the game heap has no block of %u bytes for a movie player's work area", bytes);
    }
    // From here the wrapper owns the work area, even one supplied by the caller: its destructor
    // deletes it, so the caller must not.
    MovieWrapper::work.set(ctx, w, work);
    // Has to be set before mwPlyCreateSofdec, which reads the address from the parameter block.
    MovieWrapper::cp_work.set(ctx, w, AlignedBuffer::start.get(ctx, work));
    call(ctx, func_0029E030, self, gs_adx_task);
    u32 player = call(ctx, mwPlyCreateSofdec, self, w);
    MovieWrapper::player.set(ctx, w, player);
    call(ctx, func_0029E020, self, gs_adx_task);
    // A failed create leaves the work area with the wrapper for its destructor, and the other
    // operations find no player and do nothing.
    if (player == 0) {
        log_line("movie", "mwPlyCreateSofdec failed: the movie wrapper has no player");
        return ret(ctx, 0);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0029F150, 0xD0, func_0029F150) {
    u32 w = arg<0>(ctx), source = arg<1>(ctx);
    u32 player = movie_player_of(ctx, w);
    if (player == 0) return;
    s32 kind = gs_source_kind(ctx, source, self);
    if (kind == 1) {
        u32 v = gs_source_value(ctx, source, self);
        // The value packs two numbers: 0x00012305 gives 0x05 from the low byte and 0x0123 from the
        // 16 bits above it. The top byte is ignored.
        movie_player_locked_entry(ctx, mwPlyEntryAfs, player, v & 0xFF, (v >> 8) & 0xFFFF, self);
    } else if (kind == 0) {
        call(ctx, func_0029E030, self, gs_adx_task);
        call(ctx, mwPlyEntryFname, self, player, gs_source_value(ctx, source, self));
        call(ctx, func_0029E020, self, gs_adx_task);
    }
}

GUEST_FUNCTION_EU(0x0029F2D0, 0xA0, func_0029F2D0) {
    u32 w = arg<0>(ctx), flags = arg<1>(ctx);
    if (w == 0) return ret(ctx, 0);
    MovieWrapper::table.set(ctx, w, MovieWrapper::vt);
    if (movie_player_of(ctx, w) != 0) {
        call(ctx, func_0029E030, self, gs_adx_task);
        // The player goes before its work area, because it uses that memory until it is destroyed.
        movie_player_op(ctx, w, movie_player_destroy, self);
        call(ctx, func_0029E020, self, gs_adx_task);
    }
    u32 work = MovieWrapper::work.get(ctx, w);
    if (work != 0) gs_delete(ctx, work, AlignedBuffer::vtable.offset, self);
    gs_free_by_flags(ctx, w, flags, self);
    ret(ctx, w);
}

// The posting operations: each acts only in the play states its request belongs to.
GUEST_FUNCTION_EU(0x0029EFC0, 0x190, func_0029EFC0) {
    u32 w = arg<0>(ctx);
    if (ld<u32>(ctx, gs_movie_manager_ptr) == 0 || movie_player_of(ctx, w) == 0) return;
    u32 s = movie_player_status(ctx, w, self);
    if (movie_player_active(s)) {
        // Play on a paused movie posts the pause request, whose handler then resumes it. A movie
        // that is already running gets no request, and neither does a status above 2.
        if (movie_player_paused(ctx, w, self) == 1) movie_player_post(ctx, w, vt_movie_pause, MovieManager::pause, self);
    } else if (s == 0) {
        movie_player_post(ctx, w, vt_movie_start, MovieManager::start, self);
    }
}

GUEST_FUNCTION_EU(0x0029EE00, 0x110, func_0029EE00) {
    u32 w = arg<0>(ctx);
    if (ld<u32>(ctx, gs_movie_manager_ptr) == 0 || movie_player_of(ctx, w) == 0) return;
    // The pause handler toggles, so a movie that is already paused must not get another request
    // from here, or it would resume.
    if (movie_player_active(movie_player_status(ctx, w, self)) && movie_player_paused(ctx, w, self) == 0)
        movie_player_post(ctx, w, vt_movie_pause, MovieManager::pause, self);
}

GUEST_FUNCTION_EU(0x0029ECF0, 0x110, func_0029ECF0) {
    u32 w = arg<0>(ctx);
    if (ld<u32>(ctx, gs_movie_manager_ptr) == 0 || movie_player_of(ctx, w) == 0) return;
    u32 s = movie_player_status(ctx, w, self);
    // Wider than the active test: statuses 3 and 4 can be stopped too, though they can be neither
    // paused nor started.
    if (s >= 1 && s <= 4) movie_player_post(ctx, w, vt_movie_stop, MovieManager::stop, self);
}

GUEST_FUNCTION_EU(0x0029EF10, 0xB0, func_0029EF10) {
    u32 w = arg<0>(ctx), on = arg<1>(ctx);
    u32 player = movie_player_of(ctx, w);
    if (player == 0) return;
    u32 s = movie_player_status(ctx, w, self);
    if (movie_player_active(s)) {
        // While a movie is active looping can only be switched off; a request to switch it on is
        // ignored.
        if (on != 0) return;
        call(ctx, mwPlySetLpFlg, self, player, 0u);
        call(ctx, mwPlyReleaseSeamless, self, player);
        MovieWrapper::loop.set(ctx, w, 0);
    } else if (s == 0) {
        // Only the low byte counts here, for the player and the wrapper alike: 0x100 switches
        // looping off.
        call(ctx, mwPlySetLpFlg, self, player, on & 0xFF);
        MovieWrapper::loop.set(ctx, w, (u8)on);
    }
}

// Frame fetch: a frame is taken only while the odd field shows; otherwise decoding is requested
// while at most (limit + 1) requests are outstanding.
GUEST_FUNCTION_EU(0x0029EAA0, 0x150, func_0029EAA0) {
    u32 w = arg<0>(ctx), record = arg<1>(ctx);
    u32 player = movie_player_of(ctx, w);
    // Bit 13 of the GS status register is the field now being shown. On the other field the record
    // is not written and may still hold an older image, so the caller must go by the return value.
    if ((ld<u64>(ctx, 0x12001000) & 0x2000) != 0 && player != 0) {
        call(ctx, mwPlyGetCurFrm, self, player, record);
        // A frame handed out with 1 stays taken until it is given back through func_0029EA60.
        if (MovieFrameRecord::image.get(ctx, record) != 0) return ret(ctx, 1);
    }
    if (ld<u32>(ctx, gs_movie_manager_ptr) != 0 && player != 0 && movie_player_active(movie_player_status(ctx, w, self)) &&
        MovieWrapper::cp_limit.get(ctx, w) + 1 >= MovieWrapper::outstanding.get(ctx, w))
        movie_player_post(ctx, w, vt_movie_decode, MovieManager::decode, self);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x0029EA60, 0x40, func_0029EA60) {
    u32 w = arg<0>(ctx), record = arg<1>(ctx);
    // An image of 0 means that the record holds no frame, so there is nothing to give back.
    if (MovieFrameRecord::image.get(ctx, record) != 0 && movie_player_of(ctx, w) != 0)
        call(ctx, mwPlyRelCurFrm, self, movie_player_of(ctx, w), record);
}

// Volume 0.0 to 1.0 as the player's -960 to 0 (0.1 dB).
GUEST_FUNCTION_EU(0x0029EBF0, 0x80, func_0029EBF0) {
    u32 w = arg<0>(ctx);
    f32 v = arg_f<0>(ctx);
    // Written as a negated test so that a NaN also ends up as 1.0.
    if (!(v <= 1.0f)) v = 1.0f;
    else if (v < 0.0f) v = 0.0f;
    // The scale is linear in decibels: 1.0 gives 0, 0.5 gives -480 (-48 dB) and 0.0 gives -960.
    s32 level = cvt_w_s(fmul(fsub(v, 1.0f), 960.0f));
    ret(ctx, movie_player_op(ctx, w, movie_player_volume, self, (u32)level));
}

GUEST_FUNCTION_EU(0x0029EC70, 0x70, func_0029EC70) {
    u32 w = arg<0>(ctx);
    if (movie_player_of(ctx, w) == 0) return ret(ctx, 0);
    // A paused movie keeps an active status, so the pause state has to be asked for separately.
    ret(ctx, movie_player_active(movie_player_status(ctx, w, self)) && movie_player_paused(ctx, w, self) == 0 ? 1 : 0);
}

// Tests for zero or less because the count can end at -1 after a stop.
GUEST_FUNCTION_EU(0x0029ECE0, 0x10, func_0029ECE0) { ret(ctx, MovieWrapper::outstanding.get(ctx, arg<0>(ctx)) <= 0 ? 1 : 0); }

// ---- The frame record -------------------------------------------------------------------------

GUEST_FUNCTION_EU(0x0029F490, 0x20, func_0029F490) {
    // Only the table is set; the image and the sizes hold whatever was in memory until a fetch
    // fills the record.
    MovieFrameRecord::table.set(ctx, arg<0>(ctx), MovieFrameRecord::vt);
    ret(ctx, arg<0>(ctx));
}

GUEST_FUNCTION_EU(0x0029F440, 0x50, func_0029F440) {
    u32 record = arg<0>(ctx);
    // A null record is passed straight back as 0.
    if (record != 0) {
        MovieFrameRecord::table.set(ctx, record, MovieFrameRecord::vt);
        gs_free_by_flags(ctx, record, arg<1>(ctx), self);
    }
    ret(ctx, record);
}

}  // namespace guest
