/*
 * Builds the reference host's clock-core dispatch objects by registering one handler per DISPID in
 * each constructor. Most handlers capture this and read or append to the object's own fields, so
 * the C++ accessors see what the plug-in wrote. The small objects handed out for inputs, targets,
 * actuals and modifier data capture copies of their records instead. Index and character-code
 * arguments are checked before use, and bad ones fail the call through ThrowStatus with
 * E_INVALIDARG.
 */
#include "refhost/clockcore/ClockCoreObjects.h"

#include "host/Dispids.h"

namespace tvo::refhost {

namespace {

// Rejects negative indices and those at or past the end, with a message such as "no target 5".
template <class T> const T& At(const std::vector<T>& items, int32_t index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        ThrowStatus(E_INVALIDARG, std::string("no ") + what + " " + std::to_string(index));
    return items[index];
}

// The lambdas capture the record by value, so the returned object answers from its own copy.
DispatchPtr ModifierTarget(const TemplateTarget& target) {
    auto object = DispatchObject::Make<DispatchObject>();
    object->On(dispid::ClockModifierTarget::Name,
               [target](const DispatchArgs&) { return Variant(target.Name); });
    object->On(dispid::ClockModifierTarget::Frequency,
               [target](const DispatchArgs&) { return Variant(target.Frequency); });
    return DispatchPtr(object.Get());
}

DispatchPtr OutputActual(const TemplateActual& actual) {
    namespace d = dispid::ClockOutputActual;
    auto object = DispatchObject::Make<DispatchObject>();
    object->On(d::Name, [actual](const DispatchArgs&) { return Variant(actual.Name); });
    object->On(d::Multiply, [actual](const DispatchArgs&) { return Variant(actual.Multiply); });
    object->On(d::Divide, [actual](const DispatchArgs&) { return Variant(actual.Divide); });
    object->On(d::Phase, [actual](const DispatchArgs&) { return Variant(actual.Phase); });
    object->On(d::TargetIndex, [actual](const DispatchArgs&) { return Variant(actual.TargetIndex); });
    return DispatchPtr(object.Get());
}

} // namespace

ClockCoreObject::ClockCoreObject(std::map<std::string, ClockModifier> outputs)
    : FOutputs(std::move(outputs)) {
    // Lookup is an exact, case-sensitive map search. Each call builds a fresh data object holding
    // a copy of the modifier.
    On(dispid::ClockCore::ModifierData, [this](const DispatchArgs& args) {
        const auto it = FOutputs.find(args.Str(0));
        if (it == FOutputs.end()) return Variant(nullptr);
        const ClockModifier data = it->second;
        auto object = DispatchObject::Make<DispatchObject>();
        object->On(dispid::ClockModifierData::Numerator,
                   [data](const DispatchArgs&) { return Variant(data.Numerator); });
        object->On(dispid::ClockModifierData::Denominator,
                   [data](const DispatchArgs&) { return Variant(data.Denominator); });
        object->On(dispid::ClockModifierData::Scale,
                   [data](const DispatchArgs&) { return Variant(data.Scale); });
        return Variant(static_cast<IDispatch*>(object.Get()));
    });
}

ClockCoreTemplateObject::ClockCoreTemplateObject(TemplateTarget input, std::vector<TemplateTarget> targets,
                                                 std::vector<TemplateActual> actuals)
    : FInput(std::move(input)), FTargets(std::move(targets)), FActuals(std::move(actuals)) {
    namespace d = dispid::ClockCoreTemplate;
    On(d::SetParameter, [this](const DispatchArgs& args) {
        // Every call is kept in order, even one repeating a name. Arguments 0, 1 and 2 are the
        // name, flag and value.
        FParameters.push_back({args.Str(0), args.Bool(1), args.Str(2)});
        return Variant();
    });
    On(d::Input, [this](const DispatchArgs& args) {
        // Only index 0 exists; Input(1) fails with "no input 1".
        if (args.Int(0) != 0) ThrowStatus(E_INVALIDARG, "no input " + std::to_string(args.Int(0)));
        return Variant(ModifierTarget(FInput));
    });
    On(d::TargetCount,
       [this](const DispatchArgs&) { return Variant(static_cast<int32_t>(FTargets.size())); });
    On(d::Target, [this](const DispatchArgs& args) {
        return Variant(ModifierTarget(At(FTargets, args.Int(0), "target")));
    });
    On(d::ActualCount,
       [this](const DispatchArgs&) { return Variant(static_cast<int32_t>(FActuals.size())); });
    On(d::Actual, [this](const DispatchArgs& args) {
        return Variant(OutputActual(At(FActuals, args.Int(0), "output")));
    });
    On(d::Prepare, [this](const DispatchArgs&) {
        // Prepare does nothing but count its calls, which PrepareCount reports.
        ++FPrepareCount;
        return Variant();
    });
}

TextFileObject::TextFileObject() {
    On(dispid::TextFile::AddLine, [this](const DispatchArgs& args) {
        FLines.push_back(args.Str(0));
        return Variant();
    });
}

TargetOutput& TargetCoreObject::Output(int32_t code) {
    // Codes 65..68 ('A'..'D') map to array slots 0..3; for example, 67 selects Outputs[2].
    if (code < 'A' || code > 'D')
        ThrowStatus(E_INVALIDARG, "no output with character code " + std::to_string(code));
    return FSettings.Outputs[code - 'A'];
}

TargetCoreObject::TargetCoreObject(TargetCoreSettings settings) : FSettings(std::move(settings)) {
    namespace d = dispid::TargetCore;
    On(d::InputFrequency, [this](const DispatchArgs&) { return Variant(FSettings.InputFrequency); });
    On(d::OutputMode, [this](const DispatchArgs& args) { return Variant(Output(args.Int(0)).Mode); });
    On(d::OutputValue, [this](const DispatchArgs& args) { return Variant(Output(args.Int(0)).Value); });
    On(d::OutputEnabled, [this](const DispatchArgs& args) { return Variant(Output(args.Int(0)).Enabled); });
    On(d::OutputLabel, [](const DispatchArgs& args) {
        // Accepts one code below Output's range, 64 ('@'), and answers the offset from it as text:
        // 64 gives "0" and 68 gives "4". It reads no settings, so it captures nothing.
        const int32_t code = args.Int(0);
        if (code < '@' || code > 'D')
            ThrowStatus(E_INVALIDARG, "no output label for character code " + std::to_string(code));
        return Variant(std::to_string(code - '@'));
    });
    On(d::CoreName, [this](const DispatchArgs&) { return Variant(FSettings.CoreName); });
    On(d::CommandLine, [this](const DispatchArgs&) { return Variant(FSettings.CommandLine); });
    On(d::Parameter, [this](const DispatchArgs& args) {
        // A name not in the map answers an empty string. The map's defaults hold LibraryName and
        // PrimitiveName.
        const auto it = FSettings.Parameters.find(args.Str(0));
        return Variant(it == FSettings.Parameters.end() ? std::string() : it->second);
    });
    On(d::ReportError, [this](const DispatchArgs& args) {
        // Texts are appended in call order and read back through Errors().
        FErrors.push_back(args.Str(0));
        return Variant();
    });
}

} // namespace tvo::refhost
