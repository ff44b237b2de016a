// The record element classes, the scene clock with its windows, and the model pose reset.
#include <cstring>

#include "tests/guest/random_records/rr_fixture.h"

namespace guest {
// Checks how record elements are built, given visuals and animation, and taken apart, then how the
// scene clock steps and how a model's pose is reset. Objects are blocks of guest memory, and fakes
// record the calls made on them. ElementTest puts a recording release slot in each of the six
// class tables, so a destructor's path can be read as a sequence of table numbers. Setting
// g_fail_bytes refuses an allocation of that size, which drives the failure paths. Loops call
// SetUp by hand to give a case fresh objects.
GUEST_DECLARE_EU(func_00198990);
GUEST_DECLARE_EU(func_00198C50);
GUEST_DECLARE2(func_001994D0, 0x001994D0, 0x0019A690);
GUEST_DECLARE_EU(func_00199510);
GUEST_DECLARE2(func_00199630, 0x00199630, 0x0019A7F0);
GUEST_DECLARE_EU(func_001996E0);
GUEST_DECLARE_EU(func_00199750);
GUEST_DECLARE2(func_001997E0, 0x001997E0, 0x0019A9A0);
GUEST_DECLARE_EU(func_00199840);
GUEST_DECLARE_EU(func_001998B0);
GUEST_DECLARE2(func_001999C0, 0x001999C0, 0x0019AB80);
GUEST_DECLARE2(func_00199A60, 0x00199A60, 0x0019AC20);
GUEST_DECLARE_EU(func_00199AB0);
GUEST_DECLARE2(func_00199B10, 0x00199B10, 0x0019ACD0);
GUEST_DECLARE2(func_00199BB0, 0x00199BB0, 0x0019AD70);
GUEST_DECLARE2(func_00199C00, 0x00199C00, 0x0019ADC0);
GUEST_DECLARE2(func_00199C90, 0x00199C90, 0x0019AE50);
GUEST_DECLARE_EU(func_00199CD0);
GUEST_DECLARE2(func_00199D20, 0x00199D20, 0x0019AEE0);
GUEST_DECLARE2(func_00199DA0, 0x00199DA0, 0x0019AF60);
GUEST_DECLARE2(func_00199DE0, 0x00199DE0, 0x0019AFA0);
}  // namespace guest

namespace rr_test {
namespace {

// The element classes' tables as the disc has them, each given recording table i.
struct ClassTable {
    u32 vtable, table;
};
// The destructor test decodes these numbers again: 3, 2, 1 there reads as overlay, linked, base.
const ClassTable k_classes[] = {{RecordElement::vt_base, 1},  {RecordElement::vt_linked, 2}, {RecordElement::vt_overlay, 3},
                                {RecordElement::vt_animated, 4}, {RecordElement::vt_model, 5}, {RecordElement::vt_placed, 6}};

class ElementTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The tables lie 32 bytes apart: only their release slot is given.
        for (const ClassTable& c : k_classes) st<u32>(ctx(), c.vtable + 12, slot_fn(c.table, 12));
    }
};

TEST_F(ElementTest, ConstructorsBuildEachLevel) {
    // zero_words are the offsets the constructor must clear. The 28-byte element leaves +24 alone;
    // from 32 bytes on it is cleared too.
    struct Case {
        GuestFunction ctor;
        u32 size, vtable;
        std::vector<u32> zero_words;
    } cases[] = {
        {func_00199DA0, 28, RecordElement::vt_animated, {0, 4, 8, 20}},
        {func_00199C90, 32, RecordElement::vt_linked, {0, 4, 8, 20, 24}},
        {func_00199BB0, 36, RecordElement::vt_model, {0, 4, 8, 20, 24, 32}},
        {func_00199A60, 36, RecordElement::vt_placed, {0, 4, 8, 20, 24, 32}},
        {func_001997E0, 40, RecordElement::vt_overlay, {0, 4, 8, 20, 24, 32, 36}},
    };
    for (const Case& c : cases) {
        u32 e = mem(48);
        // A non-zero fill, so that a cleared word differs from one the constructor skipped.
        memset(g_ram + e, 0xEE, 48);
        EXPECT_EQ(run(ctx(), c.ctor, e), e);
        EXPECT_EQ(RecordElement::vtable.get(ctx(), e), c.vtable);
        for (u32 off : c.zero_words) EXPECT_EQ(ld<u32>(ctx(), e + off), 0u) << std::hex << c.vtable << " +" << off;
        EXPECT_EQ(ld<u32>(ctx(), e + 12), 0u);
        if (c.size == 28) { EXPECT_EQ(ld<u32>(ctx(), e + 24), 0xEEEEEEEEu); }  // u16 +24/+26 only by records
        if (c.size >= 32) { EXPECT_EQ(RecordElement::kind.get(ctx(), e), 0); }
    }
    u32 cursor = mem(24);
    memset(g_ram + cursor, 0xEE, 24);
    run(ctx(), func_001994D0, cursor);
    EXPECT_EQ(KeyTrackCursor::vtable.get(ctx(), cursor), KeyTrackCursor::vt_cursor);
    EXPECT_EQ(KeyTrackCursor::track.get(ctx(), cursor), 0u);
    EXPECT_EQ(calls_to(0x002BD950).at(0).a[0], cursor);
}

