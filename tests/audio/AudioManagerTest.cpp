// One audio set on its own: which source each sound operation plays, the "skipped while playing"
// rule, the sound switch and its start delay, and the music layers with their levels and fades.
#include <gtest/gtest.h>

#include <functional>

#include "audio/AudioManager.h"
#include "audio/AudioTestSupport.h"
#include "gui/GameState.h"
#include "platform/EditorValues.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/audio/AudioSystem.h"
#include "support/Managers.h"

using namespace hr;
using namespace hr::test;

namespace {
// Game time advances in steps of this size, so a fade of 20 dB per second moves a third of a
// decibel per frame.
constexpr float kFrameTime = 1.0f / 60.0f;

// The fixture builds one complete audio set by hand, with a separate source for every sound and
// layer, so that a test can tell exactly which source an operation started. Tests call the
// manager, run frames with Seconds, then read source positions, fade levels and mixer parameters.
// Most tests run PassStartDelay first, because sound calls are ignored until then and because the
// delay's own routine would be counted among the fades.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Stop();  // voices move on game time, nothing is heard
        // SetBlockLevelMusic depends on the game mode, so a GameState has to exist before the set
        // is used.
        test_support::EnsureManager<GameState>(scene, "GameState");
        // The sources and the mixer are assigned between BeginBuild and EndBuild, so the set is
        // complete when the build ends.
        scene.BeginBuild();
        GameObject* root = scene.CreateObject("AudioSet");
        manager = root->AddComponent<AudioManager>();
        mixer = std::make_shared<AudioMixer>("mixer");
        // Track numbers run from 1 to 9 and each has its own mixer parameter, Track1Volume to
        // Track9Volume, starting at the silent level of -80 dB. MixerLevel builds the same names.
        for (int n = 1; n <= 9; ++n)
            mixer->AddGroup("T" + std::to_string(n), "Track" + std::to_string(n) + "Volume", -80.0f);
        manager->MusicMixer = mixer;
        manager->VolumeMax = 0.0f;
        // Three placement sources are enough to see the rotation and its wrap back to the first.
        for (int i = 0; i < 3; ++i) manager->SoundPlace.push_back(Source("place" + std::to_string(i)));
        for (Ref<AudioSource>* r :
             {&manager->SoundDrop, &manager->SoundMorph, &manager->SoundGrow1, &manager->SoundGrow2,
              &manager->SoundGrow3, &manager->SoundGrow4, &manager->SoundRoofGrow1, &manager->SoundRoofGrow2,
              &manager->SoundRoofGrow3, &manager->SoundRoofGrow4, &manager->SoundRoofGrow5,
              &manager->SoundRoofGrow6, &manager->SoundSmartBombPlace, &manager->SoundSmartBombLaunch,
              &manager->SoundGameStart, &manager->SoundGameFail, &manager->SoundButtonDown,
              &manager->SoundGuiTransition, &manager->SoundGuiMenu})
            *r = Source("fx");
        manager->musicOneShot = Source("intro");
        manager->MusicTrackBase = Source("track1", 2.0, true);
        // Slave index 0 holds track 2, so track n is found at index n - 2. The base layer is track
        // 1.
        for (int n = 2; n <= 9; ++n)
            manager->MusicTrackSlaves.push_back(Source("track" + std::to_string(n), 2.0, true));
        scene.EndBuild();
    }

    // An effect lasts one second by default, longer than the short waits in the tests, so a source
    // that has stopped was stopped by the manager and did not just run out. The scene owns the
    // returned component.
    AudioSource* Source(const std::string& name, double seconds = 1.0, bool loop = false) {
        auto* s = scene.CreateObject(name)->AddComponent<AudioSource>();
        s->clip = ConstantClip(seconds, 0.1f);
        s->loop = loop;
        return s;
    }
    void Seconds(double seconds) {
        // The quotient is rounded, not cut off: 0.35 divided by the float frame time comes out
        // just under 21, and cutting it would lose a frame.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrameTime)); i < n; ++i)
            scene.Frame(kFrameTime);
    }
    // This runs 21 frames, a little more than the 19 after which
    // SoundsAreSilentForTheFirstMomentsOfARun expects sounds to be on.
    void PassStartDelay() { Seconds(0.35); }
    // Starts from the manager's own list and takes out the intro, the base layer and the slaves.
    // SoundMorph and the placement sources stay in, so a wrong source started by any operation
    // shows up in the count.
    std::vector<AudioSource*> Effects() const {
        std::vector<AudioSource*> all = manager->AllSources();
        std::erase_if(all, [&](AudioSource* s) {
            return s == manager->musicOneShot.Get() || s == manager->MusicTrackBase.Get() ||
                   std::any_of(manager->MusicTrackSlaves.begin(), manager->MusicTrackSlaves.end(),
                               [s](const Ref<AudioSource>& r) { return r.Get() == s; });
        });
        return all;
    }
    int PlayingEffects() const {
        int n = 0;
        for (AudioSource* s : Effects()) n += s->IsPlaying();
        return n;
    }
    float MixerLevel(int track) const {
        // The start value is far from any level the tests expect, so a lookup that writes nothing
        // fails the comparison instead of passing by chance.
        float db = 1234.0f;
        mixer->GetFloat("Track" + std::to_string(track) + "Volume", db);
        return db;
    }

    Scene scene;
    // Points into the scene, which owns the component; it is valid as long as the object in the
    // scene is.
    AudioManager* manager = nullptr;
    std::shared_ptr<AudioMixer> mixer;
};

