// The title scene task: loads the title picture and its timeline script, pulses the prompt,
// opens the drum menu on START and keeps its result, fades out and releases everything.
#include "guest/game_sound/game_sound.h"
#include "guest/scene_updaters/scene_updaters.h"

namespace guest {

namespace {
namespace T = TitleSceneTask;

constexpr u32 title_jump_table = 0x004A9290;
constexpr u32 title_sound_table = 0x003E90F0;
constexpr u32 title_controller_table = 0x003E9250;

// Steps within a phase: the high byte names the phase and the low byte the step, as in 0x0100 to
// 0x0101.
void title_state_add(GuestContext* ctx, u32 t) { T::state.set(ctx, t, (u16)(T::state.get(ctx, t) + 1)); }

// Every stream channel steps with the value, through a float of the caller's frame.
void title_streams(GuestContext* ctx, f32 v, u32 ra) {
    Frame f(ctx, 0x10);
    u32 value = f.at(0);
    st_f(ctx, value, v);
    for (s32 i = 0; i < ld<s32>(ctx, gs_channel_count); ++i) {
        poll(ctx);
        u32 manager = SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, ra));
        // The word at manager + 4 points to an array of channel words, so channel 3 is read at
        // byte 12.
        call(ctx, func_001B8300, ra, ld<u32>(ctx, ld<u32>(ctx, manager + 4) + 4 * (u32)i), value);
    }
}

u32 title_root(GuestContext* ctx, u32 t) { return T::picture_root.get(ctx, t); }
u32 title_stream_task(GuestContext* ctx, u32 ra) { return SystemObject::sound_layer_task.get(ctx, call(ctx, func_00139590, ra)); }

// Runs once, in state 0x0000. Each allocation is stored in the task even when it is null, and the
// calls that need it are skipped then; title_release tests these same fields one by one.
void title_setup(GuestContext* ctx, u32 t, u32 ra) {
    call(ctx, func_0013C340, ra, 0u);
    u32 packet = call(ctx, func_00100670, ra, 32u);
    if (packet != 0) call(ctx, func_0014FE60, ra, packet);
    T::packet.set(ctx, t, packet);
    if (packet != 0) call(ctx, func_0014FCE0, ra, packet, 512u, 512u, 0u, 1u);
    u32 screen = call(ctx, func_00100670, ra, 1424u);
    if (screen != 0) call(ctx, func_00161C20, ra, screen, 0x4000u, 100u, 100u, 100u);
    T::screen.set(ctx, t, screen);
    if (screen != 0) st<u8>(ctx, screen + 228, 1);
    u32 sounds = call(ctx, func_00100670, ra, 12u);
    if (sounds != 0) call(ctx, func_00313AC0, ra, sounds);
    T::sounds.set(ctx, t, sounds);
    if (sounds != 0) call(ctx, func_00313930, ra, sounds, 1u);
    u32 timed = call(ctx, func_00100670, ra, 56u);
    // title_release reads this word as the bank and acts on it only when it is not zero, so it
    // must start cleared.
    if (timed != 0) st<u32>(ctx, timed + 4, 0);
    T::timed_sounds.set(ctx, t, timed);
    if (timed != 0) {
        call(ctx, func_003136A0, ra, timed, 0u, title_sound_table);
        call(ctx, func_00313680, ra, timed, 1u);
    }
    u32 loader = call(ctx, func_00100670, ra, TitleLoader::size_of);
    if (loader != 0) {
        call(ctx, func_00321210, ra, loader);
        st<u32>(ctx, loader + 8, TitleLoader::vtable);
    }
    T::loader.set(ctx, t, loader);
    if (loader != 0) {
        TitleLoader::resource.set(ctx, loader, T::loader_value.get(ctx, t));
        vcall(ctx, loader, 8, 24, ra, T::packet.get(ctx, t));
    }
}

