// The options overlay: the menu of training settings and the training read-outs, drawn with
// SDL's software renderer and its built-in 8x8 text.
#include "port/options.h"

#include <SDL3/SDL.h>

#include <cstdio>

#include "port/port_internal.h"
#include "port/training.h"

namespace {

// Relaxed order keeps each access whole but orders nothing around it, enough for a flag and a
// cursor that are read on their own.
KV_INLINE s32 load(const s32* v) { return __atomic_load_n(v, __ATOMIC_RELAXED); }
KV_INLINE void store(s32* v, s32 x) { __atomic_store_n(v, x, __ATOMIC_RELAXED); }

constexpr int SCANCODE_ESCAPE = 41;
constexpr int SCANCODE_F5 = 62;
constexpr int ROWS = TRAINING_SETTING_COUNT;
constexpr u32 RECENT_BLANKS = 9;

// The open flag and the cursor are read by the drawing, which the shot runner does on a thread of
// its own while the vertical blank hands the script's presses to options_pad: they go atomically.
struct Overlay {
    s32 open;
    s32 cursor;
    // The word of the previous call: a button counts as pressed when it is held now and was not
    // held here.
    u16 pad_last;
    // Buttons held while the menu had the pad, kept from the game until they are let go.
    u16 pad_swallowed;
    SDL_Renderer* renderer;
    SDL_Surface* surface;  // the one the renderer draws into
};
Overlay g_overlay;

void color(SDL_Renderer* r, u8 red, u8 green, u8 blue, u8 alpha) { SDL_SetRenderDrawColor(r, red, green, blue, alpha); }

void fill(SDL_Renderer* r, float x, float y, float w, float h) {
    SDL_FRect rect = {x, y, w, h};
    SDL_RenderFillRect(r, &rect);
}

void text(SDL_Renderer* r, float x, float y, const char* s) { SDL_RenderDebugText(r, x, y, s); }

const char* value_text(int setting) {
    const TrainingSettingInfo& info = g_training_setting_info[setting];
    s32 v = training_setting(setting);
    if (setting == TRAINING_MODE) {
        // A non-negative menu choice overrides the stored mode and folds to 0 or 1, so a choice of
        // 3 reads as index 1.
        s32 choice = training_menu_choice();
        if (choice >= 0) v = choice != 0;
    }
    if (v < 0 || v >= info.count) v = 0;
    return info.values[v];
}

void draw_readouts(SDL_Renderer* r, float w, float h) {
    TrainingSnapshot s;
    training_snapshot_copy(&s);
    char line[96];
    if (training_setting(TRAINING_SHOW_DAMAGE)) {
        float y = 0.2f * h;
        for (int slot = 0; slot < 2; ++slot) {
            // Both panels keep a 4-pixel margin: at w = 640 the boxes span 4 to 172 and 468 to
            // 636.
            float x = slot == 0 ? 8.0f : w - 168.0f;
            color(r, 0, 0, 0, 160);
            fill(r, x - 4, y - 4, 168, 36);
            color(r, 255, 255, 255, 255);
            snprintf(line, sizeof line, "Life   %6.1f", s.life[slot]);
            text(r, x, y, line);
            color(r, 255, 220, 0, 255);
            snprintf(line, sizeof line, "Hit    %6.1f", s.hit_damage[slot]);
            text(r, x, y + 10, line);
            snprintf(line, sizeof line, "Combo  %6.1f (%d)", s.combo_damage[slot], s.combo_hits[slot]);
            text(r, x, y + 20, line);
        }
    }
    int n = s.history_count;
    if (n > INPUT_HISTORY_LENGTH) n = INPUT_HISTORY_LENGTH;
    if (training_setting(TRAINING_SHOW_INPUTS) && n > 0) {
        float y = 0.36f * h;
        color(r, 0, 0, 0, 160);
        // Ten pixels a row with 4 to spare above and below: three entries give a height of 36,
        // from y - 4 to y + 32, and the last text ends at y + 28.
        fill(r, 4, y - 4, 136, (float)(n * 10 + 6));
        for (int i = 0; i < n; ++i) {
            char buttons[48];
            options_input_text(s.history[i].buttons, buttons, sizeof buttons);
            snprintf(line, sizeof line, "%-12s%3u", buttons, (unsigned)s.history[i].frames);
            color(r, 255, 255, 255, i == 0 ? 255 : 200);
            text(r, 8, y + 10.0f * i, line);
        }
    }
}

void draw_menu(SDL_Renderer* r, float w, float h) {
    // The 352 pixels hold 44 characters of 8; cursor mark, label and spaces take 29, which leaves
    // 15 for the value.
    float x0 = (w - 352) / 2, y0 = (h - 180) / 2;
    color(r, 0, 0, 0, 160);
    fill(r, x0 - 8, y0 - 8, 368, 196);
    color(r, 255, 220, 0, 255);
    text(r, x0, y0, "TRAINING AND OPTIONS");
    char line[96];
    for (int i = 0; i < ROWS; ++i) {
        int setting = overlay_row_setting[i];
        bool selected = i == load(&g_overlay.cursor);
        snprintf(line, sizeof line, "%c %-26s %s", selected ? '>' : ' ', g_training_setting_info[setting].label,
                 value_text(setting));
        color(r, 255, 255, 255, selected ? 255 : 170);
        // Rows start 18 below the title, 12 apart, and the hint stands at 156, so eleven rows fit;
        // a twelfth, at 150, would run into it.
        text(r, x0, y0 + 18 + 12.0f * i, line);
    }
    color(r, 160, 160, 160, 255);
    text(r, x0, y0 + 156, "Cross: change  Circle: close");
}

}  // namespace

