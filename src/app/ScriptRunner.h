// The headless script runner: reads a whole script, checks every line before anything runs, then
// drives the game frame by frame through a host and prints state blocks to stdout.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <iosfwd>
#include <string>
#include <vector>

namespace hr {

// What the runner needs of the app.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Runs one frame; inject sets this frame's pointer state after the input phase began.
    virtual void StepFrame(const std::function<void()>& inject) = 0;
    virtual double FrameTime() const = 0;
    virtual void AppPause(bool paused) = 0;
    // Quit notifications and the final flush.
    virtual void AppQuit() = 0;
    // True once the window was closed while the script ran.
    virtual bool QuitRequested() const { return false; }
    // `live`: the loop of a run without a script for that many wall seconds, drawing on demand.
    struct LiveFigures {
        long long frames = 0, drawn = 0;
        double wallSeconds = 0.0, cpuSeconds = 0.0;  // CPU of the whole process, every thread
    };
    // Without a window of its own, a host steps that much game time frame by frame.
    virtual LiveFigures RunLive(double seconds);
};

class ScriptRunner {
public:
    enum ExitCode { Done = 0, Failed = 1, BadInput = 2, SettleTimeout = 3, PlaceUnreachable = 4 };

    struct Command {
        enum class Kind {
            Frames,
            Seconds,
            Settle,
            Button,
            Place,
            Tap,
            Drag,
            AppPause,
            AppResume,
            Quit,
            Dump,
            Live,
            Camera,
            Hover
        };
        Kind kind = Kind::Frames;
        int line = 0;
        long long count = 0;             // frames
        double seconds = 0.0;            // seconds
        std::string name;                // button
        int row = 0, column = 0;         // place, hover
        glm::vec2 point{0.0f};           // tap, drag
        glm::vec2 delta{0.0f};           // drag
        float yaw = 0.0f, pitch = 0.0f;  // camera
    };

    static constexpr double SettleLimitSeconds = 600.0;
    static constexpr int DragFrames = 10;
    static const std::vector<std::string>& ButtonNames();

    // Reads the script; false with a message naming the line when one cannot be read.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, std::string& error);
    const std::vector<Command>& Commands() const { return _commands; }

    // Runs every command; returns the exit code. The state blocks go to out.
    int Run(ScriptHost& host, std::ostream& out);

    // The state block from the registered script hooks.
    static std::string StateBlock();

private:
    int RunSettle(ScriptHost& host, const Command& c, std::ostream& out);
    void Press(ScriptHost& host, glm::vec2 point);
    void Release(ScriptHost& host, glm::vec2 point);
    std::vector<Command> _commands;
};

}  // namespace hr
