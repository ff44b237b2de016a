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
constexpr uint32_t k_select_music = 117;          // the select's music stream (its file index)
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

void root_slots(Table& t, uint32_t table, const char* name);
const char* sel_reading(std::string s);

uint32_t f32_bits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

void put_f32(std::vector<uint8_t>& b, float f) { le32(b, f32_bits(f)); }

// A resource package of these entries with the u16 type of each after its offset table.
std::vector<uint8_t> typed_package(const std::vector<std::pair<uint16_t, std::vector<uint8_t>>>& entries) {
    std::vector<uint8_t> b = {'P', 'K', 'G', 0};
    le16(b, (uint32_t)entries.size());
    le16(b, 0x4000);  // a type table, and a closing offset
    uint32_t at = (8 + 4 * ((uint32_t)entries.size() + 1) + 2 * (uint32_t)entries.size() + 15) & ~15u;
    for (const auto& e : entries) {
        le32(b, at);
        at = (at + (uint32_t)e.second.size() + 15) & ~15u;
    }
    le32(b, at);
    for (const auto& e : entries) le16(b, e.first);
    for (const auto& e : entries) {
        b.resize((b.size() + 15) & ~size_t{15}, 0);
        b.insert(b.end(), e.second.begin(), e.second.end());
    }
    b.resize(at, 0);
    return b;
}

// A message table whose every message is empty (the escape and the end code).
std::vector<uint8_t> message_table_of(uint32_t messages) {
    std::vector<uint8_t> b;
    le16(b, 0);
    for (uint32_t m = 0; m < messages; ++m) le16(b, messages + 1);
    le16(b, 0);
    le16(b, 0xFFFF);
    return b;
}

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

// The task scheduler's slots of a task class (+56 child started, +64 and +76 end, +72 started)
// that the class does not fill: the task base's method that returns at once.
void select_task_slots(Table& t, uint32_t table) {
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(table + slot, 0x00139830,
                 "task scheduler slot (+56 child started, +64 and +76 end, +72 started): the task base's method that "
                 "returns at once (no function is fixed for these slots)");
}

// The battle loop task (class table 0x4D1C90), which the flow's versus state builds.
void battle_loop(Table& t) {
    const uint32_t v = 0x004D1C90;
    t.given(v + 68, 0x001F04B0, "BattleLoopTask +68, the task's step: func_001F04B0, the loop of selection and battle");
    t.given(v + 44, 0x001F0410,
            "BattleLoopTask +44, the deletion the flow makes with 1: func_001F0410, its destructor");
    select_task_slots(t, v);
}

// The select scene (class table 0x4CAE10 for a complete SelectScene).
void select_scene(Table& t) {
    const uint32_t v = 0x004CAE10;
    t.given(v + 68, 0x001755E0, "SelectScene +68, the task's step: func_001755E0, the select's per-frame method");
    t.given(v + 44, 0x00174D00,
            "SelectScene +44, the deletion its creator makes with 1: func_00174D00, the scene's deleting destructor");
    t.given(v + 84, 0x00177B30, "SelectScene +84, the member release its destructor and last state call: func_00177B30");
    t.given(v + 80, 0x00178330,
            "SelectScene +80, which the battle loop calls with (mode word, two values, extra word) right after the "
            "constructor: func_00178330, the scene's set-up of its views and selection state, the only method of the "
            "class that takes those arguments (it hands them on to the selection state's set-up)");
    select_task_slots(t, v);
    t.chosen(0x004CB080 + 84, 0x0017C000,
             "SelectSceneBase (0x4CB080) +84, the member release the base's destructor calls with the base's tables "
             "in place: func_0017C000, the virtual method that releases what the base's selection state set-up built "
             "(the two cursor graphs, the index list, the sound player), the base part's members");
}

// The looping scene task (class table 0x4DC600), the select's companion behind it.
void looping_scene(Table& t) {
    const uint32_t v = 0x004DC600;
    t.given(v + 68, 0x002CDED0, "LoopingSceneTask +68, the task's step: func_002CDED0, its per-frame method");
    t.given(v + 44, 0x001782B0,
            "LoopingSceneTask +44, the deletion the select's member release makes with 1: func_001782B0, its "
            "destructor");
    select_task_slots(t, v);
}

// The looping scene's record object set (its second table 0x4CD1B0 at +200): the operations the
// record set's description puts in each slot its owners call.
void record_object_set(Table& t) {
    const uint32_t v = 0x004CD1B0;
    const struct { uint32_t slot, function; const char* role; } slots[] = {
        {8, 0x00195B00, "RecordObjectSet +8, the attach pass: func_00195B00"},
        {12, 0x001957E0, "RecordObjectSet +12, the detach pass: func_001957E0"},
        {16, 0x00195610, "RecordObjectSet +16, the elements-released query: func_00195610"},
        {20, 0x0016E6B0, "RecordObjectSet +20, the deleting destructor its owners call with 1: func_0016E6B0"},
        {40, 0x0019A0F0, "RecordObjectSet +40, the package file read from a word holding a file index: func_0019A0F0"},
        {44, 0x00197410, "RecordObjectSet +44, the load of the read package: func_00197410"},
        {48, 0x001972A0, "RecordObjectSet +48, the loading query: func_001972A0"},
        {52, 0x00195FE0, "RecordObjectSet +52, the play step: func_00195FE0"},
        {56, 0x00195060, "RecordObjectSet +56, the start with a draw owner and a parent: func_00195060"},
        {60, 0x00194CA0, "RecordObjectSet +60, the stop: func_00194CA0"},
        {68, 0x00194B20, "RecordObjectSet +68, the release query: func_00194B20"},
    };
    for (const auto& s : slots) t.given(v + s.slot, s.function, s.role);
    // The four release slots, which no Part fixes beyond their call sites, as a chain: the destructor's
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
             "CategoryPool +140, the all-pools query's question (zero stops it): no Part names the slot's function; "
             "func_00171620, the pool's question whether every object is ready (1 for a table of free groups)");
    t.chosen(0x004CA830 + 152, 0x001712C0,
             "CategoryPool +152, the broadcast with one value the registry sends to every pool of an owner (the "
             "record set's stop with its draw owner): no Part names the slot's function; func_001712C0, the pool's "
             "hand-on of a value to every object (their +92), its one broadcast of a value");
    t.given(0x004CA730 + 28, 0x0016FF70,
            "PoolOwner +28, which the record set's loading query asks of its first registry list (non-zero while "
            "something loads): func_0016FF70, the owner's question whether any of its pools is still loading");
}

