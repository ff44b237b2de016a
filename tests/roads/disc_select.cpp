// The versus part of the disc: the battle loop task and its character select, with the files the
// select reads. Each word with its reading, as in road_disc.cpp.
#include <cstring>
#include <deque>
#include <utility>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {

// The archive files of the select.
constexpr uint32_t k_looping_scene_file = 2600;  // the looping scene's record set package (chosen)
constexpr uint32_t k_select_sprites = 1032;       // the select screen's sprite resource (variant 0)
// The select screen's pictures: its frame table is the TIM2 entries of the package in order, of
// which the labels use up to 135 (46 + 2 x 44 + 1) and the sides' panel frames 141 to 143; the
// caption panel's message data is entry 145, read by its offset.
constexpr uint32_t k_select_pictures = 145, k_select_caption_entry = 145;
constexpr uint32_t k_follow_up_sprites = 1096;  // the follow-up's sprite resource (variant 0)
constexpr uint32_t k_follow_up_pictures = 28;     // its frames: the rows 1 and 2, the entries 16 to 27
constexpr uint32_t k_slot_files = 1043;  // the cells' files: 1043 + the cell's id (44 for the random cell)
constexpr uint32_t k_voice_file = 3000;  // the one voice line every character speaks (chosen)
constexpr uint32_t k_open_characters = 5;  // ids 0 to 4, which the default unlock flags open

void put_f32(std::vector<uint8_t>& b, float f) { le32(b, f32_bits(f)); }

