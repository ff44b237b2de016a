// The light and camera commands over recording fakes: one light entry and its slot by kind and
// flags, the camera placed, moved and set orbiting, and the angle wrap.
#include <cmath>
#include <cstdio>
#include <vector>

#include "guest/character_select/side_panel_view.h"
#include "guest/screens/screens.h"
#include "tests/guest/frame_core/fc_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_0019F130);
GUEST_DECLARE_EU(func_0019F6A0);
GUEST_DECLARE2(func_0019F5D0, 0x0019F5D0, 0x001A0940);
GUEST_DECLARE2(func_0019F3C0, 0x0019F3C0, 0x001A0740);
GUEST_DECLARE_EU(func_0019F490);
}  // namespace guest

namespace {

using namespace guest;
using namespace fc_test;

void fake_fmodf(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    ret_f(ctx, std::fmod(arg_f<0>(ctx), arg_f<1>(ctx)));
}
void fake_copy(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    st128(ctx, arg<0>(ctx), ld128(ctx, arg<1>(ctx)));
}
// The orbit angle object's setter: the angle it was given.
f32 g_angle;
void fake_angle_set(GuestContext* ctx, u32 e) {
    recording_fake(ctx, e);
    g_angle = arg_f<0>(ctx);
}

class CameraCommands : public FrameCoreTest {
protected:
    void SetUp() override {
        FrameCoreTest::SetUp();
        for (u32 a : {0x002B3040u, 0x002B3230u, 0x002B3100u, 0x002B2FE0u, 0x002B31D0u, 0x002B30A0u, 0x0015CEB0u})
            fake(a, recording_fake);
        fake(0x0011F8C8, fake_fmodf);
        fake(0x00149470, fake_copy);
        fake(slot_fn(3, 12), fake_angle_set);
        s = mem(ScriptedScene::size);
        v = mem(SidePanelView::size);
        lights = mem(LayerLightSet::size);
        SidePanelView::effects.set(ctx(), v, lights);
        for (u32 at : {64u, 256u, 336u}) st<u32>(ctx(), lights + at, class_table(4));
        st<u32>(ctx(), v + 1516, class_table(3));
        st<u32>(ctx(), s + 860, v);
    }
    u32 point(f32 x, f32 y, f32 z) {
        u32 p = mem(16);
        st_f(ctx(), p, x);
        st_f(ctx(), p + 4, y);
        st_f(ctx(), p + 8, z);
        st_f(ctx(), p + 12, 1.0f);
        return p;
    }
    u32 s = 0, v = 0, lights = 0;
};

TEST_F(CameraCommands, LightKindAndFlagsPickTheValueAndTheSlot) {
    struct Case {
        u32 kind, flags;
        u32 builder;  // 0: no value set
        u32 slot_word, kind_word, bits;
    } cases[] = {
        {1, 3, 0x002B3040, 32, 1, 1}, {2, 1, 0, 224, 2, 2}, {2, 2, 0x002B3230, 0, 0, 2},
        {3, 3, 0x002B3100, 304, 3, 4}, {0, 3, 0, 0, 0, 0},  {4, 3, 0, 0, 0, 0},
    };
    u32 colour = point(0.5f, 0.25f, 0.125f), vector = point(0.0f, 1.0f, 0.0f);
    for (const Case& c : cases) {
        SetUp();
        colour = point(0.5f, 0.25f, 0.125f);
        vector = point(0.0f, 1.0f, 0.0f);
        ctx()->fpr[12] = 40.0f;
        run(ctx(), func_0019F130, s, c.kind, c.flags, colour, vector);
        u32 built = 0;
        for (u32 a : {0x002B3040u, 0x002B3230u, 0x002B3100u}) built += (u32)count_of(a);
        EXPECT_EQ(built, c.builder ? 1u : 0u) << c.kind << " " << c.flags;
        if (c.builder != 0) {
            auto b = calls_to(c.builder).at(0);
            EXPECT_EQ(ld_f(ctx(), b.a[1] + 4), 0.25f);
            EXPECT_EQ(ld_f(ctx(), b.a[1] + 12), c.kind == 3 ? 1.0f : 0.0f);
            EXPECT_EQ(count_of(slot_fn(4, 16)), 1u);
            if (c.kind == 2) {
                EXPECT_EQ(b.f[0], 40.0f);
            }
        }
        u32 slot = c.kind >= 1 && c.kind <= 3 ? c.kind - 1 : 0;
        EXPECT_EQ(ld<u32>(ctx(), lights + 4 * slot), c.slot_word ? lights + c.slot_word : 0u) << c.kind;
        EXPECT_EQ(ld<u32>(ctx(), lights + 12 + 4 * slot), c.kind_word) << c.kind;
        EXPECT_EQ(ld<u32>(ctx(), s + 864), c.bits) << c.kind;
    }
}

TEST_F(CameraCommands, CameraIsPlacedMovedAndSetOrbiting) {
    u32 eye = point(1.0f, 2.0f, 3.0f), target = point(0.0f, 0.0f, 10.0f);
    SidePanelView::flags.set(ctx(), v, SidePanelView::camera_orbit);
    run(ctx(), func_0019F6A0, s, eye, target);
    EXPECT_EQ(ld_f(ctx(), v + 808), 3.0f);
    EXPECT_EQ(ld_f(ctx(), v + 824), 10.0f);
    EXPECT_EQ(ld_f(ctx(), v + 1448), 3.0f);
    EXPECT_EQ(calls_to(0x0015CEB0).at(0).a[0], v + 784);
    EXPECT_EQ(SidePanelView::flags.get(ctx(), v), SidePanelView::camera_still);
    // A move from the current points to new ones over 0 and 30 frames.
    for (s32 frames : {0, 30}) {
        run(ctx(), func_0019F5D0, s, point(5.0f, 5.0f, 5.0f), point(6.0f, 6.0f, 6.0f), (u32)frames);
        EXPECT_EQ(SidePanelView::move_time.get(ctx(), v), (f32)frames);
        EXPECT_EQ(ld_f(ctx(), v + 1440 + 8), 3.0f);  // the eye at the start
        EXPECT_EQ(ld_f(ctx(), v + 1456 + 8), 10.0f);
        EXPECT_EQ(ld_f(ctx(), v + 1472), 5.0f);
        EXPECT_EQ(ld_f(ctx(), v + 1488), 6.0f);
        EXPECT_EQ(SidePanelView::flags.get(ctx(), v), SidePanelView::camera_move);
    }
    // An orbit of a quarter turn a step around a new target.
    st_f(ctx(), 0x004FF958, 4.0f);
    run(ctx(), func_0019F3C0, s, point(1.0f, 0.0f, 0.0f), 1u, 4u);
    EXPECT_EQ(ld_f(ctx(), v + 816), 1.0f);
    EXPECT_EQ((std::vector<f32>{ld_f(ctx(), v + 1440), ld_f(ctx(), v + 1444), ld_f(ctx(), v + 1448), ld_f(ctx(), v + 1452)}),
              (std::vector<f32>{0.0f, 2.0f, 3.0f, 1.0f}));
    EXPECT_NEAR(g_angle, -2.2831853f, 1e-5);  // 4.0 wrapped
    EXPECT_FLOAT_EQ(ld_f(ctx(), v + 1520), 1.5707964f);
    EXPECT_EQ(SidePanelView::flags.get(ctx(), v), SidePanelView::camera_orbit);
    run(ctx(), func_0019F3C0, s, point(1.0f, 0.0f, 0.0f), 1u, 0u);  // d = 0: the largest float, still finite
    EXPECT_EQ(ld_f(ctx(), v + 1520), 3.4028235e38f);
}

TEST_F(CameraCommands, AngleWrapKeepsTheRangeEnds) {
    struct Case {
        f32 in, out;
    } cases[] = {{4.0f, -2.2831853f}, {-4.0f, 2.2831853f}, {3.0f, 3.0f}, {3.1415927f, 3.1415927f}, {-3.1415927f, -3.1415927f}};
    u32 object = mem(8), a = mem(4);
    st<u32>(ctx(), object + 4, class_table(3));
    for (const Case& c : cases) {
        st_f(ctx(), a, c.in);
        EXPECT_EQ(run(ctx(), func_0019F490, object, a), object);
        EXPECT_NEAR(g_angle, c.out, 1e-5) << c.in;
    }
}

// The Japanese timed move (0x1A0940) stores its time and stops at the view's eye point, whose
// function has no Japanese address.
TEST_F(CameraCommands, TheJapaneseTimedMoveStopsAtTheEyePoint) {
    use_japanese();
    u32 eye = point(1.0f, 2.0f, 3.0f), target = point(0.0f, 0.0f, 10.0f);
    EXPECT_DEATH(run(ctx(), func_0019F5D0, s, eye, target, 30u), "call to func_0019F590, which is not built for the Japanese release");
}

// The Japanese orbit (0x1A0740) takes the view transform record from the select file's accessor
// and stops at the record's target store, whose function has no Japanese address.
void fake_view_record(GuestContext* ctx, u32) {
    fprintf(stderr, "view record of %08X\n", arg<0>(ctx));
    ret(ctx, arg<0>(ctx) + 784);
}
TEST_F(CameraCommands, TheJapaneseOrbitStopsAtTheTargetStore) {
    use_japanese();
    fake(0x001797F0, fake_view_record);
    char want[128];
    snprintf(want, sizeof want, "view record of %08X.*call to func_0019F5B0, which is not built for the Japanese release", v);
    EXPECT_DEATH(run(ctx(), func_0019F3C0, s, point(1.0f, 0.0f, 0.0f), 1u, 4u), want);
}

}  // namespace
