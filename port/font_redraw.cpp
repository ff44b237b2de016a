// High-resolution font: a PSMT8 texture is recognised as a recorded text canvas by rebuilding
// the canvas from its glyph blits, then the text is drawn again with FreeType at four times
// the size, in the same palette rows, with an outline.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "port/font.h"
#include "port/font_internal.h"
#include "port/port_internal.h"
#include "runtime/log.h"

namespace {

// Tied to the shift by 22 in cache_entry, which leaves 10 bits of the hash and so an index from 0
// to 1023. Change both together.
constexpr u32 CACHE_ENTRIES = 1024;
constexpr s32 MARGIN = 5;       // bitmap border, and the outline's radius
constexpr s32 BOX_MARGIN = 48;  // room around each glyph cell in the redrawn box
constexpr s32 SCALE = 4;

// One drawn character for one cell width. left and top place the bitmap, border included, relative
// to the cell's corner in enlarged pixels. A null coverage means that the font could not supply
// the glyph, and redraw then uses the game's own pixels.
struct GlyphCacheEntry {
    u32 key;  // width << 16 | code; 0 empty
    s32 left, top;
    s32 w, h;
    u8* coverage;  // w * h, the glyph at (MARGIN, MARGIN)
    u8* outline;
};

struct Disc {
    s8 dx, dy;
};

struct Redraw {
    s32 face_state;  // -1 not tried, 0 failed, 1 open
    FT_Library library;
    FT_Face face;
    GlyphCacheEntry cache[CACHE_ENTRIES];
    // A disc of radius 5 holds exactly 81 whole-number points, so a larger MARGIN needs a larger
    // array.
    Disc disc[81];
    s32 disc_count;
};
Redraw g_redraw = {-1, nullptr, nullptr, {}, {}, 0};

int font_face_open() {
    if (g_redraw.face_state >= 0) return g_redraw.face_state;
    // Set before anything can fail, so a failure sticks and is not tried again for each texture.
    // Only font_redraw_reset clears it.
    g_redraw.face_state = 0;
    if (FT_Init_FreeType(&g_redraw.library) != 0) {
        log_line("font", "FreeType cannot read %s", g_font.path);
        return 0;
    }
    if (FT_New_Face(g_redraw.library, g_font.path, 0, &g_redraw.face) != 0) {
        log_line("font", "FreeType cannot read %s", g_font.path);
        g_redraw.face = nullptr;
        return 0;
    }
    FT_Face face = g_redraw.face;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    // Capitals about 68 pixels high: a glyph cell at four times the game's size.
    int size = 70;
    // Measures an H at 100 pixels and scales from that: a height of 72 gives 6800 / 72 + 0.5, so
    // size 94, where the H is about 68 pixels high. Metrics are in 64ths of a pixel. If the
    // measurement fails, size 70 stays.
    if (FT_Set_Pixel_Sizes(face, 0, 100) == 0 && FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) == 0) {
        long height = face->glyph->metrics.height / 64;
        if (height >= 1) size = (int)(6800.0 / (double)height + 0.5);
    }
    FT_Set_Pixel_Sizes(face, 0, (FT_UInt)size);
    g_redraw.disc_count = 0;
    for (int dy = -MARGIN; dy <= MARGIN; ++dy)
        for (int dx = -MARGIN; dx <= MARGIN; ++dx)
            if (dx * dx + dy * dy <= MARGIN * MARGIN) g_redraw.disc[g_redraw.disc_count++] = {(s8)dx, (s8)dy};
    g_redraw.face_state = 1;
    return 1;
}

