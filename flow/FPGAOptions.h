// The option set of one vendor tool: options defined in a per-tool XML file,
// kept per project in the host's project option storage, and turned into the
// tool's command-line arguments and command file.
//
// Definition file: a document element whose children are (names ignoring
// case) "comment" (the comment marker of generated lines), "command_filename",
// "script"/"command" with pos="head"|"tail" (text around the command-line
// and command-file lines) and "section" Id="..." holding "option" id="..."
// elements. An option's children: kind (string, boolean, integer, enum, real;
// boolean when absent), advanced, valueonly, flag, default_value or defaults
// (text, or variants each with default_value, device_family, tool_version),
// min_value, max_value, values, device_family, device_base_name,
// device_package, device_speedgrade, tool_version (comma texts; an item with
// a leading ! excludes), tooltip, option_if, and script/script_default/
// command/command_default fragments with an id (the value they stand for).
#pragma once

#include "platform/Automation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvo {

enum class TFPGAOptionKind : uint8_t {
    eFPGAOption_String,
    eFPGAOption_Integer,
    eFPGAOption_Boolean,
    eFPGAOption_Enum,
    eFPGAOption_Real,
};

// One text fragment of an option: for value Id (any value when empty), or the
// fragment used when no value was chosen (Default).
struct TFPGAScript {
    TFPGAScript(std::string AId, std::string AValue, bool ADefault)
        : Default(ADefault), Id(std::move(AId)), Value(std::move(AValue)) {}
    bool Default;
    std::string Id;
    std::string Value;
};

class TFPGAOption_Abstract {
public:
    TFPGAOption_Abstract(std::string ASection, std::string AName, std::string AFlag, std::string AValue,
                         TFPGAOptionKind AKind);
    virtual ~TFPGAOption_Abstract() = default;

    // The value in force: committed, edited or (unspecified) the default.
    virtual std::string GetValue() const;
    // A new option of the same kind, section, name and flag with the current
    // value as value and default; the base answers none.
    virtual std::unique_ptr<TFPGAOption_Abstract> Replicate() const;
    virtual void CopyTo(TFPGAOption_Abstract& AOption) const;
    virtual bool CheckValue(const std::string& AValue) const;
    // "Name=value".
    virtual std::string Parameters() const;
    virtual std::string GetMinValue() const { return {}; }
    virtual std::string GetMaxValue() const { return {}; }
    virtual std::string GetValues() const { return {}; }
    // The option's fragment of the command file (IsCmd) or command line.
    virtual std::string GetValueFor(bool IsCmd) const;
    virtual std::string GetDefaultValue() const { return DefaultValue; }

    void SetValue(const std::string& Value);
    void SetDefaultValue(const std::string& AValue) { DefaultValue = AValue; }
    void InsertTool(const std::string& AValue) { ValidTools.push_back(AValue); }
    bool HasDefaultScript() const;
    bool HasDefaultCommand() const;
    // The user chose the value (loaded from the project, or edited and not
    // left unspecified).
    bool IsExplicit() const;

    std::vector<std::string> ValidFamilies;
    std::vector<std::string> ValidBaseDevices;
    std::vector<std::string> ValidPackages;
    std::vector<std::string> ValidSpeedGrades;
    std::vector<std::string> ValidTools; // compared ignoring case
    std::string DefaultValue;
    std::string Section;
    std::string Name;
    std::string Flag;
    TFPGAOptionKind Kind;
    int32_t Position = -1;
    std::string ToolTip;
    bool WasLoaded = false;
    bool Advanced = false;
    bool ValueOnly = false;
    bool Enabled = false;
    void* Data = nullptr; // the dialog row showing the option (not owned)
    std::string TemporaryValue;
    bool TemporaryActive = false;
    bool TemporaryUnspecified = false;
    std::vector<std::string> Conditions; // "name=value" or "name!=value"
    std::vector<TFPGAScript> Scripts;    // command-line fragments
    std::vector<TFPGAScript> Commands;   // command-file fragments

protected:
    std::string FValue;
};

class TFPGAOption_Boolean : public TFPGAOption_Abstract {
public:
    TFPGAOption_Boolean(std::string ASection, std::string AName, std::string AFlag, std::string AValue);
    // With two or more BooleanValues the value reads as their first (false)
    // or second (true) item.
    std::string GetValue() const override;
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
    void CopyTo(TFPGAOption_Abstract& AOption) const override;
    bool CheckValue(const std::string& AValue) const override;
    std::string GetValues() const override;
    void SetValues(const std::string& AStr);
    bool IsTrue() const;
    // Whether a text stands for true: "True", or the second BooleanValues item.
    bool IsTrueText(const std::string& AText) const;

    std::vector<std::string> BooleanValues; // the texts for false and true
};

class TFPGAOption_String : public TFPGAOption_Abstract {
public:
    TFPGAOption_String(std::string ASection, std::string AName, std::string AFlag, std::string AValue,
                       TFPGAOptionKind AKind = TFPGAOptionKind::eFPGAOption_String);
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
};

class TFPGAOption_Enum : public TFPGAOption_String {
public:
    TFPGAOption_Enum(std::string ASection, std::string AName, std::string AFlag, std::string AValue);
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
    void CopyTo(TFPGAOption_Abstract& AOption) const override;
    bool CheckValue(const std::string& AValue) const override;
    std::string GetValues() const override;
    void SetValues(const std::string& AStr);

