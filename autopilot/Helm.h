#pragma once
// The ferry's two controllers, as a helmsman reasons: a heading controller that asks for a wheel
// angle, and a speed controller that picks a telegraph order knowing that the engine answers it
// slowly (it closes a tenth of the gap to the order each second). Pure arithmetic, so it can be
// checked apart from the scene.
#include <array>

namespace autopilot {

class Helm {
public:
    // The telegraph's seven orders, astern to ahead, as shares of full power.
    static constexpr std::array<float, 7> kOrders{-0.6f, -0.3f, -0.1f, 0.0f, 0.1f, 0.3f, 0.6f};
    static constexpr int kStop = 3;

    // Wheel angle (degrees, positive turns to starboard) for a heading error (wanted minus now,
    // degrees, -180..180) and the turn rate now (degrees per second, positive to starboard).
    static float wheelFor(float headingError, float turnRate);

    // Telegraph order (an index into kOrders) for a wanted speed along the bow (m/s, negative
    // astern), given the speed along the bow now and the engine level now.
    static int orderFor(float wantedSpeed, float speedNow, float engineLevel);

    // The engine level a dt later under an order, as the engine moves it.
    static float engineAfter(float engineLevel, float order, float dt);
};

}  // namespace autopilot