// Waits for the loads, then builds the launcher, the script, the controller and the picture.
// Returns false while a load is still running.
bool title_load(GuestContext* ctx, u32 t, u32 ra) {
    // Nothing is built until all three queries pass, so this can be repeated each frame. The
    // queries differ in sense: the first two return nonzero while busy, the third returns zero.
    u32 loader = T::loader.get(ctx, t);
    if (vcall(ctx, loader, 8, 16, ra) != 0) return false;
    if (call(ctx, func_00313820, ra, T::sounds.get(ctx, t), -1) != 0) return false;
    if (call(ctx, func_003131C0, ra, T::timed_sounds.get(ctx, t)) == 0) return false;

    u32 launcher = call(ctx, func_00100670, ra, ScreenLauncher::size_of);
    if (launcher != 0) call(ctx, func_00236340, ra, launcher);
    T::launcher.set(ctx, t, launcher);
    if (launcher != 0) vcall(ctx, launcher, 8, 24, ra, TitleLoader::value.get(ctx, loader));

    // The record is written at once: a failed allocation ends here.
    u32 rec = scene_alloc_checked(ctx, 12, ra, "title scene loading (script record)");
    for (u32 k = 0; k < 12; k += 4) st<u32>(ctx, rec + k, 0);  // no poll: three words
    // The holder is given this record's address below, so the task keeps the record until
    // title_release clears and frees it. The third word stays 0.
    T::holder_record.set(ctx, t, rec);
    st<u32>(ctx, rec, TitleLoader::package.get(ctx, loader));
    st<u32>(ctx, rec + 4, TitleLoader::value.get(ctx, loader));

    u32 holder = call(ctx, func_00100670, ra, 108u);
    if (holder != 0) call(ctx, func_0022C610, ra, holder, 1u);
    T::holder.set(ctx, t, holder);
    if (holder != 0) {
        u32 screen = T::screen.get(ctx, t);
        // A null screen must be passed on as null, not as the address 672; the picture's call
        // below does the same.
        call(ctx, func_0022C3F0, ra, holder, screen != 0 ? screen + 672 : 0u);
        call(ctx, func_0022BE40, ra, holder, T::holder_record.get(ctx, t));
        if (T::script.get(ctx, t) == 0) {
            u32 r = TitleLoader::package.get(ctx, loader);
            // Takes the last entry of the package's offset table and adds the base at r + 24. With
            // a count of 5 it reads byte 16 of the table, the fifth word. The count must be at
            // least 1.
            u32 last = ld<u32>(ctx, ld<u32>(ctx, r + 20) + 4 * (u32)ld<u16>(ctx, r + 32) - 4);
            T::script.set(ctx, t, last + ld<u32>(ctx, r + 24));
            call(ctx, func_0022B8A0, ra, T::script.get(ctx, t));
        }
        call(ctx, func_0022C190, ra, holder, T::script.get(ctx, t));
        call(ctx, func_0022BF30, ra, holder);
    }
    // The holder's first word is a task. title_release later waits for that same task to end
    // before it frees anything.
    call(ctx, func_0013A470, ra, t, holder != 0 ? ld<u32>(ctx, holder) : 0u);

    u32 p = ld<u32>(ctx, TitleLoader::picture_ref.get(ctx, loader));
    u32 controller = call(ctx, func_00100670, ra, 60u);
    if (controller != 0) call(ctx, func_00323140, ra, controller);
    T::controller.set(ctx, t, controller);
    if (controller != 0) {
        call(ctx, func_00322E00, ra, controller, 200u, T::screen.get(ctx, t), title_controller_table, 5u);
        st<u32>(ctx, controller + 36, p);
    }

    u32 el = t + T::picture;
    call(ctx, func_0014C3D0, ra, el, 4u);
    T::texture.set(ctx, t, p + 64);
    T::picture_x.set(ctx, t, 256.0f);
    T::picture_y.set(ctx, t, 365.0f);
    call(ctx, func_0014E7A0, ra, el, 20000.0f);
    // The picture's width and height are 16-bit integers in its record; both are turned into
    // floats, as the arrays below hold floats.
    auto w = [&] { return cvt_s_w(ld<u16>(ctx, p + 116)); };
    auto h = [&] { return cvt_s_w(ld<u16>(ctx, p + 118)); };
    u32 uv = T::uvs.get(ctx, t);
    // The texture coordinates are in texels, not 0 to 1. They run top left, bottom left, top
    // right, bottom right, and the corners must keep that order. A 128 by 32 picture gives (0, 0),
    // (0, 32), (128, 0), (128, 32) here and corners from (-64, -16) to (64, 16).
    const f32 uvs[8] = {0.0f, 0.0f, 0.0f, h(), w(), 0.0f, w(), h()};
    for (u32 k = 0; k < 8; ++k) st_f(ctx, uv + 4 * k, uvs[k]);  // no poll: eight floats
    u32 c = T::corners.get(ctx, t);
    const f32 corners[8] = {fmul(fneg(w()), 0.5f), fmul(fneg(h()), 0.5f), fmul(fneg(w()), 0.5f), fmul(h(), 0.5f),
                            fmul(w(), 0.5f),       fmul(fneg(h()), 0.5f), fmul(w(), 0.5f),       fmul(h(), 0.5f)};
    for (u32 k = 0; k < 8; ++k) st_f(ctx, c + 4 * k, corners[k]);  // no poll: eight floats
    // These calls come after both arrays are filled. title_prompt repeats the slot 36 call
    // whenever it has changed the colours.
    call(ctx, func_0014E900, ra, el);
    vcall(ctx, el, 8, 36, ra);
    u32 screen = T::screen.get(ctx, t);
    vcall(ctx, el, 8, 48, ra, screen != 0 ? screen + 672 : 0u);
    // The root gets 1 here, and gets 0 only from the waiting branch of title_prompt.
    vcall(ctx, title_root(ctx, t), 16, 28, ra, 1u);
    return true;
}

