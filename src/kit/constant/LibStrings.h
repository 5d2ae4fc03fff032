#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

// The kit's own user-visible texts. Each getter answers the application's
// localized text for its key when the string tables hold one, else the
// built-in English default. The localized lookup is installed by the owner
// of the string tables (AppCoreInfo) with setLocalizer(); without one every
// key is untranslated.
class LibStrings {
public:
    // Answers the localized text of a key, or the key itself when there is none.
    using Localizer = std::function<std::string(const std::string& key)>;

    // The instance of the current environment.
    static std::shared_ptr<LibStrings> sharedLibStrings();
    static void destroyLibStrings() { }

    // Stores a replacement text when both are non-empty.
    void setLan(const std::string& text, const std::string& key);
    // The localized text, else a non-empty default, else a stored
    // replacement, else the key; "" for an empty key.
    std::string lanForKey(const std::string& key, const std::string& defaultValue) const;
    void setLocalizer(Localizer localizer);

    static std::string get_common_text_cancel();
    static std::string get_common_text_ok();
    static std::string get_common_text_confirm_title();
    static std::string get_common_text_network_offline();
    static std::string get_common_text_data_is_error();
    static std::string get_common_text_load_failed_retry();
    static std::string get_common_text_next_items_format__int();
    static std::string get_common_text_data_parser_error();
    static std::string get_common_text_data_format_error();
    static std::string get_common_text_data_is_empty();
    static std::string get_common_text_loading();
    static std::string get_common_text_untrusted_operating();
    static std::string get_listview_last_refresh_time();
    static std::string get_listview_refreshing_now();
    static std::string get_listview_pull_to_refresh();
    static std::string get_listview_release_to_refresh();
    static std::string get_appversion_force_upgrade_now();
    static std::string get_appversion_force_upgrade_tips_title();
    static std::string get_appversion_upgrade_confirm_upgrade();
    static std::string get_appversion_upgrade_confirm_wait();
    static std::string get_appversion_upgrade_tips_title();
    static std::string get_appversion_version_check_tips();
    static std::string get_listview_cell_delete();

    static void set_default_common_text_cancel(const std::string& text);
    static void set_default_common_text_ok(const std::string& text);
    static void set_default_common_text_confirm_title(const std::string& text);
    static void set_default_common_text_network_offline(const std::string& text);
    static void set_default_common_text_data_is_error(const std::string& text);
    static void set_default_common_text_load_failed_retry(const std::string& text);
    static void set_default_common_text_next_items_format__int(const std::string& text);
    static void set_default_common_text_data_parser_error(const std::string& text);
    static void set_default_common_text_data_format_error(const std::string& text);
    static void set_default_common_text_data_is_empty(const std::string& text);
    static void set_default_common_text_loading(const std::string& text);
    static void set_default_common_text_untrusted_operating(const std::string& text);
    static void set_default_listview_last_refresh_time(const std::string& text);
    static void set_default_listview_refreshing_now(const std::string& text);
    static void set_default_listview_pull_to_refresh(const std::string& text);
    static void set_default_listview_release_to_refresh(const std::string& text);
    static void set_default_appversion_force_upgrade_now(const std::string& text);
    static void set_default_appversion_force_upgrade_tips_title(const std::string& text);
    static void set_default_appversion_upgrade_confirm_upgrade(const std::string& text);
    static void set_default_appversion_upgrade_confirm_wait(const std::string& text);
    static void set_default_appversion_upgrade_tips_title(const std::string& text);
    static void set_default_appversion_version_check_tips(const std::string& text);
    static void set_default_listview_cell_delete(const std::string& text);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> dict_;
    Localizer localizer_;
};
