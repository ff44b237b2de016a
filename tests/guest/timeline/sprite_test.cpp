// The sprite track's picture and values: the source rectangle's round trip, the first picture's
// sizing, flips, blend modes, showing and readiness.
#include "tests/guest/timeline/tl_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0022C7D0);
GUEST_DECLARE_EU(func_0022D150);
GUEST_DECLARE_EU(func_0022D120);
GUEST_DECLARE_EU(func_0022CEB0);
GUEST_DECLARE_EU(func_0022C740);
GUEST_DECLARE_EU(func_0022C7B0);
GUEST_DECLARE_EU(func_0022C6D0);
GUEST_DECLARE_EU(func_0022D730);
}  // namespace guest

namespace {

using namespace guest;
using namespace tl_test;

// The menu widgets' "current value" of a curve, on the host.
void curve_current(GuestContext* ctx, u32 entry) {
    // The call is recorded first so the tests can still count it, then the value goes into the
    // curve's x. With the recorder alone, which the base fixture installs at this address, a
    // rectangle written through the curves could not be read back.
    recording_fake(ctx, entry);
    KeyframeCurve::x.set(ctx, arg<0>(ctx), arg_f<0>(ctx));
}

// The angle holder class, the matrix routines and the element's position, on the host.
void angle_set(GuestContext* ctx, u32) { st_f(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
void angle_get(GuestContext* ctx, u32) { ret_f(ctx, ld_f(ctx, arg<0>(ctx))); }
void identity(GuestContext* ctx, u32) {
    // Of sixteen floats, i % 5 == 0 picks 0, 5, 10 and 15, the diagonal of a 4x4 matrix.
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}
void copy_matrix(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 64; i += 4) st<u32>(ctx, arg<0>(ctx) + i, ld<u32>(ctx, arg<1>(ctx) + i));
}
void element_position(GuestContext* ctx, u32) {
    // Four words land 32 bytes into the element, where the draw test looks for the track's
    // position.
    for (u32 i = 0; i < 16; i += 4) st<u32>(ctx, arg<0>(ctx) + 32 + i, ld<u32>(ctx, arg<1>(ctx) + i));
}

// Supplies a sprite track in raw memory: no constructor runs, so a test relies only on the tables
// and buffers stored by SetUp and on the fields it writes itself.
class Sprite : public TimelineTest {
protected:
    void SetUp() override {
        // The base must go first: it installs a plain recorder at 0x00226830, which the next line
        // replaces with the fake that also stores.
        TimelineTest::SetUp();
        fake(0x00226830, curve_current);
        for (u32 a : {0x0014F0A0u, 0x0014EFD0u, 0x0014C3D0u, 0x00162CD0u, 0x0014E900u, 0x0014E930u, 0x0014E8D0u, 0x0014E8A0u,
                      0x001419B0u, 0x0014BBB0u})
            fake(a, recording_fake);
        t = mem(TimelineSpriteTrack::size);
        TimelineTrack::vtable.set(ctx(), t, class_table(k_sprite_class));
        st<u32>(ctx(), t + 2152, class_table(k_other));
        // Each coordinate buffer holds eight floats, a pair for each of the four corners.
        st<u32>(ctx(), t + SpriteTrackElement::vertices, mem(32));
        st<u32>(ctx(), t + SpriteTrackElement::texcoords, mem(32));
        st<u32>(ctx(), t + SpriteTrackElement::colours, mem(64));
        root = mem(32);
        TimelineSpriteTrack::element_root.set(ctx(), t, root);
    }
    std::vector<f32> floats(u32 at, u32 n) {
        std::vector<f32> out;
        for (u32 i = 0; i < n; ++i) out.push_back(ld_f(ctx(), at + 4 * i));
        return out;
    }
    u32 t = 0, root = 0;
};

TEST_F(Sprite, SourceRectangleRoundTripAndTheFirstPicture) {
    u32 corners = mem(16), out = mem(16);
    // The order is left, top, right, bottom. The track keeps the far corner as a size, so 48 - 16
    // and 40 - 8 both give the 32 read back below.
    const f32 c[4] = {16, 8, 48, 40};
    for (u32 i = 0; i < 4; ++i) st_f(ctx(), corners + 4 * i, c[i]);
    run(ctx(), func_0022D150, t, corners);
    run(ctx(), func_0022D120, out, t);
    EXPECT_EQ(floats(out, 4), (std::vector<f32>{16, 8, 48, 40}));
    EXPECT_EQ(ld_f(ctx(), t + 1840), 32.0f);
    EXPECT_EQ(ld_f(ctx(), t + 1920), 32.0f);

    u32 picture = mem(64), record = mem(8);
    // The halfwords at +36 and +38 are the picture's width and height; the first picture resets
    // the source rectangle to 0, 0, 64, 32.
    st<u16>(ctx(), picture + 36, 64);
    st<u16>(ctx(), picture + 38, 32);
    g_calls.clear();
    run(ctx(), func_0022C7D0, t, picture, record);
    // Texture coordinates stop at the last texel: 64 - 1 = 63 and 32 - 1 = 31. The vertical value
    // changes from one corner to the next, the horizontal one after two corners.
    EXPECT_EQ(floats(ld<u32>(ctx(), t + SpriteTrackElement::texcoords), 8), (std::vector<f32>{0, 0, 0, 31, 63, 0, 63, 31}));
    run(ctx(), func_0022D120, out, t);
    EXPECT_EQ(floats(out, 4), (std::vector<f32>{0, 0, 64, 32}));
    EXPECT_EQ(TimelineSpriteTrack::picture_flags.get(ctx(), t) & 1, 1);
    EXPECT_EQ(count_of(0x0014F0A0), 1u);
    EXPECT_EQ(ld<u32>(ctx(), t + SpriteTrackElement::texture), t + 628);
    // A second picture keeps the element and replaces the image.
    run(ctx(), func_0022C7D0, t, picture, record);
    // The call list was not cleared between the pictures, so both counts cover the two calls
    // together.
    EXPECT_EQ(count_of(0x0014F0A0), 1u);
    EXPECT_EQ(count_of(0x0014EFD0), 1u);
}

TEST_F(Sprite, FlipsBlendingShowingAndReadiness) {
    struct Flip {
        std::vector<u32> requests;
        u8 want;
    };
    // Requests run in order on one track. Request 1 toggles bit 1, so two cancel out and three
    // leave it set; request 0 leaves it clear whether or not it was set before.
    for (const Flip& k : {Flip{{1, 1}, 0}, Flip{{1, 0}, 0}, Flip{{0}, 0}, Flip{{1}, 2}, Flip{{1, 1, 1}, 2}}) {
        // Bit 0 starts set to show that flipping leaves the picture's own bit alone; a flipped
        // track therefore reads 3.
        TimelineSpriteTrack::picture_flags.set(ctx(), t, 1);
        for (u32 r : k.requests) run(ctx(), func_0022CEB0, t, r);
        EXPECT_EQ(TimelineSpriteTrack::picture_flags.get(ctx(), t), 1 | k.want) << k.requests.size();
    }
    struct Blend {
        u32 mode;
        u32 fn;
    };
    // Mode 5 reaches the same routine as mode 3.
    for (Blend k : {Blend{0, 0x0014E900}, Blend{1, 0x0014E930}, Blend{2, 0x0014E8D0}, Blend{3, 0x0014E8A0}, Blend{5, 0x0014E8A0}}) {
        g_calls.clear();
        run(ctx(), func_0022C740, t, k.mode);
        ASSERT_EQ(g_calls.size(), 1u) << k.mode;
        EXPECT_EQ(g_calls[0].address, k.fn) << k.mode;
        EXPECT_EQ(g_calls[0].a[0], t + 2144) << k.mode;
    }
    // The byte at root + 8 has the opposite sense: 1 hides. Hiding comes first, so the following
    // request, 2, has a set byte to clear and shows that a value other than 1 also counts as show.
    for (u32 show : {0u, 2u, 1u}) {
        run(ctx(), func_0022C7B0, t, show);
        EXPECT_EQ(ld<u8>(ctx(), root + 8), show == 0 ? 1 : 0) << show;
    }
    // The faked routine returns the state through g_result; 0 and 3 count as ready, 1 and 2 do
    // not.
    for (u32 state : {0u, 1u, 2u, 3u}) {
        g_result[0x001419B0] = state;
        EXPECT_EQ(run(ctx(), func_0022C6D0, t), state == 0 || state == 3 ? 1u : 0u) << state;
    }
}

TEST_F(Sprite, DrawPreparationOfATrackWithoutParent) {
    GuestContext* c = ctx();
    // The angle holder's getter and setter are reached through the words at +8 and +12 of this
    // table, so they get made-up guest addresses with host fakes behind them.
    st<u32>(c, 0x004C8900 + 8, 0x00030000);
    st<u32>(c, 0x004C8900 + 12, 0x00030004);
    fake(0x00030000, angle_get);
    fake(0x00030004, angle_set);
    fake(0x0013AEA0, identity);
    fake(0x0013AD00, recording_fake);
    fake(0x0013ADA0, copy_matrix);
    fake(0x0014E770, element_position);
    fake(0x0014BE80, recording_fake);
    for (u32 a : {0x00162D00u, 0x00162CF0u, 0x00162CE0u}) fake(a, recording_fake);
    st<s16>(c, t + 102, -2);
    st_f(c, t + 16, 5.0f);
    st_f(c, t + 20, 6.0f);
    st_f(c, t + 24, 7.0f);
    st_f(c, t + 28, 1.0f);
    st_f(c, t + 480, 2.0f);
    // Left 10, top 20, width 64 and height 32, stored directly in the x values of the four
    // rectangle curves.
    st_f(c, t + 1680, 10.0f);
    st_f(c, t + 1760, 20.0f);
    st_f(c, t + 1840, 64.0f);
    st_f(c, t + 1920, 32.0f);
    st_f(c, t + 720, 0.25f);
    TimelineSpriteTrack::picture_flags.set(c, t, 1 | 2);  // horizontal flip
    run(c, func_0022D730, t);
    EXPECT_EQ(floats(t + 2144 + 32, 3), (std::vector<f32>{5, 6, 7}));
    EXPECT_EQ(ld_f(c, t + 2320), 2.0f);
    EXPECT_EQ(ld_f(c, t + 2316), 0.0f);
    // The far edges are 10 + 64 - 1 = 73 and 20 + 32 - 1 = 51. The flip puts 73 in the first two
    // corners and 10 in the last two, while the vertical order stays as it was.
    EXPECT_EQ(floats(ld<u32>(c, t + SpriteTrackElement::texcoords), 8), (std::vector<f32>{73, 20, 73, 51, 10, 20, 10, 51}));
    auto red = calls_to(0x00162D00);
    ASSERT_EQ(red.size(), 4u);
    EXPECT_EQ(red[0].f[0], 0.25f);
    EXPECT_EQ(count_of(0x0014BE80), 1u);
}

}  // namespace

