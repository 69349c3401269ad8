// A stand-in for the ISE command-line tools of the build flow: ngdbuild, map,
// par, trce, bitgen and promgen. It is one program that acts as the tool its
// name says (a link named "map") or its first argument names ("tvo-standin-ise
// map ..."). Each takes the real tool's command line, refuses switches the
// real tool does not know, checks its input files, prints messages in the
// tool's ERROR:/WARNING:/INFO: form and writes the files the real tool writes,
// in the same formats where others read them: the map report (.mrp), the
// timing report (.twr), the bitstreams (.bit, .rbt, for the part's device, with
// the start-up clock and user id of the -g options) and the PROM file (.mcs,
// Intel hex). The design files between the tools (.ngd, .ncd, .pcf) are small
// text files of its own.
//
// The device of a part name comes from the plug-in's catalogue (Quorin.TVO
// beside the program). A netlist that holds the word TVO_STANDIN_ERROR fails
// to translate; one that holds TVO_STANDIN_SLOW misses its timing. The
// environment variable TVO_STANDIN_FRAMES sets the configuration frames per
// die of the bitstreams (default: the device's real size).
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/Files.h"
#include "refhost/BitstreamWriter.h"
#include "refhost/PluginLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace tvo;
using namespace tvo::refhost;

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Both sides are lowered, so the match ignores case; an empty part always matches.
bool Contains(const std::string& text, const std::string& part) {
    return Lower(text).find(Lower(part)) != std::string::npos;
}

// Each tool function sets this first, before parsing its arguments, so that Fail and the exception
// handler in main can name the tool in their messages.
std::string Tool; // the tool acted, as its messages name it ("NgdBuild", "Map", ...)

// Writes "\n" rather than endl, so lines are buffered until Fail or main flushes them.
void Say(const std::string& line) {
    std::cout << line << "\n";
}

// An error of the tool: reported, and the tool ends without output.
[[noreturn]] void Fail(int code, const std::string& text) {
    // Messages take the form "ERROR:Map:15 - text", with the tool name from Tool.
    Say("ERROR:" + Tool + ":" + std::to_string(code) + " - " + text);
    // Say never flushes, so the error line is pushed out before the process ends.
    std::cout.flush();
    std::exit(1);
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which is why
// callers test FileExists first.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any existing file; a path that cannot be opened also leaves the stream failed, so both
// cases end in error 99.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) Fail(99, "Cannot write the file \"" + path + "\".");
}

// Drops the extension; callers append another one to build the file names written beside an
// output, such as Stem(output) + ".mrp".
std::string Stem(const std::string& path) {
    return ChangeFileExt(path, "");
}

// Commas are inserted from the right every three digits: 1234567 first gets one at position 4
// ("1234,567") and then at position 1 ("1,234,567").
std::string WithCommas(int64_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

// Right-aligns the text with leading blanks (Padded("45", 5) is "   45"); text already as wide is
// returned unchanged.
std::string Padded(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// ---------------------------------------------------------------------------
// Command lines.

struct CommandLine {
    // Arguments that do not start with '-', and a lone "-", in the order given.
    std::vector<std::string> Positional;
    // A switch given twice keeps both sets of values; Value returns only the last.
    std::map<std::string, std::vector<std::string>> Values; // switch -> values, in order
    // Switches that take no value.
    std::set<std::string> Flags;
    // The program name and its arguments joined by single blanks, echoed in the banner and the
    // reports.
    std::string Text; // as the tool echoes it

    bool Has(const std::string& name) const { return Flags.count(name) || Values.count(name); }
    // The last value given for the switch, or nullopt when the switch was not given.
    std::optional<std::string> Value(const std::string& name) const {
        auto it = Values.find(name);
        if (it == Values.end() || it->second.empty()) return std::nullopt;
        return it->second.back();
    }
};

// Parses the arguments by a table of the tool's switches: name -> number of
// values. An unknown switch or a missing value is the tool's error.
CommandLine Parse(const char* program, const std::vector<std::string>& args,
                  const std::map<std::string, int>& switches) {
    CommandLine line;
    line.Text = program;
    for (const auto& a : args)
        line.Text += " " + a;
    // Switch names are matched exactly and with case, without their '-', so "-W" is unknown when
    // only "w" is listed.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a[0] != '-') {
            line.Positional.push_back(a);
            continue;
        }
        const std::string name = a.substr(1);
        const auto known = switches.find(name);
        // Fail exits the process, so parsing stops at the first unknown switch.
        if (known == switches.end())
            Fail(2, "Unknown switch \"" + a + "\". Run the tool with -h for its usage.");
        if (known->second == 0) {
            line.Flags.insert(name);
            continue;
        }
        // Values are taken from the following arguments even when they start with '-', so "-p -w"
        // makes "-w" the part name.
        for (int k = 0; k < known->second; ++k) {
            if (i + 1 >= args.size()) Fail(3, "The switch \"" + a + "\" needs a value.");
            line.Values[name].push_back(args[++i]);
        }
    }
    return line;
}

// Prints the tool's header and echoes its command line; PromGen prints its own two lines instead.
void Banner(const std::string& program, const CommandLine& line) {
    Say("Release 14.7 - " + program + " P.20131013 (lin64)");
    Say("Copyright (c) 1995-2013 Xilinx, Inc.  All rights reserved.");
    Say("");
    Say("Command Line: " + line.Text);
    Say("");
}

// An existing output is refused unless -w was given; only tools whose switch table lists "w" can
// pass it.
void CheckOverwrite(const CommandLine& line, const std::string& output) {
    if (!line.Has("w") && FileExists(output))
        Fail(4, "The output file \"" + output + "\" exists. Use -w to overwrite it.");
}

// ---------------------------------------------------------------------------
// Devices, from the plug-in's catalogue.

struct Device {
    // Name is the catalogue's device name, and Base, Package and Speed are the three parts matched
    // against a part name.
    std::string Name, Base, Package, Speed;
    // With IrLength left at 6, Bitgen treats the device as having a single die.
    uint32_t IdCode = 0;
    int32_t IrLength = 6, ConfigBits = 0, LogicCells = 0, MaxIO = 0, Dsp = 0, ClockManagers = 0,
            GlobalClocks = 0, MemoryKb = 0;
};

