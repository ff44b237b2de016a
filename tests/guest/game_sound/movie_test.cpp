// The movie request layer over fakes of Sofdec and the engine's threads: the set-up at start,
// the wrapper and its creation parameters, the posted requests and their handlers, the direct
// operations, and the frame upload object.
#include "tests/guest/game_sound/gs_test.h"

namespace gs_test {
namespace {

using namespace guest;

// PLAYER is an object in guest memory whose first word points to PLAYER_OPS, a table of operation
// addresses. Guest code that calls an operation through the table lands on the OP_ fake in that
// slot, where the test can count it.
constexpr u32 PLAYER = 0x00A90000, PLAYER_OPS = 0x00A90100;
constexpr u32 OP_DECODE = 0x01F00700, OP_DESTROY = 0x01F00704, OP_STOP = 0x01F00708, OP_STATUS = 0x01F0070C,
              OP_PAUSE = 0x01F00710, OP_VOLUME = 0x01F00714;

// Puts the movie layer on top of a fake player, manager and message pool. Tests steer it through
// status_, paused_ and pool_ and read the effects from the recorded calls.
class MovieTest : public GameSoundTest {
protected:
    void SetUp() override {
        GameSoundTest::SetUp();
        st<u32>(ctx(), PLAYER, PLAYER_OPS);
        for (auto [slot, op] : {std::pair<u32, u32>{0x10, OP_DECODE}, {0x14, OP_DESTROY}, {0x1C, OP_STOP}, {0x20, OP_STATUS},
                                {0x28, OP_PAUSE}, {0x2C, OP_VOLUME}}) {
            st<u32>(ctx(), PLAYER_OPS + slot, op);
            fake(op);
        }
        // The behaviours capture this and read the members when called, so a test can change the
        // player's state between two operations without installing a new fake.
        on(OP_STATUS, [this](GuestContext*) { return status_; });
        on(0x0027C258, [this](GuestContext*) { return paused_; });
        on(k_calc_work, [](GuestContext*) { return 0x3000u; });
        on(k_create_sofdec, [](GuestContext*) { return PLAYER; });
        // Gives a 20-byte message node, or 0 when a test empties the pool. Node memory comes from
        // mem, so it is zeroed, and a request stays readable after it was posted.
        on(0x002A9A30, [this](GuestContext*) { return pool_ ? mem(20) : 0u; });
        // Stands in for the aligned buffer's constructor. It fills in the fields, since nothing
        // else would, and returns the object it was given. Start and block are the same address
        // because 0x00B80000 needs no adjusting.
        on(0x002AB430, [](GuestContext* c) {
            AlignedBuffer::start.set(c, arg<0>(c), 0x00B80000);
            AlignedBuffer::block.set(c, arg<0>(c), 0x00B80000);
            AlignedBuffer::vtable.set(c, arg<0>(c), 0x004DAD68);
            return arg<0>(c);
        });
        st<u32>(ctx(), 0x004DAD68 + 8, 0x01F00750);
        fake(0x01F00750);
        // Only the address matters to most tests: the memory at MANAGER stays zero, and posting is
        // seen through the recorded call.
        st<u32>(ctx(), gs_movie_manager_ptr, MANAGER);
    }
    // Constructs a wrapper for a 512 by 448 movie and then creates its player. The second step can
    // fail while the wrapper itself remains valid, which AFailedCreationLeavesNoPlayerToCall
    // depends on, so overrides of the creation fakes must be in place before this call.
    u32 new_wrapper() {
        u32 w = mem(MovieWrapper::size_of);
        u32 size = mem(8);
        st<s32>(ctx(), size, 512);
        st<s32>(ctx(), size + 4, 448);
        st<s32>(ctx(), gs_buffer_factor, 4);
        run(ctx(), func_0029F370, w, size, 8.0f);
        run(ctx(), func_0029F220, w, 0u);
        return w;
    }
    // In a recorded post, argument 0 is the manager and argument 1 the request.
    std::vector<Call> posts() { return calls_to(0x002AA9E0); }
    static constexpr u32 MANAGER = 0x00AA0000;
    u32 status_ = 0, paused_ = 0;
    bool pool_ = true;
};

TEST_F(MovieTest, TheSetUpAtStartCreatesOneManager) {
    // SetUp has already stored MANAGER here. Without the reset the set-up would find a manager and
    // create nothing, as the second run below shows.
    st<u32>(ctx(), gs_movie_manager_ptr, 0);
    on(0x002AAC90, [](GuestContext* c) { return arg<0>(c); });
    on(0x002AAB80, [](GuestContext*) { return 0x00AC0000u; });
    EXPECT_EQ(run(ctx(), func_0029E550, 0x00AD0000u, 59.94f), 1u);
    u32 m = ld<u32>(ctx(), gs_movie_manager_ptr);
    ASSERT_NE(m, 0u);
    auto base = calls_to(0x002AAC90);
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(base[0].a[1], 0x00AD0000u);
    EXPECT_EQ(base[0].a[2], 33u);
    EXPECT_EQ(base[0].a[3], 4096u);
    EXPECT_EQ(ld<u32>(ctx(), m), 0x004DA420u);
    EXPECT_EQ(ld<u32>(ctx(), m + 156), 0x004DA488u);
    EXPECT_EQ(ld_f(ctx(), m + 160), 59.94f);
    EXPECT_EQ(ld<u32>(ctx(), m + 164), 1u);
    EXPECT_EQ(ld<u32>(ctx(), m + 168), 1u);
    // The library set-up receives the address of the block inside the manager that starts with the
    // 59.94 rate and the two words of 1.
    EXPECT_EQ(calls_to(k_init_sfd)[0].a[0], m + 160);
    auto start = calls_to(0x002AAA70);
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].a[0], 0x00AC0000u);
    EXPECT_EQ(start[0].a[1], m);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0029E550, 0u, 59.94f), 0u);
    EXPECT_TRUE(calls_to(0x002AAA70).empty());
    // The call is made on the part of the manager at offset 32, yet 0x002AABF0 must receive the
    // start of the whole object, so the function has to take the 32 off again.
    run(ctx(), func_0029F730, m + 32, 0u);
    EXPECT_EQ(calls_to(0x0027BBE8).size(), 1u);
    EXPECT_EQ(calls_to(0x002AABF0)[0].a[0], m);
}

