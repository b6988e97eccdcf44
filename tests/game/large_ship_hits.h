// Where the large ships' (and the flat Stingray's) hulls are drawn, read off their model sources by hand: for each,
// a ray that meets a drawn surface (its origin, its axis and the coordinate along that axis
// where it meets the surface) and a ray that passes through the ship's bounding sphere
// beside the hull (between wings, over a deck, past sails and fins) and meets nothing.
// Model units; the contact and ray tests scale them by the model's unit.
#pragma once

namespace kt {

struct LargeShipHit {
  const char* ship;
  int number;
  double radius;       // radiusA / 256: the bounding sphere a plain sphere test would use
  double hit[3];       // the ray that strikes the hull...
  int hitAxis;         // ...along this axis (0 x, 1 y, 2 z), the sign its direction
  double surface;      // the drawn surface's coordinate on that axis
  double tolerance;    // how far the hit data may stand off the drawn face (plates are thick)
  double miss[3];      // the ray that passes beside the hull...
  int missAxis;        // ...along this axis
  const char* beside;  // what it passes
};

// Axes: +1 +x, -1 -x, +2 +y, -2 -y, +3 +z, -3 -z.
inline const LargeShipHit kLargeShipHits[] = {
    // The Stingray, though of middle size, is as flat as a plate and as wide as it is long.
    {"Stingray", 46, 28000 / 256.0, {80, 30, 20}, -2, -3, 1, {80, 30, -40}, -2, "behind the wing's trailing edge"},
    {"Albatross", 50, 22000 / 256.0, {60, 40, 0}, -2, 11, 1.5, {60, 40, -40}, -2, "behind the wing, outboard of the pod"},
    {"Bastion", 54, 25000 / 256.0, {0, 60, -30}, -2, 40, 1, {0, 45, 150}, -3, "over the deck and the bridge"},
    {"Caravel", 56, 19000 / 256.0, {80, 40, -27}, -1, 39, 2.5, {40, 0, 80}, -3, "between the two starboard sails"},
    {"Tanker", 58, 20000 / 256.0, {22, 50, 26}, -2, 15, 1, {30, 40, 60}, -2, "beside the cab, ahead of the tanks"},
    {"Drover", 60, 25000 / 256.0, {60, 0, 40}, -1, 28, 1, {0, 40, -120}, 3, "over the drive block and the spine"},
    {"Warden", 62, 26000 / 256.0, {41, 30, -30}, -2, -5, 1.5, {29, 30, 40}, -2, "between the hull and the nacelle, ahead of the pylon"},
    {"Reaver", 64, 22000 / 256.0, {0, 25, 60}, -3, -7.8, 1.5, {50, 30, -10}, -2, "between the two side spikes"},
    {"Orca", 66, 24000 / 256.0, {10, 50, -25}, -1, 0, 1.5, {10, 50, 0}, -1, "ahead of the dorsal fin"},
    {"Aurora", 68, 26000 / 256.0, {60, 24, -90}, -1, 22, 2.5, {40, 0, 80}, -3, "between the tail fins"},
    {"Leviathan", 70, 24000 / 256.0, {0, 60, 77}, -2, 36, 1, {40, 30, 20}, -2, "beside the open ore bed"},
    {"Sentinel", 72, 25000 / 256.0, {50, -21, -80}, -1, 16, 2.5, {0, -30, 40}, -3, "under the keel between the ventral fins"},
    {"Bulwark", 74, 20000 / 256.0, {0, 60, -15}, -2, 36, 1, {42, 30, 0}, -2, "beside the hull"},
    {"Citadel", 76, 30000 / 256.0, {45, 60, -40}, -2, 40, 1, {0, 20, 150}, -3, "over the deck between the islands"},
    {"Ark", 78, 22000 / 256.0, {0, 60, 15}, -2, 40, 1, {30, 50, 64}, -2, "between the shield and the drum"},
};

}  // namespace kt
