/*
 * Implements the views the host drives through dispatch. TInstrumentView's Invoke decodes each
 * dispid with its argument count and forwards it to a virtual method. Most of these methods pass
 * on to the owned instrument form when there is one. The rack view overrides refresh, bounds, live
 * net updates and the holder so that they talk to the rack form. The notification handler built in
 * the constructor sends host notifications to ReceiveNotification.
 */
#include "viewer/InstrumentView.h"

#include "core/DispatchTable.h"

namespace tvo {

TTarvoInstrumentView::TTarvoInstrumentView(TInstrumentForm* AForm)
    : TExternalForm(std::unique_ptr<ui::Form>(AForm)) {}

// ---------------------------------------------------------------------------

TInstrumentView::TInstrumentView(TInstrumentForm* AForm) : TTarvoInstrumentView(AForm) {
    FNHandler = MakeCounted<TMyNotificationHandler>([this](IDispatch* n) { ReceiveNotification(n); });
}

TInstrumentView::~TInstrumentView() {
    // The handler is reference counted and its lambda captures this, so it is detached before the
    // view is destroyed.
    FNHandler->Detach();
}

HRESULT TInstrumentView::Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) {
    namespace d = dispid::InstrumentView;
    switch (dispid) {
        TVO_OP(d::RefreshView, 0, RefreshView());
    case d::GetProjectDetails:
        // Both texts go back through the out-argument slots 0 and 1, not through the result.
        return InvokeOperation(params, 2, result, excepInfo, [&](const DispatchArgs& a) {
            std::string path, target;
            GetProjectDetails(path, target);
            a.SetOut(0, Variant(path));
            a.SetOut(1, Variant(target));
        });
        TVO_OP(d::SetProjectDetails, 2, SetProjectDetails(a.Str(0), a.Str(1)));
    case d::GetBounds:
        return InvokeOperation(params, 4, result, excepInfo, [&](const DispatchArgs& a) {
            // The values start at zero in case GetBounds leaves any of them unset.
            int32_t bounds[4] = {0, 0, 0, 0};
            GetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
            for (int i = 0; i < 4; ++i)
                a.SetOut(i, Variant(bounds[i]));
        });
        TVO_OP(d::SetBounds, 4, SetBounds(a.Int(0), a.Int(1), a.Int(2), a.Int(3)));
        TVO_OP(d::LiveUpdateNet, 2, LiveUpdateNet(a.Object(0).Get(), a.Bool(1)));
        TVO_OP(d::ReceiveNotification, 1, ReceiveNotification(a.Object(0).Get()));
        TVO_OP(d::Hidden, 0, Hidden());
    // Dispids not in this table go to the external form's table.
    default: return TTarvoInstrumentView::Invoke(dispid, iid, lcid, flags, params, result, excepInfo, argErr);
    }
}

bool TInstrumentView::SupportsService(std::string_view name) {
    return SameText(name, "InstrumentView") || TTarvoInstrumentView::SupportsService(name);
}

void TInstrumentView::GetProjectDetails(std::string& AProjectPath, std::string& ATarget) {
    AProjectPath = FProjectPath;
    ATarget = FTarget;
}

void TInstrumentView::SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget) {
    // Without a form the details are not stored either, so GetProjectDetails keeps giving the old
    // values.
    if (!InstrumentForm()) return;
    FProjectPath = AProjectPath;
    FTarget = ATarget;
    InstrumentForm()->SetProjectDetails(AProjectPath, ATarget);
}

void TInstrumentView::GetBounds(int32_t& ALeft, int32_t& ATop, int32_t& AWidth, int32_t& AHeight) {
    const ui::Form* form = Form();
    // Without a form every bound reads 0.
    ALeft = form ? form->Left : 0;
    ATop = form ? form->Top : 0;
    AWidth = form ? form->ClientWidth() : 0;
    AHeight = form ? form->ClientHeight() : 0;
}

void TInstrumentView::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    if (ui::Form* form = Form()) form->SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TInstrumentView::LiveUpdateNet(IDispatch*, bool) {
    return false;
}

void TInstrumentView::ReceiveNotification(IDispatch* ANotification) {
    if (TInstrumentForm* form = InstrumentForm()) form->ReceiveNotification(ANotification);
}

void TInstrumentView::Hidden() {
    if (TInstrumentForm* form = InstrumentForm()) form->Hidden();
}

// ---------------------------------------------------------------------------

void TRackInstrumentView::RefreshView() {
    if (TRackInstrumentForm* form = RackForm()) {
        form->UpdateCoreInformation();
        form->ForceDisplayUpdate();
    }
}

void TRackInstrumentView::GetBounds(int32_t& ALeft, int32_t& ATop, int32_t& AWidth, int32_t& AHeight) {
    TRackInstrumentForm* form = RackForm();
    // Without a rack form, Form() is also null, so the base view reports all zeros.
    if (!form) {
        TInstrumentView::GetBounds(ALeft, ATop, AWidth, AHeight);
        return;
    }
    ALeft = 0;
    ATop = 0;
    // The width is fixed at 724 whatever the form's actual size; SetBounds is not overridden, so a
    // width the host sets is not reported back.
    AWidth = 724;
    AHeight = form->GetPreferredHeight();
}

bool TRackInstrumentView::LiveUpdateNet(IDispatch* ANet, bool AEnabled) {
    TRackInstrumentForm* form = RackForm();
    return form && form->LiveUpdateNet(ANet, AEnabled);
}

void TRackInstrumentView::SetHolder(IDispatch* AHolder) {
    TInstrumentView::SetHolder(AHolder);
    // The form gets the holder too, so its mouse presses reach the holder's window.
    if (TRackInstrumentForm* form = RackForm()) form->SetParentWindow(AHolder);
}

} // namespace tvo
