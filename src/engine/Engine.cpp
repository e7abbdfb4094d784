// Engine: the frame loop, object lifecycles, template copies, destruction and scene loads.
#include "engine/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "engine/RoutineScheduler.h"
#include "engine/StaticReset.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"

namespace suds {

namespace {
// Runs the frame and carries objects and components through creation, waking, switching on and
// off, and destruction. Step takes input first, then pending starts, fixed steps with physics,
// Update, routines, tweens and LateUpdate, and leaves queued destroys and a requested scene load
// to the end. Enable and Disable keep the live list and one list per frame hook; a component
// stores its own slots, and a removal blanks the slot until a later compaction, so callbacks can
// switch components off during a pass. Destroyed things move to graveyards that are emptied as
// Step ends, so raw pointers held by a running loop still point at memory. While building_ is set
// no lifecycle callbacks run; Activate delivers them once a copy or a scene is complete.
Engine* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
// Frames between two looks at whether a sleeping-when-far component is far, or came near: at the
// speeds of play that is well under a metre, against a reach of tens of metres.
constexpr size_t kReachRecheck = 8;  // a power of two
// These index hooked_, Component::hookIndex_ and kHookBit alike, so all of them must keep the same
// order.
constexpr int kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2;
constexpr uint8_t kHookBit[3] = {detail::kHookUpdate, detail::kHookFixedUpdate, detail::kHookLateUpdate};

bool IsTransform(const Component* c) {
    return detail::IsA<Transform>(c);
}
}  // namespace

// Engines can nest: the one that was current is remembered here and made current again by the
// destructor. This engine becomes current before the static resets run, so anything they reach
// through Get is this one.
Engine::Engine()
    : prefs_(std::make_unique<MemoryPrefs>()),
      tweens_(std::make_unique<TweenManager>()),
      physics_(std::make_unique<PhysicsWorld>()),
      ui_(std::make_unique<UISystem>()),
      audio_(std::make_unique<AudioSystem>()),
      routines_(std::make_unique<RoutineScheduler>()),
      active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    previous_ = g_current;
    g_current = this;
    detail::ClearAllEvents();
    StaticReset::RunAll();
    scenes.engine_ = this;
    tweens_->SetReach(&reach);
    log.AddSink(std::make_shared<StderrSink>());
}

// Both scenes are torn down while this engine is still current, because OnDisable and OnDestroy
// may call Get. Routines are cleared a second time since those callbacks can start new ones. The
// graveyards are emptied by hand, before the scenes and while the subsystems still exist.
Engine::~Engine() {
    routines_->Clear();
    auto destroyAll = [this](Scene& s) {
        s.unloading_ = true;
        auto roots = s.roots();
        for (GameObject* r : roots) DestroyNow(r);
        s.roots_.clear();
        s.unloading_ = false;
    };
    destroyAll(*active_);
    destroyAll(*persistent_);
    routines_->Clear();
    tweens_->Clear();
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    active_.reset();
    persistent_.reset();
    detail::ClearAllEvents();
    if (g_current == this) g_current = previous_;
}

