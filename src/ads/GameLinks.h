// The game's links by name, as set in assets/config/links.json, and the one way buttons open them.
#pragma once

#include <string>

namespace ah::GameLinks {

inline constexpr const char* kPrivacyPolicy = "privacyPolicy";  // the privacy policy document
inline constexpr const char* kStorePage = "storePage";          // this app's store page
inline constexpr const char* kDeveloperPage = "developerPage";  // the maker's page of games
/// Cross-promotion store pages of the promotion button: "crossPromo0" .. "crossPromo3".
std::string CrossPromo(int index);

/// Open the link named `name` in the links config; a name the config lacks opens nothing (logged).
/// Only well-formed http and https links are opened (others are refused and logged).
bool Open(const std::string& name);

}  // namespace ah::GameLinks
