// The battle HUD's side records and its three resource packages: the common one and one portrait
// package per side, read from the disc archive one after the other, a step per loader call.
#include "guest/modes_a/battle_hud.h"

namespace guest {

namespace {
constexpr u32 hud_loader_life_start = 0x004FFEF0, hud_loader_gauge_start = 0x004FFEF4;  // gp-30848, gp-30844
constexpr u32 hud_loader_common_file = 1808, hud_loader_first_character_file = 1564;
// ArchiveFile: class table at +16; +8 delete, +20 read, +24 busy, +28 done, +32 size.
constexpr u32 hud_loader_archive_vtable = 16, hud_loader_archive_size = 20;
constexpr u32 hud_loader_delete = 8, hud_loader_read = 20, hud_loader_busy = 24,
              hud_loader_done = 28, hud_loader_file_size = 32;
constexpr u32 hud_loader_package_size = 8;
}  // namespace

GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render record constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // render record packets
GUEST_DECLARE_EU(func_00310300);  // package record constructor
GUEST_DECLARE_EU(func_00178250);  // package record destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_00157510);  // ArchiveFile: open by index
GUEST_DECLARE_EU(func_00310210);  // package record from a loaded file
GUEST_DECLARE_EU(func_0035C810);  // resource id of the current variant
GUEST_DECLARE2(func_0017BFE0, 0x0017BFE0, 0x0017CEE0);  // fold a character id
GUEST_DECLARE(func_00100300);  // heap option byte

bool hud_has_table(GuestContext* ctx, u32 hud, const char* what) {
    if (BattleHud::elements.get(ctx, hud) != 0) return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        log_line("guest", "battle HUD: %s before its element table exists; skipped", what);
    }
    return false;
}

static f32 hud_loader_unit(f32 v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

static void hud_loader_side_defaults(GuestContext* ctx, u32 r) {
    HudSideState::character.set(ctx, r, 0);
    HudSideState::life.set(ctx, r, hud_loader_unit(ld_f(ctx, hud_loader_life_start)));
    HudSideState::level.set(ctx, r, 0);
    HudSideState::gauge.set(ctx, r, hud_loader_unit(ld_f(ctx, hud_loader_gauge_start)));
    for (u32 k = 16; k <= 24; k += 4) st<u32>(ctx, r + k, 0);  // no poll: three words
    HudSideState::trail_hold.set(ctx, r, 0);
    HudSideState::trail_drain.set(ctx, r, 0);
    HudSideState::trail.set(ctx, r, 1.0f);
    HudSideState::life_phase.set(ctx, r, 0.0f);
    HudSideState::counter_value.set(ctx, r, 0);
    HudSideState::counter_state.set(ctx, r, 0);
    st<u32>(ctx, r + 52, 0);
    HudSideState::flash.set(ctx, r, 0);
}

GUEST_FUNCTION_EU(0x0031D270, 0x1F0, func_0031D270) {
    u32 hud = arg<0>(ctx), object = arg<1>(ctx);
    hud_loader_side_defaults(ctx, hud_side(hud, 0));
    hud_loader_side_defaults(ctx, hud_side(hud, 1));
    if (object != 0) BattleHud::object_supplied.set(ctx, hud, 1);
    BattleHud::object.set(ctx, hud, object);
    if (object == 0) {
        u32 block = call(ctx, func_00100670, self, 32u);
        u32 record = block != 0 ? call(ctx, func_0014FE60, self, block) : 0;
        BattleHud::object.set(ctx, hud, record);
        if (record != 0) call(ctx, func_0014FCE0, self, record, 256u, 256u, 0u, 1u);
    }
    u32 block = call(ctx, func_00100530, self, 3 * hud_loader_package_size + 16);
    u32 array = block != 0 ? call(ctx, func_00102580, self, block, 0x00310300u, 0x00178250u, hud_loader_package_size, 3u) : 0;
    BattleHud::packages.set(ctx, hud, array);
    for (u32 i = 3; i-- > 0;) BattleHud::load0.set(ctx, hud + i, 1);  // no poll: three flags
    BattleHud::slot.set(ctx, hud, 0);
    BattleHud::loader.set(ctx, hud, BattleHud::loader_scanning);
}

GUEST_FUNCTION_EU(0x0031D1D0, 0xA0, func_0031D1D0) {
    u32 hud = arg<0>(ctx);
    u32 id1 = arg<2>(ctx);
    u32 f0 = call(ctx, func_0017BFE0, self, arg<1>(ctx));
    const u32 ids[] = {f0, call(ctx, func_0017BFE0, self, id1)};
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        u32 r = hud_side(hud, s);
        if (HudSideState::character.get(ctx, r) == ids[s]) continue;
        call(ctx, func_0031C620, self, hud, s);
        HudSideState::character.set(ctx, r, ids[s]);
        BattleHud::load0.set(ctx, hud + 1 + s, 1);
    }
    BattleHud::slot.set(ctx, hud, 0);
    BattleHud::loader.set(ctx, hud, BattleHud::loader_scanning);
}

