// The memory-card task: set-up, waiting for the package, the caption, the wait time and the flow
// dispatch, the message window, the release and the window's destructor, over fakes.
#include "tests/guest/save_data/save_flow_fixture.h"

namespace save_data_test {
namespace {

// Logs the call and fills the view's two fields, the data's base at +24 and its offset table,
// eight bytes in, at +20. The caption test needs both: the address it expects, caption_data +
// 0x40, comes from an offset that lies in that table.
void attach_fake(GuestContext* ctx, u32) {
    log_call(ctx, 0x001569F0);
    u32 view = arg<0>(ctx), data = arg<1>(ctx);
    st<u32>(ctx, view + 24, data);
    st<u32>(ctx, view + 20, data + 8);
}

class SaveFlowObjectTest : public SaveFlowTest {
protected:
    // The base SetUp runs first because it zeroes the flow's memory; a package_vptr stored before
    // it would be wiped. The five slots log and answer 0 until a test scripts something else.
    void SetUp() override {
        SaveFlowTest::SetUp();
        SaveFlow::package_vptr.set(ctx(), flow(), vtable<0, 12, 20, 24, 28, 32>("package"));
        add_logged<0x0012FE10>("open socket");
    }
};

// The set-up asks slot 32 for a size, allocates that many bytes with the array allocator and hands
// the block to slot 20, so the test follows 5000 and then the buffer's address from call to call.
TEST_F(SaveFlowObjectTest, TheSetUpOpensTheCardAndStartsReadingThePackage) {
    g_default[slot(0, 32)] = 5000;  // the package file's size
    // A stale 7 makes the later check for 0 count: the fixture's zeroed memory would read 0 even
    // if the set-up never wrote the step.
    SaveFlow::step.set(ctx(), flow(), 7);
    call(ctx(), func_002D9D90, 0u, flow());
    EXPECT_EQ(MemcardWork::state.get(ctx(), flow() + 60), MemcardWork::open);
    ASSERT_EQ(calls_to(slot(0, 12)).size(), 1u);
    EXPECT_EQ(calls_to(slot(0, 12))[0].a[1], 12592u);
    ASSERT_EQ(calls_to(0x00100530).size(), 1u);
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 5000u);
    u32 buffer = SaveFlow::package_buffer.get(ctx(), flow());
    ASSERT_EQ(calls_to(slot(0, 20)).size(), 1u);
    EXPECT_EQ(calls_to(slot(0, 20))[0].a[1], buffer);
    EXPECT_EQ(calls_to(slot(0, 20))[0].a[2], 0u);
    for (u32 off : {1272u, 1274u, 1276u, 1284u, 1290u}) EXPECT_EQ(ld<u16>(ctx(), flow() + off), 0xFFFFu) << off;
    EXPECT_EQ(SaveFlow::step.get(ctx(), flow()), 0u);
    EXPECT_EQ(SaveFlow::wait.get(ctx(), flow()), 0.0f);
}

// Two calls of the same step: the first finds slot 24 answering 1 and must leave step, slot 28 and
// the heap alone. The second builds the caption and moves the step to 1.
TEST_F(SaveFlowObjectTest, TheBeginStepWaitsForThePackageThenBuildsTheCaption) {
    // Called for its effect on guest memory, not for its result: the constructor fake below stores
    // this table's address itself.
    vtable<1, 172, 188>("caption");
    h.add(0x001569F0, attach_fake, "attach");
    add_logged<0x00157630>("archive file");
    add_logged<0x00156AD0>("reset");
    add_logged<0x001575C0>("destroy");
    add_logged<0x002BB420>("caption widget");
    add_logged<0x0022ACB0>("text entry");
    h.add(0x002BB8B0, +[](GuestContext* ctx, u32) {
        log_call(ctx, 0x002BB8B0);
        // The caption keeps its vtable pointer at +768. Unless the constructor fake stores one,
        // the calls to slots 172 and 188 have no table to go through.
        st<u32>(ctx, arg<0>(ctx) + 768, kVtables + 0x400);
    }, "caption constructor");
    g_default[0x0022ACB0] = 0x00643800;
    // The package: entry 1 is the caption data, itself a package whose entry 2 serves variant 2.
    const u32 pkg = 0x00660000, caption_data = pkg + 0x100;
    SaveFlow::package_offsets.set(ctx(), flow(), pkg + 8);
    SaveFlow::package_base.set(ctx(), flow(), pkg);
    // Entry 1's offset is the second word of the table at pkg + 8, hence pkg + 12; base plus 0x100
    // gives caption_data.
    st<u32>(ctx(), pkg + 12, 0x100);
    // The same sum one level down: the inner table starts at caption_data + 8 and entry 2 is 8
    // bytes further. The halfword 2 stored next selects it, which gives the caption_data + 0x40
    // expected below.
    st<u32>(ctx(), caption_data + 8 + 8, 0x40);
    st<u16>(ctx(), 0x005000E4, 2);
    st_f(ctx(), 0x004B2790, 11.0f);
    st_f(ctx(), 0x004B2774, 22.0f);

    // One queued answer serves the first call only. The second finds the queue empty and gets the
    // default 0, which lets the step go on.
    g_answers[slot(0, 24)] = {1};  // still reading
    call(ctx(), func_002D9C50, 0u, flow());
    EXPECT_EQ(SaveFlow::step.get(ctx(), flow()), 0u);
    EXPECT_TRUE(calls_to(slot(0, 28)).empty());
    EXPECT_TRUE(calls_to(0x00100670).empty());

    call(ctx(), func_002D9C50, 0u, flow());
    EXPECT_EQ(SaveFlow::step.get(ctx(), flow()), 1u);
    EXPECT_EQ(calls_to(slot(0, 28)).size(), 1u);
    u32 cell = SaveFlow::caption_cell.get(ctx(), flow()), caption = SaveFlow::caption.get(ctx(), flow());
    EXPECT_EQ(ld<u32>(ctx(), cell), caption_data);
    EXPECT_EQ(calls_to(0x002BB8B0)[0].a[1], 1u);
    // Index 1 is the second allocation, the caption object; the first is the small cell that holds
    // the caption data's address.
    EXPECT_EQ(calls_to(0x00100670)[1].a[0], 976u);
    EXPECT_EQ(calls_to(0x001569F0)[0].a[1], caption_data);
    EXPECT_EQ(calls_to(0x001575C0)[0].a[1], 0u);
    ASSERT_EQ(calls_to(0x002BB420).size(), 1u);
    const LoggedCall w = calls_to(0x002BB420)[0];
    EXPECT_EQ(w.a[0], caption);
    EXPECT_EQ(ld_f(ctx(), w.a[1]), 11.0f);
    EXPECT_EQ(ld_f(ctx(), w.a[2] + 4), 22.0f);
    EXPECT_EQ(w.a[3], 1u);
    EXPECT_EQ(w.a[4], 0x00643800u);
    EXPECT_EQ(w.a[5], caption_data + 0x40);
    EXPECT_EQ(calls_to(0x0022ACB0)[0].a[0], 0x00643000u);
    EXPECT_EQ(calls_to(slot(1, 188))[0].a[1], flow() + 1290);
    EXPECT_EQ(calls_to(slot(1, 172))[0].a[1], kScene + 672);
    EXPECT_EQ(ld<u32>(ctx(), caption + 776), 78u);
}

// The entry and exit flow shows which frames run a flow: from state 0x60 without a card
// operation it goes on to 0x70. The card flows' own tests run each mode through this step.
TEST_F(SaveFlowObjectTest, TheRunStepCountsTheWaitDownThenRunsTheSelectedFlow) {
    // Each call takes the 1.5 stored at 0x00523A10 off the wait: 2.0, then 0.5, then -1.0. The
    // frame that goes below zero still runs no flow, so the state moves only on the third call.
    SaveFlow::step.set(ctx(), flow(), 1);
    SaveFlow::mode.set(ctx(), flow(), 4);
    SaveFlow::operation.set(ctx(), flow(), 2);
    SaveFlow::flow_state.set(ctx(), flow(), 0x60);
    st_f(ctx(), 0x00523A10, 1.5f);
    SaveFlow::wait.set(ctx(), flow(), 2.0f);
    call(ctx(), func_002D9C50, 0u, flow());
    EXPECT_EQ(SaveFlow::wait.get(ctx(), flow()), 0.5f);
    call(ctx(), func_002D9C50, 0u, flow());
    EXPECT_EQ(SaveFlow::wait.get(ctx(), flow()), -1.0f);  // the remainder stays
    EXPECT_EQ(SaveFlow::flow_state.get(ctx(), flow()), 0x60u);
    call(ctx(), func_002D9C50, 0u, flow());
    EXPECT_EQ(SaveFlow::flow_state.get(ctx(), flow()), 0x70u);
    // Modes outside the five run nothing.
    for (u16 mode : {5, 0xFFFF}) {
        // 5 is the first value past modes 0 to 4, and 0xFFFF would be -1 if read as signed, so
        // both ends of the range are tried.
        SaveFlow::mode.set(ctx(), flow(), mode);
        // Put back each time because the run above left 0x70, which would hide whether this mode
        // ran the flow.
        SaveFlow::flow_state.set(ctx(), flow(), 0x60);
        call(ctx(), func_002D9C50, 0u, flow());
        EXPECT_EQ(SaveFlow::flow_state.get(ctx(), flow()), 0x60u) << mode;
    }
}

// Exactly two calls may happen, and in this order: the flow's own slot 104 first, then the end of
// the task, which is given the flow.
TEST_F(SaveFlowObjectTest, TheFinishStepEndsTheTask) {
    Task::vtable.set(ctx(), flow(), vtable<4, 104>("flow"));
    add_logged<0x00139AB0>("end task");
    SaveFlow::step.set(ctx(), flow(), 2);
    call(ctx(), func_002D9C50, 0u, flow());
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].address, slot(4, 104));
    EXPECT_EQ(g_log[1].address, 0x00139AB0u);
    EXPECT_EQ(g_log[1].a[0], flow());
}

