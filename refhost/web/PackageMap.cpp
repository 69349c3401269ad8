/*
 * Builds the ball grid of a device's package from the driver's pin list and the boundary-scan
 * entity, and reads the scanned levels of those balls. ReadPackageMap first indexes the entity's
 * pins by ball name. It then adds each driver pin whose name splits into row letters and a column
 * number, then the balls only the entity knows, and then overlays scan index, pin name and role.
 * Rows are numbered by first appearance while balls are added and renumbered into package order at
 * the end. ReadLevels relies on the ScanPin indices set here.
 */
#include "refhost/web/PackageMap.h"

#include "host/Dispids.h"
#include "platform/Dispatch.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tvo::refhost {

namespace {

namespace di = dispid::DeviceInformation;
namespace dp = dispid::DevicePin;
namespace be = dispid::BSDLEntity;
namespace sp = dispid::ScanPin;

// TScanPinKind ordinals.
enum ScanPinKind : int32_t { Normal = 0, Trst, Tck, Tdo, Tdi, Tms, Power, Ground };

BallRole RoleOf(const DispatchPtr& pin) {
    const bool io = CallDispatch(pin, dp::GetIsIOPin).ToBool();
    // An I/O pin that is also a clock pin is Clock even if it is VRef too; a non-I/O pin is Config
    // when special, otherwise Other.
    if (io && CallDispatch(pin, dp::GetIsCLKPin).ToBool()) return BallRole::Clock;
    if (io && CallDispatch(pin, dp::GetIsVREFPin).ToBool()) return BallRole::VRef;
    if (io) return BallRole::IO;
    if (CallDispatch(pin, dp::GetIsSpecialPin).ToBool()) return BallRole::Config;
    return BallRole::Other;
}

} // namespace

const char* BallRoleName(BallRole role) {
    switch (role) {
    case BallRole::IO: return "io";
    case BallRole::Clock: return "clock";
    case BallRole::VRef: return "vref";
    case BallRole::Config: return "config";
    case BallRole::Jtag: return "jtag";
    case BallRole::Power: return "power";
    case BallRole::Ground: return "ground";
    // Other, and any value outside the listed cases, ends in "other".
    case BallRole::Other: break;
    }
    return "other";
}

const Ball* PackageMap::Find(const std::string& name) const {
    // Names are stored upper case, so the lookup ignores case; it is linear and returns null when
    // no ball matches.
    const std::string wanted = UpperCase(name);
    for (const Ball& ball : Balls)
        if (ball.Name == wanted) return &ball;
    return nullptr;
}

std::optional<std::pair<std::string, int>> SplitBallName(const std::string& nameIn) {
    const std::string name = UpperCase(nameIn);
    size_t letters = 0;
    while (letters < name.size() && std::isalpha(static_cast<unsigned char>(name[letters])))
        ++letters;
    // Accepts 1 to 3 letters, then 1 to 3 characters that parse as a positive number: "aa12" gives
    // ("AA", 12), while "A0", "12", "ABCD1" and "A1234" give nothing.
    if (letters == 0 || letters > 3 || letters == name.size() || name.size() - letters > 3) return std::nullopt;
    int column = 0;
    const char* end = name.data() + name.size();
    const auto [ptr, error] = std::from_chars(name.data() + letters, end, column);
    if (error != std::errc() || ptr != end || column <= 0) return std::nullopt;
    return std::make_pair(name.substr(0, letters), column);
}