// The device of a part name: base-package-speed (ISE 10.1 on) or
// base-speedpackage (earlier).
std::optional<Device> FindDevice(const std::string& part) {
    // The plug-in is loaded again on every call; each tool looks up its device once per run.
    PluginLoader plugin(PluginLoader::DefaultPath());
    namespace di = dispid::DeviceInformation;
    // Each driver kind is tried in turn and the first one whose names match is returned, so later
    // matches are never seen.
    for (int32_t kind = 0; kind < plugin.DriverCount(); ++kind) {
        const DispatchPtr driver = plugin.CreateDriver(kind);
        // A kind that gives no driver is skipped.
        if (!driver) continue;
        const auto text = [&](DISPID id) { return CallDispatch(driver, id).ToString(); };
        const auto number = [&](DISPID id) { return CallDispatch(driver, id).ToInt32(); };
        Device d;
        d.Base = text(di::GetBaseName);
        d.Package = text(di::GetPackageId);
        d.Speed = text(di::GetSpeedGradeId);
        const std::string lower = Lower(part);
        // For base B, package P and speed S, the part must be "B-P-S" or "B-SP", compared without
        // case.
        if (lower != Lower(d.Base + "-" + d.Package + "-" + d.Speed) &&
            lower != Lower(d.Base + "-" + d.Speed + d.Package))
            continue;
        // The other fields are read only for the matching driver.
        d.Name = text(di::GetDeviceName);
        d.IdCode = CallDispatch(driver, di::GetIdCode).ToUInt32();
        d.IrLength = number(di::GetInstructionLength);
        d.ConfigBits = number(di::GetConfigMemorySize);
        d.LogicCells = number(di::GetEquivalentGatesForBase);
        d.MaxIO = number(di::GetMaxIOForBase);
        d.Dsp = number(di::GetDSPMultiplierCount);
        d.ClockManagers = number(di::GetClockManagerCount);
        d.GlobalClocks = number(di::GetGlobalClockCount);
        d.MemoryKb = number(di::GetMemorySize);
        return d;
    }
    // No driver matched; DeviceOf turns this into error 8.
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// The design files that pass between the tools: "key=value" lines under a
// first line that names the step that wrote them.

struct Design {
    // The step that wrote the file; the next tool refuses a design that has not reached the step
    // it needs.
    std::string Step; // ngd, map, par
    std::map<std::string, std::string> Values;
    // One entry per period constraint, with the name and period separated by a single blank.
    std::vector<std::string> Timespecs; // "name period-in-ns"
    // A missing key gives an empty string.
    std::string Get(const std::string& key) const {
        auto it = Values.find(key);
        return it == Values.end() ? std::string() : it->second;
    }
    // A missing or non-numeric value gives 0.
    int64_t Number(const std::string& key) const { return std::atoll(Get(key).c_str()); }
};

// Checks that the file exists, that its first line starts with the 19-character header prefix, and
// that the step after the prefix is expectedStep; a null expectedStep skips the step check.
Design ReadDesign(const std::string& path, const char* expectedStep) {
    if (!FileExists(path)) Fail(5, "Cannot find the input design file \"" + path + "\".");
    std::istringstream in(ReadFile(path));
    std::string line;
    Design design;
    if (!std::getline(in, line) || line.rfind("TVO-STANDIN-DESIGN ", 0) != 0)
        Fail(6, "The file \"" + path + "\" is not a design file of this tool set.");
    design.Step = line.substr(19);
    if (expectedStep && design.Step != expectedStep)
        Fail(7, "The design \"" + path + "\" has not been through " + expectedStep + " (it is a " +
                    design.Step + " design).");
    // Lines are split at their first '=', so values may contain '='; lines without '=' are
    // skipped. A repeated key keeps its last value, while timespec lines are all kept in order.
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "timespec")
            design.Timespecs.push_back(value);
        else
            design.Values[key] = value;
    }
    return design;
}

// Values come out in key order because they are held in a std::map, followed by the timespecs,
// which ReadDesign reads back the same way.
void WriteDesign(const std::string& path, const Design& design) {
    std::string text = "TVO-STANDIN-DESIGN " + design.Step + "\n";
    for (const auto& [key, value] : design.Values)
        text += key + "=" + value + "\n";
    for (const auto& timespec : design.Timespecs)
        text += "timespec=" + timespec + "\n";
    WriteFile(path, text);
}

// Ends the run with error 8 when the part is not in the catalogue.
Device DeviceOf(const std::string& part) {
    const auto device = FindDevice(part);
    if (!device) Fail(8, "The part \"" + part + "\" is not a supported device.");
    return *device;
}

// ---------------------------------------------------------------------------
// ngdbuild

