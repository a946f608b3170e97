/*
 * Starts a scene on the route of a clear and passes its reports to the delegate, adding the
 * scene's id to ended and stopped.
 */
#include "rescue/cutInScene.h"

#include "app/AppCommon.h"
#include "rescue/cutInDelegate.h"

cutInScene::cutInScene(CutIn which) : which_(which), route_(rescueRoute::of(AppCommon::kClearOutcome)) {}

void cutInScene::reportEnded() {
    if (delegate_) delegate_->cutInEnded(which_);
}

void cutInScene::reportStopped() {
    if (delegate_) delegate_->cutInStopped(which_);
}

void cutInScene::reportClearMusicDue() {
    if (delegate_) delegate_->clearMusicDue();
}