// The two continuations that the jump table names.
void title_open_menu_at_once(GuestContext* ctx, u32 t, u32 ra) {
    call(ctx, func_0022BDB0, ra, T::holder.get(ctx, t), -2);
    T::state.set(ctx, t, 0x0200);
}
void title_to_prompt(GuestContext* ctx, u32 t) {
    // Clearing the stored result means that START after a fresh prompt hands 0 to the menu in
    // title_open_menu.
    st<u16>(ctx, k_last_menu_result, 0);
    T::state.set(ctx, t, 0x0100);
}

// One frame of the prompt, with three ways out: START leads to the menu at 0x0200, the end of the
// timed sounds leads to 0x0300, and otherwise the pulse moves on. START is tested first, so it
// wins if both happen in one frame.
void title_prompt(GuestContext* ctx, u32 t, f32 step, u32 ra) {
    u32 holder = T::holder.get(ctx, t);
    // Until the holder's query returns nonzero, neither buttons nor the timeout are looked at.
    if (call(ctx, func_0022BB60, ra, holder, -2) == 0) return;
    u32 b = call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), -1);
    if (b & 0x0008) {
        vcall(ctx, title_root(ctx, t), 16, 28, ra, 1u);
        call(ctx, func_00313680, ra, T::timed_sounds.get(ctx, t), 1u);
        call(ctx, func_0022BD20, ra, holder, -2);
        T::state.set(ctx, t, 0x0200);
        call(ctx, func_00313770, ra, T::sounds.get(ctx, t), 1u, 11u, 127u, 64u);
    } else if (call(ctx, func_00313200, ra, T::timed_sounds.get(ctx, t), 115u) == 0) {
        // This path never opens the menu, so keep still holds the -1 set in state 0x0101, and
        // title_release stores that as the last result.
        T::state.set(ctx, t, 0x0300);
        vcall(ctx, title_root(ctx, t), 16, 28, ra, 1u);
    } else {
        vcall(ctx, title_root(ctx, t), 16, 28, ra, 0u);
        // The step is divided by 60 before it drives the pulse, so a step of 1 advances it by
        // 1/60. The result, times 1.5, is applied to every colour alike.
        call(ctx, func_0030CC50, ra, t + T::pulse, 1u, fdiv(step, 60.0f));
        f32 a = fmul(1.5f, ret_f_of(ctx));
        for (u32 k = 0; k < T::colour_count.get(ctx, t); ++k) {
            poll(ctx);
            call(ctx, func_00162CD0, ra, T::colours.get(ctx, t) + 16 * k, a);
        }
        vcall(ctx, t + T::picture, 8, 36, ra);
    }
}

