// The reference host's clock-core objects, as the plug-in's clock-core
// generators read and fill them: a clock core with per-output modifier data,
// a clock-core template that records every parameter written into it, a
// target core with four outputs A-D, and a text file that collects lines.
// All of them answer by DISPID only (host/Dispids.h).
#pragma once

#include "platform/DispatchObject.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace tvo::refhost {

// Numeric data of one named output of a clock core.
struct ClockModifier {
    double Numerator = 0;
    double Denominator = 1;
    double Scale = 1;
};

class ClockCoreObject : public DispatchObject {
public:
    // ModifierData(name) answers a new data object for a known output and a
    // null object for any other name.
    explicit ClockCoreObject(std::map<std::string, ClockModifier> outputs);

private:
    std::map<std::string, ClockModifier> FOutputs;
};

struct TemplateTarget {
    std::string Name;
    double Frequency = 0; // MHz
};

struct TemplateActual {
    std::string Name; // the primitive's output, such as "CLKFX"
    int32_t TargetIndex = 0;
    double Multiply = 0;
    double Divide = 0;
    double Phase = 0;
};

struct TemplateParameter {
    std::string Name;
    bool Flag = false;
    std::string Value;
};

class ClockCoreTemplateObject : public DispatchObject {
public:
    // Input(0) is the input clock; Target(i) and Actual(i) answer the given
    // records. An index out of range fails the call with E_INVALIDARG.
    ClockCoreTemplateObject(TemplateTarget input, std::vector<TemplateTarget> targets,
                            std::vector<TemplateActual> actuals);

    // Every SetParameter call, in call order.
    const std::vector<TemplateParameter>& Parameters() const { return FParameters; }
    int PrepareCount() const { return FPrepareCount; }

private:
    TemplateTarget FInput;
    std::vector<TemplateTarget> FTargets;
    std::vector<TemplateActual> FActuals;
    std::vector<TemplateParameter> FParameters;
    int FPrepareCount = 0;
};

class TextFileObject : public DispatchObject {
public:
    TextFileObject();
    const std::vector<std::string>& Lines() const { return FLines; }

private:
    std::vector<std::string> FLines;
};

// One output of a target core.
struct TargetOutput {
    int32_t Mode = 0; // 0 input phase-shifted by Value degrees, 1 input / Value, 2 input x Value
    double Value = 0;
    bool Enabled = true;
};

struct TargetCoreSettings {
    double InputFrequency = 100;           // MHz
    std::array<TargetOutput, 4> Outputs{}; // A, B, C, D
    std::string CoreName = "clock_core";
    std::string CommandLine;
    std::map<std::string, std::string> Parameters{{"LibraryName", "UNISIMS"},
                                                  {"PrimitiveName", "MMCME2_ADV"}};
};

// Outputs are named by character code: 65-68 for A-D. OutputLabel(64 + n)
// answers the decimal text of n for n = 0..4. Other codes fail the call with
// E_INVALIDARG; an unknown parameter name answers the empty text.
class TargetCoreObject : public DispatchObject {
public:
    explicit TargetCoreObject(TargetCoreSettings settings);

    // The texts passed to ReportError, in call order.
    const std::vector<std::string>& Errors() const { return FErrors; }

private:
    TargetOutput& Output(int32_t code);
    TargetCoreSettings FSettings;
    std::vector<std::string> FErrors;
};

} // namespace tvo::refhost
