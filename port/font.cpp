// High-resolution font: finding the font file, the glyph table built from the game's own
// code tables, and the record of every glyph the game blits into a text canvas.
#include "port/font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "port/font_internal.h"
#include "port/hooks.h"
#include "port/port_internal.h"
#include "runtime/guest.h"
#include "runtime/host.h"
#include "runtime/log.h"
#include "runtime/release.h"

using guest::reg;

// The initialiser is positional and follows the field order of FontState. The two -1 values mark
// the font choice as undecided and the debug switch as unread, so both are settled on first use.
FontState g_font = {-1, {0}, {0}, 0, 0, -1, {}, {}, 0};
std::mutex g_font_mutex;

namespace {

constexpr u32 FJF_MAGIC = 0x00464A46;  // "FJF\0"
constexpr u32 TIM2_MAGIC = 0x324D4954;  // "TIM2"
constexpr u32 TIM2_HEADER = 64;
constexpr u32 BLOCK_SEARCH_SPAN = 0x6FFF0;
constexpr u32 LOWEST_BLOCK = 0x100000;
constexpr u32 TEXT_SPRITE_CANVAS = 372;
constexpr u32 TEXT_SPRITE_STRIDE = 392;

// Serialises the font decision and the building of the code table. The blit hook releases it
// before it takes g_font_mutex, so the two are not nested there.
std::mutex g_init_mutex;

// Main memory by offset (already masked), bounds-checked.
KV_INLINE bool in_ram(u32 offset, u32 size) { return offset <= GUEST_RAM_SIZE && size <= GUEST_RAM_SIZE - offset; }
// Does no bounds check itself, so the caller must have checked the offset. The copy through memcpy
// allows an offset of any alignment.
KV_INLINE u16 ram16(u32 offset) {
    u16 v;
    __builtin_memcpy(&v, g_ram + offset, 2);
    return v;
}

// Main-memory offset of a guest address with size bytes behind it, or -1.
s64 ram_offset(u32 address, u32 size) {
    if (!guest_is_ram(address)) return -1;
    // Keeps the low 25 bits, a 32 MiB range. The signed 64-bit result leaves room for -1 beside
    // every 32-bit offset.
    u32 offset = address & 0x1FFFFFFu;
    return in_ram(offset, size) ? (s64)offset : -1;
}

int try_folder(const char* folder) {
    if (strlen(folder) > 1023) return 0;
    return font_find(folder, g_font.path, sizeof g_font.path);
}

// A path in KVORAN_FONT is final: if it is too long or cannot be opened, the folders are not
// tried. Unset or empty, the search goes through the data folder, the working folder, the
// program's folder and its parent, and stops at the first hit.
int decide_font() {
    const char* chosen = getenv("KVORAN_FONT");
    if (chosen && strcmp(chosen, "0") == 0) return 0;
    if (chosen && *chosen) {
        if (strlen(chosen) > 1023) return 0;
        snprintf(g_font.path, sizeof g_font.path, "%s", chosen);
    } else {
        char folder[1200];
        bool found = data_file_path(folder, sizeof folder, "fonts") == 0 && try_folder(folder);
        // The working folder's, as disc/ is looked for there: the setup tool puts the font it
        // downloads into the install folder, where its shortcuts and Play start the port.
        if (!found) found = try_folder("fonts");
        if (!found) {
            char exe[1024];
            if (exe_folder(exe, sizeof exe) != 0) return 0;
            snprintf(folder, sizeof folder, "%s/fonts", exe);
            found = try_folder(folder);
            if (!found) {
                snprintf(folder, sizeof folder, "%s/../fonts", exe);
                found = try_folder(folder);
            }
        }
        if (!found) return 0;
    }
    // Opened only to prove that the file can be read. FreeType opens it again by path when the
    // first text is redrawn.
    FILE* f = fopen(g_font.path, "rb");
    if (!f) {
        log_line("font", "cannot open %s: the disc's font", g_font.path);
        return 0;
    }
    fclose(f);
    log_line("font", "texts drawn with %s", g_font.path);
    return 1;
}

bool ends_with_font_suffix(const std::string& name) {
    if (name.size() < 5) return false;
    const char* s = name.c_str() + name.size() - 4;
    return strcasecmp(s, ".ttf") == 0 || strcasecmp(s, ".otf") == 0;
}

// Each table starts with a 16-bit count, and its 4-byte entries follow from byte 4: a character
// code, then a glyph number. Glyphs of the second table are numbered after those of the first, so
// with 100 entries in the first, glyph 5 of the second is stored as 105.
void build_glyph_codes() {
    u32 tables[2] = {g_release_addresses.font_glyph_table_a, g_release_addresses.font_glyph_table_b};
    u32 first_count = 0;
    for (int t = 0; t < 2; ++t) {
        s64 base = tables[t] ? ram_offset(tables[t], 4) : -1;
        if (base < 0) continue;
        u32 n = ram16((u32)base);
        if (t == 0) first_count = n;
        if (!in_ram((u32)base, 4 * (n + 1))) continue;
        for (u32 j = 1; j <= n; ++j) {
            u16 code = ram16((u32)base + 4 * j);
            u32 glyph = ram16((u32)base + 4 * j + 2) + (t == 0 ? 0 : first_count);
            // The first code found for a glyph wins. A glyph without an entry keeps code 0, which
            // the redraw takes as having no character to look up.
            if (glyph < FONT_GLYPHS && g_font.glyph_code[glyph] == 0) g_font.glyph_code[glyph] = code;
        }
    }
}

// The block begins with the magic and the glyph count, followed by one 32-bit offset per glyph.
// The range check covers all 8 + 4 * 1693 = 6780 bytes and must come first, because the reads
// after it are unchecked.
bool is_font_block(u32 offset) {
    return in_ram(offset, 8 + 4 * FONT_GLYPHS) && ram32(offset) == FJF_MAGIC && ram32(offset + 4) == FONT_GLYPHS;
}

// The glyph number of the TIM2 picture whose header lies at a main-memory offset, or -1.
s32 identify_glyph(u32 header) {
    if (ram32(header) != TIM2_MAGIC) return -1;
    // The block found last time is checked again on each call, since the game may have put other
    // data there. If it no longer matches, the search below runs again.
    u32 block = g_font.fjf_block;
    if (!block || !is_font_block(block)) {
        block = 0;
        if (header >= LOWEST_BLOCK) {
            // Walks down from the header in 16-byte steps to the nearest block. LOWEST_BLOCK is
            // above zero, which also keeps the unsigned c from wrapping round.
            for (u32 c = header & ~15u; c >= LOWEST_BLOCK && header - c <= BLOCK_SEARCH_SPAN; c -= 16) {
                if (is_font_block(c)) {
                    block = c;
                    break;
                }
            }
        }
        g_font.fjf_block = block;
    }
    if (!block || header < block) return -1;
    u32 distance = header - block;
    // The last offset not above the distance, then an exact match.
    s32 low = 0, high = (s32)FONT_GLYPHS - 1, found = -1;
    // Needs the offset table in ascending order. With offsets 6784, 7104 and 7424, a distance of
    // 7200 leaves found at 7104, and the exact comparison afterwards rejects it.
    while (low <= high) {
        s32 mid = (low + high) / 2;
        if (ram32(block + 8 + 4 * (u32)mid) <= distance) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    if (found < 0 || ram32(block + 8 + 4 * (u32)found) != distance) return -1;
    return found;
}

// Pixel (row j, column k) of a recorded glyph: rows of width / 2 bytes, low nibble first.
KV_INLINE u32 glyph_pixel(const GlyphRecord& g, u32 j, u32 k) {
    // For a width of 16, row 2 and column 5 give byte 2 * 8 + 2 = 18, and the odd column takes its
    // high nibble. An index past the recorded pixels reads as 0, which is blank.
    u32 index = j * (g.width / 2u) + k / 2;
    if (index >= (u32)g.width * g.height / 2) return 0;
    return (g.pixels[index] >> ((k & 1) * 4)) & 15;
}

// Whether the canvas in guest memory still shows the glyph as the game blits it.
bool canvas_shows(const CanvasRecord& r, const GlyphRecord& g) {
    for (u32 j = 0; j < g.height; ++j)
        for (u32 k = 0; k < g.width; ++k) {
            // Blank pixels are skipped because the blit leaves no mark to compare there. A set
            // pixel must read colour * 16 + value, so colour 3 with value 9 is byte 57.
            u32 v = glyph_pixel(g, j, k);
            if (!v) continue;
            u32 a = r.buffer + g.position + j * r.stride + k;
            s64 o = ram_offset(a, 1);
            if (o < 0 || g_ram[o] != g.colour * 16 + v) return false;
        }
    return true;
}

// A record takes 512 * 192 = 98304 bytes, so it is allocated only once a canvas needs it. After a
// failure the pointer stays null and the next call tries again.
GlyphRecord* ensure_glyphs(CanvasRecord* r) {
    if (!r->glyphs) r->glyphs = (GlyphRecord*)calloc(CANVAS_GLYPHS, sizeof(GlyphRecord));
    return r->glyphs;
}

}  // namespace

// The variable's mere presence turns debugging on, whatever its value. Relaxed access is enough,
// since threads racing here store the same answer.
int font_debug_on() {
    s32 d = __atomic_load_n(&g_font.debug, __ATOMIC_RELAXED);
    if (d < 0) {
        d = getenv("KVORAN_FONT_DEBUG") ? 1 : 0;
        __atomic_store_n(&g_font.debug, d, __ATOMIC_RELAXED);
    }
    return d;
}

int font_find(const char* folder, char* path, size_t size) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error), end;
    std::string best;
    bool found = false;
    // The error code keeps a missing or unreadable folder from throwing; it simply yields no font.
    // Names compare by byte, so "B.ttf" comes before "a.ttf".
    for (; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (!ends_with_font_suffix(name)) continue;
        if (!found || strcmp(name.c_str(), best.c_str()) < 0) {
            best = name;
            found = true;
        }
    }
    if (!found) return 0;
    int n = snprintf(path, size, "%s/%s", folder, best.c_str());
    return n > 0 && (size_t)n < size ? 1 : 0;
}

