// Player handles: creation, destruction and the library finish; starts and the flow limit; the
// current frame; seamless and loop lists; the user-data ring; the conversion entries.
#include "tests/guest/sfd_core/mw_fixture.h"

namespace sfd_test {
namespace {

// Adds nothing to MwTest but a suite name and a base for MwFrameTest. The tests run the player
// functions on handles from the real creation and judge them by the handle's fields, the recorded
// calls and the reported message addresses.
class MwPlayerTest : public MwTest {};

TEST_F(MwPlayerTest, NineCreationsFillTheEightSlotsInOrderAndTheNinthIsRefused) {
    u32 p = params();
    // The records are 696 bytes apart, so the eighth handle is 0x40E2A4 + 7 * 696 = 0x40F5AC.
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(run(ctx(), mwPlyCreateSofdec, p), 0x40E2A4u + 696 * i);
    EXPECT_EQ(run(ctx(), mwPlyCreateSofdec, p), 0u);
    EXPECT_TRUE(reported(0x4AF3C8));
    ASSERT_EQ(count(0x27BCE8), 1u);
    EXPECT_EQ((s32)calls(0x27BCE8)[0].arg(0), -11);
    // A destroyed slot is taken again first.
    run(ctx(), func_00279F08, mw_player(2));
    // With the other seven slots still in use, the freed third one is the single place this
    // creation can go.
    EXPECT_EQ(run(ctx(), mwPlyCreateSofdec, p), mw_player(2));
}

TEST_F(MwPlayerTest, ACreatedHandle) {
    u32 p = params();
    u32 h = run(ctx(), mwPlyCreateSofdec, p);
    ASSERT_EQ(h, mw_player(0));
    EXPECT_EQ(MwPlayer::table.get(ctx(), h), mw_player_table);
    EXPECT_EQ(MwPlayer::used.get(ctx(), h), 1);
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 0);
    EXPECT_EQ(MwPlayer::created.get(ctx(), h), 1);
    EXPECT_EQ(MwPlayer::frame_sync.get(ctx(), h), 1);
    EXPECT_EQ(MwPlayer::word112.get(ctx(), h), 1);
    EXPECT_EQ(MwPlayer::entries.get(ctx(), h), 0);
    // This size and the ADXT word below are the values the fixture's answers write through the
    // pointers they are given, so they show that creation passes the addresses of its own fields.
    EXPECT_EQ(MwPlayer::buffer_size.get(ctx(), h), 0x4000);
    EXPECT_EQ(MwPlayer::adxt.get(ctx(), h), 0x33);
    EXPECT_EQ(MwPlayer::composition.get(ctx(), h), 17);
    // The 12 words of the parameter block are copied whole to +12 of the handle.
    EXPECT_EQ(bytes(h + 12, 48), bytes(p, 48));
    EXPECT_EQ(MwPlayer::sfd.get(ctx(), h), sfd_made);
    EXPECT_EQ(MwPlayer::reader.get(ctx(), h), 0x01E00000u);
    EXPECT_EQ(MwPlayer::seamless.get(ctx(), h), 0x01E10000u);
    EXPECT_EQ(MwPlayer::fx.get(ctx(), h), 0x01E20000u);
    EXPECT_NE(MwPlayer::ring_sj.get(ctx(), h), 0u);
    EXPECT_NE(MwPlayer::memory_sj.get(ctx(), h), 0u);
    EXPECT_EQ(MwPlayer::compositor.get(ctx(), h), 0u);  // mode 17 carries no user data
    // The list is given the input stream handle, so the stream has to be created first.
    EXPECT_EQ(calls(0x261B98)[0].arg(1), 0x01E00000u);
    // The flow limit: half the ring, given to the stream (the list does not exist yet).
    ASSERT_EQ(count(0x253FC8), 1u);
    // The fixture's ring is 0x10000 bytes and its flow factor 0.5, which gives 0x8000.
    EXPECT_EQ(calls(0x253FC8)[0].arg(1), 0x8000u);
    EXPECT_EQ(count(0x2621E8), 0u);
    EXPECT_EQ(count(0x27B438), 1u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MwPlayerTest, CompositionModeZeroCarriesAUserDataRing) {
    u32 h = create(0);
    ASSERT_NE(h, 0u);
    u32 ring = MwPlayer::compositor.get(ctx(), h);
    ASSERT_NE(ring, 0u);
    // The ring covers the whole 131072-byte buffer that the fixture supplies for modes with user
    // data.
    EXPECT_EQ(ld<u32>(ctx(), ring + 8), 131072u);
    auto attach = calls(0x297DE8);
    ASSERT_EQ(attach.size(), 1u);
    EXPECT_EQ(attach[0].arg(1), 2u);
    EXPECT_EQ(attach[0].arg(2), ring);
    EXPECT_EQ(MwPlayer::last_frame_word.get(ctx(), h), -1);
    // A ring that cannot be made destroys the handle and fails the creation.
    on(0x266B28, [](GuestContext* c) { ret(c, 0); });
    // Mode 257 also carries user data, so it reaches the failing ring creation. Slot 0 is still
    // held by the first handle, which is why slot 1 is the one checked.
    EXPECT_EQ(create(257), 0u);
    EXPECT_TRUE(reported(0x4B09A0));
    EXPECT_EQ(MwPlayer::used.get(ctx(), mw_player(1)), 0);
    EXPECT_EQ(MwPlayer::table.get(ctx(), mw_player(1)), mw_player_table);
}

TEST_F(MwPlayerTest, CreationFailuresUndoTheHandle) {
    EXPECT_EQ(run(ctx(), mwPlyCreateSofdec, 0u), 0u);
    EXPECT_TRUE(reported(0x4AF398));
    // The parameter check fails before a slot is chosen, so there is nothing to undo.
    answer(0x279DD8, 0);  // kind 2, or a bad word +36: no slot is taken
    EXPECT_EQ(create(), 0u);
    EXPECT_EQ(MwPlayer::used.get(ctx(), mw_player(0)), 0);
    answer(0x279DD8, 1);
    answer(0x279D30, (u32)-1);
    EXPECT_EQ(create(), 0u);
    EXPECT_TRUE(reported(0x4AF418));
    answer(0x279D30, 0);
    // Each case makes one creation step return 0. A message of 0 marks the step that fails without
    // a report of its own being checked.
    struct Case {
        u32 address;
        u32 message;
    } cases[] = {{0x278E68, 0x4AF458}, {0x279970, 0x4AF480}, {0x266110, 0x4AF4A8}, {0x253020, 0}, {0x27E5D0, 0x4AF4D0}};
    for (const Case& c : cases) {
        // A fresh set-up puts back the answer that the previous case replaced. Without it the
        // earlier step would go on failing and hide the one under test.
        SetUp();
        messages.clear();
        on(c.address, [](GuestContext* cx) { ret(cx, 0); });
        EXPECT_EQ(create(), 0u) << std::hex << c.address;
        if (c.message) {
            EXPECT_TRUE(reported(c.message)) << std::hex << c.message;
        }
        EXPECT_EQ(MwPlayer::used.get(ctx(), mw_player(0)), 0);
        EXPECT_EQ(MwPlayer::table.get(ctx(), mw_player(0)), mw_player_table);
        EXPECT_EQ(count(0x27C5F8), 1u);  // destroyed: stopped first
    }
}

TEST_F(MwPlayerTest, DestructionReleasesEverythingAndClearsTheRecord) {
    u32 h = create();
    u32 ring = MwPlayer::ring_sj.get(ctx(), h), memory = MwPlayer::memory_sj.get(ctx(), h);
    answer(0x27A518, 1);  // an allocation left over
    run(ctx(), func_00279F08, h);
    // The stop comes first, while the objects the handle refers to still exist; the remaining
    // releases follow in a fixed order.
    EXPECT_EQ(order({0x27C5F8, 0x27F0D8, 0x27E5E8, 0x261B48, 0x2530B0, 0x279748, 0x27A498}),
              (std::vector<u32>{0x27C5F8, 0x27F0D8, 0x27E5E8, 0x261B48, 0x2530B0, 0x279748, 0x27A498}));
    // 0xDEAD at +28 marks a destroyed stream buffer. Both the ring and the memory input have to
    // carry it.
    EXPECT_EQ(ld<u32>(ctx(), ring + 28), 0xDEADu);
    EXPECT_EQ(ld<u32>(ctx(), memory + 28), 0xDEADu);
    EXPECT_TRUE(reported(0x4AF5C0));
    // 692 is the record's 696 bytes less the table word at +0, which has to survive because a
    // later creation reuses the slot.
    EXPECT_EQ(bytes(h + 4, 692), std::vector<u8>(692, 0));
    EXPECT_EQ(MwPlayer::table.get(ctx(), h), mw_player_table);
    // Destroying a cleared record again leaves the table word in place, and a null handle does not
    // even reach the stop.
    run(ctx(), func_00279F08, h);
    EXPECT_EQ(MwPlayer::table.get(ctx(), h), mw_player_table);
    forget_calls();
    run(ctx(), func_00279F08, 0u);
    EXPECT_EQ(count(0x27C5F8), 0u);
}

TEST_F(MwPlayerTest, OnlyTheLastFinishDestroysTheHandles) {
    u32 a = create(), b = create();
    // Two set-ups are open, so the first finish just lowers the count to 1 and both handles stay
    // in use.
    st<u32>(ctx(), mw_init_count, 2);
    run(ctx(), func_0027BBE8);
    EXPECT_EQ(ld<s32>(ctx(), mw_init_count), 1);
    EXPECT_EQ(MwPlayer::used.get(ctx(), a), 1);
    run(ctx(), func_0027BBE8);
    EXPECT_EQ(ld<s32>(ctx(), mw_init_count), 0);
    EXPECT_EQ(MwPlayer::used.get(ctx(), a), 0);
    EXPECT_EQ(MwPlayer::used.get(ctx(), b), 0);
    // The call order is filtered to these addresses. 0x269660 is named once in the filter but
    // occurs three times in the sequence.
    EXPECT_EQ(order({0x269D78, 0x269660, 0x27E5B0, 0x2624A8, 0x27BDE0, 0x24C070, 0x2676B0, 0x266090, 0x266AA8, 0x27CC60, 0x269C78}),
              (std::vector<u32>{0x269D78, 0x269660, 0x269660, 0x269660, 0x27E5B0, 0x2624A8, 0x27BDE0, 0x24C070, 0x2676B0,
                                0x266090, 0x266AA8, 0x27CC60, 0x269C78}));
    // A finish without a set-up leaves the count at 0 and destroys nothing.
    u32 c = create();
    forget_calls();
    run(ctx(), func_0027BBE8);
    // The count stops at 0 rather than going to -1, which would leave the next set-up out of step
    // with its finish.
    EXPECT_EQ(ld<s32>(ctx(), mw_init_count), 0);
    EXPECT_EQ(MwPlayer::used.get(ctx(), c), 1);
    EXPECT_EQ(count(0x269C78), 0u);
}

// ---- Starts -----------------------------------------------------------------------------------------

TEST_F(MwPlayerTest, StartByNamePreparesTheHandleAndRecordsThePendingFile) {
    u32 h = create();
    u32 name = mem(16);
    put_string(name, "MOVIE.SFD");
    // Both fields are given values a start has to treat differently: the pause switch is kept and
    // applied again, the count of skipped frames goes back to 0.
    MwPlayer::pause.set(ctx(), h, 1);
    MwPlayer::skipped.set(ctx(), h, 5);
    forget_calls();
    run(ctx(), mwPlyStartFname, h, name);
    EXPECT_EQ(MwPlayer::input.get(ctx(), h), MwPlayer::ring_sj.get(ctx(), h));
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 1);
    EXPECT_EQ(MwPlayer::skipped.get(ctx(), h), 0);
    // The stop comes before the preparation, and the name is handed on at 0x27C9D0 after the pause
    // switch has been applied.
    EXPECT_EQ(order({0x27C5F8, 0x2798E0, 0x27B3B8, 0x27C3B0, 0x27C148, 0x27C6F8, 0x27C9D0, 0x27D100, 0x27D108}),
              (std::vector<u32>{0x27C5F8, 0x2798E0, 0x27B3B8, 0x27C3B0, 0x27C148, 0x27C6F8, 0x27C9D0, 0x27D100, 0x27D108}));
    EXPECT_EQ(calls(0x27C6F8)[0].arg(1), 1u);  // the pause switch applied again
    EXPECT_EQ(calls(0x27C9D0)[0].arg(1), name);
    EXPECT_EQ((s32)calls(0x27D108)[0].arg(2), -1);
    // An early end of the preparation still records the name.
    answer(0x2798E0, 1);
    // The first start left the state at 1, so it is cleared here to show that an early end does
    // not set it.
    MwPlayer::state.set(ctx(), h, 0);
    run(ctx(), mwPlyStartFname, h, name);
    EXPECT_TRUE(reported(0x4AFCB8));
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 0);
    // The calls were not forgotten in between: one is from the full start and one from the start
    // that ended early.
    EXPECT_EQ(count(0x27C9D0), 2u);
    // Bad handle, null name.
    run(ctx(), mwPlyStartFname, 0u, name);
    EXPECT_TRUE(reported(0x4AFD18));
    run(ctx(), mwPlyStartFname, h, 0u);
    EXPECT_TRUE(reported(0x4AFD48));
}

