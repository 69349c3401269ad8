// Invoke as a host may call it: any DISPID, any argument array of well-formed
// VARIANTs (every scalar type, strings, objects, values by reference), on a
// driver and on every object that the calls hand out. Objects passed in are
// the plug-in's own or a stand-in host object whose every operation answers
// what the input says (a value of any type, an object, or a failure). Every
// call answers a status; nothing crashes, reads outside an argument or
// leaves a reference behind. The host's client, when the input gives the host
// one, is such a stand-in too.
#include "host/Dispids.h"
#include "jtag/TarvoUtils.h"
#include "platform/DispatchObject.h"
#include "plugin/Exports.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

using namespace tvo;

namespace {

// The DISPIDs that the plug-in's objects serve, as ranges; other values are
// tried now and then as well.
constexpr std::array<std::pair<DISPID, DISPID>, 21> Served{{
    {49, 59},         {266, 267},       {1023, 1023},     {502787, 502787}, {503256, 503256},
    {503379, 503429}, {503458, 503549}, {503697, 503739}, {503753, 503822}, {508552, 508554},
    {509011, 509024}, {509312, 509312}, {509375, 509376}, {509426, 509427}, {509469, 509470},
    {509981, 509981}, {503572, 503572}, {503636, 503638}, {503381, 503381}, {900000, 900010},
    {0, 3},
}};

// VARIANT types whose payload is a pointer (or, as DECIMAL, wider than the
// union), by reference, array or vector: only built below, with a valid one.
bool CarriesPointer(VARTYPE vt) {
    constexpr VARTYPE Pointers[] = {VT_BSTR, VT_DISPATCH, VT_VARIANT, VT_UNKNOWN, 14, 26,
                                    27,      28,          29,         30,         31, 36};
    const VARTYPE base = vt & VT_TYPEMASK;
    return (vt & 0xF000) != 0 || (base >= 64 && base <= 72) ||
           std::find(std::begin(Pointers), std::end(Pointers), base) != std::end(Pointers);
}

class Session;
Session* gSession = nullptr; // the input being run

// A host object that answers every call as the input says; once the input is
// done (objects that the plug-in keeps), every call fails.
class StandIn : public DispatchObject {
public:
    StandIn();
};

class Session {
public:
    explicit Session(FuzzedDataProvider& input) : Input(input), HasClient(input.ConsumeBool()) {
        gSession = this;
    }
    ~Session() {
        gSession = nullptr;
        for (VARIANT& v : FOwned)
            VariantClear(&v);
        for (BSTR& text : FTexts)
            SysFreeString(text);
    }

    Variant Answer() {
        switch (Input.ConsumeIntegralInRange(0, 7)) {
        case 0: ThrowStatus(E_UNEXPECTED, "the stand-in fails");
        case 1: return Variant(Input.ConsumeIntegral<int32_t>());
        case 2: return Variant(Input.ConsumeRandomLengthString(64));
        case 3: return Variant(Input.ConsumeBool());
        case 4: return Variant(Input.ConsumeFloatingPoint<double>());
        case 5: return Variant(Input.ConsumeIntegral<int64_t>());
        case 6: return Variant(MakeStandIn());
        default: return Variant();
        }
    }

    DispatchPtr MakeStandIn() {
        auto object = DispatchObject::Make<StandIn>();
        return DispatchPtr(static_cast<IDispatch*>(object.Get()));
    }

    DispatchPtr PickObject() {
        switch (Input.ConsumeIntegralInRange(0, 3)) {
        case 0: return {};
        case 1: return MakeStandIn();
        default:
            return Pool.empty() ? DispatchPtr()
                                : Pool[Input.ConsumeIntegralInRange<size_t>(0, Pool.size() - 1)];
        }
    }

    // One argument; storage that it points to lives until the session ends.
    VARIANT MakeArgument() {
        VARIANT v;
        VariantInit(&v);
        switch (Input.ConsumeIntegralInRange(0, 11)) {
        case 0: break;
        case 1:
            v.vt = VT_I4;
            v.lVal = Input.ConsumeIntegral<int32_t>();
            break;
        case 2:
            v.vt = VT_I8;
            v.llVal = Input.ConsumeIntegral<int64_t>();
            break;
        case 3:
            v.vt = VT_R8;
            v.dblVal = Input.ConsumeFloatingPoint<double>();
            break;
        case 4:
            v.vt = VT_BOOL;
            v.boolVal = Input.ConsumeIntegral<int16_t>();
            break;
        case 5: {
            v.vt = VT_BSTR;
            const std::string text = Input.ConsumeRandomLengthString(300);
            v.bstrVal = text.empty() && Input.ConsumeBool() ? nullptr : BstrFromUtf8(text);
            FTexts.push_back(v.bstrVal);
            break;
        }
        case 6:
            v.vt = VT_DISPATCH;
            v.pdispVal = PickObject().Detach();
            FOwned.push_back(v);
            break;
        case 7:
            v.vt = VT_BYREF | VT_BOOL;
            v.pboolVal = &FBools.emplace_back(Input.ConsumeIntegral<int16_t>());
            break;
        case 8:
            v.vt = VT_BYREF | VT_I4;
            v.plVal = &FInts.emplace_back(Input.ConsumeIntegral<int32_t>());
            break;
        case 9: {
            VARIANT& inner = FVariants.emplace_back();
            VariantInit(&inner);
            inner.vt = VT_BOOL;
            inner.boolVal = Input.ConsumeBool() ? VARIANT_TRUE : VARIANT_FALSE;
            v.vt = VT_BYREF | VT_VARIANT;
            v.pvarVal = &inner;
            break;
        }
        case 10:
            v.vt = VT_BYREF | VT_BSTR;
            v.pbstrVal = &FTexts.emplace_back(BstrFromUtf8(Input.ConsumeRandomLengthString(20)));
            break;
        default:
            // Any other type without a pointer, with any bits.
            v.vt = Input.ConsumeIntegral<uint16_t>();
            if (CarriesPointer(v.vt)) v.vt = VT_ERROR;
            v.ullVal = Input.ConsumeIntegral<uint64_t>();
        }
        return v;
    }

