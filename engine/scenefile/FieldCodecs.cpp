/*
 * Converts field values to and from the JSON of scene files through untyped pointers.
 * FieldCodecs::read and write pick an entry of kCodecs by field kind, and the array codec calls
 * back into them for its elements. One read path serves both checking and storing: while checking,
 * the output pointer is null, so the value is tested but not kept. Writing gives no value when a
 * custom type has no registered codec, and an array passes that result on.
 */
#include "engine/scenefile/FieldCodecs.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/SceneCodecs.h"
#include "engine/scenefile/SceneValueError.h"

namespace skipper {

using nlohmann::json;

namespace {

// One read: the field, where its value is, and whether to store it.
struct Read {
    const FieldInfo& f;
    FieldReadContext& ctx;
    void* out;  // null while checking
    // Where the value sits; the array codec appends "/" and the index for an element. ArrayCodec
    // puts it in its faults and labelIfElement looks labels up by it.
    const std::string& path;

    template <class T>
    void store(T value) const {
        // The cast is unchecked: T must be exactly the C++ type of the field behind out.
        if (out) *static_cast<T*>(out) = std::move(value);
    }
};
using Written = std::optional<json>;

// A plain value: T as the JSON library has it, with its form named in errors.
template <class T, bool (json::*Is)() const noexcept, const char* Form>
struct PlainCodec {
    static void read(const Read& r, const json& j) {
        // Tested first because the JSON library's get throws its own exception type on a mismatch,
        // which a handler for SceneValueError would not catch.
        if (!(j.*Is)()) wrongKind(Form, j);
        r.store(j.get<T>());
    }
    static Written write(const FieldInfo&, const void* v, SceneWriteContext&) {
        return json(*static_cast<const T*>(v));
    }
};
// A string literal cannot be a template argument, so each form text is a named array.
constexpr char kBoolForm[] = "true or false";
constexpr char kStringForm[] = "a string";
using BoolCodec = PlainCodec<bool, &json::is_boolean, kBoolForm>;
using StringCodec = PlainCodec<std::string, &json::is_string, kStringForm>;

struct IntCodec {
    static void read(const Read& r, const json& j) {
        // The JSON library parses 3.0 as a floating-point number, so it is refused here although
        // its value is whole.
        if (!j.is_number_integer()) wrongKind("a whole number", j);
        r.store(int(wholeValue(j, INT_MIN, INT_MAX)));
    }
    static Written write(const FieldInfo&, const void* v, SceneWriteContext&) {
        return json(*static_cast<const int*>(v));
    }
};

struct FloatCodec {
    static void read(const Read& r, const json& j) {
        if (!j.is_number()) wrongKind("a number", j);
        r.store(floatValue(j));  // checked while checking too, so the error has its place
    }
    static Written write(const FieldInfo&, const void* v, SceneWriteContext&) {
        return FieldCodecs::number(*static_cast<const float*>(v));
    }
};

struct Vec2Codec {
    static void read(const Read& r, const json& j) {
        auto v = numberList(j, 2, "[x, y]");
        r.store(glm::vec2{v[0], v[1]});
    }
    static Written write(const FieldInfo&, const void* v, SceneWriteContext&) {
        auto& a = *static_cast<const glm::vec2*>(v);
        return FieldCodecs::numbers({a.x, a.y});
    }
};

struct Vec3Codec {
    static void read(const Read& r, const json& j) {
        auto v = numberList(j, 3, "[x, y, z]");
        r.store(glm::vec3{v[0], v[1], v[2]});
    }
    static Written write(const FieldInfo&, const void* v, SceneWriteContext&) {
        auto& a = *static_cast<const glm::vec3*>(v);
        return FieldCodecs::numbers({a.x, a.y, a.z});
    }
};

// Euler degrees in files, quaternions in fields.
struct QuatCodec {
    static void read(const Read& r, const json& j) {
        auto v = numberList(j, 3, "Euler angles in degrees [x, y, z]");
        // Several sets of Euler angles describe the same rotation, so a scene written back may
        // show other angles than the ones it was read from.
        r.store(Transform::quatFromEuler({v[0], v[1], v[2]}));
    }
    static Written write(const FieldInfo&, const void* v, SceneWriteContext&) {
        glm::vec3 e = Transform::eulerFromQuat(*static_cast<const glm::quat*>(v));
        return FieldCodecs::numbers({e.x, e.y, e.z});
    }
};

struct ColorCodec {
    static void read(const Read& r, const json& j) {
        // Both allowed lengths are tested here because numberList takes a single expected count;
        // it is then given the actual one.
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) wrongKind("a color [r, g, b, a]", j);
        auto v = numberList(j, j.size(), "a color [r, g, b, a]");
        // [1, 0.5, 0] becomes an opaque color with alpha 1. Writing puts out four numbers in
        // either case.
        r.store(Color{v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f});
    }
    static Written write(const FieldInfo&, const void* v, SceneWriteContext&) {
        auto& c = *static_cast<const Color*>(v);
        return FieldCodecs::numbers({c.r, c.g, c.b, c.a});
    }
};

struct RectCodec {
    static void read(const Read& r, const json& j) {
        auto v = numberList(j, 4, "a rectangle [x, y, width, height]");
        r.store(Rect{v[0], v[1], v[2], v[3]});
    }
    static Written write(const FieldInfo&, const void* v, SceneWriteContext&) {
        auto& a = *static_cast<const Rect*>(v);
        return FieldCodecs::numbers({a.x, a.y, a.width, a.height});
    }
};

// Enums by name when the registry names them, else by number.
struct EnumCodec {
    static void read(const Read& r, const json& j) {
        // Stays -1 until a name matches, so a value that is no string and a name that is unknown
        // end in the same error, which lists the choices.
        int index = -1;
        if (r.f.enumNames.empty()) {
            if (!j.is_number_integer()) wrongKind("a whole number", j);
            // Without names the number itself is the index, with 0 as the lowest allowed.
            index = int(wholeValue(j, 0, INT_MAX));
        } else {
            if (j.is_string())
                for (size_t i = 0; i < r.f.enumNames.size(); ++i)
                    if (r.f.enumNames[i] == j.get<std::string>()) index = int(i);
            if (index < 0) {
                std::string names;
                for (auto& n : r.f.enumNames) names += (names.empty() ? "" : ", ") + n;
                throw SceneValueError("expected one of " + names + ", found " + shownValue(j));
            }
        }
        // The enum's C++ type is not known here, so the field's own setter writes the index
        // instead of store.
        if (r.out && r.f.enumSet) r.f.enumSet(r.out, index);
    }
    static Written write(const FieldInfo& f, const void* v, SceneWriteContext&) {
        int i = f.enumGet ? f.enumGet(v) : 0;
        if (i >= 0 && size_t(i) < f.enumNames.size()) return json(f.enumNames[size_t(i)]);
        return json(i);
    }
};

// An unset element of an array keeps a label naming the field and the element.
void labelIfElement(const Read& r) {
    // Nothing to label while checking. When storing, a label is set only if the context has one
    // for this path.
    if (!r.out) return;
    if (auto label = r.ctx.elementLabel(r.path)) r.f.handle.setLabel(r.out, *label);
}

struct ObjectRefCodec {
    static void read(const Read& r, const json& j) {
        // Looked up before the null test and in the checking pass too, so a fault the lookup
        // raises shows before anything is stored.
        Handle<SceneObject> h = r.ctx.object(j);
        if (j.is_null()) return labelIfElement(r);
        if (r.out) r.f.handle.set(r.out, h.get());
    }
    static Written write(const FieldInfo& f, const void* v, SceneWriteContext& ctx) {
        // The handle yields a base pointer; the cast gives null for an empty handle, and idOf then
        // receives an empty one.
        return ctx.idOf(Handle<SceneObject>(dynamic_cast<SceneObject*>(f.handle.get(v))));
    }
};

std::string refTypeName(std::type_index ref) {
    // Errors show the registered name where there is one, else a readable form of the C++ type
    // name.
    if (const TypeInfo* t = TypeRegistry::find(ref)) return t->name;
    return detail::prettyTypeName(ref.name());
}

// An id (the object's first component of the field's type) or {"object": id, "component": "Type"}.
struct ComponentRefCodec {
    static void read(const Read& r, const json& j) {
        if (j.is_null()) return labelIfElement(r);
        // The value itself is taken as the id unless the object form below replaces it. pred and
        // wantedName start from the field's type and are narrowed along with it.
        json id = j;
        std::function<bool(const TypeInfo&)> pred = [&](const TypeInfo& t) { return t.isA(r.f.refType); };
        std::string wantedName = refTypeName(r.f.refType);
        if (j.is_object()) {
            for (auto& [k, v] : j.items())
                if (k != "object" && k != "component")
                    throw SceneValueError("unknown key `" + k + "` in a component reference");
            if (!j.contains("object") || !j.contains("component") || !j["component"].is_string())
                wrongKind("{\"object\": id, \"component\": \"Type\"}", j);
            id = j["object"];
            const TypeInfo& named = r.ctx.componentType(j["component"].get<std::string>());
            if (!named.isA(r.f.refType)) throw SceneValueError(named.name + " is not a " + wantedName);
            // For a Behaviour field, "component": "Wake" passes the test above because Wake
            // derives from Behaviour; from here on only a Wake or a type derived from it matches.
            // The reference to named is used only within this call.
            pred = [&named](const TypeInfo& t) { return t.isA(named); };
            wantedName = named.name;
        } else if (!j.is_number() && !j.is_string()) {
            wrongKind("an object id, {\"object\": id, \"component\": \"Type\"} or null", j);
        }
        // The context answers this in both passes. The object itself is asked for only when
        // storing, further down.
        if (!r.ctx.objectHasMatching(id, pred))
            throw SceneValueError("object " +
                                  (id.is_string()           ? id.get<std::string>()
                                   : id.is_number_integer() ? std::to_string(id.get<long long>())
                                                            : shownValue(id)) +
                                  " has no " + wantedName);
        if (!r.out) return;
        Handle<SceneObject> o = r.ctx.object(id);
        // Uses the same predicate as the check above, so both look for the same kind of component.
        r.f.handle.set(r.out, FieldCodecs::firstComponent(*o, pred));
    }
    static Written write(const FieldInfo& f, const void* v, SceneWriteContext& ctx) {
        auto* c = dynamic_cast<Component*>(f.handle.get(v));
        // A component waiting to be destroyed counts as gone and is written as null.
        if (!c || c->destroyPending()) return json(nullptr);
        json id = ctx.idOf(c->object());
        // An owner the context has no id for makes the whole reference null. Otherwise the order
        // of components decides the form: a Behaviour field pointing at a Wake on object 7 is
        // written as 7 if the Wake is the first live Behaviour there, and with its component name
        // if another comes before it.
        if (id.is_null()) return id;
        // The bare id reads back as the object's first component of the field's type.
        for (auto& other : c->owner().components())
            if (!other->destroyPending() && other->typeInfo().isA(f.refType))
                return other.get() == c ? id : json{{"object", id}, {"component", c->typeInfo().name}};
        return json{{"object", id}, {"component", c->typeInfo().name}};
    }
};

// Pictures, clips, meshes, events...: the codec its module registered for the C++ type.
struct CustomCodec {
    static void read(const Read& r, const json& j) {
        const SceneCodecs::Codec* codec = SceneCodecs::find(r.f.valueType);
        if (!codec)
            throw SceneValueError("scene files cannot read values of type " +
                                  std::string(detail::prettyTypeName(r.f.valueType.name())) + " (no codec registered)");
        // out is null while checking here as well, so every registered decoder must accept a null
        // target and still test the value.
        codec->decode(j, r.ctx, r.out);
    }
    static Written write(const FieldInfo& f, const void* v, SceneWriteContext& ctx) {
        const SceneCodecs::Codec* codec = SceneCodecs::find(f.valueType);
        // No value rather than an error: the caller decides what to do with a field that cannot be
        // written.
        if (!codec) return std::nullopt;
        return codec->encode(v, ctx);
    }
};

struct ArrayCodec {
    static void read(const Read& r, const json& j) {
        if (!j.is_array()) wrongKind("an array", j);
        // Resized once, before a pointer to an element is taken, since resizing may move the
        // elements.
        if (r.out) r.f.arrayResize(r.out, j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string at = r.path + "/" + std::to_string(i);
            try {
                // The array's own FieldInfo goes along with elementKind, so enumNames, refType,
                // valueType and the handle in it must describe the element.
                FieldCodecs::read(r.f, r.f.elementKind, j[i], r.ctx, r.out ? r.f.arrayElement(r.out, i) : nullptr, at);
            } catch (const SceneValueError& e) {
                // Gives the element's own path and counts from 0: a bad third value reads "element
                // 2: ...".
                throw FieldValueFault{at, "element " + std::to_string(i) + ": " + e.what()};
            }
        }
    }
    static Written write(const FieldInfo& f, const void* v, SceneWriteContext& ctx) {
        // Tested before the loop so that an empty array of a type without a codec also gives no
        // value, not an empty list.
        if (f.elementKind == FieldKind::Custom && !SceneCodecs::find(f.valueType)) return std::nullopt;
        json a = json::array();
        // The array accessors take a non-const pointer; here they only read.
        void* arr = const_cast<void*>(v);
        for (size_t i = 0, n = f.arraySize(arr); i < n; ++i) {
            Written e = FieldCodecs::write(f, f.elementKind, f.arrayElement(arr, i), ctx);
            // One element that cannot be written gives up the whole array, as leaving it out would
            // shift the indices after it.
            if (!e) return std::nullopt;
            a.push_back(std::move(*e));
        }
        return a;
    }
};

// A pair of plain function pointers, so the table below can be a compile-time constant and
// choosing a codec is one array index.
struct Codec {
    void (*read)(const Read&, const json&);
    Written (*write)(const FieldInfo&, const void*, SceneWriteContext&);
};
template <class C>
constexpr Codec codecOf() {
    return {&C::read, &C::write};
}

// In the order of FieldKind.
constexpr Codec kCodecs[] = {
    codecOf<BoolCodec>(),   codecOf<IntCodec>(),   codecOf<FloatCodec>(),     codecOf<StringCodec>(),
    codecOf<Vec2Codec>(),   codecOf<Vec3Codec>(),  codecOf<QuatCodec>(),      codecOf<ColorCodec>(),
    codecOf<RectCodec>(),   codecOf<EnumCodec>(),  codecOf<ObjectRefCodec>(), codecOf<ComponentRefCodec>(),
    codecOf<CustomCodec>(), codecOf<ArrayCodec>(),
};
// Checks the number of entries only, and relies on Array being the last kind. A new kind needs its
// codec at the same position as in the enum, since a swapped pair would still compile.
static_assert(std::size(kCodecs) == size_t(FieldKind::Array) + 1, "one codec per field kind");

}  // namespace

