/*
 * Turns a touch's stored window positions into a view's coordinates, or hands them back unchanged
 * for null.
 */
#include "Touch.h"

#include "View.h"

namespace ui {

Point Touch::locationIn(const View* v) const
{
    return v ? v->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationIn(const View* v) const
{
    return v ? v->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

} // namespace ui