TEST_F(MwPlayerTest, StartFromMemoryReplacesTheMemoryInputAndStartFromSjTakesTheCallersBuffer) {
    u32 h = create();
    u32 first = MwPlayer::memory_sj.get(ctx(), h);
    // A handle has one memory input at a time. Creation already made one, so even the first start
    // from memory destroys an old input before it puts in its own.
    run(ctx(), mwSfdStartMem, h, 0x01800000u, 5000u);
    u32 second = MwPlayer::memory_sj.get(ctx(), h);
    EXPECT_EQ(ld<u32>(ctx(), first + 28), 0xDEADu);
    run(ctx(), mwSfdStartMem, h, 0x01900000u, 7000u);
    EXPECT_EQ(ld<u32>(ctx(), second + 28), 0xDEADu);
    EXPECT_EQ(MwPlayer::input.get(ctx(), h), MwPlayer::memory_sj.get(ctx(), h));
    EXPECT_EQ(MwPlayer::memory.get(ctx(), h), 0x01900000u);
    EXPECT_EQ(MwPlayer::memory_size.get(ctx(), h), 7000);
    EXPECT_EQ(count(0x278B20), 2u);
    run(ctx(), mwSfdStartSj, h, 0x01A00000u);
    // The caller's buffer becomes the input directly, unlike a memory start, which builds a new
    // one around the address and size.
    EXPECT_EQ(MwPlayer::input.get(ctx(), h), 0x01A00000u);
    EXPECT_EQ(MwPlayer::app_kind.get(ctx(), h), 2);
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 1);
    run(ctx(), mwSfdStartMem, 0u, 0u, 0u);
    run(ctx(), mwSfdStartSj, 0u, 0u);
    EXPECT_TRUE(reported(0x4AFD78));
    EXPECT_TRUE(reported(0x4AFDA8));
}

