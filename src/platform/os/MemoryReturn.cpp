#include "MemoryReturn.h"

#include <malloc.h>

namespace os {

void MemoryReturn::noteWork(std::size_t items, double now)
{
    if (items == 0)
        return;
    work_ += items;
    lastWork_ = now;
}

double MemoryReturn::settle(double now)
{
    if (!pending())
        return -1;
    const double quietFor = now - lastWork_;
    if (quietFor < kSettleSeconds)
        return kSettleSeconds - quietFor;
    work_ = 0;
    ++trims_;
    trimNow();
    return -1;
}

void MemoryReturn::trimNow()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace os
