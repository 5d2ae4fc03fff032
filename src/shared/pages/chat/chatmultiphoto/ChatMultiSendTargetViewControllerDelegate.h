#pragma once

#include "kit/data/model/DataValue.h"

#include <string>

class ChatMultiSendTargetViewController;

// Told the members chosen in the recipient picker: their records and their
// ids joined with "," (none and "" when sending to everyone).
class ChatMultiSendTargetViewControllerDelegate {
public:
    virtual ~ChatMultiSendTargetViewControllerDelegate() = default;
    virtual void chatMultiSendTargetViewController(
        ChatMultiSendTargetViewController& picker, const DataItemArrayPtr& pickedItems, const std::string& userIds)
        = 0;
};
