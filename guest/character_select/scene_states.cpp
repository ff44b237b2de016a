// The select scene's per-frame method: the backdrop fade, the pads' auto-repeat, the state body
// that loads the screen, builds the sides, runs the five selection styles, the mode menu and the
// follow-up selection, hands the result on and tears everything down, and the common tail that
// steps the sides, the owner, the caption and the voices. Its four mode dispatches jump through
// tables of guest data to case entries of this one body.
#include "guest/character_select/character_select.h"

namespace guest {

GUEST_DECLARE(func_00138DE0);  // the PadTask
// The second argument is the function's address in the European release and the third its address
// in the Japanese one, so both addresses must change together. The first argument is the European
// address, and the code below uses it as the name for both releases.
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons pressed this frame
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);  // buttons held
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // the release code
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // a view item joins or leaves the pointer array
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_0013A470);  // add a child task
GUEST_DECLARE(func_00139AB0);  // end a task
GUEST_DECLARE(func_0013C340);  // set a system flag bit
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry readiness
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade done
GUEST_DECLARE2(func_001B78A0, 0x001B78A0, 0x001B8BA0);  // restart a stream channel
GUEST_DECLARE2(func_001B75B0, 0x001B75B0, 0x001B88B0);  // channel volume
GUEST_DECLARE2(func_001B84F0, 0x001B84F0, 0x001B97F0);  // channel fade and start
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // channel busy
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // channel step with a fade request
GUEST_DECLARE2(func_001B72D0, 0x001B72D0, 0x001B85D0);  // a free channel
GUEST_DECLARE2(func_002CE600, 0x002CE600, 0x002D18E0);  // companion task constructor
GUEST_DECLARE2(func_002CE580, 0x002CE580, 0x002D1860);  // companion task set-up
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite-control timed mode
GUEST_DECLARE2(func_0030D1B0, 0x0030D1B0, 0x003120B0);  // sprite-control step
GUEST_DECLARE2(func_0030D170, 0x0030D170, 0x00312070);  // sprite-control end
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner set-up
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);  // sprite owner: place
GUEST_DECLARE2(func_00310850, 0x00310850, 0x00315690);  // sprite handle: hidden
GUEST_DECLARE2(func_00310D10, 0x00310D10, 0x00315B50);  // sprite handle: load an entry
GUEST_DECLARE2(func_00310F90, 0x00310F90, 0x00315DD0);  // sprite handle: step
GUEST_DECLARE2(func_003108B0, 0x003108B0, 0x003156F0);  // sprite handle: draw
GUEST_DECLARE2(func_00310EB0, 0x00310EB0, 0x00315CF0);  // sprite handle: leave the draw lists
GUEST_DECLARE2(func_00310FD0, 0x00310FD0, 0x00315E10);  // sprite handle: released
GUEST_DECLARE2(func_00312DA0, 0x00312DA0, 0x00317BE0);  // voice record: stop
GUEST_DECLARE2(func_00312E40, 0x00312E40, 0x00317BF0);  // voice record: queue
GUEST_DECLARE2(func_00312E50, 0x00312E50, 0x00317C00);  // voice record: step
GUEST_DECLARE2(func_00313190, 0x00313190, 0x00317F40);
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);  // play a sound entry
GUEST_DECLARE2(func_00313820, 0x00313820, 0x00318660);  // sound banks still loading
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE2(func_0031F3E0, 0x0031F3E0, 0x003241B0);  // cursor graph: the chosen record index
GUEST_DECLARE2(func_0031F3F0, 0x0031F3F0, 0x003241C0);  // cursor graph: the current record's value
GUEST_DECLARE2(func_001754A0, 0x001754A0, 0x001761F0);
GUEST_DECLARE2(func_00178BC0, 0x00178BC0, 0x00179AB0);
GUEST_DECLARE2(func_0017A030, 0x0017A030, 0x0017AF20);
GUEST_DECLARE2(func_0017A1E0, 0x0017A1E0, 0x0017B0D0);
GUEST_DECLARE2(func_0017A3B0, 0x0017A3B0, 0x0017B2A0);
GUEST_DECLARE2(func_0017B160, 0x0017B160, 0x0017C050);
GUEST_DECLARE2(func_0017BE80, 0x0017BE80, 0x0017CD70);
GUEST_DECLARE2(func_0017C240, 0x0017C240, 0x0017D160);
GUEST_DECLARE2(func_0017CE10, 0x0017CE10, 0x0017DD50);  // FollowUpSelect constructor
GUEST_DECLARE2(func_0017E560, 0x0017E560, 0x0017F4A0);  // mode menu builder

