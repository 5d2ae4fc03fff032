// A class circle of 500 posts of every kind (text alone, long folded text,
// 1, 4 and 9 pictures, a video, an attached news or activity, praise and
// comments): the row heights of all 500 measured from scratch from the
// reply's bytes, and one scrolled frame (layout plus an offscreen paint of
// the whole screen, Qt's fonts) of the feed. Goals: all heights <= 15 ms, a
// frame <= 8 ms at the
// 95th percentile, and no more cells made than the rows on screen + 2.
// Nothing is sent: the requests go to a sender that keeps them.
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtToolkit.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/ViewRenderer.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiSender.h"
#include "shared/util/UserInfo.h"
#include "shared/view/BaseViewController.h"
#include "teacher/pages/classgroup/CircleMessageCell.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

constexpr int kPosts = 500;

// Keeps every request and answers none.
class SilentSender : public ApiSender {
public:
    DataSilentLoaderPtr load(ApiRequest) override { return nullptr; }
    DataCenterPtr loadList(ApiRequest) override { return nullptr; }
    MultiPartRequestPtr upload(ApiRequest) override { return nullptr; }
};

// The feed's row class, counting the cells the list makes.
class CountedCircleCell : public CircleMessageCell {
public:
    static inline int made = 0;
    void bindCellView() override
    {
        ++made;
        CircleMessageCell::bindCellView();
    }
};

DataItemArrayPtr entries(int count, const std::function<DataItemPtr(int)>& make)
{
    auto list = DataItemArray::create();
    for (int i = 0; i < count; ++i)
        list->addObject(make(i));
    return list;
}

DataItemPtr post(int n)
{
    static const char* const kTexts[] = { "", "明天降温，请家长给孩子多带一件外套。",
        "今天的手工课，孩子们用彩纸剪出了各种各样的雪花，贴满了教室的窗户。",
        "本周的阅读之星：李小雨、张子墨、刘欣怡。孩子们每天坚持阅读二十分钟，还和爸爸妈妈分享了自己最喜欢的故事。"
        "下周我们继续开展亲子阅读打卡活动，欢迎家长们在班级圈里分享孩子读书的照片和感想，期末将评选阅读小明星。"
        "请家长督促孩子保持良好的阅读习惯，每天睡前陪孩子读一读绘本。" };
    static const int kTypes[] = { 1, 1, 1, 2, 3, 4, 0, 1 };
    static const int kPictures[] = { 1, 4, 9, 0, 0, 0, 0, 2 };
    const int kind = n % 8;
    auto item = DataItem::fromDictionary({ { "id", std::to_string(20000 + n) },
        { "userId", n % 3 == 0 ? "10002" : "20001" }, { "nickName", n % 3 == 0 ? "王老师" : "李小雨妈妈" },
        { "headImgUrl", "" }, { "userType", n % 3 == 0 ? 6 : 3 }, { "readOnly", false }, { "type", kTypes[kind] },
        { "content", kTexts[n % 4] }, { "relatedId", "6001" }, { "videoUrl", "http://127.0.0.1:1/clip.mp4" },
        { "postTime", "2026-12-14 10:20" } });
    item->setDataItemArray(entries(kPictures[kind],
                               [](int) {
                                   return DataItem::fromDictionary({ { "imgUrl", "" } });
                               }),
        "pic");
    item->setDataItemArray(
        entries(n % 5 == 0 ? 12 : n % 3,
            [](int i) {
                return DataItem::fromDictionary({ { "userId", std::to_string(30000 + i) }, { "headImgUrl", "" } });
            }),
        "praises");
    item->setDataItemArray(
        entries(n % 4,
            [](int i) {
                return DataItem::fromDictionary({ { "id", std::to_string(40000 + i) }, { "userId", "10001" },
                    { "nickName", "林校长" }, { "headImgUrl", "" }, { "content", "孩子们真棒，老师辛苦了！" },
                    { "replyName", i % 2 ? "王老师" : "" } });
            }),
        "comments");
    return item;
}

DataItemArrayPtr circle()
{
    return entries(kPosts, post);
}

class FeedPage : public BaseViewController {
public:
    std::shared_ptr<ListView> list;

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        list = ListView::create(view()->bounds());
        list->addSectionWithDataCellClass(DataTableCell::cls<CountedCircleCell>());
        view()->addSubview(list);
    }
};

