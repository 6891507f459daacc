-- The demo's script assembly. The build packs it with tamsel-tool script pack and signs it;
-- the demo host loads it as "HotScriptDll" and checks its signature before it runs.
local Log = Tamsel.UnityLogHelper

local Spinner = Tamsel.Class("Tamsel.HotScripts.Spinner", Engine.ScriptBehaviour)
function Spinner:Awake() self.frames = 0 end
function Spinner:Start() Log.Info("HotScript", "Spinner starts on " .. self.__component.gameObject.name) end
function Spinner:Update()
    self.frames = self.frames + 1
    if self.frames % 30 == 0 then
        local turned = Quaternion.Euler(0, self.frames * 3, 0) * Vector3.forward
        Log.Info("HotScript", "Spinner frame " .. self.frames .. ", facing " .. tostring(turned))
    end
end

local HotScript = Tamsel.Class("Tamsel.HotScripts.HotScript")
function HotScript.Init()
    Log.Info("HotScript", "Init: the script assembly runs")
    Tamsel.EventCenter.AddListener(99900001, "Action<String>", function(text)
        Log.Info("HotScript", "heard event 99900001: " .. text)
    end)
    local object = Engine.GameObject.New("DemoSpinner")
    object:AddComponent(Spinner)
    Tamsel.ILRuntimeMgr.Instance:DoCoroutine(function()
        coroutine.yield(WaitForSeconds(1))
        Log.Info("HotScript", "a routine waited one second")
        Tamsel.EventCenter.Broadcast(99900001, "Action<String>", "hello from a routine")
    end)
end
-- One gateway call when a module is entered: getRoomById for room 3001, through the scripts'
-- NetMgr where this build has it.
local function CallGateway()
    local net = Tamsel.NetMgr and Tamsel.NetMgr.Instance
    if not net then
        Log.Info("HotScript", "this build gives the scripts no NetMgr: no gateway call")
        return
    end
    local request = Records.FromJson("GetRoomById", '{"roomId":3001}')
    local call = Tamsel.HttpTars.New(99901000, request, "LiveRoom", "scripts")
    Log.Info("HotScript", "gateway call getRoomById " .. Records.ToJson(request))
    local sent, why = pcall(net.Send, net, call, function(reply)
        Log.Info("HotScript", "gateway reply to " .. reply.funcName .. ", code " .. reply.errorCode .. ": " ..
            Records.ToJson(reply.rspTars))
    end, function(err) Log.Info("HotScript", "gateway call failed: " .. err:ToString()) end)
    if not sent then Log.Info("HotScript", "gateway call not sent: " .. tostring(why)) end
end

function HotScript.EnterModule(id)
    Log.Info("HotScript", "EnterModule " .. id)
    local called, why = pcall(CallGateway)
    if not called then Log.Info("HotScript", "gateway call broke: " .. tostring(why)) end
end
function HotScript.ExitModule(id) Log.Info("HotScript", "ExitModule " .. id) end
function HotScript.Destroy() Log.Info("HotScript", "Destroy") end

local Main = Tamsel.Class("Tamsel.HotScripts.Main")
function Main.Init()
    Log.Info("HotScript", "Main.Init: resources ready")
    Tamsel.ILRuntimeMgr.Instance.IsHotScriptResourceInit = true
end