int NgdBuild(const std::vector<std::string>& args) {
    // Setting Tool before Parse lets switch errors carry the tool name.
    Tool = "NgdBuild";
    const CommandLine line = Parse("ngdbuild", args,
                                   {{"p", 1},
                                    {"uc", 1},
                                    {"dd", 1},
                                    {"sd", 1},
                                    {"nt", 1},
                                    {"bm", 1},
                                    {"intstyle", 1},
                                    {"aul", 0},
                                    {"aut", 0},
                                    {"i", 0},
                                    {"r", 0},
                                    {"u", 0},
                                    {"insert_keep_hierarchy", 0},
                                    {"verbose", 0}});
    Banner("ngdbuild", line);
    // One or two positional arguments: the netlist, then optionally the output.
    if (line.Positional.empty() || line.Positional.size() > 2)
        Fail(9, "Give the design and at most the output file.");
    const auto part = line.Value("p");
    if (!part) Fail(10, "No part type was given (-p).");
    const Device device = DeviceOf(*part);

    // When the name as given does not exist, the extensions .ngc, .edf, .edn and .edif are tried
    // in turn, and the first one that exists is appended.
    std::string netlist = line.Positional[0];
    if (!FileExists(netlist))
        for (const char* ext : {".ngc", ".edf", ".edn", ".edif"})
            if (FileExists(netlist + ext)) netlist += ext;
    if (!FileExists(netlist)) Fail(11, "The design file \"" + line.Positional[0] + "\" cannot be found.");
    const std::string text = ReadFile(netlist);
    // The error marker word makes the run fail here, before any file is written.
    if (text.find("TVO_STANDIN_ERROR") != std::string::npos)
        Fail(604,
             "logical block 'core0' with type 'tvo_core' could not be resolved. A pin name misspelling can "
             "cause this, a missing edif or ngc file, case mismatch between the block name and the edif or "
             "ngc file name, or the misspelling of a type name.");
    // The result of mkdir is ignored and DirectoryExists decides, so a folder that already exists
    // passes.
    if (const auto folder = line.Value("dd")) {
        if (folder->empty()) Fail(12, "The folder of intermediate files (-dd) is empty.");
        mkdir(folder->c_str(), 0777);
        if (!DirectoryExists(*folder)) Fail(13, "Cannot create the folder \"" + *folder + "\".");
    }
    Say("Reading NGO file \"" + Stem(netlist) + ".ngo\" ...");

    Design design;
    design.Step = "ngd";
    design.Values["part"] = Lower(*part);
    design.Values["design"] = ExtractFileName(Stem(netlist));
    // Counts "(instance" without case, lowering the text again for each search. The count is then
    // raised to at least one cell per 64 bytes, so 3 instances in a 6,400-byte file give 100
    // cells.
    size_t cells = 0;
    for (size_t at = Lower(text).find("(instance"); at != std::string::npos;
         at = Lower(text).find("(instance", at + 1))
        ++cells;
    design.Values["cells"] = std::to_string(std::max<size_t>(cells, text.size() / 64));
    // A netlist holding the slow marker word is recorded here, and AchievedPeriod later makes it
    // miss every constraint.
    design.Values["slow"] = text.find("TVO_STANDIN_SLOW") != std::string::npos ? "1" : "0";
    int warnings = 0, locs = 0;
    // With -i the constraints file is ignored even when -uc was given.
    if (line.Has("uc") && !line.Has("i")) {
        const std::string ucf = *line.Value("uc");
        if (!FileExists(ucf)) Fail(14, "The constraints file \"" + ucf + "\" cannot be found.");
        Say("Applying constraints in \"" + ucf + "\" to the design...");
        std::istringstream constraints(ReadFile(ucf));
        std::string c;
        while (std::getline(constraints, c)) {
            // Lines with " LOC" are counted; Map reports this count as the bonded IOBs, but never
            // fewer than 4.
            if (Contains(c, " LOC")) ++locs;
            // TIMESPEC "TS_clk" = PERIOD "clk" 10 ns HIGH 50%;
            if (!Contains(c, "TIMESPEC") || !Contains(c, "PERIOD")) continue;
            // For TIMESPEC "TS_clk" = PERIOD "clk" 10 ns HIGH 50%; the name is the second word
            // with its quotes removed (TS_clk) and the period is the first word starting with a
            // digit ("10"), so the later "50%" is never taken.
            std::istringstream words(c);
            std::vector<std::string> w;
            for (std::string word; words >> word;)
                w.push_back(word);
            std::string name = w.size() > 1 ? w[1] : "TS_clock";
            name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
            const auto period = std::find_if(w.begin(), w.end(), [](const std::string& s) {
                return !s.empty() && std::isdigit(static_cast<unsigned char>(s[0]));
            });
            // A PERIOD line without a numeric word is skipped with a warning, which is counted in
            // the summary.
            if (period == w.end()) {
                Say("WARNING:ConstraintSystem:65 - Constraint <" + c + "> has no period; it is ignored.");
                ++warnings;
                continue;
            }
            design.Timespecs.push_back(name + " " + *period);
        }
    } else {
        Say("INFO:NgdBuild:1222 - No constraints file was given; the design is translated without "
            "constraints.");
    }
    design.Values["locs"] = std::to_string(locs);
    Say("Checking timing constraints ...");
    Say("Checking expanded design ...");
    Say("");
    Say("NGDBUILD Design Results Summary:");
    Say("  Number of errors:     0");
    Say("  Number of warnings:   " + std::to_string(warnings));
    Say("");
    // The default output is the netlist's name with .ngd in the current folder, because
    // ExtractFileName drops the netlist's folder.
    const std::string output =
        line.Positional.size() > 1 ? line.Positional[1] : ExtractFileName(Stem(netlist)) + ".ngd";
    Say("Writing NGD file \"" + output + "\" ...");
    WriteDesign(output, design);
    Say("Writing NGDBUILD log file \"" + Stem(output) + ".bld\"...");
    // The .bld log goes beside the output and repeats its error and warning counts.
    WriteFile(Stem(output) + ".bld", "Release 14.7 ngdbuild P.20131013 (lin64)\n\nCommand Line: " +
                                         line.Text + "\n\nTarget Device: " + device.Base +
                                         "\n\nNGDBUILD Design Results Summary:\n"
                                         "  Number of errors:     0\n  Number of warnings:   " +
                                         std::to_string(warnings) + "\n");
    Say("");
    Say("NGDBUILD done.");
    return 0;
}

// ---------------------------------------------------------------------------
// map

std::string Utilization(const std::string& label, int64_t used, int64_t total, size_t width = 45) {
    // The used count is padded to width - row.size() + 6 columns. For "Number of Slice Registers"
    // the row so far is 28 characters, so the count is padded to 23 and ends at column 51. A total
    // of 0 or less leaves off the "out of" part.
    std::string row = "  " + label + ":";
    row += Padded(WithCommas(used), width - row.size() + 6);
    if (total <= 0) return row;
    // The percent is rounded down: 150 out of 3,584 gives 4.
    const int64_t percent = total > 0 ? (used * 100) / total : 0;
    return row + " out of " + Padded(WithCommas(total), 7) + Padded(std::to_string(percent) + "%", 5);
}