// Replaces whatever the slot held. The key is stored before the steps that can fail, so a
// character the font lacks is remembered as lacking instead of being looked up on each use.
void fill_cache_entry(GlyphCacheEntry* e, u32 key, u32 width, u32 code) {
    free(e->coverage);
    free(e->outline);
    *e = GlyphCacheEntry{};
    e->key = key;
    FT_Face face = g_redraw.face;
    // FreeType returns index 0 for a character the font does not have. Code 0, a glyph missing
    // from the game's tables, takes the same way out.
    FT_UInt index = code ? FT_Get_Char_Index(face, code) : 0;
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return;
    long advance = face->glyph->advance.x / 64;
    // Leaves two game pixels of the cell free. A cell of 14 gives (14 - 2) * 4 = 48, so an advance
    // of 60 is squeezed by 52428 in 16.16 fixed point, about 0.8, in width only.
    long target = ((long)width - 2) * SCALE;
    FT_Fixed scale = 0x10000;
    // A glyph wider than its cell is squeezed to fit.
    if (advance > target && advance > 0 && target > 0) scale = (FT_Fixed)((target << 16) / advance);
    FT_Matrix m = {scale, 0, 0, 0x10000};
    FT_Set_Transform(face, &m, nullptr);
    // The glyph is loaded a second time because FreeType applies the transform while loading. The
    // transform is then cleared, as the face is shared by all later glyphs.
    FT_Error error = FT_Load_Glyph(face, index, FT_LOAD_RENDER);
    FT_Set_Transform(face, nullptr, nullptr);
    if (error != 0) return;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    // The border on all sides gives the disc room: from any pixel inside it, a step of up to
    // MARGIN stays within the bitmap, so the outline loop needs no bounds checks.
    s32 w = (s32)bm.width + 2 * MARGIN, h = (s32)bm.rows + 2 * MARGIN;
    u8* coverage = (u8*)calloc((size_t)w * h, 1);
    u8* outline = (u8*)calloc((size_t)w * h, 1);
    if (!coverage || !outline) {
        free(coverage);
        free(outline);
        return;
    }
    // Copied row by row because the pitch may be larger than the width and the target rows are
    // wider by the border.
    for (u32 row = 0; row < bm.rows; ++row) {
        const u8* src = bm.pitch >= 0 ? bm.buffer + (size_t)row * bm.pitch
                                      : bm.buffer + (size_t)(bm.rows - 1 - row) * (size_t)(-bm.pitch);
        memcpy(coverage + (size_t)(row + MARGIN) * w + MARGIN, src, bm.width);
    }
    // The outline: the coverage widened by a disc; pixels deep inside add nothing.
    for (s32 y = MARGIN; y < h - MARGIN; ++y)
        for (s32 x = MARGIN; x < w - MARGIN; ++x) {
            u8 v = coverage[y * w + x];
            if (!v) continue;
            // A fully covered pixel with four fully covered neighbours is skipped, which spares
            // the 81 writes for most of a thick stroke.
            if (v == 255 && coverage[y * w + x - 1] == 255 && coverage[y * w + x + 1] == 255 &&
                coverage[(y - 1) * w + x] == 255 && coverage[(y + 1) * w + x] == 255)
                continue;
            for (s32 i = 0; i < g_redraw.disc_count; ++i) {
                // Keeps the strongest coverage within reach, so the soft edge of a glyph gives a
                // soft edge to its outline.
                u8* o = &outline[(y + g_redraw.disc[i].dy) * w + x + g_redraw.disc[i].dx];
                if (*o < v) *o = v;
            }
        }
    // Centres the advance in the enlarged cell: a width of 14 is 56 pixels, and an advance of 48
    // leaves 4 on the left. The bearing is added, and the border is taken off because the bitmap
    // includes it.
    e->left = (s32)(((s32)width * SCALE - (s32)(slot->advance.x >> 6)) / 2) + slot->bitmap_left - MARGIN;
    // With the border of 5 added, the baseline lies 74 pixels below the cell's top. A capital 68
    // high therefore covers rows 6 to 73 of the cell.
    e->top = 69 - slot->bitmap_top;
    e->w = w;
    e->h = h;
    e->coverage = coverage;
    e->outline = outline;
}

// Each key has a single slot, and a colliding key overwrites it, so the returned entry holds only
// until the next call. Recorded widths are above zero, so a real key never equals the 0 of an
// empty slot.
GlyphCacheEntry* cache_entry(u32 width, u32 code) {
    u32 key = width << 16 | code;
    GlyphCacheEntry* e = &g_redraw.cache[(u32)(key * 0x9E3779B1u) >> 22];
    if (e->key != key) fill_cache_entry(e, key, width, code);
    return e;
}

