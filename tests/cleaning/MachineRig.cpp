// MachineRig: the soap machine of the cleaning tests.
#include "cleaning/MachineRig.h"

#include "cleaning/CleaningFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace suds::test {

namespace {
// Makes an effect that is off and doesn't start by itself, so that an active or playing one in a
// test is the work of the code under test.
GameObject* Effect(const std::string& name, Transform* parent) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->AddComponent<ParticleSystem>()->playOnAwake = false;
    obj->SetActive(false);
    return obj;
}
}  // namespace

// Everything hangs under the machine root, so the local positions below are offsets from `z`: with
// z 20 the shelf stands at 28 and the end at 32. `templates` sets how many dispensers there are to
// choose from; with 0 the list stays empty.
MachineRig MachineRig::Build(float z, int templates) {
    MachineRig rig;
    GameObject* root = GameObject::Create("Machine");
    root->transform()->SetPosition(Vec3{0, 0, z});
    Transform* r = root->transform();
    auto* m = root->AddComponent<MiniGameController>();
    m->SoapParticle = Effect("SoapStream", r);
    m->machineParticle = Effect("MachineEffect", r);
    m->machineLiquid = CleaningFixture::MakeLiquid("MachineLiquid", r, 0.5f)->gameObject();
    // Starts empty. Stations reads its children, so a new machine has no stations.
    m->tools = GameObject::Create("Tools", r);

    GameObject* list = GameObject::Create("DispenserTemplates", r);
    for (int i = 0; i < templates; ++i) {
        GameObject* t = GameObject::Create("Dispenser" + std::to_string(i), list->transform());
        GameObject::Create("Head", t->transform());
        auto* dc = t->AddComponent<DispenserController>();
        // The index equals the position in the list, so the two can be used for each other.
        dc->dispenserIndex = i;
        dc->liqued = CleaningFixture::MakeLiquid("Liquid", t->transform(), 0.f)->gameObject();
    }
    // Switched off as a whole after it is filled; the templates below it keep their own active
    // flags.
    list->SetActive(false);
    m->dispensersList = list;

    // Three pits and three other parts: the right station's pit is the one at (count - 4).
    GameObject* pits = GameObject::Create("Pits", r);
    for (int i = 0; i < 3; ++i) {
        GameObject* pit = GameObject::Create("Pit" + std::to_string(i), pits->transform());
        pit->SetTag("Pit");
        // Centres the row on the machine: x is -2.35, 0 and 2.35.
        pit->transform()->SetLocalPosition(Vec3{2.35f * static_cast<float>(i) - 2.35f, 0, 0});
        pit->AddComponent<BoxCollider>()->isTrigger = true;
        auto* pc = pit->AddComponent<PitController>();
        GameObject* liquid = GameObject::Create("PitLiquid", pit->transform());
        liquid->AddComponent<MeshRenderer>();
        pc->liquid = liquid;
        pc->colors = {Color::Red(), Color::Green()};
    }
    // The rims bring the count to six, so count - 4 is 2, the index of the last pit. Another
    // number of rims would make that formula point at a different child.
    for (int i = 0; i < 3; ++i) GameObject::Create("Rim" + std::to_string(i), pits->transform());
    m->pits = pits;

    GameObject* labels = GameObject::Create("Percentages", r);
    for (int i = 0; i < 3; ++i) {
        GameObject* label = GameObject::Create("Label" + std::to_string(i), labels->transform());
        // Takes child index 0, so that the weight text is child 1 and the level text child 2.
        GameObject::Create("Back", label->transform());
        CleaningFixture::MakeLabel("Weight" + std::to_string(i), label->transform());
        CleaningFixture::MakeLabel("Level" + std::to_string(i), label->transform());
    }
    m->percentages = labels;

    m->activatedDispenser = GameObject::Create("Shelf", r);
    m->activatedDispenser->transform()->SetLocalPosition(Vec3{0, 0, 8});
    m->miniGameEnd = GameObject::Create("MiniGameEnd", r);
    m->miniGameEnd->transform()->SetLocalPosition(Vec3{0, 0, 12});

    GameObject* cupRoot = GameObject::Create("Cup", r);
    cupRoot->transform()->SetLocalPosition(Vec3{-3, 0, -2});
    GameObject* body = GameObject::Create("CupBody", cupRoot->transform());
    auto* lv = body->AddComponent<LiquidVolume>();
    lv->level = 0.4f;
    body->AddComponent<BoxCollider>();
    auto* cup = body->AddComponent<CupController>();
    cup->lbs = 20;
    cup->counter = GameObject::Create("Counter", body->transform());
    cup->counterText = CleaningFixture::MakeLabel("CounterText", cup->counter->transform());
    GameObject* syncObj = GameObject::Create("Floater", body->transform());
    // Moved to the front although the counter was made earlier. Together with the stream's move to
    // index 1, the final order is floater, stream, counter.
    syncObj->transform()->SetSiblingIndex(0);
    syncObj->transform()->SetLocalScale(Vec3{0.2f, 0.2f, 0.2f});
    auto* floater = syncObj->AddComponent<Rigidbody>();
    floater->isKinematic = true;
    floater->useGravity = false;
    rig.sync = syncObj->AddComponent<LiquidLevelPouringSync>();
    GameObject* stream = GameObject::Create("PourStream", body->transform());
    stream->AddComponent<ParticleSystem>()->playOnAwake = false;
    stream->transform()->SetSiblingIndex(1);
    GameObject::Create("StreamBase", stream->transform());
    Effect("PourParticles", stream->transform());
    // Switched off after its children are made, so they are hidden with it while their own flags
    // stay as they were set.
    stream->SetActive(false);
    // The machine gets the root of the cup, while rig.cup is the controller on the body below it.
    // Moving the root therefore moves the body, the floater and the stream together.
    m->cup = cupRoot;

    rig.machine = m;
    rig.cup = cup;
    return rig;
}

// Looks at the direct children of the tools and returns the dispensers in child order, skipping
// other objects. The pointers belong to the scene, so ask again after stations were added or
// removed.
std::vector<DispenserController*> MachineRig::Stations() const {
    std::vector<DispenserController*> out;
    for (Transform* t : machine->tools->transform()->children())
        if (auto* dc = t->gameObject()->GetComponent<DispenserController>()) out.push_back(dc);
    return out;
}

}  // namespace suds::test
