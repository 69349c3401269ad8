// The views through which the host drives an instrument form: the external
// form around it, the instrument view with its dispatch table (503697..
// 503704) and the rack variant, whose bounds are those of a rack strip.
#pragma once

#include "viewer/Callbacks.h"
#include "viewer/InstrumentForm.h"

namespace tvo {

class TTarvoInstrumentView : public TExternalForm {
public:
    // The view owns the form from now on.
    explicit TTarvoInstrumentView(TInstrumentForm* AForm);
    TInstrumentForm* InstrumentForm() const { return static_cast<TInstrumentForm*>(Form()); }
};

class TInstrumentView : public TTarvoInstrumentView {
public:
    explicit TInstrumentView(TInstrumentForm* AForm);
    ~TInstrumentView() override;

    HRESULT Invoke(DISPID dispid, const GUID& iid, LCID lcid, uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, uint32_t* argErr) override;
    bool SupportsService(std::string_view name) override;

    virtual void RefreshView() {}
    virtual void GetProjectDetails(std::string& AProjectPath, std::string& ATarget);
    virtual void SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget);
    virtual void GetBounds(int32_t& ALeft, int32_t& ATop, int32_t& AWidth, int32_t& AHeight);
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    virtual bool LiveUpdateNet(IDispatch* ANet, bool AEnabled);
    virtual void ReceiveNotification(IDispatch* ANotification);
    virtual void Hidden();

    // The notification callback of this view (INotificationHandler).
    IDispatch* NotificationHandler() const { return FNHandler.Get(); }

protected:
    ComPtr<TMyNotificationHandler> FNHandler;
    std::string FProjectPath;
    std::string FTarget;
};

class TRackInstrumentView : public TInstrumentView {
public:
    explicit TRackInstrumentView(TRackInstrumentForm* AForm) : TInstrumentView(AForm) {}
    TRackInstrumentForm* RackForm() const { return static_cast<TRackInstrumentForm*>(Form()); }

    void RefreshView() override;
    // A rack strip: 0, 0, 724 and the form's preferred height.
    void GetBounds(int32_t& ALeft, int32_t& ATop, int32_t& AWidth, int32_t& AHeight) override;
    bool LiveUpdateNet(IDispatch* ANet, bool AEnabled) override;
    // The holder is handed to the form too.
    void SetHolder(IDispatch* AHolder) override;
};

} // namespace tvo
