// The fighters' skeletons: the bone class's table, the names the game's code looks its models'
// bones up by, and the fighters' model files, each a model block with a skeleton of those bones
// (and no mesh).
#include <cstring>

#include "tests/roads/disc_parts.h"

namespace road_disc {

namespace {
// The bone class (BoneRecord, the named node of the skeletons).
constexpr uint32_t k_bone_class = 0x004C8B00;
// The node-name table: the names the model set-up, the battle's body volumes and the emitters find
// a model's bones by (23 entries), and the ten entries the set-up's mapped records take.
constexpr uint32_t k_node_names = 0x003E8740, k_mapped_names = 0x003E7400;

constexpr uint32_t k_bone_count = 23;  // one bone for each entry of the node-name table

void put_f32(std::vector<uint8_t>& b, size_t at, float f) { memcpy(&b[at], &f, 4); }
}  // namespace

// A standing figure: the root at the model's origin, the waist above it, the spine, chest, neck
// and head above that, the arms from the shoulders sideways and the legs down to the floor. Each
// bone's rest matrix is a translation from its parent; parents come before their children. Each
// name's entry in the node-name table is the bone's index, but for the root's and the head's,
// which take the entries their keys name (1, the bone whose position stands for the fighter's,
// and 4).
const std::vector<FighterBone>& fighter_bones() {
    static const std::vector<FighterBone> bones = {
        {"root", 0xFFFF, 0, 0, 0, 1},       {"waist", 0, 0, 50, 0, 0},         {"spine", 1, 0, 12, 0, 2},
        {"chest", 2, 0, 12, 0, 3},          {"neck", 3, 0, 14, 0, 5},          {"head", 4, 0, 8, 0, 4},
        {"shoulder_l", 3, 8, 10, 0, 6},     {"arm_l", 6, 10, 0, 0, 7},         {"forearm_l", 7, 12, 0, 0, 8},
        {"hand_l", 8, 10, 0, 0, 9},         {"shoulder_r", 3, -8, 10, 0, 10},  {"arm_r", 10, -10, 0, 0, 11},
        {"forearm_r", 11, -12, 0, 0, 12},   {"hand_r", 12, -10, 0, 0, 13},     {"thigh_l", 1, 6, -4, 0, 14},
        {"shin_l", 14, 0, -22, 0, 15},      {"foot_l", 15, 0, -22, 0, 16},     {"toe_l", 16, 0, -2, 6, 17},
        {"thigh_r", 1, -6, -4, 0, 18},      {"shin_r", 18, 0, -22, 0, 19},     {"foot_r", 19, 0, -22, 0, 20},
        {"toe_r", 20, 0, -2, 6, 21},        {"weapon", 13, -4, 0, 0, 22},
    };
    return bones;
}

std::vector<uint8_t> fighter_model(uint32_t bone, uint16_t parent) {
    // The file: the block's offset (+8) and the relocated flag (+12, 0 as loaded); the block at +16:
    // the bone count (+0), no mesh (+2, +8), the bone entries' offset (+4); the entries from +32,
    // 112 bytes each: the rest matrix, the parent index (+64) and the name (+70).
    const uint32_t block = 16, entries = 32;
    std::vector<uint8_t> b(entries + 112 * k_bone_count, 0);
    b[8] = block;
    b[block] = (uint8_t)k_bone_count;
    b[block + 4] = entries;
    for (uint32_t i = 0; i < k_bone_count; ++i) {
        const size_t d = entries + 112 * i;
        for (uint32_t k = 0; k < 4; ++k) put_f32(b, d + 20 * k, 1.0f);
        put_f32(b, d + 48, fighter_bones()[i].x);
        put_f32(b, d + 52, fighter_bones()[i].y);
        put_f32(b, d + 56, fighter_bones()[i].z);
        const uint16_t p = i == bone ? parent : fighter_bones()[i].parent;
        b[d + 64] = (uint8_t)p;
        b[d + 65] = (uint8_t)(p >> 8);
        memcpy(&b[d + 70], fighter_bones()[i].name, strlen(fighter_bones()[i].name));
    }
    return b;
}

void skeleton_words(Table& t) {
    t.given(k_bone_class + 8, 0x00142D00,
            "BoneRecord +8, the deleting destructor a node's destruction calls on each child still under it: "
            "func_00142D00, the bone's destructor");
    t.given(k_bone_class + 16, 0x002A1CF0,
            "BoneRecord +16, the transform update the skeleton builders make of each bone under its parent's transform "
            "and the node walk makes every frame: func_002A1CF0, the plain node's update (the world matrix from the "
            "local one under the parent's), which a bone, a node with no scale, rotation or position of its own, "
            "keeps");
    for (uint32_t i = 0; i < k_bone_count; ++i) {
        const uint32_t at = k_skeleton_texts + 0x10 * i;
        t.text(at, fighter_bones()[i].name, "a bone's name as the fighters' models carry it (disc data)", true);
        t.chosen(k_node_names + 4 * fighter_bones()[i].name_entry, at,
                 "the node-name table (23 entries): the names of the fighters' 23 bones, entry 1 the root (the bone whose "
                 "position stands for the fighter's) and entry 4 the head, which their keys name; the game's own names "
                 "are disc data nothing gives");
    }
    // The mode companions that pose named parts of their fighter with one looping animation, the
    // fighter's animation 0 (characters 26, 43 and 41, whose fights build them): their tables of
    // part names, text pointers of the disc that nothing gives, hold the fighters' own bones in
    // their order (the longer tables start again from the root), so that every lookup finds a
    // record; and the pace of that animation.
    const struct { uint32_t table, count; const char* whose; } posed[] = {
        {0x00413D70, 8, "the part animation companion's eight part names (mode 26)"},
        {0x00413E30, 22, "the layout loop companion's 22 element names (mode 43)"},
        {0x00413F20, 26, "the animated-effect companion's 26 element names (mode 41)"},
    };
    for (const auto& p : posed)
        for (uint32_t i = 0; i < p.count; ++i)
            t.chosen(p.table + 4 * i, k_skeleton_texts + 0x10 * (i % k_bone_count),
                     reading(std::string(p.whose) + ": the fighters' bones in their order, a name each"));
    t.chosen(0x0041A728, f32_bits(1.0f),
             "the secondary animation's time scale (the posed parts' animation time grows by the frame step times "
             "it): 1.0, a frame of the animation a frame step");
    // What the battle reaches once its fighters' models have bones: the shadow stage's aim finds
    // each fighter's root bone and asks the stage whether it lights each subject its own way.
    t.chosen(0x004DA1D0 + 208, 0x002B9410,
             "BattleStage +208, which the shadow stage's aim asks of the stage for each subject it finds the root bone "
             "of (non-zero: its +212 gives the subject's own light direction): nothing gives the slot; func_002B9410, "
             "the shadow stage unit's function without callers that answers 0: the stage's light vector serves both "
             "fighters");
    for (uint32_t j = 0; j < 10; j += 2)
        t.chosen_numbers(k_mapped_names + 2 * j, j | (j + 1) << 16,
                         "the ten node-name entries of the set-up's mapped records (u16 each): entries 0 to 9 (the game's "
                         "own choice is disc data nothing gives)");
}

}  // namespace road_disc
