// The clock-core template filler of the Virtex-7 family: writes the input
// period, the output mapping to buffers and the divide, multiply and phase
// values into the template's named text parameters.
#pragma once

#include "core/AbstractClockCoreClasses.h"

namespace tvo {

class TClockCoreTemplateGenerator_Virtex7 : public TAbstractClockCoreTemplateGenerator {
public:
    // False, with nothing written, for a template without targets. An input
    // frequency that is not a positive finite number, or a value that is not
    // finite, fails the call; parameters written before stay written.
    bool FillTemplate(IDispatch* ATemplate) override;
};

} // namespace tvo
