#include "game/levelflow/MenuStandIn.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/levelflow/SceneNames.h"

namespace Brev {

void MenuStandIn::BtnStart() {
    // Every scene change starts the next scene unfrozen.
    skipper::Time::setTimeScale(1);
    skipper::SceneManager::load(SceneNames::kSceneGame);
}

}  // namespace Brev

SKIPPER_TYPE(Brev::MenuStandIn, "Brev::MenuStandIn") {
    type.base<skipper::Behaviour>();
    type.op("BtnStart", &Brev::MenuStandIn::BtnStart);
}
