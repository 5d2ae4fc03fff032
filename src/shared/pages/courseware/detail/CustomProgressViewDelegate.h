#pragma once

// The owner of an audio bar; the bar asks nothing of it.
class CustomProgressViewDelegate {
public:
    virtual ~CustomProgressViewDelegate() = default;
};
