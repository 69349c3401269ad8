/*
 * Generates the EDIF netlist of a Virtex-7 clock core. GenerateTargetCore binds the host's text
 * file for one call and plans the MMCM from the core's input frequency and four output settings.
 * Only when a multiplier and divider are found does it write the header, the libraries, the
 * clock-manager instance and the nets, in that order. The four writers append to the same file and
 * share its open nesting: WriteLibraries leaves the work cell's contents open, WriteClockManager
 * adds instances inside it, and WriteNets closes every level. Names from the core pass through
 * Token before they are written, so a bad name throws instead of yielding a broken netlist.
 */
#include "clockcore/TargetCoreGenerator_Virtex7.h"

#include "clockcore/NumberFormat.h"
#include "core/TarvoDriver.h"

#include <cmath>
#include <stdexcept>

namespace tvo {

namespace {

// Outputs are numbered by character code (A is 65, B 66, C 67, D 68), and every loop over them
// runs from FirstOutput to FirstOutput + 3.
constexpr int32_t FirstOutput = 'A';

// A name that stands in the netlist as an EDIF token: text that would end
// the token or upset the nesting (blanks, control characters, parentheses,
// quotes) is refused rather than written.
std::string Token(const std::string& text, const char* what) {
    // Empty text counts as invalid from the start.
    bool valid = !text.empty();
    // Every character is checked, and bytes of 0x80 and above pass because the comparison works on
    // unsigned char.
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '(' || c == ')' || c == '"')
            valid = false;
    // Example: Token("my core", "core name") throws with the text: the core name "my core" cannot
    // stand in a netlist.
    if (!valid)
        throw std::invalid_argument(std::string("the ") + what + " \"" + text +
                                    "\" cannot stand in a netlist");
    return text;
}

// Text inside an EDIF string: a quote, a percent sign and control characters
// are written as their character code between percent signs (EDIF 2 0 0
// string escapes), so that the string ends where it should.
std::string EdifString(const std::string& text) {
    std::string result;
    // Reserves the unescaped size, since escapes can only make the result longer.
    result.reserve(text.size());
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // Example: a"b becomes a%34%b and 50% becomes 50%37%; all other bytes, including those
        // from 0x80 up, are copied unchanged.
        if (c == '"' || c == '%' || code < ' ' || code == 0x7F)
            result += "%" + std::to_string(code) + "%";
        else
            result += c;
    }
    return result;
}

std::string CoreName(const host::TargetCore& core) {
    // Token throws, so a core name that cannot stand in EDIF fails the whole call.
    return Token(core.CoreName(), "core name");
}
std::string Label(const host::TargetCore& core, int32_t code) {
    // The label is whatever the core answers for the code; callers pass both an output's own code
    // and the code one below it.
    return Token(core.OutputLabel(code), "output label");
}
std::string Letter(int32_t code) {
    // The character of the code itself, e.g. 66 gives "B"; no range check is made.
    return std::string(1, static_cast<char>(code));
}

} // namespace

std::string TTargetCoreGenerator_Virtex7::TimeStampText(const std::tm& time) {
    // std::tm counts years from 1900 and months from 0, hence the two offsets. Nothing is padded,
    // so tm_mon 0 prints as 1.
    return std::to_string(time.tm_year + 1900) + " " + std::to_string(time.tm_mon + 1) + " " +
           std::to_string(time.tm_mday) + " " + std::to_string(time.tm_hour) + " " +
           std::to_string(time.tm_min) + " " + std::to_string(time.tm_sec);
}

std::string TTargetCoreGenerator_Virtex7::FamilyName() const {
    // Without a driver, the error report names an empty family.
    return FDriver ? FDriver->GetFamilyName() : "";
}

