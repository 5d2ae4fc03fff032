#pragma once

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

// The static web pages the app opens in its web views: the product web
// host's "/1/html?htmlType=agreement|point|constructing", the weekly plan
// "/1/plan/getWeeklyPlanFtl.do", and pages under "/web/test/" that exercise
// the web view (an action address, a bridge command, refused schemes).
namespace WebPages {

// Answers `request` when it asks for one of the pages; false otherwise.
bool serve(const httplib::Request& request, httplib::Response& response);

} // namespace WebPages
