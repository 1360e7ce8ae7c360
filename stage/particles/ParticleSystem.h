// A particle emitter node: particles are born at the emission rate
// (maxParticles / life) while the system is active, move by the gravity or
// radius rules of its ParticleEmitterConfig, change colour, size and spin over
// their life, and are drawn as one batch of textured quads. Randomness comes
// from the system's own Random48, so the same seed and the same frame deltas
// give the same particles. The system updates itself every frame while it is
// on the running scene; with auto-remove on, it leaves its parent once it has
// stopped and its last particle has died. The texture is retained. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/base/Random.h"
#include "stage/core/Node.h"
#include "stage/particles/ParticleEmitterConfig.h"
#include "stage/render/Renderer.h"

namespace stage {

class Texture2D;

struct Particle {
    Point pos;       // offset from the emitter origin, in the emitter's space
    Point startPos;  // where the emitter was at birth (see ParticlePositionType)
    Color4F color;
    Color4F deltaColor;
    float size = 0;
    float deltaSize = 0;
    float rotation = 0;
    float deltaRotation = 0;
    float timeToLive = 0;
    // gravity mode
    Point dir;
    float radialAccel = 0;
    float tangentialAccel = 0;
    // radius mode
    float angle = 0;  // radians
    float radiansPerSecond = 0;
    float radius = 0;
    float deltaRadius = 0;
};

class ParticleSystem : public Node {
public:
    /// Seed of every new system's generator.
    static constexpr uint32_t kDefaultSeed = 1;

    /// A system from a description file (a content path); its texture is
    /// looked up beside the file. Null when the file is missing or describes
    /// no emitter (logged).
    static ParticleSystem* create(const std::string& plistFile);
    /// A system from an already-read description; `textureFolder` is where
    /// textureFileName is looked up (a content folder ending in "/", or empty).
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary,
                                                const std::string& textureFolder = "");
    static ParticleSystem* createWithConfig(const ParticleEmitterConfig& config);

    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& textureFolder);
    bool initWithConfig(const ParticleEmitterConfig& config);
    ~ParticleSystem() override;

    /// Starts emitting again from the beginning of the duration; living
    /// particles are removed.
    void resetSystem();
    /// Stops emitting; living particles live on.
    void stopSystem();
    /// True while emitting.
    bool isActive() const { return active_; }
    bool isFull() const { return particleCount_ == particles_.size(); }
    /// Removes the system from its parent (with clean-up) once it has stopped
    /// and no particle is left.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    const ParticleEmitterConfig& getConfig() const { return config_; }
    /// Replaces the settings; the particle store is resized to maxParticles.
    void setConfig(const ParticleEmitterConfig& config);
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setBlendFunc(const BlendFunc& blend) { config_.blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return config_.blendFunc; }
    /// Retained; null draws nothing.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    /// Restarts the generator, so what follows repeats exactly.
    void setRandomSeed(uint32_t seed) { random_.setSeed(seed); }

    size_t getParticleCount() const { return particleCount_; }
    /// The living particles (the first getParticleCount() of the store).
    const Particle& getParticle(size_t index) const { return particles_[index]; }
    /// Where a living particle is drawn, in the system's own space.
    Point getParticleDrawPosition(size_t index) const;
    float getElapsed() const { return elapsed_; }

    void onEnter() override;
    void onExit() override;
    /// Emits, moves and retires particles; called every frame while running.
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    ParticleSystem() = default;

private:
    void addParticle();
    void initParticle(Particle& particle);
    bool loadTexture(const std::string& textureFolder);
    Point drawPosition(const Particle& particle, const AffineTransform& worldToNode) const;

    ParticleEmitterConfig config_;
    float emissionRate_ = 0;
    std::vector<Particle> particles_;
    size_t particleCount_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    Random48 random_{kDefaultSeed};
    Texture2D* texture_ = nullptr;  // retained
    std::vector<V3F_C4B_T2F_Quad> quads_;
};

}  // namespace stage
