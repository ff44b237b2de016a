// The character model: construction and destruction, readiness, the data-block fix-up, playing
// animations, the secondary set, the pose layer, the frame step and look-at, display entries,
// set-up from loaded parts, part loading, clone, teardown, members and entry points, over fakes
// of the model element base and the areas not built yet.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/guest/text_archive/ta_test.h"

namespace guest {
void func_001598A0_jp(GuestContext* ctx, u32 entry);
void func_0015B530_jp(GuestContext* ctx, u32 entry);
void func_0015A2B0_jp(GuestContext* ctx, u32 entry);
void func_00199AF0_jp(GuestContext* ctx, u32 entry);
GUEST_DECLARE_JP(func_00199AF0);
}  // namespace guest

namespace {

using namespace guest;
using namespace ta_test;

constexpr u32 k_system = 0x00670000, k_tasks = 0x00670100;
// Recorders of the model's virtual slots and of the release hooks.
constexpr u32 MODEL_SLOT12 = 0x00081000, BASE_SLOT12 = 0x00081010, ROOT_RELEASE = 0x00081020, HANDLER = 0x00081030;
constexpr u32 MEMBER_DELETE = 0x00081040, MEMBER_SETUP = 0x00081050, MEMBER_START = 0x00081060, SLOT36 = 0x00081070;
constexpr u32 SOURCE = 0x00081080, GET_COLOUR = 0x00081090, SET_COLOUR = 0x000810A0, SET_DELETE = 0x000810B0;

void fake_system(GuestContext* ctx, u32) { ret(ctx, k_system); }
void fake_tasks(GuestContext* ctx, u32) { ret(ctx, k_tasks); }
// record by index: the 288-byte record at +900.
void fake_record(GuestContext* ctx, u32) { ret(ctx, model_record(ctx, arg<0>(ctx), arg<1>(ctx))); }
// record_of_key: the key's low byte.
void fake_record_of_key(GuestContext* ctx, u32) {
    record(ctx, 0x00151580);
    ret(ctx, arg<1>(ctx) & 0xFF);
}
// A channel source yields its own vector, the four floats at its +32.
void fake_source(GuestContext* ctx, u32) { ta_copy_qword(ctx, arg<0>(ctx), arg<1>(ctx) + 32); }
// The texture set's entry of a code: records the code (passed by address) and answers an entry.
u16 g_code;
void fake_entry_of_code(GuestContext* ctx, u32) {
    record(ctx, 0x002BD9E0);
    g_code = ld<u16>(ctx, arg<1>(ctx));
    ret(ctx, g_results[0x002BD9E0]);
}

class ModelTest : public TaTest {
protected:
    u32 m = 0;
    void SetUp() override {
        TaTest::SetUp();
        fake(0x00139590, fake_system);
        fake(0x0013AA20, fake_tasks);
        fake(0x00151560, fake_record);
        fake(0x00151580, fake_record_of_key);
        fake(SOURCE, fake_source);
        fake(0x002BD9E0, fake_entry_of_code);
        for (u32 a : {0x0013A040u, 0x00139F30u, 0x0013A470u, 0x00139AB0u, 0x00152580u, 0x00152660u, 0x00150190u, 0x002BDD00u,
                      0x002BDCA0u, 0x00151A40u, 0x002BD950u, 0x002BD880u, 0x002BDAE0u, 0x002BDD20u, 0x001400B0u,
                      0x00151620u, 0x00232490u, 0x002FAF60u, 0x001CA3B0u, MODEL_SLOT12, BASE_SLOT12, ROOT_RELEASE, HANDLER,
                      MEMBER_DELETE, MEMBER_START, SLOT36, GET_COLOUR, SET_COLOUR, SET_DELETE})
            recorder(a);
        recorder(MEMBER_SETUP, 1);
        slot(CharacterModel::vt_model, 12, MODEL_SLOT12);
        slot(0x004DB750, 0x1C, HANDLER + 4);  // the body part's render node release
        recorder(HANDLER + 4);
        fake(0x0013AEA0, [](GuestContext* c, u32) { call(c, func_002AC130, 0, arg<0>(c)); });
        slot(ModelElement::vt_model.eu, 12, BASE_SLOT12);
        slot(RootObject::vt_root, 12, ROOT_RELEASE);
        for (u32 k : {12u, 20u, 24u, 28u, 32u}) slot(ArchiveFile::vt_file, k, 0);
        slot(ArchiveFile::vt_file, 12, 0x00157460);
        slot(ArchiveFile::vt_file, 20, 0x001572D0);
        slot(ArchiveFile::vt_file, 24, 0x00157250);
        slot(ArchiveFile::vt_file, 28, 0x00157110);
        slot(ArchiveFile::vt_file, 32, 0x001570E0);
        for (u32 k : {12u, 20u, 24u, 28u, 32u}) slot(ResourcePackage::vt_package, k, ld<u32>(ctx(), ArchiveFile::vt_file + k));
        m = mem(2432);
        call(ctx(), func_0015B040, 0, m, 1u);
        g_calls.clear();
    }
    u32 root() { return ElementList::root.get(ctx(), m); }
    // n records, each with identity local and world matrices.
    u32 records(u32 n) {
        u32 r = mem(288 * n);
        ModelElement::bones.set(ctx(), m, r);
        ModelElement::bone_count.set(ctx(), m, (u16)n);
        for (u32 i = 0; i < n; ++i) {
            call(ctx(), func_002AC130, 0, r + 288 * i);
            call(ctx(), func_002AC130, 0, r + 288 * i + 64);
        }
        return r;
    }
    // A source object yielding the vector v.
    u32 source(f32 x, f32 y, f32 z, f32 w) {
        u32 s = mem(48), table = mem(32);
        st<u32>(ctx(), s + 16, table);
        slot(table, 16, SOURCE);
        put_vec(s + 32, x, y, z, w);
        return s;
    }
};

TEST_F(ModelTest, ConstructionBuildsBothVirtualBasesTheLoadersAndTheResetState) {
    EXPECT_EQ(CharacterModel::placement.get(ctx(), m), m + 2256);
    EXPECT_EQ(root(), m + 2320);
    EXPECT_EQ(matrix(m + 2256), (std::vector<f32>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(RootObject::vtable.get(ctx(), root()), CharacterModel::vt_root);
    EXPECT_EQ(RootObject::adjust.get(ctx(), root()), 0);
    EXPECT_EQ(ElementList::vtable.get(ctx(), m), CharacterModel::vt_model);
    EXPECT_EQ(CharacterModel::copy_placement.get(ctx(), m), 1);
    EXPECT_EQ(CharacterModel::model_id.get(ctx(), m), 255);
    EXPECT_EQ(CharacterModel::anim_index.get(ctx(), m), 0xFFFF);
    EXPECT_EQ(CharacterModel::render_member_wanted.get(ctx(), m), 1);
    for (u32 k = 0; k < 8; ++k) {
        u32 l = model_loader(m, k);
        EXPECT_EQ(Task::vtable.get(ctx(), l), ModelPartLoader::vt_56);
        EXPECT_EQ(ArchiveFile::vtable.get(ctx(), l + 64), ArchiveFile::vt_file);
    }
    EXPECT_EQ(vec(m + CharacterModel::pose_slots + 48 * 5 + 32), (std::vector<f32>{0, 0, 0, 1}));
    EXPECT_EQ(vec(m + CharacterModel::look_angles), (std::vector<f32>{0, 0, 0, 1}));
    // Without the virtual-base flag the derived class keeps its bases.
    u32 derived = mem(2432);
    call(ctx(), func_0015B040, 0, derived, 0x10000u);
    EXPECT_EQ(ElementList::root.get(ctx(), derived), 0u);
}

TEST_F(ModelTest, TheDestructorReleasesTheRootObjectAndFreesByItsFlags) {
    struct Case {
        u32 flags;
        bool released, freed;
    };
    for (Case c : {Case{0, false, false}, Case{1, true, true}, Case{0xFFFFFFFF, true, false}}) {
        g_calls.clear();
        g_freed.clear();
        u32 o = mem(2432);
        call(ctx(), func_0015B040, 0, o, 1u);
        EXPECT_EQ(call(ctx(), func_00157740, 0, o, c.flags), o);
        EXPECT_EQ(count_of(MODEL_SLOT12), 1u);
        EXPECT_EQ(count_of(BASE_SLOT12), 1u);
        EXPECT_EQ(count_of(0x00139F30), 8u);  // each loader's task destroyed
        EXPECT_EQ(count_of(ROOT_RELEASE), c.released ? 1u : 0u) << c.flags;
        EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), o), c.freed ? 1 : 0) << c.flags;
        EXPECT_EQ(RootObject::adjust.get(ctx(), o + 2320), -(s32)(2320 - 912));
    }
    EXPECT_EQ(call(ctx(), func_00157740, 0, 0u, 1u), 0u);
}

