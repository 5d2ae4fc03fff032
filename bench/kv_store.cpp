// Typed-store gets and puts against bare prepared statements on the same
// database file (same journal mode and sync level), in one binary; prints
// the ratios of the medians of several repetitions. Two journal modes: the
// write-ahead log with synchronous=NORMAL the stores use, and the rollback
// journal with full sync that files used before, for comparison.
#include "kit/db/DataDBKvPair.h"
#include "kit/db/DataDbType.h"
#include "platform/os/Environment.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times string gets and puts through DataDbType and through hand-prepared SQLite statements, then
// compares their medians. The benchmark bodies are templates on Mode; they fetch a seeded Fixture
// before timing starts, and the bare ones also open a second connection to its file. The Fixture
// has to come first, since Bare neither creates the file nor its table. MedianReporter gathers the
// repetitions while the benchmarks run, and main turns them into ratios and the put verdict
// afterwards.
constexpr int kKeys = 1000;
constexpr int kRepetitions = 5;
constexpr double kPutGoalMicros = 50.0;
constexpr const char* kType = "CORE_USER_INFO";

enum Mode { Wal, Rollback };

// SQLite keeps the sync level per connection, not in the file, so the store's connection and the
// bare one must both run this for a fair ratio.
const char* syncPragma(Mode mode)
{
    return mode == Wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
}

std::string keyOf(int i)
{
    return "key-" + std::to_string(i);
}

// One folder for the run; the environment the stores need.
struct Folder {
    Folder()
    {
        // mkdtemp overwrites the X's in place, so it needs a writable string, and the real folder
        // name is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        root = pattern;
        env = std::make_unique<os::Environment>(os::Environment::Options { os::Paths::underRoot(root, root), nullptr });
    }
    ~Folder()
    {
        // The environment goes before its folder is deleted, and the error_code overload keeps a
        // failed removal from throwing out of a destructor.
        env.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string root;
    std::unique_ptr<os::Environment> env;
};

Folder& folder()
{
    // Built on first use. The Fixture constructor calls this, so the folder is finished before any
    // fixture and destroyed after them, which keeps the directory in place while the stores still
    // exist.
    static Folder shared;
    return shared;
}

// One database file per journal mode, shared by both sides: rows written
// through the store, read and written by both.
struct Fixture {
    explicit Fixture(Mode mode)
    {
        path = folder().root + (mode == Wal ? "/wal.db" : "/rollback.db");
        db = std::make_shared<DataDBKvPair>("bench.db", path);
        if (mode == Rollback)
            db->execSQL("PRAGMA journal_mode=DELETE");
        db->execSQL(syncPragma(mode));
        view = std::make_shared<DataDbType>(kType, db);
        // With the keys seeded, gets find a row and puts update an existing one, so the table
        // stays at kKeys rows however long a benchmark runs.
        for (int i = 0; i < kKeys; ++i)
            view->setString("value of " + keyOf(i), keyOf(i));
        keys.reserve(kKeys);
        for (int i = 0; i < kKeys; ++i)
            keys.push_back(keyOf(i));
    }

