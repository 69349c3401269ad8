// The small dispatch bases: each maps its DISPIDs, in order, onto its
// operations and answers its service name; and the counted base objects.
#include "TestSupport.h"

#include "core/AbstractClasses.h"
#include "core/ReferencedObject.h"
#include "host/Dispids.h"

namespace tvo {
namespace {

using test::Ask;
using test::Ok;

// Each operation notes its name; the table below checks that every DISPID
// reaches the operation of its position.
#define NOTE(type, name, value)                                                                              \
    type name() override {                                                                                   \
        Last = #name;                                                                                        \
        return value;                                                                                        \
    }

// Each operation records its own name in Last and returns a fixed value, so a test can see which
// operation a DISPID reached and how that value is converted.
class NotingPin : public TAbstractDevicePin {
public:
    std::string Last;
    NOTE(std::string, GetPinNumber, "AF25")
    NOTE(std::string, GetIOBank, "14")
    NOTE(bool, GetIsIOPin, true)
    NOTE(bool, GetIsCLKPin, false)
    NOTE(bool, GetIsVREFPin, false)
    NOTE(bool, GetIsSpecialPin, false)
    NOTE(int32_t, GetIOStandardCount, 36)
    DispatchPtr GetIOStandard(int32_t index) override {
        // The index is appended so the test also sees that the argument arrived.
        Last = "GetIOStandard" + std::to_string(index);
        return {};
    }
    NOTE(bool, GetIsInputOnlyPin, false)
    NOTE(bool, GetIsDCIP_Pin, false)
    NOTE(bool, GetIsDCIN_Pin, false)
    NOTE(bool, GetIsDiffP_Pin, false)
    NOTE(bool, GetIsDiffN_Pin, false)
    NOTE(bool, GetIsHDiffP_Pin, false)
    NOTE(bool, GetIsHDiffN_Pin, false)
    NOTE(bool, GetIsTransmitDiffPin, false)
    NOTE(bool, GetIsReceiveDiffPin, false)
    NOTE(bool, GetIsClkDiffP_Pin, false)
    NOTE(bool, GetIsClkDiffN_Pin, false)
    NOTE(bool, GetIsDLLPin, false)
    NOTE(std::string, GetDifferentialId, "1")
    NOTE(std::string, GetClkDifferentialId, "")
    NOTE(std::string, GetUniqueDifferentialID, "14|1|")
    NOTE(bool, GetIsPosPinOfDiffPair, false)
    NOTE(bool, GetIsNegPinOfDiffPair, false)
};

// Records each operation like NotingPin, for the six DeviceIOStandard DISPIDs.
class NotingIOStandard : public TAbstractDeviceIOStandard {
public:
    std::string Last;
    NOTE(std::string, GetDisplayName, "LVCMOS 3.3V")
    NOTE(std::string, GetParamName, "LVCMOS33")
    NOTE(int32_t, GetSlewCount, 2)
    std::string GetSlewValue(int32_t index) override {
        // Index appended, for the same reason as GetIOStandard.
        Last = "GetSlewValue" + std::to_string(index);
        return "FAST";
    }
    NOTE(int32_t, GetDriveCount, 7)
    std::string GetDriveStrength(int32_t index) override {
        Last = "GetDriveStrength" + std::to_string(index);
        return "12";
    }
};
#undef NOTE

TEST(AbstractClasses, PinOperationsInDispidOrder) {
    const char* const names[] = {"GetPinNumber",
                                 "GetIOBank",
                                 "GetIsIOPin",
                                 "GetIsCLKPin",
                                 "GetIsVREFPin",
                                 "GetIsSpecialPin",
                                 "GetIOStandardCount",
                                 "GetIOStandard5",
                                 "GetIsInputOnlyPin",
                                 "GetIsDCIP_Pin",
                                 "GetIsDCIN_Pin",
                                 "GetIsDiffP_Pin",
                                 "GetIsDiffN_Pin",
                                 "GetIsHDiffP_Pin",
                                 "GetIsHDiffN_Pin",
                                 "GetIsTransmitDiffPin",
                                 "GetIsReceiveDiffPin",
                                 "GetIsClkDiffP_Pin",
                                 "GetIsClkDiffN_Pin",
                                 "GetIsDLLPin",
                                 "GetDifferentialId",
                                 "GetClkDifferentialId",
                                 "GetUniqueDifferentialID",
                                 "GetIsPosPinOfDiffPair",
                                 "GetIsNegPinOfDiffPair"};
    auto pin = MakeCounted<NotingPin>();
    // The 25 pin DISPIDs are contiguous from 503525 to 503549, so d - 503525 indexes names.
    // GetIOStandard is expected at offset 7 (503532), the only one given an argument, 5, which
    // shows up as "GetIOStandard5".
    for (DISPID d = 503525; d <= 503549; ++d) {
        const auto answer =
            Ask(*pin, d,
                d == dispid::DevicePin::GetIOStandard ? std::vector<Variant>{5} : std::vector<Variant>{});
        EXPECT_EQ(answer.Status, S_OK) << d;
        EXPECT_EQ(pin->Last, names[d - 503525]) << d;
    }
    // The return types map to VT_BSTR, VT_BOOL and VT_I4. An empty DispatchPtr comes back as a
    // null VT_DISPATCH.
    EXPECT_EQ(Ask(*pin, dispid::DevicePin::GetPinNumber), Ok("VT_BSTR:AF25"));
    EXPECT_EQ(Ask(*pin, dispid::DevicePin::GetIsIOPin), Ok("VT_BOOL:true"));
    EXPECT_EQ(Ask(*pin, dispid::DevicePin::GetIOStandardCount), Ok("VT_I4:36"));
    EXPECT_EQ(Ask(*pin, dispid::DevicePin::GetIOStandard, {0}), Ok("VT_DISPATCH:null"));
}

TEST(AbstractClasses, IOStandardOperationsInDispidOrder) {
    auto standard = MakeCounted<NotingIOStandard>();
    const std::pair<std::vector<Variant>, const char*> calls[] = {
        {{}, "GetDisplayName"}, {{}, "GetParamName"},  {{}, "GetSlewCount"},
        {{1}, "GetSlewValue1"}, {{}, "GetDriveCount"}, {{6}, "GetDriveStrength6"}};
    // The six IOStandard DISPIDs, 503519 to 503524, sit just below the pin block. The slew and
    // drive value calls take indices 1 and 6.
    for (DISPID d = 503519; d <= 503524; ++d) {
        EXPECT_EQ(Ask(*standard, d, calls[d - 503519].first).Status, S_OK);
        EXPECT_EQ(standard->Last, calls[d - 503519].second);
    }
    EXPECT_EQ(Ask(*standard, dispid::DeviceIOStandard::GetDriveStrength, {0}), Ok("VT_BSTR:12"));
}

// One minimal implementation of each callback base, each storing what it was handed.
class Listeners : public ::testing::Test {
protected:
    struct Pins : TAbstractComponentPinSelectionListener {
        void PinsSelected(const std::string& pins) override { Got = pins; }
        std::string Got;
    };
    struct Footprint : TAbstractModelEditorSelectionListener {
        void SelectionChanged(const std::string& pins) override { Got = pins; }
        std::string Got;
    };
    struct Notifications : TAbstractNotificationHandler {
        void HandleNotification(IDispatch* notification) override { Got = notification; }
        // Non-null start value, so the test can tell that a null notification was actually
        // delivered.
        IDispatch* Got = reinterpret_cast<IDispatch*>(1);
    };
    struct Timer : TAbstractTimerHandler {
        void HandleTimer(int32_t id) override { Got = id; }
        int32_t Got = 0;
    };
};

TEST_F(Listeners, CallbacksAndServiceNames) {
    auto pins = MakeCounted<Pins>();
    auto footprint = MakeCounted<Footprint>();
    auto notifications = MakeCounted<Notifications>();
    auto timer = MakeCounted<Timer>();
    // Each callback returns nothing, so the dispatch answer is VT_EMPTY.
    EXPECT_EQ(Ask(*pins, 502787, {"1,2,17"}), Ok("VT_EMPTY:"));
    EXPECT_EQ(pins->Got, "1,2,17");
    EXPECT_EQ(Ask(*footprint, 503256, {"4"}), Ok("VT_EMPTY:"));
    EXPECT_EQ(footprint->Got, "4");
    EXPECT_EQ(Ask(*notifications, 266, {Variant(nullptr)}), Ok("VT_EMPTY:"));
    EXPECT_EQ(notifications->Got, nullptr);
    EXPECT_EQ(Ask(*timer, 267, {42}), Ok("VT_EMPTY:"));
    EXPECT_EQ(timer->Got, 42);
    // The timer handler answers only its own DISPID, 267. The notification DISPID 266 is not
    // implemented there.
    EXPECT_EQ(Ask(*timer, 266, {42}), test::Fails(E_NOTIMPL));

    struct Service {
        IDispatch* Object;
        const char* Name;
    };
    const Service services[] = {{pins.Get(), "componentpinselectionlistener"},
                                {footprint.Get(), "ModelEditorSelectionListener"},
                                {notifications.Get(), "NOTIFICATIONHANDLER"},
                                {timer.Get(), "TimerHandler"}};
    // Every object must support exactly its own service name. The names are written in mixed case,
    // so the comparison ignores case.
    for (const auto& a : services)
        for (const auto& b : services)
            EXPECT_EQ(SupportsServiceByDispatch(a.Object, b.Name), a.Object == b.Object) << b.Name;
    auto pin = MakeCounted<NotingPin>();
    auto standard = MakeCounted<NotingIOStandard>();
    // A pin is a DevicePin service but not a DeviceIOStandard one, even though both come from the
    // same family of bases.
    EXPECT_TRUE(SupportsServiceByDispatch(pin.Get(), "devicepin"));
    EXPECT_FALSE(SupportsServiceByDispatch(pin.Get(), "DeviceIOStandard"));
    EXPECT_TRUE(SupportsServiceByDispatch(standard.Get(), "DeviceIOStandard"));
}

// Takes and drops a reference while it is built, and notes its count then.
class Tracked : public TDispatchObject {
public:
    // A balanced AddRef and Release must not destroy the object while it is being built. The test
    // expects the count to be 1 here, so it already starts at one during construction.
    explicit Tracked(bool* destroyed) : FDestroyed(destroyed) {
        AddRef();
        Release();
        CountInConstructor = RefCount();
    }
    // Lets the tests see exactly when the object is destroyed.
    ~Tracked() override { *FDestroyed = true; }
    // -1 marks that the constructor has not yet recorded a count.
    int32_t CountInConstructor = -1;

private:
    bool* FDestroyed;
};

class TrackedNoRef : public TDispatchObjectNoRef {
public:
    // No reference juggling in the constructor, since this base does not count references.
    explicit TrackedNoRef(bool* destroyed) : FDestroyed(destroyed) {}
    ~TrackedNoRef() override { *FDestroyed = true; }

private:
    bool* FDestroyed;
};

TEST(ReferencedObject, CountsFromOneDuringConstruction) {
    bool destroyed = false;
    {
        ComPtr<Tracked> object = CreateReferenced<Tracked>(&destroyed);
        // CreateReferenced hands over the starting reference without adding one, so the count
        // stays at 1.
        EXPECT_EQ(object->CountInConstructor, 1);
        EXPECT_EQ(object->RefCount(), 1);
        void* p = nullptr;
        EXPECT_EQ(object->QueryInterface(IID_IDispatch, &p), S_OK);
        EXPECT_EQ(p, static_cast<IDispatch*>(object.Get()));
        EXPECT_EQ(object->RefCount(), 2);
        static_cast<IDispatch*>(p)->Release();
        // The plain base offers no ISupportService, and a refused query clears the out pointer.
        EXPECT_EQ(object->QueryInterface(IID_ISupportService, &p), E_NOINTERFACE);
        EXPECT_EQ(p, nullptr);
        // The base maps no DISPIDs, so any Invoke is unimplemented.
        EXPECT_EQ(Ask(*object, 1), test::Fails(E_NOTIMPL));
        uint32_t count = 7;
        EXPECT_EQ(object->GetTypeInfoCount(&count), E_NOTIMPL);
        // Freeing an object that is still referenced is refused.
        try {
            // Free with references still held throws InvalidPointerError instead of destroying the
            // object.
            object->Free();
            ADD_FAILURE() << "Free with references held";
        } catch (const InvalidPointerError& e) {
            EXPECT_STREQ(e.what(), "Invalid Pointer");
        }
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed); // by the last Release
}

TEST(ReferencedObject, NoRefObjectsLiveUntilTheirOwnerFreesThem) {
    bool destroyed = false;
    {
        OwnedPtr<TrackedNoRef> object = CreateOwned<TrackedNoRef>(&destroyed);
        // AddRef and Release both answer 0 and leave the count at 0. The extra Release shows that
        // the count cannot underflow or trigger destruction.
        EXPECT_EQ(object->AddRef(), 0);
        EXPECT_EQ(object->Release(), 0);
        EXPECT_EQ(object->Release(), 0);
        EXPECT_EQ(object->RefCount(), 0);
        DispatchPtr held(static_cast<IDispatch*>(object.get())); // the host's references count nothing
        held = nullptr;
        EXPECT_FALSE(destroyed);
    }
    // Only the OwnedPtr going out of scope destroys the object.
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace tvo
