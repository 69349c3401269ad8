/*
 * Turns the lines of Xilinx map and timing reports into TReportStatistic rows of section, name and
 * value. MapReportSummary takes the lines from "Logic Utilization" on, drops detail lines, renames
 * through a fixed table, removes duplicates and sorts the rest. TimingReportSummary reads each
 * constraint block, in the sentence form or the tabular form, into a bar-separated row of name,
 * period, errors and best period. It also collects the design statistics lines, then turns each
 * row into a statistic with periods shown as frequencies. In both summaries DistinctList keeps the
 * first of any rows that are equal ignoring case.
 */
#include "flow/XilinxReports.h"

#include "flow/TextUtil.h"
#include "platform/Dispatch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace tvo {

namespace {

constexpr const char* MapSection = "Device Resources - Usage Summary";
constexpr const char* TimingSection = "Design Statistics - Timing Summary";

// This search upper-cases the whole text on every call and can start at `from`. As with
// std::string::find, an empty part is found at `from`.
size_t FindText(std::string_view text, std::string_view part, size_t from = 0) {
    const std::string upper = UpperCase(text);
    return upper.find(UpperCase(part), from);
}

// A list of distinct texts in the order they came (equal ignoring case
// counts as the same).
class DistinctList {
public:
    void Add(std::string text) {
        // The key is the upper-cased text, so a later "SLICES" after "Slices" is dropped and the
        // first spelling stays.
        if (!FKeys.insert(UpperCase(text)).second) return;
        FItems.push_back(std::move(text));
    }
    // The items are handed out by reference so that MapReportSummary can sort them in place.
    std::vector<std::string>& Items() { return FItems; }

private:
    std::unordered_set<std::string> FKeys;
    std::vector<std::string> FItems;
};

// Splits "name: value" at the first colon, both trimmed; a text without a
// colon is all name.
std::pair<std::string, std::string> NameAndValue(const std::string& row) {
    // Only the first colon splits, so "a: b: c" gives "a" and "b: c".
    const size_t colon = row.find(':');
    if (colon == std::string::npos) return {Trim(row), {}};
    return {Trim(std::string_view(row).substr(0, colon)), Trim(std::string_view(row).substr(colon + 1))};
}

// Blanks in front of a value so that the character at `at` (0-based) of the
// values lines up in column 7.
std::string AlignAt(const std::string& value, size_t at) {
    // A value "12 /40" with its slash at 3 gets 3 blanks, which puts the slash at index 6. A mark
    // already at index 6 or later is left where it is.
    const long blanks = 6 - static_cast<long>(at);
    return blanks > 0 ? std::string(static_cast<size_t>(blanks), ' ') + value : value;
}

bool ReadInteger(std::string_view text, long& value) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be read, so "3 " and "3x" fail, and so does an empty text.
    return ec == std::errc() && end == text.data() + text.size();
}

// Runs of blanks as one blank, so that column padding does not matter.
std::string CollapseBlanks(std::string_view line) {
    std::string r;
    bool blank = false;
    for (char c : line) {
        // Only spaces and tabs collapse, and tabs become spaces, so "|  Setup" and "|\tSetup" both
        // read "| Setup".
        const bool isBlank = c == ' ' || c == '\t';
        if (isBlank && blank) continue;
        r += isBlank ? ' ' : c;
        blank = isBlank;
    }
    return r;
}

