// What the web page costs the host per poll: the state answer for a pins
// panel of the largest package (1930 pins, each with a state that changes
// every tick), from the form's control tree through the view to JSON; and
// the answer when nothing changed (304).
#include "host/Dispids.h"
#include "platform/DispatchObject.h"
#include "platform/ui/Form.h"
#include "platform/ui/TreeGrid.h"
#include "refhost/web/WebApp.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tvo;
using namespace tvo::refhost;

constexpr int Pins = 1930;

// Serves one form to the web app; the other overrides answer empty or do nothing, so each
// /api/state answer is built from this form alone.
struct Panel : WebModel {
    Panel() {
        form.Show();
        grid = &form.Add<ui::TreeGrid>("PinList");
        for (int band = 0; band < 3; ++band)
            grid->AddBand("Band " + std::to_string(band));
        static const char* columns[] = {"PinName", "IO", "Kind", "Bank", "IOPin", "VREF", "CLK", "Config",
                                        "LiveUpdate", "Value", "Number", "Port", "PortDirection", "IOStandard",
                                        "SlewRate", "DriveStrength"};
        for (int i = 0; i < 16; ++i) {
            ui::TreeGrid::Column column;
            column.Name = std::string("PinColumn_") + columns[i];
            column.Caption = columns[i];
            // Indices 0 to 8 go to band 0, 9 and 10 to band 1, and 11 to 15 to band 2, so Value,
            // at index 9, sits in band 1.
            column.Band = i < 9 ? 0 : i < 11 ? 1 : 2;
            grid->AddColumn(column);
        }
        for (int pin = 0; pin < Pins; ++pin) {
            ui::TreeGrid::Row& row = grid->AddRow();
            for (int i = 0; i < 16; ++i)
                row.SetValue(i, i == 9 ? "0" : "IO_L" + std::to_string(pin) + "P_T0_14");
        }
        // The view the web app calls by DISPID; both lambdas capture this, so the object is only
        // usable while the panel lives.
        auto object = DispatchObject::Make<DispatchObject>();
        object->On(dispid::ExternalForm::GetCaption, [this](const DispatchArgs&) { return Variant(form.Caption); });
        // The controls answer is a fresh snapshot of the form turned into XML on every call, so
        // each poll pays for the whole control tree.
        object->On(dispid::ExternalForm::GetControls,
                   [this](const DispatchArgs&) { return Variant(ui::ToXml(ui::Snapshot(form))); });
        view = object;
    }
    std::vector<WebForm> Forms() override { return {{"pins", DispatchPtr(view.Get()), true, false}}; }
    const PackageMap* Package() override { return nullptr; }
    std::map<std::string, int> Levels() override { return {}; }
    std::map<std::string, std::string> Drives() override { return {}; }
    void Drive(const std::string&, const std::string&) override {}
    std::vector<std::string> OptionStages() override { return {}; }
    void OpenOptions(const std::string&) override {}

    // One sampling tick: every pin's state flips.
    void Tick() {
        ++tick;
        // Tick 1 writes "1", tick 2 writes "0", and the grid starts at "0", so every call changes
        // all Pins Value cells.
        grid->ForEachRow([this](ui::TreeGrid::Row& row) { row.SetValue(9, tick % 2 ? "1" : "0"); });
    }

    ui::Form form{"Pins"};
    ui::TreeGrid* grid;
    ComPtr<DispatchObject> view;
    int tick = 0;
};

HttpRequest StateRequest() {
    HttpRequest request;
    request.Method = "GET";
    request.Path = "/api/state";
    return request;
}

void BM_StateEveryPinChanged(benchmark::State& state) {
    Panel panel;
    WebApp app(panel);
    const HttpRequest request = StateRequest();
    size_t bytes = 0;
    for (auto _ : state) {
        panel.Tick();
        const HttpResponse response = app.Handle(request);
        // Only the size of the last body is kept, as the bytes counter.
        bytes = response.Body.size();
        benchmark::DoNotOptimize(response.Body.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StateEveryPinChanged)->Unit(benchmark::kMillisecond);

void BM_StateUnchanged(benchmark::State& state) {
    Panel panel;
    WebApp app(panel);
    HttpRequest request = StateRequest();
    // The first answer's ETag becomes the if-none-match header; Tick is never called here, so
    // every later poll should match it.
    for (const auto& [name, value] : app.Handle(request).Headers)
        if (name == "ETag") request.Headers["if-none-match"] = value;
    for (auto _ : state) {
        const HttpResponse response = app.Handle(request);
        // A full answer instead of 304 marks the run as failed rather than timing the wrong path.
        if (response.Status != 304) state.SkipWithError("the unchanged state was sent again");
        benchmark::DoNotOptimize(response.Status);
    }
}
BENCHMARK(BM_StateUnchanged)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
