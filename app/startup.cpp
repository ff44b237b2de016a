#include "app/startup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "app/gs_replay.h"
#include "devices/disc.h"
#include "display/display.h"
#include "gs/gs_thread.h"
#include "iop/sif.h"
#include "platform/platform.h"
#include "runtime/boot_name.h"
#include "runtime/functions.h"
#include "runtime/host.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "vu/vu.h"

u32 g_elf_entry;
char g_boot_name[32];

static const char* const k_eu_boot_name = "SLES_908.17";
// How long a run asked to end by a signal has to end in order before it is ended at once: the
// order takes a blink; only a thread stuck where the end waits for it takes longer.
constexpr int64_t k_end_grace_ns = 5'000'000'000;

int boot_name_from_system_cnf(const char* text, char name[32], char* shown, size_t shown_size) {
    const char* p;
    size_t n;
    BootName found = system_cnf_boot_name(text, &p, &n);
    if (found == BootName::none) return -1;
    if (found == BootName::plain) {
        memcpy(name, p, n);
        name[n] = 0;
        return 0;
    }
    if (shown && shown_size) {
        size_t at = 0;
        shown[0] = 0;
        for (size_t i = 0; i < n && at + 5 < shown_size; ++i) {
            unsigned char c = (unsigned char)p[i];
            at += (size_t)snprintf(shown + at, shown_size - at, c < 0x20 || c > 0x7E ? "\\x%02X" : "%c", c);
        }
    }
    return -2;
}

int check_release(const char* path) {
    bool not_regular = false;
    FILE* f = platform::open_regular_file(path, &not_regular);
    if (!f && !not_regular) return 1;
    if (f) fclose(f);
    u64 length = 0;
    // Either release fits guest memory: a larger file is neither and is not read.
    u8* data = f ? read_whole_file(path, &length, GUEST_RAM_SIZE) : nullptr;
    s32 r = data && length ? release_identify(data, length) : -1;
    free(data);
    if (r >= 0) return 0;
    fprintf(stderr,
            "%s is not an executable this port was made from: the European (SLES_908.17) or the Japanese "
            "(SLPS_603.29) release, unmodified\n",
            path);
    return 1;
}

int parse_shot_list(const char* value, s32* list, int capacity, int* count, int* given) {
    // Only digits and commas between them: a mistyped number ("1e2", "40.5", "30x") is refused
    // whole rather than read as other blanks.
    const char* p = value;
    do {
        long long v = 0;
        const char* digits = p;
        for (; *p >= '0' && *p <= '9'; ++p) {
            v = v * 10 + (*p - '0');
            if (v > INT32_MAX) return -1;
        }
        if (p == digits || (*p && *p != ',')) return -1;
        if (*count < capacity) list[(*count)++] = (s32)v;
        ++*given;
    } while (*p++ == ',');
    return 0;
}

// An option that takes a value.
static bool takes_value(const char* a) {
    static const char* const options[] = {"--press", "--shot", "--iso", "--gen-vu", "--gs-replay"};
    for (const char* o : options)
        if (strcmp(a, o) == 0) return true;
    return false;
}

// A replay count: decimal digits only, at most INT_MAX.
static int parse_count(const char* text, int* out) {
    long long v = 0;
    if (!*text) return -1;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return -1;
        v = v * 10 + (*p - '0');
        if (v > INT_MAX) return -1;
    }
    *out = (int)v;
    return 0;
}

// Any failure falls back to the European name; the log says so and why, so that a damaged image
// does not pass for one that named that executable. A name that is no plain file name is
// refused: 0, or -1 after the message.
static bool read_disc_sector(void*, uint32_t lsn, char* sector) { return cdvd_read_sectors(lsn, 1, sector) == 0; }