TEST_F(MwPlayerTest, FlowLimitFromTheBitRateNeverExceedsTheRing) {
    u32 h = create();
    forget_calls();
    // The factor is a float argument and goes in register f12, which the integer arguments of run
    // do not fill.
    ctx()->fpr[12] = 1.0f;
    // 1,000,000 bits are 125,000 bytes, or 61 whole sectors of 2048: 124,928 bytes, cut to the
    // ring's 65,536.
    run(ctx(), func_0027E138, h);  // 1,000,000 bit/s: 61 x 2048 bytes, above the 65536-byte ring
    EXPECT_EQ(calls(0x253FC8)[0].arg(1), 65536u);
    ctx()->fpr[12] = 0.25f;
    run(ctx(), func_0027E138, h);
    // A quarter of 124,928 is 31,232 bytes, below the ring size, so here the bit rate decides.
    EXPECT_EQ(calls(0x253FC8)[1].arg(1), 61u * 2048 / 4);
    // Stop of seamless playback.
    MwPlayer::entries.set(ctx(), h, 3);
    MwPlayer::linked.set(ctx(), h, 1);
    run(ctx(), func_0027C690, h);
    EXPECT_EQ(MwPlayer::entries.get(ctx(), h), 0);
    EXPECT_EQ(MwPlayer::linked.get(ctx(), h), 0);
    // The stop does not unlink the stream itself; it leaves a request, as mwPlyLinkStm does.
    EXPECT_EQ(MwPlayer::unlink_requested.get(ctx(), h), 1);
    EXPECT_EQ(count(0x261E08), 1u);
}

