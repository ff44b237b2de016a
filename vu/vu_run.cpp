// The VU run driver: MSCAL, MSCALF and MSCNT run a unit's microprogram to its end, natively
// where a built-in program exists (VU1 only) and in the interpreter otherwise, with the
// subsystem's statistics and its diagnostics (VU1 dump, code snapshots, start recording).
#include <stdlib.h>
#include "platform/platform.h"

#include "gs/run_stats.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"
#include "vu/vu.h"
#include "vu/vu_internal.h"

// Starts or resumes a microprogram and carries it to its end. vu_run sets the pc, lets
// vu1_run_native go as far as it can, and has the interpreter finish from whatever pc the native
// code left; both ways end by committing pending Q and P results. Around this sit counters and
// diagnostics switched on by environment variables. vu1_state_io saves or restores the VU1 state
// and, on a restore, drops what was derived from the old micro memory.
VuRunCounters g_vu_counters;

namespace {

s32 s_env_dump = -1, s_env_snap = -1, s_env_rec = -1;
bool s_dump_done;
u32 s_snap_starts;
u64 s_snap_hashes[4096];
u32 s_snap_count;
FILE* s_rec_file;
u32 s_rec_from = 8000;
u32 s_interp_from[2048];

// A cached value of -1 means not read yet. Presence alone counts, so a variable set to 0 still
// turns the flag on.
s32 env_flag(s32* cached, const char* name) {
    if (*cached < 0) *cached = getenv(name) != nullptr;
    return *cached;
}

void dump_file(const char* path, const void* data, size_t size) {
    FILE* f = fopen(path, "wb");
    if (!f) return;
    fwrite(data, 1, size, f);
    fclose(f);
}

void snapshot_code() {
    ++s_snap_starts;
    // All 2048 pairs are hashed only after a change; clearing the flag keeps the following starts
    // cheap until the next one.
    if (!vu_micro_changed[1]) return;
    vu_micro_changed[1] = 0;
    u64 h = 0x14650FB0739D0383ull;
    for (u32 k = 0; k < 2048; ++k) {
        u64 w;
        memcpy(&w, vu1_micro + 8 * k, 8);
        h = (h ^ w) * 0x100000001B3ull;
    }
    for (u32 k = 0; k < s_snap_count; ++k)
        if (s_snap_hashes[k] == h) return;
    if (s_snap_count >= 4096) return;
    s_snap_hashes[s_snap_count++] = h;
    log_line("vu", "VU1 code snapshot %u: %016llX (after %u program starts)", s_snap_count, (unsigned long long)h,
             s_snap_starts);
}

// The start recording: opened at the first VU1 start, closed for good after its 20 blanks.
bool recording_this_run() {
    if (s_env_rec < 0) {
        // Set before the open, so a missing path or a failed open is not tried again.
        s_env_rec = 0;
        const char* path = getenv("KVORAN_VUREC");
        if (path && *path) {
            s_rec_file = fopen(path, "wb");
            const char* from = getenv("KVORAN_VUREC_FROM");
            if (from) s_rec_from = (u32)strtoul(from, nullptr, 10);
            s_env_rec = s_rec_file != nullptr;
        }
    }
    if (!s_rec_file) return false;
    u32 n = vblank_count();
    // With the default of 8000, blanks 8000 to 8019 are recorded, and the first VU1 start at 8020
    // or later closes the file.
    if (n >= s_rec_from + 20) {
        fclose(s_rec_file);
        s_rec_file = nullptr;
        return false;
    }
    return n >= s_rec_from;
}

// A program can end while a Q or P result is still waiting; moving it over here lets the next
// program see it.
void commit_qp(Vu* v) {
    if (v->q_wait) {
        v->q = v->q_next;
        v->q_wait = 0;
    }
    if (v->p_wait) {
        v->p = v->p_next;
        v->p_wait = 0;
    }
}

void report_interpreted() {
    for (u32 k = 0; k < 2048; ++k)
        if (s_interp_from[k] > 500) log_line("vu", "interpreted from %03X: %u times", k * 8, s_interp_from[k]);
}

}  // namespace

