// The scene's asset slots over recording fakes: a loader built and reading, polled to readiness,
// the main package's sprite set, the busy query, the release and the entry address.
#include <utility>
#include <vector>

#include "guest/character_select/side_panel_view.h"
#include "guest/screens/screens.h"
#include "guest/text_archive/resource_package.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_001A0740);
GUEST_DECLARE_EU(func_001A0680);
GUEST_DECLARE_EU(func_001A0600);
GUEST_DECLARE_EU(func_001A05A0);
GUEST_DECLARE_EU(func_001A0650);
GUEST_DECLARE_EU(func_001A0350);
GUEST_DECLARE_EU(func_001A0560);
GUEST_DECLARE_EU(func_0019FFB0);
GUEST_DECLARE_EU(func_0019E840);
GUEST_DECLARE_EU(func_0019F850);
GUEST_DECLARE_EU(func_0019F6F0);
GUEST_DECLARE_EU(func_0019F8B0);
GUEST_DECLARE_EU(func_0019FBE0);
GUEST_DECLARE_EU(func_0019F960);
GUEST_DECLARE_EU(func_0019FAE0);
GUEST_DECLARE_EU(func_0019FD50);
GUEST_DECLARE_EU(func_0019FDD0);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

constexpr u32 k_loader_table = 4;

// The stream fade-outs: the channel object and the time its float argument held.
std::vector<std::pair<u32, f32>> g_fades;
// The time arrives as a pointer, so it is read during the call, before the caller can reuse that
// memory.
void fake_fade(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_fades.push_back({arg<0>(ctx), ld_f(ctx, arg<1>(ctx))});
}

// The turn's angle, read from its float argument.
f32 g_turn;
void fake_turn(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_turn = ld_f(ctx, arg<1>(ctx));
}

// A zeroed scene with fake class tables for its two kinds of object: table 5 stands behind the
// sub-scenes and table 4 behind the loaders. Slot calls are recorded under those numbers.
class AssetSlots : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x00157630u, 0x00314DC0u, 0x00314910u, 0x001569F0u, 0x002AC130u, 0x00141AA0u, 0x001E7F50u,
                      0x001559F0u, 0x002BD950u, 0x001E67A0u})
            fake(a, recording_fake);
        class_slots(SubScene::vt_main, 5);
        class_slots(AssetLoader::vt_main, k_loader_table);
        // Slot +32 gives the loader's byte count, so 0x300 must come back as the size of the
        // buffer allocation.
        g_result[slot_fn(k_loader_table, 32)] = 0x300;
        s = mem(ScriptedScene::size);
        // A recognisable value that is later expected in the sprite set call and in a sub-scene's
        // scene_value.
        st<u32>(ctx(), s + 140, 0x00A00000);
    }
    // Eight loader pointers lie from +872 up to +904, where the six sub-scene pointers begin.
    u32 loader(u32 slot) { return ld<u32>(ctx(), s + 872 + 4 * slot); }
    u32 s = 0;
};