std::optional<TTargetCoreGenerator_Virtex7::TPlan>
TTargetCoreGenerator_Virtex7::PlanClockManager(const host::TargetCore& core) const {
    // Value-initialized, so MD stays zero until the search succeeds.
    TPlan plan{};
    plan.Input = core.InputFrequency();
    // The search also holds the VCO to the input frequency itself, three
    // times over (the outputs E, F and G of the family's clock core).
    std::array<double, 7> frequencies;
    // Entries 4 to 6 keep the input frequency, while the loop overwrites entries 0 to 3 with
    // outputs A to D.
    frequencies.fill(plan.Input);
    for (size_t i = 0; i < plan.Outputs.size(); ++i) {
        TOutput& out = plan.Outputs[i];
        // The core is asked about each output by its character code, 65 + i.
        out.Code = FirstOutput + static_cast<int32_t>(i);
        out.Mode = core.OutputMode(out.Code);
        out.Value = core.OutputValue(out.Code);
        // A divider of zero, or a phase that is not a number, leaves the
        // output unusable (and the netlist without a clock manager).
        if (out.Mode == 1 && out.Value == 0) return std::nullopt;
        if (out.Mode == 0 && !std::isfinite(out.Value)) return std::nullopt;
        // Example: at an input of 100 MHz, mode 1 with value 4 gives 25 MHz and mode 2 with value
        // 3 gives 300 MHz. Mode 0, and any other mode, keeps 100 MHz.
        out.Frequency = out.Mode == 1   ? plan.Input / out.Value
                        : out.Mode == 2 ? plan.Input * out.Value
                                        : plan.Input;
        frequencies[i] = out.Frequency;
    }
    // FindMultiplierDivider refuses an input outside 10-800 MHz and any frequency that is not
    // positive and finite. A multiplier of zero (mode 2, value 0) gives 0 MHz and therefore also
    // ends here without a plan.
    const auto found = FindMultiplierDivider(plan.Input, frequencies);
    if (!found) return std::nullopt;
    plan.MD = *found;
    return plan;
}

