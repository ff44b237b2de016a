// The remapped-record mode: the case-11 mode of game-mode classes E with its own object codes in
// its record reset and its event codes folded onto the base's.
#include "guest/modes_e/modes_e.h"
#include "guest/modes_f/chain_mode.h"

namespace guest {

GUEST_DECLARE2(func_00343300, 0x00343300, 0x00348520);  // the case-11 mode's constructor
GUEST_DECLARE2(func_00342B30, 0x00342B30, 0x00347D50);  // its release step
GUEST_DECLARE2(func_00342CA0, 0x00342CA0, 0x00347EC0);  // its step
GUEST_DECLARE2(func_00343170, 0x00343170, 0x00348390);  // its frame step
GUEST_DECLARE2(func_00342DE0, 0x00342DE0, 0x00348000);  // its events
GUEST_DECLARE2(func_00342A80, 0x00342A80, 0x00347CA0);  // its sixteen-record reset
GUEST_DECLARE2(func_00341AA0, 0x00341AA0, 0x00346CC0);  // its five-record reset
GUEST_DECLARE2(func_00341980, 0x00341980, 0x00346BA0);  // its entries' clear

namespace {
constexpr u32 remapped_vt = 0x004DF700, remapped_base_vt = 0x004DF220;
}  // namespace

GUEST_FUNCTION_EU(0x00349530, 0x40, func_00349530) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_00343300, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, remapped_vt);
    ret(ctx, mode);
}

GUEST_FUNCTION_EU(0x00349330, 0xC0, func_00349330) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) {
        GameMode::vtable.set(ctx, mode, remapped_vt);
        GameMode::vtable.set(ctx, mode, remapped_base_vt);
    }
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

// The forwarders hand every argument register on to the base's methods.
GUEST_FUNCTION_EU(0x003493F0, 0x20, func_003493F0) { jump(ctx, func_00342B30); }
GUEST_FUNCTION_EU(0x00349410, 0x20, func_00349410) { jump(ctx, func_00342CA0); }
GUEST_FUNCTION_EU(0x00349510, 0x20, func_00349510) { jump(ctx, func_00343170); }

// $a1 the event's data, $a2 its code.
GUEST_FUNCTION_EU(0x00349430, 0x60, func_00349430) {
    u32 code = arg<2>(ctx);
    if (code == 614 || code == 613) code = 303;
    else if (code == 612) code = 302;
    else if (code == 611) code = 301;
    else if (code == 610) code = 300;
    call(ctx, func_00342DE0, self, arg<0>(ctx), arg<1>(ctx), code);
}

// The Japanese twin finds the records 256 bytes further on (its European twin's size).
GUEST_FUNCTION2(0x00349490, 0x80, 0x0034E510, 0x80, func_00349490) {
    u32 m = GameMode::members(arg<0>(ctx));
    u32 a = eu_ld<u32>(ctx, 0x004B45A0, "remapped-record mode reset: its first record word");
    u32 b = eu_ld<u32>(ctx, 0x004B45A8, "remapped-record mode reset: its second record word");
    call(ctx, func_00342A80, self, m + 144, 605u, a, b);
    call(ctx, func_00341AA0, self, m + 1504, 605u, a, b);
    st<u16>(ctx, m + 2592, 603);
    call(ctx, func_00341980, self, m + 1920);
}

}  // namespace guest
