// The barrage mode over faked record services: construction and set-up of its records, the
// notification hook's codes and the release of what the records hold.
#include "guest/modes_f/modes_f.h"
#include "tests/guest/modes_e/modes_e_fixture.h"

namespace modes_e_test {
namespace {

// Guest addresses of the replaced callees. The shots, the wave and the record at +2816 are handled
// by the mode's own code, while the spawner and the hit records are driven through the services
// named here.
constexpr u32 k_mode_ctor = 0x001E87D0, k_identity = 0x002AC130, k_params = 0x002FAAA0, k_matrix = 0x00183610,
              k_spawn_setup = 0x00333AB0,
              k_spawn_start = 0x003339B0, k_spawn_stop = 0x00333960, k_hit_setup = 0x00333200,
              k_hit_take = 0x00332EE0, k_hit_stop = 0x00332E60, k_base_event = 0x001E8090,
              k_base_release = 0x001E7100;
constexpr u32 k_obj_release = 0x00D00000, k_slot_end = 0x00D00010;
constexpr u32 k_mode = 0x00100000, k_manager = 0x00110000, k_fighter = 0x00120000, k_object = 0x00130000,
              k_slot = 0x00140000;

// Builds a mode with its real constructor, then stores the owner and fighter by hand because the
// base constructor is faked. The tables for one object and one slot let the tests count releases.
class BarrageModeTest : public ModesETest {
protected:
    void SetUp() override {
        install({k_mode_ctor, k_identity, k_params, k_matrix, k_spawn_setup, k_spawn_start,
                 k_spawn_stop, k_hit_setup, k_hit_take, k_hit_stop, k_base_event, k_base_release, k_obj_release,
                 k_slot_end, 0x001E86F0, 0x002CEF60, 0x001004B0, 0x00317E80, 0x00317E60, 0x00317E40, 0x00317E20,
                 0x00317E00, 0x00317DD0, 0x00319C30, 0x00317DC0, 0x00317DA0, 0x00317D70, 0x00317D30});
        call(ctx(), func_003472A0, 0u, k_mode, k_manager);
        GameMode::owner.set(ctx(), k_mode, k_manager);
        GameMode::fighter.set(ctx(), k_mode, k_fighter);
        // The object's class table pointer is at +144 with its release at +88; the slot's is at
        // +624 with its end method at +20.
        st<u32>(ctx(), k_object + 144, 0x00D10000);
        st<u32>(ctx(), 0x00D10000 + 88, k_obj_release);
        st<u32>(ctx(), k_slot + 624, 0x00D10100);
        st<u32>(ctx(), 0x00D10100 + 20, k_slot_end);
    }
    // Sixteen hit records of 80 bytes start at +1536. They end at 1536 + 16 * 80 = 2816, where the
    // next record begins.
    u32 hit(u32 i) const { return k_mode + 1536 + 80 * i; }
};

TEST_F(BarrageModeTest, ConstructionAndSetUp) {
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), 0x004DF490u);
    EXPECT_EQ(BarrageShot::hit_sound.get(ctx(), k_mode + 144), -1);
    // The wave's shots are 144 bytes apart from +416. Index 6 is the last one before the wave's
    // matrix at +1440, so this checks the end of the constructor's loop.
    EXPECT_EQ(BarrageShot::stage_sound.get(ctx(), k_mode + 416 + 144 * 6), -1);
    // The slot parameters of the wave lie at +288, between the single shot and the wave's first
    // shot.
    EXPECT_EQ(of(k_params).at(0).a[0], k_mode + 288);
    EXPECT_EQ(ld<s32>(ctx(), hit(15) + 68), -1);
    EXPECT_EQ(ld_f(ctx(), k_mode + 2816 + 80 + 12), 1.0f);
    // A recognisable sound value; the set-up routine must copy it to the single shot and to every
    // shot of the wave, of which the last is checked.
    st<u32>(ctx(), 0x004B4538, 77);
    calls.clear();
    call(ctx(), func_00347150, 0u, k_mode);
    EXPECT_EQ(BarrageShot::kind.get(ctx(), k_mode + 144), 498);
    EXPECT_EQ(BarrageShot::stage_kind.get(ctx(), k_mode + 144), 503);
    EXPECT_EQ(BarrageShot::stage_sound.get(ctx(), k_mode + 144), 77);
    EXPECT_EQ(BarrageShot::stage_sound.get(ctx(), k_mode + 416 + 144 * 6), 77);
    EXPECT_EQ(BarrageShot::kind.get(ctx(), k_mode + 416), 498);
    // The wave's slot parameters: every field the shots copy.
    EXPECT_EQ(ld_f(ctx(), k_mode + 288 + 8), -1.0f);
    EXPECT_EQ(ld<s16>(ctx(), k_mode + 288 + 108), -1);
    EXPECT_EQ(ld_f(ctx(), k_mode + 288 + 112), 5.0f);
    EXPECT_EQ(of(0x00319C30).at(0).a[0], k_mode + 288);
    EXPECT_EQ(of(0x00317DA0).size(), 4u);
    EXPECT_EQ(of(0x00317D70).at(0).f[2], 0.0f);
    EXPECT_EQ(of(k_spawn_setup).at(0).a[1], 496u);
    // One set-up call per hit record; the fourth is looked at as a sample for the kind and the
    // time.
    ASSERT_EQ(of(k_hit_setup).size(), 16u);
    EXPECT_EQ(of(k_hit_setup)[3].a[1], 501u);
    EXPECT_EQ(of(k_hit_setup)[3].f[0], 0.75f);
    EXPECT_EQ(ld<u16>(ctx(), k_mode + 2816 + 96), 509);
}

