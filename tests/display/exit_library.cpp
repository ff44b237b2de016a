// A library the end tests load into a run ahead of the others (LD_PRELOAD), in the place of the
// window system's and the GPU's: as the run loads the Vulkan loader, the library registers a
// handler to run at exit, as a library loaded there registers its destructors, and a thread of its
// own calls exit() once the file KVORAN_TEST_EXIT_WHEN names appears. The handler, run, says so:
// it stands for a library's teardown under the run's threads; so does a quick-exit handler, which
// stands for what the run completes at its end. With KVORAN_TEST_BLOCK_AT_END set it registers a
// quick-exit handler that never returns, a handler that blocks (a recording on a stalled disk):
// registered first, it runs after the run's own. With KVORAN_TEST_POISON_SDL set, every block SDL
// frees is poisoned, so that a use of one after its free crashes the run. Without any of them the
// library does nothing.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "tests/support/poisoned_sdl_memory.h"

namespace {

std::atomic<bool> g_registered;

void say(const char* line) { (void)!write(2, line, strlen(line)); }

void torn_down() { say("the exit library: its exit handler ran\n"); }
// What a run completes at its end (the WAV dump's close is one).
void completed() { say("the exit library: the quick-exit handlers ran\n"); }

void* exit_when_told(void* path) {
    while (access((const char*)path, F_OK) != 0) usleep(10000);
    say("the exit library: its thread calls exit(3)\n");
    exit(3);
}

void blocked() {
    say("the exit library: its quick-exit handler blocks\n");
    for (;;) pause();
}

__attribute__((constructor)) void start_the_thread() {
    // SDL is loaded with the program, and has made no block before its main.
    if (getenv("KVORAN_TEST_POISON_SDL") &&
        !testing_support::poison_sdl_frees((testing_support::SetSdlMemoryFunctions)dlsym(RTLD_DEFAULT, "SDL_SetMemoryFunctions")))
        say("the exit library: SDL's memory cannot be poisoned\n");
    if (getenv("KVORAN_TEST_BLOCK_AT_END")) at_quick_exit(blocked);
    const char* when = getenv("KVORAN_TEST_EXIT_WHEN");
    if (!when) return;
    at_quick_exit(completed);
    pthread_t thread;
    if (pthread_create(&thread, nullptr, exit_when_told, strdup(when)) == 0) pthread_detach(thread);
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode) {
    using Open = void* (*)(const char*, int);
    static const Open real = (Open)dlsym(RTLD_NEXT, "dlopen");
    void* handle = real(file, mode);
    if (handle && file && strstr(file, "libvulkan.so") && getenv("KVORAN_TEST_EXIT_WHEN") && !g_registered.exchange(true)) {
        atexit(torn_down);
        say("the exit library: its exit handler is registered as the Vulkan loader loads\n");
    }
    return handle;
}
