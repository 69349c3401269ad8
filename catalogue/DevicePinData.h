// A package pin of a device: one row of the driver's pin set.
#pragma once

#include "catalogue/PinSetRows.h"
#include "core/TarvoPinClasses.h"

namespace tvo {

// Every getter reads the row bound at construction. The flag getters each test one TPinOption in
// the row's option set, and the standard getters count and index FRow.Standards in ascending ID
// order, so indices 0 to GetIOStandardCount() minus 1 give members.
class TDevicePinData : public TTarvoAbstractDevicePin {
public:
    // The row must exist (the driver makes pins only for the rows it has).
    TDevicePinData(TDevicePinSet pinSet, int32_t index);

    TDevicePinSet PinSet() const { return FPinSet; }
    int32_t Index() const { return FIndex; }

    std::string GetPinNumber() override { return FRow.PinNumber; }
    std::string GetIOBank() override { return FRow.Bank; }
    bool GetIsIOPin() override { return Flag(TPinOption::IO); }
    bool GetIsCLKPin() override { return Flag(TPinOption::CLK); }
    bool GetIsVREFPin() override { return Flag(TPinOption::VREF); }
    bool GetIsSpecialPin() override { return Flag(TPinOption::Special); }
    int32_t GetIOStandardCount() override { return FRow.Standards.Count(); }
    DispatchPtr GetIOStandard(int32_t index) override;
    bool GetIsInputOnlyPin() override { return Flag(TPinOption::InputOnly); }
    bool GetIsDCIP_Pin() override { return Flag(TPinOption::DCIP); }
    bool GetIsDCIN_Pin() override { return Flag(TPinOption::DCIN); }
    bool GetIsDiffP_Pin() override { return Flag(TPinOption::DiffP); }
    bool GetIsDiffN_Pin() override { return Flag(TPinOption::DiffN); }
    bool GetIsHDiffP_Pin() override { return Flag(TPinOption::HDiffP); }
    bool GetIsHDiffN_Pin() override { return Flag(TPinOption::HDiffN); }
    bool GetIsTransmitDiffPin() override { return Flag(TPinOption::TransmitDiff); }
    bool GetIsReceiveDiffPin() override { return Flag(TPinOption::ReceiveDiff); }
    bool GetIsClkDiffP_Pin() override { return Flag(TPinOption::ClkDiffP); }
    bool GetIsClkDiffN_Pin() override { return Flag(TPinOption::ClkDiffN); }
    bool GetIsDLLPin() override { return Flag(TPinOption::DLL); }
    std::string GetDifferentialId() override { return FRow.DiffId; }
    std::string GetClkDifferentialId() override { return FRow.ClkDiffId; }

private:
    // All the bool getters go through here, so each flag answer comes from the single Options
    // field of the row.
    bool Flag(TPinOption option) const { return HasOption(FRow.Options, option); }

    TDevicePinSet FPinSet;
    int32_t FIndex;
    // This is a reference, not a copy, so the pin object must not outlive the storage that
    // PinSetRows returned the row from.
    const TPinParameters& FRow;
};

} // namespace tvo
