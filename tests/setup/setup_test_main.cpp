// The setup tool's tests run inside one QApplication; every test has a temporary home of its
// own, its runtime folder included, so that nothing lands in the real one or in the suite's
// temporary folder, and no test sees another's files. The tools a test starts take the same.
#include <gtest/gtest.h>

#include <QApplication>

#include "setup/style.h"
#include "tests/support/test_folders.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // No display (a plain ctest run, or test discovery at build time): Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing_support::install_test_folders(true);
    qunsetenv("KVORAN_INSTALL_DIR");
    // Listing the tests (at build time) needs no application, and makes no folder of Qt's.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication application(argc, argv);
    setup::apply_style(application);
    return RUN_ALL_TESTS();
}
