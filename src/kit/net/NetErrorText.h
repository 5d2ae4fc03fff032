#pragma once

#include <string>

struct HttpError;

// The one table of what a user reads when a request fails on the way: each
// transport failure and HTTP status has a key of the app's string tables and
// the loader's own English text as its default, so an app that translates
// the keys shows every such failure in its own language.
class NetErrorText {
public:
    // The text shown for `error`: the string tables' text of its key when
    // they hold one (an HTTP status fills "%d"), else the error's own text.
    static std::string forError(const HttpError& error);
    // The key of the string tables for `error`; "" for a failure the table
    // does not name.
    static std::string keyForError(const HttpError& error);
};
