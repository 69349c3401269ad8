// Shared helpers of the catalogue tests: drivers from the export, and calls
// by DISPID as the host makes them.
#pragma once

#include "platform/Dispatch.h"
#include "plugin/Exports.h"

#include <gtest/gtest.h>

namespace tvo::testing {

inline DispatchPtr NewDriver(int32_t kind) {
    IDispatch* driver = nullptr;
    EXPECT_EQ(GetTarvoDriver_Plugin(kind, &driver), S_OK);
    return DispatchPtr::Attach(driver);
}

// A call that must succeed.
inline Variant Ask(const DispatchPtr& object, DISPID dispid, std::initializer_list<Variant> args = {}) {
    Variant result;
    const HRESULT status = TryCallDispatch(object.Get(), dispid, std::vector<Variant>(args), &result);
    EXPECT_EQ(status, S_OK) << "DISPID " << dispid;
    return result;
}

} // namespace tvo::testing