// The acquire load pairs with the release store below, so a thread that sees a decided state also
// sees the finished path. The state is read again under the lock because another thread may have
// decided meanwhile.
int font_init() {
    s32 s = __atomic_load_n(&g_font.state, __ATOMIC_ACQUIRE);
    if (s >= 0) return s;
    std::lock_guard<std::mutex> lock(g_init_mutex);
    s = g_font.state;
    if (s < 0) {
        s = decide_font();
        __atomic_store_n(&g_font.state, s, __ATOMIC_RELEASE);
    }
    return s;
}

int font_enabled() { return font_init() == 1 ? 1 : 0; }

void font_blit_hook(GuestContext* ctx) {
    if (font_init() != 1) return;
    u32 sprite = reg(ctx, A0), source = reg(ctx, A1);
    s32 x = (s32)reg(ctx, A2), y = (s32)reg(ctx, A3);
    s32 width = (s32)reg(ctx, T0), height = (s32)reg(ctx, T1);
    u32 colour = reg(ctx, T2) & 15;
    // The area limit keeps the pixels within GlyphRecord: 353 pixels at 4 bits are 176 bytes, and
    // the array has 177. The product is taken in 64 bits so that large register values cannot
    // overflow it.
    if (width <= 0 || height <= 0 || (s64)width * height > (s64)GLYPH_MAX_AREA || x < 0 || y < 0) return;
    if (!__atomic_load_n(&g_font.codes_built, __ATOMIC_ACQUIRE)) {
        std::lock_guard<std::mutex> lock(g_init_mutex);
        if (!g_font.codes_built) {
            build_glyph_codes();
            __atomic_store_n(&g_font.codes_built, 1, __ATOMIC_RELEASE);
        }
    }
    u32 bytes = (u32)(width * height / 2);

    s32 glyph = -1;
    s64 src = ram_offset(source, bytes);
    // The picture's header sits directly before its pixels, so an offset below 64 cannot have one.
    // This also drops the -1 of a source outside main memory.
    if (src >= TIM2_HEADER) {
        std::lock_guard<std::mutex> lock(g_font_mutex);
        glyph = identify_glyph((u32)src - TIM2_HEADER);
    }
    u32 canvas = 0, stride = 0;
    s64 so = ram_offset(sprite, TEXT_SPRITE_STRIDE + 4);
    if (so >= 0) {
        canvas = ram32((u32)so + TEXT_SPRITE_CANVAS);
        stride = ram32((u32)so + TEXT_SPRITE_STRIDE);
    }
    if (font_debug_on()) {
        u16 code = glyph >= 0 ? g_font.glyph_code[glyph] : 0;
        log_line("font", "blit ctx %08X src %08X glyph %d '%c' at %d,%d %dx%d colour %u buf %08X stride %u", sprite,
                 source, glyph, glyph >= 0 && code >= 32 && code <= 127 ? (char)code : '?', x, y, width, height, colour,
                 canvas, stride);
    }
    // The stride becomes a divisor when positions are split into rows and columns, so zero must
    // not be recorded.
    if (glyph < 0 || canvas == 0 || stride == 0 || stride > 1024) return;

    std::lock_guard<std::mutex> lock(g_font_mutex);
    int slot = -1;
    for (u32 i = 0; i < CANVAS_RECORDS; ++i)
        if (g_font.current[i].buffer == canvas) {
            slot = (int)i;
            break;
        }
    if (slot < 0) {
        slot = 0;
        // Takes the slot with the lowest stamp. Unused slots have stamp 0 and are therefore filled
        // before a live canvas is evicted.
        for (u32 i = 1; i < CANVAS_RECORDS; ++i)
            if (g_font.current[i].stamp < g_font.current[slot].stamp) slot = (int)i;
        CanvasRecord* fresh = &g_font.current[slot];
        if (!ensure_glyphs(fresh)) return;
        fresh->buffer = canvas;
        fresh->count = 0;
        g_font.previous[slot].buffer = 0;
        g_font.previous[slot].count = 0;
    }
    CanvasRecord* r = &g_font.current[slot];
    if (!ensure_glyphs(r)) return;
    GlyphRecord* target = nullptr;
    // One step of x is two canvas bytes. With stride 256, x 20 and y 10 give 2600, which splits
    // back into row 10 and column 40.
    u32 position = (u32)y * stride + 2u * (u32)x;
    r->stamp = ++g_font.stamp;
    // Recorded positions only make sense with the stride they were computed from, so a new stride
    // drops the text.
    if (r->stride != stride) {
        r->stride = stride;
        r->count = 0;
    } else if (r->count > 0 && !canvas_shows(*r, r->glyphs[0])) {
        // The canvas was cleared or redrawn: the old text stays recognisable as the previous one.
        CanvasRecord* p = &g_font.previous[slot];
        if (ensure_glyphs(p)) {
            p->buffer = r->buffer;
            p->stride = r->stride;
            p->count = r->count;
            memcpy(p->glyphs, r->glyphs, sizeof(GlyphRecord) * r->count);
        }
        r->count = 0;
    } else {
        // A glyph drawn again at the same position replaces its record, so repeated drawing does
        // not fill the array.
        for (u32 i = 0; i < r->count; ++i)
            if (r->glyphs[i].position == position) {
                target = &r->glyphs[i];
                break;
            }
    }
    if (!target) {
        if (r->count >= CANVAS_GLYPHS) return;
        target = &r->glyphs[r->count++];
    }
    target->position = position;
    target->width = (u16)width;
    target->height = (u16)height;
    target->glyph = (u16)glyph;
    target->code = g_font.glyph_code[glyph];
    target->colour = (u8)colour;
    // Clears what a larger glyph may have left behind in a reused record.
    memset(target->pixels, 0, sizeof target->pixels);
    memcpy(target->pixels, g_ram + src, bytes);
}

// The next font_init decides afresh. The mutex stays held through font_redraw_reset, because the
// redraw uses its face and glyph cache under the same mutex.
void font_reset() {
    std::lock_guard<std::mutex> lock(g_font_mutex);
    g_font.state = -1;
    g_font.path[0] = 0;
    memset(g_font.glyph_code, 0, sizeof g_font.glyph_code);
    g_font.codes_built = 0;
    g_font.fjf_block = 0;
    g_font.debug = -1;
    for (CanvasRecord* set : {g_font.current, g_font.previous})
        for (u32 i = 0; i < CANVAS_RECORDS; ++i) {
            free(set[i].glyphs);
            free(set[i].picture);
            set[i] = CanvasRecord{};
        }
    g_font.stamp = 0;
    font_redraw_reset();
}
