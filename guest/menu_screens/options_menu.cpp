// The options menu task around its step: construction, the members it builds from its files,
// their release, and the page switch that keeps (or writes back) the options record's backup.
#include "guest/battle_support/battle_support.h"
#include "guest/frame_core/frame_core.h"
#include "guest/menu_screens/menu_screens.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/root_object/root_object.h"
#include "guest/text_archive/text_archive.h"

namespace guest {

// Creates and releases the options menu's task object and swaps its sub-pages. func_002C5080
// zeroes the members, func_002C48A0 fills them once the resource entries are loaded, and
// func_002C4D40 releases them, called either by the destructor func_002C5000 or by the menu's
// step. Owned members are guest addresses with 0 for absent, so the release also copes with a task
// that was not fully set up. func_002C4500 closes a page, commits the options record to the task's
// backup or rolls it back, and then opens the next page.
GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE_EU(func_0013BA20);  // list_cursor_move
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // ImageElement constructor
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // texture from a package entry
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // picture packets
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // picture object constructor
GUEST_DECLARE_EU(func_0022ACB0);  // text style entry
GUEST_DECLARE_EU(func_002BAF40);  // labelled object: finish the layout
GUEST_DECLARE_EU(func_002BB420);  // labelled object: build the widget
GUEST_DECLARE_EU(func_002BB8B0);  // labelled object constructor
GUEST_DECLARE_EU(func_002BF950);  // screen width
GUEST_DECLARE_EU(func_002C9580);  // image_element_setup
GUEST_DECLARE_EU(func_002DC6A0);  // ResourceTable entry data
GUEST_DECLARE2(func_002C5320, 0x002C5320, 0x002C83B0);  // options record: apply the settings

namespace {
// Both addresses are handed to the array routines. The destructor passed at release has to be the
// one given when the array was built.
constexpr u32 k_texture_ctor = 0x0014F940, k_texture_dtor = 0x0014F8D0;
constexpr u32 k_caption_depth = 0x004B2788, k_caption_y = 0x00500234;

// What page_create has to know about a page beyond the header that the kinds share: how many bytes
// to allocate, which method table to install and which of its own fields to clear.
struct PageKind {
    u32 size, vtable;
    u8 word_fields[10];  // offsets of the kind's own words cleared at creation (0 ends)
    u8 byte_field;       // the kind's own byte cleared at creation (0 = none)
};
// Indexed by page kind, so the order of the rows matters. Kind 0 is the main list and has only the
// 20 byte header; kind 1 has 36 bytes and clears the words at 20, 24 and 28 and the byte at 32.
const PageKind k_page_kinds[5] = {
    {20, 0x004DC4E0, {0}, 0},
    {36, 0x004DC480, {20, 24, 28}, 32},
    {24, 0x004DC4B0, {20}, 0},
    {28, 0x004DC450, {20, 24}, 0},
    {80, 0x004DC420, {20, 24, 28, 44, 48, 52, 56, 64, 76}, 68},
};

// Callers use the address without testing it, because a failed allocation ends in fatal here. fn
// only serves the message.
u32 menu_alloc(GuestContext* ctx, const char* fn, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "%s: no memory for %u bytes", fn, bytes);
    return p;
}

// The backup holds the record's seven settings and both controller entries.
void options_copy(GuestContext* ctx, u32 to, u32 to_controllers, u32 from, u32 from_controllers) {
    // The backup keeps the settings and the controller entries in two separate fields, hence the
    // two pairs of addresses. In the record the entries follow directly after the settings.
    for (u32 off = 0; off < OptionsRecord::controllers; off += 4) {
        poll(ctx);
        st<u32>(ctx, to + off, ld<u32>(ctx, from + off));
    }
    for (u32 off = 0; off < ControllerEntry::size_of * OptionsRecord::ports; off += 4) {
        poll(ctx);
        st<u32>(ctx, to_controllers + off, ld<u32>(ctx, from_controllers + off));
    }
}

// Indexes the kind table without a range check, so the caller has to pass 0 to 4. The widget stays
// 0 until the page has been opened.
u32 page_create(GuestContext* ctx, u32 kind, u32 ra) {
    const PageKind& k = k_page_kinds[kind];
    u32 p = menu_alloc(ctx, "func_002C4500", k.size, ra);
    OptionsPage::vtable.set(ctx, p, OptionsPage::vt_base);
    OptionsPage::widget.set(ctx, p, 0);
    OptionsPage::word8.set(ctx, p, 0);
    OptionsPage::owner.set(ctx, p, 0);
    // The kind's own table replaces the base one, so virtual calls made from here on reach the
    // right page code.
    OptionsPage::vtable.set(ctx, p, k.vtable);
    for (u8 off : k.word_fields) {
        poll(ctx);
        // An offset of 0 ends the list; it can't be a real entry, since the header starts there.
        if (off == 0) break;
        st<u32>(ctx, p + off, 0);
    }
    if (k.byte_field != 0) st<u8>(ctx, p + k.byte_field, 0);
    // menu_run reads this value back to decide what the page's result means.
    OptionsPage::kind.set(ctx, p, (s32)kind);
    return p;
}
// Task and page are linked in both directions before the open slot runs. The slot receives the
// addresses of the task's two fields, not their contents, so the page has to load once more to
// reach the data.
void page_open(GuestContext* ctx, u32 m, u32 page, u32 ra) {
    OptionsMenuTask::page.set(ctx, m, page);
    OptionsPage::owner.set(ctx, page, m);
    vcall(ctx, page, 16, OptionsPage::slot_open, ra, OptionsMenuTask::layout_data.addr(m), OptionsMenuTask::textures.addr(m));
}

// Deletes the member at a field through the slot at `slot` of the table its word `vt` holds.
void member_delete(GuestContext* ctx, u32 field, u32 vt, u32 slot, u32 ra) {
    u32 o = ld<u32>(ctx, field);
    // Zero means there is nothing to delete, and the field is cleared afterwards, so a repeated
    // release skips it.
    if (o != 0) vcall(ctx, o, vt, slot, ra, 1u);
    st<u32>(ctx, field, 0);
}
}  // namespace

