// A conversation of 5,000 messages: opening it (the first answer read from
// its bytes, merged and laid out), one scrolled frame (layout plus an
// offscreen paint of the whole screen, Qt's fonts) and merging a poll of 20
// new messages from its bytes. Goals: opening <= 150 ms, a frame <= 8 ms at
// the 95th percentile, a merge <= 0.5 ms. Nothing
// is sent: the requests go to a sender that keeps them.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Environment.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiSender.h"
#include "shared/pages/chat/ChatListView.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/util/UserInfo.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Keeps every request and answers none.
class SilentSender : public ApiSender {
public:
    DataSilentLoaderPtr load(ApiRequest) override { return nullptr; }
    DataCenterPtr loadList(ApiRequest) override { return nullptr; }
    MultiPartRequestPtr upload(ApiRequest) override { return nullptr; }
};

// Every third id is sent by "10002", the user World signs in, so the conversation mixes the user's
// own messages with another sender's. The ids keep six digits: message(5) is "100005".
DataItemPtr message(int id)
{
    auto item = DataItem::create();
    item->setString(std::to_string(100000 + id), "id");
    item->setInt(1, "type");
    item->setString(id % 3 == 0 ? "10002" : "20001", "sendUserId");
    item->setString(id % 3 == 0 ? "王老师" : "李小雨妈妈", "nickName");
    // Ids divisible by 7 get a short text and the rest a long one, so rows differ in length. As 7
    // and 3 share no factor, both senders get both lengths.
    item->setString(id % 7 == 0
            ? "好的，谢谢老师！"
            : "第" + std::to_string(id) + "条消息：明天下午有亲子运动会，请提前准备运动鞋，两点半在操场集合。",
        "content");
    // Only every 25th message carries a date text; the others leave the key unset.
    if (id % 25 == 0)
        item->setString("12-14 08:12", "createDateStr");
    return item;
}

// Ids rise by one from `from`, and lastId names the last of them: answer(5000, 20) holds 105000 to
// 105019, with lastId "105019".
DataResultPtr answer(int from, int count)
{
    auto result = DataResult::create();
    for (int i = 0; i < count; ++i)
        result->items()->addObject(message(from + i));
    result->detailinfo()->setString(std::to_string(100000 + from + count - 1), "lastId");
    return result;
}

// What each benchmark runs in: an environment, a signed-in user and a key window with a navigation
// stack. Each benchmark builds its own, so no page is carried from one to the next.
struct World {
    World()
        : root((std::filesystem::temp_directory_path() / "qm-bench-chat").string())
        , env(os::Environment::Options { os::Paths::underRoot(root, root), nullptr })
    {
        // Qt needs its application object before fonts and painting are used, so this comes before
        // any window or page is made.
        qtbackend::ensureGuiApplication();
        qtbackend::installToolkitBackend(true);
        // Set before the first page is created, so no page can ask for a sender and find another
        // one.
        env.setSingleton<ApiSender>(std::make_shared<SilentSender>());
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token");
        window = ui::Window::create();
        navigation = ui::NavigationController::create(BaseViewController::create<BaseViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    ~World()
    {
        // Runs before any member is destroyed: the pages leave the stack and the run loop's
        // pending work is dropped while env still exists.
        navigation->popToRootViewController(false);
        env.runLoop().clear();
    }

    // A pushed conversation whose first answer holds 5,000 messages, read
    // from the reply's bytes as the page receives them.
    std::shared_ptr<MessageChatViewController> open()
    {
        // Built on the first call and kept, so later openings start from ready bytes. The first
        // opening's time includes the building, which the median of ten absorbs.
        if (firstReply.empty())
            firstReply = answer(0, 5000)->toJSONString();
        auto page = BaseViewController::create<MessageChatViewController>();
        navigation->pushViewController(page, false);
        page->view()->layoutIfNeeded();
        // The answer is handed over directly, because SilentSender returns null for each request
        // and no reply would arrive by itself.
        page->handleMsgResult(DataResult::fromJSONString(firstReply), MessageChatViewController::kMessageHistory);
        page->listView()->layoutIfNeeded();
        return page;
    }

    std::string root;
    // Declared after root, which its initializer reads, and before the window and navigation, so
    // it outlives both.
    os::Environment env;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::string firstReply;
};

// Takes a copy, so sorting leaves the caller's order alone. The index is size * p / 100, rounded
// down and held to the last element: 300 values at p = 95 give index 285, and p = 100 gives the
// largest.
double percentile(std::vector<double> values, int p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * std::size_t(p) / 100)];
}

void BM_ChatOpen(benchmark::State& state)
{
    World world;
    std::vector<double> times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto page = world.open();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        // Popping is kept off both clocks: the sample above is already taken, and the benchmark's
        // timer is paused.
        world.navigation->popToRootViewController(false);
        state.ResumeTiming();
    }
    double p50 = percentile(times, 50);
    state.counters["p50_ms"] = p50;
    std::printf("chat open from the reply's bytes (5,000 messages): p50 %.2f ms (goal <= 150 ms) %s\n", p50,
        p50 <= 150 ? "OK" : "SLOW");
}
BENCHMARK(BM_ChatOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ChatScrollFrame(benchmark::State& state)
{
    World world;
    auto page = world.open();
    auto& list = *page->listView();
    // 750 by 1334 pixels at ratio 2 is a screen of 375 by 667 points.
    QImage image(750, 1334, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    std::vector<double> frames;
    double step = list.bounds().size.height;
    double end = list.contentSize().height - step;
    double y = end;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // Moves up a full list height each frame, so rows are replaced rather than shifted a
        // little, and returns to the bottom when the next step would pass the top. With a height
        // of 600 and content of 10,000, y runs 9400, 8800, down to 400, then 9400 again.
        y = y - step < 0 ? end : y - step;
        list.setContentOffset({ 0, y });
        list.layoutIfNeeded();
        {
            // The inner block ends the QPainter before the clock is read, so finishing the paint
            // counts in the frame.
            QPainter p(&image);
            qtbackend::QtPainter painter(p);
            ui::ViewRenderer::paint(*world.window, painter);
        }
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double p95 = percentile(frames, 95);
    state.counters["p95_ms"] = p95;
    std::printf("chat scroll: %zu frames, p50 %.2f ms, p95 %.2f ms (goal: p95 <= 8 ms) %s\n", frames.size(),
        percentile(frames, 50), p95, p95 <= 8 ? "OK" : "SLOW");
}
BENCHMARK(BM_ChatScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_ChatMergePoll(benchmark::State& state)
{
    World world;
    auto page = world.open();
    // The first answer used 0 to 4999, so polls carry on from there and no id repeats. Fifty polls
    // of 20 feed the page 6,000 messages in all.
    int next = 5000;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        // Making the reply is the server's share of the work, so it happens while the timer is
        // paused and before the local clock starts.
        const std::string bytes = answer(next, 20)->toJSONString();
        next += 20;
        state.ResumeTiming();
        // From the reply's bytes: parse, records, merge and layout.
        auto start = std::chrono::steady_clock::now();
        page->handleMsgResult(DataResult::fromJSONString(bytes), MessageChatViewController::kMessageNew);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double p50 = percentile(times, 50);
    state.counters["p50_ms"] = p50;
    std::printf(
        "chat poll merge from the reply's bytes (20 into 5,000+): p50 %.3f ms, p95 %.3f ms (goal <= 0.5 ms) %s\n", p50,
        percentile(times, 95), p50 <= 0.5 ? "OK" : "SLOW");
}
BENCHMARK(BM_ChatMergePoll)->Unit(benchmark::kMicrosecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
