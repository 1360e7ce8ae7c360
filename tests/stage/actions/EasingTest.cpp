/*
 * Checks the easing functions by calling them directly with progress from 0 to 1; no action or
 * node is involved. A table pairs each curve with known values, and one test walks through it
 * comparing the ends exactly and the quarter points within a tolerance. The remaining tests cover
 * properties that single points cannot show: how far curves leave the range, how often the elastic
 * one swings, and how in and out curves mirror each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "stage/actions/Easing.h"

namespace stage {
namespace {

namespace e = easing;

struct Curve {
    const char* name;
    // A std::function lets plain functions share the table with lambdas that fix extra parameters
    // such as a rate, a period or bezier values.
    std::function<float(float)> f;
    float at25, at50, at75;  // worked out by hand from the curves' definitions
};

const Curve kCurves[] = {
    {"linear", e::linear, 0.25f, 0.5f, 0.75f},
    {"rate in 2", [](float t) { return e::rateIn(t, 2); }, 0.0625f, 0.25f, 0.5625f},
    {"rate out 2", [](float t) { return e::rateOut(t, 2); }, 0.5f, 0.7071068f, 0.8660254f},
    {"rate in-out 2", [](float t) { return e::rateInOut(t, 2); }, 0.125f, 0.5f, 0.875f},
    {"sine in", e::sineIn, 0.0761205f, 0.2928932f, 0.6173166f},
    {"sine out", e::sineOut, 0.3826834f, 0.7071068f, 0.9238795f},
    {"sine in-out", e::sineInOut, 0.1464466f, 0.5f, 0.8535534f},
    {"quadratic in", e::quadraticIn, 0.0625f, 0.25f, 0.5625f},
    {"quadratic out", e::quadraticOut, 0.4375f, 0.75f, 0.9375f},
    {"quadratic in-out", e::quadraticInOut, 0.125f, 0.5f, 0.875f},
    {"cubic in", e::cubicIn, 0.015625f, 0.125f, 0.421875f},
    {"cubic out", e::cubicOut, 0.578125f, 0.875f, 0.984375f},
    {"cubic in-out", e::cubicInOut, 0.0625f, 0.5f, 0.9375f},
    {"quartic in", e::quarticIn, 0.00390625f, 0.0625f, 0.31640625f},
    {"quartic out", e::quarticOut, 0.68359375f, 0.9375f, 0.99609375f},
    {"quartic in-out", e::quarticInOut, 0.03125f, 0.5f, 0.96875f},
    {"quintic in", e::quinticIn, 0.0009765625f, 0.03125f, 0.2373046875f},
    {"quintic out", e::quinticOut, 0.7626953125f, 0.96875f, 0.9990234375f},
    {"quintic in-out", e::quinticInOut, 0.015625f, 0.5f, 0.984375f},
    {"exponential in", e::exponentialIn, 0.0055243f, 0.03125f, 0.1767767f},
    {"exponential out", e::exponentialOut, 0.8232233f, 0.96875f, 0.9944757f},
    {"exponential in-out", e::exponentialInOut, 0.015625f, 0.5f, 0.984375f},
    {"circular in", e::circularIn, 0.0317542f, 0.1339746f, 0.3385622f},
    {"circular out", e::circularOut, 0.6614378f, 0.8660254f, 0.9682458f},
    {"circular in-out", e::circularInOut, 0.0669873f, 0.5f, 0.9330127f},
    {"elastic in", [](float t) { return e::elasticIn(t); }, -0.0055243f, -0.015625f, 0.0883883f},
    {"elastic out", [](float t) { return e::elasticOut(t); }, 0.9116117f, 1.015625f, 1.0055243f},
    {"elastic in-out", [](float t) { return e::elasticInOut(t); }, -0.0078125f, 0.5f, 1.0078125f},
    {"back in", e::backIn, -0.0641366f, -0.0876975f, 0.1825903f},
    {"back out", e::backOut, 0.8174097f, 1.0876975f, 1.0641366f},
    {"back in-out", e::backInOut, -0.0996818f, 0.5f, 1.0996818f},
    {"bounce in", e::bounceIn, 0.02734375f, 0.234375f, 0.52734375f},
    {"bounce out", e::bounceOut, 0.47265625f, 0.765625f, 0.97265625f},
    {"bounce in-out", e::bounceInOut, 0.1171875f, 0.5f, 0.8828125f},
    {"bezier 0 0 1 1", [](float t) { return e::bezier(t, 0, 0, 1, 1); }, 0.15625f, 0.5f, 0.84375f},
    {"bezier 0 0.5 1.2 1", [](float t) { return e::bezier(t, 0, 0.5f, 1.2f, 1); }, 0.3953125f, 0.7625f,
     0.9984375f},
};

TEST(Easing, CharacteristicPointsOfEveryCurve) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        // The ends are exact, so an eased action lands on its end value.
        EXPECT_EQ(c.f(0), 0.0f);
        // The bare formula is not enough for every curve: exponential out, 1 - 2^(-10 t), would
        // give only about 0.99902 at 1, so the end needs its own handling.
        EXPECT_EQ(c.f(1), 1.0f);
        // The tolerance covers float rounding and the seven decimals to which many table values
        // are written.
        EXPECT_NEAR(c.f(0.25f), c.at25, 2e-6);
        EXPECT_NEAR(c.f(0.5f), c.at50, 2e-6);
        EXPECT_NEAR(c.f(0.75f), c.at75, 2e-6);
    }
}

// Extremes over a fine sampling of 0..1.
std::pair<float, float> range(const std::function<float(float)>& f) {
    // Starting from 0 and 1 means the result shows only excursions outside the range. A curve that
    // stays inside returns exactly these two, even if it never came near them.
    float low = 0, high = 1;
    for (int i = 0; i <= 1000; ++i) {
        // Dividing the index instead of adding up 0.001 keeps errors from building up and makes
        // the last sample exactly 1.
        const float v = f(static_cast<float>(i) / 1000);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    return {low, high};
}

TEST(Easing, BackAndElasticOvershootWhileTheOthersStayInRange) {
    EXPECT_NEAR(range(e::backOut).second, 1.0998f, 1e-3);  // the usual 10 % overshoot
    EXPECT_NEAR(range(e::backIn).first, -0.0998f, 1e-3);
    // At half the default period, t = 0.15, the curve is already at 1 + 2^(-1.5), about 1.35.
    EXPECT_GT(range([](float t) { return e::elasticOut(t); }).second, 1.3f);
    EXPECT_LT(range([](float t) { return e::elasticIn(t); }).first, -0.3f);
    for (auto f :
         {e::sineInOut, e::quinticInOut, e::exponentialInOut, e::circularInOut, e::bounceOut, e::bounceIn}) {
        auto [low, high] = range(f);
        EXPECT_GE(low, 0.0f);
        EXPECT_LE(high, 1.0f);
    }
}

TEST(Easing, ElasticPeriodSetsTheSwing) {
    // The out curve crosses 1 where its cosine is 0: twice for period 1,
    // seven times for the default 0.3 (at 0.075 + k 0.15).
    auto crossings = [](float period) {
        int count = 0;
        float previous = e::elasticOut(0.001f, period) - 1;
        // Stops short of t = 1, where the curve is exactly 1. The difference would then be 0,
        // which counts as not positive, and after the seventh crossing it would be taken for an
        // eighth.
        for (int i = 2; i < 1000; ++i) {
            const float v = e::elasticOut(static_cast<float>(i) / 1000, period) - 1;
            if ((v > 0) != (previous > 0)) ++count;
            previous = v;
        }
        return count;
    };
    EXPECT_EQ(crossings(1.0f), 2);
    EXPECT_EQ(crossings(e::kDefaultElasticPeriod), 7);
    // A period of 0 or less falls back to the default.
    EXPECT_EQ(e::elasticIn(0.6f, 0), e::elasticIn(0.6f));
}

TEST(Easing, InCurvesMirrorOutCurves) {
    const std::pair<float (*)(float), float (*)(float)> pairs[] = {
        {e::sineIn, e::sineOut},         {e::quadraticIn, e::quadraticOut},
        {e::cubicIn, e::cubicOut},       {e::exponentialIn, e::exponentialOut},
        {e::circularIn, e::circularOut}, {e::backIn, e::backOut},
        {e::bounceIn, e::bounceOut},
    };
    for (auto [in, out] : pairs) {
        // An out curve is its in curve turned by half a circle. For quadratic at 0.3, in(0.7) is
        // 0.49 and out(0.3) is 0.51. The two sides round differently, hence the tolerance.
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) EXPECT_NEAR(out(t), 1 - in(1 - t), 1e-5) << t;
    }
}

}  // namespace
}  // namespace stage