KV_INLINE u32 glyph_pixel(const GlyphRecord& g, u32 j, u32 k) {
    // Must unpack pixels exactly as the function of the same name in font.cpp does; otherwise the
    // rebuilt canvas would not match the texture.
    u32 index = j * (g.width / 2u) + k / 2;
    if (index >= (u32)g.width * g.height / 2) return 0;
    return (g.pixels[index] >> ((k & 1) * 4)) & 15;
}

// Has to pass before font_canvas_fill, which writes without bounds checks. The texture may be
// wider than the canvas, but each glyph must end within the canvas's own stride. Unused records
// fail on their zero count.
bool font_canvas_fits(const CanvasRecord& r, u32 width, u32 height) {
    if (r.count == 0 || r.stride == 0 || width < r.stride) return false;
    for (u32 i = 0; i < r.count; ++i) {
        const GlyphRecord& g = r.glyphs[i];
        // In 64 bits: at stride 1 a row near 2^32 plus the glyph's height would wrap to a row
        // inside the texture, and the fill below would write 4 GiB rows past its buffer.
        if (g.position % r.stride + g.width > r.stride || (u64)(g.position / r.stride) + g.height > height) return false;
    }
    return true;
}

// Replays the glyphs in recorded order, so where two overlap the later one's set pixels win.
// Columns beyond the stride stay 0 and are left out of the comparisons.
void font_canvas_fill(const CanvasRecord& r, u8* buffer, u32 width, u32 height) {
    memset(buffer, 0, (size_t)width * height);
    for (u32 i = 0; i < r.count; ++i) {
        const GlyphRecord& g = r.glyphs[i];
        u32 column = g.position % r.stride, row = g.position / r.stride;
        for (u32 j = 0; j < g.height; ++j)
            for (u32 k = 0; k < g.width; ++k) {
                u32 v = glyph_pixel(g, j, k);
                if (v) buffer[column + k + (size_t)width * (row + j)] = (u8)(g.colour * 16 + v);
            }
    }
}

// Reads row_length bytes of each row and skips the rest, so anything beside the canvas has no
// influence. A match is only a hint, which rows_equal confirms byte by byte.
u64 font_canvas_hash(const u8* pixels, u32 row_step, u32 rows, u32 row_length) {
    u64 h = row_length ^ 0x9E3779B97F4A7C15ull;
    for (u32 y = 0; y < rows; ++y) {
        const u8* p = pixels + (size_t)y * row_step;
        u32 x = 0;
        for (; x + 8 <= row_length; x += 8) {
            u64 word;
            memcpy(&word, p + x, 8);
            h ^= word;
            h *= 0xFF51AFD7ED558CCDull;
            h ^= h >> 29;
        }
        for (; x < row_length; ++x) {
            h ^= p[x];
            h *= 0x100000001B3ull;
        }
    }
    return h;
}

// Tells whether the cached hash and picture still belong to the record. The palette is left out on
// purpose, as the picture holds indices. Anything new that changes the drawing must enter this
// key, or an old picture would be reused.
u64 font_text_key(const CanvasRecord& r, u32 width, u32 height) {
    u64 k = (u64)width ^ ((u64)height << 20) ^ ((u64)r.stride << 40) ^ 0x14650FB0739D0383ull;
    for (u32 i = 0; i < r.count; ++i) {
        const GlyphRecord& g = r.glyphs[i];
        k ^= ((u64)g.glyph << 24) ^ ((u64)g.colour << 40) ^ (u64)g.position ^ ((u64)g.width << 48);
        k *= 0x100000001B3ull;
    }
    return k;
}

// Keeps the stronger of two overlapping levels along with its colour. On a tie the glyph drawn
// first stays.
KV_INLINE void raise(u8* level, u8* colour_layer, size_t i, u8 v, u8 colour) {
    if (v > level[i]) {
        level[i] = v;
        colour_layer[i] = colour;
    }
}

