// The generic driver's stored state and machinery: the device picture, the
// constraint-file search, the cached flows, the rack viewer's lifecycle and
// the host window recorded at construction.
#include "TestSupport.h"

#include "host/Dispids.h"
#include "platform/Bitmap.h"
#include "platform/ui/Application.h"
#include "refhost/RecordingJtag.h"
#include "refhost/ReferenceHost.h"

namespace tvo {
namespace {

using test::Ask;
using test::Ok;
using test::ScratchFolder;
namespace d = dispid::TarvoDriver;

// Builds a solid picture of three bytes per pixel, every byte set to shade; the size_t cast keeps
// width * height * 3 out of 32-bit arithmetic, and an 8 x 6 picture holds 144 bytes.
Bitmap Filled(int32_t width, int32_t height, uint8_t shade) {
    Bitmap b;
    b.Width = width;
    b.Height = height;
    b.Pixels.assign(size_t(width) * height * 3, shade);
    return b;
}

// Every pixel of the family picture carries its own coordinates.
Bitmap Numbered(int32_t width, int32_t height) {
    Bitmap b = Filled(width, height, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // Each pixel stores its coordinates plus one, so the pixel at (0, 0) reads 1, 1 and a
            // copied pixel tells the test exactly which source pixel it came from.
            b.Pixel(x, y)[0] = uint8_t(x + 1);
            b.Pixel(x, y)[1] = uint8_t(y + 1);
            // The fixed third byte differs from the 0x40 shade of the generic picture, so a copied
            // pixel cannot be mistaken for background.
            b.Pixel(x, y)[2] = 0x77;
        }
    return b;
}

// Names the family Virtex7 and points the library folder at the scratch Library/ folder, so the
// driver finds the family picture the test writes to Library/DeviceImages/Virtex7.bmp.
class FamilyPicture : public test::TestDriver {
public:
    FamilyPicture(std::string programFolder, std::string library)
        : TestDriver(std::move(programFolder)), FLibrary(std::move(library)) {}
    std::string GetFamilyName() override { return "Virtex7"; }
    std::string GetFolder_Library() override { return FLibrary; }

private:
    std::string FLibrary;
};

// Until the generic picture exists the handle is 0; once it is written, the next request loads it,
// and a second request returns the same non-zero handle, so the driver builds the picture once and
// keeps it.
TEST(DevicePicture, AppearsOnceTheGenericPictureExists) {
    ScratchFolder folder;
    test::TestDriver driver(folder.Path());
    EXPECT_EQ(Ask(driver, d::GetBitmapHandle), Ok("VT_I4:0"));
    ASSERT_TRUE(SaveBitmapFile(Filled(8, 6, 0x40), folder.Write("System/Generic_Hard_Device.bmp")));
    const auto handle = CallDispatch(static_cast<IDispatch*>(&driver), d::GetBitmapHandle).ToUInt32();
    ASSERT_NE(handle, 0u);
    const Bitmap* picture = BitmapFromHandle(handle);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width, 8);
    EXPECT_EQ(CallDispatch(static_cast<IDispatch*>(&driver), d::GetBitmapHandle).ToUInt32(), handle);
}

// For each size the test maps every generic pixel (x, y) back to (x - Dx, y - Dy) in the family
// picture; only pixels that land inside it and off its one-pixel border carry its numbers, and the
// rest keep the 0x40 generic shade. For 11 x 3, Dx = -1, so generic column 0 shows family column
// 1, and with Dy = 1 only generic row 2, family row 1, is copied.
TEST(DevicePicture, FamilyPictureIsCopiedCentredWithoutItsBorder) {
    struct Case {
        int32_t Width, Height; // of the family picture, on an 8 x 6 generic one
        int32_t Dx, Dy;        // its offset: (8 - w) / 2 and (6 - h) / 2, truncated toward zero
    };
    // The cases cover a picture smaller than the generic one, one wider and one taller; a negative
    // offset crops the family picture on that side.
    for (const Case& c : {Case{4, 4, 2, 1}, Case{11, 3, -1, 1}, Case{5, 9, 1, -1}}) {
        ScratchFolder folder;
        ASSERT_TRUE(SaveBitmapFile(Filled(8, 6, 0x40), folder.Write("System/Generic_Hard_Device.bmp")));
        ASSERT_TRUE(
            SaveBitmapFile(Numbered(c.Width, c.Height), folder.Write("Library/DeviceImages/Virtex7.bmp")));
        // A fresh folder and driver are made for each case, because the driver keeps the first
        // picture it builds.
        FamilyPicture driver(folder.Path(), folder.Path() + "Library/");
        const Bitmap* picture =
            BitmapFromHandle(CallDispatch(static_cast<IDispatch*>(&driver), d::GetBitmapHandle).ToUInt32());
        ASSERT_NE(picture, nullptr);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 8; ++x) {
                const int32_t sx = x - c.Dx, sy = y - c.Dy;
                const bool inner = sx >= 1 && sy >= 1 && sx < c.Width - 1 && sy < c.Height - 1;
                const uint8_t* p = picture->Pixel(x, y);
                if (inner)
                    EXPECT_TRUE(p[0] == sx + 1 && p[1] == sy + 1 && p[2] == 0x77) << x << "," << y;
                else
                    EXPECT_TRUE(p[0] == 0x40 && p[1] == 0x40 && p[2] == 0x40) << x << "," << y;
            }
    }
}