void vu_run(int unit, int start, unsigned itop) {
    unit &= 1;
    Vu* v = &g_vu[unit];
    if (unit == 1 && env_flag(&s_env_dump, "KVORAN_VUDUMP") && !s_dump_done && g_vu_counters.program_starts > 200) {
        s_dump_done = true;
        dump_file("build/vu1_code.bin", vu1_micro, sizeof vu1_micro);
        dump_file("build/vu1_mem.bin", vu1_mem, sizeof vu1_mem);
        log_line("vu", "dumped VU1 code and data before starting %03X", start);
    }
    if (unit == 1) vu1_itop = itop;
    if (env_flag(&s_env_snap, "KVORAN_VUSNAP") && unit == 1) snapshot_code();
    // start counts pairs, so 0x10 becomes pc 0x80; a negative value keeps the current pc.
    if (start >= 0) v->pc = (u32)start * 8;

    const bool timing = perf_timing != 0;
    u64 t0 = timing ? platform::read_tsc() : 0;
    static const VuVector k_vf0 = {{0.0f, 0.0f, 0.0f, 1.0f}};
    v->vf[0] = k_vf0;

    bool recorded = false;
    // Each record holds the state, data, code, top and itop before the run, then the state and
    // data after it, all as raw memory.
    if (unit == 1 && recording_this_run()) {
        recorded = true;
        fwrite(v, sizeof *v, 1, s_rec_file);
        fwrite(vu1_mem, sizeof vu1_mem, 1, s_rec_file);
        fwrite(vu1_micro, sizeof vu1_micro, 1, s_rec_file);
        fwrite(&vu1_top, 4, 1, s_rec_file);
        fwrite(&vu1_itop, 4, 1, s_rec_file);
    }

    u32 csr = _mm_getcsr();
    _mm_setcsr(csr | 0x8040);  // flush-to-zero and denormals-are-zero, as the unit computes
    int native = vu1_run_native(v);
    // Restored at once so that the host code below runs in its own floating-point mode; the
    // interpreter path sets the bits again.
    _mm_setcsr(csr);

    if (native) {
        commit_qp(v);
        ++g_vu_counters.program_starts;
        ++g_vu_counters.native_runs;
    } else {
        if (unit == 1) {
            ++g_vu_counters.interpreted_runs;
            // The pc is where native execution stopped, which after some hops need not be the
            // program's start.
            ++s_interp_from[(v->pc / 8) & 0x7FF];
            if (vujit_miss_enabled() && g_vu_counters.interpreted_runs % 16384 == 0) report_interpreted();
        }
        ++g_vu_counters.program_starts;
        // Native functions may have run before the hand-over, so VF0 gets its constant again.
        v->vf[0] = k_vf0;
        u64 t1 = timing ? platform::read_tsc() : 0;
        _mm_setcsr(csr | 0x8040);
        vu_interpret(v);
        commit_qp(v);
        _mm_setcsr(csr);
        if (timing) g_run_stats.vu1_interp_ns += (u64)((double)(platform::read_tsc() - t1) * g_tsc_scale);
    }

    if (recorded && s_rec_file) {
        fwrite(v, sizeof *v, 1, s_rec_file);
        fwrite(vu1_mem, sizeof vu1_mem, 1, s_rec_file);
    }
    if (unit == 1 && g_vu_counters.program_starts % 0x100000 == 0)
        log_line("vu", "VU1: %llu programs fully native, %llu (partly) interpreted, %llu pairs interpreted",
                 (unsigned long long)g_vu_counters.native_runs, (unsigned long long)g_vu_counters.interpreted_runs,
                 (unsigned long long)g_vu_counters.pairs_interpreted);
    if (timing) g_run_stats.vu1_ns += (u64)((double)(platform::read_tsc() - t0) * g_tsc_scale);
}

void vu1_program_stats() {
    log_line("vu", "%llu programs, %llu instruction pairs", (unsigned long long)g_vu_counters.program_starts,
             (unsigned long long)g_vu_counters.pairs_interpreted);
}

// Reads must follow the order of the writes, as the file carries no tags or sizes.
int vu1_state_io(FILE* file, int write) {
    Vu* v = &g_vu[1];
    if (write) {
        int ok = fwrite(v, sizeof *v, 1, file) == 1;
        ok &= fwrite(&vu1_top, 4, 1, file) == 1;
        ok &= fwrite(&vu1_itop, 4, 1, file) == 1;
        ok &= fwrite(vu1_mem, sizeof vu1_mem, 1, file) == 1;
        ok &= fwrite(vu1_micro, sizeof vu1_micro, 1, file) == 1;
        return ok;
    }
    // A copy is filled first and replaces the live state only after a full read, so a short file
    // cannot leave that structure half overwritten.
    Vu loaded = *v;
    size_t got = fread(&loaded, 1, sizeof loaded, file);
    // The host references, masks and unit number belong to this process, not to the file; the
    // ring position indexes four entries.
    loaded.data = v->data;
    loaded.micro = v->micro;
    loaded.data_mask = v->data_mask;
    loaded.micro_mask = v->micro_mask;
    loaded.unit = v->unit;
    loaded.fl_pos &= 3;
    if (got == sizeof loaded) *v = loaded;
    // A short read is not detected: whatever arrived is kept.
    got += fread(&vu1_top, 1, 4, file);
    got += fread(&vu1_itop, 1, 4, file);
    got += fread(vu1_mem, 1, sizeof vu1_mem, file);
    got += fread(vu1_micro, 1, sizeof vu1_micro, file);
    // The new code outdates the last snapshot check, the native pair cache with its digest, and
    // the decoded pairs; each is told separately.
    vu_micro_changed[1] = 1;
    vu1_generation_bump();
    for (VuDecodedPair& d : vu_decoded[1]) d.valid = 0;
    return 1;
}
