// Start-up, the frame loop and shut-down of the highrise program.
#include "app/HighriseApp.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <future>
#include <iostream>
#include <sstream>
#include <system_error>
#include <utility>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/NullWindow.h"
#include "app/SdlWindow.h"
#include "app/Simulation.h"
#include "content/Scenes.h"
#include "content/Themes.h"
#include "gui/ThemeSwapper.h"
#include "platform/Application.h"
#include "platform/EditorValues.h"
#include "platform/Input.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SettingsStore.h"
#include "platform/ShareTarget.h"
#include "platform/TextAssets.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Renderer.h"
#include "records/GameRecord.h"
#include "records/ReplayPlayer.h"
#include "rules/Random.h"

namespace hr {
namespace {
std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The bench measures exec to these moments on the wall clock.
void ReportPresent(const char* what) {
    if (!std::getenv("HIGHRISE_REPORT_FIRST_FRAME")) return;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    std::fprintf(stderr, "%s presented at %lld\n", what, static_cast<long long>(ns));
}
}  // namespace

HighriseApp::HighriseApp() = default;

HighriseApp::~HighriseApp() {
    ShareTarget::captureNextFrame = nullptr;
    ShareTarget::copyText = nullptr;
    // Objects first (their OnDestroy may still write settings), then GL resources, then the context.
    _scene.reset();
    _renderer.reset();
    _window.reset();
    AudioSystem::Stop();
    SettingsStore::CloseInstance();
    if (_sdlStarted) SDL_Quit();
}

int HighriseApp::Open(int argc, char** argv) {
    LaunchOptions& options = LaunchOptions::Get();
    CommandLine cl = CommandLine::Parse(argc, argv, options);
    switch (cl.action) {
        case CommandLine::Action::Help:
            std::fputs(CommandLine::HelpText().c_str(), stdout);
            return ScriptRunner::Done;
        case CommandLine::Action::Version:
            std::fputs(CommandLine::VersionText().c_str(), stdout);
            return ScriptRunner::Done;
        case CommandLine::Action::Error:
            std::fprintf(stderr, "highrise: %s\n", cl.message.c_str());
            return ScriptRunner::BadInput;
        case CommandLine::Action::Run:
            break;
    }
    if (options.simulateGames > 0) {
        SimulationOptions simulation;
        simulation.games = options.simulateGames;
        simulation.seed = options.seed ? *options.seed : ClockSeed();
        simulation.bot = options.bot;
        return RunSimulation(simulation, std::cout, std::cerr);
    }
    _scripted = !options.scriptFile.empty();
    _focus = FocusRule(_scripted);
    if (_scripted) {
        // Every line is checked before anything runs.
        std::string error;
        if (!_script.Load(options.scriptFile, error)) {
            std::fprintf(stderr, "highrise: %s\n", error.c_str());
            return ScriptRunner::BadInput;
        }
    }
    if (!options.replayFile.empty()) {
        if (int code = LoadReplay(options.replayFile); code != 0) return code;
    }
    if (int code = Start(); code != 0) return code;
    return kOpen;
}

int HighriseApp::Run(int argc, char** argv) {
    if (int code = Open(argc, argv); code != kOpen) return code;
#ifdef __EMSCRIPTEN__
    if (!_scripted) {
        StartBrowserLoop(*this);
        return ScriptRunner::Done;
    }
#endif
    return Finish(_scripted ? _script.Run(*this, std::cout) : _replaying ? PlayReplay() : Loop());
}

int HighriseApp::LoadReplay(const std::string& path) {
    LaunchOptions& options = LaunchOptions::Get();
    auto text = TextAssets::ReadFile(path);
    GameRecord record;
    std::string error;
    if (!text || !GameRecord::Parse(*text, record, error)) {
        std::fprintf(stderr, "highrise: --replay %s: %s\n", path.c_str(),
                     text ? error.c_str() : "cannot read it");
        return ScriptRunner::BadInput;
    }
    for (const std::string& assignment : record.overrides)
        if (!EditorValues::Instance().AddOverride(assignment, error)) {
            std::fprintf(stderr, "highrise: --replay %s: the recorded value %s: %s\n", path.c_str(),
                         assignment.c_str(), error.c_str());
            return ScriptRunner::BadInput;
        }
    // A game on the shipped preset files names an asset; one on --preset-file names its path.
    if (record.presetName.rfind("presets/", 0) != 0 && record.presetName != "-") {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(record.presetName, ec)) {
            std::fprintf(stderr, "highrise: --replay %s: cannot read its preset file '%s'\n", path.c_str(),
                         record.presetName.c_str());
            return ScriptRunner::BadInput;
        }
        options.presetFile = record.presetName;
    }
    ReplayPlayer::SetPending(std::move(record), !options.headless);
    _replaying = true;
    return 0;
}

