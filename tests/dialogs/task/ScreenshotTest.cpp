#include "engine/render/Screenshot.h"

#include "dialogs/TaskDialog.h"
#include "progress/TaskData.h"
#include "tests/dialogs/daily/DailyFixture.h"

#include <filesystem>

namespace {

// A picture of the task dialog over the map, one task complete and one taken, written to the
// build tree (screenshots/) for people to look at.
TEST_F(DailyTest, ScreenshotOfTheTaskDialog) {
    engine::AnimationLibrary::instance().registerFile(
        "animation/danqianlinqu_coco/danqianlinqu_coco.csb");
    const std::filesystem::path folder = std::filesystem::path(VELLORAN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    TaskData* tasks = TaskData::getInstance();
    tasks->setCompleteTimes(2);
    tasks->setThreeStarsTimes(1);
    tasks->setBuyPoker(true);
    tasks->setRewardedTask(4, true);
    showMap();
    tap(driver->find("SectionScene/menupanel/btn_task"));
    driver->advance(1.0f);
    ASSERT_NE(driver->runningScene()->childByName("TaskDialog"), nullptr);
    EXPECT_TRUE(engine::takeScreenshot(folder / "task-dialog.png"));
}

} // namespace
