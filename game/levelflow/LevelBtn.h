#pragma once
// One button of the level list: its number, its lock and its stars. The menu copies the template
// button once per level and sets each copy's state from the progress store.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Picture.h"

namespace skipper {
class SceneObject;
class Text;
}  // namespace skipper

namespace Brev {

class LevelBtn : public skipper::Behaviour {
public:
    int nLevel = 0;  // the level this button starts
    skipper::Handle<skipper::Text> text;
    skipper::Picture imgBtn;                                         // an unlocked level's button picture
    skipper::Picture imgBtnLocked;                                   // a locked level's
    std::vector<skipper::Handle<skipper::SceneObject>> stars;        // three lit stars, first first
    std::vector<skipper::Handle<skipper::SceneObject>> starsLocked;  // the three empty slots
    skipper::Handle<skipper::SceneObject> imageBlock;                // the lock overlay

    // Bound to the button's own click.
    void LoadLevel();
    // -1 locked; otherwise unlocked with n stars lit.
    void SetStars(int n);
};

}  // namespace Brev
