// Training settings: defaults, the `training` file and the variables that override it.
#include "port/training.h"

#include <cstdio>
#include <mutex>

#include "platform/platform.h"
#include "port/port_internal.h"
#include "runtime/host.h"

// Holds the training settings and decides whether training is active. The first use fills the
// values from defaults, then an environment variable or a file, and publishes them by setting the
// loaded flag last. After that, single words are read and written with relaxed atomics. A step
// from the overlay changes one value and saves the whole set unless the environment fixed it. A
// choice made in the mode menu outranks the stored mode until it is cleared.
TrainingSettings g_training = {{0}, 0, -1, 0};

// Display order only: row 2 shows setting 10 (Block) and row 3 shows setting 2. The file keeps the
// enum order.
const u8 overlay_row_setting[TRAINING_SETTING_COUNT] = {0, 1, 10, 2, 8, 9, 3, 4, 5, 6, 7};

// Indexed by TrainingSetting, so the rows must stay in enum order. The count is also the modulus
// when a setting is stepped.
const TrainingSettingInfo g_training_setting_info[TRAINING_SETTING_COUNT] = {
    {"Training mode", 2, {"off", "on"}, 0},
    {"Opponent (computer)", 2, {"plays", "idle"}, 1},
    {"Infinite life", 2, {"off", "on"}, 1},
    {"Show damage", 2, {"off", "on"}, 1},
    {"Show inputs", 2, {"off", "on"}, 1},
    {"Auto-mash (Novaburst)", 2, {"off", "on"}, 0},
    {"Revival (Selvane)", 2, {"off", "on"}, 1},
    {"Novaburst Counter", 2, {"off", "on"}, 1},
    {"Aurix always full", 2, {"off", "on"}, 0},
    {"Infinite time", 2, {"off", "on"}, 1},
    {"Block", 3, {"off", "after first hit", "always"}, 0},
};

namespace {
std::mutex g_load_mutex;

KV_INLINE s32 get(const s32* word) { return __atomic_load_n(word, __ATOMIC_RELAXED); }
KV_INLINE void put(s32* word, s32 v) { __atomic_store_n(word, v, __ATOMIC_RELAXED); }

// The first line of the file: '0'/'1' for settings 0-9, '0'-'2' for setting 10; parsing
// stops at the first character that is not a digit valid for its place.
void parse_line(const char* line, s32* values) {
    // A short line leaves the remaining settings as they were: "101" changes only the first three.
    for (int i = 0; i < TRAINING_SETTING_COUNT && line[i]; ++i) {
        char highest = i == TRAINING_BLOCK ? '2' : '1';
        if (line[i] < '0' || line[i] > highest) break;
        values[i] = line[i] - '0';
    }
}
}  // namespace

void training_load() {
    s32 values[TRAINING_SETTING_COUNT];
    for (int i = 0; i < TRAINING_SETTING_COUNT; ++i) values[i] = g_training_setting_info[i].initial;
    int all = 0;
    s32 env_fixed = port_env_int("KVORAN_TRAINING", &all);
    if (env_fixed) {
        // A nonzero KVORAN_TRAINING gives Block the value 1, "after first hit", not 2. The three
        // settings skipped here keep their defaults, since each has its own variable below.
        for (int i = 0; i < TRAINING_SETTING_COUNT; ++i)
            if (i != TRAINING_AUTOMASH && i != TRAINING_REVIVAL && i != TRAINING_COUNTER) values[i] = all != 0;
    } else {
        char path[platform::PATH_CAPACITY];
        FILE* f = data_file_path(path, sizeof path, "training") == 0 ? open_data_file(path, "train") : nullptr;
        if (f) {
            char line[16];
            if (fgets(line, sizeof line, f)) parse_line(line, values);
            fclose(f);
        }
    }
    const char* single[3] = {"KVORAN_AUTOMASH", "KVORAN_REVIVAL", "KVORAN_NOVACOUNTER"};
    const int index[3] = {TRAINING_AUTOMASH, TRAINING_REVIVAL, TRAINING_COUNTER};
    for (int k = 0; k < 3; ++k) {
        int v = 0;
        if (port_env_int(single[k], &v)) values[index[k]] = v != 0;
    }
    for (int i = 0; i < TRAINING_SETTING_COUNT; ++i) put(&g_training.value[i], values[i]);
    put(&g_training.env_fixed, env_fixed);
    // Readers on the other thread see the flag only after every value.
    __atomic_store_n(&g_training.loaded, 1, __ATOMIC_RELEASE);
}

// The acquire load pairs with the release store in training_load. The second check, under the
// mutex, keeps a thread that waited from loading again over values changed since.
void training_ensure_loaded() {
    if (KV_LIKELY(__atomic_load_n(&g_training.loaded, __ATOMIC_ACQUIRE))) return;
    std::lock_guard<std::mutex> lock(g_load_mutex);
    if (!__atomic_load_n(&g_training.loaded, __ATOMIC_ACQUIRE)) training_load();
}

s32 training_setting(int index) {
    training_ensure_loaded();
    if (index < 0 || index >= TRAINING_SETTING_COUNT) return 0;
    return get(&g_training.value[index]);
}

s32 training_menu_choice() { return get(&g_training.menu_choice); }
void training_set_menu_choice(s32 choice) { put(&g_training.menu_choice, choice); }

// Does not load: before the first load the mode reads 0, so callers that need the stored mode run
// training_ensure_loaded first.
int training_active() {
    s32 choice = get(&g_training.menu_choice);
    if (choice >= 0) return choice != 0;
    return get(&g_training.value[TRAINING_MODE]) != 0;
}

int training_automash_on() { return training_setting(TRAINING_AUTOMASH); }
int training_revival_on() { return training_setting(TRAINING_REVIVAL); }
int training_counter_on() { return training_setting(TRAINING_COUNTER); }

void training_setting_step(int index, int delta) {
    training_ensure_loaded();
    if (index < 0 || index >= TRAINING_SETTING_COUNT) return;
    s32* v = &g_training.value[index];
    if (index == TRAINING_MODE) {
        s32 choice = get(&g_training.menu_choice);
        // The delta does not matter here: a choice of 1 had training on, so the value becomes 0,
        // the opposite of what was in force.
        if (choice >= 0) {
            // A row change after a menu choice hands the decision back to the setting.
            put(v, choice == 0 ? 1 : 0);
            put(&g_training.menu_choice, -1);
        } else {
            put(v, ((get(v) + delta) % 2 + 2) % 2);
        }
    } else {
        s32 m = g_training_setting_info[index].count;
        // The remainder keeps the sign of the dividend, hence the second step: Block at 0 with
        // delta -1 gives -1, plus 3 is 2, "always".
        put(v, ((get(v) + delta) % m + m) % m);
    }
    if (!get(&g_training.env_fixed)) training_file_write();
}

void training_file_write() {
    char path[platform::PATH_CAPACITY];
    if (data_file_path(path, sizeof path, "training") != 0) return;
    // One digit per setting and a newline, with no terminating zero, as the length is passed
    // along. Single digits suffice while every count stays below 11.
    char line[TRAINING_SETTING_COUNT + 1];
    for (int i = 0; i < TRAINING_SETTING_COUNT; ++i) line[i] = (char)('0' + get(&g_training.value[i]));
    line[TRAINING_SETTING_COUNT] = '\n';
    write_data_file(path, "train", line, sizeof line);
}

void training_state_reset() {
    for (s32& v : g_training.value) v = 0;
    g_training.loaded = 0;
    g_training.menu_choice = -1;
    g_training.env_fixed = 0;
}
