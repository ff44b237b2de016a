// Pad channels, readers and type tags over fakes of the SDK pad library.
#include "tests/guest/engine/engine_test.h"

namespace guest {
GUEST_DECLARE_EU(func_002A4D60);
GUEST_DECLARE_EU(func_002A4A10);
GUEST_DECLARE_EU(func_002A46D0);
GUEST_DECLARE_EU(func_002A49A0);
GUEST_DECLARE_EU(func_002A46A0);
GUEST_DECLARE_EU(func_002A4F30);
GUEST_DECLARE_EU(func_002A4EC0);
GUEST_DECLARE_EU(func_002A53B0);
GUEST_DECLARE_EU(func_002A3BA0);
GUEST_DECLARE_EU(func_002A3E10);
GUEST_DECLARE_EU(func_002A3E60);
GUEST_DECLARE_EU(func_002A3D70);
GUEST_DECLARE_EU(func_002A52D0);
GUEST_DECLARE_EU(func_002A3B50);
GUEST_DECLARE_EU(func_002A4640);
GUEST_DECLARE_EU(func_002A5530);
GUEST_DECLARE_EU(func_002A55F0);
GUEST_DECLARE_EU(func_002A56B0);
GUEST_DECLARE_EU(func_002A5480);
GUEST_DECLARE_EU(func_002A5540);
GUEST_DECLARE_EU(func_002A4EE0);
}  // namespace guest

namespace {

using namespace guest;
using namespace engine_test;

// The pad library as the fakes answer it.
u32 g_state = 6, g_mode_id = 7, g_ext = 0;
// Bytes 2 and 3 carry the buttons, low byte first, and byte 6 is the axis that the analog test
// moves. A change here reaches the channel only when the next step reads the frame.
u8 g_frame[32];
void pad_state(GuestContext* ctx, u32) { ret(ctx, g_state); }
// The third argument selects the answer: 1 gives the mode id, 2 gives g_ext, and other values give
// 0.
void pad_info(GuestContext* ctx, u32) { ret(ctx, arg<2>(ctx) == 1 ? g_mode_id : arg<2>(ctx) == 2 ? g_ext : 0); }
void pad_read(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 32; ++i) st<u8>(ctx, arg<2>(ctx) + i, g_frame[i]);
}
void pad_open(GuestContext* ctx, u32) { ret(ctx, 1); }