// Constraint files: the custom name, then the device's names with
// ".Constraint", each looked for as given, in the plug-in's Library/Embedded
// folder, in the host's base folder and in the host's embedded-toolchain
// Library/Embedded folder.
class ConstraintSearch : public ::testing::Test {
protected:
    ScratchFolder Base, Toolchain;
    // Base and Toolchain are declared before Host, so they already exist when the immediately
    // called lambda reads their paths to configure the host.
    refhost::ReferenceHost Host{[this] {
        refhost::HostConfig config;
        config.BaseFolder = Base.Path();
        config.EmbeddedToolchainFolder = Toolchain.Path();
        return config;
    }()};
};

// Gives every name in the search a distinct value, so the file that wins tells which candidate
// matched: Dev from the device name, Cpu from the ProcessorDeviceName parameter, then Base and
// Fam; every other parameter is empty.
class NamedDevice : public test::TestDriver {
public:
    std::string GetDeviceName() override { return "Dev"; }
    std::string GetDeviceParameter(const std::string& name) override {
        return name == "ProcessorDeviceName" ? "Cpu" : "";
    }
    std::string GetBaseName() override { return "Base"; }
    std::string GetFamilyName() override { return "Fam"; }
};

// Files are added from the lowest priority up and each new one takes over, which shows the order
// Dev, Cpu, Base, Fam; Dev.Constraint in the base folder beats Cpu.Constraint in the toolchain
// folder, so the name order outranks the folder order.
TEST_F(ConstraintSearch, FindsTheFirstCandidate) {
    NamedDevice driver;
    // With no candidate on disk the answer is an empty string, not a failure.
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:"));

    const std::string family = Toolchain.Write("Library/Embedded/Fam.Constraint");
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:" + family));
    const std::string base = Base.Write("Base.Constraint");
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:" + base));
    const std::string cpu = Toolchain.Write("Library/Embedded/Cpu.Constraint");
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:" + cpu));
    Base.Write("Dev.Constraint");
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:" + Base.Path() + "Dev.Constraint"));

    // A custom file comes first when it exists, by full path or by name.
    const std::string custom = Toolchain.Write("Library/Embedded/board.ucf");
    // A bare name is looked for in the same folders; board.ucf turns up in the toolchain's
    // Library/Embedded folder.
    EXPECT_EQ(Ask(driver, d::SetEmbeddedConstraintFile, {"board.ucf"}), Ok("VT_EMPTY:"));
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:" + custom));
    const std::string full = Base.Write("sub/top.ucf");
    Ask(driver, d::SetEmbeddedConstraintFile, {full});
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:" + full));
    // A custom name that matches no file falls back to the name search, so the device file wins
    // again.
    Ask(driver, d::SetEmbeddedConstraintFile, {"missing.ucf"});
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:" + Base.Path() + "Dev.Constraint"));
}

TEST_F(ConstraintSearch, EmptyProcessorNameGivesTheBareExtension) {
    test::TestDriver driver; // "Generic Tarvo Device", no other names
    // The driver's processor name is empty here, so that candidate is the bare extension, found in
    // the host's base folder.
    const std::string bare = Base.Write(".Constraint");
    EXPECT_EQ(Ask(driver, d::GetEmbeddedConstraintFile), Ok("VT_BSTR:" + bare));
}

