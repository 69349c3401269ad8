/*
 * Builds the path of a vendor BSDL fixture under the shared folder's fixtures/bsdl directory,
 * giving an empty string when no regular file is there.
 */
#include "tests/bsdl/BsdlTestSupport.h"

#include <filesystem>

namespace tvo::test {

std::string FixturePath(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(TVO_SHARED_DIR) / "fixtures" / "bsdl" / name;
    std::error_code ec;
    // The error_code overload of is_regular_file reports failure by returning false instead of
    // throwing, so a missing folder, a directory or a failed check all give "".
    return std::filesystem::is_regular_file(path, ec) ? path.string() : std::string();
}

} // namespace tvo::test