// The options record in each program (the backup serves the Japanese controller page too).

void ms_options_backup(GuestContext* ctx, u32 m) {
    // Copies from the record to the task. It runs at the end of the setup and after a page is
    // accepted, so the backup holds the last settings that were kept.
    options_copy(ctx, m + OptionsMenuTask::backup, m + OptionsMenuTask::backup_controllers, OptionsRecord::at,
                 OptionsRecord::at + OptionsRecord::controllers);
}
// Only puts the values back into the record. For them to take effect they must be applied again,
// as func_002C4500 does with func_002C5320.
void ms_options_restore(GuestContext* ctx, u32 m) {
    options_copy(ctx, OptionsRecord::at, OptionsRecord::at + OptionsRecord::controllers, m + OptionsMenuTask::backup,
                 m + OptionsMenuTask::backup_controllers);
}

GUEST_FUNCTION_EU(0x002C39A0, 0x10, func_002C39A0) { ret(ctx, 0x004B2850); }
GUEST_FUNCTION_EU(0x002C39B0, 0x10, func_002C39B0) {}
GUEST_FUNCTION_EU(0x002C44E0, 0x10, func_002C44E0) {
    // The result is given both as a float and as the integer word 0x3F800000, which is the bit
    // pattern of 1.0.
    ret_f(ctx, 1.0f);
    ret(ctx, 0x3F800000);
}
GUEST_FUNCTION_EU(0x002C44F0, 0x10, func_002C44F0) {}
GUEST_FUNCTION_EU(0x002C4890, 0x10, func_002C4890) {}

