// The ADX library's counted start-up and finish over all its modules, the ADX server pass that
// drives the IOP link, the stream layer and ADXF, and the small server functions the library
// registers with the server manager.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr adx_start_count = 0x003EDBE0;
constexpr DataAddr adx_main_slot = 0x003EDBE8;
constexpr DataAddr adx_split_switch = 0x003EDBEC;
constexpr DataAddr adx_class4_slot = 0x003EDBF4;
constexpr DataAddr adx_text_word = 0x00525000;
constexpr DataAddr adx_library_text = 0x004AABC0;
constexpr DataAddr adx_device_word = 0x003FAE1C;
}  // namespace

// Start-up: the first one starts every module and registers the servers; each one counts.
GUEST_FUNCTION2(0x0024BEC0, 0x190, 0x0024EE10, 0x190, func_0024BEC0) {
    st<u32>(ctx, adx_text_word, adx_library_text);
    if (ld<s32>(ctx, adx_start_count) == 0) {
        call(ctx, func_00247910, self);
        adx_enter(ctx, self);
        call(ctx, func_00267630, self);
        call(ctx, func_00266A28, self);
        call(ctx, func_00266010, self);
        call(ctx, func_00248E00, self);
        call(ctx, func_00252CD0, self);
        call(ctx, func_0024EEB8, self);
        call(ctx, func_00249110, self);
        call(ctx, func_0024EB30, self);
        call(ctx, func_00262428, self);
        call(ctx, func_00269C38, self);
        call(ctx, func_0024EB60, self, cri_code(0x0024BDD8), 0u);
        call(ctx, func_00262360, self, cri_code(0x0024BDF0), 0u);
        call(ctx, memset, self, (u32)adxt_table, 0u, AdxtHandle::size * AdxtHandle::count);
        if (call(ctx, File_IsBusy, self) == 1 && ld<s32>(ctx, adx_split_switch) == 1) {
            call(ctx, func_00269720, self, 2u, 1u, cri_code(0x0024BE80), 0u);
            st<u32>(ctx, adx_class4_slot, call(ctx, func_00269558, self, 4u, cri_code(0x0024BEA0), 0u));
            st<u32>(ctx, adx_main_slot, call(ctx, func_00269558, self, 5u, cri_code(0x0024BE30), 0u));
        } else {
            st<u32>(ctx, adx_main_slot, call(ctx, func_00269558, self, 5u, cri_code(0x0024BE50), 0u));
        }
        st<s32>(ctx, adx_vblank_ticks, 0);
        st<s32>(ctx, adx_output_mode, 0);
        call(ctx, func_00256740, self, 60u);
        adx_leave(ctx, self);
    }
    st<s32>(ctx, adx_start_count, ld<s32>(ctx, adx_start_count) + 1);
}

// A forced first start-up.
GUEST_FUNCTION2(0x0024C050, 0x20, 0x0024EFA0, 0x20, func_0024C050) {
    st<s32>(ctx, adx_start_count, 0);
    call(ctx, func_0024BEC0, self);
}

// Finish: the last one tears everything down in the reverse direction.
GUEST_FUNCTION2(0x0024C070, 0xE0, 0x0024EFC0, 0xE0, func_0024C070) {
    s32 n = ld<s32>(ctx, adx_start_count) - 1;
    st<s32>(ctx, adx_start_count, n);
    if (n != 0) return;
    st<s32>(ctx, adx_device_word, 0);
    call(ctx, func_002551E8, self);
    call(ctx, func_0024EB48, self);
    call(ctx, func_002491E8, self);
    call(ctx, func_00252D20, self);
    call(ctx, func_002624A8, self);
    adx_enter(ctx, self);
    call(ctx, func_00269660, self, 2u, 1u);
    call(ctx, func_00269660, self, 4u, ld<u32>(ctx, adx_class4_slot));
    call(ctx, func_00269660, self, 5u, ld<u32>(ctx, adx_main_slot));
    call(ctx, func_00269C78, self);
    call(ctx, func_0024EEE8, self);
    call(ctx, func_00248E38, self);
    call(ctx, func_00266090, self);
    call(ctx, func_00266AA8, self);
    call(ctx, func_002676B0, self);
    adx_leave(ctx, self);
    call(ctx, func_00247940, self);
    st<s32>(ctx, adx_device_word, 1);
}