int Map(const std::vector<std::string>& args) {
    Tool = "Map";
    const CommandLine line = Parse("map", args, {{"p", 1},          {"o", 1},
                                                 {"ol", 1},         {"xe", 1},
                                                 {"t", 1},          {"r", 1},
                                                 {"global_opt", 1}, {"equivalent_register_removal", 1},
                                                 {"logic_opt", 1},  {"register_duplication", 1},
                                                 {"pr", 1},         {"lc", 1},
                                                 {"power", 1},      {"mt", 1},
                                                 {"ir", 1},         {"smartguide", 1},
                                                 {"intstyle", 1},   {"w", 0},
                                                 {"detail", 0},     {"u", 0}});
    Banner("Map", line);
    if (line.Positional.empty() || line.Positional.size() > 2)
        Fail(9, "Give the design and at most the .pcf file.");
    // Only a design written by the ngd step is accepted.
    Design design = ReadDesign(line.Positional[0], "ngd");
    // -p may be left out, but when given it must name the design's part, compared without case.
    if (const auto part = line.Value("p"); part && Lower(*part) != design.Get("part"))
        Fail(15, "The part \"" + *part + "\" differs from the design's part \"" + design.Get("part") + "\".");
    const Device device = DeviceOf(design.Get("part"));
    const std::string output =
        line.Value("o").value_or(ExtractFileName(Stem(line.Positional[0])) + "_map.ncd");
    CheckOverwrite(line, output);
    // The .pcf goes beside the output unless a second positional argument names it.
    const std::string pcf = line.Positional.size() > 1 ? line.Positional[1] : Stem(output) + ".pcf";

    Say("Using target part \"" + design.Get("part") + "\".");
    Say("Mapping design into LUTs...");
    Say("Running directed packing...");
    Say("Running delay-based LUT packing...");
    Say("Running timing-driven placement...");
    Say("WARNING:PhysDesignRules:367 - The signal <tvo_spare_IBUF> is incomplete. The signal does not drive "
        "any load "
        "pins in the design.");
    Say("Design Summary:");

    // The figures come from the cell count: 600 cells give 300 registers, 400 LUTs and 100
    // occupied slices. Slices are the device's LogicCells times 10 / 64, at least 1.
    const int64_t cells = design.Number("cells");
    const int64_t slices = std::max<int64_t>(1, device.LogicCells * 10 / 64);
    const int64_t registers = std::max<int64_t>(1, cells / 2), luts = std::max<int64_t>(1, cells * 2 / 3);
    const int64_t occupied = std::max<int64_t>(1, (luts + 3) / 4);
    const int64_t iobs = std::max<int64_t>(design.Number("locs"), 4);
    // The same lines go to the console and into the .mrp under "Design Summary", in the layout
    // MapReportSummary reads. Its reading ends at "Peak Memory Usage", so the timing lines after
    // it are left out.
    std::vector<std::string> summary = {
        "Number of errors:      0",
        "Number of warnings:    1",
        "Slice Logic Utilization:",
        Utilization("Number of Slice Registers", registers, slices * 8),
        Utilization("  Number used as Flip Flops", registers, 0),
        Utilization("  Number used as Latches", 0, 0),
        Utilization("Number of Slice LUTs", luts, slices * 4),
        Utilization("  Number used as logic", luts, slices * 4),
        Utilization("    Number using O6 output only", luts * 3 / 4, 0),
        Utilization("  Number used as Memory", 0, slices * 4 * 35 / 100),
        "",
        "Slice Logic Distribution:",
        Utilization("Number of occupied Slices", occupied, slices),
        Utilization("Number of LUT Flip Flop pairs used", luts + registers / 4, 0),
        "",
        "  A LUT Flip Flop pair for this architecture represents one LUT paired with",
        "  one Flip Flop within a slice.  A control set is a unique combination of",
        "  clock, reset, set, and enable signals for a registered element.",
        "",
        "IO Utilization:",
        Utilization("Number of bonded IOBs", iobs, device.MaxIO),
        "",
        "Specific Feature Utilization:",
        Utilization("Number of RAMB36E1/FIFO36E1s", 0, device.MemoryKb / 36),
        Utilization("Number of BUFG/BUFGCTRLs", 1, device.GlobalClocks),
        Utilization("Number of DSP48E1s", 0, device.Dsp),
        Utilization("Number of MMCME2_ADVs", 0, device.ClockManagers),
        "",
        "Average Fanout of Non-Clock Nets:                3.21",
        "",
        "Peak Memory Usage:  1187 MB",
        "Total REAL time to MAP completion:  42 secs ",
        "Total CPU time to MAP completion:   41 secs ",
    };
    for (const auto& s : summary)
        Say(s);
    Say("");
    Say("Mapping completed.");
    Say("See MAP report file \"" + Stem(output) + ".mrp\" for details.");

    std::string report =
        "Release 14.7 Map P.20131013 (lin64)\nXilinx Mapping Report File for Design '" +
        design.Get("design") + "'\n\nDesign Information\n------------------\nCommand Line   : " + line.Text +
        "\nTarget Device  : " + Lower(device.Base) + "\nTarget Package : " + Lower(device.Package) +
        "\nTarget Speed   : -" + device.Speed + "\n\nDesign Summary\n--------------\n";
    for (const auto& s : summary)
        report += s + "\n";
    report += "\nTable of Contents\n-----------------\nSection 1 - Errors\nSection 2 - Warnings\n";
    WriteFile(Stem(output) + ".mrp", report);
    // The step is changed only after the report is written; the cell count, part and timespecs all
    // carry over into the .ncd.
    design.Step = "map";
    WriteDesign(output, design);
    std::string constraints =
        "//! **************************************************************************\n"
        "// Written by: Map P.20131013 on a stand-in\n"
        "//! **************************************************************************\n\n"
        "SCHEMATIC START;\n";
    // Writes one PERIOD line per timespec, named from the text before its blank.
    for (const auto& timespec : design.Timespecs)
        constraints += "TS_" + timespec.substr(0, timespec.find(' ')) + " = PERIOD TIMEGRP \"clk\";\n";
    WriteFile(pcf, constraints + "SCHEMATIC END;\n");
    return 0;
}

// ---------------------------------------------------------------------------
// par

// The best period the design reaches, in ns, for a constraint of `required`.
double AchievedPeriod(const Design& design, double required) {
    // Without the slow marker the period is the smaller of 2.5 ns + (cells mod 997) × 0.001 ns and
    // 90% of the requirement: 600 cells give 3.1 ns for a 10 ns constraint and 2.7 ns for a 3 ns
    // one. With the marker it is 125% of the requirement, so every constraint fails.
    const double base = 2.5 + static_cast<double>(design.Number("cells") % 997) * 0.001;
    return design.Get("slow") == "1" ? required * 1.25 : std::min(base, required * 0.9);
}

