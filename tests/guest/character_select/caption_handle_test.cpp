// The select scene's caption through sprite control's real handle functions: its set-up and each
// frame's tail apply it, and the detach ends it, each handing the caption's panel the word 0
// whatever the calls before them left in $a1. The parts below the handle functions are faked: the
// MessagePanel and quad element constructors leave their class tables and the quad's records.
#include "guest/sprite_control/sprite_control.h"
#include "tests/guest/character_select/scene_body_fixture.h"

namespace {

using namespace guest;
using namespace fc_test;
using namespace scene_body;

// Class tables of the panel, its frame, the quad and the quad's RootObject: slots up to +0x1FC,
// slot s of table k a recording fake at k_part_slots + 0x1000 k + s.
constexpr u32 k_part_tables = 0x00030000, k_part_slots = 0x00038000;
enum : u32 { k_panel, k_frame, k_quad, k_quad_root };
constexpr u32 part_table(u32 k) { return k_part_tables + 0x1000 * k; }
constexpr u32 part_slot(u32 k, u32 s) { return k_part_slots + 0x1000 * k + s; }

class CaptionHandle : public SceneBody {
protected:
    void SetUp() override {
        SceneBody::SetUp();
        for (u32 a : {0x00145EF0u, 0x0016DE00u, 0x00144A60u, 0x0014B840u}) fake(a, recording_fake);
        for (u32 k : {k_panel, k_frame, k_quad, k_quad_root})
            for (u32 off = 0; off < 0x200; off += 4) {
                st<u32>(ctx(), part_table(k) + off, part_slot(k, off));
                fake(part_slot(k, off), recording_fake);
            }
        fake(0x00174660, [](GuestContext* c, u32 e) {
            recording_fake(c, e);
            st<u32>(c, arg<0>(c) + 768, part_table(k_panel));
            st<u32>(c, arg<0>(c) + 812, part_table(k_frame));
            ret(c, arg<0>(c));
        });
        fake(0x0014BAD0, [](GuestContext* c, u32 e) {
            recording_fake(c, e);
            u32 q = arg<0>(c), root = scratch(32);
            st<u32>(c, q + 8, part_table(k_quad));
            st<u32>(c, root + 16, part_table(k_quad_root));
            st<u32>(c, q + 12, root);
            st<u32>(c, q + 160, scratch(32));
            st<u32>(c, q + 164, scratch(64));
            st<u16>(c, q + 168, 4);
        });
    }
    // The calls of the caption panel's slot: each on the panel, with the word 0.
    size_t panel_calls(u32 slot) {
        u32 panel = SpriteHandle::panel.get(ctx(), SelectScene::caption.get(ctx(), s));
        std::vector<Call> made = calls_to(part_slot(k_panel, slot));
        for (const Call& c : made) {
            EXPECT_EQ(c.a[0], panel);
            EXPECT_EQ(c.a[1], 0u);
        }
        return made.size();
    }
};

TEST_F(CaptionHandle, TheCaptionsPanelIsHandedTheWord0) {
    make_scene(1);
    frame();
    frame();
    Task::step.set(ctx(), SelectScene::companion.get(ctx(), s), 255);
    h.clobber_arguments_after_calls();
    g_calls.clear();
    frame();  // the loader's step builds the caption and applies it; the frame's tail applies it again
    ASSERT_EQ(step(), 0x101u);
    ASSERT_NE(SelectScene::caption.get(ctx(), s), 0u);
    EXPECT_EQ(panel_calls(388), 2u);
    g_calls.clear();
    Task::step.set(ctx(), s, 0xFF00);
    frame();  // the detach ends it
    EXPECT_EQ(panel_calls(176), 1u);
    EXPECT_EQ(count_of(part_slot(k_quad, 44)), 1u);
}

}  // namespace
