// The test build's settings: the synthetic images' digests, and a font address a test may point
// at its own server on this machine (KVORAN_SETUP_TEST_FONT_URL, read at every call; nothing
// else calls this from a second thread).
#include <QByteArray>

#include "setup/build_settings.h"
#include "test_digests.h"

namespace setup {

const BuildSettings& build_settings() {
    static BuildSettings settings = {KVORAN_SETUP_TEST_SHA1_EU, KVORAN_SETUP_TEST_SHA1_JP,
                                     KVORAN_SETUP_TEST_IMAGE_SHA1_EU, nullptr, true};
    static QByteArray address;
    address = qgetenv("KVORAN_SETUP_TEST_FONT_URL");
    // Port 9 (discard) has no server: the download fails at once.
    if (address.isEmpty()) address = "http://127.0.0.1:9/MPLUSRounded1c-Bold.ttf";
    settings.font_address = address.constData();
    return settings;
}

}  // namespace setup
