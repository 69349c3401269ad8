/*
 * Tests the FPGA option set: reading option definitions from an XML file, filtering options by
 * device family, package, speed grade and tool version, building script and command lines with
 * macro expansion, storing values in a project, and checking entered values. The fixture writes
 * the definition text into a temporary directory and registers two devices on a FakeHost, whose
 * device manager answers the family, package and speed grade lookups that the filters make. Most
 * tests start from Load, which builds a set for one device and tool from that file. The last test
 * covers the comma-text and escape helpers on their own.
 */
#include "flow/FPGAOptions.h"
#include "flow/TextUtil.h"

#include "FakeHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace tvo {
namespace {

using Kind = TFPGAOptionKind;
using test::FakeHost;
using test::TempDir;

// Element and attribute names vary in case (Id and id, Kind and kind), and the tests expect both
// spellings to be read. The unknown element and the option of kind "weird" must not stop loading.
// The "//" after the tail macro is the comment identifier declared at the top.
constexpr const char* Definitions = R"(<?xml version="1.0"?>
<Options>
  <COMMENT>//</COMMENT>
  <command_filename>$o.Value.cmd</command_filename>
  <script pos="head">-intstyle ise</script>
  <script pos="tail">-p $part.Value // the part</script>
  <command pos="head">run</command>
  <unknown_element>ignored</unknown_element>
  <section Id="General">
    <option id="Overwrite"><flag>w</flag><default_value>True</default_value><tooltip>Overwrite</tooltip></option>
    <option id="Output"><kind>string</kind><flag>o</flag><default_value>design.ncd</default_value></option>
    <option id="Effort">
      <Kind>Enum</Kind><flag>ol</flag><values>std, high, "very high"</values><default_value>std</default_value>
      <advanced/><option_if>Overwrite=True</option_if><option_if>Output!=x</option_if>
    </option>
    <option id="Cost"><kind>integer</kind><flag>t</flag><min_value>1</min_value><max_value>100</max_value>
      <default_value>1</default_value></option>
    <option id="Part"><kind>string</kind><flag>part</flag><valueonly/><default_value>xc7k325t</default_value></option>
    <option id="Odd"><kind>weird</kind><flag>z</flag><some_child/></option>
  </section>
  <section id="Fragments">
    <option id="Mode"><kind>enum</kind><flag>mode</flag><values>fast,slow</values><default_value>fast</default_value>
      <script id="fast">-m f</script><script id="slow">-m s</script><script>-always</script>
      <script_default>-m default</script_default>
      <command id="slow">set mode slow</command><command_default>set mode default</command_default>
    </option>
  </section>
  <section Id="Vendor">
    <option id="Pipeline"><kind>real</kind><flag>pipe</flag>
      <defaults>
        <variant><default_value>1.5</default_value><tool_version>13.1</tool_version></variant>
        <variant><default_value>2.5</default_value><tool_version>14.7</tool_version></variant>
        <variant><default_value>3.5</default_value><device_family>Virtex7</device_family></variant>
      </defaults>
    </option>
    <option id="OnlyA"><flag>a</flag><default_value>True</default_value><device_family>!Spartan6</device_family>
      <tool_version>!12.4</tool_version></option>
  </section>
</Options>
)";

