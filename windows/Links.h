#pragma once

#include <string>

// The maker's addresses, kept in one place. The hosts are reserved example
// names until the game has real ones.
namespace Links {

inline constexpr const char* AuthorMailAddress = "korvast@halvory.example";
inline constexpr const char* WebSiteHost = "www.halvory.example";
inline constexpr const char* OrderHost = "order.payments.example";
inline constexpr const char* ProductCode = "HALVORY-TAVRINE";
// Where the update check fetches its document, unless SetUpdateURL replaced it.
inline constexpr const char* DefaultUpdateURL = "http://www.halvory.example/Updates/tavrine.xml";

// "mailto:" and the author's address.
std::string AuthorMailURL();
// "http://" and the web site's host: its home page.
std::string WebSiteURL();
// The order page: "http://", the order host, "/?", the product code, "&lang=en".
std::string OrderURL();
// The update URL in force: the one SetUpdateURL gave, else the default.
std::string UpdateURL();
// Points the update check elsewhere, so it can be tried against a server on
// this machine; "" restores the default. The game as shipped never calls it:
// tests do, and the executable built with TAVRINE_TEST_HOOKS passes on
// TAVRINE_UPDATE_URL.
void SetUpdateURL(std::string url);

} // namespace Links