void TTargetCoreGenerator_Virtex7::Lines(std::string_view block) const {
    for (size_t start = 0;;) {
        // The block is split at every line break, and the piece after the last break is written as
        // a line too. A block without breaks is one line, and a trailing break yields an empty
        // last line.
        const size_t end = block.find('\n', start);
        Line(std::string(block.substr(start, end - start)));
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

void TTargetCoreGenerator_Virtex7::GenerateTargetCore(IDispatch* ATextFile, IDispatch* ATargetCore) {
    // Line writes through FTextFile, so the file must be bound before any writer runs.
    FTextFile = host::TextFile(DispatchPtr(ATextFile));
    // The text file is kept for this call only, also when a host call fails.
    struct ReleaseTextFile {
        host::TextFile& File;
        ~ReleaseTextFile() { File = host::TextFile(); }
    } release{FTextFile};

    const host::TargetCore core{DispatchPtr(ATargetCore)};
    // Built before planning because every instance the writers emit refers to it. An invalid
    // library name throws here, before any line is written.
    FLibraryRef = "(libraryRef " + Token(core.Parameter("LibraryName"), "library name") + ")";
    const std::optional<TPlan> plan = PlanClockManager(core);
    // Without a plan, the only host call left is ReportError, and the text file receives no line.
    if (!plan) {
        core.ReportError("Could not calculate MMCM M/D values for given frequencies. Family " + FamilyName() +
                         ".");
        return;
    }
    // The order is fixed: each writer appends after the previous one and relies on the nesting it
    // left open.
    WriteHeader(core);
    WriteLibraries(core);
    WriteClockManager(core, *plan);
    WriteNets(core);
}

void TTargetCoreGenerator_Virtex7::WriteHeader(const host::TargetCore& core) const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills local with the local time, which TimeStampText then prints.
    localtime_r(&now, &local);
    // The core name also names the work cell and the design, and Token checks it here first.
    Line("(edif " + CoreName(core));
    Lines(R"EDIF(  (edifVersion 2 0 0)
  (edifLevel 0)
  (keywordMap (keywordLevel 0))
  (status
    (written)EDIF");
    Line("      (timeStamp " + TimeStampText(local) + ")");
    Line(R"EDIF(      (program "Varnok Core Generator" (version "Varnok Core Generator 1.0.0")))EDIF");
    // The command line is escaped, not tokenized: any text is accepted, and quotes or percent
    // signs inside it become %code% escapes.
    Line("      (comment \"Commandline parameters = " + EdifString(core.CommandLine()) + " \")");
    // Closes the written and status lists opened above.
    Lines("     )\n   )");
}

// The primitive library (the clock manager, GND, VCC and BUFG cells), then
// the work library with the core cell's interface and its buffer instances.
void TTargetCoreGenerator_Virtex7::WriteLibraries(const host::TargetCore& core) const {
    // The primitive library takes its name from LibraryName again, the same text that FLibraryRef
    // refers to.
    Line("  (library " + Token(core.Parameter("LibraryName"), "library name"));
    Lines("    (edifLevel 0)\n    (technology (numberDefinition ))");
    // PrimitiveName names the clock-manager cell, and its port list follows as fixed text.
    Line("    (cell " + Token(core.Parameter("PrimitiveName"), "primitive name") + " (cellType GENERIC)");
    Lines(R"EDIF(       (view PRIM (viewType NETLIST)
         (interface
           (port CLKFBOUT (direction OUTPUT))
           (port CLKFBOUTB (direction OUTPUT))
           (port CLKFBSTOPPED (direction OUTPUT))
           (port CLKINSTOPPED (direction OUTPUT))
           (port CLKOUT0 (direction OUTPUT))
           (port CLKOUT0B (direction OUTPUT))
           (port CLKOUT1 (direction OUTPUT))
           (port CLKOUT1B (direction OUTPUT))
           (port CLKOUT2 (direction OUTPUT))
           (port CLKOUT2B (direction OUTPUT))
           (port CLKOUT3 (direction OUTPUT))
           (port CLKOUT3B (direction OUTPUT))
           (port CLKOUT4 (direction OUTPUT))
           (port CLKOUT5 (direction OUTPUT))
           (port CLKOUT6 (direction OUTPUT))
           (port (array (rename DO "DO(15:0)") 16) (direction OUTPUT))
           (port DRDY (direction OUTPUT))
           (port LOCKED (direction OUTPUT))
           (port PSDONE (direction OUTPUT))
           (port CLKFBIN (direction INPUT))
           (port CLKIN1 (direction INPUT))
           (port CLKIN2 (direction INPUT))
           (port CLKINSEL (direction INPUT))
           (port (array (rename DADDR "DADDR(6:0)") 7) (direction INPUT))
           (port DCLK (direction INPUT))
           (port DEN (direction INPUT))
           (port (array (rename DI "DI(15:0)") 16) (direction INPUT))
           (port DWE (direction INPUT))
           (port PSCLK (direction INPUT))
           (port PSEN (direction INPUT))
           (port PSINCDEC (direction INPUT))
           (port PWRDWN (direction INPUT))
           (port RST (direction INPUT))
         )
       )
    )
    (cell GND (celltype GENERIC) (view PRIM (viewType NETLIST)
        (interface
          (port G (direction OUTPUT)))))
    (cell VCC (celltype GENERIC) (view PRIM (viewType NETLIST)
        (interface
          (port P (direction OUTPUT)))))
    (cell BUFG (cellType GENERIC)
      (view PRIM (viewType NETLIST)
        (interface
          (port I (direction INPUT))
          (port O (direction OUTPUT))
        )
      )
    )
  )
  (library work
    (edifLevel 0)
    (technology (numberDefinition )))EDIF");
    // The core cell in the work library carries the core name, which the design line in WriteNets
    // refers to.
    Line("    (cell " + CoreName(core) + " (cellType GENERIC)");
    Lines(R"EDIF(       (view behavioural (viewType NETLIST)
         (interface
           (port CLK (direction INPUT))
           (port RST (direction INPUT))
           (port CLKO (direction OUTPUT)))EDIF");
    // Only enabled outputs get a CLKA-CLKD port; disabled ones are left out of the interface.
    for (int32_t code = FirstOutput; code < FirstOutput + 4; ++code)
        if (core.OutputEnabled(code)) Line("           (port CLK" + Letter(code) + " (direction OUTPUT))");
    // This text closes the interface and opens (contents, which stays open for WriteClockManager
    // and WriteNets.
    Lines(R"EDIF(           (port LOCKED (direction OUTPUT))
         )
         (contents)EDIF");
    // Every instance refers to its cell through FLibraryRef, i.e. the primitive library.
    Line("          (instance n1_gnd (viewref PRIM (cellRef GND " + FLibraryRef + ")))");
    Line("          (instance n1_vcc (viewref PRIM (cellRef VCC " + FLibraryRef + ")))");
    Line("              (instance clkf_buf (viewref PRIM (cellRef BUFG " + FLibraryRef +
         ")) (property box_type (string \"PRIMITIVE\")))");
    // One BUFG per enabled output, named clkout<label>_buf; WriteNets connects these by the same
    // name.
    for (int32_t code = FirstOutput; code < FirstOutput + 4; ++code)
        if (core.OutputEnabled(code))
            Line("    (instance clkout" + Label(core, code) + "_buf (viewref PRIM (cellRef BUFG " +
                 FLibraryRef + ")) (property box_type (string \"PRIMITIVE\")))");
}

// The MMCME2_ADV instance with its attributes (UG472) and the input buffer.
void TTargetCoreGenerator_Virtex7::WriteClockManager(const host::TargetCore& core, const TPlan& plan) const {
    // Example: for an input of 100 MHz with output A divided by 4 (25 MHz) and the rest in mode 0,
    // the search starts at D = 1 with M = 12 (VCO 1200 MHz). Every output divides 1200 by a
    // multiple of 1/8, so M = 12 and D = 1.
    const double M = plan.MD.M;
    const int32_t D = plan.MD.D;
    const auto property = [this](const std::string& name, const std::string& value) {
        Line("      (property " + name + " (string \"" + value + "\"))");
    };
    Line("    (instance clkdll_adv (viewref PRIM (cellRef MMCME2_ADV " + FLibraryRef + "))");
    property("box_type", "PRIMITIVE");
    property("BANDWIDTH", "OPTIMIZED");
    // FloatText writes the shortest decimal, e.g. "12" or "40.625".
    property("CLKFBOUT_MULT_F", FloatText(M));
    property("CLKFBOUT_PHASE", "0.0");
    property("CLKFBOUT_USE_FINE_PS", "false");
    // The period in ns from MHz: 100 MHz gives 1000 / 100 = 10, written "10".
    property("CLKIN1_PERIOD", FloatText(1000 / plan.Input));
    property("CLKIN2_PERIOD", "0.0");
    // Every output gets its divider and phase, whether it is used or not.
    for (const TOutput& out : plan.Outputs) {
        // The property name uses the label of the code one below the output's own code.
        const std::string clkout = "CLKOUT" + Label(core, out.Code - 1);
        const double divisor = D * out.Frequency;
        // divide is VCO / f. In the example above, 100 x 12 / (1 x 25) = 48 for output A, and 12
        // for a 100 MHz output. A divisor at or below 1e-13 is replaced by 1e13 instead of being
        // divided by.
        const double divide = divisor <= 1e-13 ? 1e13 : plan.Input * M / divisor;
        property(clkout + "_DIVIDE_F", FloatText(divide));
        property(clkout + "_DUTY_CYCLE", "0.5");
        // Only mode 0 carries a phase; divided and multiplied outputs are written with 0.0.
        property(clkout + "_PHASE", out.Mode == 0 ? FloatText(out.Value) : "0.0");
        property(clkout + "_USE_FINE_PS", "false");
    }
    property("CLKOUT4_CASCADE", "false");
    // CLKOUT4 to CLKOUT6 are not planned outputs and get fixed values.
    for (int n = 4; n <= 6; ++n) {
        const std::string clkout = "CLKOUT" + std::to_string(n);
        property(clkout + "_DIVIDE", "1");
        property(clkout + "_DUTY_CYCLE", "0.5");
        property(clkout + "_PHASE", "0.0");
        property(clkout + "_USE_FINE_PS", "false");
    }
    property("COMPENSATION", "ZHOLD");
    // D is an integer, so std::to_string writes it without decimals.
    property("DIVCLK_DIVIDE", std::to_string(D));
    property("REF_JITTER1", "0.01");
    property("REF_JITTER2", "0.0");
    property("STARTUP_WAIT", "false");
    Line("    )");
    // The input buffer instance ends the manager's part, and its raw property text closes the
    // instance.
    Line("     (instance clkin1_buf (viewref PRIM (cellRef BUFG " + FLibraryRef + "))");
    Lines(R"EDIF(      (property box_type (string "PRIMITIVE"))
      (property CAPACITANCE (string "DONT_CARE"))
      (property IBUF_DELAY_VALUE (string "0"))
      (property IBUF_LOW_PWR (string "true"))
      (property IOSTANDARD (string "DEFAULT"))))EDIF");
}

// The nets of the core cell, then the end of the work library and the design.
void TTargetCoreGenerator_Virtex7::WriteNets(const host::TargetCore& core) const {
    // Fixed nets: the cell's CLK goes through clkin1_buf to CLKIN1 and RST goes to the manager.
    // The feedback loop runs CLKFBOUT through clkf_buf back to CLKFBIN, which also drives CLKO.
    // The n1_gnd net stays open for the tied-low ports below.
    Lines(R"EDIF(     (net CLK (joined
       (portRef CLK)
       (portRef I  (instanceRef clkin1_buf))))
     (net RST (joined
       (portRef RST)
       (portRef RST  (instanceRef clkdll_adv))))
     (net clkfb_out (joined
       (portRef CLKFBOUT  (instanceRef clkdll_adv))
       (portRef I  (instanceRef clkf_buf))))
     (net clkfb_out_buf (joined
       (portRef O  (instanceRef clkf_buf))
       (portRef CLKO)
       (portRef CLKFBIN  (instanceRef clkdll_adv))))
     (net clk_in1 (joined
       (portRef O  (instanceRef clkin1_buf))
       (portRef CLKIN1  (instanceRef clkdll_adv))))
     (net n1_gnd (joined
       (portRef G  (instanceRef n1_gnd))
       (portRef CLKIN2  (instanceRef clkdll_adv)))EDIF");
    // The dynamic reconfiguration and phase-shift inputs are tied low.
    for (int b = 0; b <= 6; ++b)
        Line("       (portRef (member DADDR " + std::to_string(b) + ")  (instanceRef clkdll_adv))");
    Lines("       (portRef DCLK  (instanceRef clkdll_adv))\n       (portRef DEN  (instanceRef clkdll_adv))");
    for (int i = 0; i <= 15; ++i)
        Line("       (portRef (member DI " + std::to_string(i) + ")  (instanceRef clkdll_adv))");
    // This text ends the n1_gnd net and ties CLKINSEL high through n1_vcc.
    Lines(R"EDIF(       (portRef DWE  (instanceRef clkdll_adv))
       (portRef PSCLK  (instanceRef clkdll_adv))
       (portRef PSEN  (instanceRef clkdll_adv))
       (portRef PSINCDEC  (instanceRef clkdll_adv))
       (portRef PWRDWN  (instanceRef clkdll_adv))))
     (net n1_vcc (joined
       (portRef P  (instanceRef n1_vcc))
       (portRef CLKINSEL  (instanceRef clkdll_adv)))))EDIF");

    // Each line asks anew whether its output is used.
    for (int32_t code = FirstOutput; code < FirstOutput + 4; ++code) {
        if (core.OutputEnabled(code)) Line("     (net CLK_OUT" + Label(core, code) + " (joined");
        if (core.OutputEnabled(code))
            Line("       (portRef O  (instanceRef clkout" + Label(core, code) + "_buf))");
        if (core.OutputEnabled(code)) Line("       (portRef CLK" + Letter(code) + ")))");
    }
    // Joins the manager's LOCKED pin to the cell's LOCKED port.
    Lines(R"EDIF(     (net LOCKED (joined
       (portRef LOCKED  (instanceRef clkdll_adv))
       (portRef LOCKED))))EDIF");
    // Runs from D down to A. For each enabled output, the manager pin CLKOUT<label of code - 1>
    // feeds the input of clkout<label>_buf, whose output the CLK_OUT nets above carry to
    // CLK<letter>.
    for (int32_t code = FirstOutput + 3; code >= FirstOutput; --code) {
        if (core.OutputEnabled(code)) Line("     (net clk_signal_out" + Label(core, code - 1) + " (joined");
        if (core.OutputEnabled(code))
            Line("       (portRef CLKOUT" + Label(core, code - 1) + "  (instanceRef clkdll_adv))");
        if (core.OutputEnabled(code))
            Line("       (portRef I  (instanceRef clkout" + Label(core, code) + "_buf))))");
    }
    // Closes the contents, view, cell and work library that WriteLibraries opened.
    Lines("         )\n       )\n    )\n  )");
    // The design points at the core cell in the work library.
    Line("  (design " + CoreName(core) + " (cellRef " + CoreName(core) + " (libraryRef work)))");
    // Closes the (edif list opened by WriteHeader.
    Line(")");
}

} // namespace tvo
