// The type registry on its own: what a registered type can make, set and call, and what it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/World.h"

namespace reflecttest {

struct IHeard {
    virtual ~IHeard() = default;
};
// An interface that extends another one. Gauge names only ILoud when it is registered, so the
// registry can reach IHeard only through this step.
struct ILoud : IHeard {};
struct IBright {
    virtual ~IBright() = default;
};

// One byte wide, so access through the registry must go by the real size: storing a 4-byte int at
// the member's address would spill over the bytes after it.
enum class Mode : uint8_t { Slow, Half, Full };

// Not registered as a type of its own; its level is reached as the field "record.level" of Gauge.
struct Record {
    int level = 0;
};

// A behaviour with a field of every kind, operations of every argument kind, and two hooks.
class Gauge : public skipper::Behaviour, public ILoud {
public:
    bool on = false;
    int count = 0;
    float rate = 0;
    std::string label;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::quat turn{1, 0, 0, 0};
    skipper::Color tint;
    skipper::Rect area;
    Mode mode = Mode::Slow;
    skipper::Handle<skipper::SceneObject> target;
    skipper::Handle<Gauge> peer;
    std::vector<int> steps;
    std::vector<Mode> modes;
    Record record;

    // Each operation below leaves its trace here, which tells the test that it ran and with what
    // argument. It is not registered as a field, so the registry does not list it.
    std::string heard;
    void Reset() { heard = "reset"; }
    void SetOn(bool b) { heard = b ? "true" : "false"; }
    void SetCount(int i) { heard = std::to_string(i); }
    void SetRate(float f) { heard = std::to_string(f); }
    void SetLabel(std::string s) { heard = s; }
    // An empty handle is a valid argument and is recorded as "none", so the name is read only from
    // an object that exists.
    void SetTarget(skipper::Handle<skipper::SceneObject> o) { heard = o ? o->name() : "none"; }

    // The bodies are empty because overriding is what counts: these two give the bits HookFrame
    // and HookGui that the test expects in hookMask.
    void onFrame() override {}
    void onGui() override {}
};

// Inherits Gauge's fields and operations and adds an interface of its own.
class BigGauge : public Gauge, public IBright {
public:
    int extra = 0;
};

// The pure virtual function makes it impossible to create, so its factory must be empty although
// nothing in its registration says so.
class Abstract : public skipper::Behaviour {
public:
    virtual void must() = 0;
};

// Could be created, but not without an int, and a factory is called with no arguments; so this
// type must have none either.
class NeedsArgument : public skipper::Behaviour {
public:
    explicit NeedsArgument(int) {}
};

// Has no SKIPPER_TYPE block and is not in registerTypes, so the registry first meets it when a
// test asks for it.
class Unnamed : public skipper::Behaviour {};

}  // namespace reflecttest

