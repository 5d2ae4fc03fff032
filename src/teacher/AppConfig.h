#pragma once

#include <string>
#include <string_view>

// The edition's configuration: the product name of the teacher and
// institution edition and the settings the service and the edition decide
// (API base, hosts, ids, key texts), which live in the kit's `AppSettings`
// with documented defaults and can be changed by command-line flags.
class AppConfig {
public:
    AppConfig() = delete;

    static constexpr const char* kProductName = "quillmere";

    // Sets the kit's product name to this edition's and derives the
    // database and folder names from it.
    static void setupEnv();
    // Changes one setting by its flag name ("api-base", "web-host", ...);
    // false for an unknown name. Call before `setupEnv`.
    static bool set(std::string_view name, const std::string& value);
};
