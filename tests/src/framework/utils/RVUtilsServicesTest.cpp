/*
 * Checks the RVUtils helpers that do not concern screenshots: clock, click limiter, dates, random
 * numbers, scene changes, geometry, files and curve data. Tests that need time, folders or host
 * replies use the bridge fixture, which supplies a clock set by hand, a test folder and canned
 * answers. The geometry tests work on plain values and nodes without it, and drain the autorelease
 * pool themselves where they create nodes. The curve tests write a property list to disk, then
 * read it back both as plain segments and as ready-made actions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "src/framework/utils/BridgeTestFixture.h"
#include "stage/actions/BezierTo.h"
#include "stage/actions/Place.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "stage/core/TransitionFade.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"

namespace varnelle::test {
namespace {

using stage::Point;
using stage::test::PointNear;
using stage::test::RectNear;
using ::testing::ElementsAre;

constexpr float kPi = 3.1415927f;

// Creates the parent folders first, because opening a stream does not. The stream is a temporary,
// so the file is flushed and closed by the end of the statement and can be read at once.
void writeFile(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

using RVUtilsTime = BridgeTest;

TEST_F(RVUtilsTime, MillisecondReadsTheInstalledClock) {
    // The extra 1999 microseconds must count as 1 millisecond: the value is cut off, not rounded.
    // After 250 ms more the remainder is 251999 microseconds, which reads as 251.
    clock_.setMicros(1767225600LL * 1000000LL + 1999);
    EXPECT_EQ(RVUtils::millisecond(), 1767225600LL * 1000 + 1);
    clock_.advanceMillis(250);
    EXPECT_EQ(RVUtils::millisecond(), 1767225600LL * 1000 + 251);
}

// The wait is measured from the last accepted click and must be exceeded: 500 ms after the first
// is refused, 501 is allowed. Refused clicks do not restart it, or the one at 500 would have
// blocked 501. From 501 on, 1000 is only 499 ms later and refused, and 1002 is 501 ms later and
// allowed.
TEST_F(RVUtilsTime, CanClickRefusesWithinTheIntervalOfTheLastAcceptedClick) {
    struct Step {
        int atMillis;
        bool allowed;
    };
    const Step steps[] = {{0, true}, {400, false}, {500, false}, {501, true}, {1000, false}, {1002, true}};
    long long start = RVUtils::millisecond();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.atMillis);
        clock_.setMicros((start + s.atMillis) * 1000);
        EXPECT_EQ(RVUtils::canClick("button", 500), s.allowed);
    }
    EXPECT_TRUE(RVUtils::canClick("other", 500));  // keys are independent
    // Calls without a key share a slot of their own, so the first passes in spite of the clicks
    // above, and the second, at the same instant, does not.
    EXPECT_TRUE(RVUtils::canClick(500));
    EXPECT_FALSE(RVUtils::canClick(500));
}

TEST_F(RVUtilsTime, LocalDateTextsHaveFixedWidths) {
    const char* oldTz = std::getenv("TZ");
    // Copied before setenv() can invalidate the pointer. Later oldTz is only tested for null, to
    // tell an unset variable from an empty one.
    std::string saved = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. Single digits in every field show that
    // each is padded with a zero.
    clock_.setMicros(1767225600LL * 1000000LL + 3723LL * 1000000LL);  // 2026-01-01 01:02:03 UTC
    EXPECT_EQ(RVUtils::getSystemYMDHMS(), "20260101010203");
    EXPECT_EQ(RVUtils::getSystemYMD(), "20260101");
    if (oldTz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(RVUtilsTime, RandomIntIsSeededFromTheClock) {
    // The bound is exclusive, so 0 leaves no valid number; the result is then 0.
    EXPECT_EQ(RVUtils::randomInt(0), 0);
    auto sequence = [] {
        // Reseeds on each call, so two sequences differ only if their seeds do.
        RVUtils::randomize();
        std::vector<int> values;
        for (int i = 0; i < 5; ++i) values.push_back(RVUtils::randomInt(100));
        return values;
    };
    // Starts on a whole second, so that 999 ms later is still inside it and 1 ms more crosses into
    // the next.
    clock_.setMicros(1767225600LL * 1000000LL);
    std::vector<int> first = sequence();
    clock_.advanceMillis(999);  // the same second: the same seed
    EXPECT_EQ(sequence(), first);
    clock_.advanceMillis(1);  // the next second: another seed
    EXPECT_NE(sequence(), first);
    for (int v : first) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 100);
    }
}

TEST_F(RVUtilsTime, ShowSceneReplacesTheRunningSceneWithOrWithoutAFade) {
    stage::Director* director = stage::Director::getInstance();
    director->runWithScene(stage::Scene::create());
    stage::Scene* plain = stage::Scene::create();
    // A duration of 0 means no transition: after one frame the new scene itself is running.
    RVUtils::showScene(plain, 0);
    stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), plain);

    stage::Scene* faded = stage::Scene::create();
    RVUtils::showScene(faded, 0.5f);
    stepFrames(1);
    // During the fade the running scene is the transition, not the scene it leads to.
    EXPECT_NE(dynamic_cast<stage::TransitionFade*>(director->getRunningScene()), nullptr);
    // Enough frames for the half-second fade to end and hand over to the new scene.
    stepFrames(40);
    EXPECT_EQ(director->getRunningScene(), faded);

    RVUtils::showScene(nullptr, 0.5f);  // nothing to show: no change
    stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), faded);
}

// twoPointRadian() gives the angle of the line's slope, so opposite directions share one value:
// (1,1) and (-1,-1) both give pi/4. twoPointRadianNormal() gives the direction from the second
// point to the first as a full turn from 0 up to 2 pi, and so separates the same two as pi/4 and 5
// pi/4.
TEST(RVUtilsGeometry, AnglesBetweenTwoPoints) {
    struct Case {
        Point p1, p2;
        float radian, normal;
    };
    const Case cases[] = {
        {{0, -1}, {0, 0}, kPi / 2, 3 * kPi / 2},
        {{-1, 0}, {0, 0}, 0, kPi},
        {{1, 0}, {0, 0}, 0, 0},
        {{0, 1}, {0, 0}, kPi / 2, kPi / 2},
        {{1, 1}, {0, 0}, kPi / 4, kPi / 4},
        {{-1, 1}, {0, 0}, -kPi / 4, 3 * kPi / 4},
        {{-1, -1}, {0, 0}, kPi / 4, 5 * kPi / 4},
        {{1, -1}, {0, 0}, -kPi / 4, 7 * kPi / 4},
        {{2, 3}, {2, 3}, 0, kPi},  // equal points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.p1));
        EXPECT_NEAR(RVUtils::twoPointRadian(c.p1, c.p2), c.radian, 1e-5);
        EXPECT_NEAR(RVUtils::twoPointRadianNormal(c.p1, c.p2), c.normal, 1e-5);
    }
    EXPECT_NEAR(RVUtils::radianToDegree(kPi), 180, 1e-3);
    EXPECT_NEAR(RVUtils::degreeToRadian(90), kPi / 2, 1e-6);
}

// The result is the shorter way round the circle, whichever angle comes first. 350 and 10 are 340
// apart, which is more than half a turn, so the answer is 360 - 340 = 20. The largest possible
// result is 180.
TEST(RVUtilsGeometry, SubDegreeIsTheUnsignedDifference) {
    struct Case {
        float a, b, d;
    };
    const Case cases[] = {{10, 350, 20}, {350, 10, 20}, {30, 10, 20},
                          {10, 30, 20},  {0, 180, 180}, {90, 90, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " - " << c.b);
        EXPECT_FLOAT_EQ(RVUtils::subDegree(c.a, c.b), c.d);
    }
}

TEST(RVUtilsGeometry, RectanglesAndNodeBoxes) {
    stage::Rect rect(10, 20, 100, 50);
    // The rectangle grows about its centre (60, 45): the size doubles to 200 x 100, and the origin
    // becomes 60 - 100 = -40 and 45 - 50 = -5.
    EXPECT_THAT(RVUtils::zoomRect(rect, 2), RectNear(stage::Rect(-40, -5, 200, 100), 1e-4));
    // The argument is changed as well, not only the returned value.
    EXPECT_THAT(rect, RectNear(stage::Rect(-40, -5, 200, 100), 1e-4));

    // Held by a reference of its own, so it outlives the drain at the end of the test; the
    // children live through their parent.
    stage::RefPtr<stage::Node> parent = stage::Node::create();
    stage::Node* child = stage::Node::create();
    stage::Node* other = stage::Node::create();
    parent->addChild(child);
    parent->addChild(other);
    parent->setPosition(100, 100);
    parent->setScale(2);
    child->setContentSize(stage::Size(10, 10));
    child->setPosition(5, 5);
    other->setContentSize(stage::Size(4, 4));
    other->setPosition(-10, 0);

    // Parent position plus scaled child position: 100 + 2 * 5 = 110, with size 2 * 10 = 20.
    EXPECT_THAT(RVUtils::calculateAABBInWorld(child), RectNear(stage::Rect(110, 110, 20, 20), 1e-4));
    // The parent has no content size, so its box is empty, and its children do not enlarge it.
    EXPECT_THAT(RVUtils::calculateAABBInWorld(parent.get()), RectNear(stage::Rect(100, 100, 0, 0), 1e-4));
    // The second child covers x 80 to 88 and y 100 to 108, the first 110 to 130 on both axes;
    // together that is x 80 to 130 and y 100 to 130. The null node is skipped, and the cast gives
    // it the node type.
    EXPECT_THAT(RVUtils::combineAABBInWorld(child, other, static_cast<stage::Node*>(nullptr)),
                RectNear(stage::Rect(80, 100, 50, 30), 1e-4));
    EXPECT_THAT(RVUtils::combineAABBInWorld(static_cast<stage::Node*>(nullptr)), RectNear(stage::Rect(), 0));
    // A rectangle can stand among the nodes and is taken as world coordinates.
    EXPECT_THAT(RVUtils::combineAABBInWorld(stage::Rect(0, 0, 1, 1), child),
                RectNear(stage::Rect(0, 0, 130, 130), 1e-4));

    EXPECT_TRUE(RVUtils::isVisibleInParent(child));
    // The child's own flag stays as it was; hiding an ancestor is enough.
    parent->setVisible(false);
    EXPECT_FALSE(RVUtils::isVisibleInParent(child));
    stage::AutoreleasePool::getInstance()->drain();
}

TEST(RVUtilsGeometry, ChangingTheAnchorKeepsTheNodeInPlace) {
    stage::RefPtr<stage::Node> parent = stage::Node::create();
    stage::Node* node = stage::Node::create();
    parent->addChild(node);
    node->setContentSize(stage::Size(100, 40));
    node->setScaleX(2);
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(200, 100);
    stage::Rect before = RVUtils::calculateAABBInWorld(node);
    RVUtils::setNodeAnchorPoint(node, Point(0, 1));
    // With scale 2 across, the box is 200 x 40 around (200, 100), so x runs from 100 to 300 and y
    // from 80 to 120. Anchor (0, 1) is its upper left corner, and the position must move there for
    // the box to stay put.
    EXPECT_THAT(node->getPosition(), PointNear(Point(100, 120), 1e-4));
    EXPECT_THAT(RVUtils::calculateAABBInWorld(node), RectNear(before, 1e-3));
    stage::AutoreleasePool::getInstance()->drain();
}

using RVUtilsFiles = BridgeTest;

TEST_F(RVUtilsFiles, PrivateFoldersAreListedDirectly) {
    std::string dir = testFolder() + "/shots";
    writeFile(dir + "/b.png", "b");
    writeFile(dir + "/a.png", "a");
    // From here on come the entries that must be left out: a hidden file, another extension, a
    // name shorter than the extension and a folder whose name ends in it.
    writeFile(dir + "/.hidden.png", "h");
    writeFile(dir + "/notes.txt", "t");
    writeFile(dir + "/png", "short");
    std::filesystem::create_directories(dir + "/sub.png");

    // Starts with an entry to show that results are added to the list, not put in its place.
    std::vector<std::string> list{"z"};
    RVUtils::getFolderFiles(dir, list, ".png", 1);
    EXPECT_THAT(list, ElementsAre(dir + "/a.png", dir + "/b.png", "z"));  // the whole list is sorted

    std::vector<std::string> reversed{"z"};
    // Mode 2 also finds both pictures and leaves the older entry at the end.
    RVUtils::getFolderFiles(dir, reversed, ".png", 2);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed.back(), "z");
    // Both modes read the disk without asking the host.
    EXPECT_TRUE(asked.empty());

    // A folder that does not exist leaves the list as it was.
    std::vector<std::string> missing{"kept"};
    RVUtils::getFolderFiles(testFolder() + "/nothing", missing, ".png", 1);
    EXPECT_THAT(missing, ElementsAre("kept"));
}

TEST_F(RVUtilsFiles, AssetFoldersAreListedByTheHost) {
    // The host answers with names separated by bars. They get the folder put in front and keep the
    // host's order, b before a, with no sorting; the one without the extension is dropped.
    answers[28] = "b.png|a.png|ignored";
    std::vector<std::string> list;
    RVUtils::getFolderFiles("game/items", list, ".png", 0);
    EXPECT_THAT(list, ElementsAre("game/items/b.png", "game/items/a.png"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].action, 28);
    EXPECT_EQ(asked[0].argument, "game/items|.png");
}

TEST_F(RVUtilsFiles, FilesAreCopiedDeletedAndFoldersMade) {
    std::string from = testFolder() + "/from.bin";
    // The zero byte in the middle shows that the copy is binary. The length is given because a
    // plain literal would end at that byte.
    writeFile(from, std::string("a\0b", 3));
    std::string to = testFolder() + "/to.bin";
    EXPECT_TRUE(RVUtils::copyFile(from.c_str(), to.c_str()));
    std::ifstream in(to, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string copied((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(copied, std::string("a\0b", 3));
    EXPECT_TRUE(RVUtils::fileExists(to.c_str()));

    std::string none = testFolder() + "/none.bin";
    EXPECT_FALSE(RVUtils::copyFile((testFolder() + "/missing.bin").c_str(), none.c_str()));
    EXPECT_FALSE(std::filesystem::exists(none));

    // Zero means deleted; deleting the same file again gives a nonzero result.
    EXPECT_EQ(RVUtils::deleteFile(to.c_str()), 0);
    EXPECT_NE(RVUtils::deleteFile(to.c_str()), 0);

    // The folder is created by asking for its path, which comes back without a trailing slash,
    // unlike the caches path below.
    std::string made = RVUtils::getWritableFolderPath("albums");
    EXPECT_EQ(made, testFolder() + "/albums");
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_EQ(RVUtils::getCachesFolderPath(), testFolder() + "/");
}

// Each point entry holds the point itself, the control used when a curve arrives there, and the
// control used when it leaves. Each curve is a list of indexes into those entries.
const char* kBezierPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>points</key><array>
<string>{0,0}|{-1,0}|{1,0}</string>
<string>{10,0}|{9,1}|{11,1}</string>
<string>{20,5}|{19,5}|{21,5}</string>
</array>
<key>curves</key><array><string>0,1,2</string><string>1,2</string></array>
</dict></plist>)";

TEST_F(RVUtilsFiles, BezierPathsTakeControlsFromNeighbouringEntries) {
    std::string path = testFolder() + "/path.plist";
    writeFile(path, kBezierPlist);

    // A curve of three entries gives a start and two segments; the second curve begins at entry 1,
    // so its start is (10,0).
    auto open = RVUtils::readBezierPathPlist(path.c_str(), false);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_THAT(open[0].start, PointNear(Point(0, 0), 0));
    ASSERT_EQ(open[0].segments.size(), 2u);
    EXPECT_THAT(open[0].segments[1].control1, PointNear(Point(11, 1), 0));  // R of the entry before
    EXPECT_THAT(open[0].segments[1].control2, PointNear(Point(19, 5), 0));  // Q of the entry itself
    EXPECT_THAT(open[0].segments[1].end, PointNear(Point(20, 5), 0));
    EXPECT_THAT(open[1].start, PointNear(Point(10, 0), 0));

    auto closed = RVUtils::readBezierPathPlist(path.c_str(), true);
    // Closing does not add a segment here: there are still two, and the last now ends at the start
    // point.
    ASSERT_EQ(closed[0].segments.size(), 2u);
    EXPECT_THAT(closed[0].segments[1].control1, PointNear(Point(21, 5), 0));  // R of the last entry
    EXPECT_THAT(closed[0].segments[1].control2, PointNear(Point(-1, 0), 0));  // Q(0)
    EXPECT_THAT(closed[0].segments[1].end, PointNear(Point(0, 0), 0));

    auto actions = RVUtils::readBezierActionPlist(path.c_str(), 0.5f, false);
    ASSERT_EQ(actions.size(), 2u);
    // One action that places the node at the start, then one move per segment.
    ASSERT_EQ(actions[0].size(), 3u);
    EXPECT_NE(dynamic_cast<stage::Place*>(actions[0].at(0)), nullptr);
    auto* move = dynamic_cast<stage::BezierTo*>(actions[0].at(2));
    ASSERT_NE(move, nullptr);
    // The duration applies to each segment and is not divided among them.
    EXPECT_FLOAT_EQ(move->getDuration(), 0.5f);
    stage::RefPtr<stage::Node> node = stage::Node::create();
    move->startWithTarget(node.get());
    // Progress 1 jumps straight to the end of the move, so the node must stand on the segment's
    // end point.
    move->update(1);
    EXPECT_THAT(node->getPosition(), PointNear(Point(20, 5), 1e-4));
    stage::AutoreleasePool::getInstance()->drain();
}

// One bad entry empties the whole result: in the second case index 0 is valid, but index 1 lies
// beyond the only point, and no partial curve is returned.
TEST_F(RVUtilsFiles, BezierPathsWithBadDataReadAsEmpty) {
    const char* bad[] = {
        "<plist version=\"1.0\"><dict><key>points</key><array/></dict></plist>",  // no curves
        "<plist version=\"1.0\"><dict><key>points</key><array><string>{0,0}|{0,0}|{0,0}</string></array>"
        "<key>curves</key><array><string>0,1</string></array></dict></plist>",  // index beyond the points
        "<plist version=\"1.0\"><dict><key>points</key><array><string>{0,0}|{0,0}|{0,0}</string>"
        "<string>{1,0}|{1,0}|{1,0}</string></array>"
        "<key>curves</key><array><string>1,0</string></array></dict></plist>",  // index 0 after the first
        "<plist version=\"1.0\"><dict><key>points</key><array><string>{0,0}</string></array>"
        "<key>curves</key><array><string>0</string></array></dict></plist>",  // not three positions
    };
    for (const char* contents : bad) {
        SCOPED_TRACE(contents);
        std::string path = testFolder() + "/bad.plist";
        writeFile(path, contents);
        // Has to exist before the reads, since it collects what they log.
        stage::test::LogCapture log;
        EXPECT_TRUE(RVUtils::readBezierPathPlist(path.c_str(), false).empty());
        EXPECT_TRUE(RVUtils::readBezierActionPlist(path.c_str(), 1, true).empty());
        EXPECT_TRUE(log.contains("readBezierActionPlist"));
    }
}

}  // namespace
}  // namespace varnelle::test