SKIPPER_TYPE(reflecttest::IHeard, "ReflectTest::IHeard") { type.interfaceType(); }
SKIPPER_TYPE(reflecttest::ILoud, "ReflectTest::ILoud") { type.interfaceType().interfaces<reflecttest::IHeard>(); }
SKIPPER_TYPE(reflecttest::IBright, "ReflectTest::IBright") { type.interfaceType(); }
SKIPPER_TYPE(reflecttest::Gauge, "ReflectTest::Gauge") {
    using reflecttest::Gauge;
    // Only the direct base and the direct interface are named; the way on to Component and IHeard
    // is followed from their own entries.
    type.base<skipper::Behaviour>().interfaces<reflecttest::ILoud>();
    type.field("on", &Gauge::on).field("count", &Gauge::count).field("rate", &Gauge::rate);
    type.field("label", &Gauge::label).field("v2", &Gauge::v2).field("v3", &Gauge::v3);
    type.field("turn", &Gauge::turn).field("tint", &Gauge::tint).field("area", &Gauge::area);
    // A name belongs to a number by its place in this list, so the order must follow the
    // enumerators: 0 is Slow, 1 is Half, 2 is Full.
    type.field("mode", &Gauge::mode, {"Slow", "Half", "Full"});
    type.field("target", &Gauge::target).field("peer", &Gauge::peer);
    type.field("steps", &Gauge::steps).field("modes", &Gauge::modes, {"Slow", "Half", "Full"});
    // Two member pointers are chained, first to the record inside the gauge and then to level
    // inside the record. The address handed out is that of the inner int, and the dotted text is
    // the name it is found by.
    type.field("record.level", &Gauge::record, &reflecttest::Record::level);
    type.op("Reset", &Gauge::Reset).op("SetOn", &Gauge::SetOn).op("SetCount", &Gauge::SetCount);
    type.op("SetRate", &Gauge::SetRate).op("SetLabel", &Gauge::SetLabel).op("SetTarget", &Gauge::SetTarget);
}
SKIPPER_TYPE(reflecttest::BigGauge, "ReflectTest::BigGauge") {
    type.base<reflecttest::Gauge>().interfaces<reflecttest::IBright>();
    // Lists only the field it adds; what it inherits from Gauge is found through the base.
    type.field("extra", &reflecttest::BigGauge::extra);
}
SKIPPER_TYPE(reflecttest::Abstract, "ReflectTest::Abstract") { type.base<skipper::Behaviour>(); }
SKIPPER_TYPE(reflecttest::NeedsArgument, "ReflectTest::NeedsArgument") { type.base<skipper::Behaviour>(); }

namespace reflecttest {

// The test's own start-up list, as the engine's and the game's are.
void registerTypes() {
    // Runs before each test of the fixture through SetUp, so repeating it must be harmless: a
    // type's fields and operations may not be added a second time.
    skipper::TypeRegistry::addEach<IHeard, ILoud, IBright, Gauge, BigGauge, Abstract, NeedsArgument>();
}

}  // namespace reflecttest

using namespace skipper;
using namespace reflecttest;