GUEST_FUNCTION_EU(0x002C4500, 0x390, func_002C4500) {
    u32 m = arg<0>(ctx), kind = arg<1>(ctx), keep = arg<2>(ctx);
    u32 page = OptionsMenuTask::page.get(ctx, m);
    // While the page is still busy nothing changes: neither the record nor the backup is touched,
    // and the page stays open.
    if (vcall(ctx, page, 16, OptionsPage::slot_finished, self) == 0) return;
    if (keep != 0) {
        // The accept slot has to come before the backup, so that whatever the page writes to the
        // record is saved too.
        vcall(ctx, page, 16, OptionsPage::slot_accept, self);
        ms_options_backup(ctx, m);
    } else {
        ms_options_restore(ctx, m);
        call(ctx, func_002C5320, self, OptionsRecord::address);
    }
    // The old page goes before the new one is allocated, so the task owns one page at a time.
    member_delete(ctx, OptionsMenuTask::page.addr(m), 16, OptionsPage::slot_delete, self);
    if (kind >= 5) {
        // The step passes only kinds 0 to 4; anything else would index past the kind table.
        static bool logged;
        if (!logged) log_line("guest", "func_002C4500: page kind %u out of range, opening the main list", kind);
        logged = true;
        kind = 0;
    }
    page_open(ctx, m, page_create(ctx, kind, self), self);
    // On a return to the main list the cursor is put back on the entry last chosen there. The
    // widget is still 0 after page_create, so this has to wait until page_open has run.
    if (kind == 0)
        call(ctx, func_0013BA20, self, OptionsPage::widget.get(ctx, OptionsMenuTask::page.get(ctx, m)) + 168,
             (u32)OptionsMenuTask::main_index.get(ctx, m));
}

