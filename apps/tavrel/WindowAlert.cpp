#include "WindowAlert.h"

#include "engine/ui/MessageBoxDialog.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace tavrel {

void showAlertInWindow(SDL_Window* window, java::DesktopJavaBridge& bridge,
                       const java::DesktopJavaBridge::Alert& alert) {
    const int count = alert.buttonCount < 1 ? 1 : (alert.buttonCount > 2 ? 2 : alert.buttonCount);
    // The box keeps pointers to these labels until it closes.
    std::vector<std::string> labels = {alert.button1, alert.button2};
    for (auto& label : labels) {
        if (label.empty()) {
            label = "OK";
        }
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int i = 0; i < count; ++i) {
        Uint32 flags = 0;
        if (i == 0) {
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        }
        if (i == count - 1) {
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        }
        buttons.push_back({flags, i, labels[static_cast<size_t>(i)].c_str()});
    }
    const SDL_MessageBoxData data{
        SDL_MESSAGEBOX_INFORMATION, window, alert.title.c_str(), alert.message.c_str(), count, buttons.data(), nullptr};
    int chosen = count - 1;
    if (SDL_ShowMessageBox(&data, &chosen) == 0) {
        bridge.answerAlert(chosen < 0 ? count - 1 : chosen);
        return;
    }
    // No system dialog here (no message-box service, as under Xvfb or in a browser): the engine's own
    // dialog asks instead. Taking the failure for the last button would make the choice
    // for the player, and on a failed first download quit the game unasked.
    labels.resize(static_cast<size_t>(count));
    engine::MessageBoxDialog::show(alert.message, alert.title, labels,
                                   [&bridge](int button) { bridge.answerAlert(button); });
}

}  // namespace tavrel
