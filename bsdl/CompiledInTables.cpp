/*
 * Turns one compiled-in parameter table into a fully linked TBSDLEntity. A TBuild object makes the
 * passes in a fixed order: it copies entity values, creates cells, creates pins with their
 * mappings, resolves the TAP pins, links cells to pins and to other cells, then creates opcodes
 * and register associations. Objects are cross-referenced by upper-cased keys. Any inconsistent
 * record throws std::runtime_error naming the table, and the partly built entity is freed as the
 * exception unwinds. The free functions find a table by file name and build it.
 */
#include "bsdl/CompiledInTables.h"

#include "bsdl/BSDLEntity.h"
#include "catalogue/CompiledInEntity.h"

#include <cctype>
#include <stdexcept>
#include <unordered_map>

namespace tvo {

namespace {

// Pin numbers and instruction names are looked up ignoring case.
std::string Key(const char* text) {
    // A null text becomes "", and each character is upper-cased through unsigned char so that
    // negative chars stay valid for toupper. For example, "a5" and "A5" both become "A5".
    std::string key(text ? text : "");
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

[[noreturn]] void Fault(const TBSDLParameters& P, const std::string& message) {
    // Every message starts with the table's Name, so a failure identifies which compiled-in table
    // is inconsistent.
    throw std::runtime_error(std::string("boundary-scan table ") + P.Name + ": " + message);
}

// The objects built so far, by the keys the records use to refer to them.
// They serve one build only.
class TBuild {
public:
    explicit TBuild(const TBSDLParameters& AParameters) : P(AParameters) {}

    std::unique_ptr<TBSDLEntity> Run() {
        // The entity is held by a unique_ptr until it is returned, so a Fault in any pass frees
        // every object built so far.
        auto entity = std::make_unique<TBSDLEntity>();
        E = entity.get();
        CopyEntityValues();
        // Cells come before pins because pins look up their cells by number. Pins come before the
        // TAP lookups and LinkCells because both read FScanPins. Linking is a separate pass
        // because a control or target cell may come later in the list.
        BuildCells();
        BuildPins();
        E->TAP_TDI = PinAt(P.PinNumber_TDI);
        E->TAP_TDO = PinAt(P.PinNumber_TDO);
        E->TAP_TMS = PinAt(P.PinNumber_TMS);
        E->TAP_TCK = PinAt(P.PinNumber_TCK);
        E->TAP_TRST = PinAt(P.PinNumber_TRST);
        LinkCells();
        BuildInstructions();
        return entity;
    }

private:
    void CopyEntityValues() {
        E->Name = P.Name;
        E->BoundaryLength = P.BoundaryLength;
        E->ScanClockMaxSpeed = P.ScanClockMaxSpeed;
        E->ScanClockHaltMode = P.ScanClockHaltMode;
        E->ConformanceStatement = P.ConformanceStatement;
        E->CompliancePattern = P.CompliancePattern;
        E->Filename = P.Filename;
        E->Instruction_SAMPLE = P.Instruction_SAMPLE;
        E->PinsSource = P.PinsSource;
        E->CellsSource = P.CellsSource;
        // IdCode, InstructionLength and the other instruction codes keep
        // their initial values: the driver answers them itself.
    }

    void BuildCells() {
        E->BoundaryCells.reserve(P.BoundaryCells.size());
        for (const TBoundaryCellParameters& record : P.BoundaryCells) {
            // Records must be listed by consecutive cell numbers from 0. Records numbered 0, 1, 3
            // fail at the third with "cell 3 stands at position 2".
            if (record.CellNumber != static_cast<int32_t>(E->BoundaryCells.size()))
                Fault(P, "cell " + std::to_string(record.CellNumber) + " stands at position " +
                             std::to_string(E->BoundaryCells.size()));
            TBoundaryCell* cell = E->New<TBoundaryCell>();
            cell->SetCellNumber(record.CellNumber);
            cell->SetCellKind(record.CellKind);
            cell->SetPortId(record.PortId);
            cell->SetCellFunction(record.CellFunction);
            cell->SetSafeBit(record.SafeBit);
            cell->SetControlCellNumber(record.ControlCellNumber);
            cell->SetDisableValue(record.DisableValue);
            cell->SetDisableResult(record.DisableResult);
            E->AddBoundaryCell(cell);
        }
    }

    TBoundaryCell* CellAt(int32_t number) const {
        if (number < 0 || static_cast<size_t>(number) >= E->BoundaryCells.size())
            Fault(P, "cell number " + std::to_string(number) + " names no cell");
        return E->BoundaryCells[static_cast<size_t>(number)];
    }

    void BuildPins() {
        E->Pins.reserve(P.Pins.size());
        FScanPins.reserve(P.Pins.size());
        for (const TScanPinParameters& record : P.Pins) {
            TScanPin* pin = E->New<TScanPin>();
            pin->SetDirection(record.Direction);
            pin->SetPinName(record.PinName);
            pin->SetPinNumber(record.PinNumber);
            pin->SetKind(record.Kind);
            // The mapping belongs to its pin; the entity's PinMappings list
            // stays empty.
            TPinMapping* mapping = E->New<TPinMapping>();
            mapping->SetPinName(record.PinName);
            mapping->SetPinNumber(record.PinNumber);
            mapping->SetScanPin(pin);
            pin->SetPinMapping(mapping);
            // Each pin record may list 0 to 2 cells; any other count throws before the cell array
            // is read.
            if (record.BoundaryCellCount < 0 || record.BoundaryCellCount > 2)
                Fault(P, std::string("pin ") + record.PinNumber + " lists " +
                             std::to_string(record.BoundaryCellCount) + " cells");
            for (int32_t i = 0; i < record.BoundaryCellCount; ++i)
                pin->AddBoundaryCell(CellAt(record.BoundaryCells[i]));
            // The pin number is keyed in upper case, so "a5" and "A5" count as the same pin and
            // the second one throws.
            if (!FScanPins.emplace(Key(record.PinNumber), pin).second)
                Fault(P, std::string("pin ") + record.PinNumber + " is listed twice");
            E->AddPin(pin);
        }
    }

    // The pin of a package pin number; none for "" or a number without a pin.
    TScanPin* PinAt(const char* number) const {
        // A null number is looked up as "" and a number with no pin gives null, leaving that TAP
        // pin or cell pin unset.
        const auto it = FScanPins.find(Key(number));
        return it == FScanPins.end() ? nullptr : it->second;
    }

    void LinkCells() {
        for (size_t i = 0; i < P.BoundaryCells.size(); ++i) {
            const TBoundaryCellParameters& record = P.BoundaryCells[i];
            TBoundaryCell* cell = E->BoundaryCells[i];
            cell->SetPin(PinAt(record.PinNumber));
            // -1 means no link. Any other number must name an existing cell or the build throws.
            if (record.ControlCellNumber != -1) cell->SetControlCell(CellAt(record.ControlCellNumber));
            if (record.TargetCellNumber != -1) cell->SetTargetCell(CellAt(record.TargetCellNumber));
        }
    }

    void BuildInstructions() {
        // Without an instruction set, the entity gets neither opcodes nor register associations.
        if (!P.InstructionSet) return;
        std::unordered_map<std::string, TInstructionOpCode*> opCodes;
        for (const TOpCodeParameters& record : P.InstructionSet->OpCodes) {
            TInstructionOpCode* opCode = E->New<TInstructionOpCode>();
            opCode->SetInstructionName(record.InstructionName);
            opCode->SetOpCodePattern(record.OpCodePattern);
            // If two opcodes share a name ignoring case, both enter the entity's list but only the
            // first is found by registers.
            opCodes.emplace(Key(record.InstructionName), opCode);
            E->AddInstructionOpCode(opCode);
        }
        for (const TRegisterAssociationParameters& record : P.InstructionSet->RegisterAssociations) {
            TRegisterAssociation* association = E->New<TRegisterAssociation>();
            association->SetRegisterName(record.RegisterName);
            association->SetRegisterLength(record.RegisterLength);
            // Each register record may name 0 to 5 instructions.
            if (record.OpCodeCount < 0 || record.OpCodeCount > 5)
                Fault(P, std::string("register ") + record.RegisterName + " lists " +
                             std::to_string(record.OpCodeCount) + " instructions");
            for (int32_t i = 0; i < record.OpCodeCount; ++i) {
                // Names are matched ignoring case, so a register naming "bypass" finds the opcode
                // "BYPASS".
                const auto it = opCodes.find(Key(record.OpCodes[i]));
                if (it == opCodes.end())
                    Fault(P, std::string("register ") + record.RegisterName + " names instruction " +
                                 record.OpCodes[i] + ", which the entity does not have");
                association->AddOpCode(it->second);
            }
            E->AddRegisterAssociation(association);
        }
    }

    const TBSDLParameters& P;
    TBSDLEntity* E = nullptr;
    std::unordered_map<std::string, TScanPin*> FScanPins; // upper-case pin number -> pin
};

} // namespace

int32_t FindBSDLIndex(const std::string& AFileName) {
    // This is a linear search that compares file names ignoring case and returns the first
    // matching table, or -1 if none matches.
    const std::string key = Key(AFileName.c_str());
    for (size_t i = 0; i < generated::CompiledInBSDL.size(); ++i)
        if (Key(generated::CompiledInBSDL[i]->Filename) == key) return static_cast<int32_t>(i);
    return -1;
}

std::unique_ptr<TBSDLEntity> BuildBSDLEntity(int32_t AIndex) {
    // The index is range-checked here so that callers get std::out_of_range rather than an invalid
    // table pointer.
    if (AIndex < 0 || static_cast<size_t>(AIndex) >= generated::CompiledInBSDL.size())
        throw std::out_of_range("no compiled-in boundary-scan table " + std::to_string(AIndex));
    return BuildBSDLEntity(*generated::CompiledInBSDL[static_cast<size_t>(AIndex)]);
}

std::unique_ptr<TBSDLEntity> BuildBSDLEntity(const TBSDLParameters& AParameters) {
    return TBuild(AParameters).Run();
}

std::unique_ptr<TBSDLEntity> BuildCompiledInEntity(const std::string& bsdlName) {
    const int32_t index = FindBSDLIndex(bsdlName);
    // An unknown name gives null instead of throwing, while an inconsistent table still throws
    // from the build.
    return index < 0 ? nullptr : BuildBSDLEntity(index);
}

} // namespace tvo