// Must not run before resource entries 0 and 1 are loaded, because it reads both; menu_wait sees
// to that.
GUEST_FUNCTION_EU(0x002C48A0, 0x4A0, func_002C48A0) {
    u32 m = arg<0>(ctx);
    u32 sys = call(ctx, func_00139590, self);
    u32 pic = menu_alloc(ctx, "func_002C48A0", 32, self);
    call(ctx, func_0014FE60, self, pic);
    OptionsMenuTask::picture.set(ctx, m, pic);
    call(ctx, func_0014FCE0, self, pic, 320u, 320u, 0u, 1u);

    // The 2064 bytes are 32 textures of 64 bytes plus 16 more. The task keeps the address returned
    // by func_00102580, not that of the block.
    u32 block = call(ctx, func_00100530, self, 2064u);
    if (block == 0) fatal(ctx, "func_002C48A0: no memory for an array of 2064 bytes");
    OptionsMenuTask::textures.set(ctx, m, call(ctx, func_00102580, self, block, k_texture_ctor, k_texture_dtor, 64u, 32u));

    Frame f(ctx, 96);
    u32 k = f.at(0);
    package_view_build(ctx, k, ResourcePackage::vt_package, self);
    call(ctx, func_001569F0, self, k, call(ctx, func_002DC6A0, self, OptionsMenuTask::resources.get(ctx, m), 0u));
    // Package entry i becomes texture i, so the order in the package fixes the numbers the pages
    // use. Texture 3 lies at byte 192.
    for (u32 i = 0; i < 32; ++i) {
        poll(ctx);
        call(ctx, func_0014F2D0, self, OptionsMenuTask::textures.get(ctx, m) + 64 * i, package_entry(ctx, k, i), pic, i, 0u);
    }
    package_view_destroy(ctx, k, ResourcePackage::vt_package, self);

    // layout_data points to a 4 byte holder, and the holder points to the data of entry 1, so
    // readers need two loads.
    u32 holder = menu_alloc(ctx, "func_002C48A0", 4, self);
    OptionsMenuTask::layout_data.set(ctx, m, holder);
    st<u32>(ctx, holder, call(ctx, func_002DC6A0, self, OptionsMenuTask::resources.get(ctx, m), 1u));
    f32 scale = fmul(ld_f(ctx, text_line_height_const), 0.8f);

    // The same frame memory serves a second view, which is why the first one had to be destroyed
    // before this.
    package_view_build(ctx, k, ResourcePackage::vt_package, self);
    call(ctx, func_001569F0, self, k, ld<u32>(ctx, holder));
    u32 text = package_entry(ctx, k, ld<u16>(ctx, variant_index));
    package_view_destroy(ctx, k, ResourcePackage::vt_package, self);

    u32 box = menu_alloc(ctx, "func_002C48A0", 976, self);
    call(ctx, func_002BB8B0, self, box, 1u);
    OptionsMenuTask::caption.set(ctx, m, box);
    // The three blocks must not overlap, since a single call takes them all: pos covers bytes 48
    // to 63, size 64 to 71 and size2 72 to 79 of the 96 byte frame.
    u32 pos = f.at(48), size = f.at(64), size2 = f.at(72);
    st_f(ctx, pos, 0.0f);
    st_f(ctx, pos + 4, 312.0f);
    st<u32>(ctx, pos + 8, ld<u32>(ctx, k_caption_depth));
    st_f(ctx, pos + 12, 1.0f);
    st_f(ctx, size, 512.0f);
    st_f(ctx, size + 4, 112.0f);
    st_f(ctx, size2, 512.0f);
    st_f(ctx, size2 + 4, 112.0f);
    u32 style = call(ctx, func_0022ACB0, self, SystemObject::text_holder.get(ctx, sys), 0u);
    call(ctx, func_002BB420, self, box, pos, size, 1u, style, text, 0u, size2);
    ms_window_offset(ctx, "func_002C48A0", box, 48.0f, 16.0f, self);
    // Written after the widget is built, so that 0.8 of the normal line height replaces the value
    // left by the build. A line height of 20 would give 16.
    st_f(ctx, box + 452, scale);
    u32 view = SystemObject::layout_view.get(ctx, sys);
    vcall(ctx, box, 768, 372, self, view != 0 ? view + 672 : 0u);

    st_f(ctx, k_caption_y, 312.0f);
    // menu_common compares the page's text number with this one, so the caption is not redrawn
    // until the page reports something other than 38 or a refresh is asked for.
    OptionsMenuTask::caption_text.set(ctx, m, 38);
    u32 page = page_create(ctx, 0, self);
    page_open(ctx, m, page, self);
    // This widget byte stays 0 until the fade in has finished, when the step sets it to 1.
    st<u8>(ctx, OptionsPage::widget.get(ctx, page) + 167, 0);

    u32 title = menu_alloc(ctx, "func_002C48A0", 384, self);
    call(ctx, func_0014E400, self, title, 1u);
    OptionsMenuTask::title.set(ctx, m, title);
    // The address of the texture array is also that of texture 0, which the title uses.
    call(ctx, func_002C9580, self, title, OptionsMenuTask::textures.get(ctx, m), OptionsMenuTask::layout.get(ctx, m));
    call(ctx, func_002BF950, self);
    f32 half = fmul(ret_f_of(ctx), 0.5f);
    // Centres the title: on a screen 512 wide, a 200 wide title starts at 256 - 100 = 156.
    st_f(ctx, title + 32, fsub(half, fmul(ld_f(ctx, title + 164), 0.5f)));
    st_f(ctx, title + 36, 16.0f);
    // Raises the alpha that func_002C9580 has just set to 0.
    call(ctx, func_00162CD0, self, title + 192, 1.0f);
    vcall(ctx, ld<u32>(ctx, title + 12), 16, 28, self, 1u);
    vcall(ctx, title, 8, 36, self);

    OptionsMenuTask::page_active.set(ctx, m, 0);
    // Without this first copy, a page that is cancelled before anything was accepted would write
    // unset values into the record.
    ms_options_backup(ctx, m);
}

