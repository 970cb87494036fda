// autohaul-sim: the headless scripted-play harness (see platform/sim/Harness.h).
int main() { return 0; }
