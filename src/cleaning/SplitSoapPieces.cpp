// SplitSoapPieces: layers, leftovers, piece components and materials.
#include "cleaning/SplitSoapPieces.h"

#include "cleaning/SoapChildController.h"
#include "core/WombixExtensions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace suds {

// Regroups the raw children of a soap object into layer objects and gives the pieces their tag,
// collider, body, cutting component and materials. SplitSoaps fills the layers from the front of
// the child list, then SoapTop gathers what is left. Both tell raw pieces from groups through
// cretedPieces, which MakeGroup extends, so groups must be made there. AddComponents repeats the
// piece setup on a soap that is already layered, without moving anything.
int SplitSoapPieces::SubMeshCount(const GameObject* piece) {
    auto* renderer = piece ? piece->GetComponent<MeshRenderer>() : nullptr;
    return renderer && renderer->sharedMesh ? renderer->sharedMesh->subMeshCount() : 1;
}

bool SplitSoapPieces::CreatedPieces(const GameObject* candidate) const {
    for (const Ref<GameObject>& made : cretedPieces)
        if (made.Get() == candidate) return false;
    return true;
}

MaterialPtr SplitSoapPieces::InnerMaterial(int layer) const {
    const int n = static_cast<int>(innerMaterials.size());
    // Layers beyond the list draw a random entry, so running the tool again can give them another
    // material.
    if (layer < n) return innerMaterials[static_cast<size_t>(layer)];
    if (n == 0) {
        LogWarning("SplitSoapPieces on \"" + name() + "\": no inner materials; layer " +
                   std::to_string(layer) + " keeps the outer one");
        return defaultMaterial;
    }
    // The last entry is never drawn at random.
    return innerMaterials[static_cast<size_t>(GetRandom().Range(0, n - 1))];
}

GameObject* SplitSoapPieces::MakeGroup(const std::string& groupName) {
    GameObject* group = GameObject::Create(groupName, soap->transform());
    cretedPieces.emplace_back(group);
    return group;
}

void SplitSoapPieces::SetUpPiece(GameObject* piece) {
    piece->SetTag("Soap");
    // GetOrAdd lets the setup run again on a finished piece without adding second components.
    piece->GetOrAddComponent<BoxCollider>();
    // Holds the piece in place until SoapChildController::HitByKnife releases it.
    piece->GetOrAddComponent<Rigidbody>()->isKinematic = true;
    piece->GetOrAddComponent<SoapChildController>();
}

void SplitSoapPieces::SetPieceMaterials(GameObject* piece, const MaterialPtr& inner) const {
    auto* renderer = piece->GetComponent<MeshRenderer>();
    if (!renderer) return;
    if (SubMeshCount(piece) > 1) {
        // Slot order follows the sub-meshes: outer faces first, cut faces second.
        renderer->SetSharedMaterials({defaultMaterial, inner});
    } else {
        renderer->SetSharedMaterials({inner});
    }
}

void SplitSoapPieces::SplitSoaps() {
    if (!soap) {
        LogError("SplitSoapPieces on \"" + name() + "\": no soap to split");
        return;
    }
    Transform* s = soap->transform();
    for (int i = 0; i < splitCount; ++i) {
        GameObject* layer = MakeGroup("Soap_" + std::to_string(i));
        MaterialPtr inner = InnerMaterial(i);
        for (int p = 0; p < pieceCount; ++p) {
            // Taking child 0 each time works because the piece leaves the list below and new
            // groups join behind the raw pieces. With 14 pieces, 4 layers and 3 per layer, 12 are
            // used and 2 stay for SoapTop. A group at the front means that the raw pieces have run
            // out.
            Transform* next = s->childCount() > 0 ? s->GetChild(0) : nullptr;
            if (!next || !CreatedPieces(next->gameObject())) {
                LogWarning("SplitSoapPieces on \"" + name() + "\": raw pieces ran out in layer " +
                           std::to_string(i) + " after " + std::to_string(p) + " of " +
                           std::to_string(pieceCount));
                break;
            }
            SetUpPiece(next->gameObject());
            SetPieceMaterials(next->gameObject(), inner);
            // Keeps the world position, so the bar looks the same after regrouping.
            next->SetParent(layer->transform(), true);
        }
    }
    SoapTop();
}

void SplitSoapPieces::SoapTop() {
    if (!soap) return;
    GameObject* group = MakeGroup("Soap");
    // A copy, because moving a child changes the soap's own child list during the loop.
    std::vector<Transform*> children = soap->transform()->children();
    for (Transform* child : children) {
        bool raw = CreatedPieces(child->gameObject());
        LogInfo(child->name() + " " + WombixExtensions::ToText(raw));
        if (!raw) continue;
        // Leftover pieces get components but keep the materials they had.
        SetUpPiece(child->gameObject());
        child->SetParent(group->transform(), true);
    }
}

void SplitSoapPieces::AddComponents() {
    if (!soap) return;
    const auto& layers = soap->transform()->children();
    const int n = static_cast<int>(layers.size());
    for (int i = 0; i < n; ++i) {
        MaterialPtr inner = InnerMaterial(i);
        for (Transform* p : layers[static_cast<size_t>(i)]->children()) {
            GameObject* piece = p->gameObject();
            SetUpPiece(piece);
            auto* renderer = piece->GetComponent<MeshRenderer>();
            if (!renderer) continue;
            if (SubMeshCount(piece) > 1) {
                renderer->SetSharedMaterials({defaultMaterial, inner});
            } else {
                // The last child, the leftover group in a soap made by SplitSoaps, shows the outer
                // surface on pieces with a single sub-mesh.
                renderer->SetSharedMaterials({i == n - 1 ? defaultMaterial : inner});
            }
        }
    }
}

}  // namespace suds
