// The options menu's per-frame step: it builds the members, waits for the files and the stream,
// fades in, runs the main list and the sub-pages, and on leaving fades out, waits for its parts,
// releases everything, ends the task and applies the controller settings.
#include "guest/battle_main/battle_main.h"
#include "guest/battle_support/battle_support.h"
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/object_lists/screen_fade.h"

namespace guest {

// Runs the options menu as a state machine: func_002C39C0 reads Task::step and passes the task to
// the matching handler, which either returns to be tried again on the next call or stores the next
// step. The usual path is build, wait, fade in, fading, settle and run; opening another page goes
// back to settle, and leaving goes through leave, finish and release. From the fade in onwards
// menu_common runs before the handler. Title, caption and page exist only between the setup call
// in menu_wait and the release call in menu_release.
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE(func_00138DE0);  // the pad task
GUEST_DECLARE(func_00139AB0);  // task_end
GUEST_DECLARE(func_0013A470);  // task_add_child
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons newly pressed
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);  // buttons held
GUEST_DECLARE2(func_00143100, 0x00143100, 0x001432E0);  // composite text refresh
GUEST_DECLARE2(func_00144A60, 0x00144A60, 0x00144C60);  // show a text number
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // the fade's 2D element
GUEST_DECLARE2(func_00161C20, 0x00161C20, 0x00162820);  // LayoutScreen constructor
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade finished
GUEST_DECLARE_EU(func_00172DE0);  // fade step
GUEST_DECLARE_EU(func_00173230);  // fade out start
GUEST_DECLARE_EU(func_00173310);  // fade in start
GUEST_DECLARE_EU(func_00173380);  // fade initialisation
GUEST_DECLARE2(func_001B72D0, 0x001B72D0, 0x001B85D0);  // stream channels idle
GUEST_DECLARE2(func_001B75B0, 0x001B75B0, 0x001B88B0);  // channel volume
GUEST_DECLARE2(func_001B76E0, 0x001B76E0, 0x001B89E0);  // play a stream on a free channel
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // channel still starting
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // fade out and stop
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // channel start
GUEST_DECLARE2(func_0023C660, 0x0023C660, 0x0023F590);  // button assignment from the options record
GUEST_DECLARE_EU(func_0029CE50);  // stream channel's sound
GUEST_DECLARE_EU(func_002C4500);  // options_menu_switch_page
GUEST_DECLARE_EU(func_002C48A0);  // options_menu_setup
GUEST_DECLARE_EU(func_002C4D40);  // options_menu_release
GUEST_DECLARE2(func_002C5320, 0x002C5320, 0x002C83B0);  // options record: apply the settings
GUEST_DECLARE_EU(func_002DC7D0);  // ResourceTable entries still loading
GUEST_DECLARE_EU(func_002DC950);  // ResourceTable entry load
GUEST_DECLARE_EU(func_002DCAB0);  // ResourceTable size
GUEST_DECLARE_EU(func_002DCC30);  // ResourceTable constructor
GUEST_DECLARE_EU(func_003B78A0);  // object list ready
GUEST_DECLARE_EU(func_003B79C0);  // object list parameters
GUEST_DECLARE_EU(func_003B7900);  // object list update
GUEST_DECLARE_EU(func_003B7B50);  // object list start
GUEST_DECLARE_EU(func_003B7C20);  // object list constructor

