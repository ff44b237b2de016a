// The application object's frame states, its start-up registration and destructor, the bring-up
// sequences, the scene task methods of this stretch, and the TIM2 routines on hand-built blocks.
#include <algorithm>

#include "guest/bringup/bringup.h"
#include "tests/guest/text_archive/ta_test.h"

namespace guest {
GUEST_DECLARE2(func_00237D90, 0x00237D90, 0x0023AC30);
}  // namespace guest

namespace {

using namespace guest;
using namespace ta_test;

// The address that 0x00139590 answers with. The frame test finds it again as the first argument of
// 0x001391A0, which shows that the result of one call is handed to the other.
constexpr u32 k_system = 0x00670000;

void fake_system(GuestContext* ctx, u32) { ret(ctx, k_system); }

class ApplicationTest : public TaTest {
protected:
    // The object sits at one fixed guest address and its state word carries over from call to
    // call, so a test that needs a certain state writes it first.
    const u32 app = application_object;
    // The base set-up has to come first because it prepares the guest that the fakes are installed
    // in. A recorder logs its call and answers with the entry for its address in g_results, which
    // is how the tests below steer a look-up.
    void SetUp() override {
        TaTest::SetUp();
        fake(0x00139590, fake_system);
        for (u32 a : {0x00139680u, 0x001391A0u, 0x00138B30u, 0x0029DE90u, 0x0029E550u, 0x002A59E0u, 0x001020D0u, 0x002A5A70u,
                      0x002A4470u, 0x001B64C0u, 0x0029E1A0u, 0x001B63B0u, 0x002DD1B0u, 0x002A9A70u, 0x0029E0B0u, 0x0029DF00u,
                      0x002D9FD0u, 0x002DA100u, 0x003217E0u, 0x00321630u, 0x0035C810u, 0x00310300u, 0x002AA340u,
                      0x002AA3D0u, 0x002AA530u, 0x002AC240u})
            recorder(a);
        // No constructor runs here, so the class table is written by hand.
        Application::vtable.set(ctx(), app, Application::vt_application);
    }
    // Lists the logged calls in the order they were made, without the heap calls and 0x002AA530.
    // The sequences compared below would otherwise change with every allocation made on the way.
    std::vector<u32> order() {
        std::vector<u32> out;
        for (const Call& c : g_calls)
            if (c.address != 0x00100670 && c.address != 0x00100530 && c.address != 0x001004B0 && c.address != 0x00100430 &&
                c.address != 0x002AA530)
                out.push_back(c.address);
        return out;
    }
};

// State 0 makes its one call and moves to 1, state 1 stays until the display pointer is set and
// then moves to 2, and state 2 repeats its step. The log is cleared between the stages so that
// each comparison sees the calls of its own frames alone.
TEST_F(ApplicationTest, TheFrameCallbackSetsUpThenWaitsForTheDisplayThenStepsEveryFrame) {
    auto frame = [&] { return call(ctx(), func_00237620, 0, app); };
    EXPECT_EQ(frame(), 0u);
    EXPECT_EQ(order(), (std::vector<u32>{0x00139680}));
    EXPECT_EQ(Application::state.get(ctx(), app), 1);
    g_calls.clear();
    frame();
    EXPECT_TRUE(order().empty());  // no display object yet
    // A non-zero pointer is all that state 1 waits for. The next frame makes the call and moves on
    // to state 2, but the step of state 2 first runs one frame later.
    st<u32>(ctx(), main_layer_group_ptr, 0x00600000);
    frame();
    EXPECT_EQ(order(), (std::vector<u32>{0x001391A0}));
    EXPECT_EQ(calls_to(0x001391A0)[0].a[0], k_system);
    EXPECT_EQ(Application::state.get(ctx(), app), 2);
    g_calls.clear();
    frame();
    frame();
    EXPECT_EQ(order(), (std::vector<u32>{0x00138B30, 0x00138B30}));
    // A state with no work of its own: the callback must return 0, call nothing and leave the 7 as
    // it is.
    Application::state.set(ctx(), app, 7);
    g_calls.clear();
    EXPECT_EQ(frame(), 0u);
    EXPECT_TRUE(order().empty());
    EXPECT_EQ(Application::state.get(ctx(), app), 7);
}

TEST_F(ApplicationTest, StartUpRegistersTheApplicationOnceAndTheDestructorFreesByFlags) {
    // The block has to reach past offset 112, because the address passed to 0x0029E550 lies inside
    // it.
    u32 engine = mem(384);
    st<u32>(ctx(), engine_object_ptr, engine);
    // Starting from 2 makes the reset visible: a registration that forgot to write the state would
    // leave 2 here instead of 0.
    Application::state.set(ctx(), app, 2);
    call(ctx(), func_00237430, 0, app);
    EXPECT_EQ(calls_to(0x0029E550)[0].a[0], engine + 112);
    // These are the bits of 59.94 as a float, compared exactly because the value is passed on
    // without any arithmetic to allow for.
    EXPECT_EQ(calls_to(0x0029E550)[0].f[0], u2f(0x426FC28F));
    EXPECT_EQ(count_of(0x0029DE90), 1u);
    EXPECT_EQ(Application::state.get(ctx(), app), 0);
    ASSERT_EQ(count_of(0x002AA3D0), 1u);
    EXPECT_EQ(calls_to(0x002AA3D0)[0].a[0], application_registry);
    // The second argument is the freshly built registry entry. It is kept because the repeat below
    // needs it as the answer of the look-up.
    u32 entry = calls_to(0x002AA3D0)[0].a[1];
    EXPECT_EQ(FrameRegistration::vtable.get(ctx(), entry), FrameRegistration::vt_registration);
    EXPECT_EQ(FrameRegistration::client.get(ctx(), entry), app);
    EXPECT_EQ(FrameRegistration::level.get(ctx(), entry), 64);
    EXPECT_EQ(FrameRegistration::next.get(ctx(), entry), 0u);
    // The name object handed to the movie layer carries the set-up name.
    Application::state.set(ctx(), app, 2);
    // From here the look-up 0x002AA340 finds an entry. The function must then leave early, so both
    // the call count of 1 and the state of 2 survive.
    g_results[0x002AA340] = entry;
    call(ctx(), func_00237430, 0, app);  // already registered: nothing
    EXPECT_EQ(count_of(0x0029E550), 1u);
    EXPECT_EQ(Application::state.get(ctx(), app), 2);
    // Without room for the registry entry nothing is registered.
    g_results[0x002AA340] = 0;
    // The failure position is counted from this reset. With g_heap_fail_at at 2 the first
    // allocation succeeds and the second, the registry entry, comes back empty.
    g_heap_count = 0;
    g_heap_fail_at = 2;  // the name object's copy first, then the entry
    call(ctx(), func_00237430, 0, app);
    EXPECT_EQ(count_of(0x002AA3D0), 1u);
    // The state is reset to 0 even though the registration failed, unlike in the early exit above,
    // where it stayed 2.
    EXPECT_EQ(Application::state.get(ctx(), app), 0);
    g_heap_fail_at = 0;
    // The flags are tested as a signed number. 0xFFFFFFFF has bit 0 set and would free the object
    // under a plain bit test, but as -1 it is not positive, so the object is kept, as it is for 0.
    for (u32 flags : {0u, 0xFFFFFFFFu}) {
        EXPECT_EQ(call(ctx(), func_002375C0, 0, app, flags), app);
        // Other objects may have been freed on the way, so only the last entry of the list is
        // compared with the application.
        EXPECT_TRUE(g_freed.empty() || g_freed.back() != app);
    }
    call(ctx(), func_002375C0, 0, app, 1u);
    EXPECT_EQ(g_freed.back(), app);
}

TEST_F(ApplicationTest, TheBringUpCallsRunInTheirOrder) {
    call(ctx(), func_00237550, 0);
    // The comparison covers the whole filtered log, so an extra, missing or swapped call among the
    // recorded ones fails the test.
    EXPECT_EQ(order(), (std::vector<u32>{0x002A59E0, 0x001020D0, 0x002A5A70, 0x002A4470, 0x001B64C0, 0x0029E1A0, 0x001B63B0,
                                         0x002DD1B0, 0x002A9A70}));
    EXPECT_EQ(calls_to(0x002A4470)[0].a[0], 2u);
    EXPECT_EQ(calls_to(0x002A4470)[0].a[1], 1u);
    EXPECT_EQ(calls_to(0x0029E1A0)[0].a[0], 1u);
    g_calls.clear();
    call(ctx(), func_00237520, 0);
    EXPECT_EQ(order(), (std::vector<u32>{0x0029E0B0, 0x0029DF00}));
    EXPECT_EQ(calls_to(0x0029DF00)[0].a[0], 40u);
    EXPECT_EQ(calls_to(0x0029DF00)[0].a[1], 128u);
    // The scene task's setting: a value as it is, or the unlock table's answer for -1.
    u32 task = mem(352);
    call(ctx(), func_00237340, 0, task, 5u);
    EXPECT_EQ(ld<s32>(ctx(), task + 72), 5);
    // 3 differs from the 5 stored before, so the word at +72 shows that the second call wrote the
    // table's answer and did not just leave the old value.
    g_results[0x002DA100] = 3;
    call(ctx(), func_00237340, 0, task, (u32)-1);
    EXPECT_EQ(ld<s32>(ctx(), task + 72), 3);
    EXPECT_EQ(calls_to(0x002D9FD0)[0].a[0], 0x00539C30u);
    // The title loader's start.
    u32 loader = mem(32);
    st<u32>(ctx(), loader + 28, 2);
    // The values 77 and 78 are told apart on purpose: 77 must travel from this word into
    // 0x0035C810, and that call's answer, 78, must travel on into the second argument of
    // 0x00321630.
    st<u32>(ctx(), 0x003E92D0 + 8, 77);
    g_results[0x0035C810] = 78;
    call(ctx(), func_00237390, 0, loader, 9u);
    EXPECT_EQ(ld<u32>(ctx(), loader + 16), 9u);
    EXPECT_EQ(calls_to(0x0035C810)[0].a[0], 77u);
    EXPECT_EQ(calls_to(0x00321630)[0].a[1], 78u);
    EXPECT_NE(ld<u32>(ctx(), loader + 24), 0u);
}

// ---- TIM2 ---------------------------------------------------------------------------------------

class Tim2Test : public ApplicationTest {
protected:
    // The holder is a single word that contains the address of the file. The picture functions
    // take the same kind of one-word holder, pointing at a picture instead.
    u32 file = 0, holder = 0;
    void SetUp() override {
        ApplicationTest::SetUp();
        file = mem(4096);
        holder = mem(4);
    }
    // Writes the first eight bytes of the file header: four signature characters without a
    // terminator, then version, alignment and the 16-bit picture count at +6.
    void header(const char* sig, u8 version, u8 alignment, u16 pictures) {
        for (u32 i = 0; i < 4; ++i) st<u8>(ctx(), file + i, (u8)sig[i]);
        st<u8>(ctx(), file + 4, version);
        st<u8>(ctx(), file + 5, alignment);
        st<u16>(ctx(), file + 6, pictures);
    }
};

TEST_F(Tim2Test, IdentificationAcceptsTheVersionsAndReportsWhatItRefuses) {
    struct Case {
        const char* sig;
        u8 version, alignment;
        u32 kind;
    };
    // The kind is 1 for TIM2, 2 for CLT2 and 0 for a refusal. Version 3 passes with alignment 7,
    // while version 4 with the same alignment is refused, so the alignment matters for version 4
    // and not for version 3.
    const Case cases[] = {{"TIM2", 3, 7, 1}, {"TIM2", 4, 7, 0}, {"CLT2", 4, 1, 2}, {"TIM3", 4, 0, 0}, {"TIM2", 4, 0, 1}};
    for (const Case& c : cases) {
        header(c.sig, c.version, c.alignment, 1);
        EXPECT_EQ(call(ctx(), func_00237EA0, 0, holder, file), c.kind) << c.sig << (int)c.version;
        EXPECT_EQ(ld<u32>(ctx(), holder), file);  // stored whatever the check says
    }
    // This relies on the last case of the table, TIM2 with version 4 and alignment 0, still being
    // in the file.
    EXPECT_EQ(call(ctx(), func_00237E80, 0, holder, file), 1u);
}

// The Japanese check: version 3, a file the pre-arranged GS data test takes (a version byte of 192
// or more), or version 4 with alignment 0 or 1; a refused file ends at its message, which has no
// Japanese address.
TEST_F(Tim2Test, TheJapaneseCheckAlsoTakesPreArrangedGsData) {
    use_release(h, 1);
    fake(0x003CD640, [](GuestContext* c, u32) { ret(c, ld<u8>(c, arg<0>(c) + 4) >= 192 ? 1u : 0u); }, "pre-arranged data");
    struct Case {
        const char* sig;
        u8 version, alignment;
        u32 kind;
    };
    // Version 200 reaches the pre-arranged data test, whose fake accepts 192 and above, and gives
    // kind 1 in spite of alignment 7.
    const Case cases[] = {{"TIM2", 3, 7, 1}, {"TIM2", 200, 7, 1}, {"CLT2", 4, 1, 2}, {"TIM2", 4, 0, 1}};
    for (const Case& c : cases) {
        header(c.sig, c.version, c.alignment, 1);
        EXPECT_EQ(call(ctx(), func_00237D90, 0, file), c.kind) << c.sig << (int)c.version;
    }
    header("TIM2", 4, 7, 1);
    // A death test runs its call in a child process, so the guest memory of this process is
    // unchanged and the next header can be written over the same file.
    EXPECT_DEATH(call(ctx(), func_00237D90, 0, file), testing_support::unknown_japanese_datum("the TIM2 version message", 0x004A9320));
    header("TIM3", 3, 0, 1);
    EXPECT_DEATH(call(ctx(), func_00237D90, 0, file), testing_support::unknown_japanese_datum("the TIM2 signature message", 0x004A92E0));
}

// Alignment 1 puts the first picture at 128 and alignment 0 puts it at 16. Later pictures are
// reached by adding total sizes, so picture 2 lies at 16 + 1000 + 2000 = 3016. An index equal to
// the picture count gives 0.
TEST_F(Tim2Test, PicturesLevelsAndClutsAreFoundFromTheHeaders) {
    header("TIM2", 4, 1, 3);
    st<u32>(ctx(), holder, file);
    EXPECT_EQ(call(ctx(), func_00237CB0, 0, holder, 0u), file + 128);
    st<u8>(ctx(), file + 5, 0);
    st<u32>(ctx(), file + 16, 1000);
    st<u32>(ctx(), file + 1016, 2000);
    EXPECT_EQ(call(ctx(), func_00237CB0, 0, holder, 2u), file + 3016);
    EXPECT_EQ(call(ctx(), func_00237CB0, 0, holder, 3u), 0u);
    u32 p = file + 16, ph = mem(4);
    st<u32>(ctx(), ph, p);
    Tim2Picture::header_size.set(ctx(), p, 96);
    Tim2Picture::mipmaps.set(ctx(), p, 3);
    // The level sizes start 16 bytes into the block after the 48-byte picture header. Level 2
    // begins after levels 0 and 1: 96 + 4096 + 1024 = 96 + 5120.
    st<u32>(ctx(), p + 48 + 16, 4096);
    st<u32>(ctx(), p + 48 + 20, 1024);
    EXPECT_EQ(call(ctx(), func_00237B40, 0, ph, 2u), p + 96 + 5120);
    EXPECT_EQ(call(ctx(), func_00237B40, 0, ph, 0u), p + 96);
    Tim2Picture::mipmaps.set(ctx(), p, 1);
    EXPECT_EQ(call(ctx(), func_00237B40, 0, ph, 1u), 0u);
    // The CLUT follows the pixels, so its address is the header size plus the image size: 96 + 300
    // = 396.
    Tim2Picture::image_size.set(ctx(), p, 300);
    EXPECT_EQ(call(ctx(), func_00237B10, 0, ph), 0u);  // no colours: no CLUT
    Tim2Picture::colours.set(ctx(), p, 16);
    EXPECT_EQ(call(ctx(), func_00237B10, 0, ph), p + 396);
}

TEST_F(Tim2Test, ClutWritesFollowTheSwizzledOrderAndTheEntryFormat) {
    u32 p = file + 16, ph = mem(4);
    st<u32>(ctx(), ph, p);
    Tim2Picture::header_size.set(ctx(), p, 48);
    Tim2Picture::image_size.set(ctx(), p, 16);
    Tim2Picture::colours.set(ctx(), p, 256);
    Tim2Picture::image_type.set(ctx(), p, 5);
    u32 clut = p + 64;
    // Clears the CLUT, writes one colour and searches for the entry it landed in. Clearing first
    // keeps the colour of an earlier case from being found; -1 means that no entry received it.
    auto entry_of = [&](u8 clut_type, u32 palette, u32 index) {
        for (u32 i = 0; i < 1024; ++i) st<u8>(ctx(), clut + i, 0);
        Tim2Picture::clut_type.set(ctx(), p, clut_type);
        call(ctx(), func_002378A0, 0, ph, palette, index, 0x44332211u);
        for (u32 e = 0; e < 256; ++e)
            if (ld<u32>(ctx(), clut + 4 * e) == 0x44332211u) return (s32)e;
        return -1;
    };
    struct Case {
        u8 clut_type;
        u32 index;
        s32 entry;
    };
    // The swizzle swaps bits 3 and 4 of the index: 9 is 01001 and becomes 10001, which is 17, and
    // 40 becomes 48. Index 5 has neither bit and stays. With bit 6 of the type set, as in 0x43,
    // the order is linear.
    for (Case c : {Case{3, 9, 17}, Case{3, 17, 9}, Case{3, 40, 48}, Case{3, 5, 5}, Case{0x43, 9, 9}}) EXPECT_EQ(entry_of(c.clut_type, 0, c.index), c.entry);
    EXPECT_EQ(entry_of(3, 1, 0), -1);  // palette 1 of an 8-bit picture is past the 256 colours
    // 16-bit entries keep each component's top five bits and the alpha's top bit.
    Tim2Picture::clut_type.set(ctx(), p, 1);
    // Red 0x08 gives 1, green and blue 0xF8 give 31, and alpha 0x80 gives the top bit. Entries are
    // two bytes wide, so index 2 lies at +4.
    call(ctx(), func_002378A0, 0, ph, 0u, 2u, 0x80F8F808u);
    EXPECT_EQ(ld<u16>(ctx(), clut + 4), (u16)(1 | 31 << 5 | 31 << 10 | 1 << 15));
    Tim2Picture::clut_type.set(ctx(), p, 2);
    // A 24-bit entry takes three bytes and no alpha, so index 1 starts at byte 3 with red 0xA0 and
    // ends at byte 5 with blue 0xC0.
    call(ctx(), func_002378A0, 0, ph, 0u, 1u, 0x00C0B0A0u);
    EXPECT_EQ(ld<u8>(ctx(), clut + 3), 0xA0);
    EXPECT_EQ(ld<u8>(ctx(), clut + 5), 0xC0);
    Tim2Picture::image_type.set(ctx(), p, 3);  // not indexed: nothing
    Tim2Picture::clut_type.set(ctx(), p, 3);
    for (u32 i = 0; i < 1024; ++i) st<u8>(ctx(), clut + i, 0);
    call(ctx(), func_002378A0, 0, ph, 0u, 0u, 0x12345678u);
    EXPECT_EQ(ld<u32>(ctx(), clut), 0u);
}

TEST_F(Tim2Test, CreationPadsThePixelsToA128ByteBoundaryAndReservesRoomForIt) {
    g_heap_next = 0x01000010;  // a block 16 bytes past a multiple of 128
    // The room is 100 * 20 pixels, 256 colours of 4 bytes, and 192 bytes for the 16-byte file
    // header, the 48-byte picture header and up to 128 for alignment. Here the picture header
    // would end at 0x01000050, so 48 bytes of padding make the header size 96 and the total 96 +
    // 2000 + 1024 = 3120.
    u32 f = call(ctx(), func_002376C0, 0, 100u, 20u, 5u, 3u);
    ASSERT_EQ(f, 0x01000010u);
    EXPECT_EQ(calls_to(0x00100530)[0].a[0], 2000u + 1024 + 192);
    u32 p = f + 16;
    EXPECT_EQ(ld<u32>(ctx(), f), 0x324D4954u);
    EXPECT_EQ(ld<u8>(ctx(), f + 4), 4);
    EXPECT_EQ(Tim2Picture::image_size.get(ctx(), p), 2000u);
    EXPECT_EQ(Tim2Picture::clut_size.get(ctx(), p), 1024u);
    EXPECT_EQ(Tim2Picture::header_size.get(ctx(), p), 96);
    EXPECT_EQ(Tim2Picture::total_size.get(ctx(), p), 3120u);
    EXPECT_EQ(Tim2Picture::colours.get(ctx(), p), 256);
    EXPECT_EQ(Tim2Picture::clut_type.get(ctx(), p), 3);
    EXPECT_EQ(Tim2Picture::image_type.get(ctx(), p), 5);
    EXPECT_EQ((p + 96) % 128, 0u);
    // The worst block address needs 112 bytes of padding: the image and CLUT still fit.
    g_heap_next = 0x01100050;
    // The picture header would end 16 bytes past a boundary, so 112 are added and the header size
    // is 160. The data then ends at 16 + 160 + 3024 = 3200 of the 3216 bytes reserved.
    f = call(ctx(), func_002376C0, 0, 100u, 20u, 5u, 3u);
    u32 start = f + 16 + Tim2Picture::header_size.get(ctx(), f + 16);
    EXPECT_LE(start + 2000 + 1024, f + calls_to(0x00100530).back().a[0]);
    // A 4-bit image of an odd pixel count rounds its size down; CLUT kind 1 has 16-bit colours.
    f = call(ctx(), func_002376C0, 0, 3u, 3u, 4u, 1u);
    // Nine 4-bit pixels are 4.5 bytes, stored as 4. The 16 colours of two bytes each make the 32
    // bytes of the CLUT.
    EXPECT_EQ(Tim2Picture::image_size.get(ctx(), f + 16), 4u);
    EXPECT_EQ(Tim2Picture::clut_size.get(ctx(), f + 16), 32u);
    EXPECT_EQ(Tim2Picture::clut_type.get(ctx(), f + 16), 1);
    // The holders: constructed empty, destroyed by flags.
    u32 h = mem(4);
    st<u32>(ctx(), h, 9);
    EXPECT_EQ(call(ctx(), func_00237CA0, 0, h), h);
    EXPECT_EQ(ld<u32>(ctx(), h), 0u);
    st<u32>(ctx(), h, 9);
    call(ctx(), func_00237EC0, 0, h, 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(ctx(), h), 0u);
    // The whole list is searched, because a free of the holder must not hide behind a later one.
    // The flags of -1 clear the word and still keep the block.
    EXPECT_TRUE(std::find(g_freed.begin(), g_freed.end(), h) == g_freed.end());
    call(ctx(), func_00237C50, 0, h, 1u);
    EXPECT_EQ(g_freed.back(), h);
}

}  // namespace
