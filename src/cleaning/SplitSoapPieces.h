// SplitSoapPieces: the authoring tool that turns a soap broken into raw pieces into a cuttable bar template:
// layers named "Soap_0", "Soap_1", ... of pieces with the components and materials the cutting code needs.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/render/Material.h"

namespace suds {

class SplitSoapPieces : public ComponentT<SplitSoapPieces> {
public:
    Ref<GameObject> soap;                       // its children: the raw pieces, then the layers
    int splitCount = 0;                         // layers to make
    int pieceCount = 0;                         // pieces per layer
    std::vector<MaterialPtr> innerMaterials;    // cut surface per layer
    MaterialPtr defaultMaterial;                // the outer surface
    std::vector<Ref<GameObject>> cretedPieces;  // objects made by the tool, never raw pieces

    // Groups the raw pieces into layers, then gathers the leftovers (SoapTop).
    void SplitSoaps();
    // Puts every raw piece still directly under `soap` into a "Soap" group.
    void SoapTop();
    // Re-applies the components and materials to an already layered soap.
    void AddComponents();
    // True when `candidate` was not made by the tool.
    bool CreatedPieces(const GameObject* candidate) const;

    // How many sub-meshes the piece's mesh has (1 for a primitive or no renderer).
    static int SubMeshCount(const GameObject* piece);

private:
    MaterialPtr InnerMaterial(int layer) const;
    GameObject* MakeGroup(const std::string& groupName);
    static void SetUpPiece(GameObject* piece);
    void SetPieceMaterials(GameObject* piece, const MaterialPtr& inner) const;
};

}  // namespace suds
