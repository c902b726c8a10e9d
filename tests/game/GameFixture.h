#pragma once

#include "data/swCsvMgr.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/storage/Settings.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "progress/UserLevelData.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

// A new, empty settings store in a temporary directory per test, the shipped tables, and
// the progress stores read back from that store.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("velloran-game-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        engine::Files::instance().setWritableDirectory(m_dir);
        ASSERT_TRUE(engine::Settings::instance().open(m_dir / "settings.db"));
        swCsvMgr::CreateInstance();
        UserLevelData::destroyInstance();
        UserLevelData::getInstance()->init();
        UserData::getInstance()->init();
        TaskData::getInstance()->init();
    }

    void TearDown() override {
        engine::Clock::setOverrideMillis(std::nullopt);
        UserLevelData::destroyInstance();
        engine::Settings::instance().close();
        std::filesystem::remove_all(m_dir);
    }

    std::filesystem::path m_dir;
};