TEST_F(MovieTest, TheManagersThreadRunsAndDeletesEachRequest) {
    u32 r = mem(20), t = table({{0x08, 0x01F00720}, {0x0C, 0x01F00724}});
    fake(0x01F00720);
    fake(0x01F00724);
    st<u32>(ctx(), r, t);
    // The thread's loop has no end of its own, so the third fetch ends the process on purpose.
    // Reaching it proves that two requests were taken and that the loop came back after each. The
    // counter lives in the stored lambda and survives from call to call.
    on(0x002AA8F0, [r, n = 0](GuestContext* c) mutable -> u32 {
        if (++n > 2) fatal(c, "end of the test's requests");
        return r;
    });
    // The statement runs in a child process, so the calls it records are not visible here and only
    // the message can be checked.
    EXPECT_DEATH(run(ctx(), func_0029E4F0, MANAGER), "end of the test's requests");
}

TEST_F(MovieTest, TheWrapperAndItsCreationParameters) {
    u32 w = new_wrapper();
    // The 8.0f given to the constructor becomes 8000, that is, times 1000. The 4 is the buffer
    // factor that new_wrapper stored, 0x00B80000 the aligned buffer's start and 0x3000 the work
    // size that the k_calc_work fake answered.
    const s32 words[8] = {1, 8000, 512, 448, 3, 4, (s32)0x00B80000, 0x3000};
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ld<s32>(ctx(), w + 4 * i), words[i]) << i;
    for (u32 i = 8; i < 12; ++i) EXPECT_EQ(ld<s32>(ctx(), w + 4 * i), 0) << i;
    EXPECT_EQ(MovieWrapper::table.get(ctx(), w), 0x004DA4C8u);
    EXPECT_EQ(MovieWrapper::player.get(ctx(), w), PLAYER);
    EXPECT_EQ(calls_to(0x002AB430)[0].a[1], 0x3000u);
    EXPECT_EQ(run(ctx(), func_0029F2C0, w), 0x3000u);
    EXPECT_EQ(run(ctx(), func_0029F220, w, 0u), 0u) << "a player exists";
    EXPECT_EQ(calls_to(0x0010F6A0).size(), 1u) << "the creation held the semaphore";
}