namespace {
// What the state body takes from its release: data and class tables, the constructors it passes
// by address, the button roles, the case entries' places in the body, and the Japanese release's
// differences (the release-code guards, the caption checks, the view item, the refusal sounds).
struct SceneRelease {
    // Each table is read as one word per mode index, and scene_jump reads just the first six
    // words. A word is an absolute address inside the state body of its own release, so a table
    // works only with the entry offsets of the same SceneRelease.
    u32 table_slide_in, table_styles, table_slide_out, table_follow_up;
    u32 voices, records, alt_records, channel_count;
    u32 holder_vt;
    u32 loader_vt[3];
    u32 loader_member_ctor, loader_member_dtor;
    u32 sides_ctor, sides_dtor, owner_ctor, owner_dtor, voice_ctor;
    u32 menu_vt[3];
    u32 menu_result_base_vt, menu_result_vt;
    u32 ready_ra;  // the wide-select hook knows this call
    // pick_alternate is one of the bits of confirm in both releases: 0x4000 within 0x5000 for
    // Europe, 0x2000 within 0x3000 for Japan. Either confirm button therefore reaches
    // scene_confirm, which then tells them apart by this mask. cancel shares no bit with confirm.
    u16 confirm, cancel, pick_alternate;
    // Entry k must stand at the same position as entry k of scene_entry_of, since scene_jump finds
    // a place in the first array and returns its partner from the second.
    u32 entry[14];  // the case entries' offsets, in the order of scene_entry_of
    bool jp;
};
// The case entries, by their places in the European body.
constexpr u32 scene_entry_of[14] = {0x850, 0x878, 0xa1c, 0xa3c, 0xa5c, 0xa80, 0xaa4,
                                    0x16a4, 0x16ac, 0x1994, 0x199c, 0x19a4, 0x19ac, 0x19b4};
// The entry list equals scene_entry_of here because the European offsets serve as the common names
// for the cases in both releases.
constexpr SceneRelease scene_eu{0x004957B0, 0x00495790, 0x00495770, 0x00495750,
                                0x003E7880, 0x003E7CA0, 0x003E80F0, 0x004FF994,  // gp-32220
                                0x004CB050, {0x004CB000, 0x004CB008, 0x004CB014}, 0x00157630, 0x001575C0,
                                0x0017B580, 0x00177990, 0x0030FEE0, 0x00177920, 0x003131A0,
                                {0x004CB150, 0x004CB158, 0x004CB164}, ChoicePair::vt_base.eu, 0x004CAFF0,
                                0x00177318, 0x5000, 0x2000, 0x4000,
                                {0x850, 0x878, 0xa1c, 0xa3c, 0xa5c, 0xa80, 0xaa4, 0x16a4, 0x16ac, 0x1994, 0x199c, 0x19a4,
                                 0x19ac, 0x19b4},
                                false};
// Confirm and cancel are laid out differently from the European release, and the entries lie
// further into a longer body: the case called 0x850 stands at 0x864 here.
constexpr SceneRelease scene_jp{0x0049BF50, 0x0049BF30, 0x0049BF10, 0x0049BEF0,
                                0x003EE0A0, 0x003EE4C0, 0x003EE910, 0x00506798,  // gp-32216
                                0x004D1980, {0x004D1930, 0x004D1938, 0x004D1944}, 0x00158180, 0x00158110,
                                0x0017C470, 0x00178840, 0x00314D20, 0x001787D0, 0x00317F50,
                                {0x004D1A80, 0x004D1A88, 0x004D1A94}, 0x004CF320, 0x004D1920,
                                0x00178178, 0x3000, 0x4000, 0x2000,
                                {0x864, 0x88c, 0xa34, 0xa54, 0xa74, 0xa98, 0xabc, 0x1738, 0x1740, 0x1a60, 0x1a68, 0x1a70,
                                 0x1a78, 0x1a80},
                                true};

constexpr u16 pad_start = 0x0008;

// What a state's code leaves to the dispatch.
enum class SceneNext { tail, again, leave };

namespace SceneField {
// Bit 0 chooses which of two selection records is active. The records are five words each, at +116
// and +136, so mode_a and mode_b are both at record offset 4 and ten_a and ten_b at record offset
// 16.
constexpr Field<u32, 108> settings_flags;
constexpr Field<s32, 120> mode_a;
constexpr Field<s32, 132> ten_a;
constexpr Field<s32, 140> mode_b;
constexpr Field<s32, 152> ten_b;
// The three order fields describe two chains threaded through the entry array at order_entries:
// order_used heads the sides confirmed so far and order_free the unused entries. An index of -1
// ends a chain.
constexpr Field<s32, 236> order_count;
constexpr Field<s32, 240> order_used;
constexpr Field<s32, 244> order_free;
// The side whose turn it is in the styles of steps 0x500, 0x600 and 0x700. The other styles leave
// it alone, so it can hold an old value outside them.
constexpr Field<s32, 252> chooser;
// Holds the mode menu or the follow-up selection, whichever is open. The scene owns it: the
// matching wait function deletes the task and puts 0 back.
constexpr Field<u32, 256> child;
constexpr Field<s32, 324> channel;
// repeat_words is the block select_auto_repeat works on: two u16 words, two timers, then the delay
// and the interval. voice_picks holds one voice table index per side.
constexpr u32 repeat_words = 264, voice_picks = 332;
}  // namespace SceneField

namespace SceneLoader {
// Indexed by the cell number under a side's cursor, which scene_cells_ready asks for again on each
// call.
constexpr Field<u32, 116> ready;  // a byte per cell, 2 = loaded
constexpr Field<u32, 128> packets;
constexpr Field<u8, 132> ending;
constexpr Field<u8, 133> busy;
constexpr u32 cells = 112;  // u16 per side
constexpr u32 size = 136;
}  // namespace SceneLoader

namespace SceneChild {
constexpr Field<u32, 60> flags;  // the follow-up selection's: bit 0 accepted
constexpr Field<s32, 68> value;
constexpr Field<u8, 108> poke;
}  // namespace SceneChild

// The sides live in a separately allocated array, so this is valid only after scene_build_sides
// has stored its address. The graphs of scene_graph are embedded in the scene itself and need no
// such step.
u32 scene_side(GuestContext* ctx, u32 s, u32 i) { return SelectScene::sides.get(ctx, s) + SelectSide::size * i; }
u32 scene_graph(u32 s, u32 i) { return s + SelectScene::cursors + CursorGraph::size_of * i; }
u32 scene_voice(GuestContext* ctx, u32 s, u32 i) { return SelectScene::voices.get(ctx, s) + 24 * i; }
u32 scene_owner(GuestContext* ctx, u32 s) { return SelectScene::sprite_owners.get(ctx, s); }
u32 scene_pad(GuestContext* ctx, u32 self) { return call(ctx, func_00138DE0, self); }
u32 scene_streams(GuestContext* ctx, u32 self) { return ld<u32>(ctx, call(ctx, func_00139590, self) + 20); }
// Walks from the system object to the stream object, then through its pointer table at +4, one
// word per channel. Nothing checks n here, so callers holding a channel number that may be -1 test
// it first.
u32 scene_channel(GuestContext* ctx, u32 self, s32 n) {
    return ld<u32>(ctx, ld<u32>(ctx, scene_streams(ctx, self) + 4) + 4 * (u32)n);
}
u16 scene_repeat(GuestContext* ctx, u32 s, u32 port) { return ld<u16>(ctx, s + SceneField::repeat_words + 2 * port); }

// The mode index of the active selection record.
s32 scene_mode(GuestContext* ctx, u32 s) {
    // Everything that depends on the mode goes through this choice, so changing the record that is
    // not active has no effect on the flow.
    return (SceneField::settings_flags.get(ctx, s) & 1) ? SceneField::mode_b.get(ctx, s) : SceneField::mode_a.get(ctx, s);
}

// The case entry a table names for the mode index, as its place in the European body; 0 for a
// mode of 6 or more, which names none.
template <u32 N>
u32 scene_jump(GuestContext* ctx, const SceneRelease& r, u32 s, u32 table, const u32 (&cases)[N], u32 self) {
    // The cast turns a negative mode into a huge number, so it takes the same way out as 6 and
    // above. The callers treat the 0 as no case matched.
    u32 m = (u32)scene_mode(ctx, s);
    if (m >= 6) return 0;
    u32 target = ld<u32>(ctx, table + 4 * m);
    for (u32 c : cases) {  // no poll: a fixed list
        // The table word is compared with the running body's address plus the release's own
        // offset, and the common name is returned. In Japan the word 0x00176BEC less 0x00176360 is
        // 0x88c, entry 1, which comes back as 0x878. The entry must also be among the cases the
        // caller handles.
        for (u32 k = 0; k < 14; ++k)  // no poll: a fixed list
            if (scene_entry_of[k] == c && target == self + r.entry[k]) return c;
    }
    // An unknown target stops the program, because going on would mean running a case that has no
    // counterpart in this code.
    fatal(ctx, "select scene (func_%08X): jump table %08X word %08X is none of its case entries", self, table, target);
}

// The Japanese release runs some blocks only under a non-zero release code, which it never has.
bool scene_coded(GuestContext* ctx, const SceneRelease& r, u32 self) {
    // In the European release the test ends before the call, so the release code is read in Japan
    // alone.
    return !r.jp || (call(ctx, func_0023FC40, self) & 0xFFFF) != 0;
}

void scene_sound(GuestContext* ctx, u32 s, u32 bank, u32 id, u32 self) {
    call(ctx, func_00313770, self, SelectScene::sound_player.get(ctx, s), bank, id, 127u, 64u);
}

// The caption goes: nothing waits, nothing is shown.
void scene_withdraw(GuestContext* ctx, u32 s, u32 self) {
    // All three caption fields go back to -1 together. If caption_waiting stayed set, scene_tail
    // would load and show the caption again on a later step. The caption object itself may be
    // missing, in which case only the fields change.
    SelectScene::caption_waiting.set(ctx, s, -1);
    SelectScene::caption_side.set(ctx, s, -1);
    if (u32 h = SelectScene::caption.get(ctx, s); h != 0) call(ctx, func_00310850, self, h, 1u);
    SelectScene::caption_shown.set(ctx, s, -1);
}

// The voice line of side i's current character, a variant apart from the other side's.
void scene_voice_pick(GuestContext* ctx, const SceneRelease& r, u32 s, u32 i, u32 self) {
    // A negative value means the cursor's current record has no character to speak for. The side's
    // voice is stopped, and its caption goes only if it is the one on display, so the other side's
    // caption survives.
    s32 val = (s32)call(ctx, func_0031F3F0, self, scene_graph(s, i));
    if (val < 0) {
        if (SelectScene::caption_shown.get(ctx, s) == (s32)i && scene_coded(ctx, r, self)) scene_withdraw(ctx, s, self);
        call(ctx, func_00312DA0, self, scene_voice(ctx, s, i), 0.0f);
        return;
    }
    // Each character owns three consecutive voice entries, and values from 44 up share those of
    // the value 44 lower. A value of 46 becomes 2, so base is 6 and the picks are 6, 7 and 8.
    s32 base = 3 * (val >= 44 ? val - 44 : val);
    u32 mine = s + SceneField::voice_picks + 4 * i, other = s + SceneField::voice_picks + 4 * (1 - i);
    s32 v;
    // The other side's pick can equal at most one of the three candidates, so a redraw can
    // succeed. With both sides on one character and the other holding 7, a draw of 7 is repeated
    // until it gives 6 or 8. With different characters the first draw normally stands.
    do {
        poll(ctx);
        v = (s32)remu32(call(ctx, func_00194460, self), 3) + base;
        st<s32>(ctx, mine, v);
    } while (v == ld<s32>(ctx, other));
    // A voice table entry is 8 bytes: the first word is what gets queued here, and the second is
    // the caption number scene_tail reads later through the pick stored in voice_picks.
    call(ctx, func_00312E40, self, scene_voice(ctx, s, i), ld<u32>(ctx, r.voices + 8 * (u32)v), 1u);
}

// A confirm of side i; `next` (when not 0) is the step taken on success before the sound.
bool scene_confirm(GuestContext* ctx, const SceneRelease& r, u32 s, u32 i, u16 pressed, u16 held, u32 refusal_sound, u16 next, u32 self) {
    // The third argument is 0 when the alternate button was pressed and 1 otherwise; the fourth
    // tells whether Start is held down at that moment. Start is taken from the held word so that
    // it can be pressed before the confirm.
    u32 picked = call(ctx, func_0017BE80, self, s, i, (pressed & r.pick_alternate) ? 0u : 1u, (held & pad_start) ? 1u : 0u);
    // On refusal neither the side nor the scene step changes, so the player simply goes on
    // choosing. A refusal_sound of 0 keeps the refusal silent.
    if (picked == 0) {
        if (refusal_sound != 0) scene_sound(ctx, s, 1, refusal_sound, self);
        return false;
    }
    u32 d = scene_side(ctx, s, i);
    SelectSide::scroll.set(ctx, d, 0.0f);
    SelectSide::step.set(ctx, d, 0x300);
    // The step is written before the caller runs scene_both_chosen, so if this confirm completes
    // the pair, the later write of 0x800 replaces it.
    if (next != 0) Task::step.set(ctx, s, next);
    scene_sound(ctx, s, 1, 8, self);
    scene_voice_pick(ctx, r, s, i, self);
    return true;
}

void scene_unchoose(GuestContext* ctx, u32 s, u32 i, u32 self) {
    // A choice is recorded in two places: the order list, which scene_finish walks, and the
    // graph's chosen index, which the cancel handling tests. Both must be cleared, or a cancelled
    // side would still be given a place in the confirmation order.
    call(ctx, func_0017C240, self, s + SelectScene::order_list, i);
    CursorGraph::chosen.set(ctx, scene_graph(s, i), -1);
}

void scene_both_chosen(GuestContext* ctx, u32 s, u32 self) {
    // The selecting styles for two sides call this last in their frame, after the confirms and
    // cancels, so that it judges the final state of both graphs. It overrides a step set earlier
    // in the same frame.
    if ((s32)call(ctx, func_0031F3E0, self, scene_graph(s, 0)) >= 0 && (s32)call(ctx, func_0031F3E0, self, scene_graph(s, 1)) >= 0)
        Task::step.set(ctx, s, 0x800);
}

// The start of the simultaneous style for side o, whose player joins with Start.
void scene_join(GuestContext* ctx, u32 s, u32 o) {
    // Goes straight to 0x401 and not through 0x400, whose set-up calls would run on both sides
    // again and disturb the side already in use. Mode 1 goes with it, the mode under which
    // scene_build_sides leaves both sides' set_up flags as they are.
    Task::step.set(ctx, s, 0x401);
    SelectSide::set_up.set(ctx, scene_side(ctx, s, o), 1);
    SceneField::mode_a.set(ctx, s, 1);
}

// The chooser index of the sequential and alternating styles names a side; any other value is
// logged once and the input ignored.
bool scene_chooser_valid(GuestContext* ctx, s32 p) {
    // The check protects the address arithmetic of the callers: they index sides, graphs and pads
    // with p and 1 - p, which are in range only for 0 and 1.
    if (p == 0 || p == 1) return true;
    static bool logged;
    if (!logged) log_line("guest", "select scene: chooser %d is no side; input ignored", p);
    logged = true;
    return false;
}

u32 scene_alloc(GuestContext* ctx, u32 bytes, const char* what, u32 self) {
    u32 m = call(ctx, func_00100670, self, bytes);
    if (m == 0) fatal(ctx, "select scene (func_%08X): no memory for a %u-byte %s", self, bytes, what);
    return m;
}
// The block is bigger than its elements, for example 64 bytes for two voice records of 24. What
// the construction call returns is the first element and is the address to keep; the raw block
// address is not handed back. A dtor of 0 means the elements need none.
u32 scene_array(GuestContext* ctx, u32 bytes, u32 ctor, u32 dtor, u32 size, u32 count, const char* what, u32 self) {
    u32 block = call(ctx, func_00100530, self, bytes);
    u32 first = block != 0 ? call(ctx, func_00102580, self, block, ctor, dtor, size, count) : 0;
    if (first == 0) fatal(ctx, "select scene (func_%08X): no memory for a %u-byte %s", self, bytes, what);
    return first;
}


// ---- Loading ---------------------------------------------------------------------------------
// The system view's current item joins its pointer array for the scene (Japanese release).
void scene_view_item(GuestContext* ctx, const SceneRelease& r, u32 on, u32 self) {
    // The argument on is 1 in scene_start and 0 in state 0xFF02, so the two calls form a pair
    // around the life of the scene.
    if (r.jp) call(ctx, func_001624B0, self, ld<u32>(ctx, call(ctx, func_00139590, self) + 8), on);
}

void scene_start(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    scene_view_item(ctx, r, 1, self);
    call(ctx, func_0013C340, self, 0u);
    u32 c = scene_alloc(ctx, 96, "companion task", self);
    call(ctx, func_002CE600, self, c);
    // The scene keeps its own pointer besides adding the task as a child, because later states
    // read and write the companion's step directly to keep in time with it.
    SelectScene::companion.set(ctx, s, c);
    call(ctx, func_002CE580, self, c, SelectScene::render_record.get(ctx, s), SelectScene::fade_panel.get(ctx, s));
    call(ctx, func_0013A470, self, s, c);
    call(ctx, func_0030CCB0, self, SelectScene::fade_panel.get(ctx, s), 257u, 0.0f, 1.0f);
    // Channel 2 is used for the scene's music. The number is stored because scene_start_loading
    // and scene_fade_music look it up there, and they skip the music when it is negative.
    SceneField::channel.set(ctx, s, 2);
    call(ctx, func_001B78A0, self, scene_streams(ctx, self), 117u, 2u);
    u32 v = scene_array(ctx, 64, r.voice_ctor, 0, 24, 2, "pair of voice records", self);
    // scene_tail takes a non-zero pointer here as the sign that the voices exist. It can run later
    // in this same frame, so both records get their set-up call at once.
    SelectScene::voices.set(ctx, s, v);
    call(ctx, func_00313190, self, v);
    call(ctx, func_00313190, self, v + 24);
}

bool scene_start_loading(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    u32 c = SelectScene::companion.get(ctx, s);
    // This is tried again each frame until it succeeds. All three waits, for the companion to
    // reach step 255, the sound banks and the channel, come before the first allocation, so a
    // failed try leaves nothing behind.
    if (Task::step.get(ctx, c) != 255) return false;
    if (call(ctx, func_00313820, self, SelectScene::sound_player.get(ctx, s), -1) != 0) return false;
    s32 ch = SceneField::channel.get(ctx, s);
    if (ch >= 0 && call(ctx, func_001B8110, self, scene_channel(ctx, self, ch)) != 0) return false;
    u32 holder = scene_alloc(ctx, 28, "resource holder", self);
    call(ctx, func_00321210, self, holder);
    st<u32>(ctx, holder + 8, r.holder_vt);
    // The holder is stored before its virtual call starts it on the render record;
    // scene_start_loader then polls it through this field.
    SelectScene::resources.set(ctx, s, holder);
    vcall(ctx, holder, 8, 24, self, SelectScene::render_record.get(ctx, s));
    // Moves the companion on from step 255, where the first test above found it waiting.
    Task::step.set(ctx, c, 256);
    call(ctx, func_0030CCB0, self, SelectScene::fade_panel.get(ctx, s), 256u, 1.0f, 1.0f);
    if (ch >= 0) {
        call(ctx, func_001B75B0, self, scene_streams(ctx, self), (u32)ch, 1.0f);
        call(ctx, func_001B84F0, self, scene_channel(ctx, self, ch), 1u, 0.0f);
    }
    return true;
}

s32 scene_cell(GuestContext* ctx, u32 s, u32 i, u32 self) {
    // The answer is cut to 16 bits and sign-extended, so a cell fits the loader's u16 slots and a
    // negative one stays recognisable as s32.
    return (s16)vcall(ctx, CursorGraph::cursor.get(ctx, scene_graph(s, i)), 8, 20, self);
}

bool scene_start_loader(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    // Both waits come first, for the fade to end and for the resource holder to answer 0, so the
    // loader is allocated once however many frames the waits take.
    if (call(ctx, func_00172D40, self, SelectScene::fade_panel.get(ctx, s) + FadePanel::fade) == 0) return false;
    if (vcall(ctx, SelectScene::resources.get(ctx, s), 8, 16, self) != 0) return false;
    call(ctx, func_001754A0, self, s);
    u32 l = scene_alloc(ctx, SceneLoader::size, "slot data loader", self);
    call(ctx, func_0013A040, self, l, 1536u);
    task_level_tables(ctx, l, r.loader_vt);
    // Two members of 20 bytes each are built in place, filling +60 to +99 of the 136-byte loader.
    call(ctx, func_001023D0, self, l + 60, r.loader_member_ctor, r.loader_member_dtor, 20u, 2u);
    st<u32>(ctx, l + 124, 0);
    st<u32>(ctx, l + 120, 0);
    SceneLoader::packets.set(ctx, l, 0);
    SceneLoader::ending.set(ctx, l, 0);
    SceneLoader::busy.set(ctx, l, 0);
    SelectScene::loader.set(ctx, s, l);
    SceneLoader::packets.set(ctx, l, SelectScene::render_record.get(ctx, s));
    call(ctx, func_0013A470, self, s, l);
    // The loader gets both sides' starting cells as its requests, one u16 per side. They are
    // written in the same call that adds the task, before the scene gives up control.
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        st<u16>(ctx, l + SceneLoader::cells + 2 * i, (u16)scene_cell(ctx, s, i, self));
    }
    return true;
}

