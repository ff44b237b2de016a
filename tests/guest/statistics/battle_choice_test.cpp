// The battle's two-item choice over host fakes for the battle's objects, the streams, the fades,
// the widget and the resource table, with its three child tasks built in: the start, the two
// paths from the opening to the end, the cursor texts, the ending test, the release and a run
// without any of its allocations.
#include <gtest/gtest.h>

#include "guest/statistics/statistics.h"
#include "tests/guest/statistics/fake_calls.h"

namespace guest {
// Plays a battle's two-item choice from construction to its end, with logged fakes for the
// functions and class-table slots it calls. SetUp lays out the guest objects, fills the class
// tables, sets the fakes' answers and constructs the task; start() then hands it the fighter, the
// stage and the scene, and each frame() stores the frame time and runs one update. The task moves
// through a step and a phase within it. Tests push it on by changing the answer globals, the
// widget's bytes or the children's fields, and read the result from memory and the call log.
GUEST_DECLARE_EU(func_00362F20);
GUEST_DECLARE_EU(func_003625C0);
GUEST_DECLARE_EU(func_00362CB0);
GUEST_DECLARE_EU(func_00362CA0);
GUEST_DECLARE_EU(func_00362B80);
GUEST_DECLARE_EU(func_00362E60);
GUEST_DECLARE_EU(func_003616B0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fake_calls;
namespace BC = BattleChoiceTask;

constexpr u32 TASK = 0x00400000, SYSTEM = 0x00430000, STREAMS = 0x00440000, CHANNELS = 0x00441000;
constexpr u32 CHANNEL0 = 0x00442000, BSTATE = 0x00480000, BFADE = 0x00481000, HOLDER = 0x00482000;
constexpr u32 FIGHTER = 0x00500000, OPPONENT = 0x00510000, STAGE = 0x00520000, MATRIX = 0x00530000;
constexpr u32 HOLDER2 = 0x00531000, ROOT2 = 0x00532000, GMODE = 0x00533000, COMPANION = 0x00534000;
constexpr u32 OPP_REC = 0x00535000, TEXTPKG = 0x00540000, PICPKG = 0x00550000, TEXTS = 0x00560000;
constexpr u32 EXTENT = 0x00570000, TRACKS = 0x00580000, SCENE = 0x00590000, CAMOBJ = 0x005A0000;
constexpr u32 EVENT = 0x005B0000, HEAP = 0x01000000;
// Class tables and their fakes.
constexpr u32 SLOTS = 0x100;
// One range of fake addresses per class, 0x1000 apart. A slot's fake is at the base plus the
// slot's byte offset, so count(T_PIC + 44) counts calls through slot +44 of the picture task's
// table.
constexpr u32 T_BC = 0x00D10000, T_PIC = 0x00D11000, T_REACT = 0x00D12000, T_CAM = 0x00D13000;
constexpr u32 T_WIDGET = 0x00D14000, T_FADE = 0x00D15000, T_ELEM = 0x00D16000, T_ROOT = 0x00D17000;
constexpr u32 T_STAGE = 0x00D18000, T_FIGHTER = 0x00D19000, T_TEXT = 0x00D1A000, T_TEXTELEM = 0x00D1B000;
constexpr u32 T_SPRITE = 0x00D1C000, T_TABLE = 0x00D1D000, T_PHASE = 0x00D1E000;
// Tables for objects whose class pointer is written by this file, directly or through a
// constructor fake. They can therefore lie at free addresses, unlike the tables the tested code
// installs itself.
constexpr u32 VT_ELEM = 0x00402000, VT_ROOT = 0x00402400, VT_STAGE = 0x00402800, VT_FIGHTER = 0x00402C00;
constexpr u32 VT_TEXT = 0x00403000, VT_TEXTELEM = 0x00403400, VT_SPRITE = 0x00403800;
constexpr u32 F_NEW = 0x00100670, F_FREE = 0x001004B0, F_END = 0x00139AB0, F_FADE_DONE = 0x00172D40;
constexpr u32 F_FADE_STEP = 0x00172DE0, F_FADE_WHITE = 0x00172FD0, F_FADE_BLACK = 0x00173310;
constexpr u32 F_FREE_ALL = 0x001B72D0, F_STREAM = 0x001B76E0, F_BUSY = 0x001B8110, F_PLAYS = 0x001B8290;
constexpr u32 F_STOP = 0x001B8300, F_START = 0x001B84F0, F_ITEM_TEXT = 0x002271B0, F_SHOW = 0x002284F0;
constexpr u32 F_ENTRY_LOAD = 0x002DC950, F_ENTRY_DATA = 0x002DC6A0, F_PROBE_VOLUME = 0x0023D350;
constexpr u32 F_PROBE = 0x0023D570, F_OPPONENT = 0x002EAF00, F_MATRIX_COPY = 0x0013ADA0, F_TRANSLATE = 0x00164B80;
constexpr u32 F_ITEMS = 0x00224180, F_REACT_ENTRY = 0x002EA0A0, F_KEYS = 0x001BFDF0, F_PASS = 0x001E7BF0;
constexpr u32 F_PULL = 0x001E7B20;

// SetUp installs a fake at each of these addresses in addition to the class slots. A function
// named by an F_ constant has to be listed here as well for its calls to be logged.
const std::vector<u32> k_fakes = {
    0x001004B0, 0x00100530, 0x00100670, 0x001022C0, 0x00102360, 0x001023D0, 0x00102580, 0x00139AB0, 0x00139F30,
    0x0013A040, 0x0013A470, 0x0013ADA0, 0x0013AEA0, 0x001419B0, 0x00141A10, 0x00141AA0, 0x001430F0, 0x00143280,
    0x00144A60, 0x00144D20, 0x0014A330, 0x0014CEA0, 0x0014CFE0, 0x0014E770, 0x0014E7A0, 0x0014E900, 0x0014F0A0,
    0x001570B0, 0x00157FA0, 0x00157FC0, 0x001582B0, 0x001593F0, 0x0015CEB0, 0x00162CD0, 0x00164B80, 0x00172D40,
    0x00172DE0, 0x00172FD0, 0x00173310, 0x00173380, 0x001B72D0, 0x001B7530, 0x001B75B0, 0x001B76E0, 0x001B8110,
    0x001B8290, 0x001B8300, 0x001B84F0, 0x001BFDF0, 0x001E5140, 0x001E7B20, 0x001E7B30, 0x001E7BF0, 0x00224180,
    0x002265B0, 0x002271B0, 0x002284F0, 0x00228570, 0x0022A3F0, 0x0022A4B0, 0x0023D350, 0x0023D570, 0x002ACFD0,
    0x002AD410, 0x002BD880, 0x002BD950, 0x002BDD20, 0x002BF940, 0x002BF950, 0x002C5110, 0x002C5310, 0x002C6450,
    0x002C6470, 0x002C6480, 0x002DC6A0, 0x002DC7D0, 0x002DC950, 0x002DCAB0, 0x002DCC30, 0x002DD290, 0x002DD4C0,
    0x002DDB00, 0x002DDB90, 0x002DDF90, 0x002E5910, 0x002EA0A0, 0x002EAF00, 0x0031ED00, 0x0031EDE0, 0x00139590,
    0x001569F0, 0x00156AD0, 0x001575C0, 0x00157630};

// Answers of the stream and fade fakes. They are read at the time of each call, so a test can
// change one between two frames.
u32 g_free_all, g_plays, g_busy, g_fade_done;
f32 g_level;

// Gives a task class working step and phase slots. Slot +80 stores the step and sets the phase at
// +60 back to 0, and slot +84 stores the phase alone. With fakes that only logged, the task would
// never leave its first step.
void phase_task_slots(u32 base) {
    g_behaviour[base + 80] = [](GuestContext* c) {
        st<u16>(c, arg<0>(c), (u16)arg<1>(c));
        st<u16>(c, arg<0>(c) + 60, 0);
    };
    g_behaviour[base + 84] = [](GuestContext* c) { st<u16>(c, arg<0>(c) + 60, (u16)arg<1>(c)); };
}

class BattleChoiceTest : public ::testing::Test {
protected:
    // Builds the whole scene anew for each test. The tables and answers have to be in place before
    // the constructor call at the end.
    void SetUp() override {
        g_release_index = 0;
        reset(HEAP);
        std::vector<u32> a = k_fakes;
        for (u32 base : {T_BC, T_PIC, T_REACT, T_CAM, T_WIDGET, T_FADE, T_ELEM, T_ROOT, T_STAGE, T_FIGHTER, T_TEXT,
                         T_TEXTELEM, T_SPRITE, T_TABLE, T_PHASE})
            for (u32 s : slot_addresses(base, SLOTS)) a.push_back(s);
        install(h, a);
        // The defaults let the task run through without waiting: channels free, nothing playing or
        // busy, the fade finished and the widget at full level.
        g_free_all = 1;
        g_plays = g_busy = 0;
        g_fade_done = 1;
        g_level = 1.0f;
        for (u32 base : {T_BC, T_PIC, T_REACT, T_CAM, T_PHASE}) phase_task_slots(base);
        g_behaviour[F_NEW] = heap;
        g_behaviour[0x00100530] = heap;
        g_behaviour[0x00102580] = [](GuestContext* c) { ret(c, arg<0>(c) + 16); };
        g_behaviour[0x00139590] = [](GuestContext* c) { ret(c, SYSTEM); };
        g_behaviour[0x001569F0] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 20, arg<1>(c));
            st<u32>(c, arg<0>(c) + 24, arg<1>(c));
        };
        // The constructor fakes store class-table pointers because later virtual calls go through
        // them. This object has two, its own at +768 and that of the element inside it at +24.
        g_behaviour[0x00143280] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 768, VT_TEXT);
            st<u32>(c, arg<0>(c) + 24, VT_TEXTELEM);
        };
        g_behaviour[0x002DDF90] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 8, VT_SPRITE);
            st<u32>(c, arg<0>(c) + 12, ROOT2);
        };
        g_behaviour[0x0014CFE0] = [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 8, VT_ELEM);
            st<u32>(c, arg<0>(c) + 12, ROOT2);
        };
        g_behaviour[0x002DCC30] = [](GuestContext* c) { st<u32>(c, arg<0>(c) + 8, 0x004DCB00); };
        // Entry 0 answers with the text package and any other index with the picture package.
        g_behaviour[F_ENTRY_DATA] = [](GuestContext* c) { ret(c, arg<1>(c) == 0 ? TEXTPKG : PICPKG); };
        g_behaviour[0x002C6480] = [](GuestContext* c) { ret(c, 0x00561000); };
        // Text i lies at TEXTS + 16 * i, so an address in the log tells which text was chosen;
        // TEXTS + 48 is text 3.
        g_behaviour[0x002C6450] = [](GuestContext* c) { ret(c, TEXTS + 16 * arg<1>(c)); };
        // Each number from 209 up gets an address of its own: 210 gives TRACKS + 0x100.
        g_behaviour[F_KEYS] = [](GuestContext* c) { ret(c, TRACKS + 0x100 * (arg<2>(c) - 209)); };
        g_behaviour[F_OPPONENT] = [](GuestContext* c) { ret(c, OPPONENT); };
        g_behaviour[F_FREE_ALL] = [](GuestContext* c) { ret(c, g_free_all); };
        g_behaviour[F_PLAYS] = [](GuestContext* c) { ret(c, g_plays); };
        g_behaviour[F_BUSY] = [](GuestContext* c) { ret(c, g_busy); };
        g_behaviour[F_FADE_DONE] = [](GuestContext* c) { ret(c, g_fade_done); };
        g_behaviour[F_STREAM] = [](GuestContext* c) { ret(c, 0); };
        g_behaviour[0x002BF940] = [](GuestContext* c) { ret_f(c, 448.0f); };
        g_behaviour[0x002BF950] = [](GuestContext* c) { ret_f(c, 512.0f); };
        g_behaviour[T_WIDGET + 140] = [](GuestContext* c) { ret(c, EXTENT); };
        g_behaviour[T_WIDGET + 156] = [](GuestContext* c) { ret_f(c, g_level); };
        // The slot answered with 1 lies at +120 in the widget's table but at +136 in those of the
        // picture and reaction tasks.
        for (u32 base : {T_WIDGET, T_PIC, T_REACT})
            g_behaviour[base + (base == T_WIDGET ? 120 : 136)] = [](GuestContext* c) { ret(c, 1); };
        g_behaviour[T_ROOT + 24] = [](GuestContext* c) { ret(c, 1); };
        g_behaviour[T_SPRITE + 204] = [](GuestContext* c) { ret(c, 1); };
        g_behaviour[T_TEXTELEM + 132] = [](GuestContext* c) { ret(c, 1); };

        auto table = [&](u32 vt, u32 base, u32 slots = SLOTS) { vtable(ctx(), vt, base, slots); };
        // The four classes' tables lie back to back: each filled only up to the next.
        table(0x004E0210, T_BC, 0x60);
        table(0x004E0270, T_CAM, 0x60);
        table(0x004E02D0, T_REACT, 0x90);
        table(0x004E0360, T_PIC);
        table(0x004D8A90, T_WIDGET);
        table(0x004CA9B0, T_FADE);
        table(0x004D1CE0, T_PHASE);
        table(0x004DCB00, T_TABLE);
        table(VT_ELEM, T_ELEM);
        table(VT_ROOT, T_ROOT);
        table(VT_STAGE, T_STAGE);
        table(VT_FIGHTER, T_FIGHTER);
        table(VT_TEXT, T_TEXT);
        table(VT_TEXTELEM, T_TEXTELEM);
        table(VT_SPRITE, T_SPRITE);

        // The task starts as 0x5A bytes, so a field that is expected to be zero after construction
        // must have been cleared by the constructor.
        std::memset(g_ram + TASK, 0x5A, BC::size);
        // The cleared block runs from 0x500000 to 0x508FFF and includes the global at 0x0050023C,
        // which the next line sets. The clearing has to come first, and FIGHTER + 572 is not free
        // for a fighter field.
        std::memset(g_ram + FIGHTER, 0, 0x9000);
        st<u32>(ctx(), 0x0050023C, BSTATE);
        st<u32>(ctx(), BSTATE + 672, HOLDER);
        st<u32>(ctx(), HOLDER, BFADE);
        st<u32>(ctx(), SYSTEM + 8, SCENE);
        st<u32>(ctx(), SYSTEM + 20, STREAMS);
        st<u32>(ctx(), STREAMS + 4, CHANNELS);
        // Three channels, 0x40 bytes apart. The number matters later, where stopping all of them
        // is counted.
        st<s32>(ctx(), 0x004FF994, 3);
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), CHANNELS + 4 * i, CHANNEL0 + 0x40 * i);
        st<u32>(ctx(), FIGHTER + 12, VT_FIGHTER);
        st<u32>(ctx(), FIGHTER + 44, MATRIX);
        st<u32>(ctx(), FIGHTER + 2500, HOLDER2);
        st<u32>(ctx(), HOLDER2 + 256, ROOT2);
        st<u32>(ctx(), ROOT2 + 16, VT_ROOT);
        st<u32>(ctx(), FIGHTER + 4144, GMODE);
        st<u32>(ctx(), FIGHTER + 4148, COMPANION);
        // Both flag words start with another bit set, so setting bit 3 and taking it back can be
        // seen to leave the rest alone: the companion's goes 0x0100, 0x0108, 0x0100.
        st<u16>(ctx(), GMODE, 0x0001);
        st<u16>(ctx(), COMPANION, 0x0100);
        st<u32>(ctx(), OPPONENT + 44, OPP_REC);
        st_f(ctx(), OPP_REC + 52, 7.5f);
        st<u32>(ctx(), STAGE + 56, VT_STAGE);
        st<u16>(ctx(), STAGE + 464, 1);
        // The spot is stored as signed 16-bit numbers. Its x of -100 and z of -300 return in the
        // translation, while the height there comes from the opponent's 7.5.
        st<s16>(ctx(), 0x004B57A0 + 24, -100);
        st<s16>(ctx(), 0x004B57A0 + 26, 20);
        st<s16>(ctx(), 0x004B57A0 + 28, -300);
        st_f(ctx(), EXTENT + 4, 64.0f);
        st_f(ctx(), 0x0041A4C8, 16.0f);
        st_f(ctx(), 0x00495040, 0.05f);
        st_f(ctx(), 0x00495038, 100.0f);
        for (u32 pkg : {TEXTPKG, PICPKG})
            for (u32 i = 0; i < 3; ++i) st<u32>(ctx(), pkg + 4 * i, 0x100 * (i + 1));
        call(ctx(), func_00362F20, 0, TASK);
    }
    GuestContext* ctx() { return &h.ctx; }
    // Passing 0 as the scene makes the task take the one in the system object at +8.
    void start(u32 scene = SCENE) {
        call(ctx(), func_003625C0, 0, TASK, FIGHTER, STAGE, 0x44u, EVENT, CAMOBJ, scene);
    }
    // Stores the frame time where the task reads it and runs a single update, so a test decides
    // how much time a frame takes.
    void frame(f32 dt = 1.0f) {
        st_f(ctx(), 0x00523A10, dt);
        call(ctx(), func_00362CB0, 0, TASK);
    }
    u16 step() { return BC::step.get(ctx(), TASK); }
    u16 phase() { return BC::phase.get(ctx(), TASK); }
    u32 widget() { return BC::widget.get(ctx(), TASK); }
    // The opening up to the choosing step.
    void open() {
        start();
        frame();  // stream 146
        frame();  // the scene is built
        ASSERT_EQ(phase(), 2);
        // The limit is strict: from 59.0 one frame gives exactly 60.0 and stays in phase 2, and
        // only the next, at 61.0, moves on. Setting the timer saves running the frames before
        // that.
        BC::timer.set(ctx(), TASK, 59.0f);
        frame();  // exactly 60.0: not yet
        EXPECT_EQ(phase(), 2);
        frame();
        ASSERT_EQ(phase(), 3);
        frame();
        ASSERT_EQ(step(), 2);
    }
    testing_support::GuestHarness h;
};