TEST_F(MovieTest, AFailedCreationLeavesNoPlayerToCall) {
    on(k_create_sofdec, [](GuestContext*) { return 0u; });
    u32 w = new_wrapper();
    EXPECT_EQ(MovieWrapper::player.get(ctx(), w), 0u);
    EXPECT_EQ(run(ctx(), func_0029F220, mem(72), 0u), 0u);
    g_calls.clear();
    // The wrapper has no player, so the operations must return before they ask for a status: a
    // call through a null player would go through whatever lies at address 0.
    for (GuestFunction op : {func_0029EFC0, func_0029EE00, func_0029ECF0, func_0029EC70}) run(ctx(), op, w);
    run(ctx(), func_0029EBF0, w, 0.5f);
    run(ctx(), func_0029EF10, w, 1u);
    run(ctx(), func_0029F2D0, w, 0u);
    EXPECT_TRUE(calls_to(OP_STATUS).empty());
    EXPECT_TRUE(calls_to(OP_DESTROY).empty());
    EXPECT_TRUE(posts().empty());
}

TEST_F(MovieTest, Volume) {
    u32 w = new_wrapper();
    // The level is 960 * v - 960 with v first limited to 0..1: 0.25 gives 240 - 960 = -720, 1.2
    // counts as 1 and gives 0, and -0.3 counts as 0 and gives -960.
    for (auto [v, level] : {std::pair<f32, s32>{0.5f, -480}, {0.25f, -720}, {1.2f, 0}, {-0.3f, -960}, {0.0f, -960}, {1.0f, 0}}) {
        run(ctx(), func_0029EBF0, w, v);
        EXPECT_EQ((s32)calls_to(OP_VOLUME).back().a[1], level) << v;
    }
}

// Runs three operations against chosen play states. A start at status 0 posts to the manager's
// interface at 144. A start at status 2 while paused posts the same request as a pause does, to
// the interface at 152, because that handler toggles. A stop goes to 148.
TEST_F(MovieTest, PostingFollowsThePlayState) {
    u32 w = new_wrapper();
    struct Case {
        GuestFunction op;
        u32 status, paused;
        u32 table;  // 0: nothing posted
        u32 target;
    } cases[] = {
        {func_0029EFC0, 0, 0, 0x004DA520, 144}, {func_0029EFC0, 1, 0, 0, 0}, {func_0029EFC0, 2, 1, 0x004DA500, 152},
        {func_0029EFC0, 3, 0, 0, 0},            {func_0029EE00, 2, 0, 0x004DA500, 152}, {func_0029EE00, 2, 1, 0, 0},
        {func_0029EE00, 0, 0, 0, 0},            {func_0029ECF0, 0, 0, 0, 0},  {func_0029ECF0, 4, 0, 0x004DA510, 148},
    };
    for (const Case& k : cases) {
        g_calls.clear();
        status_ = k.status;
        paused_ = k.paused;
        // The count is not reset between cases, so each posted request is measured against the
        // value just before it.
        s32 before = MovieWrapper::outstanding.get(ctx(), w);
        run(ctx(), k.op, w);
        auto p = posts();
        if (k.table == 0) {
            EXPECT_TRUE(p.empty()) << k.status;
            continue;
        }
        ASSERT_EQ(p.size(), 1u) << k.status;
        EXPECT_EQ(p[0].a[0], MANAGER);
        u32 r = p[0].a[1];
        EXPECT_EQ(ld<u32>(ctx(), r), k.table);
        EXPECT_EQ(EngineMessage::target.get(ctx(), r), MANAGER + k.target);
        EXPECT_EQ(ld<u32>(ctx(), r + 12), 32u);
        EXPECT_EQ(EngineMessage::argument.get(ctx(), r), w);
        EXPECT_EQ(MovieWrapper::outstanding.get(ctx(), w), before + 1);
    }
    g_calls.clear();
    st<u32>(ctx(), gs_movie_manager_ptr, 0);
    status_ = 0;
    run(ctx(), func_0029EFC0, w);
    EXPECT_TRUE(posts().empty()) << "no manager, no post";
    st<u32>(ctx(), gs_movie_manager_ptr, MANAGER);
    // The manager is back in place by now, so the empty pool alone must prevent the post.
    pool_ = false;
    run(ctx(), func_0029EFC0, w);
    EXPECT_TRUE(posts().empty()) << "no pool node, no post";
}

