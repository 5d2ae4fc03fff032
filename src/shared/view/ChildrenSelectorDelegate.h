#pragma once

#include <string>
#include <vector>

class ChildrenSelector;

// The page that opens a children selector: it supplies the students to show
// unticked and receives the choice on OK.
class ChildrenSelectorDelegate {
public:
    virtual ~ChildrenSelectorDelegate() = default;
    // The ids of the students to show unticked; read once, when the list arrives.
    virtual std::vector<std::string> getInitialValue() { return {}; }
    // On OK, after `selector`: the ids of the students left unticked.
    virtual void setInitialValue(const std::vector<std::string>&) { }
    // On OK: the ticked students' ids joined with ",".
    virtual void selector(ChildrenSelector&, const std::string&) { }
};
