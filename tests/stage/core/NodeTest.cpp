/*
 * These tests pin down how a node places its content, orders and draws its children, passes
 * life-cycle calls down the tree, and keeps or drops its timers and actions. Small helpers build
 * plain or named nodes, while Probe writes its calls into the fixture's journal and CountingAction
 * counts steps through a pointer. Scene tests first start an empty scene, attach nodes to it and
 * then step frames. Created nodes are autoreleased, so one that must live through a frame or a
 * drain needs a parent or a retain.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/actions/Action.h"
#include "stage/actions/ActionManager.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/core/Director.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "support/DirectorFixture.h"
#include "support/Matchers.h"

namespace stage {
namespace {

using test::PointNear;
using test::RectNear;

class NodeTest : public test::DirectorFixture {
protected:
    // Outlives TearDown, which still reaches nodes left on the scene.
    std::vector<std::string> journal;
};

Node* makeNode(const Size& size, const Point& anchor, const Point& position) {
    Node* node = Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    return node;
}

TEST_F(NodeTest, TransformsPlaceContentPoints) {
    struct Case {
        const char* what;
        Point anchor;
        bool ignoreAnchor;
        float scaleX, scaleY, rotation;
        Point local;     // a point of the node's content
        Point expected;  // where it lands in the parent, node at (100, 50), content 40 x 20
    };
    // In the scale case the anchor is content point (20, 10), so (40, 20) lies (20, 10) from it;
    // scaled by 2 and 3 that is (40, 30), which lands on (140, 80). When the anchor is ignored for
    // position, the corner sits at (100, 50) but the pivot is still the centre, at (120, 60), so a
    // half turn carries the corner to (140, 70). In the last case, rotating before scaling would
    // give (100, 40) instead of (100, 30).
    const Case cases[] = {
        {"anchor at the origin", {0, 0}, false, 1, 1, 0, {0, 0}, {100, 50}},
        {"centre anchor lands on the position", {0.5f, 0.5f}, false, 1, 1, 0, {20, 10}, {100, 50}},
        {"centre anchor, corner", {0.5f, 0.5f}, false, 1, 1, 0, {0, 0}, {80, 40}},
        {"ignored anchor puts the corner on the position", {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {100, 50}},
        {"scale about the anchor", {0.5f, 0.5f}, false, 2, 3, 0, {40, 20}, {140, 80}},
        {"negative x scale mirrors", {0, 0}, false, -1, 1, 0, {40, 0}, {60, 50}},
        {"rotation is clockwise", {0, 0}, false, 1, 1, 90, {40, 0}, {100, 10}},
        {"rotation about the anchor", {0.5f, 0.5f}, false, 1, 1, 90, {40, 10}, {100, 30}},
        {"ignored anchor still pivots about it", {0.5f, 0.5f}, true, 1, 1, 180, {0, 0}, {140, 70}},
        {"scale then rotation", {0, 0}, false, 2, 1, 90, {10, 0}, {100, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = makeNode(Size(40, 20), c.anchor, Point(100, 50));
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        Point placed = node->getNodeToParentTransform().apply(c.local);
        EXPECT_THAT(placed, PointNear(c.expected, 1e-3f));
        // The inverse is fed the computed point, not the expected one, so this checks that the two
        // transforms undo each other.
        EXPECT_THAT(node->getParentToNodeTransform().apply(placed), PointNear(c.local, 1e-3f));
    }
}

TEST_F(NodeTest, NestedParentsConvertBothWays) {
    Node* root = makeNode(Size(200, 200), Point(0, 0), Point(10, 20));
    Node* middle = makeNode(Size(100, 100), Point(0.5f, 0.5f), Point(100, 100));
    middle->setScale(2);
    middle->setRotation(90);
    Node* leaf = makeNode(Size(10, 10), Point(0, 0), Point(60, 50));
    root->addChild(middle);
    middle->addChild(leaf);

    // leaf (0,0) is middle (60,50): 10 right of middle's centre, scaled to 20,
    // turned clockwise to 20 below it: root (100, 80), world (110, 100).
    EXPECT_THAT(leaf->convertToWorldSpace(Point(0, 0)), PointNear(Point(110, 100), 1e-3f));
    EXPECT_THAT(leaf->convertToNodeSpace(Point(110, 100)), PointNear(Point(0, 0), 1e-3f));
    // The AR variants measure from the anchor instead of the corner. The point is (60, 50) in
    // middle's content and the anchor is at (50, 50), which leaves (10, 0).
    EXPECT_THAT(middle->convertToNodeSpaceAR(Point(110, 100)), PointNear(Point(10, 0), 1e-3f));
    // Scale and rotation leave the anchor where it is, so it maps to middle's position (100, 100)
    // plus root's (10, 20).
    EXPECT_THAT(middle->convertToWorldSpaceAR(Point(0, 0)), PointNear(Point(110, 120), 1e-3f));

    // A moved ancestor moves the world position (no stale cached transform).
    root->setPosition(0, 0);
    // The result shifts by exactly root's old position: (110, 100) less (10, 20).
    EXPECT_THAT(leaf->convertToWorldSpace(Point(0, 0)), PointNear(Point(100, 80), 1e-3f));
}

TEST_F(NodeTest, BoundingBoxIsInTheParentSpace) {
    struct Case {
        const char* what;
        Point anchor;
        float scale, rotation;
        Rect expected;
    };
    // With a centred anchor the box stays centred on (100, 50). At 45 degrees both sides become
    // (40 + 20) * 0.7071 = 42.426, so the origin is 100 - 21.213 = 78.787 and 50 - 21.213 =
    // 28.787.
    const Case cases[] = {
        {"plain", {0, 0}, 1, 0, {100, 50, 40, 20}},
        {"centred", {0.5f, 0.5f}, 1, 0, {80, 40, 40, 20}},
        {"scaled about the centre", {0.5f, 0.5f}, 2, 0, {60, 30, 80, 40}},
        {"quarter turn swaps the sides", {0.5f, 0.5f}, 1, 90, {90, 30, 20, 40}},
        {"eighth turn encloses the corners", {0.5f, 0.5f}, 1, 45, {78.787f, 28.787f, 42.426f, 42.426f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = makeNode(Size(40, 20), c.anchor, Point(100, 50));
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        // The tolerance is wider than in the transform tests because the eighth-turn values are
        // rounded to three decimals.
        EXPECT_THAT(node->getBoundingBox(), RectNear(c.expected, 1e-2f));
    }
}

// Reads the child list as it stands, so the order tests require getChildren to be sorted without a
// visit having taken place.
std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

TEST_F(NodeTest, ChildrenOrderByZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    parent->addChild(named("e"), -1);
    // The names follow the order of adding: b and e share -1, d is alone at 0, a and c share 1,
    // and ties keep that order.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "d", "a", "c"}));

    // A reordered child arrives anew: last among its new z-order.
    parent->getChildByName("a")->setLocalZOrder(1);
    parent->reorderChild(parent->getChildByName("b"), 0);
    // Setting a to the z-order it already had still moves it behind c, and b joins d at 0 as the
    // later arrival.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"e", "d", "b", "c", "a"}));
}

// Records draw order and life-cycle calls into a shared journal.
class Probe : public Node {
public:
    // The caller gets no reference of its own: the probe goes at the next drain unless a parent or
    // a retain holds it. The journal must not be null, since the hooks write to it without a
    // check.
    static Probe* create(const std::string& name, std::vector<std::string>* journal) {
        auto* probe = new Probe();
        probe->init();
        probe->setName(name);
        probe->journal_ = journal;
        probe->autorelease();
        return probe;
    }
    // Each hook logs before it calls the base version, which passes the call on to the children.
    // Logging afterwards would put a child's entry ahead of its parent's.
    void onEnter() override {
        journal_->push_back(name_ + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal_->push_back(name_ + ".enterDone");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        journal_->push_back(name_ + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        journal_->push_back(name_ + ".exit");
        Node::onExit();
    }
    // The renderer is ignored, which lets a test visit the tree with a null one. The transform is
    // kept so that a test can check where the node was drawn.
    void draw(Renderer*, const AffineTransform& transform) override {
        journal_->push_back(name_ + ".draw");
        lastWorld = transform;
    }
    void tick(float) { ++ticks; }
    void update(float) override { ++updates; }

    int ticks = 0;
    int updates = 0;
    AffineTransform lastWorld;

private:
    // Not owned; it has to stay valid for as long as the probe can still receive a life-cycle
    // call.
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsInvisible) {
    Probe* root = Probe::create("root", &journal);
    root->setPosition(10, 20);
    Probe* front = Probe::create("front", &journal);
    front->setPosition(1, 2);
    root->addChild(front, 2);
    root->addChild(Probe::create("zero", &journal), 0);
    root->addChild(Probe::create("back", &journal), -5);
    Probe* hidden = Probe::create("hidden", &journal);
    hidden->addChild(Probe::create("hiddenChild", &journal));
    hidden->setVisible(false);
    root->addChild(hidden, 1);

    root->visit(nullptr, AffineTransform::IDENTITY);
    // Only negative z-orders come before the parent's own draw; the child at 0 already follows it.
    // Hiding a node hides its subtree too, so hiddenChild is missing although it is itself
    // visible.
    EXPECT_EQ(journal, (std::vector<std::string>{"back.draw", "root.draw", "zero.draw", "front.draw"}));
    // The world transform adds up the positions: (10, 20) + (1, 2).
    EXPECT_THAT(front->lastWorld.apply(Point(0, 0)), PointNear(Point(11, 22), 1e-4f));
}

TEST_F(NodeTest, LifeCyclePropagatesParentFirstOnEnterAndOnAddingToARunningParent) {
    Scene* scene = runEmptyScene();
    Probe* parent = Probe::create("parent", &journal);
    parent->addChild(Probe::create("child", &journal));
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildByName("child")->isRunning());
    // Adding the child to a parent that was not running logged nothing. The enter pass covers the
    // whole subtree before the enterDone pass begins.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent.enter", "child.enter", "parent.enterDone",
                                                 "child.enterDone"}));

    journal.clear();
    parent->removeFromParentAndCleanup(false);
    // Leaving also takes two full passes, each with the parent first. The parent can still be
    // examined after its removal because no drain has run since it was created.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"parent.exitStart", "child.exitStart", "parent.exit", "child.exit"}));
    EXPECT_FALSE(parent->getChildByName("child")->isRunning());
}

// An action that counts its steps and never finishes.
class CountingAction : public Action {
public:
    // The action keeps the caller's pointer, so the counter must outlive every step.
    static CountingAction* create(int* steps) {
        auto* action = new CountingAction();
        action->steps_ = steps;
        action->autorelease();
        return action;
    }
    // A clone adds to the same counter as the action it came from.
    Action* clone() const override { return create(steps_); }
    bool isDone() const override { return false; }
    void step(float) override { ++*steps_; }

private:
    int* steps_ = nullptr;
};

TEST_F(NodeTest, RemovalWithCleanupStopsTheSubtreeWithoutItPauses) {
    Scene* scene = runEmptyScene();

    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        Node* parent = Node::create();
        Node* child = Node::create();
        Probe* grandchild = Probe::create("grandchild", &journal);
        parent->addChild(child);
        child->addChild(grandchild);
        scene->addChild(parent);
        int steps = 0;
        // The action and the timer sit two levels below the node that gets removed, so the results
        // show whether clean-up and pausing reach the whole subtree.
        grandchild->runAction(CountingAction::create(&steps));
        grandchild->schedule(schedule_selector(Probe::tick), 0);
        stepFrames(2);
        ASSERT_EQ(steps, 2);
        ASSERT_EQ(grandchild->ticks, 2);

        // Removal drops the scene's reference and the frames below drain the pool, so this one
        // keeps the subtree alive until the scene holds it again.
        parent->retain();
        parent->removeFromParentAndCleanup(cleanup);
        stepFrames(3);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(grandchild->ticks, 2);
        // Both counters stand still either way. What differs is the registration: clean-up erases
        // it, while plain removal leaves it in place but paused.
        EXPECT_EQ(grandchild->isScheduled(schedule_selector(Probe::tick)), !cleanup);
        EXPECT_EQ(grandchild->getNumberOfRunningActions(), cleanup ? 0u : 1u);

        scene->addChild(parent);
        parent->release();
        stepFrames(1);
        // One frame after the return, a paused subtree carries on from 2 to 3, whereas a
        // cleaned-up one has nothing left to resume.
        EXPECT_EQ(steps, cleanup ? 2 : 3);
        EXPECT_EQ(grandchild->ticks, cleanup ? 2 : 3);
        // Taking the parent off again ends the stepping before steps goes out of scope.
        scene->removeChild(parent);
    }
}

TEST_F(NodeTest, UpdateAndTimersWaitUntilTheNodeRuns) {
    Scene* scene = runEmptyScene();
    Probe* node = Probe::create("node", &journal);
    node->retain();  // outlives the frames' autorelease drains until added
    node->scheduleUpdate();
    node->scheduleOnce(schedule_selector(Probe::tick), 0);
    stepFrames(2);
    // Both registrations were accepted off the scene, yet two frames pass without a call.
    EXPECT_EQ(node->updates, 0);
    EXPECT_EQ(node->ticks, 0);
    scene->addChild(node);
    node->release();
    stepFrames(2);
    EXPECT_EQ(node->updates, 2);
    // Two frames on the scene give two updates but one tick, since scheduleOnce ends its timer
    // after the first fire.
    EXPECT_EQ(node->ticks, 1);
    node->unscheduleUpdate();
    stepFrames(1);
    EXPECT_EQ(node->updates, 2);
}

TEST_F(NodeTest, DestroyedNodeLeavesNoRegistration) {
    Scene* scene = runEmptyScene();
    int steps = 0;
    Probe* node = Probe::create("node", &journal);
    scene->addChild(node);
    node->schedule(schedule_selector(Probe::tick), 0);
    node->scheduleUpdate();
    node->runAction(CountingAction::create(&steps));
    // Together with the scene's reference and the one in the pool this makes three. The removal
    // and the release below take away two, leaving the pool's for the drain.
    node->retain();
    node->removeFromParentAndCleanup(false);  // stays registered, paused
    node->release();
    // Only compared as addresses once the node is freed.
    const Ref* gone = node;
    const Node* goneNode = node;
    AutoreleasePool::getInstance()->drain();  // the last reference goes here

    EXPECT_FALSE(director()->getScheduler()->isScheduled(schedule_selector(Probe::tick), gone));
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(gone));
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(goneNode), 0u);
    // If the action had outlived its node, these frames would raise the counter.
    stepFrames(3);
    EXPECT_EQ(steps, 0);
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplacedOrDestroyed) {
    Node* holder = Node::create();
    holder->retain();
    Node* first = Node::create();
    first->retain();
    holder->setUserObject(first);
    AutoreleasePool::getInstance()->drain();
    // The drain took the creation references, so what remains is the test's own retain and the
    // holder's.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    holder->setUserObject(nullptr);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    holder->setUserObject(first);
    // This was the holder's last reference, and its destruction must give back the user object as
    // well.
    holder->release();
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
}

TEST_F(NodeTest, ChildrenFoundByTagAndName) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    // The arguments after the child are the z-order and the tag.
    parent->addChild(tagged, 0, 7);
    parent->addChild(named("label"));
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName("label")->getParent(), parent);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    // The removed child can still be read because its autorelease reference has not been drained.
    EXPECT_EQ(tagged->getParent(), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace stage
