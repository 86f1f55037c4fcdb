// The highrise program: reads the command line, picks the back-ends (an SDL window with renderer and
// audio device, or none of them for headless runs), runs the frame loop or a script, and shuts down
// with the quit notifications and a final flush of the settings store.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppWindow.h"
#include "app/FocusRule.h"
#include "app/ScriptRunner.h"

namespace hr {

class FramePacer;
class Renderer;
class Scene;

class HighriseApp : public ScriptHost {
public:
    HighriseApp();
    ~HighriseApp() override;

    // The whole program; returns the exit code.
    int Run(int argc, char** argv);

    // One frame: input phase (events, then inject), the scene's phases with rendering, present.
    void StepFrame(const std::function<void()>& inject) override;
    double FrameTime() const override;
    void AppPause(bool paused) override;
    void AppQuit() override;
    bool QuitRequested() const override { return _quitRequested; }

private:
    int Start();
    int Loop();
    // One frame of the loop: fixed time in headless runs, paced to the display otherwise.
    void LoopFrame(FramePacer& pacer);
    int Finish(int code);
    int LoadReplay(const std::string& path);
    int PlayReplay();
    void Frame(double dt, const std::function<void()>& inject);
    void HandleEvents(const std::vector<AppEvent>& events);
    std::string DataFolder(std::string& error) const;

    std::unique_ptr<AppWindow> _window;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<Scene> _scene;
    ScriptRunner _script;
    bool _scripted = false;
    FocusRule _focus{false};
    bool _fixedTime = false;
    bool _quitRequested = false;
    bool _quitDone = false;
    bool _paused = false;
    bool _rendered = false;
    bool _sdlStarted = false;
    bool _replaying = false;
    long long _frames = 0;
    struct Capture {
        std::string path;
        std::function<void(bool)> done;
        long long frame = 0;
    };
    std::vector<Capture> _captures;
};

int RunHighrise(int argc, char** argv);

}  // namespace hr
