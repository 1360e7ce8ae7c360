// The texts that identify the game to outside services. The library only
// passes them to the host (cross-promotion, store pages, ads, mail, social
// upload); they are public identifiers, not secrets. Defined once here and
// read by the scenes and the session callbacks.
#pragma once

namespace GameSettings {

/// The cross-promotion service's key for the game (24 hexadecimal digits).
inline constexpr const char* AppKey = "5f3a9c1e7b2d4a6f8e0c1b3d";
/// The game's own store page, for the rating prompt and the information dialog.
inline constexpr const char* StorePageLink = "market://details?id=com.varnellestudio.nails";
/// The game's store page on the web, quoted in the share mail.
inline constexpr const char* StoreWebLink =
    "https://play.example.com/store/apps/details?id=com.varnellestudio.nails";
/// The ad network's unit for the full-screen interstitial.
inline constexpr const char* InterstitialAdUnitId = "ca-app-pub-0000000000000000/1111111111";
/// The ad network's unit for the banner.
inline constexpr const char* BannerAdUnitId = "ca-app-pub-0000000000000000/2222222222";
/// The weekly award page.
inline constexpr const char* AwardPageLink = "https://www.example.com/varnelle/award";
/// The list of the maker's other games.
inline constexpr const char* DeveloperAppsLink = "market://search?q=pub:Varnelle+Studio";
/// The maker's social page.
inline constexpr const char* LikeUsLink = "https://www.example.com/varnellestudio";
/// Feedback mail and contest entries.
inline constexpr const char* FeedbackAddress = "feedback@example.com";
inline constexpr const char* ContestAddress = "contest@example.com";
/// The social network's application id for the photo upload (decimal digits).
inline constexpr const char* FacebookAppId = "104857600123456";

}  // namespace GameSettings
