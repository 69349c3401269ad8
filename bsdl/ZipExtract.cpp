/*
 * Unpacks a zip archive with libzip into one folder, dropping every stored path. FlatEntryName
 * reduces an entry name to its last component and refuses names that could leave the folder or
 * name a Windows device. ExtractZipFlat walks the entries in archive order and skips refused names
 * and stored symbolic links. It streams each remaining entry into a unique temporary file beside
 * the target, then renames that file over the final name. The first failure throws through Fail,
 * and files already renamed in earlier iterations stay on disk.
 */
#include "bsdl/ZipExtract.h"

#include <zip.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tvo {

namespace {

// Boundary-scan files are a few megabytes; an entry far larger is no such
// file, and unpacking it would only fill the temporary folder.
constexpr zip_uint64_t MaxEntrySize = 256ull << 20;

// Every error leaves through here, so each message starts with the archive, as in "cannot unpack
// a.zip: x.bsd is too large".
[[noreturn]] void Fail(const std::string& archive, const std::string& what) {
    throw std::runtime_error("cannot unpack " + archive + ": " + what);
}

// Only the part before the first dot counts, with trailing spaces removed and upper-cased. So
// "nul.txt", "Com3 .bsd" and "lpt1" are devices, while "COM10" (five characters) and "COMA" (no
// digit) are not.
bool IsDeviceName(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
        stem == "CONOUT$")
        return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
           std::isdigit(static_cast<unsigned char>(stem[3]));
}

// The archive is opened read-only and released with zip_discard, so nothing is ever written back
// into it.
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

} // namespace

std::string FlatEntryName(std::string_view entryName) {
    // Either separator splits, so "a\\b/c.bsd" and "a/b\\c.bsd" both give "c.bsd". A folder entry
    // ends in a separator, leaves an empty name and is refused.
    const size_t slash = entryName.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return {};
    for (char c : name)
        if (c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    if (IsDeviceName(name)) return {};
    return std::string(name);
}

std::vector<std::string> ExtractZipFlat(const std::string& archive, const std::string& folder) {
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a damaged central
    // directory fails here rather than partway through the loop.
    std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string message = zip_error_strerror(&e);
        zip_error_fini(&e);
        Fail(archive, message);
    }
    // A '/' is appended unless one is already there. An empty folder stays empty, so names resolve
    // against the working directory.
    const std::string target = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<std::string> written;
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME))
            Fail(archive, zip_strerror(zip.get()));
        const std::string name = FlatEntryName(st.name);
        if (name.empty()) continue;
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // For a Unix entry, the upper 16 bits of the external attributes hold its file mode. A
        // stored link is skipped silently, like a refused name.
        if (zip_file_get_external_attributes(zip.get(), static_cast<zip_uint64_t>(i), 0, &opsys,
                                             &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX && S_ISLNK((attributes >> 16) & 0xFFFF))
            continue;
        // The stored size is checked before opening, and the read loop counts again because the
        // stored size need not match the data actually inflated.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > MaxEntrySize)
            Fail(archive, std::string(st.name) + " is too large");

        std::unique_ptr<zip_file_t, FileCloser> entry(
            zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0));
        if (!entry) Fail(archive, std::string(st.name) + ": " + zip_strerror(zip.get()));

        // Written beside the target under a unique name, then renamed over it.
        std::string temporary = target + ".tvo-unzip-XXXXXX";
        // mkstemp fills in the XXXXXX in place and creates the file exclusively, so an existing
        // file or link never receives the data directly.
        const int fd = mkstemp(temporary.data());
        if (fd < 0) Fail(archive, "cannot write into " + target + ": " + std::strerror(errno));
        bool ok = true;
        std::string problem;
        zip_uint64_t total = 0;
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
            if (n < 0) {
                ok = false;
                problem = std::string(st.name) + ": " + zip_file_strerror(entry.get());
                break;
            }
            if (n == 0) break;
            total += static_cast<zip_uint64_t>(n);
            // The count is checked before writing, so an oversized entry never puts more than the
            // limit into the temporary file, and that file is then removed.
            if (total > MaxEntrySize) {
                ok = false;
                problem = std::string(st.name) + " is too large";
                break;
            }
            for (zip_int64_t done = 0; done < n;) {
                const ssize_t w = ::write(fd, buffer + done, static_cast<size_t>(n - done));
                // An interrupted write is retried. A write of 0 bytes is treated as failure so the
                // loop cannot spin forever.
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    ok = false;
                    problem = "cannot write " + name + ": " + std::strerror(errno);
                    break;
                }
                done += w;
            }
            if (!ok) break;
        }
        // close runs on every path, so the descriptor is always released. Its error is recorded
        // only when nothing failed earlier, which keeps the first problem in the message.
        if (::close(fd) != 0 && ok) {
            ok = false;
            problem = "cannot write " + name + ": " + std::strerror(errno);
        }
        // rename replaces an existing file or link in one step within the folder, so the final
        // name holds either the old file or the complete new one.
        if (ok && std::rename(temporary.c_str(), (target + name).c_str()) != 0) {
            ok = false;
            problem = "cannot write " + target + name + ": " + std::strerror(errno);
        }
        // The half-written temporary file is removed before throwing. Entries renamed in earlier
        // iterations are kept.
        if (!ok) {
            ::unlink(temporary.c_str());
            Fail(archive, problem);
        }
        written.push_back(name);
    }
    return written;
}

} // namespace tvo