TEST_F(ModelTest, ReadinessWaitsForOpenLoadersThenForTheDrawEntry) {
    st<u32>(ctx(), k_system + 40, 100);
    ArchiveFile::open.set(ctx(), model_loader(m, 2) + 64, 1);
    EXPECT_EQ(call(ctx(), func_00157680, 0, m), 0u);
    ArchiveFile::open.set(ctx(), model_loader(m, 2) + 64, 0);
    struct Case {
        u32 state;
        u32 ready;
    };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{3, 1}}) {
        RootObject::state.set(ctx(), root(), c.state);
        EXPECT_EQ(call(ctx(), func_00157680, 0, m), c.ready) << c.state;
    }
    RootObject::state.set(ctx(), root(), 2);
    RootObject::stamp.set(ctx(), root(), 99);
    EXPECT_EQ(call(ctx(), func_00157680, 0, m), 0u);  // stamped one frame ago
    // The entry point from the RootObject reaches the same model, also at another offset.
    EXPECT_EQ(call(ctx(), func_0015BC50, 0, root()), 0u);
    RootObject::stamp.set(ctx(), root(), 90);
    EXPECT_EQ(call(ctx(), func_0015BC50, 0, root()), 1u);
}

TEST_F(ModelTest, TheRelocatableBlockIsFixedUpOnce) {
    u32 b = mem(256);
    CharacterModel::reloc_block.set(ctx(), m, b);
    st<u32>(ctx(), b, 0x20060426);
    st<u32>(ctx(), b + 8, 0x40);  // inner block
    u32 inner = b + 0x40;
    st<u16>(ctx(), inner + 6, 3);
    st<u32>(ctx(), inner + 8, 0x60);
    st<u32>(ctx(), b + 0x60, 0x80);
    st<u32>(ctx(), b + 0x64, 0);
    st<u32>(ctx(), b + 0x68, 0x90);
    st<u32>(ctx(), inner + 12, 0x10);
    st<u32>(ctx(), inner + 24, 0xA0);
    EXPECT_EQ(call(ctx(), func_001596D0, 0, b), 1u);
    call(ctx(), func_00159580, 0, m);
    EXPECT_EQ(ld<u32>(ctx(), b + 8), inner);
    EXPECT_EQ(ld<u32>(ctx(), inner + 8), b + 0x60);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x60), b + 0x80);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x64), 0u);  // zero entries stay zero
    EXPECT_EQ(ld<u32>(ctx(), b + 0x68), b + 0x90);
    EXPECT_EQ(ld<u32>(ctx(), inner + 12), b + 0x10);
    EXPECT_EQ(ld<u32>(ctx(), inner + 16), 0u);
    EXPECT_EQ(calls_to(0x002FAF60)[0].a[0], inner);
    call(ctx(), func_00159580, 0, m);
    EXPECT_EQ(ld<u32>(ctx(), b + 0x60), b + 0x80);  // a second call changes nothing
    EXPECT_EQ(count_of(0x002FAF60), 1u);
}

TEST_F(ModelTest, PlayingByKeyFindsTheKeyAndRebasesTheHeightFromTheSecondPlay) {
    u32 keys = mem(8), sets = mem(64 * 3);
    for (u32 i = 0; i < 3; ++i) {
        st<u16>(ctx(), keys + 2 * i, (u16)(10 * (i + 1)));
        AnimationSet::entries.set(ctx(), sets + 64 * i, mem(32));
    }
    CharacterModel::anim_keys.set(ctx(), m, keys);
    CharacterModel::anim_key_count.set(ctx(), m, 3);
    CharacterModel::anim_sets.set(ctx(), m, sets);
    u32 r = records(2);
    st_f(ctx(), r + 288 + 116, 7.5f);  // record 1's world y
    struct Case {
        u16 key;
        u32 index;
    };
    for (Case c : {Case{20, 1}, Case{25, 0}, Case{30, 2}, Case{5, 0}}) {
        call(ctx(), func_00158F30, 0, m, (u32)c.key, 3u, 0.5f);
        EXPECT_EQ(calls_to(0x00151A40).back().a[1], sets + 64 * c.index) << c.key;
        EXPECT_EQ(CharacterModel::anim_index.get(ctx(), m), c.index);
        EXPECT_EQ(CharacterModel::anim_key.get(ctx(), m), c.key);
    }
    EXPECT_EQ(calls_to(0x00151A40)[0].a[2], 3u);
    EXPECT_EQ(calls_to(0x00151A40)[0].f[0], 0.5f);
    // The first play left the placement alone; the later ones re-based it on record 1 less the
    // position channel of track entry 1 at time 0.
    u32 placement = CharacterModel::placement.get(ctx(), m);
    EXPECT_EQ(ld_f(ctx(), placement + 52), 7.5f - 0.0f);
    st_f(ctx(), placement + 52, 0.0f);
    u32 entry1 = AnimationSet::entries.get(ctx(), sets) + 16;
    TrackEntry::position.set(ctx(), entry1, source(0, 2.0f, 0, 1));
    call(ctx(), func_00158F30, 0, m, 10u, 0u, 0.0f);
    EXPECT_EQ(ld_f(ctx(), placement + 52), 5.5f);
    // By index with the display entry: only with animation data.
    call(ctx(), func_001590B0, 0, m, 2u, 0u, 0.0f);
    EXPECT_EQ(CharacterModel::anim_index.get(ctx(), m), 0);  // no animation data: nothing starts
    CharacterModel::anim_guard.set(ctx(), m, 1);
    call(ctx(), func_001590B0, 0, m, 2u, 0u, 0.0f);
    EXPECT_EQ(CharacterModel::anim_index.get(ctx(), m), 2);
    EXPECT_EQ(CharacterModel::anim_key.get(ctx(), m), 30);
    EXPECT_EQ(calls_to(0x002BDD20).back().a[0], 30u);
}