// Runs the channel and reader code against scripted pad answers. The globals above set what the
// library reports, and each step() makes the channel at c take them in.
class PadTest : public EngineTest {
protected:
    const u32 c = 0x00600000;
    void SetUp() override {
        EngineTest::SetUp();
        // These globals outlive a test, so they go back to a state 6 pad with mode id 7 before
        // each one.
        g_state = 6, g_mode_id = 7, g_ext = 0;
        for (u8& b : g_frame) b = 0;
        g_frame[1] = 0x73;
        // The button bits are active low, so 0xFF in both bytes means that nothing is pressed.
        g_frame[2] = g_frame[3] = 0xFF;
        fake(0x00137ED0, pad_state, "state");
        fake(0x001382B0, pad_info, "info");
        fake(0x00137D68, pad_read, "read");
        fake(0x00137A18, pad_open, "open");
        recorder(0x00137FE8);
        recorder(0x001383E8);
        for (u32 a : {0x002B2B90u, 0x002B2BB0u, 0x002B2AF0u, 0x002B2B40u}) recorder(a);
        // The readers' vtables as the disc holds them (the kinds' slots).
        put_vtable(0x004DA780, 0x002A3E60, 0x002A3E10, 0x002A3D70);
        // These three readers share the tolerant mode change test, while 0x004DA780 above keeps
        // the strict one. The lines below add the slots in which the three differ.
        for (u32 vt : {0x004DA880u, 0x004DA8D0u, 0x004DA900u}) put_vtable(vt, 0x002A3E60, 0x002A3E10, 0x002A52D0);
        st<u32>(ctx(), 0x004DA880 + 20, 0x002A5530);
        st<u32>(ctx(), 0x004DA8D0 + 20, 0x002A55F0);
        st<u32>(ctx(), 0x004DA900 + 20, 0x002A56B0);
        st<u32>(ctx(), 0x004DA880 + 8, 0x002A5480);
        st<u32>(ctx(), 0x004DA8D0 + 8, 0x002A5540);
        st<u32>(ctx(), 0x004DA840 + 16, 0x002A4640);
        st<u32>(ctx(), 0x004DA860 + 12, 0x002A4EC0);
        // Jump table for pad states 0 to 7: only state 6 goes to the read case, the others to the
        // clear case. States of 8 or more have no entry here.
        for (u32 i = 0; i < 8; ++i) st<u32>(ctx(), 0x004B2690 + 4 * i, i == 6 ? 0x002A3C18 : 0x002A3C60);
        fake(0x002A3E60, func_002A3E60, "clear");
        fake(0x002A3E10, func_002A3E10, "read");
        fake(0x002A3D70, func_002A3D70, "mode change");
        fake(0x002A52D0, func_002A52D0, "tolerant mode change");
        fake(0x002A53B0, func_002A53B0, "frame step");
        fake(0x002A5530, func_002A5530, "analog tag");
        fake(0x002A55F0, func_002A55F0, "none tag");
        fake(0x002A56B0, func_002A56B0, "digital tag");
        fake(0x002A5480, func_002A5480, "analog delete");
        fake(0x002A5540, func_002A5540, "none delete");
        fake(0x002A4640, func_002A4640, "kind test");
        fake(0x002A4EC0, func_002A4EC0, "tag equal");
        // The state step spans 0x1D0 bytes from 0x002A3BA0, up to 0x002A3D70. The three case
        // addresses below lie inside that span, so they are bound to the same function.
        fake(0x002A3BA0, func_002A3BA0, "state step", 0x1D0);
        fake(0x002A3C18, func_002A3BA0, "case read", 0);
        fake(0x002A3C60, func_002A3BA0, "case clear", 0);
        fake(0x002A3CA8, func_002A3BA0, "case busy", 0);
        st<u32>(ctx(), 0x004FFC8C, 100);
        // The order matters: the tags get consecutive ids, and ModeChangeTestsAndTags expects
        // 0x004B26D8 to be one above 0x004B26D0.
        for (u32 tag : {0x004B26D0u, 0x004B26D8u, 0x004B26E0u}) call(ctx(), func_002A4F30, 0, tag);
    }
    void put_vtable(u32 vt, u32 clear, u32 read, u32 mode_change) {
        st<u32>(ctx(), vt + 12, 0x002A53B0);
        st<u32>(ctx(), vt + 24, clear);
        st<u32>(ctx(), vt + 28, read);
        st<u32>(ctx(), vt + 32, mode_change);
    }
    // For example, pressed 0x0001 inverts to 0xFFFE, which puts 0xFE in byte 2 and 0xFF in byte 3.
    void buttons(u16 pressed) {  // active low on the wire
        u16 w = (u16)~pressed;
        g_frame[2] = (u8)w;
        g_frame[3] = (u8)(w >> 8);
    }
    // History k of the latest step: 0 is down now, 1 just pressed, 2 just released, 3 still down
    // from the step before. An index outside 0 to 3 answers 0.
    u32 ring(u32 k) { return call(ctx(), func_002A49A0, 0, c, k); }
    u32 step() { return call(ctx(), func_002A4A10, 0, c); }
};

TEST_F(PadTest, AnAnalogPadGetsItsReaderAndButtonHistories) {
    g_frame[1] = 0x41;
    call(ctx(), func_002A4D60, 0, c, 0u, 0u, 1u);
    EXPECT_EQ(ld<s32>(ctx(), c + 4), 7);
    EXPECT_EQ(ld<u32>(ctx(), c + 16), 2u);
    EXPECT_EQ(calls_to(0x001383E8).size(), 1u);
    // The channel keeps its reader at +52, and the reader's first word is its vtable, which tells
    // the kinds apart.
    u32 r = ld<u32>(ctx(), c + 52);
    EXPECT_EQ(ld<u32>(ctx(), r), 0x004DA880u);
    EXPECT_EQ(call(ctx(), func_002A46A0, 0, c), 1u);
    EXPECT_EQ(call(ctx(), func_002A4640, 0, c, 0x004B26D0u), 1u);

    g_frame[1] = 0x73;
    // This word is the vertical blank count, set by hand here. A press copies it to c + 72, a held
    // button keeps the old stamp and a release clears it to 0.
    st<u32>(ctx(), 0x005398E0, 40);
    buttons(0x0001);
    EXPECT_EQ(step(), 1u);
    EXPECT_EQ((std::vector<u32>{ring(0), ring(1), ring(2), ring(3)}), (std::vector<u32>{1, 1, 0, 0}));
    EXPECT_EQ(ld<u32>(ctx(), c + 72), 40u);
    st<u32>(ctx(), 0x005398E0, 41);
    step();  // held: stamp kept
    EXPECT_EQ((std::vector<u32>{ring(0), ring(1), ring(2), ring(3)}), (std::vector<u32>{1, 0, 0, 1}));
    EXPECT_EQ(ld<u32>(ctx(), c + 72), 40u);
    buttons(0);
    step();
    EXPECT_EQ((std::vector<u32>{ring(0), ring(1), ring(2), ring(3)}), (std::vector<u32>{0, 0, 1, 0}));
    EXPECT_EQ(ld<u32>(ctx(), c + 72), 0u);
    EXPECT_EQ(ring(4), 0u);
    EXPECT_EQ(ring((u32)-1), 0u);

    struct Axis {
        u8 v;
        f32 z, want;
    };
    // The dead zone z is cut out and the rest rescaled. For 255 and 0.4 the offset is 127 and the
    // zone 51.2, giving 75.8 / 76.8; 179 is only 51 from the centre, so it gives 0. A zone of 1
    // leaves no range and gives 0, and a negative one counts as none: 64 gives -64 / 128.
    for (Axis a : {Axis{0, 0.4f, -1.0f}, Axis{128, 0.4f, 0.0f}, Axis{179, 0.4f, 0.0f}, Axis{255, 0.4f, 75.8f / 76.8f},
                   Axis{255, 1.0f, 0.0f}, Axis{64, -1.0f, -0.5f}}) {
        g_frame[6] = a.v;
        // The axis is taken from the reader's copy of the frame, so a step has to come before the
        // query.
        step();
        call(ctx(), func_002A46D0, 0, c, 6u, a.z);
        EXPECT_FLOAT_EQ(ret_f_of(ctx()), a.want) << (int)a.v << " " << a.z;
    }
}