// The cells of a table line: the stretches between its vertical bars, the
// line's start and end counting as bars.
std::vector<std::string> Cells(std::string_view line) {
    // A line without bars is one cell, and "a|b|" gives "a", "b" and an empty last cell.
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t bar = line.find('|', start);
        cells.emplace_back(
            line.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return cells;
}

std::string CellAt(const std::vector<std::string>& cells, size_t index) {
    return index < cells.size() ? Trim(cells[index]) : std::string();
}

// The period written between the clock's last quote and HIGH in a PERIOD
// constraint ("clk" 10 ns HIGH 50%), trimmed; empty when there is none.
std::string PeriodBeforeHigh(std::string_view text) {
    // The last quote is used, so the quoted clock name is passed over. From TS_x = PERIOD "clk" 10
    // ns HIGH 50% this gives "10 ns". HIGH is found ignoring case.
    const size_t quote = text.rfind('"');
    if (quote == std::string_view::npos) return {};
    const size_t high = FindText(text, "HIGH", quote + 1);
    if (high == std::string::npos) return {};
    return Trim(text.substr(quote + 1, high - quote - 1));
}

// The error count of a constraint block: "1234 items analyzed, 3 timing
// errors detected." (ISE up to 10), or the count that begins its own line,
// "3 timing errors detected." / "1 timing error detected." (later ISE).
std::string ErrorCountField(const std::string& line) {
    const size_t errors = FindText(line, "timing error");
    if (errors == std::string::npos) return {};
    const size_t analyzed = FindText(line, "analyzed");
    std::string number;
    // The number starts 10 characters after "analyzed", the length of "analyzed, ". When
    // "analyzed" lies too close to the error words or after them, no number is taken and the field
    // is empty.
    if (analyzed != std::string::npos && analyzed + 10 <= errors)
        number = Trim(std::string_view(line).substr(analyzed + 10, errors - analyzed - 10));
    else if (analyzed == std::string::npos)
        number = Trim(std::string_view(line).substr(0, errors));
    long count = 0;
    if (!ReadInteger(number, count) || count < 0) return {};
    // A zero count gives a bare bar, which keeps the row's field count but leaves the errors field
    // empty. "3 timing errors detected." gives "|3".
    return count == 0 ? "|" : "|" + number;
}

// One report line into the row of the constraint being read: name|period
// from the constraint line, |errors, |best period from "Minimum period", or
// the whole row from a line of the tabular summary and the line after it.
void ParseIntoRow(std::string& row, const std::string& line, const std::string& next) {
    if (ContainsText(line, "Minimum period")) {
        const std::string text = Trim(line);
        const size_t blank = text.find_last_of(" \t");
        std::string word = blank == std::string::npos ? text : text.substr(blank + 1);
        // The last word of the line, such as "9.500ns.", loses its stop and is appended as the
        // best period "|9.500ns".
        if (!word.empty()) word.pop_back(); // the sentence's full stop
        row += "|" + word;
    } else if (ContainsText(line, "Timing Constraint")) {
        const size_t colon = line.find(':');
        const size_t equals = line.find('=');
        // The name lies between the first colon and the first equals sign, minus the character
        // just before the sign. Returning early leaves the row empty (the caller cleared it), and
        // an empty row closes the block in TimingReportSummary.
        if (colon == std::string::npos || equals == std::string::npos || colon >= equals) return;
        std::string name = line.substr(colon + 1, equals - colon - 1);
        if (!name.empty()) name.pop_back();
        name = Trim(name);
        if (SameText(name, "Unconstrained")) return;
        if (StartsText("TS_", name)) name.erase(0, 3);
        row = name;
        std::string period = PeriodBeforeHigh(line);
        if (period.empty()) return;
        const size_t blank = period.rfind(' ');
        // Only the last blank of the period is removed, so "10 ns" becomes "10ns" and RowFields
        // keeps it as one field.
        if (blank != std::string::npos) period.erase(blank, 1);
        row += "|" + period;
    } else if (ContainsText(line, "errors detected") || ContainsText(line, "error detected")) {
        row += ErrorCountField(line);
    } else if (ContainsText(CollapseBlanks(line), "| Setup ")) {
        const std::vector<std::string> cells = Cells(line);
        std::string constraint = CellAt(cells, 0);
        // A constraint name that wraps in the table goes on in the first cell of the next line, so
        // that cell is joined on when the next line has a bar.
        if (next.find('|') != std::string::npos) constraint += CellAt(Cells(next), 0);
        if (!ContainsText(constraint, "TS_")) return;
        // The prefix "TS_" or "* TS_" is skipped. The name ends at the first blank from index 3,
        // or runs to the end when there is none: "* TS_clk = ..." gives "clk".
        const size_t start = StartsText("TS_", constraint) ? 3 : StartsText("* TS_", constraint) ? 5 : 0;
        const size_t end = std::max(constraint.find(' ', 3), start);
        const std::string name = Trim(std::string_view(constraint).substr(start, end - start));
        std::string period = PeriodBeforeHigh(constraint);
        // Here the first blank of the period is removed, not the last as in the sentence form.
        const size_t blank = period.find(' ');
        if (blank != std::string::npos) period.erase(blank, 1);
        const std::string errors = CellAt(cells, 4);
        long count = 0;
        const bool none = ReadInteger(errors, count) && count == 0;
        // Cell 4 is taken as the error count and cell 3 as the best period. An error count of 0
        // becomes empty, as in ErrorCountField. When the best cell is empty, the trailing bar is
        // dropped.
        row = name + "|" + period + "|" + (none ? std::string() : errors) + "|" + CellAt(cells, 3);
        if (!row.empty() && row.back() == '|') row.pop_back();
    }
}

// A constraint row's fields: split at vertical bars, and at blanks within
// them.
std::vector<std::string> RowFields(const std::string& row) {
    std::vector<std::string> fields;
    // A blank cell yields one empty field; any other cell yields one field per blank-separated
    // word. So "clk|10ns||9.500ns" gives clk, 10ns, an empty field and 9.500ns.
    for (const auto& part : Cells(row)) {
        const std::string text = Trim(part);
        if (text.empty()) {
            fields.emplace_back();
            continue;
        }
        size_t at = 0;
        while (at < text.size()) {
            const size_t blank = text.find(' ', at);
            if (blank != at)
                fields.push_back(text.substr(at, blank == std::string::npos ? blank : blank - at));
            if (blank == std::string::npos) break;
            at = blank + 1;
        }
    }
    return fields;
}

// A "Minimum Period" row becomes "Maximum Frequency" when its value converts. Any other value with
// "ns" gets a blank before the unit and is aligned, so "9.500ns" becomes " 9.500 ns".
TReportStatistic TimingRow(const std::string& row) {
    auto [name, value] = NameAndValue(row);
    if (SameText(name, "Minimum Period")) {
        const std::string frequency = PeriodAsFrequency(value);
        if (frequency != value) return {TimingSection, "Maximum Frequency", frequency};
    }
    const size_t ns = UpperCase(value).find("NS");
    if (ns != std::string::npos) value = AlignAt(value.substr(0, ns) + " " + value.substr(ns), ns);
    return {TimingSection, name, value};
}

} // namespace