bool scene_cells_ready(GuestContext* ctx, u32 s, u32 self) {
    u32 l = SelectScene::loader.get(ctx, s);
    // busy is cleared on each try, so the loader is not held back while the scene waits for it.
    // scene_open_follow_up is the place that sets it.
    SceneLoader::busy.set(ctx, l, 0);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        // The cell is read from the cursor again, not from the request, so what counts is the data
        // for where the cursor stands now. One side that is not loaded is enough to put off
        // building both.
        if (ld<u8>(ctx, SceneLoader::ready.get(ctx, l) + (u32)scene_cell(ctx, s, i, self)) != 2) return false;
    }
    return true;
}

void scene_build_sides(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    u32 sides = scene_array(ctx, 176, r.sides_ctor, r.sides_dtor, SelectSide::size, 2, "pair of sides", self);
    SelectScene::sides.set(ctx, s, sides);
    // Both sides share one loader, one resource holder and one sound player, while the view and
    // the graph are their own. The pointers are filled in first because the two set-up calls at
    // the end receive nothing but the side.
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 d = sides + SelectSide::size * i;
        SelectSide::view.set(ctx, d, ld<u32>(ctx, s + 344 + 4 * i));
        SelectSide::index.set(ctx, d, (u8)i);
        SelectSide::loader.set(ctx, d, SelectScene::loader.get(ctx, s));
        SelectSide::resources.set(ctx, d, SelectScene::resources.get(ctx, s));
        SelectSide::graph.set(ctx, d, scene_graph(s, i));
        SelectSide::sound_player.set(ctx, d, SelectScene::sound_player.get(ctx, s));
        call(ctx, func_0017B160, self, d);
        call(ctx, func_0017A1E0, self, d);
    }
    // Switches off the sides the mode does not start with: both in mode 4, side 0 in mode 3, side
    // 1 in modes 0, 2 and 5. In other modes, such as 1, the flags keep the values the construction
    // and set-up gave them.
    switch (scene_mode(ctx, s)) {
        case 4:
            SelectSide::set_up.set(ctx, sides, 0);
            SelectSide::set_up.set(ctx, sides + SelectSide::size, 0);
            break;
        case 3: SelectSide::set_up.set(ctx, sides, 0); break;
        case 0:
        case 2:
        case 5: SelectSide::set_up.set(ctx, sides + SelectSide::size, 0); break;
        default: break;
    }
    // A single owner is still made through the array helper, so it must be treated as an array of
    // one when it is released.
    u32 owner = scene_array(ctx, 176, r.owner_ctor, r.owner_dtor, SpriteOwner::size, 1, "sprite owner", self);
    SelectScene::sprite_owners.set(ctx, s, owner);
    u32 holder = SelectScene::resources.get(ctx, s);
    call(ctx, func_0030FCB0, self, owner, ld<u32>(ctx, ld<u32>(ctx, holder + 24)), r.records,
         r.alt_records, -1, 0.0f);
    u32 rec = SpriteOwner::records.get(ctx, owner);
    vcall(ctx, rec, 8, 100, self);
    vcall(ctx, rec, 8, 124, self, fneg(ret_f_of(ctx)));
    u32 target = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    // The draw target lies 672 bytes into the view item. The test keeps a null item null; without
    // it the owner would be given the address 672.
    vcall(ctx, owner, 0, SpriteOwner::slot_draw_target, self, target != 0 ? target + 672 : 0u);
}