// Aborts instead of returning null, so callers need no check; code that may run without an engine
// uses TryGet.
Engine& Engine::Get() {
    if (!g_current) {
        std::fprintf(stderr, "[error] No engine exists: create an Engine before using game objects.\n");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::TryGet() {
    return g_current;
}

// A null store is ignored, which keeps prefs_ set at all times.
void Engine::SetPrefs(std::unique_ptr<PrefsStore> p) {
    if (p) prefs_ = std::move(p);
}

// ---- frame ----

void Engine::Step(float dt, const PointerFrame& pointer) {
    if (dt < 0) dt = 0;
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.unscaledTime += dt;
    time.time += time.deltaTime;
    ++time.frameCount;

    input.BeginFrame(pointer);
    reach.BeginFrame();
    // Parked components rejoin their lists before this frame's passes, so one that came near is
    // called in the same frame.
    WakeParked();
    ui_->ProcessPointer(input);
    RunPendingStarts();

    // Fed with scaled time, so a timeScale of 0 stops the fixed steps and physics too.
    fixedAccumulator_ += time.deltaTime;
    int steps = 0;
    const float frameDelta = time.deltaTime;
    // Runs as many whole fixed steps as the accumulated time holds and carries the rest over: with
    // a fixed step of 0.02, a first frame of 0.05 runs two steps and leaves 0.01. The small slack
    // lets a step run when rounding left the sum a hair short.
    while (fixedAccumulator_ + 1e-7 >= time.fixedDeltaTime && time.fixedDeltaTime > 0) {
        // With a fixed step of 0.02, a 0.5 second frame runs 8 steps (0.16) and discards the
        // remaining 0.34.
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0;  // too far behind: drop the backlog instead of spiralling
            break;
        }
        fixedAccumulator_ -= time.fixedDeltaTime;
        time.inFixedStep = true;
        // Code that reads deltaTime inside a fixed step gets the step's length; the frame's value
        // is put back afterwards because the later passes use it.
        time.deltaTime = time.fixedDeltaTime;
        ForEachHooked(kFixedUpdate, [](Component* c) { c->FixedUpdate(); });
        physics_->Step(time.fixedDeltaTime);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
    // Picks up components enabled during the fixed steps, so that they are started in time for
    // this frame's Update; ForEachHooked passes over those not started.
    RunPendingStarts();

    ForEachHooked(kUpdate, [](Component* c) { c->Update(); });
    routines_->Tick(time.deltaTime, time.unscaledDeltaTime, time.frameCount);
    tweens_->Update(time.deltaTime, time.unscaledDeltaTime);
    ForEachHooked(kLateUpdate, [](Component* c) { c->LateUpdate(); });
    CompactLive();
    audio_->Update(time.unscaledDeltaTime);

    FlushDestroys();
    if (scenes.pending_ >= 0) {
        int index = scenes.pending_;
        // Cleared before the load, so a request made while the new scene is built or woken
        // survives until the next Step.
        scenes.pending_ = -1;
        DoSceneLoad(index);
    }
    graveyardComponents_.clear();
    graveyardObjects_.clear();
    input.ClearKeys();
}

// Walks by index with the length taken up front: a callback may append to the list and move its
// storage, and a component disabled meanwhile leaves a null slot that is skipped. Compaction waits
// until the walk is over, because it moves slots.
template <class F>
void Engine::ForEachHooked(int hook, F&& f) {
    auto& list = hooked_[hook].items;
    const size_t n = list.size();  // components enabled during the pass wait for the next one
    const bool reaching = reach.active();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_) continue;
        // Adding the slot index spreads the distance checks over the frames: slot 3 is looked at
        // on frames 5, 13 and 21, slot 4 on frames 4, 12 and 20.
        if (reaching && c->sleepsWhenFar_ &&
            ((static_cast<size_t>(time.frameCount) + i) & (kReachRecheck - 1)) == 0 && ParkIfFar(c, hook, i))
            continue;
        f(c);
    }
    Compact(hook);
}

// Takes the component off this one hook list but leaves it live, so it still counts as enabled and
// OnDisable still reaches it. Each hook is parked as its own entry.
bool Engine::ParkIfFar(Component* c, int hook, size_t index) {
    if (!reach.IsFar(c->transform_->position())) return false;
    hooked_[hook].items[index] = nullptr;
    c->hookIndex_[hook] = -1;
    hooked_[hook].dirty = true;
    parked_.push_back({Ref<Component>(c), hook});
    return true;
}

// Lists parked components again once they are near, or all of them at once when the reach is
// switched off. Entries still far are packed to the front: with A far, B near and C far, B is
// listed, C moves to place 1 and the list shrinks to two. Disabling and enabling can leave two
// entries for one component and hook; the slot check lists it once.
void Engine::WakeParked() {
    if (parked_.empty()) return;
    const bool all = !reach.active();
    if (!all && (static_cast<size_t>(time.frameCount) & (kReachRecheck - 1)) != 0) return;
    size_t kept = 0;
    for (Parked& p : parked_) {
        Component* c = p.component.Get();
        // Gone, switched off (enabling lists it again) or already listed again by an enable.
        if (!c || c->destroyed_ || c->liveIndex_ < 0 || c->hookIndex_[p.hook] >= 0) continue;
        if (!all && reach.IsFar(c->transform_->position())) {
            if (&parked_[kept] != &p) parked_[kept] = std::move(p);
            ++kept;
            continue;
        }
        HookList& l = hooked_[p.hook];
        c->hookIndex_[p.hook] = static_cast<int>(l.items.size());
        l.items.push_back(c);
    }
    parked_.resize(kept);
}