namespace {

struct TypeRegistryTest : ::testing::Test {
    void SetUp() override { registerTypes(); }
    test::World world;
};

// A type is found by its scene name and by its C++ type alike; its factory makes that type, and only
// a type that can be made has one; the hooks it overrides are known, so the frame skips the rest.
TEST_F(TypeRegistryTest, FactoriesMakeTheRegisteredTypeAndOnlyWhatCanBeMade) {
    // Held by reference because identity is part of the check: both lookups must give the address
    // of this one entry, not an equal copy.
    const TypeInfo& gauge = TypeRegistry::ensure<Gauge>();
    EXPECT_EQ(TypeRegistry::find("ReflectTest::Gauge"), &gauge);
    EXPECT_EQ(TypeRegistry::find(std::type_index(typeid(Gauge))), &gauge);
    EXPECT_TRUE(gauge.defined);
    EXPECT_TRUE(gauge.isComponent);
    EXPECT_EQ(gauge.hookMask, uint32_t(HookFrame | HookGui));
    EXPECT_EQ(TypeRegistry::ensure<BigGauge>().hookMask, uint32_t(HookFrame | HookGui)) << "inherited hooks count";

    ASSERT_TRUE(gauge.factory);
    std::unique_ptr<Component> made = gauge.factory();
    // This cast and the next together pin the exact type: a Gauge, but not the derived BigGauge.
    ASSERT_NE(dynamic_cast<Gauge*>(made.get()), nullptr);
    EXPECT_EQ(dynamic_cast<BigGauge*>(made.get()), nullptr);
    std::unique_ptr<Component> big = TypeRegistry::find("ReflectTest::BigGauge")->factory();
    EXPECT_NE(dynamic_cast<BigGauge*>(big.get()), nullptr);

    // Counted before registering again, since a second run that appended to the lists would make
    // them longer.
    const size_t fields = gauge.fields.size(), operations = gauge.operations.size();
    registerTypes();
    EXPECT_EQ(gauge.fields.size(), fields) << "registering again changes nothing";
    EXPECT_EQ(gauge.operations.size(), operations);

    EXPECT_FALSE(TypeRegistry::ensure<Abstract>().factory);
    EXPECT_FALSE(TypeRegistry::ensure<NeedsArgument>().factory);
    EXPECT_FALSE(TypeRegistry::ensure<IHeard>().factory);
    EXPECT_TRUE(TypeRegistry::ensure<IHeard>().isInterface);
    EXPECT_FALSE(TypeRegistry::ensure<IHeard>().isComponent);

    // A type met only at run time is known by its C++ name, and never by a scene name.
    const TypeInfo& unnamed = TypeRegistry::ensure<Unnamed>();
    EXPECT_FALSE(unnamed.defined);
    EXPECT_EQ(unnamed.module, "unregistered");
    EXPECT_EQ(unnamed.name, "reflecttest::Unnamed");
    EXPECT_EQ(TypeRegistry::find("reflecttest::Unnamed"), &unnamed);
    EXPECT_TRUE(unnamed.factory) << "it can still be made";

    // The engine's types first, then the game's, then the rest; by name within each.
    const std::vector<const TypeInfo*> all = TypeRegistry::all();
    // A module other than "engine" and "game" falls into group 2, "unregistered" among them.
    auto group = [](const TypeInfo* t) { return t->module == "engine" ? 0 : t->module == "game" ? 1 : 2; };
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front()->module, "engine");
    // Comparing neighbours is enough to prove the grouping of the whole list. Names must be
    // strictly less within a module, so one that stands there twice in a row fails as well.
    for (size_t i = 1; i < all.size(); ++i) {
        const TypeInfo &a = *all[i - 1], &b = *all[i];
        EXPECT_LE(group(&a), group(&b)) << a.name << " (" << a.module << ") before " << b.name << " (" << b.module
                                        << ")";
        if (a.module == b.module) {
            EXPECT_LT(a.name, b.name) << a.module;
        }
    }
    EXPECT_NE(std::find(all.begin(), all.end(), &gauge), all.end());
}

