// A schematic or PCB document of the reference host's workspace: the ports
// of a schematic, the components placed on it with their pins, and the nets
// that join them. Documents are small ini files:
//
//     [Port LED]                  ; a port, by name
//     Net = LED                   ; its net (default: the port's name)
//     Direction = Output          ; its direction text (default: Unspecified)
//     Width = 4                   ; a bus port: its width, first index and
//     First = 7                   ; direction of counting (default: 1, 0 and
//     Upward = false              ; downward); its members are the nets NET(bit)
//     FPGA_PINNUM = AJ32          ; every other name is a parameter of the port
//
//     [Component U1]              ; a component, by designator
//     LibraryReference = XC7VX330T-1FFG1157C
//     FPGAProject = ../fpga/project.ini   ; the FPGA project it is linked to
//     Pin.AJ32 = LED_B            ; a pin: designator = net[, pin name]
//     Pin.B5 = GND, GND           ; (the name defaults to the designator)
//
//     [Net D(3)]                  ; a net, declared only to set these:
//     Wires = 2                   ; its wire segments (default: 1 on a
//                                 ; schematic, none on a PCB)
//     Bus = D                     ; the bus it belongs to and its bit there
//     BusIndex = 3
//
// Names of sections and keys ignore case; paths are relative to the
// document's folder unless absolute.
#pragma once

#include <string>
#include <vector>

namespace tvo::refhost {

struct DesignParameter {
    std::string Name;
    std::string Value;
};

struct DesignPort {
    std::string Name;
    std::string NetName;
    std::string Direction = "Unspecified";
    int Width = 1;
    int First = 0;
    bool Upward = false;
    std::vector<DesignParameter> Parameters;
    bool IsBus() const { return Width > 1; }
    // The member net of bit i of a bus port: NET(bit).
    std::string MemberNetName(int i) const;
};

struct DesignPin {
    std::string Designator;
    std::string Name;
    std::string NetName;
    bool Hidden = false; // does not count as a connection
};

struct DesignComponent {
    std::string Designator;
    std::string LibraryReference;
    std::string LinkedFPGAProject; // as written (relative to the PCB project's folder or absolute)
    std::vector<DesignPin> Pins;
};

struct DesignNetDeclaration {
    std::string Name;
    int Wires = -1; // -1: the document's default
    std::string Bus;
    int BusIndex = -1;
};

struct DesignDocument {
    std::string Path;
    bool IsPCB = false; // else a schematic
    std::vector<DesignPort> Ports;
    std::vector<DesignComponent> Components;
    std::vector<DesignNetDeclaration> Nets;
};

// Reads a document file; a PCB document when its extension is ".PcbDoc". A
// file that does not read, a key that does not belong to its section, a
// number that is not one or a name given twice raises std::runtime_error
// naming the file and the line.
DesignDocument ReadDesignDocument(const std::string& path);

} // namespace tvo::refhost