TEST_F(AssetSlots, LoadersReadTheirFileAndAttachThePackageOnceRead) {
    struct Case {
        u32 slot;
        // Slot 0 holds the main package, the one that sets the byte at +848 and gets a sprite set.
        bool main;
    } cases[] = {{0, true}, {3, false}};
    for (const Case& c : cases) {
        // Starting over gives the second case a new scene, an empty log and default fake results.
        SetUp();
        EXPECT_EQ(run(ctx(), func_001A0680, s, c.slot), 0u);  // empty
        // This query answers 1 for free, so an empty slot gives 1 here although the readiness poll
        // above gives 0.
        EXPECT_EQ(run(ctx(), func_001A0600, s, c.slot), 1u);
        EXPECT_EQ(run(ctx(), func_001A0740, s, c.slot, 900u), 1u);
        u32 l = loader(c.slot);
        ASSERT_NE(l, 0u);
        EXPECT_EQ(AssetLoader::vtable.get(ctx(), l), AssetLoader::vt_main);
        EXPECT_EQ(calls_to(0x00314DC0).at(0).a[0], l + 36);
        EXPECT_EQ(calls_to(slot_fn(k_loader_table, 12)).at(0).a[1], 900u);
        EXPECT_EQ(calls_to(0x00100530).at(0).a[0], 0x300u);
        // The buffer must exist before the read starts, since slot +20 receives its address.
        EXPECT_EQ(calls_to(slot_fn(k_loader_table, 20)).at(0).a[1], AssetLoader::buffer.get(ctx(), l));
        EXPECT_EQ(AssetLoader::state.get(ctx(), l), 1);
        EXPECT_EQ(ld<u8>(ctx(), s + 848), c.main ? 1u : 0u);
        EXPECT_EQ(run(ctx(), func_001A0740, s, c.slot, 901u), 0u);  // occupied
        g_result[slot_fn(k_loader_table, 24)] = 0x101;  // busy: the low byte is 1
        EXPECT_EQ(run(ctx(), func_001A0680, s, c.slot), 0u);
        EXPECT_EQ(run(ctx(), func_001A0600, s, c.slot), 0u);
        g_result[slot_fn(k_loader_table, 24)] = 0x100;  // not busy to the poll, busy to the query
        // The order matters: the poll on the next line moves the loader to ready, so the query has
        // to be made first. It tests the whole word, while the poll looks at the low byte.
        EXPECT_EQ(run(ctx(), func_001A0600, s, c.slot), 0u);
        EXPECT_EQ(run(ctx(), func_001A0680, s, c.slot), 1u);
        EXPECT_EQ(count_of(slot_fn(k_loader_table, 28)), 1u);
        EXPECT_EQ(calls_to(0x001569F0).at(0).a[1], AssetLoader::buffer.get(ctx(), l));
        auto sprites = calls_to(0x00314910);
        EXPECT_EQ(sprites.size(), c.main ? 1u : 0u);
        if (c.main) {
            EXPECT_EQ(sprites[0].a[2], 0x00A00000u);
        }
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001A0680, s, c.slot), 1u);  // ready: the loader is not asked again
        EXPECT_EQ(g_calls.size(), 0u);
        run(ctx(), func_001A05A0, s, c.slot);
        // Slot +8 is the destructor, and the 1 asks it to free the loader as well.
        EXPECT_EQ(calls_to(slot_fn(k_loader_table, 8)).at(0).a[1], 1u);
        EXPECT_EQ(loader(c.slot), 0u);
        g_calls.clear();
        run(ctx(), func_001A05A0, s, c.slot);  // empty: nothing called
        EXPECT_EQ(g_calls.size(), 0u);
    }
    // No room for the loader: the slot stays empty; a slot beyond the eight is refused.
    g_fail_bytes = AssetLoader::size;
    EXPECT_EQ(run(ctx(), func_001A0740, s, 1u, 900u), 0u);
    // A failed allocation is reported by the result 0, without ending the program as a failed
    // sub-scene does.
    EXPECT_EQ(loader(1), 0u);
    g_fail_bytes = 0;
    EXPECT_EQ(run(ctx(), func_001A0740, s, 8u, 900u), 0u);
    // Index 8 would land on 872 + 32 = 904, the first sub-scene pointer, so this word shows that
    // nothing was written past the loaders.
    EXPECT_EQ(ld<u32>(ctx(), s + 872 + 32), 0u);
}

TEST_F(AssetSlots, EntryAddressIsThePackageBasePlusItsOffset) {
    u32 l = mem(AssetLoader::size), offsets = mem(16);
    // Entry 2 has its offset at 2 * 4 = 8, and the result is 0x00B00000 + 0x40.
    st<u32>(ctx(), offsets + 8, 0x40);
    AssetLoader::offsets.set(ctx(), l, offsets);
    AssetLoader::base.set(ctx(), l, 0x00B00000);
    st<u32>(ctx(), s + 872 + 4 * 2, l);
    EXPECT_EQ(run(ctx(), func_001A0650, s, 2u, 2u), 0x00B00040u);
}

