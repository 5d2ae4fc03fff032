#pragma once

#include <string>

class DataItem;

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// The static web pages the app opens in its web views: the product web
// host's "/1/html?htmlType=agreement|point|constructing", the weekly plan
// "/1/plan/getWeeklyPlanFtl.do", and pages under "/web/test/" that exercise
// the web view (an action address, a bridge command, refused schemes, and
// "eager.html", which calls the bridge and shows an alert while it is read,
// and "away.html?page=bridge.html|dialogs.html|eager.html", a server redirect
// to that page on "elsewhere.example").
namespace WebPages {

// Answers `request` when it asks for one of the pages; false otherwise.
bool serve(const httplib::Request& request, httplib::Response& response);

// The page a shared square post links to ("/1/html?htmlType=square&id=ID"):
// the poster, the text and the pictures, every text escaped; a notice when
// the post is gone (`post` null).
std::string squarePost(const DataItem* post);

} // namespace WebPages
