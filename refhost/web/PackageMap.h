// The ball map of a device's package: every package pin at its row and
// column, with the role it plays, read through dispatch from the driver's
// package pins and, where the device has one, its boundary-scan entity (for
// the power, ground and JTAG pins, and for the live levels of the pins the
// entity samples).
#pragma once

#include "platform/ComPtr.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tvo::refhost {

// What a ball is for, as the map colours it.
enum class BallRole { IO, Clock, VRef, Config, Jtag, Power, Ground, Other };
const char* BallRoleName(BallRole role);

struct Ball {
    std::string Name; // "A1", "BB42"
    int Row = 0;      // index into PackageMap::RowNames
    int Column = 0;   // 1-based, as printed on the package
    BallRole Role = BallRole::Other;
    std::string Bank;    // "" when the pin has none
    std::string PinName; // the entity's name of the pin ("" without one)
    int ScanPin = -1;    // the entity's index of the pin, -1 without one
};

struct PackageMap {
    std::string Device;
    std::string Package;
    std::vector<std::string> RowNames; // in package order: A..Y, AA..AY, BA..
    int Columns = 0;
    std::vector<Ball> Balls;

    const Ball* Find(const std::string& name) const; // ignoring case; null when absent
};

// "BB42" as row letters and column number; nothing for a name that is not a
// ball of a grid array (letters then a number above 0).
std::optional<std::pair<std::string, int>> SplitBallName(const std::string& name);
// The ball of a boundary-scan pin number, as the pins panel matches scan
// pins to package pins: a leading "P" before a number is dropped; upper case.
std::string BallOfScanPin(const std::string& number);
// Orders row names as a package does: shorter first, then alphabetically.
bool RowBefore(const std::string& a, const std::string& b);

// Reads the map of the driver's device; the entity may be null. Pins whose
// number is not a ball name are left out.
PackageMap ReadPackageMap(IDispatch* driver, IDispatch* entity);

// The sampled level of each ball the entity knows (0 or 1; values the entity
// has not sampled are left out).
std::map<std::string, int> ReadLevels(const PackageMap& map, IDispatch* entity);

} // namespace tvo::refhost
