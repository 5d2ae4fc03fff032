#include "AppCrashReport.h"

#include "AppControllers.h"
#include "AppUtil.h"
#include "NativeApi.h"
#include "kit/db/AppCoreInfo.h"

#include "kit/category/NSString+Misc.h"
#include "kit/category/UIDevice+Hardware.h"
#include "kit/category/UIDevice+UUID.h"
#include "kit/constant/AppGlobals.h"
#include "kit/data/encode/Base64.h"
#include "kit/db/DataAppCoreDB.h"
#include "platform/os/Device.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Paths.h"
#include "platform/os/RunLoop.h"
#include "platform/os/Text.h"
#include "platform/ui/Screen.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

std::string osText()
{
    auto& device = os::Environment::current().device();
    return device.systemName() + " " + device.systemVersion();
}

std::string utcText(double seconds)
{
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts {};
    gmtime_r(&t, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 character.
void cutAtCharacter(std::string& text, std::size_t limit)
{
    if (text.size() <= limit)
        return;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

} // namespace

std::shared_ptr<AppCrashReport> AppCrashReport::sharedAppCrashReport()
{
    return os::Environment::current().singleton<AppCrashReport>();
}

void AppCrashReport::Execute(bool installHandlers)
{
    auto self = sharedAppCrashReport();
    collectCrashFile();
    self->postCrashReport();
    if (!installHandlers || self->handlersInstalled_)
        return;
    self->handlersInstalled_ = true;
    if (UncaughtExceptionHandler::prepare(crashFilePath(), APP_PRODUCT_NAME(), AppUtil::getVersionName(), osText()))
        InstallUncaughtExceptionHandler();
}

std::string AppCrashReport::crashFilePath()
{
    std::string folder = os::Environment::current().paths().documents() + "/" + APP_COREDATA_FOLDER_NAME();
    os::file::makeDirectories(folder);
    return folder + "/" + kCrashFileName;
}

std::string AppCrashReport::storedCrashText()
{
    auto db = AppCoreInfo::getCoreDB();
    return db ? db->getStrValue(kStoreType, kStoreKey) : std::string();
}

void AppCrashReport::storeCrashText(const std::string& text)
{
    if (auto db = AppCoreInfo::getCoreDB())
        db->setStrValue(kStoreType, kStoreKey, text);
}

std::string AppCrashReport::crashEntry(const CrashException& exception)
{
    std::string entry;
    entry += "App product name: " + APP_PRODUCT_NAME() + "\r\n";
    entry += "App Version: " + AppUtil::getVersionName() + "\r\n";
    entry += "OS Version: " + osText() + "\r\n";
    entry += "Crash time: " + utcText(os::Environment::current().runLoop().wallTime()) + "\r\n";
    entry += "Crash reason: " + exception.reason + "\r\n";
    entry += "Crash userInfo: " + (exception.userInfo.empty() ? std::string("(null)") : exception.userInfo) + " \r\n";
    entry += "Crash controllerStack: " + AppControllers::stackPath() + "\r\n";
    std::string addresses = "(\n";
    for (std::size_t i = 0; i < exception.callStackReturnAddresses.size(); ++i) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%zx", static_cast<std::size_t>(exception.callStackReturnAddresses[i]));
        addresses += std::string("    ") + hex + (i + 1 < exception.callStackReturnAddresses.size() ? ",\n" : "\n");
    }
    addresses += ")";
    std::string symbols = "(\n";
    for (std::size_t i = 0; i < exception.callStackSymbols.size(); ++i)
        symbols += "    \"" + exception.callStackSymbols[i]
            + (i + 1 < exception.callStackSymbols.size() ? "\",\n" : "\"\n");
    symbols += ")";
    entry += "Crash callStackReturnAddress:\r\n " + addresses + " \r\n";
    entry += "Crash callStackSymbols:\r\n " + symbols + "\r\n";
    return entry;
}

std::string AppCrashReport::mergeCrashText(const std::string& newer, const std::string& stored)
{
    std::string text = newer;
    if (!stored.empty())
        text += kSeparator + stored;
    cutAtCharacter(text, kMaxReportBytes);
    return text;
}

void AppCrashReport::appendCrashReport(const CrashException& exception)
{
    storeCrashText(mergeCrashText(crashEntry(exception), storedCrashText()));
}

bool AppCrashReport::collectCrashFile()
{
    std::string path = crashFilePath();
    auto bytes = os::file::read(path);
    if (!bytes)
        return false;
    // The handler appends entries oldest first, each after its mark.
    std::vector<std::string> entries;
    const std::string mark = UncaughtExceptionHandler::kEntryMark;
    std::size_t at = bytes->find(mark);
    while (at != std::string::npos) {
        std::size_t start = at + mark.size();
        std::size_t next = bytes->find(mark, start);
        std::string entry = bytes->substr(start, next == std::string::npos ? std::string::npos : next - start);
        if (!entry.empty())
            entries.push_back(std::move(entry));
        at = next;
    }
    std::string text = storedCrashText();
    for (const auto& entry : entries) {
        // A dying process may leave bytes that are not UTF-8; the stored
        // text stays readable.
        if (os::isValidUtf8(entry)) {
            text = mergeCrashText(entry, text);
            continue;
        }
        std::string clean;
        clean.reserve(entry.size());
        for (unsigned char c : entry)
            clean.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        text = mergeCrashText(clean, text);
    }
    if (!entries.empty())
        storeCrashText(text);
    // Removed only once its entries are stored.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return !entries.empty();
}

std::optional<std::string> AppCrashReport::getAppCrashData() const
{
    std::string stored = storedCrashText();
    if (stored.empty())
        return std::nullopt;
    std::string text = "Crash-Report:\r\n" + stored + "\r\n\r\n";
    text += "Device-Info:\r\n";
    text += "udid:" + UUID::getUDID() + "\r\n";
    text += "OS:" + osText() + "\r\n";
    text += "Device:" + Hardware::getDeviceType() + "\r\n";
    text += "screenSize:" + std::to_string(ui::Screen::kHeight * ui::Screen::kScale) + ","
        + std::to_string(ui::Screen::kWidth * ui::Screen::kScale) + "\r\n";
    text += "screenScale:" + std::to_string(ui::Screen::kScale) + "\r\n";
    text += "version:" + AppUtil::getVersionName() + "\r\n";
    std::string data = NSStringMisc::urlEncoding(stringByEncodingData(text).value_or(""));
    return "data=" + data + "&ver=2&aidlimited=" + std::to_string(UUID::isAdTrackingEnabled() ? 1 : 0)
        + "&productname=" + NSStringMisc::urlEncoding(APP_PRODUCT_NAME());
}

void AppCrashReport::postCrashReport()
{
    std::lock_guard lock(mutex_);
    if (conn_)
        return;
    auto body = getAppCrashData();
    if (!body)
        return;
    std::weak_ptr<AppCrashReport> weak = sharedAppCrashReport();
    conn_ = NativeApi::util_send_crash_report(
        *body,
        [weak](const DataSilentConnection::Ptr&, const HttpError&) {
            if (auto self = weak.lock())
                self->conn_.reset();
        },
        [weak](const DataSilentConnection::Ptr&, const std::string&) {
            if (auto self = weak.lock()) {
                self->removeAllCrashReport();
                self->conn_.reset();
            }
        });
}

void AppCrashReport::removeAllCrashReport()
{
    if (auto db = AppCoreInfo::getCoreDB())
        db->deleteStrValue(kStoreType, kStoreKey);
}
