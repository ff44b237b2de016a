/*
 * Prepares the guest memory and the replacement functions that the battle main tests run against.
 * SetUp puts recorders or small fakes behind the callees, clears the battle and fighter objects,
 * and then links sides, fighters and controllers so that routines can follow their pointers. Tests
 * steer the fakes through the globals defined here and afterwards read the logged calls back. The
 * remaining helpers add to that ground state and must run after SetUp, since it clears the same
 * objects and resets the table slots.
 */
#include "tests/guest/battle_main/battle_test.h"

#include "port/hooks.h"

// The port's hooks, standing in for the runtime's: they count and may write, as the real ones do.
void training_frame(GuestContext* ctx) {
    // The count rises even when no function is set, so a test can check that the hook was reached
    // without supplying a body.
    ++battle_test::g_training_calls;
    if (battle_test::g_training) battle_test::g_training(ctx);
}
void revival_hook(GuestContext* ctx) {
    ++battle_test::g_revival_calls;
    if (battle_test::g_revival) battle_test::g_revival(ctx);
}

namespace battle_test {

using engine_test::g_calls;
using engine_test::record;

// Float arguments are kept in their own list beside the general call log, and a call through the
// float recorder appears in both.
std::vector<FloatCall> g_float_calls;
f32 g_frame_rate;
u32 g_training_calls, g_revival_calls;
std::function<void(GuestContext*)> g_training, g_revival;
// Entry 1 answers for C1 and entry 0 for any other controller.
u32 g_controller_answer[2];

namespace {

// Every function outside the battle main update that its routines call (the heap is the
// engine fixture's).
const u32 k_callees[] = {
    0x00106578, 0x00121728, 0x001419B0, 0x00141AD0, 0x00141E70, 0x00147BA0, 0x00147BD0, 0x00147BE0, 0x001484B0,
    0x00149470, 0x002A1E20, 0x002ABA40, 0x002ABB90, 0x002AC130, 0x002ACE80, 0x002ACFD0, 0x002AD0F0, 0x002AD2E0,
    0x002AD340, 0x002AD410, 0x00138DE0, 0x00139AB0, 0x00139F30, 0x0013ADA0, 0x0013AE00, 0x0013AEA0, 0x0013E020,
    0x0013E570, 0x0013E5B0, 0x0013E5D0, 0x0013E630, 0x0013FED0, 0x0014F0A0, 0x0014F940, 0x00150D60, 0x00153C00,
    0x00155040, 0x001575C0, 0x00157590, 0x00158340, 0x0015CEB0, 0x0015D9C0, 0x00162100, 0x00162440, 0x00162CD0,
    0x00172DE0, 0x00180B40, 0x0019D570, 0x0019F550, 0x001B5FF0, 0x001B6E10, 0x001B6E20, 0x001B72D0, 0x001C1530,
    0x001C4260, 0x001C43D0, 0x001C48B0, 0x001CA990, 0x001CA9B0, 0x001EA380, 0x001EA6C0, 0x0022ABA0, 0x0023C4B0,
    0x0023C830, 0x0023D2E0, 0x0023D320, 0x0023EB20, 0x002BADA0, 0x002DFB20, 0x002E3BA0, 0x002E5F40,
    0x002E6570, 0x002E8EA0, 0x002E9DD0, 0x002E9E10, 0x002E9E20, 0x002E9F80, 0x002EA0A0, 0x002EA600, 0x002EAC90,
    0x002EAF00, 0x002EAF30, 0x002EB900, 0x002FF580, 0x00301720, 0x00305E20, 0x00305E30, 0x00310780,
    0x00317640, 0x00319C30, 0x0031A8C0, 0x0031AA90, 0x0031AB40, 0x0031AF80, 0x0031B3F0, 0x0031B540, 0x0031B770,
    0x0031B790, 0x0031B7B0, 0x0031B9D0, 0x0031C300, 0x0031C3D0, 0x0031C510, 0x0031E8C0, 0x0031EA10, 0x0031EAC0,
    0x0031EDD0, 0x0031EDE0, 0x00323FE0, 0x00324050, 0x00324080, 0x003257C0, 0x0035BF10, 0x0035BF40,
    0x0035C080, 0x0035C6F0, 0x0035D4C0, 0x003B78A0, 0x003B7900,
    // This area's routines not built yet.
    0x002F7590, 0x002F8480, 0x002F9030, 0x002F82F0, 0x002F87D0, 0x002F8A80, 0x002F98B0, 0x002F9A80};

// The entry address is passed in, so this one function serves several callees and still tells them
// apart in both logs.
void fake_float_recorder(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    g_float_calls.push_back({entry, arg_f<0>(ctx)});
}
void fake_frame_rate(GuestContext* ctx, u32) { ret_f(ctx, g_frame_rate); }
void fake_system_object(GuestContext* ctx, u32) { ret(ctx, 0x00630000); }
// The gauge fakes answer from the record they are given, so a test changes the answer by writing
// the field and needs no separate setting.
void fake_gauge_life(GuestContext* ctx, u32) { ret_f(ctx, GaugeRecord::life.get(ctx, arg<0>(ctx))); }
void fake_gauge_value(GuestContext* ctx, u32) { ret_f(ctx, GaugeRecord::gauge.get(ctx, arg<0>(ctx))); }
void fake_gauge_rate(GuestContext* ctx, u32) { ret_f(ctx, GaugeRecord::gain_hold.get(ctx, arg<0>(ctx))); }
void fake_gauge_alive(GuestContext* ctx, u32) {
    u32 g = arg<0>(ctx);
    // Life alone is not enough: with a lock of 0 the answer is 0 even at a life of 100.
    ret(ctx, GaugeRecord::life.get(ctx, g) > 0.0f && GaugeRecord::lock.get(ctx, g) != 0 ? 1 : 0);
}
void fake_sign(GuestContext* ctx, u32) {
    // The argument is the address of the float, not the float itself. A value of 0 gives 0.
    f32 v = ld_f(ctx, arg<0>(ctx));
    ret_f(ctx, v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f);
}
// Entering a step clears both resumed flags and puts the phase back to 0, so a new step begins at
// its first phase. The step number is cut to 16 bits when stored, while the log keeps the full
// argument.
void fake_set_step(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    u32 b = arg<0>(ctx);
    BattleState::resumed.set(ctx, b, 0);
    BattleState::resumed_in_place.set(ctx, b, 0);
    BattleState::step.set(ctx, b, (u16)arg<1>(ctx));
    BattleState::phase.set(ctx, b, 0);
}
// Changing the phase leaves the step and the resumed flags as they are.
void fake_set_phase(GuestContext* ctx, u32 entry) {
    record(ctx, entry);
    BattleState::phase.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx));
}
void fake_controller_query(GuestContext* ctx, u32) { ret(ctx, g_controller_answer[arg<0>(ctx) == C1 ? 1 : 0]); }

}  // namespace

