#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListView.h"

#include <memory>
#include <string>

// A compact, non-bouncing list of contacts (`ContactLittleCell` rows) with
// call and message buttons. Contact records carry "name", "realName",
// "roleName", "phone" and "userId".
class ContactLittleList : public ListView {
public:
    using ListView::ListView;
    static std::shared_ptr<ContactLittleList> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "ContactLittleList"; }

    // Replaces the rows with `items` and reloads.
    void setupItems(const DataItemArrayPtr& items);

protected:
    void didCreate() override;
};
