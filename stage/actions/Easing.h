// The easing curves: pure functions mapping linear progress t in 0..1 to eased
// progress, each 0 at t = 0 and exactly 1 at t = 1 (back and elastic pass
// outside 0..1 on the way). The ease actions (ActionEase.h) apply them to an
// inner action; the JSON timeline code calls them directly. Any thread.
#pragma once

namespace stage::easing {

/// Default period of the elastic curves, in units of progress.
inline constexpr float kDefaultElasticPeriod = 0.3f;
/// Overshoot of the back curves (about 10 % past the end for back out).
inline constexpr float kBackOvershoot = 1.70158f;

float linear(float t);

// Rate curves: t^rate, t^(1/rate), and t^rate on each half for in-out.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quarticIn(float t);
float quarticOut(float t);
float quarticInOut(float t);

float quinticIn(float t);
float quinticOut(float t);
float quinticInOut(float t);

/// 2^(10 (t - 1)) and its mirror; exact 0 and 1 at the ends.
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

/// Quarter circles: 1 - sqrt(1 - t^2) and its mirror.
float circularIn(float t);
float circularOut(float t);
float circularInOut(float t);

/// A decaying sine of the given period (in progress units; 0 or less takes
/// the default) that swings below 0 (in) or above 1 (out) before settling.
float elasticIn(float t, float period = kDefaultElasticPeriod);
float elasticOut(float t, float period = kDefaultElasticPeriod);
/// For in-out a period of 0 or less takes 1.5 times the default, since each
/// half is squeezed into half the time.
float elasticInOut(float t, float period = kDefaultElasticPeriod);

/// Pulls back below 0 first (in), or overshoots past 1 and returns (out).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

/// Out bounces on the end value like a dropped ball; in is its mirror.
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

/// The cubic Bezier polynomial of four control values:
/// (1-t)^3 p0 + 3 (1-t)^2 t p1 + 3 (1-t) t^2 p2 + t^3 p3.
/// It runs from p0 at t = 0 to p3 at t = 1 (0 and 1 for a curve that spans
/// the whole action) and is evaluated at the linear progress directly.
float bezier(float t, float p0, float p1, float p2, float p3);

}  // namespace stage::easing
