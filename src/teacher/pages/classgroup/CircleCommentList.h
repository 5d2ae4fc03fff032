#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListView.h"

#include <memory>
#include <string>

// The comments of one post: one section of `CircleCommentCell` rows, filled
// from the post record and never loaded from the server (so it shows no
// status row), as high as its rows.
class CircleCommentList : public ListView {
public:
    using ListView::ListView;
    std::string className() const override { return "CircleCommentList"; }

    // Replaces the rows with the entries (each told the post's id) and
    // answers the list's height, 0 with no comments.
    double setComment(const DataItemArrayPtr& comments, const std::string& relatedId);
    // The height a list of that width takes for the entries.
    static double heightForComments(const DataItemArrayPtr& comments, double width);

protected:
    void didCreate() override;
};
