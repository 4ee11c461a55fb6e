/*
 * Builds the maker's mail, web and order addresses from the constants in Links.h, and holds a
 * replaceable update address that falls back to the default while empty.
 */
#include "windows/Links.h"

#include <utility>

namespace Links {

namespace {

std::string& ReplacedUpdateURL()
{
    static std::string url;
    return url;
}

} // namespace

std::string AuthorMailURL()
{
    return std::string("mailto:") + AuthorMailAddress;
}

std::string WebSiteURL()
{
    return std::string("http://") + WebSiteHost;
}

std::string OrderURL()
{
    return std::string("http://") + OrderHost + "/?" + ProductCode + "&lang=en";
}

std::string UpdateURL()
{
    const std::string& replaced = ReplacedUpdateURL();
    // An empty replacement means none was set.
    return replaced.empty() ? DefaultUpdateURL : replaced;
}

void SetUpdateURL(std::string url)
{
    ReplacedUpdateURL() = std::move(url);
}

} // namespace Links
