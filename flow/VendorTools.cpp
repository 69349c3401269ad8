#include "flow/VendorTools.h"

#include "host/HostObjects.h"

namespace tvo {

namespace {

constexpr DISPID FPGAFlow_GetVendorToolManager = 509009;

// The host's vendor-tool manager, from its "FPGAFlow" server module; null
// when the module is not loaded.
DispatchPtr VendorToolManager() {
    const host::Client client = host::Client::GetClient();
    if (!client) return {};
    const DispatchPtr module = client.GetServerModuleByName("FPGAFlow");
    if (!module) return {};
    return CallDispatch(module, FPGAFlow_GetVendorToolManager).ToDispatch();
}

bool ManagedVendor(const std::string& vendor) {
    return SameText(vendor, "Xilinx") || SameText(vendor, "Lattice");
}

} // namespace

bool VendorToolsPresentFor(const std::string& vendor) {
    if (!ManagedVendor(vendor)) return true;
    const DispatchPtr manager = VendorToolManager();
    return manager && CallDispatch(manager, dispid::VendorToolManager::GetInstalled, {vendor}).ToBool();
}

bool VendorToolsUpToDateFor(const std::string& vendor) {
    if (!ManagedVendor(vendor)) return true;
    const DispatchPtr manager = VendorToolManager();
    return manager && CallDispatch(manager, dispid::VendorToolManager::GetUpToDate, {vendor}).ToBool();
}

std::string VendorToolsDescriptorFor(const std::string& vendor) {
    if (!ManagedVendor(vendor)) return {};
    const DispatchPtr manager = VendorToolManager();
    return manager ? CallDispatch(manager, dispid::VendorToolManager::GetDescriptor, {vendor}).ToString()
                   : "";
}

} // namespace tvo
