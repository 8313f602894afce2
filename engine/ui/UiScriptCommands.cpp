// Input-script commands that reach the UI and the scene:
//   click OBJECT                          press and release at the centre of the button on OBJECT
//   call OBJECT TYPE OPERATION [ARG]      run a bindable operation as a bound UI event would
//   drag X Y DX DY                        a touch at X,Y moved by DX,DY over a few frames, released
//   expect active OBJECT true|false
// Object names with spaces go in double quotes: click "Main Camera".
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RegisterUi.h"
#include "engine/ui/UiLayout.h"

namespace skipper {

namespace {
using Line = InputScript::Line;

constexpr int kClickFinger = 9001;
constexpr int kDragFinger = 9002;
constexpr int kDragSteps = 5;

// The words after the command, with "double quoted" words kept whole.
std::vector<std::string> words(const Line& l) {
    std::vector<std::string> out;
    const std::string& s = l.rest;
    // The loop header does not advance i; each branch moves it past what it read. A quote is
    // special only at the start of a word, so ab"c d" splits into ab"c and d".
    for (size_t i = 0; i < s.size();) {
        if (s[i] == ' ' || s[i] == '\t') {
            ++i;
            continue;
        }
        std::string w;
        if (s[i] == '"') {
            size_t end = s.find('"', i + 1);
            if (end == std::string::npos) InputScript::fail(l, "a quoted name is not closed");
            // For "Main Camera" from i = 0 the closing quote is at 12, so 11 characters are taken
            // from position 1 and reading goes on at 13. An empty pair of quotes gives an empty
            // word.
            w = s.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            size_t end = s.find_first_of(" \t", i);
            if (end == std::string::npos) end = s.size();
            w = s.substr(i, end - i);
            i = end;
        }
        out.push_back(w);
    }
    return out;
}

// Both limits are inclusive. The functions that run call and expect active index their words
// without counting them, so they need lines that have passed this check.
std::vector<std::string> wordsBetween(const Line& l, size_t lo, size_t hi, const char* usage) {
    auto w = words(l);
    if (w.size() < lo || w.size() > hi) InputScript::fail(l, std::string("usage: ") + usage);
    return w;
}

// For lines that are well formed but do not fit the scene as it is when they run; mistakes in the
// wording go to InputScript::fail instead. The message starts with the source and line number, as
// in source:12: why.
[[noreturn]] void failure(const Line& l, const std::string& why) {
    throw ScriptFailure(l.source + ":" + std::to_string(l.number) + ": " + why);
}

SceneObject& activeObject(const Line& l, const std::string& name) {
    Handle<SceneObject> h = Scene::find(name);
    if (!h) failure(l, "no active object named \"" + name + "\"");
    return *h;
}

// w is the whole word list, OBJECT TYPE OPERATION [ARG], hence the argument at index 3. The check
// of a line passes resolveObjects as false, which accepts any object name and returns an empty
// handle, as the object may not exist until the line runs; running the line passes true and needs
// an active object of that name.
OpArgument parseArgument(const Line& l, ArgKind kind, const std::vector<std::string>& w, bool resolveObjects) {
    if (kind == ArgKind::None) {
        if (w.size() > 3) InputScript::fail(l, "operation " + w[2] + " takes no argument");
        return {};
    }
    if (w.size() < 4) InputScript::fail(l, "operation " + w[2] + " needs an argument");
    const std::string& a = w[3];
    switch (kind) {
        case ArgKind::Bool:
            if (a == "true") return true;
            if (a == "false") return false;
            InputScript::fail(l, "operation " + w[2] + " takes true or false, found \"" + a + "\"");
        case ArgKind::Int: {
            int v = 0;
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
            // from_chars stops at the first character that does not fit, so the end pointer is
            // compared too: 12x reads 12, stops at x and is refused. A value too large for int
            // sets ec.
            if (ec != std::errc() || p != a.data() + a.size())
                InputScript::fail(l, "operation " + w[2] + " takes a whole number, found \"" + a + "\"");
            return v;
        }
        case ArgKind::Float: {
            float v = 0;
            auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), v);
            if (ec != std::errc() || p != a.data() + a.size())
                InputScript::fail(l, "operation " + w[2] + " takes a number, found \"" + a + "\"");
            return v;
        }
        case ArgKind::String: return a;
        case ArgKind::Object:
            // The word null stands for no object, even in quotes, since words() has already
            // removed them; an object named null cannot be passed.
            if (a == "null" || !resolveObjects) return Handle<SceneObject>{};
            return Handle<SceneObject>(&activeObject(l, a));
        default: return {};
    }
}

// Hands back the type through the reference parameter because running a call also needs it to find
// the component and build the hook name. A registered type that is not a component is refused as
// unknown.
const OperationInfo& operationOf(const Line& l, const std::vector<std::string>& w, const TypeInfo*& type) {
    type = TypeRegistry::find(w[1]);
    if (!type || !type->isComponent) InputScript::fail(l, "unknown component type \"" + w[1] + "\"");
    const OperationInfo* op = type->findOperation(w[2]);
    if (!op) InputScript::fail(l, type->name + " has no operation " + w[2]);
    return *op;
}