// One row pairs an operation with the source it must start. The last field says what a second call
// does while that source still plays: true leaves it running, false starts it again from sample 0.
struct SoundCase {
    const char* name;
    std::function<void(AudioManager&)> play;
    std::function<AudioSource*(AudioManager&)> source;
    bool skippedWhilePlaying;
};

// Placement is not in the table because its source changes from call to call; it has its own test.
// The numbered sounds are represented by the first and last number of their range.
const SoundCase kSoundCases[] = {
    {"Grow1", [](AudioManager& m) { m.PlaySoundGrow(1); }, [](AudioManager& m) { return m.SoundGrow1.Get(); },
     true},
    {"Grow4", [](AudioManager& m) { m.PlaySoundGrow(4); }, [](AudioManager& m) { return m.SoundGrow4.Get(); },
     true},
    {"Roof1", [](AudioManager& m) { m.PlaySoundRoofGrow(1); },
     [](AudioManager& m) { return m.SoundRoofGrow1.Get(); }, true},
    {"Roof6", [](AudioManager& m) { m.PlaySoundRoofGrow(6); },
     [](AudioManager& m) { return m.SoundRoofGrow6.Get(); }, true},
    {"BombPlace", [](AudioManager& m) { m.PlaySoundSmartBombPlace(); },
     [](AudioManager& m) { return m.SoundSmartBombPlace.Get(); }, true},
    {"BombLaunch", [](AudioManager& m) { m.PlaySoundSmartBombLaunch(); },
     [](AudioManager& m) { return m.SoundSmartBombLaunch.Get(); }, false},
    {"Drop", [](AudioManager& m) { m.PlaySoundDrop(); }, [](AudioManager& m) { return m.SoundDrop.Get(); },
     false},
    {"GameStart", [](AudioManager& m) { m.PlaySoundGameStart(); },
     [](AudioManager& m) { return m.SoundGameStart.Get(); }, true},
    {"GameFail", [](AudioManager& m) { m.PlaySoundGameFail(); },
     [](AudioManager& m) { return m.SoundGameFail.Get(); }, true},
    {"ButtonDown", [](AudioManager& m) { m.PlaySoundButtonDown(); },
     [](AudioManager& m) { return m.SoundButtonDown.Get(); }, true},
    {"GuiTransition", [](AudioManager& m) { m.PlaySoundGuiTransition(); },
     [](AudioManager& m) { return m.SoundGuiTransition.Get(); }, true},
    {"GuiMenu", [](AudioManager& m) { m.PlaySoundGuiMenu(); },
     [](AudioManager& m) { return m.SoundGuiMenu.Get(); }, true},
};
}  // namespace

