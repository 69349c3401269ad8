// The option definition files of the Xilinx stages, as installed beside the
// plug-in: each loads, holds sound definitions, and gives the command lines
// the stages rely on.
#include "flow/FPGAOptions.h"
#include "flow/TextUtil.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace tvo {
namespace {

// One option file to check: its file name, the options that must exist with their kind, and the
// fragments that each must equal a whole trimmed line of the default command line (Scr) or command
// file (Cmd); entries with nothing in Required, Scr or Cmd are only checked for general soundness.
struct DefinitionFile {
    // The bare file name; the test joins it to ProgramFolder() and also uses it as the trace
    // label, so a failure names the file it came from.
    const char* Name;
    // Options the stages look up by name (or by flag, with a leading $), with
    // their kind.
    std::vector<std::pair<std::string, TFPGAOptionKind>> Required;
    // Fragments of the default command line (Scr) and command file (Cmd).
    std::vector<std::string> Scr, Cmd;
};

using K = TFPGAOptionKind;

// Built once on the first call as a function-local static; each later call returns a reference to
// that same vector.
const std::vector<DefinitionFile>& Files() {
    static const std::vector<DefinitionFile> files = {
        {"DefaultOptions_Xilinx_NGBuild.xml",
         {},
         {"-intstyle ise", "-dd .ReplaceTemporaryDirectory", ".ReplaceConstraintParameters",
          "-p .ReplaceDeviceName", ".ReplaceInputFile .ReplaceOutputFile"},
         {}},
        {"DefaultOptions_Xilinx_NGBuild_Vivado.xml",
         {{"$r_edif", K::eFPGAOption_Boolean}, {"$r_xdc", K::eFPGAOption_Boolean}},
         {"-mode batch -source .ReplaceInputProject -log .ReplaceOutputLogFile -nojournal -notrace"},
         {"set_param general.maxThreads 2"}},
        {"DefaultOptions_Xilinx_MAP.xml",
         {},
         {"-intstyle ise", "-w", "-p .ReplaceDeviceName", "-o .ReplaceOutputFile",
          ".ReplaceInputFile .ReplaceBaseName_map.pcf"},
         {}},
        {"DefaultOptions_Xilinx_MAP_Vivado.xml",
         {},
         {"-mode batch -source .ReplaceInputProject -log .ReplaceOutputLogFile -nojournal -notrace"},
         {"open_checkpoint ./.ReplaceInputFile", "opt_design -directive Default",
          "write_checkpoint -force ./.ReplaceOutputFile"}},
        {"DefaultOptions_Xilinx_PAR.xml",
         {},
         {"-intstyle ise", "-w", ".ReplaceInputFile .ReplaceOutputFile .ReplaceConstraintParameters"},
         {}},
        {"DefaultOptions_Xilinx_PAR_Vivado.xml",
         {},
         {"-mode batch -source .ReplaceInputProject -log .ReplaceOutputLogFile -nojournal -notrace"},
         {"open_checkpoint ./.ReplaceInputFile", "place_design -directive Default",
          "route_design -directive Default", "write_checkpoint -force ./.ReplaceOutputFile"}},
        {"DefaultOptions_Xilinx_Trace.xml",
         {{"Skip Timing Analysis", K::eFPGAOption_Boolean}},
         {"-intstyle ise", "-v 3", "-fastpaths", "-xml .ReplaceBaseName.twx",
          ".ReplaceInputFile -o .ReplaceOutputFile .ReplaceConstraintParameters"},
         {}},
        {"DefaultOptions_Xilinx_Trace_Vivado.xml",
         {{"Report timing paths", K::eFPGAOption_Boolean}, {"Report timing summary", K::eFPGAOption_Boolean}},
         {"-mode batch -source .ReplaceInputProject -log .ReplaceOutputLogFile -nojournal -notrace"},
         {"report_timing_summary -max_paths 10 -file .ReplaceBaseName_timing_summary.rpt"}},
        {"DefaultOptions_Xilinx_Bitgen.xml",
         {{"FPGA Start-Up Clock", K::eFPGAOption_Enum}},
         {"-intstyle ise", "-w", "-b", "-g UserID:0x.ReplaceUserID", "-g StartUpClk:JtagClk",
          ".ReplaceInputFile .ReplaceOutputFile .ReplaceConstraintParameters"},
         {}},
        {"DefaultOptions_Xilinx_Bitgen_Vivado.xml",
         {{"FPGA Start-Up Clock", K::eFPGAOption_Enum}},
         {"-mode batch -source .ReplaceInputProject -log .ReplaceOutputLogFile -nojournal -notrace"},
         {"set_property BITSTREAM.CONFIG.USERID 0x.ReplaceUserID [current_design]",
          "set_property BITSTREAM.STARTUP.STARTUPCLK JtagClk [current_design]",
          "write_bitstream -force -raw_bitfile ./.ReplaceOutputFile",
          "write_checkpoint -force ./.ReplaceBaseName.ReplaceOutputExt"}},
        {"DefaultOptions_Xilinx_PROM.xml",
         {{"Format", K::eFPGAOption_Enum},
          {"Prom Size(s) (K)", K::eFPGAOption_String},
          {"Target PROM", K::eFPGAOption_Enum}},
         {"-intstyle ise", "-w", "-p mcs", "-u 0 .ReplaceInputFile", "-o .ReplaceOutputFile"},
         {}},
    };
    return files;
}

// Boolean options are given the fixed pair True/False whatever GetValues holds; any other kind
// splits its comma text, so a condition such as "X=True" on a boolean is checked against that
// pair.
std::vector<std::string> ValuesOf(const TFPGAOption_Abstract& option) {
    if (option.Kind == K::eFPGAOption_Boolean) return {"True", "False"};
    return ParseCommaText(option.GetValues());
}

// The comparison ignores case through SameText; an empty list always gives false, so a fragment Id
// on an option without values fails the check.
bool Listed(const std::vector<std::string>& values, const std::string& value) {
    return std::any_of(values.begin(), values.end(),
                       [&](const std::string& v) { return SameText(v, value); });
}

// For each file this checks that it exists, loads and holds options, then checks each option, the
// required options, the clock and PROM options, and finally the two generated line lists.
TEST(OptionFiles, EveryFileBesideThePluginLoadsSoundDefinitions) {
    for (const auto& file : Files()) {
        SCOPED_TRACE(file.Name);
        const std::string path = ProgramFolder() + file.Name;
        // An ASSERT returns from the whole TEST, so a missing or unloadable file also skips every
        // file after it in Files().
        ASSERT_TRUE(FileExists(path));
        // The part and version given here are the same ones later passed to GetLines.
        TFPGAOptions options("XC7VX330T-2FFG1157C", "14.7");
        ASSERT_NO_THROW(options.LoadOptions(path));
        ASSERT_GT(options.GetOptionCount(), 0);

        // Names are stored upper-cased, so two options differing only in case count as named
        // twice.
        std::set<std::string> names;
        for (int32_t i = 0; i < options.GetOptionCount(); ++i) {
            const TFPGAOption_Abstract& o = *options.GetOptionAt(i);
            SCOPED_TRACE(o.Name);
            EXPECT_TRUE(names.insert(UpperCase(o.Name)).second) << "named twice";
            EXPECT_FALSE(o.Section.empty());
            EXPECT_FALSE(o.Flag.empty());
            EXPECT_FALSE(o.ToolTip.empty());
            const std::vector<std::string> values = ValuesOf(o);
            // An empty default is allowed; any other default must pass the option's own
            // CheckValue.
            EXPECT_TRUE(o.DefaultValue.empty() || o.CheckValue(o.DefaultValue)) << o.DefaultValue;
            // An enum with fewer than two values gives no choice and fails.
            EXPECT_TRUE(o.Kind != K::eFPGAOption_Enum || values.size() >= 2);
            // Fragments stand for values the option can take.
            for (const auto* fragments : {&o.Scripts, &o.Commands})
                for (const auto& f : *fragments)
                    EXPECT_TRUE(f.Id.empty() || Listed(values, f.Id)) << f.Id;
            // Conditions name another option of the file and one of its values.
            for (const auto& condition : o.Conditions) {
                // A condition is "Name=Value" or "Name!=Value" and is split at its first '='; for
                // "Format!=mcs" equals is 7, condition[6] is '!', so the option named is "Format".
                const size_t equals = condition.find('=');
                ASSERT_NE(equals, std::string::npos) << condition;
                const std::string other =
                    condition.substr(0, equals - (condition[equals - 1] == '!' ? 1 : 0));
                const TFPGAOption_Abstract* target = options.GetOption(other);
                ASSERT_TRUE(target) << condition;
                // The value after '=' must be one the named option can take, compared without
                // case.
                EXPECT_TRUE(Listed(ValuesOf(*target), condition.substr(equals + 1))) << condition;
            }
        }
        // A name with a leading '$' is looked up by Flag after the '$' is dropped, so "$r_edif"
        // finds the option whose Flag is "r_edif"; when several flags match, the last one wins.
        for (const auto& [name, kind] : file.Required) {
            const TFPGAOption_Abstract* option = nullptr;
            if (name[0] == '$') {
                for (int32_t i = 0; i < options.GetOptionCount(); ++i)
                    if (SameText(options.GetOptionAt(i)->Flag, name.substr(1)))
                        option = options.GetOptionAt(i);
            } else {
                option = options.GetOption(name);
            }
            ASSERT_TRUE(option) << name;
            EXPECT_EQ(option->Kind, kind) << name;
        }
        // Only files that define these options are checked here; a file without them passes
        // because the pointer is null.
        const TFPGAOption_Abstract* clock = options.GetOption("FPGA Start-Up Clock");
        EXPECT_TRUE(!clock || clock->CheckValue("cclk")); // the PROM's bit file
        const TFPGAOption_Abstract* target = options.GetOption("Target PROM");
        // A file that has the Target PROM option must list "none" among its values.
        EXPECT_TRUE(!target || Listed(ValuesOf(*target), "none"));

        // The default command line and command file: the fragments expected,
        // every option macro expanded, no line twice.
        for (const bool isCmd : {false, true}) {
            // The pass with isCmd false reads the command line and the pass with true reads the
            // command file.
            std::vector<std::string> lines;
            options.GetLines(isCmd, lines, "XC7VX330T-2FFG1157C", "14.7");
            // Any '$' left in a line means an option macro was not expanded.
            for (const auto& line : lines)
                EXPECT_EQ(line.find('$'), std::string::npos) << line;
            // Sorting a copy puts equal lines next to each other, so adjacent_find finds a
            // duplicate anywhere in the list.
            std::vector<std::string> sorted = lines;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
            std::vector<std::string> trimmed; // and blanks in a row as one
            // Each line is trimmed, then one blank is removed from each double blank until none
            // remain, so "-w   -b" becomes "-w -b".
            for (const auto& line : lines) {
                std::string text = Trim(line);
                for (size_t at; (at = text.find("  ")) != std::string::npos;)
                    text.erase(at, 1);
                trimmed.push_back(text);
            }
            // Each expected fragment must equal a whole line after trimming; a match inside a
            // longer line does not count.
            for (const auto& expected : isCmd ? file.Cmd : file.Scr)
                EXPECT_NE(std::find(trimmed.begin(), trimmed.end(), expected), trimmed.end())
                    << expected << (isCmd ? " in the command file" : " in the command line");
        }
    }
}

} // namespace
} // namespace tvo