TEST_F(BattleChoiceTest, TheConstructorAndTheStartTakeOverTheFighter) {
    EXPECT_EQ(step(), 0);
    // Each of these fields held 0x5A bytes before the constructor ran.
    for (u32 off : {64u, 68u, 72u, 84u, 88u, 92u, 96u, 100u, 104u, 108u, 120u}) EXPECT_EQ(ld<u32>(ctx(), TASK + off), 0u);
    // The start has to remember that the bit was there before it, so that the end can tell its own
    // change from the battle's. Here the remembered flag is 1; in the straight run to the end
    // below the bit starts clear and is taken back.
    st<u16>(ctx(), GMODE, 0x0009);  // bit 3 already set on the game mode
    start(0);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(BC::scene.get(ctx(), TASK), SCENE);  // from the SystemObject
    EXPECT_EQ(BC::value.get(ctx(), TASK), 0x44u);
    EXPECT_EQ(BC::event.get(ctx(), TASK), EVENT);
    EXPECT_EQ(BC::flags_were_set.get(ctx(), TASK), 1);
    EXPECT_EQ(ld<u16>(ctx(), COMPANION), 0x0108);
    auto loads = calls(F_ENTRY_LOAD);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].a[1], 6u);
    EXPECT_EQ(loads[1].a[1], 3u);
    EXPECT_EQ(ld<u8>(ctx(), loads[1].a[2]), 1);
    // Neither probe hits: the spot's x and z at the opponent's height minus 0.8.
    EXPECT_EQ(calls(F_PROBE_VOLUME)[0].f[0], 30000.0f);
    auto tr = calls(F_TRANSLATE);
    ASSERT_EQ(tr.size(), 1u);
    EXPECT_EQ(ld_f(ctx(), tr[0].a[1]), -100.0f);
    // 7.5 - 0.8 = 6.7, compared with a tolerance because the difference is not exact in floats.
    EXPECT_FLOAT_EQ(ld_f(ctx(), tr[0].a[1] + 4), 6.7f);
    EXPECT_EQ(ld_f(ctx(), tr[0].a[1] + 8), -300.0f);
    EXPECT_EQ(calls(T_ROOT + 28)[0].a[1], 1u);
    // The members.
    u32 pics = BC::pictures.get(ctx(), TASK), react = BC::reaction.get(ctx(), TASK);
    u32 cam = BC::camera.get(ctx(), TASK), fade = BC::fade.get(ctx(), TASK);
    ASSERT_TRUE(pics && react && cam && fade && BC::resources.get(ctx(), TASK));
    EXPECT_EQ(ld<u32>(ctx(), pics + 56), 0x004E0360u);
    EXPECT_EQ(ld<u32>(ctx(), pics + 80), 0x004E03B8u);
    // A channel of -1 means that the reaction has no voice playing.
    EXPECT_EQ(FighterReactionTask::channel.get(ctx(), react), -1);
    EXPECT_EQ(FighterReactionTask::fighter.get(ctx(), react), FIGHTER);
    EXPECT_EQ(ld<u32>(ctx(), react + 116), 0x004C9898u);
    EXPECT_EQ(ChoiceCameraTask::view.get(ctx(), cam), CAMOBJ + 784);
    EXPECT_EQ(ld<u32>(ctx(), fade + 388), 0x004CA9B0u);
    EXPECT_FLOAT_EQ(ld_f(ctx(), fade + 48 + 12), 0.5f);  // the dim veil
    EXPECT_EQ(calls(F_FADE_STEP).back().f[0], 1.0f);
    // The fade is attached to the list inside the scene at +672, not to the scene object itself.
    EXPECT_EQ(calls(T_FADE + 8)[0].a[1], SCENE + 672);
    EXPECT_EQ(calls(0x0014E7A0)[0].f[0], -100.0f);
}