TEST_F(AssetSlots, SubScenesAreBuiltInTheirSlotWithTheirOwnPackage) {
    // File 0 builds the sub-scene without a loader, while 77 gives it one that starts reading at
    // once.
    for (u32 file : {0u, 77u}) {
        SetUp();
        EXPECT_EQ(run(ctx(), func_001A0350, s, 2u, 9u, file), 1u);
        // Slot 2 of the array at +904.
        u32 b = ld<u32>(ctx(), s + 904 + 8);
        ASSERT_NE(b, 0u);
        EXPECT_EQ(SubScene::vtable.get(ctx(), b), SubScene::vt_main);
        EXPECT_EQ(SubScene::vtable2.get(ctx(), b), SubScene::vt_second);
        EXPECT_EQ(SubScene::vtable3.get(ctx(), b), SubScene::vt_third);
        EXPECT_EQ(ld<u32>(ctx(), b + 4208 + 16), SubScene::vt_root);
        EXPECT_EQ(ld<u32>(ctx(), b + 4208 + 20), 0u);
        // The matrix pointer refers into the sub-scene itself, so the object cannot be copied to
        // another address without resetting it.
        EXPECT_EQ(SubScene::matrix_base.get(ctx(), b), b + 4144);
        EXPECT_EQ(SubScene::state.get(ctx(), b), 0);
        EXPECT_EQ(SubScene::scene_value.get(ctx(), b), 0x00A00000u);
        EXPECT_EQ(SubScene::owned.get(ctx(), b), 1u);
        EXPECT_EQ(calls_to(0x001E7F50).at(0).a[1], 0u);
        EXPECT_EQ(calls_to(0x002BD950).at(0).a[0], b + 4108);
        auto start = calls_to(slot_fn(5, 180));
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].a[1], 9u);
        u32 l = SubScene::loader.get(ctx(), b);
        // Both sides are truth values: a loader exists exactly when a file was given.
        EXPECT_EQ(l != 0, file != 0);
        if (l != 0) {
            // The sub-scene's loader also builds sprites, but with a value of 0 where the scene's
            // main loader passes the word from +140.
            EXPECT_EQ(AssetLoader::builds_sprites.get(ctx(), l), 1u);
            EXPECT_EQ(AssetLoader::sprite_value.get(ctx(), l), 0u);
            EXPECT_EQ(AssetLoader::state.get(ctx(), l), 1);
            EXPECT_EQ(calls_to(slot_fn(k_loader_table, 12)).at(0).a[1], 77u);
        }
        // An occupied slot is left as it is.
        g_calls.clear();
        EXPECT_EQ(run(ctx(), func_001A0350, s, 2u, 9u, file), 0u);
        EXPECT_EQ(g_calls.size(), 0u);
        EXPECT_EQ(ld<u32>(ctx(), s + 904 + 8), b);
        // The start moves the state from 0 to 1, from which the later readiness query can take it
        // to 2.
        run(ctx(), func_001A0560, b, 3u, 4u);
        EXPECT_EQ(SubScene::no_object_set.get(ctx(), b), 1u);
        EXPECT_EQ(SubScene::state.get(ctx(), b), 1);
        EXPECT_EQ(calls_to(0x001E67A0).at(0).a[2], 4u);
    }
    EXPECT_EQ(run(ctx(), func_001A0350, s, 6u, 9u, 0u), 0u);  // six slots
    g_fail_bytes = SubScene::size;
    // Running out of memory for the sub-scene itself is fatal. This has to run in a child process,
    // as the guest code does not return.
    EXPECT_DEATH(run(ctx(), func_001A0350, s, 1u, 9u, 0u), "4288-byte sub-scene");
}

