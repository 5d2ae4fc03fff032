/*
 * Looks up the kit's visible texts by key and stores replacement texts for them. Each static
 * getter hands its key and English default to lanForKey() on the current environment's instance,
 * which asks the installed localizer first and falls back from there. Each static setter passes
 * its text to setLan() under the same key as its getter. Nothing is cached, so a newly installed
 * localizer counts from the next lookup. One mutex guards both the stored texts and the localizer,
 * but it is not held while the localizer runs.
 */
#include "LibStrings.h"

#include "platform/os/Environment.h"

std::shared_ptr<LibStrings> LibStrings::sharedLibStrings()
{
    return os::Environment::current().singleton<LibStrings>();
}

// The text comes first and the key second. Both are strings, so swapped arguments would compile
// and store the pair the wrong way round.
void LibStrings::setLan(const std::string& text, const std::string& key)
{
    // An empty text is ignored rather than stored, so a replacement can be overwritten this way
    // but not removed.
    if (text.empty() || key.empty())
        return;
    std::lock_guard lock(mutex_);
    dict_[key] = text;
}

// Passing an empty function takes the lookup away again, and lanForKey() then treats every key as
// untranslated.
void LibStrings::setLocalizer(Localizer localizer)
{
    std::lock_guard lock(mutex_);
    localizer_ = std::move(localizer);
}

// Example: for "common_text_ok" with default "OK", a localizer that answers "common_text_ok" has
// no translation, so the result is "OK"; one that answers "Fine" gives "Fine".
std::string LibStrings::lanForKey(const std::string& key, const std::string& defaultValue) const
{
    if (key.empty())
        return {};
    // Work on a copy taken under the lock and call it after the lock is released. std::mutex is
    // not recursive, so a localizer that calls back into this object would otherwise deadlock. A
    // lookup already under way finishes with the old localizer when another one is installed.
    Localizer localizer;
    {
        std::lock_guard lock(mutex_);
        localizer = localizer_;
    }
    if (localizer) {
        std::string localized = localizer(key);
        // Only an answer equal to the key means untranslated. An empty answer differs from the key
        // and is returned as it is.
        if (localized != key)
            return localized;
    }
    if (!defaultValue.empty())
        return defaultValue;
    // The stored texts are read only when the default is empty, so the lock is taken a second time
    // just for this case.
    std::lock_guard lock(mutex_);
    auto it = dict_.find(key);
    // find() leaves the map unchanged on a miss, where operator[] would insert an empty text. The
    // bare key comes back as the last resort, so the result is not empty here.
    return it != dict_.end() ? it->second : key;
}

// The key is spelled out in both the getter and its setter and must match exactly; the compiler
// does not notice a difference. The other pairs below follow the same pattern.
std::string LibStrings::get_common_text_cancel()
{
    return sharedLibStrings()->lanForKey("common_text_cancel", "Cancel");
}

// Reaches only the instance of the environment that is current at the time of the call.
void LibStrings::set_default_common_text_cancel(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_cancel");
}

std::string LibStrings::get_common_text_ok()
{
    return sharedLibStrings()->lanForKey("common_text_ok", "OK");
}

void LibStrings::set_default_common_text_ok(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_ok");
}

std::string LibStrings::get_common_text_confirm_title()
{
    return sharedLibStrings()->lanForKey("common_text_confirm_title", "Confirm");
}

void LibStrings::set_default_common_text_confirm_title(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_confirm_title");
}

std::string LibStrings::get_common_text_network_offline()
{
    return sharedLibStrings()->lanForKey(
        "common_text_network_offline", "The Internet connection appears to be offline!");
}

void LibStrings::set_default_common_text_network_offline(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_network_offline");
}

std::string LibStrings::get_common_text_data_is_error()
{
    return sharedLibStrings()->lanForKey("common_text_data_is_error", "Data loading error!");
}

void LibStrings::set_default_common_text_data_is_error(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_data_is_error");
}

// Has its own key although its default starts like that of common_text_data_is_error, so the two
// are translated separately.
std::string LibStrings::get_common_text_load_failed_retry()
{
    return sharedLibStrings()->lanForKey("common_text_load_failed_retry", "Data loading error, please click retry!");
}

void LibStrings::set_default_common_text_load_failed_retry(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_load_failed_retry");
}

// Returns the format unfilled: the %d is still in the text and needs one int from the code that
// formats it, 10 giving "Next 10 data". A translation has to keep exactly that one placeholder.
std::string LibStrings::get_common_text_next_items_format__int()
{
    return sharedLibStrings()->lanForKey("common_text_next_items_format__int", "Next %d data");
}

// The text is stored without a look at its placeholders, so it must carry the single %d itself.
void LibStrings::set_default_common_text_next_items_format__int(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_next_items_format__int");
}

std::string LibStrings::get_common_text_data_parser_error()
{
    return sharedLibStrings()->lanForKey("common_text_data_parser_error", "Data parser error!");
}

void LibStrings::set_default_common_text_data_parser_error(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_data_parser_error");
}