// ---- Entry and exit ----------------------------------------------------------------------------
void scene_slide_in(GuestContext* ctx, u32 s, u32 at, u32 self) {
    u32 owner = scene_owner(ctx, s);
    vcall(ctx, owner, 0, 168, self, 0u, -1);
    // The start place is built in the 16 bytes at `at`, because func_0030E910 takes it by address.
    // The owner is put at x = -528 and then sent to x = 496 at the same height, so the order of
    // the place and the move matters.
    st_f(ctx, at + 0, -528.0f);
    st_f(ctx, at + 4, 416.0f);
    st_f(ctx, at + 8, 100000.0f);
    st_f(ctx, at + 12, 1.0f);
    call(ctx, func_0030E910, self, owner, at);
    vcall(ctx, owner, 0, 40, self, 496.0f, 416.0f, 60.0f);
    // Turns 0x100 into 0x101, the state that waits for the slide to end.
    Task::step.set(ctx, s, Task::step.get(ctx, s) + 1);
}

void scene_enter(GuestContext* ctx, const SceneRelease& r, u32 s, u32 at, u32 self) {
    // A cancelled follow-up selection returns to step 0x100 with busy still 1 from
    // scene_open_follow_up. Clearing it here lets the loader go on.
    SceneLoader::busy.set(ctx, SelectScene::loader.get(ctx, s), 0);
    // In the first case only side 0 slides in and side 1 gets a set-up call instead. In the second
    // both slide. A mode without an entry starts neither side, but the owner still moves.
    switch (scene_jump(ctx, r, s, r.table_slide_in, {0x850, 0x878}, self)) {
        case 0x850:
            SelectSide::step.set(ctx, scene_side(ctx, s, 0), 0x100);
            call(ctx, func_0017A030, self, scene_side(ctx, s, 1), 1u, -1);
            break;
        case 0x878:
            SelectSide::step.set(ctx, scene_side(ctx, s, 0), 0x100);
            SelectSide::step.set(ctx, scene_side(ctx, s, 1), 0x100);
            break;
        default: break;
    }
    scene_slide_in(ctx, s, at, self);
}

void scene_reset_choices(GuestContext* ctx, u32 s, u32 self) {
    // The choices are withdrawn first and the order list is rebuilt from nothing afterwards. The
    // other order would let the withdrawals alter the fresh chains.
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        scene_unchoose(ctx, s, i, self);
    }
    u32 entries = SelectScene::order_entries.get(ctx, s);
    s32 count = SceneField::order_count.get(ctx, s);
    for (s32 k = 0; k < count; ++k) {
        poll(ctx);
        // Links every entry to the next one, so three entries get 1, 2 and -1 and the whole array
        // is the free chain. The test after the loop keeps an empty array from writing in front of
        // its start.
        st<s32>(ctx, entries + 8 * (u32)k, k + 1);
        st<s32>(ctx, entries + 8 * (u32)k + 4, 0);
    }
    if (count > 0) st<s32>(ctx, entries + 8 * (u32)(count - 1), -1);
    SceneField::order_free.set(ctx, s, 0);
    SceneField::order_used.set(ctx, s, -1);
}

void scene_pick_style(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    // Each row gives the two set_up flags, the chooser and the first step of a style. The last row
    // leaves the chooser alone because state 0x700 sets it to 0 itself.
    static constexpr struct {
        u32 entry;
        u8 active0, active1;
        s32 chooser;  // -1: not set
        u16 step;
    } styles[] = {{0xa1c, 1, 0, -1, 0x300}, {0xa3c, 1, 1, -1, 0x400}, {0xa5c, 1, 0, 0, 0x500},
                  {0xa80, 0, 1, 1, 0x600}, {0xaa4, 0, 0, -1, 0x700}};
    // With no table entry for the mode, c is 0 and matches no row. The step then stays 0x200, and
    // the choices are reset again on the next frame.
    u32 c = scene_jump(ctx, r, s, r.table_styles, {0xa1c, 0xa3c, 0xa5c, 0xa80, 0xaa4}, self);
    for (const auto& style : styles) {  // no poll: a fixed table
        if (style.entry != c) continue;
        SelectSide::set_up.set(ctx, scene_side(ctx, s, 0), style.active0);
        SelectSide::set_up.set(ctx, scene_side(ctx, s, 1), style.active1);
        if (style.chooser >= 0) SceneField::chooser.set(ctx, s, style.chooser);
        Task::step.set(ctx, s, style.step);
    }
}

void scene_leave_select(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    // Both sides keep being stepped without pad input until each has come to rest at step 0.
    // Starting the slide out earlier would overwrite a side step still in progress, such as the
    // 0x300 a confirm has just set.
    call(ctx, func_00178BC0, self, scene_side(ctx, s, 0), 0u, 0u);
    call(ctx, func_00178BC0, self, scene_side(ctx, s, 1), 0u, 0u);
    if (SelectSide::step.get(ctx, scene_side(ctx, s, 0)) != 0 || SelectSide::step.get(ctx, scene_side(ctx, s, 1)) != 0) return;
    switch (scene_jump(ctx, r, s, r.table_slide_out, {0x16a4, 0x16ac}, self)) {
        case 0x16a4:
            SelectSide::step.set(ctx, scene_side(ctx, s, 1), 0x200);
            SelectSide::step.set(ctx, scene_side(ctx, s, 0), 0x200);
            break;
        case 0x16ac: SelectSide::step.set(ctx, scene_side(ctx, s, 0), 0x200); break;
        default: break;
    }
    // Sends the owner from x = 496 on to x = 832. The step becomes 0x801, which the caller tests
    // for to learn that the slide has begun.
    vcall(ctx, scene_owner(ctx, s), 0, 40, self, 832.0f, 416.0f, 15.0f);
    Task::step.set(ctx, s, Task::step.get(ctx, s) + 1);
}

