#pragma once
// How a vessel handles, from its class and the upgrades bought for it in the shop. The smallest
// vessel with no upgrades is the handling the bay was laid out for; every step of an upgrade
// changes the one figure it is named for a little, always the same way, so a bought step is felt
// without turning any level into a different game.
#include <array>
#include <string>

class VesselHandling {
public:
    // The shop's upgrade kinds, in the order of its rows.
    enum Kind { Engine = 0, Rudder = 1, Hull = 2, Ramps = 3, Fenders = 4 };
    static constexpr int kKinds = 5;
    static constexpr int kVessels = 3;
    static constexpr int kTopLevel = 4;

    float thrust = 1;            // share of the scene's thrust
    float engineResponse = 1;    // share of the engine's 0.1 per second answer to the telegraph
    float turning = 1;           // share of the scene's turning torque
    float crashCooldown = 2;     // seconds after a counted crash in which the hull counts no other
    float rampSeconds = 4.5f;    // one ramp movement
    float gentleLanding = 1.5f;  // m/s: touching the berth's quay faster counts as a crash

    // The figures of vessel `vessel` with the given upgrade levels (each clamped to 0..4).
    static VesselHandling of(int vessel, const std::array<int, kKinds>& levels);
    // The same from the progress store's upgrade levels of that vessel.
    static VesselHandling stored(int vessel);
    // What one step of a kind gives, for the shop's rows ("+5 % thrust"; the engine's quicker
    // pickup comes with it).
    static std::string stepEffect(int kind);
    // What a vessel is, for the shop ("Coaster: 30 m, 3 cars").
    static std::string vesselName(int vessel);
    static std::string vesselSummary(int vessel);

    // The ramp's lock: one movement and a little more, so neither ramp cuts the other short.
    float rampLock() const { return rampSeconds + 0.5f; }
};
