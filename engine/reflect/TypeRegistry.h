#pragma once
// The type registry: every component type (engine and game) is described once, next to its class,
// with its scene-file name, factory, base, interfaces, fields and bindable operations:
//
//   SKIPPER_TYPE(Brev::GameManager, "Brev::GameManager") {
//       type.base<skipper::Behaviour>();
//       type.field("popupWin", &Brev::GameManager::popupWin);
//       type.op("Win", &Brev::GameManager::Win);
//   }
//
// and registered by its layer's start-up list: TypeRegistry::add<Brev::GameManager>() (see
// registerGame, registerEngine). Nothing registers itself before main.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Rect.h"

#ifndef SKIPPER_MODULE_NAME
#define SKIPPER_MODULE_NAME "game"
#endif

namespace skipper {

class Component;
class Behaviour;
class Collider;
class SceneObject;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Quat,
    Color,
    Rect,
    Enum,
    ObjectRef,
    ComponentRef,
    Custom,
    Array
};

// Which hooks a behaviour type overrides; the frame only walks behaviours that have the hook.
// HookTrigger: any of the trigger hooks; a contact or trigger is only told to behaviours that listen.
enum HookBits : uint32_t {
    HookFrame = 1,
    HookPhysicsStep = 2,
    HookLateFrame = 4,
    HookGui = 8,
    HookTrigger = 16,
    HookContact = 32
};

// The handle of a reference field (or of an element of one), whatever its target type.
struct HandleAccess {
    Object* (*get)(const void* handle) = nullptr;
    // Points the handle at `target`; null, or a target that is not of the field's type, clears it.
    void (*set)(void* handle, Object* target) = nullptr;
    bool (*isSet)(const void* handle) = nullptr;
    void (*setLabel)(void* handle, std::string_view description) = nullptr;
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;    // for arrays
    std::type_index valueType = typeid(void);  // the field's C++ type (element type for arrays)
    std::string refTypeName;                   // component references: the target's C++ type for lookup
    std::type_index refType = typeid(void);
    std::vector<std::string> enumNames;  // enum value i is named enumNames[i]
    // Enums (or arrays of them): the value as an int, whatever the enum's size.
    std::function<int(const void*)> enumGet;
    std::function<void(void*, int)> enumSet;
    std::function<void*(void*)> address;  // the field inside an instance
    HandleAccess handle;                  // object and component references (or arrays of them)
    // Arrays (std::vector) only.
    std::function<size_t(void*)> arraySize;
    std::function<void(void*, size_t)> arrayResize;
    std::function<void*(void*, size_t)> arrayElement;
};

enum class ArgKind { None, Bool, Int, Float, String, Object };
using OpArgument = std::variant<std::monostate, bool, int, float, std::string, Handle<SceneObject>>;

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArgument&)> invoke;
};

struct TypeInfo {
    std::string name;
    std::string module;  // registration group: "engine", then "game"
    std::type_index cpp = typeid(void);
    std::type_index baseCpp = typeid(void);
    std::vector<std::type_index> declaredInterfaces;
    bool isInterface = false;
    bool isComponent = false;
    bool defined = false;  // registered from its SKIPPER_TYPE, not only met at run time
    uint32_t hookMask = 0;
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;  // own fields; base fields are found through base()
    std::vector<OperationInfo> operations;

    const TypeInfo* base() const;
    // Every interface the type implements, through its interfaces and its bases; stable order.
    std::vector<const TypeInfo*> interfaces() const;
    bool isA(const TypeInfo& other) const;
    // The same for a C++ type, e.g. a reference field's target; an unregistered one only matches itself.
    bool isA(std::type_index other) const;
    const FieldInfo* findField(std::string_view fieldName) const;
    const OperationInfo* findOperation(std::string_view opName) const;
    // Own and inherited fields, base first.
    std::vector<const FieldInfo*> allFields() const;
};

template <class T>
class TypeBuilder;

class TypeRegistry {
public:
    template <class T>
    static TypeInfo& ensure();
    // Registers T as its SKIPPER_TYPE describes it; once, a second call changes nothing.
    template <class T>
    static void add();
    template <class... T>
    static void addEach() {
        (add<T>(), ...);
    }
    template <class T>
    static void define(const char* name, const char* module, void (*describe)(TypeBuilder<T>&));

    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index cpp);
    // Every known type, grouped by module (engine first, then game), by name within a module.
    static std::vector<const TypeInfo*> all();