TEST_F(SaveFlowObjectTest, TheMessageWindowIsBuiltPlacedCentredAndShown) {
    add_logged<0x00223E40>("text");
    add_logged<0x0013BA20>("cursor");
    add_logged<0x0022A4B0>("centre");
    add_logged<0x002284F0>("show");
    add_logged<0x00228570>("active part");
    // The centring must work on the part this call answers, not on the window, so the answer is an
    // address the window cannot have.
    g_default[0x00228570] = 0x00655000;
    SaveFlow::message.set(ctx(), flow(), 321);
    add_logged<0x002265B0>("widget");
    // The window gets the fixed table address 0x004DC9F0 at +56, so the fake slot has to be
    // planted there; a table made by vtable<> would never be read.
    st<u32>(ctx(), 0x004DC9F0 + 128, slot(2, 128));  // the window's own table, as the guest data has it
    h.add(slot(2, 128), logged<slot(2, 128)>, "place");
    call(ctx(), func_002D9790, 0u, flow(), 1u);
    u32 w = SaveFlow::window.get(ctx(), flow());
    ASSERT_NE(w, 0u);
    EXPECT_EQ(calls_to(0x00100670)[0].a[0], 196u);
    EXPECT_EQ(ld<u32>(ctx(), w + 56), 0x004DC9F0u);
    EXPECT_EQ(ld<u32>(ctx(), w + 72), 0x004DCA40u);
    EXPECT_EQ(calls_to(0x00223E40)[0].a[1], 2u);
    EXPECT_EQ(calls_to(0x00223E40)[0].a[2], 321u);
    EXPECT_EQ(calls_to(0x0013BA20)[0].a[0], w + 168);
    EXPECT_EQ(calls_to(0x0013BA20)[0].a[1], 1u);
    EXPECT_EQ(calls_to(0x0022A4B0)[0].a[0], 0x00655000u);
    EXPECT_EQ(calls_to(0x002284F0)[0].a[1], kScene + 672);
    // The log keeps only the position's address, so its floats are read from guest memory after
    // the call has returned.
    u32 place = calls_to(slot(2, 128))[0].a[1];
    EXPECT_EQ(ld_f(ctx(), place + 4), 80.0f);
    EXPECT_EQ(ld_f(ctx(), place + 8), 10000.0f);
}

