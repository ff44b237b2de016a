// The shadow projector (set-up, palette, release, delete flags) and the shadow stage
// (construction, projectors, subjects, clearing, the refused counts and slots, the part entries).
#include "guest/scene_objects/scene_objects.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Runs the projector and stage entries on objects built by hand in guest memory, with their
// callees replaced by recording fakes, then checks the logged calls and the words left at fixed
// offsets. The fake members share a class table, so a virtual call through byte offset n appears
// as a call to k_slot + n. A projector is a 24-byte block of record, texture, pass, node, palette
// and table, in that order; a stage keeps two slots of projector, subject and alpha. The call log
// is cleared between cases because at(0) reads the oldest call.
GUEST_DECLARE_EU(func_002B8F20);
GUEST_DECLARE_EU(func_002B9260);
GUEST_DECLARE_EU(func_002B9270);
GUEST_DECLARE_EU(func_002B9360);
GUEST_DECLARE_EU(func_002B9390);
GUEST_DECLARE_EU(func_002B93F0);
GUEST_DECLARE_EU(func_002B9DB0);
GUEST_DECLARE_EU(func_002B9E60);
GUEST_DECLARE_EU(func_002BA0F0);
GUEST_DECLARE_EU(func_002BA240);
GUEST_DECLARE_EU(func_002BA250);
GUEST_DECLARE_EU(func_002BA2D0);
GUEST_DECLARE_EU(func_002BA490);
GUEST_DECLARE_EU(func_002BA4A0);
GUEST_DECLARE_EU(func_002BA4B0);
GUEST_DECLARE_EU(func_002BA4C0);
GUEST_DECLARE_EU(func_002BA4D0);
GUEST_DECLARE_EU(func_002BA4E0);
}  // namespace guest

namespace fe_test {
namespace {

// Every class table of the members (record +28, texture +60, pass +176, node +144, subject +276,
// projector +20) is one table of recording fakes.
constexpr u32 k_vt = 0x00006000, k_slot = 0x00030000;
constexpr u32 k_record_ctor = 0x0014FE60, k_texture_ctor = 0x0014F940, k_pass_ctor = 0x00239CA0, k_node_ctor = 0x002A36E0,
              k_insert = 0x002AB090, k_remove = 0x002AAEF0, k_detach = 0x00162440, k_fov = 0x00162100, k_ready = 0x001419B0,
              k_stage_dtor = 0x0023F2C0, k_base_ready = 0x001685F0;

class ShadowStageTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        table(k_vt, k_slot);
        // The stage's clear deletes a projector through the table the projector carries, so this
        // address needs fakes behind it too; the deletion then appears as a call to k_slot + 8.
        table(0x004DB868, k_slot);  // the projector's own table
        sys = mem(48);
        view = mem(256);
        drawn = mem(24);
        // The set-up reaches the view through sys + 8 and hands the view's word at +236 to the
        // texture upload, which is why 0x00ABC000 is expected there as the second argument.
        st<u32>(ctx(), sys + 8, view);
        st<u32>(ctx(), view + 236, 0x00ABC000);
        fake({0x00139590, k_record_ctor, 0x0014FB00, k_texture_ctor, 0x0014F2D0, 0x0014F3A0, 0x002B16B0, 0x002B1650,
              0x00100530, 0x0014F2F0, 0x0014EFB0, k_pass_ctor, 0x001624B0, k_node_ctor, 0x002AB2A0, 0x002A59A0, 0x002A35D0,
              k_insert, k_remove, k_detach, k_fov, k_ready, k_stage_dtor, k_base_ready, 0x0013A040, 0x00240AE0, 0x00141AA0});
        on(0x00139590, [this](GuestContext*) { return sys; });
        on(0x00100530, [](GuestContext* g) { return fe_heap_take(arg<0>(g)); });
        // The constructor fakes store a class table in the object they return; without it the
        // set-up's next virtual call on that member would have no fake to land on.
        on(k_texture_ctor, [](GuestContext* g) {
            st<u32>(g, arg<0>(g) + 60, k_vt);
            st<u32>(g, arg<0>(g) + 16, 0x00AA0000);  // its packet block
            return arg<0>(g);
        });
        on(k_record_ctor, [](GuestContext* g) {
            st<u32>(g, arg<0>(g) + 28, k_vt);
            return arg<0>(g);
        });
        // pass_member is filled in after this handler is installed; capturing this makes the
        // handler read it when it is called, not now.
        on(k_pass_ctor, [this](GuestContext* g) {
            u32 pass = arg<0>(g);
            st<u32>(g, pass + 176, k_vt);
            st<u32>(g, pass + 236, pass_member);
            st<u32>(g, pass + 560, drawn);
            return pass;
        });
        pass_member = mem(512);
        // The count of entries already in the list. The set-up uses it as the insert index, so
        // with entries 0 to 2 present the new node goes in at 3.
        st<s32>(ctx(), drawn + 16, 3);
    }
    // A projector as the set-up leaves it, with fake members.
    u32 projector() {
        u32 p = mem(24);
        for (u32 off = 0; off < 16; off += 4) {
            u32 m = mem(600);
            // One kind of block serves for all four members: with a table at each possible offset,
            // the release can make its virtual call whichever member it takes the block for.
            for (u32 vt : {28u, 60u, 144u, 176u}) st<u32>(ctx(), m + vt, k_vt);
            st<u32>(ctx(), m + 560, drawn);
            st<u32>(ctx(), p + off, m);
        }
        st<u32>(ctx(), p + 16, mem(64));
        st<u32>(ctx(), p + 20, 0x004DB868);
        return p;
    }
    u32 sys = 0, view = 0, drawn = 0, pass_member = 0;
};

