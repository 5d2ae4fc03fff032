#pragma once

#include "kit/data/model/DataValue.h"

namespace ui {
class View;
}

// What form cells tell the page that owns their list (the list's `ctrl`).
// A page that wants to hear them derives from this and overrides the hooks
// it answers to; the others stay silent.
class FormDataCellDelegate {
public:
    virtual ~FormDataCellDelegate() = default;

    // After the row's value changed; `input` is the text field or text view.
    virtual void onEditingChanged(ui::View& /*input*/) { }
    // When editing of the input has ended.
    virtual void onEndEdited(ui::View& /*input*/) { }
    // Return was pressed on an input after which no row of the list takes input.
    virtual void submitData() { }
    // After the switch changed and the row's value was written.
    virtual void switchValueDidChange(const DataItemPtr& /*row*/) { }
    // After a picture was picked and written to the row.
    virtual void onCellImageChanged(const DataItemPtr& /*row*/) { }
};
