// Demo of the protocol records: a user record in its bare encoding and display form, the
// JSON form the host receives, a gateway request as a TUP packet, a long-connection packet
// number, and a damaged input refused with its reason.
#include <memory>
#include <string>
#include <vector>

#include "host/DemoStep.h"
#include "platform/tars/Errors.h"
#include "platform/tars/Hex.h"
#include "platform/tars/TarsStruct.h"
#include "platform/tars/Tup.h"
#include "protocol/longconn/Events.h"
#include "protocol/longconn/PacketTable.h"
#include "protocol/rooms/LiveRooms.h"
#include "protocol/shared/User.h"

namespace {

const Tamsel::Host::DemoStep kProtocol{"protocol records", 20, [](Tamsel::Host::DemoContext& ctx) {
    tamsel::UserBase user;
    user.uid(10001);
    user.nickName("Mira");
    auto status = std::make_shared<tamsel::URoomStatus>();
    status->roomId(77);
    status->mute(true);
    user.roomStatus(status);

    const auto bare = tamsel::tars::EncodeBare(user);
    ctx.out << "UserBase bare (" << bare.size() << " bytes): " << tamsel::tars::ToHex(bare) << "\n";
    auto back = tamsel::tars::DecodeBare<tamsel::UserBase>(bare);
    ctx.out << "decoded, display form:\n" << tamsel::tars::DisplayText(*back);
    ctx.out << "JSON form for the host: " << tamsel::tars::ToJson(*back) << "\n";

    tamsel::GetRoomById request;
    request.roomId(77);
    tamsel::tars::OutputStream packet;
    tamsel::tars::EncodeTupRequest(packet, "tamselui", "getRoomById", "tReq", request, 1);
    ctx.out << "TUP request for getRoomById: " << packet.size() << " bytes\n";

    tamsel::TGiftEvent gift;
    ctx.out << "TGiftEvent travels under packet number " << tamsel::protocol::PacketOfRecord(gift) << "\n";

    std::vector<uint8_t> damaged(bare.begin(), bare.begin() + static_cast<long>(bare.size() / 2));
    try {
        tamsel::tars::DecodeBare<tamsel::UserBase>(damaged);
        ctx.out << "damaged input was read?\n";
    } catch (const tamsel::tars::DecodeError& error) {
        ctx.out << "damaged input refused: " << tamsel::tars::DescribeDecodeError(error) << "\n";
    }
}};

}  // namespace
