// Objects, hierarchy, lifecycle order, destruction and template copies.
#include <gtest/gtest.h>

#include "engine/util/ObjectPool.h"
#include "engine/util/RunState.h"
#include "testkit/SceneFixture.h"

using namespace suds;

namespace {

// Follows scene objects from creation to destruction: the order of their callbacks, activation,
// scene changes, component lookup and copying from templates. Probes write each callback into a
// shared list, and most lifecycle tests compare that list with the expected order. Frames(n)
// drives the engine, so what is checked before it happened at once and what is checked after it
// waited for the frame. The copying tests keep their template under an inactive holder, so its
// components stay dormant until a copy is made outside that holder.
struct Probe : ComponentT<Probe> {
    Probe() = default;
    Probe(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    std::vector<std::string>* log = nullptr;
    std::string id;
    // Writes "id:event". Without a log it stays silent, as for a probe added with the default
    // constructor.
    void Rec(const char* what) {
        if (log) log->push_back(id + ":" + what);
    }
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override { Rec("Update"); }
    void LateUpdate() override { Rec("LateUpdate"); }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }
    void OnApplicationPause(bool p) override { Rec(p ? "Pause" : "Resume"); }
};

// Holds references into its own tree and out of it, to check the copy re-points only the former.
struct Linker : ComponentT<Linker> {
    Ref<GameObject> child;
    Ref<Probe> probe;
    Ref<GameObject> outside;
    // Mixes an inner and an outer target, so re-pointing is checked inside a container and element
    // by element.
    std::vector<Ref<Transform>> list;
};

class GameObjectTest : public test::SceneFixture {
protected:
    // The log goes in through the constructor because Awake and OnEnable already run inside
    // AddComponent; setting it afterwards would miss both.
    Probe* MakeProbe(const std::string& id, Transform* parent = nullptr) {
        return GameObject::Create(id, parent)->AddComponent<Probe>(&calls, id);
    }
    std::vector<std::string> calls;
};

TEST_F(GameObjectTest, SceneLoadAwakesEverythingBeforeAnyStart) {
    LoadScene("A", [&](Scene&) {
        MakeProbe("a");
        MakeProbe("b");
    });
    Frames(1);
    // Awake and OnEnable come as a pair per object, while Start, Update and LateUpdate are passes
    // over all objects: b starts before a gets its first Update.
    std::vector<std::string> want = {"a:Awake", "a:OnEnable", "b:Awake",  "b:OnEnable",   "a:Start",
                                     "b:Start", "a:Update",   "b:Update", "a:LateUpdate", "b:LateUpdate"};
    EXPECT_EQ(calls, want);
}

TEST_F(GameObjectTest, AddedComponentAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    Probe* p = MakeProbe("x");
    // No frame has run yet, so both entries come from AddComponent itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"x:Awake", "x:OnEnable"}));
    calls.clear();
    Frames(1);
    // Stops the test here if entries are missing, since the next lines index into the list.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "x:Start");
    EXPECT_EQ(calls[1], "x:Update");
    (void)p;
}

TEST_F(GameObjectTest, DeactivatingAParentDisablesChildrenAndReactivationEnablesThem) {
    Probe* parent = MakeProbe("p");
    Probe* child = MakeProbe("c", parent->transform());
    Frames(1);
    calls.clear();
    parent->gameObject()->SetActive(false);
    // The parent is told before its child, and reactivation below keeps the same order.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child's own flag is untouched; only its place under an inactive parent switches it off.
    // That is why it comes back with the parent without a call of its own.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    calls.clear();
    Frames(1);
    EXPECT_TRUE(calls.empty()) << "inactive objects get no updates";
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
}

TEST_F(GameObjectTest, InactiveObjectAwakesOnlyWhenFirstActivated) {
    GameObject* g = GameObject::Create("late");
    // Has to come before AddComponent, which would otherwise awake the probe at once.
    g->SetActive(false);
    g->AddComponent<Probe>(&calls, "late");
    EXPECT_TRUE(calls.empty());
    g->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
}

TEST_F(GameObjectTest, DisabledComponentGetsNoStartUntilEnabled) {
    Probe* p = MakeProbe("d");
    // The probe has already had Awake and OnEnable, but no frame has passed, so its Start is still
    // due. It stays due through the disabled frames and runs once after enabling.
    p->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "d:Start"), 0);
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "d:Start"), 1);
}