namespace {
// A guest table of six code addresses, indexed by the main list's result plus 1.
constexpr u32 k_result_jumps = 0x004B2830;
constexpr u32 k_preview_main = 0x004DC3D0, k_preview_items = 0x004DC3D8, k_preview_links = 0x004DC3E4;
// The case entries of the main list's result jump, as offsets from the step.
constexpr u32 k_case_main = 0x954, k_case_2 = 0x95C, k_case_4 = 0x964, k_case_3 = 0x96C, k_case_leave = 0x974;

// The numbers are stored in the guest task and their order counts: menu_common runs for values
// from k_fade_in up, so a step that comes before the setup has to stay below 2.
enum : u16 { k_build = 0, k_wait = 1, k_fade_in = 2, k_fading = 3, k_settle = 10, k_leave = 11, k_finish = 12, k_run = 15, k_release = 100 };

u32 step_alloc(GuestContext* ctx, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "func_002C39C0: no memory for %u bytes", bytes);
    return p;
}
u32 stream_manager(GuestContext* ctx, u32 ra) { return SystemObject::stream_manager.get(ctx, call(ctx, func_00139590, ra)); }
// The word at +4 of the manager points to an array of channel addresses. A negative i would read
// in front of it, so callers test the stream number first.
u32 stream_channel(GuestContext* ctx, u32 mgr, s32 i) { return ld<u32>(ctx, ld<u32>(ctx, mgr + 4) + 4 * (u32)i); }
// Gives 0 when there is no view, the same rule as ms_view_member.
u32 scene_owner(GuestContext* ctx, u32 ra) {
    u32 view = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, ra));
    return view != 0 ? view + 672 : 0;
}
u32 page_of(GuestContext* ctx, u32 m) { return OptionsMenuTask::page.get(ctx, m); }
u32 page_slot(GuestContext* ctx, u32 m, u32 slot, u32 ra) { return vcall(ctx, page_of(ctx, m), 16, slot, ra); }
// Holds the widget back with 0 during the fade in and releases it with 1 afterwards. A page with a
// built widget must be open.
void widget_ready(GuestContext* ctx, u32 m, u8 v) { st<u8>(ctx, OptionsPage::widget.get(ctx, page_of(ctx, m)) + 167, v); }

// The caption box follows the page's text number; a refresh request redraws it in place.
void menu_common(GuestContext* ctx, u32 m, u32 ra) {
    u32 box = OptionsMenuTask::caption.get(ctx, m);
    // A pending refresh is not lost while this test fails, because the request is only cleared
    // inside the block.
    if (box != 0 && page_of(ctx, m) != 0 && (ld<u8>(ctx, box + 504) & 1) != 0) {
        u16 v = (u16)page_slot(ctx, m, OptionsPage::slot_text, ra);
        u8 refresh = OptionsMenuTask::caption_refresh.get(ctx, m);
        // Redraws on a new text number or on request. If both happen at once, the refresh way of
        // drawing wins.
        if (v != OptionsMenuTask::caption_text.get(ctx, m) || refresh != 0) {
            OptionsMenuTask::caption_text.set(ctx, m, v);
            call(ctx, func_00144A60, ra, box, (u32)v, 1u);
            if (refresh == 0) call(ctx, func_00143100, ra, box);
            else vcall(ctx, box, 768, 372, ra, scene_owner(ctx, ra));
            OptionsMenuTask::caption_refresh.set(ctx, m, 0);
        }
    }
    // The fade moves on whether or not there is a caption to update; the steps that wait for its
    // end depend on this call.
    call(ctx, func_00172DE0, ra, OptionsMenuTask::fade.get(ctx, m), ld_f(ctx, default_draw_step));
    // The page gets no updates before menu_settle has set page_active, so it stands still during
    // the first fade in.
    if (OptionsMenuTask::page_active.get(ctx, m) != 0) page_slot(ctx, m, OptionsPage::slot_update, ra);
}

