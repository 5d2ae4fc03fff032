#pragma once

namespace ui {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
};
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class AutocorrectionType { Default, No, Yes };
enum class AutocapitalizationType { None, Words, Sentences, AllCharacters };
// Edit-menu actions a text input may refuse.
enum class EditAction { Cut, Copy, Paste, Select, SelectAll };

// Notification names posted by text inputs (sender: the input).
inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";
// A focused input changed its input view (`reloadInputViews`); the keyboard redraws.
inline constexpr const char* kInputViewsDidReloadNotification = "QMInputViewsDidReloadNotification";

// The keyboard settings shared by text fields and text views.
struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    AutocorrectionType autocorrectionType = AutocorrectionType::Default;
    AutocapitalizationType autocapitalizationType = AutocapitalizationType::Sentences;
    bool secureTextEntry = false;
    bool enablesReturnKeyAutomatically = false;
};

} // namespace ui
