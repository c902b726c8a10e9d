/*
 * Parses animation JSON and checks the data that comes out, the poses sampled between keyframes
 * and the errors for malformed input. The reading tests use the puppet fixture, whose parsed
 * armatures lead to bones, movements and timelines by name. The sampling test builds a timeline by
 * hand, so it needs no file. The rejection test damages a small valid file in one place per case
 * and expects a one-line error that names that place.
 */
#include "engine/animation/AnimationFileReader.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// A file that cannot be opened gives an empty string rather than an exception. The parser rejects
// that, so a missing fixture shows up at the caller's ASSERT together with the parser's error.
std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(VELLORAN_TEST_FIXTURES) + "/animation/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A small valid file the malformed cases start from.
Json validFile() {
    // Several expected messages depend on these numbers. "root" has one display, so its display
    // index may run from -1 to 0, while "child" has none and allows just -1. The second keyframe
    // sits on frame 10, the movement's last, so nothing can follow it.
    return Json::parse(R"({
        "version": 1,
        "armatures": [{
            "name": "a",
            "bones": [
                { "name": "root", "displays": ["f.png"] },
                { "name": "child", "parent": "root" }
            ],
            "movements": [{
                "name": "m", "duration": 10,
                "bones": { "root": [ { "frame": 0 }, { "frame": 10, "x": 5 } ] }
            }]
        }]
    })");
}

TEST(AnimationFileReader, ReadsEveryPartOfTheFixture) {
    std::string error;
    std::optional<AnimationFileData> file = parseAnimationFile(fixtureText("puppet.csb"), error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->armatures.size(), 2u);
    const ArmatureData& puppet = *file->armatures[0];
    EXPECT_EQ(puppet.name, "puppet");
    EXPECT_EQ(file->armatures[1]->name, "puppetShadow");

    ASSERT_EQ(puppet.bones.size(), 3u);
    const BoneData* arm = puppet.bone("arm");
    // Looking up a name gives a pointer into the parsed data, or null when there is no match, so
    // the test must stop here before reading through it.
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->parent, "body");
    EXPECT_EQ(arm->zOrder, 2);
    EXPECT_EQ(arm->displays, (std::vector<std::string>{"puppet_arm.png", "puppet_hand.png"}));
    EXPECT_EQ(arm->defaultPose.position, (Vec2{5, 0}));
    EXPECT_EQ(arm->defaultPose.displayIndex, 0) << "a bone with displays shows the first";
    const BoneData* hat = puppet.bone("hat");
    ASSERT_NE(hat, nullptr);
    // -1 stands for showing no display, in contrast to the arm, which starts on its first one.
    EXPECT_EQ(hat->defaultPose.displayIndex, -1);
    EXPECT_EQ(hat->defaultPose.opacity, 128);

    ASSERT_EQ(puppet.movements.size(), 4u);
    EXPECT_EQ(puppet.movementIndex("swap"), 3) << "movements keep the file's order";
    const MovementData* spin = puppet.movement("spin");
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->loop);
    EXPECT_EQ(spin->blendFrames, 0);
    EXPECT_FLOAT_EQ(spin->frameRate, 60);
    const MovementData* fadeIn = puppet.movement("fadeIn");
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_FALSE(fadeIn->loop);
    EXPECT_EQ(fadeIn->blendFrames, 10);
    const MovementData* swap = puppet.movement("swap");
    ASSERT_NE(swap, nullptr);
    EXPECT_FLOAT_EQ(swap->frameRate, 10) << "a movement's own frame rate wins";
    // 10 frames at 10 per second last 1 second. At the 60 per second that "spin" has, the same
    // frames would last a sixth of that.
    EXPECT_FLOAT_EQ(swap->durationSeconds(), 1.0f);
}

