// The collection screen's and the picture viewer's picture handles through sprite control's real
// handle functions: each apply and the end hand the handle's panel the word 0, whatever the calls
// before them left in $a1. The parts below the handle functions are faked: the MessagePanel and
// quad element constructors leave their class tables and the quad's vertex records.
#include "guest/sprite_control/sprite_control.h"
#include "tests/guest/scene_setup/collection_task_fixture.h"
#include "tests/guest/scene_setup/image_viewers_fixture.h"

namespace guest {
GUEST_DECLARE2(func_002D4FA0, 0x002D4FA0, 0x002D8360);
}  // namespace guest

namespace fe_test {
namespace {

// Class tables of the handle's parts (slots up to +0x1FC, each a recording fake at base + slot).
constexpr u32 k_panel_table = 0x00087000, k_panel_vt = 0x00087400, k_frame_table = 0x00087800, k_frame_vt = 0x00087C00;
constexpr u32 k_quad_table = 0x00088000, k_quad_vt = 0x00088400, k_root_table = 0x00088800, k_root_vt = 0x00088C00;

template <class Base>
class RealHandles : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        this->fake({0x00174660, 0x00145EF0, 0x0016DE00, 0x00144A60, 0x0014BAD0, 0x0014B840, 0x0014E7A0, 0x00162CD0, 0x001419B0});
        const u32 tables[4][2] = {{k_panel_table, k_panel_vt}, {k_frame_table, k_frame_vt}, {k_quad_table, k_quad_vt},
                                  {k_root_table, k_root_vt}};
        for (const auto& t : tables) {
            this->table(t[0], t[1]);
            this->table(t[0] + 0x100, t[1] + 0x100);
        }
        this->on(0x00174660, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 768, k_panel_table);
            st<u32>(c, arg<0>(c) + 812, k_frame_table);
            return arg<0>(c);
        });
        this->on(0x0014BAD0, [this](GuestContext* c) {
            quad(arg<0>(c));
            return 0u;
        });
    }
    // A quad element as its constructor leaves it: four vertices, their records, the RootObject.
    void quad(u32 q) {
        GuestContext* c = this->ctx();
        st<u32>(c, q + 8, k_quad_table);
        u32 root = this->mem(32);
        st<u32>(c, root + 16, k_root_table);
        st<u32>(c, q + 12, root);
        st<u32>(c, q + 160, this->mem(32));
        st<u32>(c, q + 164, this->mem(64));
        st<u16>(c, q + 168, 4);
    }
    // A handle with both parts.
    void parts(u32 h) {
        u32 panel = this->mem(1008), q = this->mem(224);
        st<u32>(this->ctx(), panel + 768, k_panel_table);
        st<u32>(this->ctx(), panel + 812, k_frame_table);
        quad(q);
        SpriteHandle::panel.set(this->ctx(), h, panel);
        SpriteHandle::quad.set(this->ctx(), h, q);
    }
    // The one call of the panel's slot, made on the handle's panel with the word 0.
    void expect_word_0(u32 h, u32 slot) {
        std::vector<Call> made = calls_to(k_panel_vt + slot);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].a[0], SpriteHandle::panel.get(this->ctx(), h));
        EXPECT_EQ(made[0].a[1], 0u);
    }
};

class CollectionHandles : public RealHandles<collection_test::CollectionTaskTest> {};
class ViewerHandles : public RealHandles<viewers_test::ImageViewersTest> {};

// The collection's picture: applied when the menu is built and when it is entered, ended on the
// way out.
TEST_F(CollectionHandles, ThePicturesPanelIsHandedTheWord0) {
    const struct {
        u16 code;
        u32 slot;
    } cases[] = {{0x0001, 388}, {0x0100, 388}, {0xFF01, 176}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        u32 t = ready_task(k.code);
        Task::step.set(ctx(), CollectionTask::backdrop.get(ctx(), t), 255);
        parts(CollectionTask::picture.get(ctx(), t));
        faded_ = 1;
        h.clobber_arguments_after_calls();
        g_calls.clear();
        frame(t);
        expect_word_0(CollectionTask::picture.get(ctx(), t), k.slot);
    }
}

// The viewer's caption: built and shown with its first picture, ended on the way out.
TEST_F(ViewerHandles, TheCaptionsPanelIsHandedTheWord0) {
    u32 t = viewer(true);
    h.clobber_arguments_after_calls();
    on(viewers_test::k_res_vt + 16, [](GuestContext*) { return 0u; });
    run(ctx(), func_002D4FA0, t);  // the resources, then the caption built and applied
    u32 caption = ld<u32>(ctx(), t + 80);
    ASSERT_NE(caption, 0u);
    expect_word_0(caption, 388);
    g_calls.clear();
    run(ctx(), func_002D4FA0, t);  // the first picture: the caption's text applied
    expect_word_0(caption, 388);
    st<u16>(ctx(), t, 0xFF00);
    g_calls.clear();
    run(ctx(), func_002D4FA0, t);
    expect_word_0(caption, 176);
}

}  // namespace
}  // namespace fe_test