TEST_F(GameObjectTest, DestroyWaitsForTheEndOfTheFrameAndRefsGoNull) {
    Probe* p = MakeProbe("gone");
    Ref<Probe> ref(p);
    Ref<GameObject> obj(p->gameObject());
    Frames(1);
    // Only requests the destruction. The references keep answering until the next frame has run,
    // then both the component and its object read as null.
    Destroy(p->gameObject());
    EXPECT_TRUE(ref) << "still there until the frame ends";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    // OnDestroy is the last callback; nothing may be recorded for the probe after it.
    EXPECT_EQ(calls.back(), "gone:OnDestroy");
}

TEST_F(GameObjectTest, DestroyImmediateTakesTheWholeTree) {
    Probe* root = MakeProbe("r");
    Probe* kid = MakeProbe("k", root->transform());
    Ref<Probe> kidRef(kid);
    DestroyImmediate(root->gameObject());
    // Checked without a frame in between: the child's reference is null and its name can no longer
    // be found as soon as the call returns.
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(GameObject::Find("k"), nullptr);
    Frames(1);  // the memory goes at the end of the frame without trouble
}

TEST_F(GameObjectTest, DestroyingOneComponentKeepsTheObject) {
    Probe* p = MakeProbe("one");
    GameObject* g = p->gameObject();
    // Takes the component, not its object, so the object must still be found by name after the
    // frame.
    Destroy(p);
    Frames(1);
    EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
    EXPECT_NE(GameObject::Find("one"), nullptr);
}

TEST_F(GameObjectTest, SelfDestroyDuringUpdateIsSafe) {
    struct Suicide : ComponentT<Suicide> {
        // Destroys its own object while this Update is still on the call stack, so neither the
        // component's memory nor the frame's walk over components may break under it.
        void Update() override { DestroyImmediate(gameObject()); }
    };
    GameObject::Create("s")->AddComponent<Suicide>();
    Frames(3);
    EXPECT_EQ(GameObject::Find("s"), nullptr);
}

TEST_F(GameObjectTest, InstantiateCopiesTheTreeAndRepointsInnerReferences) {
    GameObject* holder = GameObject::Create("Templates");
    // An inactive parent keeps the template and its child from awaking, while both can still be
    // copied.
    holder->SetActive(false);
    GameObject* tmpl = GameObject::Create("Thing", holder->transform());
    GameObject* child = GameObject::Create("Child", tmpl->transform());
    child->transform()->SetLocalPosition({0, 2, 0});
    auto* probe = child->AddComponent<Probe>();
    GameObject* outside = GameObject::Create("Outside");
    auto* link = tmpl->AddComponent<Linker>();
    link->child = child;
    link->probe = probe;
    link->outside = outside;
    link->list = {child->transform(), outside->transform()};

    // No parent is passed, so the copy lands at the top level. The quaternion is the identity,
    // with w first.
    GameObject* copy = Instantiate(tmpl, Vec3{5, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy()) << "the copy leaves the inactive holder behind";
    auto* copyLink = copy->GetComponent<Linker>();
    ASSERT_NE(copyLink, nullptr);
    GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copyLink->child.Get(), copyChild);
    EXPECT_EQ(copyLink->probe.Get(), copyChild->GetComponent<Probe>());
    EXPECT_EQ(copyLink->outside.Get(), outside) << "references out of the tree stay";
    EXPECT_EQ(copyLink->list[0].Get(), copyChild->transform());
    EXPECT_EQ(copyLink->list[1].Get(), outside->transform());
    // Copy at (5,0,0) plus the child's local (0,2,0) gives (5,2,0), so the child kept its local
    // pose.
    EXPECT_TRUE(math::Approximately(copyChild->transform()->position(), Vec3{5, 2, 0}));
    EXPECT_EQ(link->child.Get(), child) << "the template is untouched";
}