TEST_F(ModelTest, TheSecondarySetWrapsItsTimeAndLeavesTheTranslations) {
    u32 r = records(3);
    u32 sets = mem(64 * 2), current = mem(64);
    CharacterModel::anim_sets.set(ctx(), m, sets);
    CharacterModel::anim_ready.set(ctx(), m, 1);
    CharacterModel::anim_enabled.set(ctx(), m, 1);
    CharacterModel::current_set.set(ctx(), m, current);
    AnimationSet::entries.set(ctx(), current, mem(48));
    u32 set = sets + 64;
    AnimationSet::length.set(ctx(), set, 10);
    u32 entries = mem(48);
    AnimationSet::entries.set(ctx(), set, entries);
    TrackEntry::rotation.set(ctx(), entries + 32, 0);
    st_f(ctx(), 0x0041A728, 2.0f);
    u32 list = mem(4), time = mem(4);
    st<u16>(ctx(), list, 2);
    st_f(ctx(), r + 2 * 288 + 48, 9.0f);  // record 2's translation x
    st_f(ctx(), r + 2 * 288, 5.0f);       // and a row-0 element the track replaces
    st_f(ctx(), time, 5.0f);
    call(ctx(), func_00157950, 0, m, list, 1u, time, 1u, 10.0f);  // 5 + 10 * 2 = 25 -> 5
    EXPECT_EQ(ld_f(ctx(), time), 5.0f);
    EXPECT_EQ(ld_f(ctx(), r + 2 * 288), 1.0f);        // identity row 0 from the empty track entry
    EXPECT_EQ(ld_f(ctx(), r + 2 * 288 + 48), 9.0f);   // the translation row stays
    AnimationSet::length.set(ctx(), set, 0);
    call(ctx(), func_00157950, 0, m, list, 1u, time, 1u, 1.0f);
    EXPECT_EQ(ld_f(ctx(), time), 0.0f);  // a set of length 0 is not wrapped
    // A current animation that drives the first listed record stops it.
    u32 driver = source(0, 0, 0, 1);
    st<u32>(ctx(), driver + 8, 1);
    TrackEntry::rotation.set(ctx(), AnimationSet::entries.get(ctx(), current) + 32, driver);
    st_f(ctx(), time, 3.0f);
    call(ctx(), func_00157950, 0, m, list, 1u, time, 1u, 1.0f);
    EXPECT_EQ(ld_f(ctx(), time), 3.0f);
    // The Japanese copy runs as far as the time scale, whose Japanese place is not known.
    TrackEntry::rotation.set(ctx(), AnimationSet::entries.get(ctx(), current) + 32, 0);
    g_release_index = 1;
    EXPECT_DEATH(call(ctx(), func_00157950, 0, m, list, 1u, time, 1u, 1.0f), "time scale: .*0x0041A728");
}

// A name lookup that found nothing lists 0xFFFF (the part animation companion's eight parts, the
// layout loop companion's 22): that record is left out, where it would have posed a record far
// past the model's array; the records left are posed, and the first of them is the one the
// current animation's check reads.
TEST_F(ModelTest, TheSecondarySetLeavesOutListedRecordsPastTheModelsAndChecksTheFirstLeft) {
    u32 r = records(3);
    u32 sets = mem(64), current = mem(64);
    CharacterModel::anim_sets.set(ctx(), m, sets);
    CharacterModel::anim_ready.set(ctx(), m, 1);
    CharacterModel::anim_enabled.set(ctx(), m, 1);
    CharacterModel::current_set.set(ctx(), m, current);
    AnimationSet::entries.set(ctx(), current, mem(48));
    AnimationSet::length.set(ctx(), sets, 10);
    AnimationSet::entries.set(ctx(), sets, mem(48));
    st_f(ctx(), 0x0041A728, 1.0f);
    const u32 past = r + 288 * 0xFFFF;  // where record 0xFFFF would be
    st_f(ctx(), past, 5.0f);
    st_f(ctx(), r + 2 * 288, 5.0f);
    u32 list = mem(8), time = mem(4);
    st<u16>(ctx(), list, 0xFFFF);
    st<u16>(ctx(), list + 2, 2);
    st<u16>(ctx(), list + 4, 3);  // one past the last record
    const auto after_records = [&] {  // the 48 bytes a pose of record 3 would write (the next block's)
        std::vector<u32> w;
        for (u32 k = 0; k < 48; k += 4) w.push_back(ld<u32>(ctx(), r + 3 * 288 + k));
        return w;
    };
    const std::vector<u32> before = after_records();
    call(ctx(), func_00157950, 0, m, list, 3u, time, 0u, 2.0f);
    EXPECT_EQ(ld_f(ctx(), time), 2.0f);
    EXPECT_EQ(ld_f(ctx(), r + 2 * 288), 1.0f);  // record 2 posed (identity from the empty track entry)
    EXPECT_EQ(ld_f(ctx(), past), 5.0f);         // and nothing past the records
    EXPECT_EQ(after_records(), before);
    // The check reads record 2's track entry of the current animation: a driver there stops it.
    u32 driver = source(0, 0, 0, 1);
    st<u32>(ctx(), driver + 8, 1);
    TrackEntry::rotation.set(ctx(), AnimationSet::entries.get(ctx(), current) + 32, driver);
    call(ctx(), func_00157950, 0, m, list, 3u, time, 0u, 2.0f);
    EXPECT_EQ(ld_f(ctx(), time), 2.0f);
    // A list of records none of which the model has poses nothing.
    TrackEntry::rotation.set(ctx(), AnimationSet::entries.get(ctx(), current) + 32, 0);
    st_f(ctx(), r + 2 * 288, 5.0f);
    call(ctx(), func_00157950, 0, m, list, 1u, time, 0u, 2.0f);
    EXPECT_EQ(ld_f(ctx(), time), 2.0f);
    EXPECT_EQ(ld_f(ctx(), r + 2 * 288), 5.0f);
    EXPECT_EQ(ld_f(ctx(), past), 5.0f);
}

TEST_F(ModelTest, PoseBlendingMovesTheSlotsTowardTheSampledPoseAndRebuildsTheRecords) {
    u32 r = records(4);
    u32 set = mem(64);
    call(ctx(), func_001559F0, 0, set);
    CharacterModel::pose_set.set(ctx(), m, set);
    CharacterModel::pose_loaded.set(ctx(), m, 1);
    for (u32 i = 0; i < 6; ++i) st<u16>(ctx(), m + CharacterModel::pose_records + 2 * i, 0xFFFF);
    st<u16>(ctx(), m + CharacterModel::pose_records + 2, 3);  // slot 1 drives record 3
    u32 entries = mem(64);
    for (u32 i = 0; i < 4; ++i) call(ctx(), func_002AB090, 0, AnimationSet::entry_list.get(ctx(), set), entries + 16 * i, (u32)i);
    u32 e = entries + 48;
    TrackEntry::rotation.set(ctx(), e, source(0, 0, 0, 1));
    TrackEntry::position.set(ctx(), e, source(4.0f, 6.0f, 8.0f, 1));
    TrackEntry::scale.set(ctx(), e, source(2.0f, 2.0f, 2.0f, 1));
    u32 slot = m + CharacterModel::pose_slots + 48;
    CharacterModel::pose_frame.set(ctx(), m, 3);
    call(ctx(), func_00157B30, 0, m, 0.5f);
    EXPECT_EQ(AnimationSet::sample_time.get(ctx(), set), 4.0f);  // frame 3 samples time 4
    EXPECT_EQ(vec(slot + 16), (std::vector<f32>{2.0f, 3.0f, 4.0f, 1.0f}));
    EXPECT_EQ(vec(slot + 32), (std::vector<f32>{1.0f, 1.0f, 1.0f, 1.0f}));  // from (0, 0, 0) halfway to 2
    call(ctx(), func_00157B30, 0, m, 1.0f);
    EXPECT_EQ(vec(slot + 16), (std::vector<f32>{4.0f, 6.0f, 8.0f, 1.0f}));
    EXPECT_EQ(vec(slot + 32), (std::vector<f32>{2.0f, 2.0f, 2.0f, 1.0f}));
    // The record's rows 0 to 2 are scaled by the slot scale; its translation row is the position.
    std::vector<f32> local = matrix(r + 3 * 288);
    EXPECT_EQ(local, (std::vector<f32>{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 4, 6, 8, 1}));
    // t = 0 keeps the slots and rebuilds the matrix from them.
    put_matrix(r + 3 * 288, std::vector<f32>(16, 9.0f));
    call(ctx(), func_00157B30, 0, m, 0.0f);
    EXPECT_EQ(matrix(r + 3 * 288), local);
    CharacterModel::pose_frame.set(ctx(), m, 0);
    call(ctx(), func_00157B30, 0, m, 0.0f);
    EXPECT_EQ(AnimationSet::sample_time.get(ctx(), set), 0.0f);
    // The frame and code setters bound their values.
    struct Case {
        s32 frame, stored;
    };
    for (Case c : {Case{8, 0}, Case{7, 7}, Case{-1, -1}}) {
        call(ctx(), func_00157FA0, 0, m, c.frame);
        EXPECT_EQ(CharacterModel::pose_frame.get(ctx(), m), c.stored);
    }
    call(ctx(), func_00157FC0, 0, m, 6);
    EXPECT_EQ(CharacterModel::pose_code.get(ctx(), m), 5);
    EXPECT_EQ(calls_to(0x002BDAE0).back().a[1], 5u);
}

