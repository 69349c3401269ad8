// The description of a VHDL entity, as far as a boundary-scan description
// needs it: a named entity with sorted lists of its generics, attributes,
// constants, ports, signals and components. A boundary-scan entity built from
// the compiled-in tables fills only the name; the lists stay empty.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace tvo {

class TVHDLParser; // the parser an object was read by; none for built entities

// Something read from VHDL text, with its source position. Objects built in
// code carry the position 9999, 9999 and no parser. Not reference counted:
// its owner keeps it.
class TVHDLObject {
public:
    TVHDLObject() = default;
    TVHDLObject(const TVHDLObject&) = delete;
    TVHDLObject& operator=(const TVHDLObject&) = delete;
    virtual ~TVHDLObject() = default;

    int32_t LineNumber = 9999;
    int32_t ColumnNumber = 9999;
    TVHDLParser* Parser = nullptr;
};

// A sorted list of names, each with the object it names (owned).
using TVHDLObjectList = std::multimap<std::string, std::unique_ptr<TVHDLObject>>;

class TEntity : public TVHDLObject {
public:
    std::string Name;
    TVHDLObjectList Generics;
    TVHDLObjectList Attributes;
    TVHDLObjectList Constants;
    TVHDLObjectList Ports;
    TVHDLObjectList Signals;
    TVHDLObjectList ComponentInstances;
    TVHDLObjectList ComponentDeclarations;
};

} // namespace tvo
