#pragma once

// Where the program sends the player: the publisher's home page, opened now and then at
// start-up, and the support address named in every error report.
namespace content {

inline constexpr const char *kHomePage = "https://mapvale.example/";
inline constexpr const char *kSupportAddress = "support@mapvale.example";

}  // namespace content