// ---- Current frame --------------------------------------------------------------------------------

class MwFrameTest : public MwPlayerTest {
public:
    // The tests fill frames and ready before they ask for a picture: frames is the queue the SFD
    // handle hands out, ready the number of times the next-frame query will answer yes.
    u32 h = 0, frm = 0;
    s32 ready = 0;
    std::vector<u32> frames;
    void SetUp() override {
        MwPlayerTest::SetUp();
        // The handle is made before the answers below are installed, so creation runs with the
        // base fixture's answers alone.
        h = create();
        frm = mem(144);
        // The SFD handle hands out frames in order; mwPlyIsNextFrmReady counts down.
        on(0x293338, [this](GuestContext* c) {
            u32 f = 0;
            // An empty queue writes 0 through the pointer, which is how the player learns that
            // there is no picture.
            if (!frames.empty()) {
                f = frames.front();
                frames.erase(frames.begin());
            }
            st<u32>(c, arg<1>(c), f);
        });
        on(0x27AFD0, [this](GuestContext* c) { ret(c, ready-- > 0 ? 1u : 0u); });
        on(0x27D198, [](GuestContext* c) { ret(c, MwPlayer::sfd.get(c, arg<0>(c))); });
        on(0x27A810, [](GuestContext* c) {
            // Just the picture address and the frame word at +44 are carried over; the tests need
            // no more of the frame information.
            MwFrameInfo::buffer.set(c, arg<2>(c), arg<1>(c));
            MwFrameInfo::header.set(c, arg<2>(c), ld<s32>(c, arg<1>(c) + 44));
        });
        answer(0x27B728, 17);
    }
    // The defaults, picture structure 3 and not progressive, give frame type 2. The word at +44 is
    // the one the player keeps as frame_header.
    u32 frame(s32 structure = 3, s8 progressive = 0, s32 word = 0) {
        u32 f = mem(128);
        SfdFrameRecord::picture_structure.set(ctx(), f, structure);
        SfdFrameRecord::progressive.set(ctx(), f, progressive);
        st<s32>(ctx(), f + 44, word);
        return f;
    }
};

TEST_F(MwFrameTest, FrameSyncOnDropsNothing) {
    frames = {frame(), frame(), frame()};
    // Two more frames are ready, which would cause drops with frame sync off. Creation turns the
    // sync on, so the first frame is still the one delivered.
    ready = 2;
    u32 first = frames[0];
    run(ctx(), mwPlyGetCurFrm, h, frm);
    EXPECT_EQ(MwFrameInfo::buffer.get(ctx(), frm), first);
    EXPECT_EQ(MwPlayer::frame.get(ctx(), h), first);
    EXPECT_EQ(MwPlayer::taken.get(ctx(), h), 1);
    EXPECT_EQ(MwPlayer::skipped.get(ctx(), h), 0);
    EXPECT_EQ(MwFrameInfo::frame_type.get(ctx(), frm), 2);
    EXPECT_EQ(calls(0x27ECD8)[0].arg(1), 17u);
}