void BattleTest::SetUp() {
    EngineTest::SetUp();
    g_float_calls.clear();
    g_frame_rate = 60.0f;
    g_training_calls = g_revival_calls = 0;
    g_training = g_revival = nullptr;
    g_controller_answer[0] = g_controller_answer[1] = 0;
    // Plain recorders go in first because three of these addresses, 0x001B6E10, 0x00162CD0 and
    // 0x0031B9D0, get the float recorder further down, and the later registration has to win.
    for (u32 a : k_callees) recorder(a);
    fake(0x00141B60, fake_float_recorder, "func_00141B60");
    fake(0x002BFA40, fake_frame_rate, "func_002BFA40");
    fake(0x00139590, fake_system_object, "func_00139590");
    fake(0x0031EDC0, fake_gauge_life, "func_0031EDC0");
    fake(0x0031ECF0, fake_gauge_value, "func_0031ECF0");
    fake(0x0031EAA0, fake_gauge_rate, "func_0031EAA0");
    fake(0x0031EB60, fake_gauge_alive, "func_0031EB60");
    fake(0x002FAEF0, fake_sign, "func_002FAEF0");
    fake(0x001B6E10, fake_float_recorder, "func_001B6E10");
    fake(0x00162CD0, fake_float_recorder, "func_00162CD0");
    fake(0x0031B9D0, fake_float_recorder, "func_0031B9D0");

    GuestContext* c = ctx();
    // A table's cases share the test's memory: each starts from cleared objects.
    for (u32 a = B; a < F1 + 0x10000; a += 4) st<u32>(c, a, 0);
    // This and the object fields that follow are written after the clear, which would otherwise
    // wipe those inside the cleared range.
    st<u32>(c, battle_state_ptr, B);
    // Every vtable slot of the test's objects is a recorder of its own.
    for (u32 vt : {BATTLE_VT, FIGHTER_VT, CONTROLLER_VT, OBJECT_VT}) {
        // 512 bytes of 4-byte slots make 128 recorders per table. Each slot gets its own address
        // from the table and offset, so the log shows which virtual function was called on which
        // kind of object.
        for (u32 slot = 0; slot < 512; slot += 4) {
            st<u32>(c, vt + slot, slot_fn(vt, slot));
            recorder(slot_fn(vt, slot));
        }
    }
    // This has to follow the loop, which gave the slot a plain recorder. The fake does not log, so
    // controller queries leave no trace in the call list.
    fake(slot_fn(CONTROLLER_VT, FighterController::slot_query), fake_controller_query, "controller query");
    st<u32>(c, B + BattleState::task_vtable, BATTLE_VT);
    ClockNode::parent.set(c, B + BattleState::time_node, PARENT);
    // The clear left 0 here, while a match set-up leaves -1, so the fixture writes -1 itself.
    BattleState::pause_port.set(c, B, -1);
    const u32 fighters[2] = {F0, F1}, controllers[2] = {C0, C1};
    for (u32 i = 0; i < 2; ++i) {
        u32 f = fighters[i];
        BattleSide::index.set(c, side(i), (u16)i);
        // The links go both ways, from side to fighter and from fighter to side, and the battle
        // keeps its own pointer at 968 + 4 * i, which is 972 for the second fighter.
        BattleSide::slot.set(c, side(i), f);
        FighterBase::side.set(c, f, side(i));
        st<u32>(c, B + 968 + 4 * i, f);
        st<u32>(c, f + Fighter::vtable, FIGHTER_VT);
        Fighter::controller.set(c, f, controllers[i]);
        st<u32>(c, controllers[i] + FighterController::vtable, CONTROLLER_VT);
        // A life of 100 equals the life scale set at the end, so both fighters start at a ratio of
        // 1.
        GaugeRecord::life.set(c, gauge(f), 100.0f);
    }
    // The camera controller's view slot and the camera object the view is handed to.
    BattleState::camera_controller_vtable.set(c, B, OBJECT_VT);
    BattleState::camera.set(c, B, CAMERA);
    BattleState::display.set(c, B, 0x00640000);
    // step_objects reads this address back and stores the fade's pointer there, so it must be set
    // before that helper runs.
    BattleState::fade_holder.set(c, B, 0x00641000);
    BattleState::message.set(c, B, 0x00642000);
    st_f(c, life_scale, 100.0f);
    st_f(c, 0x004B8498, 1000.0f);  // the gauge scale
}

