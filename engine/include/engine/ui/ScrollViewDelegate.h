#pragma once
// What a scroll view tells its owner.

namespace engine::ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // After every change of the content offset: drags, inertia, animations and offsets set
    // by code, also from inside this very notification (the nested call sees the new offset).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

}  // namespace engine::ui
