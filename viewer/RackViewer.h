// What the driver base needs of the viewer: the rack instrument form it
// creates for a device, and the view that wraps that form for the host.
#pragma once

#include "platform/Automation.h"
#include "platform/ComPtr.h"

namespace tvo {

// The form of an instrument in the host's rack, bound to one host device.
class TInstrumentForm {
public:
    virtual ~TInstrumentForm() = default;
    // Stores the device (and shows its chain index in the caption).
    virtual void Display(IDispatch* device) { SetTarvoDevice(device); }
    virtual void Hidden() {}
    DispatchPtr GetTarvoDevice() const { return FTarvoDevice; }
    virtual void SetTarvoDevice(IDispatch* device) { FTarvoDevice = DispatchPtr(device); }

protected:
    DispatchPtr FTarvoDevice;
};

// Creates the hard device viewer form for a host device and the chain's JTAG
// device, shows it, and answers it (null when it cannot be built).
TInstrumentForm* CreateHardDeviceViewerForm(IDispatch* tarvoDevice, IDispatch* jtagDevice);

// Creates the host view of a rack instrument around a form; the view owns the
// form from then on.
using TRackViewClass = DispatchPtr (*)(TInstrumentForm* form);
DispatchPtr CreateRackInstrumentView(TInstrumentForm* form);

} // namespace tvo