// Draws the record's text at four times the size into its picture: one palette index per
// pixel of the box around the glyphs.
bool redraw(CanvasRecord* r, u32 height) {
    s32 x0 = 0x7FFFFFFF, y0 = 0x7FFFFFFF, x1 = -0x7FFFFFFF, y1 = -0x7FFFFFFF;
    for (u32 i = 0; i < r->count; ++i) {
        const GlyphRecord& g = r->glyphs[i];
        s32 c = (s32)(g.position % r->stride), row = (s32)(g.position / r->stride);
        // The box grows by 48 pixels around each cell: a glyph at column 40 with width 14 reaches
        // from 4 * 40 - 48 = 112 to 4 * 54 + 48 = 264. It is then cut to the enlarged canvas.
        if (SCALE * c - BOX_MARGIN < x0) x0 = SCALE * c - BOX_MARGIN;
        if (SCALE * row - BOX_MARGIN < y0) y0 = SCALE * row - BOX_MARGIN;
        if (SCALE * (c + g.width) + BOX_MARGIN > x1) x1 = SCALE * (c + g.width) + BOX_MARGIN;
        if (SCALE * (row + g.height) + BOX_MARGIN > y1) y1 = SCALE * (row + g.height) + BOX_MARGIN;
    }
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > SCALE * (s32)r->stride) x1 = SCALE * (s32)r->stride;
    if (y1 > SCALE * (s32)height) y1 = SCALE * (s32)height;
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    s32 bw = x1 - x0, bh = y1 - y0;
    size_t n = (size_t)bw * bh;
    // One zeroed block holds six layers of n bytes, so there is a single allocation to check and
    // free. An empty box still asks for one byte, since a null result counts as failure.
    u8* layers = (u8*)calloc(n ? 6 * n : 1, 1);
    if (!layers) return false;
    u8 *coverage = layers, *coverage_colour = layers + n, *disc_level = layers + 2 * n, *outline = layers + 3 * n,
       *outline_colour = layers + 4 * n, *picture = layers + 5 * n;

    for (u32 i = 0; i < r->count; ++i) {
        const GlyphRecord& g = r->glyphs[i];
        s32 ox = SCALE * (s32)(g.position % r->stride) - x0, oy = SCALE * (s32)(g.position / r->stride) - y0;
        const GlyphCacheEntry* e = cache_entry(g.width, g.code);
        if (e->coverage) {
            for (s32 row = 0; row < e->h; ++row) {
                s32 py = oy + e->top + row;
                if (py < 0 || py >= bh) continue;
                for (s32 col = 0; col < e->w; ++col) {
                    s32 px = ox + e->left + col;
                    if (px < 0 || px >= bw) continue;
                    size_t at = (size_t)py * bw + px;
                    raise(coverage, coverage_colour, at, e->coverage[row * e->w + col], g.colour);
                    raise(outline, outline_colour, at, e->outline[row * e->w + col], g.colour);
                }
            }
        } else {
            // No glyph in the font: the game's own, in blocks of 4 by 4.
            for (u32 j = 0; j < g.height; ++j)
                for (u32 k = 0; k < g.width; ++k) {
                    u8 v = (u8)glyph_pixel(g, j, k);
                    if (!v) continue;
                    for (s32 dy = 0; dy < SCALE; ++dy) {
                        s32 py = oy + SCALE * (s32)j + dy;
                        if (py < 0 || py >= bh) continue;
                        for (s32 dx = 0; dx < SCALE; ++dx) {
                            s32 px = ox + SCALE * (s32)k + dx;
                            // This layer takes the game's own 4-bit levels, not 8-bit coverage,
                            // and so the final pass uses them unscaled.
                            if (px >= 0 && px < bw) raise(disc_level, coverage_colour, (size_t)py * bw + px, v, g.colour);
                        }
                    }
                }
        }
    }
    // The game's own pixels come first, then the font's glyph, then the outline. An outline
    // therefore never covers a neighbouring letter.
    for (size_t i = 0; i < n; ++i) {
        u8 v = disc_level[i], a = coverage[i], o = outline[i];
        if (v) {
            picture[i] = (u8)(coverage_colour[i] * 16 + v);
        } else if (a) {
            // Maps coverage 1 to 255 onto levels 3 to 15 of the glyph's palette row: 1 gives 0 +
            // 3, and 255 gives 12 + 3.
            picture[i] = (u8)(coverage_colour[i] * 16 + ((a * 12 + 127) / 255 + 3));
        } else if (o) {
            // The outline gets levels 1 to 3. A strength of 43 still gives (129 + 127) / 255 = 1,
            // while 42 gives 0 and becomes background.
            u32 level = (o * 3u + 127) / 255;
            picture[i] = level ? (u8)(outline_colour[i] * 16 + level) : 0;
        } else {
            picture[i] = 0;
        }
    }
    // Only the finished layer is kept, a sixth of the working memory. The old picture is freed
    // after this copy succeeds, so a failure leaves the record as it was.
    u8* kept = (u8*)malloc(n ? n : 1);
    if (!kept) {
        free(layers);
        return false;
    }
    memcpy(kept, picture, n);
    free(layers);
    free(r->picture);
    r->picture = kept;
    r->x0 = x0;
    r->y0 = y0;
    r->x1 = x1;
    r->y1 = y1;
    return true;
}

