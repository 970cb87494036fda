/*
 * Answers questions about a level from a table parsed out of the built-in JSON text. The first
 * query makes TheTable run Parse, and later ones read the same constant table. Lookups by mode and
 * level go through Find, which returns null for a pair outside the table, and each caller turns
 * that null into its own neutral answer: None, an empty message, false or -1. The rate request
 * list is kept apart from the modes and is searched by level number alone.
 */
#include "level/LevelCatalogue.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "level/LevelTableText.h"

namespace ah::LevelCatalogue {

namespace {

struct Level {
    LevelKind kind = LevelKind::None;
    int cars = 0;
    int spot = -1;
    bool secondCarSet = false;
};

struct Table {
    std::array<std::vector<Level>, 2> modes;  // 0 truck, 1 harbour; level 1 first
    std::vector<int> rateRequestAfter;
};

// Maps the table's spelling to the enum. An unknown word throws instead of becoming None, because
// None is the answer for a level that does not exist.
LevelKind KindNamed(const std::string& name) {
    if (name == "load") return LevelKind::Loading;
    if (name == "drive") return LevelKind::Driving;
    if (name == "unload") return LevelKind::Unloading;
    if (name == "ship") return LevelKind::Ship;
    throw std::invalid_argument("unknown level kind \"" + name + "\"");
}

// The table is our own build-time data: a fault in it is a content fault that the catalogue's
// tests catch, so it throws with the level it is at.
Table Parse(const char* text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    Table t;
    const auto& modes = j.at("modes");
    // Checked before the loop, which indexes both modes; a third mode in the table would otherwise
    // be ignored silently.
    if (modes.size() != t.modes.size()) throw std::invalid_argument("levels.json: expected two modes");
    for (size_t m = 0; m < t.modes.size(); ++m) {
        const auto& rows = modes[m].at("levels");
        for (size_t n = 0; n < rows.size(); ++n) {
            // A missing key, a wrong type or an unknown kind throws without saying where, so it is
            // caught per row and thrown again with the place added. Row index 2 is reported as
            // level 3.
            try {
                const auto& r = rows[n];
                t.modes[m].push_back(Level{KindNamed(r.at("kind").get<std::string>()),
                                           r.at("cars").get<int>(), r.at("spot").get<int>(),
                                           r.at("carSet").get<int>() == 2});
            } catch (const std::exception& e) {
                throw std::invalid_argument("levels.json: mode " + std::to_string(m) + " level " +
                                            std::to_string(n + 1) + ": " + e.what());
            }
        }
    }
    t.rateRequestAfter = j.at("rateRequestAfterLevels").get<std::vector<int>>();
    return t;
}

const Table& TheTable() {
    // Parsed on the first call and kept until the program ends, which is why Find may hand out
    // pointers into it. If Parse throws, the table stays uninitialised and the next call tries
    // again.
    static const Table table = Parse(kLevelTableText);
    return table;
}

const Level* Find(int mode, int level) {
    if (mode < 0 || mode >= static_cast<int>(TheTable().modes.size())) return nullptr;
    const auto& rows = TheTable().modes[static_cast<size_t>(mode)];
    if (level < 1 || level > static_cast<int>(rows.size())) return nullptr;
    // Levels count from 1 and rows from 0: mode 1 level 4 is modes[1][3].
    return &rows[static_cast<size_t>(level - 1)];
}

}  // namespace

LevelKind KindOf(int mode, int level) {
    const Level* l = Find(mode, level);
    return l ? l->kind : LevelKind::None;
}

std::string ObjectiveMessage(int mode, int level, int points) {
    switch (KindOf(mode, level)) {
        case LevelKind::Loading:
            return "Load " + std::to_string(points) + (level == 1 ? " Car" : " Cars") + " to Truck ...!";
        case LevelKind::Driving:
            return "Drive Truck to Park Point...!";
        case LevelKind::Ship:
            return "Drive Ship to another city and Park to Point...!";
        // KindOf has just found this row, so the second Find cannot return null.
        case LevelKind::Unloading: {
            // The count is the level's own, not the counter's (which starts at 0 when unloading).
            const int cars = Find(mode, level)->cars;
            return "UnLoad " + std::to_string(cars) + (cars == 1 ? " Car" : " Cars") + " to Truck ...!";
        }
        case LevelKind::None:
            break;
    }
    return {};
}

bool UsesSecondCarSet(int mode, int level) {
    const Level* l = Find(mode, level);
    return l && l->secondCarSet;
}

bool OffersRateRequest(int level) {
    const auto& after = TheTable().rateRequestAfter;
    return std::find(after.begin(), after.end(), level) != after.end();
}

int DrivingSpotIndex(int mode, int level) {
    const Level* l = Find(mode, level);
    // A spot given for a level of another kind is ignored, so callers can take -1 to mean there is
    // no driving spot.
    return l && l->kind == LevelKind::Driving ? l->spot : -1;
}

}  // namespace ah::LevelCatalogue
