// BSDL files: any text either reads into an entity record or is refused with
// a BsdlError; a record that reads is written back by the exporter (or
// refused by it as inexpressible), and the written text reads into the same
// record.
#include "tools/bsdl/BsdlExporter.h"
#include "tools/bsdl/BsdlImporter.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace tvo::tools::bsdl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    EntityRecord record;
    try {
        record = ParseBsdl(text, "fuzz.bsd");
    } catch (const BsdlError&) {
        return 0;
    }
    std::string exported;
    try {
        exported = ExportBsdl(record);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    try {
        if (ParseBsdl(exported, "fuzz.bsd") == record) return 0;
        std::fprintf(stderr, "the exported entity reads back differently:\n%s\n", exported.c_str());
    } catch (const BsdlError& e) {
        std::fprintf(stderr, "the exported entity does not read back (line %d: %s):\n%s\n", e.Line(),
                     e.Message().c_str(), exported.c_str());
    }
    std::abort();
}