TEST_F(MwFrameTest, FrameSyncOffDropsLateFramesUpToThePoolCount) {
    MwPlayer::frame_sync.set(ctx(), h, 0);
    frames = {frame(), frame(), frame(), frame(), frame()};
    u32 fourth = frames[3];
    ready = 5;
    run(ctx(), mwPlyGetCurFrm, h, frm);
    // The parameter block sets a pool count of 3. Five frames are ready, but the drops stop at
    // three, each handed back through 0x2933F0, and the fourth is delivered.
    EXPECT_EQ(MwPlayer::skipped.get(ctx(), h), 3);
    EXPECT_EQ(count(0x2933F0), 3u);
    EXPECT_EQ(MwFrameInfo::buffer.get(ctx(), frm), fourth);
    // A pool count of 0 drops nothing; no frame delivers a picture address of 0.
    MwPlayer::pictures.set(ctx(), h, 0);
    frames = {frame(), frame()};
    ready = 5;
    run(ctx(), mwPlyGetCurFrm, h, frm);
    // The total is still the 3 from the first call, so nothing was dropped although five more
    // frames were announced.
    EXPECT_EQ(MwPlayer::skipped.get(ctx(), h), 3);
    frames.clear();
    run(ctx(), mwPlyGetCurFrm, h, frm);
    EXPECT_EQ(MwFrameInfo::buffer.get(ctx(), frm), 0u);
    run(ctx(), mwPlyGetCurFrm, 0u, frm);
    EXPECT_TRUE(reported(0x4AF6C0));
}

TEST_F(MwFrameTest, FrameTypeByPictureStructure) {
    struct Case {
        s32 structure;
        s8 progressive;
        s32 type;
        bool report;
    } cases[] = {{1, 0, 2, false}, {2, 1, 2, false}, {3, 0, 2, false}, {3, 1, 0, false}, {0, 0, 0, true}, {4, 0, 0, true}};
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_EQ(run(ctx(), mwsffrm_DecideFrmType, h, frame(c.structure, c.progressive)), (u32)c.type) << c.structure;
        EXPECT_EQ(reported(0x4AF738), c.report);
    }
    // Library mode 1 with the conversion object's query: always 2.
    answer(0x27BB18, 1);
    answer(0x29AEE0, 1);
    // The same frame, structure 3 and progressive, gave type 0 in the table above.
    EXPECT_EQ(run(ctx(), mwsffrm_DecideFrmType, h, frame(3, 1)), 2u);
}

TEST_F(MwFrameTest, UserDataCaptureSearchesCopiesAndCutsToTheBuffer) {
    answer(0x27BB18, 1);
    u32 copy = mem(16);
    MwPlayer::copy_buffer.set(ctx(), h, copy);
    MwPlayer::copy_size.set(ctx(), h, 16);
    u32 data = mem(64);
    for (u32 i = 0; i < 64; ++i) st<u8>(ctx(), data + i, (u8)i);
    u32 f = frame(), record = mem(8);
    SfdFrameRecord::user_data.set(ctx(), f, record);
    st<u32>(ctx(), record, data);
    st<u32>(ctx(), record + 4, 4);  // four bytes or less are not searched
    run(ctx(), func_0027AC28, h, f);
    EXPECT_EQ(count(0x29C560), 0u);
    EXPECT_EQ(MwPlayer::user_data.get(ctx(), h), 0u);
    st<u32>(ctx(), record + 4, 64);
    // The search reports a find of 40 bytes at data + 8, longer than the 16-byte copy buffer.
    on(0x29C560, [data](GuestContext* c) {
        st<u32>(c, arg<2>(c), data + 8);
        st<u32>(c, arg<3>(c), 40);
    });
    run(ctx(), func_0027AC28, h, f);
    // The first four bytes are left out of the search, so it gets data + 4 and 64 - 4 = 60 bytes.
    EXPECT_EQ(calls(0x29C560)[0].arg(0), data + 4);
    EXPECT_EQ(calls(0x29C560)[0].arg(1), 60u);
    EXPECT_EQ(MwPlayer::user_data.get(ctx(), h), copy);
    // The length kept is that of the copy, 16, not the 40 found, and the same cut length is passed
    // on to 0x29AEA0.
    EXPECT_EQ(MwPlayer::user_data_length.get(ctx(), h), 16);
    EXPECT_EQ(bytes(copy, 16), bytes(data + 8, 16));
    EXPECT_EQ(calls(0x29AEA0).back().arg(2), 16u);
}

TEST_F(MwFrameTest, RecordsAreChosenByTheFrameWordModuloEight) {
    frames = {frame(3, 0, 9)};
    // -1 differs from the frame's word, so 9 counts as new and is recorded. By the modulo it
    // belongs to record 9 - 8 = 1.
    MwPlayer::last_frame_word.set(ctx(), h, -1);
    run(ctx(), mwPlyGetCurFrm, h, frm);
    EXPECT_EQ(MwPlayer::frame_header.get(ctx(), h), 9);
    EXPECT_EQ(MwPlayer::last_frame_word.get(ctx(), h), 9);
    EXPECT_EQ(count(0x27B728), 1u);
}

// ---- Seamless and loop lists ----------------------------------------------------------------------

TEST_F(MwPlayerTest, SeventeenEntriesOverfillTheList) {
    u32 h = create();
    u32 name = mem(8);
    put_string(name, "A.SFD");
    int taken = 0;
    // The list takes 16 entries and answers -1 to the seventeenth. The handle's own count has to
    // stay at 16, so it may go up just after the list has accepted an entry.
    on(0x261BA0, [&taken](GuestContext* c) { ret(c, taken++ < 16 ? 0u : (u32)-1); });
    for (int i = 0; i < 17; ++i) run(ctx(), mwPlyEntryFname, h, name);
    EXPECT_EQ(MwPlayer::entries.get(ctx(), h), 16);
    EXPECT_EQ(MwPlayer::state.get(ctx(), h), 4);
    EXPECT_TRUE(reported(0x4B0C18));
    run(ctx(), mwPlyEntryFname, h, 0u);
    EXPECT_TRUE(reported(0x4B0BE8));
}

