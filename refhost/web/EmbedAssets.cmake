# Writes a C++ source that holds the page's files (all UTF-8 text) as byte
# arrays, with the lookup FindWebAsset. Run with -DASSET_DIR=<folder> -DOUTPUT=<file.cpp>.
set(assets
  "/|index.html|text/html"
  "/app.js|app.js|text/javascript"
  "/style.css|style.css|text/css"
  "/vendor/morphdom-esm.js|vendor/morphdom-esm.js|text/javascript")

set(arrays "")
set(table "")
set(n 0)
foreach(entry IN LISTS assets)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  list(GET fields 1 file)
  list(GET fields 2 type)
  file(READ "${ASSET_DIR}/${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const unsigned char asset${n}[] = {\n${bytes}0};\n")
  string(APPEND table "    {\"${path}\", \"${type}; charset=utf-8\", asset${n}, ${size}},\n")
  math(EXPR n "${n} + 1")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Generated from refhost/web/assets by EmbedAssets.cmake; do not edit.
#include \"refhost/web/WebApp.h\"

namespace tvo::refhost {
namespace {
${arrays}
const WebAsset assets[] = {
${table}};
} // namespace

const WebAsset* FindWebAsset(const std::string& path) {
    for (const WebAsset& asset : assets)
        if (path == asset.Path) return &asset;
    return nullptr;
}

} // namespace tvo::refhost
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
