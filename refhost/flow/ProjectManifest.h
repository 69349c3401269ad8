// A project of the reference host's workspace is a folder holding a small
// manifest, "project.ini":
//
//     [Project]
//     Name = top              ; the project's name (default: the folder's name)
//     Output = out/top        ; the design's output base path (default: the name)
//     Related = ../board      ; the folder of a project this one builds for
//     Document = src/top.edf  ; the documents, in project order (repeatable)
//     Document = top.ucf
//     Kind = FPGA             ; FPGA (default), PCB or EMBEDDED
//     TopLevel = top.SchDoc   ; the top-level document (default: the first
//                             ; schematic, ".SchDoc", among the documents)
//
// Paths are relative to the project folder unless absolute. Beside the
// manifest, "project.options" keeps the project's option storage.
#pragma once

#include <string>
#include <vector>

namespace tvo::refhost {

constexpr const char* ProjectManifestName = "project.ini";
constexpr const char* ProjectOptionsName = "project.options";

struct ProjectManifest {
    std::string Folder; // the project folder, with a trailing delimiter
    std::string Path;   // the manifest's full path (the project's path)
    std::string Name;
    std::string Output;                 // full path of the design's output base file
    std::string Related;                // full path of a related project's folder, or ""
    std::vector<std::string> Documents; // full paths, in project order
    std::string Kind = "FPGA";          // upper case: FPGA, PCB or EMBEDDED
    std::string TopLevel;               // full path of the top-level document, or ""
};

// Reads the manifest of the project in `folder`. A missing or unreadable
// manifest, an unknown section or key, or a key given twice raises
// std::runtime_error naming the file (and the line).
ProjectManifest ReadProjectManifest(const std::string& folder);

} // namespace tvo::refhost