TEST_F(SaveFlowObjectTest, AFailedAllocationEndsThroughTheFatalDump) {
    // heap_alloc takes a queued answer before it bumps its pointer, so this 0 makes the window's
    // 196-byte request fail. EXPECT_DEATH runs the call in a child process, and the test's own
    // process survives.
    g_answers[0x00100670] = {0};
    EXPECT_DEATH(call(ctx(), func_002D9790, 0u, flow(), 1u), "message window: the game heap has no block of 196 bytes");
}

// Plain blocks go to one of the two free functions, while window, caption and child are released
// through their own vtables, whose pointers lie at +56, +768 and +56. The log must match in order
// as well as in content.
TEST_F(SaveFlowObjectTest, TheReleaseFreesEverythingOnceAndMayRunTwice) {
    u32 window_vt = vtable<2, 44>("window"), caption_vt = vtable<1, 156>("caption"), child_vt = vtable<3, 44>("child");
    const u32 w = 0x00670000, caption = 0x00671000, child = 0x00672000;
    st<u32>(ctx(), w + 56, window_vt);
    st<u32>(ctx(), caption + 768, caption_vt);
    st<u32>(ctx(), child + 56, child_vt);
    SaveFlow::buffer.set(ctx(), flow(), 0x00673000);
    SaveFlow::window.set(ctx(), flow(), w);
    SaveFlow::caption_cell.set(ctx(), flow(), 0x00674000);
    SaveFlow::caption.set(ctx(), flow(), caption);
    SaveFlow::package_buffer.set(ctx(), flow(), 0x00675000);
    SaveFlow::child.set(ctx(), flow(), child);
    call(ctx(), func_002D9CD0, 0u, flow());
    const std::vector<std::pair<u32, u32>> want = {{0x001004B0, 0x00673000}, {slot(2, 44), w},
                                                   {0x001004B0, 0x00674000}, {slot(1, 156), caption},
                                                   {0x00100430, 0x00675000}, {slot(3, 44), child}};
    ASSERT_EQ(g_log.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(g_log[i].address, want[i].first) << i;
        EXPECT_EQ(g_log[i].a[0], want[i].second) << i;
    }
    // The cleared fields are what makes a second release possible: without them the next run would
    // pass the same addresses on again.
    for (u32 off : {1248u, 1252u, 1256u, 1260u, 1244u, 1296u}) EXPECT_EQ(ld<u32>(ctx(), flow() + off), 0u) << off;
    g_log.clear();
    call(ctx(), func_002D9CD0, 0u, flow());
    for (const auto& c : g_log) EXPECT_EQ(c.a[0], 0u);  // only frees of null pointers
    // Six calls shrink to three: the two plain frees and the array free still run, with null,
    // while the three objects are skipped because a null object has no vtable to read.
    EXPECT_EQ(g_log.size(), 3u);
}

