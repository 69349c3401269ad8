// The form of an instrument in the host's rack, bound to one host device
// (ITarvoDevice), and its rack variant: a borderless strip that forwards
// mouse clicks to the rack window holding it and shows the device's JTAG
// index, port number and core name on its background panel.
#pragma once

#include "host/HostObjects.h"
#include "viewer/ExternalForm.h"

#include <functional>
#include <string>

namespace tvo {

class TInstrumentForm : public TPluginForm {
public:
    // Creates the form and stores the device. Nothing here calls the host:
    // what needs the host runs in AfterConstruction.
    explicit TInstrumentForm(std::string AName = "InstrumentForm", IDispatch* ATarvoDevice = nullptr);

    // Runs once the object is complete (virtual calls reach the descendant);
    // the creating function calls it. A failure leaves the form to be freed.
    virtual void AfterConstruction() {}

    virtual void ReceiveNotification(IDispatch* ANotification);
    // Stores the device and shows its chain index in the caption.
    virtual void Display(IDispatch* ATarvoDevice);
    virtual void Hidden() {}
    virtual void SetProjectDetails(const std::string& AProjectPath, const std::string& ATarget);
    virtual void SetState_Controls() {}

    DispatchPtr GetTarvoDevice() const { return FTarvoDevice; }
    virtual void SetTarvoDevice(IDispatch* ATarvoDevice) { FTarvoDevice = DispatchPtr(ATarvoDevice); }

protected:
    host::TarvoDevice Device() const { return host::TarvoDevice(FTarvoDevice); }

    DispatchPtr FTarvoDevice;
};

class TRackInstrumentForm : public TInstrumentForm {
public:
    using TMouseDownEvent = std::function<void(ui::MouseButton, int, int)>;

    // Borderless, not busy, its own mouse-down event forwarded to the rack.
    TRackInstrumentForm(std::string AName, IDispatch* ATarvoDevice);
    // Installs the same mouse-down handler on the descendant's inner panels.
    void AfterConstruction() override;

    // A processor register of the device: read only while online and not
    // busy (else 0); written while online.
    virtual uint32_t ReadProcessorRegister(int32_t AIndex);
    virtual void WriteProcessorRegister(int32_t AIndex, uint32_t AValue);
    virtual void ForceDisplayUpdate() {}
    virtual int32_t GetPreferredHeight() = 0;
    virtual void SetMouseHandler(TMouseDownEvent AEvent, ui::Form* AForm) = 0;
    virtual bool LiveUpdateNet(IDispatch* ANet, bool AEnabled);
    // The host window holder (IExternalFormHolder) that holds the form.
    virtual void SetParentWindow(IDispatch* AHolder) { FParentWindowHolder = DispatchPtr(AHolder); }
    // The first direct child that is an instrument background panel, or null.
    virtual ui::InstrumentPanel* GetMainPanel();

    bool DeviceOnline() const { return bool(FTarvoDevice); }
    void UpdateCoreInformation();
    // Left and right button presses go to the holder's window as the
    // window messages 513 and 516 (X, Y); other buttons are ignored.
    void MouseButtonDown(ui::MouseButton AButton, int X, int Y);

    // True while a processor register is being read or written: the host may
    // call again from a message handler during a JTAG access.
    bool DeviceBusy = false;

protected:
    TMouseDownEvent MouseDownHandler();

    DispatchPtr FParentWindowHolder;
};

} // namespace tvo