std::string BallOfScanPin(const std::string& number) {
    // "P12" and "p12" become "12"; "P" alone and "PA3" are only upper-cased.
    if (number.size() > 1 && (number[0] == 'P' || number[0] == 'p') &&
        std::all_of(number.begin() + 1, number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return number.substr(1);
    return UpperCase(number);
}

bool RowBefore(const std::string& a, const std::string& b) {
    // Shorter names come first, so "Z" sorts before "AA".
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

PackageMap ReadPackageMap(IDispatch* driver, IDispatch* entity) {
    PackageMap map;
    map.Device = CallDispatch(driver, di::GetDeviceName).ToString();
    map.Package = CallDispatch(driver, di::GetPackageName).ToString();

    // What the entity says of each ball: its kind, name and index.
    struct ScanInfo {
        int32_t Kind = Normal;
        std::string Name;
        int Index = -1;
    };
    std::map<std::string, ScanInfo> scan;
    if (entity) {
        const int32_t count = CallDispatch(entity, be::GetPinCount).ToInt32();
        for (int32_t i = 0; i < count; ++i) {
            const DispatchPtr pin = CallDispatch(entity, be::GetPin, {i}).ToDispatch();
            if (!pin) continue;
            const std::string ball = BallOfScanPin(CallDispatch(pin, sp::GetPinNumber).ToString());
            // A later entity pin on the same ball overwrites an earlier one.
            scan[ball] = {CallDispatch(pin, sp::GetKind).ToInt32(), CallDispatch(pin, sp::GetPinName).ToString(), i};
        }
    }

    std::vector<std::string> rows;
    auto addBall = [&](Ball ball, const std::string& row) {
        auto it = std::find(rows.begin(), rows.end(), row);
        // Row is the order in which the row letters first appeared; the sorted position replaces
        // it below.
        ball.Row = static_cast<int>(it - rows.begin());
        if (it == rows.end()) rows.push_back(row);
        map.Columns = std::max(map.Columns, ball.Column);
        map.Balls.push_back(std::move(ball));
    };
    std::map<std::string, bool> seen;
    const int32_t count = CallDispatch(driver, di::GetDevicePinCount).ToInt32();
    for (int32_t i = 0; i < count; ++i) {
        const DispatchPtr pin = CallDispatch(driver, di::GetDevicePin, {i}).ToDispatch();
        if (!pin) continue;
        Ball ball;
        ball.Name = UpperCase(CallDispatch(pin, dp::GetPinNumber).ToString());
        const auto split = SplitBallName(ball.Name);
        // Pins whose names are not grid names, and repeated names, are left off the map.
        if (!split || seen[ball.Name]) continue;
        seen[ball.Name] = true;
        ball.Column = split->second;
        ball.Role = RoleOf(pin);
        ball.Bank = CallDispatch(pin, dp::GetIOBank).ToString();
        addBall(std::move(ball), split->first);
    }
    // Balls the entity knows and the package data does not (power, ground,
    // JTAG and the pins of a device without package data) still belong on
    // the map.
    for (const auto& [name, info] : scan) {
        const auto split = SplitBallName(name);
        if (!split) continue;
        if (!seen[name]) {
            seen[name] = true;
            Ball ball;
            ball.Name = name;
            ball.Column = split->second;
            // This role is provisional: the overlay below gives power, ground and JTAG balls
            // theirs.
            ball.Role = info.Kind == Normal ? BallRole::IO : BallRole::Other;
            addBall(std::move(ball), split->first);
        }
    }
    for (Ball& ball : map.Balls) {
        auto it = scan.find(ball.Name);
        if (it == scan.end()) continue;
        ball.PinName = it->second.Name;
        ball.ScanPin = it->second.Index;
        switch (it->second.Kind) {
        case Power: ball.Role = BallRole::Power; break;
        case Ground: ball.Role = BallRole::Ground; break;
        case Normal: break;
        // Every kind other than Normal, Power and Ground, such as Tck or Tdo, becomes Jtag.
        default: ball.Role = BallRole::Jtag; break;
        }
    }

    // Rows in package order.
    std::vector<std::string> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), RowBefore);
    std::vector<int> position(rows.size());
    // Rows first seen as B, AA, A sort to A, B, AA, giving positions 1, 2, 0.
    for (size_t i = 0; i < rows.size(); ++i)
        position[i] = static_cast<int>(std::find(sorted.begin(), sorted.end(), rows[i]) - sorted.begin());
    for (Ball& ball : map.Balls)
        ball.Row = position[static_cast<size_t>(ball.Row)];
    map.RowNames = std::move(sorted);
    std::sort(map.Balls.begin(), map.Balls.end(), [](const Ball& a, const Ball& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    });
    return map;
}

std::map<std::string, int> ReadLevels(const PackageMap& map, IDispatch* entity) {
    std::map<std::string, int> levels;
    if (!entity) return levels;
    for (const Ball& ball : map.Balls) {
        // Power, ground and unscanned balls get no level, and values other than 0 or 1 are left
        // out too, so the result may lack balls.
        if (ball.ScanPin < 0 || ball.Role == BallRole::Power || ball.Role == BallRole::Ground) continue;
        const DispatchPtr pin = CallDispatch(entity, be::GetPin, {ball.ScanPin}).ToDispatch();
        if (!pin) continue;
        const int32_t value = CallDispatch(pin, sp::GetCurrentValue).ToInt32();
        if (value == 0 || value == 1) levels[ball.Name] = value;
    }
    return levels;
}

} // namespace tvo::refhost
