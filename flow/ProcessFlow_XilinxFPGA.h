// The driver's build flow: the category "Build" with the six Xilinx stages,
// each depending on the one before: translate, map, place and route, timing
// analysis, programming file, PROM file.
#pragma once

#include "flow/ProcessFlow.h"

namespace tvo {

class TProcessFlow_XilinxFPGA : public TProcessFlowCategory {
public:
    // The flow with its stages for a driver (its own host view).
    static ComPtr<TProcessFlow_XilinxFPGA> Create(IDispatch* ATarvoDriver);

private:
    TProcessFlow_XilinxFPGA();
    // Made apart from the constructor: the category hands itself to its
    // stages, which needs a counted reference to it.
    void CreateStages(IDispatch* ATarvoDriver);
    template <class T, class... A> friend ComPtr<T> MakeCounted(A&&...);
};

} // namespace tvo