TEST_F(GameObjectTest, InstantiateUnderItselfCopiesTheOriginalTreeOnce) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a->transform());
    GameObject::Create("c", b->transform());
    // under the original itself, then under a grandchild: each copy holds the tree as it was
    GameObject* first = Instantiate(a, a->transform());
    ASSERT_NE(first, nullptr);
    // The children are now b and the copy.
    EXPECT_EQ(a->transform()->childCount(), 2);
    ASSERT_EQ(first->transform()->childCount(), 1);
    // The copy holds b and b holds c, as the original did before the call. A copy that walked the
    // live children after being attached would meet itself.
    EXPECT_EQ(first->transform()->GetChild(0)->childCount(), 1);
    Transform* grandchild = b->transform()->GetChild(0);
    // Copies b, whose tree is b and c, to a place under c itself. The copy of c must have no
    // children, although the real c has just gained one.
    GameObject* second = Instantiate(b, grandchild);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->transform()->parent(), grandchild);
    ASSERT_EQ(second->transform()->childCount(), 1);
    EXPECT_EQ(second->transform()->GetChild(0)->childCount(), 0) << "the new copy is not copied into itself";
}

TEST_F(GameObjectTest, InstantiateOfMissingTemplateLogsAndReturnsNull) {
    // The cast gives the null a type, which a bare nullptr would not offer for choosing the
    // overload.
    EXPECT_EQ(Instantiate(static_cast<const GameObject*>(nullptr)), nullptr);
    EXPECT_TRUE(Logged("Instantiate"));
}

TEST_F(GameObjectTest, FindByTagIsInSceneOrderAndSkipsInactive) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c", a->transform());
    for (auto* g : {a, b, c}) g->SetTag("Gate");
    b->SetActive(false);
    // b is left out because it is inactive; c follows its parent a.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Gate"), (std::vector<GameObject*>{a, c}));
}

TEST_F(GameObjectTest, SceneLoadReplacesObjectsButKeepsSurvivors) {
    LoadScene("One", [&](Scene&) {
        MakeProbe("temp");
        // Marks the object to outlive the scene it was made in, so it is still found after "Two"
        // has replaced "One".
        DontDestroyOnLoad(MakeProbe("keeper")->gameObject());
    });
    engine->scenes.Register("Two", [&](Scene&) { MakeProbe("fresh"); });
    // Only files the request; the running scene stays active until the next frame has run.
    engine->scenes.LoadScene("Two");
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "One") << "a load waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "Two");
    EXPECT_EQ(GameObject::Find("temp"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
    // Counts the registered scenes, not the loaded ones: "One" stays known after it was replaced.
    EXPECT_EQ(engine->scenes.SceneCount(), 2);
}

TEST_F(GameObjectTest, UnknownSceneIsLoggedAndIgnored) {
    LoadScene("Only", [](Scene&) {});
    // The name was never registered, so the request is logged and the current scene stays.
    engine->scenes.LoadScene("Nowhere");
    Frames(1);
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "Only");
    EXPECT_TRUE(Logged("Nowhere"));
}

