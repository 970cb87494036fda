// autohaul-soundgen: synthesises every sound of the game into an assets folder.
//   autohaul-soundgen ASSETS_DIR        writes ASSETS_DIR/audio/... (44.1 kHz, 16-bit mono WAV)
// The output depends on nothing but this code: a staleness test regenerates into a temporary
// folder and compares with the committed files.
#include <cmath>
#include <filesystem>
#include <iostream>

#include "Sounds.h"
#include "platform/audio/WavFile.h"

namespace soundgen {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. A sound is only written if it is listed here. Click takes arguments, so captureless
// lambdas fix its tone and seed and convert to the plain function pointer that SoundFile holds.
const std::vector<SoundFile>& AllSounds() {
    static const std::vector<SoundFile> all = {
        {"audio/vehicles/car_engine.wav", CarEngine},
        {"audio/vehicles/truck_engine.wav", TruckEngine},
        {"audio/vehicles/tyre_squeal.wav", TyreSqueal},
        {"audio/vehicles/air_brake.wav", AirBrake},
        {"audio/vehicles/gear_shift.wav", GearShift},
        {"audio/vehicles/impact.wav", Impact},
        {"audio/vehicles/engine_start.wav", EngineStart},
        {"audio/gameplay/ship_engine.wav", ShipEngine},
        {"audio/gameplay/ship_wash.wav", ShipWash},
        {"audio/gameplay/horn.wav", CarHorn},
        {"audio/gameplay/ship_horn.wav", ShipHorn},
        {"audio/gameplay/footstep.wav", Footsteps},
        {"audio/gameplay/gate.wav", Gate},
        {"audio/gameplay/cash.wav", Cash},
        {"audio/gameplay/parked.wav", ParkedChime},
        {"audio/gameplay/click.wav", [] { return Click(1500, 131); }},
        {"audio/gameplay/music.wav", LevelMusic},
        {"audio/menu/click.wav", [] { return Click(1900, 132); }},
        {"audio/menu/purchase.wav", Purchase},
        {"audio/menu/garage_ambience.wav", GarageAmbience},
        {"audio/menu/music.wav", MenuMusic},
    };
    return all;
}

}  // namespace soundgen

// Returns 2 for a wrong argument count, 1 at the first file that can't be written and 0 when all
// are done. A failure stops the run but leaves the files already written in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: autohaul-soundgen ASSETS_DIR\n";
        return 2;
    }
    namespace fs = std::filesystem;
    for (const auto& s : soundgen::AllSounds()) {
        soundgen::Buffer b = s.make();
        ah::WavData wav{soundgen::kRate, 1, {}};
        wav.samples.reserve(b.size());
        // Clamping comes first because a value beyond full scale would not fit in 16 bits. Scaling
        // by 32767 keeps both signs symmetric: 0.7 becomes 22937 and -0.7 becomes -22937.
        for (double v : b)
            wav.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)));
        fs::path file = fs::path(argv[1]) / s.path;
        std::error_code ec;
        // With an error_code this reports failure without throwing; the result of the write below
        // decides whether the run goes on.
        fs::create_directories(file.parent_path(), ec);
        if (!ah::WriteWav(file.string(), wav)) {
            std::cerr << "autohaul-soundgen: could not write " << file << "\n";
            return 1;
        }
    }
    return 0;
}