TEST_F(AudioManagerTest, EachSoundPlaysItsSourceAndSkipsOrRestartsWhilePlaying) {
    PassStartDelay();
    for (const SoundCase& c : kSoundCases) {
        SCOPED_TRACE(c.name);
        AudioSource* s = c.source(*manager);
        c.play(*manager);
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(PlayingEffects(), 1);  // no other source
        Seconds(0.2);
        // The position must have left 0 before the second call, otherwise a restart and a skipped
        // call would look the same.
        const long long before = s->GetTimeSamples();
        ASSERT_GT(before, 0);
        c.play(*manager);
        if (c.skippedWhilePlaying) {
            // No frame runs between the second call and this check, so a skipped call leaves the
            // position where it was, while a restart would show 0.
            EXPECT_GE(s->GetTimeSamples(), before);
        } else {
            EXPECT_EQ(s->GetTimeSamples(), 0);
        }
        // Stopping the source and running a frame gives the next row a silent set, which the count
        // of exactly one playing effect relies on.
        s->Stop();
        scene.Frame(kFrameTime);
    }
}

// Grow sounds are numbered 1 to 4 and roof sounds 1 to 6, so 5 and 7 are the first numbers past
// each range.
TEST_F(AudioManagerTest, OutOfRangeGrowAndRoofNumbersPlayNothing) {
    PassStartDelay();
    for (int n : {0, 5, -1, 100}) manager->PlaySoundGrow(n);
    for (int n : {0, 7, -3}) manager->PlaySoundRoofGrow(n);
    EXPECT_EQ(PlayingEffects(), 0);
}

TEST_F(AudioManagerTest, PlacementSourcesAreUsedInTurn) {
    PassStartDelay();
    std::vector<AudioSource*> place;
    for (const Ref<AudioSource>& r : manager->SoundPlace) place.push_back(r.Get());
    for (int i = 0; i < 3; ++i) {
        manager->PlaySoundPlace();
        // The sources overlap: after placement i, sources 0 to i all sound, because 0.1 seconds
        // between calls is far less than the clip length.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(place[k]->IsPlaying(), k <= i) << "after placement " << i;
        Seconds(0.1);
    }
    manager->PlaySoundPlace();  // the fourth takes the first again, from its start
    EXPECT_EQ(place[0]->GetTimeSamples(), 0);
    EXPECT_GT(place[1]->GetTimeSamples(), 0);
    EXPECT_GT(place[2]->GetTimeSamples(), 0);
    // The index names the source for the next placement. The fourth call wrapped to source 0 and
    // moved the index on to 1.
    EXPECT_EQ(manager->placeSoundIndex, 1);

    // An index from the editor past the array starts over at the first source.
    for (AudioSource* s : place) s->Stop();
    // With three sources, 7 tells a reset from a remainder: 7 modulo 3 would pick source 1 and
    // leave the index at 2, while a reset picks source 0 and leaves 1.
    manager->placeSoundIndex = 7;
    manager->PlaySoundPlace();
    EXPECT_TRUE(place[0]->IsPlaying());
    EXPECT_EQ(manager->placeSoundIndex, 1);
}

TEST_F(AudioManagerTest, SoundsAreSilentForTheFirstMomentsOfARun) {
    scene.Frame(kFrameTime);
    // One frame in, the switch is still off although nobody has turned sounds off; the start delay
    // turns it on later.
    EXPECT_FALSE(manager->_soundOn);
    manager->PlaySoundDrop();
    manager->PlaySoundPlace();
    EXPECT_EQ(PlayingEffects(), 0);
    Seconds(0.3);
    EXPECT_TRUE(manager->_soundOn);
    manager->PlaySoundDrop();
    EXPECT_TRUE(manager->SoundDrop->IsPlaying());
}