// Does all its work in one call. The wait step is already stored halfway through, but the handler
// for it only runs on the next call.
void menu_build(GuestContext* ctx, u32 m, u32 ra) {
    call(ctx, func_002C5320, ra, OptionsRecord::address);
    u32 table = step_alloc(ctx, 12, ra);
    call(ctx, func_002DCC30, ra, table);
    OptionsMenuTask::resources.set(ctx, m, table);
    call(ctx, func_002DCAB0, ra, table, 3u);
    // The loader takes its flag by address, so the two possible values are put into frame bytes 0
    // and 1.
    Frame f(ctx, 16);
    st<u8>(ctx, f.at(0), 0);
    st<u8>(ctx, f.at(1), 1);
    // The last argument is the table index under which func_002C48A0 finds the data again: entry 0
    // is the texture package and entry 1 the layout data. The table was sized for three entries
    // just before.
    call(ctx, func_002DC950, ra, table, 2099u, f.at(1), 0u);
    call(ctx, func_002DC950, ra, table, 2096u, f.at(0), 1u);
    call(ctx, func_002DC950, ra, table, 12622u, f.at(0), 2u);
    // The channel number is kept as a signed value. The later steps treat a negative one as no
    // stream and skip the sound work.
    OptionsMenuTask::stream.set(ctx, m, (s32)call(ctx, func_001B76E0, ra, stream_manager(ctx, ra), 118u));
    Task::step.set(ctx, m, k_wait);

    u32 layout = step_alloc(ctx, 1424, ra);
    call(ctx, func_00161C20, ra, layout, 5376u, 100u, 100u, 100u);
    OptionsMenuTask::layout.set(ctx, m, layout);
    st<u8>(ctx, layout + 228, 1);

    // The preview task, built in place.
    u32 p = step_alloc(ctx, 104, ra);
    // The base task is constructed first and the preview's own tables are installed after it, in
    // the same order as in func_002C5080.
    call(ctx, func_0013A040, ra, p, 1536u);
    Task::vtable.set(ctx, p, k_preview_main);
    Task::vt_items.set(ctx, p, k_preview_items);
    Task::vt_links.set(ctx, p, k_preview_links);
    st<u32>(ctx, p + 60, 0);
    st_f(ctx, p + 72, 0.0f);
    // A float and the table word after it form one angle object, at 72 and again at 80.
    st<u32>(ctx, p + 76, Angle::vt_angle);
    st_f(ctx, p + 80, 0.0f);
    st<u32>(ctx, p + 84, Angle::vt_angle);
    st<u32>(ctx, p + 88, 0);
    st<u32>(ctx, p + 92, 0);
    st<u32>(ctx, p + 96, 0);
    st<u32>(ctx, p + 100, 0);
    OptionsMenuTask::preview.set(ctx, m, p);
    // Gives the preview a way back to the menu task. It is set before the preview is added as a
    // child.
    st<u32>(ctx, p + 88, m);
    call(ctx, func_0013A470, ra, m, p);

    u32 lists = step_alloc(ctx, 8, ra);
    call(ctx, func_003B7C20, ra, lists);
    OptionsMenuTask::lists.set(ctx, m, lists);
    call(ctx, func_003B7B50, ra, lists);
    call(ctx, func_003B79C0, ra, lists, 2u, 0.33f, 0.4f, 2.5f, 0.8f);

    u32 fade = step_alloc(ctx, 400, ra);
    st<u32>(ctx, fade + 388, ScreenFade::vt_class);
    // c takes the values 16, 32 and 48, which sets three vectors to (0, 0, 0, 1).
    for (u32 c = 16; c <= 48; c += 16) {
        poll(ctx);
        st_f(ctx, fade + c, 0.0f);
        st_f(ctx, fade + c + 4, 0.0f);
        st_f(ctx, fade + c + 8, 0.0f);
        st_f(ctx, fade + c + 12, 1.0f);
    }
    call(ctx, func_0014CFE0, ra, fade + 64, 1u);
    for (u32 off = 368; off <= 380; off += 4) st<u32>(ctx, fade + off, 0);  // no poll: four words
    st<u8>(ctx, fade + 384, 0);
    OptionsMenuTask::fade.set(ctx, m, fade);
    call(ctx, func_00173380, ra, fade);
    call(ctx, func_00173230, ra, fade, scene_owner(ctx, ra), 1.0f);
    // The fade is stepped by hand with 1.0 here, because menu_common does not run before
    // k_fade_in.
    call(ctx, func_00172DE0, ra, fade, 1.0f);
}

// Tries its conditions in turn and returns at the first one that is not met. The step is unchanged
// then, so the next call starts over from the first test.
void menu_wait(GuestContext* ctx, u32 m, u32 ra) {
    // Has to come first among the conditions for the setup, which reads the loaded entries without
    // testing them.
    if (call(ctx, func_002DC7D0, ra, OptionsMenuTask::resources.get(ctx, m), 0xFFFFFFFFu) != 0) return;
    u32 p = OptionsMenuTask::preview.get(ctx, m);
    u32 scene = ld<u32>(ctx, p + 60);
    // The preview may have no scene yet; its word at +60 is then 0 and does not hold up the menu.
    if (scene != 0 && vcall(ctx, scene, 56, 156, ra) != 0) return;
    s32 ch = OptionsMenuTask::stream.get(ctx, m);
    u32 mgr = stream_manager(ctx, ra);
    if (ch >= 0 && call(ctx, func_001B8110, ra, stream_channel(ctx, mgr, ch)) != 0) return;
    call(ctx, func_002C48A0, ra, m);
    // The channel is started only now, after the setup, so the stream does not begin while the
    // menu is still loading. The volume is set before the start.
    if (ch >= 0) {
        call(ctx, func_001B75B0, ra, mgr, (u32)ch, 1.0f);
        call(ctx, func_001B84F0, ra, stream_channel(ctx, mgr, ch), 0u, 0.0f);
    }
    Task::step.set(ctx, m, k_fade_in);
}

