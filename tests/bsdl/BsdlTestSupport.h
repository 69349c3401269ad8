// Shared by the boundary-scan tests: a small BSDL file of our own (its line
// numbers matter to the fault table) and the way to the vendor fixtures.
#pragma once

#include <string>

namespace tvo::test {

// Line numbers are given in the comments on the right.
inline const char* const kMiniBsdl = R"BSDL(-- A small device for the importer's tests.
entity MINI is
  generic (PHYSICAL_PIN_MAP : string := "PKG");
  port (TCK : in bit; TDI : in bit; TDO : out bit; TMS : in bit;
        A : inout bit; D : out bit_vector(1 downto 0);
        GND : linkage bit_vector(0 to 1));
  use STD_1149_1_2001.all;
  attribute COMPONENT_CONFORMANCE of MINI : entity is "STD_1149_1_2001";
  attribute PIN_MAP of MINI : entity is PHYSICAL_PIN_MAP;
  constant PKG : PIN_MAP_STRING := "TCK:1, TDI:2, TDO:3, TMS:4, " &
      "A:B2, D:(B10, B3), GND:(A1, C1)";
  attribute TAP_SCAN_CLOCK of TCK : signal is (2.5e7, LOW);
  attribute TAP_SCAN_IN of TDI : signal is true;
  attribute TAP_SCAN_MODE of TMS : signal is true;
  attribute TAP_SCAN_OUT of TDO : signal is true;
  attribute INSTRUCTION_LENGTH of MINI : entity is 3;
  attribute INSTRUCTION_OPCODE of MINI : entity is "BYPASS (111), EXTEST (000, 100), " &
      "SAMPLE (010), IDCODE (001), PRIV (110)";
  attribute INSTRUCTION_CAPTURE of MINI : entity is "X01";
  attribute INSTRUCTION_PRIVATE of MINI : entity is "PRIV";
  attribute IDCODE_REGISTER of MINI : entity is "0001" & "0000000000000001" & "00000001001" & "1";
  attribute REGISTER_ACCESS of MINI : entity is "BOUNDARY (EXTEST, SAMPLE), DEVICE_ID (IDCODE), DNA[57] (PRIV)";
  attribute BOUNDARY_LENGTH of MINI : entity is 6;
  attribute BOUNDARY_REGISTER of MINI : entity is
    "0 (BC_1, *, CONTROL, 1), " &
    "1 (BC_1, A, OUTPUT3, X, 0, 1, Z), " &
    "2 (BC_4, A, INPUT, X), " &
    "3 (BC_1, D(1), OUTPUT3, X, 0, 1, PULL1), " &
    "4 (AC_2, D(0), OUTPUT2, 1), " &
    "5 (BC_1, *, INTERNAL, 0)";
  attribute DESIGN_WARNING of MINI : entity is "Mind" & " the gap";
end MINI;
)BSDL";

// The path of a vendor BSDL fixture, or "" when the shared folder is absent.
std::string FixturePath(const std::string& name);

} // namespace tvo::test
