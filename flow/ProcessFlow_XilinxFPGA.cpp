/*
 * Builds the Xilinx build category and its stages. Create first makes the counted category and
 * only then calls CreateStages. CreateStages makes the six stages on the same driver and gives
 * each stage the one before it as its only dependency. It then hands the stages to AddChildStage
 * in a shuffled order, and AddChildStage places each one by its dependencies.
 */
#include "flow/ProcessFlow_XilinxFPGA.h"

#include "flow/FlowStage_Xilinx.h"

namespace tvo {

TProcessFlow_XilinxFPGA::TProcessFlow_XilinxFPGA()
    : TProcessFlowCategory("Build", "&Build", "Build Bit File", "EDIF Files", "Bit File") {}

ComPtr<TProcessFlow_XilinxFPGA> TProcessFlow_XilinxFPGA::Create(IDispatch* ATarvoDriver) {
    ComPtr<TProcessFlow_XilinxFPGA> flow = MakeCounted<TProcessFlow_XilinxFPGA>();
    flow->CreateStages(ATarvoDriver);
    return flow;
}

void TProcessFlow_XilinxFPGA::CreateStages(IDispatch* ATarvoDriver) {
    const auto build = MakeCounted<TFlowStage_Xilinx_Build>(ATarvoDriver);
    const auto map = MakeCounted<TFlowStage_Xilinx_Map>(ATarvoDriver);
    const auto placeAndRoute = MakeCounted<TFlowStage_Xilinx_PlaceAndRoute>(ATarvoDriver);
    const auto trace = MakeCounted<TFlowStage_Xilinx_Trace>(ATarvoDriver);
    const auto programmingFile = MakeCounted<TFlowStage_Xilinx_GenerateProgrammingFile>(ATarvoDriver);
    const auto promFile = MakeCounted<TFlowStage_Xilinx_GeneratePromFile>(ATarvoDriver);

    // The dependencies are set before any stage is added, because AddChildStage places a child by
    // the dependencies the child holds at the moment it is added.
    map->AddDependency(AsDispatch(build).Get());
    placeAndRoute->AddDependency(AsDispatch(map).Get());
    trace->AddDependency(AsDispatch(placeAndRoute).Get());
    programmingFile->AddDependency(AsDispatch(trace).Get());
    promFile->AddDependency(AsDispatch(programmingFile).Get());

    // Added out of order on purpose: the children sort themselves into the
    // order of their dependencies.
    for (const DispatchPtr& stage : {AsDispatch(build), AsDispatch(map), AsDispatch(placeAndRoute),
                                     AsDispatch(promFile), AsDispatch(programmingFile), AsDispatch(trace)})
        AddChildStage(stage.Get());
}

} // namespace tvo
