// The battle's fighters: the Fighter work area, its set-up, resets, virtual operations, state
// machine, frame step, hits, damage, motion and sounds. European addresses only.
#pragma once
#include "guest/battle_main/battle_main.h"
#include "guest/battle_fighters/fighter.h"

namespace guest {

// The stages' colour presets: 176-byte records, one per preset number (read-only data).
inline constexpr DataAddr stage_presets{0x004B5C30, 0x004BC490};

// ---- Functions of this folder called across its files ---------------------------------------
GUEST_DECLARE_EU(func_002EB810);  // part's last record
GUEST_DECLARE_EU(func_002EB860);  // 160-byte part record destructor
GUEST_DECLARE_EU(func_002EBED0);  // Fighter deleting destructor
GUEST_DECLARE_EU(func_002EADC0);  // BattleSoundBank deleting destructor
GUEST_DECLARE_EU(func_002EB580);  // statistics member destructor
GUEST_DECLARE_EU(func_002EB5D0);  // EventScriptRunner part destructor
GUEST_DECLARE_EU(func_002EB630);  // ModeManager part destructor
GUEST_DECLARE_EU(func_002EB780);  // FighterBase part destructor

// ---- Functions of other areas ---------------------------------------------------------------
GUEST_DECLARE(func_001023D0);     // array construct
GUEST_DECLARE(func_00102360);     // array destroy
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE_EU(func_002EC9A0);  // FighterBase constructor
GUEST_DECLARE2(func_00177FB0, 0x00177FB0, 0x00178E60);  // kind-1 KindParam destructor
GUEST_DECLARE_EU(func_0019AB60);  // ModeManager destructor
GUEST_DECLARE2(func_001A1F30, 0x001A1F30, 0x001A32A0);  // kind-1 KindParam constructor
GUEST_DECLARE_EU(func_001B6550);  // sound-bank base destructor
GUEST_DECLARE_EU(func_001E6920);  // ModeManager stage release
GUEST_DECLARE_EU(func_001E7F50);  // ModeManager constructor
GUEST_DECLARE_EU(func_001EEDE0);  // step base release
GUEST_DECLARE_EU(func_002B30A0);  // kind-0 KindParam destructor
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 KindParam constructor
GUEST_DECLARE_EU(func_002FB3C0);  // EventScriptRunner destructor
GUEST_DECLARE_EU(func_002FB3F0);  // EventScriptRunner constructor
GUEST_DECLARE_EU(func_00318FE0);  // part record base destructor
GUEST_DECLARE_EU(func_00319250);  // part record constructor
GUEST_DECLARE_EU(func_003192D0);  // ModeSlot constructor
GUEST_DECLARE_EU(func_003194A0);  // ModeSlot-subclass record constructor

GUEST_DECLARE_EU(func_002E97E0);  // start a state from a stored value
GUEST_DECLARE_EU(func_002E9D90);  // request a code + 1000 state
GUEST_DECLARE_EU(func_002E9980);  // per-state reset
GUEST_DECLARE_EU(func_002F95E0);  // battle: the display

// ---- Helpers shared by the files --------------------------------------------------------------
KV_INLINE void fighter_point(GuestContext* ctx, u32 v) {
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}
// A deleting destructor's release: the low 16 bits of the flags, as a signed number, above 0.
KV_INLINE void fighter_release_storage(GuestContext* ctx, u32 object, u32 flags, u32 ra) {
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, ra, object);
}

// A state's start: the state word, its kind's script, and the shared tail (no request pending,
// the controller told, the ModeManager part's motion restarted).
void fighter_start_state(GuestContext* ctx, u32 f, s32 word, bool plain, u32 code, u32 self);
// The floor handling's fields and the two-entry code list as the resets leave them.
void fighter_floor_reset(GuestContext* ctx, u32 f);
void fighter_code_list_reset(GuestContext* ctx, u32 f);
// The ground slide's start: strength s (its sign the direction) and time factor t.
void fighter_slide_start(GuestContext* ctx, u32 f, f32 s, f32 t, u32 self);

}  // namespace guest
