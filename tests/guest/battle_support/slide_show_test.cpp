// The slide show over a synthetic script: set-up, the first picture, the script's pictures and
// waits, START skipping to the next skip mark, the end; the frame set's file and its Japanese
// variant.
#include "tests/guest/battle_support/bs_functions.h"
#include "tests/guest/frame_core/fc_fixture.h"
#include "tests/guest/frame_core/fc_functions.h"

namespace guest {
GUEST_DECLARE_EU(func_002407A0);
GUEST_DECLARE_EU(func_0023FE70);
GUEST_DECLARE2(func_00240800, 0x00240800, 0x00243720);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

// Command words 0 to 9 and the bodies they select; the argument-carrying ones skip an argument.
const u32 k_bodies[10] = {0x310, 0x360, 0x370, 0x3A8, 0x3F0, 0x410, 0x460, 0x4B0, 0x500, 0x550};
constexpr u32 SHOW = 3, WAIT = 4, FADE = 5, ALLOW = 2, END = 10;

u32 g_record;
// The frame set's set-up slot: its picture record.
void frames_setup(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    SlideFrameSet::pictures.set(ctx, arg<0>(ctx), g_record);
}

class SlideShow : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x0014E400u, 0x0014E280u, 0x0014E7A0u, 0x0014E900u, 0x0014CEA0u, 0x00162D00u, 0x00162CF0u, 0x00162CE0u,
                      0x00162CD0u, 0x00178800u, 0x00178760u, 0x0030D290u, 0x0030D1B0u, 0x0030CCB0u, 0x0030D170u, 0x0030D140u,
                      0x00321210u, 0x003217E0u, 0x00321630u, 0x00310300u, 0x001B8300u, 0x001B76E0u, 0x001B72D0u})
            fake(a, recording_fake);
        GuestContext* c = ctx();
        for (u32 w = 0; w < 10; ++w) {
            st<u32>(c, slide_commands + 4 * w, 0x0023FE70 + k_bodies[w]);
            st<u32>(c, slide_skips + 4 * w, 0x0023FE70 + (w >= 3 ? 0x2F8 : 0x2B0));
        }
        st_f(c, 0x00523A10, 1.0f);
        u32 system = mem(SystemObject::size), table = mem(SystemTaskTable::size);
        pad = mem(0x300);
        st<u32>(c, system_object_ptr, system);
        SystemObject::task_table.set(c, system, table);
        SystemTaskTable::pad_task.set(c, table, pad);
        st<u16>(c, 0x005000E4, 2);  // the European variant
        t = mem(SlideShowTask::size);
        run(c, func_002407A0, t);
        st<u32>(c, t + 88, class_table(1));
        // On the frame core's scheduler, as the flow's child tasks are.
        class_slots(SlideShowTask::vt_task, 6);
        u32 scheduler = mem(TaskScheduler::size);
        run(c, func_0013AA00, scheduler);
        run(c, func_0013A900, scheduler, 96u);
        run(c, func_0013A4F0, scheduler, t);
        root = object(32, 16, 2);
        SlideShowTask::root.set(c, t, root);
        class_slots(SlideFrameSet::vt_set, 3);
        class_slots(0x004C8A90, 5);  // the RootObject class
        // The pictures: 64-byte frames, frame n of width 100 + n and height 50.
        frames = mem(64 * 8);
        for (u32 n = 0; n < 8; ++n) {
            st<u16>(c, frames + 64 * n + 52, (u16)(100 + n));
            st<u16>(c, frames + 64 * n + 54, 50);
        }
        record = mem(8);
        st<u32>(c, record, frames);
        g_record = record;
        fake(slot_fn(3, 24), frames_setup);
    }
    void script(std::vector<u32> words) {
        for (u32 i = 0; i < words.size(); ++i) st<u32>(ctx(), slide_script_other + 4 * i, words[i]);
    }
    void step() { run(ctx(), func_0023FE70, t); }
    f32 element_x() { return ld_f(ctx(), t + 80 + 32); }
    u32 pad = 0, t = 0, root = 0, frames = 0, record = 0;
};