TEST_F(SaveFlowObjectTest, TheWindowDestructorUndoesItsLevelsAndFreesOnlyWhenAsked) {
    // All four stages log under one address, so calls_to(0x00226380) returns them together in the
    // order they ran.
    for (u32 a : {0x00226380u, 0x00228060u, 0x00228DA0u, 0x00228FC0u}) h.add(a, logged<0x00226380>, "stage");
    const u32 w = 0x00670000;
    // The entries at +60 and +4 receive a pointer into the window and must step back to its start,
    // which is why each stage is checked against w. 0xFFFF has bit 0 set and yet frees nothing:
    // the flag is no bit test, and as a signed halfword it is -1.
    const struct {
        u32 entry_offset;
        GuestFunction fn;
        u32 flags;
        bool freed;
    } cases[] = {{0, func_002D6E30, 0, false}, {0, func_002D6E30, 1, true}, {60, func_002DAC10, 1, true},
                 {4, func_002DABF0, 0xFFFF, false}};
    for (const auto& c : cases) {
        g_log.clear();
        call(ctx(), c.fn, 0u, w + c.entry_offset, c.flags);
        EXPECT_EQ(calls_to(0x00226380).size(), 4u);
        for (const auto& s : calls_to(0x00226380)) EXPECT_EQ(s.a[0], w);
        // The last stage is passed 0, so freeing the block is left to the single call counted
        // next.
        EXPECT_EQ(calls_to(0x00226380)[3].a[1], 0u);
        EXPECT_EQ(calls_to(0x001004B0).size(), c.freed ? 1u : 0u) << c.flags;
        EXPECT_EQ(ld<u32>(ctx(), w + 56), 0x004D8E50u);
    }
    g_log.clear();
    // A null window with the free flag set must do nothing at all, neither stages nor free.
    call(ctx(), func_002D6E30, 0u, 0u, 1u);
    EXPECT_TRUE(g_log.empty());
}

}  // namespace
}  // namespace save_data_test
