// Typed views of the host's clock-core objects, called by DISPID. A failing
// host call throws DispatchError with the host's status; a view over a null
// object throws E_POINTER on its first call.
#pragma once

#include "host/HostObjects.h"

#include <string>

namespace tvo::host {

// Numeric data that the host keeps for one named output of a clock core.
class ClockModifierData : public HostObject {
public:
    using HostObject::HostObject;
    double Numerator() const { return Call(dispid::ClockModifierData::Numerator).ToDouble(); }
    double Denominator() const { return Call(dispid::ClockModifierData::Denominator).ToDouble(); }
    double Scale() const { return Call(dispid::ClockModifierData::Scale).ToDouble(); }
};

class ClockCore : public HostObject {
public:
    using HostObject::HostObject;
    // Null when the core has no output of that name.
    ClockModifierData ModifierData(const std::string& outputName) const {
        return ClockModifierData(Call(dispid::ClockCore::ModifierData, {outputName}).ToDispatch());
    }
};

// An input or a requested output of a clock-core template.
class ClockModifierTarget : public HostObject {
public:
    using HostObject::HostObject;
    std::string Name() const { return Call(dispid::ClockModifierTarget::Name).ToString(); }
    double Frequency() const { return Call(dispid::ClockModifierTarget::Frequency).ToDouble(); }
};

// An output of the clock primitive as the host has worked it out.
class ClockOutputActual : public HostObject {
public:
    using HostObject::HostObject;
    std::string Name() const { return Call(dispid::ClockOutputActual::Name).ToString(); }
    double Multiply() const { return Call(dispid::ClockOutputActual::Multiply).ToDouble(); }
    double Divide() const { return Call(dispid::ClockOutputActual::Divide).ToDouble(); }
    double Phase() const { return Call(dispid::ClockOutputActual::Phase).ToDouble(); }
    int32_t TargetIndex() const { return Call(dispid::ClockOutputActual::TargetIndex).ToInt32(); }
};

class ClockCoreTemplate : public HostObject {
public:
    using HostObject::HostObject;
    void SetParameter(const std::string& name, bool flag, const std::string& value) const {
        Call(dispid::ClockCoreTemplate::SetParameter, {name, flag, value});
    }
    ClockModifierTarget Input(int32_t index) const {
        return ClockModifierTarget(Call(dispid::ClockCoreTemplate::Input, {index}).ToDispatch());
    }
    int32_t TargetCount() const { return Call(dispid::ClockCoreTemplate::TargetCount).ToInt32(); }
    ClockModifierTarget Target(int32_t index) const {
        return ClockModifierTarget(Call(dispid::ClockCoreTemplate::Target, {index}).ToDispatch());
    }
    int32_t ActualCount() const { return Call(dispid::ClockCoreTemplate::ActualCount).ToInt32(); }
    ClockOutputActual Actual(int32_t index) const {
        return ClockOutputActual(Call(dispid::ClockCoreTemplate::Actual, {index}).ToDispatch());
    }
    void Prepare() const { Call(dispid::ClockCoreTemplate::Prepare); }
};

class TextFile : public HostObject {
public:
    using HostObject::HostObject;
    void AddLine(const std::string& text) const { Call(dispid::TextFile::AddLine, {text}); }
};

// A clock core to realise as a netlist. Outputs are named by the character
// code of their letter (65..68 for A..D).
class TargetCore : public HostObject {
public:
    using HostObject::HostObject;
    double InputFrequency() const { return Call(dispid::TargetCore::InputFrequency).ToDouble(); }
    int32_t OutputMode(int32_t code) const { return Call(dispid::TargetCore::OutputMode, {code}).ToInt32(); }
    double OutputValue(int32_t code) const {
        return Call(dispid::TargetCore::OutputValue, {code}).ToDouble();
    }
    bool OutputEnabled(int32_t code) const {
        return Call(dispid::TargetCore::OutputEnabled, {code}).ToBool();
    }
    std::string OutputLabel(int32_t code) const {
        return Call(dispid::TargetCore::OutputLabel, {code}).ToString();
    }
    std::string CoreName() const { return Call(dispid::TargetCore::CoreName).ToString(); }
    std::string CommandLine() const { return Call(dispid::TargetCore::CommandLine).ToString(); }
    std::string Parameter(const std::string& name) const {
        return Call(dispid::TargetCore::Parameter, {name}).ToString();
    }
    void ReportError(const std::string& text) const { Call(dispid::TargetCore::ReportError, {text}); }
};

} // namespace tvo::host
