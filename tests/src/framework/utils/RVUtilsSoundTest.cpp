/*
 * Checks which calls reach the audio engine when RVUtils plays, mutes, pauses or stops music and
 * effects. The fixture's recording engine turns the calls into texts, which the tests compare in
 * order. Muting works in one of two modes, by volume 0 or by pausing, and the tests cover both.
 * The mute switches and the effect catalogue are static members of RVUtils, and the switches are
 * loaded from the settings store on first use, so stored values must be written before anything
 * reads them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/framework/utils/BridgeTestFixture.h"

namespace varnelle::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RVUtilsSound : public BridgeTest {
protected:
    /// Stores the switches as a previous run would have left them.
    static void storeSwitches(int music, int effects) {
        // Written straight to the store, past RVUtils, so the values take effect only while its
        // own copies of the switches are still unread.
        stage::UserDefault* settings = stage::UserDefault::getInstance();
        settings->setIntegerForKey("isBGMusicMute", music);
        settings->setIntegerForKey("isEffectMute", effects);
        settings->flush();
    }
    /// What the store holds on disk (a fresh read of the file).
    static int storedValue(const char* key) {
        // Dropping the instance discards the values held in memory, so the next one has to load
        // the file. The default -7 is a value no test stores, which keeps a missing key apart from
        // a stored 0.
        stage::UserDefault::destroyInstance();
        return stage::UserDefault::getInstance()->getIntegerForKey(key, -7);
    }
};

struct MusicCase {
    const char* name;
    // True mutes by setting the volume to 0 while the music runs on; false mutes by pausing it.
    bool volume0;
    int storedMusicMute;
    std::function<void()> before;  // brings the state about; its calls are not checked
    std::function<void()> act;
    // The complete list of engine calls made by act, in order; an empty list means that none may
    // be made.
    std::vector<std::string> expected;
};

TEST_F(RVUtilsSound, MusicFollowsTheMuteSwitchAndTheVolumeZeroMode) {
    const MusicCase cases[] = {
        {"muted, volume-zero mode: the music starts silent",
         true,
         1,
         [] {},
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         {"setBackgroundMusicVolume(0)", "playBackgroundMusic(sound/a.mp3, true)"}},
        {"volume-zero unmute restores the remembered volume without a restart",
         true,
         1,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] { RVUtils::setIsBGMusicMute(false); },
         {"setBackgroundMusicVolume(1)"}},
        {"muted, pause mode: nothing plays",
         false,
         1,
         [] {},
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         {}},
        {"pause mode: unmuting after a muted play starts that music afresh",
         false,
         1,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] { RVUtils::setIsBGMusicMute(false); },
         {"playBackgroundMusic(sound/a.mp3, true)"}},
        {"pause mode: mute then unmute resumes where it was",
         false,
         0,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] {
             // The music was already running when the mute paused it, so the unmute can resume it.
             // In the case before, the engine had never been given the music, so there was nothing
             // to resume.
             RVUtils::setIsBGMusicMute(true);
             RVUtils::setIsBGMusicMute(false);
         },
         {"pauseBackgroundMusic()", "resumeBackgroundMusic()"}},
        {"volume-zero mode: mute sets volume 0",
         true,
         0,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] { RVUtils::setIsBGMusicMute(true); },
         {"setBackgroundMusicVolume(0)"}},
        {"a volume set while muted in volume-zero mode waits for the unmute",
         true,
         1,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] {
             // The 0.5 is remembered but not sent, as sending it would make the muted music
             // audible; the unmute then sends it.
             RVUtils::setBackgroundMusicVolume(0.5f);
             RVUtils::setIsBGMusicMute(false);
         },
         {"setBackgroundMusicVolume(0.5)"}},
        {"a volume set while muted in pause mode goes through",
         false,
         1,
         [] {},
         [] { RVUtils::setBackgroundMusicVolume(0.5f); },
         {"setBackgroundMusicVolume(0.5)"}},
        {"muting with no music wanted only stores the switch",
         true,
         0,
         [] {},
         [] { RVUtils::setIsBGMusicMute(true); },
         {}},
        {"setting the same state again does nothing",
         false,
         0,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] {
             RVUtils::setIsBGMusicMute(true);
             RVUtils::setIsBGMusicMute(true);
         },
         {"pauseBackgroundMusic()"}},
        {"stop keeps the data and is only sent while music is wanted",
         true,
         0,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] {
             // The first stop ends the wish for music, so the second sends nothing and the mute
             // has no volume to set.
             RVUtils::stopBackgroundMusic();
             RVUtils::stopBackgroundMusic();
             RVUtils::setIsBGMusicMute(true);
         },
         {"stopBackgroundMusic(false)"}},
        {"pauseMusic stops music and effects; resumeMusic restarts the music only",
         true,
         0,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] {
             // The music is stopped here, not paused, so resumeMusic has to play the file again
             // from its start.
             RVUtils::pauseMusic();
             RVUtils::resumeMusic();
         },
         {"stopBackgroundMusic(false)", "stopAllEffects()", "playBackgroundMusic(sound/a.mp3, true)"}},
        {"pauseMusic while muted leaves running effects alone",
         true,
         1,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] {
             RVUtils::pauseMusic();
             RVUtils::resumeMusic();
         },
         {}},
        {"pauseMusic with no music wanted still stops the effects",
         true,
         0,
         [] {},
         [] {
             RVUtils::pauseMusic();
             RVUtils::resumeMusic();
         },
         {"stopAllEffects()"}},
        {"after pauseMusic a pause-mode unmute restarts rather than resumes",
         false,
         0,
         [] { RVUtils::playBackgroundMusic("sound/a.mp3"); },
         [] {
             // The mute pauses the music. pauseMusic sends nothing while muted, but it does cancel
             // the plan to resume, so the unmute plays the file afresh.
             RVUtils::setIsBGMusicMute(true);
             RVUtils::pauseMusic();
             RVUtils::setIsBGMusicMute(false);
         },
         {"pauseBackgroundMusic()", "playBackgroundMusic(sound/a.mp3, true)"}},
        {"the pass-through pause and resume ignore the state",
         false,
         1,
         [] {},
         [] {
             RVUtils::pauseBackgroundMusic();
             RVUtils::resumeBackgroundMusic();
         },
         {"pauseBackgroundMusic()", "resumeBackgroundMusic()"}},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the reset makes the switches unread so that the stored value is
        // picked up, and the mode is set before the first music call. Clearing the calls after
        // before() leaves just those of act() to compare.
        RVUtils::resetStateForTests();
        storeSwitches(c.storedMusicMute, 0);
        RVUtils::setVolume0ToMute(c.volume0);
        c.before();
        audio.clearCalls();
        c.act();
        EXPECT_EQ(audio.callStrings(), c.expected);
    }
}

TEST_F(RVUtilsSound, SwitchesAreReadLazilyAndStoredOnEveryChange) {
    storeSwitches(1, 0);
    // Still -1, meaning unread, although the store already holds a value; the getter on the next
    // line loads it.
    EXPECT_EQ(RVUtils::s_bgMusicMute, -1);
    EXPECT_TRUE(RVUtils::getIsBGMusicMute());
    EXPECT_FALSE(RVUtils::getIsEffectMute());

    RVUtils::setIsEffectMute(true);
    EXPECT_EQ(storedValue("isEffectMute"), 1);
    RVUtils::setIsBGMusicMute(false);
    EXPECT_EQ(storedValue("isBGMusicMute"), 0);
}

TEST_F(RVUtilsSound, FirstLaunchStoresEvenAnUnchangedZero) {
    // Nothing stored: both read 0, yet the unread state differs from 0.
    RVUtils::setIsBGMusicMute(false);
    RVUtils::setIsEffectMute(false);
    // A key that was not written would read as -7 here, so the 0 proves that it was stored.
    EXPECT_EQ(storedValue("isBGMusicMute"), 0);
    EXPECT_EQ(storedValue("isEffectMute"), 0);
    EXPECT_FALSE(RVUtils::getIsBGMusicMute());
}

TEST_F(RVUtilsSound, EffectsHonourTheirMuteUnlessForced) {
    RVUtils::addEffect("click", "sound/click.mp3");
    struct Case {
        const char* name;
        bool volume0;
        int stored;
        bool force;
        // Whether the engine is asked to play at all. In volume-zero mode a muted effect counts as
        // played, though silent.
        bool played;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"on", true, 0, false, true, {"playEffect(sound/click.mp3, false) -> 1"}},
        {"muted, volume-zero mode",
         true,
         1,
         false,
         true,
         {"setEffectsVolume(0)", "playEffect(sound/click.mp3, false) -> 1"}},
        {"muted, pause mode", false, 1, false, false, {}},
        {"muted, pause mode, forced", false, 1, true, true, {"playEffect(sound/click.mp3, false) -> 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The effect switch alone goes back to unread, because the catalogue entry added above has
        // to last through all the cases.
        RVUtils::s_effectMute = -1;
        storeSwitches(0, c.stored);
        RVUtils::setVolume0ToMute(c.volume0);
        // A new engine starts with no calls and numbers its effects from 1, so each case that
        // plays can expect id 1.
        stage::RecordingAudioEngine fresh;
        stage::AudioEngine::install(&fresh);
        unsigned int id = c.force ? RVUtils::playEffectForce("click") : RVUtils::playEffect("click");
        EXPECT_EQ(id, c.played ? 1u : RVUtils::kNoEffect);
        EXPECT_EQ(fresh.callStrings(), c.expected);
        // The fixture's engine must be back before fresh is destroyed, or the installed pointer
        // would dangle.
        stage::AudioEngine::install(&audio);
    }
}

TEST_F(RVUtilsSound, EffectMuteSetsTheVolumeOrPausesAllEffects) {
    // The fixture starts in volume-zero mode, so this first pair of calls changes the volume and
    // the later pair pauses and resumes.
    RVUtils::setIsEffectMute(true);
    RVUtils::setIsEffectMute(false);
    RVUtils::setVolume0ToMute(false);
    RVUtils::setIsEffectMute(true);
    RVUtils::setIsEffectMute(false);
    // The unmute in volume-zero mode is 1.0, not the volume before the mute.
    EXPECT_THAT(audio.callStrings(), ElementsAre("setEffectsVolume(0)", "setEffectsVolume(1)",
                                                 "pauseAllEffects()", "resumeAllEffects()"));
}

TEST_F(RVUtilsSound, CatalogueKeysComeFromTheFileName) {
    struct Case {
        const char* path;
        const char* key;
    };
    // The folder part is cut before the suffix is looked for, so the dot in dir.v2 does no harm.
    // Only the last dot of the name counts, which leaves c.d from c.d.wav.
    const Case cases[] = {
        {"sounds/button.mp3", "button"}, {"button.mp3", "button"}, {"sounds/button", "button"},
        {"a/b/c.d.wav", "c.d"},          {"dir.v2/pop", "pop"},    {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RVUtils::effectKeyOfPath(c.path), c.key);
    }

    RVUtils::addEffect("sounds/button.mp3");
    RVUtils::addEffectOnce("sounds/button.mp3");
    RVUtils::addEffectOnce("other/button.wav");  // same key: not added either
    RVUtils::addEffectOnce("sounds/pop.mp3");
    // Keys and paths are kept in two parallel lists, where the same index means the same effect;
    // they must grow and shrink together.
    EXPECT_THAT(RVUtils::s_effectKeyVector, ElementsAre("button", "pop"));
    EXPECT_THAT(RVUtils::s_effectVector, ElementsAre("sounds/button.mp3", "sounds/pop.mp3"));
    EXPECT_THAT(audio.callStrings(),
                ElementsAre("preloadEffect(sounds/button.mp3)", "preloadEffect(sounds/pop.mp3)"));
    EXPECT_EQ(RVUtils::getEffectIndexByKey("pop"), 1);
    EXPECT_EQ(RVUtils::getEffectIndexByKey("Pop"), -1);
}

TEST_F(RVUtilsSound, DuplicateEntriesPlayTheFirstAndBadLookupsPlayNothing) {
    // addEffect does not look for an existing key, so both entries stay. A lookup by key finds the
    // first, and the second can be reached only through its index, 1.
    RVUtils::addEffect("tap", "sound/first.mp3");
    RVUtils::addEffect("tap", "sound/second.mp3");
    EXPECT_EQ(RVUtils::s_effectKeyVector.size(), 2u);
    audio.clearCalls();

    EXPECT_EQ(RVUtils::playEffect("tap", true), 1u);
    EXPECT_EQ(RVUtils::playEffect("missing"), RVUtils::kNoEffect);
    EXPECT_EQ(RVUtils::playEffectByIndex(2), RVUtils::kNoEffect);
    EXPECT_EQ(RVUtils::playEffectForceByIndex(-1), RVUtils::kNoEffect);
    EXPECT_EQ(RVUtils::playEffectByIndex(1), 2u);
    // This takes the id returned by the play call, not a catalogue index, and passes it on
    // unchanged.
    RVUtils::stopEffect(1);
    EXPECT_THAT(audio.callStrings(),
                ElementsAre("playEffect(sound/first.mp3, true) -> 1",
                            "playEffect(sound/second.mp3, false) -> 2", "stopEffect(1)"));
}

TEST_F(RVUtilsSound, ClearEffectUnloadsEveryEntryAndEmptiesTheCatalogue) {
    RVUtils::addEffect("a", "sound/a.mp3");
    RVUtils::addEffect("b", "sound/b.mp3");
    audio.clearCalls();
    // The paths to unload come from the catalogue itself, so it can be emptied only after the
    // unload calls.
    RVUtils::clearEffect();
    EXPECT_THAT(audio.callStrings(), ElementsAre("unloadEffect(sound/a.mp3)", "unloadEffect(sound/b.mp3)"));
    EXPECT_THAT(RVUtils::s_effectKeyVector, IsEmpty());
    EXPECT_THAT(RVUtils::s_effectVector, IsEmpty());
    EXPECT_EQ(RVUtils::playEffect("a"), RVUtils::kNoEffect);
}

TEST_F(RVUtilsSound, HostInterruptionsPauseTheEngineAndLeaveTheStateAlone) {
    RVUtils::playBackgroundMusic("sound/a.mp3");
    audio.clearCalls();
    // Code 54 pauses music and effects and 55 resumes them, both directly on the engine. The flags
    // checked below must stay as they were, so that later mute or play calls still know which
    // music is wanted.
    RVUtils::onHostCallback(0, "", 54);
    RVUtils::onHostCallback(0, "", 55);
    EXPECT_THAT(audio.callStrings(), ElementsAre("pauseBackgroundMusic()", "pauseAllEffects()",
                                                 "resumeBackgroundMusic()", "resumeAllEffects()"));
    EXPECT_TRUE(RVUtils::s_bgMusicIsPlaying);
    EXPECT_TRUE(RVUtils::s_bgMusicChanged);
    EXPECT_EQ(RVUtils::s_currentBGMusic, "sound/a.mp3");
}

}  // namespace
}  // namespace varnelle::test
