// Scenes and the scene manager.
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"

namespace suds {

// A Scene owns its objects in objects_, in no meaningful order, while roots_ holds plain pointers
// in hierarchy order; sceneSlot_ and inRoots_ on each object mirror those two lists and must
// change with them. The manager only records builders and load requests: pending_ and active_ are
// positions in entries_, which differ from build indices once a developer scene is registered.
Scene::~Scene() = default;

GameObject* Scene::Adopt(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    raw->scene_ = this;
    raw->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    return raw;
}

// Uses the stored slot instead of a search and fills the gap with the last object: releasing slot
// 1 of 5 moves the object in slot 4 to slot 1. An object this scene doesn't hold gives null and
// changes nothing.
std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
    size_t slot = obj->sceneSlot_;
    if (slot >= objects_.size() || objects_[slot].get() != obj) return nullptr;
    std::unique_ptr<GameObject> out = std::move(objects_[slot]);
    if (slot != objects_.size() - 1) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    RemoveRoot(obj);
    out->scene_ = nullptr;
    return out;
}

void Scene::AddRoot(GameObject* obj) {
    if (obj->inRoots_) return;
    obj->inRoots_ = true;
    roots_.push_back(obj);
    RootsChanged();
}

void Scene::RemoveRoot(GameObject* obj) {
    if (!obj->inRoots_) return;
    obj->inRoots_ = false;
    // While the whole scene is torn down only the flag is cleared, which spares a search per root;
    // roots_ still holds the pointer until then.
    if (!unloading_) std::erase(roots_, obj);
    RootsChanged();
}

static bool Visit(GameObject* o, const std::function<bool(GameObject*)>& fn) {
    if (!fn(o)) return false;
    // A copy, because the callback may reparent or reorder children while the loop runs.
    auto kids = o->transform()->children();
    for (Transform* c : kids)
        if (!Visit(c->gameObject(), fn)) return false;
    return true;
}

void Scene::ForEachObject(const std::function<bool(GameObject*)>& fn) const {
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!Visit(r, fn)) return;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    Add(name, std::move(builder), true);
}

void SceneManager::RegisterDeveloperScene(const std::string& name, SceneBuilder builder) {
    Add(name, std::move(builder), false);
}

void SceneManager::Add(const std::string& name, SceneBuilder builder, bool inBuild) {
    if (EntryOf(name) >= 0) {
        LogError("Scene \"" + name + "\" is registered twice; the second builder is ignored.");
        return;
    }
    // Only build scenes use up a number: registering A, developer scene B, then C gives 0, -1 and
    // 1.
    entries_.push_back({name, std::move(builder), inBuild, inBuild ? buildCount_++ : -1});
}

int SceneManager::SceneCount() const {
    return buildCount_;
}

int SceneManager::EntryOf(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::SceneNameAt(int buildIndex) const {
    for (const Entry& e : entries_)
        if (e.inBuild && e.buildIndex == buildIndex) return e.name;
    return "";
}

int SceneManager::IndexOf(const std::string& name) const {
    int e = EntryOf(name);
    return e < 0 ? -1 : entries_[e].buildIndex;
}

std::vector<std::string> SceneManager::AllSceneNames() const {
    std::vector<std::string> names;
    for (bool build : {true, false})
        for (const Entry& e : entries_)
            if (e.inBuild == build) names.push_back(e.name);
    return names;
}

std::string SceneManager::ActiveSceneName() const {
    Scene* s = engine_ ? engine_->activeScene() : nullptr;
    return s ? s->name() : "";
}

int SceneManager::ActiveSceneIndex() const {
    return active_ >= 0 ? entries_[active_].buildIndex : -1;
}

void SceneManager::LoadScene(const std::string& name) {
    int e = EntryOf(name);
    if (e < 0) {
        LogError("Scene \"" + name + "\" couldn't be loaded because it is not in the build.");
        return;
    }
    // Only a note of the request; a later load in the same frame overwrites it, so the last one
    // wins.
    pending_ = e;
}

void SceneManager::LoadScene(int buildIndex) {
    std::string name = SceneNameAt(buildIndex);
    // An empty name is how SceneNameAt reports an index that no build scene has.
    if (name.empty()) {
        LogError("Scene with build index " + std::to_string(buildIndex) +
                 " couldn't be loaded: out of range.");
        return;
    }
    pending_ = EntryOf(name);
}

void SceneManager::ReloadActiveScene() {
    if (active_ < 0) {
        LogError("There is no registered active scene to reload.");
        return;
    }
    pending_ = active_;
}

}  // namespace suds