TEST_F(AssetSlots, SubScenePassLightsUpdatesDeletesAndDropsVoiceLinks) {
    for (u32 a : {0x002AD410u, 0x002B3040u, 0x002B3100u, 0x002B30A0u, 0x002B2FE0u, 0x00314500u, 0x001B8290u})
        fake(a, recording_fake);
    fake(0x001B8300, fake_fade);
    u32 screen = mem(SidePanelView::size), lights = mem(LayerLightSet::size);
    SidePanelView::effects.set(ctx(), screen, lights);
    st<u32>(ctx(), lights + 64, class_table(6));
    st<u32>(ctx(), lights + 336, class_table(7));
    // The light direction is the difference of two points, (4, 4) - (1, 0) = (3, 4). Its length is
    // 5, so the scale expected below is 1 / 5 = 0.2.
    st_f(ctx(), screen + 800, 1.0f);
    st_f(ctx(), screen + 816, 4.0f);
    st_f(ctx(), screen + 820, 4.0f);
    st<u32>(ctx(), s + 860, screen);
    // The frame step that slot +240 must receive in its float argument.
    st_f(ctx(), s + 84, 2.0f);
    // Both objects carry table 5 at +276, so their calls share slot addresses and are told apart
    // by the first argument.
    u32 done = object(SubScene::size, 276, 5), live = object(SubScene::size, 276, 5);
    SubScene::state.set(ctx(), done, 5);
    SubScene::state.set(ctx(), live, 2);
    st<u32>(ctx(), s + 904, done);
    st<u32>(ctx(), s + 908, live);
    // The manager points to an array of channel objects. Index 1 is filled in, and the link cases
    // use it as their playing channel.
    u32 manager = mem(16), channels = mem(16);
    st<u32>(ctx(), manager + 4, channels);
    st<u32>(ctx(), channels + 4, 0x00A70100);
    ScriptedScene::streams.set(ctx(), s, manager);
    run(ctx(), func_0019FFB0, s);
    auto d = calls_to(0x002AD410).at(0).a[0];
    EXPECT_EQ((std::vector<f32>{ld_f(ctx(), d), ld_f(ctx(), d + 4), ld_f(ctx(), d + 8), ld_f(ctx(), d + 12)}), (std::vector<f32>{3.0f, 4.0f, 0.0f, 1.0f}));
    EXPECT_EQ(ld_f(ctx(), calls_to(0x002B3040).at(0).a[1]), 0.2f);
    EXPECT_EQ(ld_f(ctx(), calls_to(0x002B3100).at(0).a[1] + 12), 1.0f);
    EXPECT_EQ(calls_to(slot_fn(6, 16)).at(0).a[0], lights + 32);
    EXPECT_EQ(calls_to(slot_fn(7, 16)).at(0).a[0], lights + 304);
    EXPECT_EQ((std::vector<u32>{ld<u32>(ctx(), lights), ld<u32>(ctx(), lights + 8), ld<u32>(ctx(), lights + 12), ld<u32>(ctx(), lights + 20)}),
              (std::vector<u32>{lights + 32, lights + 304, 1, 3}));
    // The finished sub-scene still gets its update in the pass that deletes it, which makes two
    // calls.
    EXPECT_EQ(calls_to(slot_fn(5, 240)).size(), 2u);
    EXPECT_EQ(calls_to(slot_fn(5, 240)).at(0).f[0], 2.0f);
    EXPECT_EQ(calls_to(slot_fn(5, 8)).at(0).a[0], done);  // finished: deleted, not lit
    EXPECT_EQ(ld<u32>(ctx(), s + 904), 0u);
    auto lit = calls_to(0x00314500);
    // Lighting comes after the deletion, so just the live sub-scene is passed on. Lighting the
    // other would touch freed memory.
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].a[0], live);
    EXPECT_EQ(lit[0].a[1], lights);
    EXPECT_EQ(ld<u32>(ctx(), s + 864), 0u);
    // The voice links: channel, playing, speaker slot, keys left -> link kept, fade.
    struct Case {
        s32 channel;
        u32 playing;
        u32 speaker_slot;
        u16 key, keys;
        bool kept, fade;
    } cases[] = {
        {-1, 1, 1, 0, 3, false, false}, {-2, 1, 1, 0, 3, false, false}, {1, 0x100, 1, 0, 3, false, false},
        {1, 1, 3, 0, 3, false, true},   {1, 1, 1, 1, 3, true, false},   {1, 1, 1, 3, 3, false, false},
    };
    // Negative channels drop the link at once. A playing answer of 0x100 has a zero low byte and
    // counts as stopped. Speaker slot 3 is empty, so that voice is faded out. Slot 1 is the live
    // sub-scene: with key 1 of 3 the link stays, and with key 3 of 3 it goes without a fade.
    for (const Case& c : cases) {
        g_fades.clear();
        st<s32>(ctx(), s + 648, c.channel);
        st<s32>(ctx(), s + 656, (s32)c.speaker_slot);
        // The second link is switched off, so the fades counted belong to the first.
        st<s32>(ctx(), s + 652, -1);
        st<s32>(ctx(), s + 660, -1);
        st<u16>(ctx(), live + 4120, c.key);
        st<u16>(ctx(), live + 4122, c.keys);
        // Set to 1 beforehand, so a kept link shows by clearing it and a dropped one by leaving
        // it.
        st<u8>(ctx(), live + 4132, 1);
        g_result[0x001B8290] = c.playing;
        run(ctx(), func_0019FFB0, s);
        EXPECT_EQ(ld<s32>(ctx(), s + 656), c.kept ? (s32)c.speaker_slot : -1) << c.channel << " " << c.speaker_slot;
        EXPECT_EQ(ld<u8>(ctx(), live + 4132), c.kept ? 0u : 1u);
        EXPECT_EQ(g_fades, c.fade ? (std::vector<std::pair<u32, f32>>{{0x00A70100u, 0.5f}}) : (std::vector<std::pair<u32, f32>>{}));
    }
}