// Runs once, in state 0x0201. The menu is handed the task's launcher, controller and sounds, so
// these must outlive it; title_menu_wait lets go of the menu before the release states can be
// reached.
void title_open_menu(GuestContext* ctx, u32 t, u32 ra) {
    u32 controller = T::controller.get(ctx, t);
    call(ctx, func_00322300, ra, controller, 1.0f);
    call(ctx, func_00322270, ra, controller, 12u, 3.0f);
    // The menu is set up at once: a failed allocation ends here.
    u32 menu = scene_alloc_checked(ctx, DrumMenuTask::size_of, ra, "title scene (drum menu)");
    call(ctx, func_002360A0, ra, menu);
    T::menu.set(ctx, t, menu);
    // The stored result is read as signed 16 bits, so 0xFFFF arrives as -1.
    call(ctx, func_00235B80, ra, menu, (s32)ld<s16>(ctx, k_last_menu_result), T::launcher.get(ctx, t),
         T::controller.get(ctx, t), T::sounds.get(ctx, t));
    call(ctx, func_0013A470, ra, t, T::menu.get(ctx, t));
}

void title_menu_wait(GuestContext* ctx, u32 t, u32 ra) {
    u32 holder = T::holder.get(ctx, t);
    if (call(ctx, func_0022BB60, ra, holder, -2) != 0) call(ctx, func_0022BCD0, ra, holder, 0u);
    u32 menu = T::menu.get(ctx, t);
    // Nothing is collected until the menu task reaches state 4; the task stays in 0x0202 and asks
    // again next frame.
    if (Task::state.get(ctx, menu) != 4) return;
    // Both values are copied out before the virtual call below, since the menu must not be read
    // after it.
    s32 s = DrumMenuTask::confirmed.get(ctx, menu);
    u32 f = DrumMenuTask::result.get(ctx, menu);
    vcall(ctx, menu, 56, 44, ra, 1u);
    T::menu.set(ctx, t, 0);
    T::keep.set(ctx, t, s);
    st<u16>(ctx, k_last_menu_result, (u16)s);
    // Bit 0 of the result ends the scene; without it the prompt comes back. The stored result
    // survives that return, so leaving the menu with 3 makes the next START open it with 3 again.
    if (f & 1) {
        T::state.set(ctx, t, 0xFF00);
    } else {
        call(ctx, func_0022BC10, ra, holder, -2, 0u);
        call(ctx, func_0022BD20, ra, holder, -2);
        T::state.set(ctx, t, 0x0100);
    }
    st<u32>(ctx, T::controller.get(ctx, t) + 40, 0);
}

// Returns false while the fade-out is still running.
bool title_fade_wait(GuestContext* ctx, u32 t, u32 ra) {
    // The three queries are asked in order, and a later one is not called until the earlier ones
    // succeed. The steps after them happen once, because the caller moves to 0xFF02 on true.
    if (call(ctx, func_00322C40, ra, T::controller.get(ctx, t)) == 0) return false;
    if (vcall(ctx, T::loader.get(ctx, t), 8, 20, ra) == 0) return false;
    if (vcall(ctx, title_root(ctx, t), 16, 24, ra) == 0) return false;
    title_streams(ctx, 0.0f, ra);
    call(ctx, func_003136C0, ra, T::sounds.get(ctx, t), 0.0f);
    // Writes 4 into the holder's task; title_release then waits until that task reads as ended.
    st<u16>(ctx, ld<u32>(ctx, T::holder.get(ctx, t)), 4);
    return true;
}

