#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace ui {

// The readable name of a C++ type ("MoreTableCell", "ns::Name").
std::string demangledTypeName(const std::type_info& type);

// A class used as a value: what the phone's runtime gave for free. It names a
// subclass of `Base` and carries the class-wide operations `Base` declares in
// its `ClassHooks` (a factory, a row height, ...). `Base::hooksFor<U>()`
// fills them from U's static members, so a subclass that redeclares a static
// operation overrides it, one that does not inherits its base's. An empty
// handle is the nil class.
//
//   ui::Class<DataTableCell> cls = ui::Class<DataTableCell>::of<MoreTableCell>();
//   double h = cls.hooks().heightForCell(list, indexPath);
template <class Base> class Class {
public:
    using Hooks = typename Base::ClassHooks;

    Class() = default;
    Class(std::nullptr_t) { }

    template <class U> static Class of()
    {
        static_assert(std::is_base_of_v<Base, U>, "a class handle names a subclass of its base");
        return Class(std::make_shared<const Meta>(Meta { demangledTypeName(typeid(U)), Base::template hooksFor<U>() }));
    }

    explicit operator bool() const { return meta_ != nullptr; }
    // "" for the nil class.
    std::string name() const { return meta_ ? meta_->name : std::string(); }
    // Only on a class that is not nil.
    const Hooks& hooks() const { return meta_->hooks; }

    // Two handles name the same class when their names are equal.
    friend bool operator==(const Class& a, const Class& b) { return a.name() == b.name(); }

private:
    struct Meta {
        std::string name;
        Hooks hooks;
    };
    explicit Class(std::shared_ptr<const Meta> meta)
        : meta_(std::move(meta))
    {
    }

    std::shared_ptr<const Meta> meta_;
};

} // namespace ui
