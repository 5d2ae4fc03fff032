#pragma once

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

// A queue of server messages shown one at a time as dialogs. Messages are kept
// in the core database for two days, so one not yet dismissed comes back in
// the next run; a dismissed one is deleted. Messages of one type share an
// identity (the address types "inurl", "openurl" and "outurl" are told apart
// by their whole content), so a type waits in the queue once. The user's
// choice goes to the callbacks with the message type and record; the manager
// never opens a message's address itself.
class AppMessageManager {
public:
    using CallBack = std::function<void(const std::string& type, const DataItemPtr& message)>;
    static constexpr const char* kStoreType = "LIBDB_CORE_APP_MESSAGES";
    static constexpr const char* kUnknownType = "unkown";
    static constexpr int kKeepSeconds = 172800;
    static constexpr int kLoadCount = 20;
    static constexpr double kNextMessageDelay = 1.5;

    // Loads the stored messages of the last two days, newest first.
    AppMessageManager();
    static std::shared_ptr<AppMessageManager> sharedAppMessageManager();
    // Does nothing: the instance lives as long as the environment.
    static void destroyAppMessageManager() { }

    // NO (nothing added) for an empty message; empty texts take their defaults.
    static bool addMessage(const std::string& message, const std::string& messageType, const std::string& messageURL,
        std::int64_t messageBadge, const std::string& okButtonText, const std::string& cancelButtonText,
        const DataItemPtr& messageDict);
    static bool addUnkownMessage(
        const std::string& message, const std::string& okButtonText, const DataItemPtr& messageDict);
    static void removeAllMessages();
    static void removeByMessageType(const std::string& messageType);
    static void startShowMessage();
    // A dialog already on screen stays.
    static void stopShowMessage();

    bool addMessageRecord(const std::string& message, const std::string& messageType, const std::string& messageURL,
        std::int64_t messageBadge, const std::string& okButtonText, const std::string& cancelButtonText,
        const DataItemPtr& messageDict);
    void popAndShowMessage();
    void removeMessageByObj(const DataItemPtr& message);

    const DataResultPtr& messages() const { return messages_; }
    bool messageDisplayStarted() const { return messageDisplayStarted_; }
    bool isMessageOnShowing() const { return isMessageOnShowing_; }
    const CallBack& onOKCallBack() const { return onOKCallBack_; }
    void setOnOKCallBack(CallBack callback) { onOKCallBack_ = std::move(callback); }
    const CallBack& onCancelCallBack() const { return onCancelCallBack_; }
    void setOnCancelCallBack(CallBack callback) { onCancelCallBack_ = std::move(callback); }

private:
    void showMessage(const DataItemPtr& message);
    void scheduleNext();

    std::recursive_mutex mutex_;
    DataResultPtr messages_;
    bool messageDisplayStarted_ = false;
    bool isMessageOnShowing_ = false;
    CallBack onOKCallBack_;
    CallBack onCancelCallBack_;
};
