// The scripts' NetMgr: Tamsel.NetMgr.Send(record) sends a long-connection record to the host;
// Tamsel.NetMgr.Send(call, onReply, onError) sends a gateway call (Tamsel.HttpTars), whose
// reply reaches onReply(call) and whose failure onError(error). Added to every new script
// state through ScriptRegistrations::AddExtension.
#pragma once

namespace Tamsel::App {

// Adds the extension once; later calls do nothing.
void RegisterNetMgrBindings();

}  // namespace Tamsel::App
