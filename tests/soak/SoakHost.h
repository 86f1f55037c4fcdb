// An in-process headless run of the real game for the soak: the app's frame without window or audio
// device, a settings store on disk that outlives restarts, and quit and restart like a player who
// closes the app and opens it again.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/ScriptRunner.h"
#include "content/Scenes.h"
#include "platform/Input.h"
#include "rules/Random.h"
#include "platform/Scene.h"
#include "platform/ScriptHooks.h"
#include "platform/SettingsStore.h"
#include "platform/TextAssets.h"

namespace hr::soak {

class SoakHost : public ScriptHost {
public:
    SoakHost(const std::string& storeFile, double frameTime) : _frameTime(frameTime) {
        SettingsStore::OpenInstance(storeFile);
        TextAssets::Rescan();
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        Boot();
    }
    ~SoakHost() override {
        _scene.reset();
        ScriptHooks::Clear();
        SettingsStore::CloseInstance();
    }

    void StepFrame(const std::function<void()>& inject) override {
        Input::BeginFrame();
        if (inject) inject();
        _scene->Frame(static_cast<float>(_frameTime));
        SettingsStore::Instance()->Tick(_frameTime);
    }
    double FrameTime() const override { return _frameTime; }
    void AppPause(bool paused) override {
        if (paused == _paused || _quit) return;
        _paused = paused;
        _scene->BroadcastApplicationPause(paused);
        if (paused) SettingsStore::Instance()->Flush();
    }
    void AppQuit() override {
        if (_quit) return;
        _quit = true;
        _scene->BroadcastApplicationQuit();
        SettingsStore::Instance()->Flush();
    }
    bool QuitRequested() const override { return _quit; }

    // The app is opened again after a quit: a fresh scene on the same store.
    void Restart() {
        AppQuit();
        _scene.reset();
        ScriptHooks::Clear();
        Input::Reset();
        Input::SetScreenSize(1080, 1920);
        Boot();
    }

    Scene& GetScene() { return *_scene; }

private:
    void Boot() {
        _quit = false;
        _paused = false;
        _scene = std::make_unique<Scene>();
        RegisterScenes(*_scene);
        _scene->LoadSceneNow("Start");
    }

    double _frameTime;
    std::unique_ptr<Scene> _scene;
    bool _paused = false;
    bool _quit = false;
};

}  // namespace hr::soak