class CountingFlows : public test::TestDriver {
public:
    // Records each index asked for and hands back a new object every time, so a repeated creation
    // would show up both in Created and as a different pointer.
    DispatchPtr CreateProcessFlow(int32_t index) override {
        Created.push_back(index);
        return DispatchPtr(DispatchObject::Make<DispatchObject>().Get());
    }
    std::vector<int32_t> Created;
};

// Two requests per stage still create one flow each: Build asks for index 0, Download for index 1,
// and the second request returns the cached object.
TEST(Flows, CreatedOnceAndCached) {
    CountingFlows driver;
    IDispatch* self = &driver;
    const DispatchPtr build = CallDispatch(self, d::FlowStage_Build).ToDispatch();
    ASSERT_TRUE(build);
    EXPECT_EQ(CallDispatch(self, d::FlowStage_Build).ToDispatch(), build);
    const DispatchPtr download = CallDispatch(self, d::FlowStage_Download).ToDispatch();
    EXPECT_NE(download, build);
    EXPECT_EQ(CallDispatch(self, d::FlowStage_Download).ToDispatch(), download);
    EXPECT_EQ(driver.Created, (std::vector<int32_t>{0, 1}));
}

// A rack form and view that record what the driver does with them.
struct RackRecord {
    int FormsCreated = 0, FormsDestroyed = 0, Hidden = 0;
    std::vector<IDispatch*> Displayed, Devices;
    // When false, MakeRecordingView returns no view, so the driver is left holding the form alone.
    bool MakeViews = true;
};
// A namespace-scope global shared by RecordingForm, MakeRecordingView and the rack tests; its
// values carry over between tests, so each test resets it first.
RackRecord Rack;

class RecordingForm : public TInstrumentForm {
public:
    RecordingForm() { ++Rack.FormsCreated; }
    ~RecordingForm() override { ++Rack.FormsDestroyed; }
    // Logs the device, then forwards to TInstrumentForm so the form's own behaviour still runs.
    void Display(IDispatch* device) override {
        Rack.Displayed.push_back(device);
        TInstrumentForm::Display(device);
    }
    void SetTarvoDevice(IDispatch* device) override {
        Rack.Devices.push_back(device);
        TInstrumentForm::SetTarvoDevice(device);
    }
};

// The view owns its form and frees it when the host lets the view go.
DispatchPtr MakeRecordingView(TInstrumentForm* form) {
    if (!Rack.MakeViews) return {};
    auto view = DispatchObject::Make<DispatchObject>();
    // The form sits in a unique_ptr inside a shared_ptr, so every copy of the handler shares one
    // owner; resetting it deletes the form once, and a later reset of the empty pointer does
    // nothing.
    auto owned = std::make_shared<std::unique_ptr<TInstrumentForm>>(form);
    // The handler on this dispid counts a hide and deletes the form; Lifecycle expects one hide
    // and one destruction when the driver lets the viewer go.
    view->On(503704, [owned](const DispatchArgs&) {
        ++Rack.Hidden;
        owned->reset();
        return Variant();
    });
    return DispatchPtr(view.Get());
}

class RackDriver : public test::TestDriver {
public:
    // Plugs the recording form and the recording view factory into the driver's rack viewer.
    TInstrumentForm* CreateRackForm() override { return new RecordingForm; }
    TRackViewClass RackViewClass() override { return &MakeRecordingView; }
};

TEST(RackViewer, Lifecycle) {
    Rack = {};
    RackDriver driver;
    refhost::RecordingJtag jtag, other;
    IDispatch* self = &driver;
    CallDispatch(self, d::SetTarvoDevice, {Variant(jtag.Device.Get())});
    CallDispatch(self, d::CreateRackViewer);
    CallDispatch(self, d::CreateRackViewer);
    // The second CreateRackViewer finds the viewer in place and makes no second form; the one form
    // was displayed with the bound device.
    EXPECT_EQ(Rack.FormsCreated, 1);
    EXPECT_EQ(Rack.Displayed, (std::vector<IDispatch*>{jtag.Device.Get()}));
    EXPECT_TRUE(CallDispatch(self, d::GetRackViewer).ToDispatch());

    // A new binding reaches the form; unbinding releases the viewer.
    CallDispatch(self, d::SetTarvoDevice, {Variant(other.Device.Get())});
    EXPECT_EQ(Rack.Devices.back(), other.Device.Get());
    // Binding null releases the viewer: the view's handler runs once and deletes the form, the
    // driver does not delete it again, and the form was also handed the null device.
    CallDispatch(self, d::SetTarvoDevice, {Variant(nullptr)});
    EXPECT_FALSE(CallDispatch(self, d::GetRackViewer).ToDispatch());
    EXPECT_EQ(Rack.Hidden, 1);
    EXPECT_EQ(Rack.FormsDestroyed, 1); // by the view, not twice
    EXPECT_EQ(Rack.Devices.back(), nullptr);

    CallDispatch(self, d::CreateRackViewer);
    EXPECT_EQ(Rack.FormsCreated, 2);
    // ReleaseResources frees the form of the second viewer as well.
    CallDispatch(self, d::ReleaseResources);
    EXPECT_EQ(Rack.FormsDestroyed, 2);
}