class Options : public ::testing::Test {
protected:
    // Host takes the temporary directory as its system folder, which the client reports through
    // GetSystemFolder.
    Options() : Host(Dir.Path()) {
        // Each device entry gives family, base name, package and speed grade, in the order the
        // fake device information object returns them.
        Host.Devices["XC7K325T-2FFG900C"] = {"Virtex7", "xc7k325t", "ffg900", "2"};
        Host.Devices["XC6SLX9-2TQG144C"] = {"Spartan6", "xc6slx9", "tqg144", "2"};
        test::WriteText(Dir / "map.xml", Definitions);
    }
    // A set for the Kintex device and tool 14.7, loaded from the definitions.
    std::unique_ptr<TFPGAOptions> Load(const std::string& tool = "14.7") {
        auto set = std::make_unique<TFPGAOptions>("XC7K325T-2FFG900C", tool);
        set->LoadOptions(Dir / "map.xml");
        return set;
    }
    std::vector<std::string> Lines(const TFPGAOptions& set, bool isCmd,
                                   const std::string& device = "XC7K325T-2FFG900C",
                                   const std::string& tool = "14.7") {
        // The vector already holds an entry, so the expectations also show that GetLines replaces
        // what the vector held.
        std::vector<std::string> lines{"stale"};
        set.GetLines(isCmd, lines, device, tool);
        return lines;
    }

    // Dir is declared before Host, so it is built first; the constructor's Host(Dir.Path())
    // depends on that member order.
    TempDir Dir;
    FakeHost Host;
};

TEST_F(Options, DefinitionFileGivesTheOptions) {
    auto set = Load();
    EXPECT_EQ(set->Comment_Identifier, "//");
    EXPECT_EQ(set->Commands_Filename, "$o.Value.cmd");
    EXPECT_EQ(set->Script_Head, "-intstyle ise");
    EXPECT_EQ(set->Commands_Head, "run");
    // Nine options across three sections: the unknown element adds none, and the odd kind still
    // yields an option.
    ASSERT_EQ(set->GetOptionCount(), 9);

    struct Expect {
        const char* Name;
        Kind K;
        const char* Section;
        const char* Flag;
        const char* Default;
        int Position;
    } expected[] = {
        {"Overwrite", Kind::eFPGAOption_Boolean, "General", "w", "True", 1},
        {"Output", Kind::eFPGAOption_String, "General", "o", "design.ncd", 2},
        {"Effort", Kind::eFPGAOption_Enum, "General", "ol", "std", 3},
        {"Cost", Kind::eFPGAOption_Integer, "General", "t", "1", 4},
        {"Part", Kind::eFPGAOption_String, "General", "part", "xc7k325t", 5},
        {"Odd", Kind::eFPGAOption_String, "General", "z", "", 6},
        {"Mode", Kind::eFPGAOption_Enum, "Fragments", "mode", "fast", 7},
        {"Pipeline", Kind::eFPGAOption_Real, "Vendor", "pipe", "2.5", 8}, // the variant for 14.7
        {"OnlyA", Kind::eFPGAOption_Boolean, "Vendor", "a", "True", 9},
    };
    // Positions count from 1 in file order across sections, while GetOptionAt takes a zero-based
    // index.
    for (int i = 0; i < 9; ++i) {
        const auto* o = set->GetOptionAt(i);
        const auto& e = expected[i];
        EXPECT_EQ(o->Name, e.Name);
        EXPECT_EQ(o->Kind, e.K) << e.Name;
        EXPECT_EQ(o->Section, e.Section) << e.Name;
        EXPECT_EQ(o->Flag, e.Flag) << e.Name;
        EXPECT_EQ(o->DefaultValue, e.Default) << e.Name;
        // After loading, the current value and the temporary value both start at the chosen
        // default.
        EXPECT_EQ(o->GetValue(), e.Default) << e.Name;
        EXPECT_EQ(o->TemporaryValue, e.Default) << e.Name;
        EXPECT_EQ(o->Position, e.Position) << e.Name;
    }
    // Looked up as "effort", so GetOption must match names ignoring case.
    const auto* effort = static_cast<const TFPGAOption_Enum*>(set->GetOption("effort"));
    EXPECT_EQ(effort->DisplayValues, (std::vector<std::string>{"std", "high", "very high"}));
    // GetValues joins the display values back into comma text, and only "very high" needs quotes
    // because of its space.
    EXPECT_EQ(effort->GetValues(), "std,high,\"very high\"");
    EXPECT_TRUE(effort->Advanced);
    EXPECT_EQ(effort->Conditions, (std::vector<std::string>{"Overwrite=True", "Output!=x"}));
    EXPECT_TRUE(set->GetOption("Part")->ValueOnly);
    EXPECT_EQ(set->GetOption("Overwrite")->ToolTip, "Overwrite");
    EXPECT_EQ(set->GetOption("Cost")->GetMinValue(), "1");
    EXPECT_EQ(set->GetOption("Cost")->GetMaxValue(), "100");
    EXPECT_EQ(set->GetOption("Mode")->Scripts.size(), 4u);
    EXPECT_TRUE(set->GetOption("Mode")->HasDefaultScript());
    EXPECT_TRUE(set->GetOption("Mode")->HasDefaultCommand());
    EXPECT_EQ(set->GetOption("OnlyA")->ValidFamilies, (std::vector<std::string>{"!Spartan6"}));
    // Flag lookup also ignores case: "T" finds Cost's flag "t".
    EXPECT_EQ(set->GetValueByFlag("T"), "1");
    EXPECT_EQ(set->GetOption("nothing"), nullptr);

    // Default variants: the first whose filters accept; a later variant keeps
    // the tool filter of the one before it; none accepting leaves it empty.
    EXPECT_EQ(Load("13.1")->GetOption("Pipeline")->DefaultValue, "1.5");
    // Trace for tool 12.4: the 13.1 and 14.7 variants fail, and the Virtex7 variant inherits the
    // 14.7 tool filter, so it fails too and the default stays empty. For 14.7 the second variant
    // is the first to accept, giving "2.5".
    EXPECT_EQ(Load("12.4")->GetOption("Pipeline")->DefaultValue, "");

    // Loading again replaces the set; positions keep counting.
    set->LoadOptions(Dir / "map.xml");
    EXPECT_EQ(set->GetOptionCount(), 9);
    // The first load used positions 1 to 9, so the second load begins at 10.
    EXPECT_EQ(set->GetOptionAt(0)->Position, 10);
}