TEST_F(MovieTest, FrameFetchAndTheDecodeLimit) {
    u32 w = new_wrapper();
    u32 record = mem(MovieFrameRecord::size_of);
    status_ = 1;
    // The even field: no frame is taken; decoding is requested while at most 4 are outstanding.
    MovieWrapper::outstanding.set(ctx(), w, 4);
    // With 4 outstanding the request is still allowed and raises the count to 5, which makes the
    // next call post nothing.
    EXPECT_EQ(run(ctx(), func_0029EAA0, w, record), 0u);
    EXPECT_TRUE(calls_to(k_get_frame).empty());
    EXPECT_EQ(posts().size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), posts()[0].a[1]), 0x004DA4F0u);
    g_calls.clear();
    EXPECT_EQ(run(ctx(), func_0029EAA0, w, record), 0u);
    EXPECT_TRUE(posts().empty()) << "five outstanding";
    EXPECT_EQ(run(ctx(), func_0029ECE0, w), 0u);
    MovieWrapper::outstanding.set(ctx(), w, 0);
    EXPECT_EQ(run(ctx(), func_0029ECE0, w), 1u);
    run(ctx(), func_0029EA60, w, record);
    EXPECT_TRUE(calls_to(k_release_frame).empty()) << "no frame to release";
    // A nonzero image is what marks the record as holding a frame to give back.
    MovieFrameRecord::image.set(ctx(), record, 0x00B00000);
    run(ctx(), func_0029EA60, w, record);
    EXPECT_EQ(calls_to(k_release_frame)[0].a[1], record);
}

TEST_F(MovieTest, RequestsRunTheirHandlersAndCountDown) {
    u32 w = new_wrapper();
    // A start request through the manager's start interface.
    u32 iface = MANAGER + 144;
    // The request calls its target through slot 12 of the interface's table. The test fills that
    // slot with the address of the real start handler, so the request runs the folder's own code
    // and not a fake.
    st<u32>(ctx(), iface, 0x004DA458);
    st<u32>(ctx(), 0x004DA458 + 12, 0x0029F760);
    status_ = 0;
    run(ctx(), func_0029EFC0, w);
    u32 r = posts()[0].a[1];
    EXPECT_EQ(run(ctx(), func_0029F690, r), 1u);
    EXPECT_EQ(calls_to(k_start_seamless)[0].a[0], PLAYER);
    EXPECT_EQ(calls_to(k_release_seamless).size(), 1u) << "loop flag 0: the link is released";
    // Enters the same guest function 0x20 bytes in, where the request's deletion starts, with 1 as
    // its second argument. The outstanding count is checked only after the run and the deletion,
    // and the node goes back with its size of 20.
    call_at(ctx(), func_0029F690, 0x0029F690 + 0x20, 0x00100008u, r, 1u);
    EXPECT_EQ(MovieWrapper::outstanding.get(ctx(), w), 0);
    EXPECT_EQ(calls_to(0x002A9C30)[0].a[1], 0u);
    EXPECT_EQ(calls_to(0x002A99F0)[0].a[1], 20u);
    // The stop handler resets the wrapper's request state.
    MovieWrapper::outstanding.set(ctx(), w, 3);
    MovieWrapper::loop.set(ctx(), w, 1);
    // Stopping puts the outstanding count at 0 outright, from 3 here, and does not count down by
    // one. It also clears the loop flag and ends any pause.
    EXPECT_EQ(run(ctx(), func_0029E430, MANAGER, w), 1u);
    EXPECT_EQ(calls_to(OP_STOP).size(), 1u);
    EXPECT_EQ(calls_to(OP_PAUSE).back().a[1], 0u);
    EXPECT_EQ(MovieWrapper::outstanding.get(ctx(), w), 0);
    EXPECT_EQ(MovieWrapper::loop.get(ctx(), w), 0u);
    paused_ = 0;
    // The pause handler asks the player for its state and sends the opposite: not paused sends 1,
    // paused sends 0. This entry takes the interface at offset 152, while the next call passes the
    // manager itself.
    run(ctx(), func_0029F7A0, MANAGER + 152, w);
    EXPECT_EQ(calls_to(OP_PAUSE).back().a[1], 1u);
    paused_ = 1;
    run(ctx(), func_0029E3E0, MANAGER, w);
    EXPECT_EQ(calls_to(OP_PAUSE).back().a[1], 0u);
    // The handler's result is 1 although the decode operation answers 7, so the player's answer is
    // not passed on.
    on(OP_DECODE, [](GuestContext*) { return 7u; });
    EXPECT_EQ(run(ctx(), func_0029F7C0, MANAGER + 156, w), 1u);
    EXPECT_EQ(run(ctx(), func_0029F750, MANAGER + 144), MANAGER);
}

