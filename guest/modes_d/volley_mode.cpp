// The volley mode: objects handed by events are kept in a holder or a ring, or become the source
// of a volley of one or eight shots at the fighter's opponent, paced by the battle's step.
#include "guest/battle_commands/battle_state.h"
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_d/modes_d.h"
#include "guest/modes_e/modes_e.h"

namespace guest {

// Names that other subsystems' records also use stay in this subsystem's scope.
namespace modes_d {
// The volley record is the shot volley that the special-move modes run; its shots are homing shots.
namespace VolleyEffectRecord = modes_e::ShotVolley;
namespace VolleyEffectEntry = modes_e::HomingShot;

// The Japanese mode's GameMode base is 256 bytes longer: every field lies that much further on,
// while nothing moves inside the records.
namespace VolleyMode {
constexpr u32 volley = 144;  // VolleyEffectRecord
constexpr u32 holder = 1504, ring = 1512;
constexpr u32 size = 1584;
constexpr DataAddr vt_volley{0x004DED10, 0x004E5740};
}  // namespace VolleyMode
}  // namespace modes_d

namespace {
constexpr DataAddr volley_mode_shot_words{0x004B4590, 0x004BADF0}, volley_mode_shot_words2{0x004B4598, 0x004BADF8};
constexpr u16 volley_mode_object_id = 377;
constexpr u32 volley_mode_entry_size = 80;
}  // namespace

GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE2(func_00342A80, 0x00342A80, 0x00347CA0);  // volley reset
GUEST_DECLARE2(func_00342A00, 0x00342A00, 0x00347C20);  // volley start
GUEST_DECLARE2(func_003429E0, 0x003429E0, 0x00347C00);  // volley stop
GUEST_DECLARE2(func_00342850, 0x00342850, 0x00347A70);  // volley step
GUEST_DECLARE2(func_00332720, 0x00332720, 0x00337720);  // volley record constructor

// The Japanese copies of the mode's methods (0x337280-0x337560) lie in the European order, each
// as long as its European twin: the distance to the next one.

// func_00332560(mode, owner): the constructor.
GUEST_FUNCTION2(0x00332560, 0x1C0, 0x00337560, 0x1C0, func_00332560) {
    u32 mode = arg<0>(ctx), own = GameMode::members(mode);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, modes_d::VolleyMode::vt_volley);
    call(ctx, func_00332720, self, own + modes_d::VolleyMode::volley, 8u);
    ObjectHolder::object.set(ctx, own + modes_d::VolleyMode::holder, 0);
    ObjectHolder::keep.set(ctx, own + modes_d::VolleyMode::holder, 0);
    for (u32 k = 0; k < ObjectHolderRing::count; ++k) {
        poll(ctx);
        u32 h = own + modes_d::VolleyMode::ring + ObjectHolderRing::holders + ObjectHolder::size * k;
        ObjectHolder::object.set(ctx, h, 0);
        ObjectHolder::keep.set(ctx, h, 0);
    }
    call(ctx, func_001E7390, self, own + modes_d::VolleyMode::ring);
    call(ctx, func_00342A80, self, own + modes_d::VolleyMode::volley, (u32)volley_mode_object_id,
         ld<u32>(ctx, volley_mode_shot_words), ld<u32>(ctx, volley_mode_shot_words2));
    call(ctx, func_001E75C0, self, own + modes_d::VolleyMode::holder);
    call(ctx, func_001E7390, self, own + modes_d::VolleyMode::ring);
    ret(ctx, mode);
}