TEST_F(ModelTest, APosePackageWhoseTracksDisagreeWithTheRecordsIsReleased) {
    records(8);
    const u32 names = 0x003E7420;
    const char* slot_names[6] = {"p0", "p1", "p2", "p3", "p4", "p5"};
    u32 text = mem(64);
    for (u32 i = 0; i < 6; ++i) {
        put_string(text + 8 * i, slot_names[i]);
        st<u32>(ctx(), names + 4 * i, text + 8 * i);
    }
    // A pose package: entry 0 is a track record of two tracks named p1 and p0.
    auto make = [&](u32 first_track) {
        u32 p = mem(128), rec = mem(32), d = mem(96);
        st<u16>(ctx(), p + 4, 1);
        st<u16>(ctx(), p + 6, 0x8000);
        st<u32>(ctx(), p + 8, rec - p);
        st<u16>(ctx(), rec + 8, 2);
        st<u32>(ctx(), rec + 12, d);
        st<u32>(ctx(), rec + 16, 1);
        put_string(d + 4, first_track == 1 ? "p1" : "p3");
        put_string(d + 48 + 4, "p0");
        return p;
    };
    // record_of_key answers a name's low byte: the names' records are their own addresses' low bytes.
    for (u32 i = 0; i < 6; ++i) st<u8>(ctx(), text + 8 * i, 'p');
    fake(0x00151580, [](GuestContext* c, u32) { ret(c, ld<u8>(c, arg<1>(c) + 1) == '1' ? 0 : ld<u8>(c, arg<1>(c) + 1) == '0' ? 1 : 0xFFFF); });
    CharacterModel::pose_data.set(ctx(), m, make(1));
    call(ctx(), func_00158000, 0, m);
    EXPECT_EQ(CharacterModel::pose_loaded.get(ctx(), m), 1);
    EXPECT_NE(CharacterModel::pose_set.get(ctx(), m), 0u);
    EXPECT_EQ(CharacterModel::pose_code.get(ctx(), m), 5);
    // Track 0 named p3 where p3 has no record: a mismatch, so everything is let go.
    u32 other = mem(2432);
    call(ctx(), func_0015B040, 0, other, 1u);
    ModelElement::bones.set(ctx(), other, ModelElement::bones.get(ctx(), m));
    ModelElement::bone_count.set(ctx(), other, 8);
    slot(ResourcePackage::vt_package, 28, 0x00157110);
    slot(AnimationSet::vt_set, 8, SET_DELETE);
    u32 bad = make(3);
    CharacterModel::pose_data.set(ctx(), other, bad);
    call(ctx(), func_00158000, 0, other);
    EXPECT_EQ(CharacterModel::pose_loaded.get(ctx(), other), 0);
    EXPECT_EQ(CharacterModel::pose_set.get(ctx(), other), 0u);
    EXPECT_EQ(CharacterModel::pose_data.get(ctx(), other), 0u);
    EXPECT_EQ(count_of(SET_DELETE), 1u);
    EXPECT_NE(std::find(g_freed.begin(), g_freed.end(), bad), g_freed.end());
}

TEST_F(ModelTest, TheFrameStepMovesThePlacementByTheRootMotionAndPinsTheRoot) {
    u32 r = records(2);
    ModelElement::root_bone.set(ctx(), m, 1);
    // The layout reports a root displacement of (1, 2, 3).
    fake(0x00151620, [](GuestContext* c, u32) {
        ta_set_vec(c, arg<1>(c), 1.0f, 2.0f, 3.0f, 1.0f);
        ret(c, 0x101);
    });
    st_f(ctx(), 0x004FF818, 0.25f);
    st_f(ctx(), 0x004FF81C, 0.75f);
    st_f(ctx(), 0x004FF820, -1.0f);
    st_f(ctx(), 0x004FF824, -2.0f);
    u32 placement = CharacterModel::placement.get(ctx(), m);
    // A placement turned a quarter about y: x' = -z, z' = x.
    put_matrix(placement, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 20, 30, 1});
    EXPECT_EQ(call(ctx(), func_00158CC0, 0, m, 1.0f), 1u);  // the layout's low byte
    EXPECT_EQ(ld_f(ctx(), placement + 48), 10.0f);  // nothing moves with both flags clear
    CharacterModel::root_motion_mode.set(ctx(), m, 1);
    call(ctx(), func_00158CC0, 0, m, 1.0f);
    EXPECT_EQ(ld_f(ctx(), placement + 48), 10.0f + 3.0f);
    EXPECT_EQ(ld_f(ctx(), placement + 52), 20.0f);  // y is not moved
    EXPECT_EQ(ld_f(ctx(), placement + 56), 30.0f - 1.0f);
    EXPECT_EQ(ld_f(ctx(), r + 288 + 48), 0.25f);
    EXPECT_EQ(ld_f(ctx(), r + 288 + 56), 0.75f);
    // The body part copies the placement.
    EXPECT_EQ(matrix(m + 288), matrix(placement));
    CharacterModel::root_motion_mode.set(ctx(), m, 0);
    CharacterModel::root_pin.set(ctx(), m, 1);
    call(ctx(), func_00158CC0, 0, m, 1.0f);
    EXPECT_EQ(ld_f(ctx(), placement + 48), 13.0f);
    EXPECT_EQ(ld_f(ctx(), r + 288 + 48), -1.0f);
    EXPECT_EQ(ld_f(ctx(), r + 288 + 56), -2.0f);
    // A root record outside the records is left alone.
    ModelElement::root_bone.set(ctx(), m, 0xFFFF);
    call(ctx(), func_00158CC0, 0, m, 1.0f);
    // The key track's cursor steps while keys remain and gives the pose code.
    u32 k = mem(64);
    CharacterModel::key_track.set(ctx(), m, k);
    KeyTrackCursor::count.set(ctx(), key_track_cursor(k), 2);
    KeyTrackCursor::code.set(ctx(), key_track_cursor(k), 9);
    call(ctx(), func_00158CC0, 0, m, 2.0f);
    EXPECT_EQ(calls_to(0x002BD880).back().f[0], 2.0f);
    EXPECT_EQ(CharacterModel::pose_code.get(ctx(), m), 5);
}

