// Values fixed when the setup tool is built. The release build takes them from the CMake cache
// (see the README's release digests); the tests link their own.
#pragma once

namespace setup {

struct BuildSettings {
    const char* executable_sha1_eu;  // SHA-1 of SLES_908.17, 40 lower-case hex digits or "unknown"
    const char* executable_sha1_jp;  // SHA-1 of SLPS_603.29
    const char* image_sha1_eu;       // SHA-1 of the whole European image as Redump lists it
    const char* font_address;        // where the high-resolution font is downloaded from
    bool loopback_http;              // plain HTTP to this machine accepted (test builds only)
};

const BuildSettings& build_settings();

// Called by test builds at each step of reading or writing a file ("open", "read", "write",
// "sync", "rename", "renamed", "sync-folder"), with the file's name and the bytes done so far: it may stop the
// process there, and a non-zero result is the system error number the step then fails with.
// The release build has none.
using FileStepHook = int (*)(const char* step, const char* file_name, long long offset);
FileStepHook file_step_hook();

}  // namespace setup
