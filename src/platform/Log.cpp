// Debug log with capture sinks. The game runs on one thread, but the store opens on another during
// start-up and may log meanwhile: one lock keeps the sinks and their lines whole.
#include "platform/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace hr {
namespace {
bool gEcho = true;
int gNextSink = 1;
std::map<int, Debug::Sink>& Sinks() {
    static std::map<int, Debug::Sink> sinks;
    return sinks;
}
// Recursive: a sink may log, or remove itself, while it is called.
std::recursive_mutex& LogLock() {
    static std::recursive_mutex lock;
    return lock;
}
}  // namespace

void Debug::Log(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Debug::LogWarning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(const std::string& text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, const std::string& text) {
    std::lock_guard<std::recursive_mutex> hold(LogLock());
    if (gEcho) {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
    }
    // Copy: a sink may remove itself while we walk.
    auto sinks = Sinks();
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Debug::Pause() {
#ifndef NDEBUG
    // A hook for a debugger breakpoint; nothing to do at run time.
#endif
}

void Debug::SetEchoToStderr(bool on) {
    gEcho = on;
}

int Debug::AddSink(Sink sink) {
    std::lock_guard<std::recursive_mutex> hold(LogLock());
    int id = gNextSink++;
    Sinks()[id] = std::move(sink);
    return id;
}

void Debug::RemoveSink(int id) {
    std::lock_guard<std::recursive_mutex> hold(LogLock());
    Sinks().erase(id);
}

LogCapture::LogCapture() {
    _id = Debug::AddSink([this](LogLevel, const std::string& text) { _lines.push_back(text); });
}

LogCapture::~LogCapture() {
    Debug::RemoveSink(_id);
}

bool LogCapture::Contains(const std::string& fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(const std::string& fragment) const {
    int n = 0;
    for (const auto& line : _lines)
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace hr