// A camera track block of one eye key and one target key (a fixed camera looking down the z axis
// at the origin), no roll or field-of-view track: the keyframe record the looping scene plays.
std::vector<uint8_t> camera_track(float duration) {
    std::vector<uint8_t> b(4, 0);  // the magic, which the attach does not use
    put_f32(b, duration);
    le16(b, 1);  // eye keys
    le16(b, 1);  // target keys
    le16(b, 0);  // roll keys
    le16(b, 0);  // field-of-view keys
    put_f32(b, 0.785398f);  // the full field of view, a quarter turn's half
    b.resize(32, 0);
    const float keys[2][3] = {{0.0f, 0.0f, -400.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& k : keys) {
        for (float v : k) put_f32(b, v);
        le16(b, 0);  // time 0
        le16(b, 0);  // flags
    }
    return b;
}

// The select scene's base (class table 0x4CB080, while the base part is built or destroyed).
void select_scene(Table& t) {
    t.chosen(0x004CB080 + 84, 0x0017C000,
             "SelectSceneBase (0x4CB080) +84, the member release the base's destructor calls with the base's tables "
             "in place: func_0017C000, the virtual method that releases what the base's selection state set-up built "
             "(the two cursor graphs, the index list, the sound player), the base part's members");
}

// The looping scene's record object set (its second table 0x4CD1B0 at +200): the slots its
// description leaves to the disc.
void record_object_set(Table& t) {
    const uint32_t v = 0x004CD1B0;
    // The four release slots, which nothing fixes beyond their call sites, as a chain: the destructor's
    // first call releases what the owner lent (and first calls +36), +36 resets the set (+32, then
    // +28), +32 unloads the package's contents and +28 then removes the actor table, in the order
    // the unload's description gives.
    t.chosen(v + 24, 0x0019A1F0,
             "RecordObjectSet +24, which its destructor calls first: func_0019A1F0, the release of what the owner lent "
             "and of the parts that outlive a load (the set's fullest release, which calls +36 first)");
    t.chosen(v + 36, 0x0019A360,
             "RecordObjectSet +36, which func_0019A1F0 calls first: func_0019A360, the set's reset (+32, then +28, "
             "then the start offset and the clock)");
    t.chosen(v + 32, 0x0019A3B0,
             "RecordObjectSet +32, called before +28 by the reset and by the owners before a set is deleted or "
             "reused: func_0019A3B0, the unload of everything the package load built");
    t.chosen(v + 28, 0x0019A9B0,
             "RecordObjectSet +28, called after +32: func_0019A9B0, the release of the actor table, which the unload's "
             "description has follow the unload");
    t.given(0x004CD268 + 8, 0x0019AA80,
            "ActorCueTable +8, the deletion the set's table release makes with 1: func_0019AA80, the table's destructor");
    t.chosen(v + 64, 0x0029E330,
             "RecordObjectSet +64, the start hook (its answer unused) and the stop's gate (0 leaves the set started "
             "and stops nothing): no function is given for a plain set; func_0029E330, a method that answers 1, so "
             "the stop goes on");
}

// The looping scene's data: the file its record set reads and the steps its view's camera track
// advances by while it loops and while it plays out.
void looping_scene_data(Table& t) {
    t.chosen(0x004FFD20, k_looping_scene_file,
             "the looping scene's load argument, the word holding the archive file index its record set reads: the "
             "disc's looping scene package (disc data)");
    t.chosen(0x004FFD24, f32_bits(1.0f),
             "the looping scene's camera step while it loops: 1.0, one frame's step (the advance halves it)");
    t.chosen(0x004FFD28, f32_bits(1.0f), "the looping scene's camera step while it plays out: 1.0, as while it loops");
}

// The scenes' sound bank table: the character select's (and the mode menu's) bank 1, asked with
// mask 1, is the disc's sound bank; the table ends after it.
void sound_bank_table(Table& t) {
    t.chosen(0x004FFED0, k_bank_file,
             "the scenes' sound bank table, entry 0 (bank number 1, which the character select loads with mask 1): "
             "the disc's sound bank file");
    t.chosen(0x004FFED4, 0xFFFFFFFF, "the scenes' sound bank table ends after entry 0 (a negative entry)");
}

// The record set's first registry list, a PoolOwner: the question its loading query asks; and the
// broadcast its stop sends to the list's pools.
void record_set_registry_list(Table& t) {
    t.given(0x004CA730 + 8, 0x0016F250,
            "PoolOwner +8, the deletion the record set makes of the registry list it made (with 1): func_0016F250, "
            "the owner's destructor");
    t.chosen(0x004CA730 + 32, 0x0016FD90,
             "PoolOwner +32, which the record set's release query asks of its registry lists (0 keeps it waiting): "
             "func_0016FD90, the owner's question whether every one of its pools answers non-zero (its other "
             "question, +28, asks whether any is loading)");
    t.chosen(0x004CA830 + 140, 0x00171620,
             "CategoryPool +140, the all-pools query's question (zero stops it): nothing names the slot's function; "
             "func_00171620, the pool's question whether every object is ready (1 for a table of free groups)");
    t.chosen(0x004CA830 + 152, 0x001712C0,
             "CategoryPool +152, the broadcast with one value the registry sends to every pool of an owner (the "
             "record set's stop with its draw owner): nothing names the slot's function; func_001712C0, the pool's "
             "hand-on of a value to every object (their +92), its one broadcast of a value");
}

// The slot data loader task (0x4CB000), the select's background reader of the cells' files.
void slot_data_loader(Table& t) {
    const uint32_t v = 0x004CB000;
    t.given(v + 72, 0x0017B920,
            "SlotDataLoader +72, the call the task's start makes: func_0017B920, its initialiser, the virtual method "
            "run when the task starts");
    t.given(v + 68, 0x0017B5C0, "SlotDataLoader +68, the task's step: func_0017B5C0, its per-frame method");
    t.given(v + 44, 0x00178130,
            "SlotDataLoader +44, the deletion the select's member release makes with 1: func_00178130, its destructor");
    for (uint32_t slot : {56u, 64u, 76u})
        t.chosen(v + slot, 0x00139830,
                 "task scheduler slot (+56 child started, +64 and +76 end): the task base's method that returns at "
                 "once (no function is fixed for these slots)");
}

// The select's caption panel, a CentredBoxedText (0x4CAC20 at +768) in the scene's sprite handle:
// the slots the handle's forwarders call that the boxed text's and the text window's descriptions leave open.
void caption_panel(Table& t) {
    const uint32_t v = 0x004CAC20;
    t.chosen(v + 164, 0x00143470,
             "CentredBoxedText +164, which the sprite handle calls with 1 after its set-up and with 0 before a new "
             "message, as it sets its quad's hidden byte: nothing names the slot's function; func_00143470, the text "
             "window's owner hide flag (a u8: the text hidden while it is set)");
}

// The select's strip pieces (0x4DD9B0 at +80, their RootObject part 0x4DD9D0): the four operations
// the piece's description reaches only through its class tables, each in the slot its callers use
// it for, and the RootObject's own methods.
void strip_piece(Table& t) {
    const uint32_t v = 0x004DD9B0;
    t.given(v + 12, 0x0030DA20,
            "StripPiece +12, which the select calls with a pointer to the piece's scale (width and height first): "
            "func_0030DA20, the piece's build from a pointer to its size");
    t.given(v + 20, 0x0030D8A0,
            "StripPiece +20, which adds the piece to a draw list the view gives: func_0030D8A0, the piece's attach to "
            "a scene's draw list");
    t.given(v + 24, 0x0030D7F0,
            "StripPiece +24, which takes the piece out of a draw list the view gives: func_0030D7F0, the piece's detach");
    t.given(v + 16, 0x0030D950,
            "StripPiece +16, which the piece's destructor calls first: func_0030D950, the teardown of its drawing parts");
    root_slots(t, 0x004DD9D0, "StripPiece");
    // Its node part (a ModelNode over the RenderNode, table 0x4DD9F4 at the node's +144).
    const uint32_t node = 0x004DD9F4;
    t.given(node + 16, 0x002B7860,
            "StripPiece's node +16, the transform update its parent's update calls: func_002B7860, the RenderNode's "
            "transform update, which the piece's node keeps");
    t.given(node + 24, 0x002A24E0,
            "StripPiece's node +24, the node's own draw, which the RenderNode's draw with its bound items calls "
            "first: func_002A24E0, the ModelNode's draw (the light block, the object constants, the blend state), "
            "which the piece's node keeps");
    t.given(node + 20, 0x00310490,
            "StripPiece's node +20, the draw the draw lists call with the packet and the view's matrix: "
            "func_00310490, the entry from the piece's node part to the piece's draw method (which draws the node and "
            "its bound items itself)");
    t.given(node + 12, 0x002A1DD0,
            "StripPiece's node +12, which the draw list calls with the view matrix before it sorts: func_002A1DD0, "
            "the Node's view depth, reached through a class's table");
    t.given(node + 28, 0x002B7A50,
            "StripPiece's node +28, the release of its bound items: func_002B7A50, the RenderNode's, kept");
    t.given(node + 8, 0x003104A0,
            "StripPiece's node +8, the deleting destructor from the node part: func_003104A0, the entry to the "
            "piece's destructor");
}

// The textured strip mesh (class 0x4DB350, its list-link table 0x4DB378), the strip pieces' draw
// object: the operations the mesh family's description puts in the slots its callers use.
void textured_strip_mesh(Table& t) {
    const uint32_t v = 0x004DB350;
    t.given(v + 12, 0x002B4BB0,
            "the textured StripMesh +12, set PRIM attribute bits: func_002B4BB0, the class's set (the engine's set of "
            "the bits, then its alternate tag word)");
    t.given(v + 28, 0x002A2FC0, "the textured StripMesh +28, set the vertex count: func_002A2FC0, the engine's vertex-count operation");
    t.given(v + 32, 0x002B4A90, "the textured StripMesh +32, the program selection: func_002B4A90, the class's selection");
    t.given(v + 36, 0x002B48A0, "the textured StripMesh +36, the draw: func_002B48A0, the class's packet builder");
    t.chosen(v + 52, 0x0029FD20,
             "the textured StripMesh +52, the pre-draw (what precedes the batches; the palette classes upload their "
             "palette there): no function is given for a StripMesh class, which has nothing to send first; "
             "func_0029FD20, the mesh item module's method that returns at once, which no code calls directly");
    t.given(v + 24, 0x002B4BF0,
            "the textured StripMesh +24, the deletion its owners and the mesh group make with 1: func_002B4BF0, the "
            "class's destructor");
    t.given(0x004DB378 + 8, 0x002B4D70,
            "the textured StripMesh's list-link table +8, the deletion of a list member: func_002B4D70, the destructor "
            "thunk (-64)");
}

// The strip pieces' vertex record, the engine's 40-byte mesh group (0x4DA6E0): the value its build
// hands the group after the alpha blending is set.
void mesh_group(Table& t) {
    t.given(0x004DB0F0 + 12, 0x002B2700,
            "ColourMember +12, which the mesh group calls with the chain for its material: func_002B2700, the colour "
            "member's draw operation");
    t.given(0x004DB0F0 + 8, 0x002B27C0, "ColourMember +8, the deleting destructor its owners call with 1: func_002B27C0");
    t.given(0x004DA6E0 + 24, 0x002A25F0,
            "MeshGroup +24, which the node it is bound to calls with the chain as its bound item's draw: "
            "func_002A25F0, the group packet (its parameter quadword and its items' packets)");
    t.given(0x004DA6E0 + 8, 0x002A28D0, "MeshGroup +8, the deleting destructor its owners call with 1: func_002A28D0");
    t.chosen(0x004DA6E0 + 12, 0x002A2860,
             "MeshGroup +12, the class's own release step, which its destructor calls first: nothing names the slot's "
             "function; func_002A2860, the group's clear of its items, the one operation of the class that releases "
             "what it holds");
    t.chosen(0x004DA6E0 + 16, 0x002A2740,
             "MeshGroup +16, which the strip piece's build calls with 64 (PRIM's alpha-blend bit) right after it sets "
             "normal alpha blending: nothing names the slot's function; func_002A2740, the group's pass of a value to "
             "each item's +12, the items' set of PRIM bits (its sibling func_002A26E0 passes to +16 instead)");
}

// The sprite record's offset queries, which the select's panel refresh scales its pictures by.
void sprite_record_size(Table& t) {
    const uint32_t v = 0x004DDA20;
    const char* why =
        "SpriteRecord +152 and +156, the x and y offset queries ($f0) the select's panel refresh scales the picture's "
        "offsets by and the HUD's build reads for side 1's portrait: no getter of the offsets is given; "
        "func_003103F0 and func_00310400, the getters of the pair +272 and +276, the two adjacent record floats "
        "(0.0 after the storage set-up) that have getters side by side";
    t.chosen(v + 152, 0x003103F0, why);
    t.chosen(v + 156, 0x00310400, why);
}

// The select's four mode tables (six case entries of its per-frame method each, by the mode index)
// and the word the battle loop picks by the ports that have a controller. The tables' entries follow
// the modes in the order of their entry points, which is also the order of the pad-active bytes
// the select gives each mode when it builds the sides (mode 0 side 0 alone; 1 both at once; 2 player
// 1 for both; 3 player 2 for both; 4 both pads in turn; 5 side 0 alone, without the follow-up).
void select_modes(Table& t) {
    const uint32_t f = 0x001755E0;
    const uint32_t style[6] = {0xA1C, 0xA3C, 0xA5C, 0xA80, 0xAA4, 0xA1C};
    const uint32_t slide_in[6] = {0x850, 0x878, 0x878, 0x878, 0x878, 0x878};
    const uint32_t slide_out[6] = {0x16AC, 0x16A4, 0x16A4, 0x16A4, 0x16A4, 0x16A4};
    const uint32_t follow_up[6] = {0x1994, 0x199C, 0x19A4, 0x19AC, 0x19B4, 0x1994};
    for (uint32_t m = 0; m < 6; ++m) {
        t.chosen(0x00495790 + 4 * m, f + style[m],
                 "the select's style table by mode (0x200): mode k to the k-th style entry (side 0 alone, both at "
                 "once, player 1 for both, player 2 for both, both pads in turn), mode 5 to side 0 alone, as the "
                 "pad-active bytes the sides get by mode");
        t.chosen(0x004957B0 + 4 * m, f + slide_in[m],
                 "the select's slide-in table by mode (0x100): side 0 alone in mode 0, whose side 1 is not updated; "
                 "both sides otherwise");
        t.chosen(0x00495770 + 4 * m, f + slide_out[m],
                 "the select's slide-out table by mode (0x800): side 0 alone in mode 0; both sides otherwise");
        t.chosen(0x00495750 + 4 * m, f + follow_up[m],
                 "the select's follow-up table by mode (0xA00): the port of the mode's chooser (port 0 for side 0 "
                 "alone and player 1, both ports for the two-player modes, port 1 for player 2)");
    }
    const uint32_t by_ports[4] = {2, 2, 3, 1};
    const char* why[4] = {"no controller: player 1 chooses both sides (mode 2)",
                          "port 0 only: player 1 chooses both sides (mode 2)",
                          "port 1 only: player 2 chooses both sides (mode 3)",
                          "both ports: both players choose at once (mode 1)"};
    for (uint32_t i = 0; i < 4; ++i)
        t.chosen(0x003E74E0 + 4 * i, by_ports[i],
                 reading(std::string("the versus select's mode by the ports with a controller (port 1 ? 2 : 0 | "
                                         "port 0): ") + why[i]));
}

// The follow-up selection (FollowUpSelect, 0x4CB0E0), its resource holder (0x4CB130), and the
// result objects the select, the follow-up and the mode menu fill: the selection result's resolve
// and the result words' bit setter.
void follow_up(Table& t) {
    const uint32_t v = 0x004CB0E0;
    t.given(v + 68, 0x0017C3D0, "FollowUpSelect +68, the task's step: func_0017C3D0, its per-frame method");
    t.given(v + 44, 0x0017EB60,
            "FollowUpSelect +44, the deletion the select makes with 1 once it has ended: func_0017EB60, the destructor "
            "of the class with these tables");
    task_slots(t, v);
    const uint32_t h = 0x004CB130;
    t.chosen(h + 24, 0x0017E0C0,
             "the follow-up's ResourceHolder +24, its start with the packet record: func_0017E0C0, the holder start "
             "with file 1096, the other of the two holder starts (the select screen's holder takes func_0017BAD0)");
    t.given(h + 16, 0x00320CF0,
            "the follow-up's ResourceHolder +16, which answers 0 once loaded: func_00320CF0, the sprite-sheet "
            "loader's build, as the select screen's holder's");
    t.given(h + 12, 0x00321030,
            "the follow-up's ResourceHolder +12, its release: func_00321030, the sprite-sheet loader's release of "
            "the list, the view, the sprite set and the record");
    t.given(h + 8, 0x0017CEE0, "the follow-up's ResourceHolder +8: func_0017CEE0, the deleting destructor of the class 0x4CB130");
    t.given(0x004CB070 + 8, 0x0017BB40,
            "SelectionResult (the ChoicePair, 0x4CB070) +8, which the select calls on its result when it finishes: "
            "func_0017BB40, the pair's resolve, the class's virtual method that sets the bit the loop reads");
    t.given(0x004CAFE0 + 8, 0x0013DC10,
            "the follow-up's result object (0x4CAFE0) +8, called with its flags word on an accepted entry (the "
            "select relies on bit 0 afterwards): func_0013DC10, the setter of bit 0 of the word at $a0");
}

// The horizontal cell cursor (0x4CA6F0), the follow-up's cursor over its entries.
void horizontal_cursor(Table& t) {
    const struct { uint32_t slot, function; const char* role; } slots[] = {
        {8, 0x0016F100, "the horizontal cursor +8, the selectable test: func_0016F100"},
        {12, 0x0016F010, "the horizontal cursor +12, the per-frame input (LEFT backward, RIGHT forward): func_0016F010"},
        {16, 0x0016EF90, "the horizontal cursor +16, set the current entry: func_0016EF90"},
        {20, 0x0016F000, "the horizontal cursor +20, the current entry: func_0016F000"},
    };
    for (const auto& s : slots) t.given(0x004CA6F0 + s.slot, s.function, s.role);
}

// The follow-up's ten-entry table (0x3E74F0) and its sprite owner's cells and layout.
void follow_up_tables(Table& t) {
    for (uint32_t k = 0; k < 11; ++k) {
        const uint32_t r = 0x003E74F0 + 12 * k;
        const bool random = k == 10;
        t.chosen(r, random || k < 4 ? 3u : 2u,
                 random ? "the follow-up's entry table, record 10: the random entry, available"
                 : k < 4 ? "the follow-up's entry table, entries 0 to 3: available (the default unlock flags, entries 49 "
                           "to 52, also open them)"
                         : "the follow-up's entry table, entries 4 to 9: locked until their unlock flags open them");
        if (random) t.chosen(r + 8, 0xFFFFFFFF, "the follow-up's entry table, record 10: a negative id (the random entry)");
        else if (k != 0) t.chosen_numbers(r + 8, k, "the follow-up's entry table: record k is the entry of value k");
    }
    t.chosen_numbers(0x003E7580 + 28 * 4, 4, "the follow-up owner's cells, cell 4: picture 4, which the panel rewrites for the entry");
    const uint32_t frames[3] = {0, 0, 4};
    for (uint32_t i = 0; i < 3; ++i)
        if (frames[i] != 0)
            t.chosen_numbers(0x003E7610 + 16 * i, frames[i],
                             "the follow-up owner's layout: records 0 and 1 of cell 0, record 2 of cell 4 (the entry's picture)");
    t.chosen(0x003E7610 + 16 * 3, 0xFFFFFFFF, "the follow-up owner's layout: the end entry (a negative frame)");
}

// The select's character table (0x3E7660): 44 characters and the random cell, each record {state,
// word, id}; the voice table after it and the sprite cells and layouts of the select's owners.
void select_tables(Table& t) {
    for (uint32_t k = 0; k < 45; ++k) {
        const uint32_t r = 0x003E7660 + 12 * k;
        const bool random = k == 44;
        t.chosen(r, random || k < k_open_characters ? 3u : 2u,
                 random ? "the character table's random cell (record 44): state 3, available"
                 : k < k_open_characters
                     ? "the character table, ids 0 to 4: state 3, available (the default unlock flags also open them)"
                     : "the character table, ids 5 to 43: state 2, locked (shown, not confirmed) until their unlock "
                       "flags open them");
        if (random) t.chosen(r + 8, 0xFFFFFFFF, "the character table's random cell: a negative id");
        else if (k != 0) t.chosen_numbers(r + 8, k, "the character table: record k is the character of id k");
    }
    // The voice lines: entry 3 x val + variant; every open character's three lines are the one voice
    // file, without a caption.
    for (uint32_t e = 0; e < 3 * k_open_characters; ++e) {
        t.chosen(0x003E7880 + 8 * e, k_voice_file,
                 "the select's voice table, the open characters' entries (3 x id + variant): the disc's voice line");
        t.chosen(0x003E7880 + 8 * e + 4, 0xFFFFFFFF, "the select's voice table: no caption for a voice line (-1)");
    }
    // The sprite cells (28 bytes: picture, two unread words, x and y offset, width and height, 0
    // for the picture's own): the label owner's and the scene owner's (0x3E7CA0), the slot data's
    // (0x3E7D50).
    const uint32_t label_cells[6] = {141, 0, 0, 0, 46, 47};
    for (uint32_t c = 0; c < 6; ++c)
        if (label_cells[c] != 0)
            t.chosen_numbers(0x003E7CA0 + 28 * c, label_cells[c],
                             c == 0 ? "the select's sprite cells, cell 0: picture 141, the side panel's frame (the whole "
                                      "picture), which the scene owner's record shows too"
                                    : "the select's sprite cells, cells 4 and 5: the name labels' pictures, which the "
                                      "panel refresh rewrites for the character under the cursor");
    // The layouts (16 bytes: frame, x and y offset, bits; the end entry's frame negative).
    struct Layout {
        uint32_t at;
        std::vector<uint32_t> frames;
        const char* reading;
    };
    const Layout layouts[] = {
        {0x003E7D90, {0, 4, 5}, "the select's layouts, side 0's panel owner: the panel (cell 0) and the two name labels (cells 4, 5)"},
        {0x003E7DD0, {0, 4, 5}, "the select's layouts, side 1's panel owner: as side 0's"},
        {0x003E7E10, {0}, "the select's layouts, side 0's portrait owners 1 and 2: one record of the cell's first picture"},
        {0x003E7E30, {0}, "the select's layouts, side 0's character owner 3: one record of the cell's first picture"},
        {0x003E7F80, {0}, "the select's layouts, side 1's portrait owners 1 and 2: as side 0's"},
        {0x003E7FA0, {0}, "the select's layouts, side 1's character owner 3: as side 0's"},
        {0x003E80F0, {0}, "the select's layouts, the scene's own owner: one record of cell 0"},
    };
    for (const Layout& l : layouts) {
        for (uint32_t i = 0; i < l.frames.size(); ++i)
            if (l.frames[i] != 0) t.chosen_numbers(l.at + 16 * i, l.frames[i], l.reading);
        t.chosen(l.at + 16 * (uint32_t)l.frames.size(), 0xFFFFFFFF, "the select's layouts: the end entry (a negative frame)");
    }
    t.chosen_numbers(0x004FF858, 136 | 137u << 16,
                     "the highlight's frame numbers (u16 by side, then for an inactive side): 136 for side 0, 137 for "
                     "side 1");
    t.chosen_numbers(0x004FF85C, 138, "the highlight's frame numbers: 138 for an inactive side");
}

// The select's side views and the looping scene's view (the SidePanelView, table 0x4CAED0 at +176).
void side_panel_view(Table& t) {
    t.chosen(0x004CAED0 + 84, 0x0017EB10,
             "SidePanelView +84, which the looping scene waits on (non-zero) before it tears down the view it drew "
             "into: nothing names the slot's function; func_0017EB10, the one-line method of the select's object file "
             "(where the view's class lies) that answers 1, reached only through its classes' tables");
}

// The FactoryObject root class (0x4CD7D0): the hook every destructor level calls, which the root's
// destructor calls once more with the root's tables in place.
void factory_root(Table& t) {
    t.chosen(0x004CD7D0 + 52, 0x00172630,
             "FactoryObject +52, the destructors' first call, which the root destructor makes once more with the "
             "root's tables: no function is given for the root class, which has no fields to release; func_00172630, "
             "the pool object file's operation that does nothing, as the default factory class's");
}

}  // namespace

