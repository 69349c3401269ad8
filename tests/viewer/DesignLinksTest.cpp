// The pins panel's links into the designs: ports of the FPGA project's
// top-level schematic (single pins and buses), the board component's nets on
// the board schematic and PCB, and the notifications that clear and rebuild
// the links.
#include "PinsTestSupport.h"

#include <algorithm>

namespace tvo::test {
namespace {

const char* const FpgaManifest = "[Project]\nName = fpga\nDocument = top.SchDoc\n";

struct DesignLinks : PanelOnHost {
    void SetUp() override {
        services.SetFamilyParameter("Virtex7", "WM_DefaultIOStandard", "LVCMOS25");
        std::vector<TestPin> pins;
        for (const char* number : {"A1", "A2", "A3", "A4", "C1", "C2", "C3", "C4", "C5"})
            pins.push_back({number, std::string("IO_") + number});
        pins.push_back({"B1", "VCCO_14", TScanPinKind::eScanPinKind_Power});
        pins.push_back({"G1", "GND", TScanPinKind::eScanPinKind_Ground});
        Create(pins);
    }
    // Links the FPGA project with this top-level schematic.
    void LinkFpga(const std::string& top) {
        panel->SetProjectDetails(Project("fpga", FpgaManifest, {{"top.SchDoc", top}}), "Board1");
    }
    TScanPinLink& Pin(const char* number) const { return *panel->FindPin(number); }
    static std::vector<std::string> LinkTexts(const TScanPinLink& pin) {
        std::vector<std::string> texts;
        for (const auto& link : pin.NetLinks)
            texts.push_back((link->NetLinkKind == TNetLinkKind::eNetLink_Bus ? "bus " : "wire ") +
                            CallDispatch(link->TargetNet, dispid::NetItem::GetName).ToString() + " " +
                            std::to_string(link->BitIndex));
        return texts;
    }
};

TEST_F(DesignLinks, BusPorts) {
    LinkFpga("[Port D]\nWidth = 4\nFirst = 7\nDirection = Output\nFPGA_PINNUM = A1,A2,A3,A4\n"
             "FPGA_IOSTANDARD = LVDS, LVCMOS18, LVCMOS25, LVCMOS33\nFPGA_SLEW = FAST\n"
             "[Port E]\nWidth = 4\nFirst = 0\nUpward = true\nFPGA_PINNUM = C1,C2,C3\n"
             "[Port S]\nFPGA_PINNUM = C4\n");
    // Counting down from 7: A1 is bit 7 ... A4 bit 4, each on its member net.
    const char* const numbers[] = {"A1", "A2", "A3", "A4"};
    for (int i = 0; i < 4; ++i) {
        const TScanPinLink& pin = Pin(numbers[i]);
        const std::string bit = std::to_string(7 - i);
        EXPECT_EQ(pin.NetName_FPGA, "D(" + bit + ")");
        EXPECT_EQ(LinkTexts(pin), (std::vector<std::string>{"bus D(" + bit + ") " + bit}));
        EXPECT_TRUE(pin.NetLinks.front()->FPGAProject_Port);
        EXPECT_EQ(pin.PortDirection, "Output");
        EXPECT_EQ(panel->FindPinByPortName("d(" + bit + ")"), &pin);
    }
    // A list entry per bit spreads over the bits; a single value goes to the
    // last pin linked.
    EXPECT_EQ(Pin("A1").IOStandard, "LVDS");
    EXPECT_EQ(Pin("A4").IOStandard, "LVCMOS33");
    EXPECT_EQ(Pin("A4").SlewRate, "FAST");
    EXPECT_EQ(Pin("A1").SlewRate, "");
    EXPECT_EQ(Cell("A2", "PinColumn_PortName"), "D(6)");
    // Three entries for four bits: the whole value names one pin, which is none.
    for (const char* number : {"C1", "C2", "C3"})
        EXPECT_EQ(Pin(number).NetName_FPGA, "") << number;
    // The family's default I/O standard for a port that names none.
    EXPECT_EQ(Pin("C4").IOStandard, "LVCMOS25");
    EXPECT_EQ(panel->PinList->Bands()[2].Caption, "To Project: fpga");
}

TEST_F(DesignLinks, PinParameterNames) {
    LinkFpga("[Port P1]\nFPGA_PINNUM = C1\n[Port P2]\nPINNUM = C2\n[Port P3]\npinnum = C3\n"
             "[Port P4]\nFpga_PinNum = C4\n[Port P5]\nPIN = C5\n"
             "[Port PWR]\nPINNUM = B1\n[Port GROUND]\nPINNUM = G1\n[Port NONE]\nPINNUM = Z99\n");
    EXPECT_EQ(Pin("C1").NetName_FPGA, "P1");
    EXPECT_EQ(Pin("C2").NetName_FPGA, "P2");
    EXPECT_EQ(Pin("C3").NetName_FPGA, "P3");
    EXPECT_EQ(Pin("C4").NetName_FPGA, "P4");
    EXPECT_EQ(Pin("C5").NetName_FPGA, "") << "not a pin parameter";
    EXPECT_EQ(LinkTexts(Pin("C2")), (std::vector<std::string>{"wire P2 -1"}));
    EXPECT_EQ(Pin("B1").NetName_FPGA, "") << "power pins are never linked";
    EXPECT_TRUE(Pin("G1").NetLinks.empty());
}

TEST_F(DesignLinks, BoardNets) {
    LinkFpga("[Port LED]\nFPGA_PINNUM = A1\n");
    const std::string parts =
        "[Component U1]\nLibraryReference = XC7VX330T-1FFG1157C\n"
        "Pin.A1 = SIG\nPin.A2 = PWR_ONLY, VCC\nPin.A3 = D3_NET\nPin.A4 = LONELY\nPin.B1 = VCC_NET\n"
        "[Component R1]\nLibraryReference = RES\nPin.1 = SIG\nPin.2 = PWR_ONLY, GND\n"
        "Pin.3 = VCC_NET\n";
    Project("board", "[Project]\nKind = PCB\nDocument = board.SchDoc\nDocument = board.PcbDoc\n",
            {{"board.SchDoc",
              parts + "[Port DBUS]\nWidth = 8\nFirst = 7\n[Net D3_NET]\nBus = DBUS\nBusIndex = 3\n"},
             {"board.PcbDoc", parts}});
    panel->Button_RebuildLinks->Click();
    ASSERT_TRUE(panel->ComboBox_PCBComponent->Perform("select", "project.ini / U1"));
    ASSERT_TRUE(panel->BoardLevel_SCHComponent && panel->BoardLevel_PCBComponent);

    // A1: the FPGA port, the board schematic's net and the PCB's net.
    EXPECT_EQ(LinkTexts(Pin("A1")), (std::vector<std::string>{"wire LED -1", "wire SIG -1", "wire SIG -1"}));
    EXPECT_EQ(Pin("A1").NetName_PCB, "SIG");
    // A net of supply pins only is not linked on a schematic; on the PCB it
    // joins two pads and is.
    EXPECT_EQ(LinkTexts(Pin("A2")), (std::vector<std::string>{"wire PWR_ONLY -1"}));
    // A wire on bit 3 of a bus: its bus too, at bit 3.
    EXPECT_EQ(LinkTexts(Pin("A3")), (std::vector<std::string>{"wire D3_NET -1", "bus DBUS 3"}));
    // A PCB net with a single pad is not linked (on the schematic it is); the
    // net's name is kept.
    EXPECT_EQ(LinkTexts(Pin("A4")), (std::vector<std::string>{"wire LONELY -1"}));
    EXPECT_EQ(Pin("A4").NetName_PCB, "LONELY");
    EXPECT_TRUE(Pin("B1").NetLinks.empty()) << "power pins are never linked";
    EXPECT_EQ(panel->Documents().size(), 3u);

    // The bus shows its bits in hexadecimal; the wire's own plain value
    // never lands on the bus.
    const std::string schematic = DocumentPath("board", "board.SchDoc");
    design.SetLiveText(schematic, "DBUS", 0, "0x0010");
    jtag->Levels["A3"] = 1;
    panel->Button_Update->Click();
    EXPECT_EQ(Texts("board", "board.SchDoc", "D3_NET"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(design.LiveTexts(schematic, "DBUS").back(), "0018");
}

TEST_F(DesignLinks, BusBitsOnTheBusDisplay) {
    LinkFpga("[Port E]\nWidth = 4\nFirst = 0\nUpward = true\nFPGA_PINNUM = A1,A2,A3,A4\n");
    const std::string top = DocumentPath("fpga", "top.SchDoc");
    panel->Button_Update->Click(); // every pin 0
    const struct {
        const char* before;
        int a1;
        const char* after;
    } steps[] = {{"0x000A", 1, "000B"}, {nullptr, 0, "000A"}, {"", 1, "0001"}, {"zz", 0, "0000"}};
    for (const auto& step : steps) {
        if (step.before) design.SetLiveText(top, "E", 0, step.before);
        jtag->Levels["A1"] = step.a1;
        panel->Button_Update->Click();
        EXPECT_EQ(design.LiveTexts(top, "E").back(), step.after) << (step.before ? step.before : "-");
    }
    // The member net of bit 0 shows its own bit, now clear.
    EXPECT_EQ(design.LiveTexts(top, "E(0)").back(), "0000");
}

TEST_F(DesignLinks, ProjectDetails) {
    const std::string path =
        Project("fpga", FpgaManifest, {{"top.SchDoc", "[Port LED]\nFPGA_PINNUM = A1\n"}});
    panel->SetProjectDetails(path, "Board1");
    EXPECT_EQ(panel->Edit_TopLevelDocument->Text(), DocumentPath("fpga", "top.SchDoc"));
    design.ClearEvents();
    panel->SetProjectDetails(path, "BOARD1");
    EXPECT_TRUE(design.Events().empty()) << "the same project and target, ignoring case: no rebuild";
    panel->SetProjectDetails("", "");
    EXPECT_EQ(panel->PinList->Bands()[2].Caption, "No Project Assigned");
    EXPECT_EQ(panel->Edit_TopLevelDocument->Text(), "");
    EXPECT_EQ(Pin("A1").NetName_FPGA, "");

    // A project with documents but no schematic is compiled first; an
    // embedded project never is.
    folder.Write("soft/main.c", "int main(void) { return 0; }\n");
    const std::string soft = Project("soft", "[Project]\nKind = EMBEDDED\nDocument = main.c\n", {});
    const std::string netlist =
        Project("edif", "[Project]\nDocument = top.edf\n", {{"top.edf", "(edif top)\n"}});
    design.ClearEvents();
    panel->SetProjectDetails(soft, "");
    panel->SetProjectDetails(netlist, "");
    EXPECT_EQ(design.Events(), (std::vector<std::string>{"compile edif", "target edif "}));
}

TEST_F(DesignLinks, Notifications) {
    const std::string path =
        Project("fpga", FpgaManifest, {{"top.SchDoc", "[Port LED]\nFPGA_PINNUM = A1\n"}});
    panel->SetProjectDetails(path, "Board1");
    const auto device = [](int32_t code) {
        return refhost::DesignServices::MakeNotification("varnok.orx.tarvo", code);
    };
    const auto document = [](int32_t code, const char* kind, const std::string& subject) {
        return refhost::DesignServices::MakeNotification("varnok.orx.document", code, kind, subject);
    };
    const auto refreshes = [&] { return std::count(log.begin(), log.end(), "jtag.503572()"); };

    // A device notification of code 6 for a device that is not generic changes nothing.
    panel->ReceiveNotification(device(6).Get());
    EXPECT_EQ(refreshes(), 0);
    EXPECT_FALSE(panel->RebuildRequired);
    EXPECT_EQ(Pin("A1").NetName_FPGA, "LED");

    // A generic device takes its entity afresh and links again.
    jtag->Family = "Generic";
    panel->ReceiveNotification(device(6).Get());
    EXPECT_EQ(refreshes(), 1);
    EXPECT_FALSE(panel->RebuildRequired);
    EXPECT_EQ(Pin("A1").NetName_FPGA, "LED");

    // Code 3 rebuilds when needed; the same object delivered again is dropped.
    const DispatchPtr three = device(3);
    panel->ClearLinks();
    panel->ReceiveNotification(three.Get());
    EXPECT_FALSE(panel->RebuildRequired);
    panel->ClearLinks();
    panel->ReceiveNotification(three.Get());
    EXPECT_TRUE(panel->RebuildRequired);
    panel->ReceiveNotification(device(3).Get());
    EXPECT_FALSE(panel->RebuildRequired);

    // Documents: a change to the project or a linked document clears the
    // links (6 also rebuilds them); others and code 15 change nothing.
    const std::string top = DocumentPath("fpga", "top.SchDoc");
    const struct {
        int32_t code;
        const char* kind;
        std::string subject;
        bool cleared;
    } cases[] = {
        {4, "FPGAPROJECT", path, true},         {8, "SCH", top, true},
        {4, "SCH", "/elsewhere.SchDoc", false}, {15, "FPGAPROJECT", path, false},
        {7, "FPGAPROJECT", path, true},         {1, "SCH", top, false},
        {6, "FPGAPROJECT", path, false},
    };
    for (const auto& c : cases) {
        if (panel->RebuildRequired) panel->Rebuild();
        panel->ReceiveNotification(document(c.code, c.kind, c.subject).Get());
        EXPECT_EQ(panel->RebuildRequired, c.cleared) << c.code << " " << c.kind;
    }
    // While the panel is busy with its own project operations nothing is heard.
    panel->IgnoreNotifications = true;
    panel->ReceiveNotification(document(4, "FPGAPROJECT", path).Get());
    EXPECT_FALSE(panel->RebuildRequired);
    panel->IgnoreNotifications = false;
}

} // namespace
} // namespace tvo::test