    void Call(IDispatch* object) {
        DISPID dispid;
        if (Input.ConsumeIntegralInRange(0, 15) == 0) {
            dispid = Input.ConsumeIntegral<int32_t>();
        } else {
            const auto& [first, last] = Served[Input.ConsumeIntegralInRange<size_t>(0, Served.size() - 1)];
            dispid = Input.ConsumeIntegralInRange(first, last);
        }
        std::vector<VARIANT> args(Input.ConsumeIntegralInRange(0, 7));
        for (VARIANT& arg : args)
            arg = MakeArgument();
        DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<uint32_t>(args.size()),
                          0};
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO info{};
        uint32_t argErr = 0;
        const bool withResult = Input.ConsumeIntegralInRange(0, 7) != 0;
        const HRESULT status = object->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params,
                                              withResult ? &result : nullptr, &info, &argErr);
        SysFreeString(info.bstrSource);
        SysFreeString(info.bstrDescription);
        SysFreeString(info.bstrHelpFile);
        if (Failed(status) && result.vt != VT_EMPTY) {
            std::fprintf(stderr, "DISPID %d failed (0x%08X) and stored a result\n", dispid,
                         static_cast<uint32_t>(status));
            std::abort();
        }
        Variant owned = Variant::Adopt(result);
        if (owned.Type() == VT_DISPATCH && owned.Raw().pdispVal && Pool.size() < 64)
            Pool.push_back(owned.ToDispatch());
    }

    FuzzedDataProvider& Input;
    const bool HasClient; // the host offers its client (a stand-in) to the plug-in
    std::vector<DispatchPtr> Pool;

private:
    // Deques: what an argument points to stays where it is as more is added.
    std::vector<VARIANT> FOwned;
    std::deque<BSTR> FTexts;
    std::deque<VARIANT_BOOL> FBools;
    std::deque<int32_t> FInts;
    std::deque<VARIANT> FVariants;
};

StandIn::StandIn() {
    AddService("TarvoDevice");
    OnOther([](DISPID, const DispatchArgs&) {
        if (!gSession) ThrowStatus(E_UNEXPECTED, "the input is done");
        return gSession->Answer();
    });
}

// The host's client as the plug-in finds it: a stand-in, while the input
// says the host has one.
IDispatch* Client() {
    static const auto client = DispatchObject::Make<StandIn>();
    return gSession && gSession->HasClient ? static_cast<IDispatch*>(client.Get()) : nullptr;
}

IDispatch* Driver(int32_t kind) {
    static std::map<int32_t, IDispatch*> drivers; // drivers live as long as the process
    IDispatch*& driver = drivers[kind];
    if (!driver && (Failed(GetTarvoDriver_Plugin(kind, &driver)) || !driver)) std::abort();
    return driver;
}

} // namespace

extern "C" IDispatch* TarvoHost_GetClient() {
    return Client();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetProgrammingResetPause(0);
    FuzzedDataProvider input(data, size);
    // Three kinds: a stacked device, one die, and the last kind of the table.
    constexpr int32_t Kinds[] = {0, 37, 156};
    IDispatch* const driver = Driver(Kinds[input.ConsumeIntegralInRange(0, 2)]);
    {
        Session session(input);
        session.Pool.emplace_back(driver);
        for (int calls = 0; calls < 64 && input.remaining_bytes() > 0; ++calls) {
            IDispatch* object =
                session.Pool[input.ConsumeIntegralInRange<size_t>(0, session.Pool.size() - 1)].Get();
            session.Call(object);
        }
        // Unbinds a stand-in device, so that the next input starts unbound.
        Variant ignored;
        TryCallDispatch(driver, dispid::TarvoDriver::SetTarvoDevice, {Variant(nullptr)}, &ignored);
    }
    return 0;
}
