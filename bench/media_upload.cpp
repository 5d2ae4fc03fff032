// The media speed goals: preparing a 4000 x 3000 camera JPEG for upload
// (decode, turn upright, scale under the network's cap, encode) in at most
// 300 ms median on one core, both warm and as the first preparation of a
// fresh process (each cold figure from a child process of its own, its file
// dropped from the page cache first; median and max); and the album
// picker's thumbnails of a 500-picture album made once and then served from
// the cache, its second opening (page up and every shown tile with its
// thumbnail) in at most 50 ms.
// Prints the medians and keeps them as counters, beside a plain reference:
// the same steps through Qt's own image classes, warm and cold.
#include "shared/pages/media/ImageGridCell.h"
#include "shared/pages/media/ImageMultiPicker.h"
#include "shared/pages/media/TakePhoto.h"
#include "shared/pages/media/UIImage+Resize.h"

#include "kit/app/AppControllers.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Reachability.h"
#include "platform/os/RunLoop.h"
#include "platform/qt/QtToolkit.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/JpegOrientation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "shared/view/BaseViewController.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTransform>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A photo-like picture: smooth gradients with fine detail, so the JPEG is
// as large as a camera's.
ui::ImagePtr photo(int w, int h, int seed)
{
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    std::uint32_t noise = 2463534242u + std::uint32_t(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            const int n = int(noise & 31);
            const int r = (x * 255 / w + seed * 40 + n) % 256, g = (y * 255 / h + seed * 70 + n) % 256,
                      b = ((x + y) / 8 % 2 ? 200 : 120) + n / 2;
            px[std::size_t(y) * w + x]
                = 0xFF000000u | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
        }
    return ui::Image::create(w, h, 1, std::move(px));
}

struct BenchEnvironment {
    explicit BenchEnvironment(const std::string& name)
        : root((std::filesystem::temp_directory_path() / name).string())
        , clock(std::make_shared<os::VirtualClock>())
    {
        std::filesystem::remove_all(root);
        env = std::make_unique<os::Environment>(os::Environment::Options { os::Paths::underRoot(root, root), clock });
        qtbackend::ensureGuiApplication();
        qtbackend::installToolkitBackend(true);
    }
    ~BenchEnvironment() { std::filesystem::remove_all(root); }
    std::string root;
    std::shared_ptr<os::VirtualClock> clock;
    std::unique_ptr<os::Environment> env;
};

// The flag that makes this binary a cold child: it prepares the JPEG file
// named after the flag once, in its fresh process, and prints what it took.
constexpr const char* kColdFlag = "--qm-cold-upload";
// The same for the preparation as it was, the still decoded as stored and
// turned after, and for the plain reference.
constexpr const char* kColdAsStoredFlag = "--qm-cold-as-stored";
constexpr const char* kColdReferenceFlag = "--qm-cold-reference";

enum class Way { Upright, AsStored, Reference };
constexpr int kColdRuns = 15;

struct Prepared {
    std::string body;
    int width = 0;
    int height = 0;
};

// The steps of one preparation (ms), and the page faults taken in all.
struct Steps {
    double decode = 0, upright = 0, shrink = 0, encode = 0;
    double cpu = 0; // the process's CPU time for the whole preparation
    long faults = 0;
};

double cpuMilliseconds()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long pageFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The upload's preparation of a camera still stored sideways (a portrait
// shot, its EXIF orientation to be applied), its steps timed into `steps`:
// the picker's reading of the picture upright (or, as it was, as stored and
// turned after), then the upload's shrink and encoding.
Prepared prepareForUpload(const std::string& jpeg, Steps* steps = nullptr, bool asStored = false)
{
    Steps local;
    Steps& s = steps ? *steps : local;
    const long faults = pageFaults();
    const double cpu = cpuMilliseconds();
    auto t = std::chrono::steady_clock::now();
    auto lap = [&t](double& into) {
        into = msSince(t);
        t = std::chrono::steady_clock::now();
    };
    auto decoded = asStored ? media::decodeWithOrientation(jpeg) : media::decodeUpright(jpeg);
    if (!decoded)
        return {};
    lap(s.decode);
    auto upright = UIImageResize::fixOrientation(decoded);
    lap(s.upright);
    auto scaled = UIImageORV::croppedNetworkPostImage(upright);
    if (!scaled)
        return {};
    lap(s.shrink);
    Prepared prepared { UIImageORV::postImageData(scaled), scaled->pixelWidth(), scaled->pixelHeight() };
    lap(s.encode);
    s.faults = pageFaults() - faults;
    s.cpu = cpuMilliseconds() - cpu;
    return prepared;
}

