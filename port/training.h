// The training mode: its eleven settings, the mode-menu choice, the rule for when it is
// active, and what its battle hooks collect for the options overlay.
#pragma once
#include "runtime/types.h"

inline constexpr int TRAINING_SETTING_COUNT = 11;

enum TrainingSetting : int {
    TRAINING_MODE = 0,
    TRAINING_OPPONENT_IDLE = 1,
    TRAINING_INFINITE_LIFE = 2,
    TRAINING_SHOW_DAMAGE = 3,
    TRAINING_SHOW_INPUTS = 4,
    TRAINING_AUTOMASH = 5,
    TRAINING_REVIVAL = 6,
    TRAINING_COUNTER = 7,
    TRAINING_AURIX_FULL = 8,
    TRAINING_INFINITE_TIME = 9,
    TRAINING_BLOCK = 10,
};

// The settings as plain 32-bit words, read and changed one word at a time from the game
// thread and the main thread. They are published as a whole: `loaded` turns 1 only after
// every value is in place.
struct TrainingSettings {
    s32 value[TRAINING_SETTING_COUNT];
    s32 loaded;
    s32 menu_choice;  // -1 no choice, 1 the mode menu's "Training" entry was chosen
    s32 env_fixed;    // KVORAN_TRAINING was set: changes are not saved
};
extern TrainingSettings g_training;

// Overlay row i shows setting overlay_row_setting[i].
extern const u8 overlay_row_setting[TRAINING_SETTING_COUNT];

struct TrainingSettingInfo {
    const char* label;
    s32 count;  // number of values
    const char* values[3];
    s32 initial;
};
extern const TrainingSettingInfo g_training_setting_info[TRAINING_SETTING_COUNT];

// Defaults, then KVORAN_TRAINING or the `training` file, then the three single-setting
// variables. Every reader calls it through training_ensure_loaded.
void training_load();
void training_ensure_loaded();
// Setting i (loads first).
s32 training_setting(int index);
s32 training_menu_choice();
void training_set_menu_choice(s32 choice);
// The rule every hook and the overlay use; reads the settings as they are.
int training_active();
int training_automash_on();
int training_revival_on();
int training_counter_on();
// Steps one setting with wrap-around and saves the file (unless KVORAN_TRAINING is set).
void training_setting_step(int index, int delta);
void training_file_write();

// ---- Read-outs of the battle hooks ----------------------------------------------------------
inline constexpr int INPUT_HISTORY_LENGTH = 14;

struct InputHistoryEntry {
    u16 buttons;
    u16 frames;
};

struct TrainingSnapshot {
    f32 life[2];
    f32 hit_damage[2];
    f32 combo_damage[2];
    s32 combo_hits[2];
    InputHistoryEntry history[INPUT_HISTORY_LENGTH];
    s32 history_count;
};

// A copy of the snapshot, taken under the training snapshot mutex.
void training_snapshot_copy(TrainingSnapshot* out);
// The battle state of the last per-frame call (0 none yet) and the vertical blank it ran at.
u32 training_frame_battle_state();
u32 training_last_frame_vblank();
// The heap is releasing the block at address (masked to main memory): forget the battle state
// when it lay in that block.
void battle_state_forget(u32 address);
