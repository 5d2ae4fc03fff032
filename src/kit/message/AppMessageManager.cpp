/*
 * Queues server messages, mirrors them in the core database when there is one, and shows them one
 * at a time. addMessageRecord builds a record and puts it in both places. startShowMessage raises
 * the display flag and enters popAndShowMessage, which marks the first message as showing and
 * passes it to showMessage. The user's answer ends in removeMessageByObj, which deletes the
 * message and schedules the next turn. mutex_ covers these changes to the queue and flags and is
 * released before a dialog opens.
 */
#include "AppMessageManager.h"

#include "DataItem+AppMessageManager.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/LibStrings.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCoreDB.h"
#include "kit/tips/Tips.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"

using namespace DataItemAppMessageManager;

namespace {

// Adding and removing must both build keys through this function, or removeByMessageType would
// miss the stored row.
std::string md5Text(const std::string& text)
{
    return NSStringMisc::md5(text).value_or("");
}

bool isAddressType(const std::string& type)
{
    return type == "inurl" || type == "openurl" || type == "outurl";
}

} // namespace

AppMessageManager::AppMessageManager()
    : messages_(DataResult::create())
{
    // Names the identity field before the first addItem, so the loaded records are already told
    // apart by it.
    messages_->setItemUniqueKey(kAppMessageDataKey);
    auto db = AppCoreInfo::getCoreDB();
    // Without a database the queue starts empty and lives in memory only.
    if (!db)
        return;
    // Expired rows go first, so the load below cannot bring them back.
    db->clearItemDataType(kStoreType, "", kKeepSeconds);
    auto stored = db->getNewestItemCacheList("DATA_BIN_VALUE", kStoreType, kLoadCount);
    for (std::size_t i = 0; i < stored->getItemsCount(); ++i)
        messages_->addItem(stored->getItem(i));
}

std::shared_ptr<AppMessageManager> AppMessageManager::sharedAppMessageManager()
{
    return os::Environment::current().singleton<AppMessageManager>();
}

bool AppMessageManager::addMessage(const std::string& message, const std::string& messageType,
    const std::string& messageURL, std::int64_t messageBadge, const std::string& okButtonText,
    const std::string& cancelButtonText, const DataItemPtr& messageDict)
{
    return sharedAppMessageManager()->addMessageRecord(
        message, messageType, messageURL, messageBadge, okButtonText, cancelButtonText, messageDict);
}

bool AppMessageManager::addUnkownMessage(
    const std::string& message, const std::string& okButtonText, const DataItemPtr& messageDict)
{
    return addMessage(message, kUnknownType, "", 0, okButtonText, "", messageDict);
}

bool AppMessageManager::addMessageRecord(const std::string& message, const std::string& messageType,
    const std::string& messageURL, std::int64_t messageBadge, const std::string& okButtonText,
    const std::string& cancelButtonText, const DataItemPtr& messageDict)
{
    if (message.empty())
        return false;
    std::lock_guard lock(mutex_);
    auto record = DataItem::create();
    // The caller's fields go in first, so the ones set below win where a key is the same.
    if (messageDict)
        record->append(*messageDict);
    setAppMessage(*record, message);
    const std::string type = messageType.empty() ? kUnknownType : messageType;
    setAppMessageType(*record, type);
    setAppMessageURL(*record, messageURL);
    // A negative count such as -3 is stored as 0.
    setAppMessageBadge(*record, std::max<std::int64_t>(messageBadge, 0));
    setAppMessageOKButtonText(*record, okButtonText.empty() ? LibStrings::get_common_text_ok() : okButtonText);
    setAppMessageCancelButtonText(
        *record, cancelButtonText.empty() ? LibStrings::get_common_text_cancel() : cancelButtonText);
    // The title comes from the caller's own "title" field and counts only from two UTF-16 units
    // up; a shorter one is not copied.
    std::string title = record->getString("title");
    if (os::utf16Length(title) > 1)
        setAppMessageTitle(*record, title);
    // Must follow the setters above, since an address type hashes the whole record: two "openurl"
    // messages with different addresses get two keys, while two messages of another type share
    // one.
    std::string dataKey = isAddressType(type) ? md5Text(record->toUriString()) : md5Text(type);
    setAppMessageDataKey(*record, dataKey);

    if (auto db = AppCoreInfo::getCoreDB())
        db->saveItemCache(kStoreType, dataKey, record);
    messages_->addItem(record);
    return true;
}

void AppMessageManager::removeAllMessages()
{
    auto self = sharedAppMessageManager();
    std::lock_guard lock(self->mutex_);
    if (auto db = AppCoreInfo::getCoreDB())
        db->clearItemDataType(kStoreType, "", 0);
    self->messages_->clearItems();
}

