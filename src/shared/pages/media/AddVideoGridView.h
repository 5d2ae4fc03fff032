#pragma once

#include "AddMediaGridView.h"

#include "platform/media/ShortVideoRecorder.h"

#include <memory>
#include <string>

// The attach-and-upload grid of one recorded short video: the add tile opens
// the recorder, the video tile plays the clip, and `requestUrls` uploads the
// recording to the cloud media store once and hands the owner its address.
class AddVideoGridView : public AddMediaGridView, public media::ShortVideoRecorderDelegate {
public:
    static constexpr double kMinDuration = 3;
    static constexpr double kMaxDuration = 60;
    static constexpr long kBitRate = 800'000;

    static std::shared_ptr<AddVideoGridView> create();
    std::string className() const override { return "AddVideoGridView"; }

    const std::string& videoUrl() const { return videoUrl_; }
    const std::string& originFile() const { return originFile_; }

    void mediaCellOperate(int operate, long index) override;
    void requestUrls() override;
    void deliverUrl() override;
    void videoRecording();
    void recorderDidFinish(
        media::ShortVideoRecorder& recorder, const std::string& videoPath, const std::string& thumbnailPath) override;
    void uploadFile(const std::string& path);
    // Moves the recorded file into the inline player's cache under the name
    // the address will have, so the clip is never downloaded again.
    void cache(const std::string& path, const std::string& url);
    void playVideo(const DataItemPtr& record);

private:
    std::string videoUrl_;
    std::string originFile_;
    std::shared_ptr<media::ShortVideoRecorder> recorder_;
    bool uploadingVideo_ = false;
};
