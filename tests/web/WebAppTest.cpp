// The page's JSON interface over forms reached through their external-form
// views, on a form of the user-interface kit behind a stand-in view.
#include "refhost/web/WebApp.h"

#include "host/Dispids.h"
#include "platform/DispatchObject.h"
#include "platform/ui/Form.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tvo::refhost {
namespace {

using Json = nlohmann::json;
namespace ef = dispid::ExternalForm;

// A form behind a view that answers as the plug-in's views do.
ComPtr<DispatchObject> ViewOf(ui::Form& form) {
    // Each handler captures the form by reference, so every call reads the form's current state
    // and the view must not outlive the form.
    auto view = DispatchObject::Make<DispatchObject>();
    view->On(ef::GetName, [&form](const DispatchArgs&) { return Variant(form.Name()); });
    view->On(ef::GetCaption, [&form](const DispatchArgs&) { return Variant(form.Caption); });
    view->On(ef::GetControls, [&form](const DispatchArgs& a) {
        // An empty control name stands for the form itself; an unknown name gives an empty string
        // rather than an error.
        const ui::Control* control = a.Str(0).empty() ? &form : form.Find(a.Str(0));
        return Variant(control ? ui::ToXml(ui::Snapshot(*control)) : std::string());
    });
    view->On(ef::PerformControlEvent, [&form](const DispatchArgs& a) {
        ui::Control* control = a.Str(0).empty() ? &form : form.Find(a.Str(0));
        // Perform's result becomes the bool the page reports as taken; a control that is not found
        // also gives false.
        return Variant(control && control->Perform(a.Str(1), a.Str(2)));
    });
    return view;
}

// A model that hands the app fixed data and records what the app asks of it, so tests can check
// the requests afterwards.
struct FakeModel : WebModel {
    std::vector<WebForm> Forms() override { return forms; }
    // A package with no balls counts as no package at all, which the package request answers with
    // 404.
    const PackageMap* Package() override { return package.Balls.empty() ? nullptr : &package; }
    std::map<std::string, int> Levels() override { return {{"A1", 1}, {"B2", 2}}; }
    std::map<std::string, std::string> Drives() override { return drives; }
    void Drive(const std::string& ball, const std::string& drive) override {
        // An unknown ball throws WebError 404, and the bad-request test expects that status on the
        // response.
        if (!package.Find(ball)) throw WebError(404, "no ball " + ball);
        drives[ball] = drive;
    }
    std::vector<std::string> OptionStages() override { return {"Map"}; }
    void OpenOptions(const std::string& stage) override { opened.push_back(stage); }

