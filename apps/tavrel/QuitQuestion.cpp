/*
 * Button 0, kQuit, signals the background and then ends the director; platform is captured by
 * reference and must outlive the dialog.
 */
#include "QuitQuestion.h"

#include "Platform.h"

#include "engine/core/Director.h"
#include "engine/ui/MessageBoxDialog.h"

namespace tavrel {

void QuitQuestion::ask(platform::Platform& platform) {
    engine::MessageBoxDialog::show(kMessage, kTitle, {kQuit, kStay}, [&platform](int button) {
        if (button != 0) return;
        platform.enterBackground();
        engine::Director::getInstance()->end();
    });
}

}  // namespace tavrel