static u32 hud_loader_file(GuestContext* ctx, u32 hud, u32 slot, u32 ra) {
    if (slot == 0) return hud_loader_common_file;
    u32 id = HudSideState::character.get(ctx, hud_side(hud, slot - 1));
    return call(ctx, func_0035C810, ra, id * 5 + hud_loader_first_character_file);
}

// One loader step: find the next marked slot, open its file and start the read; or look whether
// the read is done and build the slot's package record from it.
GUEST_FUNCTION_EU(0x0031CF50, 0x280, func_0031CF50) {
    u32 hud = arg<0>(ctx);
    u32 state = BattleHud::loader.get(ctx, hud);
    if (state == BattleHud::loader_scanning) {
        u32 i = BattleHud::slot.get(ctx, hud);
        if (BattleHud::load0.get(ctx, hud + i) == 0) {
            BattleHud::slot.set(ctx, hud, ++i);
            if (i >= 3) BattleHud::loader.set(ctx, hud, BattleHud::loader_done);
            return ret(ctx, 1);
        }
        BattleHud::load0.set(ctx, hud + i, 0);
        call(ctx, func_00100300, self, 1u);
        u32 block = call(ctx, func_00100670, self, hud_loader_archive_size);
        u32 archive = block != 0 ? call(ctx, func_00157630, self, block) : 0;
        BattleHud::archive.set(ctx, hud, archive);
        call(ctx, func_00100300, self, 0u);
        if (archive == 0) {
            // No archive object to read with: the slot stays unloaded and the scan goes on.
            log_line("guest", "battle HUD: no memory for the archive file of package %u; not loaded", i);
            return ret(ctx, 1);
        }
        // The archive is a plain ArchiveFile, whose slot +12 is its open by name: the file index
        // given there would name no file and nothing would load. The open by index takes it.
        call(ctx, func_00157510, self, archive, hud_loader_file(ctx, hud, i, self));
        u32 size = vcall(ctx, archive, hud_loader_archive_vtable, hud_loader_file_size, self);
        // A reload for a new character releases the buffer of the previous one first.
        u32 old = BattleHud::buffer0.get(ctx, hud + 4 * i);
        if (old != 0) call(ctx, func_00100430, self, old);
        u32 buffer = call(ctx, func_00100530, self, size);
        BattleHud::buffer0.set(ctx, hud + 4 * i, buffer);
        vcall(ctx, archive, hud_loader_archive_vtable, hud_loader_read, self, buffer, 0u, 0u);
        BattleHud::loader.set(ctx, hud, BattleHud::loader_reading);
        state = BattleHud::loader_reading;
    }
    if (state == BattleHud::loader_reading) {
        u32 i = BattleHud::slot.get(ctx, hud);
        u32 archive = BattleHud::archive.get(ctx, hud);
        if (vcall(ctx, archive, hud_loader_archive_vtable, hud_loader_busy, self) != 0) return ret(ctx, 1);
        vcall(ctx, archive, hud_loader_archive_vtable, hud_loader_done, self);
        call(ctx, func_00310210, self, BattleHud::packages.get(ctx, hud) + hud_loader_package_size * i,
             BattleHud::buffer0.get(ctx, hud + 4 * i), BattleHud::object.get(ctx, hud), 0u);
        BattleHud::slot.set(ctx, hud, i + 1);
        if (archive != 0) vcall(ctx, archive, hud_loader_archive_vtable, hud_loader_delete, self, 1u);
        BattleHud::archive.set(ctx, hud, 0);
        if (i + 1 >= 3) {
            BattleHud::loader.set(ctx, hud, BattleHud::loader_done);
            return ret(ctx, 0);
        }
        BattleHud::loader.set(ctx, hud, BattleHud::loader_scanning);
        return ret(ctx, 1);
    }
    ret(ctx, state == BattleHud::loader_idle || state == BattleHud::loader_done ? 0 : 1);
}

// The side's portrait shows entry 3 of the common package's frames with its block cleared.
GUEST_FUNCTION_EU(0x0031C620, 0x110, func_0031C620) {
    u32 hud = arg<0>(ctx);
    if (BattleHud::elements.get(ctx, hud) == 0) return;
    u32 e = hud_element(ctx, hud, arg<1, s32>(ctx), 4);
    u32 frame = ld<u32>(ctx, BattleHud::packages.get(ctx, hud)) + 192;
    s32 n = SpriteOwner::count.get(ctx, e);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 s = hud_sprite(ctx, e, (u32)i);
        SpriteRecord::frame.set(ctx, s, frame);
        u32 block = SpriteRecord::uv.get(ctx, s);
        for (u32 k = 0; k < 32; k += 4) st<u32>(ctx, block + k, 0);  // no poll: eight words
    }
    hud_owner_call(ctx, e, HudSlot::apply, self);
}

}  // namespace guest
