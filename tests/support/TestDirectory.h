#pragma once

#include <filesystem>
#include <string_view>

namespace testing_support {

// A new, empty folder for the running test, in the temporary directory and named after the
// prefix, this process and the test, so that tests run in parallel never share one.
[[nodiscard]] std::filesystem::path freshTestDirectory(std::string_view prefix);

} // namespace testing_support