TEST_F(BattleChoiceTest, WithoutAnySceneTheFadeIsAttachedToNone) {
    // With neither an argument nor a system scene there is nothing to attach to. The attach call
    // still happens, but it must get 0 and not 0 + 672.
    st<u32>(ctx(), SYSTEM + 8, 0);
    start(0);
    EXPECT_EQ(BC::scene.get(ctx(), TASK), 0u);
    ASSERT_EQ(count(T_FADE + 8), 1u);
    EXPECT_EQ(calls(T_FADE + 8)[0].a[1], 0u);
}

TEST_F(BattleChoiceTest, TheFirstItemRunsStraightToTheEnd) {
    open();
    EXPECT_EQ(calls(F_STREAM)[0].a[1], 146u);
    ASSERT_NE(widget(), 0u);
    EXPECT_EQ(ld<u32>(ctx(), widget() + 56), 0x004D8A90u);
    EXPECT_EQ(ld<u8>(ctx(), widget() + 182), 1);
    Call items = calls(F_ITEMS)[0];
    // The item call receives an array of two text pointers. With the cursor on item 0 they are
    // text 0 for that item and text 3 for the other.
    EXPECT_EQ(ld<u32>(ctx(), items.a[1]), TEXTS);
    EXPECT_EQ(ld<u32>(ctx(), items.a[1] + 4), TEXTS + 48);
    EXPECT_EQ(items.a[6], 0x44u);
    EXPECT_EQ(calls(F_KEYS)[0].a[2], 210u);
    EXPECT_EQ(count(F_SHOW), 1u);
    // Picked: the first item.
    st<u8>(ctx(), widget() + 180, 1);
    st<s16>(ctx(), widget() + 184, 0);
    frame();
    // This function gives the outcome: 1 for the first item, 2 for any other.
    EXPECT_EQ(call(ctx(), func_00362CA0, 0, TASK), 1u);
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(calls(F_KEYS).back().a[2], 211u);
    EXPECT_EQ(ld<u16>(ctx(), BC::camera.get(ctx(), TASK)), 1);
    EXPECT_EQ(ld_f(ctx(), BC::fade.get(ctx(), TASK) + 16), 1.0f);
    // Closing: the reaction's voice is over, straight to the last phase.
    FighterReactionTask::channel.set(ctx(), BC::reaction.get(ctx(), TASK), -1);
    frame();
    // Phases between the start of the closing and 10 are skipped, because this path has no closing
    // stream to wait for.
    EXPECT_EQ(phase(), 10);
    EXPECT_EQ(count(F_FADE_WHITE), 1u);
    frame();
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(ld<u16>(ctx(), GMODE), 0x0001);  // bit 3 taken back
    EXPECT_EQ(ld<u16>(ctx(), COMPANION), 0x0100);
    EXPECT_EQ(count(F_STOP), 3u + 1u);  // every channel, after the own stream's fade-out
    for (const Call& s : calls(F_STREAM)) EXPECT_NE(s.a[1], 164u);  // never the closing stream
    // The task must not end while a channel is still in use, so with an answer of 0 this frame
    // passes without the end call.
    g_free_all = 0;  // another channel of the manager still plays
    frame();
    EXPECT_EQ(count(F_END), 0u);
    g_free_all = 1;
    frame();
    EXPECT_EQ(count(F_END), 1u);
}

