#pragma once

#include "shared/api/ApiRequest.h"

#include <string>
#include <utility>
#include <vector>

// The rows of the operation tables: what each API operation must send.
namespace api_test {

// A session value in an expected key list.
enum class Session { pair, school, klass, student, relative };

// One expected key and text, or a session value under its own key.
struct F {
    F(std::string key, std::string value)
        : key(std::move(key))
        , value(std::move(value))
    {
    }
    F(Session session)
        : isSession(true)
        , session(session)
    {
    }
    std::string key;
    std::string value;
    bool isSession = false;
    Session session = Session::pair;
};

enum class Kind { post, get, list, uploadRelative, uploadFull };

struct Row {
    std::string name;
    Kind kind;
    std::string path;
    // A plain function: a std::function per row made the tables slow to compile.
    void (*call)();
    std::vector<F> fields;
};

// Signs the test session in with the values the rows expect.
void signIn();

std::vector<std::pair<std::string, std::string>> expand(const std::vector<F>& fields);
std::string kindName(Kind kind);
std::string kindName(const ApiRequest& request);

// One row per operation that sends a request.
std::vector<Row> operationRows();
// Operations whose keys depend on their arguments, with the other choice.
std::vector<Row> variantRows();

} // namespace api_test
