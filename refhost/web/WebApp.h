// The web page of the instrument: its files, and a small JSON interface over
// the plug-in's forms. The forms are reached only through their external-form
// views: GetControls answers the control tree of a form as XML, which the
// page receives as JSON, and PerformControlEvent raises a person's event on
// a control. Beside the forms the page shows the package's ball map with the
// sampled pin levels, and may drive pins of the simulated board.
//
//   GET  /                 the page (and its scripts and styles)
//   GET  /api/state        the forms' control trees, the levels and the board's driven pins
//                          (answers 304 while its ETag still holds)
//   GET  /api/package      the ball map of the device
//   POST /api/event        {"form", "control", "event", "argument"} -> {"taken"}
//   POST /api/pin          {"ball", "drive": "low"|"high"|"toggle"|"off"}
//   POST /api/options      {"stage"}: opens the options dialog of a flow stage
#pragma once

#include "platform/ComPtr.h"
#include "refhost/web/HttpServer.h"
#include "refhost/web/PackageMap.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace tvo::refhost {

// A request the page may not make: answered with the status and the text.
class WebError : public std::runtime_error {
public:
    WebError(int status, const std::string& message) : std::runtime_error(message), Status(status) {}
    int Status;
};

// A form the page shows: its key in requests, its external-form view, and
// whether the host shows it now (a hidden panel is listed, but not drawn).
struct WebForm {
    std::string Key;
    DispatchPtr View;
    bool Shown = true;
    bool Modal = false;
};

// What the page shows and acts on.
class WebModel {
public:
    virtual ~WebModel() = default;
    virtual std::vector<WebForm> Forms() = 0;
    // The ball map (null when the device has none).
    virtual const PackageMap* Package() = 0;
    // The level of each sampled ball: 0, 1, or 2 while it toggles.
    virtual std::map<std::string, int> Levels() = 0;
    // The balls the simulated board drives, with their drive.
    virtual std::map<std::string, std::string> Drives() = 0;
    // Drives a ball of the simulated board (WebError when it cannot).
    virtual void Drive(const std::string& ball, const std::string& drive) = 0;
    // The flow stages whose options can be edited.
    virtual std::vector<std::string> OptionStages() = 0;
    // Opens the options dialog of a stage (WebError when there is none).
    virtual void OpenOptions(const std::string& stage) = 0;
};

class WebApp {
public:
    explicit WebApp(WebModel& model) : FModel(model) {}
    HttpResponse Handle(const HttpRequest& request);

    // The JSON of a control tree given as XML (std::runtime_error when the
    // text is not one).
    static std::string ControlTreeJson(const std::string& xml);

private:
    HttpResponse State(const HttpRequest& request);
    HttpResponse Package(const HttpRequest& request);
    HttpResponse Event(const HttpRequest& request);
    HttpResponse Pin(const HttpRequest& request);
    HttpResponse Options(const HttpRequest& request);
    DispatchPtr FormView(const std::string& key);
    const std::string& TreeJson(const std::string& key, const std::string& xml);

    struct TreeCache {
        size_t Hash = 0;
        std::string Json;
    };
    WebModel& FModel;
    std::map<std::string, TreeCache> FTrees; // by form key
};

// The page's files, built into the program: the content type and bytes of a
// path ("/" is the page), or null.
struct WebAsset {
    const char* Path;
    const char* ContentType;
    const unsigned char* Data;
    size_t Size;
};
const WebAsset* FindWebAsset(const std::string& path);

} // namespace tvo::refhost