TEST_F(Options, BadOrMissingFilesLeaveTheSetAsItWas) {
    auto set = Load();
    // A missing file raises nothing; the set keeps its nine options.
    set->LoadOptions(Dir / "missing.xml");
    EXPECT_EQ(set->GetOptionCount(), 9);

    // Not well-formed; an option without an id, with one that the parameter
    // text cannot name, or given twice (ignoring case): options are stored by
    // id, so none of them could keep its value.
    const std::pair<const char*, const char*> bad[] = {
        {"<Options>\n  <section Id=\"A\">\n    <option id=\"x\">\n  </section>\n</Options>\n", "line 4"},
        {"<Options>\n  <section Id=\"A\">\n    <option><flag>a</flag></option>\n  </section>\n</Options>\n",
         "line 3"},
        {"<Options>\n  <section Id=\"A\">\n\n    <option id=\"a|b\"/>\n  </section>\n</Options>\n", "line 4"},
        {"<Options>\n  <section Id=\"A\">\n    <option id=\"x\"/>\n  </section>\n  <section Id=\"B\">\n"
         "    <option id=\"X\"/>\n  </section>\n</Options>\n",
         "line 6"},
    };
    for (const auto& [text, line] : bad) {
        test::WriteText(Dir / "bad.xml", text);
        try {
            set->LoadOptions(Dir / "bad.xml");
            ADD_FAILURE() << "no error for " << text;
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(Dir / "bad.xml"), std::string::npos) << what;
            EXPECT_NE(what.find(line), std::string::npos) << what;
        }
        // The options and Script_Head are unchanged after a failed load, so a new set must be
        // fully read before it replaces the old one.
        EXPECT_EQ(set->GetOptionCount(), 9);
        EXPECT_EQ(set->Script_Head, "-intstyle ise");
    }
}

