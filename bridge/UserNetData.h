// The user's identity as the host reports it (asked again on each read), and the request of
// the user centre that the scene modules keep for the scripts. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "protocol/shared/Identity.h"

namespace Tamsel {

// A colour as four floats from 0 to 1.
struct UserCenterColor {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const UserCenterColor&) const = default;
};

class UserNetData {
public:
    using Color = UserCenterColor;

    // Avatar state id to the name of its animation.
    static inline std::map<int32_t, std::string> stateAnimDict = {
        {1, "Party"},      {2, "Emo"},     {3, "Stare_Blankly"},    {4, "Go!"},
        {5, "Lie_Flat"},   {6, "Happy"},   {7, "Full_Of_Vitality"}, {8, "Full_Of_Vitality(Woman)"},
        {9, "Reflection"}, {10, "Motion"}, {11, "Knotty"},          {12, "Shivering"},
    };

    // The user whose user centre the host asked to show, the kind of page
    // (TamselCallInfo::RoleInfoType) and its background colour.
    static inline int64_t userCenterUid = 0;
    static inline int32_t userCenterMode = 0;
    static inline Color userCenterBgColor;

    // The host's answers through the network manager's host call channel.
    static int64_t uid();
    static std::shared_ptr<tamsel::UserId> userId();
    static std::shared_ptr<tamsel::PlenthId> plenthId();
    // Never written to the log.
    static std::string GetSign();
};

}  // namespace Tamsel
