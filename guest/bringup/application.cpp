// The application object: its frame callback that runs the system set-up, then creates the
// subsystems once the display exists, then runs the frame step; its start-up registration and
// destructor; the engine initialiser's two bring-up sequences; and two methods and two entries
// of the scene task class that lie in this stretch.
#include "guest/save_data/save_data.h"
#include "guest/bringup/bringup.h"

namespace guest {

namespace {
constexpr u32 app_movie_set_up_name = 0x004A92C0;
constexpr u32 app_title_resources = 0x003E92D0;
}  // namespace

GUEST_FUNCTION_EU(0x00237620, 0xA0, func_00237620) {
    u32 app = arg<0>(ctx);
    s32 state = Application::state.get(ctx, app);
    if (state == 0) {
        call(ctx, func_00139680, self);
        Application::state.set(ctx, app, Application::state.get(ctx, app) + 1);
    } else if (state == 1) {
        if (ld<u32>(ctx, main_layer_group_ptr) != 0) {
            call(ctx, func_001391A0, self, call(ctx, func_00139590, self));
            Application::state.set(ctx, app, Application::state.get(ctx, app) + 1);
        }
    } else if (state == 2) {
        call(ctx, func_00138B30, self, call(ctx, func_00139590, self));
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002375C0, 0x60, func_002375C0) {
    u32 app = arg<0>(ctx), flags = arg<1>(ctx);
    if (app != 0) {
        Application::vtable.set(ctx, app, Application::vt_application);
        call(ctx, func_002AA530, self, app, 0u);
        ta_free_by_flags(ctx, app, flags, self);
    }
    ret(ctx, app);
}

// Start-up: once per object, the movie layer's name and movie object, then the registry entry of
// order 64 that leads the engine's frame loop to the callback. A registry entry the heap has no
// room for registers nothing.
GUEST_FUNCTION_EU(0x00237430, 0xF0, func_00237430) {
    u32 app = arg<0>(ctx);
    if (call(ctx, func_002AA340, self, application_registry, app) != 0) return;
    {
        Frame f(ctx, 0x10);
        u32 name = f.at(0);
        call(ctx, func_002AD620, self, name, app_movie_set_up_name);
        call(ctx, func_0029DE90, self, name);
        call(ctx, func_002AD5C0, self, name, (u32)-1);
    }
    u32 engine = ld<u32>(ctx, engine_object_ptr);
    call(ctx, func_0029E550, self, engine != 0 ? engine + 112 : 0u, u2f(0x426FC28F));
    u32 entry_block = call(ctx, func_00100670, self, FrameRegistration::size_of);
    if (entry_block != 0) {
        frame_registration_init(ctx, entry_block, app, 64, 0, self);
        call(ctx, func_002AA3D0, self, application_registry, entry_block);
    } else {
        log_line("bringup", "no memory for the application's registry entry: its frame callback is not registered");
    }
    Application::state.set(ctx, app, 0);
}

// Bring-up before the EngineObject exists: SIF and IOP heap, IOP modules, pads, the sound and
// movie layer's modules, the sound-effect driver, the memory card and the engine's pool.
GUEST_FUNCTION_EU(0x00237550, 0x70, func_00237550) {
    call(ctx, func_002A59E0, self);
    call(ctx, func_001020D0, self);
    call(ctx, func_002A5A70, self);
    call(ctx, func_002A4470, self, 2u, 1u, 0u);
    call(ctx, func_001B64C0, self);
    call(ctx, func_0029E1A0, self, 1u);
    call(ctx, func_001B63B0, self);
    call(ctx, func_002DD1B0, self);
    call(ctx, func_002A9A70, self);
}

GUEST_FUNCTION_EU(0x00237520, 0x30, func_00237520) {
    call(ctx, func_0029E0B0, self);
    call(ctx, func_0029DF00, self, 40u, 128u);
}

GUEST_FUNCTION_EU(0x00237340, 0x50, func_00237340) {
    u32 task = arg<0>(ctx);
    s32 value = arg<1, s32>(ctx);
    if (value < 0) {
        call(ctx, func_002D9FD0, self, (u32)unlock_flags);
        value = (s32)call(ctx, func_002DA100, self, (u32)unlock_flags);
    }
    st<s32>(ctx, task + 72, value);
}

GUEST_FUNCTION_EU(0x00237390, 0x80, func_00237390) {
    u32 o = arg<0>(ctx);
    st<u32>(ctx, o + 16, arg<1>(ctx));
    call(ctx, func_003217E0, self, o, 1u);
    u32 id = call(ctx, func_0035C810, self, ld<u32>(ctx, app_title_resources + 4 * ld<u32>(ctx, o + 28)));
    call(ctx, func_00321630, self, o, id, 0u, 0u);
    u32 record = call(ctx, func_00100670, self, 8u);
    if (record != 0) call(ctx, func_00310300, self, record);
    st<u32>(ctx, o + 24, record);
}

GUEST_FUNCTION_EU(0x00237410, 0x10, func_00237410) { ta_enter(ctx, arg<0>(ctx) - 4, func_002363A0); }
GUEST_FUNCTION_EU(0x00237420, 0x10, func_00237420) { ta_enter(ctx, arg<0>(ctx) - 24, func_002363A0); }

}  // namespace guest
