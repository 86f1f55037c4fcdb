// Placeholder until the app loop lands.
#include "app/HighriseApp.h"

#include <cstdio>

namespace hr {
int RunHighrise(int, char**) {
    std::puts("highrise");
    return 0;
}
}  // namespace hr