struct World {
    World()
        : root((std::filesystem::temp_directory_path() / "qm-bench-circle").string())
        , env(os::Environment::Options { os::Paths::underRoot(root, root), nullptr })
    {
        qtbackend::ensureGuiApplication();
        qtbackend::installToolkitBackend(true);
        env.setSingleton<ApiSender>(std::make_shared<SilentSender>());
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token");
        window = ui::Window::create();
        navigation = ui::NavigationController::create(BaseViewController::create<BaseViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // The feed never opens in a process that has drawn no text: the
        // login page and the home page before it lay out their labels in
        // the system font at 12, 14, 15 and 16 points, which loads those
        // fonts. Their lines are laid out here likewise; the posts' own
        // texts, and the comments' 13 points, meet the feed cold.
        for (double size : { 12.0, 14.0, 15.0, 16.0 })
            benchmark::DoNotOptimize(
                ui::TextMetrics::boundingSize("登录 Sign in 班级圈", ui::Font::systemFont(size), 320));
    }
    ~World()
    {
        navigation->popToRootViewController(false);
        env.runLoop().clear();
    }

    std::string root;
    os::Environment env;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
};

double percentile(std::vector<double> values, int p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * std::size_t(p) / 100)];
}

void BM_CircleHeights(benchmark::State& state)
{
    World world;
    // The feed's reply as it comes off the wire: heights are measured from
    // its bytes (parse, records, text layout), as the page receives it.
    std::string bytes;
    {
        auto reply = DataResult::create();
        auto posts = circle();
        for (std::size_t i = 0; i < posts->size(); ++i)
            reply->items()->addObject(posts->getItem(i));
        bytes = reply->toJSONString();
    }
    std::vector<double> times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto posts = DataResult::fromJSONString(bytes)->items();
        double total = 0;
        for (std::size_t i = 0; i < posts->size(); ++i)
            total += CircleMessageCell::heightForRecord(*posts->getItem(i), 375);
        benchmark::DoNotOptimize(total);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    const double p50 = percentile(times, 50);
    const double worst = percentile(times, 100);
    state.counters["p50_ms"] = p50;
    std::printf(
        "class circle heights from the reply's bytes (%d posts): p50 %.2f ms, worst %.2f ms (goal <= 15 ms) %s\n",
        kPosts, p50, worst, worst <= 15 ? "OK" : "SLOW");
}
BENCHMARK(BM_CircleHeights)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CircleScrollFrame(benchmark::State& state)
{
    World world;
    auto page = BaseViewController::create<FeedPage>();
    world.navigation->pushViewController(page, false);
    page->view()->layoutIfNeeded();
    auto& list = *page->list;
    auto rows = list.dataOfSection(0)->listData();
    auto posts = circle();
    for (std::size_t i = 0; i < posts->size(); ++i)
        rows->addItem(posts->getItem(i));
    CountedCircleCell::made = 0;
    list.reloadData();
    list.layoutIfNeeded();

    QImage image(750, 1334, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    std::vector<double> frames;
    std::size_t mostVisible = list.visibleCells().size();
    const double step = list.bounds().size.height / 3;
    const double end = list.contentSize().height - list.bounds().size.height;
    double y = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        y = y + step > end ? 0 : y + step;
        list.setContentOffset({ 0, y });
        list.layoutIfNeeded();
        {
            QPainter p(&image);
            qtbackend::QtPainter painter(p);
            ui::ViewRenderer::paint(*world.window, painter);
        }
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        mostVisible = std::max(mostVisible, list.visibleCells().size());
    }
    const double p95 = percentile(frames, 95);
    state.counters["p95_ms"] = p95;
    state.counters["cells_made"] = CountedCircleCell::made;
    state.counters["most_visible"] = double(mostVisible);
    const bool fewCells = std::size_t(CountedCircleCell::made) <= mostVisible + 2;
    std::printf("class circle scroll: %zu frames, p50 %.2f ms, p95 %.2f ms (goal: p95 <= 8 ms) %s; cells made %d, "
                "most rows on screen %zu (goal: made <= on screen + 2) %s\n",
        frames.size(), percentile(frames, 50), p95, p95 <= 8 ? "OK" : "SLOW", CountedCircleCell::made, mostVisible,
        fewCells ? "OK" : "TOO MANY");
}
BENCHMARK(BM_CircleScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