int HighriseApp::PlayReplay() {
    while (!_quitRequested) {
        if (_fixedTime) {
            StepFrame({});
        } else {
            // The replay moves on from frame to frame, so one is always due.
            if (!_pacer) _pacer = std::make_unique<FramePacer>(_window->RefreshRate());
            _pacer->Wake();
            LiveStep();
        }
        ReplayPlayer* player = ReplayPlayer::Instance;
        if (!player || player->IsActive() || player->GetOutcome() == ReplayPlayer::Outcome::None) continue;
        switch (player->GetOutcome()) {
            case ReplayPlayer::Outcome::Matched:
                std::fputs(ScriptRunner::StateBlock().c_str(), stdout);
                std::fflush(stdout);
                // In the window the city stays on screen until the player closes it.
                return _fixedTime ? ScriptRunner::Done : Loop();
            case ReplayPlayer::Outcome::TimedOut:
                std::fprintf(stderr, "highrise: replay stopped: %s\n", player->Message().c_str());
                return ScriptRunner::SettleTimeout;
            default:
                std::fprintf(stderr, "highrise: replay refused: %s\n", player->Message().c_str());
                return ScriptRunner::BadInput;
        }
    }
    return ScriptRunner::Done;
}

std::string HighriseApp::DataFolder(std::string& error) const {
    const std::string& chosen = LaunchOptions::Get().dataDir;
    if (!chosen.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(chosen, ec);
        if (!std::filesystem::is_directory(chosen, ec)) {
            error = "--data-dir: cannot create the folder '" + chosen + "'";
            return "";
        }
        return chosen;
    }
#if defined(__linux__) && !defined(__ANDROID__)
    // An empty XDG_DATA_HOME counts as unset; SDL would put the folder at the root of the file system.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && !*xdg) unsetenv("XDG_DATA_HOME");
#endif
    char* pref = SDL_GetPrefPath("Highrise", "highrise");
    if (!pref) {
        std::string reason = SDL_GetError();
        std::string folder;
#if defined(__linux__) && !defined(__ANDROID__)
        // SDL names only the part it failed on; the player needs the whole path.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg)
            folder = std::string(xdg) + "/Highrise/highrise/";
        else if (home)
            folder = std::string(home) + "/.local/share/Highrise/highrise/";
#endif
        Debug::LogError("Cannot create the save folder" + (folder.empty() ? "" : " '" + folder + "'") + " (" +
                        reason + "); the game runs without saving");
        return "";
    }
    std::string folder = pref;
    SDL_free(pref);
    return folder;
}

int HighriseApp::Start() {
    LaunchOptions& options = LaunchOptions::Get();
    _fixedTime = options.headless;
    // A screenshot needs a renderer, so a headless run that asks for one still gets a window
    // (offscreen under SDL_VIDEODRIVER=offscreen), keeping the fixed frame time.
    bool wantWindow = !options.headless || !options.screenshotFile.empty();

    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "highrise: cannot start SDL: %s\n", SDL_GetError());
        return ScriptRunner::Failed;
    }
    _sdlStarted = true;

    std::string error;
    std::string data = DataFolder(error);
    if (!error.empty()) {
        std::fprintf(stderr, "highrise: %s\n", error.c_str());
        return ScriptRunner::BadInput;
    }
    options.dataDir = data;
    // A replay plays on a store of its own: the player's saved game and records stay as they are.
    const std::string storeFile = data.empty() || _replaying ? std::string() : SettingsStore::FileIn(data);
    // The store opens (a new one writes its tables through to the disk) while the window is made:
    // nothing reads it before the launch frame. Leaving early still waits for it.
#ifdef __EMSCRIPTEN__
    const auto policy = std::launch::deferred;  // no threads in the page
#else
    const auto policy = std::launch::async;
#endif
    std::future<void> store = std::async(policy, [storeFile] { SettingsStore::OpenInstance(storeFile); });
    auto storeOpen = [&store] {
        if (store.valid()) store.get();
    };

    std::uint64_t seed = options.seed ? *options.seed : ClockSeed();
    Random::Seed(seed);
    Debug::Log("Random seed " + std::to_string(seed));
    TextAssets::Rescan();

