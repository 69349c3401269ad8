/*
 * Reads BSDL text into an EntityRecord in three stages. Tokenize splits the text into VHDL tokens
 * with line numbers. Parser walks the statements of one entity and keeps generics, ports, use
 * clauses, pin map constants and the attributes it knows, still in raw form. Reducer turns those
 * into records, scanning string-valued attributes with StringScanner, in a fixed order because
 * later steps read what earlier ones stored. Every fault throws BsdlError with the line it
 * concerns, which SourceString locates inside joined string values, and the first fault ends the
 * import.
 */
#include "tools/bsdl/BsdlImporter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace tvo::tools::bsdl {

// A line of 0 or less means the fault has no place in the file, and the message is then used
// without the "line N: " prefix. what() and the stored message differ only by that prefix.
BsdlError::BsdlError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message), FLine(line),
      FMessage(message) {}

namespace {

std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

[[noreturn]] void Fail(int line, const std::string& message) {
    throw BsdlError(line, message);
}

// That is 2^20 bits; ParsePorts rejects a bit_vector whose bounds differ by this much or more.
constexpr int64_t MaxVectorBits = 1 << 20;

// ---------------------------------------------------------------------------
// VHDL-level tokens.

enum class TokenType { Identifier, Integer, Real, String, Symbol, End };

struct Token {
    TokenType Type = TokenType::End;
    std::string Text; // identifiers as written; strings without their quotes
    int Line = 0;
};

// A string is described only by its kind, so a long string value is never copied into an error
// message.
std::string Describe(const Token& token) {
    switch (token.Type) {
    case TokenType::End: return "the end of the file";
    case TokenType::String: return "a string";
    default: return "'" + token.Text + "'";
    }
}

// Each token records the line it starts on, which for strings is also the line they end on. The
// list always ends with an End token carrying the final line, so the parser can peek without
// bounds checks.
std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '"') {
            std::string value;
            ++i;
            for (;;) {
                // A string may not continue onto the next line; long values are joined with &
                // instead.
                if (i >= n || text[i] == '\n') Fail(line, "string not closed on the line it starts");
                if (text[i] == '"') {
                    // Example: the characters a, two quotes and b between the delimiting quotes
                    // yield the value a"b.
                    if (i + 1 < n && text[i + 1] == '"') { // "" stands for one quote
                        value += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            tokens.push_back({TokenType::String, std::move(value), line});
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            const size_t start = i;
            while (i < n && IsWordChar(text[i]))
                ++i;
            tokens.push_back({TokenType::Identifier, std::string(text.substr(start, i - start)), line});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            const size_t start = i;
            TokenType type = TokenType::Integer;
            // Underscores between digits stay in the token's text; ExpectInteger and the
            // TAP_SCAN_CLOCK reader remove them before converting.
            while (i < n && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            // The point belongs to the number only when a digit follows, so "5." is the integer 5
            // followed by the symbol '.'.
            if (i + 1 < n && text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
                type = TokenType::Real;
                ++i;
                while (i < n && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                    ++i;
            }
            // The exponent is taken only if a digit follows the optional sign. Otherwise the 'e'
            // stays unread, and the check below reports the number as malformed: 12e gives
            // malformed number '12e'.
            if (i < n && (text[i] == 'e' || text[i] == 'E')) {
                size_t j = i + 1;
                if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
                if (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) {
                    type = TokenType::Real;
                    i = j;
                    while (i < n && std::isdigit(static_cast<unsigned char>(text[i])))
                        ++i;
                }
            }
            // A number may not run into letters. For 12abc the digits stop at 'a', and the message
            // shows '12a', the text up to and including the first offending character.
            if (i < n && IsWordChar(text[i]))
                Fail(line, "malformed number '" + std::string(text.substr(start, i + 1 - start)) + "'");
            tokens.push_back({type, std::string(text.substr(start, i - start)), line});
        } else if (c == ':' && i + 1 < n && text[i + 1] == '=') {
            tokens.push_back({TokenType::Symbol, ":=", line});
            i += 2;
        } else if (std::string_view("();:,&.*[]").find(c) != std::string_view::npos) {
            tokens.push_back({TokenType::Symbol, std::string(1, c), line});
            ++i;
        } else {
            const unsigned char u = static_cast<unsigned char>(c);
            std::ostringstream what;
            // Printable characters are shown as themselves and all others as a hex byte, so
            // control bytes never appear raw in a message.
            if (std::isprint(u))
                what << "'" << c << "'";
            else
                what << "byte 0x" << std::hex << static_cast<int>(u);
            Fail(line, "unexpected character " + what.str());
        }
    }
    tokens.push_back({TokenType::End, "", line});
    return tokens;
}

// ---------------------------------------------------------------------------
// A string value built from literals joined with &, remembering the line
// each piece came from so that faults inside it name the right line.

struct SourceString {
    std::string Text;
    std::vector<std::pair<size_t, int>> Pieces; // start offset, line

    // Each piece records the offset where it starts in Text and the line it came from. Pieces are
    // appended in order, so the offsets never decrease, which the binary search in LineAt relies
    // on.
    void Append(const std::string& piece, int line) {
        Pieces.emplace_back(Text.size(), line);
        Text += piece;
    }
    int LineAt(size_t offset) const {
        if (Pieces.empty()) return 0;
        auto it = std::upper_bound(Pieces.begin(), Pieces.end(), offset,
                                   [](size_t value, const auto& piece) { return value < piece.first; });
        return it == Pieces.begin() ? Pieces.front().second : std::prev(it)->second;
    }
    int FirstLine() const { return Pieces.empty() ? 0 : Pieces.front().second; }
    int LastLine() const { return Pieces.empty() ? 0 : Pieces.back().second; }
};

// Removes every whitespace character, inner ones included: ' 10 1x ' becomes '101x'. Trimmed below
// removes whitespace only at the two ends.
std::string WithoutBlanks(std::string_view text) {
    std::string result;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) result += c;
    return result;
}

std::string Trimmed(std::string_view text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1])))
        --b;
    return std::string(text.substr(a, b - a));
}

// Tokens inside a string value: words (letters, digits, '_'), the symbols
// ( ) , : * [ ], and the end.
class StringScanner {
public:
    struct Item {
        bool IsWord = false;
        bool IsEnd = false;
        std::string Text;
        size_t Offset = 0;
    };

    // The whole string is scanned in the constructor, so a stray character or an unbalanced
    // parenthesis anywhere fails before any item is read. what names the value in every message.
    StringScanner(const SourceString& source, std::string what) : FSource(source), FWhat(std::move(what)) {
        Scan();
    }

    // The item list always ends with an IsEnd item and Next never moves past it, so Peek stays
    // valid however often the reader calls it.
    const Item& Peek() const { return FItems[FPos]; }
    Item Next() {
        Item item = FItems[FPos];
        if (!item.IsEnd) ++FPos;
        return item;
    }
    bool AtEnd() const { return FItems[FPos].IsEnd; }
    // A symbol item's Text is a single character, so its first char identifies it.
    bool PeekSymbol(char c) const { return !Peek().IsWord && !Peek().IsEnd && Peek().Text[0] == c; }
    int Line(const Item& item) const { return FSource.LineAt(item.Offset); }
    int Line() const { return Line(Peek()); }

