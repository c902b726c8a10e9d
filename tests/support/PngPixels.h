#pragma once

#include <filesystem>
#include <vector>

namespace testing_support {

// The RGBA pixels of a PNG file, row by row from the top; empty when it cannot be read.
std::vector<unsigned char> readPng(const std::filesystem::path& file, int& width, int& height);

} // namespace testing_support
