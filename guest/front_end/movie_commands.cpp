// The movie thread's caller-side start, requests and polls, and the seven actions its body runs.
#include "guest/engine/engine.h"
#include "guest/front_end/front_end.h"

namespace guest {

GUEST_DECLARE_EU(func_0029EC70);  // player playing
GUEST_DECLARE_EU(func_0029ECE0);  // no player request outstanding
GUEST_DECLARE_EU(func_0029ECF0);  // player stop
GUEST_DECLARE_EU(func_0029EE00);  // player pause
GUEST_DECLARE_EU(func_0029EF10);  // player looping
GUEST_DECLARE_EU(func_0029EFC0);  // player start
GUEST_DECLARE_EU(func_0029F150);  // player file entry
GUEST_DECLARE2(func_002A0330, 0x002A0330, 0x002A3280);  // engine view list removal
GUEST_DECLARE_EU(func_002A0380);  // engine view list append
GUEST_DECLARE_EU(func_002A0970);  // engine view constructor
GUEST_DECLARE_EU(func_002A9A30);  // engine object pool take
GUEST_DECLARE_EU(func_002AA9E0);  // engine thread post
GUEST_DECLARE_EU(func_002AAA70);  // engine thread child start
GUEST_DECLARE_EU(func_002AAB80);  // the calling thread's record
GUEST_DECLARE_EU(func_002AAE80);  // pointer array clear
GUEST_DECLARE_EU(func_002AB580);  // delayed call record
GUEST_DECLARE_EU(func_002AB670);  // engine call record
GUEST_DECLARE_EU(func_002AD620);  // file-name object
GUEST_DECLARE2(func_002C2320, 0x002C2320, 0x002C5350);  // the movie object's set-up
GUEST_DECLARE_EU(func_002C2990);  // the end request

namespace {
// The command class of each interface, +148 to +164 (the fade); they have no Japanese address.
constexpr u32 movie_command_classes[5] = {0x004DC310, 0x004DC2E0, 0x004DC300, 0x004DC2F0, 0x004DC2D0};
u32 command_class(GuestContext* ctx, u32 interface) {
    u32 k = interface >= 148 && interface < 164 ? (interface - 148) / 4 : 4;
    return eu_data(ctx, movie_command_classes[k], "the movie command's class table");
}

void movie_post(GuestContext* ctx, u32 thread, u32 interface, u32 ra) {
    u32 cmd = call(ctx, func_002A9A30, ra, EngineMessage::size);
    if (cmd == 0) {
        log_line("guest", "movie thread: the engine pool has no 20 bytes for a command; none is posted");
        return;
    }
    engine_message_init(ctx, cmd, command_class(ctx, interface), thread != 0 ? thread + interface : 0, 32, 0, ra);
    call(ctx, func_002AA9E0, ra, thread, cmd);
}

u32 movie_of(GuestContext* ctx, u32 thread) { return MovieThread::movie.get(ctx, thread); }
u32 player_of(GuestContext* ctx, u32 thread) { return MovieObject::player.get(ctx, movie_of(ctx, thread)); }

// A movie object built in place: 112 bytes, 128 in the Japanese program with its volume factor 1.0
// and its work area cleared.
u32 movie_object_new(GuestContext* ctx, const char* who, u32 ra) {
    u32 bytes = rel(MovieObject::size_of, 128u);
    u32 m = call(ctx, func_00100670, ra, bytes);
    if (m == 0) fatal(ctx, "%s: no memory for %u bytes", who, bytes);
    call(ctx, func_002A0970, ra, m, 0u, 512u);
    MovieObject::vtable.set(ctx, m, eu_data(ctx, MovieObject::vt_movie, "the movie object's class table"));
    for (u32 off = 64; off <= 88; off += 4) st<u32>(ctx, m + off, 0);  // no poll: seven words
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx, m + MovieObject::colour + i, 128);  // no poll: four bytes
    MovieObject::paused.set(ctx, m, 0);
    MovieObject::fading.set(ctx, m, 0);
    if (is_jp()) MovieObject::volume_jp.set(ctx, m, 1.0f);
    st<u32>(ctx, MovieObject::work_at(m), 0);
    return m;
}

// The end of the stream starts the fade.
void movie_fade_at_end(GuestContext* ctx, u32 thread, bool check_fade, u32 ra) {
    u32 player = player_of(ctx, thread);
    if (player == 0 || call(ctx, func_0029ECE0, ra, player) == 0) return;
    if (check_fade && MovieObject::fading.get(ctx, movie_of(ctx, thread)) != 0) return;
    movie_post(ctx, thread, 164, ra);
}

// The poll's first step: the fade at the stream's end, and the end request once fully faded.
void movie_poll_playing(GuestContext* ctx, u32 t, u32 ra) {
    if (movie_of(ctx, t) == 0 || MovieThread::started.get(ctx, t) == 0) return;
    if (call(ctx, func_0029EC70, ra, player_of(ctx, t)) == 0 && MovieObject::paused.get(ctx, movie_of(ctx, t)) == 0)
        movie_fade_at_end(ctx, t, true, ra);
    if (ld<u8>(ctx, movie_of(ctx, t) + MovieObject::colour + 3) == 0) call(ctx, func_002C2990, ra, t);
}
}  // namespace