TEST_F(AudioManagerTest, SwitchingSoundsOffStopsEverySoundAndSilencesEveryOperation) {
    PassStartDelay();
    manager->PlaySoundPlace();
    manager->PlaySoundGameFail();
    manager->PlaySoundRoofGrow(3);
    manager->SoundMorph->Play();  // no operation plays it, yet it stops with the rest
    Seconds(0.1);
    // The four are one placement, the game-over sound, roof sound 3 and the morph sound. They must
    // still be running here, or the silence after the switch would prove nothing.
    ASSERT_EQ(PlayingEffects(), 4);
    // ToggleSounds returns the new state, so false means sounds are now off.
    EXPECT_FALSE(manager->ToggleSounds());
    EXPECT_EQ(PlayingEffects(), 0);
    for (const SoundCase& c : kSoundCases) c.play(*manager);
    manager->PlaySoundPlace();
    EXPECT_EQ(PlayingEffects(), 0);
    EXPECT_TRUE(manager->ToggleSounds());
    EXPECT_EQ(PlayingEffects(), 0);  // switching on starts nothing
}

TEST_F(AudioManagerTest, BlockCountsRaiseLayersFromTheirThresholds) {
    struct Case {
        int blockCount;
        int highestRaised;  // layers 2 .. highestRaised rise; 1 for none
    };
    // Layer n rises once the block count reaches n + 1: a count of 2 raises nothing, 3 raises
    // layer 2, 6 raises layers 2 to 5, and 10 raises the last one. Counts above 10 change nothing
    // more.
    const Case cases[] = {{1, 1}, {2, 1}, {3, 2}, {6, 5}, {10, 9}, {12, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockCount);
        // Raised layers do not come down for a smaller count, so the reset keeps each case
        // independent of the one before.
        manager->ResetMusicTrackVolumes();
        manager->SetBlockLevelMusic(c.blockCount);
        for (int n = 2; n <= 9; ++n)
            EXPECT_FLOAT_EQ(manager->TrackTargetVolume(n), n <= c.highestRaised ? 0.0f : -80.0f);
        // The base layer has no threshold: its target stays at full level, also after a reset.
        EXPECT_FLOAT_EQ(manager->TrackTargetVolume(1), 0.0f);
    }
}

// The targets change inside the call, while the audible level follows over later frames, so this
// test needs no frames at all.
TEST_F(AudioManagerTest, LayersNeverFallUntilReset) {
    manager->SetBlockLevelMusic(10);
    manager->SetBlockLevelMusic(3);
    manager->SetBlockLevelMusic(1);
    for (int n = 2; n <= 9; ++n) EXPECT_FLOAT_EQ(manager->TrackTargetVolume(n), 0.0f);
    manager->ResetMusicTrackVolumes();
    for (int n = 2; n <= 9; ++n) EXPECT_FLOAT_EQ(manager->TrackTargetVolume(n), -80.0f);
}