// ---- Selection styles --------------------------------------------------------------------------
SceneNext scene_single(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    u32 pad = scene_pad(ctx, self);
    u16 pressed = (u16)call(ctx, func_0013E020, self, pad, 0u);
    // The cursor moves before the confirm is looked at, so a direction and a confirm in the same
    // frame choose the cell just reached.
    call(ctx, func_00178BC0, self, scene_side(ctx, s, 0), (u32)scene_repeat(ctx, s, 0), 1u);
    u16 held = (u16)call(ctx, func_0013E080, self, pad, 0u);
    if (pressed & r.confirm) {
        // One side is enough in this style, so a successful confirm goes to 0x800 without asking
        // scene_both_chosen, whose second graph would stay unchosen.
        if (scene_confirm(ctx, r, s, 0, pressed, held, r.jp ? 6u : 0u, 0, self)) Task::step.set(ctx, s, 0x800);
    } else if (pressed & r.cancel) {
        scene_sound(ctx, s, 0, 5, self);
        // Cancel leaves through 0xC00, which skips scene_finish and so hands no result on. The
        // styles for two sides open the mode menu here instead.
        Task::step.set(ctx, s, 0xC00);
    }
    return SceneNext::tail;
}

SceneNext scene_simultaneous(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    // An inactive side is still stepped, with an empty word and a last argument of 0, so that it
    // goes on updating without obeying its pad.
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 d = scene_side(ctx, s, i);
        if (SelectSide::set_up.get(ctx, d) == 0) call(ctx, func_00178BC0, self, d, 0u, 0u);
        else call(ctx, func_00178BC0, self, d, (u32)scene_repeat(ctx, s, i), 1u);
    }
    u32 pad = scene_pad(ctx, self);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u16 pressed = (u16)call(ctx, func_0013E020, self, pad, i);
        u16 held = (u16)call(ctx, func_0013E080, self, pad, i);
        if (SelectSide::set_up.get(ctx, scene_side(ctx, s, i)) != 0) {
            if (pressed & r.confirm) {
                // This body also serves 0x501 and 0x601, where one side is active. A confirm there
                // moves to 0x502 or 0x602, where the same pad picks for the other side. In 0x401
                // the argument is 0 and the step stays.
                u16 step = Task::step.get(ctx, s);
                scene_confirm(ctx, r, s, i, pressed, held, 6u, step == 0x501 || step == 0x601 ? (u16)(step + 1) : 0, self);
            } else if (pressed & r.cancel) {
                // While neither side has chosen, a cancel backs out to the mode menu and the frame
                // ends without the common tail. If either side has chosen, the cancel withdraws
                // the pressing side's choice and the style goes on.
                if (CursorGraph::chosen.get(ctx, scene_graph(s, 0)) < 0 && CursorGraph::chosen.get(ctx, scene_graph(s, 1)) < 0) {
                    Task::step.set(ctx, s, 0x900);
                    scene_sound(ctx, s, 0, 5, self);
                    return SceneNext::leave;
                }
                scene_unchoose(ctx, s, i, self);
                scene_sound(ctx, s, 0, 5, self);
            }
        } else if (pressed & pad_start) {
            // A join changes the step and the set_up flags, so the loop stops rather than handle
            // the remaining port under the new state in this frame.
            scene_join(ctx, s, i);
            break;
        }
    }
    scene_both_chosen(ctx, s, self);
    return SceneNext::tail;
}

SceneNext scene_alternating(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    s32 p = SceneField::chooser.get(ctx, s);
    if (!scene_chooser_valid(ctx, p)) return SceneNext::tail;
    // Player p has chosen already and now picks for the opponent: the pad of p drives the cursor
    // of side o. With p = 0, port 0 moves side 1.
    u32 o = 1 - (u32)p;
    call(ctx, func_00178BC0, self, scene_side(ctx, s, o), (u32)scene_repeat(ctx, s, (u32)p), 1u);
    call(ctx, func_00178BC0, self, scene_side(ctx, s, (u32)p), 0u, 0u);
    u32 pad = scene_pad(ctx, self);
    // Start on the opponent's own port takes the side over and turns the match into the
    // simultaneous style. It is tested before the buttons of p, so a join wins over a confirm in
    // the same frame.
    if (call(ctx, func_0013E020, self, pad, o) & pad_start) {
        scene_join(ctx, s, o);
        return SceneNext::tail;
    }
    u16 pressed = (u16)call(ctx, func_0013E020, self, pad, (u32)p);
    u16 held = (u16)call(ctx, func_0013E080, self, pad, (u32)p);
    if (pressed & r.confirm) {
        scene_confirm(ctx, r, s, o, pressed, held, 6u, 0, self);
    } else if (pressed & r.cancel) {
        scene_sound(ctx, s, 0, 5, self);
        // The cancel withdraws the choice player p made for their own side, and the step drops
        // from 0x502 to 0x501 or from 0x602 to 0x601, where that side is picked again.
        scene_unchoose(ctx, s, (u32)p, self);
        Task::step.set(ctx, s, Task::step.get(ctx, s) - 1);
    }
    scene_both_chosen(ctx, s, self);
    return SceneNext::tail;
}

SceneNext scene_sequential(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    s32 p = SceneField::chooser.get(ctx, s);
    if (!scene_chooser_valid(ctx, p)) return SceneNext::tail;
    u32 pad = scene_pad(ctx, self);
    // The port argument -1 and the two repeat words joined by OR let either pad control whichever
    // side is being chosen.
    u16 pressed = (u16)call(ctx, func_0013E020, self, pad, -1);
    call(ctx, func_00178BC0, self, scene_side(ctx, s, (u32)p), (u32)(scene_repeat(ctx, s, 0) | scene_repeat(ctx, s, 1)), 1u);
    call(ctx, func_00178BC0, self, scene_side(ctx, s, 1 - (u32)p), 0u, 0u);
    u16 held = (u16)call(ctx, func_0013E080, self, pad, -1);
    if (pressed & r.confirm) {
        // The chooser runs 0, 1, 2. At 2 it names no side, but by then both graphs hold a choice
        // and scene_both_chosen below moves the scene to 0x800, so the value is not used as an
        // index.
        if (scene_confirm(ctx, r, s, (u32)p, pressed, held, r.jp ? 13u : 6u, 0, self)) SceneField::chooser.set(ctx, s, p + 1);
    } else if (pressed & r.cancel) {
        if (p == 0) {
            Task::step.set(ctx, s, 0x900);
            if (r.jp) scene_sound(ctx, s, 0, 5, self);
            return SceneNext::leave;
        }
        // Stepping back withdraws the side chosen before, not the current one, which has no choice
        // yet. From p = 1 the chooser returns to 0 and side 0 is open again.
        SceneField::chooser.set(ctx, s, p - 1);
        scene_unchoose(ctx, s, (u32)(p - 1), self);
        scene_sound(ctx, s, 0, 5, self);
    }
    scene_both_chosen(ctx, s, self);
    return SceneNext::tail;
}

// ---- Child tasks -------------------------------------------------------------------------------
void scene_open_mode_menu(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    u32 m = scene_alloc(ctx, ModeMenu::size, "mode menu", self);
    call(ctx, func_0013A040, self, m, 1536u);
    task_level_tables(ctx, m, r.menu_vt);
    // The result member gets its base table and then its final one, in the order of nested
    // constructors. The second store is the one that stays.
    st<u32>(ctx, m + 68, r.menu_result_base_vt);
    st<u32>(ctx, m + 68, r.menu_result_vt);
    // The flags start at 0, so the default mode of 1 below counts for nothing unless the menu
    // reports a result. scene_wait_mode_menu looks at the mode only when bit 0 is set.
    ModeMenu::result_flags.set(ctx, m, 0);
    ModeMenu::mode.set(ctx, m, 1);
    ModeMenu::widget.set(ctx, m, 0);
    ModeMenu::backdrop.set(ctx, m, 0);
    ModeMenu::packets.set(ctx, m, 0);
    st<u32>(ctx, m + 116, 0);
    st<u32>(ctx, m + 96, 0);
    st<u32>(ctx, m + 120, 0);
    SceneField::child.set(ctx, s, m);
    u32 t = ld<u32>(ctx, SelectScene::resources.get(ctx, s) + 20);
    // The text block's address is a base from t + 24 plus an offset read from the table at t + 20.
    ModeMenu::texts.set(ctx, m, ld<u32>(ctx, ld<u32>(ctx, t + 20) + 584) + ld<u32>(ctx, t + 24));
    ModeMenu::packets.set(ctx, m, SelectScene::render_record.get(ctx, s));
    st<u32>(ctx, m + 120, SelectScene::sound_player.get(ctx, s));
    // The builder reads texts and packets from the menu, so both must be set before this call. The
    // task is added as a child only once it is complete.
    call(ctx, func_0017E560, self, m, scene_mode(ctx, s));
    call(ctx, func_0013A470, self, s, m);
}

