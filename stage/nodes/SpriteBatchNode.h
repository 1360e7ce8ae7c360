// A node that draws its child sprites (and their sprite children) on one
// texture in a single draw call, with its own program and blend function.
// Children must be sprites of the batch's texture; others are refused with a
// log line. The capacity is a hint for the quad buffer. Retains its texture.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/render/Renderer.h"

namespace stage {

class GLProgram;
class Sprite;
class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, size_t capacity);
    ~SpriteBatchNode() override;

    Texture2D* getTexture() const { return texture_; }
    size_t getCapacity() const { return capacity_; }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    SpriteBatchNode() = default;
    void collect(Node* node, const AffineTransform& parentTransform);

    Texture2D* texture_ = nullptr;  // retained
    size_t capacity_ = 0;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::vector<V3F_C4B_T2F_Quad> quads_;
};

}  // namespace stage
