// Breaking, flight and the periodic effects of breakable parts, with the matrix helpers faked as
// identities and a random generator that answers 0.
#include "guest/battle_support/stage_part.h"
#include "tests/guest/drawables/drawables_fixture.h"

namespace {

using namespace guest;
using namespace drawables_test;

std::string hx(u32 v) {
    char b[16];
    snprintf(b, sizeof b, "%X", v);
    return b;
}
// What the registry fake returns as the effect it made. 0 stands for none, 0x5000 is a bare value
// to look for in the part, and 0x00C80000 is an address given a vtable at +144 so that its slots
// can be called.
u32 g_made;
// In a 4 x 4 matrix stored as one run of floats the diagonal is elements 0, 5, 10 and 15, which i
// % 5 == 0 picks out.
void identity(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 16; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
}
void copy_matrix(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 16; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, ld<u32>(ctx, arg<1>(ctx) + 4 * i));
}
void nothing(GuestContext*, u32) {}
void zero(GuestContext* ctx, u32) { ret(ctx, 0); }
// Copies the vector in argument 1 unchanged and reads no matrix, so the expected positions can be
// worked out by hand.
void transform(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, ld<u32>(ctx, arg<1>(ctx) + 4 * i));
}
// The factor arrives in fpr[12], and w is scaled along with x, y and z.
void scale(GuestContext* ctx, u32) {
    for (u32 i = 0; i < 4; ++i) st_f(ctx, arg<0>(ctx) + 4 * i, ld_f(ctx, arg<1>(ctx) + 4 * i) * ctx->fpr[12]);
}
void registry(GuestContext* ctx, u32) {
    note("registry " + std::to_string(arg<1>(ctx)) + " " + hx(arg<2>(ctx)));
    ret(ctx, g_made);
}
void marks(GuestContext* ctx, u32) { note("marks " + std::to_string(arg<1>(ctx)) + " " + std::to_string(arg<2>(ctx))); }
void sound(GuestContext* ctx, u32) { note("sound " + std::to_string(arg<1>(ctx))); }
void shake(GuestContext* ctx, u32) { note("shake"); }
void elem108(GuestContext* ctx, u32) { note("elem " + std::to_string(arg<1>(ctx))); }
void comp92(GuestContext* ctx, u32) { note("comp " + std::to_string(arg<1>(ctx))); }
void fx104(GuestContext* ctx, u32) { note("fx_stop"); }
// Notes the translation of the matrix in argument 1, the floats at bytes 48, 52 and 56. %g drops
// trailing zeros, so -17.0 is noted as -17.
void fx116(GuestContext* ctx, u32) {
    char b[48];
    snprintf(b, sizeof b, "fx_place %g %g %g", ld_f(ctx, arg<1>(ctx) + 48), ld_f(ctx, arg<1>(ctx) + 52), ld_f(ctx, arg<1>(ctx) + 56));
    note(b);
}