void scene_stop_voices(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        if (SelectScene::caption_shown.get(ctx, s) == (s32)i && scene_coded(ctx, r, self)) scene_withdraw(ctx, s, self);
        call(ctx, func_00312DA0, self, scene_voice(ctx, s, i), 0.0f);
    }
}

void scene_wait_mode_menu(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    u32 m = SceneField::child.get(ctx, s);
    if (Task::state.get(ctx, m) != Task::ended) return;
    // The result is copied out before the delete call, after which m must not be read. The child
    // field is cleared for the same reason.
    s32 v = ModeMenu::mode.get(ctx, m);
    u32 f = ModeMenu::result_flags.get(ctx, m);
    vcall(ctx, m, 56, Task::slot_delete, self, 1u);
    SceneField::child.set(ctx, s, 0);
    // An accepted -1 means leaving the select altogether: the scene goes to 0xC00 and both voices
    // are stopped. Any other accepted value becomes the new mode. With nothing accepted the old
    // mode stays, and step 0x200 starts its style afresh.
    if ((f & 1) && v == -1) {
        Task::step.set(ctx, s, 0xC00);
        scene_stop_voices(ctx, r, s, self);
        return;
    }
    if (f & 1) SceneField::mode_a.set(ctx, s, v);
    Task::step.set(ctx, s, 0x200);
}

void scene_open_follow_up(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    // Holds the loader back while the follow-up selection is open; scene_enter lifts this when the
    // player comes back.
    SceneLoader::busy.set(ctx, SelectScene::loader.get(ctx, s), 1);
    if (scene_coded(ctx, r, self)) scene_withdraw(ctx, s, self);
    // Cases 0x199c and 0x19b4 keep the -1, as does a mode without an entry. The other three name a
    // single port.
    s32 port = -1;
    switch (scene_jump(ctx, r, s, r.table_follow_up, {0x1994, 0x199c, 0x19a4, 0x19ac, 0x19b4}, self)) {
        case 0x1994:
        case 0x19a4: port = 0; break;
        case 0x19ac: port = 1; break;
        default: break;
    }
    u32 t = scene_alloc(ctx, 188, "follow-up selection", self);
    call(ctx, func_0017CE10, self, t);
    SceneField::child.set(ctx, s, t);
    st<u32>(ctx, t + 184, SelectScene::view0.get(ctx, s));
    st<u32>(ctx, t + 180, SelectScene::render_record.get(ctx, s));
    st<u32>(ctx, t + 172, SelectScene::sound_player.get(ctx, s));
    st<s32>(ctx, t + 100, port);
    bool b = SceneField::settings_flags.get(ctx, s) & 1;
    st<s32>(ctx, t + 96, b ? SceneField::ten_b.get(ctx, s) : SceneField::ten_a.get(ctx, s));
    // The words from +80 to +92 match the timers, delay and interval of a select_auto_repeat block
    // beginning at +76: two stopped timers, a delay of 15.0, and the interval copied as raw bits.
    st_f(ctx, t + 84, 0.0f);
    st_f(ctx, t + 80, 0.0f);
    st_f(ctx, t + 88, 15.0f);
    st<u32>(ctx, t + 92, SelectScene::repeat_interval_bits);
    call(ctx, func_0013A470, self, s, t);
    Task::step.set(ctx, s, Task::step.get(ctx, s) + 1);
}

void scene_wait_follow_up(GuestContext* ctx, u32 s, u32 self) {
    // As with the mode menu, value and flags are read before the task is deleted. An accepted
    // value goes to ten_a and the scene finishes. A refusal returns to 0x100, which slides the
    // select in again.
    u32 t = SceneField::child.get(ctx, s);
    if (Task::state.get(ctx, t) == Task::ended) {
        s32 v = SceneChild::value.get(ctx, t);
        u32 f = SceneChild::flags.get(ctx, t);
        vcall(ctx, t, 56, Task::slot_delete, self, 1u);
        SceneField::child.set(ctx, s, 0);
        if (f & 1) {
            SceneField::ten_a.set(ctx, s, v);
            Task::step.set(ctx, s, 0xB00);
        } else {
            Task::step.set(ctx, s, 0x100);
        }
        return;
    }
    // A one-time signal from the child: it is passed to the companion's byte at +88 and cleared at
    // once, so each raising is forwarded a single time.
    if (SceneChild::poke.get(ctx, t) != 0) {
        st<u8>(ctx, SelectScene::companion.get(ctx, s) + 88, 1);
        SceneChild::poke.set(ctx, t, 0);
    }
}

// ---- Finish and teardown -----------------------------------------------------------------------
void scene_fade_music(GuestContext* ctx, u32 s, u32 at, f32 t, u32 self) {
    s32 ch = SceneField::channel.get(ctx, s);
    if (ch < 0) return;
    st_f(ctx, at, t);
    call(ctx, func_001B8300, self, scene_channel(ctx, self, ch), at);
}

void scene_finish(GuestContext* ctx, u32 s, u32 at, u32 self) {
    s32 k = 0;
    u32 entries = SelectScene::order_entries.get(ctx, s);
    // Follows the used chain from its head and gives each side its place. For the chain 1, 0 the
    // word at +118 becomes 0 and the one at +116 becomes 1.
    for (s32 n = SceneField::order_used.get(ctx, s); n >= 0; n = ld<s32>(ctx, entries + 8 * (u32)n)) {
        poll(ctx);
        // The chain names sides; a longer or other chain is a damaged list.
        if (n > 1 || k > 1) {
            static bool logged;
            if (!logged) log_line("guest", "select scene: confirmation order names %d at place %d; rest ignored", n, k);
            logged = true;
            break;
        }
        st<u16>(ctx, s + 116 + 2 * (u32)n, (u16)k);
        ++k;
    }
    // The result is handed on only if at least one side has chosen. The copy comes after the
    // places are written, since they lie in the first word of the record at +116. The two records
    // go to +68 and +88, and the virtual call then reports them.
    if (CursorGraph::chosen.get(ctx, scene_graph(s, 0)) >= 0 || CursorGraph::chosen.get(ctx, scene_graph(s, 1)) >= 0) {
        st<u32>(ctx, s + 60, SceneField::settings_flags.get(ctx, s));
        for (u32 w = 0; w < 5; ++w) {  // no poll: five words each
            st<u32>(ctx, s + 68 + 4 * w, ld<u32>(ctx, s + 116 + 4 * w));
            st<u32>(ctx, s + 88 + 4 * w, ld<u32>(ctx, s + 136 + 4 * w));
        }
        vcall(ctx, s + SelectScene::result, 4, 8, self);
    }
    scene_fade_music(ctx, s, at, 1.0f, self);
}

void scene_detach(GuestContext* ctx, const SceneRelease& r, u32 s, u32 self) {
    // This runs once and only asks each part to stop; scene_released then waits for the answers.
    // The companion and the loader are told through their own fields because they are separate
    // tasks.
    Task::step.set(ctx, SelectScene::companion.get(ctx, s), 0xFF00);
    SceneLoader::ending.set(ctx, SelectScene::loader.get(ctx, s), 1);
    vcall(ctx, scene_owner(ctx, s), 0, 160, self);
    call(ctx, func_0030D170, self, SelectScene::fade_panel.get(ctx, s));
    if (u32 h = SelectScene::caption.get(ctx, s); !r.jp || h != 0) call(ctx, func_00310EB0, self, h, 0u);
    Frame f(ctx, 0x10);
    f.save(S0, 0);  // the wide-select hook finds the side in $s0
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 d = scene_side(ctx, s, i);
        set_reg(ctx, S0, d);
        u32 view = SelectSide::view.get(ctx, d);
        // Asks the side's view for one of its draw lists and passes the answer to the piece's own
        // virtual call. Piece 0 uses list 3, pieces 1 to 24 list 1, and the rest list 0.
        auto detach = [&](u32 k, u32 list) { vcall(ctx, select_side_piece(ctx, d, k), 80, 24, self, vcall(ctx, view, 176, 80, self, list)); };
        auto ready = [&](u32 k, u32 ra) { return call(ctx, func_001419B0, ra, StripPiece::root.get(ctx, select_side_piece(ctx, d, k))) == 1; };
        if (ready(0, self)) detach(0, 3);
        // Pieces come in pairs twelve apart: the readiness of piece k decides for k + 12 too, so 1
        // to 12 are tested and 13 to 24 follow them. The readiness call passes ready_ra rather
        // than self, so the hook can recognise it.
        for (u32 k = 1; k <= 12; ++k) {
            poll(ctx);
            if (!ready(k, r.ready_ra)) continue;
            detach(k, 1);
            detach(k + 12, 1);
        }
        for (u32 k = 25; k < SelectSide::pieces_guest; ++k) {
            poll(ctx);
            if (ready(k, self)) detach(k, 0);
        }
        for (u32 k = 0; k < SelectSide::owner_count; ++k) {
            poll(ctx);
            vcall(ctx, SelectSide::sprite_owners.get(ctx, d) + SpriteOwner::size * k, 0, 160, self);
        }
    }
}

