#include "ClassSelector.h"

#include "ClassSelectorClassCell.h"
#include "ClassSelectorDelegate.h"
#include "ClassSelectorSchoolCell.h"

#include "kit/category/NSMutableString+AppendString.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "platform/ui/Button.h"
#include "shared/api/ApiDict.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/UserInfo.h"
#include "shared/view/RecipeButtonView.h"

using DataItemFormData::checked;
using DataItemFormData::setChecked;
using DataItemFormData::setFocused;

std::shared_ptr<ClassSelector> ClassSelector::create()
{
    auto selector = std::make_shared<ClassSelector>();
    selector->buildLayout(
        DataTableCell::cls<ClassSelectorSchoolCell>(), DataTableCell::cls<ClassSelectorClassCell>(), true);
    selector->loadClasses();
    return selector;
}

std::shared_ptr<ClassSelector> ClassSelector::showClassSelector(const std::weak_ptr<ClassSelectorDelegate>& delegate)
{
    auto selector = create();
    selector->setDelegate(delegate);
    selector->show();
    return selector;
}

// --- Loading

void ClassSelector::loadClasses()
{
    load([](ApiCallback loaded) { return ApiDict::getClassList(UserInfo::schoolId(), std::move(loaded)); });
}

void ClassSelector::listLoaded()
{
    auto all = schools();
    for (const auto& school : all) {
        setChecked(*school, true);
        setFocused(*school, false);
        for (const auto& klass : classesOf(*school))
            setChecked(*klass, true);
    }
    schoolItem_ = all.empty() ? nullptr : all.front();
    if (schoolItem_)
        setFocused(*schoolItem_, true);
    setPaneRows(*schoolListView_, all);
    setPaneRows(*classListView_, schoolItem_ ? classesOf(*schoolItem_) : std::vector<DataItemPtr> {});
    reloadLists();
}

// --- Choosing

void ClassSelector::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto item = listView.dataOfIndexPath(indexPath);
    if (!item)
        return;
    if (&listView == schoolListView_.get()) {
        focusGroup(item);
        reloadLists();
        return;
    }
    if (&listView != classListView_.get())
        return;
    setChecked(*item, !checked(*item));
    if (schoolItem_) {
        bool all = true;
        for (const auto& klass : classesOf(*schoolItem_))
            all = all && checked(*klass);
        setChecked(*schoolItem_, all);
    }
    reloadLists();
}

void ClassSelector::onAllClass()
{
    tickFocusedGroup();
    reloadLists();
}

void ClassSelector::onOK()
{
    auto keep = sharedFromThis();
    if (!dataResult_ || isClosed())
        return;
    std::string ids;
    for (const auto& school : schools()) {
        for (const auto& klass : classesOf(*school)) {
            if (checked(*klass))
                NSMutableStringAppendString::appendString(ids, klass->getString("id"), ",");
        }
    }
    if (auto owner = delegate())
        owner->selector(*this, ids);
    onClose();
}