// Each command gets two functions: one acts and returns how many frames pass before the next line,
// the other only looks for mistakes in the line.
void addCommands() {
    InputScript::addCommand("click",
                            {1, -1,
                             [](const Line& l, InputScript::Context& ctx) {
                                 std::string name = words(l).at(0);
                                 SceneObject& o = activeObject(l, name);
                                 auto button = o.getComponent<Button>();
                                 if (!button) failure(l, "\"" + name + "\" has no Button");
                                 UiLayout layout = UiLayout::of(o);
                                 const Rect& r = layout.rect;
                                 // The third coordinate is 1 so that the translation in toScreen
                                 // applies. A rect with x = 10 and width = 100 gives 60 before the
                                 // transform.
                                 glm::vec2 centre =
                                     glm::vec2(layout.toScreen * glm::vec3(r.x + r.width / 2, r.y + r.height / 2, 1));
                                 // Down at the next frame, up at the one after; the next line runs after both.
                                 ctx.input.touchDown(kClickFinger, centre);
                                 // The centre is captured by value: the lambda runs after this
                                 // function has returned.
                                 ctx.input.queueAt(1, [centre](InputState& s) { s.touchUp(kClickFinger, centre); });
                                 return 2;
                             },
                             [](const Line& l) { wordsBetween(l, 1, 1, "click OBJECT"); }});

    InputScript::addCommand("call", {3, -1,
                                     [](const Line& l, InputScript::Context&) {
                                         auto w = words(l);
                                         const TypeInfo* type = nullptr;
                                         const OperationInfo& op = operationOf(l, w, type);
                                         SceneObject& o = activeObject(l, w[0]);
                                         Component* target = nullptr;
                                         // Takes the first component that is of the type or
                                         // derives from it, so naming a base type works; one
                                         // awaiting destruction is passed over.
                                         for (auto& c : o.components())
                                             if (!c->destroyPending() && c->typeInfo().isA(*type)) {
                                                 target = c.get();
                                                 break;
                                             }
                                         if (!target) failure(l, "\"" + w[0] + "\" has no " + type->name);
                                         OpArgument arg = parseArgument(l, op.arg, w, true);
                                         const std::string hook = type->name + "." + op.name;
                                         Engine::guarded(target, hook.c_str(), [&] { op.invoke(*target, arg); });
                                         return 0;
                                     },
                                     [](const Line& l) {
                                         auto w = wordsBetween(l, 3, 4, "call OBJECT TYPE OPERATION [ARG]");
                                         const TypeInfo* type = nullptr;
                                         // The parsed value is thrown away; only the errors
                                         // matter.
                                         parseArgument(l, operationOf(l, w, type).arg, w, false);
                                     }});

    InputScript::addCommand(
        "drag", {4, 4,
                 [](const Line& l, InputScript::Context& ctx) {
                     glm::vec2 from{InputScript::number(l, 0), InputScript::number(l, 1)};
                     glm::vec2 by{InputScript::number(l, 2), InputScript::number(l, 3)};
                     ctx.input.touchDown(kDragFinger, from);
                     for (int i = 1; i <= kDragSteps; ++i) {
                         // Five equal steps: from x = 100 with DX = 50 the touch is at 110, 120,
                         // 130, 140 and 150. The release follows one frame later at that last
                         // point, and the next line one frame after it.
                         glm::vec2 at = from + by * (float(i) / kDragSteps);
                         ctx.input.queueAt(i, [at](InputState& s) { s.touchMove(kDragFinger, at); });
                     }
                     ctx.input.queueAt(kDragSteps + 1, [at = from + by](InputState& s) { s.touchUp(kDragFinger, at); });
                     return kDragSteps + 2;
                 },
                 [](const Line& l) {
                     for (size_t i = 0; i < 4; ++i) InputScript::number(l, i);
                     // Where it ends is a touch position a recording writes down: a number too.
                     if (!std::isfinite(InputScript::number(l, 0) + InputScript::number(l, 2)) ||
                         !std::isfinite(InputScript::number(l, 1) + InputScript::number(l, 3)))
                         InputScript::fail(l, "the drag would end beyond the largest number");
                 }});

    InputScript::addCommand(
        "expect active",
        {2, -1,
         [](const Line& l, InputScript::Context&) {
             auto w = words(l);
             bool want = w[1] == "true";
             bool exists = false, active = false;
             for (SceneObject* o : Scene::objects()) {
                 // Several objects may share the name. One active among them counts as active, so
                 // expecting false passes only when all of them are inactive. Objects awaiting
                 // destruction are ignored, and if none is left the line fails even when it
                 // expects false.
                 if (o->name() != w[0] || o->destroyPending()) continue;
                 exists = true;
                 active = active || o->activeInHierarchy();
             }
             if (!exists)
                 failure(l, "expected \"" + w[0] + "\" to be " + w[1] + ", but there is no object of that name");
             if (active != want)
                 failure(l, "expected \"" + w[0] + "\" to be " + (want ? "active" : "inactive") + ", found it " +
                                (active ? "active" : "inactive"));
             return 0;
         },
         [](const Line& l) {
             auto w = wordsBetween(l, 2, 2, "expect active OBJECT true|false");
             if (w[1] != "true" && w[1] != "false")
                 InputScript::fail(l, "expected true or false, found \"" + w[1] + "\"");
         }});
}

}  // namespace

void addUiScriptCommands() { addCommands(); }

}  // namespace skipper
