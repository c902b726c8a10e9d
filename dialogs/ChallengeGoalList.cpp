/*
 * Fills a panel with the main target and one row for each challenge goal. The caller supplies the
 * pictures and the vertical places, so the same code serves dialogs with different layouts. Goal
 * art comes from CardArt, and a goal without art still gets its row picture.
 */
#include "dialogs/ChallengeGoalList.h"

#include "app/SceneNodes.h"
#include "app/UiHelpers.h"
#include "dialogs/CardArt.h"
#include "engine/base/Log.h"
#include "engine/ui/ImageView.h"

#include <string>

namespace challengegoals {

const char* tickFrame(bool met) {
    return met ? "gou_1.png" : "gou_2.png";
}

std::vector<GoalRow> rowsOf(const std::vector<std::int32_t>& goalIds, const char* picture) {
    std::vector<GoalRow> rows;
    for (const std::int32_t id : goalIds) {
        rows.push_back({static_cast<std::uint32_t>(id), picture});
    }
    return rows;
}

void listGoals(engine::Node* panel, const std::vector<GoalRow>& rows, RowPlaces places,
               const char* targetPicture) {
    if (panel == nullptr) {
        return;
    }
    engine::Node* target = panel->childByName("targe1");
    if (target != nullptr) {
        // A null picture keeps the one from the layout, while the text is set either way.
        if (targetPicture != nullptr) {
            if (auto* picture = dynamic_cast<engine::ImageView*>(target)) {
                picture->loadTexture(targetPicture);
            }
        }
        setLabelText(target->childByName("text"), getLanguageString(kMainTargetText));
        // With a single goal the main target moves to its own height; its x is kept.
        if (rows.size() == 1) {
            target->setPosition(target->position().x, places.soloTargetY);
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        engine::ImageView* row = engine::ImageView::create(rows[i].picture);
        if (row == nullptr) {
            engine::logError("ChallengeGoals", "no goal row could be built");
            return;
        }
        // Names count from 1 but places from 0: with firstY 200 and step 50, "goal3" sits at 300.
        row->setName("goal" + std::to_string(i + 1));
        row->setPosition(kRowX, places.firstY + places.step * static_cast<float>(i));
        if (engine::Node* goal = CardArt::createGoal(rows[i].id, false)) {
            goal->setPosition(kGoalX, kGoalY);
            row->addChild(goal);
        }
        panel->addChild(row);
    }
}

} // namespace challengegoals
