// Entry point: parses the command line and runs the game or a script.
#include "app/HighriseApp.h"

int main(int argc, char** argv) {
    return hr::RunHighrise(argc, argv);
}
