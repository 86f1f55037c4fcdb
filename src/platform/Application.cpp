// The quit request flag read by the app loop.
#include "platform/Application.h"

#include "platform/Log.h"

namespace hr {
namespace {
bool gQuit = false;
}
void Application::Quit() {
    if (!gQuit) Debug::Log("Application quit requested");
    gQuit = true;
}
bool Application::IsQuitRequested() {
    return gQuit;
}
void Application::ResetQuit() {
    gQuit = false;
}
bool Application::CanQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}
}  // namespace hr
