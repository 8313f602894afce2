#include "game/presentation/Optimizer.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"

void Optimizer::onStart() {
    tr = &transform();
    // Only what is switched on now is ever managed.
    g = skipper::Scene::findWithTag(gtag);
    trg.clear();
    for (auto& o : g) trg.emplace_back(&o->transform());
    skipper::Log::info("<color=red>LOD OBJS = " + std::to_string(g.size()) + "</color>");
}

void Optimizer::onFrame() {
    if (!on || g.empty()) return;
    for (int i = 0; i < steps; ++i) {
        if (++x >= int(g.size())) x = 0;
        if (!g[x]) continue;  // destroyed since
        const glm::vec3 gap = trg[x]->position() - tr->position();
        const float d2 = glm::dot(gap, gap);
        // At exactly the distance both tests hold: such an object flips at every visit.
        if (g[x]->activeSelf() && d2 >= sqrDist)
            g[x]->setActive(false);
        else if (!g[x]->activeSelf() && d2 <= sqrDist)
            g[x]->setActive(true);
    }
}

SKIPPER_TYPE(Optimizer, "Optimizer") {
    type.base<skipper::Behaviour>();
    type.field("on", &Optimizer::on);
    type.field("sqrDist", &Optimizer::sqrDist);
    type.field("steps", &Optimizer::steps);
    type.field("gtag", &Optimizer::gtag);
}