void FieldCodecs::read(const FieldInfo& f, FieldKind kind, const json& j, FieldReadContext& ctx, void* out,
                       const std::string& path) {
    // The one place that turns checking into a null output, so the codecs need not ask the
    // context. kind is passed apart from f because array elements are read with the array's
    // FieldInfo.
    kCodecs[size_t(kind)].read(Read{f, ctx, ctx.checking() ? nullptr : out, path}, j);
}

std::optional<json> FieldCodecs::write(const FieldInfo& f, FieldKind kind, const void* value, SceneWriteContext& ctx) {
    return kCodecs[size_t(kind)].write(f, value, ctx);
}

json FieldCodecs::numbers(std::initializer_list<float> v) {
    json a = json::array();
    // number throws for NaN or infinity, so one bad component stops the whole list from being
    // written.
    for (float f : v) a.push_back(number(f));
    return a;
}

// A bare object id in a scene file means the component this finds, so changing the search order
// would change what existing files refer to. Components waiting to be destroyed are skipped.
Component* FieldCodecs::firstComponent(SceneObject& o, const std::function<bool(const TypeInfo&)>& pred) {
    for (auto& c : o.components())
        if (!c->destroyPending() && pred(c->typeInfo())) return c.get();
    return nullptr;
}

json FieldCodecs::number(float v) {
    // JSON has no NaN or infinity: a file holding null there would not load again.
    if (!std::isfinite(v)) throw SceneValueError("cannot write the number " + std::to_string(v) + " (not finite)");
    // Room to spare: the longest shortest-form float, such as -1.17549435e-38, takes 15
    // characters.
    char buf[32];
#ifdef __EMSCRIPTEN__
    // The browser's C++ library has no to_chars for floating point: the fewest digits that read back as v.
    for (int digits = 1; digits <= 9; ++digits) {
        // Nine significant digits tell any two floats apart, so the loop ends with text that reads
        // back exactly; 0.1 is already found at one digit.
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
#else
    // Without a precision, to_chars gives the shortest text that reads back as the same float. It
    // adds no terminator, which strtod below needs.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    *r.ptr = 0;
#endif
    // Read back as a double from the short text: 0.1f is then stored as 0.1, where widening the
    // float directly would give 0.10000000149011612.
    double d = std::strtod(buf, nullptr);
    // Whole values below a billion are stored as integers, so 40.0f appears as 40 and not 40.0;
    // negative zero becomes 0. FloatCodec takes either form when reading.
    if (d == std::floor(d) && std::fabs(d) < 1e9) return (long long)d;
    return d;
}

}  // namespace skipper
