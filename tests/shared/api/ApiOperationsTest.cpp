// Every API operation against the request it must build: path, kind, and the
// exact keys and values sent. Arguments follow one scheme so each row reads
// like the server's key list: the text argument at position N is "aN", the
// integer argument at position N is 100 + N, a double at position N is N.5.
// The session holds userId "u", userToken "t", schoolId "S", classId "C",
// studentId "ST" and relativeFlag "R".

#include "support/EnvironmentTest.h"
#include "support/ScriptedService.h"

#include "ApiTestRows.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;
using namespace api_test;

class ApiOperationsTest : public testing_support::EnvironmentTest {
protected:
    ApiOperationsTest()
    {
        sender_ = ScriptedService::install();
        signIn();
    }

    std::shared_ptr<ScriptedService> sender_;
};

void expectRow(const Row& row, ScriptedService& sender)
{
    SCOPED_TRACE(row.name);
    sender.clear();
    row.call();
    ASSERT_EQ(sender.sent().size(), 1u);
    const ApiRequest& request = sender.sent().front();
    EXPECT_EQ(request.path, row.path);
    EXPECT_EQ(kindName(request), kindName(row.kind));
    auto sent = ScriptedService::fields(request);
    auto expected = expand(row.fields);
    if (row.kind != Kind::uploadRelative && row.kind != Kind::uploadFull) {
        // A form is a set of keys: each key once, in any order.
        std::sort(sent.begin(), sent.end());
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(sent, expected);
}

TEST_F(ApiOperationsTest, EveryOperationSendsItsPathKindAndKeys)
{
    const std::vector<Row> rows = operationRows();
    for (const Row& row : rows)
        expectRow(row, *sender_);
}

TEST_F(ApiOperationsTest, EveryRequestOperationHasOneRow)
{
    // 240 class operations; the two of the local tally send nothing.
    const std::vector<Row> rows = operationRows();
    std::set<std::string> names;
    for (const Row& row : rows)
        names.insert(row.name);
    EXPECT_EQ(names.size(), rows.size());
    EXPECT_EQ(rows.size(), 238u);
}

TEST_F(ApiOperationsTest, ArgumentVariantsChooseKeys)
{
    for (const Row& row : variantRows())
        expectRow(row, *sender_);
}

} // namespace