    // The line comes from the item's offset in the joined text, so a fault in the third literal of
    // an &-joined value names that literal's line.
    [[noreturn]] void Error(const Item& at, const std::string& message) const {
        Fail(Line(at), "in " + FWhat + ": " + message);
    }
    [[noreturn]] void Error(const std::string& message) const { Error(Peek(), message); }

    std::string Found(const Item& item) const {
        return item.IsEnd ? "the end of the string" : "'" + item.Text + "'";
    }

    Item Word(const std::string& what) {
        if (!Peek().IsWord) Error("expected " + what + ", found " + Found(Peek()));
        return Next();
    }
    void Symbol(char c) {
        if (PeekSymbol(c)) {
            Next();
            return;
        }
        // When either the expected or the found symbol is a parenthesis, the message labels the
        // fault as unbalanced.
        if (c == ')' || c == '(' || PeekSymbol(')') || PeekSymbol('('))
            Error("unbalanced parenthesis: expected '" + std::string(1, c) + "', found " + Found(Peek()));
        Error("expected '" + std::string(1, c) + "', found " + Found(Peek()));
    }
    // Words can mix letters and digits, so the conversion must consume the whole word: 12a, and
    // numbers beyond int32_t, are reported as not being what.
    int32_t Integer(const std::string& what) {
        const Item item = Word(what);
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(item.Text.data(), item.Text.data() + item.Text.size(), value);
        if (ec != std::errc() || ptr != item.Text.data() + item.Text.size() || value < 0)
            Error(item, "expected " + what + ", found '" + item.Text + "'");
        return value;
    }

private:
    void Scan() {
        const std::string& text = FSource.Text;
        size_t i = 0;
        int depth = 0;
        // openAt keeps the offset of the '(' that last raised the depth from 0, the outermost
        // parenthesis of the group still open at the end.
        size_t openAt = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
            } else if (IsWordChar(c)) {
                const size_t start = i;
                while (i < text.size() && IsWordChar(text[i]))
                    ++i;
                FItems.push_back({true, false, text.substr(start, i - start), start});
            } else if (std::string_view("(),:*[]").find(c) != std::string_view::npos) {
                // Parentheses are checked for balance up front, so that a
                // missing one is reported as such and where it happened.
                if (c == '(' && depth++ == 0) openAt = i;
                if (c == ')' && --depth < 0)
                    Fail(FSource.LineAt(i), "in " + FWhat + ": unbalanced parenthesis: ')' without '('");
                FItems.push_back({false, false, std::string(1, c), i});
                ++i;
            } else {
                // Anything else, such as '&', a quote or a hyphen inside the joined text, is
                // rejected at its own line.
                Fail(FSource.LineAt(i), "in " + FWhat + ": unexpected character '" + std::string(1, c) + "'");
            }
        }
        if (depth > 0)
            Fail(FSource.LineAt(openAt), "in " + FWhat + ": unbalanced parenthesis: '(' is never closed");
        // The end item's offset is text.size(), so LineAt gives it the line of the last piece.
        FItems.push_back({false, true, "", text.size()});
    }

    const SourceString& FSource;
    std::string FWhat;
    std::vector<Item> FItems;
    size_t FPos = 0;
};

// ---------------------------------------------------------------------------
// The parsed file, before it is reduced to records.

struct Attribute {
    std::string Name; // upper case
    int Line = 0;
    SourceString Value;   // string values
    std::string Word;     // identifier, integer or Boolean values
    double Real = 0;      // TAP_SCAN_CLOCK frequency
    std::string HaltMode; // TAP_SCAN_CLOCK halt state
    std::string Target;   // the port of a signal attribute
};

struct Constant {
    std::string Name;
    int Line = 0;
    SourceString Value;
};

// Matches by prefix, so any STD_1149_ or STD_1532_ package counts as standard. Any other package
// in a use clause makes ReadBoundaryRegister accept cell names it does not know.
bool IsStandardPackage(const std::string& upperName) {
    return upperName.rfind("STD_1149_", 0) == 0 || upperName.rfind("STD_1532_", 0) == 0;
}

class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : FTokens(std::move(tokens)) {}

    // Reads exactly one entity. The text must start with ENTITY name IS, may give its statements
    // in any order and number, and must end with END, an optional matching name, ';' and nothing
    // after that.
    void Parse() {
        ExpectKeyword("ENTITY");
        const Token name = ExpectIdentifier("the entity name");
        EntityName = name.Text;
        ExpectKeyword("IS");
        for (;;) {
            const Token& t = Peek();
            if (t.Type != TokenType::Identifier) Fail(t.Line, "expected a statement, found " + Describe(t));
            const std::string word = Upper(t.Text);
            if (word == "GENERIC")
                ParseGeneric();
            else if (word == "PORT")
                ParsePorts();
            else if (word == "USE")
                ParseUse();
            else if (word == "ATTRIBUTE")
                ParseAttribute();
            else if (word == "CONSTANT")
                ParseConstant();
            else if (word == "END")
                break;
            else
                Fail(t.Line, "expected a statement, found " + Describe(t));
        }
        // EndLine is kept so that a missing required attribute can be reported at the entity's
        // end.
        const Token end = Next();
        EndLine = end.Line;
        if (Peek().Type == TokenType::Identifier) {
            const Token endName = Next();
            // The closing name is compared without regard to case, as VHDL identifiers are.
            if (Upper(endName.Text) != Upper(EntityName))
                Fail(endName.Line, "'end " + endName.Text + "' does not close entity " + EntityName);
        }
        ExpectStatementEnd();
        if (Peek().Type != TokenType::End)
            Fail(Peek().Line, "unexpected " + Describe(Peek()) + " after the end of the entity");
    }

    // These fields hold the parse results that Reducer reads after Parse returns.
    std::string EntityName;
    int EndLine = 0;
    std::map<std::string, std::string> Generics; // upper name -> default value
    int GenericLine = 0;
    std::vector<PortRecord> Ports;
    std::vector<std::string> Uses;
    std::map<std::string, Attribute> Attributes; // entity attributes by upper name
    std::vector<Attribute> SignalAttributes;     // TAP_SCAN_*
    std::map<std::string, Constant> Constants;   // by upper name