private:
    static TypeInfo& entry(std::type_index cpp, const char* mangled);
    static void rename(TypeInfo& t, const char* name);
};

// How a C++ field type maps to a field kind; extend by specialising (pictures, clips, events...).
template <class T, class = void>
struct FieldTraits {
    static constexpr FieldKind kind = std::is_enum_v<T> ? FieldKind::Enum : FieldKind::Custom;
};
template <>
struct FieldTraits<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
};
template <>
struct FieldTraits<int> {
    static constexpr FieldKind kind = FieldKind::Int;
};
template <>
struct FieldTraits<float> {
    static constexpr FieldKind kind = FieldKind::Float;
};
template <>
struct FieldTraits<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
};
template <>
struct FieldTraits<glm::vec2> {
    static constexpr FieldKind kind = FieldKind::Vec2;
};
template <>
struct FieldTraits<glm::vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
};
template <>
struct FieldTraits<glm::quat> {
    static constexpr FieldKind kind = FieldKind::Quat;
};
template <>
struct FieldTraits<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
};
template <>
struct FieldTraits<Rect> {
    static constexpr FieldKind kind = FieldKind::Rect;
};
template <>
struct FieldTraits<Handle<SceneObject>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
};
template <class C>
struct FieldTraits<Handle<C>, std::enable_if_t<!std::is_same_v<C, SceneObject>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
};
template <class E>
struct FieldTraits<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::Array;
};

namespace detail {
template <class T>
constexpr uint32_t hookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        using Plain = void (Behaviour::*)();
        uint32_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::onFrame), Plain>) m |= HookFrame;
        if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), Plain>) m |= HookPhysicsStep;
        if constexpr (!std::is_same_v<decltype(&T::onLateFrame), Plain>) m |= HookLateFrame;
        if constexpr (!std::is_same_v<decltype(&T::onGui), Plain>) m |= HookGui;
        using Touch = void (Behaviour::*)(Collider&);
        if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), Touch> ||
                      !std::is_same_v<decltype(&T::onTriggerStay), Touch> ||
                      !std::is_same_v<decltype(&T::onTriggerExit), Touch>)
            m |= HookTrigger;
        if constexpr (!std::is_same_v<decltype(&T::onContact), Touch>) m |= HookContact;
        return m;
    }
}

template <class V>
void describeValue(FieldInfo& f) {
    f.valueType = typeid(V);
    if constexpr (std::is_enum_v<V>) {
        f.enumGet = [](const void* v) { return int(*static_cast<const V*>(v)); };
        f.enumSet = [](void* v, int i) { *static_cast<V*>(v) = V(i); };
    }
    if constexpr (FieldTraits<V>::kind == FieldKind::ComponentRef || FieldTraits<V>::kind == FieldKind::ObjectRef) {
        using Target = std::remove_pointer_t<decltype(std::declval<V>().get())>;
        if constexpr (FieldTraits<V>::kind == FieldKind::ComponentRef) f.refType = typeid(Target);
        f.handle.get = [](const void* h) -> Object* { return static_cast<const V*>(h)->get(); };
        f.handle.set = [](void* h, Object* target) { *static_cast<V*>(h) = V(dynamic_cast<Target*>(target)); };
        f.handle.isSet = [](const void* h) { return static_cast<const V*>(h)->isSet(); };
        f.handle.setLabel = [](void* h, std::string_view d) { static_cast<V*>(h)->setLabel(d); };
    }
}

template <class T>
OpArgument toArgument(T v) {
    if constexpr (std::is_same_v<T, bool>)
        return OpArgument(v);
    else if constexpr (std::is_integral_v<T>)
        return OpArgument(int(v));
    else
        return OpArgument(v);
}

template <class A>
constexpr ArgKind argKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, Handle<SceneObject>>)
        return ArgKind::Object;
    else
        static_assert(sizeof(D) == 0, "bindable operations take no argument or one bool, int, float, string or object");
}

