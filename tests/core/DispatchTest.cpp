#include "host/Dispids.h"
#include "plugin/Exports.h"
#include "plugin/QuorinDriver.h"

#include <gtest/gtest.h>

namespace tvo {
namespace {

DispatchPtr NewDriver(int32_t kind) {
    IDispatch* driver = nullptr;
    EXPECT_EQ(GetTarvoDriver_Plugin(kind, &driver), S_OK);
    return DispatchPtr::Attach(driver);
}

TEST(Exports, CountAndKindRange) {
    int32_t count = 0;
    EXPECT_EQ(GetTarvoDriverCount(&count), S_OK);
    EXPECT_EQ(count, 157);
    for (int32_t kind : {-1, 157}) {
        IDispatch* driver = reinterpret_cast<IDispatch*>(0x1);
        EXPECT_EQ(GetTarvoDriver_Plugin(kind, &driver), S_OK);
        EXPECT_EQ(driver, nullptr);
    }
    EXPECT_NE(NewDriver(0).Get(), NewDriver(0).Get());
}

TEST(Dispatch, SupportServiceAndUnknownDispids) {
    DispatchPtr driver = NewDriver(0);
    EXPECT_TRUE(SupportsServiceByDispatch(driver.Get(), "tarvodriver"));
    EXPECT_TRUE(SupportsServiceByDispatch(driver.Get(), "DeviceInformation"));
    EXPECT_FALSE(SupportsServiceByDispatch(driver.Get(), "DevicePin"));
    Variant result;
    EXPECT_EQ(TryCallDispatch(driver.Get(), 1, {}, &result), E_NOTIMPL);
    EXPECT_EQ(TryCallDispatch(driver.Get(), 600000, {}, &result), E_NOTIMPL);
    EXPECT_TRUE(result.IsEmpty());
}

TEST(Dispatch, TooFewArgumentsAndBadTypes) {
    DispatchPtr driver = NewDriver(0);
    Variant result;
    EXPECT_EQ(TryCallDispatch(driver.Get(), dispid::TarvoDriver::Supports, {}, &result), DISP_E_BADPARAMCOUNT);
    DISPPARAMS nullArray{nullptr, nullptr, 1, 0};
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(driver->Invoke(dispid::TarvoDriver::Supports, IID_NULL, 0, 1, &nullArray, &out, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(driver->Invoke(dispid::TarvoDriver::Supports, IID_NULL, 0, 1, nullptr, &out, nullptr, nullptr),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(TryCallDispatch(driver.Get(), dispid::TarvoDriver::RunSteps, {Variant("seven")}, &result),
              DISP_E_TYPEMISMATCH);
}

TEST(Dispatch, ReleaseLeavesDriverUsable) {
    DispatchPtr driver = NewDriver(3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(driver->Release(), -1);
    EXPECT_EQ(CallDispatch(driver, dispid::TarvoDriver::ReadUserCode).Describe(), "VT_I4:-1");
}

} // namespace
} // namespace tvo