TEST_F(AudioManagerTest, FadeMovesAtTheSetSpeedIntoTheMixer) {
    scene.Frame(kFrameTime);
    manager->SetMusicTrackVolume(4, 0.0f);
    // The first step runs in the frame the fade starts.
    EXPECT_NEAR(manager->TrackVolume(4), -80.0f + 20.0f * kFrameTime, 1e-3);
    Seconds(2.0);
    // The first step plus 120 frames makes 121 steps of a third of a decibel, about 40.3 dB, which
    // puts the level near -39.7 and inside the tolerance.
    EXPECT_NEAR(manager->TrackVolume(4), -40.0f, 0.5f);
    EXPECT_FLOAT_EQ(MixerLevel(4), manager->TrackVolume(4));
    // The whole way of 80 dB takes 240 steps. The extra 0.1 seconds leaves room for the level to
    // reach the target exactly and for the routine to end.
    Seconds(2.1);
    EXPECT_FLOAT_EQ(manager->TrackVolume(4), 0.0f);
    EXPECT_FLOAT_EQ(MixerLevel(4), 0.0f);
    EXPECT_EQ(scene.RunningRoutineCount(manager), 0);

    // With a slower speed set for the run the same fade takes twice as long.
    manager->MusicFadeSpeed = 10.0f;
    // At 10 dB per second, four seconds cover about 40 dB, the distance the first fade covered in
    // two.
    manager->SetMusicTrackVolume(4, -80.0f);
    Seconds(4.0);
    EXPECT_NEAR(manager->TrackVolume(4), -40.0f, 0.5f);
}

TEST_F(AudioManagerTest, SecondFadeOnALayerAddsItsSteps) {
    PassStartDelay();  // its routine is not a fade
    manager->SetMusicTrackVolume(2, 0.0f);
    // The second call does not replace the running fade. Both routines go on, which is why the
    // count below is 2.
    manager->SetMusicTrackVolume(2, -10.0f);
    EXPECT_EQ(scene.RunningRoutineCount(manager), 2);
    Seconds(1.0);
    EXPECT_NEAR(manager->TrackVolume(2), -80.0f + 40.0f, 1.0f);  // both fades step the same level
    Seconds(1.0);
    // At a joint 40 dB per second the 70 dB from -80 to -10 take 1.75 seconds. The level settles
    // at the later target and both routines end there, so the fade begun for 0 dB does not push
    // past it.
    EXPECT_FLOAT_EQ(manager->TrackVolume(2), -10.0f);
    EXPECT_EQ(scene.RunningRoutineCount(manager), 0);
}

TEST_F(AudioManagerTest, RepeatedCountsAndSilentResetsStartNoNewFades) {
    PassStartDelay();  // its routine is not a fade
    manager->SetBlockLevelMusic(3);
    // A count of 3 raises layer 2 alone, hence one routine.
    EXPECT_EQ(scene.RunningRoutineCount(manager), 1);
    manager->SetBlockLevelMusic(3);
    // The new volume is compared with the target, not with the current level, which is still close
    // to -80 here.
    manager->SetMusicTrackVolume(2, 0.05f);  // within 0.1 of the target
    EXPECT_EQ(scene.RunningRoutineCount(manager), 1);
    // A full fade takes four seconds, so layer 2 has arrived and its routine has ended before the
    // reset. The one routine counted afterwards is layer 2 going down.
    Seconds(4.5);

    manager->ResetMusicTrackVolumes();  // layers 3 to 9 are silent already: their fades end at once
    EXPECT_EQ(scene.RunningRoutineCount(manager), 1);
    for (int n = 3; n <= 9; ++n) EXPECT_FLOAT_EQ(MixerLevel(n), -80.0f);
}

TEST_F(AudioManagerTest, TrackNumbersOutsideOneToNineAndBadSpeedsAreHarmless) {
    PassStartDelay();  // its routine is not a fade
    for (int track : {0, 10, -1}) manager->SetMusicTrackVolume(track, 0.0f);
    EXPECT_EQ(scene.RunningRoutineCount(manager), 0);
    // A speed that cannot move the level would leave the fade running for ever: it jumps instead.
    manager->MusicFadeSpeed = 0.0f;
    // The level is at its target as soon as the call returns, without a frame, and no routine is
    // left behind.
    manager->SetMusicTrackVolume(5, 0.0f);
    EXPECT_FLOAT_EQ(manager->TrackVolume(5), 0.0f);
    EXPECT_EQ(scene.RunningRoutineCount(manager), 0);
}

