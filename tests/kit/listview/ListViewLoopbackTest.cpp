#include "kit/listview/ListView.h"

#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenter.h"
#include "platform/ui/Label.h"

#include "support/EnvironmentTest.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::LoopbackServer;

// Ten notices fill more than the list's height.
class NoticeCell : public DataTableCell {
public:
    static double heightForCell(ListView&, ui::IndexPath) { return 72; }
    void bindCellView() override
    {
        title = ui::Label::create({ 10, 0, 300, 44 });
        contentView().addSubview(title);
    }
    void bindCellData() override { title->setText(detail()->getString("title")); }
    std::shared_ptr<ui::Label> title;
};

// A list page as the product writes them: one section, its request built
// from the section's page number and size.
class NoticeListPage : public ListViewDelegate, public std::enable_shared_from_this<NoticeListPage> {
public:
    void open()
    {
        list = ListView::listViewForDelegate(weak_from_this());
        list->setFrame({ 0, 0, 375, 603 });
        section = SectionData::create();
        section->setDataCellClass(DataTableCell::cls<NoticeCell>());
        list->addSectionData(section);
        section->loadData();
    }
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& s) override
    {
        std::string body = "pageno=" + std::to_string(s.pageAt()) + "&pagesize=" + std::to_string(s.pageSize());
        return DataCenter::postURL("notice/getNoticeList", body, {});
    }

    std::shared_ptr<ListView> list;
    std::shared_ptr<SectionData> section;
};

// 25 notices served ten at a time.
std::string noticePage(int pageno, int pagesize)
{
    std::string items;
    for (int i = (pageno - 1) * pagesize; i < std::min(25, pageno * pagesize); ++i)
        items += std::string(items.empty() ? "" : ",") + R"({"id":)" + std::to_string(i) + R"(,"title":"notice )"
            + std::to_string(i) + "\"}";
    return R"({"result":true,"totalcount":25,"items":[)" + items + "]}";
}

class ListViewLoopbackTest : public testing_support::EnvironmentTest { };

TEST_F(ListViewLoopbackTest, PagesTwentyFiveNoticesTenAtATime)
{
    LoopbackServer server;
    server.server().Post("/1/notice/getNoticeList.do", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(
            noticePage(std::stoi(req.get_param_value("pageno")), std::stoi(req.get_param_value("pagesize"))),
            "application/json");
    });
    server.start();
    AppSettings::current().apiBase = server.base();

    auto page = std::make_shared<NoticeListPage>();
    page->open();
    auto& list = *page->list;
    auto& section = *page->section;
    auto rows = [&] { return list.numberOfRowsInSection(list, 0); };
    auto statusRow = [&] { return list.cellClassAtIndexPath({ 0, int(section.listData()->getItemsCount()) }).name(); };
    auto loaded = [&](std::size_t n) {
        return runUntil([&] {
            return section.sectionStatus() == SectionDataStatusLoaded && section.listData()->getItemsCount() == n;
        });
    };
    auto scrollToEnd = [&] {
        list.layoutIfNeeded();
        list.setContentOffset(list.maximumContentOffset());
        list.scrollViewDidEndDecelerating(list);
    };

    ASSERT_TRUE(loaded(10));
    EXPECT_EQ(rows(), 11);
    EXPECT_EQ(statusRow(), "MoreTableCell");
    list.layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<NoticeCell>(list.ui::TableView::cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title->text(), "notice 0");

    scrollToEnd();
    ASSERT_TRUE(loaded(20));
    EXPECT_EQ(rows(), 21);
    EXPECT_EQ(statusRow(), "MoreTableCell");

    scrollToEnd();
    ASSERT_TRUE(loaded(25));
    EXPECT_EQ(rows(), 25) << "no next-page row after the last page";
    EXPECT_EQ(section.listData()->getItem(24)->getString("title"), "notice 24");

    auto seen = server.requests();
    ASSERT_EQ(seen.size(), 3u) << "each page asked exactly once";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(seen[std::size_t(i)].param("pageno"), std::to_string(i + 1));
}

} // namespace
