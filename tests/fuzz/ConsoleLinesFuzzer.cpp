// What a vendor tool writes, as the console runner cuts it into lines: any
// byte stream gives lines of at most 513 UTF-16 units of valid UTF-8 (a line
// joined to a held-back "File:" line may be longer), and the lines do not
// depend on how the stream is split into reads. And command lines: any list
// of arguments, each written by QuoteCommandArgument, splits back into the
// same list.
#include "flow/ConsoleAppWrapper.h"
#include "platform/Automation.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tvo;

namespace {

struct Line {
    std::string Text;
    bool NewLine;
    bool operator==(const Line&) const = default;
};

std::vector<Line> Cut(std::string_view bytes, const std::vector<size_t>& reads) {
    std::vector<Line> lines;
    TConsoleOutputSplitter splitter;
    splitter.OnLine = [&](const std::string& text, bool newLine) { lines.push_back({text, newLine}); };
    size_t position = 0;
    for (size_t i = 0; position < bytes.size(); ++i) {
        const size_t n =
            reads.empty() ? bytes.size() : std::min(reads[i % reads.size()], bytes.size() - position);
        splitter.Feed(bytes.substr(position, n));
        position += n;
    }
    splitter.FlushLine();
    splitter.FlushPending();
    return lines;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const bool commandLine = input.ConsumeBool();
    std::vector<size_t> reads;
    for (int i = input.ConsumeIntegralInRange(0, 8); i > 0; --i)
        reads.push_back(input.ConsumeIntegralInRange<size_t>(1, 600));
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    if (commandLine) {
        // Arguments are separated by NUL bytes in the input.
        std::vector<std::string> args;
        std::string written;
        size_t start = 0;
        for (;;) {
            const size_t end = bytes.find('\0', start);
            args.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
            written += (written.empty() ? "" : " ") + QuoteCommandArgument(args.back());
            if (end == std::string::npos) break;
            start = end + 1;
        }
        if (SplitCommandLine(written) != args) Fail("an argument list does not split back into itself");
        return 0;
    }

    const std::vector<Line> whole = Cut(bytes, {});
    if (Cut(bytes, reads) != whole) Fail("the lines depend on how the stream is read");
    for (const Line& line : whole) {
        if (Utf8ToUtf16(line.Text).size() > TConsoleOutputSplitter::MaxLineUnits &&
            line.Text.compare(0, 5, "File:") != 0 && line.Text.find("file Not found: ") == std::string::npos)
            Fail("a line longer than 513 units");
        if (Utf16ToUtf8(Utf8ToUtf16(line.Text)) != line.Text) Fail("a line that is not valid UTF-8");
    }
    return 0;
}