private:
    const Token& Peek() const { return FTokens[FPos]; }
    // The End token is never passed, so Peek is always valid and Next at the end returns End
    // again.
    Token Next() {
        Token t = FTokens[FPos];
        if (t.Type != TokenType::End) ++FPos;
        return t;
    }
    bool PeekSymbol(std::string_view s) const { return Peek().Type == TokenType::Symbol && Peek().Text == s; }
    bool PeekKeyword(std::string_view k) const {
        return Peek().Type == TokenType::Identifier && Upper(Peek().Text) == k;
    }

    void ExpectKeyword(std::string_view k) {
        if (!PeekKeyword(k)) Fail(Peek().Line, "expected '" + Upper(k) + "', found " + Describe(Peek()));
        Next();
    }
    Token ExpectIdentifier(const std::string& what) {
        if (Peek().Type != TokenType::Identifier)
            Fail(Peek().Line, "expected " + what + ", found " + Describe(Peek()));
        return Next();
    }
    void ExpectSymbol(std::string_view s) {
        if (PeekSymbol(s)) {
            Next();
            return;
        }
        // When either the expected or the found symbol is a parenthesis, the message labels the
        // fault as unbalanced.
        const bool paren = s == ")" || s == "(" || PeekSymbol(")") || PeekSymbol("(");
        Fail(Peek().Line, std::string(paren ? "unbalanced parenthesis: " : "") + "expected '" +
                              std::string(s) + "', found " + Describe(Peek()));
    }
    void ExpectStatementEnd() { ExpectSymbol(";"); }

    // A parenthesised list; `open` is the line of its '(' for the message
    // when it is never closed.
    void ExpectClose(int openLine) {
        if (PeekSymbol(")")) {
            Next();
            return;
        }
        Fail(Peek().Line, "unbalanced parenthesis: '(' on line " + std::to_string(openLine) +
                              " is not closed (found " + Describe(Peek()) + ")");
    }

    // The token is consumed before its type is checked, so the error names the offending token's
    // line. Underscores are dropped first, so 1_024 becomes 1024, and a value beyond int32_t fails
    // as out of range.
    int32_t ExpectInteger(const std::string& what) {
        const Token t = Next();
        if (t.Type != TokenType::Integer) Fail(t.Line, "expected " + what + ", found " + Describe(t));
        std::string digits;
        for (char c : t.Text)
            if (c != '_') digits += c;
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (ec != std::errc() || ptr != digits.data() + digits.size())
            Fail(t.Line, what + " " + t.Text + " is out of range");
        return value;
    }

    // Reads one string, or several joined with &, each piece keeping its own line in the
    // SourceString. A trailing & without a string after it fails.
    SourceString ExpectString(const std::string& what) {
        SourceString value;
        if (Peek().Type != TokenType::String)
            Fail(Peek().Line, "expected " + what + " (a string), found " + Describe(Peek()));
        for (;;) {
            const Token t = Next();
            value.Append(t.Text, t.Line);
            if (!PeekSymbol("&")) break;
            Next();
            if (Peek().Type != TokenType::String)
                Fail(Peek().Line, "expected a string after '&', found " + Describe(Peek()));
        }
        return value;
    }

    // The generic list is separated by ';' and ends at ')'. A generic without := gets an empty
    // default, which ReadPinMap refuses if PIN_MAP names that generic.
    void ParseGeneric() {
        GenericLine = Next().Line;
        const int open = Peek().Line;
        ExpectSymbol("(");
        for (;;) {
            const Token name = ExpectIdentifier("a generic name");
            ExpectSymbol(":");
            ExpectIdentifier("the generic's type");
            std::string value;
            if (PeekSymbol(":=")) {
                Next();
                const Token t = Next();
                if (t.Type != TokenType::String && t.Type != TokenType::Identifier)
                    Fail(t.Line, "expected the generic's default value, found " + Describe(t));
                value = t.Text;
            }
            // A repeated generic name overwrites the earlier default.
            Generics[Upper(name.Text)] = value;
            if (!PeekSymbol(";")) break;
            Next();
        }
        ExpectClose(open);
        ExpectStatementEnd();
    }

    void ParsePorts() {
        Next();
        const int open = Peek().Line;
        ExpectSymbol("(");
        for (;;) {
            // A statement keyword here means the clause's ')' is missing.
            for (const char* keyword : {"USE", "ATTRIBUTE", "CONSTANT", "END"})
                if (PeekKeyword(keyword))
                    Fail(Peek().Line, "unbalanced parenthesis: the port clause opened on line " +
                                          std::to_string(open) + " is not closed before '" + Peek().Text +
                                          "'");
            // Several names may share one mode and type, as in A, B : in bit; each name becomes
            // its own PortRecord.
            std::vector<Token> names{ExpectIdentifier("a port name")};
            while (PeekSymbol(",")) {
                Next();
                names.push_back(ExpectIdentifier("a port name"));
            }
            ExpectSymbol(":");
            const Token modeToken = ExpectIdentifier("a port mode");
            const std::string mode = Upper(modeToken.Text);
            PortRecord port;
            if (mode == "IN")
                port.Mode = PortMode::In;
            else if (mode == "OUT")
                port.Mode = PortMode::Out;
            else if (mode == "INOUT")
                port.Mode = PortMode::InOut;
            else if (mode == "BUFFER")
                port.Mode = PortMode::Buffer;
            else if (mode == "LINKAGE")
                port.Mode = PortMode::Linkage;
            else
                Fail(modeToken.Line,
                     "unknown port mode '" + modeToken.Text + "' (in, out, inout, buffer or linkage)");
            const Token type = ExpectIdentifier("a port type");
            const std::string typeName = Upper(type.Text);
            if (typeName == "BIT_VECTOR") {
                port.IsVector = true;
                const int rangeOpen = Peek().Line;
                ExpectSymbol("(");
                port.First = ExpectInteger("a range bound");
                const Token dir = ExpectIdentifier("'to' or 'downto'");
                const std::string d = Upper(dir.Text);
                if (d != "TO" && d != "DOWNTO")
                    Fail(dir.Line, "expected 'to' or 'downto', found '" + dir.Text + "'");
                port.Last = ExpectInteger("a range bound");
                // The direction must agree with the bounds unless they are equal: 0 to 7 and 7
                // downto 0 pass, 7 to 0 fails as an empty range, and 3 downto 3 passes.
                if ((d == "TO") != (port.First <= port.Last) && port.First != port.Last)
                    Fail(dir.Line, "empty range " + std::to_string(port.First) + " " + dir.Text + " " +
                                       std::to_string(port.Last) + " of port " + names.front().Text);
                // No package has anywhere near this many pins on one port.
                if (std::abs(static_cast<int64_t>(port.Last) - port.First) >= MaxVectorBits)
                    Fail(dir.Line, "port " + names.front().Text + " has more than " +
                                       std::to_string(MaxVectorBits) + " bits");
                ExpectClose(rangeOpen);
            } else if (typeName != "BIT") {
                Fail(type.Line, "unknown port type '" + type.Text + "' (bit or bit_vector)");
            }
            for (const Token& name : names) {
                // Names are compared in upper case, so A and a clash; the line of the first
                // declaration is kept for the message.
                auto [it, added] = FPortLines.emplace(Upper(name.Text), name.Line);
                if (!added)
                    Fail(name.Line, "port " + name.Text + " is declared twice (first on line " +
                                        std::to_string(it->second) + ")");
                // The same PortRecord is copied once per name, with only the name changed.
                port.Name = name.Text;
                Ports.push_back(port);
            }
            if (!PeekSymbol(";")) break;
            Next();
        }
        ExpectClose(open);
        ExpectStatementEnd();
    }

    void ParseUse() {
        Next();
        const Token package = ExpectIdentifier("a package name");
        ExpectSymbol(".");
        ExpectIdentifier("'all' or a name");
        ExpectStatementEnd();
        // Only the package name is kept; the part after the '.' is read and dropped.
        Uses.push_back(package.Text);
    }

    void ParseConstant() {
        const int line = Next().Line;
        const Token name = ExpectIdentifier("a constant name");
        ExpectSymbol(":");
        const Token type = ExpectIdentifier("the constant's type");
        ExpectSymbol(":=");
        if (Upper(type.Text) != "PIN_MAP_STRING") { // nothing else is read from constants
            SkipToStatementEnd();
            return;
        }
        Constant c{name.Text, line, ExpectString("a pin map")};
        ExpectStatementEnd();
        const std::string key = Upper(name.Text);
        // Only PIN_MAP_STRING constants are checked for duplicates, since no other constant is
        // stored.
        if (Constants.count(key)) Fail(line, "constant " + name.Text + " is declared twice");
        Constants[key] = std::move(c);
    }

    // Reads over a value this reader does not use, keeping the parentheses
    // in balance.
    void SkipToStatementEnd() {
        // The stack holds the line of each '(' still open, so an unclosed one is reported at its
        // own line.
        std::vector<int> open;
        for (;;) {
            const Token& t = Peek();
            if (t.Type == TokenType::End) {
                if (!open.empty()) Fail(open.back(), "unbalanced parenthesis: '(' is never closed");
                Fail(t.Line, "expected ';', found the end of the file");
            }
            if (t.Type == TokenType::Symbol && t.Text == "(") open.push_back(t.Line);
            if (t.Type == TokenType::Symbol && t.Text == ")") {
                if (open.empty()) Fail(t.Line, "unbalanced parenthesis: ')' without '('");
                open.pop_back();
            }
            // A ';' ends the statement only at depth 0; inside parentheses it means a ')' is
            // missing.
            if (t.Type == TokenType::Symbol && t.Text == ";") {
                if (!open.empty())
                    Fail(open.back(), "unbalanced parenthesis: '(' is not closed before ';' on line " +
                                          std::to_string(t.Line));
                Next();
                return;
            }
            Next();
        }
    }

    void ParseAttribute() {
        Attribute a;
        a.Line = Next().Line;
        const Token name = ExpectIdentifier("an attribute name");
        a.Name = Upper(name.Text);
        ExpectKeyword("OF");
        const Token target = ExpectIdentifier("the attribute's target");
        ExpectSymbol(":");
        const Token cls = ExpectIdentifier("'entity' or 'signal'");
        ExpectKeyword("IS");
        const std::string klass = Upper(cls.Text);

        // The three sets decide how a value is read; a name in none of them, other than PIN_MAP,
        // is skipped.
        static const std::set<std::string> signalAttributes{"TAP_SCAN_IN", "TAP_SCAN_OUT", "TAP_SCAN_MODE",
                                                            "TAP_SCAN_CLOCK", "TAP_SCAN_RESET"};
        static const std::set<std::string> stringAttributes{
            "COMPONENT_CONFORMANCE", "COMPLIANCE_PATTERNS", "INSTRUCTION_OPCODE", "INSTRUCTION_CAPTURE",
            "INSTRUCTION_PRIVATE",   "IDCODE_REGISTER",     "USERCODE_REGISTER",  "REGISTER_ACCESS",
            "BOUNDARY_REGISTER",     "DESIGN_WARNING"};
        static const std::set<std::string> integerAttributes{"INSTRUCTION_LENGTH", "BOUNDARY_LENGTH"};

        // Signal attributes are recognised before the class is checked, so TAP_SCAN_IN declared on
        // an entity fails instead of being skipped.
        if (signalAttributes.count(a.Name)) {
            if (klass != "SIGNAL")
                Fail(cls.Line, a.Name + " is an attribute of a signal, not of an " + cls.Text);
            a.Target = target.Text;
            if (a.Name == "TAP_SCAN_CLOCK") {
                const int open = Peek().Line;
                ExpectSymbol("(");
                // A frequency written as an integer, such as 10000000, is accepted as well as a
                // real one.
                const Token freq = Next();
                if (freq.Type != TokenType::Real && freq.Type != TokenType::Integer)
                    Fail(freq.Line, "expected the maximum TCK frequency, found " + Describe(freq));
                std::string digits;
                for (char c : freq.Text)
                    if (c != '_') digits += c;
                // from_chars reads the digits as a double. The checks that follow refuse overflow,
                // a non-finite result and zero.
                auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), a.Real);
                if (ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(a.Real) ||
                    a.Real <= 0)
                    Fail(freq.Line, "the maximum TCK frequency " + freq.Text + " is not a positive number");
                ExpectSymbol(",");
                const Token halt = ExpectIdentifier("the TCK halt state (LOW or BOTH)");
                a.HaltMode = Upper(halt.Text);
                if (a.HaltMode != "LOW" && a.HaltMode != "BOTH")
                    Fail(halt.Line, "unknown TCK halt state '" + halt.Text + "' (LOW or BOTH)");
                ExpectClose(open);
            } else {
                const Token value = ExpectIdentifier("TRUE");
                if (Upper(value.Text) != "TRUE")
                    Fail(value.Line, a.Name + " must be TRUE, found '" + value.Text + "'");
            }
            ExpectStatementEnd();
            // Each TAP attribute may appear only once in the file, even when the second instance
            // names another port.
            for (const Attribute& other : SignalAttributes)
                if (other.Name == a.Name)
                    Fail(a.Line,
                         a.Name + " is given twice (first on line " + std::to_string(other.Line) + ")");
            SignalAttributes.push_back(std::move(a));
            return;
        }

        // Attributes of any other class are skipped without their name being looked at.
        if (klass != "ENTITY") { // an attribute of something else: not read
            SkipToStatementEnd();
            return;
        }
        const bool known =
            stringAttributes.count(a.Name) || integerAttributes.count(a.Name) || a.Name == "PIN_MAP";
        if (!known) {
            SkipToStatementEnd();
            return;
        }
        // The target is checked only for attributes that are read, so an unknown attribute aimed
        // at another name is skipped without error.
        if (Upper(target.Text) != Upper(EntityName))
            Fail(target.Line,
                 a.Name + " names entity " + target.Text + ", but the file describes " + EntityName);
        if (stringAttributes.count(a.Name)) {
            a.Value = ExpectString(a.Name);
        } else if (integerAttributes.count(a.Name)) {
            const int32_t value = ExpectInteger(a.Name);
            // Only 0 can reach this check, because the tokenizer never yields a negative integer.
            if (value <= 0) Fail(a.Line, a.Name + " must be positive");
            a.Word = std::to_string(value);
        } else { // PIN_MAP: the generic PHYSICAL_PIN_MAP, a constant's name or a string naming it
            // PIN_MAP accepts an identifier or a string; either way only its text is kept for
            // ReadPinMap.
            const Token t = Next();
            if (t.Type != TokenType::Identifier && t.Type != TokenType::String)
                Fail(t.Line, "expected the pin map's name, found " + Describe(t));
            a.Word = t.Text;
        }
        ExpectStatementEnd();
        // A repeated entity attribute fails, and the message names the line of the first one.
        if (auto it = Attributes.find(a.Name); it != Attributes.end())
            Fail(a.Line, a.Name + " is given twice (first on line " + std::to_string(it->second.Line) + ")");
        Attributes[a.Name] = std::move(a);
    }

    std::vector<Token> FTokens;
    size_t FPos = 0;
    std::map<std::string, int> FPortLines; // upper name -> line of declaration
};