std::vector<FloatCall> BattleTest::float_calls_to(u32 address) const {
    // Matches keep the order in which the calls were made, so an index into the result is a
    // position in time.
    std::vector<FloatCall> out;
    for (const FloatCall& f : g_float_calls)
        if (f.address == address) out.push_back(f);
    return out;
}

// Builds the chain a routine follows from the battle: the holder leads to an element with a table,
// and through its list part to a root whose table is at +16. A second call replaces the holder the
// battle points to.
void BattleTest::camera_holder(u32 holder, u32 element, u32 part, u32 draw) {
    GuestContext* c = ctx();
    BattleState::camera_holder.set(c, B, holder);
    ScreenEffect::element.set(c, holder, element);
    st<u32>(c, element + Element2D::vtable.offset, OBJECT_VT);
    ScreenEffect::list_part.set(c, holder, part);
    ElementList::root.set(c, part, draw);
    st<u32>(c, draw + 16, OBJECT_VT);
}

void BattleTest::step_objects() {
    GuestContext* c = ctx();
    BattleState::stage.set(c, B, STAGE);
    st<u32>(c, STAGE + StageObject::vtable, OBJECT_VT);
    // Writes through the pointer that SetUp stored, so the fade is reached by two loads starting
    // from the battle.
    st<u32>(c, BattleState::fade_holder.get(c, B), FADE);
    BattleState::clash_event.set(c, B, EVENT);
    // All four objects lie in one block at offsets 0, 0x100, 0x200 and 0x400, so clearing or
    // moving one must respect the gaps between them.
    camera_holder(OVERLAY_OBJECT, OVERLAY_OBJECT + 0x100, OVERLAY_OBJECT + 0x200, OVERLAY_OBJECT + 0x400);
    ScreenEffect::vtable.set(c, OVERLAY_OBJECT, OBJECT_VT);
    for (u32 i = 0; i < 2; ++i) st<u32>(c, side(i) + 12, OBJECT_VT);
    for (u32 f : {F0, F1}) Fighter::part_vtable.set(c, f, OBJECT_VT);
    // The three model entries share one object, so a routine that visits all three logs the same
    // address three times.
    for (u32 m = 0; m < 3; ++m) st<u32>(c, BattleState::effect_model.addr(B) + 4 * m, EFFECT);
    st<u32>(c, EFFECT, EFFECT_LIST);
    st<u32>(c, EFFECT + 12, OBJECT_VT);
    st<u32>(c, EFFECT_LIST + 256, EFFECT_ROOT);
    st<u32>(c, EFFECT_ROOT + 16, OBJECT_VT);
}

// Without this call the two slots only log, and the battle's step and phase stay as they were. Use
// it when a routine must see the new values after asking for them; it has to come after SetUp,
// which would put the plain recorders back.
void BattleTest::storing_step_base() {
    fake(slot_fn(BATTLE_VT, BattleState::slot_set_step), fake_set_step, "set step");
    fake(slot_fn(BATTLE_VT, BattleState::slot_set_phase), fake_set_phase, "set phase");
}

// Works with the plain recorder and with the storing fake, since both log under the slot's
// address. The list holds the requested steps in call order, repeats included, and is empty if
// none was asked for.
std::vector<u32> BattleTest::steps() const {
    std::vector<u32> out;
    for (const auto& call : engine_test::calls_to(slot_fn(BATTLE_VT, BattleState::slot_set_step)))
        out.push_back(call.a[1]);
    return out;
}

}  // namespace battle_test