GUEST_FUNCTION_EU(0x002C25D0, 0x170, func_002C25D0) {
    u32 t = arg<0>(ctx);
    movie_poll_playing(ctx, t, self);
    ret(ctx, MovieThread::busy.get(ctx, t) == 0 ? 1 : 0);
}

// The Japanese poll also deletes the movie once the thread is idle and the player has nothing
// outstanding, answering 1 at that call only.
GUEST_FUNCTION_JP(0x002C5620, 0x170, func_002C25D0) {
    u32 t = arg<0>(ctx);
    movie_poll_playing(ctx, t, self);
    u32 m = movie_of(ctx, t);
    if (MovieThread::busy.get(ctx, t) != 0 || m == 0) return ret(ctx, 0);
    u32 player = MovieObject::player.get(ctx, m);
    if (player == 0 || call(ctx, func_0029ECE0, self, player) == 0) return ret(ctx, 0);
    vcall(ctx, m, 4, 8, self, 1u);
    MovieThread::movie.set(ctx, t, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002C2740, 0x160, func_002C2740) {
    u32 t = arg<0>(ctx);
    u32 m = movie_of(ctx, t);
    if (m == 0 || MovieThread::started.get(ctx, t) == 0 || MovieObject::fading.get(ctx, m) != 0) {
        ret(ctx, 0);
        return;
    }
    if (call(ctx, func_0029EC70, self, player_of(ctx, t)) != 0 || MovieObject::paused.get(ctx, movie_of(ctx, t)) != 0) {
        ret(ctx, 1);
        return;
    }
    movie_fade_at_end(ctx, t, false, self);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002C28A0, 0x20, func_002C28A0) {
    u32 m = movie_of(ctx, arg<0>(ctx));
    ret(ctx, m == 0 ? 1 : MovieObject::fading.get(ctx, m));
}

GUEST_FUNCTION_EU(0x002C28C0, 0xD0, func_002C28C0) { movie_post(ctx, arg<0>(ctx), 164, self); }

GUEST_FUNCTION_EU(0x002C2990, 0x160, func_002C2990) {
    u32 t = arg<0>(ctx);
    movie_post(ctx, t, 160, self);
    movie_post(ctx, t, 152, self);
    MovieThread::started.set(ctx, t, 0);
}

GUEST_FUNCTION_EU(0x002C2AF0, 0x170, func_002C2AF0) {
    u32 t = arg<0>(ctx);
    MovieThread::file_name.set(ctx, t, arg<1>(ctx));
    call(ctx, func_002AAA70, self, call(ctx, func_002AAB80, self), t);
    movie_post(ctx, t, 148, self);
    movie_post(ctx, t, 156, self);
}

// The Japanese start builds the movie object itself (its create action builds nothing), so the one
// thread object serves every playback.
GUEST_FUNCTION_JP(0x002C5BB0, 0x170, func_002C2AF0) {
    u32 t = arg<0>(ctx);
    MovieThread::file_name.set(ctx, t, arg<1>(ctx));
    call(ctx, func_002AAA70, self, call(ctx, func_002AAB80, self), t);
    u32 m = movie_object_new(ctx, "func_002C5BB0", self);
    MovieThread::movie.set(ctx, t, m);
    call(ctx, func_002C2320, self, m);
    movie_post(ctx, t, 148, self);
    movie_post(ctx, t, 156, self);
}

GUEST_FUNCTION_EU(0x002C2C60, 0xD0, func_002C2C60) {
    u32 t = arg<0>(ctx);
    if (MovieThread::release_record.get(ctx, t) != 0) {
        ret(ctx, 0);
        return;
    }
    u32 d = call(ctx, func_00100670, self, 12u);
    if (d != 0) {
        u32 rec = call(ctx, func_002A9A30, self, 20u);
        if (rec != 0) call(ctx, func_002AB670, self, rec, t + 144, 0u);
        call(ctx, func_002AB580, self, d, rec, 2u);
    }
    MovieThread::release_record.set(ctx, t, d);
    ret(ctx, 1);
}

// The Japanese release action leaves the movie object to the poll.
GUEST_FUNCTION_JP(0x002C5E70, 0x60, func_002C2D30) {
    u32 t = arg<0>(ctx);
    if (MovieThread::release_record.get(ctx, t) == 0) return ret(ctx, 0);
    MovieThread::release_record.set(ctx, t, 0);
    MovieThread::busy.set(ctx, t, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002C2D30, 0x60, func_002C2D30) {
    u32 t = arg<0>(ctx);
    if (MovieThread::release_record.get(ctx, t) == 0) {
        ret(ctx, 0);
        return;
    }
    u32 m = movie_of(ctx, t);
    if (m != 0) vcall(ctx, m, 4, 8, self, 1u);
    MovieThread::movie.set(ctx, t, 0);
    MovieThread::release_record.set(ctx, t, 0);
    MovieThread::busy.set(ctx, t, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002C2D90, 0x10, func_002C2D90) {
    MovieObject::fading.set(ctx, movie_of(ctx, arg<0>(ctx)), 1);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002C2DA0, 0x30, func_002C2DA0) {
    u32 t = arg<0>(ctx);
    MovieObject::paused.set(ctx, movie_of(ctx, t), 1);
    call(ctx, func_0029EE00, self, player_of(ctx, t));
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x002C2DD0, 0x70, 0x002C5ED0, 0x70, func_002C2DD0) {
    u32 t = arg<0>(ctx);
    u32 m = movie_of(ctx, t);
    if (ld<u8>(ctx, MovieObject::started_at(m)) != 0) {
        MovieObject::drawing.set(ctx, m, 0);
        call(ctx, func_002AAE80, self, MovieObject::children.get(ctx, m));
        call(ctx, func_002A0330, self, ld<u32>(ctx, engine_object_ptr), m);
        call(ctx, func_0029ECF0, self, player_of(ctx, t));
        MovieObject::pictures.set(ctx, movie_of(ctx, t), -1);
        st<u8>(ctx, MovieObject::started_at(movie_of(ctx, t)), 0);
        MovieObject::paused.set(ctx, movie_of(ctx, t), 0);
    }
    MovieThread::started.set(ctx, t, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x002C2E40, 0xD0, 0x002C5F40, 0xD0, func_002C2E40) {
    u32 t = arg<0>(ctx);
    if (MovieThread::started.get(ctx, t) != 0) {
        MovieObject::paused.set(ctx, movie_of(ctx, t), 0);
        call(ctx, func_0029EFC0, self, player_of(ctx, t));
        ret(ctx, 1);
        return;
    }
    if (ld<u8>(ctx, MovieObject::started_at(movie_of(ctx, t))) == 0) {
        u32 n = call(ctx, func_00100670, self, 12u);
        if (n == 0) fatal(ctx, "%s: no memory for 12 bytes", is_jp() ? "func_002C5F40" : "func_002C2E40");
        call(ctx, func_002AD620, self, n, MovieThread::file_name.get(ctx, t));
        MovieObject::file_name.set(ctx, movie_of(ctx, t), n);
        call(ctx, func_0029F150, self, player_of(ctx, t), n);
        call(ctx, func_0029EF10, self, player_of(ctx, t), 0u);
        call(ctx, func_0029EFC0, self, player_of(ctx, t));
        MovieObject::pictures.set(ctx, movie_of(ctx, t), -1);
        call(ctx, func_002A0380, self, ld<u32>(ctx, engine_object_ptr), movie_of(ctx, t), -1);
        MovieObject::drawing.set(ctx, movie_of(ctx, t), 1);
        st<u8>(ctx, MovieObject::started_at(movie_of(ctx, t)), 1);
    }
    MovieThread::started.set(ctx, t, 1);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x002C2F10, 0xA0, func_002C2F10) {
    u32 t = arg<0>(ctx);
    u32 m = movie_object_new(ctx, "func_002C2F10", self);
    MovieThread::movie.set(ctx, t, m);
    call(ctx, func_002C2320, self, m);
    ret(ctx, 1);
}

// The Japanese create action only makes the thread busy again (the European size; the start
// builds the movie object).
GUEST_FUNCTION_JP(0x002C6010, 0xA0, func_002C2F10) {
    u32 t = arg<0>(ctx);
    MovieThread::busy.set(ctx, t, 1);
    MovieThread::started.set(ctx, t, 0);
    ret(ctx, 1);
}

}  // namespace guest