int Par(const std::vector<std::string>& args) {
    Tool = "Par";
    const CommandLine line = Parse("par", args,
                                   {{"ol", 1},
                                    {"xe", 1},
                                    {"mt", 1},
                                    {"t", 1},
                                    {"power", 1},
                                    {"n", 1},
                                    {"s", 1},
                                    {"smartguide", 1},
                                    {"intstyle", 1},
                                    {"w", 0},
                                    {"p", 0},
                                    {"r", 0},
                                    {"k", 0},
                                    {"x", 0},
                                    {"ub", 0},
                                    {"nopad", 0}});
    Banner("par", line);
    // Two or three positional arguments: the mapped design, the output and an optional .pcf.
    if (line.Positional.size() < 2 || line.Positional.size() > 3)
        Fail(9, "Give the mapped design, the output design and at most the .pcf file.");
    // Only a design written by the map step is accepted.
    Design design = ReadDesign(line.Positional[0], "map");
    const std::string output = line.Positional[1];
    CheckOverwrite(line, output);
    // A .pcf is optional, but one that is named must exist.
    if (line.Positional.size() > 2 && !FileExists(line.Positional[2]))
        Fail(16, "The physical constraints file \"" + line.Positional[2] + "\" cannot be found.");
    const Device device = DeviceOf(design.Get("part"));
    Say("Constraints file: " + (line.Positional.size() > 2 ? line.Positional[2] : std::string("(none)")) +
        ".");
    // The XILINX environment variable is only echoed; "(unset)" is printed when it is missing.
    Say("Loading device for application Rf_Device from file '" + Lower(device.Base) +
        ".nph' in environment " + std::string(std::getenv("XILINX") ? std::getenv("XILINX") : "(unset)") +
        ".");
    Say("WARNING:Par:288 - The signal tvo_spare_IBUF has no load.  PAR will not attempt to route this "
        "signal.");
    Say("WARNING:Par:283 - There are 1 loadless signals in this design. This design will cause Bitgen to "
        "issue DRC "
        "warnings.");
    Say("Starting Router");
    Say("Total REAL time to Router completion: 12 secs ");
    Say("All signals are completely routed.");
    Say("PAR done!");

    std::string report = "Release 14.7 par P.20131013 (lin64)\n\nCommand Line: " + line.Text +
                         "\n\nConstraints file: " + (line.Positional.size() > 2 ? line.Positional[2] : "") +
                         "\n\nAll signals are completely routed.\n\n";
    report += "----------------------------------------------------------------------------------------------"
              "--------\n"
              "  Constraint                                |    Check    | Worst Case |  Best Case | Timing "
              "|   Timing   \n"
              "                                            |             |    Slack   | Achievable | Errors "
              "|    Score   \n"
              "----------------------------------------------------------------------------------------------"
              "--------\n";
    // Each timespec gives a SETUP row followed by a HOLD row, the two-row layout the tabular
    // constraint summary test reads. A 10 ns requirement met in 3.1 ns shows a slack of 6.900ns
    // and 0 errors; a missed one shows 1 error.
    for (const auto& timespec : design.Timespecs) {
        const double required = std::atof(timespec.substr(timespec.find(' ') + 1).c_str());
        const double achieved = AchievedPeriod(design, required);
        char row[512];
        std::snprintf(row, sizeof row, "  %-42s| SETUP       | %9.3fns| %9.3fns| %7d| %11d\n",
                      (timespec.substr(0, timespec.find(' ')) + " = PERIOD TIMEGRP \"clk\" " +
                       std::to_string(static_cast<int>(required)) + " ns HIGH")
                          .c_str(),
                      required - achieved, achieved, achieved > required ? 1 : 0, 0);
        report += row;
        report += "  50%                                       | HOLD        |     0.071ns|            |     "
                  "  0|           0\n";
    }
    WriteFile(Stem(output) + ".par", report);
    // -nopad suppresses the .pad file.
    if (!line.Has("nopad")) WriteFile(Stem(output) + ".pad", "Pinout by Pin Number:\n");
    // Written as a par design, which both Trce and Bitgen require.
    design.Step = "par";
    WriteDesign(output, design);
    return 0;
}

// ---------------------------------------------------------------------------
// trce

std::string Ns(double value) {
    // Three decimals followed by "ns": 4.321 gives "4.321ns".
    char text[32];
    std::snprintf(text, sizeof text, "%.3fns", value);
    return text;
}

