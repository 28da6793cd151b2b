/*
 * Holds the promoted apps as authored data with JSON fields: a list and, for each entry, what the
 * panel shows and which links it uses. TrackingType decides which link fields the player reads;
 * the others are ignored.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/render/video_player.h"

namespace Corvane::CrossPromotion {

// One promoted app of the maker: its title, identifier, clip and tracking links.
struct CrossPromotionAdSetting {
    // Tenjin has a separate pair of links for iOS and Android; Adjust uses one pair on both.
    enum class TrackingTypeEnum { Tenjin = 0, Adjust = 1 };

    std::string AppTitleText;
    // Compared exactly with the running app's identifier, to leave that app out of the list.
    std::string AppIdentifier;
    engine::VideoClip VideoClip;
    TrackingTypeEnum TrackingType = TrackingTypeEnum::Tenjin;
    std::string IOSClickLink;
    std::string IOSImpressionLink;
    std::string AndroidClickLink;
    std::string AndroidImpressionLink;
    std::string AdjustClickLink;
    std::string AdjustImpressionLink;

    TUNDRIX_JSON_FIELDS(CrossPromotionAdSetting, AppTitleText, AppIdentifier, VideoClip, TrackingType, IOSClickLink,
                        IOSImpressionLink, AndroidClickLink, AndroidImpressionLink, AdjustClickLink,
                        AdjustImpressionLink)
};

// The authored list of promoted apps.
struct CrossPromotionAdSettings {
    std::vector<CrossPromotionAdSetting> settings;

    TUNDRIX_JSON_FIELDS(CrossPromotionAdSettings, settings)
};

}  // namespace Corvane::CrossPromotion
