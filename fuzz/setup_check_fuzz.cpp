// Disc images from outside, as the setup tool checks them: every size stored in the image must
// be read within the file and within the check's limits.
#include <QString>

#include "fuzz/fuzz_support.h"
#include "setup/image_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* path = fuzz_input_file(data, size);
    if (!path) return 0;
    const setup::ImageCheck check = setup::check_image(QString::fromLocal8Bit(path));
    if (check.executable.size() > (qsizetype)setup::max_executable_bytes) __builtin_trap();
    return 0;
}