// Steps 6 and 7 of running a page: remember the main list's entry, then open the next page.
void menu_page_done(GuestContext* ctx, u32 m, s32 kind, s32 r, s32 next, u32 restore, u32 ra) {
    // A main list result of 3 is remembered as the entry to return to. A result of -1 leaves the
    // old entry and asks for the backup to be restored, which only has an effect if a page is
    // opened below.
    if (kind == 0) {
        if (r != -1) OptionsMenuTask::main_index.set(ctx, m, (u16)r);
        else restore = 1;
    }
    if (next != -1) {
        // restore is turned round into the keep argument: 0 accepts the page's changes, 1 puts the
        // backup back. Callers have to be sure that the page has finished, since the switch does
        // nothing otherwise.
        call(ctx, func_002C4500, ra, m, (u32)next, restore == 0 ? 1u : 0u);
        Task::step.set(ctx, m, k_settle);
    }
}

// Only starts the fade out and tells the caption; menu_leave then waits for the fade before it
// closes the rest.
void menu_leave_case(GuestContext* ctx, u32 m, u32 ra) {
    call(ctx, func_00173230, ra, OptionsMenuTask::fade.get(ctx, m), scene_owner(ctx, ra), ld_f(ctx, fade_rate));
    vcall(ctx, OptionsMenuTask::caption.get(ctx, m), 768, 376, ra);
    Task::step.set(ctx, m, k_leave);
}

// The next page for each case entry of the result jump, or -1 for the leave case.
s32 case_next(u32 offset) {
    // Offsets and page kinds do not rise together: 0x964 opens page 4 and 0x96C page 3.
    switch (offset) {
    case k_case_main: return 1;
    case k_case_2: return 2;
    case k_case_4: return 4;
    case k_case_3: return 3;
    default: return -1;
    }
}

void menu_run(GuestContext* ctx, u32 m, u32 self) {
    u32 title = OptionsMenuTask::title.get(ctx, m);
    // The title takes its alpha from the page's float result, which is read right after the call,
    // and slot 36 follows the new colour.
    page_slot(ctx, m, OptionsPage::slot_alpha, self);
    call(ctx, func_00162CD0, self, title + 192, ret_f_of(ctx));
    vcall(ctx, title, 8, 36, self);
    if (page_slot(ctx, m, OptionsPage::slot_finished, self) == 0) return;
    s32 next = -1;
    u32 restore = 0;
    s32 kind = OptionsPage::kind.get(ctx, page_of(ctx, m));
    s32 r = 0;
    if (kind == 0) {
        // The result is a signed 16-bit value, so 0xFFFF counts as -1.
        r = (s16)page_slot(ctx, m, OptionsPage::slot_result, self);
        // A result outside this range opens no page, but menu_page_done still records it as the
        // main list's entry.
        if (r >= -1 && r <= 4) {
            // Adding 1 lets -1 use the first word; a result of 2 reads the fourth word, at byte
            // 12.
            u32 target = ld<u32>(ctx, k_result_jumps + 4 * (u32)(r + 1));
            u32 off = target - self;
            // Offsets are compared from the start of the step, so a table address of 0x002C4314
            // becomes 0x954 and is handled here without a jump.
            if (off != k_case_main && off != k_case_2 && off != k_case_4 && off != k_case_3 && off != k_case_leave) {
                // A table word that is none of the cases goes where it points, as the jump does.
                set_reg(ctx, S0, m);
                set_reg(ctx, S1, (u32)r);
                set_reg(ctx, S2, restore);
                jump_ptr(ctx, target);
                return;
            }
            // next stays -1 in this case, so menu_page_done does not open a page over the fade
            // out.
            if (off == k_case_leave) menu_leave_case(ctx, m, self);
            else next = case_next(off);
        }
    } else if (kind == 1 || kind == 4) {
        r = (s16)page_slot(ctx, m, OptionsPage::slot_result, self);
        // Results -1 and 2 both go back to the main list, and restore stays 0, so the settings are
        // kept. Results 0 and 1 stay on the same page and let it settle again.
        if (r == -1 || r == 2) next = 0;
        else if (r == 0 || r == 1) Task::step.set(ctx, m, k_settle);
    } else if (kind == 2 || kind == 3) {
        OptionsMenuTask::word64.set(ctx, m, 0);
        next = 0;
        r = (s16)page_slot(ctx, m, OptionsPage::slot_result, self);
        // On these pages -1 rolls the record back to the backup, while other results keep the
        // changes.
        if (r == -1) restore = 1;
    }
    menu_page_done(ctx, m, kind, r, next, restore, self);
}

