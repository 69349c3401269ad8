// `bsdl`: boundary-scan descriptions as key: value lines.
//   bsdl <kind> [--export OUT]: the entity the driver of the kind answers
//     (GetBSDLEntity), read through its dispatch interface;
//   bsdl --import FILE [--export OUT]: a BSDL file read by the importer.
// `--export OUT` writes the entity as a BSDL file.
#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "refhost/BsdlEntityReader.h"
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

// Whole frequencies below 1e15 in magnitude print as plain integers (25000000.0 gives "25000000").
// Others use to_chars' shortest form (12.5 gives "12.5"), including infinities and NaN, which fail
// the first test. "?" is printed when to_chars reports an error.
std::string Frequency(double hz) {
    if (std::floor(hz) == hz && std::fabs(hz) < 1e15) return std::to_string(static_cast<int64_t>(hz));
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, hz);
    return ec == std::errc() ? std::string(text, end) : "?";
}

std::string OrNone(const std::string& text) {
    return text.empty() ? "none" : text;
}

// What PrintEntity needs beyond the record itself: which codes to show, the BYPASS opcode and
// where pins and cells came from.
struct Printed {
    bool WithFileCodes = false; // idcode and instruction_length, which a file states
    // The BYPASS opcode printed when nothing else sets it.
    uint32_t Bypass = 0xFFFFFFFF;
    std::string PinsFrom, CellsFrom;
};

// Prints one key: value line per field. idcode and instruction_length appear only with
// WithFileCodes, which RunImport sets and RunKind does not.
void PrintEntity(std::ostream& out, const bsdl::EntityRecord& e, const Printed& p) {
    out << "name: " << OneLine(e.Name) << "\n"
        << "filename: " << OneLine(e.Filename) << "\n";
    if (p.WithFileCodes)
        out << "idcode: " << Hex8(e.IdCode) << "\n"
            << "instruction_length: " << e.InstructionLength << "\n";
    out << "boundary_length: " << e.BoundaryLength << "\n"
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
        << "bypass: " << Hex8(p.Bypass) << "\n"
        << "max_tck_hz: " << Frequency(e.ScanClockMaxSpeed) << "\n"
        << "pins_from: " << OneLine(OrNone(p.PinsFrom)) << "\n"
        << "cells_from: " << OneLine(OrNone(p.CellsFrom)) << "\n";
}

// The text is built before the file is opened, so when the exporter rejects the entity
// (invalid_argument, turned into OperationFailed) the file at path is neither created nor
// truncated.
void WriteExport(CommandContext& context, const bsdl::EntityRecord& e, const std::string& path) {
    std::string text;
    try {
        text = bsdl::ExportBsdl(e);
    } catch (const std::invalid_argument& error) {
        throw OperationFailed(error.what());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // The stream is checked after close, so a failed open, write or final flush all end in the
    // same OperationFailed.
    if (!out) throw OperationFailed("cannot write " + path);
    context.Out << "exported: " << path << "\n";
}

int RunImport(CommandContext& context, const std::string& file,
              const std::optional<std::string>& exportPath) {
    bsdl::EntityRecord entity;
    try {
        // An importer BsdlError becomes OperationFailed prefixed with the file name, so the exit
        // status is 1.
        entity = bsdl::ImportBsdlFile(file);
    } catch (const bsdl::BsdlError& error) {
        throw OperationFailed(file + ": " + error.what());
    }
    Printed printed;
    printed.WithFileCodes = true;
    // The BYPASS value is looked up in the file's own opcode table.
    printed.Bypass = bsdl::OpCodeValue(entity, "BYPASS");
    // The file is named as the source only of what it actually supplied; an empty pin or cell list
    // prints as none.
    if (!entity.Pins.empty()) printed.PinsFrom = file;
    if (!entity.BoundaryCells.empty()) printed.CellsFrom = file;
    PrintEntity(context.Out, entity, printed);
    if (exportPath) WriteExport(context, entity, *exportPath);
    return 0;
}

int RunKind(CommandContext& context, const std::string& kind, const std::optional<std::string>& exportPath) {
    const DispatchPtr driver = context.Driver(kind);
    const DispatchPtr entity = CallDispatch(driver, dispid::DeviceInformation::GetBSDLEntity).ToDispatch();
    // A null entity prints the BSDL filename and "entity: none" and succeeds, unless --export was
    // asked for, which then fails after that output.
    if (!entity) {
        // Kinds whose description is not compiled in answer no entity.
        context.Out << "filename: "
                    << OneLine(CallDispatch(driver, dispid::DeviceInformation::GetBSDLFilename).ToString())
                    << "\n"
                    << "entity: none\n";
        if (exportPath) throw OperationFailed("kind " + kind + " has no boundary-scan entity to export");
        return 0;
    }
    const BsdlEntityReading reading = ReadBsdlEntity(entity.Get());
    // The fields are given in member order: no file codes, then bypass, pins source and cells
    // source.
    PrintEntity(context.Out, reading.Record,
                {false, reading.Instruction_BYPASS, reading.PinsSource, reading.CellsSource});
    if (exportPath) {
        // Cells are checked first so that a missing cell list gets this specific message rather
        // than whatever ExportableRecord would throw.
        if (reading.Record.BoundaryCells.empty())
            throw OperationFailed(reading.Record.Name +
                                  " has no boundary cells, so no BSDL file can describe it (a build with the "
                                  "vendor's BSDL files, TVO_VENDOR_DATA, has them)");
        bsdl::EntityRecord record;
        try {
            // ExportableRecord adds the port clause and instruction length a file needs; its
            // invalid_argument is mapped to exit status 1.
            record = ExportableRecord(reading.Record);
        } catch (const std::invalid_argument& error) {
            throw OperationFailed(error.what());
        }
        WriteExport(context, record, *exportPath);
    }
    return 0;
}

int RunBsdl(CommandContext& context, const std::vector<std::string>& args) {
    ArgList list(args);
    // Both options are taken before Positional, so their values are not mistaken for a kind.
    const std::optional<std::string> import = list.TakeOption("--import");
    const std::optional<std::string> exportPath = list.TakeOption("--export");
    const std::vector<std::string> positional = list.Positional();
    if (import) {
        // --import and a kind cannot be combined.
        if (!positional.empty()) throw UsageError("bsdl --import takes no kind");
        return RunImport(context, *import, exportPath);
    }
    if (positional.size() != 1) throw UsageError("bsdl needs a kind or --import FILE");
    return RunKind(context, positional[0], exportPath);
}

const CommandRegistration bsdlCommand{
    {"bsdl", "<kind> | --import FILE [--export OUT]",
     "print the boundary-scan entity of a driver kind, or of a BSDL file read by the importer, as key: value "
     "lines (pins, cells, TAP pins, ...); --export writes it as a BSDL file",
     RunBsdl}};

} // namespace

} // namespace tvo::refhost
