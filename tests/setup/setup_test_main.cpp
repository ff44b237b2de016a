// The setup tool's tests run inside one QApplication, with the user's folders moved into a
// temporary home so that nothing lands in the real one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>

#include "setup/style.h"
#include "tests/setup/setup_test.h"

namespace setup_test {

QString home_dir;

}  // namespace setup_test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // No display (a plain ctest run, or test discovery at build time): Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    setup_test::home_dir = home.path();
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        QString path = home.path();
        if (strcmp(name, "HOME") != 0) path += QString("/") + name;
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
    qunsetenv("KVORAN_INSTALL_DIR");
    QApplication application(argc, argv);
    setup::apply_style(application);
    return RUN_ALL_TESTS();
}
