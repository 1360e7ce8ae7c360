/*
 * Checks the order and timing in which KeypadDispatcher hands keys to its delegates, and that a
 * Layer hears keys only while it is both keypad-enabled and on stage. Recorders and the layer
 * write into a journal, so one comparison of the whole list proves which calls came, in what
 * order, and that no others did.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stage/core/Director.h"
#include "stage/core/Layer.h"
#include "stage/core/Scene.h"
#include "stage/input/KeypadDelegate.h"
#include "stage/input/KeypadDispatcher.h"
#include "support/DirectorFixture.h"

namespace stage {
namespace {

using Journal = std::vector<std::string>;

// onKey runs after the entry is written, in the middle of a delivery, which lets a test change the
// delegate list from inside a callback.
class KeyRecorder : public KeypadDelegate {
public:
    KeyRecorder(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    void keyBackClicked() override {
        journal_->push_back(name_ + ".back");
        if (onKey) onKey();
    }
    void keyMenuClicked() override {
        journal_->push_back(name_ + ".menu");
        if (onKey) onKey();
    }
    std::function<void()> onKey;

private:
    std::string name_;
    Journal* journal_;
};

TEST(KeypadDispatcher, EveryDelegateHearsTheKeyInRegistrationOrder) {
    Journal journal;
    KeypadDispatcher dispatcher;
    KeyRecorder a("a", &journal), b("b", &journal);
    dispatcher.addDelegate(&a);
    dispatcher.addDelegate(&b);
    dispatcher.addDelegate(&a);  // once only
    dispatcher.dispatchKey(KeypadKey::kBack);
    dispatcher.dispatchKey(KeypadKey::kMenu);
    EXPECT_EQ(journal, (Journal{"a.back", "b.back", "a.menu", "b.menu"}));
}

TEST(KeypadDispatcher, RemovalDuringDeliveryIsImmediateAdditionWaits) {
    Journal journal;
    KeypadDispatcher dispatcher;
    KeyRecorder first("first", &journal), removed("removed", &journal), added("added", &journal);
    dispatcher.addDelegate(&first);
    dispatcher.addDelegate(&removed);
    // The hook works once. It clears itself last, because the assignment destroys the closure and
    // with it the captured references.
    first.onKey = [&] {
        dispatcher.removeDelegate(&removed);
        dispatcher.addDelegate(&added);
        first.onKey = nullptr;
    };
    dispatcher.dispatchKey(KeypadKey::kBack);
    // removed was still due for this key and is skipped at once; added has to wait for the next
    // one.
    EXPECT_EQ(journal, (Journal{"first.back"}));
    dispatcher.dispatchKey(KeypadKey::kBack);
    EXPECT_EQ(journal, (Journal{"first.back", "first.back", "added.back"}));
    EXPECT_EQ(dispatcher.getDelegateCount(), 2u);
}

class KeyLayer : public Layer {
public:
    static KeyLayer* create(Journal* journal) {
        auto* layer = new KeyLayer();
        layer->init();
        layer->journal_ = journal;
        layer->autorelease();
        return layer;
    }
    void keyBackClicked() override { journal_->push_back("layer.back"); }
    void keyMenuClicked() override { journal_->push_back("layer.menu"); }

private:
    Journal* journal_ = nullptr;
};

class KeypadLayerTest : public test::DirectorFixture {
protected:
    Journal journal;
};

TEST_F(KeypadLayerTest, KeypadEnabledLayerHearsKeysOnlyWhileOnStage) {
    KeypadDispatcher* dispatcher = director()->getKeypadDispatcher();
    Scene* scene = runEmptyScene();
    KeyLayer* layer = KeyLayer::create(&journal);
    // removeChild drops the scene's reference, so the test holds one of its own to add the layer
    // again.
    layer->retain();
    layer->setKeypadEnabled(true);
    dispatcher->dispatchKey(KeypadKey::kBack);  // not on stage yet
    scene->addChild(layer);
    dispatcher->dispatchKey(KeypadKey::kBack);
    dispatcher->dispatchKey(KeypadKey::kMenu);
    scene->removeChild(layer);
    dispatcher->dispatchKey(KeypadKey::kBack);
    scene->addChild(layer);
    layer->setKeypadEnabled(false);
    dispatcher->dispatchKey(KeypadKey::kMenu);
    // Of five keys only the second and third count: the others came before the layer was added,
    // after it was removed, and while it was on stage but disabled.
    EXPECT_EQ(journal, (Journal{"layer.back", "layer.menu"}));
    layer->release();
}

}  // namespace
}  // namespace stage