    std::vector<WebForm> forms;
    PackageMap package;
    std::map<std::string, std::string> drives;
    std::vector<std::string> opened;
};

// The content type defaults to JSON; request header keys are lower case, and only the 415 case
// passes another type.
HttpRequest Post(std::string path, std::string body, std::string type = "application/json") {
    HttpRequest request;
    request.Method = "POST";
    request.Path = std::move(path);
    request.Body = std::move(body);
    request.Headers["content-type"] = std::move(type);
    return request;
}

HttpRequest Get(std::string path) {
    HttpRequest request;
    request.Method = "GET";
    request.Path = std::move(path);
    return request;
}

struct WebPage : ::testing::Test {
    WebPage() {
        form.Caption = "Pins";
        form.Show();
        // The button is added before the check box, so the check box is the form's second child,
        // the index the state test reads.
        form.Add<ui::Button>("Button_Update").OnClick = [this] { ++clicks; };
        live = &form.Add<ui::CheckBox>("CheckBox_LiveUpdate");
        live->Caption = "Live Update";
        view = ViewOf(form);
        model.forms = {{"pins", DispatchPtr(view.Get()), true, false}};
        model.package.Balls.push_back({"A1", 0, 1, BallRole::IO, "14", "IO_L1P_T0_14", 3});
        model.package.RowNames = {"A"};
        model.package.Columns = 1;
    }
    ui::Form form{"PinsForm"};
    ui::CheckBox* live;
    int clicks = 0;
    ComPtr<DispatchObject> view;
    FakeModel model;
    // Members are built in declaration order, so model exists before app takes it, and later
    // changes to model, such as the forms added in the failing-view test, are seen by app.
    WebApp app{model};
};

TEST_F(WebPage, StateCarriesEachFormsControlTreeAndAnswers304WhileUnchanged) {
    const HttpResponse first = app.Handle(Get("/api/state"));
    ASSERT_EQ(first.Status, 200) << first.Body;
    EXPECT_EQ(first.ContentType, "application/json");
    const Json state = Json::parse(first.Body);
    const Json& pins = state["forms"][0];
    EXPECT_EQ(pins["key"], "pins");
    EXPECT_EQ(pins["caption"], "Pins");
    EXPECT_EQ(pins["tree"]["type"], "Form");
    EXPECT_EQ(pins["tree"]["children"][1]["name"], "CheckBox_LiveUpdate");
    EXPECT_EQ(pins["tree"]["children"][1]["props"]["checked"], "false");
    EXPECT_EQ(state["levels"]["B2"], 2);
    EXPECT_EQ(state["stages"][0], "Map");

    // The first answer's ETag is sent back as if-none-match; if no ETag header came, tag stays
    // empty and the 304 check fails.
    std::string tag;
    for (const auto& [name, value] : first.Headers)
        if (name == "ETag") tag = value;
    HttpRequest again = Get("/api/state");
    again.Headers["if-none-match"] = tag;
    // The same tag with nothing changed gets 304 and no state.
    EXPECT_EQ(app.Handle(again).Status, 304);
    // Checking the box changes the form's control tree, so the old tag no longer matches and a
    // full answer comes back.
    live->SetChecked(true);
    EXPECT_EQ(app.Handle(again).Status, 200) << "a changed form is sent again";
}

TEST_F(WebPage, EventsReachTheFormsControls) {
    HttpResponse answer =
        app.Handle(Post("/api/event", R"({"form":"pins","control":"Button_Update","event":"click"})"));
    EXPECT_EQ(answer.Status, 200) << answer.Body;
    EXPECT_EQ(Json::parse(answer.Body)["taken"], true);
    EXPECT_EQ(clicks, 1);
    answer = app.Handle(
        Post("/api/event", R"({"form":"pins","control":"CheckBox_LiveUpdate","event":"check","argument":"true"})"));
    EXPECT_TRUE(live->Checked());
    // An event the control does not know is not taken, and changes nothing.
    answer = app.Handle(Post("/api/event", R"({"form":"pins","control":"Button_Update","event":"explode"})"));
    EXPECT_EQ(Json::parse(answer.Body)["taken"], false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WebPage, BadRequestsGetAClearAnswer) {
    struct Case {
        const char* What;
        HttpRequest Request;
        int Status;
    };
    // There is no helper for PUT, so a GET request has its method changed.
    HttpRequest put = Get("/api/event");
    put.Method = "PUT";
    // Statuses by kind of fault: 404 for an unknown path, form or ball, 405 for a wrong method on
    // a known path, 415 for a body not declared as JSON, 400 for a body that is not a JSON object
    // or lacks members of the right type.
    const Case cases[] = {
        {"unknown path", Get("/etc/passwd"), 404},
        {"GET of an action", Get("/api/event"), 405},
        {"POST of the state", Post("/api/state", "{}"), 405},
        {"PUT", put, 405},
        {"not JSON", Post("/api/event", "form=pins"), 400},
        {"JSON but no object", Post("/api/event", "[1,2]"), 400},
        {"not declared as JSON", Post("/api/event", "{}", "text/plain"), 415},
        {"a member missing", Post("/api/event", R"({"form":"pins"})"), 400},
        {"a member of the wrong type", Post("/api/event", R"({"form":"pins","event":7})"), 400},
        {"an unknown form", Post("/api/event", R"({"form":"nope","event":"click"})"), 404},
        {"an unknown ball", Post("/api/pin", R"({"ball":"ZZ99","drive":"high"})"), 404},
        {"a truncated body", Post("/api/pin", R"({"ball":"A1","dri)"), 400},
    };
    for (const Case& c : cases) {
        const HttpResponse answer = app.Handle(c.Request);
        EXPECT_EQ(answer.Status, c.Status) << c.What << ": " << answer.Body;
        // Every error answer must carry a body that explains it.
        EXPECT_FALSE(answer.Body.empty()) << c.What << " says nothing";
    }
}

TEST_F(WebPage, AFailingViewIsAnsweredNotThrown) {
    auto broken = DispatchObject::Make<DispatchObject>();
    // This view's event call throws an error status, and its control tree is text that is not XML.
    broken->On(ef::PerformControlEvent, [](const DispatchArgs&) -> Variant { ThrowStatus(E_UNEXPECTED, "gone"); });
    broken->On(ef::GetControls, [](const DispatchArgs&) { return Variant("<not xml"); });
    model.forms.push_back({"broken", DispatchPtr(broken.Get()), true, false});
    // The thrown status is answered with 502 instead of escaping Handle as an exception.
    EXPECT_EQ(app.Handle(Post("/api/event", R"({"form":"broken","event":"click"})")).Status, 502);
    const HttpResponse state = app.Handle(Get("/api/state"));
    ASSERT_EQ(state.Status, 200);
    // The bad XML nulls only this form's tree, at index 1 behind pins, while the state as a whole
    // still answers 200.
    EXPECT_TRUE(Json::parse(state.Body)["forms"][1]["tree"].is_null());
}

TEST_F(WebPage, PackagePinsAndStages) {
    const Json map = Json::parse(app.Handle(Get("/api/package")).Body);
    EXPECT_EQ(map["balls"][0]["name"], "A1");
    EXPECT_EQ(map["balls"][0]["role"], "io");
    EXPECT_EQ(map["balls"][0]["bank"], "14");
    // The drive is handed to the model unchanged.
    EXPECT_EQ(app.Handle(Post("/api/pin", R"({"ball":"A1","drive":"toggle"})")).Status, 200);
    EXPECT_EQ(model.drives.at("A1"), "toggle");
    // Opening options answers 202 and passes the stage name to the model.
    EXPECT_EQ(app.Handle(Post("/api/options", R"({"stage":"Map"})")).Status, 202);
    EXPECT_EQ(model.opened, std::vector<std::string>{"Map"});
    // With no balls left, Package returns null, so the package request answers 404.
    model.package.Balls.clear();
    EXPECT_EQ(app.Handle(Get("/api/package")).Status, 404);
}

TEST_F(WebPage, ThePagesFilesAreBuiltIn) {
    for (const auto& [path, type] : std::vector<std::pair<std::string, std::string>>{
             {"/", "text/html"}, {"/app.js", "text/javascript"}, {"/style.css", "text/css"},
             {"/vendor/morphdom-esm.js", "text/javascript"}}) {
        const HttpResponse answer = app.Handle(Get(path));
        EXPECT_EQ(answer.Status, 200) << path;
        // rfind at 0 checks that the content type starts with the expected type, which lets a
        // charset follow it.
        EXPECT_EQ(answer.ContentType.rfind(type, 0), 0u) << path;
        // Each file must be more than 100 bytes, so an empty or stub answer fails.
        EXPECT_GT(answer.Body.size(), 100u) << path;
    }
    EXPECT_NE(app.Handle(Get("/")).Body.find("<script type=\"module\" src=\"/app.js\">"), std::string::npos);
}

TEST(ControlTreeJson, ReadsTheKitsXml) {
    // Entities are unescaped, so a &amp; b becomes a & b, and each child element's name becomes
    // its type.
    const Json tree = Json::parse(WebApp::ControlTreeJson(R"(<Form name="F" caption="a &amp; b"><Button name="B"/></Form>)"));
    EXPECT_EQ(tree["props"]["caption"], "a & b");
    EXPECT_EQ(tree["children"][0]["type"], "Button");
    // Unfinished XML throws runtime_error, which the app turns into a null tree.
    EXPECT_THROW(WebApp::ControlTreeJson("<Form"), std::runtime_error);
    // Whatever bytes a caption holds, the page gets valid JSON: quotes,
    // backslashes and control characters escaped, bytes that are no UTF-8
    // replaced, characters that are kept as they are.
    const Json odd = Json::parse(WebApp::ControlTreeJson(
        "<Label caption=\"q&quot;b\\&#9;\xFF\xC3\x28\xED\xA0\x80 \xC3\xA9\xF0\x9F\x94\x8C\xE2\x82\"/>"));
    EXPECT_EQ(odd["props"]["caption"], "q\"b\\\t\uFFFD\uFFFD(\uFFFD\uFFFD\uFFFD \u00E9\U0001F50C\uFFFD\uFFFD");
}

} // namespace
} // namespace tvo::refhost
