// The select scene task itself: its two-level class on Task, the constructor with its member
// constructors, the destructors, the member release that tears every member down in a fixed
// order, the caption sprite handle's set-up, and the destructors of the sides and their arrays.
#include "guest/character_select/character_select.h"

namespace guest {

// Builds and takes apart objects in guest memory, following C++ class order by hand. The scene
// constructor runs Task's, stores the base level's vtables, builds the embedded members and then
// stores the final vtables; the destructors put the tables back level by level and ask for a
// member release at each level through a virtual slot. Pointers are zeroed after what they lead to
// is destroyed, so a later pass can tell that nothing is left. The flags argument of the
// destructors decides whether the object's own storage is freed as well. The caption set-up fills
// in one member after construction.
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);  // CursorGraph clean-up
GUEST_DECLARE_EU(func_003110C0);  // sprite handle deleting destructor
GUEST_DECLARE2(func_00311150, 0x00311150, 0x00315F90);  // sprite handle constructor
GUEST_DECLARE2(func_00311050, 0x00311050, 0x00315E90);
GUEST_DECLARE2(func_00310D60, 0x00310D60, 0x00315BA0);
GUEST_DECLARE2(func_00310B20, 0x00310B20, 0x00315960);
GUEST_DECLARE2(func_00310B90, 0x00310B90, 0x003159D0);
GUEST_DECLARE2(func_00310A20, 0x00310A20, 0x00315860);
GUEST_DECLARE2(func_003109B0, 0x003109B0, 0x003157F0);
GUEST_DECLARE2(func_003108B0, 0x003108B0, 0x003156F0);
GUEST_DECLARE2(func_00310F10, 0x00310F10, 0x00315D50);
GUEST_DECLARE2(func_00310850, 0x00310850, 0x00315690);
GUEST_DECLARE2(func_002C5120, 0x002C5120, 0x002C81B0);  // the options record, or 0
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);
GUEST_DECLARE2(func_002C5310, 0x002C5310, 0x002C83A0);
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // 2D element destructor
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // TestStatePacket destructor
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE2(func_00139590, 0x00139590, 0x00139590);
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // the release code

constexpr u32 select_scene_caption_size = 128;
constexpr DataAddr select_scene_caption_values{0x00524480, 0x0052B300};

// ---- Construction ------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00178930, 0x100, func_00178930) {
    u32 s = arg<0>(ctx);
    call(ctx, func_0013A040, self, s, 1536u);
    // The base level's tables stand while the members are built, and the final ones replace them
    // only afterwards. A virtual call made in between therefore reaches the base level's methods,
    // as in any C++ constructor.
    Task::vtable.set(ctx, s, SelectScene::vt_base_main);
    Task::vt_items.set(ctx, s, SelectScene::vt_base_items);
    Task::vt_links.set(ctx, s, SelectScene::vt_base_links);
    call(ctx, func_00178B10, self, s + SelectScene::result);
    call(ctx, func_00178B10, self, s + SelectScene::settings);
    // The two graphs lie inside the scene itself. The helper gets the guest addresses of
    // func_00178B00 and func_00174E00 to build and destroy an element; size and count must match
    // the array destruction in select_scene_destroy_base.
    call(ctx, func_001023D0, self, s + SelectScene::cursors, 0x00178B00u,
         0x00174E00u, CursorGraph::size_of, 2u);
    call(ctx, func_00178AF0, self, s + SelectScene::order_list);
    SelectScene::sound_player.set(ctx, s, 0);
    Task::vtable.set(ctx, s, SelectScene::vt_main);
    Task::vt_items.set(ctx, s, SelectScene::vt_items);
    Task::vt_links.set(ctx, s, SelectScene::vt_links);
    SelectScene::repeat_timer1.set(ctx, s, 0.0f);
    SelectScene::repeat_timer0.set(ctx, s, 0.0f);
    SelectScene::repeat_delay.set(ctx, s, 15.0f);
    SelectScene::repeat_interval.set(ctx, s, SelectScene::repeat_interval_bits);
    // Offsets 352, 344, 348, 300, 292 and 288 are pointers that func_00177B30 tests before
    // deleting. Zero here lets a scene that is released before its set-up skip them instead of
    // following stale memory.
    static constexpr u32 cleared[] = {352, 344, 348, 300, 292, 284, 288, 304, 296, 308, 328};
    for (u32 at : cleared) {  // no poll: a fixed list
        st<u32>(ctx, s + at, 0);
    }
    ret(ctx, s);
}