// ---------------------------------------------------------------------------
// Reduction to records.

class Reducer {
public:
    // Holds the parser's results and fills the record in place. Every step looks ports up through
    // FPortIndex, which Run builds first, and ReadPinMap fills FPinsOfPort for
    // ReadBoundaryRegister.
    Reducer(Parser& parsed, EntityRecord& out) : P(parsed), R(out) {}

    // The order matters. ReadPowerPorts skips ports that ReadTap gave a TAP role. ReadPinMap
    // copies each port's Kind into its pins and so follows both. ReadRegisters looks instructions
    // up among the opcodes ReadInstructions stored. ReadBoundaryRegister reads pin numbers from
    // FPinsOfPort and attaches cells to the pins ReadPinMap created. FinishPins sorts those pins
    // last.
    void Run() {
        R.Name = P.EntityName;
        R.Uses = P.Uses;
        R.Ports = P.Ports;
        for (size_t i = 0; i < R.Ports.size(); ++i)
            FPortIndex[Upper(R.Ports[i].Name)] = i;

        ReadTap();
        ReadPowerPorts();
        ReadPinMap();
        ReadInstructions();
        ReadRegisters();
        ReadBoundaryRegister();
        ReadTexts();
        FinishPins();
    }

private:
    const Attribute* Find(const std::string& name) const {
        auto it = P.Attributes.find(name);
        return it == P.Attributes.end() ? nullptr : &it->second;
    }
    // A missing required attribute has no line of its own, so the line of the entity's END is
    // reported.
    const Attribute& Require(const std::string& name) const {
        const Attribute* a = Find(name);
        if (!a) Fail(P.EndLine, "the entity has no " + name + " attribute");
        return *a;
    }

