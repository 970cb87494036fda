// autohaul: the windowed game. The SDL2 window and renderer arrive with the windowed build;
// until then this entry point says so and exits.
#include <cstdio>
int main() {
    std::puts("autohaul: the windowed game is not built yet; use autohaul-sim for headless play.");
    return 0;
}