TEST_F(ShadowStageTest, ProjectorSetUpBuildsEveryMember) {
    u32 p = mem(24);
    // Filling with 0xCD first means that a zero read back was written by the function and not left
    // over from fresh memory.
    memset(g_ram + p, 0xCD, 24);
    run(ctx(), func_002B9360, p);
    for (u32 off = 0; off < 20; off += 4) EXPECT_EQ(ld<u32>(ctx(), p + off), 0u);
    EXPECT_EQ(ld<u32>(ctx(), p + 20), 0x004DB868u);
    EXPECT_EQ(run(ctx(), func_002B9260, p), 0u);

    run(ctx(), func_002B8F20, p, 0x10100u, 0x20100u, 4096u);  // width and height count in 16 bits
    u32 record = ld<u32>(ctx(), p), tex = ld<u32>(ctx(), p + 4), pass = ld<u32>(ctx(), p + 8), node = ld<u32>(ctx(), p + 12);
    u32 palette = ld<u32>(ctx(), p + 16);
    EXPECT_EQ(run(ctx(), func_002B9260, p), 1u);
    // Entry i is max(i, 8) shifted left by 28 bits: entries 0 to 8 hold 0x80000000, entry 9 holds
    // 0x90000000 and entry 15 holds 0xF0000000.
    const u32 want[16] = {0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000, 0x80000000,
                          0x80000000, 0x90000000, 0xA0000000, 0xB0000000, 0xC0000000, 0xD0000000, 0xE0000000, 0xF0000000};
    for (u32 i = 0; i < 16; ++i) EXPECT_EQ(ld<u32>(ctx(), palette + 4 * i), want[i]) << i;
    const Call image = calls_to(0x0014FB00).at(0);
    EXPECT_EQ(image.a[0], record);
    EXPECT_EQ(image.a[1], 0x100u);
    EXPECT_EQ(image.a[2], 0x100u);
    EXPECT_EQ(image.a[3], 20u);
    const Call entry = calls_to(0x0014F2D0).at(0);
    EXPECT_EQ(entry.a[2], record);
    EXPECT_EQ(entry.a[3], 0xFFFFFFFFu);
    EXPECT_EQ(calls_to(0x002B16B0).at(0).a[0], 0x00AA0020u);
    EXPECT_EQ(calls_to(0x0014EFB0).at(0).a[1], palette);
    EXPECT_EQ(ld<u8>(ctx(), tex + 56), 1u);
    const Call upload = calls_to(k_slot + 16).at(0);
    EXPECT_EQ(upload.a[0], tex);
    EXPECT_EQ(upload.a[1], 0x00ABC000u);
    EXPECT_EQ(calls_to(k_pass_ctor).at(0).a[2], 4096u);
    const Call viewport = calls_to(k_slot + 56).at(0);
    EXPECT_EQ(viewport.a[0], pass);
    EXPECT_EQ(viewport.a[2], record);
    EXPECT_EQ(ld<u8>(ctx(), pass_member + 324), 1u);
    // These words point back into the node itself, so they hold only for the address it was built
    // at; a byte copy would still point into the old block.
    EXPECT_EQ(ld<u32>(ctx(), node + 240), node + 244);
    EXPECT_EQ(ld<u32>(ctx(), node + 480), node + 240);
    // The node constructor's fake stores no table, so this value comes from the set-up itself.
    EXPECT_EQ(ld<u32>(ctx(), node + 144), 0x004C87B0u);
    EXPECT_EQ(calls_to(0x002A35D0).at(0).a[1], node + 272);
    const Call insert = calls_to(k_insert).at(0);
    EXPECT_EQ(insert.a[0], drawn);
    EXPECT_EQ(insert.a[1], node);
    EXPECT_EQ(insert.a[2], 3u);  // last in the pass's list
}

