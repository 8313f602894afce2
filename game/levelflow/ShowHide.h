#pragma once
// Keeps two buttons shown exactly while one of a set of menu panels is open; or, inverted, lets an
// image take touches exactly while none is open (so it stops touches reaching what lies under the
// panels only when that is wanted).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace skipper {
class SceneObject;
class UiImage;
}  // namespace skipper

namespace Brev {

class ShowHide : public skipper::Behaviour {
public:
    std::vector<skipper::Handle<skipper::SceneObject>> menu;  // the panels watched
    skipper::Handle<skipper::SceneObject> btn1;
    skipper::Handle<skipper::SceneObject> btn2;
    skipper::Handle<skipper::UiImage> img;
    bool invert = false;

    void onFrame() override;

private:
    bool b = false;  // some panel of `menu` is active this frame
};

}  // namespace Brev
