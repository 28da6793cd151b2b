#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

struct EasePoint {
    Ease ease;
    float t;
    float expected;
    const char* name;
};

// Values worked out by hand from the closed forms of each curve.
const EasePoint kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f, "linear"},
    {Ease::InQuad, 0.5f, 0.25f, "in-quad"},
    {Ease::OutQuad, 0.5f, 0.75f, "out-quad"},
    {Ease::Unset, 0.5f, 0.75f, "the default is out-quad"},
    {Ease::InOutQuad, 0.25f, 0.125f, "in-out-quad"},
    {Ease::InCubic, 0.5f, 0.125f, "in-cubic"},
    {Ease::OutCubic, 0.5f, 0.875f, "out-cubic"},
    {Ease::InOutCubic, 0.25f, 0.0625f, "in-out-cubic, first half"},
    {Ease::InOutCubic, 0.75f, 0.9375f, "in-out-cubic, second half"},
    {Ease::InQuart, 0.5f, 0.0625f, "in-quart"},
    {Ease::OutQuart, 0.5f, 0.9375f, "out-quart"},
    {Ease::InQuint, 0.5f, 0.03125f, "in-quint"},
    {Ease::OutQuint, 0.5f, 0.96875f, "out-quint"},
    {Ease::InOutQuint, 0.25f, 0.015625f, "in-out-quint"},
    {Ease::InOutQuint, 0.5f, 0.5f, "in-out-quint, middle"},
    {Ease::InExpo, 0.5f, 0.03125f, "in-expo"},
    {Ease::OutExpo, 0.5f, 0.96875f, "out-expo"},
    {Ease::InBack, 0.5f, -0.0876975f, "in-back dips below zero"},
    {Ease::OutBack, 0.5f, 1.0876975f, "out-back overshoots"},
    {Ease::OutElastic, 0.5f, 1.015625f, "out-elastic"},
    {Ease::OutBounce, 0.5f, 0.765625f, "out-bounce, second arc"},
    {Ease::OutBounce, 1.0f / 2.75f, 1.0f, "out-bounce, first landing"},
    {Ease::OutBounce, 0.25f, 0.47265625f, "out-bounce, first arc"},
};

TEST(EaseTest, CurvesPassThroughTheirKnownPoints) {
    for (const EasePoint& p : kPoints) {
        EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 1e-5f) << p.name;
    }
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 0.0f), 0.0f, 1e-6f) << "curve " << e;
        EXPECT_NEAR(EvaluateEase(static_cast<Ease>(e), 1.0f), 1.0f, 1e-6f) << "curve " << e;
    }
}

TEST(EaseTest, OutBackPeaksAboutTenPercentPastTheEnd) {
    float peak = 0;
    for (int i = 0; i <= 1000; ++i) {
        peak = std::max(peak, EvaluateEase(Ease::OutBack, static_cast<float>(i) / 1000));
    }
    EXPECT_NEAR(peak, 1.1f, 0.002f);
}

}  // namespace
}  // namespace engine
