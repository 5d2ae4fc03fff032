// Reading the desktop address book: a file just under the 16 MiB cap whose
// one quoted-printable value runs over millions of soft breaks (goal: under
// a second, and time growing with the size, not its square), the same book
// of 5,000 cards in UTF-8 and in UTF-16, and grouping those 5,000 people by
// the pinyin of their names (the work the contacts page does on its queue).
// Prints the medians and keeps them as counters.
#include "platform/services/AddressBook.h"
#include "shared/pages/contacts/ContactManager.h"

#include "platform/os/Text.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One card whose given name is `bytes` long in quoted-printable, a soft
// break after every byte, as a phone writes a long note.
std::string softBreakFile(std::size_t bytes)
{
    std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;";
    text.reserve(bytes * 6 + 64);
    for (std::size_t i = 0; i < bytes; ++i)
        text += "=41=\r\n";
    text += "Z\r\nTEL:1\r\nEND:VCARD\r\n";
    return text;
}

std::string cards(int count)
{
    static const char* const kFamilies[] = { "王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "单", "曾" };
    static const char* const kGiven[] = { "思雨", "子墨", "小明", "欣怡", "浩然", "雨桐", "俊杰", "梓萱" };
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:";
        text += kFamilies[i % 12];
        text += ";";
        text += kGiven[(i / 12) % 8];
        text
            += std::to_string(i) + ";;;\r\nTEL;TYPE=CELL:+86 138-" + std::to_string(10000000 + i) + "\r\nEND:VCARD\r\n";
    }
    return text;
}

std::string utf16(const std::string& text)
{
    std::string out = "\xFF\xFE";
    for (char16_t unit : os::toUtf16(text)) {
        out.push_back(char(unit & 0xFF));
        out.push_back(char(unit >> 8));
    }
    return out;
}

void BM_SoftBreaks(benchmark::State& state)
{
    // 2.6 million soft breaks make 16 MiB.
    const auto bytes = static_cast<std::size_t>(state.range(0));
    const std::string text = softBreakFile(bytes);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto people = services::VCardAddressBook::parse(text);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (people.size() != 1 || people[0].givenName.size() != bytes + 1)
            state.SkipWithError("the long value was not read whole");
        benchmark::DoNotOptimize(people);
    }
    state.counters["median_ms"] = median(ms);
    state.counters["file_MiB"] = double(text.size()) / (1024 * 1024);
    std::printf("%zu soft breaks (%.1f MiB): median %.1f ms (goal under 1000 ms for 16 MiB)\n", bytes,
        double(text.size()) / (1024 * 1024), median(ms));
}
BENCHMARK(BM_SoftBreaks)->Arg(40'000)->Arg(660'000)->Arg(2'790'000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ReadCards(benchmark::State& state)
{
    const bool wide = state.range(0) != 0;
    const std::string text = wide ? utf16(cards(5000)) : cards(5000);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto people = services::VCardAddressBook::parse(text);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (people.size() != 5000)
            state.SkipWithError("not every card was read");
        benchmark::DoNotOptimize(people);
    }
    state.counters["median_ms"] = median(ms);
    std::printf("5,000 cards in %s: median %.2f ms\n", wide ? "UTF-16" : "UTF-8", median(ms));
}
BENCHMARK(BM_ReadCards)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_GroupCards(benchmark::State& state)
{
    const auto people = services::VCardAddressBook::parse(cards(5000));
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto groups = ContactManager::groupsOf(people);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(groups);
    }
    state.counters["median_ms"] = median(ms);
    std::printf("5,000 people grouped by pinyin (off the main thread): median %.1f ms\n", median(ms));
}
BENCHMARK(BM_GroupCards)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
