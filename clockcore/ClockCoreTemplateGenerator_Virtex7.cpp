#include "clockcore/ClockCoreTemplateGenerator_Virtex7.h"

#include "clockcore/ClockCoreHost.h"
#include "clockcore/NumberFormat.h"

#include <cmath>
#include <stdexcept>

namespace tvo {

bool TClockCoreTemplateGenerator_Virtex7::FillTemplate(IDispatch* ATemplate) {
    const host::ClockCoreTemplate tmpl{DispatchPtr(ATemplate)};
    if (tmpl.TargetCount() <= 0) return false;
    tmpl.SetParameter("FACTORY_JF", true, "F0F0");
    tmpl.Prepare();

    const double input = tmpl.Input(0).Frequency();
    if (!(input > 0 && std::isfinite(input)))
        throw std::invalid_argument("the input frequency of the clock core is not a positive number of MHz");
    // The period in nanoseconds.
    tmpl.SetParameter("CLKIN_PERIOD", true, FormatFloat(1e9 / (input * 1e6), "0.0000"));

    const int32_t targetCount = tmpl.TargetCount();
    // CLKA, CLKB, ...: "CLK" and the character of code 65 + k.
    for (int32_t k = 0; k < targetCount; ++k)
        tmpl.SetParameter(Utf16ToUtf8(u"CLK" + std::u16string(1, static_cast<char16_t>(65 + k))), true, "");

    const int32_t actualCount = tmpl.ActualCount();
    for (int32_t i = 0; i < actualCount; ++i) {
        const host::ClockOutputActual out = tmpl.Actual(i);
        const int32_t target = out.TargetIndex();
        const std::string name = out.Name();
        // An output that drives no target (its index is out of range, also
        // below zero) stays unconnected.
        const bool drivesTarget = target >= 0 && target < tmpl.TargetCount();
        const std::string map = drivesTarget ? tmpl.Target(target).Name() + "_BUF" : "open";
        tmpl.SetParameter(name + "_MAP", drivesTarget, map);

        // The name is asked again for the divide, multiply and phase values.
        const std::string kind = out.Name();
        if (kind == "CLKFX") {
            tmpl.SetParameter("CLKFX_DIVIDE", true, FormatFloat(out.Divide(), "####"));
            tmpl.SetParameter("CLKFX_MULTIPLY", true, FormatFloat(out.Multiply(), "####"));
        } else if (kind == "CLKDV") {
            tmpl.SetParameter("CLKDV_DIVIDE", true, FormatFloat(out.Divide(), "0.0000"));
        } else {
            tmpl.SetParameter(kind + "_DIVIDE", true, FormatFloat(out.Divide(), "##0"));
            tmpl.SetParameter(kind + "_MULTIPLY", true, FormatFloat(out.Multiply(), "###0"));
            tmpl.SetParameter(kind + "_PHASE", true, FormatFloat(out.Phase(), "##0"));
        }
    }
    return true;
}

} // namespace tvo