std::string PeriodAsFrequency(std::string_view text) {
    // Text already in MHz is returned as it is. Otherwise the first unit found among ns, us and ms
    // sets the output unit, because 1000 divided by a period in ns gives MHz, in us kHz and in ms
    // Hz. The units are found ignoring case.
    if (ContainsText(text, "MHz")) return std::string(text);
    const char* unit = " MHz";
    size_t at = FindText(text, "ns");
    if (at == std::string::npos) {
        unit = " kHz";
        at = FindText(text, "us");
    }
    if (at == std::string::npos) {
        unit = "  Hz";
        at = FindText(text, "ms");
    }
    if (at == std::string::npos) return std::string(text);
    const std::string number = Trim(text.substr(0, at));
    double period = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), period);
    // The number before the unit must parse completely and be finite and nonzero; otherwise the
    // text comes back unchanged.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || period == 0 ||
        !std::isfinite(period))
        return std::string(text);
    const double frequency = 1000.0 / period;
    // Three decimals, but five significant digits at most.
    char buffer[64];
    const auto rounded =
        std::to_chars(buffer, buffer + sizeof buffer, frequency, std::chars_format::scientific, 4);
    // The exponent is read after the 'e' of the rounded form. Because the value is rounded to five
    // significant digits first, 99999.6 rounds to 1.0000e+05 and counts as six integer digits, so
    // it is written in scientific form.
    const int exponent = std::atoi(std::string(std::find(buffer, rounded.ptr, 'e') + 1, rounded.ptr).c_str());
    const int integerDigits = exponent >= 0 ? exponent + 1 : 1;
    std::to_chars_result written;
    if (integerDigits > 5)
        written = std::to_chars(buffer, buffer + sizeof buffer, frequency, std::chars_format::scientific, 4);
    else
        written = std::to_chars(buffer, buffer + sizeof buffer, frequency, std::chars_format::fixed,
                                std::min(3, 5 - integerDigits));
    return std::string(buffer, written.ptr) + unit;
}

