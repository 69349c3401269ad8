// Finding boundary-scan files: the library path, the temporary folder and
// zip archives, including archives that try to write elsewhere or are damaged.
#include "bsdl/BSDLEntity.h"
#include "bsdl/ZipExtract.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tvo {
namespace {

namespace fs = std::filesystem;

// An empty library means the host's own folder; a relative name goes under
// library/BSDL/vendor/family with backslashes turned into slashes, a trailing slash on the library
// is not doubled, and drive, share and absolute paths come back unchanged.
TEST(BSDLPath, DetermineFullPath) {
    const std::string library = TBSDLEntity::HostLibraryFolder();
    // The size check comes first so substr never starts before the string; the folder must end in
    // "/Library/".
    EXPECT_TRUE(library.size() > 9 && library.substr(library.size() - 9) == "/Library/") << library;
    const struct {
        const char *Name, *Library, *Expected;
    } cases[] = {
        {"XC7V585T_FFG1157.bsd", "", nullptr}, // the host's library folder
        {"XC7V585T_FFG1157.bsd", "/lib", "/lib/BSDL/Xilinx/Virtex7/XC7V585T_FFG1157.bsd"},
        {"XC7V585T_FFG1157.bsd", "/lib/", "/lib/BSDL/Xilinx/Virtex7/XC7V585T_FFG1157.bsd"},
        {"sub\\X.bsd", "/lib", "/lib/BSDL/Xilinx/Virtex7/sub/X.bsd"},
        {"C:\\Library\\X.bsd", "/lib", "C:\\Library\\X.bsd"},
        {"\\\\server\\share\\X.bsd", "/lib", "\\\\server\\share\\X.bsd"},
        {"/abs/X.bsd", "/lib", "/abs/X.bsd"},
    };
    for (const auto& c : cases) {
        // A null Expected marks the host folder case, joined here because that folder is only
        // known at run time.
        const std::string expected =
            c.Expected ? c.Expected : library + "BSDL/Xilinx/Virtex7/XC7V585T_FFG1157.bsd";
        EXPECT_EQ(TBSDLEntity::DetermineFullPath(c.Name, "Xilinx", "Virtex7", c.Library), expected) << c.Name;
    }
}

// Only the last part after either separator is kept; the result is empty for an empty part,
// dot-dot, a drive or stream colon, a reserved device name whatever its case or extension, or a
// control character, while COM10 and CONSOLE are ordinary names.
TEST(BSDLPath, FlatEntryNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"X.bsd", "X.bsd"},
        {"dir/sub/X.bsd", "X.bsd"},
        {"../../evil.bsd", "evil.bsd"},
        {"/etc/abs.bsd", "abs.bsd"},
        {"C:\\tmp\\w.bsd", "w.bsd"},
        {"..\\..\\w.bsd", "w.bsd"},
        {"dir/", ""},
        {"..", ""},
        {"a/..", ""},
        {"C:drive.bsd", ""},
        {"file.bsd:stream", ""},
        {"NUL", ""},
        {"nul.bsd", ""},
        {"Com1.txt", ""},
        {"LPT9", ""},
        {"COM10.bsd", "COM10.bsd"},
        {"CONSOLE.bsd", "CONSOLE.bsd"},
        {"bad\x01name", ""},
        {"", ""},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(FlatEntryName(entry), expected) << entry;
}

// Each test gets a per-process root with tmp and lib folders, and TMPDIR points at tmp so the code
// under test unpacks there.
class BSDLFiles : public ::testing::Test {
protected:
    void SetUp() override {
        Root = fs::temp_directory_path() / ("tvo-bsdl-files-" + std::to_string(::getpid()));
        // Clears whatever an earlier run with the same process id may have left.
        fs::remove_all(Root);
        Temp = Root / "tmp";
        Library = Root / "lib";
        fs::create_directories(Temp);
        fs::create_directories(Library);
        // Whether TMPDIR was set is kept apart from its value, so TearDown can unset it rather
        // than set it to empty.
        const char* old = std::getenv("TMPDIR");
        FOldTmp = old ? old : "";
        FHadTmp = old != nullptr;
        setenv("TMPDIR", Temp.c_str(), 1);
    }
    void TearDown() override {
        if (FHadTmp)
            setenv("TMPDIR", FOldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(Root);
    }

    struct Entry {
        std::string Name, Data;
        bool Symlink = false;
    };
    // Names go in raw so hostile paths stay as written; store skips compression so entry data
    // appears byte for byte in the file; a symlink entry gets a Unix link mode in the top 16 bits
    // of its external attributes, with its data as the target.
    static void MakeZip(const fs::path& path, const std::vector<Entry>& entries, bool store = false) {
        int error = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(z, nullptr);
        for (const Entry& e : entries) {
            // With freep 0 libzip neither copies nor frees the buffer and reads it at zip_close,
            // so the entries must outlive that call.
            zip_source_t* src = zip_source_buffer(z, e.Data.data(), e.Data.size(), 0);
            const zip_int64_t index = zip_file_add(z, e.Name.c_str(), src, ZIP_FL_ENC_RAW);
            ASSERT_GE(index, 0) << e.Name;
            if (store) zip_set_file_compression(z, index, ZIP_CM_STORE, 0);
            if (e.Symlink)
                zip_file_set_external_attributes(z, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        }
        ASSERT_EQ(zip_close(z), 0);
    }
    static std::string Read(const fs::path& path) {
        std::ostringstream text;
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }

    fs::path Root, Temp, Library;

private:
    std::string FOldTmp;
    bool FHadTmp = false;
};

// An empty path or a bare folder finds nothing, and so does a file missing everywhere; the
// temporary copy is used until the file itself exists, which then wins.
TEST_F(BSDLFiles, FileItselfThenTemporaryFolder) {
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(""), "");
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath((Library / "").string()), "");
    const std::string wanted = (Library / "X.bsd").string();
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(wanted), ""); // nowhere
    std::ofstream(Temp / "X.bsd") << "temp";
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(wanted), (Temp / "X.bsd").string());
    std::ofstream(wanted) << "here";
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath(wanted), wanted);
}