TEST_F(Options, FragmentOfOneOption) {
    auto set = Load();
    auto* overwrite = set->GetOption("Overwrite");
    auto* output = set->GetOption("Output");
    auto* mode = set->GetOption("Mode");

    // Nothing chosen: a Boolean follows its default, a value option gives nothing.
    EXPECT_EQ(overwrite->GetValueFor(false), "-w");
    // Output has a value but is neither active nor loaded, so it gives no fragment.
    EXPECT_EQ(output->GetValueFor(false), "");
    overwrite->DefaultValue = "False";
    // Only the default changed, and the fragment now disappears: an unchosen Boolean is judged by
    // its default, not by a stored value.
    EXPECT_EQ(overwrite->GetValueFor(false), "");

    // A chosen value gives "-flag value".
    output->TemporaryActive = true;
    // TemporaryActive makes the option count as chosen, so the new value is emitted.
    output->SetValue("top");
    EXPECT_EQ(output->GetValueFor(false), "-o top");
    output->TemporaryUnspecified = true; // back to the default: not chosen
    EXPECT_EQ(output->GetValueFor(false), "");
    output->TemporaryActive = false;
    output->WasLoaded = true; // loaded from the project: chosen
    output->SetValue("");
    // Loaded but with an empty value, the option still gives nothing.
    EXPECT_EQ(output->GetValueFor(false), "");

    // Fragments: the default ones unless chosen, else those for the value
    // and those for any value.
    EXPECT_EQ(mode->GetValueFor(false), "-m default");
    EXPECT_EQ(mode->GetValueFor(true), "set mode default");
    mode->WasLoaded = true;
    mode->SetValue("SLOW");
    // "SLOW" matches the "slow" fragment ignoring case, and the id-less "-always" fragment is
    // appended with no separator.
    EXPECT_EQ(mode->GetValueFor(false), "-m s-always");
    EXPECT_EQ(mode->GetValueFor(true), "set mode slow");
    mode->SetValue("other");
    EXPECT_EQ(mode->GetValueFor(false), "-always");
    // No fragment has the id "other". The script side still has the id-less fragment, while the
    // command side has none and falls back to the default command.
    EXPECT_EQ(mode->GetValueFor(true), "set mode default");
}

TEST_F(Options, FiltersOnDeviceAndTool) {
    TFPGAOptions set("", "");
    // A set with no device or tool, so each case passes both values to Applies explicitly.
    auto* o = set.AddBooleanOption("S", "O", "o", "True", "");
    struct Case {
        std::vector<std::string> Families;
        std::vector<std::string> Tools;
        const char* Device;
        const char* Tool;
        bool Applies;
    } cases[] = {
        {{"!Spartan6"}, {}, "XC7K325T-2FFG900C", "14.7", true},
        {{"!Spartan6"}, {}, "XC6SLX9-2TQG144C", "14.7", false},
        {{"Spartan6", "Virtex7"}, {}, "XC7K325T-2FFG900C", "14.7", true},
        {{"Spartan6", "Virtex6"}, {}, "XC7K325T-2FFG900C", "14.7", false},
        {{"virtex7", "!Spartan6"}, {}, "XC7K325T-2FFG900C", "14.7", true},
        {{"Virtex6", "!Spartan6"}, {}, "XC7K325T-2FFG900C", "14.7", false},
        {{"Virtex6"}, {}, "unknown device", "14.7", true}, // the host knows no such device
        {{}, {"14.7"}, "XC7K325T-2FFG900C", "14.7", true},
        {{}, {"14.7"}, "XC7K325T-2FFG900C", "13.1", false},
        {{}, {"!14.7"}, "XC7K325T-2FFG900C", "14.7", false},
        {{}, {"!14.7"}, "XC7K325T-2FFG900C", "13.1", true},
        {{}, {"!14.7"}, "unknown device", "14.7", false}, // the tool filter holds without device data
    };
    // The cases show that "!" entries exclude a family or tool. Plain entries form a list the
    // value must be in, matched ignoring case. An unknown device skips the family filter, but the
    // tool filter still applies.
    for (const auto& c : cases) {
        o->ValidFamilies = c.Families;
        o->ValidTools = c.Tools;
        EXPECT_EQ(set.Applies(*o, c.Device, c.Tool), c.Applies)
            << FormatCommaText(c.Families) << " / " << FormatCommaText(c.Tools) << " / " << c.Device << " / "
            << c.Tool;
    }
    o->ValidFamilies = {};
    o->ValidPackages = {"ffg900"};
    o->ValidSpeedGrades = {"!2"};
    // The package "ffg900" matches, but the speed grade filter "!2" excludes grade 2, so the
    // option does not apply.
    EXPECT_FALSE(set.Applies(*o, "XC7K325T-2FFG900C", "14.7"));
}

