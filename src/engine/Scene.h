// Scene: owns its objects; the scene manager keeps the named builders in build order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace suds {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // Grows whenever the roots of any scene change (one arrives, leaves or changes place).
    static uint64_t RootsEpoch() { return rootsEpoch_; }

    // Visits every object depth first in hierarchy order; return false from `fn` to stop.
    void ForEachObject(const std::function<bool(GameObject*)>& fn) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    GameObject* Adopt(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> Release(GameObject* obj);
    void AddRoot(GameObject* obj);
    void RemoveRoot(GameObject* obj);

    std::string name_;
    int buildIndex_;
    bool unloading_ = false;  // being torn down whole: roots are dropped together at the end
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    static void RootsChanged() { ++rootsEpoch_; }
    static inline uint64_t rootsEpoch_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    // Adds a scene to the build order: its build index is its place among the build scenes.
    void Register(const std::string& name, SceneBuilder builder);
    // Adds a scene that loads by name but stays out of the build order (showcases, stress tests),
    // so the number of scenes in the build, which level sequencing counts on, is not changed by it.
    void RegisterDeveloperScene(const std::string& name, SceneBuilder builder);
    // Scenes in the build.
    int SceneCount() const;
    // Empty when out of range.
    std::string SceneNameAt(int buildIndex) const;
    int IndexOf(const std::string& name) const;  // build index; -1 when unknown or a developer scene
    bool Has(const std::string& name) const { return EntryOf(name) >= 0; }
    // Every loadable scene: the build in order, then the developer scenes.
    std::vector<std::string> AllSceneNames() const;

    std::string ActiveSceneName() const;
    int ActiveSceneIndex() const;  // -1 for a developer scene

    // Replaces the active scene at the end of this frame. An unknown name is logged and ignored.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    void ReloadActiveScene();
    bool HasPendingLoad() const { return pending_ >= 0; }
    int loadCount() const { return loadCount_; }

private:
    friend class Engine;
    struct Entry {
        std::string name;
        SceneBuilder builder;
        bool inBuild = true;
        int buildIndex = -1;
    };
    void Add(const std::string& name, SceneBuilder builder, bool inBuild);
    int EntryOf(const std::string& name) const;
    std::vector<Entry> entries_;
    int pending_ = -1;  // entry to load at the end of the frame
    int active_ = -1;   // entry of the active scene
    int buildCount_ = 0;
    int loadCount_ = 0;
    Engine* engine_ = nullptr;
};

}  // namespace suds
