#include "platform/media/ShortVideoRecorder.h"

#include "platform/media/FrameSourceCamera.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include "support/EnvironmentTest.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

namespace {

class Finished : public media::ShortVideoRecorderDelegate {
public:
    void recorderDidFinish(
        media::ShortVideoRecorder&, const std::string& videoPath, const std::string& thumbnailPath) override
    {
        calls.emplace_back(videoPath, thumbnailPath);
    }
    std::vector<std::pair<std::string, std::string>> calls;
};

class ShortVideoRecorderTest : public testing_support::EnvironmentTest {
protected:
    std::shared_ptr<ui::Button> button(ui::ViewController& page, const std::string& title)
    {
        return ui::testing::find<ui::Button>(*page.view(), [&](ui::Button& b) { return b.currentTitle() == title; });
    }
    std::shared_ptr<Finished> delegate = std::make_shared<Finished>();
};

TEST_F(ShortVideoRecorderTest, TheDesktopPageRecordsAtLeastTheShortestClipIntoAnMp4AndAThumbnail)
{
    std::vector<ui::ImagePtr> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(ui::Image::filled(ui::Color(0.2 * i, 0.5, 0.3), { 320, 240 }, 1));
    auto camera = std::make_shared<media::FrameSourceCamera>(frames, 0.1);
    media::Camera::setFactory([camera] { return camera; });

    auto recorder = media::ShortVideoRecorder::create();
    recorder->setDelegate(delegate);
    auto page = recorder->createRecordViewController({ 1, 60, 800000 });
    ASSERT_TRUE(page);
    page->view();
    auto record = button(*page, "录制");
    ASSERT_TRUE(record);
    record->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(record->currentTitle(), "完成");
    for (int i = 0; i < 5; ++i)
        advance(0.1);
    // Not yet the shortest clip: the page goes on recording.
    record->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(delegate->calls.empty());
    for (int i = 0; i < 8; ++i)
        advance(0.1);
    record->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return !delegate->calls.empty(); }, 30));
    const auto& [video, thumbnail] = delegate->calls[0];
    ASSERT_FALSE(video.empty());
    EXPECT_GT(os::file::read(video).value_or("").size(), 100u);
    EXPECT_TRUE(ui::Image::contentsOfFile(thumbnail));
}

TEST_F(ShortVideoRecorderTest, CancelTellsTheDelegateWithoutFiles)
{
    media::Camera::setFactory([] { return std::make_shared<media::FrameSourceCamera>(); });
    auto recorder = media::ShortVideoRecorder::create();
    recorder->setDelegate(delegate);
    auto page = recorder->createRecordViewController({});
    page->view();
    // No camera: recording does not start.
    button(*page, "录制")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(button(*page, "录制"));
    button(*page, "取消")->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0], (std::pair<std::string, std::string> { "", "" }));
}

} // namespace