TEST_F(GameObjectTest, ApplicationPauseReachesLiveComponents) {
    MakeProbe("p");
    Frames(1);
    calls.clear();
    engine->SetApplicationPaused(true);
    // Pausing twice changes nothing the second time, so only one Pause is recorded.
    engine->SetApplicationPaused(true);
    engine->SetApplicationPaused(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Pause", "p:Resume"}));
}

TEST_F(GameObjectTest, ReparentingUnderInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    Probe* p = MakeProbe("moved");
    calls.clear();
    // The probe's own object is never deactivated; moving it under an inactive parent is enough to
    // disable it, and at once.
    p->transform()->SetParent(off->transform());
    EXPECT_EQ(calls, (std::vector<std::string>{"moved:OnDisable"}));
}

TEST_F(GameObjectTest, ChildIndexOutOfRangeIsLoggedNotFatal) {
    GameObject* g = GameObject::Create("lonely");
    // The object has no children at all, so any index is out of range. The answer is null plus a
    // log entry.
    EXPECT_EQ(g->transform()->GetChild(3), nullptr);
    EXPECT_TRUE(Logged("out of range"));
}

TEST_F(GameObjectTest, SiblingOrder) {
    GameObject* p = GameObject::Create("p");
    GameObject* a = GameObject::Create("a", p->transform());
    GameObject* b = GameObject::Create("b", p->transform());
    GameObject* c = GameObject::Create("c", p->transform());
    // From a, b, c this gives b, c, a. Moving c to index 0 below then gives c, b, a, which puts b
    // at 1.
    a->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(0)->gameObject(), b);
    EXPECT_EQ(p->transform()->GetChild(2)->gameObject(), a);
    c->transform()->SetSiblingIndex(0);
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 0);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

}  // namespace

namespace {

class SceneManagerTest : public test::SceneFixture {};

TEST_F(SceneManagerTest, DeveloperScenesLoadByNameButStayOutOfTheBuild) {
    // Registered first on purpose: it still takes no build index, so "Level 1" stays at 0, and it
    // is listed after the build scenes.
    engine->scenes.RegisterDeveloperScene("Showcase", [](Scene&) { GameObject::Create("shown"); });
    engine->scenes.Register("Level 1", [](Scene&) { GameObject::Create("level"); });
    engine->scenes.Register("Level 2", [](Scene&) {});
    EXPECT_EQ(engine->scenes.SceneCount(), 2);
    EXPECT_EQ(engine->scenes.SceneNameAt(0), "Level 1");
    EXPECT_EQ(engine->scenes.IndexOf("Showcase"), -1);
    EXPECT_TRUE(engine->scenes.Has("Showcase"));
    EXPECT_EQ(engine->scenes.AllSceneNames(), (std::vector<std::string>{"Level 1", "Level 2", "Showcase"}));

    ASSERT_TRUE(engine->LoadSceneNow("Showcase"));
    EXPECT_EQ(engine->scenes.ActiveSceneIndex(), -1);
    // The active index is -1 here, so a reload that went by index would have nothing to load.
    engine->scenes.ReloadActiveScene();
    Frames(1);
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "Showcase");
    // Index 1 is "Level 2", since the developer scene takes up no slot.
    engine->scenes.LoadScene(1);
    Frames(1);
    EXPECT_EQ(engine->scenes.ActiveSceneName(), "Level 2");
    EXPECT_EQ(engine->scenes.ActiveSceneIndex(), 1);
}

}  // namespace

// ---- frame hooks are called only where a class overrides them ----

namespace {
struct CountsFrames : ComponentT<CountsFrames> {
    int updates = 0, fixed = 0, late = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
    void LateUpdate() override { ++late; }
};
// Overrides Update one level down: a class deriving from it still gets Update.
struct UpdatesOnly : ComponentT<UpdatesOnly> {
    int updates = 0;
    void Update() override { ++updates; }
};
// Has no Update of its own; it passes UpdatesOnly as the base, and the inherited override has to
// be noticed through that chain.
struct DerivedUpdater : ComponentT<DerivedUpdater, UpdatesOnly> {};
struct DataOnly : ComponentT<DataOnly> {
    int value = 7;
};
}  // namespace

