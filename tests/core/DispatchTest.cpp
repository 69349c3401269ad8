// The exports and the dispatch layer as the host meets them: driver kinds,
// the support-service query, unknown DISPIDs, and calls that carry too few
// arguments or arguments that do not convert.
#include "TestSupport.h"

#include "host/Dispids.h"
#include "plugin/Exports.h"
#include "plugin/QuorinDriver.h"

namespace tvo {
namespace {

using test::Ask;
using test::Fails;
using test::Ok;

// Fetches a driver of the given kind through the exported function and wraps the returned pointer
// with DispatchPtr::Attach.
DispatchPtr NewDriver(int32_t kind) {
    IDispatch* driver = nullptr;
    EXPECT_EQ(GetTarvoDriver_Plugin(kind, &driver), S_OK);
    return DispatchPtr::Attach(driver);
}

TEST(Exports, CountAndKindRange) {
    int32_t count = 0;
    EXPECT_EQ(GetTarvoDriverCount(&count), S_OK);
    // Valid kinds are 0 to 156.
    EXPECT_EQ(count, 157);
    for (int32_t kind : {-1, 157, INT32_MIN, INT32_MAX}) {
        // A non-null start value shows that an out-of-range kind overwrites the pointer with null
        // while still returning S_OK.
        IDispatch* driver = reinterpret_cast<IDispatch*>(0x1);
        EXPECT_EQ(GetTarvoDriver_Plugin(kind, &driver), S_OK);
        EXPECT_EQ(driver, nullptr);
    }
    // Each call builds a separate driver object, even for the same kind.
    EXPECT_NE(NewDriver(0).Get(), NewDriver(0).Get());
    EXPECT_TRUE(NewDriver(156));
    // A null out pointer is refused with E_POINTER by both exports.
    EXPECT_EQ(GetTarvoDriverCount(nullptr), E_POINTER);
    EXPECT_EQ(GetTarvoDriver_Plugin(0, nullptr), E_POINTER);
}

TEST(Dispatch, SupportServiceAndUnknownDispids) {
    DispatchPtr driver = NewDriver(0);
    // Service names ignore case. A driver answers both its own service and DeviceInformation, but
    // not DevicePin or an empty name.
    EXPECT_TRUE(SupportsServiceByDispatch(driver.Get(), "tarvodriver"));
    EXPECT_TRUE(SupportsServiceByDispatch(driver.Get(), "DeviceInformation"));
    EXPECT_FALSE(SupportsServiceByDispatch(driver.Get(), "DevicePin"));
    EXPECT_FALSE(SupportsServiceByDispatch(driver.Get(), ""));
    // DISPIDs outside every known block, low or high, are not implemented.
    EXPECT_EQ(Ask(driver.Get(), 1), Fails(E_NOTIMPL));
    EXPECT_EQ(Ask(driver.Get(), 600000), Fails(E_NOTIMPL));

    // The binary forms: the query interface and IDispatch's other slots.
    void* service = nullptr;
    ASSERT_EQ(driver->QueryInterface(IID_ISupportService, &service), S_OK);
    VARIANT_BOOL answer = VARIANT_FALSE;
    BSTR name = BstrFromUtf8("TARVODRIVER");
    // The binary SupportsService takes a BSTR, which the caller frees.
    EXPECT_EQ(static_cast<ISupportService*>(service)->SupportsService(name, &answer), S_OK);
    SysFreeString(name);
    EXPECT_EQ(answer, VARIANT_TRUE);
    void* unknown = nullptr;
    EXPECT_EQ(driver->QueryInterface(IID_IUnknown, &unknown), S_OK);
    // IUnknown must come back as the same pointer as the ISupportService query.
    EXPECT_EQ(unknown, service);
    void* memory = nullptr;
    ASSERT_EQ(driver->QueryInterface(IID_IDriverMemoryAccess, &memory), S_OK);
    int32_t read = 5;
    // The default memory read succeeds and writes 0 over the start value of 5.
    EXPECT_EQ(static_cast<IDriverMemoryAccess*>(memory)->MemoryRead(1, 2, 3, 4, 5, &read), S_OK);
    EXPECT_EQ(read, 0);
    void* other = reinterpret_cast<void*>(1);
    // An unknown interface is refused and the out pointer is cleared from its start value of 1.
    EXPECT_EQ(driver->QueryInterface(GUID{1, 2, 3, {4}}, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    uint32_t count = 9;
    EXPECT_EQ(driver->GetTypeInfoCount(&count), E_NOTIMPL);
    EXPECT_EQ(driver->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), E_NOTIMPL);
}

TEST(Dispatch, BadCallsFailWithoutReadingPastTheArguments) {
    namespace d = dispid::TarvoDriver;
    struct Case {
        const char* What;
        DISPID Dispid;
        std::vector<Variant> Args;
        HRESULT Status;
    };
    auto object = DispatchObject::Make<DispatchObject>();
    // Too few arguments gives DISP_E_BADPARAMCOUNT, and an argument of the wrong kind gives
    // DISP_E_TYPEMISMATCH. An index of 2^40 cannot fit in 32 bits, so it gives DISP_E_OVERFLOW
    // rather than being truncated.
    const Case cases[] = {
        {"no name", d::Supports, {}, DISP_E_BADPARAMCOUNT},
        {"one of two", d::SetProcessorRegisterValue, {0}, DISP_E_BADPARAMCOUNT},
        {"two of three", d::RemoveSoftBreakpoint, {0, int64_t(0)}, DISP_E_BADPARAMCOUNT},
        {"five of six", d::CustomAction_GetState, {0, false, false, false, 0}, DISP_E_BADPARAMCOUNT},
        {"two of three strings", d::EPM_Download, {"a", "b"}, DISP_E_BADPARAMCOUNT},
        {"text for a count", d::RunSteps, {"seven"}, DISP_E_TYPEMISMATCH},
        {"object for an index",
         dispid::DeviceInformation::GetDevicePin,
         {Variant(object)},
         DISP_E_TYPEMISMATCH},
        {"number for a device", d::SetTarvoDevice, {5}, DISP_E_TYPEMISMATCH},
        {"object for a file name", d::ProgramDevice, {Variant(object)}, DISP_E_TYPEMISMATCH},
        {"text for an address", d::AddSoftBreakpoint, {0, "far"}, DISP_E_TYPEMISMATCH},
        {"index out of 32 bits", d::GetMemorySpaceLength, {int64_t(1) << 40}, DISP_E_OVERFLOW},
        {"text for a flag", d::CustomAction_GetState, {0, "maybe", false, false, 0, 0}, DISP_E_TYPEMISMATCH},
    };
    for (const auto& c : cases) {
        // A fresh driver for each case, so no case can affect another.
        test::TestDriver driver;
        EXPECT_EQ(Ask(driver, c.Dispid, c.Args), Fails(c.Status)) << c.What;
    }

    // A null argument array, and no parameters at all.
    test::TestDriver driver;
    // The count claims one argument but the array is null. This must be treated as no arguments,
    // not read.
    DISPPARAMS nullArray{nullptr, nullptr, 1, 0};
    VARIANT out;
    VariantInit(&out);
    IDispatch* self = &driver;
    EXPECT_EQ(self->Invoke(d::Supports, IID_NULL, 0, DISPATCH_METHOD, &nullArray, &out, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(self->Invoke(d::Supports, IID_NULL, 0, DISPATCH_METHOD, nullptr, &out, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    // A failed call leaves the result VARIANT empty.
    EXPECT_EQ(out.vt, VT_EMPTY);
    // An operation without arguments needs no array, and extra arguments are
    // not looked at; a call without a result VARIANT stores nothing.
    EXPECT_EQ(self->Invoke(d::ReadUserCode, IID_NULL, 0, DISPATCH_METHOD, nullptr, &out, nullptr, nullptr),
              S_OK);
    // Adopt takes over the VARIANT filled by Invoke.
    EXPECT_EQ(Variant::Adopt(out).Describe(), "VT_I4:-1");
    // Supports reads only its first argument, so the extra two change nothing.
    EXPECT_EQ(Ask(driver, d::Supports, {"ResetDevice", "extra", 3}), Ok("VT_BOOL:true"));
    EXPECT_EQ(self->Invoke(d::ReadUserCode, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
              S_OK);

    // A failure fills the exception information when the caller asks for it.
    EXCEPINFO info{};
    Variant text("seven");
    // Raw() exposes the VARIANT inside text, passed as the single argument.
    DISPPARAMS one{&text.Raw(), nullptr, 1, 0};
    EXPECT_EQ(self->Invoke(d::RunSteps, IID_NULL, 0, DISPATCH_METHOD, &one, &out, &info, nullptr),
              DISP_E_TYPEMISMATCH);
    // The failing status is repeated in scode, and a non-empty description is supplied. The caller
    // frees both BSTRs.
    EXPECT_EQ(info.scode, DISP_E_TYPEMISMATCH);
    EXPECT_FALSE(Utf8FromBstr(info.bstrDescription).empty());
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
}

TEST(Dispatch, ReleaseLeavesDriverUsable) {
    DispatchPtr driver = NewDriver(3);
    // Release and AddRef answer -1 and have no effect on this driver, so it still answers calls
    // afterwards.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(driver->Release(), -1);
    EXPECT_EQ(driver->AddRef(), -1);
    EXPECT_EQ(Ask(driver.Get(), dispid::TarvoDriver::ReadUserCode), Ok("VT_I4:-1"));
    EXPECT_EQ(Ask(driver.Get(), dispid::TarvoDriver::CoreGen_OutputExtension), Ok("VT_BSTR:.EDN"));
}

} // namespace
} // namespace tvo
