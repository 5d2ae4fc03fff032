#include "MediaItem.h"

#include "kit/data/model/DataItem.h"

namespace MediaItem {

ui::ImagePtr picture(const DataItemPtr& item, std::string_view key)
{
    if (!item)
        return nullptr;
    const DataValue* value = item->find(key);
    return value ? value->object<const ui::Image>() : nullptr;
}

void setPicture(const DataItemPtr& item, const ui::ImagePtr& image, std::string_view key)
{
    if (!item)
        return;
    if (!image) {
        item->remove(key);
        return;
    }
    item->setObject(DataObject(image), key);
}

DataItemPtr withPicture(const ui::ImagePtr& image)
{
    auto item = DataItem::create();
    item->setInt(1, kCellType);
    setPicture(item, image, kImgObj);
    return item;
}

ui::ImagePtr uploadPicture(const DataItemPtr& item)
{
    if (auto cut = picture(item, kCutImage))
        return cut;
    return picture(item, kImgObj);
}

bool isUploaded(const DataItemPtr& item)
{
    return item && !item->getString(kImgUrl).empty();
}

} // namespace MediaItem
