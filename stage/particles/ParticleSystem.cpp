/*
 * Runs a particle emitter as a node: the settings size a pool of particles, update() fills and
 * moves it, and draw() turns it into quads for one call to the renderer. The living particles are
 * the first particleCount_ entries of particles_; the slots after them hold leftovers, and every
 * loop relies on this. Updates are scheduled from onEnter() to onExit(), so particles stand still
 * while the node is off the scene. Chance enters at birth alone, in initParticle(), which stores
 * rates of change per second that update() then applies.
 */
#include "stage/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/base/Macros.h"
#include "stage/image/Image.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"

namespace stage {

namespace {

constexpr const char* kTag = "ParticleSystem";
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Keeps the slash so that a file name can be appended directly: "fx/fire.plist" gives "fx/", and a
// bare file name gives an empty folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return makeAutoreleased(new ParticleSystem(), &ParticleSystem::initWithFile, plistFile);
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary,
                                                     const std::string& textureFolder) {
    return makeAutoreleased(new ParticleSystem(), &ParticleSystem::initWithDictionary, dictionary,
                            textureFolder);
}

// Loads no picture, unlike the other two ways of creating a system: draw() shows nothing until
// setTexture() is called.
ParticleSystem* ParticleSystem::createWithConfig(const ParticleEmitterConfig& config) {
    return makeAutoreleased(new ParticleSystem(), &ParticleSystem::initWithConfig, config);
}

ParticleSystem::~ParticleSystem() { STAGE_SAFE_RELEASE(texture_); }

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    ValueMap dictionary = PropertyList::dictionaryFromFile(plistFile);
    if (dictionary.empty()) {
        log(kLogWarn, kTag, "no particle description in %s", plistFile.c_str());
        return false;
    }
    ParticleEmitterConfig config;
    if (!ParticleEmitterConfig::fromDictionary(dictionary, config, plistFile)) return false;
    if (!initWithConfig(config)) return false;
    // Comes after initWithConfig(), since the texture names are read from config_. The result is
    // ignored on purpose of robustness: without a picture the system still runs, but draws
    // nothing.
    loadTexture(folderOf(plistFile));
    return true;
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& textureFolder) {
    ParticleEmitterConfig config;
    if (!ParticleEmitterConfig::fromDictionary(dictionary, config, "particle dictionary")) return false;
    if (!initWithConfig(config)) return false;
    loadTexture(textureFolder);
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleEmitterConfig& config) {
    // The count is tested here because setConfig() would raise zero or less to 1.
    if (!Node::init() || config.maxParticles <= 0) return false;
    setConfig(config);
    setPosition(config.sourcePosition);
    // Every particle is placed by its own position; the node has no extent.
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

// Can be called while particles are alive: they keep the values drawn at their birth, but gravity
// is read from config_ at each step and changes for them at once.
void ParticleSystem::setConfig(const ParticleEmitterConfig& config) {
    config_ = config;
    config_.maxParticles = std::clamp(config_.maxParticles, 1, ParticleEmitterConfig::kMaxParticlesLimit);
    // Taken after the clamp, so the rate fits the real pool: 30000 particles with a life of 2
    // seconds become 20000 and are emitted at 10000 per second.
    emissionRate_ = config_.emissionRate();
    particles_.resize(static_cast<size_t>(config_.maxParticles));
    // A smaller pool cuts off the particles beyond its end, and the count must follow or the loops
    // would read past the vector.
    particleCount_ = std::min(particleCount_, particles_.size());
}

// Tries three sources in order: the named file beside the description, the same name as a path of
// its own, then the embedded picture. A file that exists but does not load falls through to the
// next source.
bool ParticleSystem::loadTexture(const std::string& textureFolder) {
    TextureCache* cache = TextureCache::getInstance();
    if (!config_.textureFileName.empty()) {
        // Beside the description first, then as a content path of its own.
        for (const std::string& path : {textureFolder + config_.textureFileName, config_.textureFileName}) {
            // The cache is asked before the disk, so a texture registered under this name is found
            // even if no such file exists.
            if (Texture2D* texture = cache->textureForKey(path)) {
                setTexture(texture);
                return true;
            }
            if (FileUtils::getInstance()->isFileExist(path)) {
                if (Texture2D* texture = cache->addImage(path)) {
                    setTexture(texture);
                    return true;
                }
            }
        }
    }
    // The picture may travel inside the description instead.
    if (!config_.textureImageData.empty()) {
        std::string key =
            config_.textureFileName.empty() ? std::string("particle-embedded") : config_.textureFileName;
        // An embedded picture decoded earlier is found under its key, which saves unpacking it for
        // each new system.
        if (Texture2D* texture = cache->textureForKey(key)) {
            setTexture(texture);
            return true;
        }
        ByteVector bytes;
        Image* image = Image::create();
        // The order of the conditions matters: the bytes are filled by the first and read by the
        // last.
        if (ParticleEmitterConfig::decodeImageData(config_.textureImageData, bytes) && image &&
            image->initWithImageData(bytes.data(), bytes.size())) {
            if (Texture2D* texture = cache->addImage(image, key)) {
                setTexture(texture);
                return true;
            }
        }
        log(kLogWarn, kTag, "cannot decode the embedded picture %s", key.c_str());
        FileUtils::getInstance()->reportAssetFault(key, "holds no picture that can be decoded");
        return false;
    }
    log(kLogWarn, kTag, "no texture %s%s", textureFolder.c_str(), config_.textureFileName.c_str());
    return false;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    STAGE_SAFE_RETAIN(texture);
    STAGE_SAFE_RELEASE(texture_);
    texture_ = texture;
}

// Starts over at once: the living particles vanish, because a count of zero turns all slots into
// free ones.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particleCount_ = 0;
}

