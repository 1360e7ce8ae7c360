/*
 * Pins down the ownership rules of reference-counted objects. A new object starts with one
 * reference, autorelease hands that reference to the pool, and a drain gives it up, so an object
 * lives on only if a holder, container or RefPtr has retained it. The tests drain the shared pool
 * by hand at chosen points and read the outcome from a death counter and from the reference
 * counts.
 */
#include <gtest/gtest.h>

#include "stage/base/AutoreleasePool.h"
#include "stage/base/Map.h"
#include "stage/base/RefPtr.h"
#include "stage/base/String.h"
#include "stage/base/Vector.h"

namespace stage {
namespace {

// Counts destructions so lifetimes can be observed.
class Tracked : public Ref {
public:
    // The counter belongs to the test and must outlive the object, whose destructor writes to it.
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    static Tracked* create(int* deaths) {
        auto* t = new Tracked(deaths);
        t->autorelease();
        return t;
    }

private:
    int* deaths_;
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    Tracked* kept = Tracked::create(&deaths);
    Tracked::create(&deaths);
    // The count goes from 1 to 2 here, the drain takes it back to 1, and the release below ends
    // it.
    kept->retain();
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, ObjectAutoreleasedDuringDrainWaitsForTheNextDrain) {
    int deaths = 0;
    // An object whose destructor autoreleases another one, as a node releasing
    // a child that is still referenced elsewhere would.
    struct Chain : Ref {
        Ref* other;
        explicit Chain(Ref* o) : other(o) {}
        ~Chain() override { other->autorelease(); }
    };
    // Not put in the pool here: its single reference is handed over only when the Chain dies, in
    // the middle of the first drain.
    auto* inner = new Tracked(&deaths);
    (new Chain(inner))->autorelease();
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(inner));
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 1);
}

TEST(RetainingContainers, VectorAndMapRetainWhileHolding) {
    int deaths = 0;
    {
        Vector<Tracked*> vector;
        Map<std::string, Tracked*> map;
        Tracked* a = Tracked::create(&deaths);
        Tracked* b = Tracked::create(&deaths);
        vector.pushBack(a);
        vector.pushBack(b);
        map.insert("a", a);
        AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(deaths, 0);
        // One reference from the vector and one from the map; the pool's own went with the drain.
        EXPECT_EQ(a->getReferenceCount(), 2u);

        Vector<Tracked*> copy = vector;
        // Copying a vector retains each element again: b is now held by both vectors.
        EXPECT_EQ(b->getReferenceCount(), 2u);
        vector.eraseObject(b);
        EXPECT_EQ(vector.size(), 1u);
        EXPECT_EQ(copy.getIndex(b), 1);
        map.insert("a", b);  // replacing releases the old value
        // The object a had three holders, vector, map and copy; losing the map entry leaves two.
        EXPECT_EQ(a->getReferenceCount(), 2u);
    }
    // The containers were the last holders, so leaving their scope destroys both objects, each
    // once.
    EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, RetainsAndReleases) {
    int deaths = 0;
    RefPtr<Tracked> holder(Tracked::create(&deaths));
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 0);
    RefPtr<Tracked> other = holder;
    EXPECT_EQ(holder->getReferenceCount(), 2u);
    holder.reset();
    other = nullptr;
    EXPECT_EQ(deaths, 1);
}

TEST(String, IsAnEngineObjectWithNumericReads) {
    RefPtr<String> s(String::create("42.5"));
    EXPECT_EQ(s->intValue(), 42);
    EXPECT_DOUBLE_EQ(s->doubleValue(), 42.5);
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(s->getString(), "42.5");
}

}  // namespace
}  // namespace stage
