/*
 * Parses a design-document ini file into a DesignDocument through IniReader, which hands each key
 * line to Take together with its section header. Take picks the port, component or net handler by
 * the header's prefix. Each handler finds or creates the object the section names, and uses
 * whether the section just changed to reject a name given twice. Malformed numbers, flags, keys
 * and sections are reported through Fail, whose result the handlers return. After the whole file
 * is read, each port without a Net key gets its own name as its net.
 */
#include "refhost/design/DesignDocument.h"

#include "platform/Dispatch.h"
#include "platform/Files.h"
#include "refhost/flow/IniReader.h"

#include <charconv>

namespace tvo::refhost {

namespace {

// Strips only spaces and tabs from both ends; other whitespace stays.
std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return std::string(text);
}

bool StartsWithText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

struct Reader : IniReader {
    DesignDocument Document;
    std::string Section; // the section the last line belonged to

    // std::from_chars must consume the whole trimmed text. "12 " passes as 12, while "12x", "+5",
    // an empty value and a number too large for int all fail.
    bool Number(const char* key, const char* value, int& result) {
        const std::string text = Trim(value);
        const char* end = text.data() + text.size();
        const auto [ptr, error] = std::from_chars(text.data(), end, result);
        if (text.empty() || error != std::errc() || ptr != end)
            return Fail(std::string(key) + " is not a number: '" + value + "'");
        return true;
    }

    // Case is ignored for the words only: "TRUE" and "1" give true, while "yes" fails.
    bool Flag(const char* key, const char* value, bool& result) {
        const std::string text = Trim(value);
        if (SameText(text, "true") || text == "1")
            result = true;
        else if (SameText(text, "false") || text == "0")
            result = false;
        else
            return Fail(std::string(key) + " is true or false, not '" + value + "'");
        return true;
    }

    // The object a section names, made on its first line.
    template <class T>
    T* Object(std::vector<T>& list, const std::string& name, const char* kind, bool firstLine) {
        // Names match ignoring case. An existing object is an error only when this line opened a
        // new section, because the later lines of the same section must reach the same object.
        for (T& item : list)
            if (SameText(item.Name, name)) {
                if (firstLine) {
                    Fail(std::string(kind) + " " + name + " is given twice");
                    return nullptr;
                }
                return &item;
            }
        list.push_back(T{});
        list.back().Name = name;
        return &list.back();
    }

    bool Take(const char* section, const char* key, const char* value) override {
        const std::string_view s(section);
        // firstLine is true when the section text differs from the previous line's. This is how a
        // repeated section such as [Port A] after [Port B] is told apart from a continuing one.
        const bool firstLine = Section != s;
        Section = section;
        // Prefixes ignore case and include the space; the rest, trimmed, is the object's name.
        if (StartsWithText(s, "Port ")) return TakePort(Trim(s.substr(5)), key, value, firstLine);
        if (StartsWithText(s, "Component ")) return TakeComponent(Trim(s.substr(10)), key, value, firstLine);
        if (StartsWithText(s, "Net ")) return TakeNet(Trim(s.substr(4)), key, value, firstLine);
        return Fail(std::string("unknown section [") + section + "]");
    }

    bool TakePort(const std::string& name, const char* key, const char* value, bool firstLine) {
        if (name.empty()) return Fail("a port needs a name");
        DesignPort* port = Object(Document.Ports, name, "port", firstLine);
        if (!port) return false;
        if (SameText(key, "Net"))
            port->NetName = Trim(value);
        else if (SameText(key, "Direction"))
            port->Direction = Trim(value);
        else if (SameText(key, "Width")) {
            if (!Number(key, value, port->Width)) return false;
            if (port->Width < 1 || port->Width > 1024) return Fail("a port is 1 to 1024 bits wide");
        } else if (SameText(key, "First"))
            return Number(key, value, port->First);
        else if (SameText(key, "Upward"))
            return Flag(key, value, port->Upward);
        else
            port->Parameters.push_back({key, value});
        return true;
    }

    bool TakeComponent(const std::string& name, const char* key, const char* value, bool firstLine) {
        if (name.empty()) return Fail("a component needs a designator");
        DesignComponent* component = nullptr;
        // Components are matched by designator, ignoring case, and follow the same first-line rule
        // as Object.
        for (DesignComponent& c : Document.Components)
            if (SameText(c.Designator, name)) component = &c;
        if (component && firstLine) return Fail("component " + name + " is given twice");
        if (!component) {
            Document.Components.push_back({});
            component = &Document.Components.back();
            component->Designator = name;
        }
        if (SameText(key, "LibraryReference"))
            component->LibraryReference = Trim(value);
        else if (SameText(key, "FPGAProject"))
            component->LinkedFPGAProject = NativePath(Trim(value));
        else if (StartsWithText(key, "Pin.") && std::string_view(key).size() > 4) {
            DesignPin pin;
            pin.Designator = std::string(key + 4);
            const std::string text(value);
            // Example: "LED_B" gives net LED_B and a pin name equal to the designator, and "GND,
            // GND" gives net GND and name GND. A value with nothing before the comma names no net
            // and fails.
            const size_t comma = text.find(',');
            pin.NetName = Trim(text.substr(0, comma));
            pin.Name = comma == std::string::npos ? pin.Designator : Trim(text.substr(comma + 1));
            if (pin.NetName.empty()) return Fail("pin " + pin.Designator + " names no net");
            // A pin designator may appear only once per component, ignoring case.
            for (const DesignPin& other : component->Pins)
                if (SameText(other.Designator, pin.Designator))
                    return Fail("pin " + pin.Designator + " is given twice");
            component->Pins.push_back(std::move(pin));
        } else
            return Fail(std::string("unknown key ") + key + " of a component");
        return true;
    }

    bool TakeNet(const std::string& name, const char* key, const char* value, bool firstLine) {
        if (name.empty()) return Fail("a net needs a name");
        DesignNetDeclaration* net = Object(Document.Nets, name, "net", firstLine);
        if (!net) return false;
        if (SameText(key, "Wires")) {
            if (!Number(key, value, net->Wires)) return false;
            // Wires must be 0..1000; the default -1, when left in place, stands for the document's
            // default count. BusIndex takes any int.
            if (net->Wires < 0 || net->Wires > 1000) return Fail("a net has 0 to 1000 wires");
        } else if (SameText(key, "Bus"))
            net->Bus = Trim(value);
        else if (SameText(key, "BusIndex"))
            return Number(key, value, net->BusIndex);
        else
            return Fail(std::string("unknown key ") + key + " of a net");
        return true;
    }
};

} // namespace

std::string DesignPort::MemberNetName(int i) const {
    // Example: for NetName D with First 7 counting down, bit 0 gives "D(7)" and bit 3 gives
    // "D(4)". Counting up from 0, bit 2 gives "D(2)".
    const int bit = Upward ? First + i : First - i;
    return NetName + "(" + std::to_string(bit) + ")";
}

DesignDocument ReadDesignDocument(const std::string& path) {
    Reader reader;
    reader.Document.Path = path;
    // The extension test ignores case, so ".pcbdoc" also marks a PCB.
    reader.Document.IsPCB = SameText(ExtractFileExt(path), ".PcbDoc");
    reader.Read(path, "design document");
    // This runs after reading, so a port's Net key may come on any line of its section, or not at
    // all.
    for (DesignPort& port : reader.Document.Ports)
        if (port.NetName.empty()) port.NetName = port.Name;
    return std::move(reader.Document);
}

} // namespace tvo::refhost