TEST_F(ModelTest, TheLookAtTurnsTheAnglesAtALimitedRateAndPicksTheDisplayCode) {
    u32 r = records(2);
    CharacterModel::head_record.set(ctx(), m, 1);
    CharacterModel::look_enabled.set(ctx(), m, 1);
    u32 head = r + 288;
    put_vec(head + 112, 0, 0, 0, 1);
    u32 dt = mem(4);
    st_f(ctx(), dt, 1.0f);
    st_f(ctx(), 0x004FF828, 0.3f);
    // A target on the head's own position: no change, the head keeps its rotation.
    put_vec(m + CharacterModel::look_target, 0, 0, 0, 1);
    std::vector<f32> before = matrix(head);
    call(ctx(), func_001584E0, 0, m, dt);
    EXPECT_EQ(vec(m + CharacterModel::look_angles), (std::vector<f32>{0, 0, 0, 1}));
    for (u32 i = 0; i < 12; ++i) EXPECT_NEAR(matrix(head)[i], before[i], 1e-6f);
    // A target straight behind (V.z = 1): x would jump to pi/2 but moves by pi/10; y goes at once.
    put_vec(m + CharacterModel::look_target, 0, 0, -5.0f, 1);
    call(ctx(), func_001584E0, 0, m, dt);
    std::vector<f32> a = vec(m + CharacterModel::look_angles);
    EXPECT_FLOAT_EQ(a[0], 0.314159274f);
    EXPECT_FLOAT_EQ(a[1], 0.3f);
    EXPECT_EQ(a[2], 0.0f);
    // Past pi/3 the display code is 1, while the set's code is below 3.
    g_results[0x002BD9E0] = 0x00777000;
    Vector4::x.set(ctx(), m + CharacterModel::look_angles, 1.2f);
    call(ctx(), func_001584E0, 0, m, dt);
    EXPECT_EQ(g_code, 1);
    EXPECT_EQ(CharacterModel::display_entry.get(ctx(), m), 0x00777000u);
    Vector4::x.set(ctx(), m + CharacterModel::look_angles, 0.0f);
    call(ctx(), func_001584E0, 0, m, dt);
    EXPECT_EQ(g_code, 0);
    // The switch resets the angles only when turned off.
    put_vec(m + CharacterModel::look_angles, 1, 2, 3, 1);
    call(ctx(), func_001584A0, 0, m, 1u);
    EXPECT_EQ(vec(m + CharacterModel::look_angles), (std::vector<f32>{1, 2, 3, 1}));
    call(ctx(), func_001584A0, 0, m, 0u);
    EXPECT_EQ(vec(m + CharacterModel::look_angles), (std::vector<f32>{0, 0, 0, 1}));
}

TEST_F(ModelTest, DisplayEntriesComeFromTheFirstSetBelowNineAndTheSecondAbove) {
    g_results[0x002BD9E0] = 0x00771000;
    call(ctx(), func_001582B0, 0, m, 0x0405u);
    EXPECT_EQ(g_code, 4);
    call(ctx(), func_001582B0, 0, m, 0x0005u);
    EXPECT_EQ(g_code, 0);
    EXPECT_EQ(CharacterModel::display_entry.get(ctx(), m), 0x00771000u);
    call(ctx(), func_00158340, 0, m, 9u);  // no second set: kept
    EXPECT_EQ(CharacterModel::display_entry.get(ctx(), m), 0x00771000u);
    u32 second = mem(48), set = mem(24);
    CharacterModel::texture_set_b.set(ctx(), m, second);
    TextureSetRecord::element_set.set(ctx(), second, set);
    TextureSetRecord::count.set(ctx(), second, 4);
    PackageElementSet::records.set(ctx(), set, 0x00780000);
    call(ctx(), func_00158340, 0, m, 9u);
    EXPECT_EQ(CharacterModel::display_entry.get(ctx(), m), 0x00780000u);
    call(ctx(), func_00158340, 0, m, 12u);
    EXPECT_EQ(CharacterModel::display_entry.get(ctx(), m), 0x007800C0u);
    call(ctx(), func_00158340, 0, m, 13u);  // past the four elements: kept
    EXPECT_EQ(CharacterModel::display_entry.get(ctx(), m), 0x007800C0u);
    call(ctx(), func_001583C0, 0, m, 2u);  // no element set in the first record
    EXPECT_EQ(CharacterModel::display_entry.get(ctx(), m), 0u);
    // Attach: four, and kind 2 beyond.
    for (u32 a : {0x001CA9B0u, 0x001CA990u}) recorder(a);
    u32 element = mem(32), kind2 = mem(32);
    st<u32>(ctx(), kind2 + 16, 2);
    for (u32 i = 0; i < 5; ++i) call(ctx(), func_00159340, 0, m, element);
    EXPECT_EQ(CharacterModel::attached_count.get(ctx(), m), 4);
    call(ctx(), func_00159340, 0, m, kind2);
    EXPECT_EQ(CharacterModel::attached_count.get(ctx(), m), 5);
    for (u32 i = 0; i < 6; ++i) call(ctx(), func_00159300, 0, m, element);
    EXPECT_EQ(CharacterModel::attached_count.get(ctx(), m), 0);
    EXPECT_EQ(count_of(0x001CA990), 5u);
}

TEST_F(ModelTest, TheOpacityReachesTheMembersTheListAndTheColour) {
    for (u32 a : {0x0022AED0u, 0x00152760u}) recorder(a);
    slot(CharacterModel::vt_model, 68, GET_COLOUR);
    slot(CharacterModel::vt_model, 64, SET_COLOUR);
    u32 member_a = mem(960), member_b = mem(624), opacity = mem(4);
    CharacterModel::member_a.set(ctx(), m, member_a);
    CharacterModel::member_b.set(ctx(), m, member_b);
    st_f(ctx(), opacity, 0.25f);
    call(ctx(), func_00158400, 0, m, opacity);
    EXPECT_EQ(ld_f(ctx(), member_b + 268), 0.25f);  // the render member's alpha
    EXPECT_EQ(calls_to(0x0022AED0)[0].a[0], member_a);
    EXPECT_EQ(calls_to(GET_COLOUR)[0].a[1], m);  // the get takes the result first
    u32 colour = calls_to(SET_COLOUR)[0].a[1];
    EXPECT_EQ(ld_f(ctx(), colour + 12), 0.25f);
}

// ---- Set-up, loading, clone and teardown -------------------------------------------------------------

class SetupTest : public ModelTest {
protected:
    u32 model_package = 0, texture_package = 0;
    void SetUp() override {
        ModelTest::SetUp();
        for (u32 a : {0x001735D0u, 0x0013FED0u, 0x0013FE60u, 0x00151E50u, 0x0014FE60u, 0x0014FCE0u, 0x0014F2D0u, 0x001F1E20u,
                      0x00152C10u, 0x002BDC20u, 0x0014F940u, 0x002B7B40u})
            recorder(a);
        fake(0x001F2640, [](GuestContext* c, u32) { ret(c, arg<0>(c)); });
        fake(0x001F2520, [](GuestContext* c, u32) {
            record(c, 0x001F2520);
            st<u32>(c, arg<0>(c) + 12, 0x00790000);
        });
        slot(0x004D90C0, 152, MEMBER_SETUP);
        slot(0x004D90C0, 8, MEMBER_DELETE);
        slot(0x004D9D20, 120, MEMBER_SETUP);
        slot(0x004D9D20, 28, MEMBER_START);
        slot(0x004D9D20, 8, MEMBER_DELETE);
        slot(CharacterModel::vt_model, 36, SLOT36);
        slot(ResourcePackage::vt_package, 28, 0x00157110);
        for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), 0x004FF800 + 4 * i, i);
        model_package = mem(64);
        st<s32>(ctx(), model_package + 12, 1);
        CharacterModel::model_package.set(ctx(), m, model_package);
        CharacterModel::model_id.set(ctx(), m, 7);
        st<u8>(ctx(), 0x0048FE50 + 7, 3);
        texture_package = package(2);
        CharacterModel::texture_package.set(ctx(), m, texture_package);
    }
    u32 package(u16 entries) {
        u32 p = mem(128);
        st<u16>(ctx(), p + 4, entries);
        st<u16>(ctx(), p + 6, 0x8000);
        for (u32 i = 0; i < entries; ++i) st<u32>(ctx(), p + 8 + 4 * i, 64 + 16 * i);
        return p;
    }
    void setup() { call(ctx(), func_001598A0, 0, m); }
};

