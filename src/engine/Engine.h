// Engine: owns every subsystem and runs the frame; game code reaches it through the facades below.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Reach.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace suds {

class TweenManager;
class PhysicsWorld;
class UISystem;
class AudioSystem;
class RoutineScheduler;

class Engine {
public:
    // The newest engine becomes the current one; it clears every static event.
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();     // the current engine; aborts with a message when there is none
    static Engine* TryGet();  // null when there is none

    Time time;
    Input input;
    Log log;
    Random random;
    Screen screen;
    SceneManager scenes;
    // How far from its focus the world is worked on in full (off until a scene sets it; a scene
    // load turns it off).
    Reach reach;

    PrefsStore& prefs() { return *prefs_; }
    void SetPrefs(std::unique_ptr<PrefsStore> p);
    TweenManager& tweens() { return *tweens_; }
    PhysicsWorld& physics() { return *physics_; }
    UISystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    RoutineScheduler& routines() { return *routines_; }

    // Runs one frame of `dt` real seconds with this frame's pointer.
    void Step(float dt, const PointerFrame& pointer);
    void Step(float dt) { Step(dt, input.LastFrame()); }
    // Loads a scene at once (start of the game, tests).
    bool LoadSceneNow(const std::string& name);
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    // Reports the application going to the background (true) or coming back (false).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // Every live object of both scenes, active scene first, in hierarchy order.
    void ForEachObject(const std::function<bool(GameObject*)>& fn) const;

    // Scene-building state: while true, new components wait for the scene's activation pass.
    bool building() const { return building_; }

private:
    // The object model's own entry points: only the classes and free functions that make, copy,
    // activate and destroy objects reach them.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend GameObject* Instantiate(const GameObject*, Transform*);
    friend GameObject* Instantiate(const GameObject*, const Vec3&, const Quat&, Transform*);
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void Destroy(GameObject*, float);
    friend void DestroyImmediate(GameObject*);
    friend void DestroyImmediate(Component*);
    friend void DontDestroyOnLoad(GameObject*);
    GameObject* NewObject(const std::string& name, Transform* parent);
    void Attached(Component* c);
    void ActiveChanged(GameObject* obj, bool nowActive);
    void QueueDestroy(Object* o, float delay = 0);
    void DestroyNow(GameObject* obj);
    void DestroyNow(Component* c);
    void MakePersistent(GameObject* obj);
    void SetComponentEnabled(Component* c, bool on);
    GameObject* InstantiateCopy(const GameObject* original, Transform* parent, const Vec3* pos,
                                const Quat* rot);

    void RunPendingStarts();
    // Components that override a frame hook, in enabling order; a disabled one leaves a hole that
    // the next pass over the list closes.
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    template <class F>
    void ForEachHooked(int hook, F&& f);
    void Compact(int hook);
    void CompactLive();
    // Takes a component that sleeps while far out of `hook`'s list when it is far (the frame loop
    // asks on one frame in kReachRecheck for each).
    bool ParkIfFar(Component* c, int hook, size_t index);
    // Lists again the parked components that came near (all of them once the reach is off).
    void WakeParked();
    void Enable(Component* c);
    void Disable(Component* c);
    void Activate(GameObject* obj);
    void Deactivate(GameObject* obj);
    // Pushes `obj`'s children on activationStack_; answers where they begin.
    size_t PushChildren(GameObject* obj);
    void FlushDestroys();
    void DoSceneLoad(int index);
    struct CopyContext;
    GameObject* CopyTree(const GameObject* src, Transform* parent, CopyContext& ctx);

    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<UISystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;

    std::vector<Transform*> activationStack_;  // the children being walked by Activate / Deactivate
    std::vector<Component*> live_;             // enabled components on active objects, in enabling order
    bool liveDirty_ = false;
    HookList hooked_[3];  // Update, FixedUpdate, LateUpdate
    struct Parked {
        Ref<Component> component;
        int hook;
    };
    std::vector<Parked> parked_;  // out of their hook lists while far
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startBatch_;  // the starts being run by RunPendingStarts
    struct PendingDestroy {
        RefBase target;
        float delay;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    double fixedAccumulator_ = 0;
    bool building_ = false;
    bool paused_ = false;
    Engine* previous_ = nullptr;
};

// Facades bound to the current engine.
inline Time& GetTime() {
    return Engine::Get().time;
}
inline Input& GetInput() {
    return Engine::Get().input;
}
inline PrefsStore& GetPrefs() {
    return Engine::Get().prefs();
}
inline SceneManager& GetScenes() {
    return Engine::Get().scenes;
}
inline Random& GetRandom() {
    return Engine::Get().random;
}
inline Screen& GetScreen() {
    return Engine::Get().screen;
}
inline AudioSystem& GetAudio() {
    return Engine::Get().audio();
}

}  // namespace suds
