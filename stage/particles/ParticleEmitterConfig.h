// The settings of a particle emitter, read from the widely used particle
// description property list (maxParticles, particleLifespan, angle, speed,
// gravityx/y, colours as startColorRed... with their "Variance" twins, and
// so on). Gravity mode moves particles by speed, gravity and radial and
// tangential acceleration; radius mode turns them around the emitter while
// the radius goes from maxRadius to minRadius. A plain value; any thread.
#pragma once

#include <string>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Value.h"

namespace stage {

enum class ParticleEmitterMode { kGravity = 0, kRadius = 1 };

/// Where living particles are kept when the emitter moves: kFree leaves them
/// where they were born in the world, kRelative moves them with the
/// emitter's parent but not with the emitter itself, kGrouped moves them
/// with the emitter.
enum class ParticlePositionType { kFree = 0, kRelative = 1, kGrouped = 2 };

struct ParticleEmitterConfig {
    /// Emits for ever.
    static constexpr float kDurationInfinity = -1;
    /// As end size or end radius: stays at its start value.
    static constexpr float kSameAsStart = -1;
    /// Upper bound on maxParticles, against absurd files.
    static constexpr int kMaxParticlesLimit = 20000;

    int maxParticles = 0;
    float duration = kDurationInfinity;  // seconds
    float life = 0, lifeVar = 0;         // seconds
    float angle = 0, angleVar = 0;       // degrees, counter-clockwise from +x
    ParticleEmitterMode emitterMode = ParticleEmitterMode::kGravity;

    // Gravity mode (points, points per second, per second squared).
    Point gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius mode (points; degrees per second).
    float startRadius = 0, startRadiusVar = 0;  // "maxRadius"
    float endRadius = 0, endRadiusVar = 0;      // "minRadius"
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    /// Where the file puts the emitter ("sourcePositionx/y"): the system's
    /// position when it is created from the file.
    Point sourcePosition;
    /// Particles are born at the emitter plus up to this much either way.
    Point posVar;

    float startSize = 0, startSizeVar = 0;  // points
    float endSize = 0, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;  // degrees, clockwise
    float endSpin = 0, endSpinVar = 0;

    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};

    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    ParticlePositionType positionType = ParticlePositionType::kFree;

    std::string textureFileName;
    /// Base64 of a picture, usually gzip-compressed; empty when absent.
    std::string textureImageData;

    /// Particles per second: maxParticles / life (0 when life is not positive).
    float emissionRate() const { return life > 0 ? static_cast<float>(maxParticles) / life : 0; }

    /// Reads a description. False (and one log line naming `nameForLog`)
    /// when it cannot describe an emitter (no particles); unknown values of
    /// emitterType and positionType are logged and read as the defaults.
    static bool fromDictionary(const ValueMap& dictionary, ParticleEmitterConfig& out,
                               const std::string& nameForLog);
    /// Decodes textureImageData: base64, then inflated when it is gzip or
    /// zlib data. False (and `out` empty) when either step fails.
    static bool decodeImageData(const std::string& base64, ByteVector& out);
};

}  // namespace stage
