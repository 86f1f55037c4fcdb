// Silent audio system until the mixer lands.
#include "platform/audio/AudioSystem.h"

namespace hr {
namespace {
AudioSystem::Backend gActive = AudioSystem::Backend::None;
}
bool AudioSystem::Start(Backend backend, const std::string&) {
    gActive = backend;
    return true;
}
void AudioSystem::Advance(double) {}
void AudioSystem::Stop() { gActive = Backend::None; }
AudioSystem::Backend AudioSystem::Active() { return gActive; }
}  // namespace hr