TEST_F(SetupTest, TheSetUpBuildsTheMembersTheTexturesAndTheNamedRecordsOnce) {
    setup();
    u32 member_a = CharacterModel::member_a.get(ctx(), m), member_b = CharacterModel::member_b.get(ctx(), m);
    ASSERT_NE(member_a, 0u);
    ASSERT_NE(member_b, 0u);
    EXPECT_EQ(ElementList::root.get(ctx(), member_a), member_a + 928);
    EXPECT_EQ(RootObject::vtable.get(ctx(), member_a + 928), 0x004D9164u);
    EXPECT_EQ(RootObject::vtable.get(ctx(), member_b), 0x004D9D20u);
    EXPECT_EQ(ld<u32>(ctx(), member_b + 360), 0x004D9D64u);
    std::vector<Call> setups = calls_to(MEMBER_SETUP);
    ASSERT_EQ(setups.size(), 2u);
    EXPECT_EQ(setups[1].a[1], model_package);
    EXPECT_EQ(setups[1].a[3], 3u);  // the model's byte of the member table
    EXPECT_EQ(setups[1].a[4], 0u);  // model 7, not 23
    EXPECT_EQ(count_of(MEMBER_START), 1u);
    EXPECT_EQ(CharacterModel::texture_file_0.get(ctx(), m), texture_package + 64);
    EXPECT_EQ(CharacterModel::texture_file_1.get(ctx(), m), texture_package + 80);
    std::vector<Call> images = calls_to(0x0014FCE0);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].a[1], 512u);  // variant 0
    EXPECT_EQ(images[1].a[1], 128u);
    EXPECT_EQ(images[1].a[3], 1u);  // PSMT8H in this release
    EXPECT_EQ(calls_to(0x0014F2D0)[1].a[0], 0x00790040u);  // image[1] of the set
    EXPECT_EQ(calls_to(SLOT36)[0].a[1], 0x007900C0u);      // image[3]
    EXPECT_EQ(calls_to(0x00151580).size(), 2u + 10 + 23);
    EXPECT_EQ(CharacterModel::anim_ready.get(ctx(), m), 1);
    g_calls.clear();
    setup();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(SetupTest, MembersAreMadeOnlyWhereTheTableAllowsAndDroppedWhenTheirSetUpFails) {
    struct Case {
        u16 id;
        u8 wanted, table_byte;
        bool made;
    };
    for (Case c : {Case{64, 1, 3, false}, Case{7, 0, 3, false}, Case{7, 1, 0, false}, Case{23, 1, 2, true}}) {
        g_calls.clear();
        u32 o = mem(2432);
        call(ctx(), func_0015B040, 0, o, 1u);
        CharacterModel::model_package.set(ctx(), o, model_package);
        CharacterModel::model_id.set(ctx(), o, c.id);
        CharacterModel::render_member_wanted.set(ctx(), o, c.wanted);
        st<u8>(ctx(), 0x0048FE50 + (c.id & 63), c.table_byte);
        call(ctx(), func_001598A0, 0, o);
        EXPECT_EQ(CharacterModel::member_b.get(ctx(), o) != 0, c.made) << c.id;
        EXPECT_EQ(count_of(MEMBER_SETUP), c.made ? 2u : 1u);
        if (c.made) {
            EXPECT_EQ(calls_to(MEMBER_SETUP)[1].a[4], 1u);  // model 23
        }
    }
    g_results[MEMBER_SETUP] = 0x100;  // a zero low byte: failure
    st<u8>(ctx(), 0x0048FE50 + 7, 3);
    u32 o = mem(2432);
    call(ctx(), func_0015B040, 0, o, 1u);
    CharacterModel::model_package.set(ctx(), o, model_package);
    CharacterModel::model_id.set(ctx(), o, 7);
    g_calls.clear();
    call(ctx(), func_001598A0, 0, o);
    EXPECT_NE(CharacterModel::member_a.get(ctx(), o), 0u);  // slot +152's whole word is tested: kept
    EXPECT_EQ(CharacterModel::member_b.get(ctx(), o), 0u);  // slot +120's low byte is: deleted
    EXPECT_EQ(count_of(MEMBER_DELETE), 1u);
    EXPECT_EQ(count_of(MEMBER_START), 0u);
}

TEST_F(SetupTest, TexturePackagesOfOneEntryAndExternalRecordsAndVariants) {
    CharacterModel::texture_package.set(ctx(), m, package(1));
    CharacterModel::model_variant.set(ctx(), m, 5);
    setup();
    EXPECT_EQ(CharacterModel::texture_file_1.get(ctx(), m), 0u);
    EXPECT_EQ(count_of(0x0014FCE0), 0u);  // variant 5: no image buffer
    EXPECT_EQ(count_of(SLOT36), 0u);
    EXPECT_EQ(CharacterModel::packet_record_1.get(ctx(), m), 0u);
    u32 o = mem(2432);
    call(ctx(), func_0015B040, 0, o, 1u);
    CharacterModel::model_package.set(ctx(), o, model_package);
    CharacterModel::texture_package.set(ctx(), o, package(2));
    CharacterModel::external_packets.set(ctx(), o, 1);
    CharacterModel::packet_record_0.set(ctx(), o, 0x00795000);
    g_calls.clear();
    call(ctx(), func_001598A0, 0, o);
    EXPECT_EQ(CharacterModel::packet_record_1.get(ctx(), o), 0x00795000u);
    EXPECT_EQ(calls_to(0x0014F2D0)[0].a[2], 0x00795000u);
    EXPECT_EQ(calls_to(0x0014F2D0)[1].a[2], 0x00795000u);
    EXPECT_EQ(count_of(0x0014FE60), 0u);
}

TEST_F(SetupTest, TheJapaneseSetUpBuildsItsOwnAttachedModel) {
    CharacterModel::model_id.set(ctx(), m, 62);
    st<u8>(ctx(), 0x004965F0 + 62, 1);
    slot(0x004DF9F0, 152, MEMBER_SETUP);
    slot(0x004E06E0, 128, MEMBER_SETUP);
    slot(0x004E06E0, 28, MEMBER_START);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), japanese_data_address(0x004FF800) + 4 * i, 3 - i);
    st<u32>(ctx(), 0x003EEF64, 0x55);  // the root record's key in that release
    slot(0x004CFFE0, 28, 0x00157110);
    // The variant runs over the European table, whose fakes stand in for its callees.
    set_reg(ctx(), A0, m);
    func_001598A0_jp(ctx(), 0);
    u32 member_a = CharacterModel::member_a.get(ctx(), m), member_b = CharacterModel::member_b.get(ctx(), m);
    EXPECT_EQ(ElementList::root.get(ctx(), member_a), member_a + 932);
    EXPECT_EQ(ld<u16>(ctx(), member_a + 928), 1);  // model 62
    EXPECT_EQ(RootObject::vtable.get(ctx(), member_b), 0x004E06E0u);
    EXPECT_EQ(calls_to(MEMBER_SETUP).size(), 2u);    // slot +128 of the render member
    EXPECT_EQ(calls_to(0x0014FCE0)[1].a[3], 0u);      // PSMT8 in that release
    EXPECT_EQ(calls_to(0x0014F2D0)[0].a[0], 0x007900C0u);  // image[3] from the release's own word
    EXPECT_EQ(ModelElement::root_bone.get(ctx(), m), 0x55);
}

