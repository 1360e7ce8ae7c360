/*
 * Builds a flip-book from numbered picture files and runs it on the sprite as one tagged action.
 * initAni has to succeed before the playAni taking flags has anything to run; the other playAni
 * runs whatever action it is given. Both go through stopAni first, so a new animation replaces the
 * old one.
 */
#include "framework/nodes/RVSpriteAni.h"

#include "framework/utils/RVUtils.h"
#include "stage/actions/Animate.h"
#include "stage/actions/Animation.h"
#include "stage/actions/RepeatForever.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/base/Vector.h"
#include "stage/nodes/SpriteFrame.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace {
const char* const kTag = "RVSpriteAni";
}

RVSpriteAni* RVSpriteAni::create(const std::string& file) {
    return stage::makeAutoreleased(new RVSpriteAni(), [&](RVSpriteAni* s) { return s->initWithFile(file); });
}

RVSpriteAni::~RVSpriteAni() { STAGE_SAFE_RELEASE_NULL(animation); }

bool RVSpriteAni::initAni(const char* prefix, int count, float delayPerUnit, unsigned loops,
                          bool restoreAtEnd, int start, int digits) {
    stopAllActions();
    // Dropped before the new one is built, so after a failed build `animation` is null and not the
    // previous flip-book.
    STAGE_SAFE_RELEASE_NULL(animation);

    char** names = RVUtils::createFileList(prefix, count, start, digits);
    stage::Animation* built = stage::Animation::create(delayPerUnit, loops);
    for (int i = 0; i < count; ++i) {
        stage::Texture2D* texture = stage::TextureCache::getInstance()->addImage(names[i]);
        if (!texture) {
            stage::log(stage::kLogWarn, kTag, "animation frame %s does not load", names[i]);
            // A missing file shortens the animation: with a count of 5 and one file missing, four
            // frames play.
            continue;
        }
        built->addFrame(
            stage::SpriteFrame::create(texture, stage::Rect(stage::Point::ZERO, texture->getContentSize())));
    }
    // Freed after the loop, whose log line still uses the names, and before the return for an
    // empty animation.
    RVUtils::deleteFileList(names, count);
    if (built->getFrames().empty()) {
        stage::log(stage::kLogWarn, kTag, "no frame of %s loads", prefix ? prefix : "(null)");
        return false;
    }
    built->setRestoreOriginalFrame(restoreAtEnd);
    animation = built;
    // Balanced by the release in the destructor or in the next initAni.
    animation->retain();
    return true;
}

void RVSpriteAni::playAni(bool forever, bool restoreFirst, bool reverse) {
    stopAni(restoreFirst);
    if (!animation) {
        stage::log(stage::kLogDebug, kTag, "%s has no animation to play", spriteFileName.c_str());
        return;
    }
    stage::ActionInterval* action = stage::Animate::create(animation);
    // Reversed before it is wrapped, so each repetition runs backwards.
    if (reverse) action = action->reverse();
    if (forever) action = stage::RepeatForever::create(action);
    // The tag goes on the outermost action, the one handed to runAction, since stopAni looks for
    // it there.
    action->setTag(kAnimationActionTag);
    runAction(action);
}

void RVSpriteAni::playAni(stage::Action* action, bool restoreFirst) {
    stopAni(restoreFirst);
    if (!action) return;
    action->setTag(kAnimationActionTag);
    runAction(action);
}

void RVSpriteAni::stopAni(bool restore) {
    stopActionByTag(kAnimationActionTag);
    if (restore) restoreToOriginalFrame();
}

void RVSpriteAni::restoreToOriginalFrame() {
    // Without a file name there is no still picture to return to, so the current frame stays.
    if (spriteFileName.empty()) return;
    // Re-initialising resets the anchor point; the still must not jump.
    const stage::Point anchor = getAnchorPoint();
    const std::string file = spriteFileName;
    if (!initWithFile(file)) {
        stage::log(stage::kLogWarn, kTag, "the still picture %s does not load", file.c_str());
        return;
    }
    setAnchorPoint(anchor);
}