void menu_settle(GuestContext* ctx, u32 m, u32 ra) {
    // From the next call on, menu_common updates the page. This comes before the test below
    // because the page may have to be updated to become ready.
    OptionsMenuTask::page_active.set(ctx, m, 1);
    s32 ch = OptionsMenuTask::stream.get(ctx, m);
    if (ch >= 0) {
        u32 mgr = stream_manager(ctx, ra);
        call(ctx, func_001B75B0, ra, mgr, (u32)ch, 1.0f);
        u32 sound = ld<u32>(ctx, stream_channel(ctx, mgr, ch));
        if (sound != 0) call(ctx, func_0029CE50, ra, sound);
    }
    // Until this widget byte is set the step stays the same, and the whole handler, volume
    // included, runs again on the next call.
    if (ld<u8>(ctx, OptionsPage::widget.get(ctx, page_of(ctx, m)) + 180) != 0) Task::step.set(ctx, m, k_run);
}

// Waits for the screen to fade out, then asks the parts to close. The step changes in the same
// call, so the requests are sent once.
void menu_leave(GuestContext* ctx, u32 m, u32 ra) {
    if (call(ctx, func_00172D40, ra, OptionsMenuTask::fade.get(ctx, m)) == 0) return;
    call(ctx, func_003B7900, ra, OptionsMenuTask::lists.get(ctx, m));
    vcall(ctx, OptionsMenuTask::title.get(ctx, m), 8, 44, ra);
    page_slot(ctx, m, OptionsPage::slot_close, ra);
    Task::step.set(ctx, OptionsMenuTask::preview.get(ctx, m), 20);
    s32 ch = OptionsMenuTask::stream.get(ctx, m);
    if (ch >= 0) {
        Frame f(ctx, 16);
        // The fade time is passed by address, so the value needs a place in guest memory.
        st_f(ctx, f.at(0), 1.0f);
        call(ctx, func_001B8300, ra, stream_channel(ctx, stream_manager(ctx, ra), ch), f.at(0));
    }
    Task::step.set(ctx, m, k_finish);
}

// The release frees these parts, so they all have to be done first. The checks are repeated from
// the top on later calls, and one that fails leaves the step as it is.
void menu_finish(GuestContext* ctx, u32 m, u32 ra) {
    u32 title = OptionsMenuTask::title.get(ctx, m);
    if (vcall(ctx, ld<u32>(ctx, title + 12), 16, 24, ra) == 0) return;
    if (Task::state.get(ctx, OptionsMenuTask::preview.get(ctx, m)) != Task::ended) return;
    if (vcall(ctx, OptionsMenuTask::caption.get(ctx, m), 768, 364, ra) == 0) return;
    if (page_slot(ctx, m, OptionsPage::slot_finished, ra) == 0) return;
    if (call(ctx, func_001B72D0, ra, stream_manager(ctx, ra)) == 0) return;
    if (call(ctx, func_003B78A0, ra, OptionsMenuTask::lists.get(ctx, m)) == 0) return;
    vcall(ctx, OptionsMenuTask::fade.get(ctx, m), 388, 12, ra);
    Task::step.set(ctx, m, k_release);
}