// Gives both records of a pair the same neutral start: each slot's value is its own number, its
// form is 0 and neither player holds a slot. The second vtable store replaces the first, as a
// derived constructor does after its base.
GUEST_FUNCTION_EU(0x00178B10, 0xB0, func_00178B10) {
    u32 p = arg<0>(ctx);
    ChoicePair::vtable.set(ctx, p, ChoicePair::vt_base);
    ChoicePair::flags.set(ctx, p, 0);
    ChoicePair::vtable.set(ctx, p, ChoicePair::vt_pair);
    // The step is the distance between the records, 28 - 8 = 20, so r takes p + 8 and p + 28 and
    // the loop ends at p + 48.
    for (u32 r = p + ChoicePair::requested; r <= p + ChoicePair::resolved; r += ChoicePair::resolved - ChoicePair::requested) {  // no poll: two records
        for (u32 i = 0; i < 2; ++i) {  // no poll: two slots
            st<u16>(ctx, r + SelectionRecord::value + 2 * i, (u16)i);
            st<u8>(ctx, r + SelectionRecord::form + i, 0);
            // Read back as a signed 16-bit number, 0xFFFF is -1, the mark of a player who is not
            // playing.
            st<u16>(ctx, r + SelectionRecord::player_slot + 2 * i, 0xFFFF);
        }
        SelectionRecord::initialised.set(ctx, r, 1);
        SelectionRecord::ten_choice.set(ctx, r, 0);
    }
}

GUEST_FUNCTION_EU(0x00178B00, 0x10, func_00178B00) {
    u32 g = arg<0>(ctx);
    CursorGraph::cells.set(ctx, g, 0);
    CursorGraph::cursor.set(ctx, g, 0);
    ret(ctx, g);
}

GUEST_FUNCTION_EU(0x00178AF0, 0x10, func_00178AF0) {
    st<u32>(ctx, arg<0>(ctx), 0);
    ret(ctx, arg<0>(ctx));
}

// Serves as the element destructor of the scene's graph array. A null graph is passed through
// untouched, and the storage is freed only if the flags ask for it, since the array's elements are
// not blocks of their own.
GUEST_FUNCTION_EU(0x00174E00, 0x60, func_00174E00) {
    u32 g = arg<0>(ctx), flags = arg<1>(ctx);
    if (g != 0) {
        call(ctx, func_0031F610, self, g);
        if (select_frees(flags)) call(ctx, func_001004B0, self, g);
    }
    ret(ctx, g);
}

// ---- Destruction -------------------------------------------------------------------------------
// Steps shared by both destructors once the class's vtables are stored: the member release
// through slot +84, the order list, the cursor graphs and the Task part.
static void select_scene_destroy_base(GuestContext* ctx, u32 s, u32 flags, u32 self) {
    // The call goes through whichever vtable is stored at the time, so callers must set the tables
    // of their level first. It also has to come before the Task destructor, while the whole object
    // is still intact.
    vcall(ctx, s, 56, SelectScene::slot_release_members, self);
    call(ctx, func_00100430, self, SelectScene::order_entries.get(ctx, s));
    SelectScene::order_entries.set(ctx, s, 0);
    call(ctx, func_00102360, self, s + SelectScene::cursors, 0x00174E00u, CursorGraph::size_of, 2u);
    // Flags of 0 leave the storage to the next line, which frees it once the Task part has
    // finished with it.
    call(ctx, func_00139F30, self, s, 0u);
    if (select_frees(flags)) call(ctx, func_001004B0, self, s);
}