// The digit comes from 3 * row + column: up and right give index 8, "9", and no direction gives
// index 4, "5". Up wins over down and right over left when both are held.
void options_input_text(u16 b, char* out, u32 size) {
    if (size == 0) return;
    int row = (b & PAD_UP) ? 2 : (b & PAD_DOWN) ? 0 : 1;
    int column = (b & PAD_RIGHT) ? 2 : (b & PAD_LEFT) ? 0 : 1;
    static const struct {
        u16 bit;
        const char* name;
    } names[] = {{PAD_SQUARE, "Sq"}, {PAD_TRIANGLE, "Tr"}, {PAD_CROSS, "X"}, {PAD_CIRCLE, "O"},
                 {PAD_L1, "L1"},     {PAD_R1, "R1"},       {PAD_L2, "L2"},   {PAD_R2, "R2"}};
    // All eight buttons with the digit make 23 characters, so n stays inside the buffer while the
    // names are appended.
    char t[48];
    int n = snprintf(t, sizeof t, "%c", "123456789"[3 * row + column]);
    for (const auto& e : names)
        if (b & e.bit) n += snprintf(t + n, sizeof t - n, " %s", e.name);
    snprintf(out, size, "%s", t);
}

int options_key(int scancode) {
    training_ensure_loaded();
    if (scancode == SCANCODE_F5) {
        store(&g_overlay.open, !load(&g_overlay.open));
        return 1;
    }
    if (scancode == SCANCODE_ESCAPE && load(&g_overlay.open)) {
        store(&g_overlay.open, 0);
        return 1;
    }
    return 0;
}

u16 options_pad(u16 word) {
    u16 pressed = word & (u16)~g_overlay.pad_last;
    g_overlay.pad_last = word;
    u16 old_swallowed = g_overlay.pad_swallowed;
    // A released button leaves the set here, so its next press reaches the game.
    g_overlay.pad_swallowed &= word;
    u16 game = word;
    if (word & PAD_SELECT) {
        // START stays hidden for as long as SELECT is held, also on the calls after the toggle,
        // when it is no longer newly pressed.
        game &= (u16)~PAD_START;
        if (pressed & PAD_START) {
            training_ensure_loaded();
            store(&g_overlay.open, !load(&g_overlay.open));
            g_overlay.pad_swallowed = word;
            return 0;
        }
    }
    // A button that was held when the menu closed stays masked. Circle closes it with 0x2000
    // swallowed; the next word 0x2000 returns 0, and after a release the same press passes.
    if (!load(&g_overlay.open)) return game & (u16)~(old_swallowed & word);

    s32 cursor = load(&g_overlay.cursor);
    // Adding ROWS before the remainder keeps it from going negative: up from row 0 lands on the
    // last row.
    if (pressed & PAD_UP) cursor = (cursor + ROWS - 1) % ROWS;
    if (pressed & PAD_DOWN) cursor = (cursor + 1) % ROWS;
    store(&g_overlay.cursor, cursor);
    // The cursor is a display row, not a setting number. It has moved already, so Down and Cross
    // in one word change the newly selected row.
    int setting = overlay_row_setting[cursor];
    if (pressed & (PAD_CROSS | PAD_RIGHT)) training_setting_step(setting, +1);
    else if (pressed & PAD_LEFT) training_setting_step(setting, -1);
    if (pressed & PAD_CIRCLE) store(&g_overlay.open, 0);
    g_overlay.pad_swallowed = game;
    return 0;
}

int options_draw(SDL_Surface* surface) {
    training_ensure_loaded();
    u32 battle = training_frame_battle_state();
    // With the last training frame at blank 100 the read-outs stay through blank 109 and vanish at
    // 110.
    bool recent = battle != 0 && g_port_host.vblank() - training_last_frame_vblank() <= RECENT_BLANKS;
    bool readouts = training_active() && recent;
    const s32 open = load(&g_overlay.open);
    // The surface is left untouched here and may still hold an older picture, so the caller has to
    // go by the result.
    if (!open && !readouts) return 0;
    if (!surface) return 0;

    // A software renderer draws into the surface it was created with, so another surface needs a
    // new one. A failed creation leaves both fields null and the next draw tries again.
    if (g_overlay.surface != surface || !g_overlay.renderer) {
        if (g_overlay.renderer) SDL_DestroyRenderer(g_overlay.renderer);
        g_overlay.renderer = SDL_CreateSoftwareRenderer(surface);
        g_overlay.surface = g_overlay.renderer ? surface : nullptr;
        if (!g_overlay.renderer) return 0;
    }
    SDL_Renderer* r = g_overlay.renderer;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    color(r, 0, 0, 0, 0);
    // The surface keeps its pixels between draws; without the clear, old text would remain under
    // the new.
    SDL_RenderClear(r);
    float w = (float)surface->w, h = (float)surface->h;
    if (readouts) draw_readouts(r, w, h);
    if (open) draw_menu(r, w, h);
    SDL_RenderPresent(r);
    return 1;
}

int options_overlay_open() { return load(&g_overlay.open); }
int options_overlay_cursor() { return load(&g_overlay.cursor); }

void options_reset() {
    // The renderer is owned here and must go before its pointer is cleared; the surface belongs to
    // the caller.
    if (g_overlay.renderer) SDL_DestroyRenderer(g_overlay.renderer);
    g_overlay = Overlay{};
}