TEST_F(ShadowStageTest, ProjectorReleaseAndDeleteFlags) {
    // Of these flags only 1 frees the block. 0x10000 has nothing in its low 16 bits, and 0x8000 is
    // negative as a signed 16-bit number.
    struct Case {
        u32 flags;
        bool freed;
    } cases[] = {{1, true}, {0x10000, false}, {0x8000, false}, {0, false}};
    for (const Case& c : cases) {
        g_calls.clear();
        g_freed.clear();
        u32 p = projector();
        u32 palette = ld<u32>(ctx(), p + 16), node = ld<u32>(ctx(), p + 12), pass = ld<u32>(ctx(), p + 8);
        EXPECT_EQ(run(ctx(), func_002B9390, p, c.flags), p);
        EXPECT_EQ(calls_to(k_remove).at(0).a[1], node);
        EXPECT_EQ(calls_to(k_slot + 68).at(0).a[0], pass);
        EXPECT_EQ(calls_to(k_detach).at(0).a[0], pass);
        EXPECT_EQ(calls_to(k_slot + 8).size(), 4u);
        for (u32 off = 0; off < 20; off += 4) EXPECT_EQ(ld<u32>(ctx(), p + off), 0u);
        // The comparison is ordered: the palette must be freed before the projector that holds its
        // address.
        std::vector<u32> freed = {palette};
        if (c.freed) freed.push_back(p);
        EXPECT_EQ(g_freed, freed) << c.flags;

        // The first release zeroed the member words, so running it again makes no member call and
        // deletes nothing twice.
        g_calls.clear();
        run(ctx(), func_002B9270, p);  // a second release only frees address 0
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].address, 0x001004B0u);
        EXPECT_EQ(g_calls[0].a[0], 0u);
    }
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_002B9390, 0u, 1u), 0u);
    EXPECT_TRUE(g_calls.empty());
    u32 v = mem(16);
    memset(g_ram + v, 0xCD, 16);
    run(ctx(), func_002B93F0, v);
    EXPECT_EQ(ld_f(ctx(), v + 8), 0.0f);
    EXPECT_EQ(ld_f(ctx(), v + 12), 1.0f);
}

