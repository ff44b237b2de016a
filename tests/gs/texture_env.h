#pragma once
#include <string>

// The running test's scratch folder: the texture tests keep their texture log, textures.csv,
// in it.
std::string texture_test_folder();
