// A test action that records what its driver does to it (start, each update
// with its progress, stop) in a shared log, and can run a hook on update, so
// tests can check the order and the progress a manager or a composite hands
// to its actions.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "stage/actions/ActionInterval.h"

namespace stage::test {

using EventLog = std::vector<std::string>;

class ActionProbe : public ActionInterval {
public:
    static ActionProbe* create(const std::string& name, float duration, EventLog* log) {
        auto* probe = new ActionProbe(name, log);
        probe->initWithDuration(duration);
        probe->autorelease();
        return probe;
    }

    /// Called with the progress after it is logged.
    std::function<void(float)> onUpdate;

    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        log_->push_back(name_ + " start");
    }
    void stop() override {
        log_->push_back(name_ + " stop");
        ActionInterval::stop();
    }
    void update(float t) override {
        char text[32];
        std::snprintf(text, sizeof text, " %.3g", static_cast<double>(t));
        log_->push_back(name_ + text);
        if (onUpdate) onUpdate(t);
    }
    ActionProbe* clone() const override { return create(name_, getDuration(), log_); }
    ActionProbe* reverse() const override { return create(name_ + "'", getDuration(), log_); }

private:
    ActionProbe(std::string name, EventLog* log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    EventLog* log_;
};

}  // namespace stage::test