TEST_F(BarrageModeTest, HookStartsRecordsByCode) {
    // The byte at +2 marks a hit record as busy. With the first one taken, code 499 has to move on
    // to hit(1), as the table below expects.
    st<u8>(ctx(), hit(0) + 2, 1);
    st<u32>(ctx(), k_fighter + 34684, 0x55);
    const struct {
        u32 code, fn, a0;
    } cases[] = {{499, k_hit_take, hit(1)}, {495, k_spawn_start, k_mode + 1520}, {46, k_base_event, k_mode}};
    for (const auto& c : cases) {
        calls.clear();
        call(ctx(), func_00346F50, 0u, k_mode, k_object, c.code);
        auto v = of(c.fn);
        ASSERT_EQ(v.size(), 1u) << c.code;
        EXPECT_EQ(v[0].a[0], c.a0);
    }
    EXPECT_EQ(of(k_base_event).at(0).a[2], 46u);
    // 510 arms the wave at the fighter's matrix; arming again releases its active shots first.
    u32 world = 0x00150000;
    ModesFFighter::world.set(ctx(), k_fighter, world);
    // The y of the world matrix's translation row, which arming must copy to the wave's own matrix
    // at +1440.
    st_f(ctx(), world + 52, 8.0f);
    call(ctx(), func_00346F50, 0u, k_mode, k_object, 510u);
    EXPECT_EQ(BarrageMode::wave_armed.get(ctx(), k_mode), 1);
    EXPECT_EQ(BarrageMode::wave_fighter.get(ctx(), k_mode), k_fighter);
    EXPECT_EQ(ld_f(ctx(), k_mode + 1440 + 52), 8.0f);
    u32 wave_shot = k_mode + 416 + 144 * 2;
    // Makes the third shot of the wave look fired and holding an object, so that arming again has
    // something to release.
    BarrageShot::active.set(ctx(), wave_shot, 1);
    BarrageShot::object.set(ctx(), wave_shot, k_object);
    calls.clear();
    call(ctx(), func_00346F50, 0u, k_mode, k_object, 510u);
    EXPECT_EQ(of(k_obj_release).size(), 1u);
    EXPECT_EQ(BarrageShot::active.get(ctx(), wave_shot), 0);
    // Re-arming clears the old shots but leaves the wave armed, so the release cannot be the last
    // step that touches this flag.
    EXPECT_EQ(BarrageMode::wave_armed.get(ctx(), k_mode), 1);
    // All sixteen hit records busy: the notification is dropped.
    for (u32 i = 0; i < 16; ++i) st<u8>(ctx(), hit(i) + 2, 1);  // no poll: test set-up
    calls.clear();
    call(ctx(), func_00346F50, 0u, k_mode, k_object, 499u);
    // No call at all: a 499 that finds no free record is not passed on to the base handler either.
    EXPECT_TRUE(calls.empty());
}

