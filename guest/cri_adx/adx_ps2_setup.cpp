// The ADX PS2 manager's set-ups, which configure and create its threads, their finishes, which
// stop them in a fixed order, and the manager's small entry points.
#include "guest/cri_adx/cri_adx.h"
#include "guest/sdk_kernel/sdk_kernel.h"

namespace guest {

namespace {
constexpr DataAddr ps2_class1_text = 0x004AAE40;
constexpr DataAddr ps2_class7_text = 0x004AAE80;
constexpr DataAddr ps2_guard_stack = 0x003EEDB0;
constexpr DataAddr ps2_class1_stack = 0x003EF5B0;
constexpr DataAddr ps2_class2_stack = 0x003F05B0;
constexpr DataAddr ps2_class4_stack = 0x003F15B0;
constexpr DataAddr ps2_class6_stack = 0x003F25B0;
constexpr DataAddr ps2_class7_stack = 0x003F45B0;

// A thread made at the creation priority and started with argument 0; its id.
u32 ps2_create(GuestContext* ctx, u32 entry, u32 stack, u32 size, u32 id_word, u32 ra) {
    Frame f(ctx, 0x40);
    u32 p = f.at(0);
    st<u32>(ctx, p + 4, entry);
    st<u32>(ctx, p + 8, stack);
    st<u32>(ctx, p + 12, size);
    st<u32>(ctx, p + 16, sdk_gp);
    st<u32>(ctx, p + 20, ld<u32>(ctx, AdxPs2Manager::creation_priority));
    st<u32>(ctx, id_word, call(ctx, func_0010F460, ra, p));
    call(ctx, func_0010F480, ra, ld<u32>(ctx, id_word), 0u);
    return ld<u32>(ctx, id_word);
}

void ps2_set_priority(GuestContext* ctx, u32 id, u32 config_offset, u32 ra) {
    call(ctx, func_0010F4F0, ra, id, (u32)AdxPs2Manager::config_word(ctx, config_offset));
}

// Records the calling thread as the main thread and its priority as the creation priority.
void ps2_take_main(GuestContext* ctx, u32 ra) {
    using namespace AdxPs2Manager;
    u32 main = call(ctx, func_0010F550, ra);
    st<u32>(ctx, id_main, main);
    Frame f(ctx, 0x40);
    call(ctx, func_0010F560, ra, main, f.at(0));
    st<u32>(ctx, creation_priority, ld<u32>(ctx, f.at(24)));
}

// Stopping one thread: its request raised, the thread lifted, woken and resumed until it has
// seen the request; then its words cleared.
void ps2_stop(GuestContext* ctx, u32 id_word, u32 stop, u32 ra) {
    while (ld<u64>(ctx, stop + 8) == 0) {
        poll(ctx);
        st<u64>(ctx, stop, 1);
        u32 id = ld<u32>(ctx, id_word);
        call(ctx, func_0010F4F0, ra, id, 1u);
        call(ctx, func_0010F590, ra, id);
        call(ctx, func_0024D238, ra, id);
    }
    st<u64>(ctx, stop + 8, 0);
    st<u64>(ctx, stop, 0);
    st<u32>(ctx, id_word, 0);
}

// The count of both finishes: true for the finish that brings it to 0. A finish without a set-up
// leaves the count at 0 rather than below it (where the manager would read as set up).
bool ps2_finish_count(GuestContext* ctx) {
    s32 n = ld<s32>(ctx, AdxPs2Manager::setup_count);
    if (n == 0) return false;
    st<s32>(ctx, AdxPs2Manager::setup_count, n - 1);
    return n - 1 == 0;
}

// The end of both finishes: the main thread's priority back, no lock call-backs.
void ps2_release(GuestContext* ctx, u32 ra) {
    using namespace AdxPs2Manager;
    call(ctx, func_0010F4F0, ra, ld<u32>(ctx, id_main), ld<u32>(ctx, creation_priority));
    call(ctx, func_00269920, ra, 0u, 0u);
    call(ctx, func_00269938, ra, 0u, 0u);
}

void ps2_set_callbacks(GuestContext* ctx, u32 ra) {
    call(ctx, func_00269920, ra, cri_code(0x0024CA40), 0u);
    call(ctx, func_00269938, ra, cri_code(0x0024CAC8), 0u);
}
}  // namespace

// ---- Set-ups and finishes --------------------------------------------------------------------------

// The game's set-up (AdxPs2Config or 0 for the defaults): the lock guard and the class-2, 4 and 6
// threads; later calls only count.
GUEST_FUNCTION2(0x0024D7E0, 0x190, 0x00250730, 0x190, func_0024D7E0) {
    using namespace AdxPs2Manager;
    u32 record = arg<0>(ctx);
    st<s32>(ctx, main_wake, 0);
    if (ld<s32>(ctx, setup_count) == 0) {
        call(ctx, func_00269C38, self);
        ps2_set_callbacks(ctx, self);
        st<u32>(ctx, frame_cb + 4, 0);
        st<u32>(ctx, frame_cb, 0);
        st<u32>(ctx, idle_cb + 4, 0);
        st<u32>(ctx, idle_cb, 0);
        static const u32 to[6] = {LOCK_PRIORITY, GUARD_PRIORITY, CLASS2_PRIORITY, CLASS4_PRIORITY, MAIN_PRIORITY, CLASS6_PRIORITY};
        static const s32 defaults[6] = {1, 8, 16, 18, 24, 25};
        for (u32 i = 0; i < 6; ++i) {
            poll(ctx);
            st<s32>(ctx, config + to[i], record != 0 ? ld<s32>(ctx, record + 4 * i) : defaults[i]);
        }
        ps2_take_main(ctx, self);
        call(ctx, func_0024D300, self);
        call(ctx, func_0024D460, self);
        call(ctx, func_0024D4E8, self);
        call(ctx, func_0024D570, self);
        ps2_set_priority(ctx, ld<u32>(ctx, id_main), MAIN_PRIORITY, self);
        call(ctx, func_00269848, self, 6u, cri_code(0x0024CC20), 0u);
    }
    st<s32>(ctx, setup_count, ld<s32>(ctx, setup_count) + 1);
}

// The full set-up (AdxPs2ConfigFull or 0): all six threads.
GUEST_FUNCTION2(0x0024E408, 0x1F0, 0x00251358, 0x1F0, func_0024E408) {
    using namespace AdxPs2Manager;
    u32 record = arg<0>(ctx);
    if (ld<s32>(ctx, setup_count) == 0) {
        call(ctx, func_00269C38, self);
        ps2_set_callbacks(ctx, self);
        static const s32 defaults[12] = {1, 8, 15, 16, 18, 24, 25, 26, 0, 0, 0, 0};
        for (u32 i = 0; i < 12; ++i) {
            poll(ctx);
            st<s32>(ctx, config + 4 * i, record != 0 ? ld<s32>(ctx, record + 4 * i) : defaults[i]);
        }
        ps2_take_main(ctx, self);
        call(ctx, func_0024D300, self);
        call(ctx, func_0024D3A8, self, (u32)config_word(ctx, CLASS1_STACK), (u32)config_word(ctx, CLASS1_STACK_SIZE));
        call(ctx, func_0024D460, self);
        call(ctx, func_0024D4E8, self);
        call(ctx, func_0024D570, self);
        call(ctx, func_0024D608, self, (u32)config_word(ctx, CLASS7_STACK), (u32)config_word(ctx, CLASS7_STACK_SIZE));
        ps2_set_priority(ctx, ld<u32>(ctx, id_main), MAIN_PRIORITY, self);
        call(ctx, func_00269848, self, 6u, cri_code(0x0024CC20), 0u);
        call(ctx, func_00269848, self, 7u, cri_code(0x0024CC48), 0u);
        st<s32>(ctx, full_mode, 1);
    }
    st<s32>(ctx, setup_count, ld<s32>(ctx, setup_count) + 1);
}

// The short set-up (AdxPs2ConfigShort): the game's set-up with a record built from it.
GUEST_FUNCTION2(0x0024E2F8, 0x60, 0x00251248, 0x60, func_0024E2F8) {
    u32 record = arg<0>(ctx);
    if (record == 0) return jump(ctx, func_0024D7E0);
    Frame f(ctx, 0x20);
    u32 p = f.at(0);
    st<s32>(ctx, p, ld<s32>(ctx, record));
    st<s32>(ctx, p + 4, ld<s32>(ctx, record + 4));
    st<s32>(ctx, p + 8, ld<s32>(ctx, record + 8));
    st<s32>(ctx, p + 12, ld<s32>(ctx, record + 8) + 1);
    st<s32>(ctx, p + 16, ld<s32>(ctx, record + 12));
    st<s32>(ctx, p + 20, 25);
    call(ctx, func_0024D7E0, self, p);
}

GUEST_FUNCTION2(0x0024D9C0, 0x98, 0x00250910, 0x98, func_0024D9C0) {
    using namespace AdxPs2Manager;
    if (!ps2_finish_count(ctx)) return;
    call(ctx, func_0024D970, self);
    call(ctx, func_0024DB28, self);
    call(ctx, func_0024DCC8, self);
    call(ctx, func_0024DBF8, self);
    call(ctx, func_0024DEC8, self);
    ps2_release(ctx, self);
    call(ctx, func_00269C78, self);
}

GUEST_FUNCTION2(0x0024E358, 0x18, 0x002512A8, 0x18, func_0024E358) { jump(ctx, func_0024D9C0); }

GUEST_FUNCTION2(0x0024E5F8, 0xB0, 0x00251548, 0xB0, func_0024E5F8) {
    using namespace AdxPs2Manager;
    if (!ps2_finish_count(ctx)) return;
    call(ctx, func_0024D970, self);
    call(ctx, func_0024DA58, self);
    call(ctx, func_0024DB28, self);
    call(ctx, func_0024DCC8, self);
    call(ctx, func_0024DBF8, self);
    call(ctx, func_0024DDF8, self);
    call(ctx, func_0024DEC8, self);
    ps2_release(ctx, self);
    st<s32>(ctx, full_mode, 0);
    call(ctx, func_00269C78, self);
}

// ---- Thread creation --------------------------------------------------------------------------------

// The lock guard: suspended before it is raised to its priority.
GUEST_FUNCTION2(0x0024D300, 0xA8, 0x00250250, 0xA8, func_0024D300) {
    using namespace AdxPs2Manager;
    u32 id = ps2_create(ctx, cri_code(0x0024CC88), ps2_guard_stack, 2048, id_guard, self);
    if (id != 0) call(ctx, func_0024D2A0, self, id);
    ps2_set_priority(ctx, ld<u32>(ctx, id_guard), GUARD_PRIORITY, self);
}

// Class 1 (stack, size): the default stack when the caller gives none.
GUEST_FUNCTION2(0x0024D3A8, 0xB8, 0x002502F8, 0xB8, func_0024D3A8) {
    using namespace AdxPs2Manager;
    u32 stack = arg<0>(ctx), size = arg<1>(ctx);
    if (stack == 0) {
        stack = ps2_class1_stack;
        size = 4096;
    } else {
        call(ctx, func_0024E8D0, self, (u32)ps2_class1_text, stack, size);
    }
    ps2_create(ctx, cri_code(0x0024CCE0), stack, size, id_class1, self);
    ps2_set_priority(ctx, ld<u32>(ctx, id_class1), CLASS1_PRIORITY, self);
}

GUEST_FUNCTION2(0x0024D460, 0x88, 0x002503B0, 0x88, func_0024D460) {
    using namespace AdxPs2Manager;
    ps2_create(ctx, cri_code(0x0024CD78), ps2_class2_stack, 4096, id_class2, self);
    ps2_set_priority(ctx, ld<u32>(ctx, id_class2), CLASS2_PRIORITY, self);
}

GUEST_FUNCTION2(0x0024D4E8, 0x88, 0x00250438, 0x88, func_0024D4E8) {
    using namespace AdxPs2Manager;
    ps2_create(ctx, cri_code(0x0024CE80), ps2_class4_stack, 4096, id_class4, self);
    ps2_set_priority(ctx, ld<u32>(ctx, id_class4), CLASS4_PRIORITY, self);
}

// Class 6: suspended after it is raised.
GUEST_FUNCTION2(0x0024D570, 0x98, 0x002504C0, 0x98, func_0024D570) {
    using namespace AdxPs2Manager;
    ps2_create(ctx, cri_code(0x0024CF70), ps2_class6_stack, 8192, id_class6, self);
    ps2_set_priority(ctx, ld<u32>(ctx, id_class6), CLASS6_PRIORITY, self);
    call(ctx, func_0024D2A0, self, ld<u32>(ctx, id_class6));
}

// Class 7 (stack, size): the default stack when the caller gives none; suspended.
GUEST_FUNCTION2(0x0024D608, 0xD0, 0x00250558, 0xD0, func_0024D608) {
    using namespace AdxPs2Manager;
    u32 stack = arg<0>(ctx), size = arg<1>(ctx);
    if (stack == 0) {
        stack = ps2_class7_stack;
        size = 8192;
    } else {
        call(ctx, func_0024E8D0, self, (u32)ps2_class7_text, stack, size);
    }
    ps2_create(ctx, cri_code(0x0024D0A8), stack, size, id_class7, self);
    ps2_set_priority(ctx, ld<u32>(ctx, id_class7), CLASS7_PRIORITY, self);
    call(ctx, func_0024D2A0, self, ld<u32>(ctx, id_class7));
}

// ---- Thread stops -----------------------------------------------------------------------------------

GUEST_FUNCTION2(0x0024D970, 0x50, 0x002508C0, 0x50, func_0024D970) {
    using namespace AdxPs2Manager;
    const u32 stops[6] = {stop_guard, stop_class1, stop_class2, stop_class4, stop_class6, stop_class7};
    for (u32 stop : stops) {
        poll(ctx);
        st<u64>(ctx, stop, 1);
    }
}

GUEST_FUNCTION2(0x0024DA58, 0xD0, 0x002509A8, 0xD0, func_0024DA58) { ps2_stop(ctx, AdxPs2Manager::id_class7, AdxPs2Manager::stop_class7, self); }
GUEST_FUNCTION2(0x0024DB28, 0xD0, 0x00250A78, 0xD0, func_0024DB28) { ps2_stop(ctx, AdxPs2Manager::id_class6, AdxPs2Manager::stop_class6, self); }
GUEST_FUNCTION2(0x0024DBF8, 0xD0, 0x00250B48, 0xD0, func_0024DBF8) { ps2_stop(ctx, AdxPs2Manager::id_class2, AdxPs2Manager::stop_class2, self); }
GUEST_FUNCTION2(0x0024DDF8, 0xD0, 0x00250D48, 0xD0, func_0024DDF8) { ps2_stop(ctx, AdxPs2Manager::id_class1, AdxPs2Manager::stop_class1, self); }
GUEST_FUNCTION2(0x0024DEC8, 0xD0, 0x00250E18, 0xD0, func_0024DEC8) { ps2_stop(ctx, AdxPs2Manager::id_guard, AdxPs2Manager::stop_guard, self); }

// Class 4: a thread inside its pass finds the request (raised by the finish) when the pass ends,
// so it is only waited for; otherwise the attempts are counted.
GUEST_FUNCTION2(0x0024DCC8, 0x130, 0x00250C18, 0x130, func_0024DCC8) {
    using namespace AdxPs2Manager;
    if (ld<s32>(ctx, busy_class4) == 1) {
        wait_while(ctx, [&] { return ld<u64>(ctx, stop_class4 + 8) == 0; });
    } else {
        st<s32>(ctx, stop_attempts, 0);
        while (ld<u64>(ctx, stop_class4 + 8) == 0) {
            poll(ctx);
            st<u64>(ctx, stop_class4, 1);
            u32 id = ld<u32>(ctx, id_class4);
            call(ctx, func_0010F4F0, self, id, 1u);
            call(ctx, func_0010F590, self, id);
            call(ctx, func_0024D238, self, id);
            st<s32>(ctx, stop_attempts, ld<s32>(ctx, stop_attempts) + 1);
        }
    }
    st<u64>(ctx, stop_class4 + 8, 0);
    st<u64>(ctx, stop_class4, 0);
    st<u32>(ctx, id_class4, 0);
}

// ---- Entry points -----------------------------------------------------------------------------------

// 1 while the manager is set up (a set-up count other than 0).
GUEST_FUNCTION2(0x0024D7B8, 0x10, 0x00250708, 0x10, File_IsBusy) { ret(ctx, ld<s32>(ctx, AdxPs2Manager::setup_count) != 0 ? 1 : 0); }

GUEST_FUNCTION2(0x0024D6D8, 0x10, 0x00250628, 0x10, func_0024D6D8) { ret(ctx, ld<u32>(ctx, AdxPs2Manager::full_mode)); }
GUEST_FUNCTION2(0x0024DFC8, 0x10, 0x00250F18, 0x10, func_0024DFC8) { ret(ctx, ld<u32>(ctx, AdxPs2Manager::lock_depth)); }
GUEST_FUNCTION2(0x0024D7C8, 0x18, 0x00250718, 0x18, func_0024D7C8) { jump(ctx, func_002698E0); }
GUEST_FUNCTION2(0x0024DF98, 0x18, 0x00250EE8, 0x18, func_0024DF98) { jump(ctx, func_00269118); }
GUEST_FUNCTION2(0x0024E3D8, 0x18, 0x00251328, 0x18, func_0024E3D8) { jump(ctx, func_00269118); }
GUEST_FUNCTION2(0x0024DFB0, 0x18, 0x00250F00, 0x18, func_0024DFB0) { jump(ctx, func_00269130); }
GUEST_FUNCTION2(0x0024E3F0, 0x18, 0x00251340, 0x18, func_0024E3F0) { jump(ctx, func_00269130); }
GUEST_FUNCTION2(0x0024D6E8, 0x18, 0x00250638, 0x18, func_0024D6E8) { jump(ctx, func_00269AC0); }
GUEST_FUNCTION2(0x0024D700, 0x18, 0x00250650, 0x18, func_0024D700) { jump(ctx, func_00269AD8); }
GUEST_FUNCTION2(0x0024D718, 0x18, 0x00250668, 0x18, func_0024D718) { jump(ctx, func_00269B08); }
GUEST_FUNCTION2(0x0024D730, 0x18, 0x00250680, 0x18, func_0024D730) { jump(ctx, func_00269B20); }
GUEST_FUNCTION2(0x0024D748, 0x18, 0x00250698, 0x18, func_0024D748) { jump(ctx, func_00269B38); }
GUEST_FUNCTION2(0x0024D760, 0x18, 0x002506B0, 0x18, func_0024D760) { jump(ctx, func_00269B50); }
GUEST_FUNCTION2(0x0024E118, 0x18, 0x00251068, 0x18, func_0024E118) { jump(ctx, func_00269B20); }

GUEST_FUNCTION2(0x0024D778, 0x40, 0x002506C8, 0x40, func_0024D778) {
    call(ctx, func_00269AC0, self);
    call(ctx, func_00269AD8, self);
    call(ctx, func_00269B20, self);
    call(ctx, func_00269B38, self);
    call(ctx, func_00269B50, self);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0024E6A8, 0x28, 0x002515F8, 0x28, func_0024E6A8) { call(ctx, func_00269720, self, 1u, 0u, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION2(0x0024E6D0, 0x28, 0x00251620, 0x28, func_0024E6D0) { call(ctx, func_00269720, self, 7u, 0u, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION2(0x0024E6F8, 0x18, 0x00251648, 0x18, func_0024E6F8) { call(ctx, func_002698A0, self, 7u); }

// One ADX pass (the ADXT server, then the ADX server pass), not while one runs.
GUEST_FUNCTION2(0x0024E2B0, 0x48, 0x00251200, 0x48, func_0024E2B0) {
    using namespace AdxPs2Manager;
    if (ld<s32>(ctx, adx_pass_guard) == 0) {
        st<s32>(ctx, adx_pass_guard, 1);
        call(ctx, func_00256E30, self);
        call(ctx, func_0024BC60, self);
        st<s32>(ctx, adx_pass_guard, 0);
    }
    ret(ctx, 0);
}

// The same with the guard tested and set under the server manager's lock.
GUEST_FUNCTION2(0x0024E370, 0x68, 0x002512C0, 0x68, func_0024E370) {
    using namespace AdxPs2Manager;
    call(ctx, func_0024DF98, self);
    if (ld<s32>(ctx, adx_pass_guard) != 0) return (void)call(ctx, func_0024DFB0, self);
    st<s32>(ctx, adx_pass_guard, 1);
    call(ctx, func_0024DFB0, self);
    call(ctx, func_00256E30, self);
    call(ctx, func_0024BC60, self);
    st<s32>(ctx, adx_pass_guard, 0);
}

}  // namespace guest
