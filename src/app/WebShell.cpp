// The browser build's side of the page: the frame loop on the browser's animation frames (drawing only
// what changed), the page's visibility as the app's pause, and the calls behind window.highrise
// (web/highrise-page.js).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "app/HighriseApp.h"
#include "app/ScriptRunner.h"
#include "gui/GuiHandlerFail.h"
#include "platform/Log.h"
#include "platform/ScriptHooks.h"
#include "platform/ShareTarget.h"
#include "platform/Ui.h"
#include "platform/audio/AudioSystem.h"

namespace hr {
namespace {
HighriseApp* gApp = nullptr;
std::string gText;

void OneFrame(void*) {
    try {
        gApp->BrowserFrame();
    } catch (const std::exception& e) {
        // A frame that throws stops the game; the page shows why.
        emscripten_cancel_main_loop();
        Debug::LogError(std::string("the game failed: ") + e.what());
        EM_ASM({
            if (Module.highriseFailed) Module.highriseFailed();
        });
    }
    if (!gApp->Running()) emscripten_cancel_main_loop();
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (gApp && gApp->Running()) gApp->BrowserVisibility(e->hidden != 0);
    AudioSystem::SetOutputPaused(e->hidden != 0);
    return EM_FALSE;
}
}  // namespace

void StartBrowserLoop(HighriseApp& app) {
    gApp = &app;
    // The score card goes to the page's share sheet or a download, the line to the page's clipboard;
    // the page says which in highrise_share_said once the browser has answered.
    ShareTarget::sharePage = [](const std::string& text, const std::string& picture) {
        EM_ASM({ Module.highriseShare(UTF8ToString($0), UTF8ToString($1)); }, text.c_str(), picture.c_str());
        return std::string(picture.empty() ? "COPYING THE RESULT ..." : "SHARING THE CARD ...");
    };
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
    emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 0);
}

}  // namespace hr

extern "C" {
// The runner's exit code; the printed text (or the error line) is then in highrise_text().
EMSCRIPTEN_KEEPALIVE int highrise_command(const char* line) {
    if (!hr::gApp || !hr::gApp->Running()) {
        hr::gText = "highrise: the game is not running";
        return hr::ScriptRunner::Failed;
    }
    std::string out, error;
    int code = hr::ScriptRunner::Failed;
    try {
        code = hr::gApp->RunCommand(line ? line : "", out, error);
    } catch (const std::exception& e) {
        error = std::string("highrise: the game failed: ") + e.what();
    }
    hr::gText = code == hr::ScriptRunner::Done ? out : error;
    return code;
}

// Called by the page in the player's first touch, click or key, where a browser lets sound start.
EMSCRIPTEN_KEEPALIVE void highrise_start_audio() {
    if (hr::AudioSystem::Active() == hr::AudioSystem::Backend::None)
        hr::AudioSystem::Start(hr::AudioSystem::Backend::Sdl);
}

// The page's size, pixel ratio or orientation changed: the next animation frame draws.
EMSCRIPTEN_KEEPALIVE void highrise_redraw() {
    if (hr::gApp && hr::gApp->Running()) hr::gApp->BrowserRedraw();
}

// Frames presented so far (window.highrise.framesDrawn).
EMSCRIPTEN_KEEPALIVE double highrise_frames_drawn() {
    return hr::gApp ? static_cast<double>(hr::gApp->FramesDrawn()) : 0.0;
}

// Where the score card went, from the page (web/highrise-page.js).
EMSCRIPTEN_KEEPALIVE void highrise_share_said(const char* status) {
    std::string said = status ? status : "";
    hr::Debug::Log("Score card: " + said);
    // The page calls this whenever the browser answers, whatever scene is loaded by then.
    if (hr::GuiHandlerFail::Instance)
        if (hr::UiText* text = hr::GuiHandlerFail::Instance->shareStatusText.Get()) text->text = said;
}

EMSCRIPTEN_KEEPALIVE const char* highrise_text() {
    return hr::gText.c_str();
}

// Where `place ROW COLUMN` would touch, in drawable pixels, as "x y"; empty when no field is there.
EMSCRIPTEN_KEEPALIVE const char* highrise_field_point(int row, int column) {
    glm::vec2 p(0.0f);
    hr::gText =
        hr::ScriptHooks::PlaceTarget(row, column, p) ? std::to_string(p.x) + " " + std::to_string(p.y) : "";
    return hr::gText.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* highrise_dump() {
    hr::gText = hr::ScriptRunner::StateBlock();
    return hr::gText.c_str();
}
}
#endif