bool scene_released(GuestContext* ctx, const SceneRelease& r, u32 s, u32 at, u32 self) {
    // Every try starts again at side 0 and stops at the first part that is not finished, so the
    // scene moves on only in a frame where all the parts answer non-zero.
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 d = scene_side(ctx, s, i);
        for (u32 k = 0; k < SelectSide::pieces_guest; ++k) {
            poll(ctx);
            if (vcall(ctx, StripPiece::root.get(ctx, select_side_piece(ctx, d, k)), 16, 24, self) == 0) return false;
        }
        for (u32 k = 0; k < SelectSide::owner_count; ++k) {
            poll(ctx);
            if (vcall(ctx, SelectSide::sprite_owners.get(ctx, d) + SpriteOwner::size * k, 0, 164, self) == 0) return false;
        }
    }
    if (vcall(ctx, scene_owner(ctx, s), 0, 164, self) == 0) return false;
    // The Japanese release takes a missing caption as finished and tests the answer's low byte.
    u32 caption = SelectScene::caption.get(ctx, s);
    if (!r.jp) {
        if (call(ctx, func_00310FD0, self, caption) == 0) return false;
    } else if (caption != 0 && (call(ctx, func_00310FD0, self, caption) & 0xFF) == 0) {
        return false;
    }
    if (Task::state.get(ctx, SelectScene::companion.get(ctx, s)) != Task::ended) return false;
    // Reached once everything has let go: each channel in turn, not just the scene's own, gets a
    // step request with the value 0.0.
    s32 count = ld<s32>(ctx, r.channel_count);
    for (s32 n = 0; n < count; ++n) {
        poll(ctx);
        st_f(ctx, at, 0.0f);
        call(ctx, func_001B8300, self, scene_channel(ctx, self, n), at);
    }
    return true;
}

bool scene_fade_done(GuestContext* ctx, u32 s, u32 self) {
    return call(ctx, func_00172D40, self, SelectScene::fade_panel.get(ctx, s) + FadePanel::fade) != 0;
}

// One pass of the state code; `at` is 16 bytes of the frame for the values passed by address.
SceneNext scene_state(GuestContext* ctx, const SceneRelease& r, u32 s, u32 at, u32 self) {
    // Steps 0 to 3 load, 0x100 to 0x103 slide in, and 0x200 picks a style. 0x300 to 0x701 select,
    // 0x800 slides out, and 0x900 and 0xA00 open a child. 0xB00 finishes, 0xC00 leaves without a
    // result, and both end in the teardown from 0xFF00.
    u16 step = Task::step.get(ctx, s);
    // Moves to a step and has scene_update run it in the same frame. A state that returns tail
    // after setting the step delays the new state by a frame.
    auto next = [&](u16 to) {
        Task::step.set(ctx, s, to);
        return SceneNext::again;
    };
    switch (step) {
        case 0: scene_start(ctx, r, s, self); return next(1);
        case 1: return scene_start_loading(ctx, r, s, self) ? next(2) : SceneNext::tail;
        case 2: return scene_start_loader(ctx, r, s, self) ? next(3) : SceneNext::tail;
        case 3:
            if (!scene_cells_ready(ctx, s, self)) return SceneNext::tail;
            scene_build_sides(ctx, r, s, self);
            return next(0x100);
        case 0x100: scene_enter(ctx, r, s, at, self); return SceneNext::tail;
        case 0x101:
            // Side 0 slides in under both table cases, so waiting for it covers both; the owner's
            // slide has to be over as well.
            if (SelectSide::step.get(ctx, scene_side(ctx, s, 0)) == 0 && vcall(ctx, scene_owner(ctx, s), 0, 136, self) == 0)
                Task::step.set(ctx, s, 0x102);
            return SceneNext::tail;
        case 0x102: Task::step.set(ctx, s, 0x103); return SceneNext::tail;
        case 0x103:
            st<u8>(ctx, s + 157, 0);
            st<u8>(ctx, s + 156, 0);
            return next(0x200);
        case 0x200:
            scene_reset_choices(ctx, s, self);
            scene_pick_style(ctx, r, s, self);
            return SceneNext::tail;
        case 0x300:
            call(ctx, func_0017A030, self, scene_side(ctx, s, 0), 0u, 0u);
            return next(0x301);
        case 0x301: return scene_single(ctx, r, s, self);
        case 0x400:
        case 0x500:
        case 0x600:
            call(ctx, func_0017A030, self, scene_side(ctx, s, 0), 0u, 0u);
            call(ctx, func_0017A030, self, scene_side(ctx, s, 1), 0u, 0u);
            // Unlike 0x300 and 0x700, these set-ups end the frame, so pad input is first read on
            // the next one. 0x400, 0x500 and 0x600 go to 0x401, 0x501 and 0x601.
            Task::step.set(ctx, s, step + 1);
            return SceneNext::tail;
        case 0x401:
        case 0x501:
        case 0x601: return scene_simultaneous(ctx, r, s, self);
        case 0x502:
        case 0x602: return scene_alternating(ctx, r, s, self);
        case 0x700:
            call(ctx, func_0017A030, self, scene_side(ctx, s, 0), 0u, 0u);
            call(ctx, func_0017A030, self, scene_side(ctx, s, 1), 0u, 0u);
            SceneField::chooser.set(ctx, s, 0);
            return next(0x701);
        case 0x701: return scene_sequential(ctx, r, s, self);
        case 0x800:
            scene_leave_select(ctx, r, s, self);
            // scene_leave_select returns nothing, so the step is read again. 0x801 means the slide
            // has begun, while 0x800 means a side was still moving.
            return Task::step.get(ctx, s) == 0x801 ? SceneNext::again : SceneNext::tail;
        case 0x801:
            if (SelectSide::step.get(ctx, scene_side(ctx, s, 0)) != 0) return SceneNext::tail;
            // Mode 5 has no follow-up selection. It raises the companion's byte at +88 itself, as
            // scene_wait_follow_up does for the child, and goes on to the finish.
            if (scene_mode(ctx, s) == 5) {
                st<u8>(ctx, SelectScene::companion.get(ctx, s) + 88, 1);
                Task::step.set(ctx, s, 0xB00);
            } else {
                Task::step.set(ctx, s, 0xA00);
            }
            return SceneNext::tail;
        // 0x900 opens the mode menu and 0xB00 finishes, writing the slot words at +116, in both
        // releases. One account of the Japanese program has the two swapped; this reading holds
        // because it is the coherent one: a cancel at the select leads to 0x900, where the mode menu
        // is wanted, and a confirmed follow-up selection to 0xB00, where the choice is final.
        case 0x900: scene_open_mode_menu(ctx, r, s, self); return next(0x901);
        case 0x901: scene_wait_mode_menu(ctx, r, s, self); return SceneNext::tail;
        case 0xA00: scene_open_follow_up(ctx, r, s, self); return SceneNext::again;
        case 0xA01: scene_wait_follow_up(ctx, s, self); return SceneNext::tail;
        case 0xB00: scene_finish(ctx, s, at, self); return next(0xB01);
        case 0xB01:
            // The teardown waits for both the fade panel and the companion, which must have
            // reached its step 0x103. The way out through 0xC00 waits for the fade alone.
            if (scene_fade_done(ctx, s, self) && Task::step.get(ctx, SelectScene::companion.get(ctx, s)) == 0x103)
                Task::step.set(ctx, s, 0xFF00);
            return SceneNext::tail;
        case 0xC00:
            scene_fade_music(ctx, s, at, 0.5f, self);
            call(ctx, func_0030CCB0, self, SelectScene::fade_panel.get(ctx, s), 257u, 0.5f, 1.0f);
            return next(0xC01);
        case 0xC01:
            if (scene_fade_done(ctx, s, self)) Task::step.set(ctx, s, 0xFF00);
            return SceneNext::tail;
        case 0xFF00: scene_detach(ctx, r, s, self); return next(0xFF01);
        case 0xFF01: return scene_released(ctx, r, s, at, self) ? next(0xFF02) : SceneNext::tail;
        case 0xFF02:
            // The last step is repeated until the stream call answers non-zero. The members are
            // then released before the task is ended, and 0xFF03 has no case, so nothing runs
            // twice.
            if (call(ctx, func_001B72D0, self, scene_streams(ctx, self)) != 0) {
                scene_view_item(ctx, r, 0, self);
                vcall(ctx, s, 56, SelectScene::slot_release_members, self);
                call(ctx, func_00139AB0, self, s);
                Task::step.set(ctx, s, 0xFF03);
            }
            return SceneNext::tail;
        default: return SceneNext::tail;
    }
}

