// Tags and object names the level objects tell trigger volumes and vehicles apart by.
#pragma once

namespace ah::Tags {

inline constexpr const char* Player = "Player";                    // the vehicle the player drives
inline constexpr const char* Character = "Character";              // the on-foot driver
inline constexpr const char* TrashBag = "TrashBag";                // a cash bag on the route
inline constexpr const char* Gate = "Gate";                        // the harbour gate's volume
inline constexpr const char* ShipDoorEnter = "ShipDoorEnter";      // the ship's entry door volume
inline constexpr const char* ShipGarageEnter = "ShipGarageEnter";  // the ship's garage door volume
inline constexpr const char* CarAnim = "CarAnim";                  // the menu intro car
inline constexpr const char* DummyTruckLand = "DummyTruckLand";    // where the dummy transporter lands

inline constexpr const char* RealShipName = "RealShip";  // object name of the drivable ship

}  // namespace ah::Tags