u32* build_output(const CanvasRecord& r, const u8* texels, u32 width, u32 height, const u32* palette, u32 rect[4],
                  u32* background) {
    s32 bw = r.x1 - r.x0, bh = r.y1 - r.y0;
    *background = palette[0];
    // A texture exactly as wide as the canvas has nothing beside it, so the box alone is returned
    // with its place in rect. A wider one needs the whole enlarged picture.
    if (width == r.stride) {
        u32* out = (u32*)malloc((size_t)(bw ? bw : 1) * (bh ? bh : 1) * 4);
        if (!out) return nullptr;
        // Colours are applied here and not in redraw, so the same text under another palette
        // reuses the kept picture.
        for (size_t i = 0; i < (size_t)bw * bh; ++i) out[i] = palette[r.picture[i]];
        rect[0] = (u32)r.x0;
        rect[1] = (u32)r.y0;
        rect[2] = (u32)bw;
        rect[3] = (u32)bh;
        return out;
    }
    u32 W = SCALE * width, H = SCALE * height, canvas_w = SCALE * r.stride;
    u32* out = (u32*)malloc((size_t)W * H * 4);
    if (!out) return nullptr;
    for (u32 y = 0; y < H; ++y) {
        u32* line = out + (size_t)y * W;
        bool box_row = (s32)y >= r.y0 && (s32)y < r.y1;
        for (u32 x = 0; x < canvas_w; ++x) {
            bool in_box = box_row && (s32)x >= r.x0 && (s32)x < r.x1;
            line[x] = in_box ? palette[r.picture[(size_t)(y - r.y0) * bw + (x - r.x0)]] : palette[0];
        }
        // Whatever the texture holds beside the canvas, four times larger.
        const u8* src = texels + (size_t)(y / SCALE) * width;
        for (u32 x = canvas_w; x < W; ++x) line[x] = palette[src[x / SCALE]];
    }
    // A zero rect width tells the caller that the result is the whole picture.
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    return out;
}

// Remembers the texture's hash per stride during one call, because the hash depends on how much of
// each row is read and many canvases may share a stride.
struct TextureHashes {
    u32 stride[4];
    u64 hash[4];
    u32 count;
};

u64 texture_hash(TextureHashes* t, const u8* texels, u32 width, u32 height, u32 stride) {
    for (u32 i = 0; i < t->count; ++i)
        if (t->stride[i] == stride) return t->hash[i];
    u64 h = font_canvas_hash(texels, width, height, stride);
    // Once four strides are stored, a further one overwrites the last entry; that costs a repeated
    // hash at worst.
    u32 slot = t->count < 4 ? t->count++ : 3;
    t->stride[slot] = stride;
    t->hash[slot] = h;
    return h;
}

u32 differing_texels(const u8* a, const u8* b, u32 width, u32 height, u32 stride) {
    u32 n = 0;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < stride; ++x) n += a[(size_t)y * width + x] != b[(size_t)y * width + x];
    return n;
}