std::vector<TReportStatistic> MapReportSummary(const std::vector<std::string>& lines) {
    // Any line that holds one of these texts, ignoring case, is dropped.
    static const char* const skipped[] = {"IOB FLIP FLOP",     "SEE NOTES",       "TWO LUTS",
                                          "NUMBER USED AS",    "NUMBER USED FOR", "LOGIC UTILIZATION",
                                          "LOGIC DISTRIBUTION"};
    // Each replacement applies, in table order and ignoring case, to the result of the one before.
    // So "Number of occupied Slices" is renamed before the last entry could strip only its prefix,
    // and "12 out of 40" becomes "12 /40".
    static const std::pair<const char*, const char*> names[] = {
        {"out of ", "/"},
        {"Total Number 4 input LUTs", "4-Input LUTs - Total"},
        {"Number of 4 input LUTs", "4-Input LUTs - Logic"},
        {"Number of occupied Slices", "Slices"},
        {"Number of Slices", "Slices"},
        {"Number of bonded IOBs", "I/O Pins"},
        {"used", "Used"},
        {"GCLKIOBs", "Global Clock I/O Buffers"},
        {"GCLKs", "Global Clocks"},
        {"containing", "with"},
        {"Number of ", ""},
    };
    DistinctList list;
    bool collecting = false;
    for (const auto& line : lines) {
        if (!collecting) {
            // The "Logic Utilization" line starts the collecting, but the skipped list then drops
            // that line itself.
            if (!ContainsText(line, "Logic Utilization")) continue;
            collecting = true;
        } else if (ContainsText(line, "Total equivalent") || ContainsText(line, "Peak Memory Usage")) {
            break;
        }
        if (Trim(line).empty() || std::any_of(std::begin(skipped), std::end(skipped),
                                              [&](const char* s) { return ContainsText(line, s); }))
            continue;
        std::string text = Trim(line);
        for (const auto& [from, to] : names)
            text = ReplaceText(text, from, to);
        text = Trim(text);
        if (text.empty()) continue;
        // Only the first letter is raised to upper case; the rest keeps its case.
        if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
        list.Add(std::move(text));
    }
    std::vector<std::string>& rows = list.Items();
    // The sort compares whole rows ignoring case, and the stable sort keeps report order among
    // equal rows.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
    std::vector<TReportStatistic> statistics;
    for (const auto& row : rows) {
        auto [name, value] = NameAndValue(row);
        const size_t slash = value.find('/');
        // A value such as "12 /40" is shifted so its slash stands in column 7, which lines up the
        // counts.
        if (slash != std::string::npos) value = AlignAt(value, slash);
        statistics.push_back({MapSection, name, value});
    }
    return statistics;
}

std::vector<TReportStatistic> TimingReportSummary(const std::vector<std::string>& lines) {
    DistinctList list;
    bool inStatistics = false, inConstraint = false, constraintSeen = false;
    std::string row;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string& next = i + 1 < lines.size() ? lines[i + 1] : std::string();
        const std::string collapsed = CollapseBlanks(line);
        if (ContainsText(line, "Design Statistics")) {
            // A block still open here (one not ended by a period, such as an
            // OFFSET constraint's) ends with the constraints' part.
            inStatistics = true;
            inConstraint = false;
        }
        // A constraint line in either form starts a new row, discarding any row that was left
        // unfinished.
        if (ContainsText(line, "Timing Constraint") || ContainsText(collapsed, "| Setup ")) {
            row.clear();
            inConstraint = true;
        }
        if (inConstraint) {
            // A block ends at its "Minimum period" line in the sentence form, or at the "| Hold "
            // line in the tabular form. Only then is its row added.
            if (ContainsText(line, "Minimum period") || ContainsText(collapsed, "| Hold ")) {
                ParseIntoRow(row, line, next);
                list.Add(row);
                constraintSeen = true;
                inConstraint = false;
            } else {
                ParseIntoRow(row, line, next);
                // A row still empty after a line means no constraint was recognised (for example
                // "Unconstrained"), so the block is closed and adds nothing.
                if (row.empty()) inConstraint = false;
            }
        } else if (inStatistics) {
            const std::string text = Trim(line);
            if (!text.empty() && !ContainsText(text, "DESIGN STATISTICS")) {
                // Each statistics line is cut before its first parenthesis. The "Maximum output"
                // line is still added before the loop stops on it.
                const std::string cut = Trim(std::string_view(text).substr(0, text.find('(')));
                if (!cut.empty()) list.Add(cut);
            }
        }
        if (inStatistics && ContainsText(line, "Maximum output")) break;
    }
    // When no constraint block was completed, this single row stands in the section.
    if (!constraintSeen) list.Add("No timing constraints.");

    std::vector<TReportStatistic> statistics;
    for (const auto& text : list.Items()) {
        if (text.find('|') == std::string::npos) {
            // Rows without a bar come from the statistics lines and are split as name: value.
            statistics.push_back(TimingRow(text));
            continue;
        }
        const std::vector<std::string> fields = RowFields(text);
        // Only rows with four fields become statistics. Errors "" on clk|10ns||9.500ns give "clk
        // (Constraint = 100.00 MHz)" with "Best Case Achievable 105.26 MHz". Errors "3" give
        // "105.26 MHz  [3 Timing Errors Detected]" instead.
        if (fields.size() != 4) continue;
        const std::string best = PeriodAsFrequency(fields[3]);
        statistics.push_back({TimingSection,
                              fields[0] + " (Constraint = " + PeriodAsFrequency(fields[1]) + ")",
                              fields[2].empty() ? "Best Case Achievable " + best
                                                : best + "  [" + fields[2] + " Timing Errors Detected]"});
    }
    return statistics;
}

} // namespace tvo
