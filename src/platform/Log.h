// The debug log: every line goes to stderr (unless muted) and to any capture sinks that tests install.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace hr {

enum class LogLevel { Info, Warning, Error };

class Debug {
public:
    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Stops at a breakpoint-friendly spot in debug builds; does nothing in release builds.
    static void Pause();

    // Stderr output is on by default; headless tools may switch it off.
    static void SetEchoToStderr(bool on);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every log line while it lives; tests read Lines() or ask Contains().
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return _lines; }
    bool Contains(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    void Clear() { _lines.clear(); }

private:
    int _id;
    std::vector<std::string> _lines;
};

}  // namespace hr
