// The source of a player: a file name in its name buffer with a sector range and directory, an
// AFS archive entry, a named range, a block of memory named by its address and size, and AFS
// entries of the seamless list.
#include "guest/sofdec_player/sofdec_player.h"

namespace guest {

GUEST_DECLARE_EU(func_0027C958);

// The name into the player's 256-byte buffer; a longer one is reported and cut to fit.
GUEST_FUNCTION_EU(0x0027C958, 0x78, func_0027C958) {
    u32 player = arg<0>(ctx), name = arg<1>(ctx);
    u32 length = call(ctx, strlen, self, name);
    u32 buffer = MwPlayer::name.get(ctx, player), size = MwPlayer::name_size.get(ctx, player);
    if (length + 1 <= size) return (void)call(ctx, strcpy, self, buffer, name);
    call(ctx, func_00281110, self, 0x004AFEB8u, name);
    if (size == 0) return;
    call(ctx, strncpy, self, buffer, name, size - 1);
    st<u8>(ctx, buffer + size - 1, 0);
}

GUEST_FUNCTION_EU(0x0027C9F0, 0x50, func_0027C9F0) {
    u32 player = arg<0>(ctx), name = arg<1>(ctx);
    s32 start = arg<2, s32>(ctx), count = arg<3, s32>(ctx);
    call(ctx, func_0027C958, self, player, name);
    MwPlayer::range_start.set(ctx, player, start);
    MwPlayer::range_length.set(ctx, player, count);
    MwPlayer::range_valid.set(ctx, player, 1);
    MwPlayer::directory.set(ctx, player, 0);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x0027C9D0, 0x20, func_0027C9D0) {
    ret(ctx, call(ctx, func_0027C9F0, self, arg<0>(ctx), arg<1>(ctx), 0u, 0xFFFFFu));
}

// The partition's name and the entry's range from ADXF's AFS look-up.
GUEST_FUNCTION_EU(0x0027CA40, 0x78, ADXF_GetFnameRangeEx) {
    u32 player = arg<0>(ctx), partition = arg<1>(ctx), file = arg<2>(ctx);
    Frame f(ctx, 16);
    if (call(ctx, func_0024B8D8, self, partition, file, MwPlayer::name.get(ctx, player), f.at(0), f.at(4), f.at(8)) != 0) {
        mw_report(ctx, self, 0x004AFED8);
        return;
    }
    MwPlayer::range_valid.set(ctx, player, 1);
    MwPlayer::directory.set(ctx, player, ld<u32>(ctx, f.at(0)));
    MwPlayer::range_start.set(ctx, player, ld<s32>(ctx, f.at(4)));
    MwPlayer::range_length.set(ctx, player, ld<s32>(ctx, f.at(8)));
    ret(ctx, 1);
}

GUEST_UNLISTED_EU(mwPlyStartAfs) {
    u32 player = arg<0>(ctx), partition = arg<1>(ctx), file = arg<2>(ctx);
    if (mw_dead(ctx, self, player, 0x004AFE80)) return;
    u32 sj = call(ctx, mwPlyGetInputSj, self, player);
    vcall(ctx, player, 0, 60, self, sj);
    set_reg(ctx, A0, player);
    set_reg(ctx, A1, partition);
    set_reg(ctx, A2, file);
    jump(ctx, ADXF_GetFnameRangeEx);
}

GUEST_UNLISTED_EU(mwPlyStartFnameRange) {
    u32 player = arg<0>(ctx), name = arg<1>(ctx), start = arg<2>(ctx), count = arg<3>(ctx);
    if (mw_dead(ctx, self, player, 0x004AFF10)) return;
    if (name == 0) return mw_report(ctx, self, 0x004AFF48);
    u32 sj = call(ctx, mwPlyGetInputSj, self, player);
    vcall(ctx, player, 0, 60, self, sj);
    ret(ctx, call(ctx, func_0027C9F0, self, player, name, start, count));
}

// A memory block started through a name made of its address and sector count.
GUEST_FUNCTION_EU(0x0027CAB8, 0x130, func_0027CAB8) {
    u32 player = arg<0>(ctx), address = arg<1>(ctx), size = arg<2>(ctx);
    Frame f(ctx, 0x30);
    u32 name = f.at(0x10);
    call(ctx, sprintf, self, name, 0x004AFF00u, address, (size + 2047) >> 11);
    vcall(ctx, player, 0, 24, self, name);
    call(ctx, memset, self, name, 0u, 20u);
}

// An AFS entry appended to the seamless list. The entries inside the body continue a call under
// way on the frame its start built: $s0 partition, $s1 list, $s2 file, D, S, C at +0, +4, +8.
GUEST_FUNCTION_EU(0x0027FFB8, 0xC0, mwPlyEntryAfs) {
    auto epilogue = [&](bool s0, bool s1, bool s2, bool ra) {
        u32 sp = reg(ctx, SP);
        if (s0) set_reg64(ctx, S0, ld<u64>(ctx, sp + 16));
        if (s1) set_reg64(ctx, S1, ld<u64>(ctx, sp + 24));
        if (s2) set_reg64(ctx, S2, ld<u64>(ctx, sp + 32));
        if (ra) set_reg64(ctx, RA, ld<u64>(ctx, sp + 40));
        set_reg64(ctx, SP, reg64(ctx, SP) + 48);
    };
    auto enter = [&](u32 step) {  // step 2 (the test), 3 (the name) or 4 (the entry) onwards
        u32 sp = reg(ctx, SP);
        u32 partition = reg(ctx, S0), list = reg(ctx, S1), file = reg(ctx, S2);
        if (step == 2 && reg(ctx, V0) != 0) {
            call(ctx, func_00281110, self, 0x004B0DA8u, partition, file);
            return epilogue(true, true, true, true);
        }
        u32 name = step == 4 ? reg(ctx, V0) : call(ctx, func_0024BAB8, self, partition);
        call(ctx, func_00261BC8, self, list, name, ld<u32>(ctx, sp), ld<u32>(ctx, sp + 4), ld<u32>(ctx, sp + 8));
        epilogue(true, true, true, true);
    };
    switch (entry - self) {
    case 0x48: return epilogue(true, true, true, true);
    case 0x5C: set_reg(ctx, A0, reg(ctx, S0)); [[fallthrough]];
    case 0x60: set_reg(ctx, A1, reg(ctx, S0)); [[fallthrough]];
    case 0x64: set_reg(ctx, A2, reg(ctx, S2)); return enter(2);
    case 0x68: set_reg(ctx, A2, reg(ctx, S2)); return enter(3);
    case 0x6C: return enter(3);
    case 0x74: return enter(4);
    case 0x78: set_reg(ctx, S1, arg<0>(ctx)); return enter(4);
    case 0x88: set_reg(ctx, T0, ld<u32>(ctx, reg(ctx, SP) + 8)); return epilogue(true, true, true, true);
    case 0x9C:
        call(ctx, func_00281110, self, arg<0>(ctx) + 0xDA8, arg<1>(ctx), arg<2>(ctx));
        return epilogue(true, true, true, true);
    case 0xA8: return epilogue(false, true, true, true);
    case 0xB0: return epilogue(false, false, false, true);
    case 0xB8: return epilogue(false, false, false, false);
    default: break;
    }
    u32 player = arg<0>(ctx), partition = arg<1>(ctx), file = arg<2>(ctx);
    if (mw_dead(ctx, self, player, 0x004B0D78)) return;
    Frame f(ctx, 48);
    f.save(S0, 16);
    f.save(S1, 24);
    f.save(S2, 32);
    f.save(RA, 40);
    set_reg(ctx, S0, partition);
    set_reg(ctx, S1, MwPlayer::seamless.get(ctx, player));
    set_reg(ctx, S2, file);
    u32 found = call(ctx, func_0024B8D8, self, partition, file, MwPlayer::name.get(ctx, player), f.at(0), f.at(4), f.at(8));
    if (found != 0) return (void)call(ctx, func_00281110, self, 0x004B0DA8u, partition, file);
    u32 name = call(ctx, func_0024BAB8, self, partition);
    call(ctx, func_00261BC8, self, MwPlayer::seamless.get(ctx, player), name, ld<u32>(ctx, f.at(0)), ld<u32>(ctx, f.at(4)),
         ld<u32>(ctx, f.at(8)));
}
GUEST_ENTRY_EU(0x00280000, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280014, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280018, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x0028001C, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280020, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280024, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x0028002C, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280030, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280040, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280054, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280060, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280068, mwPlyEntryAfs);
GUEST_ENTRY_EU(0x00280070, mwPlyEntryAfs);

}  // namespace guest
