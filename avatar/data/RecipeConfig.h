// The recipe catalogue: dress-up items (RecipeData) with how they are drawn
// (RecipeRenderData), grouped in 34 lists of one data asset (RecipeConfig), and the maps of
// its groups keyed by part number:
//   face      0 eyeIris, 1 eyeHightlight, 2 eyewhite, 3 eyebrow, 4 eyeline, 5 eyelash,
//             6 eyelid, 7 nose, 8 mouth, 9 mouthInside, 10 lips, 11 faceCheek, 12 faceSkin,
//             13 facePaint
//   hair      0 hairBack, 1 hairFront, 2 hairOverall, 3 hairWhip, 4 hairEarlock, 5 hairStay,
//             6 hairExtra, 7 hairBase
//   cloth     0 clothTop, 1 clothBottom, 2 clothDress, 3 clothTie, 4 clothGlove,
//             5 clothInnerTop, 6 clothInnerBot, 7 clothSock, 8 clothShoese
//   accessory 0 glasses, 1 ear
// The serialised names are the content's own, misspellings included.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "avatar/data/BodyScaleData.h"
#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/OrderedMap.h"
#include "platform/engine/ScriptableObject.h"

namespace Tamsel {

class RecipeRenderData {
public:
    std::string modelKey;
    std::string texKey;
    std::string materialKey;
    std::string meshName;
    glm::vec4 color{1, 1, 1, 1};
    Engine::OrderedMap<std::string, float> bsDict;  // blend-shape name to weight
};
void ReadFields(Catalog::FieldReader& r, RecipeRenderData& d);

class RecipeData {
public:
    std::string name;
    std::string guid;
    std::string iconPath;
    int fashionType = 0;
    int type = 0;
    int typeIdx = 0;
    std::string meshName;
    bool isShow = true;
    bool isMan = false;
    float houjieValue = 0;                         // the Adam's apple setting
    float suoguValue = 0;                          // the collarbone setting
    std::shared_ptr<BodyScaleData> bodyScaleData;  // written inline in content
    std::shared_ptr<RecipeRenderData> renderData;
    std::vector<std::shared_ptr<RecipeRenderData>> subRenderDatas;
};
void ReadFields(Catalog::FieldReader& r, RecipeData& d);

using RecipeList = std::vector<std::shared_ptr<RecipeData>>;
// A group's lists keyed by part number; the lists are the catalogue's own.
using RecipeGroup = Engine::OrderedMap<int, RecipeList*>;

class RecipeConfig : public Engine::ScriptableObject {
public:
    // Defined beside the class's registration, which it keeps in every program using it.
    ~RecipeConfig() override;
    RecipeGroup GetFaceConfig();
    RecipeGroup GetHairConfig();
    RecipeGroup GetClothConfig();
    RecipeGroup GetAccessoryConfig();
    // Every item: the face lists in part-number order, then hair, cloth and accessories
    // likewise, then bodyList.
    RecipeList GetAllList() const;

    RecipeList bodyList;
    RecipeList eyeIrisList, eyeHightlightList, eyewhiteList, eyebrowList, eyelineList, eyelashList, eyelidList,
        noseList, mouthList, mouthInsideList, lipsList, faceCheekList, faceSkinList, facePaintList;
    RecipeList hairBackList, hairFrontList, hairOverallList, hairWhipList, hairEarlockList, hairStayList, hairExtraList,
        hairBaseList;
    RecipeList clothTopList, clothBottomList, clothDressList, clothTieList, clothGloveList, clothInnerTopList,
        clothInnerBotList, clothSockList, clothShoeseList;
    RecipeList glassesList, earList;

private:
    std::vector<RecipeList*> Face();
    std::vector<RecipeList*> Hair();
    std::vector<RecipeList*> Cloth();
    std::vector<RecipeList*> Accessory();
};
void ReadFields(Catalog::FieldReader& r, RecipeConfig& d);

}  // namespace Tamsel