TEST_F(SlideShow, PicturesWaitsAndTheEnd) {
    script({SHOW, 3, 0, SHOW, 5, WAIT, 30, END});
    step();  // set-up and the first picture
    EXPECT_EQ(SlideShowTask::step.get(ctx(), t), 256);
    // The sprite-control object's parts that its (faked) constructors would have linked.
    u32 p = SlideShowTask::sprites.get(ctx(), t);
    st<u32>(ctx(), p + 444, p + 720);
    st<u32>(ctx(), p + 88, class_table(4));
    EXPECT_EQ(element_x(), 256.0f - 50.0f);
    EXPECT_EQ(SlideShowTask::channel.get(ctx(), t), -1);
    step();  // the script starts: two pictures in one call, then the wait
    EXPECT_EQ(SlideShowTask::step.get(ctx(), t), 257);
    EXPECT_EQ(ld<u32>(ctx(), t + 80 + 160), frames + 64 * 5);
    EXPECT_EQ(element_x(), 256.0f - 52.5f);
    EXPECT_EQ(ld_f(ctx(), t + 80 + 36), 224.0f - 25.0f);
    for (u32 i = 0; i < 30; ++i) step();
    EXPECT_EQ(SlideShowTask::timer.get(ctx(), t), 0.0f);
    EXPECT_EQ(SlideShowTask::step.get(ctx(), t), 257);
    step();
    EXPECT_EQ(SlideShowTask::step.get(ctx(), t), 0xFF00);
    step();  // the wind-down: everything asked to finish, then the wait for it
    EXPECT_EQ(SlideShowTask::step.get(ctx(), t), 0xFF01);
    EXPECT_EQ(count_of(0x0030D170), 1u);

    // Done when the picture, the fade and the streams say so: the task ends.
    g_result[slot_fn(2, 24)] = 1;
    g_result[0x0030D140] = 1;
    g_result[0x001B72D0] = 1;
    g_freed.clear();
    step();
    EXPECT_EQ(SlideShowTask::sprites.get(ctx(), t), 0u);
    EXPECT_EQ(SlideShowTask::frames.get(ctx(), t), 0u);
    EXPECT_EQ(g_freed.size(), 1u);
    EXPECT_EQ(ld<u32>(ctx(), t + 48), 4u);  // the frame core's end of the task
}

TEST_F(SlideShow, StartSkipsToTheNextSkipMarkUnlessForbidden) {
    script({WAIT, 60, FADE, 90, SHOW, 1, 12345, ALLOW, SHOW, 6, WAIT, 10, END});
    step();
    step();
    EXPECT_EQ(SlideShowTask::timer.get(ctx(), t), 60.0f);
    st<u16>(ctx(), pad + 68, pad_start);  // START pressed on port 0
    step();  // the scan passes the fade, the picture and the stray word, stops at ALLOW
    EXPECT_EQ(count_of(0x0030CCB0), 0u);
    EXPECT_EQ(ld<u32>(ctx(), t + 80 + 160), frames + 64 * 6);
    EXPECT_EQ(SlideShowTask::timer.get(ctx(), t), 10.0f);

    // Forbidden: the wait runs out normally.
    script({1, WAIT, 3, FADE, 90, END});
    SlideShowTask::script.set(ctx(), t, slide_script_other);
    SlideShowTask::timer.set(ctx(), t, 0.0f);
    step();
    EXPECT_EQ(SlideShowTask::timer.get(ctx(), t), 3.0f);
    step();
    EXPECT_EQ(SlideShowTask::timer.get(ctx(), t), 2.0f);
    step();
    step();
    step();  // the fade: 1.5 seconds and a 90-frame wait
    auto fade = calls_to(0x0030CCB0);
    ASSERT_EQ(fade.size(), 1u);
    EXPECT_EQ(fade[0].a[1], 256u);
    EXPECT_EQ(fade[0].f[0], 1.5f);
    EXPECT_EQ(SlideShowTask::timer.get(ctx(), t), 90.0f);
}

TEST_F(SlideShow, SetUpWithoutItsMembersEndsThroughTheFatalDump) {
    struct Case {
        u32 bytes;
        const char* message;
    };
    for (const Case& k : {Case{768, "sprite control.*768 bytes"}, Case{28, "frame set.*28 bytes"}}) {
        g_fail_bytes = k.bytes;
        EXPECT_DEATH(step(), k.message);
    }
}

TEST_F(SlideShow, FrameSetFileOfEachRelease) {
    u32 r = mem(SlideFrameSet::size);
    run(ctx(), func_00240800, r, 7u);
    EXPECT_EQ(calls_to(0x00321630).back().a[1], 12605u);
    EXPECT_EQ(SlideFrameSet::owner.get(ctx(), r), 7u);
    // The Japanese variant runs in the Japanese release; the resource slots it calls next have no
    // Japanese address in this build yet, so the call ends in the fatal dump naming them.
    use_japanese();
    EXPECT_DEATH(run(ctx(), func_00240800, r, 7u), "func_003217E0.*func_00243720");
}

}  // namespace
