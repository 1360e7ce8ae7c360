/*
 * Covers particle systems from description to draw. Descriptions come from files, dictionaries or
 * a config filled in by hand, and the tests check the settings read, then the particles born and
 * moved by update, then the batch handed to a RecordingRenderer. Most tests call update themselves
 * with chosen time steps, so counts and positions can be worked out by hand; the duration test
 * lets the running scene do the stepping. The last test needs no system and checks only the
 * unpacking of embedded picture data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stage/base/AutoreleasePool.h"
#include "stage/core/Scene.h"
#include "stage/particles/ParticleSystem.h"
#include "stage/render/RecordingRenderer.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"
#include "support/DirectorFixture.h"
#include "support/LogCapture.h"
#include "support/Matchers.h"
#include "support/RecordedFrame.h"

namespace stage {
namespace {

using test::PointNear;

class ParticleSystemTest : public test::DirectorFixture {
protected:
    // The base set-up goes first; after that, the media/ paths used below are looked up among the
    // test fixtures.
    void SetUp() override {
        DirectorFixture::SetUp();
        useTestFixtures();
    }
};

TEST_F(ParticleSystemTest, ReadsGravityModeDescriptionWithItsTextureFile) {
    ParticleSystem* system = ParticleSystem::create("media/gravity.plist");
    ASSERT_NE(system, nullptr);
    const ParticleEmitterConfig& c = system->getConfig();
    EXPECT_EQ(c.emitterMode, ParticleEmitterMode::kGravity);
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_FLOAT_EQ(c.duration, ParticleEmitterConfig::kDurationInfinity);
    EXPECT_FLOAT_EQ(c.life, 1.0f);
    EXPECT_FLOAT_EQ(c.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(c.angleVar, 30.0f);
    EXPECT_THAT(c.gravity, PointNear(Point(0, -100), 0));
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.radialAccelVar, 2);
    EXPECT_FLOAT_EQ(c.tangentialAccel, -5);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColorVar.g, 0.1f);
    EXPECT_FLOAT_EQ(c.endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(c.startSizeVar, 4);
    EXPECT_FLOAT_EQ(c.endSpin, 180);
    EXPECT_EQ(c.blendFunc, BlendFunc::ADDITIVE);
    EXPECT_EQ(c.positionType, ParticlePositionType::kFree);
    // The rate is derived, not read from the file: 50 particles over a life of 1 s.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 50.0f);
    // The file's source position places the system.
    EXPECT_THAT(system->getPosition(), PointNear(Point(100, 200), 0));
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 8);
}

TEST_F(ParticleSystemTest, ReadsRadiusModeDescriptionWithAnEmbeddedPicture) {
    ParticleSystem* system = ParticleSystem::create("media/radius.plist");
    ASSERT_NE(system, nullptr);
    const ParticleEmitterConfig& c = system->getConfig();
    EXPECT_EQ(c.emitterMode, ParticleEmitterMode::kRadius);
    EXPECT_FLOAT_EQ(c.startRadius, 80);
    EXPECT_FLOAT_EQ(c.startRadiusVar, 10);
    EXPECT_FLOAT_EQ(c.endRadius, 5);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 180);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVar, 20);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.positionType, ParticlePositionType::kGrouped);
    ASSERT_NE(system->getTexture(), nullptr);  // inflated from the gzip inside the file
    EXPECT_EQ(system->getTexture()->getPixelsHigh(), 8);
    // The unpacked picture is cached under its texture file name, so asking the cache for that key
    // gives the very object the system holds.
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("embedded_spark.png"), system->getTexture());
}

TEST_F(ParticleSystemTest, BadDescriptionsAreLoggedAndGiveNullOrDefaults) {
    {
        // Each block has a capture of its own, so a message from an earlier case cannot satisfy a
        // later check.
        test::LogCapture capture;
        EXPECT_EQ(ParticleSystem::create("media/missing.plist"), nullptr);
        EXPECT_TRUE(capture.contains("media/missing.plist"));
    }
    {
        test::LogCapture capture;
        // Without room for a single particle no system can be built, so this value fails the whole
        // creation instead of falling back to a default.
        EXPECT_EQ(ParticleSystem::createWithDictionary(ValueMap{{"maxParticles", 0}}), nullptr);
        EXPECT_TRUE(capture.contains("maxParticles"));
    }
    test::LogCapture capture;
    // Here the required values are good and the rest is bad. An unknown emitter type falls back to
    // gravity, an unknown position type to free, and a picture that can be neither found nor
    // decoded leaves the system without a texture.
    ParticleSystem* system =
        ParticleSystem::createWithDictionary(ValueMap{{"maxParticles", 5},
                                                      {"particleLifespan", 1.0},
                                                      {"emitterType", 7},
                                                      {"positionType", "sideways"},
                                                      {"textureFileName", "nowhere.png"},
                                                      {"textureImageData", "!!not base64!!"}});
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getConfig().emitterMode, ParticleEmitterMode::kGravity);
    EXPECT_EQ(system->getConfig().positionType, ParticlePositionType::kFree);
    EXPECT_EQ(system->getTexture(), nullptr);
    EXPECT_TRUE(capture.contains("emitterType"));
    EXPECT_TRUE(capture.contains("sideways"));
    EXPECT_TRUE(capture.contains("nowhere.png"));
    // Five particles over a life of 1 s make one birth each 0.2 s, so half a second is enough to
    // have some alive.
    system->update(0.5f);  // runs without a texture; nothing to draw
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, SameSeedAndStepsGiveTheSameParticles) {
    ValueMap description = PropertyList::dictionaryFromFile("media/gravity.plist");
    // Builds a fresh system for each run from the same parsed description, so that the seed is the
    // only thing that can differ. It is set before the first update because births use the random
    // numbers.
    auto run = [&](uint32_t seed) {
        ParticleSystem* system = ParticleSystem::createWithDictionary(description, "media/");
        system->setRandomSeed(seed);
        for (int frame = 0; frame < 45; ++frame) system->update(1.0f / 60);
        std::vector<Point> positions;
        for (size_t i = 0; i < system->getParticleCount(); ++i)
            positions.push_back(system->getParticle(i).pos);
        return positions;
    };
    std::vector<Point> first = run(7);
    std::vector<Point> second = run(7);
    std::vector<Point> other = run(8);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    // A tolerance of 0: equal seeds and equal steps must give identical positions, not merely
    // close ones.
    for (size_t i = 0; i < first.size(); ++i) EXPECT_THAT(second[i], PointNear(first[i], 0)) << i;
    // Different counts already prove a difference, and they also keep the loop from running, so
    // other is indexed only when it is as long as first.
    bool differs = other.size() != first.size();
    for (size_t i = 0; !differs && i < first.size(); ++i) differs = !(other[i] == first[i]);
    EXPECT_TRUE(differs);
}

TEST_F(ParticleSystemTest, EmitsAtMaxParticlesOverLifeAndMovesByTheModeRules) {
    // The variances are left at their defaults, and the exact positions and sizes expected below
    // rely on those adding no randomness.
    ParticleEmitterConfig c;
    c.maxParticles = 10;
    c.life = 2;  // 5 per second
    c.speed = 100;
    c.angle = 90;
    c.gravity = Point(0, -50);
    c.startSize = 10;
    c.endSize = 30;
    ParticleSystem* gravity = ParticleSystem::createWithConfig(c);
    ASSERT_NE(gravity, nullptr);
    gravity->update(0.25f);
    ASSERT_EQ(gravity->getParticleCount(), 1u);  // 5 per second: the first after 0.2 s
    // A new particle moves in the frame it is born: speed 100 straight up,
    // then one Euler step of gravity: v = 100 - 50 * 0.25, y = v * 0.25.
    const Particle& p = gravity->getParticle(0);
    EXPECT_THAT(p.pos, PointNear(Point(0, 87.5f * 0.25f), 1e-3f));
    EXPECT_NEAR(p.size, 10 + 10 * 0.25f, 1e-3f);  // 10 to 30 points over 2 s
    gravity->update(0.25f);
    // Half a second has passed, with births due at 0.2 s and 0.4 s.
    EXPECT_EQ(gravity->getParticleCount(), 2u);
    // At 1000 a second the next 0.1 s would bring 100 births, far beyond the 8 places still free.
    gravity->setEmissionRate(1000);
    gravity->update(0.1f);
    EXPECT_EQ(gravity->getParticleCount(), 10u);  // never more than maxParticles
    EXPECT_TRUE(gravity->isFull());

    // The config is used again with its life of 2 s, so the rate is still 5 a second and the
    // radius falls from 100 to 0 at 50 points a second.
    c.emitterMode = ParticleEmitterMode::kRadius;
    c.startRadius = 100;
    c.endRadius = 0;
    c.rotatePerSecond = 90;
    c.angle = 0;
    ParticleSystem* radius = ParticleSystem::createWithConfig(c);
    // Just over the 0.2 s between births, so exactly one particle appears. It moves for the whole
    // step it is born in, which is why its age below is 0.21 + 1 and not 0.01 + 1.
    radius->update(0.21f);
    ASSERT_EQ(radius->getParticleCount(), 1u);
    radius->update(1.0f);
    // 1.21 s after birth: the radius shrinks 50 points a second, the angle turns 90 degrees a second.
    const float t = 1.21f, r = 100 - 50 * t, a = 90 * t * 3.14159265f / 180;
    // Both parts are negated, so at angle 0 a particle lies to the left of the centre. At t = 1.21
    // the radius is 39.5 and the angle 108.9 degrees, which puts it near (12.8, -37.4).
    EXPECT_THAT(radius->getParticle(0).pos, PointNear(Point(-std::cos(a) * r, -std::sin(a) * r), 1e-2f));
}

TEST_F(ParticleSystemTest, DurationStopsEmittingAndAutoRemoveLeavesTheParentWhenEmpty) {
    Scene* scene = runEmptyScene();
    ParticleSystem* system = ParticleSystem::create("media/radius.plist");  // duration 0.5 s
    ASSERT_NE(system, nullptr);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    // At 60 frames a second, 20 frames are 0.33 s, still within the 0.5 s duration, and the 15
    // frames after them reach 0.58 s, past its end.
    stepFrames(20);  // updates come from the scheduler while running
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    stepFrames(15);
    EXPECT_FALSE(system->isActive());
    // The end of emission alone does not remove the system: it stays a child until its last
    // particle has died.
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // particles still alive
    stepFrames(120);                           // longest life 1.25 s
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetRestartsEmissionAndStopKeepsLivingParticles) {
    ParticleSystem* system = ParticleSystem::create("media/gravity.plist");
    ASSERT_NE(system, nullptr);
    system->update(0.5f);
    // No life is shorter than 1 - 0.25 = 0.75 s, so at 0.5 s, and at 0.51 s after the next step,
    // each particle born is still alive.
    size_t count = system->getParticleCount();
    ASSERT_GT(count, 0u);
    system->stopSystem();
    system->update(0.01f);
    EXPECT_EQ(system->getParticleCount(), count);  // none were old enough to die, none were born
    // Called on a stopped system on purpose: a reset has to switch emission on again as well as
    // drop the living particles.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherLivingParticlesFollowTheEmitter) {
    struct Case {
        ParticlePositionType type;
        Point drawnAfterMove;  // where the first particle is drawn in the emitter's space
    };
    // The emitter (in a parent at 50,0) moves from (0,0) to (10,0); the
    // particle sits at the emitter origin with no speed.
    const Case cases[] = {
        {ParticlePositionType::kFree, Point(-10, 0)},
        {ParticlePositionType::kRelative, Point(-10, 0)},
        {ParticlePositionType::kGrouped, Point(0, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type));
        ParticleEmitterConfig c;
        c.maxParticles = 1;
        c.life = 10;
        c.positionType = k.type;
        Node* parent = Node::create();
        parent->setPosition(50, 0);
        ParticleSystem* system = ParticleSystem::createWithConfig(c);
        // One particle over a life of 10 s would give 0.1 births a second. At 100 a second the
        // first is due after 0.01 s, within the single step below.
        system->setEmissionRate(100);
        parent->addChild(system);
        system->update(0.011f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        system->setPosition(10, 0);
        // A free particle stays at world x 50 while the emitter moves to 50 + 10 = 60, so it is
        // drawn at -10. A relative one stays at 0 in the parent's space, also 10 behind the
        // emitter, and a grouped one moves along.
        EXPECT_THAT(system->getParticleDrawPosition(0), PointNear(k.drawnAfterMove, 1e-4f));
        parent->setPosition(80, 0);  // only free particles stay behind in the world
        // The parent's move puts the emitter at world x 80 + 10 = 90, so the free particle is
        // drawn at 50 - 90 = -40. The relative one moves with the parent and keeps its -10.
        Point expected = k.type == ParticlePositionType::kFree ? Point(-40, 0) : k.drawnAfterMove;
        EXPECT_THAT(system->getParticleDrawPosition(0), PointNear(expected, 1e-4f));
    }
}

TEST_F(ParticleSystemTest, DrawsAllParticlesAsOneBatchWithPremultipliedBlend) {
    ParticleSystem* system = ParticleSystem::create("media/gravity.plist");
    ASSERT_NE(system, nullptr);
    // At 50 births a second, 0.3 s gives about 15 particles, enough to show that they share one
    // draw.
    system->update(0.3f);
    ASSERT_GT(system->getParticleCount(), 1u);
    RecordingRenderer renderer;
    auto draws = test::recordDraws(renderer, system);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->quads.size(), system->getParticleCount());
    EXPECT_EQ(draws[0]->texture, system->getTexture());
    // Additive with source-alpha on a premultiplied picture is drawn as (one, one).
    EXPECT_EQ(draws[0]->blend, (BlendFunc{kBlendOne, kBlendOne}));
}

TEST(ParticleEmitterConfig, DecodesBase64GzipAndZlibPictureData) {
    // "hello" compressed both ways, and stored as is.
    struct Case {
        const char* name;
        const char* base64;
        bool ok;
    };
    // Data that is not compressed is passed through as it is. A stream cut off half way counts as
    // a failure even though its start could be unpacked.
    const Case cases[] = {
        {"gzip", "H4sIAAAAAAACA8tIzcnJBwCGphA2BQAAAA==", true},
        {"zlib", "eJzLSM3JyQcABiwCFQ==", true},
        {"raw", "aGVsbG8=", true},
        {"truncated gzip", "H4sIAAAAAAACA8tIzcnJBwCG", false},
        {"not base64", "%%%", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteVector out;
        EXPECT_EQ(ParticleEmitterConfig::decodeImageData(c.base64, out), c.ok);
        // A failed decode must leave the output empty, with no partly unpacked bytes in it.
        EXPECT_EQ(std::string(out.begin(), out.end()), c.ok ? "hello" : "");
    }
}

}  // namespace
}  // namespace stage
