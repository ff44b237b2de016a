// These tests run the GS side on the test's own thread: every transfer and picture close
// completes inside the call that starts it. The frame log goes to a file of this process.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/gs/gs_inline_env.h"

const char* gs_test_frame_log_path() {
    static char path[256];
    if (!path[0]) snprintf(path, sizeof path, "/tmp/kvoran_gs_frame_log_%d.csv", (int)getpid());
    return path;
}

static void remove_frame_log() { remove(gs_test_frame_log_path()); }

static const int g_inline = setenv("KVORAN_GSTHREAD", "0", 1) + setenv("KVORAN_FRAME_LOG", gs_test_frame_log_path(), 1) +
                            atexit(remove_frame_log);