std::string LibStrings::get_common_text_data_format_error()
{
    return sharedLibStrings()->lanForKey("common_text_data_format_error", "Data format error!");
}

void LibStrings::set_default_common_text_data_format_error(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_data_format_error");
}

std::string LibStrings::get_common_text_data_is_empty()
{
    return sharedLibStrings()->lanForKey("common_text_data_is_empty", "Data is empty!");
}

void LibStrings::set_default_common_text_data_is_empty(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_data_is_empty");
}

std::string LibStrings::get_common_text_loading()
{
    return sharedLibStrings()->lanForKey("common_text_loading", "Loading");
}

void LibStrings::set_default_common_text_loading(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_loading");
}

std::string LibStrings::get_common_text_untrusted_operating()
{
    return sharedLibStrings()->lanForKey("common_text_untrusted_operating", "Untrusted operating");
}

void LibStrings::set_default_common_text_untrusted_operating(const std::string& text)
{
    sharedLibStrings()->setLan(text, "common_text_untrusted_operating");
}

// The default ends in a colon with no space after it and contains no time.
std::string LibStrings::get_listview_last_refresh_time()
{
    return sharedLibStrings()->lanForKey("listview_last_refresh_time", "Last refresh time:");
}

void LibStrings::set_default_listview_last_refresh_time(const std::string& text)
{
    sharedLibStrings()->setLan(text, "listview_last_refresh_time");
}

std::string LibStrings::get_listview_refreshing_now()
{
    return sharedLibStrings()->lanForKey("listview_refreshing_now", "Refreshing now...");
}

void LibStrings::set_default_listview_refreshing_now(const std::string& text)
{
    sharedLibStrings()->setLan(text, "listview_refreshing_now");
}

std::string LibStrings::get_listview_pull_to_refresh()
{
    return sharedLibStrings()->lanForKey("listview_pull_to_refresh", "Pull to refresh");
}

void LibStrings::set_default_listview_pull_to_refresh(const std::string& text)
{
    sharedLibStrings()->setLan(text, "listview_pull_to_refresh");
}

std::string LibStrings::get_listview_release_to_refresh()
{
    return sharedLibStrings()->lanForKey("listview_release_to_refresh", "Release to refresh");
}

void LibStrings::set_default_listview_release_to_refresh(const std::string& text)
{
    sharedLibStrings()->setLan(text, "listview_release_to_refresh");
}

std::string LibStrings::get_appversion_force_upgrade_now()
{
    return sharedLibStrings()->lanForKey("appversion_force_upgrade_now", "Download Now");
}

void LibStrings::set_default_appversion_force_upgrade_now(const std::string& text)
{
    sharedLibStrings()->setLan(text, "appversion_force_upgrade_now");
}

// This key differs from appversion_upgrade_tips_title only by "force_"; mixing them up would show
// the text of the optional upgrade for a required one.
std::string LibStrings::get_appversion_force_upgrade_tips_title()
{
    return sharedLibStrings()->lanForKey(
        "appversion_force_upgrade_tips_title", "The current version must be upgraded!");
}

void LibStrings::set_default_appversion_force_upgrade_tips_title(const std::string& text)
{
    sharedLibStrings()->setLan(text, "appversion_force_upgrade_tips_title");
}

std::string LibStrings::get_appversion_upgrade_confirm_upgrade()
{
    return sharedLibStrings()->lanForKey("appversion_upgrade_confirm_upgrade", "Now to update");
}

void LibStrings::set_default_appversion_upgrade_confirm_upgrade(const std::string& text)
{
    sharedLibStrings()->setLan(text, "appversion_upgrade_confirm_upgrade");
}

std::string LibStrings::get_appversion_upgrade_confirm_wait()
{
    return sharedLibStrings()->lanForKey("appversion_upgrade_confirm_wait", "Later");
}

void LibStrings::set_default_appversion_upgrade_confirm_wait(const std::string& text)
{
    sharedLibStrings()->setLan(text, "appversion_upgrade_confirm_wait");
}

std::string LibStrings::get_appversion_upgrade_tips_title()
{
    return sharedLibStrings()->lanForKey("appversion_upgrade_tips_title", "Discover new version");
}

void LibStrings::set_default_appversion_upgrade_tips_title(const std::string& text)
{
    sharedLibStrings()->setLan(text, "appversion_upgrade_tips_title");
}

std::string LibStrings::get_appversion_version_check_tips()
{
    return sharedLibStrings()->lanForKey("appversion_version_check_tips", "Checking version now...");
}

void LibStrings::set_default_appversion_version_check_tips(const std::string& text)
{
    sharedLibStrings()->setLan(text, "appversion_version_check_tips");
}

std::string LibStrings::get_listview_cell_delete()
{
    return sharedLibStrings()->lanForKey("listview_cell_delete", "Delete");
}

// As with the other setters, a second call replaces the text stored by the first.
void LibStrings::set_default_listview_cell_delete(const std::string& text)
{
    sharedLibStrings()->setLan(text, "listview_cell_delete");
}
