// Fuzz target for a preset file given with --preset-file: the real game starts from it (opening
// buildings, then the pieces it scripts), a standard game opens and a few moves are played on it.
// Start-up and every move must settle and leave a sound board.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ScriptRunner.h"
#include "platform/EditorValues.h"
#include "platform/LaunchOptions.h"
#include "platform/Log.h"
#include "soak/BoardAudit.h"
#include "soak/SoakHost.h"

namespace {

void Fail(const std::string& what) {
    std::fprintf(stderr, "preset_file: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        hr::Debug::SetEchoToStderr(false);
        std::string error;
        hr::EditorValues::Instance().AddOverride("TutorialManager.noTutorials=true", error);
        return "/tmp/highrise_fuzz_preset_" + std::to_string(getpid()) + ".txt";
    }();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    hr::LaunchOptions::Get().presetFile = path;
    hr::Random::Seed(size);

    // The opening board, then moves on the fields in a fixed spread order.
    static const char* script =
        "settle\nbutton start\nsettle\n"
        "place 1 1\nsettle\nplace 3 3\nsettle\nplace 5 5\nsettle\nplace 2 4\nsettle\nplace 4 2\nsettle\n";
    hr::ScriptRunner runner;
    std::string error;
    if (!runner.Parse(script, error)) Fail("script: " + error);
    {
        hr::soak::SoakHost host("", 0.1);
        std::ostringstream out;
        int code = runner.Run(host, out);
        if (code != hr::ScriptRunner::Done)
            Fail("the game did not settle (exit " + std::to_string(code) + ")");
        for (const std::string& fault : hr::soak::AuditBoard(host.GetScene())) Fail(fault);
    }
    std::remove(path.c_str());
    return 0;
}