// Closes the gaps while keeping the order, so [A, null, B] becomes [A, B] and B's stored slot goes
// from 2 to 1. Disable and ParkIfFar find a component through that stored slot, so it has to be
// rewritten with every move.
void Engine::Compact(int hook) {
    HookList& l = hooked_[hook];
    if (!l.dirty) return;
    size_t w = 0;
    for (size_t r = 0; r < l.items.size(); ++r) {
        if (!l.items[r]) continue;
        l.items[r]->hookIndex_[hook] = static_cast<int>(w);
        l.items[w++] = l.items[r];
    }
    l.items.resize(w);
    l.dirty = false;
}

void Engine::CompactLive() {
    if (!liveDirty_) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        live_[r]->liveIndex_ = static_cast<int>(w);
        live_[w++] = live_[r];
    }
    live_.resize(w);
    liveDirty_ = false;
}

// A Start that enables further components queues them for the next round, so a chain of them
// starts within one call. The limit of 16 rounds ends a chain that keeps feeding itself; what is
// left stays queued for the next call.
void Engine::RunPendingStarts() {
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        // Swapped with a kept batch list, so both keep their storage from frame to frame.
        std::vector<Ref<Component>>& batch = startBatch_;
        batch.clear();
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the check below, so a component that was switched off while waiting
            // can be queued again by Enable.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // re-queued when enabled
            // Set before the call, so a component that disables and enables itself inside Start is
            // not queued a second time.
            c->started_ = true;
            c->Start();
        }
    }
}

// Reports changes only; repeating the current state does nothing. The targets are gathered as refs
// first, because a callback may change live_ or destroy a component that is still to be told.
void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    std::vector<Ref<Component>> targets;
    for (Component* c : live_)
        if (c) targets.emplace_back(c);
    for (auto& r : targets)
        if (Component* c = r.Get()) c->OnApplicationPause(paused);
}

// Visits the active scene, then the persistent one, until fn returns false. Destroyed objects are
// passed over without ending the walk.
void Engine::ForEachObject(const std::function<bool(GameObject*)>& fn) const {
    bool go = true;
    auto wrap = [&](GameObject* o) {
        if (o->destroyed_) return true;
        go = fn(o);
        return go;
    };
    if (active_) active_->ForEachObject(wrap);
    if (go && persistent_) persistent_->ForEachObject(wrap);
}

// ---- lifecycle ----

GameObject* Engine::NewObject(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> obj(new GameObject());
    obj->name_ = name;
    // A child joins its parent's scene, so an object made under a persistent parent stays through
    // scene loads.
    Scene* scene = parent ? parent->gameObject()->scene() : active_.get();
    GameObject* raw = scene->Adopt(std::move(obj));
    bool wasBuilding = building_;
    building_ = true;  // the transform needs no lifecycle
    raw->AddComponent<Transform>();
    building_ = wasBuilding;
    // Attached ignores transforms, so the flags are set by hand.
    raw->transform_->started_ = raw->transform_->awoken_ = true;
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        Transform::ListedChanged(parent);
    } else {
        scene->AddRoot(raw);
    }
    return raw;
}

// On an inactive object Awake is put off until Activate first reaches the component.
void Engine::Attached(Component* c) {
    if (building_ || IsTransform(c)) return;
    GameObject* obj = c->gameObject_;
    if (!obj->activeInHierarchy()) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled or destroyed the component or switched its object off. It may also
    // have enabled it already, since awoken_ was set beforehand; the slot check prevents listing
    // it twice.
    if (c->enabled_ && !c->destroyed_ && obj->activeInHierarchy() && c->liveIndex_ < 0) Enable(c);
}

// All slots are filled before OnEnable runs, so a callback that disables the component again finds
// them. Start is queued here, not called.
void Engine::Enable(Component* c) {
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
    const uint8_t hooks = c->frameHooks();
    for (int h = 0; h < 3; ++h) {
        if (!(hooks & kHookBit[h])) continue;
        c->hookIndex_[h] = static_cast<int>(hooked_[h].items.size());
        hooked_[h].items.push_back(c);
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStart_.emplace_back(c);
    }
    c->OnEnable();
}

