// The set catalogue: sets of dress-up items by the items' guids, eye and face sets with
// their blend-shape settings (RecipeSetCfg, a data asset).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "avatar/data/BlendShapeData.h"
#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/ScriptableObject.h"

namespace Tamsel {

class RecipeSetData {
public:
    std::string guid;
    bool isShow = true;
    std::vector<std::string> set;  // the member items' guids
};
void ReadFields(Catalog::FieldReader& r, RecipeSetData& d);

class RecipeEyeSetCfg {
public:
    std::string guid;
    bool isShow = true;
    std::vector<std::string> set;
    std::shared_ptr<BlendShapeData> bsData;  // written inline in content
};
void ReadFields(Catalog::FieldReader& r, RecipeEyeSetCfg& d);

class RecipeFaceSetCfg {
public:
    std::string guid;
    bool isShow = true;
    std::string eyeSet;  // the guid of the eye set that goes with the face
    std::vector<std::string> set;
    std::shared_ptr<BlendShapeData> bsData;
};
void ReadFields(Catalog::FieldReader& r, RecipeFaceSetCfg& d);

class RecipeSetCfg : public Engine::ScriptableObject {
public:
    // Defined beside the class's registration, which it keeps in every program using it.
    ~RecipeSetCfg() override;
    // Does nothing.
    void AddToFashionManager() {}

    std::vector<std::shared_ptr<RecipeEyeSetCfg>> eyeSetList;
    std::vector<std::shared_ptr<RecipeFaceSetCfg>> faceSetList;
    std::vector<std::shared_ptr<RecipeSetData>> clothSetList;
    std::vector<std::shared_ptr<RecipeSetData>> hairSetList;
};
void ReadFields(Catalog::FieldReader& r, RecipeSetCfg& d);

}  // namespace Tamsel
