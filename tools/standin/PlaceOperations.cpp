// Places near a position: suggestions of communities, schools, institutions
// and addresses by part of their name or pinyin, new communities and
// institutions added on the map, and the reverse lookup of the desktop map
// (the address of a coordinate of the demo district, whose streets the
// packaged district map draws).
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Access = OperationTable::Access;

constexpr std::size_t kMaxPlaces = 20;
constexpr std::size_t kMaxPlaceName = 40 * 3;

// The demo district: 0.02 degrees each way around the default position,
// four streets each way at 1/8, 3/8, 5/8 and 7/8 of it.
constexpr double kDistrictSouth = 31.207464;
constexpr double kDistrictWest = 121.608784;
constexpr double kDistrictSpan = 0.02;
constexpr double kStreetFractions[] = { 0.125, 0.375, 0.625, 0.875 };
// East-west streets from the north, north-south streets from the west.
constexpr const char* kEastWestStreets[] = { "明德路", "青桐路", "云杉路", "学府路" };
constexpr const char* kNorthSouthStreets[] = { "书院路", "墨香路", "竹溪路", "启航路" };
// House numbers count every 0.0004 degree along a street.
constexpr double kNumberSpacing = 0.0004;

std::string placeLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string placeTrim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<double> degrees(const std::string& text, double limit)
{
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return value;
}

// The position sent as "lat" and "lng", or the name of the key that is wrong.
std::optional<std::string> readPosition(ApiCall& call, double& lat, double& lng)
{
    for (const char* key : { "lat", "lng" }) {
        if (call.param(key).empty())
            return std::string("缺少参数：") + key;
    }
    auto latitude = degrees(call.param("lat"), 90);
    if (!latitude)
        return std::string("参数格式错误：lat");
    auto longitude = degrees(call.param("lng"), 180);
    if (!longitude)
        return std::string("参数格式错误：lng");
    lat = *latitude;
    lng = *longitude;
    return std::nullopt;
}

// Suggestions of one kind whose name or pinyin holds the key, nearest first;
// institutions come from the institution list and from those added on the map.
DataResultPtr getAssociateDict(ApiCall& call)
{
    if (call.param("type").empty())
        return ApiReply::failure("缺少参数：type");
    const int type = call.intParam("type");
    if (type < 1 || type > 4)
        return ApiReply::failure("参数格式错误：type");
    double lat = 0;
    double lng = 0;
    if (auto wrong = readPosition(call, lat, lng))
        return ApiReply::failure(*wrong);
    const std::string key = placeLower(placeTrim(call.param("key")));
    struct Match {
        double distance;
        DataItemPtr row;
    };
    std::vector<Match> matches;
    auto consider = [&](const DataItem& place) {
        const std::string name = place.getString("value");
        if (!key.empty() && name.find(key) == std::string::npos
            && placeLower(place.getString("pinyin")).find(key) == std::string::npos)
            return;
        const double distance
            = place.hasKey("lat") ? std::hypot(place.getDouble("lat") - lat, place.getDouble("lng") - lng) : 1e9;
        matches.push_back(
            { distance, DataItem::fromDictionary({ { "id", place.getString("id") }, { "value", name } }) });
    };
    auto places = call.school.collection("places");
    for (std::size_t i = 0; i < places->size(); ++i) {
        if (auto place = places->getItem(i); place && place->getInt("type") == type)
            consider(*place);
    }
    if (type == 3) {
        auto providers = call.school.collection("providers");
        for (std::size_t i = 0; i < providers->size(); ++i) {
            if (auto provider = providers->getItem(i))
                consider(*provider);
        }
    }
    std::stable_sort(
        matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.distance < b.distance; });
    auto rows = DataItemArray::create();
    for (std::size_t i = 0; i < matches.size() && i < kMaxPlaces; ++i)
        rows->addObject(matches[i].row);
    return ApiReply::rows(rows);
}

// A new community (1) or institution (3) at a position; the entry is found
// by the next search of its kind.
DataResultPtr saveDataAddress(ApiCall& call)
{
    const std::string name = placeTrim(call.param("name"));
    if (name.empty())
        return ApiReply::failure("缺少参数：name");
    if (name.size() > kMaxPlaceName)
        return ApiReply::failure("参数格式错误：name");
    if (call.param("addressType").empty())
        return ApiReply::failure("缺少参数：addressType");
    const int type = call.intParam("addressType");
    if (type != 1 && type != 3)
        return ApiReply::failure("参数格式错误：addressType");
    double lat = 0;
    double lng = 0;
    if (auto wrong = readPosition(call, lat, lng))
        return ApiReply::failure(*wrong);
    auto places = call.school.collection("places");
    for (std::size_t i = 0; i < places->size(); ++i) {
        auto place = places->getItem(i);
        if (place && place->getInt("type") == type && place->getString("value") == name)
            return ApiReply::failure(type == 3 ? "该机构已存在" : "该小区已存在");
    }
    const std::string id = call.school.nextId();
    auto place = DataItem::fromDictionary(
        { { "id", id }, { "type", type }, { "value", name }, { "pinyin", "" }, { "address", call.param("address") },
            { "lat", lat }, { "lng", lng }, { "userId", call.user->getString("userId") } });
    places->addObject(place);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", id }, { "value", name } }), "添加成功");
}

// The address of a coordinate of the demo district: the nearest street and a
// house number along it; an empty address outside the district.
DataResultPtr reverseGeocode(ApiCall& call)
{
    double lat = 0;
    double lng = 0;
    if (auto wrong = readPosition(call, lat, lng))
        return ApiReply::failure(*wrong);
    auto detail = DataItem::fromDictionary({ { "address", "" }, { "lat", lat }, { "lng", lng } });
    const double north = (kDistrictSouth + kDistrictSpan - lat) / kDistrictSpan;
    const double east = (lng - kDistrictWest) / kDistrictSpan;
    if (north < 0 || north > 1 || east < 0 || east > 1)
        return ApiReply::detail(detail);
    double best = 2;
    std::string street;
    double along = 0;
    for (int i = 0; i < 4; ++i) {
        if (double d = std::fabs(north - kStreetFractions[i]); d < best) {
            best = d;
            street = kEastWestStreets[i];
            along = east;
        }
        if (double d = std::fabs(east - kStreetFractions[i]); d < best) {
            best = d;
            street = kNorthSouthStreets[i];
            along = 1 - north;
        }
    }
    const int number = 1 + 2 * int(std::lround(along * kDistrictSpan / kNumberSpacing));
    detail->setString("上海市浦东新区" + street + std::to_string(number) + "号", "address");
    return ApiReply::detail(detail);
}

} // namespace

void addPlaceOperations(OperationTable& table)
{
    table.add(ApiPath::dict::getAssociateDict, Access::Open, getAssociateDict);
    table.add(ApiPath::dict::saveDataAddress, Access::Session, saveDataAddress);
    table.add(ApiPath::map::reverseGeocode, Access::Open, reverseGeocode);
}