// Each destructor installs its levels' tables most derived first, calling the release methods
// of the levels that have one, and frees only for positive flags.
TEST_F(ElementTest, DestructorsRunTheLevelsAndFree) {
    struct Case {
        GuestFunction dtor;
        std::vector<u32> releases;  // recording tables whose slot +12 runs, in order
    } cases[] = {
        {func_00199840, {1}},    {func_00199D20, {1}},       {func_00199C00, {2, 1}},
        {func_00199B10, {2, 1}}, {func_001999C0, {2, 1}},    {func_00199630, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        // Only 1 frees: 0 is not positive, and 0xFFFF is taken as a signed 16-bit -1.
        for (u32 flags : {0u, 1u, 0xFFFFu}) {
            g_calls.clear();
            g_freed.clear();
            // The block is never constructed, so the tables the calls went through are those the
            // destructor installed itself.
            u32 e = mem(48);
            EXPECT_EQ(run(ctx(), c.dtor, e, flags), e);
            std::vector<u32> got;
            // A recording slot's address is k_slot_fns + (table << 8) + slot, so slot 12 of table
            // 3 lies 0x30C past the start and decodes to 3. The low-byte test drops calls to other
            // slots.
            for (const Call& call : g_calls)
                if ((call.address & 0xFF) == 12 && call.address >= k_slot_fns) got.push_back((call.address - k_slot_fns) >> 8);
            EXPECT_EQ(got, c.releases);
            EXPECT_EQ(RecordElement::vtable.get(ctx(), e), RecordElement::vt_base);
            EXPECT_EQ(g_freed.size(), flags == 1 ? 1u : 0u);
        }
        // A null object must give 0 even with the freeing flag.
        EXPECT_EQ(run(ctx(), c.dtor, 0u, 1u), 0u);
    }
    u32 light = mem(28);
    run(ctx(), func_00199DE0, light, 1u);
    EXPECT_EQ(calls_to(0x001CA510).at(0).a[0], light);
    EXPECT_EQ(g_freed.back(), light);
}

// The visual creators: the element's +0 and its visual, and a refused visual leaving both 0.
TEST_F(ElementTest, VisualCreators) {
    struct Case {
        GuestFunction creator;
        u32 bytes, ctor;
        bool animated;
        u32 main_offset;  // the main part inside the visual (the animated one is the visual)
    } cases[] = {
        {func_00199CD0, 960, 0x00152580, true, 0},
        {func_00199AB0, 768, 0x00150D60, false, 0},
        {func_001998B0, 832, 0x00150D60, false, 112},
        {func_00199510, 832, 0x002B1430, false, 112},
    };
    for (const Case& c : cases) {
        for (bool refused : {false, true}) {
            SetUp();
            g_fail_bytes = refused ? c.bytes : 0;
            u32 e = mem(40);
            // The 768-byte composite element's own constructor would give its main part.
            auto composite = [](GuestContext* ctx, u32 entry) {
                recording_fake(ctx, entry);
                // With 1 as second argument the constructor places the main part itself. The 500
                // is the fake's own number, so a creator that arrives at it must have read the
                // pointer at +0 and not used a fixed offset.
                if (arg<1>(ctx) == 1) st<u32>(ctx, arg<0>(ctx), arg<0>(ctx) + 500);
            };
            fake(0x00150D60, composite);
            run(ctx(), c.creator, e);
            u32 v = c.animated ? RecordElement::animated_visual.get(ctx(), e) : RecordElement::visual.get(ctx(), e);
            EXPECT_EQ(v == 0, refused);
            EXPECT_EQ(count_of(c.ctor), refused ? 0u : 1u);
            // A refused block ends the creator early: no constructor, no main part and no
            // 0x0015E0B0 call.
            if (refused) {
                EXPECT_EQ(RecordElement::main.get(ctx(), e), 0u);
                EXPECT_EQ(count_of(0x0015E0B0), 0u);
                continue;
            }
            u32 want_main = c.animated ? v : c.bytes == 768 ? v + 500 : v + c.main_offset;
            EXPECT_EQ(RecordElement::main.get(ctx(), e), want_main) << c.bytes;
            if (c.bytes == 832) {
                // The two 832-byte visuals differ in where the root part lies: +80 in the placed
                // one, +84 in the other, which keeps a table pointer at +80. In both, +368 must
                // point to the root part and +4 to the part at +400.
                bool placed = c.creator == func_001998B0;
                u32 root = placed ? 80 : 84;
                EXPECT_EQ(ld<u32>(ctx(), v + 368), v + root);
                EXPECT_EQ(ld<u32>(ctx(), v + 4), v + 400);
                EXPECT_EQ(calls_to(0x00141AA0).at(0).a[0], v + root);
                EXPECT_EQ(calls_to(0x001538E0).at(0).a[1], 0u);
                EXPECT_EQ(calls_to(0x002A25B0).at(0).a[0], v + 400);
                EXPECT_EQ(RootObject::vtable.get(ctx(), v + root), placed ? 0x004C92A0u : 0x004C99D4u);
                EXPECT_EQ(ld<u32>(ctx(), v + 112 + 276), placed ? 0x004C92C4u : 0x004C99F8u);
                EXPECT_EQ(ld<u32>(ctx(), v + 400 + 144), placed ? 0x004C930Cu : 0x004C9A40u);
                if (placed) {
                    EXPECT_EQ(ld<u32>(ctx(), v + 12), 0x004C9270u);
                    EXPECT_EQ(ld_f(ctx(), v + 16), 1.0f);  // identity at +16
                    // The second argument is 0 here, where the 768-byte creator passes 1, because
                    // this creator sets the part pointers itself.
                    EXPECT_EQ(calls_to(0x00150D60).at(0).a[1], 0u);
                } else {
                    EXPECT_EQ(ld<u32>(ctx(), v + 80), 0x004C99B0u);
                    EXPECT_EQ(calls_to(0x0015E0B0).at(0).a[0], v);
                }
            }
        }
    }
}

TEST_F(ElementTest, ReleaseMethodsDeleteWhatTheElementOwns) {
    for (bool linked : {false, true}) {
        for (bool empty : {false, true}) {
            SetUp();
            u32 e = mem(32);
            // A plain number and not an object: the release may only clear it, since a delete
            // through it would find no table.
            RecordElement::main.set(ctx(), e, 0x1234);
            if (!empty) {
                // Tables 7 to 9 lie outside the element classes' 1 to 6, so a slot 8 call
                // identifies the owned object.
                RecordElement::animation.set(ctx(), e, object(64, AnimationSet::vtable.offset, 7));
                RecordElement::cursor.set(ctx(), e, object(48, TrackCursor::vtable.offset, 8));
                RecordElement::linked.set(ctx(), e, object(64, 56, 9));
            }
            run(ctx(), linked ? func_00199750 : func_001996E0, e);
            EXPECT_EQ(count_of(slot_fn(7, 8)) + count_of(slot_fn(8, 8)), empty ? 0u : 2u);
            EXPECT_EQ(count_of(slot_fn(9, 8)), !empty && linked ? 1u : 0u);
            if (!empty) { EXPECT_EQ(calls_to(slot_fn(7, 8)).at(0).a[1], 1u); }
            for (u32 off : {0u, 4u, 8u}) EXPECT_EQ(ld<u32>(ctx(), e + off), 0u);
            // The base release leaves the linked object's pointer as it was; only func_00199750
            // deletes that object and clears the word.
            EXPECT_EQ(RecordElement::linked.get(ctx(), e) == 0, linked || empty);
        }
    }
}

TEST_F(ElementTest, AnimatedRecordAttach) {
    for (bool refused : {false, true}) {
        SetUp();
        // 0x001400B0 is expected on the record either way. After a refusal the animation word
        // stays 0, and neither 0x00155540 nor slot 132 is called.
        g_fail_bytes = refused ? AnimationSet::size_of : 0;
        u32 e = mem(28), v = object(1024, 276, t_animated), record = mem(64);
        RecordElement::animated_visual.set(ctx(), e, v);
        run(ctx(), func_00198990, e, record);
        EXPECT_EQ(calls_to(0x001400B0).at(0).a[0], record);
        u32 set = RecordElement::animation.get(ctx(), e);
        EXPECT_EQ(set == 0, refused);
        EXPECT_EQ(count_of(0x00155540), refused ? 0u : 1u);
        EXPECT_EQ(count_of(slot_fn(t_animated, 132)), refused ? 0u : 1u);
        if (!refused) {
            EXPECT_EQ(calls_to(0x001559F0).at(0).a[0], set);
            EXPECT_EQ(calls_to(0x00151A90).at(0).a[1], set);
            // The set must be built before 0x00151A90 receives it, and slot 132 follows once it
            // has been handed over.
            EXPECT_EQ(order_of({0x00155540, 0x00151A90, slot_fn(t_animated, 132)}), (std::vector<u32>{0, 1, 2}));
        }
    }
}

// The visibility request the scene clock passes on, as the bound object's entries see it.
std::vector<u16> g_requests;
void fake_request(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    // Read during the call, since the guest memory behind the pointer may be reused afterwards.
    g_requests.push_back(ld<u16>(ctx, arg<1>(ctx)));
}

// The scene clock: half steps, slow and stop windows consuming their budgets, and the flags.
TEST_F(ElementTest, ClockStepWithItsWindows) {
    // A window covers start <= clock < start + length, so one that starts at the clock counts, one
    // that ends there does not, and a length of 0 never matches.
    struct Window {
        f32 start, length;
    };
    // Lists 0 and 1 raise the flags, list 2 slows and list 3 stops. The clock gains half the
    // resulting step. A slow window multiplies the step by 0.1 and loses half the step it was
    // given: with two, the first drops from 3.0 to 2.5, the second, given 0.1, from 3.0 to 2.95,
    // and the clock gains 0.005. A stop window makes the step 0, and the one after it keeps its
    // 5.0.
    struct Case {
        const char* name;
        std::vector<Window> lists[4];
        f32 clock, step;
        f32 want_step, want_clock;
        std::vector<f32> want_lengths;  // of lists 2 and 3, in order
        u32 flag0, flag1;
    } cases[] = {
        {"no window", {}, 1.0f, 1.0f, 1.0f, 1.5f, {}, 0, 0},
        {"slow window", {{}, {}, {{0.0f, 3.0f}}, {}}, 1.0f, 1.0f, 0.1f, 1.05f, {2.5f}, 0, 0},
        {"two slow windows", {{}, {}, {{0.0f, 3.0f}, {0.5f, 3.0f}}, {}}, 1.0f, 1.0f, 0.01f, 1.005f, {2.5f, 2.95f}, 0, 0},
        {"stop window", {{}, {}, {}, {{1.0f, 2.0f}, {0.0f, 5.0f}}}, 1.0f, 1.0f, 0.0f, 1.0f, {1.5f, 5.0f}, 0, 0},
        {"spent budget", {{}, {}, {{0.0f, 0.0f}}, {}}, 0.0f, 1.0f, 1.0f, 0.5f, {0.0f}, 0, 0},
        {"window ends at the clock", {{}, {}, {{0.0f, 1.0f}}, {}}, 1.0f, 1.0f, 1.0f, 1.5f, {1.0f}, 0, 0},
        {"flags at the new clock", {{{1.4f, 1.0f}}, {{0.0f, 1.2f}, {1.5f, 0.0f}}, {}, {}}, 1.0f, 1.0f, 1.0f, 1.5f, {}, 1, 0},
        {"both flags", {{{1.5f, 0.1f}}, {{1.0f, 1.0f}}, {}, {}}, 1.0f, 1.0f, 1.0f, 1.5f, {}, 1, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        g_requests.clear();
        fake(0x001E1220, fake_request);
        u32 set = new_set(), timing = mem(256);
        RecordSet::timing.set(ctx(), set, timing);
        RecordSet::bound.set(ctx(), set, mem(240));
        // Windows are packed from timing +32, 8 bytes each, list after list. Their counts lie in
        // the timing record from +4, but the pointers to them lie in the set from +40, and an
        // empty list has a null pointer.
        u32 at = timing + 32;
        for (u32 k = 0; k < 4; ++k) {
            st<u16>(ctx(), timing + 4 + 2 * k, (u16)c.lists[k].size());
            st<u32>(ctx(), set + 40 + 4 * k, c.lists[k].empty() ? 0u : at);
            for (const Window& w : c.lists[k]) {
                st_f(ctx(), at, w.start);
                st_f(ctx(), at + 4, w.length);
                at += 8;
            }
        }
        RecordSet::clock.set(ctx(), set, c.clock);
        u32 step = mem(4);
        st_f(ctx(), step, c.step);
        run(ctx(), func_00198A20, set, step);
        EXPECT_FLOAT_EQ(ctx()->fpr[0], c.want_step) << c.name;
        EXPECT_FLOAT_EQ(RecordSet::clock.get(ctx(), set), c.want_clock) << c.name;
        std::vector<f32> lengths;
        // Budgets are spent in place, so the lengths are read back through the set's own pointers.
        for (u32 k = 2; k < 4; ++k)
            for (u32 i = 0; i < c.lists[k].size(); ++i) lengths.push_back(ld_f(ctx(), ld<u32>(ctx(), set + 40 + 4 * k) + 8 * i + 4));
        ASSERT_EQ(lengths.size(), c.want_lengths.size()) << c.name;
        for (size_t i = 0; i < lengths.size(); ++i) EXPECT_FLOAT_EQ(lengths[i], c.want_lengths[i]) << c.name;
        // One request goes out even when no flag is set, and both flags together give 3. Flags are
        // judged at the new clock: a window from 1.4 counts at 1.5 although the step began at 1.0.
        ASSERT_EQ(g_requests.size(), 1u) << c.name;
        EXPECT_EQ(g_requests[0], c.flag0 | c.flag1 << 1) << c.name;
    }
    // Without a timing record the step comes back and nothing moves.
    u32 set = new_set(), step = mem(4);
    st_f(ctx(), step, 2.0f);
    RecordSet::clock.set(ctx(), set, 4.0f);
    g_calls.clear();
    run(ctx(), func_00198A20, set, step);
    EXPECT_EQ(ctx()->fpr[0], 2.0f);
    EXPECT_EQ(RecordSet::clock.get(ctx(), set), 4.0f);
    EXPECT_EQ(count_of(0x001F2090) + count_of(0x001E1220), 0u);
}

void fake_node_record(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    // Made-up node addresses 288 bytes apart, so an address seen later shows which object and
    // index were looked up. Three nodes end at o + 3864, inside the test's 4096-byte block.
    ret(ctx, arg<0>(ctx) + 3000 + 288 * arg<1>(ctx));
}

TEST_F(ElementTest, PoseReset) {
    fake(0x00151560, fake_node_record);
    for (u32 records : {0u, 3u}) {
        SetUp();
        fake(0x00151560, fake_node_record);
        u32 o = mem(4096), matrix = mem(64);
        // 7.0 is neither 0 nor 1, so a word the reset skipped would show.
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), o + 288 + 4 * i, 7.0f);
        st<u32>(ctx(), o + 912, matrix);
        st<u16>(ctx(), o + 898, (u16)records);
        run(ctx(), func_00198C50, 0u, o);
        // Indexes 0, 5, 10 and 15 are the diagonal of the 4x4 identity.
        for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ld_f(ctx(), o + 288 + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
        // The matrix behind the pointer at +912 is reset as well; byte 20 is word 5, on its
        // diagonal.
        EXPECT_EQ(ld_f(ctx(), matrix + 20), 1.0f);
        EXPECT_EQ(calls_to(0x002A1E20).at(0).a[0], o + 288);
        EXPECT_EQ(calls_to(0x00155040).at(0).a[0], o + 704);
        EXPECT_EQ(ld<u8>(ctx(), o + 2112), 1);
        auto rest = calls_to(0x00142C10);
        // The count at +898 sets how many nodes are reset, in index order, and 0 resets none.
        ASSERT_EQ(rest.size(), records);
        for (u32 i = 0; i < records; ++i) EXPECT_EQ(rest[i].a[0], o + 3000 + 288 * i);
    }
}

}  // namespace
}  // namespace rr_test