// Called each frame until the holder's task has ended, the stream task's first halfword is 0 and
// the stream manager's query succeeds. Nothing is freed before all three hold, so an early return
// leaves the task whole. Past that point each field is cleared as its object goes.
void title_release(GuestContext* ctx, u32 t, u32 ra) {
    if (Task::state.get(ctx, ld<u32>(ctx, T::holder.get(ctx, t))) != Task::ended) return;
    if (ld<u16>(ctx, title_stream_task(ctx, ra)) != 0) return;
    if (call(ctx, func_001B72D0, ra, SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, ra))) == 0) return;
    vcall(ctx, t + T::picture, 8, 24, ra);
    // The picture's storage (its packet and vertex arrays, made when the picture was built) goes
    // too: the element's destructor only detaches it, and each title would keep its picture's.
    call(ctx, func_0014C350, ra, t + T::picture);
    if (u32 rec = T::holder_record.get(ctx, t)) {
        for (u32 k = 0; k < 12; k += 4) st<u32>(ctx, rec + k, 0);  // no poll: three words
        call(ctx, func_001004B0, ra, rec);
    }
    T::holder_record.set(ctx, t, 0);
    if (u32 holder = T::holder.get(ctx, t)) vcall(ctx, holder, 40, 8, ra, 1u);
    T::holder.set(ctx, t, 0);
    // The controller holds the picture record taken from the loader, so it goes before the loader
    // does.
    if (u32 c = T::controller.get(ctx, t)) {
        call(ctx, func_00322A80, ra, c);
        call(ctx, func_001004B0, ra, c);
    }
    T::controller.set(ctx, t, 0);
    if (u32 l = T::loader.get(ctx, t)) vcall(ctx, l, 8, 8, ra, 1u);
    T::loader.set(ctx, t, 0);
    if (u32 l = T::launcher.get(ctx, t)) vcall(ctx, l, 8, 8, ra, 1u);
    T::launcher.set(ctx, t, 0);
    if (u32 s = T::sounds.get(ctx, t)) {
        call(ctx, func_003138F0, ra, s);
        call(ctx, func_001004B0, ra, s);
    }
    T::sounds.set(ctx, t, 0);
    if (u32 l = T::timed_sounds.get(ctx, t)) {
        if (u32 bank = ld<u32>(ctx, l + 4)) call(ctx, func_001B5E20, ra, bank, 250u);
        call(ctx, func_001004B0, ra, l);
    }
    T::timed_sounds.set(ctx, t, 0);
    if (u32 p = T::packet.get(ctx, t)) vcall(ctx, p, 28, 8, ra, 1u);
    T::packet.set(ctx, t, 0);
    // The screen goes after the picture, the holder and the controller, which were all given its
    // address.
    if (u32 s = T::screen.get(ctx, t)) vcall(ctx, s, 176, 8, ra, 1u);
    T::screen.set(ctx, t, 0);
    // A prompt that timed out leaves -1 here, which selects entry 0 of the jump table next time.
    // keep must be read before the task is handed to func_00139AB0.
    st<u16>(ctx, k_last_menu_result, (u16)T::keep.get(ctx, t));
    call(ctx, func_00139AB0, ra, t);
    call(ctx, func_00138B20, ra, 0u);
}

// The null tests matter: the controller does not exist while loading, and after title_release both
// fields are already 0 in the same frame.
void title_tail(GuestContext* ctx, u32 t, f32 step, u32 ra) {
    if (u32 c = T::controller.get(ctx, t)) call(ctx, func_003225E0, ra, c, step);
    if (u32 l = T::timed_sounds.get(ctx, t)) call(ctx, func_00313460, ra, l, step);
}

}  // namespace