TEST_F(MovieTest, TheLoopSwitch) {
    u32 w = new_wrapper();
    status_ = 2;
    run(ctx(), func_0029EF10, w, 1u);
    EXPECT_TRUE(calls_to(k_set_loop).empty()) << "switching on while playing does nothing";
    MovieWrapper::loop.set(ctx(), w, 1);
    // Unlike switching on, switching off is allowed during play. It clears the player's flag,
    // releases the seamless link and then leaves the wrapper's own flag at 0.
    run(ctx(), func_0029EF10, w, 0u);
    EXPECT_EQ(calls_to(k_set_loop)[0].a[1], 0u);
    EXPECT_EQ(calls_to(k_release_seamless).size(), 1u);
    EXPECT_EQ(MovieWrapper::loop.get(ctx(), w), 0u);
    status_ = 0;
    // A flag of 0x101 must reach both the player and the wrapper as plain 1.
    run(ctx(), func_0029EF10, w, 0x101u);
    EXPECT_EQ(calls_to(k_set_loop)[1].a[1], 1u);
    EXPECT_EQ(MovieWrapper::loop.get(ctx(), w), 1u);
    // The loop flag is still 1 from the step before, so it is the status of 3 that stops the
    // switch here.
    status_ = 3;
    g_calls.clear();
    run(ctx(), func_0029EF10, w, 0u);
    EXPECT_TRUE(calls_to(k_set_loop).empty());
    EXPECT_EQ(run(ctx(), func_0029EC70, w), 0u);
    status_ = 1;
    paused_ = 0;
    EXPECT_EQ(run(ctx(), func_0029EC70, w), 1u);
}

TEST_F(MovieTest, FileEntryBySourceKind) {
    u32 w = new_wrapper();
    u32 s = mem(12), t = table({{0x0C, 0x01F00730}, {0x10, 0x01F00734}});
    st<u32>(ctx(), s + 8, t);
    fake(0x01F00730, [](GuestContext*) { return 1u; });
    // For kind 1 this word is packed: 0x902 splits into 2 from the low byte and 9 from the bits
    // above it. For kind 0 the same word is passed on whole as the name argument.
    fake(0x01F00734, [](GuestContext*) { return (9u << 8) | 2u; });
    run(ctx(), func_0029F150, w, s);
    EXPECT_EQ(calls_to(k_entry_afs)[0].a[1], 2u);
    EXPECT_EQ(calls_to(k_entry_afs)[0].a[2], 9u);
    on(0x01F00730, [](GuestContext*) { return 0u; });
    run(ctx(), func_0029F150, w, s);
    EXPECT_EQ(calls_to(k_entry_fname)[0].a[1], (9u << 8) | 2u);
}

// ---- The frame upload object -------------------------------------------------------------------

