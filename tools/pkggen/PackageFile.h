// The vendor's ASCII package files of the 7-series FPGAs (UG475, "Package
// files"): one file per device and package, one row per ball. And the rules
// that turn such a file into the rows of a compiled-in pin set.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tvo::tools {

// Bad input: names the file and, where there is one, the line.
class PackageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One ball as the file lists it.
struct PackageRow {
    int Line = 0;
    std::string Ball;      // "AF25"
    std::string Function;  // "IO_L11P_T1_SRCC_14"
    std::string ByteGroup; // memory byte group, "NA" for none
    std::string Bank;      // "14", "0", "114", "NA", "NOPAD/UNCONNECTED"
    std::string VccauxGroup;
    std::string Region;    // super logic region
    std::string IOType;    // "HP", "HR", "CONFIG", "GTX", "GTH", "NA"
    std::string NoConnect; // devices on which the ball is not connected
};

struct PackageFile {
    std::string FileName;         // "xc7v585tffg1157pkg.txt"
    std::string Device;           // "xc7v585tffg1157"
    std::string Date;             // "8/18/2011 15:52:20"
    std::vector<PackageRow> Rows; // in file order
};

// Parses the text of a package file. Throws PackageFileError when the text
// is not a complete package file.
PackageFile ParsePackageFile(std::string_view text, const std::string& fileName);

// One row of a pin set, as the generated table writes it.
struct PinRow {
    std::string Ball;
    std::string Bank;
    std::string DiffId;
    std::string ClkDiffId;
    std::vector<std::string> Options; // TPinOption names in bit order
    std::string Standards;            // name of a StdSet constant, "" for none
    std::string Function;             // the vendor's pin name, for the reader
};

struct PinSet {
    std::string Name; // "XC7V585TFF1157": die and package as the pin set enumeration names them
    std::string SourceFile;
    std::string SourceDevice;
    std::string SourceDate;
    std::vector<PinRow> Rows;
};

// Applies the rules (PackageFile.cpp) to a parsed file.
PinSet DerivePinSet(const PackageFile& file);

// The C++ source of one pin set's table, and of the index of all of them.
std::string EmitPinSet(const PinSet& pinSet);
std::string EmitIndex(const std::vector<PinSet>& pinSets);
std::string PinSetFileName(const PinSet& pinSet); // "PinSet_XC7V585TFF1157.cpp"
constexpr const char* IndexFileName = "VendorPinSets.cpp";

// Reads every "*pkg.txt" in the folder (in name order) and answers the
// generated sources by file name.
std::map<std::string, std::string> GeneratePinSetSources(const std::string& vendorFolder);

} // namespace tvo::tools
