#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListView.h"

#include <memory>
#include <string>

// The home page's campus news: one section of news rows, no loader of its
// own and no scrolling; it grows to its content so the page scrolls instead.
class IndexNewsView : public ListView {
public:
    using ListView::ListView;
    std::string className() const override { return "IndexNewsView"; }

    // A list of news records replaces the rows; anything else is ignored.
    void setupData(const DataValue& items);

protected:
    void didCreate() override;
};
