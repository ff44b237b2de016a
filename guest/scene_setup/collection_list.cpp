// A collection category's list: the list widget over the entries' texts (locked entries under a
// placeholder, not choosable) and one mark per visible row for entries not viewed yet.
#include "guest/character_select/character_select.h"
#include "guest/menu_widgets/menu_widgets.h"
#include "guest/scene_setup/scene_setup.h"
#include "guest/screens/screens.h"

namespace guest {

GUEST_DECLARE(func_00100320);     // game-heap byte allocation
GUEST_DECLARE(func_00102580);     // object array construction
GUEST_DECLARE_EU(func_00321A60);  // a slot's data
GUEST_DECLARE2(func_002265B0, 0x002265B0, 0x00228490);  // MenuWidget constructor
GUEST_DECLARE_EU(func_00224050);  // menu item set-up
GUEST_DECLARE_EU(func_0013BA20);  // list cursor placement
GUEST_DECLARE2(func_0014E400, 0x0014E400, 0x0014E610);  // sprite element constructor
GUEST_DECLARE2(func_0014E280, 0x0014E280, 0x0014E490);  // sprite element destructor
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_0014E770, 0x0014E770, 0x0014E980);  // element position
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // colour red
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // green
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // blue
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // alpha
GUEST_DECLARE_EU(func_00311B10);  // a list widget's visible rows (its u16 +170)

namespace {
constexpr u32 collection_list_mark_size = 384;
constexpr u32 collection_list_package_entry = 21;

// Text k of the list texts' data: its start in 2-byte units from the data's u16 table at +2.
KV_INLINE u32 collection_list_text(GuestContext* ctx, u32 data, u32 k) {
    return data + 2 * ld<u16>(ctx, data + 2 + 2 * k);
}

// The mark update's flag entry of a category's first row, by the state word's high byte.
u32 collection_list_base(u32 state) {
    static constexpr u32 eu[5] = {62, 118, 123, 167, 175}, jp[5] = {62, 132, 137, 181, 189};
    u32 group = (state >> 8) & 0xFF;
    if (group < 0x08 || group > 0x0C) return 0;
    return is_jp() ? jp[group - 0x08] : eu[group - 0x08];
}

u32 collection_list_build(GuestContext* ctx, u32 task, const char* who, u32 ra) {
    u32 first = arg<1>(ctx), count = arg<2>(ctx), states = arg<3>(ctx), rows = arg<4>(ctx);
    u32 cursor = arg<5>(ctx) & 0xFFFF, item_pass = arg<6>(ctx) & 0xFF;
    u32 res = CollectionTask::resources.get(ctx, task);
    u32 locks = call(ctx, func_00100320, ra, count);
    if (locks == 0 && count != 0) fatal(ctx, "%s: no memory for %u bytes", who, count);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        st<u8>(ctx, locks + i, 0);
    }
    u32 texts = collection_alloc(ctx, func_00100530, who, (count + 1) * 4, ra);
    CollectionTask::texts.set(ctx, task, texts);
    for (u32 i = 0; i <= count; ++i) {
        poll(ctx);
        st<u32>(ctx, texts + 4 * i, 0);
    }
    u32 data = call(ctx, func_00321A60, ra, ld<u32>(ctx, CollectionResources::slots.get(ctx, res) + 4));
    u32 placeholder = rel(61u, 75u);
    u32 n = 0;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        s32 state = states != 0 ? ld<s32>(ctx, states + 4 * i) : 2;
        if (state == 2) {
            st<u32>(ctx, texts + 4 * n, collection_list_text(ctx, data, first + i));
            ++n;
        } else if (state == 1) {
            st<u32>(ctx, texts + 4 * n, collection_list_text(ctx, data, placeholder));
            st<u8>(ctx, locks + n, 1);
            ++n;
        }
    }
    u32 w = collection_alloc(ctx, func_00100670, who, ChoiceWidget::size, ra);
    call(ctx, func_002265B0, ra, w);
    MenuWidget::set_tables(ctx, w, ModeMenuWidget::vt_own);
    MenuWidget::set_tables(ctx, w, ChoiceWidget::vt_own);
    ChoiceWidget::array.set(ctx, w, 0);
    CollectionTask::list.set(ctx, task, w);
    // Nothing stores a package at +20: without one the list is laid out without its entry.
    u32 pkg = CollectionResources::package.get(ctx, res), p = 0;
    if (pkg != 0) p = ld<u32>(ctx, pkg + 24) + ld<u32>(ctx, ld<u32>(ctx, pkg + 20) + 4 * collection_list_package_entry);
    call(ctx, func_00224050, ra, w, texts, p, -1, 1u, rows, CollectionResources::load_arg.get(ctx, res));
    call(ctx, func_0013BA20, ra, w + ItemListWidget::cursor_record, cursor);
    if (item_pass != 0) {
        for (u32 k = 0; k < n; ++k) {
            poll(ctx);
            u32 item = MenuWidget::items.get(ctx, w) + MenuWidget::row_size * k;
            st<u16>(ctx, item + 488, (u16)((ld<u16>(ctx, item + 488) & ~1u) | 2u));  // the item's flags
            vcall(ctx, item, 8, 36, ra);
        }
    }
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        if (ld<u8>(ctx, locks + k) == 1) st<u8>(ctx, ItemListWidget::enabled.get(ctx, w) + k, 0);
    }
    call(ctx, func_00100430, ra, locks);
    u32 bytes = rows * collection_list_mark_size + 16;
    u32 block = collection_alloc(ctx, func_00100530, who, bytes, ra);
    u32 marks = call(ctx, func_00102580, ra, block, rel(0x0014E400u, 0x0014E610u), rel(0x0014E280u, 0x0014E490u),
                     collection_list_mark_size, rows);
    CollectionTask::marks.set(ctx, task, marks);
    u32 screen = CollectionTask::screen_a.get(ctx, task);
    for (u32 r = 0; r < rows; ++r) {
        poll(ctx);
        u32 m = marks + collection_list_mark_size * r;
        vcall(ctx, m, 8, 20, ra);
        u32 frame = ld<u32>(ctx, CollectionResources::frames.get(ctx, res)) + 64;
        st<u32>(ctx, m + 160, frame);
        vcall(ctx, m, 8, 112, ra, screen != 0 ? screen + 672 : 0u);
        vcall(ctx, ld<u32>(ctx, m + 12), 16, 28, ra, 1u);
        const GuestFunction setters[4] = {func_00162D00, func_00162CF0, func_00162CE0, func_00162CD0};
        for (GuestFunction set : setters) {  // no poll: four setters
            ctx->fpr[12] = 1.0f;
            call(ctx, set, ra, m + 192);
        }
        f32 fw = cvt_s_w(ld<u16>(ctx, frame + 52)), fh = cvt_s_w(ld<u16>(ctx, frame + 54));
        st_f(ctx, m + 164, fw);
        st_f(ctx, m + 180, fw);
        st_f(ctx, m + 168, fh);
        st_f(ctx, m + 184, fh);
        st_f(ctx, m + 172, 0.0f);
        st_f(ctx, m + 176, 0.0f);
        call(ctx, func_0014E900, ra, m);
    }
    return n;
}