// Each field names its kind and reaches into the instance it is given: the value written through the
// registry is the member's value.
TEST_F(TypeRegistryTest, FieldsReachTheirMembersWithTheirKinds) {
    const TypeInfo& big = TypeRegistry::ensure<BigGauge>();
    BigGauge g;
    struct Case {
        const char* name;
        // For a plain field the two kinds are equal. They differ for arrays: steps is an Array
        // with element Int, modes an Array with element Enum.
        FieldKind kind, element;
        void* member;
    };
    const std::vector<Case> cases = {
        {"on", FieldKind::Bool, FieldKind::Bool, &g.on},
        {"count", FieldKind::Int, FieldKind::Int, &g.count},
        {"rate", FieldKind::Float, FieldKind::Float, &g.rate},
        {"label", FieldKind::String, FieldKind::String, &g.label},
        {"v2", FieldKind::Vec2, FieldKind::Vec2, &g.v2},
        {"v3", FieldKind::Vec3, FieldKind::Vec3, &g.v3},
        {"turn", FieldKind::Quat, FieldKind::Quat, &g.turn},
        {"tint", FieldKind::Color, FieldKind::Color, &g.tint},
        {"area", FieldKind::Rect, FieldKind::Rect, &g.area},
        {"mode", FieldKind::Enum, FieldKind::Enum, &g.mode},
        {"target", FieldKind::ObjectRef, FieldKind::ObjectRef, &g.target},
        {"peer", FieldKind::ComponentRef, FieldKind::ComponentRef, &g.peer},
        {"steps", FieldKind::Array, FieldKind::Int, &g.steps},
        {"modes", FieldKind::Array, FieldKind::Enum, &g.modes},
        {"record.level", FieldKind::Int, FieldKind::Int, &g.record.level},
        {"extra", FieldKind::Int, FieldKind::Int, &g.extra},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldInfo* f = big.findField(c.name);
        ASSERT_NE(f, nullptr) << "found on the type or its base";
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(f->elementKind, c.element);
        // Comparing addresses ties each name to its member, so two int fields registered
        // crosswise, such as count and extra, would be noticed although their kinds agree.
        EXPECT_EQ(f->address(&g), c.member);
    }
    EXPECT_EQ(big.findField("nope"), nullptr);
    EXPECT_EQ(TypeRegistry::ensure<Gauge>().findField("extra"), nullptr) << "a base knows nothing of its subtypes";

    // Base fields first, then the type's own, each once.
    const std::vector<const FieldInfo*> all = big.allFields();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back()->name, "extra");
    EXPECT_EQ(all.back(), big.findField("extra"));
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const FieldInfo* f) { return f->name == "on"; }), 1);

    // Enums by name and as numbers, whatever their size.
    const FieldInfo& mode = *big.findField("mode");
    EXPECT_EQ(mode.enumNames, (std::vector<std::string>{"Slow", "Half", "Full"}));
    mode.enumSet(mode.address(&g), 2);
    EXPECT_EQ(g.mode, Mode::Full);
    EXPECT_EQ(mode.enumGet(mode.address(&g)), 2);

    // Arrays grow, shrink and hand out their elements.
    const FieldInfo& steps = *big.findField("steps");
    // Points to the vector itself and not to its storage, so it stays good when a resize moves the
    // elements. Growing to 3 gives {0, 0, 0}, and writing 9 at index 2 makes that {0, 0, 9}.
    void* v = steps.address(&g);
    steps.arrayResize(v, 3);
    *static_cast<int*>(steps.arrayElement(v, 2)) = 9;
    EXPECT_EQ(g.steps, (std::vector<int>{0, 0, 9}));
    EXPECT_EQ(steps.arraySize(v), 3u);
    const FieldInfo& modes = *big.findField("modes");
    modes.arrayResize(modes.address(&g), 1);
    modes.enumSet(modes.arrayElement(modes.address(&g), 0), 1);
    EXPECT_EQ(g.modes, std::vector<Mode>{Mode::Half});

    // References take only what they can hold: a component reference refuses a target of another type.
    auto holder = SceneObject::create("Holder");
    // A component of the right type and one of a wrong type sit on the same object, so the type
    // alone decides which of them the reference accepts.
    auto other = holder->addComponent<Gauge>();
    auto bystander = holder->addComponent<Unnamed>();
    const FieldInfo& target = *big.findField("target");
    target.handle.set(target.address(&g), holder.get());
    EXPECT_EQ(g.target.get(), holder.get());
    EXPECT_EQ(target.handle.get(target.address(&g)), holder.get());
    const FieldInfo& peer = *big.findField("peer");
    EXPECT_EQ(peer.refType, std::type_index(typeid(Gauge)));
    peer.handle.set(peer.address(&g), other.get());
    EXPECT_EQ(g.peer.get(), other.get());
    EXPECT_TRUE(peer.handle.isSet(peer.address(&g)));
    // peer still holds `other` here, so an empty handle afterwards shows that the refused target
    // cleared it and did not just leave the old one in place.
    peer.handle.set(peer.address(&g), bystander.get());
    EXPECT_FALSE(g.peer) << "not a Gauge: cleared";
}

