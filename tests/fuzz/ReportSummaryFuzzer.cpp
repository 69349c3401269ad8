// The map and timing reports that the Xilinx tools write, as the flow's
// report summaries read them: any text (and any period text) gives rows or
// none, without reading outside a line.
#include "flow/TextUtil.h"
#include "flow/XilinxReports.h"

using namespace tvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = TextLines(text);
    MapReportSummary(lines);
    TimingReportSummary(lines);
    for (const std::string& line : lines)
        PeriodAsFrequency(line);
    return 0;
}