TEST_F(AssetSlots, SubSceneIsReadyOnceItsModeAndPackageAre) {
    for (u32 a : {0x001E79E0u, 0x001CA970u, 0x00155760u, 0x001E7D30u, 0x00155870u, 0x001E6920u, 0x00314D10u,
                  0x00156AD0u, 0x001575C0u, 0x00314480u})
        fake(a, recording_fake);
    // idle is a loader in state 0 that has not begun, busy and read are state 1 with slot +24
    // answering 1 or 0, and ready is state 2.
    enum Loader { none, idle, busy, read, ready };
    struct Case {
        Loader loader;
        // The result is 1 while the sub-scene still has to wait, and 0 once it is ready. A loader
        // whose read has just finished is attached in the same call, so it does not cost another
        // poll.
        u32 mode_busy, result;
        bool attached;
    } cases[] = {{none, 0, 0, false}, {none, 1, 1, false}, {idle, 0, 1, false},
                 {busy, 0, 1, false}, {read, 0, 0, true},  {ready, 0, 0, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        u32 b = mem(SubScene::size), mode = mem(16), companion = mem(16);
        // The bit already set here must survive: readiness adds 0xA, turning 0x100 into 0x10A,
        // while the companion's empty word becomes 0xA.
        st<u16>(ctx(), mode, 0x100);
        st<u32>(ctx(), b + 4016, mode);
        st<u32>(ctx(), b + 4020, companion);
        SubScene::state.set(ctx(), b, 1);
        if (c.loader != none) {
            u32 l = object(AssetLoader::size, 16, k_loader_table);
            AssetLoader::state.set(ctx(), l, c.loader == idle ? 0 : c.loader == ready ? 2 : 1);
            SubScene::loader.set(ctx(), b, l);
        }
        g_result[slot_fn(k_loader_table, 24)] = c.loader == busy ? 1 : 0;
        g_result[0x001E79E0] = c.mode_busy;
        EXPECT_EQ(run(ctx(), func_0019E840, b), c.result) << c.loader << " " << c.mode_busy;
        // State 1 is kept while waiting, so the query can simply be repeated. State 2 makes later
        // calls return without asking anything.
        EXPECT_EQ(SubScene::state.get(ctx(), b), c.result ? 1 : 2) << c.loader;
        EXPECT_EQ(ld<u16>(ctx(), mode), c.result ? 0x100u : 0x10Au) << c.loader;
        EXPECT_EQ(ld<u16>(ctx(), companion), c.result ? 0u : 0xAu) << c.loader;
        EXPECT_EQ(count_of(0x001569F0), c.attached ? 1u : 0u) << c.loader;
        g_calls.clear();
        if (!c.result) {  // ready: the mode manager is not asked
            EXPECT_EQ(run(ctx(), func_0019E840, b), 0u);
        }
        if (!c.result) {
            EXPECT_EQ(g_calls.size(), 0u);
        }
    }
    // The release with and without a loader ends in state 5.
    u32 b = mem(SubScene::size);
    // Run first with the loader pointer at 0, which the release must accept.
    run(ctx(), func_0019F850, b);
    EXPECT_EQ(SubScene::state.get(ctx(), b), 5);
    u32 l = object(AssetLoader::size, 16, k_loader_table);
    SubScene::loader.set(ctx(), b, l);
    run(ctx(), func_0019F850, b);
    EXPECT_EQ(calls_to(slot_fn(k_loader_table, 8)).at(0).a[1], 1u);
    // The pointer is cleared after the delete, so a later release or destructor cannot delete the
    // loader again.
    EXPECT_EQ(SubScene::loader.get(ctx(), b), 0u);
}

TEST_F(AssetSlots, SubSceneAndLoaderDestructorsFreeByTheirFlags) {
    for (u32 a : {0x00155870u, 0x001E6920u, 0x00314D10u, 0x00156AD0u, 0x001575C0u, 0x00314480u}) fake(a, recording_fake);
    class_slots(0x004D0780, 6);
    class_slots(0x004C8A90, 7);
    // Both destructors accept a null object and return it.
    EXPECT_EQ(run(ctx(), func_0019F6F0, 0u, 1u), 0u);
    EXPECT_EQ(run(ctx(), func_0019F8B0, 0u, 1u), 0u);
    struct Case {
        u32 flags;
        // Non-zero flags destroy the root base, and positive ones also free the memory: -1 runs
        // the root's destructor without a free, and 0 does neither.
        bool root, freed;
    } cases[] = {{1, true, true}, {0xFFFFFFFF, true, false}, {0, false, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 b = mem(SubScene::size);
        // The root is reached through this pointer and not at a fixed offset, so a hand-made
        // sub-scene must have it set.
        SubScene::root_base.set(ctx(), b, b + 4208);
        EXPECT_EQ(run(ctx(), func_0019F6F0, b, c.flags), b);
        EXPECT_EQ(count_of(slot_fn(5, 12)), 1u);  // the release, in the sub-scene's own table
        EXPECT_EQ(count_of(slot_fn(6, 12)), 1u);  // then the mode manager's
        // The root's displacement is 4096 - 4208 = -112, stored as an unsigned word.
        EXPECT_EQ(ld<u32>(ctx(), b + 4208 + 20), 4096u - 4208u);
        EXPECT_EQ(calls_to(0x00155870).at(0).a[1], 0xFFFFFFFFu);
        EXPECT_EQ(count_of(slot_fn(7, 12)), c.root ? 1u : 0u) << c.flags;
        EXPECT_EQ(g_freed == std::vector<u32>{b}, c.freed) << c.flags;
        g_freed.clear();
        u32 l = mem(AssetLoader::size);
        AssetLoader::buffer.set(ctx(), l, 0x00B10000);
        EXPECT_EQ(run(ctx(), func_0019F8B0, l, c.flags), l);
        // The loader's buffer is freed whatever the flags are, and before the loader itself.
        std::vector<u32> freed{0x00B10000};
        if (c.freed) freed.push_back(l);
        EXPECT_EQ(g_freed, freed) << c.flags;
        // The base class's table is left behind, which shows that the chain ran down to the
        // resource package.
        EXPECT_EQ(AssetLoader::vtable.get(ctx(), l), ResourcePackage::vt_package);
        EXPECT_EQ(count_of(0x00314D10), 2u);
    }
    // The show flag reaches the mode, the linked object's root and the sub-scene's own root.
    g_calls.clear();
    u32 b = mem(SubScene::size), linked = mem(300);
    SubScene::root_base.set(ctx(), b, b + 4208);
    st<u32>(ctx(), b + 4016, object(200, 132, 8));
    // The linked object does not hold its table directly: its +256 points to a root object with
    // the table at +16.
    st<u32>(ctx(), linked + 256, object(32, 16, 9));
    st<u32>(ctx(), b + 2260, linked);
    run(ctx(), func_0019FBE0, b, 1u);
    EXPECT_EQ(calls_to(slot_fn(8, 40)).at(0).a[1], 1u);
    EXPECT_EQ(calls_to(slot_fn(9, 28)).at(0).a[1], 1u);
    EXPECT_EQ(ld<u8>(ctx(), b + 4208 + 8), 1u);
}

TEST_F(AssetSlots, SubSceneCommandsStopTrackPlaceAndShow) {
    for (u32 a : {0x003141A0u, 0x003148A0u, 0x00155760u, 0x003148E0u, 0x00155540u, 0x00151A90u, 0x00314900u,
                  0x002B7C20u, 0x00314500u})
        fake(a, recording_fake);
    fake(0x0013AE00, fake_turn);
    u32 subs[6] = {};
    for (u32 i = 0; i < 6; ++i) {
        // Leaving index 3 empty makes the stop walk over a null pointer.
        if (i == 3) continue;  // an empty slot
        subs[i] = object(SubScene::size, 276, 5);
        // Sub-scene 1 has not started yet, while the others are running in state 3.
        SubScene::state.set(ctx(), subs[i], i == 1 ? 1 : 3);
        st<u32>(ctx(), s + 904 + 4 * i, subs[i]);
    }
    u32 stage = mem(200);
    st<u32>(ctx(), s + 944, stage);
    // The index 0xFFFFFFFF means every slot. Of the five sub-scenes, four are running and get slot
    // +260.
    run(ctx(), func_0019F960, s, 0xFFFFFFFFu);
    EXPECT_EQ(SubScene::state.get(ctx(), subs[1]), 1);  // not started yet: only flagged
    EXPECT_EQ(SubScene::stop_flag.get(ctx(), subs[1]), 1u);
    EXPECT_EQ(SubScene::state.get(ctx(), subs[4]), 4);
    EXPECT_EQ(count_of(slot_fn(5, 260)), 4u);
    EXPECT_EQ(count_of(0x003141A0), 0u);
    // The stage's +196 names the sub-scene it follows, and stopping that one must also reach the
    // stage.
    st<u32>(ctx(), stage + 196, subs[1]);
    run(ctx(), func_0019F960, s, 1u);  // the stage follows it
    EXPECT_EQ(calls_to(0x003141A0).at(0).a[0], stage);

    // A key track: its key pointer set up on first use only.
    u32 b = subs[0], l = mem(AssetLoader::size), track = mem(64);
    SubScene::loader.set(ctx(), b, l);
    // State 2 marks the package as attached, and the track is looked up in it.
    AssetLoader::state.set(ctx(), l, 2);
    g_result[0x003148A0] = track;
    // The constant is read from guest data, so it must be placed there. The time stored at +4116
    // is the argument plus this: 1.0 + 0.5 = 1.5.
    st_f(ctx(), 0x004B27A0, 0.5f);
    for (u32 use = 0; use < 2; ++use) {
        ctx()->fpr[12] = 1.0f;
        run(ctx(), func_0019FAE0, s, 0u, 7u);
        EXPECT_EQ(ld<u32>(ctx(), track + 28), track + 32);
        EXPECT_EQ(ld<u16>(ctx(), track + 14), 1u);
        EXPECT_EQ(ld_f(ctx(), b + 4116), 1.5f);
        EXPECT_EQ(ld<u8>(ctx(), b + 4132), 1u);
        st<u32>(ctx(), track + 28, 0x1234);
        st<u16>(ctx(), track + 14, 3);
        // The halfword at +14 counts uses, and 0 means the key pointer is not set up. At 3 the
        // false pointer 0x1234 is left alone; putting the count back to 0 makes the next round set
        // it up again.
        if (use == 0) {
            run(ctx(), func_0019FAE0, s, 0u, 7u);
            EXPECT_EQ(ld<u32>(ctx(), track + 28), 0x1234u);  // used before: kept
            st<u16>(ctx(), track + 14, 0);
        }
    }
    EXPECT_EQ(calls_to(0x003148A0).at(0).a[0], l + 36);

    // Place: the translation and a quarter turn.
    u32 m = mem(64), pos = mem(16);
    SubScene::matrix_base.set(ctx(), b, m);
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), pos + 4 * i, (f32)(i + 1));
    // The angle is given in degrees in the first float register and reaches the turn in radians:
    // 90 becomes 1.5707964.
    ctx()->fpr[12] = 90.0f;
    run(ctx(), func_0019FD50, s, 0u, pos);
    // The four words of the position go to the matrix's last row, at +48 to +60, so 1.0 is the
    // first and 4.0 the last.
    EXPECT_EQ(ld_f(ctx(), m + 48), 1.0f);
    EXPECT_EQ(ld_f(ctx(), m + 60), 4.0f);
    EXPECT_FLOAT_EQ(g_turn, 1.5707964f);
    EXPECT_EQ(calls_to(0x0013AE00).at(0).a[0], m);

    // Show: only a ready sub-scene, which is placed, animated, coloured, lit and given the node.
    ctx()->fpr[12] = 0.0f;
    // Cleared after the placing above, so a refused show can be seen to leave the matrix alone.
    st<u32>(ctx(), m + 48, 0);
    // State 3 refuses the show, with the result 0 and no placing. State 2 accepts it.
    SubScene::state.set(ctx(), b, 3);
    EXPECT_EQ(run(ctx(), func_0019FDD0, s, 0u, pos, 2u), 0u);
    EXPECT_EQ(ld<u32>(ctx(), m + 48), 0u);
    SubScene::state.set(ctx(), b, 2);
    u32 screen = mem(SidePanelView::size), main_loader = mem(AssetLoader::size);
    SidePanelView::effects.set(ctx(), screen, 0x00A20000);
    st<u32>(ctx(), s + 860, screen);
    st<u32>(ctx(), s + 872, main_loader);
    st<u32>(ctx(), b + 1024, 0x00A30000);
    g_result[0x00314900] = 0x00A40000;
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0019FDD0, s, 0u, pos, 2u), 1u);
    EXPECT_EQ(ld_f(ctx(), m + 48), 1.0f);
    EXPECT_EQ(calls_to(0x003148E0).at(0).a[1], 2u);
    // The node is looked up in the package of the scene's main loader in slot 0, not in the
    // sub-scene's own.
    EXPECT_EQ(calls_to(0x00314900).at(0).a[0], main_loader + 36);
    EXPECT_EQ(calls_to(0x002B7C20).at(0).a[1], 0x00A40000u);
    EXPECT_EQ(calls_to(0x00314500).at(0).a[1], 0x00A20000u);
    EXPECT_EQ(calls_to(slot_fn(5, 172)).at(0).a[1], screen + 928);
    // Showing leaves the state at 2, so the sub-scene can be shown again.
    EXPECT_EQ(SubScene::state.get(ctx(), b), 2);
}

}  // namespace