TEST_F(MwPlayerTest, TheStreamLinkTellsTheSfdHandleOnceAndLeavesTheUnlinkToTheServer) {
    u32 h = create();
    run(ctx(), mwPlyLinkStm, h, 1u);
    // The second link finds the handle already linked and does not call the SFD handle again.
    run(ctx(), mwPlyLinkStm, h, 1u);
    EXPECT_EQ(condition(sfd_of(h), 49), 1u);
    EXPECT_EQ(count(0x294868), 1u);
    run(ctx(), mwPlyLinkStm, h, 0u);
    EXPECT_EQ(MwPlayer::unlink_requested.get(ctx(), h), 1);
    // Clears the request by hand. The second unlink then finds the stream already unlinked and
    // must not ask again.
    MwPlayer::unlink_requested.set(ctx(), h, 0);
    run(ctx(), mwPlyLinkStm, h, 0u);
    EXPECT_EQ(MwPlayer::unlink_requested.get(ctx(), h), 0);
    // The seamless start links, restarts on the ring, starts the list and resets the input.
    forget_calls();
    run(ctx(), mwPlyStartSeamless, h);
    EXPECT_EQ(MwPlayer::linked.get(ctx(), h), 1);
    EXPECT_EQ(MwPlayer::input.get(ctx(), h), MwPlayer::ring_sj.get(ctx(), h));
    EXPECT_EQ(count(0x261DA0), 1u);
    EXPECT_EQ(count(0x00001020), 1u);  // the Sj fake's reset slot
    EXPECT_EQ(count(0x278B20), 2u);
}

TEST_F(MwPlayerTest, LoopStartsEnterOneFileAndSetTheLoopFlag) {
    u32 h = create();
    u32 name = mem(8);
    put_string(name, "L.SFD");
    run(ctx(), mwPlyStartFnameLp, h, name);
    // The old list is stopped, the file entered and the loop flag set before the list starts, so
    // playback begins with the flag in place.
    EXPECT_EQ(order({0x27C958, 0x261E08, 0x261BA0, 0x2622F8, 0x261DA0}), (std::vector<u32>{0x27C958, 0x261E08, 0x261BA0, 0x2622F8, 0x261DA0}));
    EXPECT_EQ(calls(0x2622F8)[0].arg(1), 1u);
    run(ctx(), mwPlyStartAfsLp, h, 3u, 44u);
    EXPECT_EQ(calls(0x27FFB8)[0].arg(2), 44u);
    run(ctx(), mwPlyStartFnameRangeLp, h, name, 10u, 20u);
    auto range = calls(0x261BC8);
    ASSERT_EQ(range.size(), 1u);
    EXPECT_EQ(range[0].arg(3), 10u);
    EXPECT_EQ(range[0].arg(4), 20u);
    forget_calls();
    run(ctx(), mwPlyReleaseLp, h);
    // Releasing the loop clears the flag and asks for the unlink; it does not stop playback
    // itself.
    EXPECT_EQ(calls(0x2622F8)[0].arg(1), 0u);
    EXPECT_EQ(MwPlayer::unlink_requested.get(ctx(), h), 1);
}

// The entries after a prologue use the frame their caller made and close it: the AFS loop start
// takes the handle and partition id from $s0 and $s1 (the file id from $a2) and puts back the
// registers its 32-byte frame keeps; the work-size wrapper fills the words of the caller's frame.
TEST_F(MwPlayerTest, EntriesAfterThePrologueUseAndCloseTheCallersFrame) {
    u32 h = create();
    // Builds the 32-byte frame by hand: saved $s0 at +0, $s1 at +8 and the return address at +16.
    // The saved values differ from the live ones, so a restore that is left out shows up.
    const u32 sp = (u32)reg(ctx(), SP), frame = sp - 32;
    st<u64>(ctx(), frame + 0, 0x5000);
    st<u64>(ctx(), frame + 8, 0x5001);
    st<u64>(ctx(), frame + 16, 0x00100010);
    set_reg(ctx(), SP, frame);
    set_reg(ctx(), S0, h);
    set_reg(ctx(), S1, 3);
    forget_calls();
    // The first two arguments are 0 on purpose: the handle and partition that arrive below can
    // then have come from $s0 and $s1 alone.
    call_ptr(ctx(), 0x00280090, 0x00100008u, 0u, 0u, 44u);
    auto entered = calls(0x27FFB8);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].arg(0), h);
    EXPECT_EQ(entered[0].arg(1), 3u);
    EXPECT_EQ(entered[0].arg(2), 44u);
    EXPECT_EQ(calls(0x2622F8)[0].arg(1), 1u);
    EXPECT_EQ((u32)reg(ctx(), SP), sp);
    EXPECT_EQ((u32)reg(ctx(), S0), 0x5000u);
    EXPECT_EQ((u32)reg(ctx(), S1), 0x5001u);
    EXPECT_EQ((u32)reg(ctx(), RA), 0x00100010u);

    // The first entry closed the frame, so the stack pointer is moved down again for the second.
    set_reg(ctx(), SP, frame);
    // The result is the sum of the three words written to the frame: 149988 + 40000 + 2048 =
    // 192036.
    EXPECT_EQ(call_ptr(ctx(), 0x00280500, 0x00100008u, frame), 192036u);
    EXPECT_EQ(ld<u32>(ctx(), frame), 149988u);
    EXPECT_EQ(ld<u32>(ctx(), frame + 4), 40000u);
    EXPECT_EQ(ld<u32>(ctx(), frame + 8), 2048u);
    EXPECT_EQ((u32)reg(ctx(), SP), sp);
}