void menu_release(GuestContext* ctx, u32 m, u32 ra) {
    // The fade's element starts at +64, so +76 is its word at +12, the same word that menu_finish
    // uses for the title.
    u32 element = ld<u32>(ctx, OptionsMenuTask::fade.get(ctx, m) + 76);
    if (vcall(ctx, element, 16, 24, ra) == 0) return;
    // The fade is freed in here, so its element had to be tested before this call.
    call(ctx, func_002C4D40, ra, m);
    call(ctx, func_00139AB0, ra, m);
    // 0xFFFF matches no case of the step's switch, so no handler runs on the released members.
    Task::step.set(ctx, m, 0xFFFF);
    // Comes after the release; the options record lies at a fixed address outside the task, so it
    // is still there to be applied.
    call(ctx, func_002C5320, ra, OptionsRecord::address);
    call(ctx, func_0023C660, ra, OptionsRecord::address);
}
}  // namespace

GUEST_FUNCTION_EU(0x002C39C0, 0xB14, func_002C39C0) {
    // An entry address inside this range means execution comes in at one of the jump cases rather
    // than at the top. Task, result and restore flag are then taken from the registers that
    // menu_run filled before its jump.
    if (entry != 0 && entry - self >= k_case_main && entry - self <= k_case_leave) {
        // Entered at a case of the result jump, with the running step's registers.
        u32 m = reg(ctx, S0);
        s32 r = (s32)reg(ctx, S1);
        if (entry - self == k_case_leave) menu_leave_case(ctx, m, self);
        // For the leave case case_next gives -1, so this only records the result and opens
        // nothing.
        menu_page_done(ctx, m, 0, r, case_next(entry - self), reg(ctx, S2), self);
        return;
    }
    u32 m = arg<0>(ctx);
    call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), 0xFFFFFFFFu);
    call(ctx, func_0013E080, self, call(ctx, func_00138DE0, self), 0xFFFFFFFFu);
    u16 step = Task::step.get(ctx, m);
    // Runs before the handler, so menu_run judges a page that has already had this call's update.
    // The lower steps are left out because the caption, title and page do not exist yet.
    if (step >= k_fade_in) menu_common(ctx, m, self);
    switch (step) {
    case k_build: menu_build(ctx, m, self); break;
    case k_wait: menu_wait(ctx, m, self); break;
    case k_fade_in:
        widget_ready(ctx, m, 0);
        // Passes 0 to the slot that func_002C48A0 called with 1 on the same object.
        vcall(ctx, ld<u32>(ctx, OptionsMenuTask::title.get(ctx, m) + 12), 16, 28, self, 0u);
        call(ctx, func_00173310, self, OptionsMenuTask::fade.get(ctx, m), scene_owner(ctx, self), ld_f(ctx, fade_rate));
        Task::step.set(ctx, m, k_fading);
        break;
    case k_fading:
        if (call(ctx, func_00172D40, self, OptionsMenuTask::fade.get(ctx, m)) == 0) break;
        // The widget is released only after the fade has ended; the fade's own slot 12 is called
        // next, as menu_finish does after the fade out.
        widget_ready(ctx, m, 1);
        vcall(ctx, OptionsMenuTask::fade.get(ctx, m), 388, 12, self);
        Task::step.set(ctx, m, k_settle);
        break;
    case k_settle: menu_settle(ctx, m, self); break;
    case k_run: menu_run(ctx, m, self); break;
    case k_leave: menu_leave(ctx, m, self); break;
    case k_finish: menu_finish(ctx, m, self); break;
    case k_release: menu_release(ctx, m, self); break;
    default: break;
    }
}
// The five addresses are the start of the step plus the case offsets: 0x002C39C0 + 0x954 =
// 0x002C4314, up to 0x974 for the leave case. They have to stay in line with the k_case constants.
GUEST_ENTRY_EU(0x002C4314, func_002C39C0);
GUEST_ENTRY_EU(0x002C431C, func_002C39C0);
GUEST_ENTRY_EU(0x002C4324, func_002C39C0);
GUEST_ENTRY_EU(0x002C432C, func_002C39C0);
GUEST_ENTRY_EU(0x002C4334, func_002C39C0);

}  // namespace guest