TEST_F(AudioManagerTest, NoLayersRiseInATutorial) {
    auto* state = scene.CreateObject("GameState")->AddComponent<GameState>();
    state->GameMode = GameMode::Tutorial;
    manager->SetBlockLevelMusic(12);
    for (int n = 2; n <= 9; ++n) EXPECT_FLOAT_EQ(manager->TrackTargetVolume(n), -80.0f);
    // Only the mode differs between the two calls. The same count of 12 that left the layers
    // silent in the tutorial now raises them to the last one.
    state->GameMode = GameMode::Standard;
    manager->SetBlockLevelMusic(12);
    EXPECT_FLOAT_EQ(manager->TrackTargetVolume(9), 0.0f);
    scene.Destroy(state->gameObject());
    scene.Frame(kFrameTime);
}

TEST_F(AudioManagerTest, MusicStartsLockedStopsAndRestartsAtItsTargets) {
    scene.Frame(kFrameTime);
    // This sets the targets before the music starts, so the start has both raised and silent
    // layers to bring to their levels.
    manager->SetBlockLevelMusic(4);  // layers 2 and 3 heading up
    manager->StartMusic();
    std::vector<AudioSource*> layers{manager->MusicTrackBase.Get()};
    for (const Ref<AudioSource>& r : manager->MusicTrackSlaves) layers.push_back(r.Get());
    for (int n = 1; n <= 9; ++n)
        EXPECT_FLOAT_EQ(MixerLevel(n), manager->TrackTargetVolume(n)) << n;  // no fade
    Seconds(0.5);
    for (AudioSource* l : layers) {
        EXPECT_TRUE(l->IsPlaying());
        // Every layer must report the base's exact sample; even a small offset between layers
        // would be heard.
        EXPECT_EQ(l->GetTimeSamples(), layers[0]->GetTimeSamples());
    }
    // StartMusic wrote the targets to the mixer, but the fade keeps its own level and is still on
    // its way up. This value is taken to show that it moves on while music is off.
    const float level2 = manager->TrackVolume(2);
    EXPECT_FALSE(manager->ToggleMusic());
    for (AudioSource* l : layers) EXPECT_FALSE(l->IsPlaying());
    EXPECT_FLOAT_EQ(manager->TrackTargetVolume(2), 0.0f);  // kept while off
    Seconds(0.5);
    EXPECT_GT(manager->TrackVolume(2), level2);  // and the fades go on
    manager->StartMusic();                       // does nothing while music is off
    EXPECT_FALSE(layers[0]->IsPlaying());
    EXPECT_TRUE(manager->ToggleMusic());
    for (AudioSource* l : layers) EXPECT_TRUE(l->IsPlaying());
    // After about one second of fading, layer 2's own level is only near -60 dB, so 0 dB in the
    // mixer can come only from its target.
    EXPECT_FLOAT_EQ(MixerLevel(2), 0.0f);              // straight to the target
    EXPECT_FALSE(manager->musicOneShot->IsPlaying());  // the intro is not part of switching on
}

TEST_F(AudioManagerTest, FadeSettingsAreEditorValues) {
    std::string error;
    // Overrides belong to a shared instance and are applied when a component is added, so they are
    // set before the new AudioManager is created.
    ASSERT_TRUE(EditorValues::Instance().AddOverride("AudioManager.Track2At=5", error)) << error;
    ASSERT_TRUE(EditorValues::Instance().AddOverride("AudioManager.MusicFadeSpeed=40", error)) << error;
    auto* other = scene.CreateObject("other")->AddComponent<AudioManager>();
    // Clearing them keeps later tests on their defaults. The component already holds its values,
    // as the next checks show.
    EditorValues::Instance().ClearOverrides();
    EXPECT_FLOAT_EQ(other->Track2At, 5.0f);
    EXPECT_FLOAT_EQ(other->MusicFadeSpeed, 40.0f);
    // Text that is not a number is refused for a numeric field when the override is added, before
    // any component could take it.
    EXPECT_FALSE(EditorValues::Instance().AddOverride("AudioManager.Track2At=high", error));
}
