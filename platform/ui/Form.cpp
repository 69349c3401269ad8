/*
 * Implements a form's life: showing, hiding, closing through OnClose, and modal runs. ShowModal
 * marks the form modal, shows it and hands control to the runner installed with SetModalRunner.
 * That runner is shared by all forms in the process. Once the runner returns, the form is hidden
 * and its result is answered; a Button click or Close sets that result.
 */
#include "platform/ui/Form.h"

namespace tvo::ui {

namespace {

Form::ModalRunner& Runner() {
    // A function-local static, so one runner for all forms is created on first use. It stays empty
    // until it is set.
    static Form::ModalRunner runner;
    return runner;
}

const char* BorderName(Form::BorderStyle border) {
    switch (border) {
    case Form::BorderStyle::None: return "none";
    case Form::BorderStyle::Dialog: return "dialog";
    default: return "sizeable";
    }
}

} // namespace

Form::Form(std::string name) : Control(std::move(name)), FHandle(NewWindowHandle()) {
    // Forms start hidden, so the first Show raises OnShow.
    Visible = false;
}

void Form::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

void Form::Show() {
    // OnShow is raised only when a hidden form is shown.
    if (Visible) return;
    Visible = true;
    if (OnShow) OnShow();
}

void Form::Hide() {
    Visible = false;
}

void Form::Close() {
    CloseAction action = CloseAction::Hide;
    if (OnClose) OnClose(action);
    // An OnClose that sets the action to None keeps the form open and unchanged.
    if (action == CloseAction::None) return;
    if (FModal && ModalResult == mrNone) ModalResult = mrCancel;
    Hide();
    if (action == CloseAction::Free) FFreeRequested = true;
}

int Form::ShowModal() {
    // The result is cleared so that one left by an earlier run does not end this run at once. With
    // no runner installed, the run ends straight away with mrCancel.
    ModalResult = mrNone;
    FModal = true;
    Show();
    if (Runner()) Runner()(*this);
    FModal = false;
    Hide();
    if (ModalResult == mrNone) ModalResult = mrCancel;
    return ModalResult;
}

void Form::SetModalRunner(ModalRunner runner) {
    Runner() = std::move(runner);
}

bool Form::Perform(std::string_view event, std::string_view argument) {
    // Only Visible is checked, not Usable, so a disabled form can still be closed.
    if (event == "close" && Visible) {
        Close();
        return true;
    }
    return Control::Perform(event, argument);
}

void Form::Describe(Node& node) const {
    Control::Describe(node);
    node.SetText("caption", Caption);
    node.SetNumber("handle", FHandle);
    node.SetText("border", BorderName(Border));
    if (!HelpKeyword.empty()) node.SetText("helpKeyword", HelpKeyword);
    if (FModal) node.SetFlag("modal", true);
    // What ends a modal run, for a host that runs it.
    if (FModal && ModalResult != mrNone) node.SetNumber("modalResult", ModalResult);
}

} // namespace tvo::ui
