// The collection screen task tests' fixture: fake members, pads, fades, music and cursor, and a
// task past its build.
#pragma once
#include <initializer_list>
#include <map>

#include "guest/scene_setup/scene_setup.h"
#include "tests/guest/front_end/fe_fixture.h"

namespace guest {
// Prepares what func_002CFD30 needs so that a test can make a task and step it one frame at a
// time. SetUp fakes the callees and gives the constructor fakes just enough behaviour for objects
// built during a frame to carry logged tables. Then ready_task fills in a task as its build would
// leave it, available marks entries in that task's tables, and frame runs the function once.
// Between frames a test steers the input through faded_, pressed_ and cursor_value_, and reads the
// menu back with code.
GUEST_DECLARE2(func_002CFD30, 0x002CFD30, 0x002D3010);
}  // namespace guest

namespace fe_test {
namespace collection_test {

inline constexpr u32 k_task_vt = 0x00080000, k_owner_vt = 0x00080400, k_rect_vt = 0x00080800, k_member_vt = 0x00080C00,
              k_high_vt = 0x00081000, k_res_vt = 0x00081400, k_list_vt = 0x00081800, k_viewer_vt = 0x00081C00,
              k_light_vt = 0x00082000;
inline constexpr u32 k_owner_table = 0x00083000, k_rect_table = 0x00083200, k_member_table = 0x00083400,
              k_high_table = 0x00083600, k_light_table = 0x00083800;
inline constexpr u32 k_frame_step = 0x00523A10, k_flags = 0x00539C30;
inline constexpr u32 k_cursor_move = 0x0031F4B0, k_cursor_value = 0x0031F3F0, k_pressed = 0x0013E020, k_sound = 0x00313770,
              k_faded = 0x00172D40, k_timed = 0x0030CCB0, k_play = 0x001B6E20, k_stop = 0x001B6E10,
              k_add_child = 0x0013A470, k_end = 0x00139AB0, k_wave = 0x0030CC50;

class CollectionTaskTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        fake({0x00100320, 0x00100530, 0x00100430, 0x001022C0, 0x00102580, 0x00138DE0, 0x0013A040, 0x00139F30, k_end,
              k_add_child, 0x0013DFC0, k_pressed, 0x0013E630, 0x001419B0, 0x00149480, 0x0014B840, 0x0014BAD0,
              0x0014E7A0, 0x0014FE60, 0x0014FCE0, 0x00161C20, 0x00162490, 0x001624B0, k_faded, 0x00177FB0,
              0x00178910, 0x0017EAB0, 0x001A7E20, 0x001A7E50, 0x001A7E80, 0x001A7EE0, 0x001A7F20, 0x001A7F70,
              0x001A7FD0, 0x001A8000, k_stop, k_play, 0x00228570, 0x0022A4B0, 0x002284F0, 0x002A35D0, 0x002A36E0,
              0x002A59A0, 0x002AB090, 0x002AB2A0, 0x002DA670, k_wave, k_timed, 0x0030D140, 0x0030D170, 0x0030D1B0,
              0x0030E580, 0x0030FCB0, 0x0030FEE0, 0x00310850, 0x003108B0, 0x00310900, 0x003109B0, 0x00310A20,
              0x00310B20, 0x00310B90, 0x00310D10, 0x00310D60, 0x00310EB0, 0x00310F10, 0x00310F90, 0x00310FD0,
              0x00311050, 0x00311150, 0x003136C0, k_sound, 0x00313930, 0x00313AC0, 0x0031F200, 0x0031F2B0,
              k_cursor_value, k_cursor_move, 0x0031F610, 0x0031F810, 0x00321210, 0x00321A60, 0x00368510, 0x00368520,
              0x00368530, 0x00139590, 0x002265B0, 0x00224050, 0x0013BA20, 0x0014E900, 0x0014E770, 0x00162D00,
              0x00162CF0, 0x00162CE0, 0x00162CD0, 0x00311B10, 0x003110C0, 0x003138F0});
        table(k_owner_table, k_owner_vt);
        table(k_rect_table, k_rect_vt);
        table(k_member_table, k_member_vt);
        table(k_high_table, k_high_vt);
        table(k_light_table, k_light_vt);
        // This table and the next are at the game's own addresses, because the code under test
        // stores those addresses in its objects itself. The list builder, for one, puts 0x004CD450
        // in its widget.
        table(0x004DC770, k_res_vt);
        table(0x004CD450, k_list_vt);
        // Four tables share one base, so a logged call tells the slot but not which of the four it
        // came through.
        for (u32 vt : {0x004DC910u, 0x004DC8A0u, 0x004DC7E0u, 0x004DC790u}) table(vt, k_viewer_vt);
        on(0x00100320, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(0x00100530, [](GuestContext* c) { return fe_heap_take(arg<0>(c)); });
        on(0x00102580, [this](GuestContext* c) {  // the list's marks: header count and their RootObjects
            u32 block = arg<0>(c), count = arg<4>(c);
            st<u32>(c, block + 4, count);
            for (u32 r = 0; r < count; ++r) {
                // Marks follow a 16-byte header, so mark 1 is at block + 16 + 384 = block + 400.
                // The caller gets the address of mark 0, with the count 12 bytes before it.
                u32 m = block + 16 + 384 * r, root = mem(32);
                st<u32>(c, m + 8, k_rect_table);
                st<u32>(c, m + 12, root);
                st<u32>(c, root + 16, k_member_table);
            }
            return block + 16;
        });
        on(0x00224050, [this](GuestContext* c) {  // the list widget's items, as its set-up leaves them
            // Sixty items cover the largest of the five category tables, which has 56 entries. The
            // 64 choosable bytes set below cover the same rows.
            u32 items = mem(528 * 60);  // one per entry listed
            for (u32 k = 0; k < 60; ++k) st<u32>(c, items + 528 * k + 8, k_rect_table);
            st<u32>(c, arg<0>(c) + 140, items);
            st<u32>(c, arg<0>(c) + 188, mem(64));
            return 0u;
        });
        on(0x00161C20, [this](GuestContext* c) { return st<u32>(c, arg<0>(c) + 560, mem(24)), 0u; });
        on(0x001A8000, [](GuestContext* c) {
            st<u32>(c, arg<0>(c) + 64, k_light_table);
            st<u32>(c, arg<0>(c) + 336, k_light_table);
            return 0u;
        });
        on(0x0030FEE0, [this](GuestContext* c) {
            st<u32>(c, arg<0>(c), k_owner_table);
            return 0u;
        });
        on(0x0014BAD0, [this](GuestContext* c) {
            // The rectangle's virtual calls go through its own table at +8 and through the
            // member's table at +16, so both must be set or a call would go through an empty table
            // pointer.
            u32 r = arg<0>(c), member = mem(32);
            st<u32>(c, r + 8, k_rect_table);
            st<u32>(c, r + 12, member);
            st<u32>(c, member + 16, k_member_table);
            st<u32>(c, r + 160, mem(32));
            st<u32>(c, r + 164, mem(64));
            st<u16>(c, r + 168, 3);
            return 0u;
        });
        on(0x002DA670, [](GuestContext*) { return 37u; });
        system_ = mem(48);
        music_ = mem(16);
        st<u32>(ctx(), system_ + 24, music_);
        on(0x00139590, [this](GuestContext*) { return system_; });
        // These fakes capture the fixture and not a value, so a test can change faded_, pressed_
        // or cursor_value_ between two frames without installing them again.
        on(k_faded, [this](GuestContext*) { return faded_; });
        on(k_pressed, [this](GuestContext*) { return pressed_; });
        on(k_cursor_value, [this](GuestContext*) { return cursor_value_; });
        // The result is a float, so it goes into fpr[0]; the 0 returned is only the integer
        // result.
        on(k_wave, [](GuestContext* c) { return c->fpr[0] = 0.5f, 0u; });
        st_f(ctx(), k_frame_step, 1.0f);
        data_ = mem(1024);
        on(0x00321A60, [this](GuestContext*) { return data_; });
    }
    // A task past its build, with fake members, its menu at `code`.
    u32 ready_task(u16 code) {
        u32 t = mem(192);
        st<u16>(ctx(), t, code);
        u32 res = mem(60), sprites = mem(64), slots = mem(8), frames = mem(8), frame_table = mem(128);
        CollectionResources::slots.set(ctx(), res, slots);
        CollectionResources::frames.set(ctx(), res, frames);
        st<u32>(ctx(), frames, frame_table);
        CollectionResources::sprites.set(ctx(), res, sprites);
        // Each call replaces tables_, so available acts on the task made last. A table has room
        // for 60 records of 12 bytes, 720 bytes in all.
        for (u32 k = 0; k < 5; ++k) st<u32>(ctx(), res + 32 + 4 * k, tables_[k] = mem(12 * 60));
        CollectionTask::resources.set(ctx(), t, res);
        u32 owner = mem(160), high = mem(2048);
        st<u32>(ctx(), owner, k_owner_table);
        st<u32>(ctx(), owner + 144, high);
        // The owner reaches this object in two steps: its field at +144 points to a block, and the
        // object starts 1920 bytes into that, with its table 8 bytes further on.
        st<u32>(ctx(), high + 1920 + 8, k_high_table);
        CollectionTask::menu_sprites.set(ctx(), t, owner);
        u32 rect = mem(224), member = mem(32);
        st<u32>(ctx(), rect + 8, k_rect_table);
        st<u32>(ctx(), rect + 12, member);
        st<u32>(ctx(), member + 16, k_member_table);
        CollectionTask::rect.set(ctx(), t, rect);
        CollectionTask::picture.set(ctx(), t, mem(128));
        CollectionTask::screen_a.set(ctx(), t, mem(1424));
        CollectionTask::screen_b.set(ctx(), t, mem(1424));
        CollectionTask::scene_first.set(ctx(), t, mem(1552));
        CollectionTask::scene_second.set(ctx(), t, mem(1552));
        CollectionTask::backdrop.set(ctx(), t, mem(84));
        CollectionTask::sounds.set(ctx(), t, mem(12));
        // Tables for the member release.
        for (u32 screen : {CollectionTask::screen_a.get(ctx(), t), CollectionTask::screen_b.get(ctx(), t),
                           CollectionTask::scene_first.get(ctx(), t), CollectionTask::scene_second.get(ctx(), t)})
            st<u32>(ctx(), screen + 176, k_owner_table);
        // The member release deletes the resources through slot 8 of the table at +8. SetUp maps
        // this table to k_res_vt, so that call is logged as 0x00081400 + 8 = 0x00081408.
        st<u32>(ctx(), res + 8, 0x004DC770);
        // The release finds the backdrop's table at +56, not at +8 or +176 as for the members
        // above.
        st<u32>(ctx(), CollectionTask::backdrop.get(ctx(), t) + 56, k_owner_table);
        return t;
    }
    // Time passes only through this call: two frames need two calls, with any change of input made
    // between them.
    void frame(u32 t) { run(ctx(), func_002CFD30, t); }
    u16 code(u32 t) { return ld<u16>(ctx(), t); }
    // Call ready_task first, since until then tables_ holds zeros and the writes would land at the
    // bottom of guest memory. The category must be below 5 and each entry below 60. State 3 is
    // what the busy query stores for a flag byte with bit 0 set; entry 2 of category 1 is written
    // at tables_[1] + 24.
    void available(u32 category, std::initializer_list<u32> entries) {
        for (u32 e : entries) st<s32>(ctx(), tables_[category] + 12 * e, 3);
    }
    u32 system_ = 0, music_ = 0, data_ = 0;
    u32 faded_ = 0, pressed_ = 0, cursor_value_ = 0;
    u32 tables_[5] = {};
};

}  // namespace collection_test
}  // namespace fe_test
