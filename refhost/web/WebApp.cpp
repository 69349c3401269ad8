/*
 * Serves the instrument page's HTTP requests. Handle matches the exact path against a fixed route
 * table, checks the method and calls the member that builds the answer; otherwise it answers a
 * built-in asset, or 404. The API members work only through WebModel and the forms' external-form
 * dispatch views, and request bodies must be JSON objects whose members are read as text. State
 * writes its JSON by hand with AppendString and AppendNode, and reuses a form's converted tree
 * from FTrees while that form's XML hashes the same. A WebError becomes its own status and a
 * DispatchError becomes 502.
 */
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

// JSON text of a string: quotes, backslashes and control characters
// escaped; bytes that are not UTF-8 (texts from the plug-in are not trusted
// to be) become U+FFFD.
void AppendString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // A well-formed sequence of 2 to 4 bytes (no overlong forms, no
        // surrogates, nothing above U+10FFFF) is copied as it is.
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // The whole sequence must fit in the text before its continuation bytes are read, and
        // leads above 0xF4 are refused here.
        bool good = length != 0 && c <= 0xF4 && i + length <= text.size();
        for (size_t k = 1; good && k < length; ++k)
            good = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (good) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // The second byte narrows each lead: after E0 it must be at least A0 (shorter forms
            // are overlong), after ED below A0 (ED A0 80 would be the surrogate U+D800), after F0
            // at least 90, and after F4 below 90 (else it passes U+10FFFF).
            if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90) ||
                (c == 0xF4 && second >= 0x90))
                good = false;
        }
        if (good) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Only the bad lead byte is consumed, so the following bytes are looked at again on
            // their own: E2 28 A1 gives U+FFFD, then "(", then another U+FFFD for the stray A1.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    out += '"';
}

// {"type", "name", "props": {...}, "children": [...]}, written in one pass:
// a panel of two thousand pins is sent every few tenths of a second.
void AppendNode(std::string& out, const ui::Node& node) {
    // "props" is written even when it is empty ({}), while "name" and "children" are left out when
    // empty. Property keys keep their order and are not de-duplicated.
    out += "{\"type\":";
    AppendString(out, node.Type);
    if (!node.Name.empty()) {
        out += ",\"name\":";
        AppendString(out, node.Name);
    }
    out += ",\"props\":{";
    for (size_t i = 0; i < node.Properties.size(); ++i) {
        if (i) out += ',';
        AppendString(out, node.Properties[i].first);
        out += ':';
        AppendString(out, node.Properties[i].second);
    }
    out += '}';
    if (!node.Children.empty()) {
        out += ",\"children\":[";
        for (size_t i = 0; i < node.Children.size(); ++i) {
            if (i) out += ',';
            AppendNode(out, node.Children[i]);
        }
        out += ']';
    }
    out += '}';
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
    // rfind at position 0 is a prefix test, so "application/json; charset=utf-8" is accepted; any
    // other type is answered 415.
    if (type.rfind("application/json", 0) != 0) throw WebError(415, "the body must be application/json");
    // With exceptions turned off, malformed text comes back as a discarded value rather than
    // throwing.
    Json body = Json::parse(request.Body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) throw WebError(400, "the body is not a JSON object");
    return body;
}

std::string Member(const Json& body, const char* name, bool required = true) {
    auto it = body.find(name);
    // A JSON null counts as absent. A missing optional member reads as an empty text.
    if (it == body.end() || it->is_null()) {
        if (required) throw WebError(400, std::string("the body has no \"") + name + "\"");
        return {};
    }
    if (!it->is_string()) throw WebError(400, std::string("\"") + name + "\" must be a text");
    return it->get<std::string>();
}

std::string CallText(const DispatchPtr& view, DISPID dispid) {
    Variant result;
    // A failed call gives an empty text instead of throwing, so one form without a caption does
    // not fail the whole state.
    return Succeeded(TryCallDispatch(view.Get(), dispid, {}, &result)) ? result.ToString() : std::string();
}

} // namespace

std::string WebApp::ControlTreeJson(const std::string& xml) {
    std::string json;
    // The JSON is assumed to be somewhat longer than the XML: the reserve is the XML size plus a
    // quarter of it.
    json.reserve(xml.size() + xml.size() / 4);
    AppendNode(json, ui::NodeFromXml(xml));
    return json;
}