TEST_F(Options, GeneratedLines) {
    auto set = Load();
    // Command line: head, the non-value-only options that apply, tail; the
    // macro in the tail is replaced and its comment cut off.
    EXPECT_EQ(Lines(*set, false),
              (std::vector<std::string>{"-intstyle ise", "-w", "-m default", "-a", "-p xc7k325t"}));
    // The device and tool given to GetLines decide the filters. OnlyA is dropped for Spartan6, and
    // its tool filter would also reject 12.4.
    EXPECT_EQ(Lines(*set, false, "XC6SLX9-2TQG144C", "12.4"),
              (std::vector<std::string>{"-intstyle ise", "-w", "-m default", "-p xc7k325t"}));
    // Command lines have only the head "run" and the Mode default command, since no command tail
    // is defined.
    EXPECT_EQ(Lines(*set, true), (std::vector<std::string>{"run", "set mode default"}));

    // Macros in any letter case, expanded again when a value brings in
    // another macro; comments cut, lines left empty removed, other lines kept
    // as they are.
    TFPGAOptions macros("", "");
    macros.Comment_Identifier = "#";
    // The first line is kept with its spaces, and the second is only a comment, so it is removed.
    // "$A.VALUE" gives A's value "[$b.Value]", which a further pass turns into "[deep]".
    // "$b.4value" gives B's fragment "-b deep". The "# note" and the space before it are cut.
    macros.Script_Head = "  keep  me  \n   # only a comment\nuse $A.VALUE and $b.4value # note\n";
    // A macro naming no option stays as written.
    macros.Script_Tail = "$none.Value";
    macros.AddStringOption("S", "A", "a", "[$b.Value]")->ValueOnly = true;
    auto* b = macros.AddStringOption("S", "B", "b", "deep");
    b->ValueOnly = true;
    // WasLoaded makes B chosen, so its fragment is "-b deep" rather than empty.
    b->WasLoaded = true;
    std::vector<std::string> lines;
    EXPECT_TRUE(macros.GetLines(false, lines, "", ""));
    EXPECT_EQ(lines, (std::vector<std::string>{"  keep  me  ", "use [deep] and -b deep", "$none.Value"}));

    // A macro that feeds itself stops after sixteen passes.
    TFPGAOptions loop("", "");
    loop.Script_Head = "$x.Value";
    loop.AddStringOption("S", "X", "x", "<$x.Value>")->ValueOnly = true;
    EXPECT_TRUE(loop.GetLines(false, lines, "", ""));
    // Each pass wraps the text once more, so after sixteen passes there are sixteen brackets on
    // each side and one unexpanded macro left inside.
    EXPECT_EQ(lines[0], std::string(16, '<') + "$x.Value" + std::string(16, '>'));

    TFPGAOptions empty("", "");
    // With nothing to emit, GetLines returns false and still empties the vector that held the
    // previous result.
    EXPECT_FALSE(empty.GetLines(false, lines, "", ""));
    EXPECT_TRUE(lines.empty());
}