// The mask of a class says which per-frame calls it needs. Probe overrides other callbacks such as
// Start and OnEnable too, yet only Update and LateUpdate show in its mask.
TEST(FrameHooks, AClassReportsExactlyTheHooksItOrAParentOverrides) {
    struct Case {
        uint8_t got, want;
    } cases[] = {
        {detail::FrameHooksOf<CountsFrames>(), detail::kHookAll},
        {detail::FrameHooksOf<UpdatesOnly>(), detail::kHookUpdate},
        {detail::FrameHooksOf<DerivedUpdater>(), detail::kHookUpdate},
        {detail::FrameHooksOf<DataOnly>(), 0},
        {detail::FrameHooksOf<Probe>(), detail::kHookUpdate | detail::kHookLateUpdate},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(GameObjectTest, FrameHooksRunInEnablingOrderAndStopWhenDisabled) {
    auto* a = GameObject::Create("a")->AddComponent<CountsFrames>();
    auto* d = GameObject::Create("d")->AddComponent<DerivedUpdater>();
    Frames(3);  // 3 frames of 1/60 s: the 0.02 s fixed step runs twice
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(a->late, 3);
    // 3/60 s is 0.05 s, which holds two steps of 0.02 s and leaves 0.01 s over.
    EXPECT_EQ(a->fixed, 2);
    EXPECT_EQ(d->updates, 3);

    // The two ways of switching off, by component and by object, must both stop the calls.
    a->SetEnabled(false);
    d->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(a->updates, 3);
    EXPECT_EQ(d->updates, 3);
    a->SetEnabled(true);
    d->gameObject()->SetActive(true);
    Frames(1);
    // One frame adds exactly one call: the two frames missed while disabled are not made up.
    EXPECT_EQ(a->updates, 4);
    EXPECT_EQ(d->updates, 4);
}

TEST_F(GameObjectTest, UpdateOrderFollowsEnablingOrderAfterReEnabling) {
    std::vector<std::string> order;
    struct Named : ComponentT<Named> {
        std::vector<std::string>* out = nullptr;
        void Update() override { out->push_back(name()); }
    };
    auto make = [&](const char* n) {
        auto* c = GameObject::Create(n)->AddComponent<Named>();
        // Set after AddComponent, which is early enough because Update first runs in Frames;
        // before this line out is null and Update would write through it.
        c->out = &order;
        return c;
    };
    Named* a = make("a");
    make("b");
    Frames(1);
    // Switching off and on again gives up the old place and joins at the end, so a, b becomes b,
    // a.
    a->SetEnabled(false);
    a->SetEnabled(true);
    order.clear();
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

// ---- component lookup by class ----

namespace {
// Not a component, so a lookup by this type has to reach it sideways from the component that also
// implements it.
struct Hittable {
    virtual ~Hittable() = default;
    virtual int Hit() = 0;
};
struct Base : ComponentT<Base> {};
struct Mid : ComponentT<Mid, Base>, Hittable {
    int Hit() override { return 1; }
};
struct Leaf : ComponentT<Leaf, Mid> {
    int Hit() override { return 2; }
};
}  // namespace

TEST_F(GameObjectTest, GetComponentFindsBasesInterfacesAndSkipsDestroyed) {
    GameObject* o = GameObject::Create("o");
    auto* data = o->AddComponent<DataOnly>();
    auto* leaf = o->AddComponent<Leaf>();
    auto* mid = o->AddComponent<Mid>();
    // Components are searched in the order they were added. Leaf derives from Mid and Base and was
    // added before mid, so it answers for all three types.
    EXPECT_EQ(o->GetComponent<Base>(), leaf);
    EXPECT_EQ(o->GetComponent<Mid>(), leaf);
    EXPECT_EQ(o->GetComponent<Leaf>(), leaf);
    EXPECT_EQ(o->GetComponent<DataOnly>(), data);
    // The transform is there before any component is added, so it is the first match for the
    // common base.
    EXPECT_EQ(o->GetComponent<Component>(), static_cast<Component*>(o->transform()));
    ASSERT_NE(o->GetComponent<Hittable>(), nullptr);
    // Calling through the interface proves that the returned pointer really addresses the Hittable
    // part: 2 comes from Leaf.
    EXPECT_EQ(o->GetComponent<Hittable>()->Hit(), 2);
    EXPECT_EQ(o->GetComponents<Mid>(), (std::vector<Mid*>{leaf, mid}));
    EXPECT_EQ(o->GetComponent<CountsFrames>(), nullptr);

    DestroyImmediate(leaf);
    // With leaf gone, mid is the first match without waiting for a frame, and Hit answers 1.
    EXPECT_EQ(o->GetComponent<Base>(), mid);
    EXPECT_EQ(o->GetComponent<Hittable>()->Hit(), 1);
    EXPECT_EQ(GameObject::Create("p")->GetComponent<Base>(), nullptr);
}

// ---- a component that owns an object pool can live on a template ----

namespace {
struct PoolOwner : ComponentT<PoolOwner> {
    RunState<int> made;
    ObjectPool<GameObject> pool;
    void Awake() override {
        // The callback captures this, so it belongs to one instance only. Building the pool in
        // Awake gives each copy a callback of its own; one taken over from the original would
        // create items under the original's name and count.
        pool = ObjectPool<GameObject>([this] {
            ++made.get();
            return GameObject::Create(name() + " item");
        });
    }
};
}  // namespace

TEST_F(GameObjectTest, ACopiedPoolStartsEmptyAndServesOnlyItsOwnCopy) {
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    GameObject* tmpl = GameObject::Create("shooter", holder->transform());
    tmpl->AddComponent<PoolOwner>();

    // The copy is placed outside the holder, so its Awake runs and sets up the pool, which the
    // dormant template never did.
    auto* first = Instantiate(tmpl->GetComponent<PoolOwner>());
    first->gameObject()->SetName("first");
    GameObject* item = first->pool.Take();
    // Leaves first with one item made and lying idle in its pool, so a pool that copied its
    // contents would hand that item to second.
    first->pool.Return(item);

    // Copies a live object this time, not the dormant template.
    auto* second = Instantiate(first);
    second->gameObject()->SetName("second");
    // Ready for use through its own Awake, yet holding nothing.
    EXPECT_TRUE(second->pool.configured());
    EXPECT_EQ(second->pool.CountAll(), 0);
    GameObject* own = second->pool.Take();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, item);
    EXPECT_EQ(own->name(), "second item");  // its own create callback, not the original's
    // The counter began afresh in the copy: one Take makes one item. The original still stands at
    // its own one.
    EXPECT_EQ(*second->made, 1);
    EXPECT_EQ(*first->made, 1);
    EXPECT_EQ(first->pool.CountInactive(), 1);
}

// ---- the default copy keeps designer fields and starts run-time state afresh ----

namespace {
// Plain members travel with a copy, while members wrapped in RunState return to their default
// value. A new field's type therefore decides which of the two it gets.
struct Tuned : ComponentT<Tuned> {
    float speed = 4;
    std::vector<int> rows;
    std::string label;  // a field added later needs no copy constructor to come along
    RunState<bool> started;
    RunState<std::vector<int>> seen;
};
}  // namespace

TEST_F(GameObjectTest, InstantiateKeepsDesignerFieldsAndResetsRunState) {
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    auto* t = GameObject::Create("t", holder->transform())->AddComponent<Tuned>();
    t->speed = 9;
    t->rows = {1, 2};
    t->label = "gate";
    // Both run-time fields get non-default values first, otherwise a copy that kept them would
    // look the same as one that reset them.
    t->started = true;
    t->seen->push_back(5);
    Tuned* c = Instantiate(t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->speed, 9);
    EXPECT_EQ(c->rows, (std::vector<int>{1, 2}));
    EXPECT_EQ(c->label, "gate");
    EXPECT_FALSE(*c->started);
    EXPECT_TRUE(c->seen->empty());
    // The reset touches the copy alone.
    EXPECT_TRUE(*t->started);
}