// Slots are blanked, not erased, because erasing would shift the slots other components have
// stored and upset a pass in progress. A parked hook has slot -1 and is skipped; WakeParked later
// drops its entry because the component is no longer live.
void Engine::Disable(Component* c) {
    if (c->liveIndex_ >= 0) {
        live_[c->liveIndex_] = nullptr;
        c->liveIndex_ = -1;
        liveDirty_ = true;
    }
    for (int h = 0; h < 3; ++h) {
        if (c->hookIndex_[h] < 0) continue;
        hooked_[h].items[c->hookIndex_[h]] = nullptr;
        c->hookIndex_[h] = -1;
        hooked_[h].dirty = true;
    }
    c->OnDisable();
}

void Engine::SetComponentEnabled(Component* c, bool on) {
    if (building_ || c->destroyed_ || IsTransform(c)) return;
    // Nothing to do yet on an inactive object: Activate reads the enabled flag when the object
    // comes on.
    if (!c->gameObject_->activeInHierarchy() || !c->awoken_) return;
    if (on && c->liveIndex_ < 0) Enable(c);
    if (!on && c->liveIndex_ >= 0) Disable(c);
}

void Engine::ActiveChanged(GameObject* obj, bool nowActive) {
    if (building_) return;
    if (nowActive) {
        Activate(obj);
    } else {
        Deactivate(obj);
    }
}

// Wakes and enables the object's own components before going down to its children. The component
// count is read anew on each turn because a callback may add more.
void Engine::Activate(GameObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->destroyed_ || IsTransform(c)) continue;
        if (!obj->activeInHierarchy()) return;  // a callback switched it off again
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->destroyed_ && c->liveIndex_ < 0 && obj->activeInHierarchy()) Enable(c);
    }
    // The children as they were when the walk began (a callback may reparent or add some), kept on a
    // shared stack so that switching a pooled object on and off allocates nothing once it has grown.
    const size_t base = PushChildren(obj);
    // A nested call pushes its children above this range and cuts the stack back before returning,
    // so the size read here is again the end of this object's own children.
    for (size_t i = base; i < activationStack_.size(); ++i) {
        Transform* t = activationStack_[i];
        GameObject* child = t->gameObject();
        // Checked at the moment of the visit, since an earlier callback may have destroyed the
        // child, switched it off or moved it elsewhere.
        if (!child->destroyed_ && child->activeSelf_ && t->parent_ == obj->transform_) Activate(child);
    }
    activationStack_.resize(base);
}

size_t Engine::PushChildren(GameObject* obj) {
    const size_t base = activationStack_.size();
    const auto& kids = obj->transform_->children_;
    activationStack_.insert(activationStack_.end(), kids.begin(), kids.end());
    return base;
}

void Engine::Deactivate(GameObject* obj) {
    for (size_t i = 0; i < obj->components_.size(); ++i) {
        Component* c = obj->components_[i].get();
        if (c->liveIndex_ >= 0) Disable(c);
        // Done for disabled components as well, since disabling alone does not stop the routines
        // they host.
        routines_->StopAll(c);
    }
    const size_t base = PushChildren(obj);
    for (size_t i = base; i < activationStack_.size(); ++i) {
        Transform* t = activationStack_[i];
        GameObject* child = t->gameObject();
        if (!child->destroyed_ && child->activeSelf_ && t->parent_ == obj->transform_) Deactivate(child);
    }
    activationStack_.resize(base);
}

// ---- destruction ----

void Engine::QueueDestroy(Object* o, float delay) {
    // The queue holds a ref, so a target that is destroyed by other means before its turn is
    // simply skipped.
    PendingDestroy p;
    p.target.Retarget(o);
    p.delay = delay;
    destroyQueue_.push_back(std::move(p));
}

void Engine::FlushDestroys() {
    if (destroyQueue_.empty()) return;
    // The queue is moved out first: destroys requested by callbacks during this flush land in the
    // fresh list and wait for the next one.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& p : queue) {
        Object* o = p.target.GetObject();
        if (!o) continue;
        if (p.delay > 0) {
            // Counts scaled time, and the first flush after the request already counts: a delay of
            // 0.05 at 0.02 per frame goes to 0.03, 0.01, then below zero, and the third flush
            // destroys. With timeScale 0 the wait stands still.
            p.delay -= time.deltaTime;
            if (p.delay > 0) {
                destroyQueue_.push_back(std::move(p));
                continue;
            }
        }
        if (auto* g = dynamic_cast<GameObject*>(o)) {
            DestroyNow(g);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            DestroyNow(c);
        }
    }
}

