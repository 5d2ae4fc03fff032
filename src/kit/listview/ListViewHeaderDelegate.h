#pragma once

#include <memory>

class ListView;

namespace ui {
class View;
}

// Classes that make section headers and footers for a list: a section's
// `headerViewClass` and `footerViewClass` name one. The class operations are
// its hooks; a subclass declares static `viewForHeaderInSection` and
// `viewForFooterInSection` with these signatures to override them.
class ListViewHeaderDelegate {
public:
    struct ClassHooks {
        std::shared_ptr<ui::View> (*viewForHeaderInSection)(ListView&, int);
        std::shared_ptr<ui::View> (*viewForFooterInSection)(ListView&, int);
    };
    template <class U> static ClassHooks hooksFor()
    {
        return { &U::viewForHeaderInSection, &U::viewForFooterInSection };
    }

    virtual ~ListViewHeaderDelegate() = default;
    static std::shared_ptr<ui::View> viewForHeaderInSection(ListView&, int) { return nullptr; }
    static std::shared_ptr<ui::View> viewForFooterInSection(ListView&, int) { return nullptr; }
};
