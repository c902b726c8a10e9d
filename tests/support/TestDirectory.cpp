/*
 * Makes a clean folder for a running test; outside one, current_test_info() is null and there is
 * no name to use.
 */
#include "tests/support/TestDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testing_support {

std::filesystem::path freshTestDirectory(std::string_view prefix) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers of an earlier process that had the same id.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace testing_support