void scene_tail(GuestContext* ctx, const SceneRelease& r, u32 s, f32 dt, u32 self) {
    if (SelectScene::sides.get(ctx, s) != 0) {
        // In mode 0 only side 0 is stepped. The sides pointer is 0 until scene_build_sides has
        // run, so the loading steps pass over this block.
        u32 n = scene_mode(ctx, s) != 0 ? 2 : 1;
        for (u32 i = 0; i < n; ++i) {
            poll(ctx);
            call(ctx, func_0017A3B0, self, scene_side(ctx, s, i), dt);
            // The high byte 0x09 covers 0x900 and 0x901, the time of the mode menu. No selection
            // style runs then, so the sides get their step without input from here.
            if ((Task::step.get(ctx, s) >> 8) == 0x09) call(ctx, func_00178BC0, self, scene_side(ctx, s, i), 0u, 1u);
        }
    }
    if (u32 owner = scene_owner(ctx, s); owner != 0) vcall(ctx, owner, 0, SpriteOwner::slot_step, self, dt);
    if (u32 h = SelectScene::caption.get(ctx, s); h != 0) {
        u16 w = ld<u16>(ctx, SpriteHandle::panel.get(ctx, h) + 940);
        // A waiting caption is taken up only when the panel's word at +940 is 40 or 0; until then
        // it stays waiting. Clearing caption_waiting afterwards makes the load happen once, and
        // caption_shown records whose caption it is.
        if ((w == 40 || w == 0) && SelectScene::caption_waiting.get(ctx, s) >= 0) {
            call(ctx, func_00310850, self, h, 0u);
            call(ctx, func_00310D10, self, h, SelectScene::caption_waiting.get(ctx, s));
            SelectScene::caption_shown.set(ctx, s, SelectScene::caption_side.get(ctx, s));
            SelectScene::caption_waiting.set(ctx, s, -1);
        }
        call(ctx, func_00310F90, self, h, dt);
        call(ctx, func_003108B0, self, h, 0u);
    }
    if (SelectScene::voices.get(ctx, s) == 0) return;
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 vr = scene_voice(ctx, s, i);
        call(ctx, func_00312E50, self, vr);
        // Bit 0 at +20 marks a frame in which the side's voice wants its caption. Without it, a
        // zero word at +8 means this side's line is over, and its caption is withdrawn if it is
        // the one shown.
        if ((ld<u32>(ctx, vr + 20) & 1) == 0) {
            if (ld<u32>(ctx, vr + 8) == 0 && SelectScene::caption_shown.get(ctx, s) == (s32)i && scene_coded(ctx, r, self))
                scene_withdraw(ctx, s, self);
            continue;
        }
        // Takes the second word of the picked voice entry: pick 7 is read at 7 * 8 + 4 = 60 bytes
        // into the table. If both sides ask in one frame, side 1 is handled last and its caption
        // is the one that waits.
        s32 caption = ld<s32>(ctx, r.voices + 8 * ld<u32>(ctx, s + SceneField::voice_picks + 4 * i) + 4);
        if (!scene_coded(ctx, r, self)) continue;
        SelectScene::caption_waiting.set(ctx, s, caption);
        SelectScene::caption_side.set(ctx, s, (s32)i);
        // A negative number means the line has no caption. The old one is hidden at once, since
        // nothing will come to replace it.
        if (caption < 0) {
            if (u32 h = SelectScene::caption.get(ctx, s); h != 0) call(ctx, func_00310850, self, h, 1u);
            SelectScene::caption_shown.set(ctx, s, -1);
        }
    }
}
}  // namespace

void select_auto_repeat(GuestContext* ctx, u32 words, f32 dt, u32 self) {
    // The block at words holds two u16 results, two timers at +4 and +8, and one delay and one
    // interval for both ports at +12 and +16. Each call writes both results anew, even when they
    // are 0.
    u32 pad = call(ctx, func_00138DE0, self);
    u32 delay = words + 12, interval = words + 16;
    for (u32 p = 0; p < 2; ++p) {
        poll(ctx);
        u16 pressed = (u16)call(ctx, func_0013E020, self, pad, p);
        u16 held = (u16)call(ctx, func_0013E080, self, pad, p);
        u32 timer = words + 4 + 4 * p;
        u16 w = 0;
        // With a delay of 15, an interval of 4 and dt of 1, a press gives its buttons at once,
        // repeats them 15 frames later and then every 4 frames. In between, the result is 0.
        if (pressed == 0) {
            if (ld_f(ctx, timer) > 0.0f) {
                f32 t = fsub(ld_f(ctx, timer), dt);
                st_f(ctx, timer, t);
                if (t <= 0.0f) {
                    w = held;
                    // If nothing is held when the time runs out, the timer is set to 0 and rests
                    // until the next press. Otherwise the full interval is loaded, without
                    // carrying over any overshoot.
                    st<u32>(ctx, timer, held != 0 ? ld<u32>(ctx, interval) : 0u);
                }
            }
        } else {
            // Any new press restarts the delay, also while other buttons are held, and the result
            // contains all the held buttons and not just the new one.
            st<u32>(ctx, timer, ld<u32>(ctx, delay));
            w = held;
        }
        st<u16>(ctx, words + 2 * p, (u16)(w | pressed));
    }
}

// The case entries stand inside the state code: only its own table jumps reach them.
static void scene_update(GuestContext* ctx, const SceneRelease& r, u32 entry, u32 self) {
    if (entry != 0) fatal(ctx, "select scene entered at its case entry %08X", entry);
    u32 s = arg<0>(ctx);
    Frame f(ctx, 0xC0);
    // The 16 bytes at +0x20 of the frame serve the states one after another, so nothing stored
    // there may be expected to last from one state to the next.
    u32 at = f.at(0x20);
    f32 dt = ld_f(ctx, default_draw_step);
    // The panel and the repeat words are updated before the states run, so a state sees this
    // frame's fade and input. Both are done once per frame, however many states the loop passes
    // through.
    if (u32 panel = SelectScene::fade_panel.get(ctx, s); panel != 0) call(ctx, func_0030D1B0, self, panel, dt);
    select_auto_repeat(ctx, s + SceneField::repeat_words, dt, self);
    for (;;) {
        poll(ctx);
        SceneNext n = scene_state(ctx, r, s, at, self);
        // Leaving here skips scene_tail for the frame. The styles use it when a cancel has just
        // set step 0x900.
        if (n == SceneNext::leave) return;
        if (n == SceneNext::tail) break;
    }
    scene_tail(ctx, r, s, dt, self);
}

GUEST_FUNCTION_EU(0x001755E0, 0x2250, func_001755E0) { scene_update(ctx, scene_eu, entry, self); }
// Each entry address is the body's address plus the matching offset in scene_eu: 0x001755E0 +
// 0x850 is 0x00175E30. A changed offset has to be changed here as well.
GUEST_ENTRY_EU(0x00175E30, func_001755E0);
GUEST_ENTRY_EU(0x00175E58, func_001755E0);
GUEST_ENTRY_EU(0x00175FFC, func_001755E0);
GUEST_ENTRY_EU(0x0017601C, func_001755E0);
GUEST_ENTRY_EU(0x0017603C, func_001755E0);
GUEST_ENTRY_EU(0x00176060, func_001755E0);
GUEST_ENTRY_EU(0x00176084, func_001755E0);
GUEST_ENTRY_EU(0x00176C84, func_001755E0);
GUEST_ENTRY_EU(0x00176C8C, func_001755E0);
GUEST_ENTRY_EU(0x00176F74, func_001755E0);
GUEST_ENTRY_EU(0x00176F7C, func_001755E0);
GUEST_ENTRY_EU(0x00176F84, func_001755E0);
GUEST_ENTRY_EU(0x00176F8C, func_001755E0);
GUEST_ENTRY_EU(0x00176F94, func_001755E0);

GUEST_FUNCTION_JP(0x00176360, 0x2380, func_001755E0) { scene_update(ctx, scene_jp, entry, self); }
// The same fourteen cases by the offsets of scene_jp, beginning with 0x00176360 + 0x864.
GUEST_ENTRY_JP(0x00176BC4, func_001755E0);
GUEST_ENTRY_JP(0x00176BEC, func_001755E0);
GUEST_ENTRY_JP(0x00176D94, func_001755E0);
GUEST_ENTRY_JP(0x00176DB4, func_001755E0);
GUEST_ENTRY_JP(0x00176DD4, func_001755E0);
GUEST_ENTRY_JP(0x00176DF8, func_001755E0);
GUEST_ENTRY_JP(0x00176E1C, func_001755E0);
GUEST_ENTRY_JP(0x00177A98, func_001755E0);
GUEST_ENTRY_JP(0x00177AA0, func_001755E0);
GUEST_ENTRY_JP(0x00177DC0, func_001755E0);
GUEST_ENTRY_JP(0x00177DC8, func_001755E0);
GUEST_ENTRY_JP(0x00177DD0, func_001755E0);
GUEST_ENTRY_JP(0x00177DD8, func_001755E0);
GUEST_ENTRY_JP(0x00177DE0, func_001755E0);

}  // namespace guest
