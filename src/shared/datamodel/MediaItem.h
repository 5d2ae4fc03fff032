#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Image.h"

#include <string_view>

// The media item record: the DataItem that carries one picked, taken, cropped,
// uploaded or recorded medium through the pickers, cameras, croppers and
// grids. Pictures are kept in it as the app's own objects (never in JSON).
namespace MediaItem {

inline constexpr std::string_view kCellType = "cellType";
inline constexpr std::string_view kImgObj = "imgObj";
inline constexpr std::string_view kImgThum = "imgThum";
inline constexpr std::string_view kCutImage = "cutImage";
inline constexpr std::string_view kImgUrl = "imgUrl";
inline constexpr std::string_view kThumbnailUrl = "thumbnailUrl";
inline constexpr std::string_view kId = "id";
inline constexpr std::string_view kOriginVideoPath = "originVideoPath";
inline constexpr std::string_view kShowTips = "showTips";
inline constexpr std::string_view kChecked = "checked";

// The picture under `key`, or null when the record holds none there.
ui::ImagePtr picture(const DataItemPtr& item, std::string_view key);
// Stores the picture (null removes the key).
void setPicture(const DataItemPtr& item, const ui::ImagePtr& image, std::string_view key);

// A new medium record ("cellType" 1) holding `image` as "imgObj".
DataItemPtr withPicture(const ui::ImagePtr& image);
// The picture an upload sends: "cutImage", else "imgObj".
ui::ImagePtr uploadPicture(const DataItemPtr& item);
bool isUploaded(const DataItemPtr& item);

} // namespace MediaItem
