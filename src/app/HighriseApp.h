// The highrise program: command line, window or headless run, script runner.
#pragma once

namespace hr {
int RunHighrise(int argc, char** argv);
}