TEST_F(BattleChoiceTest, AnyOtherItemPlaysTheClosingStreamFirst) {
    open();
    u32 pics = BC::pictures.get(ctx(), TASK), cam = BC::camera.get(ctx(), TASK), react = BC::reaction.get(ctx(), TASK);
    st<u8>(ctx(), widget() + 180, 1);
    // The index -1 is enough to show that everything but 0 takes this path.
    st<s16>(ctx(), widget() + 184, -1);
    frame();
    EXPECT_EQ(call(ctx(), func_00362CA0, 0, TASK), 2u);
    // Both children get the outcome as their step, 2 here; after the first item the camera got 1.
    EXPECT_EQ(ld<u16>(ctx(), pics), 2);
    EXPECT_EQ(ld<u16>(ctx(), cam), 2);
    EXPECT_FLOAT_EQ(ld_f(ctx(), calls(T_STAGE + 188).back().a[1] + 12), 0.9f);
    FighterReactionTask::channel.set(ctx(), react, -1);
    frame();
    EXPECT_EQ(calls(F_STREAM).back().a[1], 164u);
    EXPECT_EQ(phase(), 1);
    frame();
    EXPECT_EQ(phase(), 2);
    EXPECT_EQ(ld<u16>(ctx(), pics + 60), 1);  // each child a phase on
    EXPECT_EQ(ld<u16>(ctx(), cam + 60), 1);
    // Phase 2 lasts as long as the stream is reported as playing, and the first frame after that
    // jumps to phase 10.
    g_plays = 1;
    frame();
    EXPECT_EQ(phase(), 2);
    g_plays = 0;
    frame();
    EXPECT_EQ(phase(), 10);
    // One sixth of 0.05, about 0.0083 for each unit of frame time.
    EXPECT_FLOAT_EQ(calls(F_FADE_WHITE).back().f[0], 0.05f / 6.0f);
    frame();
    EXPECT_EQ(step(), 4);
}