    // Port element reference "NAME" or "NAME(i)" -> port index and element
    // position; failures name `what` at `line`.
    std::pair<size_t, int32_t> ResolvePort(const std::string& name, std::optional<int32_t> index, int line,
                                           const std::string& what) const {
        auto it = FPortIndex.find(Upper(name));
        if (it == FPortIndex.end())
            Fail(line, what + " names port " + name + ", which the port clause does not declare");
        const PortRecord& port = R.Ports[it->second];
        if (!index) {
            if (port.IsVector)
                Fail(line, what + " names port " + name + " without an index, but it is a bit_vector");
            return {it->second, 0};
        }
        if (!port.IsVector) Fail(line, what + " gives port " + name + " an index, but it is a single bit");
        // Example: for D(7 downto 0), D(5) is element 2, and for D(0 to 7) it is element 5. The
        // arithmetic is done in int64_t, so extreme indices cannot overflow.
        const int64_t offset = port.First <= port.Last ? static_cast<int64_t>(*index) - port.First
                                                       : static_cast<int64_t>(port.First) - *index;
        if (offset >= 0 && offset < port.Count()) return {it->second, static_cast<int32_t>(offset)};
        Fail(line, what + " names " + name + "(" + std::to_string(*index) + "), outside the port's range");
    }

    void ReadTap() {
        static const std::map<std::string, ScanPinKind> kinds{{"TAP_SCAN_IN", ScanPinKind::TDI},
                                                              {"TAP_SCAN_OUT", ScanPinKind::TDO},
                                                              {"TAP_SCAN_MODE", ScanPinKind::TMS},
                                                              {"TAP_SCAN_CLOCK", ScanPinKind::TCK},
                                                              {"TAP_SCAN_RESET", ScanPinKind::TRST}};
        for (const Attribute& a : P.SignalAttributes) {
            // Every TAP attribute must name a scalar port, since ResolvePort refuses a bit_vector
            // named without an index.
            const auto [index, element] = ResolvePort(a.Target, std::nullopt, a.Line, a.Name);
            (void)element;
            PortRecord& port = R.Ports[index];
            // A port may hold only one TAP role.
            if (port.Kind != ScanPinKind::Normal)
                Fail(a.Line, a.Name + " names port " + port.Name + ", which already has another TAP role");
            // at() cannot miss, because Parser stores only names from its signal attribute set,
            // whose members are exactly these keys.
            port.Kind = kinds.at(a.Name);
            if (a.Name == "TAP_SCAN_CLOCK") {
                R.ScanClockMaxSpeed = a.Real;
                R.HaltMode = a.HaltMode == "LOW" ? ScanClockHaltMode::Low : ScanClockHaltMode::Both;
            }
        }
        // TAP_SCAN_RESET is optional; the other four must be present.
        for (const char* required : {"TAP_SCAN_IN", "TAP_SCAN_OUT", "TAP_SCAN_MODE", "TAP_SCAN_CLOCK"}) {
            bool found = false;
            for (const Attribute& a : P.SignalAttributes)
                found |= a.Name == required;
            if (!found) Fail(P.EndLine, "the entity has no " + std::string(required) + " attribute");
        }
    }

    void ReadPowerPorts() {
        for (PortRecord& port : R.Ports) {
            // Only linkage ports without a TAP role are classified by name. VSS1 (prefix) and AGND
            // (anywhere) become Ground; VDDIO, VBAT and AVCC become Power; any other name stays
            // Normal.
            if (port.Mode != PortMode::Linkage || port.Kind != ScanPinKind::Normal) continue;
            const std::string name = Upper(port.Name);
            const auto startsWith = [&](const char* prefix) { return name.rfind(prefix, 0) == 0; };
            if (startsWith("VSS") || name.find("GND") != std::string::npos)
                port.Kind = ScanPinKind::Ground;
            else if (startsWith("VDD") || startsWith("VBAT") || name.find("VCC") != std::string::npos)
                port.Kind = ScanPinKind::Power;
        }
    }

    void ReadPinMap() {
        const Attribute& pinMap = Require("PIN_MAP");
        // The attribute names the generic PHYSICAL_PIN_MAP, whose default
        // value names the constant; a constant's name also serves directly.
        std::string constantName = pinMap.Word;
        // Example: PIN_MAP names PHYSICAL_PIN_MAP, whose default is PKG44, so the constant PKG44
        // is looked up. If PIN_MAP names PKG44 itself, no generic matches and that name is used
        // directly.
        if (auto it = P.Generics.find(Upper(pinMap.Word)); it != P.Generics.end()) {
            if (it->second.empty())
                Fail(P.GenericLine, "generic " + pinMap.Word + " has no default value naming the pin map");
            constantName = it->second;
        }
        auto it = P.Constants.find(Upper(constantName));
        if (it == P.Constants.end())
            Fail(pinMap.Line,
                 "PIN_MAP names " + constantName + ", but no PIN_MAP_STRING constant has that name");
        const Constant& constant = it->second;
        // The constant's name is kept as written, so the exporter writes the same name back.
        R.PinMapName = constant.Name;

        StringScanner s(constant.Value, "the pin map " + constant.Name);
        std::map<std::string, int> usedPins; // pin number -> line
        std::set<size_t> mappedPorts;
        // One pin list per port, indexed like R.Ports; a port the map never names keeps an empty
        // list.
        FPinsOfPort.assign(R.Ports.size(), {});
        while (!s.AtEnd()) {
            const auto portItem = s.Word("a port name");
            const int line = s.Line(portItem);
            auto pit = FPortIndex.find(Upper(portItem.Text));
            if (pit == FPortIndex.end())
                s.Error(portItem, "port " + portItem.Text + " is not declared in the port clause");
            // Each port may appear only once in the map.
            if (!mappedPorts.insert(pit->second).second)
                s.Error(portItem, "port " + portItem.Text + " is mapped twice");
            const PortRecord& port = R.Ports[pit->second];
            s.Symbol(':');
            std::vector<std::pair<std::string, int>> pins;
            // Both the parenthesised and the bare form are accepted for any port. Only the count
            // checked below must match, so a scalar port written B : (5) passes.
            if (s.PeekSymbol('(')) {
                s.Next();
                for (;;) {
                    const auto pin = s.Word("a pin number");
                    pins.emplace_back(pin.Text, s.Line(pin));
                    if (!s.PeekSymbol(',')) break;
                    s.Next();
                }
                s.Symbol(')');
            } else {
                const auto pin = s.Word("a pin number");
                pins.emplace_back(pin.Text, s.Line(pin));
            }
            if (static_cast<int32_t>(pins.size()) != port.Count())
                Fail(line, "in the pin map " + constant.Name + ": port " + port.Name + " has " +
                               std::to_string(port.Count()) + " bit(s) but " + std::to_string(pins.size()) +
                               " pin(s)");
            // Pin numbers are compared as text and must be unique across the whole map; the line
            // of first use is kept for the message.
            for (const auto& [pin, pinLine] : pins) {
                if (auto used = usedPins.find(pin); used != usedPins.end())
                    Fail(pinLine, "in the pin map " + constant.Name + ": pin " + pin +
                                      " is mapped twice (also on line " + std::to_string(used->second) + ")");
                usedPins[pin] = pinLine;
                FPinsOfPort[pit->second].push_back(pin);
            }
            // Entries are separated by commas. Without one the loop ends, and anything left unread
            // is reported below.
            if (!s.PeekSymbol(',')) break;
            s.Next();
        }
        if (!s.AtEnd()) s.Error("expected ',' between ports, found " + s.Found(s.Peek()));

        // One pin record per mapped port element. A port the map leaves out
        // has no package pin (some vendors' files list such ports).
        for (size_t p = 0; p < R.Ports.size(); ++p) {
            const PortRecord& port = R.Ports[p];
            // Pin records are made in port order and then element order; FinishPins later sorts
            // them by pin number.
            for (size_t i = 0; i < FPinsOfPort[p].size(); ++i) {
                ScanPinRecord pin;
                pin.PinName = port.ElementName(static_cast<int32_t>(i));
                pin.PinNumber = FPinsOfPort[p][i];
                pin.Kind = port.Kind;
                pin.Direction = DirectionOf(port);
                pin.PinMapping = {pin.PinName, pin.PinNumber};
                R.Pins.push_back(std::move(pin));
            }
            switch (port.Kind) {
            // A TAP port the map leaves out gets an empty pin number from PinOf rather than an
            // error.
            case ScanPinKind::TDI: R.PinNumber_TDI = PinOf(p, 0); break;
            case ScanPinKind::TDO: R.PinNumber_TDO = PinOf(p, 0); break;
            case ScanPinKind::TMS: R.PinNumber_TMS = PinOf(p, 0); break;
            case ScanPinKind::TCK: R.PinNumber_TCK = PinOf(p, 0); break;
            case ScanPinKind::TRST: R.PinNumber_TRST = PinOf(p, 0); break;
            default: break;
            }
        }
    }