// Ends emission only. Living particles go on moving in update() until their time is up.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Does nothing when the pool is full. The first free slot is filled before the count takes it in.
void ParticleSystem::addParticle() {
    if (particleCount_ >= particles_.size()) return;
    initParticle(particles_[particleCount_]);
    ++particleCount_;
}

// Overwrites a slot that may hold a dead particle. Only the movement fields of the current emitter
// mode are set; those of the other mode keep old values. The order of the random draws is part of
// the result: moving, adding or removing one changes all particles that follow from the same seed.
void ParticleSystem::initParticle(Particle& p) {
    const ParticleEmitterConfig& c = config_;
    // Gives a value within the variance on either side of the base: a life of 2 with variance 0.5
    // lies between 1.5 and 2.5.
    auto vary = [this](float base, float variance) { return base + variance * random_.nextMinus1To1(); };

    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVar));
    // Turns a whole-life change into a rate, so that the end value is reached at death: a size
    // going from 10 to 30 in 2 seconds grows by 10 per second. A life of zero gets rate 0 instead
    // of a division by zero.
    const float perSecond = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

    p.pos.x = vary(0, c.posVar.x);
    p.pos.y = vary(0, c.posVar.y);

    // One statement per draw, since the order of a call's arguments is each
    // compiler's own: a seed gives the same particles with every compiler.
    // Alpha comes first, as it always has.
    auto varyColor = [&vary](const Color4F& base, const Color4F& variance) {
        Color4F color;
        color.a = clamp01(vary(base.a, variance.a));
        color.b = clamp01(vary(base.b, variance.b));
        color.g = clamp01(vary(base.g, variance.g));
        color.r = clamp01(vary(base.r, variance.r));
        return color;
    };
    const Color4F start = varyColor(c.startColor, c.startColorVar);
    const Color4F end = varyColor(c.endColor, c.endColorVar);
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) * perSecond, (end.g - start.g) * perSecond,
                           (end.b - start.b) * perSecond, (end.a - start.a) * perSecond);

    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVar));
    // Compared exactly, which works because -1 has an exact float form. No random number is drawn
    // in this case.
    if (c.endSize == ParticleEmitterConfig::kSameAsStart) {
        p.deltaSize = 0;
    } else {
        p.deltaSize = (std::max(0.0f, vary(c.endSize, c.endSizeVar)) - p.size) * perSecond;
    }

    p.rotation = vary(c.startSpin, c.startSpinVar);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) * perSecond;

    // Records the emitter's place at birth in the space where the particle is to stay: the world
    // for kFree, the parent for kRelative. drawPosition() uses it to undo later moves of the
    // emitter.
    switch (c.positionType) {
        case ParticlePositionType::kFree:
            p.startPos = convertToWorldSpace(Point::ZERO);
            break;
        case ParticlePositionType::kRelative:
            p.startPos = position_;
            break;
        case ParticlePositionType::kGrouped:
            p.startPos = Point::ZERO;
            break;
    }

    const float angle = vary(c.angle, c.angleVar) * kDegToRad;
    if (c.emitterMode == ParticleEmitterMode::kGravity) {
        const float speed = vary(c.speed, c.speedVar);
        // The angle gives the direction and the speed the length: 90 degrees at speed 100 is about
        // (0, 100).
        p.dir = Point(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        const float startRadius = vary(c.startRadius, c.startRadiusVar);
        p.radius = startRadius;
        if (c.endRadius == ParticleEmitterConfig::kSameAsStart) {
            p.deltaRadius = 0;
        } else {
            p.deltaRadius = (vary(c.endRadius, c.endRadiusVar) - startRadius) * perSecond;
        }
        p.angle = angle;
        p.radiansPerSecond = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kDegToRad;
    }
}

