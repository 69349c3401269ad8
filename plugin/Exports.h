// The two entry points of the plug-in library. Everything else crosses the
// boundary as dispatch calls on the objects they hand out.
#pragma once

#include "platform/Automation.h"

extern "C" {
// Writes the number of driver kinds (157); S_OK, or E_POINTER for a null
// pointer.
tvo::HRESULT GetTarvoDriverCount(int32_t* count);
// Creates a new driver for the kind and writes its IDispatch (null for a kind
// outside 0..156, which is not an error); 0x8000FFFF when creation fails.
tvo::HRESULT GetTarvoDriver_Plugin(int32_t kind, tvo::IDispatch** driver);
}
