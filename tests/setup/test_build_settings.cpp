// The test build's settings: the synthetic images' digests (or, built with
// KVORAN_SETUP_TEST_NO_DIGESTS, none, as the release build has by default), a font address a test may point at
// its own server on this machine (KVORAN_SETUP_TEST_FONT_URL, read at every call; nothing else
// calls this from a second thread), and file steps a test makes fail or stop the tool at.
//
// KVORAN_SETUP_TEST_FAULT and KVORAN_SETUP_TEST_STOP hold rules "step[@bytes]:file:what"
// separated by ';'. A rule matches the step of that name for the file of that name ("*": any)
// once at least `bytes` are done. FAULT makes the step fail with the error `what` (ENOSPC,
// EIO, EACCES, EROFS, EFBIG); STOP raises the signal `what` (KILL, TERM, INT, HUP, or STOP, which
// holds the process there until it is continued) there.
#include <QByteArray>
#include <QList>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "setup/build_settings.h"
#include "test_digests.h"

namespace setup {

namespace {

struct Name {
    const char* name;
    int value;
};

const Name kErrors[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EACCES", EACCES}, {"EROFS", EROFS}, {"EFBIG", EFBIG}};
const Name kSignals[] = {{"KILL", SIGKILL}, {"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}, {"STOP", SIGSTOP}};

// The value of the first rule of `variable` that matches, or 0.
template <size_t N>
int matching_rule(const char* variable, const Name (&names)[N], const char* step, const char* file, long long done) {
    const char* text = getenv(variable);
    if (!text || !*text) return 0;
    for (const QByteArray& rule : QByteArray(text).split(';')) {
        const QList<QByteArray> fields = rule.split(':');
        if (fields.size() != 3) continue;
        const QList<QByteArray> at = fields[0].split('@');
        if (at[0] != step || (fields[1] != "*" && fields[1] != file)) continue;
        if (at.size() > 1 && done < at[1].toLongLong()) continue;
        for (const Name& n : names)
            if (fields[2] == n.name) return n.value;
    }
    return 0;
}

int test_file_step(const char* step, const char* file, long long done) {
    if (const int signal_number = matching_rule("KVORAN_SETUP_TEST_STOP", kSignals, step, file, done))
        raise(signal_number);
    return matching_rule("KVORAN_SETUP_TEST_FAULT", kErrors, step, file, done);
}

}  // namespace

const BuildSettings& build_settings() {
#ifdef KVORAN_SETUP_TEST_NO_DIGESTS
    // The release build's defaults: the releases are recognised by their layout.
    static BuildSettings settings = {"unknown", "unknown", "unknown", nullptr, true};
#else
    static BuildSettings settings = {KVORAN_SETUP_TEST_SHA1_EU, KVORAN_SETUP_TEST_SHA1_JP,
                                     KVORAN_SETUP_TEST_IMAGE_SHA1_EU, nullptr, true};
#endif
    static QByteArray address;
    address = qgetenv("KVORAN_SETUP_TEST_FONT_URL");
    // Port 9 (discard) has no server: the download fails at once.
    if (address.isEmpty()) address = "http://127.0.0.1:9/MPLUSRounded1c-Bold.ttf";
    settings.font_address = address.constData();
    return settings;
}

FileStepHook file_step_hook() { return test_file_step; }

}  // namespace setup
