// Test support for the clock-core tests: a small S-expression reader that
// checks a written netlist as EDIF, and a recording stand-in that logs every
// DISPID called on a host object (and on the objects it hands out).
#pragma once

#include "platform/DispatchObject.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tvo::test {

// One node of an S-expression: an atom (a symbol, a number or a quoted
// string with its quotes) or a list.
struct SExpr {
    std::string Atom;
    std::vector<SExpr> List;
    bool IsList = false;
};

// Parses exactly one S-expression (surrounding white space allowed). Throws
// std::runtime_error for unbalanced parentheses, an unterminated string or
// text after the expression.
SExpr ParseSExpr(const std::string& text);

// The problems of a netlist given as lines: not one balanced (edif ...)
// form, an instanceRef that names no instance of the netlist, or a cellRef
// that names no cell of the library it gives. Empty when it is sound.
std::vector<std::string> NetlistProblems(const std::vector<std::string>& lines);

// The (property NAME (string "VALUE")) entries of one instance, by name,
// with the values unquoted.
std::map<std::string, std::string> InstanceProperties(const std::vector<std::string>& lines,
                                                      const std::string& instance);

// Names that follow a keyword, in order: for ("net", lines) the net names.
std::vector<std::string> NamesAfter(const std::vector<std::string>& lines, const std::string& keyword);

// Forwards every call to the wrapped object and logs its DISPID; objects
// that a call answers are wrapped in turn, so that their calls join the log.
class Recorder : public DispatchObject {
public:
    Recorder(DispatchPtr inner, std::shared_ptr<std::vector<DISPID>> log);
    static DispatchPtr Wrap(IDispatch* inner, std::shared_ptr<std::vector<DISPID>> log);
};

} // namespace tvo::test