// The select screen's resource holder (0x4CB050 at +8), a BaseObject whose fields are a sprite-sheet
// loader's (the slot list +0/+4, the record +16, the package view +20, the sprite set +24).
void resource_holder(Table& t) {
    const uint32_t v = 0x004CB050;
    t.chosen(v + 24, 0x0017BAD0,
             "the select's ResourceHolder +24, its start with the scene's render record: func_0017BAD0, the holder "
             "start the slot data loader's description calls the select screen's (file 1032); which of the two "
             "holder starts (func_0017BAD0, func_0017E0C0 with file 1096) each holder class's table holds is not "
             "fixed, and the follow-up selection's holder (0x4CB130) is the other");
    t.given(v + 16, 0x00320CF0,
            "the select's ResourceHolder +16, which the select polls until it answers 0 (loaded) and after which it "
            "reads the holder's package view (+20) and sprite set (+24): func_00320CF0, the sprite-sheet loader's "
            "build, 1 while a read of its list runs, which makes that view and sets up that sprite set");
    t.given(v + 8, 0x00178090, "the select's ResourceHolder +8, the deletion its member release makes with 1: func_00178090");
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
// the slots the handle's forwarders call that the boxed text's and the text window's Parts leave open.
void caption_panel(Table& t) {
    const uint32_t v = 0x004CAC20;
    t.chosen(v + 164, 0x00143470,
             "CentredBoxedText +164, which the sprite handle calls with 1 after its set-up and with 0 before a new "
             "message, as it sets its quad's hidden byte: no Part names the slot's function; func_00143470, the text "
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
             "MeshGroup +12, the class's own release step, which its destructor calls first: no Part names the slot's "
             "function; func_002A2860, the group's clear of its items, the one operation of the class that releases "
             "what it holds");
    t.chosen(0x004DA6E0 + 16, 0x002A2740,
             "MeshGroup +16, which the strip piece's build calls with 64 (PRIM's alpha-blend bit) right after it sets "
             "normal alpha blending: no Part names the slot's function; func_002A2740, the group's pass of a value to "
             "each item's +12, the items' set of PRIM bits (its sibling func_002A26E0 passes to +16 instead)");
}

// The sprite record's width and height queries, which the select reads to centre its pictures.
void sprite_record_size(Table& t) {
    const uint32_t v = 0x004DDA20;
    t.chosen(v + 100, 0x003103F0,
             "SpriteRecord +100, the width query ($f0) the select centres a picture by: no getter of the record's "
             "extent (+208) is given; func_003103F0, the getter of +272, the first of the record's pair of floats "
             "that have a getter and no other slot (0.0 after the storage set-up)");
    t.chosen(v + 104, 0x00310400,
             "SpriteRecord +104, the height query ($f0): func_00310400, the getter of +276, the second of that pair");
    for (uint32_t slot : {152u, 156u})
        t.chosen(v + slot, 0x00310380,
                 "SpriteRecord +152 and +156, the x and y offset queries ($f0) the panel refresh scales the picture's "
                 "offsets by: no getter of the offsets is given; func_00310380, the getter of +240, the only one of "
                 "the three floats the storage set-up clears after the colour (+232 to +240) that has a getter");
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
                 sel_reading(std::string("the versus select's mode by the ports with a controller (port 1 ? 2 : 0 | "
                                         "port 0): ") + why[i]));
}

