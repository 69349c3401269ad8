// A form: a top-level window of the kit (or one embedded in a window of the
// host), the root of a control tree. Events: "close".
#pragma once

#include "platform/ui/Controls.h"

namespace tvo::ui {

class Form : public Control {
public:
    explicit Form(std::string name);
    const char* TypeName() const override { return "Form"; }
    bool Perform(std::string_view event, std::string_view argument) override;
    void Describe(Node& node) const override;

    // The form's window handle: unique among the forms of the process for
    // the form's life.
    int64_t Handle() const { return FHandle; }

    enum class BorderStyle { Sizeable, None, Dialog };
    enum class Position { Designed, OwnerFormCenter, MainFormCenter };
    struct FontSpec {
        std::string Name;
        int Height = 0;
    };
    enum class CloseAction { None, Hide, Free };

    std::string Caption;
    BorderStyle Border = BorderStyle::Sizeable;
    Position Placement = Position::Designed;
    FontSpec Font;
    std::string HelpKeyword;
    int64_t ParentWindow = 0; // the window the form is embedded in (0: none)
    int ModalResult = mrNone;

    // The kit draws no frame: the client area is the whole form.
    int ClientWidth() const { return Width; }
    int ClientHeight() const { return Height; }
    void SetBounds(int left, int top, int width, int height);

    // A form starts hidden.
    void Show();
    void Hide();
    // Asks the form to close: OnClose may change the action (hide, by
    // default). Hiding ends a modal run with mrCancel unless a result is set;
    // Free also hides and leaves the freeing to the form's owner
    // (FreeRequested).
    void Close();
    bool FreeRequested() const { return FFreeRequested; }
    std::function<void(CloseAction&)> OnClose;
    std::function<void()> OnShow;

    // Shows the form modally: the modal runner (the host's event loop) runs
    // until the form has a modal result; answers that result (mrCancel when
    // no runner is installed or the runner stops without a result).
    int ShowModal();
    bool InModalRun() const { return FModal; }
    using ModalRunner = std::function<void(Form&)>;
    static void SetModalRunner(ModalRunner runner);

private:
    int64_t FHandle;
    bool FFreeRequested = false;
    bool FModal = false;
};

} // namespace tvo::ui