int Trce(const std::vector<std::string>& args) {
    Tool = "Timing";
    const CommandLine line = Parse("trce", args,
                                   {{"v", 1},
                                    {"e", 1},
                                    {"l", 1},
                                    {"n", 1},
                                    {"u", 1},
                                    {"s", 1},
                                    {"tsi", 1},
                                    {"xml", 1},
                                    {"o", 1},
                                    {"intstyle", 1},
                                    {"a", 0},
                                    {"fastpaths", 0},
                                    {"timegroups", 0}});
    Banner("Trace", line);
    if (line.Positional.empty() || line.Positional.size() > 2)
        Fail(9, "Give the design and at most the .pcf file.");
    // -v and -e exclude each other.
    if (line.Has("v") && line.Has("e"))
        Fail(17, "Give either a verbose report (-v) or an error report (-e).");
    // Only a design written by the par step is accepted.
    const Design design = ReadDesign(line.Positional[0], "par");
    if (line.Positional.size() > 1 && !FileExists(line.Positional[1]))
        Fail(16, "The physical constraints file \"" + line.Positional[1] + "\" cannot be found.");
    const Device device = DeviceOf(design.Get("part"));
    // The default report is the input's stem with .twr, in the same folder as the input.
    const std::string output = line.Value("o").value_or(Stem(line.Positional[0]) + ".twr");

    std::string report =
        "--------------------------------------------------------------------------------\n"
        "Release 14.7 Trace  (lin64)\nCopyright (c) 1995-2013 Xilinx, Inc.  All rights reserved.\n\n" +
        line.Text + "\n\nDesign file:              " + line.Positional[0] +
        "\nPhysical constraint file: " + (line.Positional.size() > 1 ? line.Positional[1] : "") +
        "\nDevice,package,speed:     " + Lower(device.Base) + "," + Lower(device.Package) + ",C,-" +
        device.Speed + " (PRODUCTION 1.10 2013-10-13)\nReport level:             " +
        (line.Has("e") ? "error report" : "verbose report") +
        "\n--------------------------------------------------------------------------------\n\n"
        "INFO:Timing:3412 - To improve timing, see the Timing Closure User Guide (UG612).\n\n";
    int errors = 0;
    double worst = 0;
    // Each timespec gets a block in the later layout that puts the error count on its own line. A
    // failing constraint counts 3 errors, so the count is 0 or 3 and the plural form is always
    // used.
    for (const auto& timespec : design.Timespecs) {
        const std::string name = timespec.substr(0, timespec.find(' '));
        const double required = std::atof(timespec.substr(timespec.find(' ') + 1).c_str());
        const double achieved = AchievedPeriod(design, required);
        const int failing = achieved > required ? 3 : 0;
        errors += failing;
        // The largest achieved period becomes the design's minimum period.
        worst = std::max(worst, achieved);
        report += "================================================================================\n"
                  "Timing constraint: " +
                  name + " = PERIOD TIMEGRP \"clk\" " + std::to_string(static_cast<int>(required)) +
                  " ns HIGH 50%;\nFor more information, see Period Analysis in the Timing Closure User Guide "
                  "(UG612).\n\n"
                  " 1234 paths analyzed, 456 endpoints analyzed, " +
                  std::to_string(failing) + " failing endpoints\n " + std::to_string(failing) +
                  " timing error" + (failing == 1 ? "" : "s") + " detected. (" + std::to_string(failing) +
                  " setup errors, 0 hold errors, 0 component switching limit errors)\n"
                  " Minimum period is " +
                  Padded(Ns(achieved), 10) +
                  ".\n"
                  "--------------------------------------------------------------------------------\n\n";
    }
    if (design.Timespecs.empty())
        Say("INFO:Timing:2698 - No timing constraints found, doing default enumeration.");
    // Without timespecs the period is the one reached for a 10 ns requirement; the frequency is
    // 1000 / period, so 3.1 ns gives 322.581MHz.
    const double period = worst > 0 ? worst : AchievedPeriod(design, 10.0);
    char statistics[2048];
    std::snprintf(
        statistics, sizeof statistics,
        "Timing summary:\n---------------\n\nTiming errors: %d  Score: %d  (Setup/Max: %d, Hold: 0)\n\n"
        "Constraints cover 1234 paths, 0 nets, and 890 connections\n\nDesign statistics:\n"
        "   Minimum period: %9s{1}   (Maximum frequency: %7.3fMHz)\n"
        "   Minimum input required time before clock:   1.234ns\n"
        "   Maximum output delay after clock:   5.678ns\n\n\n"
        "------------------------------------Footnotes-----------------------------------\n"
        "1)  The minimum period statistic assumes all single cycle delays.\n\n"
        "Analysis completed Thu Dec 12 10:00:00 2013\n"
        "--------------------------------------------------------------------------------\n",
        errors, errors * 1000, errors * 1000, Ns(period).c_str(), 1000.0 / period);
    report += statistics;
    WriteFile(output, report);
    if (const auto xml = line.Value("xml")) WriteFile(*xml, "<?xml version=\"1.0\"?>\n<twReport/>\n");
    if (const auto tsi = line.Value("tsi")) WriteFile(*tsi, "Timing constraint interaction report\n");
    // The console gets the statistics text up to its first "\n\n\n", which ends after the output
    // delay line.
    Say(std::string(statistics).substr(0, std::string(statistics).find("\n\n\n")));
    Say("");
    Say("Generating Report ...");
    Say("");
    Say("Number of warnings: 0");
    Say("Total time: 4 secs ");
    return 0;
}

// ---------------------------------------------------------------------------
// bitgen