// The wanted X.bsd is missing but X.Zip lies beside it; entries are written into tmp under their
// base names only, while drive, device, link and folder entries are dropped.
TEST_F(BSDLFiles, ArchiveIsUnpackedFlatAndKeptInsideTheTemporaryFolder) {
    MakeZip(Library / "X.Zip", {{"nested/dir/X.bsd", "entity X is"},
                                {"../../evil.bsd", "evil"},
                                {"/etc/abs.bsd", "abs"},
                                {"C:drive.bsd", "drive"},
                                {"NUL.bsd", "device"},
                                {"link.bsd", "/etc/passwd", true},
                                {"folder/", ""}});
    std::ofstream(Temp / "abs.bsd") << "older"; // replaced
    const std::string found = TBSDLEntity::FindFullBSDLPath((Library / "X.bsd").string());
    EXPECT_EQ(found, (Temp / "X.bsd").string());
    EXPECT_EQ(Read(found), "entity X is");
    EXPECT_EQ(Read(Temp / "evil.bsd"), "evil");
    EXPECT_EQ(Read(Temp / "abs.bsd"), "abs");
    std::vector<std::string> names;
    // Listing the whole root proves nothing landed outside tmp and no dropped entry was written.
    for (const auto& item : fs::recursive_directory_iterator(Root))
        names.push_back(item.path().lexically_relative(Root));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lib", "lib/X.Zip", "tmp", "tmp/X.bsd", "tmp/abs.bsd",
                                               "tmp/evil.bsd"}));

    // An archive without the wanted file finds nothing.
    MakeZip(Library / "Y.zip", {{"other.bsd", "o"}});
    EXPECT_EQ(TBSDLEntity::FindFullBSDLPath((Library / "Y.bsd").string()), "");
    // The archive is unpacked even when the wanted file is not in it.
    EXPECT_TRUE(fs::exists(Temp / "other.bsd"));
}

TEST_F(BSDLFiles, LinkInTheTemporaryFolderIsReplacedNotFollowed) {
    const fs::path outside = Root / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_symlink(outside, Temp / "victim.bsd");
    MakeZip(Library / "V.zip", {{"victim.bsd", "new"}});
    // Returns the names it wrote, here only victim.bsd.
    EXPECT_EQ(ExtractZipFlat((Library / "V.zip").string(), Temp.string()),
              std::vector<std::string>{"victim.bsd"});
    EXPECT_EQ(Read(outside), "keep");
    EXPECT_FALSE(fs::is_symlink(Temp / "victim.bsd"));
    EXPECT_EQ(Read(Temp / "victim.bsd"), "new");
}

TEST_F(BSDLFiles, DamagedArchivesAreErrors) {
    // Not a zip at all.
    std::ofstream(Library / "A.Zip") << "this is no archive";
    EXPECT_THROW(TBSDLEntity::FindFullBSDLPath((Library / "A.bsd").string()), std::runtime_error);

    // Cut short.
    MakeZip(Root / "good.zip", {{"B.bsd", std::string(5000, 'b')}});
    const std::string bytes = Read(Root / "good.zip");
    // Keeping half the bytes loses the directory at the end of the archive.
    std::ofstream(Library / "B.Zip", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_THROW(TBSDLEntity::FindFullBSDLPath((Library / "B.bsd").string()), std::runtime_error);

    // Data that no longer matches its checksum.
    const std::string data(4000, 'c');
    // Stored uncompressed so the data can be found in the file and one byte changed, which breaks
    // its checksum but not the archive's layout.
    MakeZip(Library / "C.Zip", {{"C.bsd", data}}, true);
    std::string archive = Read(Library / "C.Zip");
    const size_t at = archive.find(data);
    ASSERT_NE(at, std::string::npos);
    archive[at + 100] = 'X';
    std::ofstream(Library / "C.Zip", std::ios::binary | std::ios::trunc) << archive;
    EXPECT_THROW(TBSDLEntity::FindFullBSDLPath((Library / "C.bsd").string()), std::runtime_error);
    // Nothing half-written is left under the wanted name or a temporary one.
    for (const auto& item : fs::directory_iterator(Temp))
        ADD_FAILURE() << item.path();
}

} // namespace
} // namespace tvo
