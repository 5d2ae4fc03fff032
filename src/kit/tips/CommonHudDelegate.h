#pragma once

class CommonHud;

// Events of a HUD; every hook is optional.
class CommonHudDelegate {
public:
    virtual ~CommonHudDelegate() = default;
    virtual void userDidTapHud(CommonHud&) { }
    virtual void hudWillAppear(CommonHud&) { }
    virtual void hudDidAppear(CommonHud&) { }
    virtual void hudWillUpdate(CommonHud&) { }
    virtual void hudDidUpdate(CommonHud&) { }
    virtual void hudWillDisappear(CommonHud&) { }
    virtual void hudDidDisappear(CommonHud&) { }
};