// One call per frame. Fallthrough lets a finished step start the next one in the same frame, while
// a break holds the state until the next call. Whatever the state, the frame ends in title_tail.
GUEST_FUNCTION_EU(0x00236450, 0x810, func_00236450) {
    u32 t = arg<0>(ctx);
    const u32 ra = self;
    // The jump table's continuations of the loading state, entered with the registers as they stand.
    if (entry == self + 0x76c || entry == self + 0x784) {
        if (entry == self + 0x76c)
            title_open_menu_at_once(ctx, t, ra);
        else
            title_to_prompt(ctx, t);
        return title_tail(ctx, t, scene_frame_time(ctx), ra);
    }
    f32 step = scene_frame_time(ctx);
    // The continuation entries above return before this line, so they do not add to the elapsed
    // time.
    T::elapsed.set(ctx, t, fadd(T::elapsed.get(ctx, t), step));
    switch (T::state.get(ctx, t)) {
    case 0x0000:
        title_setup(ctx, t, ra);
        // The state moves on before the loads are polled, so setup is not repeated while
        // title_load returns false.
        title_state_add(ctx, t);
        [[fallthrough]];
    case 0x0001: {
        if (!title_load(ctx, t, ra)) break;
        // Results -1 to 6 map to table entries 0 to 7; the range test keeps the read inside those
        // eight words.
        s32 i = (s32)ld<s16>(ctx, k_last_menu_result) + 1;
        if (i < 0 || i > 7) break;
        // The table holds code addresses inside this very function, so each is compared with the
        // known offsets and turned into a direct call.
        u32 target = ld<u32>(ctx, title_jump_table + 4 * (u32)i);
        if (target == self + 0x76c)
            title_open_menu_at_once(ctx, t, ra);
        else if (target == self + 0x784)
            title_to_prompt(ctx, t);
        else
            log_line("title", "jump table entry %d names 0x%08X, not a continuation of the loading state", i, target);
        break;
    }
    case 0x0100:
        if (ld<u16>(ctx, title_stream_task(ctx, ra)) != 0) break;
        title_state_add(ctx, t);
        [[fallthrough]];
    case 0x0101:
        // Each new prompt forgets the earlier choice, turns off the flag that title_setup switched
        // on for the timed sounds, and starts the pulse from 0.
        T::keep.set(ctx, t, -1);
        call(ctx, func_00313680, ra, T::timed_sounds.get(ctx, t), 0u);
        st_f(ctx, t + T::pulse, 0.0f);
        title_state_add(ctx, t);
        [[fallthrough]];
    case 0x0102: title_prompt(ctx, t, step, ra); break;
    case 0x0200:
        // The break leaves the menu's creation to the next frame, after the streams have been
        // given 1.0.
        title_streams(ctx, 1.0f, ra);
        title_state_add(ctx, t);
        break;
    case 0x0201:
        title_open_menu(ctx, t, ra);
        title_state_add(ctx, t);
        [[fallthrough]];
    case 0x0202: title_menu_wait(ctx, t, ra); break;
    case 0x0300:
        title_streams(ctx, 0.5f, ra);
        call(ctx, func_0022BD20, ra, T::holder.get(ctx, t), -2);
        title_state_add(ctx, t);
        break;
    case 0x0301:
        if (call(ctx, func_0022BB60, ra, T::holder.get(ctx, t), -2) != 0) T::state.set(ctx, t, 0xFF00);
        break;
    case 0xFF00:
        // Starts the closing steps once; the fallthrough polls them in the same frame, and later
        // frames enter at 0xFF01.
        call(ctx, func_00322290, ra, T::controller.get(ctx, t));
        call(ctx, func_0022BED0, ra, T::holder.get(ctx, t));
        vcall(ctx, t + T::picture, 8, 44, ra);
        title_state_add(ctx, t);
        [[fallthrough]];
    case 0xFF01:
        if (!title_fade_wait(ctx, t, ra)) break;
        title_state_add(ctx, t);
        [[fallthrough]];
    case 0xFF02: title_release(ctx, t, ra); break;
    default: break;
    }
    title_tail(ctx, t, step, ra);
}
// These are the two continuation addresses: 0x00236450 + 0x76c and 0x00236450 + 0x784.
GUEST_ENTRY_EU(0x00236BBC, func_00236450);
GUEST_ENTRY_EU(0x00236BD4, func_00236450);

GUEST_FUNCTION_EU(0x002363A0, 0x90, func_002363A0) {
    u32 t = arg<0>(ctx);
    s16 flags = (s16)arg<1>(ctx);
    if (t != 0) {
        st<u32>(ctx, t + 56, 0x004D9E20);
        st<u32>(ctx, t + 20, 0x004D9E28);
        st<u32>(ctx, t + 36, 0x004D9E34);
        // The picture lies inside the task's own block, so it has no allocation of its own. The
        // task is freed only when flags, as signed 16 bits, is above 0: 1 frees it, while 0 and
        // 0xFFFF do not.
        call(ctx, func_0014C530, self, t + T::picture, -1);
        call(ctx, func_00139F30, self, t, 0u);
        if (flags > 0) call(ctx, func_001004B0, self, t);
    }
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x00237310, 0x30, func_00237310) {
    u32 t = arg<0>(ctx);
    // Passes 1 where title_release passes 0 as its last step.
    call(ctx, func_00138B20, self, 1u);
    st<u32>(ctx, t + 76, 0);
    st<u32>(ctx, t + 84, 0);
}
GUEST_FUNCTION_EU(0x00236430, 0x10, func_00236430) { ret(ctx, 0x004A92B0); }
GUEST_FUNCTION_EU(0x00236440, 0x10, func_00236440) {}

}  // namespace guest