static void select_scene_store_base_tables(GuestContext* ctx, u32 s) {
    Task::vtable.set(ctx, s, SelectScene::vt_base_main);
    Task::vt_items.set(ctx, s, SelectScene::vt_base_items);
    Task::vt_links.set(ctx, s, SelectScene::vt_base_links);
}

GUEST_FUNCTION_EU(0x00178A30, 0xC0, func_00178A30) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s != 0) {
        select_scene_store_base_tables(ctx, s);
        select_scene_destroy_base(ctx, s, flags, self);
    }
    ret(ctx, s);
}

// Destroys the full scene in two levels. The release slot is called with the final tables in place
// and once more after the base tables are stored; a destructor of the base level alone,
// func_00178A30, makes just the second call.
GUEST_FUNCTION_EU(0x00174D00, 0x100, func_00174D00) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s != 0) {
        Task::vtable.set(ctx, s, SelectScene::vt_main);
        Task::vt_items.set(ctx, s, SelectScene::vt_items);
        Task::vt_links.set(ctx, s, SelectScene::vt_links);
        vcall(ctx, s, 56, SelectScene::slot_release_members, self);
        select_scene_store_base_tables(ctx, s);
        // Passing 0 keeps the shared steps from freeing the scene, because this function applies
        // its caller's flags itself on the next line. Handing the flags on would free the same
        // block twice.
        select_scene_destroy_base(ctx, s, 0, self);
        if (select_frees(flags)) call(ctx, func_001004B0, self, s);
    }
    ret(ctx, s);
}

// A member with a deleting destructor in its class table: destroyed with flags 1, then cleared.
static void select_scene_delete_member(GuestContext* ctx, u32 s, u32 at, u32 vtable_offset, u32 slot, u32 self) {
    // The members belong to different classes, so the place of the vtable pointer inside the
    // member is passed in: 56 for the tasks, 8, 28 or 176 for others. A wrong offset would
    // dispatch through unrelated data.
    u32 m = ld<u32>(ctx, s + at);
    if (m != 0) vcall(ctx, m, vtable_offset, slot, self, 1u);
    st<u32>(ctx, s + at, 0);
}

// Releases the members in a fixed order and zeroes each pointer as it goes. The state release runs
// first, while the members below still exist. Members under an ownership bit come last and may
// survive the call.
GUEST_FUNCTION_EU(0x00177B30, 0x2A0, func_00177B30) {
    u32 s = arg<0>(ctx);
    select_state_release(ctx, s, self);
    select_scene_delete_member(ctx, s, 300, 56, Task::slot_delete, self);
    // The array helper is given func_00177990 by its guest address, so each side gives up its own
    // arrays before the block that holds the sides is freed.
    call(ctx, func_001022C0, self, SelectScene::sides.get(ctx, s), 0x00177990u);
    SelectScene::sides.set(ctx, s, 0);
    call(ctx, func_001022C0, self, SelectScene::sprite_owners.get(ctx, s), (u32)SpriteOwner::dtor);
    SelectScene::sprite_owners.set(ctx, s, 0);
    select_scene_delete_member(ctx, s, 292, 56, Task::slot_delete, self);
    select_scene_delete_member(ctx, s, 288, 8, 8, self);
    if (u32 m = SelectScene::fade_panel.get(ctx, s); m != 0) {
        // The element goes before the fade, the reverse of their construction.
        call(ctx, func_00178600, self, m + FadePanel::element, -1);
        call(ctx, func_001786D0, self, m + FadePanel::fade, 0u);
        call(ctx, func_001004B0, self, m);
    }
    SelectScene::fade_panel.set(ctx, s, 0);
    call(ctx, func_003110C0, self, SelectScene::caption.get(ctx, s), 1u);
    SelectScene::caption.set(ctx, s, 0);
    // The stored pointer lies 16 bytes into its heap block, so the block's start is what must be
    // freed. The null test keeps 0 - 16 from being passed on as an address. No element destructor
    // is run.
    if (u32 v = SelectScene::voices.get(ctx, s); v != 0) call(ctx, func_00100430, self, v - 16);
    SelectScene::voices.set(ctx, s, 0);
    // The bits tell which pointers the scene itself must delete. Without its bit a pointer is
    // neither deleted nor cleared here.
    u32 owned = SelectScene::owned.get(ctx, s);
    if (owned & SelectScene::own_render) {
        select_scene_delete_member(ctx, s, 352, 28, 8, self);
        // The local copy is changed together with the field, since the store after the views is
        // computed from it and would otherwise bring this bit back.
        SelectScene::owned.set(ctx, s, owned &= ~SelectScene::own_render);
    }
    if (owned & SelectScene::own_views) {
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            select_scene_delete_member(ctx, s, 344 + 4 * i, 176, 8, self);
        }
        SelectScene::owned.set(ctx, s, owned & ~SelectScene::own_views);
    }
}

