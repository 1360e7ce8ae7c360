/*
 * Turns a parsed property list into the settings of an emitter, and the text of an embedded
 * picture into its bytes. fromDictionary() reads each entry through small helpers that supply a
 * default for a missing key, so a sparse description still gives a complete configuration; only a
 * missing or non-positive particle count is refused. The picture stays as base64 text in the
 * configuration until decodeImageData() is called, which unpacks it through inflateAll() if it is
 * compressed.
 */
#include "stage/particles/ParticleEmitterConfig.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "stage/base/Log.h"
#include "stage/services/Base64.h"

namespace stage {

namespace {

constexpr const char* kTag = "ParticleSystem";

float number(const ValueMap& dict, const char* key, float fallback = 0) {
    const Value* value = dict.find(key);
    return value ? value->asFloat() : fallback;
}

// A whole number of the description; fractions are dropped and values
// beyond int saturate (a file may hold anything).
int whole(const ValueMap& dict, const char* key, int fallback = 0) {
    const Value* value = dict.find(key);
    if (!value) return fallback;
    // Clamped while still 64 bits wide: 3000000000 becomes 2147483647, where a bare cast could
    // come out negative.
    return static_cast<int>(std::clamp<int64_t>(value->asInt64(), INT32_MIN, INT32_MAX));
}

// Some writers spell the acceleration variances out in full.
float number2(const ValueMap& dict, const char* key, const char* otherKey) {
    // The short spelling wins when both are present.
    const Value* value = dict.find(key);
    if (!value) value = dict.find(otherKey);
    return value ? value->asFloat() : 0;
}

// Reads four keys made from the prefix, such as startColorRed. Each channel falls back by itself,
// so a description with only the red key takes the other three from the fallback.
Color4F color(const ValueMap& dict, const char* prefix, const Color4F& fallback) {
    std::string p(prefix);
    return Color4F(
        number(dict, (p + "Red").c_str(), fallback.r), number(dict, (p + "Green").c_str(), fallback.g),
        number(dict, (p + "Blue").c_str(), fallback.b), number(dict, (p + "Alpha").c_str(), fallback.a));
}

// Unpacks the whole stream in pieces of 16384 bytes. It succeeds only when zlib reports the end of
// the stream; after a broken or cut-off stream the output is emptied, so no partial picture gets
// out.
bool inflateAll(const ByteVector& in, ByteVector& out) {
    // The zeroed structure matters: zlib reads the allocator fields during initialisation, and
    // null there selects its own allocator.
    z_stream stream{};
    // 15 + 32: a zlib or gzip header, detected automatically.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    out.clear();
    uint8_t buffer[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof(buffer);
        status = inflate(&stream, Z_NO_FLUSH);
        // The end of the stream can come together with the last bytes, so that status must still
        // reach the append below.
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
        // Tested after each piece, so a small input that expands enormously is stopped soon after
        // 64 MiB instead of filling memory.
        if (out.size() > (64u << 20)) {
            status = Z_MEM_ERROR;  // no picture is this large
            break;
        }
        // With the input used up, a full output buffer may mean that more is waiting inside zlib,
        // so the loop goes on. Room left over means nothing more can come, and the end marker was
        // not seen.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) break;  // truncated
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) out.clear();
    return status == Z_STREAM_END;
}

}  // namespace

bool ParticleEmitterConfig::fromDictionary(const ValueMap& dict, ParticleEmitterConfig& out,
                                           const std::string& nameForLog) {
    // Filled locally and moved to the caller at the end, so a refused description leaves the
    // caller's value untouched.
    ParticleEmitterConfig c;
    int maxParticles = whole(dict, "maxParticles");
    if (maxParticles <= 0) {
        log(kLogWarn, kTag, "%s: no particles (maxParticles %d)", nameForLog.c_str(), maxParticles);
        return false;
    }
    if (maxParticles > kMaxParticlesLimit) {
        log(kLogWarn, kTag, "%s: maxParticles %d cut to %d", nameForLog.c_str(), maxParticles,
            kMaxParticlesLimit);
        maxParticles = kMaxParticlesLimit;
    }
    c.maxParticles = maxParticles;
    // Without this key the emitter never stops by itself.
    c.duration = number(dict, "duration", kDurationInfinity);
    c.life = number(dict, "particleLifespan");
    c.lifeVar = number(dict, "particleLifespanVariance");
    c.angle = number(dict, "angle");
    c.angleVar = number(dict, "angleVariance");

    int type = whole(dict, "emitterType");
    // Any value but 1 leaves the mode at its initial kGravity.
    if (type == 1) {
        c.emitterMode = ParticleEmitterMode::kRadius;
    } else if (type != 0) {
        log(kLogWarn, kTag, "%s: unknown emitterType %d, using gravity", nameForLog.c_str(), type);
    }
    c.gravity = Point(number(dict, "gravityx"), number(dict, "gravityy"));
    c.speed = number(dict, "speed");
    c.speedVar = number(dict, "speedVariance");
    c.radialAccel = number(dict, "radialAcceleration");
    c.radialAccelVar = number2(dict, "radialAccelVariance", "radialAccelerationVariance");
    c.tangentialAccel = number(dict, "tangentialAcceleration");
    c.tangentialAccelVar = number2(dict, "tangentialAccelVariance", "tangentialAccelerationVariance");
    // The larger radius is the start: particles of radius mode travel from maxRadius to minRadius,
    // normally inwards.
    c.startRadius = number(dict, "maxRadius");
    c.startRadiusVar = number(dict, "maxRadiusVariance");
    c.endRadius = number(dict, "minRadius");
    c.endRadiusVar = number(dict, "minRadiusVariance");
    c.rotatePerSecond = number(dict, "rotatePerSecond");
    c.rotatePerSecondVar = number(dict, "rotatePerSecondVariance");

    c.sourcePosition = Point(number(dict, "sourcePositionx"), number(dict, "sourcePositiony"));
    c.posVar = Point(number(dict, "sourcePositionVariancex"), number(dict, "sourcePositionVariancey"));
    c.startSize = number(dict, "startParticleSize");
    c.startSizeVar = number(dict, "startParticleSizeVariance");
    c.endSize = number(dict, "finishParticleSize");
    c.endSizeVar = number(dict, "finishParticleSizeVariance");
    c.startSpin = number(dict, "rotationStart");
    c.startSpinVar = number(dict, "rotationStartVariance");
    c.endSpin = number(dict, "rotationEnd");
    c.endSpinVar = number(dict, "rotationEndVariance");

    c.startColor = color(dict, "startColor", Color4F(1, 1, 1, 1));
    c.startColorVar = color(dict, "startColorVariance", Color4F(0, 0, 0, 0));
    c.endColor = color(dict, "finishColor", Color4F(1, 1, 1, 1));
    c.endColorVar = color(dict, "finishColorVariance", Color4F(0, 0, 0, 0));

    // The numbers are passed on as blend factors without a check. Without the keys the blend suits
    // a premultiplied picture.
    c.blendFunc.src = static_cast<unsigned int>(whole(dict, "blendFuncSource", kBlendOne));
    c.blendFunc.dst = static_cast<unsigned int>(whole(dict, "blendFuncDestination", kBlendOneMinusSrcAlpha));

    if (const Value* position = dict.find("positionType")) {
        std::string text = position->asString();
        // Both the word and its number are accepted, and the text is compared exactly, so "Free"
        // counts as unknown.
        if (text == "free" || text == "0") {
            c.positionType = ParticlePositionType::kFree;
        } else if (text == "relative" || text == "1") {
            c.positionType = ParticlePositionType::kRelative;
        } else if (text == "grouped" || text == "2") {
            c.positionType = ParticlePositionType::kGrouped;
        } else {
            log(kLogWarn, kTag, "%s: unknown positionType %s, using free", nameForLog.c_str(), text.c_str());
        }
    }

    c.textureFileName = dict.at("textureFileName").asString();
    c.textureImageData = dict.at("textureImageData").asString();
    out = std::move(c);
    return true;
}

bool ParticleEmitterConfig::decodeImageData(const std::string& base64, ByteVector& out) {
    ByteVector packed;
    if (!Base64::decode(base64, packed) || packed.empty()) {
        out.clear();
        return false;
    }
    // The size test comes first in both lines to guard the reads of the two header bytes. Shorter
    // data is taken as stored.
    bool gzip = packed.size() > 2 && packed[0] == 0x1F && packed[1] == 0x8B;
    // A zlib header has 8 (deflate) in the low half of its first byte, and its two bytes read as
    // one big-endian number divide by 31: 0x78 0x9C is 30876, which is 31 times 996. A PNG starts
    // with 0x89, whose low half is 9, so it passes through unchanged.
    bool zlib = packed.size() > 2 && (packed[0] & 0x0F) == 8 && ((packed[0] << 8) | packed[1]) % 31 == 0;
    if (!gzip && !zlib) {
        out = std::move(packed);  // stored as is
        return true;
    }
    return inflateAll(packed, out);
}

}  // namespace stage
