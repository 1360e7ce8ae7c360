/*
 * Wraps an inner action and drives it directly: start, stop and progress are handed on, with the
 * progress bent by easeTime on the way. The duration is read from the inner action again after the
 * start and after each update that reaches it.
 */
#include "stage/actions/ActionEase.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"

namespace stage {

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) {
        log(kLogWarn, "Action", "ease: no inner action; nothing to ease");
        return false;
    }
    inner_ = inner;
    initWithDuration(inner->getDuration());
    return true;
}

ActionEase* ActionEase::copyStateTo(ActionEase* copy) const {
    // clone builds its copy through create, which starts unmirrored, so the flag has to be carried
    // over here.
    copy->mirrored_ = mirrored_;
    return copy;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
    // The inner action may pick its duration when it starts.
    setDuration(inner_->getDuration());
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!getTarget()) return;
    // For a curve t * t at t = 0.25, the plain value is 0.0625 and the mirrored one 1 - 0.75 *
    // 0.75 = 0.4375.
    inner_->update(mirrored_ ? 1 - easeTime(1 - t) : easeTime(t));
    setDuration(inner_->getDuration());
}

ActionEase* ActionEase::reverse() const {
    ActionInterval* reversedInner = inner_->reverse();
    if (!reversedInner) return nullptr;
    // The clone brings the curve's parameters; its copied inner action is then replaced by the
    // reversed one.
    ActionEase* reversed = clone();
    reversed->inner_ = reversedInner;
    reversed->mirrored_ = !mirrored_;
    reversed->setDuration(reversedInner->getDuration());
    return reversed;
}

EaseBezier* EaseBezier::create(ActionInterval* inner, float p0, float p1, float p2, float p3) {
    return makeAutoreleased(new EaseBezier(), [&](EaseBezier* ease) {
        if (!ease->initWithAction(inner)) return false;
        ease->setBezierParameters(p0, p1, p2, p3);
        return true;
    });
}

void EaseBezier::setBezierParameters(float p0, float p1, float p2, float p3) {
    p_[0] = p0;
    p_[1] = p1;
    p_[2] = p2;
    p_[3] = p3;
}

float EaseBezier::easeTime(float t) const { return easing::bezier(t, p_[0], p_[1], p_[2], p_[3]); }

ActionEase* EaseBezier::clone() const {
    return copyStateTo(create(getInnerAction()->clone(), p_[0], p_[1], p_[2], p_[3]));
}

}  // namespace stage