const std::string& WebApp::TreeJson(const std::string& key, const std::string& xml) {
    // A form whose tree has not changed since the last answer (the rack strip
    // between two status ticks, the grid while no pin changes) is not read
    // again.
    TreeCache& cache = FTrees[key];
    // Only the hash of the last XML is kept. An empty Json marks a form whose tree has not yet
    // been converted.
    const size_t hash = std::hash<std::string>()(xml);
    if (cache.Json.empty() || cache.Hash != hash) {
        cache.Hash = hash;
        try {
            cache.Json = ControlTreeJson(xml);
        } catch (const std::runtime_error&) {
            cache.Json = "null"; // a form that answers no tree is listed without one
        }
    }
    // The reference points into FTrees. std::map does not move elements on insertion, so the
    // reference stays valid while State appends it.
    return cache.Json;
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
            // A known path with the wrong method gets 405 and an Allow header: GET /api/pin gives
            // 405 with "Allow: POST".
            if (route.Post ? request.Method != "POST" : !get) return refuse(route.Post);
            return (this->*route.Run)(request);
        }
        // Assets are looked up only after no API route matched the path.
        if (const WebAsset* asset = FindWebAsset(request.Path)) {
            if (!get) return refuse(false);
            HttpResponse response;
            response.ContentType = asset->ContentType;
            response.Body.assign(reinterpret_cast<const char*>(asset->Data), asset->Size);
            return response;
        }
        return HttpResponse::Text(404, "no such page: " + request.Path);
    } catch (const WebError& e) {
        // These come from ReadBody, Member, FormView and the model's Drive and OpenOptions.
        return HttpResponse::Text(e.Status, e.what());
    } catch (const DispatchError& e) {
        return HttpResponse::Text(502, std::string("the plug-in failed: ") + e.what());
    }
}

// Forms() is asked again on each lookup and searched in order, so the first form with the key
// wins.
DispatchPtr WebApp::FormView(const std::string& key) {
    for (const WebForm& form : FModel.Forms())
        if (form.Key == key) return form.View;
    throw WebError(404, "no form " + key);
}

HttpResponse WebApp::State(const HttpRequest& request) {
    const auto dump = [](const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); };
    std::string body = "{\"forms\":[";
    bool first = true;
    for (const WebForm& form : FModel.Forms()) {
        if (!first) body += ',';
        first = false;
        body += "{\"key\":";
        AppendString(body, form.Key);
        body += ",\"caption\":";
        AppendString(body, CallText(form.View, ef::GetCaption));
        body += form.Shown ? ",\"shown\":true" : ",\"shown\":false";
        body += form.Modal ? ",\"modal\":true" : ",\"modal\":false";
        Variant xml;
        // Hidden forms are listed with their caption and flags, but GetControls is not called for
        // them, so they carry no "tree".
        if (form.Shown && Succeeded(TryCallDispatch(form.View.Get(), ef::GetControls, {std::string()}, &xml))) {
            body += ",\"tree\":";
            body += TreeJson(form.Key, xml.ToString());
        }
        body += '}';
    }
    body += "],\"levels\":" + dump(FModel.Levels());
    body += ",\"drives\":" + dump(FModel.Drives());
    body += ",\"stages\":" + dump(FModel.OptionStages()) + "}";

    HttpResponse response;
    response.ContentType = "application/json";
    // The page polls: an unchanged state costs one short answer.
    const std::string tag = "\"" + std::to_string(std::hash<std::string>()(body)) + "\"";
    response.Headers.emplace_back("ETag", tag);
    if (request.Header("if-none-match") == tag) {
        response.Status = 304;
        return response;
    }
    response.Body = std::move(body);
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
    // Errors come in this order: a missing "form" gives 400, an unknown form gives 404, and only
    // then is a missing "event" checked.
    const DispatchPtr view = FormView(Member(body, "form"));
    const std::string control = Member(body, "control", false);
    const std::string event = Member(body, "event");
    const std::string argument = Member(body, "argument", false);
    // A failing call throws DispatchError, which Handle turns into 502.
    const bool taken = CallDispatch(view, ef::PerformControlEvent, {control, event, argument}).ToBool();
    return JsonResponse({{"taken", taken}});
}

HttpResponse WebApp::Pin(const HttpRequest& request) {
    const Json body = ReadBody(request);
    // C++ leaves the order of these two argument evaluations unspecified, so when both members are
    // missing either one may be named in the 400.
    FModel.Drive(Member(body, "ball"), Member(body, "drive"));
    return JsonResponse({{"drives", FModel.Drives()}});
}

HttpResponse WebApp::Options(const HttpRequest& request) {
    const Json body = ReadBody(request);
    FModel.OpenOptions(Member(body, "stage"));
    // The answer is 202 Accepted, carrying only that the opening was asked for.
    return JsonResponse({{"opening", true}}, 202);
}

} // namespace tvo::refhost
