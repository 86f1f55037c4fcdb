// The player reads what the settings store has to say: each notice once, for a few seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "records/SaveNotice.h"

namespace hr {
namespace {

TEST(SaveNoticeTest, ADamagedStoreIsToldOnceAndTheStripHidesAgain) {
    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path dir = testing::TempDir() + "highrise_notice_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = SettingsStore::FileIn(dir.string());
    { std::ofstream(path) << "not a database"; }
    Debug::SetEchoToStderr(false);
    // The braces above have already closed the stream, so the bad text is in the file before the
    // store opens it.
    SettingsStore::OpenInstance(path);

    Scene scene;
    GameObject* object = scene.CreateObject("SaveNotice");
    auto* notice = object->AddComponent<SaveNotice>();
    GameObject* strip = scene.CreateObject("Strip");
    notice->strip = strip;
    notice->text = strip->AddComponent<UiText>();
    scene.Frame(0.1f);
    EXPECT_EQ(notice->Shown(), "The save file was damaged and could not be read; a new one was started.");
    // 70 frames of 0.1 s add 7 s of game time, by which the notice must be gone.
    for (int i = 0; i < 70; ++i) scene.Frame(0.1f);
    EXPECT_EQ(notice->Shown(), "");
    EXPECT_FALSE(strip->ActiveSelf());

    // Store and echo setting are shared by the whole process, so both are put back; the checks are
    // all EXPECT, so a failed one still reaches this cleanup.
    SettingsStore::CloseInstance();
    Debug::SetEchoToStderr(true);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hr