// ---- The caption sprite handle -------------------------------------------------------------------
// The Japanese release builds the handle and resets the caption only under a non-zero release
// code, which that release never has.
static bool select_caption_coded(GuestContext* ctx, bool jp, u32 self) {
    return !jp || (call(ctx, func_0023FC40, self) & 0xFFFF) != 0;
}

// Allocates and constructs the handle, records it in the scene, then configures it through a run
// of calls on the same handle. The picture and option values are read at this point, so the
// scene's resources must already be in place.
static void select_caption(GuestContext* ctx, bool jp, u32 self) {
    u32 s = arg<0>(ctx);
    if (!select_caption_coded(ctx, jp, self)) return;
    u32 h = call(ctx, func_00100670, self, select_scene_caption_size);
    if (h == 0) fatal(ctx, "select caption set-up (func_%08X): no memory for a %u-byte sprite handle", self,
                        select_scene_caption_size);
    call(ctx, func_00311150, self, h);
    SelectScene::caption.set(ctx, s, h);
    call(ctx, func_00311050, self, h);
    u32 holder_record = ld<u32>(ctx, SelectScene::resources.get(ctx, s) + 20);
    // The address is a sum: a base found at +580 of the object the record points to, plus the
    // offset kept in the record at +24.
    u32 picture = ld<u32>(ctx, ld<u32>(ctx, holder_record + 20) + 580) + ld<u32>(ctx, holder_record + 24);
    call(ctx, func_00310D60, self, h, picture, 0u, 0u);
    call(ctx, func_00310B20, self, h, 512.0f, 48.0f);
    call(ctx, func_00310B90, self, h, 0.0f, 384.0f);
    call(ctx, func_00310A20, self, h, select_scene_caption_values);
    call(ctx, func_003109B0, self, h, 150000.0f);
    if (call(ctx, func_002C5120, self) != 0) {
        s32 v = (s32)call(ctx, func_002C5310, self, call(ctx, func_002C5110, self));
        // The value is compared as signed, so 0 and -1 both store 1 while 1 stores 0. Without an
        // options record the byte keeps whatever the earlier calls left in it.
        st<u8>(ctx, ld<u32>(ctx, h) + 956, v <= 0 ? 1 : 0);
    }
    call(ctx, func_003108B0, self, h, 0u);
    call(ctx, func_00310F10, self, h, ld<u32>(ctx, system_object(ctx) + 8), 0x00139590u);
    if (!select_caption_coded(ctx, jp, self)) return;
    SelectScene::caption_waiting.set(ctx, s, -1);
    SelectScene::caption_side.set(ctx, s, -1);
    call(ctx, func_00310850, self, h, 1u);
    SelectScene::caption_shown.set(ctx, s, -1);
}

// Both releases run the same body; the flag only decides whether the release code is consulted.
GUEST_FUNCTION_EU(0x001754A0, 0x140, func_001754A0) { select_caption(ctx, false, self); }
GUEST_FUNCTION_JP(0x001761F0, 0x170, func_001754A0) { select_caption(ctx, true, self); }

