#pragma once

#include <string>

namespace ui {

// A font by family and size. An empty family is the system font; a name such
// as "Helvetica-Bold" keeps its family ("Helvetica") and turns bold on.
class Font {
public:
    enum class Weight { Regular, Medium, Bold };

    Font() = default;
    static Font systemFont(double size) { return Font("", size, Weight::Regular); }
    static Font boldSystemFont(double size) { return Font("", size, Weight::Bold); }
    static Font systemFont(double size, Weight weight) { return Font("", size, weight); }
    // Digits of equal width (counters, timers).
    static Font monospacedDigitSystemFont(double size, Weight weight);
    // A named font ("Helvetica", "Helvetica-Bold", "Arial-BoldMT"); the system
    // family stands in for names this machine lacks.
    static Font named(const std::string& name, double size);

    const std::string& family() const { return family_; }
    const std::string& name() const { return name_; }
    double pointSize() const { return size_; }
    Weight weight() const { return weight_; }
    bool isBold() const { return weight_ == Weight::Bold; }
    bool isSystem() const { return family_.empty(); }
    bool monospacedDigits() const { return monoDigits_; }
    Font withSize(double size) const;

    // Height of one line in points (ascent + descent + leading).
    double lineHeight() const;
    double ascender() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(std::string family, double size, Weight weight);

    std::string family_;
    std::string name_;
    double size_ = 17;
    Weight weight_ = Weight::Regular;
    bool monoDigits_ = false;
};

} // namespace ui