// The VU1 resident microcode the engine uploads at start (from 0x3C6F90, to micro-memory address 0):
// at each start the select's meshes call, a program that ends at once, a NOP with the E bit and the
// NOP of its delay slot. The disc's executable carries no other microcode, and a program run over
// empty micro memory never ends.
void vu1_programs(Table& t) {
    const struct { uint32_t pair; const char* role; } starts[] = {
        {0x000, "the common program (the program table's entry 66, 0)"},
        {0x077, "the textured strip mesh's first program (entry 72, 0x77)"},
        {0x431, "the textured strip mesh's class program (entry 99, 0x431, below the overlay limit 0x676: resident)"},
    };
    for (const auto& p : starts) {
        const uint32_t at = 0x003C6F90 + 8 * p.pair;
        t.chosen(at + 0, 0x8000033C, sel_reading(std::string("VU1 resident microcode, ") + p.role + ": lower NOP"));
        t.chosen(at + 4, 0x400002FF, sel_reading(std::string("VU1 resident microcode, ") + p.role + ": upper NOP with the E bit (the program ends)"));
        t.chosen(at + 8, 0x8000033C, sel_reading(std::string("VU1 resident microcode, ") + p.role + ": the delay slot's lower NOP"));
        t.chosen(at + 12, 0x000002FF, sel_reading(std::string("VU1 resident microcode, ") + p.role + ": the delay slot's upper NOP"));
    }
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
    select_task_slots(t, v);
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

// The sprite owner's teardown slots: the removal of its records from the screen and the query whether
// they have let go of their draw entries, which the select, its sides and the follow-up wait on.
void sprite_owner_teardown(Table& t) {
    t.chosen(0x004DDB20 + 160, 0x0030EB20,
             "SpriteOwner +160, which the select's teardowns call on every owner before they wait on +164: "
             "func_0030EB20, the owner's removal request of every record (their +44), a method of the owner class "
             "reached through its table (no Part gives the slot)");
    t.chosen(0x004DDB20 + 164, 0x0030E880,
             "SpriteOwner +164, which the teardowns wait on until it answers non-zero: func_0030E880, the owner's "
             "query whether every record's draw entry is ready (released)");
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

// The select's side views and the looping scene's view (the SidePanelView, table 0x4CAED0 at +176):
// the view's own methods.
void side_panel_view(Table& t) {
    t.given(0x004CA6D8 + 8, 0x0016E850,
            "ObjectListHandle +8, the deletion the looping scene's teardown makes of its handle with 1: "
            "func_0016E850, the handle's destructor (its list released first)");
    t.given(0x004DAE60 + 8, 0x002ADEA0,
            "PlainDrawChain +8, the deletion a render layer's destructor makes of its frame packet with 1: "
            "func_002ADEA0, the plain chain's destructor");
    t.given(0x004C87B0 + 8, 0x00139790,
            "ElementListNode (the views' 496-byte nodes, 0x4C87B0) +8, the deletion the view's destructor makes with "
            "1: func_00139790, the element-list node's destructor");
    t.chosen(0x004CAED0 + 84, 0x0017EB10,
             "SidePanelView +84, which the looping scene waits on (non-zero) before it tears down the view it drew "
             "into: no Part names the slot's function; func_0017EB10, the one-line method of the select's object file "
             "(where the view's class lies) that answers 1, reached only through its classes' tables");
    t.given(0x004CAED0 + 80, 0x001778C0,
            "SidePanelView +80, which the looping scene calls with 1 for its record set's node and the select's "
            "teardown with 0, 1 and 3 for the layers its strip pieces leave: func_001778C0, the view's part by "
            "number (k > 0 the k-th node, else the node member), the only method of the class that takes a part "
            "number and answers a node");
}

// ---- Shared with the flow's part of the disc (its helpers and readings) ----

// The LayoutScreen (a LayoutView that is also an element-list node), which the title, the drum
// menu and the select build: the view's tables as the LayoutView has them, its own destructor.
void layout_screen(Table& t) {
    const uint32_t main = 0x004C9D80, part = 0x004C9D90, node = 0x004C9DB8;
    t.given(main + 8, 0x00161A80, "LayoutScreen +8, the deletion its owners make with 1: func_00161A80, its destructor");
    t.chosen(0x004C8E10 + 12, 0x0014AE30,
             "ElementLayer +12, which its destructor and the views' teardowns call first on the layer: func_0014AE30, "
             "the layer's clear, which empties its list (no Part names the slot's function)");
    t.given(main + 44, 0x002A0E50, "LayoutScreen +44, the projection set-up: func_002A0E50, the engine view's camera set-up");
    t.given(main + 52, 0x00161FA0, "LayoutScreen +52, which recomputes the projection: func_00161FA0, the projection update");
    t.chosen(main + 40, 0x00139830,
             "LayoutScreen +40, the camera's draw start, which the draw step calls before its nodes: the method that "
             "returns at once, as the LayoutView's (no function is given for it)");
    t.given(part + 8, 0x001628A0, "LayoutScreen's view part +8: func_001628A0 (-192), the LayoutScreen destructor");
    t.given(part + 12, 0x00162890, "LayoutScreen's view part +12, the issue slot: func_00162890 (-192), the engine's draw step of the view");
    t.given(part + 16, 0x002A0880,
            "LayoutScreen's view part +16, called before the view is opened: func_002A0880, the draw target's create, "
            "which the LayoutScreen keeps from the LayoutView");
    t.given(part + 20, 0x002A0830, "LayoutScreen's view part +20: func_002A0830, the draw target's release");
    t.given(node + 8, 0x001628B0, "LayoutScreen's element-list node part +8: func_001628B0 (-928), the LayoutScreen destructor");
    t.given(node + 16, 0x002A34A0, "LayoutScreen's element-list node part +16: func_002A34A0, the BucketNode's update (kept)");
    t.given(node + 20, 0x002A32D0, "LayoutScreen's element-list node part +20: func_002A32D0, the BucketNode's draw (kept)");
}

// The CameraScreen (the drum menu's views, the select's side views): a LayoutScreen with its own
// destructor; the view aim rebuilds its view matrix through +12.
void camera_screen(Table& t) {
    const uint32_t main = 0x004CAED0, part = 0x004CAEE0, node = 0x004CAF08;
    t.given(main + 8, 0x00177DD0, "CameraScreen +8, the deletion its owners make with 1: func_00177DD0, its destructor");
    t.given(main + 12, 0x002A3820,
            "CameraScreen +12, which the view aim calls after writing the position, angles and forward direction: "
            "func_002A3820, the camera's view matrix from its position and angles");
    t.given(main + 44, 0x002A0E50, "CameraScreen +44, the projection set-up: func_002A0E50, the engine view's camera set-up");
    t.given(main + 52, 0x00161FA0, "CameraScreen +52, which recomputes the projection: func_00161FA0, the projection update");
    t.chosen(main + 40, 0x00139830,
             "CameraScreen +40, the camera's draw start, which the draw step calls before its nodes: the method that "
             "returns at once, as the LayoutView's");
    t.given(part + 12, 0x00162890, "CameraScreen's view part +12, the issue slot: func_00162890 (-192), the engine's draw step of the view");
    t.given(part + 16, 0x002A0880, "CameraScreen's view part +16, called before the view is opened: func_002A0880, the draw target's create");
    t.given(part + 20, 0x002A0830, "CameraScreen's view part +20: func_002A0830, the draw target's release");
    t.given(node + 16, 0x002A34A0, "CameraScreen's element-list node part +16: func_002A34A0, the BucketNode's update (kept)");
    t.given(node + 20, 0x002A32D0, "CameraScreen's element-list node part +20: func_002A32D0, the BucketNode's draw (kept)");
    t.given(0x004C9D80 + 12, 0x002A3820,
            "LayoutScreen +12, the view matrix rebuild the view aim calls: func_002A3820, the camera's view matrix");
}

// A readings' store: the table keeps pointers to the texts, which stay where they are.
const char* sel_reading(std::string s) {
    static std::deque<std::string> store;
    store.push_back(std::move(s));
    return store.back().c_str();
}

// The 2D element classes' slots that the element base and its callers name, each holding the
// class's own method of that role: the sprite element's (0x4C90D0) and the rectangle element's
// (0x4C8F90) and the quad sprite element's (0x4C9030).
struct SelElementSlot {
    uint32_t slot;
    const char* role;
    uint32_t sprite, rect, quad;
};
constexpr SelElementSlot sel_element_slots[] = {
    {8, "deleting destructor", 0x0014E280, 0x0014CEA0, 0x0014D830},
    {12, "the once-only call, which the attach makes first", 0x0014DD60, 0x0014CAD0, 0x0014D3A0},
    {16, "draw", 0x0014DCC0, 0x0014CA70, 0x0014D300},
    {20, "the reset, which owners call right after construction", 0x0014E1C0, 0x0014CE00, 0x0014D760},
    {24, "detach from the layer (the destructors' first call)", 0x0014DBD0, 0x0014C9A0, 0x0014D220},
    {28, "attach to a layer", 0x0014DC60, 0x0014CA30, 0x0014D2B0},
    {36, "draw update, after a change of position, size or colour", 0x0014DDB0, 0x0014CB10, 0x0014D3E0},
    {40, "show in the current scene (puts it on the screen)", 0x0014DB30, 0x0014C900, 0x0014D180},
    {44, "removal request (takes it off the screen)", 0x0014DAD0, 0x0014C8A0, 0x0014D120},
    {112, "show in a given layer", 0x0014DB90, 0x0014C960, 0x0014D1E0},
};

// A class over the sprite element that keeps its methods but for those it replaces (slot, function,
// what it is): every slot of the element's that the callers name.
struct Replaced {
    uint32_t slot, function;
    const char* role;
};
void sprite_element_class(Table& t, uint32_t table, const char* name, const std::vector<Replaced>& own) {
    auto replaced = [&](uint32_t slot) {
        for (const Replaced& r : own)
            if (r.slot == slot) return true;
        return false;
    };
    for (const Replaced& r : own)
        t.given(table + r.slot, r.function, sel_reading(std::string(name) + " +" + std::to_string(r.slot) + ": " + r.role));
    for (const SelElementSlot& e : sel_element_slots)
        if (!replaced(e.slot))
            t.given(table + e.slot, e.sprite,
                    sel_reading(std::string(name) + " +" + std::to_string(e.slot) + ": the sprite element's " + e.role +
                            ", which the class does not replace"));
    if (!replaced(32))
        t.given(table + 32, 0x0014DBD0,
                sel_reading(std::string(name) + " +32, the removal request's first call: the sprite element's detach"));
}

// A class over the TextElement (a TextSprite over the sprite element): the text element replaces the
// element's draw update, show and draw request with its own, which keep its icon parts in step.
void text_element_class(Table& t, uint32_t table, const char* name, std::vector<Replaced> own) {
    const Replaced text[] = {
        {36, 0x00145880, "the draw update: func_00145880, the text element's, which the class does not replace"},
        {112, 0x00146410, "show in a given layer: func_00146410, the text element's show, which the class does not replace"},
        {44, 0x00146360, "the draw request: func_00146360, the text element's, which the class does not replace"},
    };
    for (const Replaced& r : text) {
        bool mine = false;
        for (const Replaced& o : own) mine |= o.slot == r.slot;
        if (!mine) own.push_back(r);
    }
    sprite_element_class(t, table, name, own);
}

// A class over the rectangle element that keeps its methods but for those it replaces.
void rect_element_class(Table& t, uint32_t table, const char* name, const std::vector<Replaced>& own) {
    auto replaced = [&](uint32_t slot) {
        for (const Replaced& r : own)
            if (r.slot == slot) return true;
        return false;
    };
    for (const Replaced& r : own)
        t.given(table + r.slot, r.function, sel_reading(std::string(name) + " +" + std::to_string(r.slot) + ": " + r.role));
    for (const SelElementSlot& e : sel_element_slots)
        if (!replaced(e.slot))
            t.given(table + e.slot, e.rect,
                    sel_reading(std::string(name) + " +" + std::to_string(e.slot) + ": the rectangle element's " + e.role +
                            ", which the class does not replace"));
    if (!replaced(32))
        t.given(table + 32, 0x0014C9A0,
                sel_reading(std::string(name) + " +32, the removal request's first call: the rectangle element's detach"));
}

// The RootObject's own methods in a part's table that the class does not replace.
void root_slots(Table& t, uint32_t table, const char* name) {
    t.given(table + 24, 0x0013C490, sel_reading(std::string(name) + "'s RootObject +24, the readiness query: func_0013C490, the RootObject's"));
    t.given(table + 28, 0x0013C4E0, sel_reading(std::string(name) + "'s RootObject +28: func_0013C4E0, the RootObject's hidden-byte setter"));
    t.given(table + 32, 0x0013C4F0, sel_reading(std::string(name) + "'s RootObject +32, the draw gate: func_0013C4F0, the RootObject's"));
}

// The fade panel of the drum menu and the select: its FadeElement (a rectangle element) and its
// ScreenFade of the derived class.
void fade_panel(Table& t) {
    rect_element_class(t, 0x004CAF40, "FadeElement", {{8, 0x00178600, "the deleting destructor: func_00178600"}});
    root_slots(t, 0x004CAFB4, "FadeElement");
    t.given(0x004CAF30 + 8, 0x001730B0, "the fade panel's ScreenFade (0x4CAF30) +8, show: func_001730B0, the ScreenFade's, kept");
    t.given(0x004CAF30 + 12, 0x001734B0, "the fade panel's ScreenFade +12, hide: func_001734B0, the ScreenFade's, kept");
}

// The drum menu's display list, an ObjectList: a DrawLayer (the engine's render layer) whose table
// keeps the layer's methods but for its destructor.
void texture_image_delete(Table& t) {
    t.given(0x004C9240 + 8, 0x0014F8D0,
            "TextureImage +8, the deletion with 1 the glow filter's destructor makes of its work image: func_0014F8D0, "
            "the texture image's destructor");
}

void object_list(Table& t) {
    const uint32_t v = 0x004E2060;
    t.given(v + 8, 0x003B7DD0, "ObjectList +8, the deleting destructor: func_003B7DD0");
    t.given(v + 16, 0x002A0880,
            "ObjectList +16, the render layer's packet set-up: func_002A0880, the draw layer's frame packet create, "
            "which the list keeps");
    t.given(v + 20, 0x002A0830, "ObjectList +20: func_002A0830, the draw layer's frame packet release, which the list keeps");
    t.given(v + 12, 0x002A0720,
            "ObjectList +12, the issue its owner group's walk calls: func_002A0720, the draw layer's issue of its own "
            "frame packet and packets, which the list keeps");
    t.given(0x004E2080 + 8, 0x003B8960, "GlowFilter +8, the deleting destructor: func_003B8960");
    t.given(0x004E2080 + 16, 0x003B7E60,
            "GlowFilter +16, the draw the render layer makes once a frame with its packet object: func_003B7E60");
    t.given(0x004DA570 + 8, 0x0029FF40,
            "ViewAim +8, which its apply calls first: func_0029FF40, the look-at update (reached only through the "
            "aim's table)");
}

// A MotionRect class's table (the boxed text's layout box, the sprite owners): the operations the
// MotionRect functions call, with the class's own per-frame update and change notification.
void motion_rect(Table& t, uint32_t v, const char* name, uint32_t update, uint32_t changed, const char* changed_role) {
    const struct { uint32_t slot, function; const char* role; } fixed[] = {
        {32, 0x0016DC20, "the set-target operation: func_0016DC20"},
        {64, 0x0016DCB0, "the first installer of the default motion functions: func_0016DCB0 (linear)"},
        {68, 0x0016DCA0, "the second installer: func_0016DCA0 (ease-in)"},
        {72, 0x0016DC90, "the third installer: func_0016DC90 (ease-out)"},
        {76, 0x0016DC80, "the fourth installer: func_0016DC80"},
        {80, 0x0016DC70, "the fifth installer: func_0016DC70"},
        {148, 0x0016D830, "the motion step: func_0016D830"},
    };
    for (const auto& f : fixed) t.given(v + f.slot, f.function, sel_reading(std::string(name) + " +" + std::to_string(f.slot) + ", " + f.role));
    t.given(v + 144, update, sel_reading(std::string(name) + " +144, the per-frame update with the time step: the class's own update"));
    for (uint32_t slot : {96u, 100u, 104u, 108u, 112u})
        if (changed_role) t.chosen(v + slot, changed,
                 sel_reading(std::string(name) + " +96 to +112, the notifications of a change of x, y, depth, width or "
                                             "height (no function is given for them): " + changed_role));
    t.chosen(v + 28, 0x0016D4E0,
             sel_reading(std::string(name) + " +28, which the box set-ups call with 2: func_0016D4E0, the motion mode "
                                         "setter, the MotionRect operation that takes one integer"));
}

// The help text's message panel, a CentredBoxedText (a text window in a layout box).
void boxed_text(Table& t) {
    const uint32_t v = 0x004CAC20;
    t.given(v + 348, 0x00174300,
            "CentredBoxedText +348, the set-up the sprite library calls with a rectangle and a word: func_00174300");
    t.chosen(v + 368, 0x001433D0,
             "CentredBoxedText +368, called first by its set-up (and every frame in state 30): func_001433D0, the text "
             "window's release of the blocks its set-up allocates anew (no Part names the slot's function)");
    motion_rect(t, 0x004CACE0, "CentredBoxedText's layout box", 0x00174BC0, 0x00174CB0,
                "func_00174CB0, the box's entry to the object's +388, which puts the text where the box now is");
    const uint32_t record_query[3][2] = {{12, 0x00144F70}, {16, 0x00145010}, {20, 0x00145050}};
    for (const auto& q : record_query)
        t.chosen(0x004C8B20 + q[0], q[1],
                 "the window layout record's table (0x4C8B20, also the MotionRect's MotionState part) +12, +16, +20, "
                 "the x, y and depth the text sprite's build asks for: the record's accessors of +0, +4 and +16 "
                 "(x0, y0 and the depth of a MotionRect's part)");
    const uint32_t record_extent[2][2] = {{24, 0x00145060}, {28, 0x00145070}};
    for (const auto& q : record_extent)
        t.chosen(0x004C8B20 + q[0], q[1],
                 "the window layout record's table +24 and +28, the width and the height the text sprite's build asks "
                 "for last: func_00145060 and func_00145070, the record's two remaining methods, which follow its x, y "
                 "and depth accessors (+12, +16, +20) in address order as the slots follow each other; Part 19.104 "
                 "gives their $f0 as rectangle A's left and top (the right and bottom in $f1), so the width and height "
                 "read are those");
    t.chosen(0x004C8B20 + 8, 0x0016D820,
             "MotionState +8, which the installation of the motion defaults calls last: func_0016D820, the MotionRect "
             "operation without effect (no function is given for it)");
    t.chosen(v + 388, 0x00174230,
             "CentredBoxedText +388, called after the set-up and every frame: func_00174230, its text position from "
             "the box (its text part's table reaches the same through its entry)");
    t.given(v + 180, 0x00144AD0,
            "CentredBoxedText +180, the message selection its set-up makes with message 0: func_00144AD0, the text "
            "window's, which the boxed text does not replace");
    t.given(v + 152, 0x00143BF0,
            "CentredBoxedText +152, the text-code handler the typing calls with each code: func_00143BF0, the text "
            "window's (Part 19.110's slot list), which the boxed text does not replace");
    t.chosen(v + 372, 0x001744F0,
             "CentredBoxedText +372, the state hook its per-frame update calls every frame of state 10, after the "
             "typing start: no Part names the function; func_001744F0, the class's method that returns at once (its "
             "entries from the text part and the box reach it too)");
    t.given(v + 156, 0x00174500,
            "CentredBoxedText +156, the release with 1 the sprite handle's destruction makes: func_00174500, its "
            "destructor (the composite text's +156 with 1 releases it, as the caption's)");
    for (uint32_t table : {v, 0x004C8B80u})
        t.chosen(table + 160, 0x001433D0,
                 table == v ? "CentredBoxedText +160, the first call of its destructor: func_001433D0, the text "
                              "window's release of the blocks its set-up allocates, as +368 (no Part names the slot's "
                              "function)"
                            : "TextWindow +160 (0x4C8B80), the first call of the text window's destructor: "
                              "func_001433D0, its release of the blocks its set-up allocates, as the boxed text's");
    t.given(0x004C8D30 + 24, 0x0014DBD0,
            "TextElement +24 (0x4C8D30), the detach its destructor level calls: func_0014DBD0, the sprite element's "
            "detach, which the text element does not replace");
    t.given(0x004C95B0 + 24, 0x0014DBD0,
            "TextSprite +24 (0x4C95B0), the detach its destructor calls: func_0014DBD0, the sprite element's detach, "
            "which the text sprite does not replace");
    t.chosen(v + 176, 0x00174940,
             "CentredBoxedText +176, the close request of the sprite handle's teardown: func_00174940, the boxed "
             "text's state code 30, whose per-frame update releases the text window's blocks (+368) (no Part names "
             "the slot's function)");
    t.chosen(v + 404, 0x00174A90,
             "CentredBoxedText +404, the finished query the sprite handle's teardown waits on: func_00174A90, the "
             "boxed text's readiness of its text part's draw entries (func_00146240), which its entries also reach");
    t.chosen(v + 392, 0x001740C0,
             "CentredBoxedText +392, which the sprite handle's per-frame step calls with 1.0 in $f12: func_001740C0, "
             "its per-frame update (the object and a frame factor; the layout box's update entry reaches the same "
             "body), no Part naming the slot's function");
    // Its text part (table 0x4CAC28 at +24): a text element whose canvas operations are the text
    // element's overrides (Part 19.105), which the composite text and the boxed text keep.
    text_element_class(
        t, 0x004CAC28, "CentredBoxedText's text part",
        {{8, 0x00174BB0, "the deleting destructor from the text part: func_00174BB0 (-16), CentredBoxedText's destructor"},
         {116, 0x00145E50,
          "the canvas clear, which the text sprite's build makes last (the text window's slot list names +116 the "
          "canvas clear): func_00145E50, the text element's canvas clear, which frees its icon parts"},
         {120, 0x00145DB0,
          "the canvas placement at a float position (the text display's call with the cursor): func_00145DB0, the "
          "text element's"},
         {124, 0x00145D10,
          "the canvas fill rectangle (the placement's and the message end's call): func_00145D10, the text "
          "element's"}});
}

// The strip element classes (the highlight's band, the title's picture, the screens' sprites):
// each class's own methods of the roles its callers name; the show in a given layer is at +48,
// where the highlight, the title and the screens' sprites call it with a scene's element part.
void strip_elements(Table& t) {
    const struct { uint32_t table, root; const char* name; uint32_t f[10]; } k[] = {
        {0x004C8ED0, 0x004C8F04, "ColourStripElement",
         {0x0014B980, 0x0014B3D0, 0x0014B360, 0x0014B280, 0x0014B310, 0x0014B280, 0x0014B430, 0x0014B1E0, 0x0014B180, 0x0014B240}},
        {0x004C8F30, 0x004C8F64, "TexturedStripElement",
         {0x0014C530, 0x0014BE20, 0x0014BD90, 0x0014BCB0, 0x0014BD40, 0x0014BCB0, 0x0014BE80, 0x0014BC10, 0x0014BBB0, 0x0014BC70}},
    };
    const struct { uint32_t slot; const char* role; } slots[10] = {
        {8, "its destructor"}, {12, "the once-only call the attach makes first"}, {16, "the draw the layer calls"},
        {24, "the detach every destructor level calls first"}, {28, "the attach to a layer"},
        {32, "the removal request's first call, the detach (a removed element counts as not attached)"},
        {36, "the update after a change of its data, its vertex update"}, {40, "the show in the current scene"},
        {44, "the removal request"}, {48, "called with a scene's element part: the show in a given layer"},
    };
    for (const auto& c : k) {
        for (uint32_t i = 0; i < 10; ++i)
            t.given(c.table + slots[i].slot, c.f[i],
                    sel_reading(std::string(c.name) + " +" + std::to_string(slots[i].slot) + ", " + slots[i].role));
        t.given(c.root + 24, 0x0013C490, sel_reading(std::string(c.name) + "'s RootObject +24, the readiness query: func_0013C490, the RootObject's"));
        t.given(c.root + 28, 0x0013C4E0, sel_reading(std::string(c.name) + "'s RootObject +28: func_0013C4E0, the RootObject's hidden-byte setter"));
        t.given(c.root + 32, 0x0013C4F0, sel_reading(std::string(c.name) + "'s RootObject +32, the draw gate: func_0013C4F0, the RootObject's"));
    }
}

// The strip packets of the strip elements (over the StatePacket's table layout): the destructor,
// the change notification the element's once-only call makes, the write, and the PRIM bits the
// elements' vertex updates set (+48) and clear (+52).
void strip_packets(Table& t) {
    const struct { uint32_t table, destructor, set, clear; const char* name; } k[] = {
        {0x004DA9A0, 0x002A6450, 0x002A6420, 0x002A6400, "ColouredStripPacket"},
        {0x004DA960, 0x002A5ED0, 0x002A5E60, 0x002A5E00, "TexturedStripPacket"},
    };
    for (const auto& p : k) {
        t.given(p.table + 8, p.destructor, sel_reading(std::string(p.name) + " +8: its deleting destructor"));
        t.given(p.table + 48, p.set,
                sel_reading(std::string(p.name) + " +48, with which the strip elements' vertex updates set their pending PRIM "
                                              "bits: the packet's set-bits operation"));
        t.given(p.table + 52, p.clear,
                sel_reading(std::string(p.name) + " +52, with which the vertex updates clear their pending PRIM bits: the "
                                              "packet's clear-bits operation"));
        t.chosen(p.table + 12, 0x00139830,
                 sel_reading(std::string(p.name) + " +12, the change notification the element's once-only call makes: the "
                                               "task base's method that returns at once, as the other packets'"));
    }
    t.given(0x004DA960 + 16, 0x002A5B10, "TexturedStripPacket +16: func_002A5B10, its write");
}

// The sprite owner's class (0x4DDB20), a MotionRect (its base table 0x4CA520) whose position is
// the group's: the MotionRect operations of the slots the owner's and its users' Parts name, and
// the owner's own methods of Parts 30.122 and 30.131.
void sprite_owner_class(Table& t) {
    const uint32_t v = 0x004DDB20;
    motion_rect(t, v, "SpriteOwner", 0x0016DBE0, 0, nullptr);
    const struct { uint32_t slot, function; const char* role; } getters[] = {
        {96, 0x0016D6A0, "x (+4)"}, {100, 0x0016D740, "y (+8)"}, {104, 0x0016D780, "depth (+20)"},
        {108, 0x0016D7C0, "width"}, {112, 0x0016D800, "height"}};
    for (const auto& g : getters)
        t.chosen(v + g.slot, g.function,
                 sel_reading(std::string("SpriteOwner +") + std::to_string(g.slot) +
                         ", which the HUD's Part reads as the group's position query and the set position calls after "
                         "each change: the MotionRect getter of the " + g.role + " (its result unused as a notification)"));
    const struct { uint32_t slot, function; const char* role; } own[] = {
        {40, 0x0016D4F0,
         "the move to ($f12, $f13) over the time $f14 the menus start: func_0016D4F0, the MotionRect's start of a move"},
        {116, 0x0016D610, "the first float call of the set-up (0.0): func_0016D610, the MotionRect's set x"},
        {120, 0x0016D6B0, "the second float call of the set-up (0.0): func_0016D6B0, the MotionRect's set y"},
        {124, 0x0016D750,
         "the set-up's call with its float (the owner table's depth): func_0016D750, the MotionRect's set depth"},
        {136, 0x0016D810, "the busy query the menus wait on: func_0016D810, the MotionRect's moving bit"},
        {12, 0x0030FBE0, "the release hook its destructor calls: func_0030FBE0, the owner's release"},
        {156, 0x0030EB90,
         "the draw target the menus hand over (an element part or 0): func_0030EB90, the owner's word for its records' "
         "+48"},
        {176, 0x0030FB30,
         "the per-frame step with the frame time in $f12: func_0030FB30, the owner's method that calls its +144 first "
         "(the motion update, with $f12 passed on), hands the group position to its records and commits them (+180)"},
        {180, 0x0030E6A0, "the commit of the records: func_0030E6A0, every record's +36 (its update)"},
    };
    for (const auto& o : own)
        t.chosen(v + o.slot, o.function, sel_reading(std::string("SpriteOwner +") + std::to_string(o.slot) + ", " + o.role));
    t.given(v + 168, 0x0030E710, "SpriteOwner +168, the hide operation: func_0030E710, which Part 30.122 names the owner's");
    t.given(v + 152, 0x00177920,
            "SpriteOwner +152, the deleting destructor the HUD's Part names: func_00177920, the owner's destructor");
}

// The sprite record's class (0x4DDA20), a TexturedStripElement with four vertices (Part 30.121):
// the element's methods of the roles the sprite code names, the record's own where Part 30.121 or
// 30.132 gives one for the role.
void sprite_record_class(Table& t) {
    const uint32_t v = 0x004DDA20;
    const struct { uint32_t slot, function; const char* role; } kept[] = {
        {12, 0x0014BE20, "the once-only call the attach makes first"}, {16, 0x0014BD90, "the draw the layer calls"},
        {24, 0x0014BCB0, "the detach its destructor calls"},         {28, 0x0014BD40, "the attach to a layer"},
        {32, 0x0014BCB0, "the removal request's first call, the detach"},
        {36, 0x0014BE80, "the update the owner's commit and the layout's re-apply call, its vertex update"},
        {40, 0x0014BC10, "the show in the current scene"},          {44, 0x0014BBB0, "the removal request"},
        {48, 0x0014BC70, "the owner's word +156 (the draw target): the show in a given layer"},
    };
    for (const auto& k : kept)
        t.given(v + k.slot, k.function,
                sel_reading(std::string("SpriteRecord +") + std::to_string(k.slot) + ", " + k.role +
                        ": the TexturedStripElement's, which the record keeps"));
    t.given(v + 8, 0x0030F200, "SpriteRecord +8, the deleting destructor: func_0030F200, the record's destructor");
    const struct { uint32_t slot, function; const char* role; } own[] = {
        {52, 0x0030EB10, "the position x: func_0030EB10, the record's setter of its position x (+196)"},
        {56, 0x0030EB00, "the position y: func_0030EB00, the record's setter of its position y (+200)"},
        {60, 0x0030EAF0, "the depth: func_0030EAF0, the record's setter of its depth (+204)"},
        {72, 0x0030DF20, "the colour's red: func_0030DF20, the setter of the first of its four floats of 1.0 (+216)"},
        {76, 0x0030DF10, "the colour's green: func_0030DF10, the setter of the second (+220)"},
        {80, 0x0030DF00, "the colour's blue: func_0030DF00, the setter of the third (+224)"},
        {84, 0x0030DFC0, "the opacity: func_0030DFC0, the setter of the fourth (+228), the colour's alpha"},
        {148, 0x003103E0,
         "the alpha the menus fade the drum entries with (1.0 when a layout is applied): func_003103E0, the setter of "
         "+260, the third of the floats with a setter and a getter, as this alpha has both (+148 and +176)"},
        {176, 0x003103D0, "the alpha query the menus read before they set +148: func_003103D0, the getter of +260"},
        {188, 0x00310390,
         "the scale x query (the arrows' settle): func_00310390, the getter of +252, the first of the six floats of "
         "1.0 the storage set-up gives that has a getter"},
        {192, 0x003103B0, "the scale y query: func_003103B0, the getter of +256, the second of them"},
    };
    for (const auto& o : own)
        t.chosen(v + o.slot, o.function, sel_reading(std::string("SpriteRecord +") + std::to_string(o.slot) + ", " + o.role));
    t.chosen(v + 184, 0x003104C0,
             "SpriteRecord +184, the scale x and y (two floats, 1.0 and 1.0 when a layout is applied): func_003104C0, "
             "the record class's empty method (Part 30.132): no method of the class takes two floats, and the record "
             "keeps the scales of 1.0 its storage set-up gives it (which +188 and +192 read)");
    t.chosen(v + 196, 0x003104C0,
             "SpriteRecord +196, the two-float offset the arrows are given: func_003104C0, the record class's empty "
             "method, as +184 (no method of the class takes two floats)");
    for (uint32_t slot : {64u, 68u})
        t.chosen(v + slot, 0x003104C0,
                 "SpriteRecord +64 and +68, the width and height in texels: func_003104C0, the record class's empty "
                 "method: the class has no setter of its size (its size is its vertex offsets, +160, which no method "
                 "of Parts 30.121 and 30.132 writes)");
    for (uint32_t slot : {124u, 128u, 132u})
        t.chosen(v + slot, 0x003104C0,
                 "SpriteRecord +124, +128 and +132, the picture's offsets from the position and a further float (the "
                 "layout's offsets, its depth order): func_003104C0, the record class's empty method: the class has no "
                 "setter of the three floats its storage set-up clears (+232 to +240)");
    t.given(v + 212, 0x0030E560,
            "SpriteRecord +212, the mirror bits: func_0030E560, the record's setter of the mirror bits (+268)");
    root_slots(t, 0x004DDAFC, "SpriteRecord");
    t.chosen(v + 20, 0x0030F9E0,
             "SpriteRecord +20, called once on every record right after the array's construction (the elements' "
             "reset slot): func_0030F9E0, the record's storage set-up, the virtual method Part 30.132 gives the class");
}

// The BaseObject's release hooks, which the destructors call level by level.
void base_object(Table& t) {
    t.chosen(0x004DE5E0 + 12, 0x00321030,
             "BaseObject +12, the release hook its destructor calls: func_00321030, the sprite-sheet loader's release "
             "of the slot list, the package view, the sprite set and the record it made (the fields +0 to +24 of a "
             "BaseObject are that loader's; no Part names the slot's function)");
    t.chosen(0x004DE600 + 12, 0x00139830,
             "the BaseObject base part +12, its release hook: the method that returns at once (the part holds only "
             "its word +0)");
}

// Classes the select shares with the title's drum menu, with the flow's readings.
void shared_classes(Table& t) {
    const struct { uint32_t slot, function; const char* role; } vertical[] = {
        {8, 0x0016F220, "the vertical cursor +8, the selectable test: func_0016F220"},
        {12, 0x0016F130, "the vertical cursor +12, the per-frame input (UP backward, DOWN forward): func_0016F130"},
        {16, 0x0016EF90, "the vertical cursor +16, set the current entry: func_0016EF90"},
        {20, 0x0016F000, "the vertical cursor +20, the current entry: func_0016F000"},
    };
    for (const auto& v : vertical) t.given(0x004CA710 + v.slot, v.function, v.role);
    layout_screen(t);
    camera_screen(t);
    fade_panel(t);
    base_object(t);
    object_list(t);
    texture_image_delete(t);
    boxed_text(t);
    strip_elements(t);
    strip_packets(t);
    sprite_owner_class(t);
    sprite_record_class(t);
}

// ---- Shared with the battle's part of the disc (its readings) ----

void clock_node(Table& t) {
    t.given(0x004C8AE0 + 12, 0x001424E0, "ClockNode +12, attach a child (parent, child): func_001424E0, the attach");
    t.given(0x004C8AE0 + 16, 0x001425E0, "ClockNode +16, detach from the parent: func_001425E0, the detach");
    t.given(0x004C8AE0 + 20, 0x001422D0, "ClockNode +20, remove from the tree keeping the children: func_001422D0, the removal");
}

void pool_owner(Table& t) {
    const uint32_t owner = 0x004CA730;
    t.given(owner + 12, 0x001424E0,
            "the pool owners' +12 (BattleRegistryList, PoolOwner), add a child DrawPart (the pools' attach "
            "registers there): func_001424E0, the DrawPart's attach, inherited");
    t.given(owner + 16, 0x001425E0,
            "the pool owners' +16, detach from the parent before a new attach: func_001425E0, the DrawPart's, "
            "inherited");
    t.given(owner + 20, 0x001422D0, "the pool owners' +20, the DrawPart release hook: func_001422D0, the DrawPart's, inherited");
    t.given(0x004CA730 + 24, 0x00170080,
            "PoolOwner +24, which the mode manager's set-up calls on its request list right after building it: "
            "func_00170080, the owner's reset (DrawPart fields, no handles)");
    t.given(0x004CA730 + 36, 0x0016FAC0, "PoolOwner +36, the release its destructors call first: func_0016FAC0");
}

void category_pool(Table& t) {
    // ---- The object registry's category pools (main table 0x4CA830, the Task at +0) ----
    const struct { uint32_t slot, function; const char* reading; } pool[] = {
        {44, 0x0016FBD0, "CategoryPool +44, the owner's release with 1: func_0016FBD0, the pool's deleting destructor"},
        {68, 0x00171CF0, "CategoryPool +68, the task's step: func_00171CF0, the pool's per-frame step (loading, then the busy groups)"},
        {120, 0x00171FD0, "CategoryPool +120, the start the registration calls: func_00171FD0"},
        {124, 0x00171BC0,
         "CategoryPool +124, the owners' question whether any pool is still busy (non-zero counts): func_00171BC0, "
         "the loading byte"},
        {128, 0x00171A40, "CategoryPool +128, the owner's attach (byte, mode, texture record, owner): func_00171A40, the attach"},
        {136, 0x00171710, "CategoryPool +136, which the destructor calls first: func_00171710, the teardown"},
        {144, 0x00171070, "CategoryPool +144, the object lists' {type id, count} pairs by range: func_00171070, the group builder"},
        {148, 0x00171580, "CategoryPool +148, the requests (id, two words, source): func_00171580, the hand-out"},
        {160, 0x00171390, "CategoryPool +160, the requests' question whether the pool takes an id: func_00171390, the type test"},
    };
    for (const auto& e : pool) t.given(0x004CA830 + e.slot, e.function, e.reading);
    for (uint32_t slot : {56u, 64u, 72u, 76u})
        t.chosen(0x004CA830 + slot, 0x00172630,
                 "CategoryPool's task slots (+56 child started, +64 and +76 end, +72 started): func_00172630, the pool "
                 "object file's operation that does nothing (which slot holds it is not fixed)");

    // The pool's root node, the factory's default 352-byte class (0x4CA790, its DrawPart table 0x4CA7A8).
    t.given(0x004CA790 + 8, 0x001709D0, "the default factory class +8, the deleting destructor: func_001709D0");
    t.given(0x004CA7A8 + 8, 0x001726A0,
            "the default factory class's DrawPart table +8, its deleting destructor: func_001726A0, the entry that "
            "moves back by 160 into func_001709D0");
    for (uint32_t slot : {48u, 52u})
        t.chosen(0x004CA790 + slot, 0x00172630,
                 "the default factory class +48 (initialisation after construction) and +52 (the destructors' first "
                 "call): no function is given, and the class has no fields of its own; func_00172630, the pool object "
                 "file's operation that does nothing");

}

void render_node(Table& t) {
    t.given(0x004DB750 + 16, 0x002B7860, "RenderNode +16, the transform update of the children: func_002B7860");
    t.given(0x004DB750 + 24, 0x002B7820, "RenderNode +24, the node's own draw (chain): func_002B7820");
    t.given(0x004DB750 + 28, 0x002B7A50,
            "RenderNode +28, the release of bound items its destructor calls: func_002B7A50");
}

// The FactoryObject root class (0x4CD7D0): the hook every destructor level calls, which the root's
// destructor calls once more with the root's tables in place.
void factory_root(Table& t) {
    t.chosen(0x004CD7D0 + 52, 0x00172630,
             "FactoryObject +52, the destructors' first call, which the root destructor makes once more with the "
             "root's tables: no function is given for the root class, which has no fields to release; func_00172630, "
             "the pool object file's operation that does nothing, as the default factory class's");
}

void battle_shared(Table& t) {
    render_node(t);
    category_pool(t);
    clock_node(t);
    pool_owner(t);
}

}  // namespace

void select_words(Table& t) {
    battle_loop(t);
    select_scene(t);
    looping_scene(t);
    record_object_set(t);
    looping_scene_data(t);
    sound_bank_table(t);
    record_set_registry_list(t);
    resource_holder(t);
    caption_panel(t);
    select_tables(t);
    strip_piece(t);
    textured_strip_mesh(t);
    mesh_group(t);
    sprite_record_size(t);
    select_modes(t);
    vu1_programs(t);
    follow_up(t);
    follow_up_tables(t);
    horizontal_cursor(t);
    sprite_owner_teardown(t);
    factory_root(t);
    slot_data_loader(t);
    side_panel_view(t);
    shared_classes(t);
    battle_shared(t);
}

// The select screen's sprite resource: small TIM2 pictures of type 1 (the sprite set takes the
// type-1 entries), then the caption panel's messages.
std::vector<uint8_t> select_sprite_package() {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> entries;
    for (uint32_t i = 0; i < k_select_pictures; ++i) entries.push_back({1, tim2_picture(8, 8, 3 * i)});
    entries.push_back({0, message_table_of(64)});
    return typed_package(entries);
}

void select_files(Files& f) {
    f[k_select_sprites] = select_sprite_package();
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> follow;
    for (uint32_t i = 0; i < k_follow_up_pictures; ++i) follow.push_back({1, tim2_picture(8, 8, 7 * i)});
    f[k_follow_up_sprites] = typed_package(follow);
    // The looping scene behind the select: a record set of one keyframe record (type 100).
    f[k_looping_scene_file] = typed_package({{100, camera_track(172.0f)}});
    // The select's music and its voice line, the disc's ADX stream.
    f[k_select_music] = music().bytes();
    f[k_voice_file] = music().bytes();
    // The cells' files: a sprite package of one picture each.
    for (uint32_t id = 0; id <= 44; ++id)
        f[k_slot_files + id] = typed_package({{1, tim2_picture(8, 8, 5 * id)}});
}

}  // namespace road_disc