static int boot_name_from_disc(const char* iso) {
    snprintf(g_boot_name, sizeof g_boot_name, "%s", k_eu_boot_name);
    u32 lsn = 0, size = 0;
    const bool found = cdvd_find_file("\\SYSTEM.CNF;1", &lsn, &size) != 0;
    char sector[2048];
    const SystemCnfText got = read_system_cnf(found, lsn, size, read_disc_sector, nullptr, sector);
    if (got == SystemCnfText::missing) {
        char why[160];
        if (cdvd_volume_check(why, sizeof why) != 0)
            log_line("main", "SYSTEM.CNF cannot be looked up, %s: falling back to %s", why, k_eu_boot_name);
        else log_line("main", "no SYSTEM.CNF on the disc: falling back to %s", k_eu_boot_name);
        return 0;
    }
    if (got == SystemCnfText::unreadable) {
        log_line("main", "SYSTEM.CNF (sector %u) cannot be read from the image, which may be cut short: falling back to %s",
                 lsn, k_eu_boot_name);
        return 0;
    }
    char name[32], shown[160];
    int r = boot_name_from_system_cnf(sector, name, shown, sizeof shown);
    if (r == 0) {
        memcpy(g_boot_name, name, sizeof name);
    } else if (r == -2) {
        fprintf(stderr,
                "the disc image %s names the boot executable \"%s\" in SYSTEM.CNF, which is not a plain file name of at "
                "most 31 characters: not started\n",
                iso, shown);
        return -1;
    } else {
        log_line("main", "SYSTEM.CNF names no boot executable after cdrom0:\\: falling back to %s", k_eu_boot_name);
    }
    return 0;
}

static void load_or_exit(const char* elf) {
    if (alloc_guest_ram() != 0) {
        fprintf(stderr, "cannot allocate the 32 MiB of guest memory\n");
        exit(1);
    }
    char why[200];
    if (load_elf(elf, &g_elf_entry, why, sizeof why) != 0) {
        fprintf(stderr, "cannot load %s: %s\n", elf, why);
        exit(1);
    }
    if (check_release(elf) != 0) exit(1);
}

void game_thread() {
    sif_start();
    start_vblank_thread();
    start_main_thread(g_elf_entry);
    sleep_forever();
}

static void game_thread_body(void*) { game_thread(); }

// What runs killed while they wrote a settings file left beside it: only those files' own new
// files, never another file of the folder that merely looks like one. A write that another kvoran
// has under way on the same data folder bears its writer's mark, and stays.
static void remove_stale_settings_writes() {
    char folder[platform::PATH_CAPACITY];
    if (data_folder(folder, sizeof folder) != 0) return;
    int removed = platform::remove_stale_temporaries(folder, false, is_settings_write);
    if (removed) log_line("main", "%d unfinished settings writes of an earlier run removed", removed);
}

static const char k_usage[] =
    "usage: %s [options] [executable.elf]\n"
    "Runs the game from your own disc image.\n"
    "\n"
    "  --iso <image>                   the disc image (default: game.iso in a folder disc)\n"
    "  <executable.elf>                an ELF to run in place of the disc's boot executable\n"
    "  -q, -v, -vv                     no log lines, more, all of them\n"
    "  --trace                         name each guest function as it first runs\n"
    "  --press <script>                timed pad presses: vblank:BUTTON[:length] or vblank:AXIS=0..255[:length]\n"
    "                                  (a stick LX LY RX RY held, 128 the centre), separated by commas\n"
    "  --shot <n,n,...>                pictures of those vertical blanks in build/, then exit\n"
    "  --gs-replay <recording> [count] replay a GS recording once and print its time and frame hash;\n"
    "                                  its first count pictures (30 unless given) are a warm-up, left\n"
    "                                  out of both: a count of every picture or more times nothing\n"
    "                                  and gives the empty hash cbf29ce484222325\n"
    "  --compile-vu                    compile the game's VU1 programs, then exit\n"
    "  --gen-vu <folder>               say how the VU1 programs' sources are written into the folder\n"
    "  -h, --help                      this text\n"
    "\n"
    "Keys: F1 window size, F2 widescreen, F3 performance overlay, F4 vertical sync, F5 the training and\n"
    "options overlay.\n";