TEST_F(BattleChoiceTest, TheItemTextsFollowTheCursorOnce) {
    open();
    // Emptying the log drops the text calls made while opening, so the counts below start at zero.
    g_log.clear();
    frame();  // cursor 0 is shown already
    EXPECT_EQ(count(F_ITEM_TEXT), 0u);
    st<u16>(ctx(), widget() + 172, 1);
    // Two frames but one cursor change: the second frame must not set the texts again, which is
    // why exactly two calls are expected, one for each item.
    frame();
    frame();
    auto texts = calls(F_ITEM_TEXT);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].a[1], 0u);
    // Each item has a pair of texts. Item 0 uses text 0 under the cursor and 1 away from it; item
    // 1 uses 2 under it and 3 away.
    EXPECT_EQ(texts[0].a[2], TEXTS + 16);      // item 0 away from the cursor: text 1
    EXPECT_EQ(texts[1].a[2], TEXTS + 2 * 16);  // item 1 under it: text 2
    EXPECT_EQ(BC::shown_cursor.get(ctx(), TASK), 1);
}

TEST_F(BattleChoiceTest, TheTailUpdatesTheFighterAndTheStageInEveryStep) {
    start();
    // Step 7 is none of the steps the choice passes through in these tests, so the calls counted
    // below come from the part that runs regardless of the step.
    st<u16>(ctx(), TASK, 7);
    g_log.clear();
    // The reaction's speed scales the fighter's time: 0.5 * 2.0 = 1.0. The stage gets the frame
    // time unscaled, 2.0.
    FighterReactionTask::speed.set(ctx(), BC::reaction.get(ctx(), TASK), 0.5f);
    // The pull call depends on this flag in the camera task, so it is set to make the call appear.
    ChoiceCameraTask::pulling_back.set(ctx(), BC::camera.get(ctx(), TASK), 1);
    frame(2.0f);
    ASSERT_EQ(count(F_PASS), 1u);
    EXPECT_EQ(calls(F_PASS)[0].f[0], 1.0f);
    EXPECT_EQ(count(F_PULL), 1u);
    EXPECT_EQ(calls(T_STAGE + 192)[0].f[0], 2.0f);
}