// func_00332720(record, count): the volley record's constructor; the record is the same in both
// releases.
GUEST_FUNCTION2(0x00332720, 0xC0, 0x00337720, 0xC0, func_00332720) {
    u32 v = arg<0>(ctx);
    modes_d::VolleyEffectRecord::count.set(ctx, v, arg<1, s32>(ctx));
    modes_d::VolleyEffectRecord::armed.set(ctx, v, 0);
    for (u32 o = 8; o <= 20; o += 4) st<u32>(ctx, v + o, 0);  // no poll: four words
    modes_d_vec(ctx, v + modes_d::VolleyEffectRecord::launch_point, 0.0f, 0.0f, 0.0f, 1.0f);
    modes_d_vec(ctx, v + modes_d::VolleyEffectRecord::target_point, 0.0f, 0.0f, 0.0f, 1.0f);
    for (u32 i = 0; i < modes_d::VolleyEffectRecord::shot_count; ++i) {
        poll(ctx);
        u32 e = v + modes_d::VolleyEffectRecord::shots + volley_mode_entry_size * i;
        modes_d::VolleyEffectEntry::active.set(ctx, e, 0);
        modes_d::VolleyEffectEntry::directed.set(ctx, e, 0);
        for (u32 o = 4; o <= 24; o += 4) st<u32>(ctx, e + o, 0);  // no poll: six words
        st_f(ctx, e + 28, 1.0f);  // the target vector reads (0, 0, 0, 1.0)
        modes_d_vec(ctx, e + modes_d::VolleyEffectEntry::position, 0.0f, 0.0f, 0.0f, 1.0f);
        modes_d_vec(ctx, e + modes_d::VolleyEffectEntry::velocity, 0.0f, 0.0f, 0.0f, 1.0f);
        modes_d::VolleyEffectEntry::slot.set(ctx, e, 0);
        modes_d::VolleyEffectEntry::sound_at.set(ctx, e, -1);
        modes_d::VolleyEffectEntry::sound.set(ctx, e, -1);
    }
    modes_d::VolleyEffectRecord::kind.set(ctx, v, 0xFFFF);
    ret(ctx, v);
}

// func_00332280(mode, flags): the deleting destructor; the release steps empty the records.
GUEST_FUNCTION2(0x00332280, 0xB0, 0x00337280, 0xB0, func_00332280) {
    ret(ctx, modes_d_destroy_mode(ctx, arg<0>(ctx), arg<1>(ctx), modes_d::VolleyMode::vt_volley, self));
}

static void volley_mode_release(GuestContext* ctx, u32 mode, u32 ra) {
    u32 own = GameMode::members(mode);
    call(ctx, func_003429E0, ra, own + modes_d::VolleyMode::volley);
    call(ctx, func_001E74C0, ra, own + modes_d::VolleyMode::holder);
    call(ctx, func_001E7240, ra, own + modes_d::VolleyMode::ring);
}

// func_00332330(mode): the release step.
GUEST_FUNCTION2(0x00332330, 0x40, 0x00337330, 0x40, func_00332330) {
    u32 mode = arg<0>(ctx);
    volley_mode_release(ctx, mode, self);
    call(ctx, func_001E7100, self, mode);
}

// func_00332370(mode): the second release step, without the base's.
GUEST_FUNCTION2(0x00332370, 0x40, 0x00337370, 0x40, func_00332370) { volley_mode_release(ctx, arg<0>(ctx), self); }

// func_003323B0(mode, object, code): the event handler.
GUEST_FUNCTION2(0x003323B0, 0x160, 0x003373B0, 0x160, func_003323B0) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), own = GameMode::members(mode);
    u16 code = (u16)arg<2>(ctx);
    u32 count = 0;
    switch (code) {
    case 385:
    case 386: return call(ctx, func_001E72D0, self, own + modes_d::VolleyMode::ring, object, 1u), void();
    case 375: return call(ctx, func_001E7530, self, own + modes_d::VolleyMode::holder, object, 0u), void();
    case 388: count = 1; break;
    case 387: count = 8; break;
    default: return call(ctx, func_001E8090, self, mode, object, (u32)code), void();
    }
    u32 opponent = Fighter::opponent.get(ctx, GameMode::fighter.get(ctx, mode));
    if (opponent == 0) return;
    // The object's local matrix as a Node, the volley's source.
    Frame f(ctx, 0x50);
    u32 m = f.at(0);
    call(ctx, func_002AC130, self, m);
    for (u32 k = 0; k < 64; k += 16) st128(ctx, m + k, ld128(ctx, object + k));  // no poll: four rows
    call(ctx, func_00342A00, self, own + modes_d::VolleyMode::volley, GameMode::owner.get(ctx, mode), opponent, m, count);
}

// func_00332510(mode, step): the per-frame update; the volley and the holder run only during a battle.
GUEST_FUNCTION2(0x00332510, 0x50, 0x00337510, 0x50, func_00332510) {
    u32 mode = arg<0>(ctx), own = GameMode::members(mode);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    call(ctx, func_00342850, self, own + modes_d::VolleyMode::volley, mode, BattleState::step_time.get(ctx, battle));
    call(ctx, func_001E7430, self, own + modes_d::VolleyMode::holder);
    call(ctx, func_001E7230, self, own + modes_d::VolleyMode::ring);
}

}  // namespace guest
