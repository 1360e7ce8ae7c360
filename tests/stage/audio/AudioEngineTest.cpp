/*
 * Exercises two implementations of one audio interface. The recording engine is installed as the
 * global engine and its log is compared with the calls made; its music state is then checked on
 * its own. The SDL engine plays real data: before each test the fixture writes a short WAV named
 * after that test, and afterwards it ends the engine. Checks read the engine's own state, such as
 * ids, playing flags, volumes and load counts, so nothing has to be heard.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "stage/audio/AudioEngine.h"
#include "stage/audio/SdlAudioEngine.h"
#include "support/LogCapture.h"
#include "support/RecordingAudioEngine.h"

namespace stage {
namespace {

using ::testing::ElementsAre;

TEST(RecordingAudioEngine, InstalledEngineRecordsEveryCallWithItsArguments) {
    RecordingAudioEngine recorder;
    AudioEngine::install(&recorder);
    AudioEngine* engine = AudioEngine::get();
    ASSERT_EQ(engine, &recorder);

    engine->preloadEffect("sound/pop.mp3");
    engine->playBackgroundMusic("sound/background1.mp3", true);
    engine->setBackgroundMusicVolume(0.5f);
    unsigned int first = engine->playEffect("sound/pop.mp3", false);
    unsigned int second = engine->playEffect("sound/pen.mp3", true);
    engine->stopEffect(first);
    engine->setEffectsVolume(0);
    engine->pauseAllEffects();
    engine->stopBackgroundMusic();
    engine->unloadEffect("sound/pop.mp3");
    // The recorder is a local, so it leaves the global slot before it is destroyed; otherwise
    // get() would go on returning a dangling pointer.
    AudioEngine::install(nullptr);

    EXPECT_NE(AudioEngine::get(), &recorder);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // Entries must match in number and order. Plays also log the id they returned, and the stop
    // made without an argument shows up with its default, false.
    EXPECT_THAT(
        recorder.callStrings(),
        ElementsAre("preloadEffect(sound/pop.mp3)", "playBackgroundMusic(sound/background1.mp3, true)",
                    "setBackgroundMusicVolume(0.5)", "playEffect(sound/pop.mp3, false) -> 1",
                    "playEffect(sound/pen.mp3, true) -> 2", "stopEffect(1)", "setEffectsVolume(0)",
                    "pauseAllEffects()", "stopBackgroundMusic(false)", "unloadEffect(sound/pop.mp3)"));
}

TEST(RecordingAudioEngine, ReportsMusicStateLikeARealEngine) {
    RecordingAudioEngine engine;
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic();  // nothing playing: stays stopped
    engine.resumeBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.playBackgroundMusic("a.mp3", true);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.rewindBackgroundMusic();  // data kept: rewinding restarts it
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    // Out of range on purpose: 3 is clamped to 1.
    engine.setBackgroundMusicVolume(3);
    EXPECT_FLOAT_EQ(engine.getBackgroundMusicVolume(), 1.0f);
}

// Writes a mono 16-bit PCM WAV of `seconds` of a quiet square wave.
std::string writeTestWav(const std::string& name, double seconds) {
    std::filesystem::path dir = std::filesystem::path(VARNELLE_TEST_OUTPUT_DIR) / "audio";
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::vector<uint8_t> bytes;
    // WAV fields are little-endian, so the low byte goes first whatever the host's order: 22050
    // (0x5622) becomes 22 56 00 00.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus two bytes per sample. Two seconds give 44100 samples and a
    // size of 88236.
    put32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree
    // with 16-bit mono.
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(samples * 2);
    // The sign flips every 50 samples, a period of 100 and so 220.5 Hz. The cast keeps the two's
    // complement bits of -800.
    for (uint32_t i = 0; i < samples; ++i) put16(static_cast<uint16_t>((i / 50) % 2 ? 800 : -800));
    FILE* file = std::fopen(path.c_str(), "wb");
    // ASSERT_NE would not compile here, since it needs a function returning void; hence the
    // separate check before writing.
    EXPECT_NE(file, nullptr);
    if (file) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    return path;
}

class SdlAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already named in the environment; the dummy one is only the
        // fallback for machines without sound.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // One file per test: ctest runs the tests in parallel processes.
        wav_ = writeTestWav(
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".wav", 2.0);
    }
    void TearDown() override { engine_.end(); }

    SdlAudioEngine engine_;
    std::string wav_;
};

TEST_F(SdlAudioEngineTest, MusicPlaysPausesResumesAndRestartsAfterStop) {
    engine_.playBackgroundMusic(wav_, true);
    ASSERT_TRUE(engine_.isDeviceOpen());
    EXPECT_TRUE(engine_.isBackgroundMusicPlaying());
    engine_.pauseBackgroundMusic();
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());
    engine_.resumeBackgroundMusic();
    EXPECT_TRUE(engine_.isBackgroundMusicPlaying());
    engine_.stopBackgroundMusic();
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());
    engine_.rewindBackgroundMusic();  // the stopped music's data was kept
    EXPECT_TRUE(engine_.isBackgroundMusicPlaying());
    // Unlike the plain stop above, true also releases the data.
    engine_.stopBackgroundMusic(true);
    engine_.rewindBackgroundMusic();  // released: nothing left to restart
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioEngineTest, EffectsGetDistinctIdsAndStopOneByOne) {
    // Both plays loop, so neither can run out by itself before the checks. They share one file,
    // hence two ids but a single loaded effect.
    unsigned int a = engine_.playEffect(wav_, true);
    unsigned int b = engine_.playEffect(wav_, true);
    EXPECT_NE(a, b);
    EXPECT_EQ(engine_.getLoadedEffectCount(), 1u);
    EXPECT_TRUE(engine_.isEffectPlaying(a));
    EXPECT_TRUE(engine_.isEffectPlaying(b));
    engine_.stopEffect(a);
    EXPECT_FALSE(engine_.isEffectPlaying(a));
    EXPECT_TRUE(engine_.isEffectPlaying(b));
    engine_.stopEffect(a);  // stopping twice is harmless
    engine_.stopAllEffects();
    EXPECT_FALSE(engine_.isEffectPlaying(b));
}

TEST_F(SdlAudioEngineTest, MoreLoopingEffectsThanChannelsAllStillPlay) {
    std::vector<unsigned int> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(engine_.playEffect(wav_, true));
    // Checked only after all forty have started, so an early play that lost its place to a later
    // one would be caught.
    for (unsigned int id : ids) EXPECT_TRUE(engine_.isEffectPlaying(id)) << id;
}

TEST_F(SdlAudioEngineTest, UnloadStopsPlaysAndFreesTheData) {
    unsigned int id = engine_.playEffect(wav_, true);
    engine_.unloadEffect(wav_);
    EXPECT_FALSE(engine_.isEffectPlaying(id));
    EXPECT_EQ(engine_.getLoadedEffectCount(), 0u);
    // Unloading does not bar the path: the next play reads the file again.
    EXPECT_TRUE(engine_.isEffectPlaying(engine_.playEffect(wav_, true)));  // loads again on demand
}

TEST_F(SdlAudioEngineTest, MissingFilesAreLoggedAndGiveHarmlessIds) {
    // Created before the failing calls so that their messages fall within the capture.
    test::LogCapture capture;
    unsigned int id = engine_.playEffect("no/such/effect.wav", false);
    engine_.playBackgroundMusic("no/such/music.mp3", true);
    EXPECT_NE(id, 0u);
    EXPECT_FALSE(engine_.isEffectPlaying(id));
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());
    EXPECT_TRUE(capture.contains("no/such/effect.wav"));
    EXPECT_TRUE(capture.contains("no/such/music.mp3"));
    // The id never played, yet stopping it must be accepted, and the failed file must not count as
    // loaded.
    engine_.stopEffect(id);
    EXPECT_EQ(engine_.getLoadedEffectCount(), 0u);
}

TEST_F(SdlAudioEngineTest, VolumesAreClampedAndKeptAcrossReopen) {
    // Both volumes are set before anything has played, so the engine has to remember them itself.
    // -1 is clamped to 0.
    engine_.setEffectsVolume(-1);
    engine_.setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(engine_.getEffectsVolume(), 0.0f);
    engine_.playBackgroundMusic(wav_, false);
    // Ending closes the device and the next play opens it again; the music volume must still be
    // 0.25 without being set a second time.
    engine_.end();
    EXPECT_FALSE(engine_.isDeviceOpen());
    engine_.playBackgroundMusic(wav_, true);
    EXPECT_TRUE(engine_.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(engine_.getBackgroundMusicVolume(), 0.25f);
}

}  // namespace
}  // namespace stage
