/*
 * Dresses one sector of the wheel from its reward row. The text keys are copied into fields, which
 * one language listener reads, so a language change redraws the texts without needing the row
 * again.
 */
#include "progression/roulette/roulette_part.h"

#include "match/flow/lang_localizer.h"

namespace {

std::string TextOf(const std::string& key) {
    return key.empty() ? std::string() : LangLocalizer::Loc(key);
}

void TurnZ(engine::Component& component, float degrees) {
    component.transform().SetLocalEulerAngles({0, 0, degrees});
}

}  // namespace

void RoulettePart::Set(const RewardFullView::RewardData& row) {
    if (Base) {
        Base->SetFillAmount(row.probability);
        TurnZ(*Base, -360 * row.accumulationProb);
        Base->SetColor(row.baseColor);
    }
    // Half the sector's sweep, measured from its start: a share of 0.25 gives -45 degrees.
    const float middle = -180 * row.probability;
    if (icon) {
        icon->SetSprite(row.icon);
        icon->SetColor(row.textColor);
        TurnZ(*icon, middle);
    }
    for (engine::Text* label : {message.Get(), subText.Get()}) {
        if (!label)
            continue;
        label->SetColor(row.textColor);
        TurnZ(*label, middle);
    }
    messageKey = row.text;
    subTextKey = row.subText;
    auto apply = [this] {
        if (message)
            message->SetText(TextOf(messageKey));
        if (subText)
            subText->SetText(TextOf(subTextKey));
    };
    // Later calls just refresh the texts; the listener already registered reads the same key
    // fields.
    if (listening) {
        apply();
    } else {
        listening = true;
        LangLocalizer::AddActiveChangeListener(*this, apply);
    }
}
