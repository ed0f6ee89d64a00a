/*
 * Loads the simulator's client library and fills the function pointers of TSimConnectApi from its
 * exports one at a time, raising an EVantrelError at the first export it cannot find.
 */
#include "sim/SimConnectApi.h"

#include "util/Errors.h"
#include "util/Format.h"

namespace vantrel {

namespace {

// Looks one export up by name and stores it in slot, cast to the slot's own pointer type.
template <typename TFunction>
void Resolve(TLibrary& dll, const char* name, TFunction& slot)
{
    void* address = dll.Symbol(name);
    if (address == nullptr) {
        // Nothing half-bound stays behind: the library goes before the error leaves.
        dll.Unload();
        throw EVantrelError(Format("Fonction %s absente de SimConnect.dll.", {name}));
    }
    slot = reinterpret_cast<TFunction>(address);
}

} // namespace

TSimConnectApi::TSimConnectApi(const std::string& libraryName)
{
    if (!FDll.Load(libraryName))
        throw EVantrelError("SimConnect.dll introuvable. Installez/activez le SDK SimConnect de MSFS 2024 ou "
                            "placez la DLL 64 bits accessible par l'application.");
    // A throw here ends construction, so the destructor never runs for this object; Resolve
    // therefore unloads the library itself before raising.
    Resolve(FDll, "SimConnect_Open", Open);
    Resolve(FDll, "SimConnect_Close", Close);
    Resolve(FDll, "SimConnect_AddToDataDefinition", AddToDataDefinition);
    Resolve(FDll, "SimConnect_RequestDataOnSimObject", RequestDataOnSimObject);
    Resolve(FDll, "SimConnect_RequestDataOnSimObjectType", RequestDataOnSimObjectType);
    Resolve(FDll, "SimConnect_RequestSystemState", RequestSystemState);
    Resolve(FDll, "SimConnect_SubscribeToSystemEvent", SubscribeToSystemEvent);
    Resolve(FDll, "SimConnect_MapClientEventToSimEvent", MapClientEventToSimEvent);
    Resolve(FDll, "SimConnect_TransmitClientEvent", TransmitClientEvent);
    Resolve(FDll, "SimConnect_SubscribeToCommBusEvent", SubscribeToCommBusEvent);
    Resolve(FDll, "SimConnect_CallDispatch", CallDispatch);
}

// After this, every pointer that is still set refers into an unloaded library.
TSimConnectApi::~TSimConnectApi()
{
    FDll.Unload();
}

} // namespace vantrel
