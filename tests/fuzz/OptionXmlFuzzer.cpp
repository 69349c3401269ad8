// Option definition files: any file either loads or is refused with an error
// that names it (and leaves the set as it was); the options of a file that
// loads give their values, checks, command-line and command-file lines and
// parameter text without fault, and the parameter text reads back into the
// same values (unless a value holds the text's separator). The text kept in the project's option storage unescapes to
// what was escaped.
#include "FuzzSupport.h"
#include "flow/FPGAOptions.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace tvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (UnescapeOptionText(EscapeOptionText(text)) != text) {
        std::fprintf(stderr, "escaped option text does not read back\n");
        std::abort();
    }
    TFPGAOptions options("XC7VX485T-2FFG1157C", "14.7");
    try {
        options.LoadOptions(fuzz::WriteInput("options.xml", data, size));
    } catch (const std::runtime_error&) {
        if (options.GetOptionCount() != 0) std::abort();
        return 0;
    }
    for (int32_t i = 0; i < options.GetOptionCount(); ++i) {
        TFPGAOption_Abstract* option = options.GetOptionAt(i);
        option->CheckValue(option->GetValue());
        option->GetValueFor(true);
        option->GetValueFor(false);
        option->Parameters();
        if (auto copy = option->Replicate()) option->CopyTo(*copy);
    }
    std::vector<std::string> lines;
    for (bool isCmd : {false, true}) {
        options.GetLines(isCmd, lines, "XC7VX485T-2FFG1157C", "14.7");
        options.GetLines(isCmd, lines, "", "");
    }
    // The parameter text has no escape: a value holding its separator "|"
    // cannot read back, and only such a value may fail to.
    bool separatorInValue = false;
    for (int32_t i = 0; i < options.GetOptionCount(); ++i)
        separatorInValue |= options.GetOptionAt(i)->GetValue().find('|') != std::string::npos;
    const std::string parameters = options.GetParameters();
    options.SetParameters(parameters);
    if (!separatorInValue && options.GetParameters() != parameters) {
        std::fprintf(stderr, "the parameter text does not read back:\n%s\n%s\n", parameters.c_str(),
                     options.GetParameters().c_str());
        std::abort();
    }
    options.SetDefaults();
    return 0;
}