TEST(AnimationFileReader, KeyframesHoldValuesTheyLeaveOut) {
    std::string error;
    std::optional<AnimationFileData> file = parseAnimationFile(fixtureText("puppet.csb"), error);
    ASSERT_TRUE(file) << error;
    const ArmatureData& puppet = *file->armatures[0];
    const BoneTimeline* arm = puppet.movement("swap")->timeline("arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->keyframes.size(), 3u);
    // The first keyframe starts from the bone's default pose.
    EXPECT_EQ(arm->keyframes[0].pose.position, (Vec2{5, 0}));
    EXPECT_EQ(arm->keyframes[0].easing, KeyframeEasing::Step);
    // The last keyframe only names the display: the scale of the one before holds.
    EXPECT_FLOAT_EQ(arm->keyframes[2].pose.scaleX, 2);
    EXPECT_EQ(arm->keyframes[2].pose.displayIndex, -1);
    // Easing is not held over as the pose values are: the first keyframe is Step, yet this one
    // names no easing and gets Linear.
    EXPECT_EQ(arm->keyframes[2].easing, KeyframeEasing::Linear);
    // A bone without keyframes in a movement has no timeline at all, so callers have to expect
    // null here.
    EXPECT_EQ(puppet.movement("swap")->timeline("body"), nullptr);
}

TEST(AnimationFileReader, SamplesInterpolateByEasing) {
    BoneTimeline line;
    Keyframe a;
    a.frame = 10;
    a.pose.position = {0, 0};
    a.pose.rotation = 0;
    a.pose.displayIndex = 0;
    // Starting from a copy means the two keyframes differ just in the frame and the values set
    // below. Anything else would interpolate between equal numbers.
    Keyframe b = a;
    b.frame = 20;
    b.pose.position = {100, -50};
    b.pose.rotation = 90;
    b.pose.displayIndex = 1;
    line.keyframes = {a, b};

    struct Case {
        const char* what;
        KeyframeEasing easing;
        double frame;
        float expectedX;
        // The display index is not interpolated: it keeps the earlier keyframe's value until the
        // later one is reached, so it is 0 at frame 19.9 and 1 at frame 20.
        int expectedDisplay;
    };
    // Frame 15 is halfway between the keyframes at 10 and 20. There ease-in gives 1 - cos(45°),
    // about 0.293, so x is 29.3, and ease-out gives sin(45°), about 0.707, so x is 70.7. Frame
    // 12.5 is a quarter of the way, which makes x 25 when linear.
    const Case cases[] = {
        {"before the first keyframe the first holds", KeyframeEasing::Linear, 0, 0, 0},
        {"linear halfway", KeyframeEasing::Linear, 15, 50, 0},
        {"linear at a quarter", KeyframeEasing::Linear, 12.5, 25, 0},
        {"step holds until the next keyframe", KeyframeEasing::Step, 19.9, 0, 0},
        {"ease-in is slow at the start", KeyframeEasing::EaseIn, 15,
         100 * (1 - std::cos(0.25f * 3.14159265f)), 0},
        {"ease-out is fast at the start", KeyframeEasing::EaseOut, 15,
         100 * std::sin(0.25f * 3.14159265f), 0},
        {"ease-in-out is halfway at the middle", KeyframeEasing::EaseInOut, 15, 50, 0},
        {"the next keyframe is reached exactly", KeyframeEasing::EaseIn, 20, 100, 1},
        {"after the last keyframe the last holds", KeyframeEasing::Linear, 500, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The easing of the keyframe being left shapes the way to the next one, so setting it on
        // the first keyframe is enough. The second keeps its default.
        line.keyframes[0].easing = c.easing;
        BonePose pose = line.sample(c.frame);
        EXPECT_NEAR(pose.position.x, c.expectedX, 1e-3);
        // While x goes from 0 to 100, y goes from 0 to -50, so y is always minus half of x and one
        // expected number checks both axes.
        EXPECT_NEAR(pose.position.y, -c.expectedX / 2, 1e-3);
        EXPECT_EQ(pose.displayIndex, c.expectedDisplay);
    }
}

TEST(AnimationFileReader, RejectsMalformedFilesWithTheirPlace) {
    struct Case {
        const char* what;
        // Edits a parsed copy of the valid file, which is then written back to text and read by
        // the parser under test.
        std::function<void(Json&)> change;
        // Looked for as a part of the error, so an entry may give just the beginning of a message,
        // such as "armatures: must be".
        const char* expectedError;
    };
    // The ranges in the messages follow from the valid file. A keyframe must come after the one
    // before it and not after the duration, so after frame 0 in a movement of 10 frames the range
    // is 1 to 10. After a keyframe on frame 10 no number is left, which is why that case has a
    // message of its own instead of a range.
    const Case cases[] = {
        {"no version", [](Json& j) { j.erase("version"); }, "version: must be 1"},
        {"a later version", [](Json& j) { j["version"] = 2; }, "version: must be 1"},
        {"no armatures", [](Json& j) { j["armatures"] = Json::array(); }, "armatures: must be"},
        {"an unknown key", [](Json& j) { j["armatures"][0]["bones"][0]["colour"] = 1; },
         "armatures[0].bones[0]: unknown key \"colour\""},
        {"a parent declared after its child",
         [](Json& j) {
             auto& b = j["armatures"][0]["bones"];
             // With the two bones exchanged, "child" is read first and names a parent that has not
             // been declared yet. Parents have to stand before their children in the file.
             std::swap(b[0], b[1]);
         },
         "armatures[0].bones[0].parent: \"root\" is not a bone declared before this one"},
        {"two bones of one name", [](Json& j) { j["armatures"][0]["bones"][1]["name"] = "root"; },
         "armatures[0].bones[1].name: \"root\" is used twice"},
        {"an empty bone name", [](Json& j) { j["armatures"][0]["bones"][1]["name"] = ""; },
         "armatures[0].bones[1].name: must be a non-empty string"},
        {"a default display with no display",
         [](Json& j) { j["armatures"][0]["bones"][1]["display"] = 0; },
         "armatures[0].bones[1].display: must be an integer from -1 to -1"},
        {"a bone opacity above 255",
         [](Json& j) { j["armatures"][0]["bones"][0]["opacity"] = 300; },
         "armatures[0].bones[0].opacity: must be from 0 to 255"},
        {"a position that is text", [](Json& j) { j["armatures"][0]["bones"][0]["x"] = "1"; },
         "armatures[0].bones[0].x: must be a number"},
        {"a zero duration", [](Json& j) { j["armatures"][0]["movements"][0]["duration"] = 0; },
         "armatures[0].movements[0].duration: must be an integer from 1"},
        {"no duration", [](Json& j) { j["armatures"][0]["movements"][0].erase("duration"); },
         "armatures[0].movements[0].duration: is missing"},
        {"a fractional duration",
         [](Json& j) { j["armatures"][0]["movements"][0]["duration"] = 2.5; },
         "armatures[0].movements[0].duration: must be an integer"},
        {"a negative blend", [](Json& j) { j["armatures"][0]["movements"][0]["blend"] = -1; },
         "armatures[0].movements[0].blend: must be an integer from 0"},
        {"a loop flag that is text",
         [](Json& j) { j["armatures"][0]["movements"][0]["loop"] = "yes"; },
         "armatures[0].movements[0].loop: must be true or false"},
        {"a zero frame rate", [](Json& j) { j["frameRate"] = 0; }, "frameRate: must be above 0"},
        {"two movements of one name",
         [](Json& j) {
             // Appends an exact copy, so the repeated name is the one thing wrong with the second
             // movement.
             j["armatures"][0]["movements"].push_back(j["armatures"][0]["movements"][0]);
         },
         "armatures[0].movements[1].name: \"m\" is used twice"},
        {"two armatures of one name", [](Json& j) { j["armatures"].push_back(j["armatures"][0]); },
         "armatures[1].name: \"a\" is used twice in the file"},
        {"keyframes for an unknown bone",
         [](Json& j) {
             // The keyframe list is valid by itself, which leaves the unknown bone name as the
             // sole reason to reject the file.
             j["armatures"][0]["movements"][0]["bones"]["tail"] = Json::array({{{"frame", 0}}});
         },
         "armatures[0].movements[0].bones.tail: names no bone of the armature"},
        {"keyframes out of order",
         [](Json& j) { j["armatures"][0]["movements"][0]["bones"]["root"][1]["frame"] = 0; },
         "armatures[0].movements[0].bones.root[1].frame: must be an integer from 1 to 10"},
        {"a keyframe past the end",
         [](Json& j) { j["armatures"][0]["movements"][0]["bones"]["root"][1]["frame"] = 11; },
         "armatures[0].movements[0].bones.root[1].frame: must be an integer from 1 to 10"},
        {"a keyframe after one on the last frame",
         [](Json& j) {
             j["armatures"][0]["movements"][0]["bones"]["root"].push_back({{"frame", 10}});
         },
         "armatures[0].movements[0].bones.root[2].frame: comes after the movement's last frame"},
        {"a keyframe without a frame",
         [](Json& j) { j["armatures"][0]["movements"][0]["bones"]["root"][1].erase("frame"); },
         "armatures[0].movements[0].bones.root[1].frame: is missing"},
        {"a keyframe display past the displays",
         [](Json& j) { j["armatures"][0]["movements"][0]["bones"]["root"][1]["display"] = 1; },
         "armatures[0].movements[0].bones.root[1].display: must be an integer from -1 to 0"},
        {"an unknown easing",
         [](Json& j) {
             j["armatures"][0]["movements"][0]["bones"]["root"][0]["easing"] = "bouncy";
         },
         "armatures[0].movements[0].bones.root[0].easing: must be"},
        {"an empty keyframe list",
         [](Json& j) { j["armatures"][0]["movements"][0]["bones"]["root"] = Json::array(); },
         "armatures[0].movements[0].bones.root: must be a non-empty array of keyframes"},
        {"an atlas that is not a name", [](Json& j) { j["atlases"] = Json::array({3}); },
         "atlases[0]: must be a non-empty string"},
        {"a key that breaks the line",
         [](Json& j) { j["armatures"][0]["bones"][0]["a\nb\x01"] = 1; },
         "armatures[0].bones[0]: unknown key \"a\\nb\\x01\""},
        {"keyframes for a bone whose name breaks the line",
         [](Json& j) {
             // The name comes from the file and is repeated in the error, so its line break has to
             // appear there as a backslash and an n. Otherwise the error would no longer be one
             // line.
             j["armatures"][0]["movements"][0]["bones"]["t\nail"] = Json::array({{{"frame", 0}}});
         },
         "armatures[0].movements[0].bones.t\\nail: names no bone of the armature"},
    };
    std::string error;
    // The unchanged file must be accepted first. If it were not, the cases below could be rejected
    // for a reason that has nothing to do with their change.
    ASSERT_TRUE(parseAnimationFile(validFile().dump(), error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps the changes from adding up.
        Json file = validFile();
        c.change(file);
        EXPECT_FALSE(parseAnimationFile(file.dump(), error));
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << "error was: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "the error is one line";
    }

    // The third text is well-formed JSON, but an array where the format needs an object. The
    // others are empty or break off, or have a bracket that closes wrongly.
    const char* notJson[] = {"", "{", "[1, 2]", "{\"version\": 1, \"armatures\": [}"};
    for (const char* text : notJson) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseAnimationFile(text, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace engine
