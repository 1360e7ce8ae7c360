// Ease actions: an ActionInterval that runs an inner interval action (retained)
// with its progress passed through an easing curve (Easing.h), so the inner
// action speeds up, slows down, overshoots or bounces. The duration is the
// inner action's. Reversing an ease reverses the inner action and mirrors the
// curve in time (t -> 1 - f(1 - t)), so the reversed action retraces the
// original exactly: a reversed sine-in runs the sine-out curve, and in-out
// curves stay as they are. Main thread only.
//
// The standard eases are instances of three small templates over the curve
// functions: SimpleEase (no parameter), RateEase (a rate) and ElasticEase (a
// period); EaseBezier takes four control values.
#pragma once

#include "stage/actions/ActionInterval.h"
#include "stage/actions/Easing.h"
#include "stage/base/Create.h"
#include "stage/base/RefPtr.h"

namespace stage {

class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return inner_.get(); }
    /// Whether the curve is mirrored in time (true for a reversed ease).
    bool isMirrored() const { return mirrored_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionEase* clone() const override = 0;
    /// The same ease, mirrored, over the reversed inner action; null when the
    /// inner action has no reverse.
    ActionEase* reverse() const override;

    /// The curve's value at linear progress t (before any mirroring).
    virtual float easeTime(float t) const = 0;

protected:
    ActionEase() = default;
    /// False (and logged) when the inner action is null.
    bool initWithAction(ActionInterval* inner);
    /// Gives a fresh copy the mirroring of this ease; returns the copy.
    ActionEase* copyStateTo(ActionEase* copy) const;

private:
    RefPtr<ActionInterval> inner_;
    bool mirrored_ = false;
};

/// An ease over a curve without parameters.
template <float (*Curve)(float)>
class SimpleEase final : public ActionEase {
public:
    /// Null when the inner action is null.
    static SimpleEase* create(ActionInterval* inner) {
        return makeAutoreleased(new SimpleEase(), &SimpleEase::initWithAction, inner);
    }
    float easeTime(float t) const override { return Curve(t); }
    ActionEase* clone() const override { return copyStateTo(create(getInnerAction()->clone())); }

private:
    SimpleEase() = default;
};

/// An ease over a curve with a rate (the exponent of the rate curves).
template <float (*Curve)(float, float)>
class RateEase final : public ActionEase {
public:
    static RateEase* create(ActionInterval* inner, float rate) {
        return makeAutoreleased(new RateEase(), [&](RateEase* ease) {
            if (!ease->initWithAction(inner)) return false;
            ease->rate_ = rate;
            return true;
        });
    }
    float easeTime(float t) const override { return Curve(t, rate_); }
    ActionEase* clone() const override { return copyStateTo(create(getInnerAction()->clone(), rate_)); }

private:
    RateEase() = default;
    float rate_ = 1;
};

/// An ease over an elastic curve with a period in progress units.
template <float (*Curve)(float, float)>
class ElasticEase final : public ActionEase {
public:
    static ElasticEase* create(ActionInterval* inner, float period = easing::kDefaultElasticPeriod) {
        return makeAutoreleased(new ElasticEase(), [&](ElasticEase* ease) {
            if (!ease->initWithAction(inner)) return false;
            ease->period_ = period;
            return true;
        });
    }
    float easeTime(float t) const override { return Curve(t, period_); }
    ActionEase* clone() const override { return copyStateTo(create(getInnerAction()->clone(), period_)); }

private:
    ElasticEase() = default;
    float period_ = easing::kDefaultElasticPeriod;
};

/// An ease over the cubic Bezier polynomial of four control values
/// (easing::bezier); with p0 = 0 and p3 = 1 the inner action spans its whole
/// range, other end values start or stop it short of (or past) its ends.
class EaseBezier final : public ActionEase {
public:
    static EaseBezier* create(ActionInterval* inner, float p0, float p1, float p2, float p3);
    void setBezierParameters(float p0, float p1, float p2, float p3);
    float easeTime(float t) const override;
    ActionEase* clone() const override;

private:
    EaseBezier() = default;
    float p_[4] = {0, 0, 1, 1};
};

using EaseIn = RateEase<easing::rateIn>;
using EaseOut = RateEase<easing::rateOut>;
using EaseInOut = RateEase<easing::rateInOut>;

using EaseSineIn = SimpleEase<easing::sineIn>;
using EaseSineOut = SimpleEase<easing::sineOut>;
using EaseSineInOut = SimpleEase<easing::sineInOut>;
using EaseQuadraticIn = SimpleEase<easing::quadraticIn>;
using EaseQuadraticOut = SimpleEase<easing::quadraticOut>;
using EaseQuadraticInOut = SimpleEase<easing::quadraticInOut>;
using EaseCubicIn = SimpleEase<easing::cubicIn>;
using EaseCubicOut = SimpleEase<easing::cubicOut>;
using EaseCubicInOut = SimpleEase<easing::cubicInOut>;
using EaseQuarticIn = SimpleEase<easing::quarticIn>;
using EaseQuarticOut = SimpleEase<easing::quarticOut>;
using EaseQuarticInOut = SimpleEase<easing::quarticInOut>;
using EaseQuinticIn = SimpleEase<easing::quinticIn>;
using EaseQuinticOut = SimpleEase<easing::quinticOut>;
using EaseQuinticInOut = SimpleEase<easing::quinticInOut>;
using EaseExponentialIn = SimpleEase<easing::exponentialIn>;
using EaseExponentialOut = SimpleEase<easing::exponentialOut>;
using EaseExponentialInOut = SimpleEase<easing::exponentialInOut>;
using EaseCircularIn = SimpleEase<easing::circularIn>;
using EaseCircularOut = SimpleEase<easing::circularOut>;
using EaseCircularInOut = SimpleEase<easing::circularInOut>;
using EaseBackIn = SimpleEase<easing::backIn>;
using EaseBackOut = SimpleEase<easing::backOut>;
using EaseBackInOut = SimpleEase<easing::backInOut>;
using EaseBounceIn = SimpleEase<easing::bounceIn>;
using EaseBounceOut = SimpleEase<easing::bounceOut>;
using EaseBounceInOut = SimpleEase<easing::bounceInOut>;

using EaseElasticIn = ElasticEase<easing::elasticIn>;
using EaseElasticOut = ElasticEase<easing::elasticOut>;
using EaseElasticInOut = ElasticEase<easing::elasticInOut>;

}  // namespace stage