    std::vector<std::string> DisplayValues; // the allowed values, compared ignoring case
};

class TFPGAOption_AbstractNumber : public TFPGAOption_Abstract {
public:
    using TFPGAOption_Abstract::TFPGAOption_Abstract;
    void CopyTo(TFPGAOption_Abstract& AOption) const override;
    std::string GetMinValue() const override { return MinValue; }
    std::string GetMaxValue() const override { return MaxValue; }

    std::string MinValue = "0";
    std::string MaxValue = "0";
};

class TFPGAOption_Integer : public TFPGAOption_AbstractNumber {
public:
    TFPGAOption_Integer(std::string ASection, std::string AName, std::string AFlag, std::string AValue);
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
    // A 32-bit integer: optional sign, then decimal digits or $ and
    // hexadecimal digits; empty text is accepted.
    bool CheckValue(const std::string& AValue) const override;
    void SetMinValue(int32_t AValue) { MinValue = std::to_string(AValue); }
    void SetMaxValue(int32_t AValue) { MaxValue = std::to_string(AValue); }
};

class TFPGAOption_Real : public TFPGAOption_AbstractNumber {
public:
    TFPGAOption_Real(std::string ASection, std::string AName, std::string AFlag, std::string AValue);
    std::unique_ptr<TFPGAOption_Abstract> Replicate() const override;
    // A number with a point as decimal separator and an optional exponent;
    // empty text is accepted.
    bool CheckValue(const std::string& AValue) const override;
};

// Text kept in the project's option storage: every character below 32 and
// every # written as # and two upper-case hexadecimal digits.
std::string EscapeOptionText(const std::string& text);
std::string UnescapeOptionText(const std::string& text);

class TFPGAOptions {
public:
    TFPGAOptions(std::string ADevice, std::string ATool);
    virtual ~TFPGAOptions();
    TFPGAOptions(const TFPGAOptions&) = delete;
    TFPGAOptions& operator=(const TFPGAOptions&) = delete;

    // Sets the value of every option named in a parameter text
    // ("name=value|name=value").
    virtual void SetParameters(const std::string& Parameters);
    // "|name=value" for every option, in order.
    virtual std::string GetParameters() const;
    virtual TFPGAOption_Abstract* AddOption(std::unique_ptr<TFPGAOption_Abstract> AOption);
    virtual void SaveToProject(IDispatch* AProject, const std::string& ASection);
    virtual void LoadFromProject(IDispatch* AProject, const std::string& ASection);
    virtual TFPGAOption_Boolean* AddBooleanOption(const std::string& ASection, const std::string& AName,
                                                  const std::string& AFlag, const std::string& AValue,
                                                  const std::string& AValues);
    virtual TFPGAOption_String* AddStringOption(const std::string& ASection, const std::string& AName,
                                                const std::string& AFlag, const std::string& AValue);
    virtual TFPGAOption_Enum* AddEnumOption(const std::string& ASection, const std::string& AName,
                                            const std::string& AFlag, const std::string& AValue,
                                            const std::string& AValues);
    virtual TFPGAOption_Integer* AddIntegerOption(const std::string& ASection, const std::string& AName,
                                                  const std::string& AFlag, const std::string& AValue,
                                                  const std::string& AMinValue, const std::string& aMaxValue);
    virtual TFPGAOption_Real* AddRealOption(const std::string& ASection, const std::string& AName,
                                            const std::string& AFlag, const std::string& AValue,
                                            const std::string& AMinValue, const std::string& aMaxValue);

    // Replaces the set with the definitions of a file. A missing file changes
    // nothing; a file that cannot be read or is not well-formed XML raises an
    // error naming the file (and the line) and leaves the set as it was.
    void LoadOptions(const std::string& AFileName);
    // Frees every option and empties the texts; positions keep counting on.
    void ClearOptions();
    int32_t GetOptionCount() const { return static_cast<int32_t>(FList.size()); }
    TFPGAOption_Abstract* GetOptionAt(int32_t AIndex) const;
    TFPGAOption_Abstract* GetOption(const std::string& AName) const;
    std::string GetValueByFlag(const std::string& AFlag) const;
    void SetDefaults();
    // The command file (IsCmd) or command-line lines for a device and tool
    // version; true when at least one line results.
    bool GetLines(bool IsCmd, std::vector<std::string>& Strings, const std::string& ADevice,
                  const std::string& ATool) const;
    // Whether an option's filters accept a device and a tool version.
    bool Applies(const TFPGAOption_Abstract& AOption, const std::string& ADevice,
                 const std::string& ATool) const;

    const std::string& Device() const { return FDevice; }
    const std::string& Tool() const { return FTool; }

    std::string Script_Head;
    std::string Script_Tail;
    std::string Commands_Head;
    std::string Commands_Tail;
    std::string Comment_Identifier;
    std::string Commands_Filename;
    std::string CustomUser_Cmd;
    std::string CustomUser_Scr;
    bool Sorted = true;
    bool AdvancedMode = false;

private:
    std::vector<std::unique_ptr<TFPGAOption_Abstract>> FList;
    int32_t FSortNumber = 1;
    std::string FDevice;
    std::string FTool;
};

} // namespace tvo