TEST_F(MovieTest, FrameStripsUploadOncePerSetUp) {
    u32 target = mem(28), gs_block = mem(20);
    st<u32>(ctx(), target, gs_block);
    // The upload expects this value in units of 64, so 0x1000 becomes 64, and the width of 512
    // below corresponds to the 8 it is checked against.
    st<u32>(ctx(), gs_block + 12, 0x1000);
    st<s32>(ctx(), target + 8, 512);
    u32 draw = mem(MovieFrameDraw::size_of);
    run(ctx(), func_0029EA10, draw, target);
    EXPECT_EQ(ld<u32>(ctx(), draw + 8), 0x004DA4B0u);
    u32 record = mem(MovieFrameRecord::size_of);
    run(ctx(), func_0029E7D0, draw, record);
    EXPECT_TRUE(calls_to(0x002B09B0).empty()) << "no image";
    // The array constructor's result lies 16 bytes into the block, which is why the allocation
    // checked below is 4 * 128 + 16 = 528 bytes.
    on(0x00102580, [](GuestContext* c) { return arg<0>(c) + 16; });
    std::vector<std::vector<u32>> strips;
    on(0x002B09B0, [&](GuestContext* c) {
        // The rectangle is passed by address, so its four words are copied during the call, before
        // the caller can use that memory again.
        u32 rect = arg<5>(c);
        strips.push_back({arg<1>(c), arg<2>(c), arg<3>(c), arg<4>(c), ld<u32>(c, rect), ld<u32>(c, rect + 4),
                          ld<u32>(c, rect + 8), ld<u32>(c, rect + 12)});
        return 0u;
    });
    MovieFrameRecord::image.set(ctx(), record, 0x00B00000);
    MovieFrameRecord::width.set(ctx(), record, 512);
    MovieFrameRecord::height.set(ctx(), record, 448);
    MovieFrameRecord::strips.set(ctx(), record, 4);
    run(ctx(), func_0029E7D0, draw, record);
    ASSERT_EQ(strips.size(), 4u);
    // A strip is 128 pixels wide and 448 high, and the source moves on by 128 * 448 * 4 = 229376
    // bytes for each one, while the target moves right by 128.
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(strips[i], (std::vector<u32>{0x00B00000 + 229376 * i, 0x1000 >> 6, 8, 0, 128 * i, 0, 128, 448})) << i;
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 4u * 128 + 16);
    // Each packet's send, once.
    u32 packets = MovieFrameDraw::packets.get(ctx(), draw);
    u32 vt = table({{0x10, 0x01F00740}});
    fake(0x01F00740);
    // The faked packet set-up builds no packets, so the test gives each 128-byte packet a table at
    // offset 8 for the send to call through.
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx(), packets + 128 * i + 8, vt);
    run(ctx(), func_0029E750, draw, 0x00B40000u);
    EXPECT_EQ(calls_to(0x01F00740).size(), 4u);
    // A pending count of -1 marks a set-up that was already sent. It differs from 0, which the
    // strip count of 0 below leaves behind.
    EXPECT_EQ(MovieFrameDraw::pending.get(ctx(), draw), -1);
    run(ctx(), func_0029E750, draw, 0x00B40000u);
    EXPECT_EQ(calls_to(0x01F00740).size(), 4u) << "nothing without a new set-up";
    // A smaller set-up keeps the array and sends its own count; a padded height for 450 rows.
    MovieFrameRecord::strips.set(ctx(), record, 2);
    MovieFrameRecord::height.set(ctx(), record, 450);
    strips.clear();
    run(ctx(), func_0029E7D0, draw, record);
    // Still one allocation: two strips fit in the array made for four. The send total then grows
    // from 4 to 6, so the count comes from the latest set-up and not from the array's size.
    EXPECT_EQ(calls_to(0x00100530).size(), 1u);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[1][7], 468u);
    run(ctx(), func_0029E750, draw, 0x00B40000u);
    EXPECT_EQ(calls_to(0x01F00740).size(), 6u);
    MovieFrameRecord::strips.set(ctx(), record, 0);
    run(ctx(), func_0029E7D0, draw, record);
    EXPECT_EQ(MovieFrameDraw::pending.get(ctx(), draw), 0);
    run(ctx(), func_0029E750, draw, 0x00B40000u);
    EXPECT_EQ(calls_to(0x01F00740).size(), 6u);
    run(ctx(), func_0029E990, draw, 0u);
    EXPECT_EQ(calls_to(0x001022C0)[0].a[1], 0x002B0B60u);
    EXPECT_EQ(calls_to(0x002AD460).size(), 1u);
}

TEST_F(MovieTest, TheFrameRecord) {
    u32 r = mem(MovieFrameRecord::size_of);
    EXPECT_EQ(run(ctx(), func_0029F490, r), r);
    EXPECT_EQ(MovieFrameRecord::table.get(ctx(), r), 0x004DA4D8u);
    // The 1 asks the destructor to free the record as well, so its address must reach the free
    // function.
    run(ctx(), func_0029F440, r, 1u);
    EXPECT_EQ(calls_to(0x001004B0)[0].a[0], r);
}

}  // namespace
}  // namespace gs_test