int Bitgen(const std::vector<std::string>& args) {
    Tool = "Bitgen";
    // Each -g takes one value, and repeated -g switches are all kept in order.
    const CommandLine line =
        Parse("bitgen", args,
              {{"g", 1}, {"intstyle", 1}, {"w", 0}, {"b", 0}, {"l", 0}, {"m", 0}, {"d", 0}, {"j", 0}});
    Banner("bitgen", line);
    // One to three positional arguments: the design, the output and the .pcf.
    if (line.Positional.empty() || line.Positional.size() > 3)
        Fail(9, "Give the design, and at most the output file and the .pcf file.");
    const Design design = ReadDesign(line.Positional[0], "par");
    const std::string output =
        line.Positional.size() > 1 ? line.Positional[1] : Stem(line.Positional[0]) + ".bit";
    CheckOverwrite(line, output);
    if (line.Positional.size() > 2 && !FileExists(line.Positional[2]))
        Fail(16, "The physical constraints file \"" + line.Positional[2] + "\" cannot be found.");
    const Device device = DeviceOf(design.Get("part"));

    BitstreamContent content;
    content.DeviceName = device.Name;
    content.IdCode = device.IdCode;
    // An IrLength above 6 that is a multiple of 6 gives IrLength / 6 dies, so 18 gives 3; 6 and 10
    // each give 1.
    content.Dies = device.IrLength > 6 && device.IrLength % 6 == 0 ? device.IrLength / 6 : 1;
    content.DesignName = design.Get("design");
    // Cclk stays unless a -g StartUpClk setting changes it.
    content.Startup = StartupClock::Cclk;
    // Any name outside this set ends the run with error 40; of the names in it, only startupclk
    // and userid change the bitstream.
    static const std::set<std::string> settings = {
        "startupclk",  "userid",   "done_cycle", "gts_cycle",  "gwe_cycle", "lck_cycle",
        "match_cycle", "donepipe", "drivedone",  "configrate", "cclkpin",   "donepin",
        "progpin",     "tckpin",   "tdipin",     "tdopin",     "tmspin",    "unusedpin",
        "compress",    "crc",      "persist",    "security",   "readback",  "spi_buswidth"};
    const auto it = line.Values.find("g");
    for (const auto& setting : it == line.Values.end() ? std::vector<std::string>() : it->second) {
        const size_t colon = setting.find(':');
        // Names are compared without case; a setting without a colon has an empty value, which
        // StartUpClk then rejects.
        const std::string name = Lower(setting.substr(0, colon));
        const std::string value = colon == std::string::npos ? std::string() : setting.substr(colon + 1);
        if (!settings.count(name)) Fail(40, "\"" + setting + "\" is not a valid -g option for this device.");
        if (name == "startupclk") {
            if (Lower(value) == "cclk")
                content.Startup = StartupClock::Cclk;
            else if (Lower(value) == "jtagclk")
                content.Startup = StartupClock::Jtag;
            else if (Lower(value) == "userclk")
                content.Startup = StartupClock::User;
            else
                Fail(41, "\"" + value + "\" is not a value of StartUpClk (Cclk, UserClk, JtagClk).");
        } else if (name == "userid") {
            char* end = nullptr;
            // An optional "0x" or "0X" prefix is dropped, and one to eight hex digits must remain
            // with nothing after them: "0x1234" gives 0x1234, while "12G4" fails because strtoul
            // stops at the G.
            const std::string hex = Lower(value).rfind("0x", 0) == 0 ? value.substr(2) : value;
            const unsigned long id = std::strtoul(hex.c_str(), &end, 16);
            if (hex.empty() || hex.size() > 8 || *end)
                Fail(42, "\"" + value + "\" is not a UserID of 8 hex digits.");
            content.UserCode = static_cast<uint32_t>(id);
        }
    }
    // A positive TVO_STANDIN_FRAMES sets the frames per die; without it the count comes from the
    // device's configuration size, or 100 when that size is unknown.
    if (const char* frames = std::getenv("TVO_STANDIN_FRAMES"); frames && std::atoi(frames) > 0)
        content.FramesPerDie = static_cast<uint32_t>(std::atoi(frames));
    else
        content.FramesPerDie =
            device.ConfigBits > 0 ? FramesForConfigBits(device.ConfigBits, content.Dies) : 100;

    Say("Opened constraints file " +
        (line.Positional.size() > 2 ? line.Positional[2] : std::string("(none)")) + ".");
    // -d skips the DRC messages here and also the .drc file later.
    if (!line.Has("d")) {
        Say("Running DRC.");
        Say("WARNING:PhysDesignRules:367 - The signal <tvo_spare_IBUF> is incomplete. The signal does not "
            "drive any "
            "load pins in the design.");
        Say("DRC detected 0 errors and 1 warnings.  Please see the previously displayed individual error or "
            "warning "
            "messages for more details.");
    }
    Say("Creating bit map...");
    const auto write = [&](const std::string& path, BitstreamFormat format) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        WriteBitstream(content, format, out);
        if (!out.flush()) Fail(99, "Cannot write the file \"" + path + "\".");
        Say("Saving bit stream in \"" + path + "\".");
    };
    // -j leaves out the .bit file; -b adds an .rbt beside the output.
    if (!line.Has("j")) write(output, BitstreamFormat::Bit);
    if (line.Has("b")) write(Stem(output) + ".rbt", BitstreamFormat::Rbt);
    WriteFile(Stem(output) + ".bgn",
              "Release 14.7 - Bitgen P.20131013 (lin64)\n\nCommand Line: " + line.Text + "\n");
    if (!line.Has("d")) WriteFile(Stem(output) + ".drc", "DRC detected 0 errors and 1 warnings.\n");
    Say("Bitstream generation is complete.");
    return 0;
}

// ---------------------------------------------------------------------------
// promgen

// The configuration data of a .bit file (its "e" section).
std::string BitFileData(const std::string& path) {
    // Skips the 13-byte preamble, then walks the sections 'a' to 'd' in order, each a key byte
    // plus a two-byte big-endian length and its data. Length bytes 0x00 0x09 advance the position
    // by 3 + 9 = 12. After them must come 'e' with a four-byte big-endian length.
    const std::string bytes = ReadFile(path);
    size_t at = 13; // the preamble
    for (char key : {'a', 'b', 'c', 'd'}) {
        if (at + 3 > bytes.size() || bytes[at] != key) Fail(43, "\"" + path + "\" is not a bit file.");
        at += 3 + ((static_cast<uint8_t>(bytes[at + 1]) << 8) | static_cast<uint8_t>(bytes[at + 2]));
    }
    if (at + 5 > bytes.size() || bytes[at] != 'e') Fail(43, "\"" + path + "\" is not a bit file.");
    size_t length = 0;
    for (int i = 1; i <= 4; ++i)
        length = (length << 8) | static_cast<uint8_t>(bytes[at + i]);
    // Data shorter than the 'e' section's length is error 44.
    if (at + 5 + length > bytes.size()) Fail(44, "The bit file \"" + path + "\" is cut short.");
    return bytes.substr(at + 5, length);
}

// Mirrors the bit order of a byte: 0x01 becomes 0x80 and 0x06 becomes 0x60.
uint8_t Reversed(uint8_t b) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        r = static_cast<uint8_t>((r << 1) | ((b >> i) & 1));
    return r;
}