#ifdef __ANDROID__
    Input::SetAndroid(true);
#endif
#ifdef __EMSCRIPTEN__
    // Touch controls where the main pointer is a finger.
    Input::SetAndroid(EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0);
#endif
    // A headless run keeps its screen size when it also renders, so its taps land where they would without.
    int w = options.width > 0 ? options.width : options.headless ? 1080 : 540;
    int h = options.height > 0 ? options.height : options.headless ? 1920 : 960;
    if (wantWindow) {
        Renderer::PrepareAhead();
        auto window = SdlWindow::Create(w, h, error);
        if (!window) {
#ifdef __EMSCRIPTEN__
            // The page explains; the browser lacks WebGL 2 or has it turned off.
            EM_ASM({
                if (Module.highriseNoWebGL2) Module.highriseNoWebGL2();
            });
#endif
            std::fprintf(stderr, "highrise: %s\n", error.c_str());
            return ScriptRunner::Failed;
        }
        _window = std::move(window);
        storeOpen();
#ifndef __EMSCRIPTEN__  // the page shows its own cover meanwhile
        if (!options.headless) PresentLaunchFrame();
#endif
        _renderer = Renderer::Create();
        if (!_renderer) Debug::LogError("No renderer; the game runs without drawing");
        ShareTarget::copyText = [](const std::string& text) {
            return SDL_SetClipboardText(text.c_str()) == 0;
        };
        if (_renderer)
            ShareTarget::captureNextFrame = [this](const std::string& path, std::function<void(bool)> done) {
                _captures.push_back({path, std::move(done), _frames});
                // The next frame runs and is drawn even when nothing else moves.
                if (_pacer) _pacer->Wake();
            };
    } else {
        _window = std::make_unique<NullWindow>(w, h);
    }
    storeOpen();

    AudioSystem::Backend audio = AudioSystem::Backend::Sdl;
    if (options.headless)
        audio = options.audioWavFile.empty() ? AudioSystem::Backend::None : AudioSystem::Backend::Wav;
#ifdef __EMSCRIPTEN__
    // A page may start sound only in answer to the player's first touch, click or key (app/WebShell.cpp).
    if (!options.headless) audio = AudioSystem::Backend::None;
#endif
    // The sound device opens at the end of the first frame: the player sees the game the sooner, and
    // what that frame starts plays on from where game time has taken it.
    if (audio == AudioSystem::Backend::Sdl)
        _audioPending = true;
    else
        AudioSystem::Start(audio, options.audioWavFile);

    _scene = std::make_unique<Scene>();
    if (_renderer) _scene->SetRenderHook([this](Scene&) { Draw(); });
    RegisterScenes(*_scene);
    _scene->LoadSceneNow("Start");
    return 0;
}

// What a phone's launch screen does: the sky of the player's theme at once, while the renderer and
// the title get ready.
void HighriseApp::PresentLaunchFrame() {
    SettingsStore* store = SettingsStore::Instance();
    int theme = store->HasKey(ThemeSwapper::ThemeKey) ? store->GetInt(ThemeSwapper::ThemeKey) : 0;
    if (theme < 0 || theme >= kThemeCount) theme = 0;
    glm::ivec2 size = _window->DrawableSize();
    Renderer::ClearWindow(GetThemeLook(theme).clearColor, size.x, size.y);
    _window->Present();
    _launchShown = true;
    ReportPresent("first frame");
}

double HighriseApp::FrameTime() const {
    return LaunchOptions::Get().frameTime;
}

void HighriseApp::Draw() {
    glm::ivec2 size = _window->DrawableSize();
    _drew = false;
    if (!_live) {
        _renderer->Render(*_scene, size.x, size.y);
        _drew = true;
    } else if (_hidden) {
        return;  // nobody sees it; Shown draws again
    } else if (std::exchange(_forceDraw, false)) {
        _renderer->Render(*_scene, size.x, size.y);
        _drew = true;
    } else {
        // Frames that only looping decoration asked for redraw only where it moved.
        _drew = _renderer->RenderIfChanged(*_scene, size.x, size.y,
                                           _scene->NextFrameNeed() == Scene::Motion::Idle);
    }
    _rendered = _rendered || _drew;
}

