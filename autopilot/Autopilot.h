#pragma once
// A player of our own. Each frame it looks at the scene as a player looks at the screen (where
// the ferry, the berths and the cars are and how they move, where the buttons are, what the texts
// and popups say) and acts only as a player acts: taps on buttons, a finger on the ship's wheel,
// held keys, all entering the input layer where the window's events do. It never calls a
// behaviour, sets a field or moves an object.
//
// From the loading screen or any level's start it opens the next level from the menu, brings the
// ferry alongside the berth that is open, lowers the ramp the panel asks for, drives each car
// aboard to its lit marker, sails to the berth that opens next, docks, and presses "Next".
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "autopilot/Hands.h"
#include "engine/app/Runtime.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/vehicle/ChaseCamera.h"

namespace autopilot {

struct LevelOutcome {
    int level = 0;
    float seconds = 0;  // game time from the level's start to the win
    int ferryCrashes = 0;
    int carCrashes = 0;
    int stars = 0;
    float fullSpeedShare = 0;  // share of the level's game time at a full telegraph order
    int retries = 0;           // approaches abandoned and flown again
};

class Autopilot {
public:
    explicit Autopilot(skipper::ScriptedInput& input, int lastLevel = 10);

    // Looks and acts; once before every frame.
    void think();
    // The last level has been won (and the autopilot has stopped acting).
    bool finished() const { return finished_; }
    const std::vector<LevelOutcome>& outcomes() const { return outcomes_; }
    static std::string describe(const LevelOutcome& o);

    // For the executable: plays in the run's input layer until the last level is won.
    static skipper::Runtime::BeforeFrame player(int lastLevel = 10);

private:
    enum class Leg { None, Depart, Transit, Approach };

    void startLevel();
    void menu();
    void level();
    void sail();
    void driveCar(skipper::SceneObject& car, skipper::SceneObject& marker);
    void wonLevel();
    bool tapOn(const char* name);

    // The ferry toward a point, its leading end (bow or stern) first; `through` keeps way on.
    void steerTo(glm::vec3 point, bool bowLeads, float arriveSpeed);
    // Where to head for on the way from `from` to `to`: `to` itself, or a point abeam of the
    // first hazard that lies too near the straight line, on the side the line passes it.
    glm::vec3 clearOfHazards(glm::vec3 from, glm::vec3 to) const;
    void noteHazards();
    void helm(float wantedBowHeading, float wantedSpeedAlongBow);
    void planFor(skipper::SceneObject& berth);

    Hands hands_;
    int lastLevel_;
    bool finished_ = false;
    std::vector<LevelOutcome> outcomes_;

    // The level being played.
    skipper::Handle<skipper::SceneObject> ferry_;
    LevelOutcome now_;
    bool reported_ = false;
    float levelTime_ = 0, fullTime_ = 0, sinceTap_ = 0, menuWait_ = 0;
    float engineLevel_ = 0;
    int order_ = 3;
    float sinceOrder_ = 0;
    float halfLength_ = 15;

    // What the ferry must keep clear of: a hazard is a line from a to b with a radius around it.
    struct Hazard {
        glm::vec3 a, b;
        float radius;
    };
    std::vector<Hazard> hazards_;

    // The berth being sailed to, and how.
    skipper::Handle<skipper::SceneObject> berth_;
    skipper::Handle<skipper::SceneObject> lastBerth_;  // the berth the ferry lay at before
    Leg leg_ = Leg::None;
    bool bowLeads_ = true;
    glm::vec3 legPoint_{0};
    float bestGap_ = 1e9f, sinceProgress_ = 0;
    float rampTapped_ = -100;

    // The car being driven.
    skipper::Handle<skipper::SceneObject> car_;
    // Found once a level and kept while it stays in the scene: a walk over every object is not a frame's work.
    skipper::Handle<skipper::ChaseCamera> camera_;
    glm::vec3 carTowards_{0, 0, 1};  // along the ferry's axis, from the ramp toward the marker
    float carBest_ = 1e9f, carStuck_ = 0, carReverse_ = 0;
    int carCrashShown_ = 0;
};

}  // namespace autopilot