TEST_F(BarrageModeTest, ReleaseEmptiesEveryRecordOnce) {
    u32 shot = k_mode + 144, wave_shot = k_mode + 416 + 144 * 3;
    // One single shot and one wave shot, each with an object and a slot, so that both groups have
    // something to give back.
    for (u32 s : {shot, wave_shot}) {  // no poll: test set-up
        BarrageShot::active.set(ctx(), s, 1);
        BarrageShot::object.set(ctx(), s, k_object);
        BarrageShot::slot.set(ctx(), s, k_slot);
    }
    BarrageMode::wave_armed.set(ctx(), k_mode, 1);
    // The record at +2816 has its active byte first and its object at +8. It holds an object but
    // no slot.
    st<u8>(ctx(), k_mode + 2816, 1);
    st<u32>(ctx(), k_mode + 2824, k_object);
    calls.clear();
    call(ctx(), func_00346DB0, 0u, k_mode);
    // Three objects come from the two shots and the record at +2816, but only two slots, which
    // belong to the shots.
    EXPECT_EQ(of(k_obj_release).size(), 3u);
    EXPECT_EQ(of(k_slot_end).size(), 2u);
    // The stop service is called for all sixteen hit records, though none was started here.
    EXPECT_EQ(of(k_hit_stop).size(), 16u);
    EXPECT_EQ(of(k_spawn_stop).size(), 1u);
    EXPECT_EQ(BarrageShot::active.get(ctx(), wave_shot), 0);
    EXPECT_EQ(BarrageMode::wave_armed.get(ctx(), k_mode), 0);
    EXPECT_EQ(ld<u8>(ctx(), k_mode + 2816), 0);
    calls.clear();
    // A second release finds nothing held. If the first had left an object or slot behind, it
    // would be given back twice.
    call(ctx(), func_00346DB0, 0u, k_mode);
    EXPECT_TRUE(of(k_obj_release).empty());
    EXPECT_TRUE(of(k_slot_end).empty());
    // The destructor leaves held objects alone.
    BarrageShot::active.set(ctx(), shot, 1);
    BarrageShot::object.set(ctx(), shot, k_object);
    calls.clear();
    // A delete flag of 0 runs the destructor without freeing, and it returns the mode's address.
    // The class table pointer ends up on the base table.
    EXPECT_EQ(call(ctx(), func_0033C3A0, 0u, k_mode, 0u), k_mode);
    EXPECT_TRUE(of(k_obj_release).empty());
    EXPECT_EQ(GameMode::vtable.get(ctx(), k_mode), GameMode::vt_base);
}

TEST_F(BarrageModeTest, PointTableCompanionDrawsOnEitherFlag) {
    install({0x001E8730, 0x0030A380, 0x001E8950, 0x001E8100, 0x001022C0, 0x001004B0});
    u32 c = 0x00160000, current = 0x00161000;
    EXPECT_EQ(call(ctx(), func_00347550, 0u, c, k_manager), c);
    st<u32>(ctx(), c + 4, k_manager);
    EXPECT_EQ(ld<u32>(ctx(), c + 20), 0x004DF510u);
    EXPECT_EQ(of(0x0030A380).at(0).a[2], 0x004BA5E8u);
    // Bit 1 (value 2) on either the current mode or the companion is enough, and both together
    // still draw once. The last row has bit 0 on both, to show that other flags do not count.
    const struct {
        u16 mode_flags, companion_flags;
        bool drawn;
    } cases[] = {{2, 0, true}, {0, 2, true}, {2, 2, true}, {1, 1, false}};
    for (const auto& k : cases) {
        calls.clear();
        // Drawing looks for the current mode through the manager, and the flags are the first
        // halfword of both the mode and the companion.
        ModeManager::mode.set(ctx(), k_manager, current);
        ModeManager::companion.set(ctx(), k_manager, c);
        st<u16>(ctx(), current, k.mode_flags);
        st<u16>(ctx(), c, k.companion_flags);
        call(ctx(), func_003474A0, 0u, c, 0.5f);
        EXPECT_EQ(of(0x001E8100).size(), k.drawn ? 1u : 0u);
    }
    EXPECT_EQ(call(ctx(), func_003475A0, 0u, c), c + 8);
    calls.clear();
    // With a delete flag of 0 the array pointer at +12 is cleared, but the companion's own memory
    // is not freed.
    call(ctx(), func_003475B0, 0u, c, 0u);
    EXPECT_EQ(ld<u32>(ctx(), c + 12), 0u);
    EXPECT_TRUE(of(0x001004B0).empty());
}

}  // namespace
}  // namespace modes_e_test
