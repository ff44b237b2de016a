// GS recordings: a snapshot of the GS, VIF1 and VU1 state, then every block and tag the DMA
// controller hands VIF1 and the GIF, and every picture end; and their replay without the game.
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/gpu.h"
#include "gs/frame.h"
#include "gs/gif.h"
#include "gs/gs_regs.h"
#include "gs/gs_replay.h"
#include "gs/gs_thread.h"
#include "gs/local_memory.h"
#include "gs/prim.h"
#include "gs/transfer.h"
#include "platform/platform.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "vu/vif.h"
#include "vu/vu.h"
#include "vu/vu_state.h"

namespace {

const char k_magic[16] = "kvoran gsrec 1";  // 14 characters and two zero bytes
const u32 k_display_regs[5] = {0x12000000, 0x12000070, 0x12000080, 0x12000090, 0x120000A0};
// The pending IMAGE buffer never holds more (gs_image_append's limit).
constexpr u32 k_max_pending = 0x40000000;

struct Recorder {
    int state = -1;  // -1 not configured, 0 off, 1 waiting for the start, 2 recording
    u32 from = 9000;
    u32 pictures = 150;
    u32 recorded;
    FILE* file;
    const char* path;
};
Recorder g_rec;

bool write_all(FILE* f, const void* data, size_t bytes) { return bytes == 0 || fwrite(data, 1, bytes, f) == bytes; }
bool read_all(FILE* f, void* data, size_t bytes) { return bytes == 0 || fread(data, 1, bytes, f) == bytes; }

// Zeros up to `offset`: a part that its writer left short keeps the file's layout.
bool pad_to(FILE* f, long offset) {
    static const u8 zeros[4096] = {};
    long at = ftell(f);
    if (at < 0 || at > offset) return false;
    while (at < offset) {
        size_t n = (size_t)(offset - at) < sizeof zeros ? (size_t)(offset - at) : sizeof zeros;
        if (!write_all(f, zeros, n)) return false;
        at += (long)n;
    }
    return true;
}

// A register file that primitive assembly and the transfers can run on.
bool registers_possible(const GsRegisterFile& r) {
    return r.queue_count >= 0 && r.queue_count <= 3 && (r.transfer_active == 0 || r.transfer_active == 1) &&
           r.dsax < 2048 && r.dsay < 2048 && r.rrw < 4096 && r.rrh < 4096 && (u64)r.transfer_pixels <= (u64)r.rrw * r.rrh;
}

bool gif_path_possible(const GifPathState& p) {
    u32 nreg = (u32)(p.tag >> 60);
    if (nreg == 0) nreg = 16;
    return p.loops >= 0 && p.loops <= 0x7FFF && p.reg_index >= 0 && (u32)p.reg_index < nreg;
}

void stop_recording(const char* why) {
    if (g_rec.file) fclose(g_rec.file);
    g_rec.file = nullptr;
    g_rec.state = 0;
    log_line("gsrec", "%s", why);
}

double now_ms() { return (double)platform::monotonic_ns() / 1e6; }

// FNV-1a over bytes.
KV_INLINE u64 fold(u64 h, const void* data, size_t bytes) {
    const u8* p = (const u8*)data;
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

}  // namespace

int gs_state_io(FILE* f, int write) {
    if (write) {
        GsImageBuffer& img = g_gs_image;
        bool ok = write_all(f, &g_gs_regs, sizeof g_gs_regs) && write_all(f, g_gs_local, GS_LOCAL_BYTES) &&
                  write_all(f, g_gs_page_counters, sizeof g_gs_page_counters) &&
                  write_all(f, g_gs_render_target_pages, sizeof g_gs_render_target_pages) &&
                  write_all(f, g_gif_paths, sizeof g_gif_paths) && write_all(f, &g_gif_current_path, 4) &&
                  write_all(f, &img.length, 4) && write_all(f, &img.expected, 4) && write_all(f, img.data, img.length);
        return ok ? 0 : -1;
    }
    // Read into place only what has been checked; local memory and the counters can hold anything.
    GsRegisterFile regs;
    GifPathState paths[3];
    u32 path, length, expected;
    if (!read_all(f, &regs, sizeof regs)) return -1;
    if (!registers_possible(regs)) return -2;
    if (!read_all(f, g_gs_local, GS_LOCAL_BYTES) || !read_all(f, g_gs_page_counters, sizeof g_gs_page_counters) ||
        !read_all(f, g_gs_render_target_pages, sizeof g_gs_render_target_pages) || !read_all(f, paths, sizeof paths) ||
        !read_all(f, &path, 4) || !read_all(f, &length, 4) || !read_all(f, &expected, 4))
        return -1;
    for (const GifPathState& p : paths)
        if (!gif_path_possible(p)) return -2;
    if (path > 3 || length > k_max_pending) return -2;
    // A length beyond the end of the file is a short read, found before memory is taken for it.
    long at = ftell(f);
    if (at >= 0 && fseek(f, 0, SEEK_END) == 0) {
        long end = ftell(f);
        if (fseek(f, at, SEEK_SET) != 0 || end < at || (u64)(end - at) < length) return -1;
    }
    GsImageBuffer& img = g_gs_image;
    if (length > img.capacity) {
        u8* grown = (u8*)realloc(img.data, length);
        if (!grown) return -1;
        img.data = grown;
        img.capacity = length;
    }
    if (!read_all(f, img.data, length)) return -1;
    img.length = length;
    img.expected = expected;
    g_gs_regs = regs;
    memcpy(g_gif_paths, paths, sizeof paths);
    g_gif_current_path = path;
    ++g_gs_write_generation;  // the texture lookup's fast cache must look again
    return 0;
}

void gsrec_record(u32 type, const void* data, u32 length) {
    if (!g_rec.file) return;
    static const u8 zeros[16] = {};
    u32 header[4] = {type, length, 0, 0};
    if (!write_all(g_rec.file, header, 16) || !write_all(g_rec.file, data, length) ||
        !write_all(g_rec.file, zeros, (16 - length % 16) % 16))
        stop_recording("recording stopped: the file cannot be written");
}

void gsrec_capture(u32 channel, u32 is_tag, const u8* data, u32 length) {
    if (g_rec.state != 2 || !data) return;
    if (is_tag) {
        if (channel == 1) gsrec_record(GSREC_VIF1_TAG, data, 8);
    } else if (channel == 1) {
        gsrec_record(GSREC_VIF1, data, length);
    } else if (channel == 2) {
        gsrec_record(GSREC_GIF, data, length);
    }
}

void gsrec_reset() {
    if (g_rec.file) fclose(g_rec.file);
    g_rec = Recorder{};
}

void gsrec_tick() {
    Recorder& r = g_rec;
    if (r.state < 0) {
        r.path = getenv("KVORAN_GSREC");
        r.state = r.path && *r.path ? 1 : 0;
        if (const char* v = getenv("KVORAN_GSREC_FROM")) r.from = (u32)atoi(v);
        if (const char* v = getenv("KVORAN_GSREC_FRAMES")) r.pictures = (u32)atoi(v);
    }
    if (r.state == 1) {
        if (vblank_count() < r.from) return;
        r.file = fopen(r.path, "wb");
        if (!r.file) {
            r.state = 0;
            return;
        }
        // Each part has its fixed size whatever its writer managed.
        long gs_end = 16 + (long)GSREC_GS_STATE_BYTES + (long)g_gs_image.length;
        bool ok = write_all(r.file, k_magic, 16) && gs_state_io(r.file, 1) == 0 && pad_to(r.file, gs_end);
        if (ok) {
            vif1_state_io(r.file, 1);
            ok = pad_to(r.file, gs_end + GSREC_VIF1_BYTES);
        }
        if (ok) {
            vu1_state_io(r.file, 1);
            ok = pad_to(r.file, gs_end + GSREC_VIF1_BYTES + GSREC_VU1_BYTES);
        }
        if (!ok) {
            stop_recording("recording stopped: the file cannot be written");
            return;
        }
        r.state = 2;
        log_line("gsrec", "recording %u pictures from vertical blank %u", r.pictures, vblank_count());
        return;
    }
    if (r.state != 2) return;
    u64 display[5];
    for (int i = 0; i < 5; ++i) display[i] = gs_priv_read(k_display_regs[i]);
    gsrec_record(GSREC_PICTURE, display, sizeof display);
    if (r.state != 2) return;
    if (++r.recorded >= r.pictures) {
        fclose(r.file);
        r.file = nullptr;
        r.state = 0;
        log_line("gsrec", "recording done");
    }
}

u64 gs_frame_hash(u64 h, const FrameRecord* f) {
    u8 previous[sizeof(DrawEntry)];
    for (u32 i = 0; i < f->draw_count; ++i) {
        const DrawEntry& e = f->draws[i];
        DrawEntry masked = e;
        masked.first_vertex = masked.vertex_count = 0;
        if (i == 0 || memcmp(&masked, previous, sizeof masked) != 0) h = fold(h, &masked, sizeof masked);
        memcpy(previous, &masked, sizeof masked);
        u64 first = e.first_vertex, count = e.vertex_count;
        if (first > f->vertex_count) first = f->vertex_count;
        if (count > f->vertex_count - first) count = f->vertex_count - first;
        h = fold(h, f->vertices + first, count * sizeof(DrawVertex));
    }
    for (u32 i = 0; i < f->upload_count; ++i) {
        const TextureUpload& u = f->uploads[i];
        const u32 head[3] = {u.slot, u.width, u.height};
        h = fold(h, head, sizeof head);
        u64 texels = (u64)u.width * u.height;
        if (u.sub_width) {
            const u32 sub[5] = {u.sub_x, u.sub_y, u.sub_width, u.sub_height, u.fill};
            h = fold(h, sub, sizeof sub);
            texels = (u64)u.sub_width * u.sub_height;
        }
        if (u.pixels) h = fold(h, u.pixels, texels * 4);
    }
    return fold(h, f->released, (size_t)f->released_count * 4);
}

void gsrec_frame_ppm(const char* folder, u32 number) {
    static u32* picture;
    if (!picture) {
        picture = (u32*)malloc(64u << 20);
        if (!picture) {
            log_line("gsrec", "no memory for the replay's pictures");
            return;
        }
    }
    int w = 0, h = 0;
    const char* present = getenv("KVORAN_SHOT_PRESENT");
    if (present && sscanf(present, "%dx%d", &w, &h) == 2 && w >= 1 && w <= 4096 && h >= 1 && h <= 4096) {
        gpu_read_present(picture, w, h);
    } else {
        gpu_read_display(picture, 1024, 1024, &w, &h);
        w = w < 0 ? 0 : w > 1024 ? 1024 : w;
        h = h < 0 ? 0 : h > 1024 ? 1024 : h;
    }
    if (w == 0 || h == 0) return;  // nothing on display
    char path[1200];
    snprintf(path, sizeof path, "%s/frame_%04u.ppm", folder, number);
    FILE* f = fopen(path, "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    u8* row = (u8*)malloc((size_t)w * 3);
    for (int y = 0; row && y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            u32 p = picture[(size_t)y * w + x];
            row[x * 3] = (u8)p;
            row[x * 3 + 1] = (u8)(p >> 8);
            row[x * 3 + 2] = (u8)(p >> 16);
        }
        fwrite(row, 1, (size_t)w * 3, f);
    }
    free(row);
    fclose(f);
}

int gs_replay(const char* path, int warm_up) {
    FILE* f = fopen(path, "rb");
    char magic[16];
    if (!f || fread(magic, 1, 16, f) != 16 || memcmp(magic, k_magic, 16) != 0) {
        fprintf(stderr, "%s: not a GS recording\n", path);
        if (f) fclose(f);
        return 1;
    }
    g_gpu_path = 1;
    const char* shots = getenv("KVORAN_REPLAY_SHOTS");
    if (shots && !*shots) shots = nullptr;
    int every = 10;
    if (const char* v = getenv("KVORAN_REPLAY_EVERY")) every = atoi(v) > 0 ? atoi(v) : 1;
    if (shots && (!SDL_InitSubSystem(SDL_INIT_VIDEO) || gpu_init(nullptr) != 0)) {
        fprintf(stderr, "no GPU for KVORAN_REPLAY_SHOTS\n");
        fclose(f);
        return 1;
    }
    if (shots) platform::make_folder(shots);
    u32 warm = warm_up > 0 ? (u32)warm_up : 0;

    gs_tables_ready();
    int state = gs_state_io(f, 0);
    if (state == -2) {
        fprintf(stderr, "%s: not a GS recording\n", path);
        fclose(f);
        return 1;
    }
    // The VIF1 and VU1 parts have fixed sizes: the records start after them whatever their
    // readers took.
    long records_at = 16 + (long)GSREC_GS_STATE_BYTES + (long)g_gs_image.length + GSREC_VIF1_BYTES + GSREC_VU1_BYTES;
    long gs_end = records_at - GSREC_VIF1_BYTES - GSREC_VU1_BYTES;
    bool ok = state == 0 && fseek(f, gs_end, SEEK_SET) == 0;
    if (ok) {
        vif1_state_io(f, 0);
        ok = fseek(f, gs_end + GSREC_VIF1_BYTES, SEEK_SET) == 0;
    }
    if (ok) {
        vu1_state_io(f, 0);
        ok = fseek(f, 0, SEEK_END) == 0;
    }
    long size = ok ? ftell(f) : -1;
    if (size < records_at || fseek(f, records_at, SEEK_SET) != 0) {
        fclose(f);
        fprintf(stderr, "%s: cannot read\n", path);
        return 1;
    }
    // Records are read one at a time into one buffer, grown to the largest record: the file
    // itself can be far larger than any record.
    u64 length = (u64)(size - records_at);
    u8* data = nullptr;
    u64 capacity = 0;

    double t0 = now_ms(), t1 = t0, drain = 0.0;
    u32 pictures = 0, frames = 0, shot = 0, record = 0;
    u64 draws = 0, hash = 0xCBF29CE484222325ull;
    u64 at = 0;
    int status = 0;
    while (at + 16 <= length) {
        u32 header[4];
        if (!read_all(f, header, 16)) break;
        u32 type = header[0], size32 = header[1];
        if (size32 > length - at - 16) break;  // runs past the end of the file
        u64 padded = ((u64)size32 + 15) / 16 * 16;
        if (padded > capacity) {
            host_aligned_free(data);
            capacity = padded;
            data = (u8*)host_aligned_alloc(64, capacity + 64);
            if (!data) {
                log_line("gsrec", "no memory for a record of %u bytes", size32);
                status = 1;
                break;
            }
        }
        // The padding after the last record may be missing.
        u64 body_bytes = at + 16 + padded <= length ? padded : size32;
        if (!read_all(f, data, (size_t)body_bytes)) break;
        const u8* body = data;
        switch (type) {
        case GSREC_VIF1: {
            // The game's VU1 programs end; a record whose programs run on for more pairs than one
            // program may (a crafted file) stops the replay instead of running for minutes.
            g_vu_pair_budget = VU_PAIR_LIMIT;
            vif1_feed(body, size32 / 16);
            bool over = g_vu_pair_budget == 0;
            g_vu_pair_budget = VU_UNBOUNDED;
            if (over) {
                log_line("gsrec", "record %u runs more than %u VU1 instruction pairs: the replay stops", record,
                         VU_PAIR_LIMIT);
                status = 1;
            }
            break;
        }
        case GSREC_GIF: gif_path3(body, size32 / 16); break;
        case GSREC_VIF1_TAG:
            if (size32 >= 8) vif_feed_tag(1, (const u32*)body);
            break;
        case GSREC_PICTURE: {
            if (size32 >= 40) {
                u64 display[5];
                memcpy(display, body, sizeof display);
                for (int i = 0; i < 5; ++i) gs_priv_write(k_display_regs[i], display[i]);
            }
            gs_frame_close_locked();
            double start = now_ms();
            while (FrameRecord* frame = frame_queue_pop()) {
                if (pictures >= warm) {
                    hash = gs_frame_hash(hash, frame);
                    ++frames;
                    draws += frame->draw_count;
                }
                if (shots) {
                    gpu_upload_frame(frame);
                    gpu_draw_frame(frame, nullptr);
                    if (shot % (u32)every == 0) gsrec_frame_ppm(shots, shot);
                    ++shot;
                }
                frame_record_free(frame);
            }
            if (pictures >= warm) drain += now_ms() - start;
            if (++pictures == warm) t1 = now_ms();
            break;
        }
        default: break;
        }
        if (status != 0) break;
        at += 16 + padded;
        ++record;
    }
    fclose(f);
    host_aligned_free(data);
    double t_end = now_ms();
    printf("%u pictures shown (%u timed): %u frames, %llu draws, %.3f ms per frame, all %.0f ms, hash %016llx\n", pictures,
           pictures > warm ? pictures - warm : 0, frames, (unsigned long long)draws,
           frames ? (t_end - t1 - drain) / frames : 0.0, t_end - t0, (unsigned long long)hash);
    fflush(stdout);
    return status;
}
