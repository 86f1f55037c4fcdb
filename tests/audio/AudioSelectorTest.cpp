// The selector with the real audio sets of the game scene: the choice of a set, the stored options
// and their log lines, the intro and the delayed start of the layers.
#include <gtest/gtest.h>

#include <set>

#include "audio/AudioSelector.h"
#include "content/SceneParts.h"
#include "platform/Log.h"
#include "rules/Random.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioSystem.h"

using namespace hr;

namespace {
constexpr float kFrameTime = 1.0f / 60.0f;

// The fixture uses the sets that AddAudioObjects builds for the game. The selector picks a set and
// reads the stored options while it is being built, so a test has to prepare the store, the random
// seed and the log capture first. The store is closed before and after each test so that no option
// carries over.
class AudioSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Stop();
        SettingsStore::CloseInstance();  // a fresh, empty store
    }
    void TearDown() override { SettingsStore::CloseInstance(); }
    // Kept out of SetUp so that a test can start its log capture before the selector writes its
    // lines.
    void Build() { AddAudioObjects(scene); }
    void Seconds(double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrameTime)); i < n; ++i)
            scene.Frame(kFrameTime);
    }
    // Goes through the static Instance, so once a test builds a second scene, this is expected to
    // give the set chosen there.
    AudioManager& Chosen() { return *AudioSelector::Instance->Chosen(); }

    Scene scene;
};
}  // namespace

TEST_F(AudioSelectorTest, WithoutStoredKeysBothOptionsComeUpOnAndNothingIsStored) {
    LogCapture log;
    Build();
    ASSERT_NE(AudioSelector::Instance, nullptr);
    EXPECT_TRUE(log.Contains("No Music Key"));
    EXPECT_TRUE(log.Contains("No Sound Key"));
    // Music counts as on straight away, while IsSoundOn turns true only after the start delay,
    // hence the wait of 24 frames before it is checked.
    EXPECT_TRUE(AudioSelector::Instance->IsMusicOn());
    Seconds(0.4);
    EXPECT_TRUE(AudioSelector::Instance->IsSoundOn());
    EXPECT_FALSE(SettingsStore::Instance()->HasKey("SoundOn"));
    EXPECT_FALSE(SettingsStore::Instance()->HasKey("MusicOn"));
}

