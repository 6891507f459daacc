/*
 * Makes the seat manager and its buttons usable from Lua. A static initialiser registers BindSeats
 * as an extension, and BindSeats describes both classes once it is given a Lua state. Enums cross
 * the border as plain numbers in both directions.
 */
#include "room/seatsbind/BindSeats.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script/Binding.h"
#include "platform/script/ValueTypes.h"
#include "room/seatsui/AudioRoomScene3dMgr_bak.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::SeatsBind {
namespace {

using Script::ClassBuilder;
using HotScripts::AudioRoom_Bak::AudioRoomScene3dMgr_bak;
using State = ChairBtn_bak::ChairState;

ChairType Kind(int type) {
    // A cast alone would accept any number, so values such as 0 or 3 are refused here before they
    // reach a seat lookup.
    if (type != static_cast<int>(ChairType::ON_AUDIO) && type != static_cast<int>(ChairType::OFF_AUDIO))
        throw std::invalid_argument("no ChairType " + std::to_string(type));
    return static_cast<ChairType>(type);
}

// The buttons still there, in layout order.
std::vector<std::shared_ptr<ChairBtn_bak>> LiveButtons(const AudioRoomScene3dMgr_bak& seats) {
    std::vector<std::shared_ptr<ChairBtn_bak>> buttons;
    for (const auto& button : seats.chairBtns) {
        // Destroyed buttons are left out, so positions can shift: if the second of three is gone,
        // the third becomes the second in the result.
        if (Engine::IsAlive(button)) buttons.push_back(button);
    }
    return buttons;
}

// The comma expression gives the void call a value, so that registration runs during static
// initialisation.
[[maybe_unused]] const bool kRegistered = (Register(), true);

}  // namespace

void Register() { ScriptRegistrations::AddExtension("room seats", BindSeats); }

void BindSeats(lua_State* L, ScriptHolds& /*holds*/) {
    using Seats = AudioRoomScene3dMgr_bak;
    // Each read of chairBtns builds a fresh list, so changing it leaves the manager's own list as
    // it was. The two lookups by server number pass their type through Kind first.
    ClassBuilder<Seats>(L, "Tamsel.HotScripts.AudioRoom_Bak.AudioRoomScene3dMgr_bak")
        .Static("Instance", [] { return BaseGameManager_bak::Instance<Seats>(); })
        .Getter("sceneId", [](Seats& s) { return s.sceneId; })
        .Getter("chairBtns", [](Seats& s) { return LiveButtons(s); })
        .Getter("btnRoot", [](Seats& s) { return Engine::IsAlive(s.btnRoot) ? s.btnRoot : nullptr; })
        .Method("GetChairInfo", [](Seats& s, int idx) { return s.GetChairInfo(idx); })
        .Method("GetChairBtn", [](Seats& s, int idx) { return s.GetChairBtn(idx); })
        .Method("GetChairInfoByServerId",
                [](Seats& s, int serverIdx, int type) { return s.GetChairInfoByServerId(serverIdx, Kind(type)); })
        .Method("GetChairBtnByServerId",
                [](Seats& s, int serverIdx, int type) { return s.GetChairBtnByServerId(serverIdx, Kind(type)); });

    // Kept in a named variable because AsComponent needs the same builder afterwards. Setting
    // chairInfo only stores the seat; it calls none of the refresh methods.
    ClassBuilder<ChairBtn_bak> button(L, "ChairBtn_bak");
    button.Base<Engine::Component>()
        .Getter("chairInfo", [](ChairBtn_bak& b) { return b.chairInfo; })
        .Setter("chairInfo", [](ChairBtn_bak& b, std::shared_ptr<ChairInfo> seat) { b.chairInfo = std::move(seat); })
        .Getter("State", [](ChairBtn_bak& b) { return static_cast<int>(b.State()); })
        // A number outside the states is stored and changes nothing else, as in C++.
        .Setter("State", [](ChairBtn_bak& b, int state) { b.set_State(static_cast<State>(state)); })
        .Method("Refresh", [](ChairBtn_bak& b) { b.Refresh(); })
        .Method("RefreshState", [](ChairBtn_bak& b) { b.RefreshState(); })
        .Method("RefreshTip", [](ChairBtn_bak& b) { b.RefreshTip(); })
        .Method("KeepColliderSizeWithCamera", [](ChairBtn_bak& b) { b.KeepColliderSizeWithCamera(); })
        .Method("OnClick", [](ChairBtn_bak& b) { b.OnClick(); });
    Bindings::AsComponent<ChairBtn_bak>(button);

    // These numbers are written out by hand and must agree with ChairState, since scripts compare
    // them with what State returns.
    Bindings::NumberTable(L, "ChairBtn_bak.ChairState", {{"Idle", 0}, {"Occupied", 1}, {"Occupying", 2}});
}

}  // namespace Tamsel::SeatsBind