    // Returns an empty string for a port element the pin map does not cover.
    std::string PinOf(size_t port, int32_t element) const {
        return static_cast<size_t>(element) < FPinsOfPort[port].size() ? FPinsOfPort[port][element]
                                                                       : std::string();
    }

    // Linkage ports have no logical direction: those ReadPowerPorts classed as power or ground
    // become Power pins, and the rest become Passive.
    static PinElectrical DirectionOf(const PortRecord& port) {
        switch (port.Mode) {
        case PortMode::In: return PinElectrical::Input;
        case PortMode::Out:
        case PortMode::Buffer: return PinElectrical::Output;
        case PortMode::InOut: return PinElectrical::IO;
        case PortMode::Linkage: break;
        }
        return port.Kind == ScanPinKind::Power || port.Kind == ScanPinKind::Ground ? PinElectrical::Power
                                                                                   : PinElectrical::Passive;
    }

    // A pattern of '0', '1' and 'X' with blanks removed; "" when the text
    // holds anything else.
    static std::string Pattern(std::string_view text) {
        // Example: 10 x1 becomes 10X1, while any other character, such as a 2, yields the empty
        // string, which callers treat as invalid.
        std::string p = Upper(WithoutBlanks(text));
        for (char c : p)
            if (c != '0' && c != '1' && c != 'X') return {};
        return p;
    }

    void ReadInstructions() {
        const Attribute& length = Require("INSTRUCTION_LENGTH");
        // Word holds the positive integer ParseAttribute wrote, so stoi succeeds; the upper bound
        // refuses absurd lengths.
        R.InstructionLength = std::stoi(length.Word);
        if (R.InstructionLength > 1024)
            Fail(length.Line, "INSTRUCTION_LENGTH " + length.Word + " is implausibly long");

        const Attribute& opcodes = Require("INSTRUCTION_OPCODE");
        StringScanner s(opcodes.Value, "INSTRUCTION_OPCODE");
        std::set<std::string> names;
        while (!s.AtEnd()) {
            const auto name = s.Word("an instruction name");
            // Instruction names must be unique without regard to case; the set is reused below to
            // check INSTRUCTION_PRIVATE.
            if (!names.insert(Upper(name.Text)).second)
                s.Error(name, "instruction " + name.Text + " is given twice");
            s.Symbol('(');
            for (;;) {
                const auto code = s.Word("an opcode");
                const std::string pattern = Pattern(code.Text);
                if (pattern.empty())
                    s.Error(code,
                            "opcode '" + code.Text + "' of " + name.Text + " is not made of 0, 1 and X");
                // Every opcode must have exactly INSTRUCTION_LENGTH bits: with a length of 4, 0000
                // passes and 000 fails.
                if (static_cast<int32_t>(pattern.size()) != R.InstructionLength)
                    s.Error(code, "opcode " + code.Text + " of " + name.Text + " has " +
                                      std::to_string(pattern.size()) + " bits, INSTRUCTION_LENGTH is " +
                                      std::to_string(R.InstructionLength));
                // One record per opcode, so an instruction with two opcodes yields two adjacent
                // records sharing its name as written.
                R.OpCodes.push_back({name.Text, pattern});
                if (!s.PeekSymbol(',')) break;
                s.Next();
            }
            s.Symbol(')');
            if (!s.PeekSymbol(',')) break;
            s.Next();
        }
        if (!s.AtEnd()) s.Error("expected ',' between instructions, found " + s.Found(s.Peek()));
        if (R.OpCodes.empty()) Fail(opcodes.Line, "INSTRUCTION_OPCODE lists no instruction");
        R.Instruction_SAMPLE = OpCodeValue(R, "SAMPLE");

        if (const Attribute* capture = Find("INSTRUCTION_CAPTURE")) {
            R.InstructionCapture = Pattern(capture->Value.Text);
            // The capture pattern must be valid and exactly as long as the instruction register.
            if (R.InstructionCapture.empty() ||
                static_cast<int32_t>(R.InstructionCapture.size()) != R.InstructionLength)
                Fail(capture->Value.FirstLine(), "INSTRUCTION_CAPTURE \"" + capture->Value.Text +
                                                     "\" is not a pattern of " +
                                                     std::to_string(R.InstructionLength) + " bits (0, 1, X)");
        }
        // Private names must appear in INSTRUCTION_OPCODE and are stored as written in this
        // attribute.
        if (const Attribute* priv = Find("INSTRUCTION_PRIVATE")) {
            StringScanner p(priv->Value, "INSTRUCTION_PRIVATE");
            while (!p.AtEnd()) {
                const auto name = p.Word("an instruction name");
                if (!names.count(Upper(name.Text)))
                    p.Error(name, "instruction " + name.Text + " is not listed in INSTRUCTION_OPCODE");
                R.InstructionPrivate.push_back(name.Text);
                if (!p.PeekSymbol(',')) break;
                p.Next();
            }
            if (!p.AtEnd()) p.Error("expected ',' between instructions, found " + p.Found(p.Peek()));
        }
    }