TEST_F(Options, ProjectStorage) {
    IDispatch* project = Host.AddProject("/p/top.PrjFpg");
    auto set = Load();
    auto* output = set->GetOption("Output");
    auto* effort = set->GetOption("Effort");
    output->TemporaryActive = true;
    output->SetValue("top.ncd");
    effort->TemporaryActive = true;
    effort->TemporaryUnspecified = true; // left to the default: removed from the project
    // A value is stored beforehand so the save can be seen removing it.
    Host.Stored("/p/top.PrjFpg", "MapMAP", "Effort") = "high";
    set->AdvancedMode = true;
    set->CustomUser_Cmd = "line one\r\nline #2\ttab";
    set->CustomUser_Scr = "-x";
    // All keys go into the project's option storage under the section "MapMAP".
    set->SaveToProject(project, "MapMAP");
    EXPECT_EQ(Host.Stored("/p/top.PrjFpg", "MapMAP", "Output"), "top.ncd");
    EXPECT_FALSE(Host.IsStored("/p/top.PrjFpg", "MapMAP", "Effort"));
    // Cost was never chosen, so nothing is written for it.
    EXPECT_FALSE(Host.IsStored("/p/top.PrjFpg", "MapMAP", "Cost"));
    EXPECT_EQ(Host.Stored("/p/top.PrjFpg", "MapMAP", "AdvancedOptionsEnabled"), "True");
    // Each escaped character becomes "#" plus two hex digits: CR is #0D, LF is #0A, tab is #09.
    // "#2" becomes "#232" because "#" itself is escaped as #23.
    EXPECT_EQ(Host.Stored("/p/top.PrjFpg", "MapMAP", "CustomOptionsUser_Cmd"),
              "line one#0D#0Aline #232#09tab");

    auto loaded = Load();
    // Set before loading to show that a key missing from the project resets the option to its
    // default.
    loaded->GetOption("Cost")->SetValue("50");
    loaded->LoadFromProject(project, "MapMAP");
    EXPECT_EQ(loaded->GetOption("Output")->GetValue(), "top.ncd");
    EXPECT_TRUE(loaded->GetOption("Output")->WasLoaded);
    EXPECT_EQ(loaded->GetOption("Output")->TemporaryValue, "top.ncd");
    EXPECT_EQ(loaded->GetOption("Cost")->GetValue(), "1"); // not stored: the default
    EXPECT_FALSE(loaded->GetOption("Cost")->WasLoaded);
    EXPECT_TRUE(loaded->AdvancedMode);
    EXPECT_EQ(loaded->CustomUser_Cmd, "line one\r\nline #2\ttab");
    EXPECT_EQ(loaded->CustomUser_Scr, "-x");
    // Index 2 follows the head and "-w", so the loaded Output now counts as chosen.
    EXPECT_EQ(Lines(*loaded, false)[2], "-o top.ncd");

    // Without a project nothing happens.
    loaded->SaveToProject(nullptr, "MapMAP");
    loaded->LoadFromProject(nullptr, "MapMAP");
    EXPECT_EQ(loaded->GetOption("Output")->GetValue(), "top.ncd");
}

