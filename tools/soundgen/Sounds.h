// Every sound of the game, each made by one function from nothing but code.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Synth.h"

namespace soundgen {

Buffer CarEngine();
Buffer TruckEngine();
Buffer ShipEngine();
Buffer ShipWash();
Buffer TyreSqueal();
Buffer AirBrake();
Buffer GearShift();
Buffer Impact();
Buffer EngineStart();
Buffer CarHorn();
Buffer ShipHorn();
Buffer Footsteps();
Buffer Gate();
Buffer Cash();
Buffer ParkedChime();
Buffer Click(double tone, uint64_t seed);
Buffer Purchase();
Buffer GarageAmbience();
Buffer MenuMusic();
Buffer LevelMusic();

struct SoundFile {
    const char* path;  // under assets/
    Buffer (*make)();
};

/// The game's sounds, in the order they are written.
const std::vector<SoundFile>& AllSounds();

}  // namespace soundgen
