/*
 * Checks how NotificationCenter registers observers, filters posts and copes with changes made
 * while a post is running. Three listeners write into one shared list, so a single comparison
 * shows who was called, with which object and in what order. The centre is a singleton and is
 * recreated around each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/String.h"
#include "stage/services/NotificationCenter.h"

namespace stage {
namespace {

// Records every call as "<who>:<argument>"; can act on the centre when called.
class Listener : public Ref {
public:
    Listener(std::string who, std::vector<std::string>& calls) : who_(std::move(who)), calls_(calls) {}

    void onNote(Ref* object) {
        auto* text = dynamic_cast<String*>(object);
        // The cast yields null both for no object and for an object that is not a String; the
        // inner test separates them as "-" and "?".
        calls_.push_back(who_ + ":" + (text ? text->getString() : std::string(object ? "?" : "-")));
        // Runs after the call is recorded, so entries from a nested post land behind this one.
        if (onCall) onCall();
    }

    std::function<void()> onCall;

private:
    std::string who_;
    std::vector<std::string>& calls_;
};

class NotificationCenterTest : public testing::Test {
protected:
    void SetUp() override { NotificationCenter::destroyInstance(); }
    void TearDown() override {
        NotificationCenter::destroyInstance();
        AutoreleasePool::getInstance()->drain();
    }

    static NotificationCenter* centre() { return NotificationCenter::getInstance(); }
    void observe(Listener& listener, const std::string& name, Ref* filter = nullptr) {
        centre()->addObserver(&listener, callfuncO_selector(Listener::onNote), name, filter);
    }

    std::vector<std::string> calls;
    Listener a{"a", calls}, b{"b", calls}, c{"c", calls};
    String* one = String::create("one");  // autoreleased; drained after the test
    String* two = String::create("two");
};

TEST_F(NotificationCenterTest, DeliversByNameAndObjectFilter) {
    // With no filter, a hears any "tap", whatever its object. Observer b hears it only when the
    // object is the one it registered with.
    observe(a, "tap");
    observe(b, "tap", one);
    observe(c, "other");
    observe(a, "tap");  // a duplicate keeps one registration

    centre()->postNotification("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:-"}))
        << "a filtered observer ignores posts without its object";
    calls.clear();
    centre()->postNotification("tap", one);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:one", "b:one"}));
    calls.clear();
    centre()->postNotification("tap", two);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:two"}));
    calls.clear();
    centre()->postNotification("nobody");
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, RemovesByNameOrEverything) {
    observe(a, "tap");
    observe(a, "tap", one);
    observe(a, "other");
    observe(b, "tap");

    // Removal by name ignores the filter: both "tap" registrations of a go, while "other" stays.
    centre()->removeObserver(&a, "tap");
    centre()->postNotification("tap", one);
    centre()->postNotification("other");
    EXPECT_EQ(calls, (std::vector<std::string>{"b:one", "a:-"}));

    observe(b, "other");
    // The result is the number of registrations removed: "tap" and "other" make 2, and a repeat
    // finds none.
    EXPECT_EQ(centre()->removeAllObservers(&b), 2);
    EXPECT_EQ(centre()->removeAllObservers(&b), 0);
    calls.clear();
    centre()->postNotification("tap");
    centre()->postNotification("other");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:-"}));
}

TEST_F(NotificationCenterTest, ChangesDuringAPostAreSafe) {
    observe(a, "tap");
    observe(b, "tap");
    observe(c, "tap");
    // a removes b (not yet called) and itself, and adds a new observer.
    Listener late{"late", calls};
    a.onCall = [&] {
        centre()->removeObserver(&b, "tap");
        centre()->removeAllObservers(&a);
        observe(late, "tap");
    };
    centre()->postNotification("tap");
    // Removing b takes effect at once, c keeps its turn although the list shrank, and the newcomer
    // waits for the next post.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:-", "c:-"}));

    calls.clear();
    centre()->postNotification("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"c:-", "late:-"}));

    // A post from inside a post reaches the observers of the inner name.
    calls.clear();
    c.onCall = [&] {
        c.onCall = nullptr;
        centre()->postNotification("inner", two);
    };
    observe(b, "inner");
    centre()->postNotification("tap");
    // The inner post finishes before the outer one continues, so b:two stands between c and late.
    EXPECT_EQ(calls, (std::vector<std::string>{"c:-", "b:two", "late:-"}));
    // This listener is local to the test and is destroyed before TearDown drops the centre, so it
    // has to be unregistered first.
    centre()->removeAllObservers(&late);
}

}  // namespace
}  // namespace stage