// Bound operations are found on the type or its bases and take exactly the argument they declare.
TEST_F(TypeRegistryTest, OperationsCallTheirMethodAndRefuseAWrongArgument) {
    const TypeInfo& big = TypeRegistry::ensure<BigGauge>();
    auto object = SceneObject::create("Named");
    struct Case {
        const char* op;
        ArgKind kind;
        OpArgument argument;
        std::string heard;
        // The wrong values include near misses, such as 1 for a bool or 4.0f for an int, so a
        // quiet conversion would be caught.
        OpArgument wrong;
        const char* refusal;
    };
    const std::vector<Case> cases = {
        {"Reset", ArgKind::None, {}, "reset", {}, nullptr},
        {"SetOn", ArgKind::Bool, true, "true", 1, "operation SetOn takes a bool"},
        {"SetCount", ArgKind::Int, 4, "4", 4.0f, "operation SetCount takes an int"},
        {"SetRate", ArgKind::Float, 0.5f, std::to_string(0.5f), 1, "operation SetRate takes a float"},
        {"SetLabel", ArgKind::String, std::string("hello"), "hello", true, "operation SetLabel takes a string"},
        {"SetTarget", ArgKind::Object, object, "Named", std::string("Named"), "operation SetTarget takes an object"},
    };
    BigGauge g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const OperationInfo* op = big.findOperation(c.op);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->arg, c.kind);
        // Emptied before the call, so text left by an earlier operation cannot pass for the result
        // of this one.
        g.heard.clear();
        op->invoke(g, c.argument);
        EXPECT_EQ(g.heard, c.heard);
        // Reset takes no argument and has no refusal to test, so its case ends after the good
        // call.
        if (!c.refusal) continue;
        g.heard.clear();
        try {
            op->invoke(g, c.wrong);
            ADD_FAILURE() << "a wrong argument was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.refusal);
        }
        // The argument must be checked before the method is called; a refusal that came after the
        // call would leave text here.
        EXPECT_EQ(g.heard, "") << "nothing was called";
    }
    EXPECT_EQ(big.findOperation("Nope"), nullptr);
}

// A type is what its bases are and every interface it, its bases and their interfaces declare.
TEST_F(TypeRegistryTest, BasesAndInterfacesMakeWhatATypeIs) {
    const TypeInfo &big = TypeRegistry::ensure<BigGauge>(), &gauge = TypeRegistry::ensure<Gauge>();
    const TypeInfo &loud = TypeRegistry::ensure<ILoud>(), &heard = TypeRegistry::ensure<IHeard>(),
                   &bright = TypeRegistry::ensure<IBright>(), &behaviour = TypeRegistry::ensure<Behaviour>(),
                   &component = TypeRegistry::ensure<Component>();
    EXPECT_EQ(big.base(), &gauge);
    EXPECT_EQ(gauge.base(), &behaviour);
    // BigGauge itself names IBright, Gauge brings ILoud, and ILoud brings IHeard, which gives this
    // order.
    EXPECT_EQ(big.interfaces(), (std::vector<const TypeInfo*>{&bright, &loud, &heard}))
        << "its own first, then its bases', each once, through the interfaces' own";
    EXPECT_EQ(gauge.interfaces(), (std::vector<const TypeInfo*>{&loud, &heard}));

    struct Case {
        const TypeInfo *type, *other;
        bool is;
    };
    // Some pairs are asked in both directions, because the relation runs one way: BigGauge is a
    // Gauge and ILoud is an IHeard, but neither holds in reverse.
    const std::vector<Case> cases = {
        {&big, &big, true},     {&big, &gauge, true},  {&big, &behaviour, true}, {&big, &component, true},
        {&big, &bright, true},  {&big, &heard, true},  {&gauge, &big, false},    {&gauge, &bright, false},
        {&gauge, &heard, true}, {&loud, &heard, true}, {&heard, &loud, false},   {&behaviour, &gauge, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type->isA(*c.other), c.is) << c.type->name << " is a " << c.other->name;

    // By C++ type, as a reference field asks: registered types as above, any other only itself.
    struct NeverRegistered {};
    EXPECT_TRUE(big.isA(std::type_index(typeid(IHeard))));
    EXPECT_FALSE(big.isA(std::type_index(typeid(NeverRegistered))));
    EXPECT_FALSE(gauge.isA(std::type_index(typeid(BigGauge))));
}

}  // namespace
