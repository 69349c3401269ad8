#include "refhost/web/WebApp.h"

#include "host/Dispids.h"
#include "platform/Dispatch.h"
#include "platform/ui/Control.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace tvo::refhost {

namespace {

using Json = nlohmann::json;
namespace ef = dispid::ExternalForm;

Json NodeJson(const ui::Node& node) {
    Json json = Json::object();
    json["type"] = node.Type;
    if (!node.Name.empty()) json["name"] = node.Name;
    Json props = Json::object();
    for (const auto& [key, value] : node.Properties)
        props[key] = value;
    json["props"] = std::move(props);
    if (!node.Children.empty()) {
        Json children = Json::array();
        for (const ui::Node& child : node.Children)
            children.push_back(NodeJson(child));
        json["children"] = std::move(children);
    }
    return json;
}

HttpResponse JsonResponse(const Json& json, int status = 200) {
    HttpResponse response;
    response.Status = status;
    response.ContentType = "application/json";
    // Texts from the plug-in are not trusted to be UTF-8: bad bytes become
    // U+FFFD rather than failing the answer.
    response.Body = json.dump(-1, ' ', false, Json::error_handler_t::replace);
    return response;
}

// The JSON object of a request body, with the named text members.
Json ReadBody(const HttpRequest& request) {
    const std::string type = request.Header("content-type");
    if (type.rfind("application/json", 0) != 0) throw WebError(415, "the body must be application/json");
    Json body = Json::parse(request.Body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) throw WebError(400, "the body is not a JSON object");
    return body;
}

std::string Member(const Json& body, const char* name, bool required = true) {
    auto it = body.find(name);
    if (it == body.end() || it->is_null()) {
        if (required) throw WebError(400, std::string("the body has no \"") + name + "\"");
        return {};
    }
    if (!it->is_string()) throw WebError(400, std::string("\"") + name + "\" must be a text");
    return it->get<std::string>();
}

std::string CallText(const DispatchPtr& view, DISPID dispid) {
    Variant result;
    return Succeeded(TryCallDispatch(view.Get(), dispid, {}, &result)) ? result.ToString() : std::string();
}

} // namespace

std::string WebApp::ControlTreeJson(const std::string& xml) {
    return NodeJson(ui::NodeFromXml(xml)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

HttpResponse WebApp::Handle(const HttpRequest& request) {
    struct Route {
        const char* Path;
        bool Post; // else GET (and HEAD)
        HttpResponse (WebApp::*Run)(const HttpRequest&);
    };
    static const Route routes[] = {
        {"/api/state", false, &WebApp::State},  {"/api/package", false, &WebApp::Package},
        {"/api/event", true, &WebApp::Event},   {"/api/pin", true, &WebApp::Pin},
        {"/api/options", true, &WebApp::Options},
    };
    const bool get = request.Method == "GET" || request.Method == "HEAD";
    auto refuse = [&](bool post) {
        HttpResponse response = HttpResponse::Text(405, "method " + request.Method + " is not allowed here");
        response.Headers.emplace_back("Allow", post ? "POST" : "GET, HEAD");
        return response;
    };
    try {
        for (const Route& route : routes) {
            if (request.Path != route.Path) continue;
            if (route.Post ? request.Method != "POST" : !get) return refuse(route.Post);
            return (this->*route.Run)(request);
        }
        if (const WebAsset* asset = FindWebAsset(request.Path)) {
            if (!get) return refuse(false);
            HttpResponse response;
            response.ContentType = asset->ContentType;
            response.Body.assign(reinterpret_cast<const char*>(asset->Data), asset->Size);
            return response;
        }
        return HttpResponse::Text(404, "no such page: " + request.Path);
    } catch (const WebError& e) {
        return HttpResponse::Text(e.Status, e.what());
    } catch (const DispatchError& e) {
        return HttpResponse::Text(502, std::string("the plug-in failed: ") + e.what());
    }
}

DispatchPtr WebApp::FormView(const std::string& key) {
    for (const WebForm& form : FModel.Forms())
        if (form.Key == key) return form.View;
    throw WebError(404, "no form " + key);
}

HttpResponse WebApp::State(const HttpRequest& request) {
    Json forms = Json::array();
    for (const WebForm& form : FModel.Forms()) {
        Json entry = Json::object();
        entry["key"] = form.Key;
        entry["caption"] = CallText(form.View, ef::GetCaption);
        entry["shown"] = form.Shown;
        entry["modal"] = form.Modal;
        Variant xml;
        if (form.Shown && Succeeded(TryCallDispatch(form.View.Get(), ef::GetControls, {std::string()}, &xml))) {
            try {
                entry["tree"] = NodeJson(ui::NodeFromXml(xml.ToString()));
            } catch (const std::runtime_error&) {
                entry["tree"] = nullptr; // a form that answers no tree is listed without one
            }
        }
        forms.push_back(std::move(entry));
    }
    Json state = Json::object();
    state["forms"] = std::move(forms);
    state["levels"] = FModel.Levels();
    state["drives"] = FModel.Drives();
    state["stages"] = FModel.OptionStages();
    HttpResponse response = JsonResponse(state);
    // The page polls: an unchanged state costs one short answer.
    const std::string tag = "\"" + std::to_string(std::hash<std::string>()(response.Body)) + "\"";
    response.Headers.emplace_back("ETag", tag);
    if (request.Header("if-none-match") == tag) {
        response.Status = 304;
        response.Body.clear();
    }
    return response;
}

HttpResponse WebApp::Package(const HttpRequest&) {
    const PackageMap* map = FModel.Package();
    if (!map) throw WebError(404, "the device has no package map");
    Json balls = Json::array();
    for (const Ball& ball : map->Balls)
        balls.push_back({{"name", ball.Name},
                         {"row", ball.Row},
                         {"column", ball.Column},
                         {"role", BallRoleName(ball.Role)},
                         {"bank", ball.Bank},
                         {"pin", ball.PinName},
                         {"scan", ball.ScanPin >= 0}});
    return JsonResponse({{"device", map->Device},
                         {"package", map->Package},
                         {"rows", map->RowNames},
                         {"columns", map->Columns},
                         {"balls", std::move(balls)}});
}

HttpResponse WebApp::Event(const HttpRequest& request) {
    const Json body = ReadBody(request);
    const DispatchPtr view = FormView(Member(body, "form"));
    const std::string control = Member(body, "control", false);
    const std::string event = Member(body, "event");
    const std::string argument = Member(body, "argument", false);
    const bool taken = CallDispatch(view, ef::PerformControlEvent, {control, event, argument}).ToBool();
    return JsonResponse({{"taken", taken}});
}

HttpResponse WebApp::Pin(const HttpRequest& request) {
    const Json body = ReadBody(request);
    FModel.Drive(Member(body, "ball"), Member(body, "drive"));
    return JsonResponse({{"drives", FModel.Drives()}});
}

HttpResponse WebApp::Options(const HttpRequest& request) {
    const Json body = ReadBody(request);
    FModel.OpenOptions(Member(body, "stage"));
    return JsonResponse({{"opening", true}}, 202);
}

} // namespace tvo::refhost
