// The main of the test programs: GoogleTest with a folder of its own for every test.
#include <gtest/gtest.h>

#include "tests/support/test_folders.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::install_test_folders();
    return RUN_ALL_TESTS();
}
