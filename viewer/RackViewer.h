// What the driver base needs of the viewer: the rack instrument form it
// creates for a device, and the view that wraps that form for the host.
#pragma once

#include "viewer/InstrumentForm.h"

namespace tvo {

// Creates the hard device viewer form for a host device and the chain's JTAG
// device, shows it, and answers it; the caller owns it.
TInstrumentForm* CreateHardDeviceViewerForm(IDispatch* tarvoDevice, IDispatch* jtagDevice);

// Creates the host view of a rack instrument around a form; the view owns the
// form from then on.
using TRackViewClass = DispatchPtr (*)(TInstrumentForm* form);
DispatchPtr CreateRackInstrumentView(TInstrumentForm* form);

} // namespace tvo
