/*
 * A scene node that plays animations on a skeleton and draws it. Each update advances the
 * animation state, poses the bones afresh and recomputes their world transforms; draw then reads
 * that result and sends the slots' quads in order, grouped by texture. The skeleton and state
 * point into the data, which the node may own or merely borrow.
 */
#include "stage/skeleton/SkeletonAnimation.h"

#include <algorithm>

#include "stage/base/Create.h"
#include "stage/render/Texture2D.h"

namespace stage::skeleton {

namespace {

// Adding 0.5 rounds to nearest: 0.5 becomes 128. The clamp keeps the sum within a byte.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithData(const SkeletonData* data) {
    return makeAutoreleased(new SkeletonAnimation(),
                            [&](SkeletonAnimation* node) { return node->initWithData(data); });
}

SkeletonAnimation::SkeletonAnimation() = default;

// The state and skeleton go before the data they point into.
SkeletonAnimation::~SkeletonAnimation() {
    state_.reset();
    skeleton_.reset();
    ownedData_.reset();
    ownedAtlas_.reset();
}

bool SkeletonAnimation::initWithData(const SkeletonData* data, std::unique_ptr<SkeletonData> ownedData,
                                     std::unique_ptr<Atlas> ownedAtlas) {
    if (data == nullptr || !Node::init()) return false;
    data_ = data;
    ownedData_ = std::move(ownedData);
    ownedAtlas_ = std::move(ownedAtlas);
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>();
    // The callback captures this, so the state must not outlive the node.
    state_->setListener(
        [this](int track, EventType type, const Animation* animation, const Event* event, int loopCount) {
            onAnimationStateEvent(track, type, animation, event, loopCount);
        });
    scheduleUpdate();
    return true;
}

void SkeletonAnimation::onAnimationStateEvent(int, EventType, const Animation*, const Event*, int) {}

void SkeletonAnimation::update(float dt) {
    state_->update(dt);
    // Bones start from the set-up pose on each frame, so values from the previous frame do not
    // linger where no animation sets them. Slots are not reset here, so their colours and
    // attachments persist.
    skeleton_->setBonesToSetupPose();
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

Rect SkeletonAnimation::getBoundingBox() const {
    return getNodeToParentTransform().apply(skeleton_->getBounds());
}

void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& transform) {
    if (renderer == nullptr) return;
    const float nodeAlpha = static_cast<float>(getOpacity()) / 255.0f;
    const Color3B& tint = getColor();
    float vertices[8];
    float uvs[8];
    Texture2D* runTexture = nullptr;
    quads_.clear();
    auto flushRun = [&]() {
        // Each call takes a single texture, so slots whose textures run A, A, B, A need three
        // calls; merging the two A runs would change the drawing order.
        if (!quads_.empty())
            renderer->drawQuads(quads_.data(), quads_.size(), runTexture, nullptr, blendFunc_);
        quads_.clear();
    };

    for (const Slot& slot : skeleton_->slots) {
        const RegionAttachment* attachment = slot.attachment;
        if (attachment == nullptr || attachment->getRegion() == nullptr || attachment->getAtlas() == nullptr)
            continue;
        Texture2D* texture = attachment->getAtlas()->getPageTexture(attachment->getRegion()->page);
        if (texture == nullptr) continue;
        if (texture != runTexture) {
            // Must come before runTexture changes, because the collected quads belong to the old
            // one.
            flushRun();
            runTexture = texture;
        }
        // Premultiplied colour: node tint x skeleton x slot x attachment.
        const float alpha = nodeAlpha * skeleton_->a * slot.a * attachment->a;
        // Fully transparent slots add no quad.
        if (alpha <= 0) continue;
        // Multiplied by alpha here: a red of 1 at alpha 0.5 is stored as 128, not 255.
        const float red = tint.r / 255.0f * skeleton_->r * slot.r * attachment->r * alpha;
        const float green = tint.g / 255.0f * skeleton_->g * slot.g * attachment->g * alpha;
        const float blue = tint.b / 255.0f * skeleton_->b * slot.b * attachment->b * alpha;
        const Color4B colour(toByte(red), toByte(green), toByte(blue), toByte(alpha));

        attachment->computeWorldVertices(*slot.bone, vertices);
        attachment->computeUVs(uvs);
        V3F_C4B_T2F_Quad quad;
        // This order matches the corners from computeWorldVertices and computeUVs, so index i
        // means the same corner in all three.
        V3F_C4B_T2F* corners[4] = {&quad.bl, &quad.br, &quad.tr, &quad.tl};
        for (int i = 0; i < 4; ++i) {
            const Point p = transform.apply(Point(vertices[2 * i], vertices[2 * i + 1]));
            corners[i]->vertices = {p.x, p.y, 0};
            corners[i]->colors = colour;
            corners[i]->texCoords = {uvs[2 * i], uvs[2 * i + 1]};
        }
        quads_.push_back(quad);
    }
    // The last run has no texture change after it to send it.
    flushRun();
}

}  // namespace stage::skeleton