void select_words(Table& t) {
    select_scene(t);
    record_object_set(t);
    looping_scene_data(t);
    sound_bank_table(t);
    record_set_registry_list(t);
    caption_panel(t);
    select_tables(t);
    strip_piece(t);
    textured_strip_mesh(t);
    mesh_group(t);
    sprite_record_size(t);
    select_modes(t);
    follow_up(t);
    follow_up_tables(t);
    horizontal_cursor(t);
    factory_root(t);
    slot_data_loader(t);
    side_panel_view(t);
}

// The mode menu's text block (the entry after the caption panel's messages, which the menu reads by
// its offset): the half-word k (1 to 8) is the offset of text k in half-words, and each text is one
// character code, its number's digit, ended by 0x00FF (texts 1 to 5 the items', 6 to 8 those
// that replace them when a port has no controller).
std::vector<uint8_t> mode_menu_texts() {
    constexpr uint32_t texts = 8;
    std::vector<uint8_t> b;
    le16(b, 0);
    for (uint32_t k = 1; k <= texts; ++k) le16(b, texts + 1 + 2 * (k - 1));
    for (uint32_t k = 1; k <= texts; ++k) {
        le16(b, '0' + k);
        le16(b, 0x00FF);
    }
    return b;
}

// The select screen's sprite resource: small TIM2 pictures of type 1 (the sprite set takes the
// type-1 entries), then the caption panel's messages and the mode menu's texts.
std::vector<uint8_t> select_sprite_package() {
    std::vector<std::vector<uint8_t>> entries;
    for (uint32_t i = 0; i < k_select_pictures; ++i) entries.push_back(tim2_picture(8, 8, 3 * i));
    entries.push_back(message_table(64));
    entries.push_back(mode_menu_texts());
    std::vector<uint16_t> types(k_select_pictures, 1);
    types.push_back(0);
    types.push_back(0);
    return package_with(entries, types);
}

void select_files(Files& f) {
    f[k_select_sprites] = select_sprite_package();
    std::vector<std::vector<uint8_t>> follow;
    for (uint32_t i = 0; i < k_follow_up_pictures; ++i) follow.push_back(tim2_picture(8, 8, 7 * i));
    f[k_follow_up_sprites] = package_with(follow, std::vector<uint16_t>(k_follow_up_pictures, 1));
    // The looping scene behind the select: a record set of one keyframe record (type 100).
    f[k_looping_scene_file] = package_with({camera_track(172.0f)}, {100});
    // The voice line, the disc's ADX stream (the select's music is the flow's part's).
    f[k_voice_file] = music().bytes();
    // The cells' files: a sprite package of two pictures each, the cell's (the select shows the
    // first) and the portrait the ranking screens' portrait holder shows (its frame 1).
    for (uint32_t id = 0; id <= 44; ++id)
        f[k_slot_files + id] = package_with({tim2_picture(8, 8, 5 * id), tim2_picture(16, 16, 5 * id + 2)}, {1, 1});
}

}  // namespace road_disc
