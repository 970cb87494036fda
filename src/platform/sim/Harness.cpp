// The scripted-play harness (autohaul-sim).