// Destroys an object with everything below it. Deactivate runs first, while the tree is whole and
// unmarked, so OnDisable comes before OnDestroy. The memory stays in the graveyard until Step
// ends.
void Engine::DestroyNow(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    if (obj->activeInHierarchy()) Deactivate(obj);
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        subtree.push_back(g);
        for (Transform* c : g->transform_->children_) collect(c->gameObject());
    };
    collect(obj);
    // The whole subtree is marked before any OnDestroy runs, so a callback that destroys another
    // part of it returns at once instead of tearing it down twice.
    for (GameObject* g : subtree) g->destroyed_ = true;
    GameObject::ActivityChanged();
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->liveIndex_ >= 0) Disable(c);
            routines_->StopAll(c);
            if (c->awoken_ && !IsTransform(c)) c->OnDestroy();
        }
    }
    // Kill waits until the last OnDestroy has returned, so callbacks do not find half of the
    // subtree already killed.
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) c->Kill();
        g->Kill();
    }
    Transform* t = obj->transform_;
    Transform::ListedChanged(t);
    // Only the top of the subtree is unlinked; the links inside it stay as they were.
    if (t->parent_) {
        Transform::ListedChanged(t->parent_);
        std::erase(t->parent_->children_, t);
        t->parent_ = nullptr;
        t->MarkWorldStale();
        GameObject::ActivityChanged();
    }
    for (GameObject* g : subtree) {
        if (Scene* s = g->scene_) {
            if (auto owned = s->Release(g)) graveyardObjects_.push_back(std::move(owned));
        }
    }
}

void Engine::DestroyNow(Component* c) {
    if (!c || c->destroyed_) return;
    if (IsTransform(c)) {
        LogError("A Transform can't be destroyed on its own; destroy its GameObject '" + c->name() +
                 "' instead.");
        return;
    }
    c->destroyed_ = true;
    if (c->liveIndex_ >= 0) Disable(c);
    routines_->StopAll(c);
    if (c->awoken_) c->OnDestroy();
    c->Kill();
    auto& comps = c->gameObject_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            // Ownership moves to the graveyard instead of ending here, so a component can be
            // destroyed from within one of its own callbacks.
            graveyardComponents_.push_back(std::move(*it));
            comps.erase(it);
            Transform::ListedChanged(c->gameObject_->transform_);
            break;
        }
    }
}

// Works on the root of the given object's tree, so the whole tree moves. A scene owns every object
// separately, not through the root, which is why each is released and adopted in turn; their
// addresses stay the same.
void Engine::MakePersistent(GameObject* obj) {
    GameObject* root = obj->transform_->root()->gameObject();
    if (root->persistent_ || root->destroyed_) return;
    root->persistent_ = true;
    Scene* from = root->scene_;
    if (!from || from == persistent_.get()) return;
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        subtree.push_back(g);
        for (Transform* c : g->transform_->children_) collect(c->gameObject());
    };
    collect(root);
    for (GameObject* g : subtree) persistent_->Adopt(from->Release(g));
    persistent_->AddRoot(root);
}

// ---- templates ----

struct Engine::CopyContext {
    // From each original object and component to its copy; InstantiateCopy uses it to redirect
    // refs.
    std::unordered_map<const Object*, Object*> map;
    // A copy placed inside its own original grows the tree it is read from: then each child list is
    // read from a snapshot and the objects this copy made are not copied again.
    bool intoSource = false;
    std::unordered_set<const GameObject*> made;
};