TEST_F(Options, BooleanTextsSurviveTheProject) {
    IDispatch* project = Host.AddProject("/p/b.PrjFpg");
    TFPGAOptions set("", "");
    // The texts "No,Yes" replace False and True, so even the default reads back as "No".
    auto* b = set.AddBooleanOption("S", "Compress", "c", "False", "No,Yes");
    EXPECT_EQ(b->GetValue(), "No");
    b->TemporaryActive = true;
    // "True" is stored as its display text "Yes", which is also what the project receives.
    b->SetValue("True");
    EXPECT_EQ(b->GetValue(), "Yes");
    set.SaveToProject(project, "Bitgen");
    EXPECT_EQ(Host.Stored("/p/b.PrjFpg", "Bitgen", "Compress"), "Yes");

    TFPGAOptions again("", "");
    auto* c = again.AddBooleanOption("S", "Compress", "c", "False", "No,Yes");
    again.LoadFromProject(project, "Bitgen");
    EXPECT_EQ(c->GetValue(), "Yes");
    // IsTrue recognises the display text, so the fragment is the bare flag.
    EXPECT_TRUE(c->IsTrue());
    EXPECT_EQ(c->GetValueFor(false), "-c");

    // Replicate and CopyTo keep the value.
    auto copy = c->Replicate();
    EXPECT_EQ(copy->GetValue(), "Yes");
    TFPGAOption_Boolean target("", "", "", "");
    c->CopyTo(target);
    EXPECT_EQ(target.GetValue(), "Yes");
    // CopyTo carries over the display texts as well as the value.
    EXPECT_EQ(target.BooleanValues, (std::vector<std::string>{"No", "Yes"}));
}

TEST_F(Options, ParametersAndValueChecks) {
    auto set = Load();
    // Parameters are "|"-separated name=value pairs, and the unknown name is skipped.
    // GetParameters lists all nine options in position order, after a leading "|".
    set->SetParameters("Output=a.ncd|Cost=7|Unknown=1");
    EXPECT_EQ(set->GetParameters(),
              "|Overwrite=True|Output=a.ncd|Effort=std|Cost=7|Part=xc7k325t|Odd=|Mode=fast|"
              "Pipeline=2.5|OnlyA=True");
    const auto* cost = set->GetOption("Cost");
    const auto* pipeline = set->GetOption("Pipeline");
    const auto* effort = set->GetOption("Effort");
    const auto* overwrite = set->GetOption("Overwrite");
    struct Case {
        const TFPGAOption_Abstract* Option;
        const char* Value;
        bool Valid;
    } cases[] = {
        {cost, "", true},
        {cost, "-12", true},
        {cost, "$7FFFFFFF", true},
        {cost, "2147483647", true},
        {cost, "2147483648", false},
        {cost, "-2147483648", true},
        {cost, "1.5", false},
        {cost, "$", false},
        {cost, "12a", false},
        {pipeline, "", true},
        {pipeline, "-1.5e3", true},
        {pipeline, ".5", true},
        {pipeline, "1,5", false},
        {pipeline, "1e", false},
        {effort, "HIGH", true},
        {effort, "very high", true},
        {effort, "low", false},
        {overwrite, "false", true},
        {overwrite, "yes", false},
        {set->GetOption("Output"), "x y", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Option->CheckValue(c.Value), c.Valid) << c.Option->Name << " " << c.Value;
}

TEST(OptionTexts, CommaTextAndEscapes) {
    struct Case {
        const char* Text;
        std::vector<std::string> Items;
    } cases[] = {
        {"a,b c", {"a", "b", "c"}}, {" \"x, y\" ,z\n", {"x, y", "z"}},      {".PAR,", {".PAR", ""}},
        {"a,,b", {"a", "", "b"}},   {"\"say \"\"hi\"\"\"", {"say \"hi\""}}, {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommaText(c.Text), c.Items) << c.Text;
    const std::vector<std::string> items{"plain", "two words", "q\"uote", "comma,inside"};
    EXPECT_EQ(ParseCommaText(FormatCommaText(items)), items);

    // Each text, including a literal "#", control characters and UTF-8 bytes, must survive
    // escaping and unescaping unchanged.
    for (std::string text : {"", "no escapes", "#", "tab\there", "a\r\nb", "##0D", "caf\xC3\xA9"})
        EXPECT_EQ(UnescapeOptionText(EscapeOptionText(text)), text) << text;
    // "#4 " and "#zz" are not two hex digits and stay as written, "#41" decodes to "A", and a
    // final lone "#" is kept.
    EXPECT_EQ(UnescapeOptionText("#4 #zz #41#"), "#4 #zz A#");
}

} // namespace
} // namespace tvo