// The plain reference: the same steps with Qt's own image classes (its JPEG
// plugin is libjpeg-turbo too) and nothing of ours: decode, turn a quarter,
// count the full-size JPEG, scale smoothly to the size that count asks for,
// encode the upload.
std::size_t qtJpegBytes(const QImage& image, QIODevice& device)
{
    QImageWriter writer(&device, "jpeg");
    writer.setQuality(int(UIImageORV::kPostImageQuality * 100 + 0.5));
    writer.write(image);
    return std::size_t(device.size());
}

Prepared referencePreparation(const std::string& jpeg, bool wifi)
{
    QImage decoded = QImage::fromData(QByteArray::fromRawData(jpeg.data(), qsizetype(jpeg.size())), "jpeg");
    QImage upright = decoded.transformed(QTransform().rotate(90));
    decoded = QImage();
    QByteArray full;
    QBuffer fullDevice(&full);
    fullDevice.open(QIODevice::WriteOnly);
    const std::size_t fullBytes = qtJpegBytes(upright, fullDevice);
    const auto factor = UIImageORV::postImageShrinkFactor(fullBytes, wifi);
    QImage scaled = factor
        ? upright.scaled(int(std::ceil(upright.width() / *factor - 1e-9)),
            int(std::ceil(upright.height() / *factor - 1e-9)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        : upright;
    QByteArray body;
    QBuffer bodyDevice(&body);
    bodyDevice.open(QIODevice::WriteOnly);
    qtJpegBytes(scaled, bodyDevice);
    return { std::string(body.constData(), std::size_t(body.size())), scaled.width(), scaled.height() };
}

int runColdChild(const char* path, Way way)
{
    const auto reading = std::chrono::steady_clock::now();
    std::ifstream in(path, std::ios::binary);
    const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const double readMs = msSince(reading);
    BenchEnvironment bench("qm-bench-upload-cold-" + std::to_string(getpid()));
    const bool wifi = os::Environment::current().reachability().isReachableViaWiFi();
    Steps steps;
    const auto start = std::chrono::steady_clock::now();
    const Prepared prepared = way == Way::Reference ? referencePreparation(jpeg, wifi)
                                                    : prepareForUpload(jpeg, &steps, way == Way::AsStored);
    const double ms = msSince(start);
    if (prepared.body.empty())
        return 1;
    std::printf("%.3f %d %d %zu %.3f %.3f %.3f %.3f %.3f %ld %.3f\n", ms, prepared.width, prepared.height,
        prepared.body.size(), steps.decode, steps.upright, steps.shrink, steps.encode, steps.cpu, steps.faults, readMs);
    return 0;
}

// One cold child's figures, read from its output; nullopt when it failed.
struct ColdRun {
    double ms = 0;
    double readMs = 0; // reading the file, before the preparation
    Prepared prepared;
    Steps steps;
};
std::optional<ColdRun> runColdPreparation(const std::string& jpegPath, Way way)
{
    // Cold as a picture just picked from the album: its file is read from
    // the disk, not from the page cache.
    if (int fd = open(jpegPath.c_str(), O_RDONLY); fd >= 0) {
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The toolkit's start-up notices would repeat once a child.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv { const_cast<char*>(self.c_str()),
        const_cast<char*>(way == Way::Reference ? kColdReferenceFlag
                : way == Way::AsStored          ? kColdAsStoredFlag
                                                : kColdFlag),
        const_cast<char*>(jpegPath.c_str()), nullptr };
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;)
        text.append(chunk, std::size_t(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    ColdRun run;
    std::size_t bytes = 0;
    Steps& s = run.steps;
    if (std::sscanf(text.c_str(), "%lf %d %d %zu %lf %lf %lf %lf %lf %ld %lf", &run.ms, &run.prepared.width,
            &run.prepared.height, &bytes, &s.decode, &s.upright, &s.shrink, &s.encode, &s.cpu, &s.faults, &run.readMs)
        != 11)
        return std::nullopt;
    run.prepared.body.resize(bytes);
    return run;
}

void BM_PrepareJpegForUpload(benchmark::State& state)
{
    BenchEnvironment bench("qm-bench-upload");
    if (std::ifstream load("/proc/loadavg"); load) {
        std::string line;
        std::getline(load, line);
        std::printf("load: %s\n", line.c_str());
    }
    // A 4000 x 3000 still as the camera stores it: sideways, with its
    // EXIF orientation to be applied (a portrait shot).
    const std::string jpeg
        = media::jpegWithOrientation(*photo(4000, 3000, 1)->jpegData(0.92), ui::Image::Orientation::Right);
    {
        // Where the time goes, once.
        auto t = std::chrono::steady_clock::now();
        auto decoded = ui::Image::decode(jpeg);
        const double decodeMs = msSince(t);
        t = std::chrono::steady_clock::now();
        auto upright = UIImageResize::fixOrientation(decoded->withOrientation(ui::Image::Orientation::Right));
        const double uprightMs = msSince(t);
        t = std::chrono::steady_clock::now();
        const std::size_t full = upright->jpegSize(UIImageORV::kPostImageQuality).value_or(0);
        const double fullMs = msSince(t);
        t = std::chrono::steady_clock::now();
        auto scaled = UIImageORV::croppedNetworkPostImage(upright);
        const double scaleMs = msSince(t);
        t = std::chrono::steady_clock::now();
        auto body = UIImageORV::postImageData(scaled);
        const double handMs = msSince(t);
        std::printf("steps: decode %.0f ms, upright %.0f ms, full-size encode %.0f ms (%zu bytes), measure and shrink "
                    "%.0f ms (%dx%d), encode the upload %.0f ms (%zu bytes)\n",
            decodeMs, uprightMs, fullMs, full, scaleMs, scaled->pixelWidth(), scaled->pixelHeight(), handMs,
            body.size());
    }
    const bool wifi = os::Environment::current().reachability().isReachableViaWiFi();
    std::vector<double> ms, warmCpu, asStoredMs, reference;
    Prepared warm, asStored, plain;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Steps steps;
        warm = prepareForUpload(jpeg, &steps);
        ms.push_back(msSince(start));
        warmCpu.push_back(steps.cpu);
        if (warm.body.empty())
            state.SkipWithError("nothing to upload");
        benchmark::DoNotOptimize(warm.body);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        asStored = prepareForUpload(jpeg, nullptr, true);
        asStoredMs.push_back(msSince(start));
        start = std::chrono::steady_clock::now();
        plain = referencePreparation(jpeg, wifi);
        reference.push_back(msSince(start));
        state.ResumeTiming();
    }
    if (const char* out = std::getenv("QM_BENCH_UPLOAD_OUT")) {
        // Both uploads, to be looked at and compared.
        os::file::writeAtomically(std::string(out) + "-upright.jpg", warm.body);
        os::file::writeAtomically(std::string(out) + "-as-stored.jpg", asStored.body);
        os::file::writeAtomically(std::string(out) + "-reference.jpg", plain.body);
        os::file::writeAtomically(std::string(out) + "-still.jpg", jpeg);
    }
    std::printf("upload: %dx%d, %s the upload of the still decoded as stored and turned after; reference %dx%d\n",
        warm.width, warm.height, warm.body == asStored.body ? "the same bytes as" : "DIFFERS FROM", plain.width,
        plain.height);
    state.counters["median_ms"] = median(ms);
    state.counters["reference_ms"] = median(reference);
    state.counters["upload_bytes"] = double(warm.body.size());
    std::printf(
        "4000x3000 JPEG (%zu bytes) prepared for upload: median %.1f ms (CPU %.1f ms), %zu bytes sent (goal 300 "
        "ms); as stored then turned %.1f ms; plain reference %.1f ms, ratio %.2fx\n",
        jpeg.size(), median(ms), median(warmCpu), warm.body.size(), median(asStoredMs), median(reference),
        median(reference) > 0 ? median(ms) / median(reference) : 0.0);

    // The first picture a user prepares pays for what a warm process has
    // already done: fresh memory, the codecs' first use.
    const std::string path = bench.root + "/still.jpg";
    os::file::writeAtomically(path, jpeg);
    std::vector<double> cold, decode, upright, shrink, encode, cpu, faults, coldAsStored, coldReference, reads;
    // Each run's own record, so the slowest can be named with what it spent.
    std::vector<ColdRun> runs;
    std::vector<double> loads;
    bool same = true;
    for (int i = 0; i < kColdRuns; ++i) {
        // Taking turns, so a change of load falls on all three alike.
        auto run = runColdPreparation(path, Way::Upright);
        auto storedRun = runColdPreparation(path, Way::AsStored);
        auto plainRun = runColdPreparation(path, Way::Reference);
        if (!run || !storedRun || !plainRun) {
            state.SkipWithError("a cold preparation failed");
            return;
        }
        runs.push_back(*run);
        double load = 0;
        if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
            if (std::fscanf(f, "%lf", &load) != 1)
                load = 0;
            std::fclose(f);
        }
        loads.push_back(load);
        coldAsStored.push_back(storedRun->ms);
        coldReference.push_back(plainRun->ms);
        cold.push_back(run->ms);
        reads.push_back(run->readMs);
        decode.push_back(run->steps.decode);
        upright.push_back(run->steps.upright);
        shrink.push_back(run->steps.shrink);
        encode.push_back(run->steps.encode);
        cpu.push_back(run->steps.cpu);
        faults.push_back(double(run->steps.faults));
        same = same && run->prepared.width == warm.width && run->prepared.height == warm.height
            && run->prepared.body.size() == warm.body.size();
    }
    state.counters["cold_median_ms"] = median(cold);
    state.counters["cold_as_stored_ms"] = median(coldAsStored);
    state.counters["cold_reference_ms"] = median(coldReference);
    std::printf("4000x3000 JPEG prepared for upload, cold (first in a fresh process, its file out of the page cache, "
                "%d processes): median %.1f ms, min %.1f, max %.1f%s (goal 300 ms, the max too); reading the file "
                "before it: median %.1f ms, max %.1f\n",
        kColdRuns, median(cold), *std::min_element(cold.begin(), cold.end()),
        *std::max_element(cold.begin(), cold.end()), same ? "" : ", OUTPUT DIFFERS FROM WARM", median(reads),
        *std::max_element(reads.begin(), reads.end()));
    std::printf("  as stored then turned, cold: median %.1f ms, max %.1f\n", median(coldAsStored),
        *std::max_element(coldAsStored.begin(), coldAsStored.end()));
    std::printf("  plain reference cold: median %.1f ms, max %.1f; ratio %.2fx\n", median(coldReference),
        *std::max_element(coldReference.begin(), coldReference.end()),
        median(coldReference) > 0 ? median(cold) / median(coldReference) : 0.0);
    std::printf(
        "  cold steps (medians): decode %.1f ms, upright %.1f ms, measure and shrink %.1f ms, encode the upload "
        "%.1f ms; CPU time %.1f ms (max %.1f); %.0f page faults\n",
        median(decode), median(upright), median(shrink), median(encode), median(cpu),
        *std::max_element(cpu.begin(), cpu.end()), median(faults));
    // The slowest run, named: wall time well above its CPU time means it
    // waited (for the disk, or for the core); CPU time well above the
    // median's means the same work ran slower (a busy neighbour on the core
    // or its caches), which the plain reference of the same turn shows too.
    const auto slowest = std::size_t(std::max_element(cold.begin(), cold.end()) - cold.begin());
    const ColdRun& worst = runs[slowest];
    const double waited = worst.ms - worst.steps.cpu;
    const bool slowerWork = worst.steps.cpu > 1.2 * median(cpu);
    std::printf("  slowest cold run: %zu of %d, %.1f ms (%s 300 ms): decode %.1f, shrink %.1f, encode %.1f ms; CPU "
                "%.1f ms (median %.1f), waited %.1f ms, %ld page faults, reading the file %.1f ms; load %.2f; the "
                "reference of its turn %.1f ms (median %.1f): %s\n",
        slowest + 1, kColdRuns, worst.ms, worst.ms <= 300 ? "within" : "past", worst.steps.decode, worst.steps.shrink,
        worst.steps.encode, worst.steps.cpu, median(cpu), waited, worst.steps.faults, worst.readMs, loads[slowest],
        coldReference[slowest], median(coldReference),
        waited > 0.2 * worst.ms ? "it waited for the core or the disk"
            : slowerWork        ? "the same work ran slower on a busy core"
                                : "its own work");
}
BENCHMARK(BM_PrepareJpegForUpload)->Iterations(5)->Unit(benchmark::kMillisecond);

class HostPage : public BaseViewController { };

// Opens the album picker and runs the loop until it has listed the album
// and every tile on screen shows its thumbnail.
std::shared_ptr<ImageMultiPicker> openPicker(
    BenchEnvironment& bench, const std::shared_ptr<ui::ViewController>& from, bool waitForThumbnails)
{
    ImageMultiPicker::showMultiPickerWithMax(from, 9, true, [](DataItemArrayPtr) {});
    auto& loop = bench.env->runLoop();
    loop.runUntilIdle();
    auto page = std::dynamic_pointer_cast<ImageMultiPicker>(AppControllers::mostRecentController());
    if (!page)
        return nullptr;
    // The listing comes from the album's queue: spin until it is in (5 s at most).
    const auto begin = std::chrono::steady_clock::now();
    while (msSince(begin) < 5000) {
        if (waitForThumbnails)
            services::PhotoAlbum::shared()->waitUntilIdle();
        loop.runUntilIdle();
        if (!page->isLoaded())
            continue;
        page->view()->window()->layoutIfNeeded();
        auto grid = page->gridView();
        bool all = grid->numberOfItemsInSection(*grid, 0) > 0;
        for (const auto& cell : grid->visibleCells())
            if (auto tile = std::dynamic_pointer_cast<ImageGridCell>(cell); tile && !tile->imageView()->image())
                all = false;
        if (all)
            return page;
    }
    return nullptr;
}

void closePicker(BenchEnvironment& bench, const std::shared_ptr<ImageMultiPicker>& page)
{
    if (auto* navigation = page->navigationController())
        navigation->popViewController(false);
    bench.clock->setNow(bench.clock->now() + 1);
    bench.env->runLoop().runUntilIdle();
}

void BM_AlbumSecondOpening(benchmark::State& state)
{
    BenchEnvironment bench("qm-bench-album");
    const std::string folder = bench.root + "/album";
    os::file::makeDirectories(folder);
    for (int i = 0; i < 500; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%04d.jpg", i);
        os::file::writeAtomically(folder + name, *photo(640, 480, i)->jpegData(0.85));
    }
    TakePhoto::defaultAssetsLibrary()->setFolder(folder);
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto root = BaseViewController::create<HostPage>();
    window->setRootViewController(ui::NavigationController::create(root));
    bench.env->runLoop().runUntilIdle();

    // The first opening makes the thumbnails (every tile's, as it scrolls into view).
    auto start = std::chrono::steady_clock::now();
    auto first = openPicker(bench, root, true);
    const double firstMs = msSince(start);
    if (!first) {
        state.SkipWithError("the album did not open");
        return;
    }
    for (const auto& asset : first->gridView()->allItems())
        services::PhotoAlbum::shared()->thumbnail(asset.asset, [](ui::ImagePtr) {});
    services::PhotoAlbum::shared()->waitUntilIdle();
    bench.env->runLoop().runUntilIdle();
    const double allMs = msSince(start);
    closePicker(bench, first);

    std::vector<double> ms;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        auto page = openPicker(bench, root, false);
        ms.push_back(msSince(begin));
        if (!page) {
            state.SkipWithError("the album did not open again");
            break;
        }
        state.PauseTiming();
        closePicker(bench, page);
        state.ResumeTiming();
    }
    state.counters["first_ms"] = firstMs;
    state.counters["median_ms"] = median(ms);
    std::printf("500-picture album: first opening %.1f ms (all 500 thumbnails made in %.1f ms), second opening "
                "median %.1f ms (goal 50 ms)\n",
        firstMs, allMs, median(ms));
}
BENCHMARK(BM_AlbumSecondOpening)->Iterations(30)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], kColdFlag) == 0)
        return runColdChild(argv[2], Way::Upright);
    if (argc == 3 && std::strcmp(argv[1], kColdAsStoredFlag) == 0)
        return runColdChild(argv[2], Way::AsStored);
    if (argc == 3 && std::strcmp(argv[1], kColdReferenceFlag) == 0)
        return runColdChild(argv[2], Way::Reference);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