    // A case-insensitive linear search that returns the instruction's first record, so callers get
    // the name as written in INSTRUCTION_OPCODE.
    const OpCodeRecord* FindOpCode(const std::string& name) const {
        for (const OpCodeRecord& op : R.OpCodes)
            if (Upper(op.InstructionName) == Upper(name)) return &op;
        return nullptr;
    }

    void ReadRegisters() {
        for (const char* name : {"IDCODE_REGISTER", "USERCODE_REGISTER"}) {
            const Attribute* a = Find(name);
            if (!a) continue;
            const std::string pattern = Pattern(a->Value.Text);
            // Each register must give exactly 32 bits, with blanks and case ignored; the
            // conditional expression picks the record field that receives the pattern.
            if (pattern.size() != 32)
                Fail(a->Value.FirstLine(), std::string(name) + " is not a pattern of 32 bits (0, 1, X)");
            (std::string(name) == "IDCODE_REGISTER" ? R.IdCodeRegister : R.UserCodeRegister) = pattern;
        }
        // IdCode is set only when IDCODE_REGISTER is present.
        if (!R.IdCodeRegister.empty()) R.IdCode = PatternValue(R.IdCodeRegister);

        const Attribute* access = Find("REGISTER_ACCESS");
        if (!access) return;
        StringScanner s(access->Value, "REGISTER_ACCESS");
        std::set<std::string> seen;
        while (!s.AtEnd()) {
            const auto reg = s.Word("a register name");
            RegisterAssociationRecord record;
            record.RegisterName = reg.Text;
            // An optional [n] gives the register's length and is kept in the stored name, so REG
            // [8] is stored as REG[8].
            if (s.PeekSymbol('[')) {
                s.Next();
                const int32_t length = s.Integer("the register's length");
                // Integer never returns a negative value, so this check rejects 0.
                if (length <= 0) s.Error(reg, "register " + reg.Text + " has length 0");
                s.Symbol(']');
                record.RegisterName += "[" + std::to_string(length) + "]";
            }
            s.Symbol('(');
            for (;;) {
                const auto inst = s.Word("an instruction name");
                const OpCodeRecord* op = FindOpCode(inst.Text);
                if (!op) s.Error(inst, "instruction " + inst.Text + " is not listed in INSTRUCTION_OPCODE");
                // Across all registers, an instruction may be given only one register. The stored
                // name is the one from INSTRUCTION_OPCODE, not the one written here.
                if (!seen.insert(Upper(op->InstructionName)).second)
                    s.Error(inst, "instruction " + inst.Text + " is given a register twice");
                record.OpCodes.push_back(op->InstructionName);
                if (!s.PeekSymbol(',')) break;
                s.Next();
            }
            s.Symbol(')');
            R.RegisterAssociations.push_back(std::move(record));
            if (!s.PeekSymbol(',')) break;
            s.Next();
        }
        if (!s.AtEnd()) s.Error("expected ',' between registers, found " + s.Found(s.Peek()));
    }

    // BC_n, with n from 0 to 10 written in at most two digits, maps to CellKind n + 1: BC_1 and
    // BC_01 both give 2, while BC_11 and BC_001 fall through. The AC cells listed below, and any
    // cell name when a non-standard package is used, map to Undefined and depend on the stored
    // name.
    CellKind KindOf(const StringScanner& s, const StringScanner::Item& item, bool userCells) const {
        const std::string name = Upper(item.Text);
        if (name.rfind("BC_", 0) == 0) {
            int n = -1;
            const std::string digits = name.substr(3);
            auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            if (ec == std::errc() && ptr == digits.data() + digits.size() && n >= 0 && n <= 10 &&
                digits.size() <= 2)
                return static_cast<CellKind>(n + 1);
        }
        // Cells of IEEE 1149.6 and cells a design package defines.
        static const std::set<std::string> others{"AC_1", "AC_2", "AC_SELU", "AC_SELX"};
        if (others.count(name) || userCells) return CellKind::Undefined;
        s.Error(item,
                "unknown cell '" + item.Text + "' (BC_0 to BC_10, or a cell of a package the file uses)");
    }

