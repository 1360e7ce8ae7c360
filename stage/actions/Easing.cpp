/*
 * Computes eased progress, mostly from one "in" curve per family. Two helpers derive the out and
 * in-out forms by mirroring, so a change to an in curve also changes the forms built on it. Bounce
 * works the other way round, with out as the written curve. Some curves return their end values
 * explicitly where the formula would only come close to them.
 */
#include "stage/actions/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace stage::easing {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// In-out from an in curve: the in curve over the first half, its mirror
// (1 - in(1 - t)) over the second.
template <typename In>
float inOutOf(float t, In in) {
    // With quadraticIn, t = 0.25 gives 0.5 * 0.25 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
    // The halves meet at 0.5 because the in curve ends at 1.
    if (t < 0.5f) return 0.5f * in(2 * t);
    return 1 - 0.5f * in(2 - 2 * t);
}

// Out from an in curve: its mirror.
template <typename In>
float outOf(float t, In in) {
    return 1 - in(1 - t);
}

float power(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

}  // namespace

float linear(float t) { return t; }

float rateIn(float t, float rate) { return std::pow(t, rate); }
float rateOut(float t, float rate) { return std::pow(t, 1 / rate); }
float rateInOut(float t, float rate) {
    return inOutOf(t, [rate](float u) { return std::pow(u, rate); });
}

// The sines are pinned at the ends: cos(pi / 2) is not exactly 0 in floats.
float sineIn(float t) { return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return t >= 1 ? 1 : std::sin(t * kPi / 2); }
float sineInOut(float t) { return t >= 1 ? 1 : -0.5f * (std::cos(kPi * t) - 1); }

float quadraticIn(float t) { return t * t; }
float quadraticOut(float t) { return outOf(t, quadraticIn); }
float quadraticInOut(float t) { return inOutOf(t, quadraticIn); }

float cubicIn(float t) { return power(t, 3); }
float cubicOut(float t) { return outOf(t, cubicIn); }
float cubicInOut(float t) { return inOutOf(t, cubicIn); }

float quarticIn(float t) { return power(t, 4); }
float quarticOut(float t) { return outOf(t, quarticIn); }
float quarticInOut(float t) { return inOutOf(t, quarticIn); }

float quinticIn(float t) { return power(t, 5); }
float quinticOut(float t) { return outOf(t, quinticIn); }
float quinticInOut(float t) { return inOutOf(t, quinticIn); }

// The formula gives 2^-10, about 0.001, at t = 0, hence the explicit 0.
float exponentialIn(float t) { return t <= 0 ? 0 : std::exp2(10 * (t - 1)); }
float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::exp2(-10 * t); }
float exponentialInOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return inOutOf(t, exponentialIn);
}

// The clamp keeps the square root real if t strays slightly past 1.
float circularIn(float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }
float circularOut(float t) { return outOf(t, circularIn); }
float circularInOut(float t) { return inOutOf(t, circularIn); }

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    if (period <= 0) period = kDefaultElasticPeriod;
    // A quarter period of shift makes the sine -1 at u = 0, so the curve arrives at 1 as t nears
    // 1.
    const float s = period / 4;
    const float u = t - 1;
    return -std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / period);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    return 1 - elasticIn(1 - t, period);
}

float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // The default is settled here, as 0.45, because elasticIn would otherwise fall back to the
    // shorter 0.3.
    if (period <= 0) period = kDefaultElasticPeriod * 1.5f;
    return inOutOf(t, [period](float u) { return elasticIn(u, period); });
}

// The explicit 1 avoids the rounding of (overshoot + 1) - overshoot.
float backIn(float t) { return t >= 1 ? 1 : t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
float backOut(float t) { return outOf(t, backIn); }
float backInOut(float t) {
    // The in-out curve overshoots by the same share as the plain ones.
    constexpr float s = kBackOvershoot * 1.525f;
    return inOutOf(t, [](float u) { return u >= 1 ? 1 : u * u * ((s + 1) * u - s); });
}

float bounceOut(float t) {
    if (t >= 1) return 1;
    // Four parabolas of falling heights; 7.5625 = 2.75^2 makes the first
    // one reach 1 at t = 1 / 2.75.
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    // Each later branch centres t on its parabola's lowest point and adds that point's height. At
    // t = 0.5 the offset is about -0.0455, giving 0.0156 + 0.75 = 0.7656.
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}
float bounceIn(float t) { return outOf(t, bounceOut); }
float bounceInOut(float t) { return inOutOf(t, bounceIn); }

// Control values 0, 0, 1, 1 at t = 0.5 give 0.375 + 0.125 = 0.5.
float bezier(float t, float p0, float p1, float p2, float p3) {
    const float u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

}  // namespace stage::easing
