#pragma once

#include <optional>
#include <string>

namespace os {

// Small, safe file operations shared by the platform's stores.
namespace file {

// Reads a whole file; nullopt when it is missing or unreadable.
std::optional<std::string> read(const std::string& path);
// Writes through a temporary file in the same folder, flushes it and renames
// it over `path`, so a crash mid-write leaves the old file intact.
bool writeAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0600);
// Creates the folder and its parents; new folders get `mode`.
bool makeDirectories(const std::string& path, unsigned mode = 0700);
bool exists(const std::string& path);

// Escapes tab, newline, carriage return and backslash so a value fits one field of a line.
std::string escapeField(const std::string& value);
std::string unescapeField(const std::string& value);

} // namespace file
} // namespace os
