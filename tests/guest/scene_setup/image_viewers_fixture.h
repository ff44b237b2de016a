// The image viewer tests' fixture: a fake cursor graph, sprite owner, caption and fades, and a
// viewer opened to its first picture.
#pragma once
#include <initializer_list>
#include <map>

#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace fe_test {
namespace viewers_test {

// Each table slot at offset n holds its base plus n, so a virtual call is seen as a call to, say,
// k_res_vt + 16. The bases lie 0x400 apart so that slots of different classes cannot be confused.
inline constexpr u32 k_res_vt = 0x000B0000, k_iface_vt = 0x000B0400, k_owner_vt = 0x000B0800, k_record_vt = 0x000B0C00,
              k_base_vt = 0x000B1000;
inline constexpr u32 k_iface_table = 0x000B2000, k_owner_table = 0x000B2200, k_record_table = 0x000B2400;
inline constexpr u32 k_move = 0x0031F4B0, k_held = 0x0013DFC0, k_pressed = 0x0013E020, k_frame = 0x0030F550, k_sound = 0x00313770,
              k_faded = 0x00172D40, k_end = 0x00139AB0, k_caption_frame = 0x00310D10;
inline constexpr u32 k_flags = 0x00539C30;

class ImageViewersTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00138DE0, 0x00138B20, k_end, k_held, k_pressed, k_faded, 0x0030CCB0, 0x0030F310, k_frame, 0x0030FCB0,
              0x0030FEE0, 0x00310300, 0x00310850, 0x003108B0, 0x00310900, 0x003109B0, 0x00310A20, 0x00310B20,
              0x00310B90, k_caption_frame, 0x00310D60, 0x00310EB0, 0x00310F10, 0x00310F90, 0x00310FD0, 0x00311050,
              0x00311150, 0x003110C0, k_sound, 0x0031F0B0, 0x0031F170, 0x0031F200, k_move, 0x0031F610, 0x0031F660,
              0x00321210, 0x00321630, 0x003217E0, 0x00321A60, 0x0035C810});
        // Both resource classes share one set of slots, so a single handler on k_res_vt serves
        // either viewer.
        for (u32 vt : {0x004DC8F0u, 0x004DC960u}) table(vt, k_res_vt);
        table(0x004DE5E0, k_base_vt);
        // The second base level is shifted by 0x100 so that a test can tell in which order the two
        // levels' destructors run.
        table(0x004DE600, k_base_vt + 0x100);
        table(k_iface_table, k_iface_vt);
        table(k_owner_table, k_owner_vt);
        table(k_record_table, k_record_vt);
        // The cursor graph's interface object answers the current cell; a move to the left or right
        // steps it.
        on(0x0031F660, [this](GuestContext* c) {
            u32 iface = mem(16);
            st<u32>(c, iface + 8, k_iface_table);
            st<u32>(c, arg<0>(c) + 4, iface);
            return 0u;
        });
        on(k_iface_vt + 20, [this](GuestContext*) { return (u32)cell_; });
        // Only right (0x20) and left (0x80) count; other bits pass without effect. A mask of 0x830
        // takes cell 2 to 3. Nothing bounds the cell.
        on(k_move, [this](GuestContext* c) {
            if (arg<1>(c) & 0x20) ++cell_;
            if (arg<1>(c) & 0x80) --cell_;
            return 0u;
        });
        on(0x0031F170, [](GuestContext* c) { return arg<1>(c) - 1; });
        on(0x0031F0B0, [](GuestContext* c) { return arg<1>(c) + 1; });
        // Four records of 320 bytes hang off owner + 144. The owner keeps its table at +0, a
        // record at +8.
        on(0x0030FEE0, [this](GuestContext* c) {
            u32 records = mem(320 * 4);
            for (u32 i = 0; i < 4; ++i) {
                st<u32>(c, records + 320 * i + 8, k_record_table);
                st<u32>(c, records + 320 * i + 188, frame_);
            }
            st<u32>(c, arg<0>(c), k_owner_table);
            st<u32>(c, arg<0>(c) + 144, records);
            return 0u;
        });
        // Record values kept per record.
        on(k_record_vt + 148, [this](GuestContext* c) { return values_[arg<0>(c)] = c->fpr[12], 0u; });
        // The float result goes back in fpr[0]. A record that was never given a value reads as 0.
        on(k_record_vt + 176, [this](GuestContext* c) { return c->fpr[0] = values_[arg<0>(c)], 0u; });
        on(k_held, [this](GuestContext*) { return held_; });
        on(k_pressed, [this](GuestContext*) { return pressed_; });
        // Fades and sprites report that they are finished at once, so only caption_done_ can hold
        // up the way out.
        on(k_faded, [](GuestContext*) { return 1u; });
        on(k_owner_vt + 164, [](GuestContext*) { return 1u; });
        on(0x00310FD0, [this](GuestContext*) { return caption_done_; });
        on(0x00321210, [this](GuestContext* c) {  // a loaded BaseObject with its texture table record
            memset(g_ram + arg<0>(c), 0, 28);
            st<u32>(c, arg<0>(c) + 24, mem(8));
            return 0u;
        });
        frame_ = mem(64);
        st<u16>(ctx(), frame_ + 52, 256);
        // A cross-fade takes 30 units: a test that sets 12.0 here sees the values move by 0.4 a
        // frame.
        st_f(ctx(), 0x00523A10, 1.0f);
    }
    u32 viewer(bool picture) {
        u32 t = mem(96), collection = mem(60);
        CollectionResources::slots.set(ctx(), collection, mem(8));
        CollectionResources::sprites.set(ctx(), collection, mem(64));
        st<u32>(ctx(), collection + 16, 0x1616);
        // The two viewers keep the collection and the following pointer at different offsets, and
        // +88 means something else in each.
        st<u32>(ctx(), t + (picture ? 88 : 80), collection);
        st<u32>(ctx(), t + (picture ? 92 : 88), 0x00777000);
        st<u32>(ctx(), t + 84, mem(1424));
        st<s32>(ctx(), t + 64, 2);
        // The call that selects the starting entry is faked and moves nothing, so the cell has to
        // be set by hand to match the entry at +64.
        cell_ = 2;
        return t;
    }
    // Runs the step until the viewer shows its first picture and browses.
    void open(GuestFunction step, u32 t) {
        // An answer of 1 means still loading and holds the viewer at step 1; 0 lets it build and
        // go on to browsing.
        on(k_res_vt + 16, [](GuestContext*) { return 1u; });
        run(ctx(), step, t);
        EXPECT_EQ(ld<u16>(ctx(), t), 1u);
        on(k_res_vt + 16, [](GuestContext*) { return 0u; });
        run(ctx(), step, t);
        EXPECT_EQ(ld<u16>(ctx(), t), 0x0200u);
        run(ctx(), step, t);
        EXPECT_EQ(ld<u16>(ctx(), t), 0x0201u);
    }
    // Valid only while the owner at +76 exists, which is after open() and before the viewer has
    // left. The address is also the key into values_.
    u32 record(u32 t, u32 i) { return ld<u32>(ctx(), ld<u32>(ctx(), t + 76) + 144) + 320 * i; }
    s32 cell_ = 0;
    // The handlers read these members at call time, so a test can change them between frames.
    u32 held_ = 0, pressed_ = 0, caption_done_ = 1, frame_ = 0;
    std::map<u32, f32> values_;
};

}  // namespace viewers_test
}  // namespace fe_test