TEST_F(BattleChoiceTest, WithoutAnyMemoryTheChoiceStillEnds) {
    // The allocator now answers 0, as when the heap is full, so each child the start wants to
    // create stays null and every later use has to allow for that.
    g_behaviour[F_NEW] = [](GuestContext* c) { ret(c, 0); };
    start();
    for (u32 off : {64u, 84u, 92u, 96u, 100u}) EXPECT_EQ(ld<u32>(ctx(), TASK + off), 0u);
    // Frames of 30.0 bring the timer past 60 within three, and the limit of 12 makes a choice that
    // hangs fail instead of looping forever.
    for (int i = 0; i < 12 && step() != 4; ++i) frame(30.0f);
    EXPECT_EQ(step(), 4);
    // Without a widget nothing can be picked, and the outcome is the same as for the first item.
    EXPECT_EQ(call(ctx(), func_00362CA0, 0, TASK), 1u);
    EXPECT_EQ(widget(), 0u);
    frame();
    EXPECT_EQ(count(F_END), 1u);
}

TEST_F(BattleChoiceTest, TheReleaseAndTheDestructor) {
    start();
    u32 pics = BC::pictures.get(ctx(), TASK), table = BC::resources.get(ctx(), TASK);
    call(ctx(), func_00362B80, 0, TASK);
    // The owned pointers must be zero after the release, so that releasing again, as the
    // destructor does below, finds nothing to delete twice. The stage is not owned and stays.
    for (u32 off : {64u, 68u, 76u, 80u, 84u, 88u, 92u, 96u, 100u, 104u}) EXPECT_EQ(ld<u32>(ctx(), TASK + off), 0u);
    EXPECT_EQ(BC::stage.get(ctx(), TASK), STAGE);
    ASSERT_EQ(count(T_PIC + 44), 1u);
    EXPECT_EQ(calls(T_PIC + 44)[0].a[0], pics);
    EXPECT_EQ(count(T_REACT + 44), 1u);
    EXPECT_EQ(count(T_CAM + 44), 1u);
    EXPECT_EQ(calls(T_TABLE + 8)[0].a[0], table);
    // The embedded object is destroyed with -1 as its flags.
    EXPECT_EQ(calls(0x0014CEA0)[0].a[1], 0xFFFFFFFFu);
    EXPECT_EQ(count(F_FREE), 1u);  // the fade's block
    // The flags are judged as a signed 16-bit number: 1 frees the task's memory and 0 does not,
    // and 0xFFFF counts as -1 and does not either, although its lowest bit is set. The release
    // slot at +88 is called in each case.
    for (auto [flags, frees] : {std::pair{1u, 1u}, {0u, 0u}, {0xFFFFu, 0u}}) {
        g_log.clear();
        EXPECT_EQ(call(ctx(), func_00362E60, 0, TASK, flags), TASK);
        EXPECT_EQ(count(T_BC + 88), 1u);
        EXPECT_EQ(count(F_FREE), frees);
    }
    // A null task is accepted and returned as 0, even with the freeing flag set.
    EXPECT_EQ(call(ctx(), func_00362E60, 0, 0u, 1u), 0u);
    // This function takes no task and returns a fixed address.
    EXPECT_EQ(call(ctx(), func_003616B0, 0), 0x004BBF10u);
}

}  // namespace