void HighriseApp::Frame(double dt, const std::function<void()>& inject) {
    auto t0 = std::chrono::steady_clock::now();
    Input::BeginFrame();
    // A script drives the pointer itself, except while `live` runs the real loop.
    HandleEvents(_window->Poll(!_scripted || _live));
    if (std::exchange(_focusLostPending, false)) Input::SetFocusLost();
    if (inject) inject();
    _scene->AddPhaseTime(FramePhase::Input,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    _drew = false;
    if (!_captures.empty()) _forceDraw = true;
    _scene->Frame(static_cast<float>(dt));
    ++_frames;
    // A capture asked for in an earlier frame is taken once a later frame has been drawn with the
    // layout it asked for.
    while (!_captures.empty() && _captures.front().frame < _frames - 1 && _renderer && _drew) {
        Capture c = std::move(_captures.front());
        _captures.erase(_captures.begin());
        bool ok = _renderer->SaveScreenshot(c.path);
        if (c.done) c.done(ok);
    }
    if (_window->HasGraphics() && (_drew || !_live)) {
        _window->Present();
        ++_framesDrawn;
        if (!_presented) {
            if (!_launchShown) ReportPresent("first frame");
            ReportPresent("title frame");
        }
        _presented = true;
    }
    if (Application::IsQuitRequested()) _quitRequested = true;
    if (std::exchange(_audioPending, false)) AudioSystem::Start(AudioSystem::Backend::Sdl, {});
    if (_fixedTime) AudioSystem::Advance(dt);
    SettingsStore::Instance()->Tick(dt);
}

void HighriseApp::StepFrame(const std::function<void()>& inject) {
    Frame(FrameTime(), inject);
}

void HighriseApp::HandleEvents(const std::vector<AppEvent>& events) {
    for (AppEvent e : events) {
        switch (e) {
            case AppEvent::Quit:
                _quitRequested = true;
                break;
            case AppEvent::Pause:
                AppPause(true);
                break;
            case AppEvent::Resume:
                AppPause(false);
                break;
            case AppEvent::FocusGained:
            case AppEvent::FocusLost:
                if (_focus.PausesOn(e)) Input::SetFocusLost();
                [[fallthrough]];  // the window's look may follow its focus: draw it
            case AppEvent::Input:
                _sawInput = true;
                _forceDraw = true;
                break;
            case AppEvent::Redraw:
                _sawInput = true;
                _forceDraw = true;
                break;
            case AppEvent::Hidden:
                _hidden = true;
                break;
            case AppEvent::Shown:
                _hidden = false;
                _forceDraw = true;
                _sawInput = true;
                break;
        }
    }
}

void HighriseApp::AppPause(bool paused) {
    // Background events come in pairs (will / did); the game hears each change once.
    if (paused == _paused || _quitDone) return;
    _paused = paused;
    // A backgrounded app draws nothing; coming back draws at once.
    _hidden = paused;
    if (!paused) _forceDraw = true;
    _scene->BroadcastApplicationPause(paused);
    if (paused) SettingsStore::Instance()->Flush();
}

void HighriseApp::AppQuit() {
    if (_quitDone) return;
    _quitDone = true;
    _quitRequested = true;
    _scene->BroadcastApplicationQuit();
    SettingsStore::Instance()->Flush();
}

FrameReport HighriseApp::LiveFrame(double dt) {
    _sawInput = false;
    Frame(dt, {});
    FrameReport r;
    r.drew = _drew;
    r.input = _sawInput;
    r.need = _scene->NextFrameNeed();
    // Decoration nobody sees needs no frames; the game's own motion still runs.
    if (_hidden && r.need == Scene::Motion::Idle) r.need = Scene::Motion::None;
    double wake =
        std::min(_scene->NextTimedWake() - _scene->Time(), SettingsStore::Instance()->SecondsUntilFlush());
    r.secondsToWake = std::max(wake, 0.0);
    return r;
}

bool HighriseApp::LiveStep(bool wait, double until) {
    if (!_pacer) _pacer = std::make_unique<FramePacer>(_window->RefreshRate());
    _live = true;
    return _pacer->Step(
        *_window, [this](double dt) { return LiveFrame(dt); }, wait, until);
}

ScriptHost::LiveFigures HighriseApp::RunLive(double seconds) {
    LiveFigures f;
    std::clock_t cpu0 = std::clock();
    if (!_pacer) _pacer = std::make_unique<FramePacer>(_window->RefreshRate());
    double start = _pacer->Now(), end = start + seconds;
    // Scripted frames were all drawn: the window already shows the scene as it stands.
    _pacer->Wake();
    while (!_quitRequested && _pacer->Now() < end)
        if (LiveStep(true, end)) {
            ++f.frames;
            if (_drew) ++f.drawn;
        }
    _live = false;
    f.wallSeconds = _pacer->Now() - start;
    f.cpuSeconds = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
    return f;
}

int HighriseApp::Loop() {
    while (!_quitRequested) {
        if (_fixedTime)
            StepFrame({});
        else
            LiveStep();
    }
    return ScriptRunner::Done;
}

void HighriseApp::BrowserFrame() {
    if (_quitDone) return;
    if (!_pacer) _pacer = std::make_unique<FramePacer>(_window->RefreshRate());
    // Animation frames come once a display interval, give or take: a frame due within half of one
    // runs now rather than a whole interval late.
    if (_pacer->DueAt() - _pacer->Now() < _pacer->TargetInterval() / 2) _pacer->Wake();
    LiveStep(false);
    if (_quitRequested) AppQuit();
}

void HighriseApp::BrowserVisibility(bool hidden) {
    // A hidden page is an app in the background: it saves (the store writes through) and pauses. A
    // game in play comes back on its pause screen, as after a focus loss on the desktop.
    AppPause(hidden);
    if (hidden)
        _focusLostPending = true;
    else
        BrowserRedraw();
}

void HighriseApp::BrowserRedraw() {
    _forceDraw = true;
    if (_pacer) _pacer->Wake();
}

int HighriseApp::RunCommand(const std::string& line, std::string& out, std::string& error) {
    ScriptRunner runner;
    if (line.find('\n') != std::string::npos) {
        error = "highrise: one script line at a time";
        return ScriptRunner::BadInput;
    }
    if (!runner.Parse(line, error)) {
        error = "highrise: " + error;
        return ScriptRunner::BadInput;
    }
    // The page's own pointer stays out of the scripted frames, as on the desktop; each of them is drawn.
    bool scripted = _scripted;
    _scripted = true;
    _live = false;
    int sink = Debug::AddSink([&error](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) error = "error: " + text;
    });
    std::ostringstream printed;
    int code = runner.Run(*this, printed);
    Debug::RemoveSink(sink);
    _scripted = scripted;
    // The scripted frames are not browser time: the next animation frame starts the pacing afresh.
    _live = false;
    _pacer.reset();
    _forceDraw = true;
    out = printed.str();
    if (code == ScriptRunner::Done) error.clear();
    return code;
}