// Three parts share one owner, and part i works on element i. The hand-made vtables lead to fakes
// that note their calls, so a test breaks or steps a part by guest address and then checks both
// its fields and the order of g_calls.
class FlightTest : public DrawablesTest {
protected:
    void SetUp() override {
        DrawablesTest::SetUp();
        g_made = 0;
        install({{0x0013AEA0, 4, identity, "identity"}, {0x0013ADA0, 4, copy_matrix, "copy"}, {0x00180B40, 4, nothing, "rx"},
                 {0x0013AD00, 4, nothing, "rz"}, {0x002ABB90, 4, nothing, "product"}, {0x00147BE0, 4, nothing, "look_at"},
                 {0x002ACE80, 4, transform, "transform"}, {0x002AD410, 4, nothing, "normalise"}, {0x002ACFD0, 4, scale, "scale"},
                 {0x00194460, 4, zero, "random"}, {0x0016F410, 4, registry, "registry"}, {0x0023E830, 4, marks, "marks"},
                 {0x001EE950, 4, sound, "sound"}, {0x002F5F60, 4, shake, "shake"}, {0x002A1E20, 4, nothing, "dirty"},
                 {0x00F1006C, 4, elem108, "elem108"}, {0x00F2005C, 4, comp92, "comp92"}, {0x00F30068, 4, fx104, "fx104"},
                 {0x00F30074, 4, fx116, "fx116"}});
        // Each fake entry address ends in its slot's offset: 108 is 0x6C, so slot +108 of the
        // table at 0x00E10000 holds 0x00F1006C.
        st<u32>(ctx(), 0x00E10000 + 108, 0x00F1006C);
        st<u32>(ctx(), 0x00E20000 + 92, 0x00F2005C);
        st<u32>(ctx(), 0x00E30000 + 104, 0x00F30068);
        st<u32>(ctx(), 0x00E30000 + 116, 0x00F30074);
        bs = mem(700);
        st<u32>(ctx(), 0x0050023C, bs);
        st<u32>(ctx(), bs + 668, mem(64));
        identity_at(ld<u32>(ctx(), bs + 668));
        owner = mem(420);
        u32 elems = mem(12), comps = mem(4);
        for (u32 i = 0; i < 3; ++i) {
            elem[i] = mem(360);
            st<u32>(ctx(), elem[i] + 276, 0x00E10000);
            identity_at(elem[i] + 288);
            st_f(ctx(), elem[i] + 288 + 52, 10.0f);  // y
            st<u32>(ctx(), elems + 4 * i, elem[i]);
        }
        comp = mem(160);
        st<u32>(ctx(), comp + 144, 0x00E20000);
        // The one companion sits at index 0, so an attachment of 0 selects it.
        st<u32>(ctx(), comps, comp);
        LayoutOwner::first_objects.set(ctx(), owner, elems);
        LayoutOwner::third_objects.set(ctx(), owner, comps);
        parts = mem(208 * 3);
        for (u32 i = 0; i < 3; ++i) {
            u32 p = part(i);
            StagePart::owner.set(ctx(), p, owner);
            StagePart::index.set(ctx(), p, (u16)i);
            // Since 0 is a real companion index here, a part without a companion needs no_index;
            // with 0 it would add comp calls to the expected lists.
            StagePart::attachment.set(ctx(), p, StagePart::no_index);
            StagePart::state.set(ctx(), p, 1);
        }
        hit = mem(16);
        // The hit is at y 10, the same height as the elements, so the height difference is 0 until
        // a test moves one of them.
        drawables_set_vec(ctx(), hit, 0.0f, 10.0f, 0.0f, 1.0f);
    }
    void identity_at(u32 m) {
        for (u32 i = 0; i < 16; ++i) st_f(ctx(), m + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    }
    u32 part(u32 i) { return parts + 208 * i; }
    // The elapsed time is passed in fpr[12], not as an integer argument, so it has to be set
    // before the run.
    void step(u32 i, f32 t) {
        ctx()->fpr[12] = t;
        run(0x00306090, part(i));
    }
    u32 bs = 0, owner = 0, comp = 0, parts = 0, hit = 0, elem[3] = {};
};

TEST_F(FlightTest, BreakLoosensTheChainUpToTheRoot) {
    // Part 0 flies, part 1 has neither bit, part 2 goes down at once; 0 -> 1 -> 2.
    StagePart::flags.set(ctx(), part(0), 0x2);
    StagePart::flags.set(ctx(), part(2), 0x4);
    StagePart::parent.set(ctx(), part(0), part(1));
    StagePart::parent.set(ctx(), part(1), part(2));
    // Part 0 alone gets the companion, which is why "comp 1" follows "marks 0 1" and nothing
    // similar follows "marks 2 1".
    StagePart::attachment.set(ctx(), part(0), 0);
    g_made = 0x5000;
    run(0x00306620, part(0), hit);
    EXPECT_EQ(StagePart::state.get(ctx(), part(0)), 2);
    EXPECT_EQ(StagePart::state.get(ctx(), part(1)), 1);
    EXPECT_EQ(StagePart::state.get(ctx(), part(2)), 4);
    EXPECT_EQ(StagePart::countdown.get(ctx(), part(0)), 90.0f);  // level with the part: the longest delay
    EXPECT_EQ(StagePart::effect.get(ctx(), part(0)), 0x5000u);
    EXPECT_EQ(ld_f(ctx(), part(0) + StagePart::acceleration + 4), 0.003f + 0.0f);
    EXPECT_EQ(ld_f(ctx(), part(0) + StagePart::spin), -0.01f);
    // The calls come in chain order, part 0 before part 2. Part 1 adds none and keeps state 1, yet
    // the walk goes on through it to its parent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"shake", "registry 25 " + hx(elem[0] + 288), "marks 0 1", "comp 1",
                                                 "shake", "registry 25 " + hx(elem[2] + 288), "marks 2 1"}));
    // Broken again while loose: no restart, but the faces and the companion again.
    g_calls.clear();
    run(0x00306620, part(0), hit);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"marks 0 1", "comp 1", "marks 2 1"}));
    EXPECT_EQ(StagePart::state.get(ctx(), part(0)), 2);
}

