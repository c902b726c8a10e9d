#pragma once

#include "engine/platform/Clock.h"
#include "engine/storage/Settings.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testing_support {

// Every test starts on a new, empty settings store in a directory of its own under the
// system's temporary directory, with the progress singletons read back from it; the
// directory goes when the test ends.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("velloran-store-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        ASSERT_TRUE(engine::Settings::instance().open(m_dir / "settings.db"));
        reloadStores();
    }

    void TearDown() override {
        engine::Clock::setOverrideMillis(std::nullopt);
        UserLevelData::destroyInstance();
        engine::Settings::instance().close();
        std::filesystem::remove_all(m_dir);
    }

    // What a new launch does: the stores read everything back from the settings.
    static void reloadStores() {
        UserLevelData::destroyInstance();
        UserLevelData::getInstance()->init();
        UserData::getInstance()->init();
        TaskData::getInstance()->init();
    }

    // Closes and reopens the database file, as a new process would.
    void reopenStore() {
        engine::Settings::instance().close();
        ASSERT_TRUE(engine::Settings::instance().open(m_dir / "settings.db"));
        reloadStores();
    }

    static std::string stored(const char* key) {
        return engine::Settings::instance().getString(key, "<missing>");
    }

    std::filesystem::path m_dir;
};

} // namespace testing_support