TEST_F(ShadowStageTest, StageConstructionAndProjectors) {
    u32 o = mem(480);
    memset(g_ram + o, 0xCD, 480);
    EXPECT_EQ(run(ctx(), func_002BA2D0, o), o);
    EXPECT_EQ(calls_to(0x0013A040).at(0).a[1], 1536u);
    EXPECT_EQ(calls_to(0x00240AE0).at(0).a[0], o + 64);
    EXPECT_EQ(calls_to(0x00141AA0).at(0).a[0], o + 224);
    const u32 words[5] = {56, 20, 36, 208, 240}, vt[5] = {0x004DB880, 0x004DB888, 0x004DB894, 0x004DB8D0, 0x004DB8E8};
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(ld<u32>(ctx(), o + words[i]), vt[i]);
    EXPECT_EQ(ld<u16>(ctx(), o + 294), 0xFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), o + 300), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 388), 0u);
    EXPECT_EQ(ld<u32>(ctx(), o + 412), 0u);
    EXPECT_EQ(ld<u16>(ctx(), o + 418), 0u);
    // Each slot is spread over three arrays with a 4-byte step: projectors from 420, subjects from
    // 428, alphas from 436. The arrays touch, so an index of 2 in the projectors or subjects lands
    // on the first word of the next array.
    for (u32 k = 0; k < 2; ++k) {
        EXPECT_EQ(ld<u32>(ctx(), o + 420 + 4 * k), 0u);
        EXPECT_EQ(ld<u32>(ctx(), o + 428 + 4 * k), 0u);
        EXPECT_EQ(ld_f(ctx(), o + 436 + 4 * k), 1.0f);
    }
    EXPECT_EQ(ld_f(ctx(), o + 460), 1.0f);
    EXPECT_EQ(ld<u32>(ctx(), o + 444), 0xCDCDCDCDu);  // not a field of this class
    EXPECT_EQ(run(ctx(), func_002BA240, o), 0u);

    st_f(ctx(), 0x004B7940, 0.6f);
    struct Case {
        u32 count, made;
    } cases[] = {{0, 0}, {2, 2}, {3, 0}};  // three would overrun the two slots: refused
    for (const Case& c : cases) {
        u32 s = mem(480);
        run(ctx(), func_002BA2D0, s);
        // These marks tell an accepted count from a refused one: accepting clears both, even for a
        // count of 0 that makes nothing, while refusing 3 leaves them as they are.
        st<u8>(ctx(), s + 416, 1);
        st_f(ctx(), s + 448, 5.0f);
        g_calls.clear();
        run(ctx(), func_002BA0F0, s, c.count, 256u, 256u);
        EXPECT_EQ(ld<u16>(ctx(), s + 418), c.made) << c.count;
        EXPECT_EQ(calls_to(k_pass_ctor).size(), c.made);
        for (u32 i = 0; i < c.made; ++i) {
            u32 p = ld<u32>(ctx(), s + 420 + 4 * i);
            ASSERT_NE(p, 0u);
            EXPECT_EQ(ld<u32>(ctx(), p + 20), 0x004DB868u);
            EXPECT_EQ(calls_to(k_fov).at(i).a[0], ld<u32>(ctx(), p + 8));
            EXPECT_FLOAT_EQ(calls_to(k_fov).at(i).f12, 0.0015707964f);
            EXPECT_FLOAT_EQ(ld_f(ctx(), s + 436 + 4 * i), 0.6f);
        }
        bool refused = c.count > 2;
        EXPECT_EQ(ld_f(ctx(), s + 448), refused ? 5.0f : 0.0f);
        EXPECT_EQ(ld<u8>(ctx(), s + 416), refused ? 1u : 0u);
        EXPECT_EQ(ld<u32>(ctx(), s + 428), 0u);  // the first subject word is untouched
        EXPECT_EQ(run(ctx(), func_002BA240, s), c.made ? 1u : 0u);
    }
}