// With no view the driver keeps the bare form: a second CreateRackViewer sees it and makes none,
// and ReleaseResources deletes it itself, so the view's hide handler never runs.
TEST(RackViewer, FormWithoutViewIsFreedByReleaseResources) {
    Rack = {};
    Rack.MakeViews = false;
    RackDriver driver;
    IDispatch* self = &driver;
    CallDispatch(self, d::CreateRackViewer);
    EXPECT_EQ(Rack.FormsCreated, 1);
    EXPECT_FALSE(CallDispatch(self, d::GetRackViewer).ToDispatch());
    CallDispatch(self, d::CreateRackViewer); // the form exists: nothing new
    EXPECT_EQ(Rack.FormsCreated, 1);
    CallDispatch(self, d::ReleaseResources);
    EXPECT_EQ(Rack.FormsDestroyed, 1);
    EXPECT_EQ(Rack.Hidden, 0);
}

TEST(RackViewer, DeviceWithoutBoundaryScanDataShowsTheMessage) {
    refhost::ReferenceHost host;
    // The recording device is built with 2, and the driver asks the channel for the JTAG device at
    // that index, which here answers a null BSDL entity.
    refhost::RecordingJtag jtag(2);
    jtag.Device->DeviceName = "XC7V585T";
    auto jtagDevice = DispatchObject::Make<DispatchObject>();
    jtagDevice->On(dispid::JTagDevice::GetBSDLEntity, [](const DispatchArgs&) { return Variant(nullptr); });
    jtag.Channel->JTagDevices[2] = DispatchPtr(jtagDevice.Get());

    test::TestDriver driver;
    IDispatch* self = &driver;
    // Unbound, CreateRackViewer shows no dialog; the one dialog counted later comes from the bound
    // call.
    CallDispatch(self, d::CreateRackViewer); // no device: nothing
    CallDispatch(self, d::SetTarvoDevice, {Variant(jtag.Device.Get())});
    // Clears the calls the binding made, so only the viewer's own requests are compared.
    jtag.Log->Clear();
    CallDispatch(self, d::CreateRackViewer);
    // No viewer is made; instead one dialog names the device, whose name the driver fetched after
    // finding no boundary-scan data.
    EXPECT_FALSE(CallDispatch(self, d::GetRackViewer).ToDispatch());
    ASSERT_EQ(host.Dialogs().size(), 1u);
    EXPECT_EQ(host.Dialogs()[0].Text, "Failed To find Boundary Scan data for Device\r\rDevice:  XC7V585T");
    EXPECT_EQ(jtag.Log->Texts(),
              (std::vector<std::string>{"channel.GetJTagDevice(2)", "device.GetDeviceName()"}));

    // No device at that chain index: nothing is shown.
    jtag.Channel->JTagDevices.clear();
    // With no device at index 2 no dialog appears, so the count stays at one.
    CallDispatch(self, d::CreateRackViewer);
    EXPECT_EQ(host.Dialogs().size(), 1u);
}

TEST(Construction, RecordsTheHostMainWindow) {
    // The Application singleton outlives each test, so the handle is cleared first; a driver built
    // with no host leaves it 0, and one built while a ReferenceHost with a main window exists
    // copies that handle in.
    ui::Application::Instance().SetMainWindowHandle(0);
    test::TestDriver withoutHost;
    EXPECT_EQ(ui::Application::Instance().MainWindowHandle(), 0);
    refhost::HostConfig config;
    config.MainWindowHandle = 0x5A5A0042;
    refhost::ReferenceHost host(config);
    test::TestDriver driver;
    EXPECT_EQ(ui::Application::Instance().MainWindowHandle(), 0x5A5A0042);
}

} // namespace
} // namespace tvo