TEST_F(MwPlayerTest, ListGettersAndTheFileNameOfAnEntry) {
    u32 h = create();
    // An empty list is an ordinary answer of 0 without a message, whereas a negative index is an
    // error and is reported.
    answer(0x261F60, 0);
    EXPECT_EQ(run(ctx(), mwPlyGetSlFname, h, 0u), 0u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(run(ctx(), mwPlyGetSlFname, h, (u32)-1), 0u);
    EXPECT_TRUE(reported(0x4B0EB0));
    // The name takes two steps: the index gives an entry id, 0x77, and that id gives the name's
    // address.
    answer(0x261F60, 2);
    answer(0x261F90, 0x77);
    answer(0x262020, 0x01C00000);
    EXPECT_EQ(run(ctx(), mwPlyGetSlFname, h, 1u), 0x01C00000u);
    EXPECT_EQ(calls(0x262020)[0].arg(1), 0x77u);
    answer(0x261F30, 3);
    EXPECT_EQ(run(ctx(), func_00280348, 0x01E10000u), 1u);
    answer(0x262250, 1234);
    u32 out = mem(4);
    run(ctx(), func_002803A0, h, out);
    EXPECT_EQ(ld<u32>(ctx(), out), 1234u);
}

TEST_F(MwPlayerTest, LoopStartFromMemoryFormatsItsSectorCount) {
    u32 h = create();
    put_string(mw_memory_name_format, "MEM:%08X:%d");
    std::vector<std::string> names;
    on(0x27C958, [&names, this](GuestContext* c) { names.push_back(text(arg<1>(c))); });
    // The size is rounded up to whole 2048-byte sectors: 2049 gives 2, 2048 gives 1 and 0 stays 0.
    for (u32 size : {2049u, 2048u, 0u}) run(ctx(), func_00280470, h, 0x00ABCDE0u, size);
    EXPECT_EQ(names, (std::vector<std::string>{"MEM:00ABCDE0:2", "MEM:00ABCDE0:1", "MEM:00ABCDE0:0"}));
}

// ---- User data and the conversion object ---------------------------------------------------------

TEST_F(MwPlayerTest, UserDataSearchWithAndWithoutATableBuffer) {
    u32 h = create(0);
    u32 ring = MwPlayer::compositor.get(ctx(), h);
    // The tags are read from guest memory, so they have to be written there before the first
    // search.
    put_string(mw_user_outer_tag, "OUTERTG");
    put_string(mw_user_outer_end, "OUTREND");
    put_string(mw_user_inner_tag, "INNERTG");
    put_string(mw_user_inner_end, "INNREND");
    // An empty ring: parsed, nothing found, the conversion object hears (0, 0).
    run(ctx(), func_0027F1B8, h);
    EXPECT_EQ(MwPlayer::user_parsed.get(ctx(), h), 1);
    EXPECT_EQ(calls(0x29AA88).back().arg(1), 0u);
    run(ctx(), func_0027F1B8, h);
    // The parsed mark stops a second search even though the first found nothing.
    EXPECT_EQ(count(0x29AA88), 1u);  // searched once
    // A chunk with an inner chunk: found inside the ring, the stream detached.
    std::vector<u8> data(80, 0);
    const char outer[] = "OUTERTG", inner[] = "INNERTG";
    for (int i = 0; i < 7; ++i) {
        data[i] = (u8)outer[i];
        data[16 + i] = (u8)inner[i];
    }
    // Both headers are 16 bytes with the content's size at +12. The outer chunk holds 40 bytes
    // from offset 16, and the inner chunk, whose header is at 16, holds 8 bytes from offset 32.
    data[12] = 40;
    data[16 + 12] = 8;
    sj_write(ring, data);
    run(ctx(), func_0027F210, h);
    u32 buffer = MwPlayer::compo_buffer.get(ctx(), h);
    EXPECT_EQ(MwPlayer::user_chunk.get(ctx(), h), buffer + 16);
    EXPECT_EQ(MwPlayer::user_chunk_size.get(ctx(), h), 40);
    EXPECT_EQ(calls(0x29AA88).back().arg(1), buffer + 32);
    EXPECT_EQ(calls(0x29AA88).back().arg(2), 8u);
    // A null ring detaches the stream, so new user data cannot overwrite the chunk while pointers
    // into the ring are in use.
    EXPECT_EQ(calls(0x297DE8).back().arg(2), 0u);
    // With a table buffer the chunk is copied there, kept within it, and the ring emptied.
    u32 table = mem(32);
    // A 32-byte table is accepted but reported as too small. The 40-byte chunk is then cut to 32
    // below.
    run(ctx(), func_0027F3A8, h, table, 32u);
    EXPECT_TRUE(reported(0x4B09E0));
    run(ctx(), func_0027F210, h);
    EXPECT_EQ(MwPlayer::user_chunk.get(ctx(), h), table);
    EXPECT_EQ(MwPlayer::user_chunk_size.get(ctx(), h), 32);
    EXPECT_EQ(bytes(table, 16), bytes(buffer + 16, 16));
    // Once the chunk has been copied out, the ring no longer has to keep it and is emptied.
    EXPECT_EQ(sj_count(ring, 1), 0u);
    u32 out = mem(8);
    run(ctx(), func_0027F540, h, out, out + 4);
    EXPECT_EQ(ld<u32>(ctx(), out), table);
    EXPECT_EQ(ld<u32>(ctx(), out + 4), 32u);
    messages.clear();
    // A table as large as the ring's buffer, 131072 bytes, can hold whatever arrives and brings no
    // message.
    run(ctx(), func_0027F3A8, h, table, 131072u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MwPlayerTest, ModeSeventeenHasNoUserDataRing) {
    u32 h = create(17);
    EXPECT_EQ(MwPlayer::compo_buffer.get(ctx(), h), 0u);
    // Without a ring these entries give 0 or return early, and neither the conversion object nor
    // the stream is called.
    EXPECT_EQ(run(ctx(), func_0027F108, h), 0u);
    EXPECT_EQ(run(ctx(), func_0027F4B0, h), 0u);
    run(ctx(), func_0027F210, h);
    run(ctx(), func_0027F188, h);
    EXPECT_EQ(count(0x29AA88), 0u);
    EXPECT_EQ(count(0x297DE8), 0u);
}

TEST_F(MwPlayerTest, ConversionEntriesReachTheConversionObject) {
    // Here h is still the fixture's own member. The handle declared on the next line hides it, so
    // this call has to come first.
    h.clobber_arguments_after_calls();  // the arguments are read before any callee can change them
    u32 h = create(17);
    u32 frm = mem(144);
    // The frame information has no picture address yet, so the table is refused before the
    // conversion object is reached.
    run(ctx(), MWSFD_MakeTblZ16, h, frm);
    EXPECT_TRUE(reported(0x4B0A58));
    EXPECT_EQ(count(0x29A480), 0u);
    MwFrameInfo::buffer.set(ctx(), frm, 0x01000000);
    run(ctx(), MWSFD_MakeTblZ32, h, frm);
    EXPECT_EQ(calls(0x29A4F8)[0].arg(0), 0x01E20000u);
    EXPECT_EQ(calls(0x27E628)[0].arg(1), frm);
    run(ctx(), MWSFD_MakeTblZ16, 0u, frm);
    EXPECT_TRUE(reported(0x4B0A28));
    run(ctx(), mwPlySetCnvBottomUp, h, 1u);
    EXPECT_EQ(calls(0x29AC78)[0].arg(1), 1u);
    answer(0x29AC80, 1);
    EXPECT_EQ(run(ctx(), mwPlyGetCnvBottomUp, h), 1u);
    EXPECT_EQ(run(ctx(), mwPlyGetCnvBottomUp, 0u), 0u);
    EXPECT_TRUE(reported(0x4B0B80));
    // Forwarders put the object first and pass the rest on.
    answer(0x29AF40, 0x66);
    EXPECT_EQ(run(ctx(), func_0027F950, h, 5u, 6u), 0x66u);
    auto f = calls(0x29AF40)[0];
    EXPECT_EQ(f.arg(0), 0x01E20000u);
    EXPECT_EQ(f.arg(2), 6u);
    run(ctx(), func_0027F620, h, 1u, 2u, 7u);
    // The last argument, 7, is not passed on: the callee gets 0 in its place.
    EXPECT_EQ(calls(0x29ABC0)[0].arg(3), 0u);
    // The composition type: given at creation (17) or taken from the stream (-1 gives 17).
    run(ctx(), func_0027FB68, h);
    EXPECT_EQ(calls(0x29A9C8)[0].arg(1), 17u);
    // A type given at creation is used as it stands, without asking the stream.
    EXPECT_EQ(count(0x27B2A0), 0u);
    u32 h0 = create(0);
    // A handle created with mode 0 asks the stream on each of these calls: 65 is recorded first
    // and then replaced by 17 when the answer is -1.
    answer(0x27B2A0, 65);
    run(ctx(), func_0027FB68, h0);
    EXPECT_EQ(MwPlayer::composition.get(ctx(), h0), 65);
    answer(0x27B2A0, (u32)-1);
    run(ctx(), func_0027FB68, h0);
    EXPECT_EQ(MwPlayer::composition.get(ctx(), h0), 17);
}

}  // namespace
}  // namespace sfd_test
