/*
 * Two behaviours for scene tests to place on objects and inspect afterwards. Probe keeps what
 * bound calls and pointer events hand it in public members, so a test acts and then reads them.
 * AllKinds does nothing by itself and only holds values of many types, each with a known default
 * to tell a loaded value from an untouched one.
 */
#pragma once
// Small behaviours the scene tests build scenes from.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Picture.h"
#include "engine/ui/SceneEvent.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

namespace scenetest {

// Records what reaches it: bound operations and pointer events.
class Probe : public skipper::Behaviour, public skipper::IDragHandler, public skipper::IPointerHandler {
public:
    int count = 0;
    // This and the other ...Value members keep just the latest argument of their Set operation,
    // while `count` adds up its calls.
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    std::string stringValue;
    skipper::Handle<skipper::SceneObject> objectValue;
    skipper::Handle<skipper::SceneObject> other;
    skipper::Handle<skipper::Text> label;

    void Count() { ++count; }
    void SetInt(int v) { intValue = v; }
    void SetFloat(float v) { floatValue = v; }
    void SetBool(bool v) { boolValue = v; }
    void SetString(std::string v) { stringValue = std::move(v); }
    void SetObject(skipper::Handle<skipper::SceneObject> v) { objectValue = v; }
    // Fails on every call, for tests of what happens around a bound operation that throws.
    void Boom() { throw std::runtime_error("boom from a bound call"); }

    // In order of arrival and never cleared here, so a test can compare the whole sequence.
    std::vector<std::string> events;  // "begin", "drag", "end", "down", "up", "click"
    // One entry for each "drag" in `events`, in the same order.
    std::vector<glm::vec2> dragDeltas;
    void onBeginDrag(const skipper::PointerEvent&) override { events.push_back("begin"); }
    void onDrag(const skipper::PointerEvent& e) override {
        events.push_back("drag");
        dragDeltas.push_back(e.delta);
    }
    void onEndDrag(const skipper::PointerEvent&) override { events.push_back("end"); }
    void onPointerDown(const skipper::PointerEvent&) override { events.push_back("down"); }
    void onPointerUp(const skipper::PointerEvent&) override { events.push_back("up"); }
    void onPointerClick(const skipper::PointerEvent&) override { events.push_back("click"); }
};

// The registration lists these names by position, so both must change together.
enum class Mode : uint8_t { Slow, Half, Full };

// One field of every kind a scene file can hold.
class AllKinds : public skipper::Behaviour {
public:
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    // glm's constructor takes w first, so this is the identity, no rotation.
    glm::quat q{1, 0, 0, 0};
    skipper::Color c = skipper::Color::white();
    skipper::Rect r;
    Mode mode = Mode::Slow;
    skipper::Handle<skipper::SceneObject> obj;
    skipper::Handle<Probe> probe;
    skipper::Handle<skipper::Transform> tr;
    skipper::Handle<skipper::Graphic> graphic;   // a subtype by plain id
    skipper::Handle<skipper::Graphic> graphic2;  // a second graphic on the same object: by name
    skipper::Picture picture;
    skipper::Texture texture;
    skipper::SceneEvent event;
    std::vector<int> ints;
    std::vector<Mode> modes;
    std::vector<skipper::Handle<skipper::SceneObject>> objs;
    std::vector<skipper::Handle<Probe>> probes;
    std::vector<skipper::Picture> pictures;
};

}  // namespace scenetest