[[noreturn]] void throwArgumentMismatch(const std::string& op, ArgKind wanted);
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeRegistry::ensure<B>();
        info_.baseCpp = typeid(B);
        return *this;
    }
    template <class... I>
    TypeBuilder& interfaces() {
        (TypeRegistry::ensure<I>(), ...);
        (info_.declaredInterfaces.push_back(typeid(I)), ...);
        return *this;
    }
    TypeBuilder& interfaceType() {
        info_.isInterface = true;
        return *this;
    }

    template <class V>
    TypeBuilder& field(const char* name, V T::*member, std::vector<std::string> enumNames = {}) {
        return addField<V>(
            name, [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }, std::move(enumNames));
    }
    // A member of a plain record the type holds, under its own name ("playerInfo.LevelMax"), so a
    // scene sets the record's values one by one.
    template <class R, class V>
    TypeBuilder& field(const char* name, R T::*record, V R::*member, std::vector<std::string> enumNames = {}) {
        return addField<V>(
            name, [record, member](void* self) -> void* { return &((static_cast<T*>(self)->*record).*member); },
            std::move(enumNames));
    }

    TypeBuilder& op(const char* name, void (T::*fn)()) {
        info_.operations.push_back({name, ArgKind::None, [fn, n = std::string(name)](Component& c, const OpArgument&) {
                                        (static_cast<T&>(c).*fn)();
                                    }});
        return *this;
    }
    template <class A>
    TypeBuilder& op(const char* name, void (T::*fn)(A)) {
        constexpr ArgKind kind = detail::argKindOf<A>();
        using D = std::decay_t<A>;
        info_.operations.push_back({name, kind, [fn, n = std::string(name)](Component& c, const OpArgument& a) {
                                        const D* v = std::get_if<D>(&a);
                                        if (!v) detail::throwArgumentMismatch(n, kind);
                                        (static_cast<T&>(c).*fn)(*v);
                                    }});
        return *this;
    }

private:
    template <class V>
    TypeBuilder& addField(const char* name, std::function<void*(void*)> address, std::vector<std::string> enumNames) {
        FieldInfo f;
        f.name = name;
        f.kind = FieldTraits<V>::kind;
        f.enumNames = std::move(enumNames);
        f.address = std::move(address);
        if constexpr (FieldTraits<V>::kind == FieldKind::Array) {
            using E = typename V::value_type;
            f.elementKind = FieldTraits<E>::kind;
            detail::describeValue<E>(f);
            f.arraySize = [](void* v) { return static_cast<V*>(v)->size(); };
            f.arrayResize = [](void* v, size_t n) { static_cast<V*>(v)->resize(n); };
            f.arrayElement = [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
        } else {
            f.elementKind = f.kind;
            detail::describeValue<V>(f);
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::ensure() {
    static TypeInfo* cached = nullptr;
    if (cached) return *cached;
    TypeInfo& t = entry(typeid(T), typeid(T).name());
    if constexpr (std::is_base_of_v<Component, T>) {
        t.isComponent = true;
        t.hookMask = detail::hookMaskOf<T>();
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.factory = [] { return std::unique_ptr<Component>(new T()); };
    }
    cached = &t;
    return t;
}

template <class T>
void TypeRegistry::define(const char* name, const char* module, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& t = ensure<T>();
    if (t.defined) return;  // several engines in one process register the same list
    rename(t, name);
    t.module = module;
    t.defined = true;
    if constexpr (std::is_abstract_v<T> && !std::is_base_of_v<Component, T>) t.isInterface = true;
    TypeBuilder<T> b(t);
    describe(b);
}

}  // namespace skipper

#define SKIPPER_CONCAT_(a, b) a##b
#define SKIPPER_CONCAT(a, b) SKIPPER_CONCAT_(a, b)
// Written at file scope outside any namespace: defines TypeRegistry::add<T>() for the start-up list.
#define SKIPPER_TYPE(T, NAME)                                                              \
    static void SKIPPER_CONCAT(skipperDescribe_, __LINE__)(::skipper::TypeBuilder<T>&);    \
    template <>                                                                            \
    void skipper::TypeRegistry::add<T>() {                                                 \
        define<T>(NAME, SKIPPER_MODULE_NAME, &SKIPPER_CONCAT(skipperDescribe_, __LINE__)); \
    }                                                                                      \
    static void SKIPPER_CONCAT(skipperDescribe_, __LINE__)([[maybe_unused]] ::skipper::TypeBuilder<T> & type)
