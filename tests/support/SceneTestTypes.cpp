/*
 * Describes the two test behaviours to the type registry, which is how they are reached by name:
 * fields as data, operations as targets for bound calls. A member left out here stays plain C++;
 * Probe's intValue and its fellows are left out, as the Set operations fill them. A new member of
 * AllKinds needs its line here too.
 */
#include "support/SceneTestTypes.h"

#include "engine/reflect/TypeRegistry.h"

SKIPPER_TYPE(scenetest::Probe, "Test::Probe") {
    using scenetest::Probe;
    type.base<skipper::Behaviour>();
    type.interfaces<skipper::IDragHandler, skipper::IPointerHandler>();
    type.field("count", &Probe::count);
    type.field("other", &Probe::other);
    type.field("label", &Probe::label);
    type.op("Count", &Probe::Count);
    type.op("SetInt", &Probe::SetInt);
    type.op("SetFloat", &Probe::SetFloat);
    type.op("SetBool", &Probe::SetBool);
    type.op("SetString", &Probe::SetString);
    type.op("SetObject", &Probe::SetObject);
    type.op("Boom", &Probe::Boom);
}

SKIPPER_TYPE(scenetest::AllKinds, "Test::AllKinds") {
    using scenetest::AllKinds;
    type.base<skipper::Behaviour>();
    type.field("b", &AllKinds::b);
    type.field("i", &AllKinds::i);
    type.field("f", &AllKinds::f);
    type.field("s", &AllKinds::s);
    type.field("v2", &AllKinds::v2);
    type.field("v3", &AllKinds::v3);
    type.field("q", &AllKinds::q);
    type.field("c", &AllKinds::c);
    type.field("r", &AllKinds::r);
    // The names follow the enum's order: Slow is 0, Half 1, Full 2. Reordering Mode without this
    // list and the one for `modes` would mislabel the values.
    type.field("mode", &AllKinds::mode, {"Slow", "Half", "Full"});
    type.field("obj", &AllKinds::obj);
    type.field("probe", &AllKinds::probe);
    type.field("tr", &AllKinds::tr);
    type.field("graphic", &AllKinds::graphic);
    type.field("graphic2", &AllKinds::graphic2);
    type.field("picture", &AllKinds::picture);
    type.field("texture", &AllKinds::texture);
    type.field("event", &AllKinds::event);
    type.field("ints", &AllKinds::ints);
    type.field("modes", &AllKinds::modes, {"Slow", "Half", "Full"});
    type.field("objs", &AllKinds::objs);
    type.field("probes", &AllKinds::probes);
    type.field("pictures", &AllKinds::pictures);
}
