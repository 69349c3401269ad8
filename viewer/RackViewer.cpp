/*
 * Builds the hard device viewer form, and wraps an instrument form in a host view, choosing the
 * rack view for rack instrument forms.
 */
#include "viewer/RackViewer.h"

#include "viewer/HardDeviceViewerForm.h"
#include "viewer/InstrumentView.h"

#include <memory>

namespace tvo {

TInstrumentForm* CreateHardDeviceViewerForm(IDispatch* tarvoDevice, IDispatch* jtagDevice) {
    auto form = std::make_unique<THardDeviceViewerForm>(tarvoDevice, jtagDevice);
    form->AfterConstruction();
    form->Show();
    // The form stays owned by the unique_ptr until it is constructed and shown.
    return form.release();
}

DispatchPtr CreateRackInstrumentView(TInstrumentForm* form) {
    if (!form) return {};
    if (auto* rack = dynamic_cast<TRackInstrumentForm*>(form))
        return AsDispatch(MakeCounted<TRackInstrumentView>(rack));
    return AsDispatch(MakeCounted<TInstrumentView>(form));
}

} // namespace tvo