int program_main(int argc, char** argv) {
    connect_units();
    const char* iso = nullptr;
    const char* elf = nullptr;
    const char* gen_vu = nullptr;
    const char* replay = nullptr;
    int replay_count = 30;
    int compile = 0;
    s32 shots[64];
    int shot_count = 0, shots_given = 0;

    const char* program = argc > 0 && argv[0] && argv[0][0] ? argv[0] : "kvoran";
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        bool has_value = i + 1 < argc;
        if (strcmp(a, "-h") == 0 || strcmp(a, "--help") == 0) {
            printf(k_usage, program);
            return 0;
        } else if (strcmp(a, "-q") == 0) g_verbosity = 0;
        else if (strcmp(a, "-v") == 0) g_verbosity = 2;
        else if (strcmp(a, "-vv") == 0) g_verbosity = 3;
        else if (strcmp(a, "--trace") == 0) g_trace = 1;
        else if (strcmp(a, "--press") == 0 && has_value) {
            const char* script = argv[++i];
            char bad[64];
            if (parse_press_script(script, bad, sizeof bad) != 0) {
                if (bad[0])
                    fprintf(stderr, "--press: cannot read the entry \"%s\" (vblank:BUTTON or vblank:BUTTON:length; buttons "
                                    "SELECT START UP RIGHT DOWN LEFT L2 R2 L1 R1 TRIANGLE CIRCLE CROSS SQUARE; "
                                    "or vblank:AXIS=value with a stick axis LX LY RX RY and 0 to 255)\n", bad);
                else fprintf(stderr, "--press: the script \"%s\" holds no entry\n", script);
                return 1;
            }
        } else if (strcmp(a, "--shot") == 0 && has_value) {
            const char* list = argv[++i];
            if (parse_shot_list(list, shots, 64, &shot_count, &shots_given) != 0) {
                fprintf(stderr, "--shot: cannot read the vertical blanks \"%s\" (decimal numbers from 0 to "
                                "2147483647, separated by commas)\n", list);
                return 1;
            }
        } else if (strcmp(a, "--iso") == 0 && has_value) iso = argv[++i];
        else if (strcmp(a, "--compile-vu") == 0) compile = 1;
        else if (strcmp(a, "--gen-vu") == 0 && has_value) gen_vu = argv[++i];
        else if (strcmp(a, "--gs-replay") == 0 && has_value) {
            replay = argv[++i];
            if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9' && parse_count(argv[++i], &replay_count) != 0) {
                fprintf(stderr, "--gs-replay: \"%s\" is not a replay count\n", argv[i]);
                return 1;
            }
        } else if (takes_value(a)) {
            // Only at the end of the line: taking it for the executable's path would hide the typo.
            fprintf(stderr, "%s needs a value, and none follows it (%s --help lists the options)\n", a, program);
            return 1;
        } else if (a[0] == '-' && a[1]) {
            // An option this program does not know; a file whose name starts with '-' is ./-name.
            fprintf(stderr, "unknown option %s (%s --help lists the options)\n", a, program);
            return 1;
        } else elf = a;
    }
    if (shots_given > shot_count)
        log_line("main", "--shot: %d vertical blanks given, the first %d are shot", shots_given, shot_count);

    if (gen_vu) {
        if (!elf) elf = find_disc_file(k_eu_boot_name);
        load_or_exit(elf);
        return vu1_gen_sources(gen_vu);
    }

    if (!iso) iso = find_disc_file("game.iso");
    char why[200];
    if (cdvd_open_image(iso, why, sizeof why) != 0) {
        fprintf(stderr, "cannot open the disc image %s (use --iso <file>): %s\n", iso, why);
        return 1;
    }
    if (!elf) {
        if (boot_name_from_disc(iso) != 0) return 1;
        elf = find_disc_file(g_boot_name);
    }
    load_or_exit(elf);
    log_line("main", "loaded %s, entry %08X", elf, g_elf_entry);

    int compiled_now = 0;
    int programs = vu1_scan_programs(compile, &compiled_now);
    if (compile) {
        printf("%d VU1 programs, %d compiled now\n", programs, compiled_now);
        return programs > 0 ? 0 : 1;
    }
    remove_stale_settings_writes();
    calibrate_tsc();
    if (replay) return gs_replay(replay, replay_count);

    start_hook();
    const char* gs = getenv("KVORAN_GS");
    g_gpu_path = (gs && strcmp(gs, "sw") == 0) ? 0 : 1;

    if (shot_count) prepare_shots(shots, shot_count);
    // From here the game's threads run until the process ends, most of them waiting for their
    // turn. SIGINT and SIGTERM ask the window or the shot runner to end the run, before SDL could
    // take them for its own quit (which a shot run never reads); a lost display's socket answers
    // its library with an error, which the display reports, not with SIGPIPE; and whatever ends
    // the process (main's return, an exit in a library such as Xlib's on a lost display) ends it
    // as the quick exit does, whose handlers complete what the run wrote (the WAV dump), without
    // the static destructors, which would destroy the state those threads still use.
    platform::catch_end_signals(k_end_grace_ns);
    platform::ignore_broken_pipes();
    platform::guard_exit();
    if (platform::start_thread(game_thread_body, nullptr, 0x4000000, "game") != 0) {
        fprintf(stderr, "cannot start the game thread\n");
        return 1;
    }
    if (!shot_count) return display_loop();
    platform::end_process(run_shots(shots, shot_count), "the end of its shots");
}