TEST_F(ModelTest, PartLoadingStartsTheTablesFilesAndHandsThePartsOverOnce) {
    const u32 id = 5;
    st<u32>(ctx(), 0x0048F8B0 + 4 * id, 0x00700000);         // model package name
    st<u32>(ctx(), 0x0048F2B0 + 8 * id, 0x00700010);         // texture row, variant 1
    st<u32>(ctx(), 0x0048F2B0 + 8 * id + 4, 0);
    st<u32>(ctx(), 0x0048EDB0 + 12 * id, 0x00700020);        // animation package
    st<u32>(ctx(), 0x0048EDB0 + 12 * id + 4, 0x00700030);    // pose package
    st<u16>(ctx(), 0x004B2FC6 + 80 * id + 40, 0x1234);
    u32 dash = mem(16);
    put_string(dash, "-");
    for (u32 i = 0; i <= k_archive_files; ++i) st<u32>(ctx(), file_name_table + 4 * i, dash);
    for (u32 i = 0; i < 3; ++i) {
        put_string(0x00700000 + 16 * i, std::string(1, "mta"[i]));
        st<u32>(ctx(), file_name_table + 4 * (i + 1), 0x00700000 + 16 * i);
    }
    ArchiveReader::pump_state.set(ctx(), 0x00680000, 9);  // a reader that serves nothing here
    CharacterModel::model_variant.set(ctx(), m, 1);
    g_results[0x001CA3B0] = 33;  // below 49 with code 33: no pose package
    // Each file: opened by name through the look-up, 2048 bytes.
    for (u32 i = 1; i <= 4; ++i) st<u16>(ctx(), file_sector_table + 2 * i, 1);
    call(ctx(), func_0015A5D0, 0, m, id, 1u);
    EXPECT_EQ(CharacterModel::variant_value.get(ctx(), m), 0x1234);
    EXPECT_EQ(count_of(0x0013A470), 3u);  // model, texture and animation packages
    EXPECT_EQ(ld<u8>(ctx(), m + CharacterModel::part_owned + 3), 1);
    EXPECT_EQ(ld<u8>(ctx(), m + CharacterModel::part_owned + 4), 0);
    EXPECT_EQ(ModelPartLoader::datum.get(ctx(), model_loader(m, 4)), m + CharacterModel::anim_guard.offset);
    EXPECT_NE(CharacterModel::anim_guard.get(ctx(), m), 0u);
    EXPECT_EQ(calls_to(0x00100530).back().a[0], 2048u);
    EXPECT_EQ(call(ctx(), func_0015A400, 0, m), 1u);  // the loaders still hold their data
    // Each loader: a frame of delay, then the read, then the poll that ends it.
    recorder(0x00138DD0, 0x00680000);
    slot(CharacterModel::vt_model, 152, HANDLER);
    slot(CharacterModel::vt_model, 156, HANDLER);
    for (u32 k : {0u, 1u, 4u}) {
        u32 l = model_loader(m, k);
        call(ctx(), func_0015BA70, 0, l);
        EXPECT_EQ(Task::step.get(ctx(), l), 1);
        EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), ArchiveFile::slot.get(ctx(), l + 64)), 1);
        call(ctx(), func_0015BA70, 0, l);
        u32 s = ArchiveFile::slot.get(ctx(), l + 64);
        EXPECT_EQ(ArchiveRequestSlot::state.get(ctx(), s), ArchiveRequestSlot::k_requested);
        call(ctx(), func_0015BA70, 0, l);
        EXPECT_EQ(ModelPartLoader::done.get(ctx(), l), 0);  // still reading
        ArchiveRequestSlot::state.set(ctx(), s, ArchiveRequestSlot::k_complete);
        call(ctx(), func_0015BA70, 0, l);
        EXPECT_EQ(ModelPartLoader::done.get(ctx(), l), 1);
        EXPECT_EQ(ModelPartLoader::datum.get(ctx(), l), 0u);
    }
    EXPECT_EQ(count_of(0x00139AB0), 3u);
    EXPECT_EQ(call(ctx(), func_0015A400, 0, m), 0u);
    EXPECT_EQ(count_of(HANDLER), 2u);  // model package and animation package
    EXPECT_EQ(call(ctx(), func_0015A400, 0, m), 0u);
    EXPECT_EQ(count_of(HANDLER), 2u);  // once
    // A model without an index is never ready.
    u32 none = mem(2432);
    call(ctx(), func_0015B040, 0, none, 1u);
    EXPECT_EQ(call(ctx(), func_0015A400, 0, none), 1u);
    st<u32>(ctx(), 0x0048FC80 + 4 * 3, 0xABCD);
    EXPECT_EQ(call(ctx(), func_0015BBD0, 0, 0x10003u), 0xABCDu);
}

TEST_F(ModelTest, ACloneSharesTheDataAndOwnsItsSetsAndTheTeardownLeavesTheSharedToTheSource) {
    u32 keys = mem(8), sets = mem(16 + 64 * 2);
    CharacterModel::model_id.set(ctx(), m, 9);
    CharacterModel::anim_keys.set(ctx(), m, keys);
    CharacterModel::anim_key_count.set(ctx(), m, 2);
    CharacterModel::anim_sets.set(ctx(), m, sets + 16);
    for (u32 i = 0; i < 2; ++i) call(ctx(), func_001559F0, 0, sets + 16 + 64 * i);
    CharacterModel::texture_object.set(ctx(), m, 0x00796000);
    CharacterModel::packet_record_0.set(ctx(), m, 0x00797000);
    st<u8>(ctx(), m + CharacterModel::part_owned, 1);
    put_vec(m + CharacterModel::pose_slots + 48 * 2, 1, 2, 3, 4);
    recorder(0x002BD9A0);
    recorder(0x00151FA0);
    recorder(0x00151DD0);
    u32 table = mem(16);
    slot(table, 8, SET_DELETE);
    st<u32>(ctx(), 0x00797000 + 28, table);
    st<u32>(ctx(), 0x00796000 + 20, table);
    u32 d = mem(2432);
    call(ctx(), func_0015B040, 0, d, 1u);
    call(ctx(), func_0015B530, 0, d, m);
    EXPECT_EQ(CharacterModel::model_id.get(ctx(), d), 9);
    EXPECT_EQ(CharacterModel::anim_keys.get(ctx(), d), keys);
    EXPECT_NE(CharacterModel::anim_sets.get(ctx(), d), sets + 16);
    EXPECT_EQ(AnimationSet::shares_entries.get(ctx(), CharacterModel::anim_sets.get(ctx(), d) + 64), 1);
    EXPECT_EQ(vec(d + CharacterModel::pose_slots + 48 * 2), (std::vector<f32>{1, 2, 3, 4}));
    EXPECT_EQ(CharacterModel::borrowed_parts.get(ctx(), d), 1);
    EXPECT_EQ(CharacterModel::member_a.get(ctx(), d), 0u);
    EXPECT_EQ(ld<u8>(ctx(), d + CharacterModel::part_owned), 1);
    // The clone's teardown frees its own sets, not the keys, the element set or the records.
    g_freed.clear();
    call(ctx(), func_0015AB10, 0, d);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), keys), 0);
    EXPECT_EQ(count_of(SET_DELETE), 0u);
    EXPECT_EQ(CharacterModel::model_id.get(ctx(), d), 255);
    EXPECT_EQ(CharacterModel::anim_sets.get(ctx(), d), 0u);
    // The source's teardown frees the keys and deletes its own records.
    g_freed.clear();
    call(ctx(), func_0015AB10, 0, m);
    EXPECT_EQ(std::count(g_freed.begin(), g_freed.end(), keys), 1);
    EXPECT_EQ(count_of(SET_DELETE), 2u);  // the packet record and the element set
    EXPECT_EQ(CharacterModel::packet_record_0.get(ctx(), m), 0u);
    // A second teardown stops after the draw-entry query.
    g_calls.clear();
    call(ctx(), func_0015AB10, 0, m);
    EXPECT_EQ(g_calls.size(), 0u);
}

TEST_F(ModelTest, ACloneBuildsItsOwnAttachedModelOfItsReleaseAndCopiesTheSourcesIntoIt) {
    struct Case {
        void (*clone)(GuestContext*, u32);
        u32 vtable, root;
    };
    // The European clone through its name, the Japanese one over the same table's fakes.
    auto european = [](GuestContext* c, u32) { call(c, func_0015B530, 0, arg<0>(c), arg<1>(c)); };
    for (Case c : {Case{european, 0x004D90C0, 928}, Case{func_0015B530_jp, 0x004DF9F0, 932}}) {
        SCOPED_TRACE(c.root);
        recorder(0x002BD9A0);
        recorder(0x00151FA0);
        slot(c.vtable, 160, MEMBER_SETUP);
        u32 source_a = mem(960);
        CharacterModel::member_a.set(ctx(), m, source_a);
        u32 d = mem(2432);
        call(ctx(), func_0015B040, 0, d, 1u);
        g_calls.clear();
        set_reg(ctx(), A0, d);
        set_reg(ctx(), A1, m);
        c.clone(ctx(), 0);
        u32 a = CharacterModel::member_a.get(ctx(), d);
        ASSERT_NE(a, 0u);
        EXPECT_NE(a, source_a);
        EXPECT_EQ(ElementList::vtable.get(ctx(), a), c.vtable);
        EXPECT_EQ(ElementList::root.get(ctx(), a), a + c.root);
        auto copied = calls_to(MEMBER_SETUP);  // slot +160: the copy from the source's member
        ASSERT_EQ(copied.size(), 1u);
        EXPECT_EQ(copied[0].a[0], a);
        EXPECT_EQ(copied[0].a[1], source_a);
        EXPECT_EQ(copied[0].a[2], d);
        EXPECT_EQ(CharacterModel::member_b.get(ctx(), d), 0u);  // the source has none
        EXPECT_EQ(CharacterModel::borrowed_parts.get(ctx(), d), 1);
    }
}

