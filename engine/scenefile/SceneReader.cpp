/*
 * Turns scene text or an already parsed document into a checked ScenePlan, and a plan into live
 * objects. The entry points that make plans fill in the document and its first source, then run a
 * SceneChecker over them through addDocument and finish; parseFile alone goes through the plan
 * cache. build trusts the indices and types in the plan and works in passes over all objects:
 * create, set parents, add components, read fields, set active states. The passes share the index
 * order of plan.objects.
 */
#include "engine/scenefile/SceneReader.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scenefile/FieldCodecs.h"
#include "engine/scenefile/PlanReadContext.h"
#include "engine/scenefile/SceneChecker.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/ScenePlanCache.h"
#include "engine/scenefile/SceneText.h"

namespace skipper {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The folders a file's includes and prefabs may come from: its own, then the scene search path.
std::vector<fs::path> rootsFor(const fs::path& file) {
    // A bare file name such as "level.json" has an empty parent path, so "." stands in for its
    // folder.
    std::vector<fs::path> roots{file.parent_path().empty() ? fs::path(".") : file.parent_path()};
    for (auto& d : SceneFile::searchPath()) roots.push_back(d);
    return roots;
}

// `fromFile`: the text was read from `file` just now.
std::shared_ptr<const ScenePlan> parseWithin(const std::string& text, const std::string& source, const fs::path& file,
                                             const fs::path& canonical, bool fromFile) {
    auto plan = std::make_shared<ScenePlan>();
    // The document lives behind a unique_ptr, so the pointers that plan values hold into it stay
    // good when `docs` grows.
    plan->docs.push_back(std::make_unique<json>(SceneText::parse(text, source)));
    // This source must come first: build names its errors after sources.at(0).
    plan->sources.push_back({source, JsonLines(text), fromFile, text.size(), ScenePlanCache::hashOf(text)});
    SceneChecker checker(*plan, rootsFor(file));
    std::vector<fs::path> open{canonical};
    checker.addDocument(*plan->docs[0], 0, file.parent_path(), open);
    checker.finish();
    return plan;
}

}  // namespace

std::shared_ptr<const ScenePlan> SceneReader::parseFile(const fs::path& path) {
    // A file read before, unchanged, is not read and checked again.
    const fs::path canonical = SceneChecker::canonical(path);
    // The folders are part of the cache key, since a changed search path can lead the same file to
    // other includes and prefabs.
    std::vector<fs::path> roots;
    for (const fs::path& r : rootsFor(path)) roots.push_back(SceneChecker::canonical(r));
    if (auto plan = ScenePlanCache::find(canonical, roots)) return plan;
    // A throw from reading or checking leaves before keep, so a failed file is tried afresh next
    // time.
    auto plan = parseWithin(SceneText::read(path), path.string(), path, canonical, true);
    ScenePlanCache::keep(canonical, roots, plan);
    return plan;
}

std::shared_ptr<const ScenePlan> SceneReader::parse(const std::string& text, const std::string& source) {
    return parseWithin(text, source, fs::path(source), SceneChecker::canonical(source), false);
}

std::shared_ptr<const ScenePlan> SceneReader::check(json doc, std::string source, JsonLines lines,
                                                    std::map<long long, Handle<SceneObject>> externals) {
    auto plan = std::make_shared<ScenePlan>();
    plan->docs.push_back(std::make_unique<json>(std::move(doc)));
    // Size and hash stay 0 and `file` stays false, which marks the source as not read from disk.
    plan->sources.push_back({std::move(source), std::move(lines)});
    plan->externals = std::move(externals);
    // The document has no folder of its own, so the checker gets no folders to search and an empty
    // list of open files.
    SceneChecker checker(*plan, {});
    std::vector<fs::path> open;
    checker.addDocument(*plan->docs[0], 0, {}, open);
    checker.finish();
    return plan;
}

std::vector<Handle<SceneObject>> SceneReader::build(const ScenePlan& plan, Handle<SceneObject> parent) {
    std::vector<Handle<SceneObject>> built, roots;
    // From here each way out of the function, by return or through a handler below, has to end the
    // batch once.
    Engine::beginBatch();
    try {
        // One handle is added per planned object, in order, so built[i] belongs to plan.objects[i]
        // in the later loops.
        for (auto& o : plan.objects) {
            auto h = SceneObject::create(o.name);
            h->setTag(o.tag);
            h->transform().setLocalPosition(o.position);
            h->transform().setLocalEulerAngles(o.rotation);
            h->transform().setLocalScale(o.scale);
            built.push_back(h);
        }
        for (size_t i = 0; i < plan.objects.size(); ++i) {
            // A separate pass, so a parent may stand after its child in the plan. Only objects
            // without a planned parent are returned as roots and moved under `parent`.
            if (auto p = plan.objects[i].parentIndex)
                built[i]->setParent(built[*p], false);
            else {
                if (parent) built[i]->setParent(parent, false);
                roots.push_back(built[i]);
            }
        }
        // Every component first, so references between them find their targets.
        std::vector<std::vector<Component*>> comps(plan.objects.size());
        for (size_t i = 0; i < plan.objects.size(); ++i) {
            for (auto& c : plan.objects[i].components) {
                Component* comp = built[i]->addComponent(*c.type);
                // The flag applies to a Behaviour only; for other components the planned value is
                // not used.
                if (auto* b = dynamic_cast<Behaviour*>(comp)) b->setEnabled(c.enabled);
                comps[i].push_back(comp);
            }
        }
        PlanReadContext reader(plan, &built);
        for (size_t i = 0; i < plan.objects.size(); ++i) {
            for (size_t c = 0; c < comps[i].size(); ++c) {
                Component* comp = comps[i][c];
                for (auto& v : plan.objects[i].components[c].values) {
                    const FieldInfo& f = *v.field;
                    // One reader serves all values, so it is told the place before each read. The
                    // space matters because the same id can mean different objects in two placed
                    // prefabs.
                    reader.setField(v.path, v.space, {&f.name, &comp->typeInfo().name, &plan.objects[i].name});
                    FieldCodecs::read(f, f.kind, *v.value, reader, f.address(comp), v.path);
                }
            }
        }
        // Comes last, so whatever reacts to the change of state finds parents, components and
        // fields in place.
        for (size_t i = 0; i < plan.objects.size(); ++i) built[i]->setActive(plan.objects[i].active);
    } catch (const std::exception& e) {
        for (auto& h : built) SceneObject::destroy(h);
        Engine::flushDestroyed();
        Engine::endBatch();
        throw SceneLoadError(plan.sources.at(0).name + ": " + e.what());
    } catch (const FieldValueFault& e) {
        for (auto& h : built) SceneObject::destroy(h);
        Engine::flushDestroyed();
        Engine::endBatch();
        throw SceneLoadError(plan.sources.at(0).name + ": " + e.message);
    }
    Engine::endBatch();
    return roots;
}

}  // namespace skipper