void AppMessageManager::removeByMessageType(const std::string& messageType)
{
    if (messageType.empty())
        return;
    auto self = sharedAppMessageManager();
    std::lock_guard lock(self->mutex_);
    auto db = AppCoreInfo::getCoreDB();
    // Reaches a row stored under the type's hash even when its message is not in the queue.
    // Address types are keyed by content, so the loop deletes their rows by each record's own key.
    if (db)
        db->removeItemCache(kStoreType, md5Text(messageType));
    auto& list = *self->messages_;
    // Runs from the end, so a removal does not shift the items still to visit: a count of 3 visits
    // 2, 1, 0.
    for (std::size_t i = list.getItemsCount(); i-- > 0;) {
        auto message = list.getItem(i);
        if (!message || AppMessageType(*message) != messageType)
            continue;
        if (db && !AppMessageDataKey(*message).empty())
            db->removeItemCache(kStoreType, AppMessageDataKey(*message));
        list.removeByIndex(i);
    }
}

void AppMessageManager::startShowMessage()
{
    auto self = sharedAppMessageManager();
    {
        std::lock_guard lock(self->mutex_);
        // A second start would otherwise open another chain of turns beside the running one.
        if (self->messageDisplayStarted_)
            return;
        self->messageDisplayStarted_ = true;
    }
    self->popAndShowMessage();
}

void AppMessageManager::stopShowMessage()
{
    auto self = sharedAppMessageManager();
    std::lock_guard lock(self->mutex_);
    // Cancels no task: a scheduled turn that finds the flag down returns without scheduling
    // another.
    self->messageDisplayStarted_ = false;
}

void AppMessageManager::scheduleNext()
{
    // Held weakly, so a waiting turn does not keep the manager alive.
    std::weak_ptr<AppMessageManager> weak = sharedAppMessageManager();
    os::Environment::current().runLoop().schedule(kNextMessageDelay, [weak] {
        if (auto self = weak.lock())
            self->popAndShowMessage();
    });
}

void AppMessageManager::popAndShowMessage()
{
    DataItemPtr message;
    {
        std::lock_guard lock(mutex_);
        if (!messageDisplayStarted_)
            return;
        // An empty queue is looked at again after each delay, which is how messages added later
        // get shown without addMessageRecord waking anything.
        if (messages_->getItemsCount() == 0) {
            scheduleNext();
            return;
        }
        // No new turn is scheduled here; the answer to the open dialog continues the chain.
        if (isMessageOnShowing_)
            return;
        // The message stays in the queue until it is answered, so one left open at exit is still
        // stored.
        message = messages_->getItem(0);
        isMessageOnShowing_ = true;
    }
    showMessage(message);
}

void AppMessageManager::showMessage(const DataItemPtr& message)
{
    std::weak_ptr<AppMessageManager> weak = sharedAppMessageManager();
    const std::string type = AppMessageType(*message);
    // These messages get a one-button alert, and neither callback runs for them.
    if (type == kUnknownType) {
        Tips::showAlert(AppMessage(*message), [weak, message] {
            if (auto self = weak.lock())
                self->removeMessageByObj(message);
        });
        return;
    }
    auto choose = [weak, message, type](bool ok) {
        auto self = weak.lock();
        if (!self)
            return;
        // A copy, so the handler may replace the callback while it runs. It is called before the
        // removal and without the lock.
        CallBack callback = ok ? self->onOKCallBack_ : self->onCancelCallBack_;
        if (callback)
            callback(type, message);
        self->removeMessageByObj(message);
    };
    // Cancel comes before OK in both the texts and the handlers; the two orders must change
    // together.
    UIConfirmView::showConfirmWithTitle(
        AppMessageTitle(*message), AppMessageCancelButtonText(*message), AppMessageOKButtonText(*message),
        AppMessage(*message), [choose] { choose(false); }, [choose] { choose(true); });
}

void AppMessageManager::removeMessageByObj(const DataItemPtr& message)
{
    bool next = false;
    {
        std::lock_guard lock(mutex_);
        // Lowered whatever the argument, so the next turn is free to open a dialog.
        isMessageOnShowing_ = false;
        if (!message)
            return;
        messages_->removeItem(message);
        std::string dataKey = AppMessageDataKey(*message);
        if (!dataKey.empty()) {
            if (auto db = AppCoreInfo::getCoreDB())
                db->removeItemCache(kStoreType, dataKey);
            next = true;
        }
    }
    if (next)
        scheduleNext();
}
