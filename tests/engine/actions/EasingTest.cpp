#include "ActionTestSupport.h"

namespace engine::testing_actions {
namespace {

struct EasingCase {
    const char* name;
    Easing easing;
    double atHalf;
    double atQuarter;
};

// Reference values worked out from the formulas by hand (s = 1.70158, p = 0.3 unless given).
const EasingCase kCases[] = {
    {"linear", Easing::linear(), 0.5, 0.25},
    {"sineIn", Easing::sineIn(), 0.29289321881345, 0.07612046748871},
    {"sineOut", Easing::sineOut(), 0.70710678118655, 0.38268343236509},
    {"sineInOut", Easing::sineInOut(), 0.5, 0.14644660940673},
    {"backIn", Easing::backIn(), -0.0876975, -0.06413656250000},
    {"backOut", Easing::backOut(), 1.0876975, 0.8174096875},
    {"elasticOut", Easing::elasticOut(), 1.015625, 0.91161165235168},
    {"elasticOut, period 0.4", Easing::elasticOut(0.4f), 1.0, 1.125},
    {"bounceOut", Easing::bounceOut(), 0.765625, 0.47265625},
};

TEST(Easing, EveryCurveIsExactAtTheEndsAndFollowsItsFormulaBetween) {
    for (const EasingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.easing.apply(0.0f), 0.0f);
        EXPECT_EQ(c.easing.apply(1.0f), 1.0f);
        EXPECT_NEAR(c.easing.apply(0.5f), c.atHalf, 1e-6);
        EXPECT_NEAR(c.easing.apply(0.25f), c.atQuarter, 1e-6);
        // Played backwards in time the curve is still exact at both ends.
        EXPECT_EQ(c.easing.reversed().apply(0.0f), 0.0f);
        EXPECT_EQ(c.easing.reversed().apply(1.0f), 1.0f);
    }
}

TEST(Easing, ReversingInTimeSwapsTheInAndOutForms) {
    const std::pair<Easing, Easing> pairs[] = {
        {Easing::sineIn(), Easing::sineOut()},
        {Easing::backIn(), Easing::backOut()},
        {Easing::sineInOut(), Easing::sineInOut()},
    };
    for (const auto& [forward, mirror] : pairs) {
        for (float t = 0.05f; t < 1; t += 0.1f) {
            SCOPED_TRACE(t);
            EXPECT_NEAR(forward.reversed().apply(t), mirror.apply(t), 1e-6);
        }
    }
    // Reversing twice gives the curve back.
    EXPECT_FALSE(Easing::bounceOut().reversed().reversed().isTimeReversed());
    // bounce in: 1 - bounceOut(1 - t).
    EXPECT_NEAR(Easing::bounceOut().reversed().apply(0.75f), 1 - 0.47265625, 1e-6);
}

TEST(Easing, ElasticPeriodShapesTheSpringAndAZeroPeriodFallsBackToTheDefault) {
    // Period 0.4 at t = 0.5: 2^-5 · sin((0.5 - 0.1) · 2π / 0.4) + 1 = 2^-5 · sin(2π) + 1.
    EXPECT_NEAR(Easing::elasticOut(0.4f).apply(0.5f), 1.0, 1e-6);
    EXPECT_FLOAT_EQ(Easing::elasticOut(0).period(), Easing::kDefaultElasticPeriod);
    EXPECT_FLOAT_EQ(Easing::elasticOut(-1).apply(0.5f), Easing::elasticOut().apply(0.5f));
}

// The same curves through an eased action on the director's clock: half way through, a
// move of 1000 units has covered 1000 × f(0.5); at the end it is exactly at its end point.
TEST_F(ActionTest, AnEasedActionFollowsItsCurveAndEndsOnItsEndValue) {
    for (const EasingCase& c : kCases) {
        SCOPED_TRACE(c.name);
        node->setPosition(0, 0);
        node->runAction(actions::ease(actions::moveBy(1, {1000, 0}), c.easing));
        driver.stepFrames(30);
        EXPECT_NEAR(node->position().x, 1000 * c.atHalf, 1e-2);
        driver.stepFrames(30);
        EXPECT_EQ(node->position(), (Vec2{1000, 0}));
        EXPECT_EQ(node->runningActionCount(), 0u);
    }
}

TEST_F(ActionTest, EasingsNestWithTheOuterCurveFirst) {
    node->runAction(actions::ease(actions::ease(actions::moveBy(1, {1000, 0}), Easing::bounceOut()),
                                  Easing::sineIn()));
    driver.stepFrames(30);
    // bounceOut(sineIn(0.5)) = bounceOut(0.29289...) = 7.5625 · 0.29289...²
    EXPECT_NEAR(node->position().x, 1000 * 7.5625 * 0.29289321881345 * 0.29289321881345, 1e-2);
}

} // namespace
} // namespace engine::testing_actions