    std::string path;
    std::shared_ptr<DataDBKvPair> db;
    std::shared_ptr<DataDbType> view;
    std::vector<std::string> keys;
};

Fixture& fixture(Mode mode)
{
    // The first call builds both fixtures, whichever mode is asked for, so a run filtered to one
    // mode still seeds the other file.
    static Fixture wal(Wal);
    static Fixture rollback(Rollback);
    return mode == Wal ? wal : rollback;
}

struct Bare {
    Bare(const std::string& path, Mode mode)
    {
        // There is no create flag, so the file must already exist. NOMUTEX is valid because the
        // connection stays on the thread of its benchmark.
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // The fixture's store still has the same file open; on a lock, wait up to 10 seconds
        // instead of failing at once with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 10000);
        sqlite3_exec(db, syncPragma(mode), nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(
            db, "select `DATA_VALUE` from `DATA_STR_VALUE` where `DATA_TYPE`=? and `DATA_KEY`=?", -1, &get, nullptr);
        // The conflict clause needs a unique index over type and key. An existing row keeps its
        // place and gets a new value and time.
        sqlite3_prepare_v2(db,
            "insert into `DATA_STR_VALUE`(`DATA_TYPE`,`DATA_KEY`,`DATA_VALUE`) values (?,?,?) "
            "on conflict(`DATA_TYPE`,`DATA_KEY`) do update set `DATA_VALUE`=excluded.`DATA_VALUE`,"
            "`DATA_ADDTIME`=datetime(CURRENT_TIMESTAMP, 'localtime')",
            -1, &put, nullptr);
    }
    ~Bare()
    {
        // Statements are finalized first because sqlite3_close refuses to close a connection that
        // still has some.
        sqlite3_finalize(get);
        sqlite3_finalize(put);
        sqlite3_close(db);
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
};

template <Mode mode> void BM_BareGet(benchmark::State& state)
{
    auto& f = fixture(mode);
    Bare bare(f.path, mode);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = f.keys[i++ % f.keys.size()];
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must outlive
        // the step; the key belongs to the fixture and kType is a literal.
        sqlite3_bind_text(bare.get, 1, kType, -1, SQLITE_STATIC);
        sqlite3_bind_text(bare.get, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        std::string value;
        // The column pointer dies at the reset below, so the text is copied out before it.
        if (sqlite3_step(bare.get) == SQLITE_ROW)
            value.assign(reinterpret_cast<const char*>(sqlite3_column_text(bare.get, 0)),
                static_cast<std::size_t>(sqlite3_column_bytes(bare.get, 0)));
        sqlite3_reset(bare.get);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

template <Mode mode> void BM_StoreGet(benchmark::State& state)
{
    auto& f = fixture(mode);
    std::size_t i = 0;
    for (auto _ : state) {
        std::string value = f.view->getString(f.keys[i++ % f.keys.size()]);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}

template <Mode mode> void BM_BarePut(benchmark::State& state)
{
    auto& f = fixture(mode);
    Bare bare(f.path, mode);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = f.keys[i % f.keys.size()];
        // The counter changes the value on each pass: key-0 gets "bare 0" at first and "bare 1000"
        // a thousand puts later. The string lives until after the step, as the static binding
        // requires.
        std::string value = "bare " + std::to_string(i++);
        sqlite3_bind_text(bare.put, 1, kType, -1, SQLITE_STATIC);
        sqlite3_bind_text(bare.put, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(bare.put, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        // No transaction is open, so each step commits by itself and its time includes the journal
        // work of one put.
        benchmark::DoNotOptimize(sqlite3_step(bare.put));
        sqlite3_reset(bare.put);
    }
    state.SetItemsProcessed(state.iterations());
}

template <Mode mode> void BM_StorePut(benchmark::State& state)
{
    auto& f = fixture(mode);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = f.keys[i % f.keys.size()];
        // The "store " prefix differs from the bare side's, so the first pass also changes the
        // rows that side left behind.
        f.view->setString("store " + std::to_string(i++), key);
    }
    state.SetItemsProcessed(state.iterations());
}

// Each pair runs bare side first, then the store, repeated; the ratio is of
// the medians.
BENCHMARK(BM_BareGet<Wal>)->Name("BM_BareGet_Wal")->MinTime(0.3)->Repetitions(kRepetitions);
BENCHMARK(BM_StoreGet<Wal>)->Name("BM_StoreGet_Wal")->MinTime(0.3)->Repetitions(kRepetitions);
BENCHMARK(BM_BarePut<Wal>)->Name("BM_BarePut_Wal")->MinTime(0.5)->Repetitions(kRepetitions);
BENCHMARK(BM_StorePut<Wal>)->Name("BM_StorePut_Wal")->MinTime(0.5)->Repetitions(kRepetitions);
BENCHMARK(BM_BareGet<Rollback>)->Name("BM_BareGet_Rollback")->MinTime(0.3)->Repetitions(kRepetitions);
BENCHMARK(BM_StoreGet<Rollback>)->Name("BM_StoreGet_Rollback")->MinTime(0.3)->Repetitions(kRepetitions);
BENCHMARK(BM_BarePut<Rollback>)->Name("BM_BarePut_Rollback")->MinTime(0.5)->Repetitions(kRepetitions);
BENCHMARK(BM_StorePut<Rollback>)->Name("BM_StorePut_Rollback")->MinTime(0.5)->Repetitions(kRepetitions);

// Keeps the time per operation of every repetition, by the name the ratios
// use (the benchmark's name without its arguments).
class MedianReporter : public RatioReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            // With repetitions the library also reports aggregates such as mean and stddev;
            // counting them as samples would skew the median.
            if (r.run_type != Run::RT_Iteration)
                continue;
            std::string name = r.benchmark_name();
            // Units per second, so the next line yields nanoseconds: 2.5 in milliseconds becomes
            // 2.5 * 1e9 / 1e3 = 2,500,000.
            double perSecond = benchmark::GetTimeUnitMultiplier(r.time_unit);
            // The reported name carries suffixes such as "/repeats:5"; cutting at the first slash
            // leaves the registered name.
            samples[name.substr(0, name.find('/'))].push_back(r.GetAdjustedRealTime() * 1e9 / perSecond);
        }
        RatioReporter::ReportRuns(runs);
    }

    // The median of a benchmark's repetitions in ns; 0 when it did not run.
    double median(const std::string& name) const
    {
        auto found = samples.find(name);
        if (found == samples.end() || found->second.empty())
            return 0;
        std::vector<double> values = found->second;
        std::sort(values.begin(), values.end());
        std::size_t mid = values.size() / 2;
        // Five repetitions give values[2]; an even count such as four gives the mean of values[1]
        // and values[2].
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    }

    std::map<std::string, std::vector<double>> samples;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const std::string& ours, const std::string& bare) {
        double o = reporter.median(ours);
        double b = reporter.median(bare);
        // A benchmark left out by a filter has median 0, so this also prevents a division by zero.
        if (o <= 0 || b <= 0) {
            std::printf("%s / %s: not run\n", ours.c_str(), bare.c_str());
            return;
        }
        std::printf("%s / %s = %.3fx  (median %.1f us vs %.1f us per operation, %zu repetitions)\n", ours.c_str(),
            bare.c_str(), o / b, o / 1000.0, b / 1000.0, reporter.samples[ours].size());
    };
    std::printf("\n");
    for (const char* mode : { "Wal", "Rollback" }) {
        // These strings must match the registered names exactly, or the pair is printed as not
        // run.
        ratio(std::string("BM_StoreGet_") + mode, std::string("BM_BareGet_") + mode);
        ratio(std::string("BM_StorePut_") + mode, std::string("BM_BarePut_") + mode);
    }
    // From nanoseconds to microseconds, the unit of kPutGoalMicros; the goal is checked for the
    // write-ahead log alone.
    double put = reporter.median("BM_StorePut_Wal") / 1000.0;
    if (put > 0)
        std::printf("store put (write-ahead log, synchronous=NORMAL): median %.1f us, goal <= %.0f us: %s\n", put,
            kPutGoalMicros, put <= kPutGoalMicros ? "met" : "NOT met");
    return 0;
}
