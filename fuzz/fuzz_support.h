// The readers under test take file paths: each input is written to one scratch file.
#pragma once
#include <cstddef>
#include <cstdint>

const char* fuzz_input_file(const uint8_t* data, size_t size);
