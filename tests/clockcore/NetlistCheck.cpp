/*
 * Parses netlist text into an S-expression tree and answers structural questions about it for the
 * clock-core tests, and supplies a dispatch wrapper that logs host calls. Reader parses one
 * expression by recursive descent over a borrowed string. NetlistProblems and InstanceProperties
 * join the lines with newlines, parse them, then use Is to recognise keyword forms and Walk to
 * visit every node depth-first. NetlistProblems gathers all declared instances and cells before
 * checking any reference, so a reference may come before its target in the text. NamesAfter works
 * on the raw lines instead of the tree, and Recorder forwards calls while logging their DISPIDs
 * into a shared vector.
 */
#include "NetlistCheck.h"

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace tvo::test {

namespace {

// Keeps only a reference to the text, so the string must outlive the Reader. ParseSExpr satisfies
// this because the joined temporary lives until Parse returns.
class Reader {
public:
    explicit Reader(const std::string& text) : FText(text) {}

    // Reads one expression, then allows only white space after it. For example, "(a) (b)" stops
    // after "(a)", skips to offset 4 and throws there.
    SExpr Parse() {
        SExpr top = Next();
        SkipBlanks();
        if (FPos != FText.size())
            throw std::runtime_error("text after the expression at offset " + std::to_string(FPos));
        return top;
    }

private:
    void SkipBlanks() {
        while (FPos < FText.size() && std::isspace(static_cast<unsigned char>(FText[FPos])))
            ++FPos;
    }

    // Branches on the first non-blank character: '(' recurses once per child until the matching
    // ')', '"' reads a string, and anything else reads a bare atom.
    SExpr Next() {
        SkipBlanks();
        if (FPos == FText.size())
            throw std::runtime_error("unexpected end: an open parenthesis is not closed");
        const char c = FText[FPos];
        SExpr node;
        // The list loop below consumes each closing ')' itself, so a ')' seen here, where an
        // expression should start, is always unbalanced.
        if (c == ')') throw std::runtime_error("unbalanced ')' at offset " + std::to_string(FPos));
        if (c == '(') {
            ++FPos;
            node.IsList = true;
            for (;;) {
                SkipBlanks();
                if (FPos == FText.size())
                    throw std::runtime_error("unexpected end: an open parenthesis is not closed");
                if (FText[FPos] == ')') {
                    ++FPos;
                    return node;
                }
                node.List.push_back(Next());
            }
        }
        if (c == '"') {
            // Strings have no escapes: the next quote ends them. The atom keeps both quotes, so "a
            // b" becomes a 5-character atom; InstanceProperties strips the quotes later.
            const size_t end = FText.find('"', FPos + 1);
            if (end == std::string::npos) throw std::runtime_error("unterminated string");
            node.Atom = FText.substr(FPos, end + 1 - FPos);
            FPos = end + 1;
            return node;
        }
        const size_t start = FPos;
        // A bare atom ends at white space, a parenthesis or a quote, so abc"x" yields two atoms.
        // The first character is none of these, so an atom is never empty.
        while (FPos < FText.size() && !std::isspace(static_cast<unsigned char>(FText[FPos])) &&
               FText[FPos] != '(' && FText[FPos] != ')' && FText[FPos] != '"')
            ++FPos;
        node.Atom = FText.substr(start, FPos - start);
        return node;
    }

    const std::string& FText;
    size_t FPos = 0;
};

// Matches only a list whose head is an atom equal to keyword. Empty lists and lists headed by a
// list never match.
bool Is(const SExpr& e, const char* keyword) {
    return e.IsList && !e.List.empty() && !e.List[0].IsList && e.List[0].Atom == keyword;
}

// Visits in pre-order, each node before its children. Atoms have an empty List, so recursion stops
// at them.
void Walk(const SExpr& e, const std::function<void(const SExpr&)>& visit) {
    visit(e);
    for (const SExpr& child : e.List)
        Walk(child, visit);
}

// Every line gets a newline so the last token of one line cannot fuse with the first token of the
// next.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

SExpr ParseSExpr(const std::string& text) {
    return Reader(text).Parse();
}

std::vector<std::string> NetlistProblems(const std::vector<std::string>& lines) {
    SExpr edif;
    try {
        // A parse failure becomes the only problem reported, since no tree exists to check.
        edif = ParseSExpr(Joined(lines));
    } catch (const std::exception& e) {
        return {e.what()};
    }
    std::vector<std::string> problems;
    // The checks still run when the top is not an edif form; they simply find fewer declarations.
    if (!Is(edif, "edif")) problems.push_back("the netlist is not one (edif ...) form");

    std::set<std::string> instances;
    std::set<std::pair<std::string, std::string>> cells; // library, cell
    // Cells come only from library forms directly under the top and from cell forms directly
    // inside them, keyed by (library name, cell name).
    for (const SExpr& library : edif.List)
        if (Is(library, "library") && library.List.size() > 1)
            for (const SExpr& cell : library.List)
                if (Is(cell, "cell") && cell.List.size() > 1)
                    cells.insert({library.List[1].Atom, cell.List[1].Atom});
    // Instances count wherever they appear, so names share one scope across all cells. Every
    // repeat declaration adds its own problem.
    Walk(edif, [&](const SExpr& e) {
        if (Is(e, "instance") && e.List.size() > 1) {
            if (!instances.insert(e.List[1].Atom).second)
                problems.push_back("instance declared twice: " + e.List[1].Atom);
        }
    });
    // Runs as a second pass, so a reference is checked against the complete set of declarations.
    Walk(edif, [&](const SExpr& e) {
        if (Is(e, "instanceRef") && e.List.size() > 1 && !instances.count(e.List[1].Atom))
            problems.push_back("instanceRef names no instance: " + e.List[1].Atom);
        // Checks only the shape (cellRef NAME (libraryRef LIB)); a cellRef without a libraryRef as
        // its third element is never flagged.
        if (Is(e, "cellRef") && e.List.size() > 2 && Is(e.List[2], "libraryRef") &&
            e.List[2].List.size() > 1 && !cells.count({e.List[2].List[1].Atom, e.List[1].Atom}))
            problems.push_back("cellRef names no cell: " + e.List[1].Atom + " in " + e.List[2].List[1].Atom);
    });
    return problems;
}

std::map<std::string, std::string> InstanceProperties(const std::vector<std::string>& lines,
                                                      const std::string& instance) {
    std::map<std::string, std::string> properties;
    // Unlike NetlistProblems, this parses without a catch, so malformed text throws to the caller.
    Walk(ParseSExpr(Joined(lines)), [&](const SExpr& e) {
        // Every instance with this name contributes, so repeated instances merge and later values
        // overwrite earlier ones.
        if (!Is(e, "instance") || e.List.size() < 2 || e.List[1].Atom != instance) return;
        for (const SExpr& p : e.List)
            if (Is(p, "property") && p.List.size() == 3 && Is(p.List[2], "string") &&
                p.List[2].List.size() == 2) {
                const std::string& quoted = p.List[2].List[1].Atom;
                // Drops the first and last characters, the quotes the reader kept. For example,
                // "22.5" with its quotes becomes 22.5.
                properties[p.List[1].Atom] = quoted.substr(1, quoted.size() - 2);
            }
    });
    return properties;
}

std::vector<std::string> NamesAfter(const std::vector<std::string>& lines, const std::string& keyword) {
    std::vector<std::string> names;
    // The trailing blank keeps "(instance " from matching "(instanceRef". Only the first
    // occurrence on each line is taken.
    const std::string opener = "(" + keyword + " ";
    for (const auto& line : lines) {
        const size_t at = line.find(opener);
        if (at == std::string::npos) continue;
        const size_t start = at + opener.size();
        // The name runs to the next blank or parenthesis, or to the line end when there is none,
        // because substr clamps the npos length. For example, "(net CLK (joined" yields CLK.
        names.push_back(line.substr(start, line.find_first_of(" ()", start) - start));
    }
    return names;
}

Recorder::Recorder(DispatchPtr inner, std::shared_ptr<std::vector<DISPID>> log) {
    // Captures inner and log by value, so the handler keeps both alive as long as the recorder
    // exists.
    OnOther([inner, log](DISPID dispid, const DispatchArgs& args) {
        // Logs before forwarding, so a call that then fails still appears in the log.
        log->push_back(dispid);
        // Copies the arguments out in index order and passes them on unchanged.
        std::vector<Variant> arguments;
        for (int i = 0; i < args.Count(); ++i)
            arguments.emplace_back(args.Arg(i));
        Variant result = CallDispatch(inner.Get(), dispid, arguments);
        // A non-null object result is wrapped with the same log so calls on it are recorded too.
        // Null objects and other types pass straight through.
        if (result.Type() == VT_DISPATCH && result.Raw().pdispVal)
            return Variant(Wrap(result.Raw().pdispVal, log));
        return result;
    });
}

DispatchPtr Recorder::Wrap(IDispatch* inner, std::shared_ptr<std::vector<DISPID>> log) {
    return DispatchPtr(static_cast<IDispatch*>(Make<Recorder>(DispatchPtr(inner), std::move(log)).Get()));
}

} // namespace tvo::test