TEST_F(ShadowStageTest, SubjectsAreSetDroppedAndCleared) {
    // A subject is stored when the halfword at +294 is 0xFFFF and the slot is below 2; the last
    // two cases break one condition each.
    struct SetCase {
        u16 preset;
        u32 slot;
        u32 subject_after[2];
    } sets[] = {{0xFFFF, 1, {0x111, 0x999}}, {8, 1, {0x111, 0x222}}, {0xFFFF, 2, {0x111, 0x222}}};
    for (const SetCase& c : sets) {
        u32 s = mem(480);
        st<u16>(ctx(), s + 294, c.preset);
        st<u32>(ctx(), s + 428, 0x111);
        st<u32>(ctx(), s + 432, 0x222);
        // The slot counts in 16 bits, so the added 0x10000 must be ignored and 0x10001 means slot
        // 1.
        run(ctx(), func_002B9E60, s, 0x999u, c.slot | 0x10000u);
        EXPECT_EQ(ld<u32>(ctx(), s + 428), c.subject_after[0]);
        EXPECT_EQ(ld<u32>(ctx(), s + 432), c.subject_after[1]);
        EXPECT_EQ(ld<u32>(ctx(), s + 436), 0u);  // slot 2 would be the first alpha
    }

    // root_state is the answer the k_ready fake gives. The pass is told when there is a subject
    // and the slot is below the projector count. The subject is handed the node only if the answer
    // is also 1, so an answer of 2 tells the pass but leaves the node alone.
    struct DropCase {
        bool subject;
        u16 count;
        u32 slot, root_state;
        bool pass_told, node_taken;
    } drops[] = {
        {false, 2, 0, 1, false, false}, {true, 0, 0, 1, false, false}, {true, 2, 1, 1, true, true},
        {true, 2, 1, 2, true, false},   {true, 2, 2, 1, false, false},  // slot 2 refused
    };
    for (const DropCase& c : drops) {
        g_calls.clear();
        u32 s = mem(480), subject = mem(1024), p = projector();
        st<u32>(ctx(), subject + 276, k_vt);
        st<u32>(ctx(), subject + 256, 0x00BB0000);
        st<u16>(ctx(), s + 418, c.count);
        // Masking with 1 puts the objects of slot 2 into slot 0, inside the arrays, so the refused
        // case can show that slot 0 keeps its subject.
        st<u32>(ctx(), s + 420 + 4 * (c.slot & 1), p);
        st<u32>(ctx(), s + 428 + 4 * (c.slot & 1), c.subject ? subject : 0);
        on(k_ready, [c](GuestContext*) { return c.root_state; });
        run(ctx(), func_002B9DB0, s, c.slot);
        EXPECT_EQ(calls_to(k_slot + 68).size(), c.pass_told ? 1u : 0u) << c.slot;
        auto taken = calls_to(k_slot + 24);
        ASSERT_EQ(taken.size(), c.node_taken ? 1u : 0u);
        if (c.node_taken) {
            EXPECT_EQ(taken[0].a[0], subject);
            EXPECT_EQ(taken[0].a[1], ld<u32>(ctx(), p + 12));
        }
        if (c.slot < 2) EXPECT_EQ(ld<u32>(ctx(), s + 428 + 4 * c.slot), 0u);
        else EXPECT_EQ(ld<u32>(ctx(), s + 428), subject);
    }

    u32 s = mem(480), p = projector();
    st<u16>(ctx(), s + 418, 1);
    st<u32>(ctx(), s + 420, p);
    // The clear zeroes both subject words although the count is 1, and deletes only the projector,
    // so plain numbers can serve as subjects.
    st<u32>(ctx(), s + 428, 0x111);
    st<u32>(ctx(), s + 432, 0x222);
    st_f(ctx(), s + 436, 0.5f);
    g_calls.clear();
    run(ctx(), func_002BA250, s);
    ASSERT_EQ(calls_to(k_slot + 8).size(), 1u);
    EXPECT_EQ(calls_to(k_slot + 8)[0].a[0], p);
    EXPECT_EQ(calls_to(k_slot + 8)[0].a[1], 1u);
    for (u32 off : {420u, 424u, 428u, 432u}) EXPECT_EQ(ld<u32>(ctx(), s + off), 0u) << off;
    EXPECT_EQ(ld<u16>(ctx(), s + 418), 0u);
    // The alpha outlives the clear; making new projectors is what overwrites it.
    EXPECT_EQ(ld_f(ctx(), s + 436), 0.5f);
}

TEST_F(ShadowStageTest, PartEntriesAdjustThisAndContinue) {
    // The field by is the offset of the part inside the stage. Given 0x00C80000 + by, an entry
    // must subtract it and pass 0x00C80000 on with the second argument unchanged. The address is
    // only compared, so no stage has to exist there.
    struct Case {
        GuestFunction entry;
        u32 by, target;
    } cases[] = {{func_002BA490, 4, k_stage_dtor},   {func_002BA4A0, 24, k_stage_dtor},  {func_002BA4B0, 64, k_stage_dtor},
                 {func_002BA4E0, 224, k_stage_dtor}, {func_002BA4C0, 224, k_base_ready}};  // the ready query asks its base first
    for (const Case& c : cases) {
        g_calls.clear();
        run(ctx(), c.entry, 0x00C80000u + c.by, 1u);
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].address, c.target);
        EXPECT_EQ(g_calls[0].a[0], 0x00C80000u);
        EXPECT_EQ(g_calls[0].a[1], 1u);
    }
    u32 s = mem(480);
    // The count says 2 while no projector word was set, so the clear must also get past empty
    // slots.
    st<u16>(ctx(), s + 418, 2);
    st<u32>(ctx(), s + 428, 0x111);
    run(ctx(), func_002BA4D0, s + 224);  // the clear, from the RootObject part
    EXPECT_EQ(ld<u16>(ctx(), s + 418), 0u);
    EXPECT_EQ(ld<u32>(ctx(), s + 428), 0u);
}

}  // namespace
}  // namespace fe_test