GUEST_FUNCTION2(0x0024BC60, 0x28, 0x0024EBB0, 0x28, func_0024BC60) { adx_entry(ctx, self, func_0024BC88); }

// The ADX server pass: one at a time (a call during a pass is dropped), its steps numbered.
GUEST_FUNCTION2(0x0024BC88, 0xB0, 0x0024EBD8, 0xB0, func_0024BC88) {
    adx_enter(ctx, self);
    if (ld<s32>(ctx, adx_pass_step) != 0) return adx_leave(ctx, self);
    st<s32>(ctx, adx_pass_step, 1);
    adx_leave(ctx, self);
    static const GuestFunction steps[] = {func_0025CCA8, func_00253E60, func_00253DB8, func_0024B2D0,
                                          func_00253DB8, func_00253E60, func_0025CCA8};
    s32 step = 2;
    for (GuestFunction fn : steps) {
        poll(ctx);
        st<s32>(ctx, adx_pass_step, step++);
        call(ctx, fn, self);
    }
    st<s32>(ctx, adx_pass_step, 0);
}

GUEST_FUNCTION2(0x0024BD38, 0x28, 0x0024EC88, 0x28, func_0024BD38) { adx_entry(ctx, self, func_0024BD60); }
GUEST_FUNCTION2(0x0024BD60, 0x18, 0x0024ECB0, 0x18, func_0024BD60) { jump(ctx, func_0024BC60); }
GUEST_FUNCTION2(0x0024BD78, 0x38, 0x0024ECC8, 0x38, func_0024BD78) { adx_entry(ctx, self, func_0024BDB0); }
GUEST_FUNCTION2(0x0024BDB0, 0x18, 0x0024ED00, 0x18, func_0024BDB0) { ret(ctx, ld<s32>(ctx, adx_pass_step) > 0 ? 1 : 0); }
GUEST_FUNCTION2(0x0024BDC8, 0x10, 0x0024ED18, 0x10, func_0024BDC8) { st<u32>(ctx, adx_split_switch, arg<0>(ctx)); }

// Error forwarders: the message in $a1 to the ADX error report.
GUEST_FUNCTION2(0x0024BDD8, 0x18, 0x0024ED28, 0x18, func_0024BDD8) { call(ctx, func_00248E98, self, arg<1>(ctx)); }
GUEST_FUNCTION2(0x0024BDF0, 0x18, 0x0024ED40, 0x18, func_0024BDF0) { call(ctx, func_00248E98, self, arg<1>(ctx)); }

// Vertical-blank entry: a tick, then the ADXT server pass.
GUEST_FUNCTION2(0x0024BE08, 0x28, 0x0024ED58, 0x28, func_0024BE08) {
    st<s32>(ctx, adx_vblank_ticks, ld<s32>(ctx, adx_vblank_ticks) + 1);
    call(ctx, func_00256E30, self);
}

// The server functions (their argument ignored).
GUEST_FUNCTION2(0x0024BE30, 0x20, 0x0024ED80, 0x20, func_0024BE30) {
    call(ctx, func_00261ED0, self);
    ret(ctx, 0);
}
GUEST_FUNCTION2(0x0024BE80, 0x20, 0x0024EDD0, 0x20, func_0024BE80) {
    call(ctx, func_00256E30, self);
    ret(ctx, 0);
}
GUEST_FUNCTION2(0x0024BEA0, 0x20, 0x0024EDF0, 0x20, func_0024BEA0) {
    call(ctx, func_0024BC60, self);
    ret(ctx, 0);
}
GUEST_FUNCTION2(0x0024BE50, 0x30, 0x0024EDA0, 0x30, func_0024BE50) {
    call(ctx, func_0024BE80, self, 0u);
    call(ctx, func_0024BEA0, self, 0u);
    call(ctx, func_0024BE30, self, 0u);
    ret(ctx, 0);
}

}  // namespace guest
