/*
 * Turns a type's mangled name into readable text through the C++ ABI, falling back to the mangled
 * name.
 */
#include "Class.h"

#include <cstdlib>
#include <cxxabi.h>

namespace ui {

std::string demangledTypeName(const std::type_info& type)
{
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status != 0 || !text)
        return type.name();
    std::string out(text);
    std::free(text);
    return out;
}

} // namespace ui