void ParticleSystem::update(float dt) {
    // 1. emit
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.0f / emissionRate_;
        // Time is saved up only while there is room. Otherwise a pool that had been full for a
        // while would release a burst as soon as slots became free.
        if (particleCount_ < particles_.size()) emitCounter_ += dt;
        // The remainder carries over to the next frame, which keeps the rate independent of frame
        // length: at 50 per second the interval is 0.02, so a dt of 0.05 emits two particles and
        // leaves 0.01.
        while (particleCount_ < particles_.size() && emitCounter_ > interval) {
            addParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emission, so the frame that passes the duration still emits its share.
        if (config_.duration != ParticleEmitterConfig::kDurationInfinity && config_.duration < elapsed_) {
            stopSystem();
        }
    }

    // 2. move the living, retire the dead (the last living one takes its slot)
    size_t index = 0;
    while (index < particleCount_) {
        Particle& p = particles_[index];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The index stays put, because the particle moved into this slot has not been stepped
            // yet in this frame. If the dead one was itself the last, the lower count ends the
            // loop.
            particles_[index] = particles_[particleCount_ - 1];
            --particleCount_;
            continue;
        }
        if (config_.emitterMode == ParticleEmitterMode::kGravity) {
            Point radial;
            // A particle exactly on the emitter has no outward direction. Radial stays zero there,
            // and only gravity acts on it.
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos.normalized();
            // The outward direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            Point tangential(-radial.y, radial.x);
            Point acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes first and the new one moves the particle: from rest, an
            // acceleration of 100 with a dt of 0.1 gives speed 10 and a step of 1.
            p.dir = p.dir + acceleration * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Computed afresh from angle and radius, not added up. The minus signs put the
            // particle on the side of the emitter opposite to its angle.
            p.pos = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Colours may drift slightly outside 0 to 1 here; draw() clamps them.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++index;
    }

    // 3. leave when finished
    if (!active_ && particleCount_ == 0 && autoRemoveOnFinish_ && parent_) {
        unscheduleUpdate();
        // Kept alive to the end of the frame: this call may hold the last reference.
        retain();
        autorelease();
        parent_->removeChild(this, true);
    }
}

// Gives the particle's centre in the node's present space. For kRelative, a particle born with the
// emitter at x 100 is shifted by -30 once the emitter is at 130, which cancels the move. The
// inverse transform is passed in so that draw() computes it once for all particles.
Point ParticleSystem::drawPosition(const Particle& p, const AffineTransform& worldToNode) const {
    switch (config_.positionType) {
        case ParticlePositionType::kFree:
            return p.pos + worldToNode.apply(p.startPos);
        case ParticlePositionType::kRelative:
            return p.pos + (p.startPos - position_);
        case ParticlePositionType::kGrouped:
            break;
    }
    return p.pos;
}

Point ParticleSystem::getParticleDrawPosition(size_t index) const {
    // The index is not checked and must be below the number of living particles; later slots hold
    // leftovers.
    return drawPosition(particles_[index], getWorldToNodeTransform());
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !texture_ || particleCount_ == 0) return;

    // Premultiplied pictures take premultiplied colours, and a source factor
    // of source-alpha becomes one so the result is the same.
    const bool premultiplied = texture_->hasPremultipliedAlpha();
    BlendFunc blend = config_.blendFunc;
    if (premultiplied && blend.src == kBlendSrcAlpha) blend.src = kBlendOne;

    // Sized to the living particles exactly, since the size of the vector is the number of quads
    // drawn.
    quads_.resize(particleCount_);
    const AffineTransform worldToNode = getWorldToNodeTransform();
    const float nodeOpacity = opacity_ / 255.0f;
    for (size_t i = 0; i < particleCount_; ++i) {
        const Particle& p = particles_[i];
        const Point center = drawPosition(p, worldToNode);
        const float half = p.size / 2;
        float a = clamp01(p.color.a) * nodeOpacity;
        float r = clamp01(p.color.r), g = clamp01(p.color.g), b = clamp01(p.color.b);
        // The alpha used here already includes the node's opacity, so fading the node darkens the
        // premultiplied colours in step with it.
        if (premultiplied) {
            r *= a;
            g *= a;
            b *= a;
        }
        // Adding a half rounds to the nearest step: 0.5 becomes 128. The clamping above keeps the
        // results within a byte.
        const Color4B color(static_cast<uint8_t>(r * 255 + 0.5f), static_cast<uint8_t>(g * 255 + 0.5f),
                            static_cast<uint8_t>(b * 255 + 0.5f), static_cast<uint8_t>(a * 255 + 0.5f));
        // Corners about the centre, turned clockwise by the particle's rotation.
        const float radians = -p.rotation * kDegToRad;
        const float cr = std::cos(radians), sr = std::sin(radians);
        auto corner = [&](float x, float y) {
            Point local(center.x + x * cr - y * sr, center.y + x * sr + y * cr);
            // The corner is built in node space and then taken to world space, so scaling or
            // turning the node affects the particle's shape as well as its place.
            Point world = transform.apply(local);
            return Vertex3F{world.x, world.y, 0};
        };
        V3F_C4B_T2F_Quad& q = quads_[i];
        // The vertical texture coordinate runs downwards, so the bottom corners take 1 and the top
        // ones 0.
        q.bl = {corner(-half, -half), color, Tex2F{0, 1}};
        q.br = {corner(half, -half), color, Tex2F{1, 1}};
        q.tl = {corner(-half, half), color, Tex2F{0, 0}};
        q.tr = {corner(half, half), color, Tex2F{1, 0}};
    }
    renderer->drawQuads(quads_.data(), quads_.size(), texture_, nullptr, blend);
}

}  // namespace stage
