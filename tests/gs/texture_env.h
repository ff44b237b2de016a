#pragma once
#include <string>

// Scratch folder of the texture tests: the texture log is textures.csv in it, the data folder
// data/kvoran.
const std::string& texture_test_folder();
