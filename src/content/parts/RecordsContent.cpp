// Scene data of the saved game and the leaderboard: the saved-game manager (before the board, which
// hands it the fields as it creates them), the leaderboard link, the local services' screen, and the
// script runner's way to the leaderboard screen.
#include "content/SceneParts.h"
#include "content/screens/LeaderboardScreen.h"
#include "content/screens/StatisticsScreen.h"
#include "gui/GameState.h"
#include "platform/GameObject.h"
#include "platform/GameServices.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/Ui.h"
#include "platform/gui/UiBuilder.h"
#include "platform/gui/UiButton.h"
#include "platform/gui/UiEventSystem.h"
#include "records/DailyCity.h"
#include "records/LeaderBoards.h"
#include "records/PersistenceManager.h"
#include "records/PlayStatistics.h"
#include "records/ReplayPlayer.h"
#include "records/ReplayRecorder.h"
#include "records/SaveNotice.h"
#include "records/UndoManager.h"

namespace hr {

// Wires saving, replay, statistics, undo and daily play into the scene, then exposes them to the
// script runner. Components are created first, and the undo button and daily status text are
// looked up by name, so those GUI objects must already exist to be linked. The hooks registered
// afterwards keep no pointer to this scene: each one asks for the current scene or a singleton
// when it runs and has an answer ready when there is none. Settle checks return true when there is
// nothing to wait for.
void AddRecordsObjects(Scene& scene) {
    GameObject* persistenceObject = scene.CreateObject("PersistenceManager");
    auto* persistence = persistenceObject->AddComponent<PersistenceManager>();
    persistence->validateResourceFiles = true;
    persistence->removePersistence = false;

    scene.CreateObject("LeaderBoards")->AddComponent<LeaderBoards>();
    GameObject* keeping = scene.CreateObject("GameRecords");
    keeping->AddComponent<ReplayRecorder>();
    keeping->AddComponent<ReplayPlayer>();
    keeping->AddComponent<PlayStatistics>();
    auto* undo = keeping->AddComponent<UndoManager>();
    undo->undoButton = scene.FindObject("UndoButton");
    auto* daily = keeping->AddComponent<DailyCity>();
    // Without a status object the text link is simply not set here.
    if (GameObject* status = scene.FindObject("DailyStatus"))
        daily->titleStatusText = status->GetComponent<UiText>();

    // Over every screen, at the top: the one line the player reads when saving is off or failed.
    UiBuilder ui(scene);
    GameObject* noticeObject = scene.CreateObject("SaveNotice");
    auto* notice = noticeObject->AddComponent<SaveNotice>();
    GameObject* strip =
        ui.Place("SaveNoticeStrip", nullptr, {0.5f, 0.0f}, {0.0f, 300.0f}, {1020.0f, 110.0f}, 300);
    ui.Image(strip, {0.1f, 0.1f, 0.12f, 0.85f}, 28.0f);
    // The label starts empty and is handed to the notice together with its strip, so the component
    // holds both the wording and the background behind it.
    notice->text = ui.Label("SaveNoticeText", strip, "", 42.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    notice->strip = strip;

    // The cast succeeds only for the local services; with another implementation no screen handler
    // is installed.
    if (auto* local = dynamic_cast<LocalGameServices*>(GameServices::Instance())) {
        local->showScreen = [](const std::string& leaderboardName) {
            // Services and scene are fetched again on each call, because the handler is stored
            // outside this scene and must not rely on a captured reference to it.
            auto* services = dynamic_cast<LocalGameServices*>(GameServices::Instance());
            Scene* current = Scene::Current();
            if (!services || !current) return;
            LeaderboardScreen::Open(*current,
                                    services->TopScores(leaderboardName, LeaderboardScreen::RowCount));
        };
    }

    // `button leaderboard` and `button statistics` open their screens from the title and, while one is
    // shown, close it again.
    auto toggle = [](auto find, const char* titleButton) {
        // Both values are captured by copy, since the parameters are gone by the time the script
        // runs the returned function. The finder's type is generic because the two screens are
        // unrelated types here.
        return [find, titleButton] {
            Scene* current = Scene::Current();
            if (!current) return false;
            // A screen that is missing or hidden falls through to the title button, so the same
            // command opens and closes. Closing presses the screen's own back button and so runs
            // the handler a player would trigger.
            if (auto* screen = find(*current); screen && screen->IsShown())
                return UiEventSystem::PressFromScript(screen->backButton.Get());
            // False tells the caller that no press happened, here because the title button was not
            // found.
            GameObject* title = current->FindObject(titleButton);
            return title && UiEventSystem::PressFromScript(title->GetComponent<UiButton>());
        };
    };
    ScriptHooks::SetButton("leaderboard",
                           toggle([](Scene& s) { return LeaderboardScreen::Find(s); }, "LeaderboardButton"));
    ScriptHooks::SetButton("statistics",
                           toggle([](Scene& s) { return StatisticsScreen::Find(s); }, "StatisticsButton"));
    ScriptHooks::AddSettledCheck("statistics screen", [] {
        Scene* current = Scene::Current();
        StatisticsScreen* screen = current ? StatisticsScreen::Find(*current) : nullptr;
        return !screen || !screen->IsTransitioning();
    });
    ScriptHooks::SetLine(
        "daily", [] { return std::string(GameState::Instance && GameState::Instance->Daily ? "1" : "0"); });
    // Reads 1 only while the manager exists and is offering an undo.
    ScriptHooks::SetLine("undo", [] {
        return std::string(UndoManager::Instance && UndoManager::Instance->IsOffered() ? "1" : "0");
    });
    ScriptHooks::AddSettledCheck(
        "undo", [] { return !UndoManager::Instance || !UndoManager::Instance->IsRestoring(); });
    // An active replay holds up settling until it is no longer active.
    ScriptHooks::AddSettledCheck(ReplayPlayer::SettleName, [] {
        return !ReplayPlayer::Instance || !ReplayPlayer::Instance->IsActive();
    });
    ScriptHooks::AddSettledCheck("leaderboard screen", [] {
        Scene* current = Scene::Current();
        LeaderboardScreen* screen = current ? LeaderboardScreen::Find(*current) : nullptr;
        return !screen || !screen->IsTransitioning();
    });
}

}  // namespace hr
