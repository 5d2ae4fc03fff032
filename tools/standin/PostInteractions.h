#pragma once

#include "kit/data/model/DataValue.h"

#include <string>

struct ApiCall;

// Praise and comments kept on a post record itself, under "praises" and
// "comments", as the class circle and the feedback posts keep them. Every
// entry names its writer and marks whether the post's author has read it
// ("readByAuthor"), a mark the service keeps to itself.
namespace PostInteractions {

// The post's list under `key`; a missing one is added empty.
DataItemArrayPtr entriesOf(DataItem& post, const char* key);
// Gives `shown` the post's praise and comments without the read marks.
void showEntries(const DataItem& post, DataItem& shown);

// The caller praises the post, once.
DataResultPtr addPraise(ApiCall& call, DataItem& post);
DataResultPtr cancelPraise(ApiCall& call, DataItem& post);
// Adds the caller's comment, its text already checked; the reply carries
// its id and the name replied to.
DataResultPtr addComment(ApiCall& call, DataItem& post, const std::string& content, const std::string& replyUserId,
    const std::string& replyName);

} // namespace PostInteractions