int HighriseApp::Finish(int code) {
    const std::string& shot = LaunchOptions::Get().screenshotFile;
    if (!shot.empty()) {
        if (!_renderer) {
            Debug::LogError("No screenshot: this run has no renderer");
            if (code == ScriptRunner::Done) code = ScriptRunner::Failed;
        } else {
            if (!_rendered) {
                glm::ivec2 size = _window->DrawableSize();
                _renderer->Render(*_scene, size.x, size.y);
            }
            if (!_renderer->SaveScreenshot(shot) && code == ScriptRunner::Done) code = ScriptRunner::Failed;
        }
    }
    // A script that ends without `quit` leaves like a killed process: no quit notifications (so no
    // save of the running game), but what the game already wrote to the store is kept.
    if (!_scripted || _quitRequested) AppQuit();
    SettingsStore::Instance()->Flush();
    return code;
}

void HighriseApp::ExitWithoutTeardown(int code) {
    // Objects first: their OnDestroy may still write settings.
    _scene.reset();
    // A WAV file gets its header only when closed.
    if (AudioSystem::Active() == AudioSystem::Backend::Wav) AudioSystem::Stop();
    SettingsStore::CloseInstance();
    std::cout.flush();
    std::fflush(nullptr);
#ifdef _WIN32
    std::quick_exit(code);
#else
    _exit(code);
#endif
}

int RunHighrise(int argc, char** argv) {
    try {
#ifdef __EMSCRIPTEN__
        // The browser calls the frames after main has returned, so the app lives on.
        static HighriseApp* app = new HighriseApp();
        return app->Run(argc, argv);
#else
        HighriseApp app;
        int code = app.Run(argc, argv);
#ifndef HIGHRISE_FULL_TEARDOWN
        // Closing the sound device and the GL context takes tens of milliseconds the player waits for
        // after the window should have gone; sanitizer builds tear down so their leak checks mean something.
        app.ExitWithoutTeardown(code);
#endif
        return code;
#endif
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "highrise: the game failed: %s\n", e.what());
    } catch (...) {
        std::fflush(stdout);
        std::fprintf(stderr, "highrise: the game failed with an unknown exception\n");
    }
    return ScriptRunner::Failed;
}

}  // namespace hr
