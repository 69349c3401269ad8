#include "viewer/RackViewer.h"

namespace tvo {

// The hard device viewer is not part of this build yet: no form, no view.
TInstrumentForm* CreateHardDeviceViewerForm(IDispatch*, IDispatch*) { return nullptr; }

DispatchPtr CreateRackInstrumentView(TInstrumentForm*) { return {}; }

} // namespace tvo
