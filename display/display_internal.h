// What the display loop, the shot runner and their tests share.
#pragma once
#include "runtime/types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct FrameRecord;
struct DrawVertex;

// 1024 x 1024 RGBA words: the software path's picture and the shot runner's.
inline constexpr u32 PICTURE_SIDE = 1024;
u32* display_picture();

// The display loop's state; one pass at a time so that tests can drive it.
struct DisplayLoop {
    SDL_Window* window;
    bool gpu;

    // GPU path.
    bool interpolate;
    u32 last_vblank;
    u64 period_ns;
    u64 arrival_ns;
    FrameRecord* newest;
    FrameRecord* previous;
    bool settled;
    DrawVertex* blended;  // the interpolated copy of the newest frame's vertices
    u32 blended_capacity;
    u32 last_overlay_refresh;
    // Counters for tests: frames uploaded and pictures drawn.
    u32 uploaded, drawn, interpolated;

    // Software path.
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    s32 texture_w, texture_h;
    u32 last_shown;
    u32 movie_serial;
    s32 movie_w, movie_h;
};

// Steers SDL away from video drivers that cannot work here (before SDL_Init).
void display_video_hints();
// Initialises SDL, the window and the renderer (falling back to the software path): 0, or 1
// when SDL cannot be initialised.
int display_start(DisplayLoop* loop);
void display_gpu_pass(DisplayLoop* loop);
void display_soft_pass(DisplayLoop* loop);
// A run asked to end by `signal` (SIGINT, SIGTERM): the line that says so, and the status the
// run ends with, 128 + the signal's number as a shell gives a process that a signal ended.
int display_end_status(int signal);
// Hands the held frames back and forgets the loop's SDL objects (tests).
void display_stop(DisplayLoop* loop);

// The smoothed frame period after a frame that came dt after the one before.
u64 smooth_period(u64 period, u64 dt);
// The newest frame n blended towards the previous one o by f (0 <= f < 1) into out, which
// holds n's vertex count; returns the number of draws blended.
u32 interpolate_frame(const FrameRecord* n, const FrameRecord* o, f32 f, DrawVertex* out);

// The shot runner's frame records, as it takes them from the queue and draws them at a shot (tests
// drive them by hand). A record taken is held, its texture evictions and uploads not yet applied;
// taking a fourth lets the oldest go, its uploads applied then where it was never drawn. A shot
// draws the held records not drawn yet, oldest first, each just after its own uploads (the newest
// alone again where none came since): the picture of drawing the records as they came. Letting
// them go applies the uploads still waiting and frees the records.
void shot_record_take(FrameRecord* record);
void shot_records_draw();
void shot_records_let_go();

// Writes a binary PPM (P6) of RGBA words; a file that cannot be opened is skipped. 0 or -1.
int write_ppm(const char* path, const u32* pixels, s32 width, s32 height);

// KVORAN_RAM_DUMP_WHEN=<address>[+<offset>...]=<value> (hexadecimal) asks the shot runner for one
// more RAM dump, build/ram_when.bin, at the first vertical blank at which the word the chain leads
// to holds the value: from the address, each offset reads the word there and adds itself to it
// ("50023C+600+654=5" compares the word at [[0x50023C] + 0x600] + 0x654 with 5). It catches a
// state that lasts a frame or two, which a listed blank misses as a run's pace changes. A word of
// 0 on the way (no object yet) or a word `read` cannot give matches nothing.
inline constexpr int RAM_WHEN_STEPS = 8;
struct RamWhen {
    u32 address = 0;
    u32 offsets[RAM_WHEN_STEPS] = {};
    int steps = 0;
    u32 value = 0;
};
// The setting's text read into `out`; false, leaving it, when the text is not of that form.
bool ram_when_parse(const char* text, RamWhen* out);
bool ram_when_holds(const RamWhen& w, bool (*read)(u32 address, u32* word));