TEST_F(PadTest, WithoutAPadTheChannelHoldsANoPadReaderAndBusyStatesClear) {
    g_state = 1;  // no stable pad
    call(ctx(), func_002A4D60, 0, c, 1u, 0u, 1u);
    EXPECT_EQ(ld<u32>(ctx(), c + 16), 1u);
    EXPECT_EQ(ld<u32>(ctx(), ld<u32>(ctx(), c + 52)), 0x004DA8D0u);
    EXPECT_EQ(call(ctx(), func_002A46A0, 0, c), 0u);

    g_state = 99;  // a state of 8 or more: the busy case
    // The reader is stepped directly, without the channel's own step. The bytes 0xFF and 0x70
    // expected below differ from g_frame's 0 and 0x73, so they come from the clearing and not from
    // a read.
    u32 r = ld<u32>(ctx(), c + 52);
    EXPECT_EQ(call(ctx(), func_002A53B0, 0, r), 0u);
    EXPECT_EQ(ld<u32>(ctx(), c + 16), 3u);
    EXPECT_EQ(ld<u8>(ctx(), r + 36), 0xFF);
    EXPECT_EQ(ld<u8>(ctx(), r + 37), 0x70);
    EXPECT_EQ(call(ctx(), func_002A3B50, 0, r, 0x70u), 0u);
}

TEST_F(PadTest, ModeChangeTestsAndTags) {
    call(ctx(), func_002A4D60, 0, c, 0u, 0u, 1u);
    u32 r = ld<u32>(ctx(), c + 52);
    // The reader was made for mode id 7. The strict test reports a change to 4, while the tolerant
    // one accepts 4 and reports only the change to 5. Mode id 0 is no change for the strict test.
    g_mode_id = 4;
    EXPECT_EQ(call(ctx(), func_002A3D70, 0, r), 1u);
    EXPECT_EQ(call(ctx(), func_002A52D0, 0, r), 0u);
    g_mode_id = 5;
    EXPECT_EQ(call(ctx(), func_002A52D0, 0, r), 1u);
    g_mode_id = 0;
    EXPECT_EQ(call(ctx(), func_002A3D70, 0, r), 0u);
    EXPECT_EQ(ld<u32>(ctx(), 0x004B26D8 + 4), ld<u32>(ctx(), 0x004B26D0 + 4) + 1);
    EXPECT_EQ(call(ctx(), func_002A4EC0, 0, 0x004B26D0u, 0x004B26D0u), 1u);
    EXPECT_EQ(call(ctx(), func_002A4EC0, 0, 0x004B26D0u, 0x004B26E0u), 0u);
}

TEST_F(PadTest, AHeapWithoutRoomForTheHistoryEndsTheProgram) {
    // Set after SetUp, so the failure first meets the allocations made while the channel opens.
    g_heap_fails = true;
    EXPECT_DEATH(call(ctx(), func_002A4D60, 0, c, 0u, 0u, 1u), "button history");
}

}  // namespace