// Relies on building_ being set by the caller, so that attaching clones and switching the copy off
// trigger no callbacks. The transform is not cloned: NewObject has made one, and its local values
// are copied over.
GameObject* Engine::CopyTree(const GameObject* src, Transform* parent, CopyContext& ctx) {
    GameObject* dst = NewObject(src->name(), parent);
    dst->SetTag(src->tag());
    dst->SetLayer(src->layer());
    ctx.map[src] = dst;
    ctx.map[src->transform()] = dst->transform();
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    dt->SetLocalPosition(st->localPosition());
    dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    for (auto& c : src->components()) {
        if (c.get() == st || !c->IsAlive()) continue;
        auto copy = c->Clone();
        Component* raw = copy.get();
        ctx.map[c.get()] = raw;
        dst->Attach(std::move(copy));
    }
    if (!src->activeSelf()) dst->SetActive(false);
    if (ctx.intoSource) {
        ctx.made.insert(dst);
        // When A is copied into its own child B, the new A is already among B's children by the
        // time B is read; the made set keeps it from being copied again.
        const std::vector<Transform*> children = st->children();
        for (Transform* child : children)
            if (child->gameObject()->IsAlive() && !ctx.made.contains(child->gameObject()))
                CopyTree(child->gameObject(), dt, ctx);
        return dst;
    }
    for (Transform* child : st->children())
        if (child->gameObject()->IsAlive()) CopyTree(child->gameObject(), dt, ctx);
    return dst;
}

GameObject* Engine::InstantiateCopy(const GameObject* original, Transform* parent, const Vec3* pos,
                                    const Quat* rot) {
    if (!original || !original->IsAlive()) {
        LogError("Instantiate was given a missing or destroyed template; nothing was created.");
        return nullptr;
    }
    if (parent && !parent->IsAlive()) parent = nullptr;
    std::vector<RefBase*> refs;
    auto*& collector = detail::RefCollector();
    // Saved and restored, so a copy started while another is under way does not lose the outer
    // one's collector.
    auto* savedCollector = collector;
    collector = &refs;
    bool wasBuilding = building_;
    building_ = true;
    CopyContext ctx;
    ctx.intoSource = parent && parent->IsChildOf(original->transform());
    GameObject* root = CopyTree(original, parent, ctx);
    collector = savedCollector;
    // A ref to something inside the original now points at its counterpart in the copy, such as a
    // component's ref to its own child object. Targets outside the original are not in the map and
    // stay shared.
    for (RefBase* r : refs) {
        Object* target = r->GetObject();
        if (!target) continue;
        auto it = ctx.map.find(target);
        if (it != ctx.map.end()) r->Retarget(it->second);
    }
    // Placed before Activate, so Awake and OnEnable already see the final position and rotation.
    if (pos) root->transform()->SetPosition(*pos);
    if (rot) root->transform()->SetRotation(*rot);
    building_ = wasBuilding;
    // Inside an outer build the copy stays asleep, and whoever set building_ activates it with the
    // rest.
    if (!building_ && root->activeInHierarchy()) Activate(root);
    return root;
}

// ---- scenes ----

bool Engine::LoadSceneNow(const std::string& name) {
    int i = scenes.EntryOf(name);
    if (i < 0) {
        LogError("Scene \"" + name + "\" couldn't be loaded because it is not in the build.");
        return false;
    }
    // Drops a load still waiting for the end of the frame, which would otherwise replace the scene
    // loaded here.
    scenes.pending_ = -1;
    DoSceneLoad(i);
    return true;
}

// Destroys the active scene, builds the new one with callbacks held back, then activates its
// roots, so the first Awake finds the whole scene in place. The persistent scene is left alone.
void Engine::DoSceneLoad(int index) {
    reach.Clear();  // the new scene sets its own
    active_->unloading_ = true;
    auto roots = active_->roots();
    for (GameObject* r : roots) DestroyNow(r);
    active_->roots_.clear();
    tweens_->OnSceneLoad();
    // Removes only entries whose component is gone; persistent components still waiting for Start
    // keep their place.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Ref<Component>& r) { return !r; }),
                        pendingStart_.end());
    // the old scene's memory goes with the graveyard at the end of this frame
    auto old = std::move(active_);
    active_ = std::make_unique<Scene>(scenes.entries_[index].name, scenes.entries_[index].buildIndex);
    scenes.active_ = index;
    // Objects still owned by the old scene join the graveyard, because that scene itself is freed
    // when this function returns.
    for (auto& o : old->objects_) graveyardObjects_.push_back(std::move(o));
    old->objects_.clear();
    ++scenes.loadCount_;

    building_ = true;
    scenes.entries_[index].builder(*active_);
    building_ = false;
    // A copy, since an Awake may add or remove roots during the walk.
    auto newRoots = active_->roots();
    for (GameObject* r : newRoots)
        if (!r->destroyed_ && r->activeSelf_) Activate(r);
}

}  // namespace suds