TEST_F(FlightTest, TheCountdownByHeightAndTheStepsToTheLanding) {
    StagePart::flags.set(ctx(), part(0), 0x2);
    // Pairs of hit height and expected countdown for a part at y 10. The delay does not simply
    // shrink with distance: 0 units away gives 90, 100 gives 0 and 150 gives 45.
    const f32 heights[][2] = {{10.0f, 90.0f}, {110.0f, 0.0f}, {-140.0f, 45.0f}};
    for (const auto& h2 : heights) {
        // A part that is already loose is not restarted, so without going back to state 1 the
        // later heights would still show the first countdown.
        StagePart::state.set(ctx(), part(0), 1);
        st_f(ctx(), hit + 4, h2[0]);
        run(0x00306620, part(0), hit);
        EXPECT_EQ(StagePart::countdown.get(ctx(), part(0)), h2[1]) << h2[0];
    }
    // With 1.5 left, the first step of 1.0 leaves 0.5 and state 2; the second uses up the rest and
    // moves the part to state 3.
    StagePart::countdown.set(ctx(), part(0), 1.5f);
    g_calls.clear();
    step(0, 1.0f);  // loosened: sinks by 0.1 per time unit
    EXPECT_EQ(ld_f(ctx(), elem[0] + 288 + 52), 10.1f);
    EXPECT_EQ(StagePart::state.get(ctx(), part(0)), 2);
    step(0, 1.0f);
    EXPECT_EQ(StagePart::state.get(ctx(), part(0)), 3);
    // Flying: moved by the velocity of before the frame, the x and z pushes damped.
    drawables_set_vec(ctx(), part(0) + StagePart::velocity, 1.0f, 4.0f, 0.0f, 1.0f);
    drawables_set_vec(ctx(), part(0) + StagePart::acceleration, 2.0f, 1.0f, 2.0f, 1.0f);
    // Sets a round starting height. With velocity (1, 4, 0) and acceleration (2, 1, 2), one time
    // unit gives x 0 + 1 = 1, y 14 + 4 = 18, y velocity 4 + 1 = 5 and x acceleration 2 x 0.9 =
    // 1.8.
    st_f(ctx(), elem[0] + 288 + 52, 14.0f);
    g_calls.clear();
    step(0, 1.0f);
    EXPECT_EQ(ld_f(ctx(), elem[0] + 288 + 48), 1.0f);
    EXPECT_EQ(ld_f(ctx(), elem[0] + 288 + 52), 18.0f);
    EXPECT_EQ(ld_f(ctx(), part(0) + StagePart::velocity + 4), 5.0f);
    EXPECT_EQ(ld_f(ctx(), part(0) + StagePart::acceleration), 1.8f);
    EXPECT_EQ(ld_f(ctx(), part(0) + StagePart::acceleration + 4), 1.0f);
    EXPECT_EQ(StagePart::state.get(ctx(), part(0)), 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"elem 0"}));
    step(0, 0.4f);  // 18 + 5 x 0.4 = 20.0: still flying
    EXPECT_EQ(StagePart::state.get(ctx(), part(0)), 3);
    g_calls.clear();
    // The y velocity is still positive, so this short step takes the part below 20 and lands it.
    // The landing frame still makes the flying call "elem 0" before the sound.
    step(0, 0.1f);
    EXPECT_EQ(StagePart::state.get(ctx(), part(0)), 4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"elem 0", "sound 45"}));
    g_calls.clear();
    step(0, 1.0f);  // down: the element told, nothing moves
    EXPECT_EQ(g_calls, (std::vector<std::string>{"elem 1"}));
}

TEST_F(FlightTest, PeriodicEffectsEvery61Units) {
    StagePart::state.set(ctx(), part(0), 2);
    // Large enough that 61 steps of 1.0 cannot use it up, so the part stays in state 2 throughout.
    StagePart::countdown.set(ctx(), part(0), 1000.0f);
    drawables_set_vec(ctx(), part(0) + StagePart::ground, 3.0f, 4.0f, 5.0f, 1.0f);
    g_made = 0x00C80000;
    st<u32>(ctx(), g_made + 144, 0x00E30000);
    u32 effects = 0;
    for (u32 frame = 1; frame <= 61; ++frame) {
        // Cleared every frame so that a noted placement belongs to the current frame number.
        g_calls.clear();
        step(0, 1.0f);
        for (const std::string& c : g_calls)
            if (c.rfind("fx_place", 0) == 0) {
                ++effects;
                EXPECT_EQ(frame, 61u);
                EXPECT_EQ(c, "fx_place -17 4 -15");  // ground point with 40 r - 20 and -5 r, r = 0
            }
    }
    EXPECT_EQ(effects, 1u);
    EXPECT_EQ(StagePart::effect_timer.get(ctx(), part(0)), 0.0f);
    // With no effect made, the timer must still be worked off.
    g_made = 0;
    StagePart::effect_timer.set(ctx(), part(0), 200.0f);
    // No time passes, so the change in the timer comes from the subtraction alone, and one call
    // has to take 61 off three times.
    ctx()->fpr[12] = 0.0f;
    run(0x00305E40, part(0));
    EXPECT_EQ(StagePart::effect_timer.get(ctx(), part(0)), 17.0f);  // 200 - 3 x 61
}

}  // namespace
