// The sound tests run without an audio device unless a test asks for one (in a child process).
#include <stdlib.h>

namespace {
struct QuietAudio {
    QuietAudio() { setenv("KVORAN_AUDIO", "0", 0); }
} g_quiet_audio;
}  // namespace