bool rows_equal(const u8* a, const u8* b, u32 width, u32 height, u32 stride) {
    for (u32 y = 0; y < height; ++y)
        if (memcmp(a + (size_t)y * width, b + (size_t)y * width, stride) != 0) return false;
    return true;
}

}  // namespace

// Tests the records from cheap to costly: does it fit, do the hashes agree, are the bytes equal.
// The first full match is drawn or taken from its kept picture. The caller owns the result, and
// the output sizes are written only on success.
u32* font_text_redraw(const u8* texels, u32 width, u32 height, const u32* palette, u32* out_width, u32* out_height,
                      u32 rect[4], u32* background) {
    if (!font_enabled() || !texels || !palette || width == 0 || height == 0 || width > 4096 || height > 4096)
        return nullptr;
    // Taken after font_enabled, which may lock the init mutex, and held to the end because the
    // records, the face and the glyph cache are all used below.
    std::lock_guard<std::mutex> lock(g_font_mutex);
    if (font_face_open() != 1) return nullptr;
    u8* work = (u8*)malloc((size_t)width * height);
    if (!work) return nullptr;
    bool debug = font_debug_on();
    TextureHashes hashes{};
    u32* out = nullptr;
    // The previous texts come second: a texture may still show what the game has since cleared
    // from the canvas.
    for (CanvasRecord* set : {g_font.current, g_font.previous}) {
        for (u32 i = 0; i < CANVAS_RECORDS && !out; ++i) {
            CanvasRecord* r = &set[i];
            bool fits = font_canvas_fits(*r, width, height);
            if (debug && r->count)
                log_line("font", "texture %ux%u vs canvas %08X stride %u, %u glyphs: %s", width, height, r->buffer,
                         r->stride, r->count, fits ? "fits" : "doesn't fit");
            if (!fits) continue;
            u64 key = font_text_key(*r, width, height);
            if (key != r->fill_key) {
                font_canvas_fill(*r, work, width, height);
                r->fill_key = key;
                r->canvas_hash = font_canvas_hash(work, width, height, r->stride);
            }
            if (texture_hash(&hashes, texels, width, height, r->stride) != r->canvas_hash) continue;
            // The buffer must be filled again here, because with an unchanged key it was skipped
            // above and may hold another record's canvas.
            font_canvas_fill(*r, work, width, height);
            if (debug) log_line("font", "  %u texels differ", differing_texels(work, texels, width, height, r->stride));
            if (!rows_equal(work, texels, width, height, r->stride)) continue;
            s64 start = platform::monotonic_ns();
            if (debug)
                for (int row = 0; row < 2; ++row) {
                    const u32* p = palette + 16 * row;
                    log_line("font",
                             "palette row %d: %08X %08X %08X %08X %08X %08X %08X %08X %08X %08X %08X %08X %08X %08X "
                             "%08X %08X",
                             row, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12], p[13],
                             p[14], p[15]);
                }
            // The key is stored only after redraw succeeds, so a failed drawing is tried again
            // next time.
            if (!(r->picture && r->redraw_key == key)) {
                if (!redraw(r, height)) continue;
                r->redraw_key = key;
            }
            out = build_output(*r, texels, width, height, palette, rect, background);
            if (out && debug)
                log_line("font", "text of %u glyphs drawn (%ux%u) in %.1f ms", r->count, SCALE * width, SCALE * height,
                         (double)(platform::monotonic_ns() - start) / 1e6);
        }
        if (out) break;
    }
    free(work);
    if (out) {
        *out_width = SCALE * width;
        *out_height = SCALE * height;
    }
    return out;
}

// The caller holds the font mutex. The face is released before the library that owns it, and the
// cache is emptied because its bitmaps belong to the old font. With the state back at -1, the next
// redraw opens whatever path is then chosen.
void font_redraw_reset() {
    for (GlyphCacheEntry& e : g_redraw.cache) {
        free(e.coverage);
        free(e.outline);
        e = GlyphCacheEntry{};
    }
    if (g_redraw.face) FT_Done_Face(g_redraw.face);
    if (g_redraw.library) FT_Done_FreeType(g_redraw.library);
    g_redraw.face = nullptr;
    g_redraw.library = nullptr;
    g_redraw.face_state = -1;
}
