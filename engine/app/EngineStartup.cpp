#include "engine/app/EngineStartup.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/RegisterCore.h"
#include "engine/input/RegisterInput.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterRender.h"
#include "engine/scenefile/RegisterScenefile.h"
#include "engine/ui/RegisterUi.h"
#include "engine/vehicle/RegisterVehicle.h"

namespace skipper {

void registerEngine() {
    static bool registered = false;
    if (registered) return;
    registered = true;

    // Every pass of the frame walks the subsystems place by place in this order: the input
    // backends deliver the frame's state first, the canvas routes the pointer before the GUI's
    // buttons read it, the renderer draws the view under the services' covers (an advert), and
    // the window platform paints the UI and presents last.
    Engine::setFrameOrder(
        {"input", "physics", "vehicle", "audio", "canvas", "gui", "renderer", "services", "platform"});

    registerCore();       // core and reflect: Component, Behaviour, Transform
    registerScenefile();  // scenes by name and by path
    registerInput();      // prefs (beside input) registers nothing
    registerPhysics();
    registerAnim();
    registerAudio();
    registerUi();
    registerRender();
    registerVehicle();  // services (beside vehicle) registers nothing: the game installs its adverts
    addAppScriptCommands();
}

}  // namespace skipper
