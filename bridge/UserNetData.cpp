/*
 * Passes each identity query to the host call channel; uid() dereferences the returned user
 * record, so it must not be null.
 */
#include "bridge/UserNetData.h"

#include "bridge/NetDataUtil.h"

namespace Tamsel {

int64_t UserNetData::uid() { return userId()->uid(); }
std::shared_ptr<tamsel::UserId> UserNetData::userId() { return NetDataUtil::channel().GetUserId(); }
std::shared_ptr<tamsel::PlenthId> UserNetData::plenthId() { return NetDataUtil::channel().GetPlenthId(); }
std::string UserNetData::GetSign() { return NetDataUtil::channel().GetSign(); }

}  // namespace Tamsel
