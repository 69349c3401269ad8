// A project of the reference host's workspace is a folder holding a small
// manifest, "project.ini":
//
//     [Project]
//     Name = top              ; the project's name (default: the folder's name)
//     Output = out/top        ; the design's output base path (default: the name)
//     Related = ../board      ; the folder of a project this one builds for
//     Document = src/top.edf  ; the documents, in project order (repeatable)
//     Document = top.ucf
//     Device = XC7VX330T-2FFG1157C   ; the device the design is for (name or driver kind)
//     UserID = 12345678       ; the user id of its bit files, 8 hex digits (default FFFFFFFF)
//     Synthesizer = XST Synthesizer  ; what makes the netlist (default: none, an EDIF netlist)
//     Tools = ../ise.ini      ; the vendor-tool settings the project is built with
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
    std::string Device;                 // device name or driver kind, as written
    std::string UserID = "FFFFFFFF";    // 8 upper-case hex digits
    std::string Synthesizer;            // "" = none
    std::string Tools;                  // full path of the vendor-tool settings, or ""
    std::string Kind = "FPGA";          // upper case: FPGA, PCB or EMBEDDED
    std::string TopLevel;               // full path of the top-level document, or ""
};

// Reads the manifest of the project in `folder`. A missing or unreadable
// manifest, an unknown section or key, or a key given twice raises
// std::runtime_error naming the file (and the line).
ProjectManifest ReadProjectManifest(const std::string& folder);

} // namespace tvo::refhost