// The order matters: the page and the caption go before the resource table whose data they were
// built from. Since the fields are cleared on the way, the destructor can call this again after
// the step has done so.
GUEST_FUNCTION_EU(0x002C4D40, 0x190, func_002C4D40) {
    u32 m = arg<0>(ctx);
    member_delete(ctx, OptionsMenuTask::picture.addr(m), 28, 8, self);
    u32 textures = OptionsMenuTask::textures.get(ctx, m);
    if (textures != 0) call(ctx, func_001022C0, self, textures, k_texture_dtor);
    OptionsMenuTask::textures.set(ctx, m, 0);
    u32 holder = OptionsMenuTask::layout_data.get(ctx, m);
    // Only the holder is freed here. The data it points to came from the resource table, which is
    // deleted further down.
    if (holder != 0) call(ctx, func_001004B0, self, holder);
    OptionsMenuTask::layout_data.set(ctx, m, 0);
    member_delete(ctx, OptionsMenuTask::caption.addr(m), 768, 156, self);
    member_delete(ctx, OptionsMenuTask::page.addr(m), 16, OptionsPage::slot_delete, self);
    member_delete(ctx, OptionsMenuTask::preview.addr(m), 56, 44, self);
    u32 fade = OptionsMenuTask::fade.get(ctx, m);
    if (fade != 0) {
        // The fade was assembled by hand inside a single block, so it is taken apart the same way.
        // The element at +64 is part of that block and has to be ended before the block is freed.
        st<u32>(ctx, fade + 388, ScreenFade::vt_class);
        vcall(ctx, fade + 64, 8, 24, self);
        st<u8>(ctx, fade + 384, 0);
        call(ctx, func_0014CEA0, self, fade + 64, 0xFFFFFFFFu);
        call(ctx, func_001004B0, self, fade);
    }
    OptionsMenuTask::fade.set(ctx, m, 0);
    member_delete(ctx, OptionsMenuTask::resources.addr(m), 8, 8, self);
    member_delete(ctx, OptionsMenuTask::layout.addr(m), 176, 8, self);
    member_delete(ctx, OptionsMenuTask::title.addr(m), 8, 8, self);
    member_delete(ctx, OptionsMenuTask::lists.addr(m), 4, 8, self);
}

GUEST_FUNCTION_EU(0x002C5000, 0x80, func_002C5000) {
    u32 m = arg<0>(ctx), flags = arg<1>(ctx);
    if (m == 0) {
        ret(ctx, 0);
        return;
    }
    Task::vtable.set(ctx, m, OptionsMenuTask::vt_main);
    Task::vt_items.set(ctx, m, OptionsMenuTask::vt_items);
    Task::vt_links.set(ctx, m, OptionsMenuTask::vt_links);
    // The menu's own members go first, then the base task, and the block itself last. The base
    // call gets flags of 0, and the freeing is left to the test below.
    call(ctx, func_002C4D40, self, m);
    call(ctx, func_00139F30, self, m, 0u);
    if (ms_frees(flags)) call(ctx, func_001004B0, self, m);
    ret(ctx, m);
}

GUEST_FUNCTION_EU(0x002C5080, 0x90, func_002C5080) {
    u32 m = arg<0>(ctx);
    call(ctx, func_0013A040, self, m, 1536u);
    Task::vtable.set(ctx, m, OptionsMenuTask::vt_main);
    Task::vt_items.set(ctx, m, OptionsMenuTask::vt_items);
    Task::vt_links.set(ctx, m, OptionsMenuTask::vt_links);
    OptionsMenuTask::picture.set(ctx, m, 0);
    OptionsMenuTask::textures.set(ctx, m, 0);
    // The words from layout_data to lists are cleared as one run, which needs these fields to stay
    // adjacent. Because of the zeros, the release can be called on a task whose setup never ran.
    for (u32 off = OptionsMenuTask::layout_data.offset; off <= OptionsMenuTask::lists.offset; off += 4) {
        poll(ctx);
        st<u32>(ctx, m + off, 0);
    }
    OptionsMenuTask::word68.set(ctx, m, 0);
    OptionsMenuTask::caption_refresh.set(ctx, m, 0);
    OptionsMenuTask::page_active.set(ctx, m, 0);
    OptionsMenuTask::caption_text.set(ctx, m, 0xFF01);
    ret(ctx, m);
}

}  // namespace guest
