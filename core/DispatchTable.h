// The building block of the abstract classes' Invoke: one switch case per
// operation, naming the DISPID, the operation's argument count and the call,
// with `a` standing for the unpacked arguments (DispatchArgs). Use inside
// `switch (dispid)` in an Invoke whose parameters carry their usual names.
#pragma once

#include "platform/Dispatch.h"

#define TVO_OP(dispidValue, argCount, call)                                                                       \
    case dispidValue:                                                                                             \
        return InvokeOperation(params, argCount, result, excepInfo, [&](const DispatchArgs& a) {                  \
            (void)a;                                                                                              \
            return call;                                                                                          \
        })
