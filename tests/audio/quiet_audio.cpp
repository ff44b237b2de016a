// The sound tests run without an audio device unless a test asks for one (in a child process),
// over the real IOP, wired to the sound side as start-up wires it.
#include <stdlib.h>

#include "iop/iop.h"

namespace {
struct QuietAudio {
    QuietAudio() {
        setenv("KVORAN_AUDIO", "0", 0);
        iop_connect();
    }
} g_quiet_audio;
}  // namespace
