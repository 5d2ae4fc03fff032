// Typed-store gets and puts against bare prepared statements on the same
// database file (same journal mode), in one binary; prints the ratios.
#include "kit/db/DataDBKvPair.h"
#include "kit/db/DataDbType.h"
#include "platform/os/Environment.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kKeys = 1000;
constexpr const char* kType = "CORE_USER_INFO";

std::string keyOf(int i)
{
    return "key-" + std::to_string(i);
}

// One folder and database shared by both sides: rows written through the
// store, read and written by both.
struct Fixture {
    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        env = std::make_unique<os::Environment>(os::Environment::Options { os::Paths::underRoot(root, root), nullptr });
        path = root + "/bench.db";
        db = std::make_shared<DataDBKvPair>("bench.db", path);
        view = std::make_shared<DataDbType>(kType, db);
        for (int i = 0; i < kKeys; ++i)
            view->setString("value of " + keyOf(i), keyOf(i));
        keys.reserve(kKeys);
        for (int i = 0; i < kKeys; ++i)
            keys.push_back(keyOf(i));
    }

    ~Fixture()
    {
        view.reset();
        db.reset();
        env.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string root;
    std::unique_ptr<os::Environment> env;
    std::string path;
    std::shared_ptr<DataDBKvPair> db;
    std::shared_ptr<DataDbType> view;
    std::vector<std::string> keys;
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

struct Bare {
    explicit Bare(const std::string& path)
    {
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(db, 10000);
        sqlite3_prepare_v2(
            db, "select `DATA_VALUE` from `DATA_STR_VALUE` where `DATA_TYPE`=? and `DATA_KEY`=?", -1, &get, nullptr);
        sqlite3_prepare_v2(db,
            "insert into `DATA_STR_VALUE`(`DATA_TYPE`,`DATA_KEY`,`DATA_VALUE`) values (?,?,?) "
            "on conflict(`DATA_TYPE`,`DATA_KEY`) do update set `DATA_VALUE`=excluded.`DATA_VALUE`,"
            "`DATA_ADDTIME`=datetime(CURRENT_TIMESTAMP, 'localtime')",
            -1, &put, nullptr);
    }
    ~Bare()
    {
        sqlite3_finalize(get);
        sqlite3_finalize(put);
        sqlite3_close(db);
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
};

void BM_BareGet(benchmark::State& state)
{
    auto& f = fixture();
    Bare bare(f.path);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = f.keys[i++ % f.keys.size()];
        sqlite3_bind_text(bare.get, 1, kType, -1, SQLITE_STATIC);
        sqlite3_bind_text(bare.get, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string value;
        if (sqlite3_step(bare.get) == SQLITE_ROW)
            value.assign(reinterpret_cast<const char*>(sqlite3_column_text(bare.get, 0)),
                static_cast<std::size_t>(sqlite3_column_bytes(bare.get, 0)));
        sqlite3_reset(bare.get);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StoreGet(benchmark::State& state)
{
    auto& f = fixture();
    std::size_t i = 0;
    for (auto _ : state) {
        std::string value = f.view->getString(f.keys[i++ % f.keys.size()]);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BarePut(benchmark::State& state)
{
    auto& f = fixture();
    Bare bare(f.path);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = f.keys[i % f.keys.size()];
        std::string value = "bare " + std::to_string(i++);
        sqlite3_bind_text(bare.put, 1, kType, -1, SQLITE_STATIC);
        sqlite3_bind_text(bare.put, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(bare.put, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(bare.put));
        sqlite3_reset(bare.put);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StorePut(benchmark::State& state)
{
    auto& f = fixture();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = f.keys[i % f.keys.size()];
        f.view->setString("store " + std::to_string(i++), key);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BareGet)->MinTime(1.0);
BENCHMARK(BM_StoreGet)->MinTime(1.0);
BENCHMARK(BM_BarePut)->MinTime(2.0);
BENCHMARK(BM_StorePut)->MinTime(2.0);

// Keeps each run's time per operation, to print the ratios at the end.

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* ours, const char* bare) {
        auto o = reporter.nanos.find(ours);
        auto b = reporter.nanos.find(bare);
        if (o == reporter.nanos.end() || b == reporter.nanos.end() || b->second <= 0)
            return;
        std::printf("%s / %s = %.3fx  (%.0f vs %.0f ops/s)\n", ours, bare, o->second / b->second, 1e9 / o->second,
            1e9 / b->second);
    };
    ratio("BM_StoreGet/min_time:1.000", "BM_BareGet/min_time:1.000");
    ratio("BM_StorePut/min_time:2.000", "BM_BarePut/min_time:2.000");
    return 0;
}