    void ReadBoundaryRegister() {
        const Attribute& length = Require("BOUNDARY_LENGTH");
        R.BoundaryLength = std::stoi(length.Word);
        const Attribute& reg = Require("BOUNDARY_REGISTER");

        // A single non-standard use clause is enough to allow cell names this reader does not
        // know.
        bool userCells = false;
        for (const std::string& use : R.Uses)
            userCells |= !IsStandardPackage(Upper(use));

        static const std::map<std::string, CellFunction> functions{
            {"INPUT", CellFunction::Input},
            {"CLOCK", CellFunction::Clock},
            {"OUTPUT2", CellFunction::Output2},
            {"OUTPUT3", CellFunction::Output3},
            {"CONTROL", CellFunction::Control},
            {"CONTROLR", CellFunction::ControlR},
            {"INTERNAL", CellFunction::Internal},
            {"BIDIR", CellFunction::BiDir},
            {"OBSERVE_ONLY", CellFunction::ObserveOnly}};
        static const std::map<std::string, DisableResult> results{
            {"Z", DisableResult::HiZ},       {"WEAK0", DisableResult::Weak0},
            {"WEAK1", DisableResult::Weak1}, {"PULL0", DisableResult::Pull0},
            {"PULL1", DisableResult::Pull1}, {"KEEPER", DisableResult::Keeper}};

        StringScanner s(reg.Value, "BOUNDARY_REGISTER");
        std::map<int32_t, std::pair<BoundaryCellRecord, int>> cells; // number -> cell, line
        // Each entry has the form number (cell, port or *, function, safe value [, control cell,
        // disable value, disable result]).
        while (!s.AtEnd()) {
            const auto numberItem = s.Peek();
            const int line = s.Line(numberItem);
            BoundaryCellRecord cell;
            cell.CellNumber = s.Integer("a cell number");
            const std::string what = "cell " + std::to_string(cell.CellNumber);
            // Numbers must lie below BOUNDARY_LENGTH and be unique, so the count check after the
            // loop proves that every number from 0 upward is present.
            if (cell.CellNumber >= R.BoundaryLength)
                s.Error(numberItem,
                        what + " lies outside BOUNDARY_LENGTH " + std::to_string(R.BoundaryLength));
            if (auto dup = cells.find(cell.CellNumber); dup != cells.end())
                s.Error(numberItem,
                        what + " is given twice (first on line " + std::to_string(dup->second.second) + ")");
            s.Symbol('(');
            const auto kindItem = s.Word("a cell name");
            // The name is kept in upper case even for known BC_ kinds, so the exporter writes it
            // back unchanged.
            cell.CellName = Upper(kindItem.Text);
            cell.Kind = KindOf(s, kindItem, userCells);
            s.Symbol(',');
            // '*' marks a cell with no port; its PortId and PinNumber are not set here.
            if (s.PeekSymbol('*')) {
                s.Next();
            } else {
                const auto portItem = s.Word("a port name or '*'");
                std::optional<int32_t> index;
                if (s.PeekSymbol('(')) {
                    s.Next();
                    index = s.Integer("a port index");
                    s.Symbol(')');
                }
                const auto [port, element] = ResolvePort(portItem.Text, index, s.Line(portItem), what);
                cell.PortId = R.Ports[port].ElementName(element);
                // Empty when the port element has no pin in the map, which the pin pass below uses
                // to skip the cell.
                cell.PinNumber = PinOf(port, element);
            }
            s.Symbol(',');
            const auto functionItem = s.Word("a cell function");
            auto fn = functions.find(Upper(functionItem.Text));
            if (fn == functions.end())
                s.Error(functionItem, "unknown cell function '" + functionItem.Text + "'");
            cell.Function = fn->second;
            s.Symbol(',');
            // The safe value may be X, but a disable value may only be 0 or 1.
            cell.SafeBit = Bit(s, s.Word("a safe value"), true, what + " safe value");
            if (s.PeekSymbol(',')) {
                s.Next();
                cell.ControlCellNumber = s.Integer("a control cell number");
                s.Symbol(',');
                cell.DisableValue = Bit(s, s.Word("a disable value"), false, what + " disable value");
                s.Symbol(',');
                const auto resultItem = s.Word("a disable result");
                auto res = results.find(Upper(resultItem.Text));
                if (res == results.end())
                    s.Error(resultItem, "unknown disable result '" + resultItem.Text +
                                            "' (Z, WEAK0, WEAK1, PULL0, PULL1, KEEPER)");
                cell.Result = res->second;
            }
            s.Symbol(')');
            // Cells may be listed in any order; the map orders them by number.
            cells[cell.CellNumber] = {cell, line};
            if (!s.PeekSymbol(',')) break;
            s.Next();
        }
        if (!s.AtEnd()) s.Error("expected ',' between cells, found " + s.Found(s.Peek()));
        // Example: BOUNDARY_LENGTH 4 with cells 0, 1 and 3 reports 3 cells and cell 2 missing, the
        // lowest absent number.
        if (static_cast<int32_t>(cells.size()) != R.BoundaryLength) {
            int32_t missing = 0;
            while (cells.count(missing))
                ++missing;
            Fail(reg.Value.LastLine(), "BOUNDARY_REGISTER describes " + std::to_string(cells.size()) +
                                           " cells, BOUNDARY_LENGTH is " + std::to_string(R.BoundaryLength) +
                                           " (cell " + std::to_string(missing) + " is missing)");
        }

        R.BoundaryCells.reserve(cells.size());
        // Control references are checked only now, when every cell is known, so a cell may name a
        // control cell listed after it.
        for (auto& [number, entry] : cells) {
            BoundaryCellRecord& cell = entry.first;
            if (cell.ControlCellNumber >= 0) {
                auto control = cells.find(cell.ControlCellNumber);
                if (control == cells.end())
                    Fail(entry.second, "cell " + std::to_string(number) + " names control cell " +
                                           std::to_string(cell.ControlCellNumber) + ", which does not exist");
                const CellFunction f = control->second.first.Function;
                if (f != CellFunction::Control && f != CellFunction::ControlR)
                    Fail(entry.second, "cell " + std::to_string(number) + " names control cell " +
                                           std::to_string(cell.ControlCellNumber) +
                                           ", which is not a control cell");
                // A control cell records a single target: the lowest-numbered cell naming it,
                // since the map is walked in ascending order.
                if (control->second.first.TargetCellNumber < 0)
                    control->second.first.TargetCellNumber = number;
            }
        }
        // Copying from the ordered map leaves BoundaryCells sorted, with each CellNumber equal to
        // its index, as the exporter requires.
        for (auto& [number, entry] : cells)
            R.BoundaryCells.push_back(entry.first);

        // Each pin's cells: output cells first, then the others.
        std::map<std::string, ScanPinRecord*> pinsByNumber;
        // The pointers stay valid because R.Pins is neither resized nor sorted until FinishPins.
        for (ScanPinRecord& pin : R.Pins)
            pinsByNumber[pin.PinNumber] = &pin;
        // Two passes put output2, output3 and bidir cells ahead of the rest in each pin's list,
        // each group in cell-number order.
        for (int pass = 0; pass < 2; ++pass)
            for (const BoundaryCellRecord& cell : R.BoundaryCells) {
                if (cell.PinNumber.empty()) continue;
                const bool output = cell.Function == CellFunction::Output2 ||
                                    cell.Function == CellFunction::Output3 ||
                                    cell.Function == CellFunction::BiDir;
                // at() finds every number here: a non-empty PinNumber came from FPinsOfPort, and
                // ReadPinMap made a pin record for each of its entries.
                if (output == (pass == 0))
                    pinsByNumber.at(cell.PinNumber)->BoundaryCells.push_back(cell.CellNumber);
            }
    }

    static BitValue Bit(const StringScanner& s, const StringScanner::Item& item, bool allowX,
                        const std::string& what) {
        // Returns for 0 and 1, and for X only when allowed; anything else fails, and Error does
        // not return.
        const std::string v = Upper(item.Text);
        if (v == "0") return BitValue::Bit0;
        if (v == "1") return BitValue::Bit1;
        if (v == "X" && allowX) return BitValue::X;
        s.Error(item, what + " '" + item.Text + "' is not " + (allowX ? "0, 1 or X" : "0 or 1"));
    }

    // The free texts lose only surrounding whitespace; their &-joined pieces are already
    // concatenated in Value.
    void ReadTexts() {
        if (const Attribute* a = Find("COMPONENT_CONFORMANCE"))
            R.ConformanceStatement = Trimmed(a->Value.Text);
        if (const Attribute* a = Find("COMPLIANCE_PATTERNS")) R.CompliancePattern = Trimmed(a->Value.Text);
        if (const Attribute* a = Find("DESIGN_WARNING")) R.DesignWarning = Trimmed(a->Value.Text);
    }

    void FinishPins() {
        // stable_sort keeps pins that compare equal in their port-and-element order.
        std::stable_sort(R.Pins.begin(), R.Pins.end(), [](const ScanPinRecord& a, const ScanPinRecord& b) {
            return ComparePinNumbers(a.PinNumber, b.PinNumber);
        });
    }

    Parser& P;
    EntityRecord& R;
    std::map<std::string, size_t> FPortIndex;          // upper name -> port
    std::vector<std::vector<std::string>> FPinsOfPort; // port -> pin per element
};

} // namespace

// Parse must finish before Reducer runs, because Reducer reads the parser's fields; the filename
// is stored as given.
EntityRecord ParseBsdl(std::string_view text, const std::string& filename) {
    Parser parser(Tokenize(text));
    parser.Parse();
    EntityRecord record;
    record.Filename = filename;
    Reducer(parser, record).Run();
    return record;
}

EntityRecord ImportBsdlFile(const std::string& path) {
    // The largest vendor files are a few megabytes; anything far beyond that
    // is not a BSDL file.
    constexpr std::uintmax_t maxSize = 64u << 20;
    std::error_code ec;
    // A missing path or a directory fails here. The error_code overloads report filesystem errors
    // through ec instead of throwing their own exception type.
    if (!std::filesystem::is_regular_file(path, ec))
        throw BsdlError(0, "cannot read " + path + ": not a file");
    // The size limit keeps a huge file from being read whole into memory.
    if (std::filesystem::file_size(path, ec) > maxSize)
        throw BsdlError(0, path + " is too large for a BSDL file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BsdlError(0, "cannot read " + path);
    std::ostringstream text;
    // The whole file is read at once, bytes as they are; binary mode keeps any \r characters,
    // which the tokenizer skips as blanks.
    text << in.rdbuf();
    if (in.bad()) throw BsdlError(0, "cannot read " + path);
    // Only the part after the last '/' is recorded as the record's filename.
    const size_t slash = path.find_last_of('/');
    return ParseBsdl(text.str(), slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace tvo::tools::bsdl