TEST_F(ModelTest, PartBuffersAreReleasedOnlyAfterTheHandoverAndByTheirFlags) {
    CharacterModel::model_id.set(ctx(), m, 4);
    CharacterModel::model_package.set(ctx(), m, 0x00710000);
    CharacterModel::reloc_block.set(ctx(), m, 0x00711000);
    st<u8>(ctx(), m + CharacterModel::part_owned, 1);
    st<u8>(ctx(), m + CharacterModel::part_owned + 5, 1);
    call(ctx(), func_0015AE40, 0, m, 1u, 1u, 1u, 1u, 1u, 1u);
    EXPECT_TRUE(g_freed.empty());  // not handed over yet
    CharacterModel::parts_done.set(ctx(), m, 1);
    call(ctx(), func_0015AE40, 0, m, 0u, 0u, 1u, 0u, 1u, 0u);
    EXPECT_TRUE(g_freed.empty());  // a3 and t1 are not read
    call(ctx(), func_0015AE40, 0, m, 1u, 0u, 0u, 1u, 0u, 0u);
    EXPECT_EQ(g_freed, (std::vector<u32>{0x00710000, 0x00711000}));
    EXPECT_EQ(CharacterModel::model_package.get(ctx(), m), 0u);
    EXPECT_EQ(ld<u8>(ctx(), m + CharacterModel::part_owned + 5), 0);
}

TEST_F(ModelTest, MemberDestructorsReleaseAndFreeByFlagsInBothReleases) {
    slot(0x004D90C0, 12, MODEL_SLOT12);
    slot(ModelElement::vt_model.jp, 12, BASE_SLOT12);
    slot(0x004DF9F0, 12, MODEL_SLOT12);
    slot(RootObject::vt_root.jp, 12, ROOT_RELEASE);
    u32 a = mem(960);
    ElementList::root.set(ctx(), a, a + 928);
    EXPECT_EQ(call(ctx(), func_0015A2B0, 0, a, 0u), a);
    EXPECT_EQ(count_of(ROOT_RELEASE), 0u);
    call(ctx(), func_0015A2B0, 0, a, 0xFFFFFFFFu);
    EXPECT_EQ(count_of(ROOT_RELEASE), 1u);
    EXPECT_TRUE(g_freed.empty());
    EXPECT_EQ(call(ctx(), func_0015A2B0, 0, 0u, 1u), 0u);
    // The Japanese AttachedModel keeps its RootObject part at +932.
    u32 j = mem(960);
    ElementList::root.set(ctx(), j, j + 932);
    set_reg(ctx(), A0, j);
    set_reg(ctx(), A1, 1);
    func_0015A2B0_jp(ctx(), 0);
    EXPECT_EQ(RootObject::vtable.get(ctx(), j + 932), RootObject::vt_root.jp);
    EXPECT_EQ(count_of(ROOT_RELEASE), 2u);
    EXPECT_EQ(g_freed.back(), j);
    // The render member's levels: its own table's release, the base's, and the parts.
    slot(0x004D9D20, 12, MEMBER_START);
    slot(0x004DB770, 12, MEMBER_DELETE);
    u32 b = mem(624);
    call(ctx(), func_0015A160, 0, b, 1u);
    EXPECT_EQ(count_of(MEMBER_START), 1u);
    EXPECT_EQ(count_of(MEMBER_DELETE), 1u);
    EXPECT_EQ(ld<u32>(ctx(), b + 456), rs_state_packet_table);  // the test state part, down to its packet base
    EXPECT_EQ(RootObject::vtable.get(ctx(), b), RootObject::vt_root);
    EXPECT_EQ(g_freed.back(), b);
    // The state parts alone: down to the packet base, freed only with flags.
    for (GuestFunction part_delete : {func_0015A100, func_0015A0A0}) {
        for (u32 flags : {0u, 1u}) {
            u32 p = mem(128);
            g_freed.clear();
            EXPECT_EQ(call(ctx(), part_delete, 0, p, flags), p);
            EXPECT_EQ(StatePacket::table.get(ctx(), p), rs_state_packet_table);
            EXPECT_EQ(g_freed, flags != 0 ? std::vector<u32>{p} : std::vector<u32>{});
        }
    }
    EXPECT_EQ(call(ctx(), func_0015A100, 0, 0u, 1u), 0u);
}

// The Japanese program's own constructor of the render member (the base of its record elements'
// companions): its tables and its cleared words.
TEST_F(ModelTest, TheJapaneseRenderMemberConstructorUsesItsTables) {
    u32 o = mem(624);
    std::memset(g_ram + o, 0xCD, 624);
    // In the Japanese release the render node's constructor stops at a callee of it that has no
    // Japanese address; the constructor runs whole over the European table's members.
    g_release_index = 1;
    EXPECT_DEATH(call(ctx(), func_00199AF0, 0, o), "call to func_002A2470, which is not built for the Japanese release");
    g_release_index = 0;
    set_reg(ctx(), A0, o);
    func_00199AF0_jp(ctx(), 0);
    EXPECT_EQ(reg(ctx(), V0), o);
    const struct {
        u32 offset, size, value;
    } words[] = {{16, 4, 0x004E06E0}, {176, 4, 0x004E0704}, {360, 4, 0x004E0724}, {456, 4, 0x004E0738}, {496, 4, 0},
                 {576, 4, 0},         {580, 4, 0},         {592, 1, 0},         {596, 4, 0},         {600, 4, 0},
                 {604, 4, 0},         {608, 2, 0},         {610, 2, 0}};
    for (const auto& w : words) {
        u32 v = w.size == 4 ? ld<u32>(ctx(), o + w.offset) : w.size == 2 ? ld<u16>(ctx(), o + w.offset) : ld<u8>(ctx(), o + w.offset);
        EXPECT_EQ(v, w.value) << w.offset;
    }
    g_release_index = 0;
}

TEST_F(ModelTest, EntryPointsFromAPartReachTheModelAlsoInADerivedClass) {
    // A derived object whose RootObject lies at +2432: the delta word leads back.
    u32 derived = mem(2500);
    u32 part = derived + 2432;
    call(ctx(), func_0015B040, 0, derived, 0u);
    ElementList::root.set(ctx(), derived, part);
    st<s32>(ctx(), part + 20, (s32)(derived + 2320 - part));
    call(ctx(), func_0015BC70, 0, part, 0u);  // the destructor, with flags 0
    ASSERT_EQ(count_of(MODEL_SLOT12), 1u);
    EXPECT_EQ(calls_to(MODEL_SLOT12)[0].a[0], derived);
    call(ctx(), func_0015BCC0, 0, derived + 704, 0u);  // from the animation part
    EXPECT_EQ(calls_to(MODEL_SLOT12)[1].a[0], derived);
    EXPECT_EQ(count_of(ROOT_RELEASE), 0u);
    EXPECT_EQ(call(ctx(), func_0015BBF0, 0), 0x0048FEF0u);
}

}  // namespace
