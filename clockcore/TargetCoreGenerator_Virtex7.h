// The target core generator of the Virtex-7 family: writes an EDIF 2 0 0
// netlist of one MMCME2_ADV clock manager with global clock buffers on its
// input, its feedback path and up to four outputs (A to D), wrapped in a cell
// with the ports CLK, RST, CLKO, CLKA-CLKD and LOCKED.
#pragma once

#include "clockcore/ClockCoreHost.h"
#include "clockcore/MultiplierDividerSearch.h"
#include "core/AbstractClockCoreClasses.h"

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tvo {

class TTarvoDriver;

class TTargetCoreGenerator_Virtex7 : public TAbstractTargetCoreGenerator {
public:
    // The driver is asked for its family name in the error report; it lives
    // as long as the process and is not counted.
    explicit TTargetCoreGenerator_Virtex7(TTarvoDriver* ADriver) : FDriver(ADriver) {}

    // Writes the netlist line by line. When no multiplier and divider suit
    // the core (input outside 10-800 MHz, an output frequency that no output
    // divider reaches, or an unusable output such as a divider of zero), the
    // core's ReportError hears of it and no line is written: a netlist
    // without its clock manager would not build. A name that cannot stand in
    // EDIF (empty, or holding blanks, parentheses or quotes) fails the call.
    void GenerateTargetCore(IDispatch* ATextFile, IDispatch* ATargetCore) override;

    // "yyyy m d h n s": four-digit year, then month, day, hour (0-23),
    // minutes and seconds without leading zeros.
    static std::string TimeStampText(const std::tm& time);

private:
    // One of the outputs A-D as the core describes it.
    struct TOutput {
        int32_t Code;     // character code of the letter
        int32_t Mode;     // 0 phase-shifted input, 1 divided, 2 multiplied
        double Value;     // phase in degrees, divider or multiplier
        double Frequency; // MHz
    };
    struct TPlan {
        double Input; // MHz
        std::array<TOutput, 4> Outputs;
        TMultiplierDivider MD;
    };

    std::optional<TPlan> PlanClockManager(const host::TargetCore& core) const;
    std::string FamilyName() const;

    void Line(const std::string& text) const { FTextFile.AddLine(text); }
    void Lines(std::string_view block) const; // one line per line break
    void WriteHeader(const host::TargetCore& core) const;
    void WriteLibraries(const host::TargetCore& core) const;
    void WriteClockManager(const host::TargetCore& core, const TPlan& plan) const;
    void WriteNets(const host::TargetCore& core) const;

    TTarvoDriver* FDriver;
    host::TextFile FTextFile; // the sink of the current call
    std::string FLibraryRef;  // "(libraryRef <LibraryName>)"
};

} // namespace tvo