// Intel hex: 16 bytes a record, extended linear address records every 64K.
std::string IntelHex(const std::string& data) {
    std::string text;
    // The checksum is the two's complement of the low byte of the sum of the count, both address
    // bytes, the type and the data. An end record sums to 1, so it is ":00000001FF".
    const auto record = [&](uint8_t type, uint16_t address, const uint8_t* bytes, size_t count) {
        char head[16];
        uint32_t sum = static_cast<uint32_t>(count) + (address >> 8) + (address & 0xFF) + type;
        std::snprintf(head, sizeof head, ":%02X%04X%02X", static_cast<unsigned>(count), address, type);
        text += head;
        for (size_t i = 0; i < count; ++i) {
            char byte[4];
            std::snprintf(byte, sizeof byte, "%02X", bytes[i]);
            text += byte;
            sum += bytes[i];
        }
        char check[8];
        std::snprintf(check, sizeof check, "%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += check;
    };
    // Because the position steps by 16, it lands exactly on every 64K boundary. There a type 4
    // record gives the upper 16 bits of the position, so 0x10000 gives ":020000040001F9". The last
    // data record holds only the bytes that are left.
    for (size_t at = 0; at < data.size(); at += 16) {
        if (at % 0x10000 == 0) {
            const uint8_t upper[2] = {static_cast<uint8_t>(at >> 24), static_cast<uint8_t>(at >> 16)};
            record(4, 0, upper, 2);
        }
        record(0, static_cast<uint16_t>(at & 0xFFFF), reinterpret_cast<const uint8_t*>(data.data() + at),
               std::min<size_t>(16, data.size() - at));
    }
    // The end-of-file record closes the text.
    record(1, 0, nullptr, 0);
    return text;
}

int PromGen(const std::vector<std::string>& args) {
    Tool = "PromGen";
    const CommandLine line = Parse("promgen", args,
                                   {{"p", 1},
                                    {"o", 1},
                                    {"u", 2},
                                    {"d", 2},
                                    {"s", 1},
                                    {"x", 1},
                                    {"data_width", 1},
                                    {"r", 1},
                                    {"intstyle", 1},
                                    {"w", 0},
                                    {"spi", 0},
                                    {"c", 0},
                                    {"b", 0}});
    // No banner or command line is printed on the console; the .prm still records line.Text.
    Say("Release 14.7 - Promgen P.20131013 (lin64)");
    Say("Copyright (c) 1995-2013 Xilinx, Inc.  All rights reserved.");
    // -u wins over -d. Each takes two values, the second being the bit file, so giving the switch
    // twice stores four values and fails the size check.
    const auto load = line.Values.count("u")   ? line.Values.at("u")
                      : line.Values.count("d") ? line.Values.at("d")
                                               : std::vector<std::string>();
    if (load.size() != 2) Fail(9, "Give the bit file to load with -u or -d.");
    const std::string format = Lower(line.Value("p").value_or("mcs"));
    static const std::set<std::string> formats = {"mcs", "exo", "tek", "hex", "bin", "ufp", "ieee1532"};
    if (!formats.count(format)) Fail(45, "\"" + format + "\" is not a PROM file format.");
    // The default output is the bit file's stem with the format as its extension; an -o name
    // without an extension gets the format appended.
    std::string output = line.Value("o").value_or(Stem(load[1]) + "." + format);
    if (ExtractFileExt(output).empty()) output += "." + format;
    CheckOverwrite(line, output);
    if (!FileExists(load[1])) Fail(46, "The bit file \"" + load[1] + "\" cannot be found.");
    std::string data = BitFileData(load[1]);

    // PROM capacities in bits: "xcf04s" holds 4 << 20 = 4,194,304 bits.
    static const std::map<std::string, int64_t> proms = {
        {"xcf01s", 1 << 20},  {"xcf02s", 2 << 20},  {"xcf04s", 4 << 20},   {"xcf08p", 8 << 20},
        {"xcf16p", 16 << 20}, {"xcf32p", 32 << 20}, {"xcf128x", 128 << 20}};
    int64_t capacityBits = 0;
    if (const auto prom = line.Value("x")) {
        const auto it = proms.find(Lower(*prom));
        if (it == proms.end()) Fail(47, "\"" + *prom + "\" is not a PROM of this tool.");
        capacityBits = it->second;
    }
    // -s in kilobytes overrides -x when both are given: 512 gives 512 × 1024 × 8 = 4,194,304 bits.
    if (const auto size = line.Value("s")) {
        const int64_t kbytes = std::atoll(size->c_str());
        if (kbytes <= 0) Fail(48, "\"" + *size + "\" is not a PROM size in kilobytes.");
        capacityBits = kbytes * 1024 * 8;
    }
    if (capacityBits == 0) Fail(49, "Give the target PROM (-x) or the PROM size (-s).");
    // The bit file's data must fit in the capacity: its byte count times 8 must not exceed
    // capacityBits.
    if (static_cast<int64_t>(data.size()) * 8 > capacityBits)
        Fail(50, "The bit file needs " + WithCommas(static_cast<int64_t>(data.size()) * 8) +
                     " bits; the PROM holds " + WithCommas(capacityBits) + ".");
    // Serial PROMs take each byte with its bits in reverse order.
    if (!line.Has("spi") && !line.Has("b"))
        for (char& c : data)
            c = static_cast<char>(Reversed(static_cast<uint8_t>(c)));
    // "bin" writes the raw bytes; every other accepted format is written as hex records.
    WriteFile(output, format == "bin" ? data : IntelHex(data));
    // The .prm lists the bit file with a start address of 0 and an end address of size - 1, in
    // eight hex digits.
    WriteFile(
        Stem(output) + ".prm", "PROMGEN: Xilinx Prom Generator P.20131013\n\n" + line.Text + "\n\nPROM " +
                                   ExtractFileName(output) + "\nFile            Start      End\n" + load[1] +
                                   "  0x00000000  0x" +
                                   [&] {
                                       char end[16];
                                       std::snprintf(end, sizeof end, "%08zX", data.size() - 1);
                                       return std::string(end);
                                   }() +
                                   "\n");
    char loaded[32];
    std::snprintf(loaded, sizeof loaded, "0x%zx", data.size());
    Say(std::string(loaded) + " (" + WithCommas(static_cast<int64_t>(data.size())) +
        ") bytes loaded up from 0x0");
    // Dividing the bits by 8192 gives kilobytes: 4,194,304 bits print as 512K.
    Say("Using generated prom size of " + WithCommas(capacityBits / 8192) + "K");
    Say("Writing file \"" + output + "\".");
    Say("Writing file \"" + Stem(output) + ".prm\".");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The program's own name, without folder or extension and lowered, picks the tool, so
    // "MAP.exe" acts as map.
    std::string tool = Lower(ChangeFileExt(ExtractFileName(argv[0]), ""));
    static const std::map<std::string, int (*)(const std::vector<std::string>&)> tools = {
        {"ngdbuild", NgdBuild}, {"map", Map},       {"par", Par},
        {"trce", Trce},         {"bitgen", Bitgen}, {"promgen", PromGen}};
    // When the program name is not a tool, the first argument names the tool and is removed; when
    // it is one, every argument is left for the tool.
    if (!tools.count(tool) && !args.empty()) {
        tool = Lower(args.front());
        args.erase(args.begin());
    }
    const auto it = tools.find(tool);
    // An unknown tool prints the usage on stderr and returns 2.
    if (it == tools.end()) {
        std::cerr << "usage: tvo-standin-ise ngdbuild|map|par|trce|bitgen|promgen [the tool's arguments]\n";
        return 2;
    }
    // Exceptions that leave a tool, for example from loading the plug-in, are reported in the
    // tool's error form with exit code 1; Fail exits on its own and never comes back here.
    try {
        const int code = it->second(args);
        std::cout.flush();
        return code;
    } catch (const std::exception& e) {
        Say("ERROR:" + Tool + ":1 - " + e.what());
        return 1;
    }
}