// ---- The sides and their arrays -------------------------------------------------------------------
GUEST_FUNCTION2(0x00177990, 0xB0, 0x00178840, 0xB0, func_00177990) {
    u32 d = arg<0>(ctx), flags = arg<1>(ctx);
    if (d != 0) {
        call(ctx, func_00100430, self, SelectSide::visibility.get(ctx, d));
        // Clearing matters here: visibility comes up again near the end of this destructor and
        // must then read 0, not the address of the freed block.
        SelectSide::visibility.set(ctx, d, 0);
        call(ctx, func_00100430, self, SelectSide::record_scales.get(ctx, d));
        SelectSide::record_scales.set(ctx, d, 0);
        call(ctx, func_00100430, self, SelectSide::record_words.get(ctx, d));
        SelectSide::record_words.set(ctx, d, 0);
        call(ctx, func_001022C0, self, SelectSide::pieces.get(ctx, d), (u32)StripPiece::dtor);
        SelectSide::pieces.set(ctx, d, 0);
        call(ctx, func_001022C0, self, SelectSide::sprite_owners.get(ctx, d), (u32)SpriteOwner::dtor);
        SelectSide::sprite_owners.set(ctx, d, 0);
        call(ctx, func_00100430, self, SelectSide::visibility.get(ctx, d));
        SelectSide::visibility.set(ctx, d, 0);
        if (select_frees(flags)) call(ctx, func_001004B0, self, d);
    }
    ret(ctx, d);
}

// The Japanese copy takes its European twin's size: no Japanese neighbour of it is placed. The
// owner's class table has no Japanese address, so the Japanese destruction ends at its store.
GUEST_FUNCTION2(0x00177920, 0x70, 0x001787D0, 0x70, func_00177920) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        SpriteOwner::vtable.set(ctx, o, eu_data(ctx, SpriteOwner::vt_owner, "the sprite owner's class table"));
        // The class table has to be stored first, because this call is dispatched through it and
        // must reach the owner's own release.
        vcall(ctx, o, 0, SpriteOwner::slot_release, self);
        if (select_frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

// The strip piece's destructor, the Japanese one at 0x1788F0: its class tables have no Japanese
// address, so the Japanese destruction of a piece ends at their first store.
GUEST_FUNCTION2(0x00177A40, 0xF0, 0x001788F0, 0xF0, func_00177A40) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p != 0) {
        StripPiece::vtable.set(ctx, p, eu_data(ctx, StripPiece::vt_piece, "the strip piece's class table"));
        u32 root = StripPiece::root.get(ctx, p), stream = StripPiece::stream.get(ctx, p);
        st<u32>(ctx, root + 16, StripPiece::vt_root);
        st<u32>(ctx, stream + 144, StripPiece::vt_stream);
        // These words hold the way back from a shared base to where the piece's own copy would
        // lie. If root equals p + own_root the result is 0; if root lay 64 bytes higher it would
        // be -64, wrapped in a u32.
        st<u32>(ctx, root + 20, p + StripPiece::own_root - root);
        st<u32>(ctx, stream + 416, p + StripPiece::own_stream - stream);
        vcall(ctx, p, 80, SelectPiece::slot_release, self);
        call(ctx, func_002B13D0, self, p + StripPiece::test_state, -1);
        // Only the low 16 bits count: 0 leaves the stream and root bases to the caller, while -1
        // gives 0xFFFF and destroys them here. Freeing the storage is a separate decision below.
        if ((flags & 0xFFFF) != 0) {
            call(ctx, func_002A2540, self, p + StripPiece::own_stream, 0u);
            // The root goes back to its own class table before its release slot is called, so the
            // call no longer reaches the piece's version.
            st<u32>(ctx, p + StripPiece::own_root + 16, RootObject::vt_root);
            vcall(ctx, p + StripPiece::own_root, 16, k_root_release_slot, self);
        }
        if (select_frees(flags)) call(ctx, func_001004B0, self, p);
    }
    ret(ctx, p);
}

}  // namespace guest
