// The compiled-in boundary-scan tables (bsdl/generated/): per entity the
// family's own values, the scan pins derived from the vendor's package file
// and, when the vendor's BSDL file is at hand, its boundary cells.
#pragma once

#include "tools/bsdl/BsdlRecords.h"
#include "tools/bsdlgen/FamilyTables.h"
#include "tools/pkggen/PackageFile.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvo::tools::bsdlgen {

// Bad or contradicting input: names the file and what is wrong.
class GeneratorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct GeneratedEntity {
    FamilyEntry Entry;
    // Name, entity-level values, TAP pin numbers, pins, cells, instructions
    // and registers as the plug-in's record carries them.
    bsdl::EntityRecord Record;
    std::vector<std::string> PinFunctions; // the package file's name of each pin
    std::string PinsSource;                // "xc7v585tffg1157pkg.txt", "" for none
    std::string PinsSourceDate;            // its Device/Package line
    std::string CellsSource;               // the BSDL file's name, "" for none
};

// The scan pins of a package file, in pin-number order, with the package
// file's name of each pin beside it.
std::vector<std::pair<bsdl::ScanPinRecord, std::string>> DeriveScanPins(const PackageFile& package);

// One entity from its table row, its package file (none: no pins) and the
// vendor's BSDL file (none: no cells). Throws GeneratorError when the files
// contradict the table or each other.
GeneratedEntity GenerateEntity(const FamilyEntry& entry, const PackageFile* package,
                               const bsdl::EntityRecord* vendor, const std::string& vendorFileName);

// The C++ sources: one per entity (EntityFileName) and the index.
std::string EmitEntity(const GeneratedEntity& entity);
std::string EmitIndex(const std::vector<GeneratedEntity>& entities);
std::string EntityFileName(const FamilyEntry& entry); // "BSDL_XC7V585T_FFG1157.cpp"
constexpr const char* IndexFileName = "CompiledInBSDL.cpp";

// Every source by file name, from the package files of packageFolder and the
// BSDL files of bsdlFolder ("" for none; file names compared ignoring case).
std::map<std::string, std::string> GenerateBsdlSources(const std::string& packageFolder,
                                                       const std::string& bsdlFolder);

} // namespace tvo::tools::bsdlgen
