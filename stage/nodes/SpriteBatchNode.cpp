/*
 * Gathers the quads of a subtree of sprites into one buffer and hands them to the renderer in a
 * single call. Each visit() rebuilds the buffer: it walks the children through collect(), which
 * appends world-space quads in drawing order, so the sprites' own draw() is not called from here.
 * The texture test in addChild() is there because the whole buffer is drawn with texture_.
 */
#include "stage/nodes/SpriteBatchNode.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"

namespace stage {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    return makeAutoreleased(new SpriteBatchNode(), &SpriteBatchNode::initWithTexture, texture, capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!texture || !Node::init()) return false;
    texture->retain();
    texture_ = texture;
    capacity_ = capacity;
    quads_.reserve(capacity);
    // Premultiplied colours must not be multiplied by alpha a second time, so the blend follows
    // how the texture stores them.
    blendFunc_ = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                  : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return true;
}

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) texture_->release();
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    // A null child fails the cast too and is refused before Node::addChild() sees it.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != texture_) {
        log(kLogWarn, "SpriteBatchNode", "only sprites of the batch's texture can be added");
        return;
    }
    // Integer arithmetic: 29 becomes 39. The added one lets a capacity of 0 grow as well.
    if (getChildrenCount() >= capacity_) capacity_ = capacity_ * 4 / 3 + 1;  // grows like a vector
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::collect(Node* node, const AffineTransform& parentTransform) {
    // A hidden node drops out with its whole subtree.
    if (!node->isVisible()) return;
    node->sortAllChildren();
    AffineTransform world = node->getNodeToParentTransform().concat(parentTransform);
    const Vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // The children are sorted by now, so this stops at the first z-order of 0 or more. Those below
    // zero lie behind the node's own quad and must enter the buffer before it.
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) collect(children.at(i), world);
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        // An empty rectangle adds no quad, but the children are still gathered.
        if (sprite->getTextureRect().size.width > 0 && sprite->getTextureRect().size.height > 0) {
            quads_.push_back(sprite->transformedQuad(world));
        }
    }
    for (; i < children.size(); ++i) collect(children.at(i), world);
}

void SpriteBatchNode::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!visible_ || !renderer) return;
    sortAllChildren();
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    quads_.clear();
    for (Node* child : children_) collect(child, world);
    // Flush first so the batch is one draw even when the quads before it match.
    renderer->flush();
    renderer->drawQuads(quads_.data(), quads_.size(), texture_, nullptr, blendFunc_);
    renderer->flush();
}

}  // namespace stage
