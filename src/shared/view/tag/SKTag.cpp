/*
 * Builds a tag from its text; its look keeps the defaults.
 */
#include "SKTag.h"

SKTag::SKTag(std::string text)
    : text(std::move(text))
{
}
