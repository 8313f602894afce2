#pragma once
// Picks the level's look from "levelCurrent": levels below `fromLevel` keep the scene as it is;
// from there on each level switches on one of `looks` in turn (dusk, fog, a rain front...).
// Decoration only: nothing here touches physics or the rules.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class Atmosphere : public skipper::Behaviour {
public:
    int fromLevel = 6;
    std::vector<skipper::Handle<skipper::SceneObject>> looks;  // switched off in the scene

    // The look a level shows: an index into `looks`, or -1 for the scene's own.
    int lookFor(int level) const;

    void onCreate() override;
};
