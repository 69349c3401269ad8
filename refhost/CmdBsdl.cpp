// `bsdl`: boundary-scan descriptions. `--import FILE` reads a BSDL file with
// the importer and prints what it holds as key: value lines; `--export OUT`
// writes the imported records back as a BSDL file.
#include "refhost/Cli.h"
#include "tools/bsdl/BsdlExporter.h"
#include "tools/bsdl/BsdlImporter.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>

namespace tvo::refhost {

namespace {

namespace bsdl = tvo::tools::bsdl;

std::string Frequency(double hz) {
    if (std::floor(hz) == hz && std::fabs(hz) < 1e15) return std::to_string(static_cast<int64_t>(hz));
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, hz);
    return ec == std::errc() ? std::string(text, end) : "?";
}

std::string OrNone(const std::string& text) {
    return text.empty() ? "none" : text;
}

void PrintEntity(std::ostream& out, const bsdl::EntityRecord& e, const std::string& source) {
    out << "name: " << e.Name << "\n"
        << "filename: " << e.Filename << "\n"
        << "idcode: " << Hex8(e.IdCode) << "\n"
        << "instruction_length: " << e.InstructionLength << "\n"
        << "boundary_length: " << e.BoundaryLength << "\n"
        << "pins: " << e.Pins.size() << "\n"
        << "cells: " << e.BoundaryCells.size() << "\n"
        << "opcodes: " << e.OpCodes.size() << "\n"
        << "registers: " << e.RegisterAssociations.size() << "\n"
        << "tdi: " << OrNone(e.PinNumber_TDI) << "\n"
        << "tdo: " << OrNone(e.PinNumber_TDO) << "\n"
        << "tms: " << OrNone(e.PinNumber_TMS) << "\n"
        << "tck: " << OrNone(e.PinNumber_TCK) << "\n"
        << "trst: " << OrNone(e.PinNumber_TRST) << "\n"
        << "sample: " << e.Instruction_SAMPLE << "\n"
        << "bypass: " << Hex8(bsdl::OpCodeValue(e, "BYPASS")) << "\n"
        << "max_tck_hz: " << Frequency(e.ScanClockMaxSpeed) << "\n"
        << "pins_from: " << (e.Pins.empty() ? "none" : source) << "\n"
        << "cells_from: " << (e.BoundaryCells.empty() ? "none" : source) << "\n";
}

void WriteExport(const bsdl::EntityRecord& e, const std::string& path) {
    std::string text;
    try {
        text = bsdl::ExportBsdl(e);
    } catch (const std::invalid_argument& error) {
        throw OperationFailed(error.what());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) throw OperationFailed("cannot write " + path);
}

int RunBsdl(CommandContext& context, const std::vector<std::string>& args) {
    ArgList list(args);
    const std::optional<std::string> import = list.TakeOption("--import");
    const std::optional<std::string> exportPath = list.TakeOption("--export");
    const std::vector<std::string> positional = list.Positional();
    if (!import) throw UsageError("bsdl needs --import FILE");
    if (!positional.empty()) throw UsageError("bsdl --import takes no further arguments");

    bsdl::EntityRecord entity;
    try {
        entity = bsdl::ImportBsdlFile(*import);
    } catch (const bsdl::BsdlError& error) {
        throw OperationFailed(*import + ": " + error.what());
    }
    PrintEntity(context.Out, entity, *import);
    if (exportPath) {
        WriteExport(entity, *exportPath);
        context.Out << "exported: " << *exportPath << "\n";
    }
    return 0;
}

const CommandRegistration bsdlCommand{
    {"bsdl", "--import FILE [--export OUT]",
     "read a BSDL file and print its entity as key: value lines (idcode, pins, cells, TAP pins, ...); "
     "--export writes it back as a BSDL file",
     RunBsdl}};

} // namespace

} // namespace tvo::refhost