void collection_list_marks(GuestContext* ctx, u32 task, u32 state, u32 ra) {
    u32 w = CollectionTask::list.get(ctx, task);
    if (w == 0) return;
    u32 first = MenuWidget::first_visible.get(ctx, w);
    u32 rows = collection_marks_shown(ctx, task, ra);
    u32 marks = CollectionTask::marks.get(ctx, task);
    Frame f(ctx, 0x30);
    u32 at = f.at(0x10);
    u32 pos = vcall(ctx, w, 56, 132, ra);
    f32 h = ld_f(ctx, MenuWidget::items.get(ctx, w) + 436);  // the first item's row height
    st_f(ctx, at + 0, fsub(ld_f(ctx, pos + 0), 12.0f));
    st_f(ctx, at + 4, fadd(ld_f(ctx, pos + 4), h));
    st_f(ctx, at + 8, fadd(ld_f(ctx, pos + 8), 65536.0f));
    st<u32>(ctx, at + 12, ld<u32>(ctx, pos + 12));
    u32 e = first + collection_list_base(state);
    for (u32 r = 0; r < rows; ++r) {
        poll(ctx);
        u32 m = marks + collection_list_mark_size * r;
        u32 root = ld<u32>(ctx, m + 12);
        if ((ld<u8>(ctx, unlock_flags + e + r) & UnlockFlags::fresh) != 0) {
            vcall(ctx, root, 16, 28, ra, 0u);
            call(ctx, func_0014E770, ra, m, at);
        } else {
            vcall(ctx, root, 16, 28, ra, 1u);
        }
        st_f(ctx, at + 4, fadd(ld_f(ctx, at + 4), h));
        vcall(ctx, w, 56, 156, ra);
        ctx->fpr[12] = ret_f_of(ctx);
        call(ctx, func_00162CD0, ra, m + 192);
        vcall(ctx, m, 8, 36, ra);
    }
}
}  // namespace

u32 collection_marks_shown(GuestContext* ctx, u32 task, u32 ra) {
    u32 w = CollectionTask::list.get(ctx, task);
    u32 rows = call(ctx, func_00311B10, ra, w);
    // The array header before the first mark counts the marks the builder made.
    u32 made = ld<u32>(ctx, CollectionTask::marks.get(ctx, task) - 12);
    if (rows > made) {
        static bool logged;
        if (!logged) log_line("guest", "the collection list shows %u rows but has %u marks; the rest go unmarked", rows, made);
        logged = true;
        rows = made;
    }
    return rows;
}

// func_002CF600(task, first text, count, states or 0, visible rows, cursor entry, item pass):
// returns the number of items listed.
GUEST_FUNCTION2(0x002CF600, 0x730, 0x002D28E0, 0x730, func_002CF600) {
    ret(ctx, collection_list_build(ctx, arg<0>(ctx), is_jp() ? "func_002D28E0" : "func_002CF600", self));
}

// func_002CF400(task, state word): shows the mark of every visible row whose entry is not viewed.
GUEST_FUNCTION2(0x002CF400, 0x200, 0x002D26E0, 0x200, func_002CF400) {
    collection_list_marks(ctx, arg<0>(ctx), arg<1>(ctx), self);
}

}  // namespace guest