TEST_F(AudioSelectorTest, StoredOptionsAreRestoredOnTheChosenSet) {
    struct Case {
        int music, sound;
        const char* musicLine;
        const char* soundLine;
    };
    // Only a stored 1 means on. The 7 checks that any other number is read as off, not merely 0.
    const Case cases[] = {
        {1, 0, "Music On", "Sound Off"}, {0, 1, "Music Off", "Sound On"}, {7, 0, "Music Off", "Sound Off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.musicLine) + ", " + c.soundLine);
        // Closing the store empties it, so each case sees just the two keys written below. They
        // must be written before the scene is built.
        SettingsStore::CloseInstance();
        SettingsStore::Instance()->SetInt("MusicOn", c.music);
        SettingsStore::Instance()->SetInt("SoundOn", c.sound);
        LogCapture log;
        Scene local;
        AddAudioObjects(local);
        EXPECT_TRUE(log.Contains(c.musicLine));
        EXPECT_TRUE(log.Contains(c.soundLine));
        for (int i = 0; i < 30; ++i) local.Frame(kFrameTime);  // past the start delay of sounds
        EXPECT_EQ(AudioSelector::Instance->IsMusicOn(), c.music == 1);
        EXPECT_EQ(AudioSelector::Instance->IsSoundOn(), c.sound == 1);
        AudioManager& chosen = *AudioSelector::Instance->Chosen();
        // The intro starts by itself when music is restored as on, and stays silent when it is
        // restored as off.
        EXPECT_EQ(chosen.musicOneShot->IsPlaying(), c.music == 1);
        EXPECT_FALSE(log.Contains("Saved Options"));  // restoring stores nothing
    }
}

TEST_F(AudioSelectorTest, TogglesThroughTheSelectorAreStored) {
    Build();
    scene.Frame(kFrameTime);
    // Sounds are held back for a moment at start; that is not the player's option.
    AudioSelector::Instance->ToggleMusic();
    // The second toggle brings music back on. Each toggle stores both options, so SoundOn is
    // written although only music was touched.
    AudioSelector::Instance->ToggleMusic();
    // At this point the set's sounds are still held back, yet 1 is stored: the player's choice is
    // saved, not the momentary state.
    EXPECT_EQ(SettingsStore::Instance()->GetInt("SoundOn"), 1);
    Seconds(0.4);
    LogCapture log;
    EXPECT_FALSE(AudioSelector::Instance->ToggleSounds());
    EXPECT_EQ(SettingsStore::Instance()->GetInt("SoundOn"), 0);
    EXPECT_EQ(SettingsStore::Instance()->GetInt("MusicOn"), 1);
    EXPECT_TRUE(log.Contains("Saved Options: Music 1, Sound 0"));
    EXPECT_FALSE(AudioSelector::Instance->ToggleMusic());
    EXPECT_TRUE(log.Contains("Saved Options: Music 0, Sound 0"));
    EXPECT_EQ(SettingsStore::Instance()->GetInt("MusicOn"), 0);
    // Toggling on a set directly, as restoring does, stores nothing.
    Chosen().ToggleSounds();
    // The direct call has just switched sounds back on in the set. The stored 0 shows that it went
    // past the selector's saving.
    EXPECT_EQ(SettingsStore::Instance()->GetInt("SoundOn"), 0);
}

TEST_F(AudioSelectorTest, EverySetCanBeChosenAndCallsReachOnlyTheChosenOne) {
    std::set<int> chosen;
    // The choice is random at build time, so scenes are built from successive seeds until both
    // sets have come up, with at most 16 tries.
    for (std::uint64_t seed = 1; seed <= 16 && chosen.size() < 2; ++seed) {
        Random::Seed(seed);
        Scene local;
        AddAudioObjects(local);
        chosen.insert(AudioSelector::Instance->Selected());
        // Half a second takes the set past its start delay; before that, the call below would play
        // nothing in either set.
        for (int i = 0; i < 30; ++i) local.Frame(kFrameTime);
        AudioSelector::Instance->PlaySoundGameFail();
        // Both sets are looked at, so a call that reached the wrong one, or both, fails here.
        for (const Ref<AudioManager>& m : AudioSelector::Instance->audioManagers)
            EXPECT_EQ(m->SoundGameFail->IsPlaying(), m.Get() == AudioSelector::Instance->Chosen());
    }
    EXPECT_EQ(chosen, (std::set<int>{0, 1}));
}

TEST_F(AudioSelectorTest, LayersStartAfterTheIntroDelayUnlessMusicIsSwitchedOff) {
    Build();
    scene.Frame(kFrameTime);
    AudioManager& set = Chosen();
    EXPECT_TRUE(set.musicOneShot->IsPlaying());
    EXPECT_FALSE(set.MusicTrackBase->IsPlaying());
    // Together with the frame above this is 79 frames, about 1.32 seconds, still before the layers
    // start. The next 0.3 seconds bring it to about 1.62, so the start is pinned between the two.
    Seconds(1.3);
    EXPECT_FALSE(set.MusicTrackBase->IsPlaying());
    Seconds(0.3);
    EXPECT_TRUE(set.MusicTrackBase->IsPlaying());
    for (const Ref<AudioSource>& slave : set.MusicTrackSlaves) EXPECT_TRUE(slave->IsPlaying());

    // Switched off during the intro: the intro plays on, the layers never start.
    Scene second;
    AddAudioObjects(second);
    second.Frame(kFrameTime);
    // The delayed start is already waiting when music goes off, so it has to look at the switch
    // again when its time comes.
    AudioSelector::Instance->ToggleMusic();
    EXPECT_EQ(SettingsStore::Instance()->GetInt("SoundOn"), 1);
    AudioManager& other = Chosen();
    // Two seconds lie well past the moment at which the layers started in the first scene.
    for (int i = 0; i < 120; ++i) second.Frame(kFrameTime);
    EXPECT_TRUE(other.musicOneShot->IsPlaying());
    EXPECT_FALSE(other.MusicTrackBase->IsPlaying());
}

TEST_F(AudioSelectorTest, AnEmptySceneOfSetsIsReportedAndEveryCallIsHarmless) {
    LogCapture log;
    GameObject* root = scene.CreateObject("AudioSelector");
    // No build is open here, so the selector reports the missing sets as soon as it is added, with
    // its list still empty.
    auto* selector = root->AddComponent<AudioSelector>();
    EXPECT_TRUE(log.Contains("no audio set"));
    selector->StartMusic();
    selector->SetBlockLevelMusic(10);
    selector->PlaySoundPlace();
    EXPECT_FALSE(selector->ToggleSounds());
    EXPECT_FALSE(selector->IsMusicOn());
    // Long enough for a delayed start of the layers to come due as well, with no set to start.
    Seconds(2.0);
}
