// The texture tests run the GS side on the test's own thread and keep their texture log, dumps
// and data folder in a scratch folder of this process.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/gs/texture_env.h"

const std::string& texture_test_folder() {
    static std::string folder = [] {
        std::string f = "/tmp/kvoran_texture_tests_" + std::to_string(getpid());
        mkdir(f.c_str(), 0755);
        return f;
    }();
    return folder;
}

static void remove_folder() { (void)!system(("rm -rf '" + texture_test_folder() + "'").c_str()); }

static const int g_env = setenv("KVORAN_GSTHREAD", "0", 1) +
                         setenv("KVORAN_TEX_LOG", (texture_test_folder() + "/textures.csv").c_str(), 1) +
                         setenv("XDG_DATA_HOME", (texture_test_folder() + "/data").c_str(), 1) + atexit(remove_folder);
